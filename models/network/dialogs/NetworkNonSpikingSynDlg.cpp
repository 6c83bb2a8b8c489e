/*
 * Edits one graded synapse type at a time and plots the law that its settings produce. The
 * constructor builds the controls and ties them to the current type; ShowType then rebinds the
 * shared edits, captions and tooltips whenever the choice of law calls for it, and passes on to
 * EnableControls and OnExpandChanged. Value edits go through OnValueChanged, typed equations
 * through two handlers that test them before keeping them, and both end in DrawGraph and Edited.
 * The graph takes its axes from SetGraphXRange, its title from PrepareGraph and its points from
 * GraphY, which must agree on m_nGraphType and m_nGraphKind.
 */
#include "models/network/dialogs/NetworkNonSpikingSynDlg.h"

#include "controls/DialogLayout.h"
#include "controls/EditEnter.h"
#include "controls/Rounding.h"
#include "graphs/XYGraph.h"
#include "membrane/UserEquations.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

namespace {

using GradedType = CNetworkNonSpikingSynapse;
using GradedDlg = CNetworkNonSpikingSynDlg;

// The records of the two control-factor edits, by dependency and transfer equation type.
std::pair<int, int> ControlSpins(const GradedType& t)
{
    // Type 0 alone counts as linear, so a user-defined equation (2) gets the mid-point and slope
    // records like the sigmoid; EnableControls greys those two edits in that case.
    const bool linear = t.m_nTransferFunction == 0;
    // Potential and [Ca] have separate fields, so switching the dependency back and forth does not
    // overwrite the values of the other one.
    if (t.m_nDependency == 0)
        return linear ? std::pair{GradedType::SpinPreThreshold, GradedType::SpinPreSaturation}
                      : std::pair{GradedType::SpinPreMid, GradedType::SpinPreInvSlope};
    return linear ? std::pair{GradedType::SpinCaThreshold, GradedType::SpinCaSaturation}
                  : std::pair{GradedType::SpinCaMid, GradedType::SpinCaInvSlope};
}

// Builds the edit table for the type's present laws. The control ids stay the same while the
// records behind them change: with dependency 1 and transfer type 0, IDC_CONTROL_FIRST edits
// SpinCaThreshold, and with transfer type 1 it edits SpinCaMid. A table made before such a switch
// therefore points at the wrong fields and has to be built and bound again.
std::vector<ParamRow<GradedType>> NonSpikingRows(const GradedType& t)
{
    const auto [first, second] = ControlSpins(t);
    // The block's two edits are shared in the same way: saturation and threshold when linear,
    // mid-point and inverse slope otherwise.
    const bool linearBlock = t.m_nPostFunction == 0;
    const bool linear = t.m_nTransferFunction == 0;
    return {
        TypeEditRow<GradedType>(GradedType::SpinEquilibrium, GradedDlg::IDC_EQUILIBRIUM, 1109, kEquilibriumTip),
        TypeEditRow<GradedType>(GradedType::SpinMaxG, GradedDlg::IDC_CONDUCTANCE, 1110,
                                "Maximum post-synaptic conductance \n(scaled by post-synaptic size during simulation)"),
        TypeEditRow<GradedType>(
            first, GradedDlg::IDC_CONTROL_FIRST, 1111,
            linear ? "Threshold control factor (membrane potential or [Ca]int) at which pre-synaptic "
                     "neuron starts to activate this synapse"
                   : "Pre-synaptic control factor (membrane potential or [Ca]int) at mid point of sigmoid "
                     "curve"),
        TypeEditRow<GradedType>(
            second, GradedDlg::IDC_CONTROL_SECOND, 1112,
            linear ? "control factor (membrane potential or [Ca]int) at which pre-synaptic neuron fully "
                     "activates this synapses"
                   : "Inverse slope of sigmoid curve at mid point(large value → shallow curve)"),
        TypeEditRow<GradedType>(GradedType::SpinClearance, GradedDlg::IDC_CLEARANCE, 1113,
                                "Time constant for transmitter clearance"),
        TypeEditRow<GradedType>(GradedType::SpinMaxRelease, GradedDlg::IDC_MAX_RELEASE, 1114,
                                "Maximum relative rate at which presynaptic neuron can release transmitter"),
        TypeEditRow<GradedType>(
            GradedType::SpinBindingSlope, GradedDlg::IDC_BINDING_SLOPE, 1115,
            "Slope of upper half-sigmoid relating transmitter concentration to post-synaptic conductance "
            "\n(scaled by post-synaptic size during simulation)"),
        TypeEditRow<GradedType>(linearBlock ? GradedType::SpinPostSaturation : GradedType::SpinPostMid,
                                GradedDlg::IDC_FULL_UNBLOCK, 1116, linearBlock ? kBlockFullTip : kBlockMidTip),
        TypeEditRow<GradedType>(linearBlock ? GradedType::SpinPostThreshold : GradedType::SpinPostInvSlope,
                                GradedDlg::IDC_THRESHOLD_UNBLOCK, 1117,
                                linearBlock ? kBlockThresholdTip : kBlockSlopeTip),
        TypeEditRow<GradedType>(GradedType::SpinFracCa, GradedDlg::IDC_FRACTION_CA, 1123, kFractionCaTip),
        TypeEditRow<GradedType>(GradedType::SpinFracNa, GradedDlg::IDC_FRACTION_NA, 1124, kFractionNaTip),
    };
}

// The second button takes the id after the first, which is why the header reserves a free id after
// each pair. Captions are read as UTF-8 because one of them holds subscript letters. The layout
// has no parent until the caller adds it to a grid.
QHBoxLayout* RadioPair(QWidget* parent, int first, const char* a, const char* b)
{
    auto* row = new QHBoxLayout;
    row->addWidget(NewControl<QRadioButton>(parent, first, QString::fromUtf8(a)));
    row->addWidget(NewControl<QRadioButton>(parent, first + 1, QString::fromUtf8(b)));
    GroupRadios(parent, {first, first + 1});
    return row;
}

// 2G / (1 + exp(-x / slope)) - G: the upper half of a sigmoid from 0 towards G.
double Binding(double x, double g, double slope)
{
    // At x = 0 this is 2G / 2 - G = 0, so no transmitter gives no conductance. At x = slope it is
    // about 0.46 G, and at x = 6 slopes about 0.995 G. A smaller slope therefore saturates sooner.
    return 2 * g / (1 + std::exp(-x / slope)) - g;
}

} // namespace

