/*
 * Edits one neuron's sodium and pump parameters in place, with no separate working copy. Tables of
 * rows tie each numeric edit to a neuron field or a global; a changed edit is stored, then Changed
 * refreshes the derived readouts and the curve and tells the owner. Opening, rebinding, a new pump
 * type and a revert go through BindForPumpLaw instead, because the widgets themselves must be
 * reloaded from the neuron. The drawing code also writes to the neuron, since the pump current is
 * computed from its fields. A snapshot taken on opening and on Apply is what a revert puts back.
 */
#include "graphs/AdvHHIntraNa.h"

#include "controls/Clipboard.h"
#include "controls/ControlMessages.h"
#include "controls/DialogLayout.h"
#include "controls/EditEnter.h"
#include "controls/FileHelpers.h"
#include "controls/NumericEditWithSpin.h"
#include "controls/Rounding.h"
#include "graphs/GraphCopyButton.h"
#include "graphs/GraphFrame.h"
#include "graphs/XYGraph.h"
#include "membrane/BaseNeuron.h"
#include "membrane/UserEquations.h"
#include "modelbase/ParamTable.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// RT/F (mV) at the model's temperature.
constexpr double kIntraNaRTOverF = 25.334959790239893;

using NaRow = ParamRow<CBaseNeuron>;
using B = CBaseNeuron;
using R = BaseNeuronRecords;

// Bound to a global and not to a neuron's field, so a value typed here holds for the whole
// network. That is also why a revert has to restore it apart from the neuron.
const NaRow kIntraNaOut{"extracellular sodium",
                        CAdvHHIntraNa::IDC_NA_OUT,
                        1113,
                        IonGlobal<ExtracellularNa>,
                        CBaseNeuron::EditSpinProps<R::kSpinGroupB>,
                        nullptr,
                        nullptr,
                        5,
                        1e-4,
                        1000,
                        "%lg",
                        nullptr,
                        nullptr,
                        "Extracellular Na concentration"};

// The rows every pump law has.
const NaRow kIntraNaInitial = {"initial intracellular sodium",
                               CAdvHHIntraNa::IDC_NA_INITIAL,
                               1108,
                               IonField<&B::m_dNaInitial>,
                               CBaseNeuron::EditSpinProps<R::kSpinGroupB + 1>,
                               nullptr,
                               nullptr,
                               0.1,
                               1e-4,
                               1000,
                               "%lg",
                               nullptr,
                               nullptr,
                               "Intracellular sodium concentration at start of simulation"};
// A cell with a quarter of its volume accessible takes a scale of 1 / 0.25 = 4. The flux factor
// readout in ShowValues leaves this scale out: it shows the factor for the full volume.
const NaRow kIntraNaFluxScale = {
    "sodium flux scale",
    CAdvHHIntraNa::IDC_FLUX_SCALE,
    1109,
    IonField<&B::m_dNaFluxFactor>,
    CBaseNeuron::EditSpinProps<R::kSpinGroupB + 2>,
    nullptr,
    nullptr,
    1,
    1e-4,
    10000,
    "%lg",
    nullptr,
    nullptr,
    "Scale for current-to-flux conversion factor: set > 1 if accessible volume less than actual volume (scale is "
    "the reciprocal of fractional accessible volume)"};
// A density, so the same number gives a bigger cell a bigger pump current; ShowValues multiplies
// it by the surface area.
const NaRow kIntraNaPumpMax = {"maximum pump current density",
                               CAdvHHIntraNa::IDC_PUMP_MAX,
                               1110,
                               IonField<&B::m_dPumpMax>,
                               CBaseNeuron::EditSpinProps<R::kSpinGroupB + 3>,
                               nullptr,
                               nullptr,
                               0.1,
                               0,
                               10000,
                               "%lg",
                               nullptr,
                               nullptr,
                               "Maximum current density carried by Na/K exchange pump"};
