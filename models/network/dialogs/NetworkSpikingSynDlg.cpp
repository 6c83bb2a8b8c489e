/*
 * Edits the network's spiking synapse types in place and plots the current one. Current() yields
 * the type being edited: the number edits are bound to its fields, DoDataExchange moves its checks
 * and radios, and OnEquationEdited takes in the equation text. User changes arrive through
 * OnOption, OnValueChanged or OnEquationEdited, which update the type, redraw where the curve
 * depends on it and finish with Edited. ShowType rebinds the edits to the current type and law and
 * ends in EnableControls. m_nGraphType, 0 for the time profile and 1 for the voltage curve,
 * decides the range, titles and values of the graph.
 */
#include "models/network/dialogs/NetworkSpikingSynDlg.h"

#include "controls/DialogLayout.h"
#include "controls/EditEnter.h"
#include "graphs/XYGraph.h"
#include "membrane/UserEquations.h"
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
#include <vector>

namespace {

using SpikingType = CNetworkSpikingSynapse;
using SpikingDlg = CNetworkSpikingSynDlg;

// The 15 edits; the two of the block show the linear or the sigmoid pair.
std::vector<ParamRow<SpikingType>> SpikingRows(bool linear)
{
    // Two controls serve two laws: with linear true they edit saturation and threshold, otherwise
    // midpoint and inverse slope. The user-defined law also gets the second pair, but
    // EnableControls greys it out then.
    return {
        TypeEditRow<SpikingType>(SpikingType::SpinEquilibrium, SpikingDlg::IDC_EQUILIBRIUM, 1109, kEquilibriumTip),
        TypeEditRow<SpikingType>(SpikingType::SpinMaxG, SpikingDlg::IDC_CONDUCTANCE, 1110,
                                 "Baseline synaptic conductance (before facilitation, voltage-dependent unblock etc.)"),
        TypeEditRow<SpikingType>(SpikingType::SpinDecayTau, SpikingDlg::IDC_DECAY, 1111,
                                 "Time constant with which synaptic conductance decays"),
        TypeEditRow<SpikingType>(
            SpikingType::SpinRiseFraction, SpikingDlg::IDC_RISE, 1112,
            "Time constant of rising phase of dual-exponential conductance change as fraction of falling "
            "phase"),
        TypeEditRow<SpikingType>(SpikingType::SpinRelFacil, SpikingDlg::IDC_FACILITATION, 1118,
                                 "Relative facilitation (1 = none, >1 = facilitate, <1 = decrement)"),
        TypeEditRow<SpikingType>(SpikingType::SpinFacilTau, SpikingDlg::IDC_FACIL_DECAY, 1119,
                                 "Rate at which facilitation decays when synapse is silent"),
        TypeEditRow<SpikingType>(linear ? SpikingType::SpinSaturation : SpikingType::SpinMidPoint,
                                 SpikingDlg::IDC_FULL_UNBLOCK, 1116, linear ? kBlockFullTip : kBlockMidTip),
        TypeEditRow<SpikingType>(linear ? SpikingType::SpinThreshold : SpikingType::SpinInvSlope,
                                 SpikingDlg::IDC_THRESHOLD_UNBLOCK, 1117, linear ? kBlockThresholdTip : kBlockSlopeTip),
        TypeEditRow<SpikingType>(SpikingType::SpinMaxAug, SpikingDlg::IDC_MAX_AUG, 1191,
                                 "Multiple of baseline conductance of fully-augmented Hebbian synapse"),
        TypeEditRow<SpikingType>(
            SpikingType::SpinLearnInc, SpikingDlg::IDC_LEARN_INC, 1192,
            "Fractional augmentation for each post-synaptic spike (scaled by occurrence in time window)"),
        TypeEditRow<SpikingType>(
            SpikingType::SpinLearnWindow, SpikingDlg::IDC_LEARN_WINDOW, 1120,
            "Time window following synaptic activation during which post-synaptic spike will augment "
            "synapse"),
        TypeEditRow<SpikingType>(SpikingType::SpinForgetWindow, SpikingDlg::IDC_FORGET_WINDOW, 1121,
                                 "Time over which synapses forgets augmentation"),
        TypeEditRow<SpikingType>(SpikingType::SpinAugFactor, SpikingDlg::IDC_AUG_FACTOR, 1122,
                                 "If factor >1, more strongly augmented synapses forget more slowly"),
        TypeEditRow<SpikingType>(SpikingType::SpinFracCa, SpikingDlg::IDC_FRACTION_CA, 1123, kFractionCaTip),
        TypeEditRow<SpikingType>(SpikingType::SpinFracNa, SpikingDlg::IDC_FRACTION_NA, 1124, kFractionNaTip),
    };
}

} // namespace