CNetworkNonSpikingSynDlg::CNetworkNonSpikingSynDlg(CNetworkEditorHost& host, QWidget* parent)
    : CSynapseTypeDlgOf(host, SynapseTypeTables::KindNonSpiking, QStringLiteral("Non-Spiking Chemical Synapse Types"),
                        parent)
{
    // The panel and the graph choices come first, since the calls below refer to their controls by
    // id.
    Build(BuildPanel(), BuildGraphChoice());
    m_edits.Create(this, NonSpikingRows(Current()));
    // Each radio button of a pair is listed by itself, as the buttons have consecutive ids but
    // separate entries.
    AddSwitches({IDC_MEM_POT, IDC_MEM_POT + 1, IDC_DIRECT, IDC_DIRECT + 1, IDC_VOLT_DEP});
    AddGraphChoices({IDC_TRANSFER_GRAPH, IDC_TRANSFER_GRAPH + 1, IDC_STEADY_STATE, IDC_STEADY_STATE + 1,
                     IDC_STEADY_STATE + 2, IDC_STEADY_STATE + 3});
    // The lambda looks up Current() each time it is called and returns a reference to the field. A
    // reference taken once here would go on writing to the type that was current at construction
    // after another had been selected.
    AddEquationTypeChoice(IDC_TRANSFER_TYPE, [this]() -> std::int32_t& { return Current().m_nTransferFunction; });
    AddEquationTypeChoice(IDC_BLOCK_TYPE, [this]() -> std::int32_t& { return Current().m_nPostFunction; });
    // The equations have handlers of their own because a typed text must pass a test before it may
    // replace the stored one.
    OnEditFinished(IDC_TRANSFER_EQUATION, [this] { OnTransferEquationEdited(); });
    OnEditFinished(IDC_BLOCK_EQUATION, [this] { OnBlockEquationEdited(); });
}