// The field holds milliseconds although label and tooltip speak of seconds. BindForPumpLaw sets
// the display scale after binding, so a stored 5000 shows as 5.
const NaRow kIntraNaPumpTau = {
    "pump time constant",
    CAdvHHIntraNa::IDC_PUMP_TAU,
    1114,
    IonField<&B::m_dPumpTau>,
    CBaseNeuron::EditSpinProps<R::kSpinPumpTau>,
    nullptr,
    nullptr,
    1000,
    0,
    100000,
    "%lg",
    nullptr,
    nullptr,
    "Time constant (seconds) with which pump reaches its [Na]-dependent value (0 = instantaneous)"};

// Stands in both pump tables because the charge does not depend on the pump law. EnableControls
// decides from the mode and the neuron's spike flags whether it can be edited.
const NaRow kIntraNaCharge = {"sodium charge per spike",
                              IonDialogIds::IDC_CHARGE,
                              IonDialogIds::IDC_CHARGE_SPIN,
                              IonField<&B::m_dNaChargePerSpike>,
                              IonRecord<&R::m_spinNaCharge>,
                              nullptr,
                              nullptr,
                              0.1,
                              0,
                              1000,
                              "%lg",
                              nullptr,
                              nullptr,
                              "Na charge (µC/cm²) carried by an integrate-and-fire spike"};

// The rows of a pump law: the two pump edits take the mid-activation and the inverse
// sensitivity, or for the linear law the turn-on and the saturation levels.
const NaRow kIntraNaRows[2][8] = {
    {kIntraNaOut,
     kIntraNaInitial,
     kIntraNaFluxScale,
     kIntraNaPumpMax,
     {"pump turn-on level", CAdvHHIntraNa::IDC_PUMP_FIRST, 1111, IonField<&B::m_dPumpTurnOn>,
      CBaseNeuron::EditSpinProps<R::kSpinPumpTurnOn>, nullptr, nullptr, 1, 0, 10000, "%lg", nullptr, nullptr,
      "Threshold intracellular [Na] at which Na pump activates"},
     {"pump saturation level", CAdvHHIntraNa::IDC_PUMP_SECOND, 1112, IonField<&B::m_dPumpSaturation>,
      CBaseNeuron::EditSpinProps<R::kSpinPumpSaturation>, nullptr, nullptr, 1, 0, 10000, "%lg", nullptr, nullptr,
      "Intracellular [Na] at which Na pump activity reaches maximum"},
     kIntraNaPumpTau,
     kIntraNaCharge},
    {kIntraNaOut,
     kIntraNaInitial,
     kIntraNaFluxScale,
     kIntraNaPumpMax,
     {"pump mid-activation", CAdvHHIntraNa::IDC_PUMP_FIRST, 1111, IonField<&B::m_dPumpMid>,
      CBaseNeuron::EditSpinProps<R::kSpinGroupB + 4>, nullptr, nullptr, 0.1, 1e-5, 10000, "%lg", nullptr, nullptr,
      "Intracellular [Na] for mid-activation of the pump"},
     {"pump inverse sensitivity", CAdvHHIntraNa::IDC_PUMP_SECOND, 1112, IonField<&B::m_dPumpInvSens>,
      CBaseNeuron::EditSpinProps<R::kSpinGroupB + 5>, nullptr, nullptr, 0.1, 1e-5, 10000, "%lg", nullptr, nullptr,
      "Slope (sensitivity) of the pump to intracellular [Na] at mid activation"},
     kIntraNaPumpTau,
     kIntraNaCharge},
};

// Kept in one place because the form table and ApplyIonDialogMode both need it.
constexpr const char* kIntraNaVariableTip = "Adjust Na equilibrium potential as intracellular concentration changes";