// Puts the window together and ties each control to its handler; the values of a type are shown
// later, by ShowType.
CNetworkSpikingSynDlg::CNetworkSpikingSynDlg(CNetworkEditorHost& host, QWidget* parent)
    : CSynapseTypeDlgOf(host, SynapseTypeTables::KindSpiking, QStringLiteral("Spiking Chemical Synapse Types"), parent)
{
    // Build comes first, because the lines after it refer by id to controls made in the two
    // builders.
    Build(BuildPanel(), BuildGraphChoice());
    // The linear pair is only a starting point: ShowType binds the rows again with the pair that
    // fits the law of the current type.
    m_edits.Create(this, SpikingRows(true));
    // The two shape radios and the voltage check alter the plotted curve, so they ask OnOption for
    // a redraw.
    for (int id : {int(IDC_SINGLE_EXP), IDC_SINGLE_EXP + 1, int(IDC_VOLT_DEP)})
        AddCommand(UINT(id), [this] { OnOption(true); });
    // GraphY uses none of the learning settings, so these two checks leave the graph alone.
    for (int id : {int(IDC_HEBBIAN), int(IDC_FORGETTING)})
        AddCommand(UINT(id), [this] { OnOption(false); });
    AddGraphChoices({IDC_PROFILE_GRAPH, IDC_PROFILE_GRAPH + 1});
    // The lambda calls Current() anew each time, so the choice goes to the type selected at that
    // moment and not to the one selected at construction.
    AddEquationTypeChoice(IDC_EQUATION_TYPE, [this]() -> std::int32_t& { return Current().m_nDepFunction; });
    OnEditFinished(IDC_EQUATION, [this] { OnEquationEdited(); });
}

// Lays out the core, voltage and Hebbian groups in three columns, with the carrier ions under the
// Hebbian group. Label ids are given where EnableControls or the change of law must reach the
// label; rows with 0 have a label that stays as it is.
QWidget* CNetworkSpikingSynDlg::BuildPanel()
{
    auto* panel = new QWidget;
    auto* columns = new QHBoxLayout(panel);
    columns->setContentsMargins(0, 0, 0, 0);

    auto* core = new QGroupBox(QStringLiteral("Core parameters"), panel);
    auto* grid = new QGridLayout(core);
    AddEditRow(grid, 0, core, IDC_EQUILIBRIUM_LABEL, "Equil pot (mV)", IDC_EQUILIBRIUM);
    AddEditRow(grid, 1, core, 0, "Syn cond (mS/cm²)", IDC_CONDUCTANCE);
    grid->addWidget(CreateStatic(core, QStringLiteral("Shape")), 2, 0);
    auto* shapes = new QVBoxLayout;
    shapes->addWidget(NewControl<QRadioButton>(core, IDC_SINGLE_EXP, QStringLiteral("1 Exponential")));
    shapes->addWidget(NewControl<QRadioButton>(core, IDC_SINGLE_EXP + 1, QStringLiteral("2 Exponential")));
    grid->addLayout(shapes, 2, 1);
    AddEditRow(grid, 3, core, 0, "Decay rate (ms)", IDC_DECAY);
    AddEditRow(grid, 4, core, 0, "Rise rate (fract decay)", IDC_RISE);
    grid->addWidget(CreateStatic(core, QStringLiteral("Facilitaion")), 5, 0);
    AddEditRow(grid, 6, core, 0, "Rel facil", IDC_FACILITATION);
    AddEditRow(grid, 7, core, 0, "Facil decay (ms)", IDC_FACIL_DECAY);
    // Rows 0 to 7 are in use, so the empty row 8 takes up spare height and keeps the edits
    // together at the top.
    grid->setRowStretch(8, 1);
    // The two ids must stay consecutive, since DDX_Radio turns the position in the group into the
    // stored value: 0 for one exponential, 1 for two.
    GroupRadios(core, {IDC_SINGLE_EXP, IDC_SINGLE_EXP + 1});
    columns->addWidget(core);

    auto* volt = new QGroupBox(QStringLiteral("Voltage-dependent parameters"), panel);
    grid = new QGridLayout(volt);
    AddBlockRows(grid, volt, "Make voltage dependent", IDC_EQUATION_TYPE, IDC_EQUATION_TYPE_LABEL, IDC_EQUATION_LABEL,
                 "Cond = f(v,g)\nv = mem pot, g = syn cond", IDC_EQUATION);
    grid->setRowStretch(6, 1);
    columns->addWidget(volt);

    auto* right = new QVBoxLayout;
    auto* hebb = new QGroupBox(QStringLiteral("Hebbian parameters"), panel);
    grid = new QGridLayout(hebb);
    grid->addWidget(NewControl<QCheckBox>(hebb, IDC_HEBBIAN, QStringLiteral("Make Hebbian")), 0, 0, 1, 2);
    AddEditRow(grid, 1, hebb, IDC_MAX_AUG_LABEL, "Max aug rel cond", IDC_MAX_AUG);
    AddEditRow(grid, 2, hebb, IDC_LEARN_INC_LABEL, "Learning increment", IDC_LEARN_INC);
    AddEditRow(grid, 3, hebb, IDC_LEARN_WINDOW_LABEL, "Learning window (ms)", IDC_LEARN_WINDOW);
    grid->addWidget(NewControl<QCheckBox>(hebb, IDC_FORGETTING, QStringLiteral("Allow forgetting")), 4, 0, 1, 2);
    AddEditRow(grid, 5, hebb, IDC_FORGET_WINDOW_LABEL, "Forgetting window (ms)", IDC_FORGET_WINDOW);
    AddEditRow(grid, 6, hebb, IDC_AUG_FACTOR_LABEL, "Augmentation factor", IDC_AUG_FACTOR);
    right->addWidget(hebb);
    right->addWidget(CarrierIonBox(panel));
    right->addStretch();
    columns->addLayout(right);
    return panel;
}

