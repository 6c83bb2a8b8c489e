/*
 * Edits the selected electrical synapse type in place: each control works on Current(), so a
 * change takes effect in the type itself and is then reported with Edited. The second pair of
 * numeric edits is shared, holding threshold and saturation for the linear equation and mid-point
 * and slope otherwise. ShowType rebinds that pair and its captions, then EnableControls decides
 * what can be used. Numeric edits and the equation text arrive by separate handlers, and both
 * redraw the graph before reporting the edit.
 */
#include "models/network/dialogs/NetworkElecSynDlg.h"

#include "controls/DialogLayout.h"
#include "controls/EditEnter.h"
#include "graphs/XYGraph.h"
#include "membrane/UserEquations.h"
#include "platform/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <vector>

namespace {

using ElecType = CNetworkElectricalSynapse;
using ElecDlg = CNetworkElecSynDlg;

// These tips are named because both ElecRows and ShowType use them; the texts in the two places
// must agree for each equation type.
const char* const kThresholdTip = "Junctional potential (pre - post) at which rectifier conductance starts to increase";
const char* const kSaturationTip = "Junctional potential (pre - post) at which rectifier conductance reaches maximum";
const char* const kMidPointTip = "Junctional potential (pre - post)  at mid point of sigmoid curve";
const char* const kSlopeTip = "Inverse slope of sigmoid curve at mid point(large value → shallow curve)";

// The four edits; the last two show threshold and saturation (linear) or mid-point and
// inverse slope.
std::vector<ParamRow<ElecType>> ElecRows(bool linear)
{
    // The control ids stay the same for both forms and only the parameter behind IDC_FIRST and
    // IDC_SECOND changes, which lets ShowType rebind existing edits instead of making new ones.
    return {
        TypeEditRow<ElecType>(ElecType::SpinNormal, ElecDlg::IDC_NORMAL, ElecDlg::IDC_NORMAL_SPIN,
                              "Coupling conductance"),
        TypeEditRow<ElecType>(ElecType::SpinLow, ElecDlg::IDC_LOW, ElecDlg::IDC_LOW_SPIN,
                              "Low coupling conductance (rectifier back-biased)"),
        TypeEditRow<ElecType>(linear ? ElecType::SpinThreshold : ElecType::SpinMidPoint, ElecDlg::IDC_FIRST,
                              ElecDlg::IDC_FIRST_SPIN, linear ? kThresholdTip : kMidPointTip),
        TypeEditRow<ElecType>(linear ? ElecType::SpinSaturation : ElecType::SpinSlope, ElecDlg::IDC_SECOND,
                              ElecDlg::IDC_SECOND_SPIN, linear ? kSaturationTip : kSlopeTip),
    };
}

} // namespace

CNetworkElecSynDlg::CNetworkElecSynDlg(CNetworkEditorHost& host, QWidget* parent)
    : CSynapseTypeDlgOf(host, SynapseTypeTables::KindElectrical, QStringLiteral("Electrical Synapse Types"), parent)
{
    // The panel has to exist before the edits are created, since they attach to its controls by
    // id.
    Build(BuildPanel(), new QWidget);
    // The linear rows are only a start; ShowType binds the rows that fit the current type's
    // equation.
    m_edits.Create(this, ElecRows(true));
    AddSwitches({IDC_RECTIFYING});
    // The lambda looks up Current() at each call and returns a reference, so the choice is written
    // to the type selected at that moment, not to the one selected at construction.
    AddEquationTypeChoice(IDC_EQUATION_TYPE, [this]() -> std::int32_t& { return Current().m_nTransferFunction; });
    OnEditFinished(IDC_EQUATION, [this] { OnEquationEdited(); });
}

QWidget* CNetworkElecSynDlg::BuildPanel()
{
    auto* panel = new QWidget;
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    // This label has id 0 because it is never disabled; the labels that EnableControls greys out
    // have ids of their own.
    AddEditRow(grid, row++, panel, 0, "Normal coupling (nS)", IDC_NORMAL);
    grid->addWidget(NewControl<QCheckBox>(panel, IDC_RECTIFYING, QStringLiteral("Make rectifying")), row++, 0, 1, 2);
    // row is not advanced here, so the label and its combo box share a grid row.
    grid->addWidget(NewControl<QLabel>(panel, IDC_EQUATION_TYPE_LABEL, QStringLiteral("Equation type")), row, 0);
    grid->addWidget(EquationTypeBox(panel, IDC_EQUATION_TYPE), row++, 1);
    AddEditRow(grid, row++, panel, IDC_LOW_LABEL, "Low coupling (nS)", IDC_LOW);
    AddEditRow(grid, row++, panel, IDC_FIRST_LABEL, "Turn-on thresh (mV)", IDC_FIRST);
    AddEditRow(grid, row++, panel, IDC_SECOND_LABEL, "Saturate level (mV)", IDC_SECOND);
    grid->addWidget(NewControl<QLabel>(panel, IDC_EQUATION_LABEL,
                                       QStringLiteral("Cond = f(v,g), v = junctional potential, g = normal coupling")),
                    row++, 0, 1, 2);
    grid->addWidget(NewControl<CEditEnter>(panel, IDC_EQUATION), row++, 0, 1, 2);
    return panel;
}

void CNetworkElecSynDlg::AddOwnTooltips()
{
    SetTooltip(IDC_EXPANDED, "Expand dialog to show graph of transfer function (relation between junctional "
                             "potential and coupling conductance)");
    SetTooltip(IDC_RECTIFYING, "Check to make synapse rectifying");
    SetTooltip(IDC_EQUATION, "Specify the user-defined equation");
    SetTooltip(IDC_EQUATION_TYPE, "Select equation type from drop-down list (linear, sigmoid or user-defined");
    // The tips of the two shared edits depend on the equation type, so ShowType sets them.
    ShowType();
}