using K = FormKind;
// The grid rows jump from 9 to 13 and from 13 to 15; the gaps are for the shared ion rows, which
// are joined in below with 10 and 14 as their places. The two pump labels start with the linear
// law's wording and are rewritten by BindForPumpLaw.
constexpr FormControl kIntraNaOwnRows[] = {
    {0, K::Static, "Extracellular [Na] (mM)", nullptr, {0, 0}},
    {CAdvHHIntraNa::IDC_NA_OUT, K::Edit, "", nullptr, {0, 1}},
    {0, K::Static, "Initial intra [Na] (mM)", nullptr, {1, 0}},
    {CAdvHHIntraNa::IDC_NA_INITIAL, K::Edit, "", nullptr, {1, 1}},
    {0, K::Static, "Scale (B = scl * factor)", nullptr, {2, 0}},
    {CAdvHHIntraNa::IDC_FLUX_SCALE, K::Edit, "", nullptr, {2, 1}},
    {0, K::Static, "Pump", nullptr, {3, 0}},
    {CAdvHHIntraNa::IDC_PUMP_TYPE, K::Combo, "", nullptr, {3, 1}},
    {0, K::Static, "Max current density (µA/cm²)", nullptr, {4, 0}},
    {CAdvHHIntraNa::IDC_PUMP_MAX, K::Edit, "", nullptr, {4, 1}},
    {CAdvHHIntraNa::IDC_FIRST_LABEL, K::Static, "Pump turn-on level (mM)", nullptr, {5, 0}},
    {CAdvHHIntraNa::IDC_PUMP_FIRST, K::Edit, "", nullptr, {5, 1}},
    {CAdvHHIntraNa::IDC_SECOND_LABEL, K::Static, "Pump saturate level (mM)", nullptr, {6, 0}},
    {CAdvHHIntraNa::IDC_PUMP_SECOND, K::Edit, "", nullptr, {6, 1}},
    {0, K::Static, "Pump time const (s)", nullptr, {7, 0}},
    {CAdvHHIntraNa::IDC_PUMP_TAU, K::Edit, "", nullptr, {7, 1}},
    {CAdvHHIntraNa::IDC_EQUATION_LABEL, K::Static, "I = f(v,Na,m); v=mem pot, Na=[Na]i, m=max", nullptr, {8, 0, 1, 2}},
    {CAdvHHIntraNa::IDC_EQUATION, K::EnterEdit, "", nullptr, {9, 0, 1, 2}},
    {0, K::Static, "Max current (nA)", nullptr, {13, 0}},
    {CAdvHHIntraNa::IDC_MAX_CURRENT,
     K::Edit,
     "",
     "Actual maximum current carried by Na/K exchange pump (Na flux = 3x current)",
     {13, 1}},
    {CShrinkingDlg::IDC_EXPANDED,
     K::Check,
     "Show graph",
     "Show graph of steady-state (time infinity) pump current relative to intracellular sodium concentration",
     {15, 0, 1, 2}},
};
constexpr auto kIntraNaForm = JoinForm(
    kIntraNaOwnRows,
    IonDialogRows(10, 14,
                  {CAdvHHIntraNa::IDC_FLUX_FACTOR,
                   "Nernst equilibrium potential calculated from initial concentration values",
                   "Current to concentration change (flux) conversion factor for cell with complete instant mixing in "
                   "full volume",
                   kIntraNaVariableTip}));
// Controls are looked up by id, so two with the same id would make a lookup ambiguous; this stops
// the build instead. The plain labels share id 0, which the check lets pass because nothing looks
// them up.
static_assert(HasUniqueIds(kIntraNaForm));

} // namespace

// Nernst potential of an ion with one positive charge: RT/F times the natural log of outside over
// inside. With 140 mM outside and 14 mM inside, 25.335 * ln(10) gives about 58.3 mV; equal
// concentrations give 0, and more sodium inside than outside gives a negative value.
double SodiumEquilibrium(double extracellular_mM, double intracellular_mM)
{
    // Written as a negated comparison so that NaN also ends here: NaN > 0 is false, and its
    // negation returns 0 before the division and the logarithm.
    if (!(extracellular_mM > 0) || !(intracellular_mM > 0))
        return 0;
    return kIntraNaRTOverF * std::log(extracellular_mM / intracellular_mM);
}