// Makes the choice between the two graphs. The first button stands for m_nGraphType 0 and the
// second for 1, so their order must match the tests on that member.
QWidget* CNetworkSpikingSynDlg::BuildGraphChoice()
{
    auto* box = new QGroupBox(QStringLiteral("Graph type"));
    auto* row = new QHBoxLayout(box);
    row->addWidget(NewControl<QRadioButton>(box, IDC_PROFILE_GRAPH, QStringLiteral("Conductance profile")));
    row->addWidget(NewControl<QRadioButton>(box, IDC_PROFILE_GRAPH + 1, QStringLiteral("Voltage-dependency")));
    GroupRadios(box, {IDC_PROFILE_GRAPH, IDC_PROFILE_GRAPH + 1});
    return box;
}

// Besides setting the tooltips, this shows the current type and its carrier ion state, so the
// controls are bound and enabled when it returns.
void CNetworkSpikingSynDlg::AddOwnTooltips()
{
    SetTooltip(IDC_SINGLE_EXP, "Conductance has instant onset, exponential decay");
    SetTooltip(IDC_SINGLE_EXP + 1, "Conductance has exponential rise and decay");
    SetTooltip(IDC_VOLT_DEP, "Post-synaptic depolarization relieves voltage-dependent block (NMDA-type)");
    SetTooltip(IDC_EXPANDED, "Show graph of conductance profile or post-synaptic voltage vs conductance");
    SetTooltip(IDC_EQUATION, "The voltage-dependent equation");
    SetTooltip(IDC_EQUATION_TYPE, "Select equation type from drop-down list (linear, sigmoid or user-defined");
    SetTooltip(IDC_HEBBIAN, "Hebbian synapse: conductance augmented when post-synaptic neuron spikes");
    SetTooltip(IDC_FORGETTING, "Synapses forget augmentation unless fully consolidated");
    ShowType();
    UpdateCarrierIonState(Current().m_dFracNa, Current().m_dFracCa);
}

// Moves the checks and radios between the controls and the current type, in the direction pDX
// gives. The numbers are not here, as m_edits is bound to the fields themselves.
void CNetworkSpikingSynDlg::DoDataExchange(CDataExchange* pDX)
{
    CSynapseTypeDlgOf::DoDataExchange(pDX);
    SpikingType& t = Current();
    DDX_Radio(pDX, IDC_SINGLE_EXP, t.m_bDoubleExp);
    DDX_Radio(pDX, IDC_PROFILE_GRAPH, m_nGraphType);
    DDX_Check(pDX, IDC_VOLT_DEP, t.m_bVoltDep);
    DDX_Check(pDX, IDC_HEBBIAN, t.m_bHebbian);
    DDX_Check(pDX, IDC_FORGETTING, t.m_bAllowForget);
    // The equation is only ever shown here. Reading it back on a save would let text into the type
    // that OnEquationEdited has not tested.
    if (!pDX->m_bSaveAndValidate)
        SetDlgItemText(IDC_EQUATION, t.m_strEquation);
}