void CNetworkElecSynDlg::DoDataExchange(CDataExchange* pDX)
{
    CSynapseTypeDlgOf::DoDataExchange(pDX);
    ElecType& t = Current();
    DDX_Check(pDX, IDC_RECTIFYING, t.m_bRectifying);
    // The equation is only shown here. Reading it back is left to OnEquationEdited, which tests
    // the text before the type takes it.
    if (!pDX->m_bSaveAndValidate)
        SetDlgItemText(IDC_EQUATION, t.m_strEquation);
}

void CNetworkElecSynDlg::ShowType()
{
    ElecType& t = Current();
    // Transfer function 0 is linear and 2 is user-defined. Anything but 0 gets the sigmoid
    // captions, which does no harm for 2 because EnableControls disables those edits then.
    const bool linear = t.m_nTransferFunction == 0;
    m_edits.Bind(ElecRows(linear), t);
    GetDlgItemAs<QComboBox>(this, IDC_EQUATION_TYPE)->setCurrentIndex(t.m_nTransferFunction);
    SetCaption(IDC_FIRST_LABEL, linear ? "Turn-on thresh (mV)" : "Mid-point (mV)");
    SetCaption(IDC_SECOND_LABEL, linear ? "Saturate level (mV)" : "Inverse slope");
    SetTooltip(IDC_FIRST, linear ? kThresholdTip : kMidPointTip);
    SetTooltip(IDC_SECOND, linear ? kSaturationTip : kSlopeTip);
    EnableControls();
}

void CNetworkElecSynDlg::EnableControls()
{
    const ElecType& t = Current();
    const bool rectifying = t.m_bRectifying != 0;
    const bool user = t.m_nTransferFunction == 2;
    GetDlgItem(IDC_EXPANDED)->setEnabled(rectifying);
    // The graph is folded away together with its button; otherwise it would stay open with a
    // disabled button as its control.
    if (!rectifying && m_bExpanded)
        SetExpanded(0);
    Enable({IDC_EQUATION_TYPE, IDC_EQUATION_TYPE_LABEL}, rectifying);
    // The numeric parameters and the equation text exclude each other: a rectifying type enables
    // one set or the other, and a type that does not rectify enables neither, leaving the normal
    // coupling.
    Enable({IDC_LOW, IDC_FIRST, IDC_SECOND, IDC_LOW_LABEL, IDC_FIRST_LABEL, IDC_SECOND_LABEL}, rectifying && !user);
    Enable({IDC_EQUATION, IDC_EQUATION_LABEL}, rectifying && user);
}

void CNetworkElecSynDlg::OnValueChanged(int id)
{
    ElecType& t = Current();
    const ParamRow<ElecType>& threshold = ElecType::ParamTable()[ElecType::SpinThreshold];
    // Only the linear form has two voltages that must be in order; mid-point and slope are
    // independent. The flag tells KeepLawOrdered which of the two was edited, and the threshold's
    // limits serve for both. This comes before the drawing and the report, so that they see the
    // adjusted pair.
    if (t.m_nTransferFunction == 0 && (id == IDC_FIRST || id == IDC_SECOND))
        KeepLawOrdered(t.m_dTurnOnThreshold, t.m_dTurnOnSaturation, id == IDC_FIRST, threshold.minimum,
                       threshold.maximum,
                       id == IDC_FIRST ? "NOTE: the threshold junctional voltage must be below the saturate voltage. "
                                         "Adjusting."
                                       : "NOTE: the saturate junctional voltage must be above the threshold voltage. "
                                         "Adjusting.");
    DrawGraph();
    Edited();
}

void CNetworkElecSynDlg::OnEquationEdited()
{
    ElecType& t = Current();
    QString typed;
    if (!TypedEquation(IDC_EQUATION, t.m_strEquation, typed))
        return;
    // The text is tried with v = -70 and g = 1, the two variables an equation may use. If the
    // trial fails, the edit goes back to the type's stored equation and nothing is redrawn or
    // reported.
    if (!TestUserEquation({{QStringLiteral("v"), -70.0}, {QStringLiteral("g"), 1.0}}, typed, QString())) {
        SetDlgItemText(IDC_EQUATION, t.m_strEquation);
        return;
    }
    t.m_strEquation = typed;
    // The new text must be compiled before DrawGraph evaluates it.
    t.CompileEquation();
    DrawGraph();
    Edited();
}

void CNetworkElecSynDlg::SetGraphXRange()
{
    m_pGraph->m_xLabel = QStringLiteral("mV");
    m_pGraph->m_yLabel = QStringLiteral("Cond");
    // The vertical line marks 0 mV, where the pre- and post-synaptic potentials are equal; the
    // range runs equally far to both sides of it.
    m_pGraph->m_vertLines = {0.0};
    SetGraphX(-50, 50);
}

void CNetworkElecSynDlg::PrepareGraph()
{
    SetCaption(IDC_GRAPH_TITLE, "Conductance vs Junctional Potential");
    // Readies the current type's equation for the GetCoupling calls that GraphY makes for the
    // points.
    Current().PrepareEquation();
}

double CNetworkElecSynDlg::GraphY(double x)
{
    // The coupling is scaled for display: a result of 0.002 is plotted as 2.
    return Current().GetCoupling(x) * 1000;
}

QString CNetworkElecSynDlg::GraphHeader() const
{
    return QStringLiteral("mV\tCond\n");
}