// The neuron pointer is taken from the owner's list and used unchecked from here on, so an edited
// neuron has to exist before construction. No neuron value is shown yet; that waits for
// OnInitDialog.
CAdvHHIntraNa::CAdvHHIntraNa(const CIonDialogNeurons& neurons, QWidget* parent)
    : CShrinkingDlg(IDD, parent), m_neurons(neurons), m_pNeuron(neurons.Edited())
{
    setWindowTitle(QStringLiteral("Sodium Control"));
    setModal(false);
    m_bExpanded = 0;
    m_readout.SetDecimals(3, 5);
    // Has to come before the edits and the connections below, which find their controls by id.
    Build();
    // Either table would serve here, since both list the same control ids in the same order.
    // BindForPumpLaw later picks the one whose fields fit the neuron's law.
    m_edits.Create(this, kIntraNaRows[0]);
    AddCommand(IDC_APPLY, [this] { OnApply(); });
    AddCommand(IDC_REVERT, [this] { OnRevert(); });
    // UpdateData(true) carries the tick through DoDataExchange into the global switch, so the
    // owner finds the new setting when Changed calls it.
    AddCommand(IDC_VARIABLE_E, [this] {
        UpdateData(true);
        Changed();
    });
    // Autoscaling changes the picture and no model value, so the curve is redrawn without telling
    // the owner.
    AddCommand(IDC_AUTOSCALE_Y, [this] {
        UpdateData(true);
        RedrawCurve();
    });
    AddCommand(IDC_COPY, [this] { m_pGraph->CopyImageToClipboard(); });
    AddCommand(ID_GRAPH_COPY_IMAGE, [this] { m_pGraph->CopyImageToClipboard(); });
    AddCommand(ID_GRAPH_SAVE_IMAGE, [this] { m_pGraph->SaveImage(); });
    AddCommand(ID_GRAPH_COPY_TEXT, [this] { CopyTextToClipboard(this, CurveAsText()); });
    AddCommand(ID_GRAPH_SAVE_TEXT, [this] { SaveTextToFile(CurveAsText(), {}, QStringLiteral("Save data as text")); });
    // QComboBox emits activated for a user's choice, not for setCurrentIndex. BindForPumpLaw can
    // therefore set the index without starting OnPumpType again.
    connect(GetDlgItemAs<QComboBox>(this, IDC_PUMP_TYPE), &QComboBox::activated, this, [this] { OnPumpType(); });
    // Emitted on Return and also when the field loses focus, so OnEquationEdited has to cope with
    // calls where the text has not changed.
    connect(GetDlgItemAs<QLineEdit>(this, IDC_EQUATION), &QLineEdit::editingFinished, this,
            [this] { OnEquationEdited(); });
}

CAdvHHIntraNa::~CAdvHHIntraNa() = default;

// Stacks two widgets: the form, and below it the graph with its controls. The graph part has the
// stretch factor, so extra height goes to the plot and not to the form.
void CAdvHHIntraNa::Build()
{
    auto* top = NewControl<QWidget>(this, IDC_MARKER);
    BuildForm(top, kIntraNaForm);
    top->layout()->setContentsMargins(0, 0, 0, 0);
    // The order of the items is the stored pump type: 0 linear, 1 sigmoid, 2 user-defined.
    // Reordering them would change the meaning of the index that OnPumpType writes to the neuron.
    GetDlgItemAs<QComboBox>(top, IDC_PUMP_TYPE)
        ->addItems({QStringLiteral("Linear"), QStringLiteral("Sigmoid"), QStringLiteral("User-defined")});
    MakeIonReadouts(top, {IDC_EQUILIBRIUM, IDC_FLUX_FACTOR, IDC_MAX_CURRENT});

    auto* part = new QWidget(this);
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    m_pGraph = NewControl<CXYGraph>(part, CXYGraph::IDC_GRAPH);
    m_pGraph->setMinimumSize(360, 220);
    column->addWidget(m_pGraph, 1);
    auto* controls = new QHBoxLayout;
    controls->addWidget(NewControl<QCheckBox>(part, IDC_AUTOSCALE_Y, QStringLiteral("Autoscale Y")));
    controls->addStretch();
    for (int id : {int(IDC_READ_X), int(IDC_READ_Y)}) {
        controls->addWidget(CreateStatic(part, id == IDC_READ_X ? QStringLiteral("X") : QStringLiteral("Y")));
        auto* r = NewControl<QLineEdit>(part, id);
        // Sized from the text of a wide reading in the current font, so numbers fit whatever font
        // is in use.
        r->setFixedWidth(r->fontMetrics().horizontalAdvance(QStringLiteral("-0000.00000")) + 10);
        controls->addWidget(r);
    }
    MakeIonReadouts(part, {IDC_READ_X, IDC_READ_Y});
    // The menu's choices come back through OnCmdMsg and so reach the handlers that the constructor
    // registered with AddCommand.
    controls->addWidget(CreateGraphCopyButton(
        part, IDC_COPY, [this](UINT command) { OnCmdMsg(command, nullptr); }, &m_pCopyMenu));
    column->addLayout(controls);

    auto* root = new QVBoxLayout(this);
    root->addWidget(top);
    root->addWidget(part, 1);
}

