/*
 * Shows and edits one neuron of the network in a window that stays open beside the others. Edits
 * act on the live neuron at once and are announced to the host, as kCircuit for what the layout
 * shows and kNeurons for what a run uses. LoadNeuron takes a snapshot of the neuron, the
 * resistivity and the environment; OnRevert restores it and OnApply replaces it. Apply can also
 * copy permitted parameters to further neurons. When the neuron changes, m_nNeuron must be set
 * first, then LoadNeuron, then BindEdits, since all of them go through Neuron().
 */
#include "models/network/dialogs/NetworkNeuronProps.h"

#include "controls/ClrButton.h"
#include "controls/ControlMessages.h"
#include "controls/EditID.h"
#include "controls/IDLists.h"
#include "controls/NumericEditWithSpin.h"
#include "controls/RunLock.h"
#include "graphs/AdvHHIntraNa.h"
#include "graphs/NeuronChannelPanel.h"
#include "graphs/VoltDepChanProps.h"
#include "membrane/AdvHHIntraCa.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/dialogs/NetworkEditorHost.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <algorithm>
#include <vector>

// Shared by all windows of this class and kept when one closes. CheckCompartmentLink can force it
// on.
int CNetworkNeuronProps::s_bCompartmentOptions = 0;

namespace {

using ND = CNetworkNeuronProps;
using P = BaseNeuronParams;
using R = BaseNeuronRecords;
using Row = ParamRow<CNetworkNeuron>;

// The member is a template argument, so each field gets its own plain function, which a table row
// can hold without an object.
template <auto Member> double& Field(CNetworkNeuron& n)
{
    return n.*Member;
}
template <int Param> double& Mean(CNetworkNeuron& n)
{
    return n.m_dMean[Param];
}
template <int Record> CNumericSpinProps& Spin(CNetworkNeuron& n)
{
    return n.EditRecords().m_spinProps[Record];
}
CNumericSpinProps& LengthSpin(CNetworkNeuron& n)
{
    return n.EditRecords().m_spinLength;
}
// The neuron keeps no record for its diameter: the edit's limits are those a file must
// keep to, so that the diameter never reaches 0.
CNumericSpinProps& DiameterSpin(CNetworkNeuron&)
{
    // One record serves all neurons. Its limits are the same for each, so nothing is lost by
    // sharing it.
    static CNumericSpinProps record(1, P::kMaxDiameter, P::kMinDiameter, "%lg");
    return record;
}

Row MakeRow(int edit, FieldRef<CNetworkNeuron, double> value, FieldRef<CNetworkNeuron, CNumericSpinProps> spin,
            const char* tooltip)
{
    Row row;
    row.edit = edit;
    // The spin's id is derived, never listed: each edit's spin button must be created at the
    // edit's id plus IDC_SPIN_OFFSET.
    row.spin = edit + ND::IDC_SPIN_OFFSET;
    row.value = value;
    row.record = spin;
    row.tooltip = tooltip;
    return row;
}

// In the order of the edits' ids.
const Row kNeuronRows[] = {
    MakeRow(ND::IDC_DIAMETER, Field<&CNetworkNeuron::m_dDiameter>, DiameterSpin,
            "Neuron diameter (assumes spherical unless cylindrical compartment)"),
    MakeRow(ND::IDC_LENGTH, Field<&CNetworkNeuron::m_dLength>, LengthSpin,
            "Compartment length (only applies to cylindrical compartments)"),
    MakeRow(ND::IDC_LEAK_E, Mean<P::kLeakE>, Spin<R::kSpinLeakE>, "Equilibrium (reversal) potential of leak current"),
    MakeRow(ND::IDC_LEAK_G, Mean<P::kLeakG>, Spin<R::kSpinLeakG>,
            "Specific membrane leak conductance (non voltage-dependent)"),
    MakeRow(ND::IDC_CAPACITANCE, Mean<P::kCapacitance>, Spin<R::kSpinCapacitance>, "Specific membrane capacitance"),
    MakeRow(ND::IDC_INITIAL_V, Field<&CNetworkNeuron::m_dInitialV>, Spin<R::kSpinInitialV>,
            "Membrane potential at start of simulation (choice can help stabilize starting conditions)"),
    MakeRow(ND::IDC_TRIGGER_LEVEL, Field<&CNetworkNeuron::m_dSynTriggerLevel>, Spin<R::kSpinTriggerLevel>,
            "Membrane potential that triggers spiking synapse output (not available with integrate-and-fire_"),
    MakeRow(ND::IDC_THRESHOLD, Mean<P::kThreshold>, Spin<R::kSpinThreshold>,
            "Initial threshold for integrate-and-fire spike (before any accommodation)"),
    MakeRow(ND::IDC_AHP_G, Mean<P::kAhpG>, Spin<R::kSpinAhpG>,
            "Initial conductance of after-spike hyperpolarization for integrate-and-fire spikes"),
    MakeRow(ND::IDC_SPIKE_PEAK, Field<&CNetworkNeuron::m_dSpikePeak>, Spin<R::kSpinSpikePeak>,
            "Peak membrane potential of integrate-and-fire spike (mainly cosmetic)"),
    MakeRow(ND::IDC_AHP_TAU, Field<&CNetworkNeuron::m_dAhpTau>, Spin<R::kSpinAhpTau>,
            "Time constant for decay of after-spike hyperpolarization conductance for integrate-and-fire spikes"),
    MakeRow(ND::IDC_SPIKE_STRENGTH, Field<&CNetworkNeuron::m_dSpikeStrength>, Spin<R::kSpinSpikeStrength>,
            "Relative strength of integrate-and-fire spikes (only affects electrical synapses)"),
    MakeRow(ND::IDC_AHP_E, Field<&CNetworkNeuron::m_dAhpEquilibrium>, Spin<R::kSpinAhpE>,
            "Equilibrium potential of the after-spike hyperpolarization conductanceintegrate-and-fire spikes"),
    MakeRow(ND::IDC_REL_ACCOMMODATION, Field<&CNetworkNeuron::m_dRelAccommodation>, Spin<R::kSpinRelAccommodation>,
            "Relative threshold accommodation integrate-and-fire spikes (0 = none)"),
    MakeRow(ND::IDC_REFRACTORY, Field<&CNetworkNeuron::m_dRefractory>, Spin<R::kSpinRefractory>,
            "Absolute refractory period for integrate-and-fire spikes"),
    MakeRow(ND::IDC_ACCOMMODATION_TAU, Field<&CNetworkNeuron::m_dAccommodationTau>, Spin<R::kSpinAccommodationTau>,
            "Accommodation time constant for integrate-and-fire spikes (rate new value is achieved)"),
};

double& Resistivity(CNetworkData& d)
{
    // This belongs to the circuit, not to a neuron, which is why it has its own row table and its
    // own edit set bound to the network.
    return d.m_circuit.m_dCompartCoupling;
}
CNumericSpinProps& ResistivitySpin(CNetworkData& d)
{
    return d.m_circuit.m_compartCouplingProps;
}
const ParamRow<CNetworkData> kResistivityRow[] = {
    {"axial resistivity", ND::IDC_RI, ND::IDC_RI + ND::IDC_SPIN_OFFSET, Resistivity, ResistivitySpin, nullptr, nullptr,
     1, 1, 1000, "%lg", nullptr, nullptr,
     "Axoplasmic (internal) resistivity (global property that applies to all compartments)"},
};

// The edits of integrate-and-fire, with their permissions.
constexpr std::pair<int, NeuronPermission> kSpikeEdits[] = {
    {ND::IDC_THRESHOLD, PermThreshold},
    {ND::IDC_AHP_G, PermAhpG},
    {ND::IDC_SPIKE_PEAK, PermSpikePeak},
    {ND::IDC_AHP_TAU, PermAhpTau},
    {ND::IDC_SPIKE_STRENGTH, PermSpikeStrength},
    {ND::IDC_AHP_E, PermAhpE},
    {ND::IDC_REL_ACCOMMODATION, PermRelAccommodation},
    {ND::IDC_REFRACTORY, PermRefractory},
    {ND::IDC_ACCOMMODATION_TAU, PermAccommodationTau},
};

} // namespace