// Lays out the transfer function on the left and the block and carrier ions on the right. The
// panel is created without a parent and is handed to Build, which receives it together with the
// graph choices.
QWidget* CNetworkNonSpikingSynDlg::BuildPanel()
{
    auto* panel = new QWidget;
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* top = new QGridLayout;
    AddEditRow(top, 0, panel, IDC_EQUILIBRIUM_LABEL, "Equil pot (mV)", IDC_EQUILIBRIUM);
    top->setColumnStretch(2, 1);
    outer->addLayout(top);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);

    auto* transfer = new QGroupBox(QStringLiteral("Transfer function"), panel);
    auto* grid = new QGridLayout(transfer);
    // Label and field of a line share one row number; the increment sits on the last item placed
    // in the line. A new line must keep to this or it will overlap its neighbour.
    int row = 0;
    grid->addWidget(CreateStatic(transfer, QStringLiteral("Dependency")), row, 0);
    grid->addLayout(RadioPair(transfer, IDC_MEM_POT, "Mem pot", "[Caᵢₙ]"), row++, 1);
    grid->addWidget(CreateStatic(transfer, QStringLiteral("Transfer type")), row, 0);
    grid->addLayout(RadioPair(transfer, IDC_DIRECT, "Direct", "Multi stage"), row++, 1);
    // This label gets id 0 where others have their own, because its caption is the same for every
    // law and it is not among the labels that EnableControls switches.
    AddEditRow(grid, row++, transfer, 0, "Max cond (mS/cm²)", IDC_CONDUCTANCE);
    grid->addWidget(NewControl<QLabel>(transfer, IDC_TRANSFER_TYPE_LABEL, QStringLiteral("Equation type")), row, 0);
    grid->addWidget(EquationTypeBox(transfer, IDC_TRANSFER_TYPE), row++, 1);
    AddEditRow(grid, row++, transfer, IDC_CONTROL_FIRST_LABEL, "Pre-syn thresh (mV)", IDC_CONTROL_FIRST);
    AddEditRow(grid, row++, transfer, IDC_CONTROL_SECOND_LABEL, "Pre-syn saturate (mV)", IDC_CONTROL_SECOND);
    AddEditRow(grid, row++, transfer, IDC_CLEARANCE_LABEL, "Clearance time (ms)", IDC_CLEARANCE);
    AddEditRow(grid, row++, transfer, IDC_MAX_RELEASE_LABEL, "Max release (/ms)", IDC_MAX_RELEASE);
    AddEditRow(grid, row++, transfer, IDC_BINDING_SLOPE_LABEL, "Binding slope", IDC_BINDING_SLOPE);
    grid->addWidget(NewControl<QLabel>(transfer, IDC_TRANSFER_EQUATION_LABEL), row++, 0, 1, 2);
    grid->addWidget(NewControl<CEditEnter>(transfer, IDC_TRANSFER_EQUATION), row++, 0, 1, 2);
    grid->setRowStretch(row, 1);
    columns->addWidget(transfer);

    auto* right = new QVBoxLayout;
    auto* block = new QGroupBox(QStringLiteral("Voltage-dependent parameters"), panel);
    grid = new QGridLayout(block);
    AddBlockRows(grid, block, "Make voltage dependent (post-syn)", IDC_BLOCK_TYPE, IDC_BLOCK_TYPE_LABEL,
                 IDC_BLOCK_EQUATION_LABEL, "Rel block = f(v); v = post-syn mem pot", IDC_BLOCK_EQUATION);
    right->addWidget(block);
    right->addWidget(CarrierIonBox(panel));
    right->addStretch();
    columns->addLayout(right);
    return panel;
}

// Makes two independent radio groups: which function to plot, and which stage of the transfer
// function. They must be grouped separately, or choosing a stage would clear the choice of
// function.
QWidget* CNetworkNonSpikingSynDlg::BuildGraphChoice()
{
    auto* box = new QGroupBox(QStringLiteral("Graph type"));
    auto* grid = new QGridLayout(box);
    grid->addWidget(NewControl<QRadioButton>(box, IDC_TRANSFER_GRAPH, QStringLiteral("Transfer function")), 0, 0);
    grid->addWidget(NewControl<QRadioButton>(box, IDC_TRANSFER_GRAPH + 1, QStringLiteral("Voltage dependency")), 1, 0);
    GroupRadios(box, {IDC_TRANSFER_GRAPH, IDC_TRANSFER_GRAPH + 1});
    const char* const kinds[] = {"Steady-state conductance", "Release rate", "[Transmitter]", "Cond v [Transmitter]"};
    // The stages fill columns 1 and 2 from top to bottom: k = 1 goes to row 1, column 1, and k = 2
    // to row 0, column 2. Their order must match the values of m_nGraphKind, which serve as an
    // index into the labels and titles.
    for (int k = 0; k < 4; ++k)
        grid->addWidget(NewControl<QRadioButton>(box, IDC_STEADY_STATE + k, QString::fromUtf8(kinds[k])), k % 2,
                        1 + k / 2);
    GroupRadios(box, {IDC_STEADY_STATE, IDC_STEADY_STATE + 1, IDC_STEADY_STATE + 2, IDC_STEADY_STATE + 3});
    return box;
}