void CNetworkSpikingSynDlg::TypeChanged()
{
    // A type without voltage dependence has no voltage curve to offer, so the graph returns to the
    // time profile before its range is worked out.
    if (!Current().m_bVoltDep)
        m_nGraphType = 0;
    // The range of the profile follows the decay time of the type, so it has to be set again even
    // when the kind of graph stays the same.
    SetGraphXRange();
    UpdateCarrierIonState(Current().m_dFracNa, Current().m_dFracCa);
}

// Points the edits at the fields of the current type, choosing the linear or the other pair from
// m_nDepFunction: 0 gives linear, and 1 or 2 give midpoint and slope. Without the new binding,
// typing would still change the type shown before.
void CNetworkSpikingSynDlg::ShowType()
{
    SpikingType& t = Current();
    const bool linear = t.m_nDepFunction == 0;
    m_edits.Bind(SpikingRows(linear), t);
    GetDlgItemAs<QComboBox>(this, IDC_EQUATION_TYPE)->setCurrentIndex(t.m_nDepFunction);
    ShowBlockLaw(linear);
    EnableControls();
}

// Derives each enabled state from the stored type, not from the controls, so the type must be up
// to date first. For example, with voltage dependence on and m_nDepFunction 2, the equation is
// open while the two unblock edits are grey.
void CNetworkSpikingSynDlg::EnableControls()
{
    const SpikingType& t = Current();
    const bool voltDep = t.m_bVoltDep != 0;
    const bool user = t.m_nDepFunction == 2;
    const bool hebbian = t.m_bHebbian != 0;
    Enable({IDC_RISE}, t.m_bDoubleExp != 0);
    Enable({IDC_FULL_UNBLOCK, IDC_THRESHOLD_UNBLOCK, IDC_FULL_LABEL, IDC_THRESHOLD_LABEL}, voltDep && !user);
    Enable({IDC_EQUATION_TYPE, IDC_EQUATION_TYPE_LABEL}, voltDep);
    Enable({IDC_EQUATION, IDC_EQUATION_LABEL}, voltDep && user);
    Enable({IDC_MAX_AUG, IDC_LEARN_INC, IDC_LEARN_WINDOW, IDC_MAX_AUG_LABEL, IDC_LEARN_INC_LABEL,
            IDC_LEARN_WINDOW_LABEL, IDC_FORGETTING},
           hebbian);
    // Forgetting is a part of learning: with Hebbian off these stay grey even if the forgetting
    // flag is still set.
    Enable({IDC_FORGET_WINDOW, IDC_AUG_FACTOR, IDC_FORGET_WINDOW_LABEL, IDC_AUG_FACTOR_LABEL},
           hebbian && t.m_bAllowForget);
    // The graph choice depends on the voltage check as well, so it is brought into line last.
    OnExpandChanged();
}

// Allows the voltage graph only for a voltage-dependent type. If that graph is showing when the
// dependence goes, the member, the radio and the range are all switched to the profile before
// drawing, so that they agree.
int CNetworkSpikingSynDlg::OnExpandChanged()
{
    const bool voltDep = Current().m_bVoltDep != 0;
    GetDlgItem(IDC_PROFILE_GRAPH + 1)->setEnabled(voltDep);
    if (!voltDep && m_nGraphType == 1) {
        m_nGraphType = 0;
        GetDlgItemAs<QRadioButton>(this, IDC_PROFILE_GRAPH)->setChecked(true);
        SetGraphXRange();
        DrawGraph();
    }
    return 0;
}

void CNetworkSpikingSynDlg::OnOption(bool redraw)
{
    // The checks must reach the type first, because EnableControls and the graph read them from
    // there.
    UpdateData(true);
    EnableControls();
    if (redraw)
        DrawGraph();
    Edited();
}