CNetworkNeuronProps::CNetworkNeuronProps(CNetworkEditorHost& host, int neuron, QWidget* parent)
    : CExTooltipDialog(0, parent), m_host(host), m_nNeuron(neuron)
{
    setWindowTitle(QStringLiteral("Neuron Properties"));
    setModal(false);
    // Creates the controls that the edit sets, the source edit and the two Connect calls then look
    // up by id.
    Build();
    m_edits.Create(this, kNeuronRows);
    m_resistivityEdit.Create(this, kResistivityRow);
    m_pSource = new CEditID(this);
    m_pSource->Attach(IDC_SOURCE, IDC_SOURCE_SPIN, this, m_nNeuron, 0, 0);
    ConnectControls();
    ConnectChannelControls();
}

CNetworkNeuronProps::~CNetworkNeuronProps()
{
    // Child windows work on this window's neuron, so they are closed before it goes.
    CloseChildren();
}

CNetworkData& CNetworkNeuronProps::Network() const
{
    return m_host.Network();
}

CNetworkNeuron& CNetworkNeuronProps::Neuron() const
{
    // Looked up by index at each call, so no pointer is kept that could go stale. The result is
    // not checked: m_nNeuron must be a valid index.
    return *Network().m_circuit.Neuron(m_nNeuron);
}