void CNetworkNonSpikingSynDlg::AddOwnTooltips()
{
    SetTooltip(IDC_EXPANDED, "Expand dialog to show graph of transfer function (relation between pre-synaptic "
                             "membrane potential and post-synaptic conductance)");
    SetTooltip(IDC_DIRECT, "Post-synaptic conductance is instantaneous function of pre-synaptic control factor "
                           "(membrane potential or [Ca]int).");
    SetTooltip(IDC_DIRECT + 1,
               "Post-synaptic conductance is a function of transmitter concentration.\nPre-synaptic control factor "
               "(membrane potential or [Ca]int) controls release rate, clearance time constant controls removal "
               "rate, binding slope controls receptor occupancy.");
    SetTooltip(IDC_MEM_POT, "Post-synaptic conductance is function of pre-synaptic membrane potential.");
    SetTooltip(IDC_MEM_POT + 1, "Post-synaptic conductance is function of pre-synaptic intracellular calcium "
                                "concentration.");
    for (int id : {int(IDC_TRANSFER_TYPE), int(IDC_BLOCK_TYPE)})
        SetTooltip(id, "Select equation type from drop-down list (linear, sigmoid or user-defined");
    SetTooltip(IDC_TRANSFER_GRAPH, "Plot transfer function (post-synaptic conductance without voltage-dependent block "
                                   "or rate of transmitter release) against pre-synaptic membrane potential");
    SetTooltip(IDC_TRANSFER_GRAPH + 1, "Plot relative post-synaptic block level against post-synaptic membrane "
                                       "potential");
    SetTooltip(IDC_STEADY_STATE, "Plot steady-state post-synaptic conductance against controlling factor ([Ca] or "
                                 "pre-synaptic voltage)");
    SetTooltip(IDC_STEADY_STATE + 1, "Plot relative transmitter release rate against controlling factor ([Ca] or "
                                     "pre-synaptic voltage)");
    SetTooltip(IDC_STEADY_STATE + 2, "Plot steady-state relative transmitter concentration against controlling "
                                     "factor ([Ca] or pre-synaptic voltage)");
    SetTooltip(IDC_STEADY_STATE + 3, "Plot post-synaptic conductance against steady-state relative transmitter "
                                     "concentration");
    // The tooltips of the parameter edits and of the transfer equation depend on the type's laws,
    // so ShowType sets them, along with captions and enabling.
    ShowType();
    UpdateCarrierIons();
}

// Exchanges the switches and graph choices with the current type. The numeric values are not here,
// as m_edits is bound to them, and neither are the two equation types, which have their own choice
// handlers.
void CNetworkNonSpikingSynDlg::DoDataExchange(CDataExchange* pDX)
{
    CSynapseTypeDlgOf::DoDataExchange(pDX);
    GradedType& t = Current();
    DDX_Radio(pDX, IDC_TRANSFER_GRAPH, m_nGraphType);
    DDX_Radio(pDX, IDC_STEADY_STATE, m_nGraphKind);
    DDX_Radio(pDX, IDC_DIRECT, t.m_nModelType);
    // Any dependency other than 0 is [Ca].
    int caDependent = t.m_nDependency != 0;
    DDX_Radio(pDX, IDC_MEM_POT, caDependent);
    // Written back in both directions, so merely showing a type turns a stored dependency such as
    // 2 into 1. The radio pair has just the two positions 0 and 1.
    t.m_nDependency = caDependent;
    DDX_Check(pDX, IDC_VOLT_DEP, t.m_bVoltDep);
    // Equations are copied to the controls but not read back here. Reading them would let an
    // untested text into the type, past the checks in the two equation handlers.
    if (!pDX->m_bSaveAndValidate) {
        SetDlgItemText(IDC_TRANSFER_EQUATION, t.m_strTransferEqn);
        SetDlgItemText(IDC_BLOCK_EQUATION, t.m_strVoltDepEqn);
    }
}

