// The network neuron fuzz target's seeds, each read in the current layout and in the
// older one as the target reads them: what loads, once saved, opens again to the same
// neuron. An older layout read from bytes that were never one gave a capacitance of 0,
// which loaded and whose save was refused; so did a Ca flux factor of an older neuron
// record that converted to 1e-307, below what its edit takes.
#include "NetworkTestSupport.h"
#include "SeedSupport.h"

#include "modelbase/ArchiveState.h"
#include "models/network/core/SynapseTables.h"

#include <QString>

namespace networktest {
namespace {

using NetworkNeuronSeedsTest = MembraneTest;

// True when the bytes load in the layout; then the neuron's save must open again, store
// the same bytes and be the same neuron.
bool LoadsAndOpensAgain(const QByteArray& bytes, bool oldLayout)
{
    SynapseTypeTables types;
    NetworkNeuronEnv env;
    env.types = &types;
    CNetworkNeuron n;
    n.SetEnv(&env);
    try {
        const CArchiveVersionGuard guard(oldLayout ? 1 : kCurrentFileVersion, oldLayout);
        CArchive ar(bytes);
        n.Serialize(ar);
    } catch (const CArchiveException&) {
        return false;
    }
    const QByteArray saved = Stored(n);
    CNetworkNeuron back;
    back.SetEnv(&env);
    if (testsupport::OpensAgainAsSaved(saved, back, Stored<CNetworkNeuron>)) {
        EXPECT_FALSE(n.IsDifferent(back));
    }
    return true;
}

TEST_F(NetworkNeuronSeedsTest, WhatLoadsOpensAgainOnceSaved)
{
    const struct {
        const char* seed;
        bool loads;
        bool loadsAsOld;
    } cases[] = {
        {"default", true, false},
        {"not-a-number-noise", false, false},
        {"old-layout", false, true},
        {"old-ca-flux-factor-beyond-its-edit", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        const QByteArray bytes = testsupport::FuzzSeed("network_neuron", QLatin1String(c.seed));
        EXPECT_EQ(LoadsAndOpensAgain(bytes, false), c.loads);
        EXPECT_EQ(LoadsAndOpensAgain(bytes, true), c.loadsAsOld);
    }
}

} // namespace
} // namespace networktest
