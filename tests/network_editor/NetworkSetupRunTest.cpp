// A run watched by the setup view: its spikes are shown, and its samples are those of the
// same run without the view.
#include "NetworkSetupTestSupport.h"

#include <vector>

namespace {

using namespace nettest;

// The potentials of every neuron over `steps` steps of the default circuit.
std::vector<double> Potentials(CNetworkData& data, int steps)
{
    std::vector<double> samples;
    EXPECT_TRUE(data.PrepareRun(false));
    for (int s = 0; s < steps; ++s) {
        EXPECT_TRUE(data.Step());
        for (int n = 0; n < data.NeuronCount(); ++n)
            samples.push_back(data.DisplayedPotential(n));
    }
    data.ClearSpikeQueues();
    return samples;
}

TEST_F(NetworkSetupTest, ARunShowsItsSpikesAndGivesTheSamplesOfARunWithoutTheView)
{
    CNetworkData alone;
    alone.CreateDefaultNetwork();
    const std::vector<double> without = Potentials(alone, 4000);

    RunState = RUN_RUNNING;
    doc.UpdateAllViews(HINT_RUN_STATE);
    std::vector<double> with;
    bool shown = false;
    ASSERT_TRUE(Data().PrepareRun(false));
    for (int s = 0; s < 4000; ++s) {
        ASSERT_TRUE(Data().Step());
        for (int n = 0; n < Data().NeuronCount(); ++n)
            with.push_back(Data().DisplayedPotential(n));
        if (s % 200 == 199) {
            view.RepaintActivity();
            shown = shown || !view.LitNeurons().empty();
        }
    }
    Data().ClearSpikeQueues();
    RunState = RUN_STOPPED;
    doc.UpdateAllViews(HINT_RUN_STATE);
    EXPECT_EQ(with, without);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(view.LitNeurons().empty());
}

} // namespace