void CNetworkNonSpikingSynDlg::TypeChanged()
{
    UpdateCarrierIons();
}

void CNetworkNonSpikingSynDlg::UpdateCarrierIons()
{
    UpdateCarrierIonState(Current().m_dFracNa, Current().m_dFracCa);
}

// Brings the whole panel into line with the current type. Needed after a change of the type or of
// a switch or law, since each can change what the shared edits stand for.
void CNetworkNonSpikingSynDlg::ShowType()
{
    GradedType& t = Current();
    const bool linear = t.m_nTransferFunction == 0;
    const bool onCa = t.m_nDependency != 0;
    const bool linearBlock = t.m_nPostFunction == 0;
    const bool multiStage = t.m_nModelType != 0;
    // Binding comes with a freshly built table, so that the control-factor and block edits show
    // and change the fields of the present law.
    m_edits.Bind(NonSpikingRows(t), t);
    GetDlgItemAs<QComboBox>(this, IDC_TRANSFER_TYPE)->setCurrentIndex(t.m_nTransferFunction);
    GetDlgItemAs<QComboBox>(this, IDC_BLOCK_TYPE)->setCurrentIndex(t.m_nPostFunction);
    if (linear) {
        SetCaption(IDC_CONTROL_FIRST_LABEL, onCa ? "Pre-syn thresh ([Ca])" : "Pre-syn thresh (mV)");
        SetCaption(IDC_CONTROL_SECOND_LABEL, onCa ? "Pre-syn saturate ([Ca])" : "Pre-syn saturate (mV)");
    } else {
        SetCaption(IDC_CONTROL_FIRST_LABEL, onCa ? "Mid-point ([Ca])" : "Mid-point (mV)");
        SetCaption(IDC_CONTROL_SECOND_LABEL, "Inverse slope");
    }
    ShowBlockLaw(linearBlock);
    SetCaption(IDC_TRANSFER_EQUATION_LABEL, multiStage ? "f(Ca,v,g): Ca,v = pre-syn [Ca], mem pot, g = max rel"
                                                       : "f(Ca,v,g): Ca,v = pre-syn [Ca], mem pot, g = max cond");
    // Rows without a tooltip are skipped, which leaves whatever text the control already has.
    for (const ParamRow<GradedType>& row : NonSpikingRows(t))
        if (row.tooltip)
            SetTooltip(row.edit, row.tooltip);
    SetTooltip(IDC_TRANSFER_EQUATION,
               multiStage
                   ? "Equation specifying actual pre-synaptic transmitter release rate in terms of \npre-synaptic "
                     "membrane potential (v), pre-synaptic intracellular calcium concentration (Ca), and scaled "
                     "maximum release rate (g)"
                   : "Equation specifying actual post-synaptic conductance (µS) in terms of \npre-synaptic "
                     "membrane potential (v), pre-synaptic intracellular calcium concentration (Ca), and scaled "
                     "maximum conductance (g)");
    EnableControls();
}

// Greys the controls that the chosen laws do not use: the transmitter settings need the
// multi-stage model, each equation needs type 2, and everything about the block needs the voltage
// dependence switched on.
void CNetworkNonSpikingSynDlg::EnableControls()
{
    const GradedType& t = Current();
    const bool multiStage = t.m_nModelType != 0;
    const bool user = t.m_nTransferFunction == 2;
    const bool voltDep = t.m_bVoltDep != 0;
    const bool userBlock = t.m_nPostFunction == 2;
    Enable({IDC_CLEARANCE, IDC_MAX_RELEASE, IDC_BINDING_SLOPE, IDC_CLEARANCE_LABEL, IDC_MAX_RELEASE_LABEL,
            IDC_BINDING_SLOPE_LABEL},
           multiStage);
    Enable({IDC_TRANSFER_EQUATION, IDC_TRANSFER_EQUATION_LABEL}, user);
    Enable({IDC_CONTROL_FIRST, IDC_CONTROL_SECOND, IDC_CONTROL_FIRST_LABEL, IDC_CONTROL_SECOND_LABEL}, !user);
    // Both conditions matter: with the block on but user-defined, its numbers are replaced by the
    // equation, so these edits are greyed while the type box stays usable.
    Enable({IDC_FULL_UNBLOCK, IDC_THRESHOLD_UNBLOCK, IDC_FULL_LABEL, IDC_THRESHOLD_LABEL}, voltDep && !userBlock);
    Enable({IDC_BLOCK_TYPE, IDC_BLOCK_TYPE_LABEL}, voltDep);
    Enable({IDC_BLOCK_EQUATION, IDC_BLOCK_EQUATION_LABEL}, voltDep && userBlock);
    // The available graphs follow from the same switches, so they are updated here; this may also
    // reset the graph choice and redraw.
    OnExpandChanged();
}