bool CAdvHHIntraNa::OnInitDialog()
{
    // These limits also set the range over which RedrawCurve computes the curve, so they must be
    // in place before BindForPumpLaw draws it for the first time.
    m_pGraph->m_xMin = 0;
    m_pGraph->m_xMax = 100;
    m_pGraph->m_xLabel = QStringLiteral("[Na]int");
    m_pGraph->m_yLabel = QStringLiteral("Pump (nA)");
    m_pGraph->AutoscaleY(FALSE);
    m_pGraph->UpdateData(false);
    // Taken before the user can edit anything, so Cancel without an Apply brings back the values
    // as they were on opening.
    m_snapshot = Take();
    // The values first: the base takes the form's sizes as they show them.
    BindForPumpLaw();
    // Its natural size: the base would otherwise fit it into part of a small screen.
    resize(sizeHint());
    CShrinkingDlg::OnInitDialog();
    m_edits.AddTooltips(m_ToolTip);
    AddFormTooltips(m_ToolTip, this, kIntraNaForm);
    AddTooltip(IDC_AUTOSCALE_Y, QStringLiteral("Select to adjust top Y axis scale to appropriate 'nice' value"));
    ApplyIonDialogMode(*this, m_edits, IsNetworkMode(), IDC_NA_OUT,
                       "Extracellular Na concentration (global property common to all neurons)", kIntraNaVariableTip);
    // Called again although BindForPumpLaw did so, because ApplyIonDialogMode has run in between;
    // the enabling by pump law gets the last word.
    EnableControls();
    return true;
}

// Serves both directions with the same lines. When loading, the global goes into the member and
// from there to the check box, and the last assignment changes nothing. When saving, DDX_Check
// overwrites the member with the tick, which is then stored in the global.
void CAdvHHIntraNa::DoDataExchange(CDataExchange* pDX)
{
    CShrinkingDlg::DoDataExchange(pDX);
    m_bVariable = ENaVariable;
    DDX_Check(pDX, IDC_VARIABLE_E, m_bVariable);
    ENaVariable = m_bVariable;
    DDX_Check(pDX, IDC_AUTOSCALE_Y, m_bAutoscaleY);
}

bool CAdvHHIntraNa::Rebind()
{
    // Held in a local first, so that a failed lookup leaves the dialog bound to its present
    // neuron.
    CBaseNeuron* neuron = m_neurons.Edited();
    if (!neuron)
        return false;
    m_pNeuron = neuron;
    // Another neuron's pump equation: tested and made ready as the neuron's own.
    if (m_pNeuron->m_nPumpType == 2 && TestUserEquationWithDefaults(m_pNeuron->m_strPumpEqn, QString()))
        m_pNeuron->CompilePumpEquation();
    // Follows the compile step because it draws the curve, which for a user-defined pump evaluates
    // the equation. An equation that fails its test is not compiled, but the dialog is still bound
    // to the new neuron.
    BindForPumpLaw();
    return true;
}

