/*
 * Builds and edits a network: its neurons, connexions, stimuli and the markers that tie stimuli to
 * neurons. CNetworkData sets the starting values, and CreateDefaultNetwork fills in a two-neuron
 * example through NetworkEditing, which makes each object, sets it up and hands it to the
 * circuit's lists. Stimuli are owned by the circuit while markers point to them, so the two must
 * be added and removed in step. NetworkParams supplies the random strength factors for connexions.
 */
#include "models/network/core/NetworkData.h"

#include "controls/Dib.h"
#include "membrane/Stim.h"
#include "platform/Archive.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

IMPLEMENT_SERIAL(CNetworkData, CScrollingScopeData, 1)

static_assert(NetworkLayoutSettings::kPaletteColours == CScopeData::kPaletteSize);

namespace {
using D = CNetworkData;
using L = NetworkLayoutSettings;
// Refers to element P of the m_bPuzzle array inside m_layout, so that one array entry can stand in
// the flag table like a plain field.
template <int P> constexpr FieldRef<D, std::int32_t> Permission = PartElementOf<&D::m_layout, &L::m_bPuzzle, P>;
} // namespace

// Pairs each control ID with the flag it stands for. The first eight are elements of the layout's
// permission array, and the last two are reached in their own ways.
const FlagRow<CNetworkData> kNetworkPuzzleFlags[10] = {
    {IDC_NET_ALLOW_ADD_DEL, Permission<L::kAllowAddDel>},
    {IDC_NET_ALLOW_CONNEXIONS, Permission<L::kAllowConnexions>},
    {IDC_NET_ALLOW_DRUGS, Permission<L::kAllowDrugs>},
    {IDC_NET_ALLOW_TRACES, Permission<L::kAllowTraces>},
    {IDC_NET_ALLOW_NEURON_PROPS, Permission<L::kAllowNeuronProps>},
    {IDC_NET_ALLOW_SYN_TYPES, Permission<L::kAllowSynTypes>},
    {IDC_NET_ALLOW_SWITCH_DISPLAY, Permission<L::kAllowSwitchDisplay>},
    {IDC_NET_ALLOW_ZAP, Permission<L::kAllowZap>},
    {IDC_NET_LOCK_CONFIG, FieldOf<&D::m_bLockSetup>},
    {IDC_NET_FULL_SPIN_EDIT, FullSpinEditFlag},
};

CNetworkData* NetworkOfArchive(const CArchive& ar)
{
    // Asked by each of a file's ten thousand connexions: a class compare, not a cast search.
    CObject* container = ar.Container();
    return container && container->IsKindOf(CNetworkData::ThisClass()) ? static_cast<CNetworkData*>(container)
                                                                       : nullptr;
}

// For callers that cannot go on without a network: it turns the null from NetworkOfArchive into an
// archive exception whose message starts with the text in what.
CNetworkData& RequireNetworkOfArchive(const CArchive& ar, const char* what)
{
    CNetworkData* network = NetworkOfArchive(ar);
    if (!network)
        throw CArchiveException(CArchiveException::generic,
                                QStringLiteral("%1 outside a network.").arg(QString::fromLatin1(what)));
    return *network;
}

NetworkEditing::NetworkEditing(NetworkCircuit& circuit, SynapseTypeTables& types, NetworkParams& params,
                               NetworkTraceChoice& traceChoice, NetworkLayoutSettings& layout,
                               NetworkRunState& runState, NetworkRunControl& runControl, CScrollingScopeData& scope)
    : m_circuit(circuit), m_types(types), m_params(params), m_traceChoice(traceChoice), m_layout(layout),
      m_runState(runState), m_runControl(runControl), m_scope(scope)
{
}

NetworkEditing::~NetworkEditing() = default;

NetworkRunControl::NetworkRunControl(NetworkCircuit& circuit, SynapseTypeTables& types, NetworkParams& params,
                                     const NetworkTraceChoice& traceChoice, NetworkRunState& runState,
                                     CScrollingScopeData& scope)
    : m_circuit(circuit), m_types(types), m_params(params), m_traceChoice(traceChoice), m_runState(runState),
      m_scope(scope), m_dStep(scope.m_dStep), m_nStepCount(scope.m_nStepCount)
{
}

NetworkRunControl::~NetworkRunControl() = default;

// The initialiser list runs before the body, so m_previousIons is taken from the current membrane
// settings before the sodium and calcium values below are assigned.
CNetworkData::CNetworkData() : m_previousIons(MembraneSettings::Current())
{
    ExtracellularNa = 450.0;
    ExtracellularCa = 3.0;
    ExtracellularCaSpinProps = CNumericSpinProps(0.1, 1e8, 1e-5, "%lg");
    ECaVariable = 0;
    ENaVariable = 0;
    m_dSweepDuration = 250.0;
    // The window from 0 to 250 spans the whole sweep, so these values belong together when one is
    // altered.
    m_dWindowEnd = 250.0;
    m_dSpareTime = 250.0;
    m_dWindowStart = 0.0;
    m_dStep = 0.5;
    m_nTimeUnitFactor = 1000;
}