// Runs after an edit has changed a value of the type, and settles the values that depend on one
// another before the graph is drawn.
void CNetworkSpikingSynDlg::OnValueChanged(int id)
{
    SpikingType& t = Current();
    const ParamRow<SpikingType>& limits = SpikingType::ParamTable()[SpikingType::SpinThreshold];
    TakeCarrierFraction(id, t.m_dFracCa, t.m_dFracNa);
    // Only the linear law has two potentials to keep in order. Under the other laws the same two
    // controls hold midpoint and slope, which have no such relation.
    if ((id == IDC_FULL_UNBLOCK || id == IDC_THRESHOLD_UNBLOCK) && t.m_nDepFunction == 0)
        KeepLawOrdered(
            t.m_dThreshold, t.m_dSaturation, id == IDC_THRESHOLD_UNBLOCK, limits.minimum, limits.maximum,
            id == IDC_FULL_UNBLOCK
                ? "NOTE: the full unblock potential must be above the threshold unblock potential. Adjusting."
                : "NOTE: the threshold unblock potential must be below the full unblock potential. Adjusting.");
    DrawGraph();
    Edited();
}

// Accepts a typed equation in stages, and a refusal at either test leaves the type with its old
// equation and the old text back in the control.
void CNetworkSpikingSynDlg::OnEquationEdited()
{
    SpikingType& t = Current();
    const QString old = t.m_strEquation;
    QString typed;
    if (!TypedEquation(IDC_EQUATION, old, typed))
        return;
    // A trial at v = -70 and g = 1 comes before the type is touched, so a failure here needs only
    // the text restored.
    if (!TestUserEquation({{QStringLiteral("v"), -70.0}, {QStringLiteral("g"), 1.0}}, typed, QString())) {
        SetDlgItemText(IDC_EQUATION, old);
        return;
    }
    t.m_strEquation = typed;
    t.CompileVoltDepEquation();
    // The sign test runs the type's own ApplyVoltageDependence, which is why the new equation is
    // stored and compiled beforehand. Each potential starts from g = 1, and the call changes g in
    // place.
    if (RefuseNegativeConductance([&t](int v) {
            double g = 1;
            t.ApplyVoltageDependence(g, v);
            return g;
        })) {
        t.m_strEquation = old;
        // Putting back the text alone would leave the refused equation compiled, so the old one is
        // compiled again.
        t.CompileVoltDepEquation();
        SetDlgItemText(IDC_EQUATION, old);
        return;
    }
    DrawGraph();
    Edited();
}

// The profile starts at -1, just before time 0, and runs for seven decay times: a decay of 10 ms
// gives -1 to 71. By then an exponential has fallen to about 0.1 % of its start. The voltage curve
// has the fixed range -80 to 10.
void CNetworkSpikingSynDlg::SetGraphXRange()
{
    SetGraphX(m_nGraphType == 1 ? -80 : -1, m_nGraphType == 1 ? 10 : 7 * Current().m_dDecayTau + 1);
}

void CNetworkSpikingSynDlg::PrepareGraph()
{
    const bool profile = m_nGraphType == 0;
    SetGraphTitles(profile ? "Conductance vs Time"
                           : "Nominal Post-Synaptic Conductance vs Post-Synaptic Membrane Potential",
                   profile ? "ms" : "mV", profile ? "cond" : "Cond");
    // The lines of the previous graph are dropped first, or the mark at 0 mV would stay on the
    // time profile and pile up with each redraw.
    m_pGraph->m_vertLines.clear();
    if (!profile)
        m_pGraph->m_vertLines.push_back(0.0);
    // GraphY applies the voltage dependence without preparing the equation, so that is done here.
    Current().PrepareEquation();
}

// Gives the conductance at x, which is a time in ms for the profile and a potential in mV for the
// other graph. Both start from m_dMaxG: the profile scales it by the time course, the other lets
// the voltage law change g in place. Facilitation and learning are left out.
double CNetworkSpikingSynDlg::GraphY(double x)
{
    SpikingType& t = Current();
    double g = t.m_dMaxG;
    if (m_nGraphType == 0)
        return g * SpikeProfile(x, t.m_dDecayTau, t.m_dRiseFraction, t.m_bDoubleExp != 0);
    t.ApplyVoltageDependence(g, x);
    return g;
}

// The column titles are parted by a tab, and the first one names the unit of x in the graph being
// shown.
QString CNetworkSpikingSynDlg::GraphHeader() const
{
    return m_nGraphType == 0 ? QStringLiteral("ms\tCond\n") : QStringLiteral("mV\tCond\n");
}
