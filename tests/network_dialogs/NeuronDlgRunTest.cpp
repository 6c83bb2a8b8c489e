// A neuron property typed into the neuron window while a run is paused reaches the run's
// next step: the post-synaptic potentials after the edit equal those of a run that had
// the new value from the start. The post-synaptic neuron rests at its leak potential
// until the spike arrives, so before the pause both runs stand in the same state whatever
// its size or leak (to rounding: 1e-9 mV), and an unedited run differs by far more.
#include "NeuronDlgFixture.h"
#include "PausedRun.h"

#include "modelbase/AppState.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace dlgtest;

namespace {

std::vector<double> PostNeuronPotentials(CNetworkData& net, int steps)
{
    std::vector<double> v;
    for (int i = 0; i < steps; ++i) {
        EXPECT_TRUE(net.Step());
        v.push_back(net.Neuron(1)->m_dV);
    }
    return v;
}

double LargestDifference(const std::vector<double>& a, const std::vector<double>& b)
{
    double most = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        most = std::max(most, std::abs(a[i] - b[i]));
    return most;
}

class NeuronDlgRunTest : public basetest::BaseTest {};

TEST_F(NeuronDlgRunTest, AnEditDuringAPauseActsOnTheNextStep)
{
    struct Case {
        const char* what;
        int edit;
        const char* typed;
        std::function<void(CNetworkNeuron&)> set;
        // A PSP scales with the area as the capacitance does: a new size alone changes
        // no potential, but a synapse left with the old area would.
        bool changesPotentials;
    };
    const Case cases[] = {
        {"diameter", CNetworkNeuronProps::IDC_DIAMETER, "20",
         [](CNetworkNeuron& n) {
             n.m_dDiameter = 20;
             n.m_dNeuronFactor = 0.4;
         },
         false},
        {"leak conductance", CNetworkNeuronProps::IDC_LEAK_G, "0.5",
         [](CNetworkNeuron& n) { n.m_dMean[BaseNeuronParams::kLeakG] = n.m_dWorking[BaseNeuronParams::kLeakG] = 0.5; },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NeuronEditor editor;
        MakePair(editor.network);
        const int pause = RunToPause(editor.network);
        RunState = RUN_PAUSED;
        {
            CNetworkNeuronProps dlg(editor, 1);
            dlg.InitDialog();
            ShowActive(&dlg);
            TypeAndLeave(GetDlgItemAs<QLineEdit>(&dlg, c.edit), QString::fromUtf8(c.typed));
        }
        ASSERT_GT(editor.neuronEdits, 0);
        const std::vector<double> edited = PostNeuronPotentials(editor.network, kStepsAfterPause);

        CNetworkData fromStart;
        MakePair(fromStart);
        c.set(*fromStart.Neuron(1));
        ASSERT_TRUE(fromStart.PrepareRun(false));
        for (int i = 0; i < pause; ++i)
            ASSERT_TRUE(fromStart.Step());
        EXPECT_LT(LargestDifference(edited, PostNeuronPotentials(fromStart, kStepsAfterPause)), 1e-9);

        RunState = RUN_NONE;
        if (!c.changesPotentials)
            continue;
        CNetworkData unedited;
        MakePair(unedited);
        for (int i = 0; i < pause; ++i)
            ASSERT_TRUE(unedited.Step());
        EXPECT_GT(LargestDifference(edited, PostNeuronPotentials(unedited, kStepsAfterPause)), 1e-3);
    }
}

// "Revert" during a pause takes back the properties and keeps the run's state (the
// potential, the gates): the run goes on as if nothing had been typed.
TEST_F(NeuronDlgRunTest, RevertDuringAPauseLeavesTheRunAsItWas)
{
    const auto make = [](CNetworkData& net) {
        net.CreateDefaultNetwork();
        net.Neuron(1)->AddFastNaChannel();
        net.m_cxList.At(0)->m_dDelay = kPauseDelay;
        ASSERT_TRUE(net.PrepareRun(false));
    };
    NeuronEditor editor;
    make(editor.network);
    const int pause = RunToPause(editor.network);
    RunState = RUN_PAUSED;
    {
        CNetworkNeuronProps dlg(editor, 1);
        dlg.InitDialog();
        ShowActive(&dlg);
        TypeAndLeave(GetDlgItemAs<QLineEdit>(&dlg, CNetworkNeuronProps::IDC_DIAMETER), QStringLiteral("20"));
        TypeAndLeave(GetDlgItemAs<QLineEdit>(&dlg, CNetworkNeuronProps::IDC_LEAK_G), QStringLiteral("0.5"));
        dlg.ClickButton(CNetworkNeuronProps::IDC_REVERT);
    }
    RunState = RUN_NONE;
    EXPECT_EQ(editor.network.Neuron(1)->m_dDiameter, 50);
    const std::vector<double> reverted = PostNeuronPotentials(editor.network, kStepsAfterPause);

    CNetworkData unedited;
    make(unedited);
    for (int i = 0; i < pause; ++i)
        ASSERT_TRUE(unedited.Step());
    EXPECT_LT(LargestDifference(reverted, PostNeuronPotentials(unedited, kStepsAfterPause)), 1e-9);
}

// Linked compartments: an edit of a neuron's size during a run gives the link the
// conductance a new run would give it.
TEST_F(NeuronDlgRunTest, ALinkTakesTheNewSizeOfItsCompartmentDuringARun)
{
    CNetworkData net;
    MakePair(net);
    net.m_compartLinks.Assign({0, 1});
    ASSERT_TRUE(net.PrepareRun(false));
    const std::vector<double> before = net.m_compartLinks.m_conductances;
    ASSERT_TRUE(net.Step());
    net.Neuron(1)->m_dDiameter = 10;
    net.m_dCompartCoupling = 250;
    net.NeuronsEdited();
    const std::vector<double> edited = net.m_compartLinks.m_conductances;
    EXPECT_NE(edited, before);
    ASSERT_TRUE(net.PrepareRun(false));
    EXPECT_EQ(edited, net.m_compartLinks.m_conductances);
}

} // namespace