CNetworkData::~CNetworkData() = default;

std::unique_ptr<CNetworkNeuron> NetworkEditing::CreateNeuron() const
{
    if (m_circuit.m_neurons.IsEmpty())
        return std::make_unique<CNetworkNeuron>();
    // A later neuron starts as a copy of the last one in the list, while the first gets the class
    // defaults.
    return std::make_unique<CNetworkNeuron>(*m_circuit.Neuron(m_circuit.NeuronCount() - 1));
}

CNetworkNeuron* NetworkEditing::AddNeuron(int cx, int cy)
{
    std::unique_ptr<CNetworkNeuron> neuron = CreateNeuron();
    neuron->SetEnv(&m_runState.m_env); // centred at the size the layout draws it
    neuron->MoveCentreTo(cx, cy);
    // The copied neuron may have been selected, and the new one must not take that over.
    neuron->selected = 0;
    // The plain pointer is taken before the move, which leaves the unique_ptr empty. The list owns
    // the neuron, so callers must not delete it.
    CNetworkNeuron* added = neuron.get();
    m_circuit.m_neurons.Add(std::move(neuron));
    return added;
}

CNetworkConnexion* NetworkEditing::AddConnexion(int source, int target)
{
    auto cx =
        std::make_unique<CNetworkConnexion>(source, target, m_nDefaultCxKind, m_nDefaultCxType, m_dDefaultCxDelay);
    // Settles the random factor before the connexion joins the list. The source and target indices
    // are not checked here, so the caller must pass valid ones.
    ApplyRandomStrength(*cx);
    CNetworkConnexion* added = cx.get();
    m_circuit.m_cxList.Add(std::move(cx));
    return added;
}

CStim* NetworkEditing::AddStimulus(int neuron, std::unique_ptr<CStim> stim, int dx, int dy)
{
    // Tested before the stimulus is stored, because AddStimUI only returns null for a bad index
    // and the stimulus would be left in the list with no marker.
    if (neuron < 0 || neuron >= m_circuit.NeuronCount())
        throw std::invalid_argument("stimulus target outside the neuron list");
    CStim* added = stim.get();
    m_circuit.m_stimuli.push_back(std::move(stim));
    AddStimUI(neuron, added, dx, dy);
    return added;
}

// Adds a marker without storing the stimulus, so several markers can share one stimulus and apply
// it to several neurons. The stimulus must already be owned elsewhere.
CNetworkStimUI* NetworkEditing::AddStimUI(int neuron, CStim* stim, int dx, int dy)
{
    if (neuron < 0 || neuron >= m_circuit.NeuronCount())
        return nullptr;
    auto marker = std::make_unique<CNetworkStimUI>(m_circuit.Neuron(neuron), stim, dx, dy);
    marker->m_pCircuit = &m_circuit;
    CNetworkStimUI* added = marker.get();
    m_circuit.m_stimMarkers.Add(std::move(marker));
    return added;
}

void NetworkEditing::RemoveStimMarker(int i)
{
    if (i < 0 || i >= m_circuit.m_stimMarkers.GetSize())
        return;
    // Read before RemoveAt, since the marker is not available afterwards. The stimulus itself
    // lives in m_stimuli and goes only when no other marker shows it.
    const CStim* stim = m_circuit.StimMarker(i)->m_pStim;
    m_circuit.m_stimMarkers.RemoveAt(i);
    for (const auto& item : m_circuit.m_stimMarkers)
        if (static_cast<const CNetworkStimUI*>(item.get())->m_pStim == stim)
            return;
    const int index = m_circuit.GetStimIndex(stim);
    if (index < 0)
        return;
    m_circuit.m_stimuli.erase(m_circuit.m_stimuli.begin() + index);
    // Keeps the selection on the same stimulus after the erase. If index 1 goes, a selection of 3
    // becomes 2, a selection of 1 becomes -1 (none), and 0 stays.
    if (m_circuit.m_nSelectedStim >= index)
        m_circuit.m_nSelectedStim = m_circuit.m_nSelectedStim == index ? -1 : m_circuit.m_nSelectedStim - 1;
}

// The stimuli go with their markers: none is left that no marker shows.
void NetworkEditing::DeleteStimUIs()
{
    // Markers hold plain pointers into m_stimuli, so they are removed before the stimuli they
    // point to.
    m_circuit.m_stimMarkers.RemoveAll();
    m_circuit.m_stimuli.clear();
    m_circuit.m_nSelectedStim = -1;
}

std::vector<int> NetworkEditing::GetStimulusTargets(const CStim* stim) const
{
    std::vector<int> targets;
    for (const auto& item : m_circuit.m_stimMarkers) {
        const auto* marker = static_cast<const CNetworkStimUI*>(item.get());
        if (marker->m_pStim == stim)
            targets.push_back(m_circuit.GetNeuronIndex(marker->m_pNeuron));
    }
    // Markers stand in the order they were added, so the indices are sorted here. A neuron with
    // two markers for this stimulus appears twice.
    std::sort(targets.begin(), targets.end());
    return targets;
}