bool CNetworkNeuronProps::OnInitDialog()
{
    CExTooltipDialog::OnInitDialog();
    AddTooltips();
    ShowMaxId(Network().m_circuit.NeuronCount());
    LoadNeuron();
    // Neurons are counted from 0 inside and from 1 on screen, so index 0 is shown as 1.
    SetDlgItemText(IDC_OWN_ID, QString::number(m_nNeuron + 1));
    BindEdits();
    ShowDerivedValues();
    CheckCompartmentLink();
    return true;
}

void CNetworkNeuronProps::ShowMaxId(int count)
{
    // The limit is an index and the text an ID: with 12 neurons the limit is 11 and the text says
    // 12. An empty network gives 0, not -1.
    m_pSource->m_nMaxID = std::max(0, count - 1);
    SetDlgItemText(IDC_MAX_ID, FormatC("(Max ID = %d)", count));
}

void CNetworkNeuronProps::LoadNeuron()
{
    CNetworkNeuron& n = Neuron();
    // From here on Revert comes back to this state. Calling LoadNeuron after an edit would make
    // that edit permanent as far as Revert is concerned.
    m_RevertCopy = std::make_unique<CNetworkNeuron>(n);
    m_dSavedResistivity = Network().m_circuit.m_dCompartCoupling;
    m_savedEnvironment = NeuronEnvironment::Current();
    GetDlgItemAs<CClrButton>(this, IDC_SETUP_COLOUR)->SetFaceColour(n.m_fillColour);
    GetDlgItemAs<CClrButton>(this, IDC_TRACE_COLOUR)->SetFaceColour(n.m_secondColour);
    // Brought to 0 or 1 before UpdateControls, which sets the radios from these two members and
    // not from the neuron.
    m_nOrientation = n.m_nCompartment ? 1 : 0;
    m_nShape = n.m_bCylinder ? 1 : 0;
    UpdateControls();
    FillChannelList();
    FollowNeuronWithEditor();
    EnableControls();
}

void CNetworkNeuronProps::BindEdits()
{
    // The edits stay tied to the neuron bound here, so this has to follow each change of neuron.
    m_edits.Bind(kNeuronRows, Neuron());
    m_resistivityEdit.Bind(kResistivityRow, Network());
}