// Moves the graph choice back to one that the type can show, then enables the matching buttons.
// Selecting a direct type while "[Transmitter]" (kind 2) is plotted sets the kind to 0 and
// redraws; without this a greyed button would remain selected.
int CNetworkNonSpikingSynDlg::OnExpandChanged()
{
    const GradedType& t = Current();
    const bool voltDep = t.m_bVoltDep != 0;
    const bool multiStage = t.m_nModelType != 0;
    GetDlgItem(IDC_TRANSFER_GRAPH + 1)->setEnabled(voltDep);
    bool redraw = false;
    if (!voltDep && m_nGraphType == 1) {
        m_nGraphType = 0;
        redraw = true;
    }
    if (!multiStage && m_nGraphKind != 0) {
        m_nGraphKind = 0;
        redraw = true;
    }
    if (redraw) {
        // The radio buttons are set from the corrected members first, then the axes, and the curve
        // last, because it is drawn over the new range.
        UpdateData(false);
        SetGraphXRange();
        DrawGraph();
    }
    // While the block is plotted the stages are greyed but m_nGraphKind is kept, so returning to
    // the transfer function restores the earlier stage if the type still has it.
    GetDlgItem(IDC_STEADY_STATE)->setEnabled(m_nGraphType == 0);
    for (int k = 1; k < 4; ++k)
        GetDlgItem(IDC_STEADY_STATE + k)->setEnabled(m_nGraphType == 0 && multiStage);
    return 0;
}

// Runs after a numeric edit has changed the type. It settles the values that depend on each other
// before drawing, so that the curve shows the adjusted numbers rather than those just typed.
void CNetworkNonSpikingSynDlg::OnValueChanged(int id)
{
    GradedType& t = Current();
    const bool onCa = t.m_nDependency != 0;
    double& threshold = onCa ? t.m_dCaThreshold : t.m_dPreThreshold;
    double& saturation = onCa ? t.m_dCaSaturation : t.m_dPreSaturation;
    // The range of the threshold record serves as the limits for both threshold and saturation.
    const ParamRow<GradedType>& controlLimits =
        GradedType::ParamTable()[onCa ? GradedType::SpinCaThreshold : GradedType::SpinPreThreshold];
    const ParamRow<GradedType>& blockLimits = GradedType::ParamTable()[GradedType::SpinPostThreshold];
    TakeCarrierFraction(id, t.m_dFracCa, t.m_dFracNa);
    // Order matters in the linear law alone, where the two values are the ends of a ramp. For the
    // other types the same edits hold a mid-point and a slope, which have no order to keep. The
    // flag tells which end was edited, and the message is worded to match.
    if ((id == IDC_CONTROL_FIRST || id == IDC_CONTROL_SECOND) && t.m_nTransferFunction == 0)
        KeepLawOrdered(threshold, saturation, id == IDC_CONTROL_FIRST, controlLimits.minimum, controlLimits.maximum,
                       id == IDC_CONTROL_SECOND ? "NOTE: the saturate pre-synaptic control factor must be above the "
                                                  "threshold control factor. Adjusting."
                                                : "NOTE: the threshold pre-synaptic control factor must be below the "
                                                  "saturate control factor. Adjusting.");
    if ((id == IDC_FULL_UNBLOCK || id == IDC_THRESHOLD_UNBLOCK) && t.m_nPostFunction == 0)
        KeepLawOrdered(t.m_dPostThreshold, t.m_dPostSaturation, id == IDC_THRESHOLD_UNBLOCK, blockLimits.minimum,
                       blockLimits.maximum,
                       id == IDC_FULL_UNBLOCK ? "NOTE: the maximum post-synaptic voltage must be above the threshold "
                                                "voltage. Adjusting."
                                              : "NOTE: the threshold post-synaptic voltage must be below the saturate "
                                                "voltage. Adjusting.");
    // The x axis of this graph is scaled by the binding slope, so it has to follow the edit. The
    // other ranges do not depend on any numeric value.
    if (id == IDC_BINDING_SLOPE && m_nGraphKind == 3)
        SetGraphXRange();
    DrawGraph();
    Edited();
}

