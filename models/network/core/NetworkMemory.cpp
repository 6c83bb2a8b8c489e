// What Start chooses before a run (the neurons' varied or nominal values, the connection
// matrices drawn again) and the commands on the Hebbian memory of the spiking connexions.
#include "models/network/core/NetworkMemory.h"

#include "models/network/core/NetworkData.h"
#include "platform/CFormat.h"
#include "platform/Random.h"

#include <random>

namespace {
constexpr const char* kHebbListHeader = "Neuron\tSource\tBase cond\tCurrent cond\tMax cond\r\n";
} // namespace

bool ChooseRunValues(CNetworkData& network)
{
    if (network.m_params.m_bUseRandomParams && network.m_params.m_bParamsEachRun)
        for (int i = 0; i < network.m_circuit.NeuronCount(); ++i)
            network.m_circuit.Neuron(i)->ApplyRandomVariation();
    network.m_editing.AnyNeuronMatchesRandomTarget();
    // False tells the caller that the existing connexions stand, either because redrawing is off
    // or because there is no matrix to apply.
    if (!network.m_circuit.m_bMatricesEachRun || network.m_circuit.m_matrices.empty())
        return false;
    network.ReapplyMatrices();
    return true;
}

double NetworkHebbMemory::BaseConductance(const CNetworkConnexion& cx) const
{
    return m_types.m_spikingTypes[size_t(cx.m_nType)].Baseline(m_circuit.Neuron(cx.m_nTarget)->AreaFactor(),
                                                               m_params.StrengthFactor(cx.m_dRandomFactor));
}

double NetworkHebbMemory::MaxConductance(const CNetworkConnexion& cx) const
{
    // The ceiling starts from this connexion's own baseline, so the target's area and the random
    // strength factor carry through to it.
    return m_types.m_spikingTypes[size_t(cx.m_nType)].LearningCeiling(BaseConductance(cx));
}

// The method is const, yet visit gets a connexion it may change: the circuit is held by reference.
// Randomize and Reset depend on this.
template <class Visit> void NetworkHebbMemory::ForEachHebbianCx(Visit visit) const
{
    for (int i = 0; i < m_circuit.m_cxList.GetSize(); ++i) {
        CNetworkConnexion& cx = *m_circuit.m_cxList.At(i);
        // The kind is tested first because m_nType is a letter within its own kind; for another
        // kind it would look up an unrelated spiking type.
        if (cx.m_nKind == CX_SPIKING && m_types.m_spikingTypes[size_t(cx.m_nType)].m_bHebbian)
            visit(cx);
    }
}

void NetworkHebbMemory::Randomize()
{
    m_circuit.m_bHebbRandomised = 1;
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    ForEachHebbianCx([&](CNetworkConnexion& cx) {
        const double base = BaseConductance(cx);
        // A baseline of 0.2 and a maximum of 0.6 with a draw of 0.25 give 0.3.
        const double g = uniform(RandomEngine()) * (MaxConductance(cx) - base) + base;
        // Forgetting leads back to the baseline.
        cx.m_dStartCond = base;
        cx.m_dLearnedCond = cx.m_dFacilitated = g;
    });
    // The strengths just drawn fit the present circuit, so an earlier stale mark no longer
    // applies.
    m_circuit.m_bMemoryStale = 0;
}

void NetworkHebbMemory::Reset()
{
    // All three conductances take the same baseline, so no learning or facilitation is left over.
    ForEachHebbianCx(
        [&](CNetworkConnexion& cx) { cx.m_dStartCond = cx.m_dLearnedCond = cx.m_dFacilitated = BaseConductance(cx); });
}

void NetworkHebbMemory::ToggleRetain()
{
    m_params.m_bRetainHebb = m_params.m_bRetainHebb ? 0 : 1;
    // Switching on leaves the strengths as they are, so what has been learned so far is what is
    // retained.
    if (!m_params.m_bRetainHebb)
        Reset();
}

QString NetworkHebbMemory::Text() const
{
    QString text = QString::fromLatin1(kHebbListHeader);
    ForEachHebbianCx([&](const CNetworkConnexion& cx) {
        const double base = BaseConductance(cx);
        // A memory to be reset at the next run is shown as it will be.
        const double current = m_circuit.m_bMemoryStale && !m_circuit.m_bHebbRandomised ? base : cx.m_dLearnedCond;
        // Neurons are stored from 0 and listed from 1.
        text += FormatC("%6d\t%6d\t%lf\t%lf\t%lf\r\n", cx.m_nTarget + 1, cx.m_nSource + 1, base, current,
                        MaxConductance(cx));
    });
    return text;
}

bool NetworkHebbMemory::Held() const
{
    return m_params.m_bRetainHebb || m_circuit.m_bHebbRandomised;
}

void NetworkHebbMemory::Release()
{
    // Only the marks are cleared; the conductances keep their values here.
    m_params.m_bRetainHebb = 0;
    m_circuit.m_bHebbRandomised = 0;
}

void NetworkHebbMemory::MarkStale()
{
    // The strengths are not touched yet, but Text lists baselines from now on unless the memory is
    // randomised.
    m_circuit.m_bMemoryStale = 1;
}