void CNetworkNeuronProps::UpdateControls()
{
    const CNetworkNeuron& n = Neuron();
    SetDlgItemText(IDC_DESCRIPTION, n.name);
    const std::pair<int, bool> checks[] = {{IDC_INTEGRATE_AND_FIRE, n.m_bIntegrateAndFire != 0},
                                           {IDC_NA, n.m_bNaPerSpike != 0},
                                           {IDC_CA, n.m_bCaPerSpike != 0},
                                           {IDC_HORZ, m_nOrientation == 0},
                                           {IDC_VERT, m_nOrientation == 1},
                                           {IDC_SPHERE, m_nShape == 0},
                                           {IDC_CYLINDER, m_nShape == 1},
                                           {IDC_COMPARTMENT_OPT, s_bCompartmentOptions != 0}};
    for (const auto& [id, checked] : checks)
        GetDlgItemAs<QAbstractButton>(this, id)->setChecked(checked);
    // The numeric edits are refreshed from the fields they are bound to, so a change made directly
    // in the neuron shows up only after this.
    m_edits.Refresh();
    m_resistivityEdit.Refresh();
}

void CNetworkNeuronProps::ShowDerivedValues()
{
    // Total capacitance, leak and area follow from the size and the specific values, so this must
    // run after a change to either. Open ion windows and the channel editor are refreshed along
    // with them.
    const NeuronSizeValues v = NeuronSize(Neuron());
    SetDlgItemText(IDC_CAP_PF, FormatC("%.*lf", 4, v.capacitance_pF));
    SetDlgItemText(IDC_LEAK_NS, FormatC("%.*lf", 4, v.leak_nS));
    SetDlgItemText(IDC_SURFACE_AREA, FormatC("%.*lf", 0, v.area_um2));
    RefreshIonDialogs();
    if (CVoltDepChanProps* editor = ChannelEditor())
        editor->ShowConductance();
    ShowLinkResistance();
}

void CNetworkNeuronProps::ShowLinkResistance()
{
    // The field is hidden while the compartment options are off, so it is left alone until
    // CheckCompartmentLink shows it and calls this again.
    if (s_bCompartmentOptions)
        SetDlgItemText(IDC_LINK_R,
                       FormatC("%lg", LinkResistanceMOhm(Neuron(), Network().m_circuit.m_dCompartCoupling)));
}

void CNetworkNeuronProps::EnableControls()
{
    const CNetworkNeuron& n = Neuron();
    const bool channels = n.ChannelCount() > 0;
    for (int id : {IDC_DELETE_CHANNEL, IDC_DELETE_ALL_CHANNELS, IDC_SAVE_CHANNEL, IDC_COPY_CHANNEL, IDC_CHANNEL_PROPS,
                   IDC_BLOCK})
        GetDlgItem(id)->setEnabled(channels);
    // Each permission box follows its edit, so a parameter that does not apply is greyed in both
    // places.
    const bool iaf = n.m_bIntegrateAndFire != 0;
    for (const auto& [id, p] : kSpikeEdits) {
        m_edits.Edit(id)->setEnabled(iaf);
        GetDlgItem(PermissionId(p))->setEnabled(iaf);
    }
    for (int id : {int(IDC_NA), int(IDC_CA), PermissionId(PermNaCharge), PermissionId(PermCaCharge)})
        GetDlgItem(id)->setEnabled(iaf);
    // The trigger level needs channels and no integrate-and-fire. A neuron with neither has both
    // the spike edits and the trigger greyed.
    const bool trigger = !iaf && channels;
    m_edits.Edit(IDC_TRIGGER_LEVEL)->setEnabled(trigger);
    GetDlgItem(PermissionId(PermTriggerLevel))->setEnabled(trigger);
    const bool cylinder = n.m_bCylinder != 0;
    m_edits.Edit(IDC_LENGTH)->setEnabled(cylinder);
    GetDlgItem(PermissionId(PermLength))->setEnabled(cylinder);
}

void CNetworkNeuronProps::CheckCompartmentLink()
{
    // A cylinder, or a neuron at either end of a compartment link, must show its compartment
    // controls: the option is then switched on and its box disabled. Otherwise the user's choice
    // stands.
    bool linked = Neuron().m_bCylinder != 0;
    for (const auto& link : Network().m_circuit.m_compartLinks.m_links)
        linked = linked || link.first == m_nNeuron || link.second == m_nNeuron;
    if (linked)
        s_bCompartmentOptions = 1;
    GetDlgItemAs<QAbstractButton>(this, IDC_COMPARTMENT_OPT)->setChecked(s_bCompartmentOptions != 0);
    GetDlgItem(IDC_COMPARTMENT_OPT)->setEnabled(!linked);
    ShowCompartmentControls(s_bCompartmentOptions != 0);
    ShowLinkResistance();
}