// Takes a typed transfer equation through a trial evaluation at v = -70, g = 1 and Ca = 100. If
// that fails, the stored text goes back into the edit and the type is left as it was.
void CNetworkNonSpikingSynDlg::OnTransferEquationEdited()
{
    GradedType& t = Current();
    QString typed;
    if (!TypedEquation(IDC_TRANSFER_EQUATION, t.m_strTransferEqn, typed))
        return;
    if (!TestUserEquation({{QStringLiteral("v"), -70.0}, {QStringLiteral("g"), 1.0}, {QStringLiteral("Ca"), 100.0}},
                          typed, QString())) {
        SetDlgItemText(IDC_TRANSFER_EQUATION, t.m_strTransferEqn);
        return;
    }
    t.m_strTransferEqn = typed;
    // The type evaluates the compiled form, so this must follow the new text and come before
    // drawing.
    t.CompileTransferEquation();
    DrawGraph();
    Edited();
}

void CNetworkNonSpikingSynDlg::OnBlockEquationEdited()
{
    GradedType& t = Current();
    // A copy, not a reference: the field is overwritten below before the range check, and this
    // text is then needed to undo it.
    const QString old = t.m_strVoltDepEqn;
    QString typed;
    if (!TypedEquation(IDC_BLOCK_EQUATION, old, typed))
        return;
    if (!TestUserEquation({{QStringLiteral("v"), -70.0}}, typed, QString())) {
        SetDlgItemText(IDC_BLOCK_EQUATION, old);
        return;
    }
    // The equation is installed before its range is known, because PostSynapticFactor works on the
    // type's own equation. Each failure after this point must therefore put the old one back.
    t.m_strVoltDepEqn = typed;
    t.CompileVoltDepEquation();
    // Whole potentials only, as for the spiking types' block.
    for (int v = -100; v <= 100; ++v) {
        const double factor = t.PostSynapticFactor(v);
        // Written as a negated test so that NaN is refused too, as comparisons with it are false.
        // An equation equal to -v/100 passes from -100 (factor 1) to 0 (factor 0) and is refused
        // at v = 1, where it gives -0.01.
        if (!(factor >= 0 && factor <= 1)) {
            AfxMessageBox(FormatC("User equation generates a block factor %g at %d mV, which is outside the 0 - 1 "
                                  "permitted range. Resetting equation.",
                                  factor, v),
                          MB_OK | MB_ICONEXCLAMATION);
            // Text, compiled form and edit control go back together; leaving one out would make
            // the dialog show a different equation from the one evaluated.
            t.m_strVoltDepEqn = old;
            t.CompileVoltDepEquation();
            SetDlgItemText(IDC_BLOCK_EQUATION, old);
            return;
        }
    }
    DrawGraph();
    Edited();
}

// Sets the x range and axis labels for the chosen graph. The graph type is tested first, since
// m_nGraphKind may still hold a stage while the block is plotted.
void CNetworkNonSpikingSynDlg::SetGraphXRange()
{
    const GradedType& t = Current();
    const bool onCa = t.m_nDependency != 0;
    if (m_nGraphType == 1) {
        m_pGraph->m_xMin = -80;
        m_pGraph->m_xMax = 10;
        m_pGraph->m_xLabel = QStringLiteral("mV");
        m_pGraph->m_yLabel = QStringLiteral("Frac block");
    } else if (m_nGraphKind == 3) {
        m_pGraph->m_xMin = 0;
        // Six slopes take the binding curve to about 99.5% of its maximum, so the plateau is
        // visible. A slope of 0.5 asks for 3 before rounding up.
        const double top = RoundUpTo125(6 * t.m_dBindingSlope);
        // Falls back to 1 so that the axis keeps a width above zero.
        m_pGraph->m_xMax = top > 0 ? top : 1;
        m_pGraph->m_xLabel = QStringLiteral("[trans]");
        m_pGraph->m_yLabel = QStringLiteral("Cond");
    } else {
        m_pGraph->m_xMin = onCa ? 0 : -80;
        m_pGraph->m_xMax = onCa ? 200 : 10;
        m_pGraph->m_xLabel = onCa ? QStringLiteral("[Ca] nM") : QStringLiteral("mV");
        const char* const yLabels[] = {"Cond", "Release", "[Trans]"};
        // Three labels are enough for the index, because kind 3 was handled in the branch above.
        m_pGraph->m_yLabel = QString::fromUtf8(yLabels[m_nGraphKind]);
    }
    m_pGraph->UpdateData(false);
}