// Reloads the widgets from the neuron. The edits are bound first because ShowValues, at the end,
// refreshes them and computes the curve from the same fields.
void CAdvHHIntraNa::BindForPumpLaw()
{
    CBaseNeuron& n = *m_pNeuron;
    // Keeps a stored type outside 0 to 2 from giving the combo box an index it lacks. This works
    // on a local copy; the neuron's own field is not corrected.
    const int type = std::clamp(int(n.m_nPumpType), 0, 2);
    // Sigmoid and user-defined share the second table. Under a user equation its mid-activation
    // and sensitivity edits still show their values, but EnableControls greys them out.
    m_edits.Bind(kIntraNaRows[type == 0 ? 0 : 1], n);
    // Stored in ms, shown in s.
    m_edits.Edit(IDC_PUMP_TAU)->SetDisplayScale(0.001);
    GetDlgItemAs<QComboBox>(this, IDC_PUMP_TYPE)->setCurrentIndex(type);
    SetDlgItemText(IDC_FIRST_LABEL,
                   type == 0 ? QStringLiteral("Pump turn-on level (mM)") : QStringLiteral("Pump [mid] (mM)"));
    SetDlgItemText(IDC_SECOND_LABEL, type == 0 ? QStringLiteral("Pump saturate level (mM)")
                                               : QStringLiteral("Pump inv sensitivity (mM/nA)"));
    SetDlgItemText(IDC_EQUATION, n.m_strPumpEqn);
    UpdateData(false);
    EnableControls();
    ShowValues();
}

// The user equation works from v, Na and m, so the two shape parameters are disabled while it is
// chosen, and the equation field is disabled under the other two laws. The maximum current stays
// editable because it is the m of the equation.
void CAdvHHIntraNa::EnableControls()
{
    const CBaseNeuron& n = *m_pNeuron;
    const bool user = n.m_nPumpType == 2;
    GetDlgItem(IDC_EQUATION)->setEnabled(user);
    GetDlgItem(IDC_EQUATION_LABEL)->setEnabled(user);
    for (int id : {int(IDC_FIRST_LABEL), int(IDC_SECOND_LABEL), int(IDC_PUMP_FIRST), int(IDC_PUMP_SECOND)})
        GetDlgItem(id)->setEnabled(!user);
    // The spin buttons are separate widgets and need disabling on their own; an edit without one
    // gives null and is skipped.
    for (int id : {int(IDC_PUMP_FIRST), int(IDC_PUMP_SECOND)})
        if (auto* spin = m_edits.Edit(id)->GetSpin())
            spin->setEnabled(!user);
    // The charge counts when the neuron is an integrate-and-fire one and also takes up sodium per
    // spike, so both flags are needed.
    EnableIonCharge(this, m_edits, IsNetworkMode(), n.m_bNaPerSpike && n.m_bIntegrateAndFire);
}

// Recomputes what follows from the parameters and the cell's size. The pump total converts units:
// 1e-8 takes µm² to cm² and 1000 takes µA to nA. An area of 1000 µm² at 2 µA/cm² gives 1e-5 * 2000
// = 0.02 nA. The total is stored in the neuron, not just displayed.
void CAdvHHIntraNa::ShowValues()
{
    CBaseNeuron& n = *m_pNeuron;
    m_edits.Refresh();
    // Uses the initial concentration, so the readout does not follow the inside concentration as a
    // simulation changes it.
    SetDlgItemText(IDC_EQUILIBRIUM, FormatC("%.*lf", 1, SodiumEquilibrium(ExtracellularNa, n.m_dNaInitial)));
    const double volume = n.CalcVolume();
    // A cell without volume shows 0 here instead of dividing by zero.
    SetDlgItemText(IDC_FLUX_FACTOR, FormatC("%lg", volume > 0 ? 1e6 / (volume * kFaraday) * 1000 : 0.0));
    // The pump's largest current, which the pump law scales.
    n.m_dTotalPumpMax = n.CalcSurfaceArea() * 1e-8 * (n.m_dPumpMax * 1000);
    SetDlgItemText(IDC_MAX_CURRENT, FormatC("%lg", n.m_dTotalPumpMax));
    // Comes after the total is stored, because the pump law scales with it; drawn earlier, the
    // curve would show the previous maximum.
    RedrawCurve();
}