void CNetworkNeuronProps::ShowCompartmentControls(bool shown)
{
    for (int id : {int(IDC_ORIENT_LABEL), int(IDC_HORZ), int(IDC_VERT), PermissionId(PermOrientation),
                   int(IDC_SHAPE_LABEL), int(IDC_SPHERE), int(IDC_CYLINDER), PermissionId(PermShape), int(IDC_RI_LABEL),
                   int(IDC_LINK_R_LABEL), int(IDC_LINK_R), int(IDC_LENGTH_LABEL), PermissionId(PermLength)})
        GetDlgItem(id)->setVisible(shown);
    // These two are shown through their edit sets, not by id as in the loop above.
    m_resistivityEdit.Show(IDC_RI, shown);
    m_edits.Show(IDC_LENGTH, shown);
}

LRESULT CNetworkNeuronProps::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NUMERIC_CHANGED:
        // The edit set handles the change first; OnValueChanged then works from the neuron's
        // fields.
        m_edits.OnValueChanged(int(wParam));
        OnValueChanged(int(wParam));
        break;
    case WM_EDIT_IDCHANGED:
        if (int(wParam) == IDC_SOURCE)
            OnSourceChanged(int(lParam));
        break;
    default:
        break;
    }
    return 0;
}

void CNetworkNeuronProps::OnValueChanged(int id)
{
    CNetworkNeuron& n = Neuron();
    if (id == IDC_RI)
        ShowLinkResistance();
    if (id == IDC_DIAMETER || id == IDC_LENGTH) {
        // The neuron grows round its centre, which stays on its grid node: saved and opened
        // again (which snaps to the grid), it is where it was.
        const CPoint centre = n.GetCentre();
        // The drawn size follows the diameter, with 50 as factor 1, so 100 gives 2. The centre was
        // taken before this, since the new factor would shift it.
        if (id == IDC_DIAMETER)
            n.m_dNeuronFactor = n.m_dDiameter / 50;
        n.MoveCentreTo(centre.x, centre.y);
    }
    // These four enter the derived values; the other edits change nothing that ShowDerivedValues
    // computes from the neuron.
    if (id == IDC_LENGTH || id == IDC_LEAK_G || id == IDC_DIAMETER || id == IDC_CAPACITANCE) {
        ShowDerivedValues();
        m_host.Edited({EditorEdit::kCircuit});
    }
    Edited();
}

void CNetworkNeuronProps::Edited()
{
    // The run takes the nominal values, or the drawn ones, as its start would.
    Neuron().SelectWorkingValues(Network().m_params.m_bUseRandomParams);
    // Announced only after the working values have been chosen, so that the host finds them up to
    // date.
    m_host.Edited({EditorEdit::kNeurons});
}

void CNetworkNeuronProps::OnDescriptionEdited()
{
    const QString text = GetDlgItemText(IDC_DESCRIPTION);
    // Leaving the edit without a change announces nothing.
    if (text == Neuron().name)
        return;
    Neuron().name = text;
    m_host.Edited({EditorEdit::kCircuit});
}

void CNetworkNeuronProps::OnColour(bool setup)
{
    CNetworkNeuron& n = Neuron();
    auto* button = GetDlgItemAs<CClrButton>(this, setup ? IDC_SETUP_COLOUR : IDC_TRACE_COLOUR);
    // The picker opens for either colour, but only a changed setup colour is announced as a
    // circuit edit.
    if (PickButtonColour(button, setup ? n.m_fillColour : n.m_secondColour) && setup)
        m_host.Edited({EditorEdit::kCircuit});
}

void CNetworkNeuronProps::OnOrientation()
{
    m_nOrientation = GetDlgItemAs<QAbstractButton>(this, IDC_VERT)->isChecked() ? 1 : 0;
    Neuron().m_nCompartment = m_nOrientation;
    m_host.Edited({EditorEdit::kCircuit});
}

