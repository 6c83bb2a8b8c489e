#include "models/network/core/NetworkData.h"

#include "membrane/Stim.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

IMPLEMENT_SERIAL(CNetworkData, CScrollingScopeData, 1)

namespace {
// The networks that exist, the newest last: a file is read into a new one, which the
// elements being read consult, and which goes again when the read fails.
std::vector<CNetworkData*>& LiveNetworks()
{
    static std::vector<CNetworkData*> networks;
    return networks;
}

constexpr COLORREF kNetPalette[CScopeData::kPaletteSize] = {0x000000, 0x000080, 0x008000, 0x800000, 0x008080,
                                                            0x808000, 0x800080, 0x808080, 0x0000FF, 0x00FF00,
                                                            0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF};
constexpr COLORREF kNetKindColours[10] = {0x0000FF, 0xFF00FF, 0xFF00FF, 0x00FF00, 0x808000,
                                          0x000000, 0xFF00FF, 0xFFFF00, 0x000000, 0x008000};
} // namespace

CNetworkData::CNetworkData() : m_previousIons(MembraneSettings::Current())
{
    ExtracellularNa = 450.0;
    ExtracellularCa = 3.0;
    ExtracellularCaSpinProps = CNumericSpinProps(0.1, 1e8, 1e-5, "%lg");
    ECaVariable = 0;
    ENaVariable = 0;
    m_dSweepDuration = 250.0;
    m_dWindowEnd = 250.0;
    m_dSpareTime = 250.0;
    m_dWindowStart = 0.0;
    m_dStep = 0.5;
    m_nTimeUnitFactor = 1000;

    const char* names[4] = {"α BT", "picrotoxin", "NEM", "ACh"};
    const char* spiking[4] = {"a", "bc", "", "a"};
    const char* electrical[4] = {"", "", "abcdefghijklmnopqrstuvwxyz", ""};
    for (int i = 0; i < 4; ++i) {
        m_drugs[i].name = QString::fromUtf8(names[i]);
        m_drugs[i].spiking = m_drugs[i].nonSpiking = QString::fromLatin1(spiking[i]);
        m_drugs[i].electrical = QString::fromLatin1(electrical[i]);
    }
    m_drugs[3].action = NetworkDrug::kActivate;
    RebuildActivatedChannels();

    for (int k = 0; k < kTraceKinds; ++k)
        m_traceKinds[k].colour = k < 10 ? kNetKindColours[k] : 0xFF0080;
    for (auto& kind : m_bCxVisible)
        std::fill(std::begin(kind), std::end(kind), 1);
    for (auto& palette : m_crPalettes)
        std::copy(std::begin(kNetPalette), std::end(kNetPalette), palette);
    const double freq[kFreqSpin][3] = {{0.1, 100000.0, -100000.0}, {10.0, 1e8, 0.0},      {10.0, 1e8, 0.0},
                                       {10.0, 1e8, 0.1},           {10.0, 100000.0, 0.0}, {100.0, 1e8, 0.1},
                                       {0.1, 100000.0, -100000.0}, {100.0, 1e8, 0.0}};
    for (int i = 0; i < kFreqSpin; ++i)
        m_freqProps[i] = CNumericSpinProps(freq[i][0], freq[i][1], freq[i][2], "%lg");
    LiveNetworks().push_back(this);
}

CNetworkData::~CNetworkData()
{
    // Markers point at neurons and stimuli: they go first.
    m_stimMarkers.RemoveAll();
    m_neuromodMarkers.RemoveAll();
    std::erase(LiveNetworks(), this);
}

CNetworkData* CNetworkData::LastConstructed()
{
    return LiveNetworks().empty() ? nullptr : LiveNetworks().back();
}

void CNetworkData::RebuildActivatedChannels()
{
    m_strActivatedChannels.clear();
    for (const NetworkDrug& drug : m_drugs)
        if (!drug.name.isEmpty() && drug.action == NetworkDrug::kActivate)
            m_strActivatedChannels += drug.channels + QLatin1Char(' ');
}

int CNetworkData::GetNeuronIndex(const CNetworkNeuron* neuron) const
{
    return m_neurons.IndexOf(neuron);
}

int CNetworkData::GetStimIndex(const CStim* stim) const
{
    for (size_t i = 0; i < m_stimuli.size(); ++i)
        if (m_stimuli[i].get() == stim)
            return int(i);
    return -1;
}

std::unique_ptr<CNetworkNeuron> CNetworkData::CreateNeuron() const
{
    if (m_neurons.IsEmpty())
        return std::make_unique<CNetworkNeuron>();
    return std::make_unique<CNetworkNeuron>(*Neuron(NeuronCount() - 1));
}

CNetworkNeuron* CNetworkData::AddNeuron(int cx, int cy)
{
    std::unique_ptr<CNetworkNeuron> neuron = CreateNeuron();
    neuron->MoveCentreTo(cx, cy);
    neuron->selected = 0;
    CNetworkNeuron* added = neuron.get();
    m_neurons.Add(std::move(neuron));
    return added;
}