// Gets each point by putting a concentration into the neuron and asking for its pump current, so
// the plot follows the same law as the model. The arrays filled here are also what CurveAsText
// exports.
void CAdvHHIntraNa::RedrawCurve()
{
    m_pGraph->DeleteAllCurves();
    CBaseNeuron& n = *m_pNeuron;
    // The width of the linear ramp is derived again on each redraw because either level may just
    // have been edited: a turn-on of 10 and a saturation of 30 give 20.
    n.m_dPumpLinearRange = n.m_dPumpSaturation - n.m_dPumpTurnOn;
    // The curve borrows the neuron's [Na]int and gives it back.
    const double na = n.m_dNa;
    const double x0 = m_pGraph->m_xMin;
    // Divides by the number of gaps, not of points, so the last point falls on the right limit: 0
    // to 100 with 100 points gives steps of 100 / 99, about 1.01.
    const double step = (m_pGraph->m_xMax - x0) / (kPoints - 1);
    double top = 0;
    for (int i = 0; i < kPoints; ++i) {
        m_x[i] = x0 + i * step;
        n.m_dNa = m_x[i];
        m_y[i] = n.CalcNaPumpCurrent();
        top = std::max(top, m_y[i]);
    }
    n.m_dNa = na;
    m_pGraph->AddCurve(m_x, m_y, kPoints, RGB(0, 0, 255), 0, 1);
    // The top is rounded up to a tidy value. A curve that stays at or below 0 gets a top of 1, so
    // the axis keeps some height. Without autoscaling the graph's own limits stay as they are.
    if (m_bAutoscaleY) {
        m_pGraph->m_yMin = 0;
        m_pGraph->m_yMax = top > 0 ? RoundUpTo125(top) : 1;
    }
    m_pGraph->UpdateData(false);
    m_pGraph->update();
}

// Writes the points of the last RedrawCurve without computing anything, so the text matches the
// curve on screen.
QString CAdvHHIntraNa::CurveAsText() const
{
    QString text = QStringLiteral("[Na]int\tPump cur (nA)\n");
    for (int i = 0; i < kPoints; ++i)
        text += FormatC("%lg\t%lg\n", m_x[i], m_y[i]);
    return text;
}

// The neuron must already hold the new value. The displays are refreshed first, so the total pump
// current is up to date when the owner reacts.
void CAdvHHIntraNa::Changed()
{
    ShowValues();
    if (m_onChange)
        m_onChange();
}

void CAdvHHIntraNa::OnPumpType()
{
    CBaseNeuron& n = *m_pNeuron;
    // A combo box without a selection reports -1, which the clamp turns into the linear law.
    n.m_nPumpType = std::clamp(GetDlgItemAs<QComboBox>(this, IDC_PUMP_TYPE)->currentIndex(), 0, 2);
    if (n.m_nPumpType == 2)
        n.CompilePumpEquation();
    // A full rebind and not Changed, because a new law ties two of the edits to other fields and
    // renames their labels. The equation is compiled before this, as the rebind draws the curve
    // with it.
    BindForPumpLaw();
    if (m_onChange)
        m_onChange();
}

// The typed text is tested before the neuron is touched. A failing equation is replaced by the old
// text in the field, and neither the neuron nor the owner notices anything.
void CAdvHHIntraNa::OnEquationEdited()
{
    const QString old = m_pNeuron->m_strPumpEqn;
    const QString typed = GetDlgItemText(IDC_EQUATION);
    if (typed == old)
        return;
    if (!TestUserEquationWithDefaults(typed, QString())) {
        SetDlgItemText(IDC_EQUATION, old);
        return;
    }
    m_pNeuron->m_strPumpEqn = typed;
    m_pNeuron->CompilePumpEquation();
    Changed();
}