void CNetworkNeuronProps::OnShape()
{
    m_nShape = GetDlgItemAs<QAbstractButton>(this, IDC_CYLINDER)->isChecked() ? 1 : 0;
    // A click on the shape already set must not count as an edit.
    if (Neuron().m_bCylinder == m_nShape)
        return;
    Neuron().m_bCylinder = m_nShape;
    EnableControls();
    ShowDerivedValues();
    m_host.Edited({EditorEdit::kCircuit});
    Edited();
    // Comes last because it reads the new shape: turning a sphere into a cylinder locks the
    // compartment options on, and turning it back frees them unless a link remains.
    CheckCompartmentLink();
}

void CNetworkNeuronProps::OnIntegrateAndFire()
{
    Neuron().m_bIntegrateAndFire = GetDlgItemAs<QAbstractButton>(this, IDC_INTEGRATE_AND_FIRE)->isChecked() ? 1 : 0;
    EnableControls();
    // The ion windows, if open, have controls that depend on this flag too.
    if (CAdvHHIntraNa* sodium = SodiumDialog())
        sodium->EnableControls();
    if (CAdvHHIntraCa* calcium = CalciumDialog())
        calcium->EnableControls();
    Edited();
}

void CNetworkNeuronProps::OnCharge(bool sodium)
{
    // The conditional below yields one of the two flags themselves, not a copy, so the assignment
    // lands in the neuron.
    CNetworkNeuron& n = Neuron();
    (sodium ? n.m_bNaPerSpike : n.m_bCaPerSpike) =
        GetDlgItemAs<QAbstractButton>(this, sodium ? IDC_NA : IDC_CA)->isChecked() ? 1 : 0;
    if (sodium && SodiumDialog())
        SodiumDialog()->EnableControls();
    if (!sodium && CalciumDialog())
        CalciumDialog()->EnableControls();
    Edited();
}

void CNetworkNeuronProps::OnSelectAll()
{
    const bool all = GetDlgItemAs<QAbstractButton>(this, IDC_SELECT_ALL)->isChecked();
    for (int p = 0; p < PermCount; ++p)
        GetDlgItemAs<QAbstractButton>(this, PermissionId(NeuronPermission(p)))->setChecked(all);
}

void CNetworkNeuronProps::OnCompartmentOption()
{
    s_bCompartmentOptions = GetDlgItemAs<QAbstractButton>(this, IDC_COMPARTMENT_OPT)->isChecked() ? 1 : 0;
    // The check has the last word: it shows or hides the controls, and puts the option back on for
    // a linked neuron.
    CheckCompartmentLink();
}

NeuronPermissions CNetworkNeuronProps::Permissions() const
{
    NeuronPermissions permitted{};
    for (int p = 0; p < PermCount; ++p)
        permitted[size_t(p)] = GetDlgItemAs<QAbstractButton>(this, PermissionId(NeuronPermission(p)))->isChecked();
    return permitted;
}

void CNetworkNeuronProps::OnExtendedListEdited()
{
    // m_strExtended is the text last written here, so an equal text has already been parsed. This
    // lets OnApply call the method at any time.
    if (GetDlgItemText(IDC_EXTENDED_LIST) == m_strExtended)
        return;
    const QString text = GetDlgItemText(IDC_EXTENDED_LIST).trimmed();
    std::vector<int> ids;
    // A list that does not parse is dropped as a whole, so Apply never works from part of it.
    if (!text.isEmpty() && !ParseIDList(ids, 1, text, Network().m_circuit.NeuronCount(), true, false, true, false))
        ids.clear();
    // The neuron shown is the source of the copy and is never its own target.
    std::erase(ids, m_nNeuron);
    m_extended = ids;
    // The edit gets the list as it was understood, which also becomes the text to compare with
    // next time.
    m_strExtended = FormatIDList(ids);
    SetDlgItemText(IDC_EXTENDED_LIST, m_strExtended);
}