// Meant for a network with no neurons yet: the traces, names, connexion and stimuli all use the
// fixed indices 0 and 1.
void CNetworkData::CreateDefaultNetwork()
{
    m_traceChoice.m_traceKinds[0].neurons.push_back(0);
    m_traceChoice.m_traceKinds[1].neurons.push_back(1);
    m_traceChoice.m_traceKinds[2].neurons.push_back(0);
    m_traceChoice.m_traceKinds[2].lead = 1;
    // Both neurons share this row, at 2 and 5 grid spacings from the origin, which puts them 3
    // spacings apart.
    const int row = m_layout.m_nLayoutOrigin + 2 * m_layout.m_nGridSpacing;
    m_editing.AddNeuron(m_layout.m_nLayoutOrigin + 2 * m_layout.m_nGridSpacing, row);
    m_editing.AddNeuron(m_layout.m_nLayoutOrigin + 5 * m_layout.m_nGridSpacing, row);
    if (m_circuit.NeuronCount() < 2)
        throw std::invalid_argument("the default network needs two neurons");
    m_circuit.Neuron(0)->name = QStringLiteral("pre-synaptic neuron");
    m_circuit.Neuron(1)->name = QStringLiteral("post-synaptic neuron");
    m_circuit.Neuron(1)->m_fillColour = 0x20C020;
    m_editing.AddConnexion(0, 1);
    AddDefaultStimuli(0, 1);
    m_traceChoice.m_displayList = {0, 1};
    // This range counts neurons from 1, unlike the indices in m_displayList, so two neurons give 1
    // to 2.
    m_traceChoice.m_indexRange = {1, m_circuit.NeuronCount()}; // "Voltage vs Neuron" shows every neuron
    m_circuit.m_compartLinks.m_links.clear();
    m_circuit.m_compartLinks.m_conductances.clear();
}

void CNetworkData::AddDefaultStimuli(int first, int second)
{
    // A pulse into each neuron, the second later than the first.
    const QString equation = CStim().equation;
    // The two calls differ only in the target and the fourth argument, 20 against 120, which puts
    // the second pulse 100 later. Both neurons must exist already, or AddStimulus throws.
    m_editing.AddStimulus(
        first, std::make_unique<CStim>(1.0, 10.0, 0, 20.0, 100.0, 10.0, 0, 50.0, 100.0, 0.0, equation, QString()), 0,
        -3);
    m_editing.AddStimulus(
        second, std::make_unique<CStim>(1.0, 10.0, 0, 120.0, 100.0, 10.0, 0, 50.0, 100.0, 0.0, equation, QString()), 0,
        -3);
}

void NetworkParams::ApplyRandomStrength(const SynapseTypeTables& types, CNetworkConnexion& cx) const
{
    // Set first, so a connexion whose kind is out of range or whose type letter is not listed
    // keeps the neutral factor 1.
    cx.m_dRandomFactor = 1.0;
    if (cx.m_nKind < 0 || cx.m_nKind >= CNetworkConnexion::kKinds)
        return;
    // The list for each kind holds type letters, so type 2 is looked up as 'c'.
    const QChar letter(char16_t(u'a' + cx.m_nType));
    if (m_strRandomLetters[cx.m_nKind].contains(letter))
        cx.m_dRandomFactor = RandomStrengthFactor(types, cx.m_nKind, cx.m_nType);
}

double NetworkParams::RandomStrengthFactor(const SynapseTypeTables& types, int kind, int type) const
{
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    switch (m_nRandomMode) {
    case 1: {
        double u = 0;
        // Draws below 0.1 are repeated, which keeps -log10(u) between 0 and 1 and the result
        // within the two limits. With limits 0.5 and 1.5, u = 0.1 gives 1.5 and u = 0.5 gives
        // about 0.8, so values gather towards the lower limit.
        do
            u = uniform(RandomEngine());
        while (u < 0.1);
        return m_dRandomLower + (-std::log10(u)) * (m_dRandomUpper - m_dRandomLower);
    }
    case 2: {
        // The base strength serves only for the zero test below and does not scale the result. A
        // type outside the tables keeps 1 and so still gets a random factor.
        double base = 1.0;
        if (type >= 0 && type < SynapseTypeTables::kCount) {
            const size_t t = size_t(type);
            base = kind == 0 ? types.m_spikingTypes[t].m_dMaxG
                             : (kind == 1 ? types.m_nonSpikingTypes[t].m_dMaxG
                                          : types.m_electricalTypes[t].m_dNormalCoupling);
        }
        if (base == 0)
            return 0.0;
        std::normal_distribution<double> normal(0.0, 1.0);
        const double r = 1 + normal(RandomEngine()) * m_dRandomSD;
        // The factor is spread around 1 and cut off at 0. With a deviation of 0.5, a draw of 1
        // gives 1.5, while a draw of -2.5 gives -0.25 and returns 0.
        return r > 0 ? r : 0.0;
    }
    default:
        // Every mode other than 1 and 2 lands here with an even spread: limits 0.5 and 1.5 with a
        // draw of 0.25 give 0.75.
        return m_dRandomLower + uniform(RandomEngine()) * (m_dRandomUpper - m_dRandomLower);
    }
}