LRESULT CAdvHHIntraNa::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The coordinate readout gets the first look; a message it handles goes no further.
    if (m_readout.OnMessage(message, wParam, lParam))
        return 0;
    switch (message) {
    case WM_NUMERIC_CHANGED:
        // Has to precede Changed, which computes its displays and the curve from the stored value.
        // wParam carries the id of the edit.
        m_edits.OnValueChanged(int(wParam));
        Changed();
        // The equilibrium potential depends on these two concentrations, so other edits do not
        // trigger the ion update. It follows the general change callback here, whereas OnRevert
        // calls the two the other way round.
        if ((int(wParam) == IDC_NA_OUT || int(wParam) == IDC_NA_INITIAL) && m_onIonsChanged)
            m_onIonsChanged();
        break;
    // A new horizontal range needs new points, but no parameter has changed, so the owner is not
    // told.
    case WM_GRAPH_XLIMITS:
        RedrawCurve();
        break;
    default:
        break;
    }
    return 0;
}

// The values are matched to the members of Snapshot by position. Most are doubles, so two swapped
// entries would compile without complaint; a new parameter needs its place in the struct, here and
// in OnRevert.
CAdvHHIntraNa::Snapshot CAdvHHIntraNa::Take() const
{
    const CBaseNeuron& n = *m_pNeuron;
    return {ENaVariable,  n.m_nPumpType,         ExtracellularNa,  n.m_dNaInitial,  n.m_dNaFluxFactor,
            n.m_dPumpMax, n.m_dPumpMid,          n.m_dPumpInvSens, n.m_dPumpTurnOn, n.m_dPumpSaturation,
            n.m_dPumpTau, n.m_dNaChargePerSpike, n.m_strPumpEqn};
}

// The edits are already in the neuron, so applying just moves the point to which Revert and Cancel
// go back.
void CAdvHHIntraNa::OnApply()
{
    m_snapshot = Take();
}

// Writes the snapshot back and leaves it as it is, so reverting again later returns to the same
// state.
void CAdvHHIntraNa::OnRevert()
{
    const Snapshot& s = m_snapshot;
    CBaseNeuron& n = *m_pNeuron;
    ENaVariable = s.variable;
    n.m_nPumpType = s.type;
    ExtracellularNa = s.naOut;
    n.m_dNaInitial = s.initial;
    n.m_dNaFluxFactor = s.flux;
    n.m_dPumpMax = s.pumpMax;
    n.m_dPumpMid = s.mid;
    n.m_dPumpInvSens = s.invSens;
    n.m_dPumpTurnOn = s.turnOn;
    n.m_dPumpSaturation = s.saturation;
    n.m_dPumpTau = s.tau;
    n.m_dNaChargePerSpike = s.charge;
    // Compiling is needed only when the text differs. It happens before the rebind below, whose
    // curve may use the equation.
    if (n.m_strPumpEqn != s.equation) {
        n.m_strPumpEqn = s.equation;
        n.CompilePumpEquation();
    }
    // Reloads edits, labels and curve in one go, since the restored pump type may call for the
    // other table.
    BindForPumpLaw();
    if (m_onIonsChanged)
        m_onIonsChanged();
    if (m_onChange)
        m_onChange();
}

// Keeps the values as they stand and leaves the actual closing to the owner, as OnCancel does.
void CAdvHHIntraNa::OnOK()
{
    if (m_onClose)
        m_onClose();
}

void CAdvHHIntraNa::OnCancel()
{
    // Network mode has nothing to take back: its values are the neuron's as typed. Nor
    // has a dialog closed untouched since the last Apply: the document stays unchanged.
    if (!IsNetworkMode() && !(Take() == m_snapshot))
        OnRevert();
    // Comes after a possible revert, so the owner has heard of the restored values before it
    // closes the dialog.
    if (m_onClose)
        m_onClose();
}