bool CNetworkNeuronProps::OnApply()
{
    OnExtendedListEdited(); // a list still being typed counts
    // The new snapshot is taken before the extended list is looked at, so the neuron shown counts
    // as applied even if the method goes on to return false.
    m_RevertCopy = std::make_unique<CNetworkNeuron>(Neuron());
    m_dSavedResistivity = Network().m_circuit.m_dCompartCoupling;
    m_savedEnvironment = NeuronEnvironment::Current();
    if (m_extended.empty()) {
        m_host.Edited({EditorEdit::kCircuit});
        m_host.Edited({EditorEdit::kNeurons});
        return true;
    }
    const NeuronPermissions permitted = Permissions();
    // With targets but no boxes ticked the copy would do nothing, so the user is told and false
    // keeps OnOK from closing the window.
    if (std::none_of(permitted.begin(), permitted.end(), [](bool b) { return b; })) {
        AfxMessageBox(QStringLiteral("No parameters are selected for Extended Apply.\nCheck the permission box of "
                                     "parameters you want to apply to neurons in the Extended Apply list.\n(Note "
                                     "'Select all parameters' option.)"),
                      MB_OK | MB_ICONWARNING);
        return false;
    }
    // Structural changes of other neurons' channels wait for the end of a run.
    if (permitted[PermChannels] && !ChannelsChangeable(true))
        return false;
    for (int target : m_extended) {
        CNetworkNeuron* n = Network().m_circuit.Neuron(target);
        // The snapshot was taken from the neuron a moment ago, so it serves as the source. The
        // target keeps what is not permitted and then chooses its own working values.
        CopyPermitted(*m_RevertCopy, *n, permitted);
        n->SelectWorkingValues(Network().m_params.m_bUseRandomParams);
    }
    m_host.Edited({EditorEdit::kCircuit});
    m_host.Edited({EditorEdit::kNeurons});
    return true;
}

void CNetworkNeuronProps::OnRevert()
{
    CNetworkData& net = Network();
    // Compared with a tolerance, so that a rounding difference from the edit does not count as a
    // change.
    const bool resistivity = !CBaseNeuron::IsNearlyEqual(net.m_circuit.m_dCompartCoupling, m_dSavedResistivity, 1e-7);
    if (resistivity)
        net.m_circuit.m_dCompartCoupling = m_dSavedResistivity;
    // A neuron file's ion values taken for the whole network go back with the neuron.
    const bool environment = !(NeuronEnvironment::Current() == m_savedEnvironment);
    if (environment)
        m_savedEnvironment.Restore();
    CNetworkNeuron& n = Neuron();
    // Neuron, resistivity and environment are tested one by one, and only what differs is put
    // back. With no difference at all nothing is redrawn or announced.
    const bool neuron = n.IsDifferent(*m_RevertCopy);
    if (neuron) {
        // The whole neuron as it was, its place and description too; a paused run keeps
        // the neuron's state.
        const bool running = RunState == RUN_RUNNING || RunState == RUN_PAUSED;
        NeuronRunState state;
        if (running) {
            m_host.Edited({EditorEdit::kNeurons});
            net.m_runState.GiveBackNeurons(); // the run's working state back into the neurons first
            // Taken after the run has given its state back, or an older state would be saved here
            // and restored below.
            state.Take(n);
        }
        // CopyFrom leaves the description and place alone, as loading a file relies on, so these
        // are restored separately.
        n.CopyFrom(*m_RevertCopy);
        n.name = m_RevertCopy->name;
        n.x = m_RevertCopy->x;
        n.y = m_RevertCopy->y;
        if (running)
            state.PutBack(n);
        m_host.Edited({EditorEdit::kCircuit});
        // The copy has replaced the channels the editor was working on, so it is closed before
        // LoadNeuron fills the list again.
        CloseChannelEditor();
        LoadNeuron();
        BindEdits();
        ClearChannelTraces();
    }
    if (neuron || resistivity || environment) {
        UpdateControls();
        ShowDerivedValues();
        CheckCompartmentLink();
        Edited();
    }
}

void CNetworkNeuronProps::OnOK()
{
    // A refused Apply leaves the window open, with its edits still in the neuron.
    if (!OnApply())
        return;
    CloseChildren();
    hide();
    // Telling the host is the last step; nothing here uses the window after it.
    m_host.DialogClosed(this);
}