// Readies the type's equations before GraphY evaluates them and picks the title. The tests run in
// the same order as in GraphY, so that title and curve describe the same quantity.
void CNetworkNonSpikingSynDlg::PrepareGraph()
{
    GradedType& t = Current();
    t.PrepareEquations();
    m_pGraph->m_vertLines = {0.0};
    const bool onCa = t.m_nDependency != 0;
    const char* title = nullptr;
    if (m_nGraphType == 1)
        title = "Fractional Block vs Post-Synaptic Membrane Potential";
    else if (m_nGraphKind == 3)
        title = "Steady-State Post-Syn Cond vs [Transmitter]";
    else if (t.m_nModelType == 0)
        title =
            onCa ? "Post-Syn Cond vs Pre-Syn [Ca]in (v = -70 mV)" : "Post-Syn Cond vs Pre-Syn Mem Pot (Ca = 100 nM)";
    else {
        const char* const titles[3][2] = {
            {"Steady-State Post-Syn Cond vs Pre-Syn Mem Pot (Ca = 100 nM)",
             "Steady-State Post-Syn Cond vs Pre-Syn [Ca]in (v = -70 mV)"},
            {"Pre-Syn Release Rate vs Pre-Syn Mem Pot (Ca = 100 nM)",
             "Pre-Syn Release Rate vs Pre-Syn [Ca]in (v = -70 mV)"},
            {"Steady-State [Transmitter] vs Pre-Syn Mem Pot (Ca = 100 nM)",
             "Steady-State [Transmitter] vs Pre-Syn [Ca]in (v = -70 mV)"},
        };
        // The bool picks the column: 0 for membrane potential, 1 for [Ca]. Kind 3 has left by an
        // earlier branch, so three rows suffice.
        title = titles[m_nGraphKind][onCa];
    }
    SetCaption(IDC_GRAPH_TITLE, title);
}

// Computes one point of the selected graph. For kind 3, x is already a transmitter concentration
// and goes straight into the binding curve; for the others it is the pre-synaptic potential or
// [Ca].
double CNetworkNonSpikingSynDlg::GraphY(double x)
{
    GradedType& t = Current();
    if (m_nGraphType == 1)
        return t.PostSynapticFactor(x);
    const double g = t.m_dMaxG;
    if (m_nGraphKind == 3)
        return Binding(x, g, t.m_dBindingSlope);
    const bool onCa = t.m_nDependency != 0;
    const bool multiStage = t.m_nModelType != 0;
    // The input that is not on the x axis is held at -70 mV or 100 nM, the values named in the
    // titles. The scale is the maximal release rate with a transmitter stage and the maximal
    // conductance without one, so r is a rate in the first case and already the result in the
    // second.
    const double r = t.PreSynapticFactor(onCa ? -70 : x, onCa ? x : 100, multiStage ? t.m_dMaxRelease : g);
    if (!multiStage || m_nGraphKind == 1)
        return r;
    // At steady state release equals removal, r = [transmitter] / clearance, hence the product. A
    // rate of 0.2 /ms with a clearance time of 5 ms gives 1.
    if (m_nGraphKind == 2)
        return r * t.m_dClearance;
    // The steady concentration is passed through the binding curve: a concentration of 1 with a
    // slope of 0.5 gives about 0.76 of the maximal conductance.
    return Binding(r * t.m_dClearance, g, t.m_dBindingSlope);
}

QString CNetworkNonSpikingSynDlg::GraphHeader() const
{
    return QStringLiteral("mV\tCond\n");
}
