// What Start chooses before a run (the neurons' varied or nominal values, the connection
// matrices drawn again) and the commands on the Hebbian memory of the spiking connexions.
#include "models/network/core/NetworkData.h"

#include "platform/CFormat.h"
#include "platform/Random.h"

#include <random>

namespace {
// A neuron's area factor: conductance densities (mS/cm²) times it give µS.
double AreaFactor(const CNetworkNeuron& neuron)
{
    return neuron.CalcSurfaceArea() * 1e-8 * 1000;
}

constexpr const char* kHebbListHeader = "Neuron\tSource\tBase cond\tCurrent cond\tMax cond\r\n";
} // namespace

CNetworkData& NetworkHebbMemory::Net()
{
    return static_cast<CNetworkData&>(*this);
}

const CNetworkData& NetworkHebbMemory::Net() const
{
    return static_cast<const CNetworkData&>(*this);
}

bool NetworkHebbMemory::ChooseRunValues()
{
    if (Net().m_bUseRandomParams && Net().m_bParamsEachRun)
        for (int i = 0; i < Net().NeuronCount(); ++i)
            Net().Neuron(i)->ApplyRandomVariation();
    Net().AnyNeuronMatchesRandomTarget();
    if (!Net().m_bMatricesEachRun || Net().m_matrices.empty())
        return false;
    Net().ReapplyMatrices();
    return true;
}

double NetworkHebbMemory::HebbBaseConductance(const CNetworkConnexion& cx) const
{
    const double r = Net().m_bUseRandomStrength ? cx.m_dRandomFactor : 1.0;
    return AreaFactor(*Net().Neuron(cx.m_nTarget)) * Net().m_spikingTypes[size_t(cx.m_nType)].m_dMaxG * r;
}

double NetworkHebbMemory::HebbMaxConductance(const CNetworkConnexion& cx) const
{
    return HebbBaseConductance(cx) * Net().m_spikingTypes[size_t(cx.m_nType)].m_dMaxAug;
}

namespace {
template <class Visit> void ForEachHebbianCx(const CNetworkData& d, Visit visit)
{
    for (int i = 0; i < d.m_cxList.GetSize(); ++i) {
        CNetworkConnexion& cx = *d.m_cxList.At(i);
        if (cx.m_nKind == CX_SPIKING && d.m_spikingTypes[size_t(cx.m_nType)].m_bHebbian)
            visit(cx);
    }
}
} // namespace

void NetworkHebbMemory::RandomizeHebbMemory()
{
    Net().m_bHebbRandomised = 1;
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    ForEachHebbianCx(Net(), [&](CNetworkConnexion& cx) {
        const double base = HebbBaseConductance(cx);
        const double g = uniform(RandomEngine()) * (HebbMaxConductance(cx) - base) + base;
        // Forgetting leads back to the baseline.
        cx.m_dStartCond = base;
        cx.m_dLearnedCond = cx.m_dFacilitated = g;
    });
    Net().m_bMemoryStale = 0;
}

void NetworkHebbMemory::ResetHebbMemory()
{
    ForEachHebbianCx(Net(), [&](CNetworkConnexion& cx) {
        cx.m_dStartCond = cx.m_dLearnedCond = cx.m_dFacilitated = HebbBaseConductance(cx);
    });
}

void NetworkHebbMemory::ToggleRetainHebbMemory()
{
    Net().m_bRetainHebb = Net().m_bRetainHebb ? 0 : 1;
    if (!Net().m_bRetainHebb)
        ResetHebbMemory();
}

QString NetworkHebbMemory::HebbMemoryText() const
{
    QString text = QString::fromLatin1(kHebbListHeader);
    ForEachHebbianCx(Net(), [&](const CNetworkConnexion& cx) {
        const double base = HebbBaseConductance(cx);
        // A memory to be reset at the next run is shown as it will be.
        const double current = Net().m_bMemoryStale && !Net().m_bHebbRandomised ? base : cx.m_dLearnedCond;
        text += FormatC("%6d\t%6d\t%lf\t%lf\t%lf\r\n", cx.m_nTarget + 1, cx.m_nSource + 1, base, current,
                        HebbMaxConductance(cx));
    });
    return text;
}

bool NetworkHebbMemory::HebbMemoryHeld() const
{
    return Net().m_bRetainHebb || Net().m_bHebbRandomised;
}

void NetworkHebbMemory::ReleaseHebbMemory()
{
    Net().m_bRetainHebb = 0;
    Net().m_bHebbRandomised = 0;
}

void NetworkHebbMemory::MarkHebbMemoryStale()
{
    Net().m_bMemoryStale = 1;
}