// Locked by a run, the window only closes: the run goes on with the values it took.
void CNetworkNeuronProps::OnCancel()
{
    // The changes are already in the live neuron, so cancelling has to undo them actively.
    if (!IsLockedForRun(*this))
        OnRevert();
    CloseChildren();
    hide();
    m_host.DialogClosed(this);
}

void CNetworkNeuronProps::OnSourceChanged(int index)
{
    // The neuron already shown, or an index outside the network, is ignored without a question.
    if (index == m_nNeuron || index < 0 || index >= Network().m_circuit.NeuronCount())
        return;
    if (Neuron().IsDifferent(*m_RevertCopy)) {
        const int answer =
            AfxMessageBox(QStringLiteral("Changes that you have made will be lost unless you apply them. Apply now?"),
                          MB_YESNO | MB_ICONQUESTION);
        if (answer != IDYES) {
            // Refusing to apply reverts while m_nNeuron still names the old neuron; after
            // SelectNeuron the snapshot would be that of the new one.
            OnRevert();
        } else if (!OnApply()) {
            // A failed Apply stays with the old neuron, so the source edit must go back to its ID.
            m_pSource->SetID(m_nNeuron, false, false);
            return;
        }
    }
    SelectNeuron(index);
}

void CNetworkNeuronProps::SelectNeuron(int index)
{
    if (index < 0 || index >= Network().m_circuit.NeuronCount())
        return;
    // Set before all that follows, since LoadNeuron, BindEdits and the child windows find the
    // neuron through it. Unapplied changes must be settled by then: LoadNeuron replaces the
    // snapshot.
    m_nNeuron = index;
    m_pSource->SetID(index, false, false);
    LoadNeuron();
    RebindChildren();
    // The extended list was meant for the previous neuron. Text and ids are cleared together, as
    // OnExtendedListEdited compares only the text.
    m_strExtended.clear();
    m_extended.clear();
    SetDlgItemText(IDC_EXTENDED_LIST, QString());
    SetDlgItemText(IDC_OWN_ID, QString::number(index + 1));
    BindEdits();
    ShowDerivedValues();
    UpdateBlockCheck();
    CheckCompartmentLink();
}

void CNetworkNeuronProps::OnLoadProps()
{
    if (!ChannelsChangeable(true))
        return;
    std::unique_ptr<CNetworkNeuron> loaded = m_host.LoadNeuronFile();
    // Without a loaded neuron nothing is changed or announced.
    if (!loaded)
        return;
    // The neuron's place and description stay; Revert undoes the load.
    Neuron().CopyFrom(*loaded);
    loaded.reset();
    // These steps repeat much of LoadNeuron without calling it, because it would take a new
    // snapshot and Revert could no longer undo the load.
    m_nOrientation = Neuron().m_nCompartment ? 1 : 0;
    m_nShape = Neuron().m_bCylinder ? 1 : 0;
    GetDlgItemAs<CClrButton>(this, IDC_SETUP_COLOUR)->SetFaceColour(Neuron().m_fillColour);
    GetDlgItemAs<CClrButton>(this, IDC_TRACE_COLOUR)->SetFaceColour(Neuron().m_secondColour);
    BindEdits();
    UpdateControls();
    FillChannelList();
    FollowNeuronWithEditor();
    EnableControls();
    ShowDerivedValues();
    CheckCompartmentLink();
    m_host.Edited({EditorEdit::kCircuit});
    Edited();
}

void CNetworkNeuronProps::RebindChildren()
{
    // A window that cannot take over the new neuron is closed, so that it does not go on showing
    // the old one.
    if (CalciumDialog() && !CalciumDialog()->Rebind())
        CloseCalcium();
    if (SodiumDialog() && !SodiumDialog()->Rebind())
        CloseSodium();
    // The tonic input window edits the neuron shown: a new one for a new neuron.
    if (m_pTonic) {
        CloseTonicInput();
        OnTonicInput();
    }
}

void CNetworkNeuronProps::RefreshIonDialogs()
{
    // Only windows that are open are refreshed; the accessor gives null for one that is not.
    if (CalciumDialog())
        CalciumDialog()->ShowValues();
    if (SodiumDialog())
        SodiumDialog()->ShowValues();
}