CNetworkConnexion* CNetworkData::AddConnexion(int source, int target)
{
    auto cx = std::make_unique<CNetworkConnexion>(source, target, CX_SPIKING, 0, 0.0);
    ApplySynapseTypeToCx(*cx);
    CNetworkConnexion* added = cx.get();
    m_cxList.Add(std::move(cx));
    return added;
}

CStim* CNetworkData::AddStimulus(int neuron, std::unique_ptr<CStim> stim, int dx, int dy)
{
    if (neuron < 0 || neuron >= NeuronCount())
        throw std::invalid_argument("stimulus target outside the neuron list");
    CStim* added = stim.get();
    m_stimuli.push_back(std::move(stim));
    AddStimUI(neuron, added, dx, dy);
    return added;
}

CNetworkStimUI* CNetworkData::AddStimUI(int neuron, CStim* stim, int dx, int dy)
{
    if (neuron < 0 || neuron >= NeuronCount())
        return nullptr;
    auto marker = std::make_unique<CNetworkStimUI>(Neuron(neuron), stim, dx, dy);
    CNetworkStimUI* added = marker.get();
    m_stimMarkers.Add(std::move(marker));
    return added;
}

void CNetworkData::RemoveStimMarker(int i)
{
    if (i < 0 || i >= m_stimMarkers.GetSize())
        return;
    const CStim* stim = StimMarker(i)->m_pStim;
    m_stimMarkers.RemoveAt(i);
    for (const auto& item : m_stimMarkers)
        if (static_cast<const CNetworkStimUI*>(item.get())->m_pStim == stim)
            return;
    const int index = GetStimIndex(stim);
    if (index < 0)
        return;
    m_stimuli.erase(m_stimuli.begin() + index);
    if (m_nSelectedStim >= index)
        m_nSelectedStim = m_nSelectedStim == index ? -1 : m_nSelectedStim - 1;
}

void CNetworkData::DeleteStimUIs()
{
    m_stimMarkers.RemoveAll();
}

std::vector<int> CNetworkData::GetStimulusTargets(const CStim* stim) const
{
    std::vector<int> targets;
    for (const auto& item : m_stimMarkers) {
        const auto* marker = static_cast<const CNetworkStimUI*>(item.get());
        if (marker->m_pStim == stim)
            targets.push_back(GetNeuronIndex(marker->m_pNeuron));
    }
    std::sort(targets.begin(), targets.end());
    return targets;
}

std::vector<int> CNetworkData::GetNeuronsInGroup(int group) const
{
    std::vector<int> members;
    for (int i = 0; i < NeuronCount(); ++i)
        if (Neuron(i)->tag == group)
            members.push_back(i);
    return members;
}

void CNetworkData::CreateDefaultNetwork()
{
    m_traceKinds[0].neurons.push_back(0);
    m_traceKinds[1].neurons.push_back(1);
    m_traceKinds[2].neurons.push_back(0);
    m_traceKinds[2].lead = 1;
    const int row = m_nLayoutOrigin + 2 * m_nGridSpacing;
    AddNeuron(m_nLayoutOrigin + 2 * m_nGridSpacing, row);
    AddNeuron(m_nLayoutOrigin + 5 * m_nGridSpacing, row);
    if (NeuronCount() < 2)
        throw std::invalid_argument("the default network needs two neurons");
    Neuron(0)->name = QStringLiteral("pre-synaptic neuron");
    Neuron(1)->name = QStringLiteral("post-synaptic neuron");
    Neuron(1)->m_fillColour = 0x20C020;
    AddConnexion(0, 1);
    // A pulse into each neuron, the second later than the first.
    const QString equation = CStim().equation;
    AddStimulus(0, std::make_unique<CStim>(1.0, 10.0, 0, 20.0, 100.0, 10.0, 0, 50.0, 100.0, 0.0, equation, QString()),
                0, -3);
    AddStimulus(1, std::make_unique<CStim>(1.0, 10.0, 0, 120.0, 100.0, 10.0, 0, 50.0, 100.0, 0.0, equation, QString()),
                0, -3);
    m_displayList = {0, 1};
    m_compartLinks.m_links.clear();
    m_compartLinks.m_conductances.clear();
}

double CNetworkData::RandomStrengthFactor(int kind, int type) const
{
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    switch (m_nRandomMode) {
    case 1: {
        double u = 0;
        do
            u = uniform(RandomEngine());
        while (u < 0.1);
        return m_dRandomLower + (-std::log10(u)) * (m_dRandomUpper - m_dRandomLower);
    }
    case 2: {
        double base = 1.0;
        if (type >= 0 && type < kCount) {
            const size_t t = size_t(type);
            base = kind == 0 ? m_spikingTypes[t].m_dMaxG
                             : (kind == 1 ? m_nonSpikingTypes[t].m_dMaxG : m_electricalTypes[t].m_dNormalCoupling);
        }
        if (base == 0)
            return 0.0;
        std::normal_distribution<double> normal(0.0, 1.0);
        const double r = 1 + normal(RandomEngine()) * m_dRandomSD;
        return r > 0 ? r : 0.0;
    }
    default:
        return m_dRandomLower + uniform(RandomEngine()) * (m_dRandomUpper - m_dRandomLower);
    }
}
