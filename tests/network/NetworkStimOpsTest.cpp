// What the experimental control changes in the network: a stimulus's targets made to
// match a list, stimuli deleted with their markers, and drugs applied by hand.
#include "NetworkTestSupport.h"

#include "membrane/Stim.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"

namespace networktest {
namespace {

// Each test starts from four unconnected neurons, indices 0 to 3, edits them through m_editing or
// m_runControl, and reads the outcome from the network's own lists. A stimulus may have markers on
// several neurons, so the tests check stimuli, markers and the selected index together.
class NetworkStimOpsTest : public MembraneTest {
protected:
    NetworkStimOpsTest()
    {
        for (int i = 0; i < 4; ++i)
            net.m_editing.AddNeuron(100 + 100 * i, 100);
    }
    // RunState is program-wide and the drug test leaves it at RUN_PAUSED, so it is reset here or
    // the next test would start in a pause.
    ~NetworkStimOpsTest() override { RunState = RUN_NONE; }
    // The network owns the stimulus; the returned pointer must not be dereferenced once the
    // stimulus is deleted.
    CStim* NewStim(int neuron) { return net.m_editing.AddStimulus(neuron, std::make_unique<CStim>(), 3, 4); }
    // Matches by object identity, so comparing two results shows whether a marker was kept or made
    // anew; null when the stimulus has none on that neuron.
    CNetworkStimUI* MarkerOn(const CStim* stim, int neuron)
    {
        for (int m = 0; m < net.m_circuit.m_stimMarkers.GetSize(); ++m)
            if (net.m_circuit.StimMarker(m)->m_pStim == stim &&
                net.m_circuit.StimMarker(m)->m_pNeuron == net.m_circuit.Neuron(neuron))
                return net.m_circuit.StimMarker(m);
        return nullptr;
    }
    CNetworkData net;
};

TEST_F(NetworkStimOpsTest, TargetsAddMarkersWhereNoneIsAndDeleteTheOthers)
{
    // Made first, so it has index 0 and stim index 1, which the selection below relies on.
    CStim* other = NewStim(1);
    CStim* stim = NewStim(0);
    net.m_editing.AddStimUI(1, stim, 5, 6);
    CNetworkStimUI* kept = MarkerOn(stim, 1);

    // Neuron 0 loses its marker, 1 keeps its own, 2 and 3 gain one.
    net.m_editing.SetStimulusTargets({1, 2, 3}, stim);
    EXPECT_EQ(net.m_editing.GetStimulusTargets(stim), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(MarkerOn(stim, 1), kept); // untouched, offset and all
    EXPECT_EQ(kept->m_offset, CPoint(5, 6));
    ASSERT_TRUE(MarkerOn(stim, 2));
    EXPECT_EQ(MarkerOn(stim, 2)->m_offset, CPoint(0, -2));
    EXPECT_EQ(net.m_editing.GetStimulusTargets(other), (std::vector<int>{1}));

    // An empty list: the stimulus goes, and the selection that named a later one follows.
    net.m_circuit.m_nSelectedStim = 1;
    net.m_editing.SetStimulusTargets({}, other);
    ASSERT_EQ(net.m_circuit.m_stimuli.size(), 1u);
    EXPECT_EQ(net.m_circuit.m_stimuli[0].get(), stim);
    // Removing index 0 moves stim from 1 to 0, and the selection with it.
    EXPECT_EQ(net.m_circuit.m_nSelectedStim, 0);
    EXPECT_EQ(net.m_circuit.m_stimMarkers.GetSize(), 3);
}

TEST_F(NetworkStimOpsTest, DeletingAStimulusOrAllOfThemLeavesNoStimulusWithoutMarkers)
{
    CStim* first = NewStim(0);
    net.m_editing.AddStimUI(2, first, 0, 0);
    CStim* second = NewStim(1);
    net.m_circuit.m_nSelectedStim = 0;
    net.m_editing.DeleteStimulus(first);
    ASSERT_EQ(net.m_circuit.m_stimuli.size(), 1u);
    EXPECT_EQ(net.m_circuit.m_stimuli[0].get(), second);
    EXPECT_EQ(net.m_circuit.m_stimMarkers.GetSize(), 1);
    // The selected stimulus itself went, so nothing is selected, although second now has index 0.
    EXPECT_EQ(net.m_circuit.m_nSelectedStim, -1);

    net.m_circuit.m_nSelectedStim = 0;
    // Deleting all markers takes their stimuli too.
    net.m_editing.DeleteStimUIs();
    EXPECT_TRUE(net.m_circuit.m_stimuli.empty());
    EXPECT_EQ(net.m_circuit.m_stimMarkers.GetSize(), 0);
    EXPECT_EQ(net.m_circuit.m_nSelectedStim, -1);
}

TEST_F(NetworkStimOpsTest, ADrugAppliedByHandDuringARunActsAtOnceAndIdleOnlyItsFlagChanges)
{
    net.m_params.m_drugs[0].name = QStringLiteral("Blocker");
    net.m_params.m_drugs[0].channels = QStringLiteral("Na");
    net.m_runControl.ApplyDrugByHand(0, true);
    EXPECT_EQ(net.m_params.m_drugs[0].applied, 1);
    EXPECT_EQ(net.m_runState.m_bDrugActive, 0); // no run: the next preparation resolves it
    // Indices past the m_drugs list address TTX at kDrugs and Cd at kDrugs + 1.
    net.m_runControl.ApplyDrugByHand(NetworkParams::kDrugs, true);
    net.m_runControl.ApplyDrugByHand(NetworkParams::kDrugs + 1, true);
    EXPECT_EQ(net.m_params.m_ttx.applied, 1);
    EXPECT_EQ(net.m_params.m_cd.applied, 1);

    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    // A paused run counts as a run, so the changes below reach m_bDrugActive without another
    // PrepareRun.
    RunState = RUN_PAUSED;
    net.m_runControl.ApplyDrugByHand(0, false);
    net.m_runControl.ApplyDrugByHand(NetworkParams::kDrugs, false);
    net.m_runControl.ApplyDrugByHand(NetworkParams::kDrugs + 1, false);
    EXPECT_EQ(net.m_runState.m_bDrugActive, 0);
    net.m_runControl.ApplyDrugByHand(0, true);
    EXPECT_EQ(net.m_runState.m_bDrugActive, 1);
    net.m_runControl.ClearSpikeQueues();
}

} // namespace
} // namespace networktest
