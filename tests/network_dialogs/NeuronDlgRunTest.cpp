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
#include <initializer_list>
#include <utility>
#include <vector>

using namespace dlgtest;

namespace {

std::vector<double> PostNeuronPotentials(CNetworkData& net, int steps)
{
    std::vector<double> v;
    for (int i = 0; i < steps; ++i) {
        EXPECT_TRUE(net.m_runControl.Step());
        v.push_back(net.m_circuit.Neuron(1)->m_dV);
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

// The window on the post-synaptic neuron of a paused run: each edit typed in turn, then
// the button clicked (none for 0).
void TypeDuringPause(CNetworkEditorHost& editor, std::initializer_list<std::pair<int, const char*>> typed,
                     int click = 0)
{
    RunState = RUN_PAUSED;
    CNetworkNeuronProps dlg(editor, 1);
    dlg.InitDialog();
    ShowActive(&dlg);
    for (const auto& [edit, text] : typed)
        TypeAndLeave(GetDlgItemAs<QLineEdit>(&dlg, edit), QString::fromUtf8(text));
    if (click)
        dlg.ClickButton(click);
    RunState = RUN_NONE;
}

// The post-synaptic potentials of the steps after the pause, for a run that has not yet
// made its first steps.
std::vector<double> PotentialsAfterPause(CNetworkData& net, int pause)
{
    for (int i = 0; i < pause; ++i)
        EXPECT_TRUE(net.m_runControl.Step());
    return PostNeuronPotentials(net, kStepsAfterPause);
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
        TypeDuringPause(editor, {{c.edit, c.typed}});
        ASSERT_GT(editor.neuronEdits, 0);
        const std::vector<double> edited = PostNeuronPotentials(editor.network, kStepsAfterPause);

        CNetworkData fromStart;
        MakePair(fromStart);
        c.set(*fromStart.m_circuit.Neuron(1));
        ASSERT_TRUE(fromStart.m_runControl.PrepareRun(false));
        EXPECT_LT(LargestDifference(edited, PotentialsAfterPause(fromStart, pause)), 1e-9);

        if (!c.changesPotentials)
            continue;
        CNetworkData unedited;
        MakePair(unedited);
        EXPECT_GT(LargestDifference(edited, PotentialsAfterPause(unedited, pause)), 1e-3);
    }
}

// "Revert" during a pause takes back the properties and keeps the run's state (the
// potential, the gates): the run goes on as if nothing had been typed.
TEST_F(NeuronDlgRunTest, RevertDuringAPauseLeavesTheRunAsItWas)
{
    NeuronEditor editor;
    MakePair(editor.network, true);
    const int pause = RunToPause(editor.network);
    TypeDuringPause(editor, {{CNetworkNeuronProps::IDC_DIAMETER, "20"}, {CNetworkNeuronProps::IDC_LEAK_G, "0.5"}},
                    CNetworkNeuronProps::IDC_REVERT);
    EXPECT_EQ(editor.network.m_circuit.Neuron(1)->m_dDiameter, 50);
    const std::vector<double> reverted = PostNeuronPotentials(editor.network, kStepsAfterPause);

    CNetworkData unedited;
    MakePair(unedited, true);
    EXPECT_LT(LargestDifference(reverted, PotentialsAfterPause(unedited, pause)), 1e-9);
}

// Linked compartments: an edit of a neuron's size during a run gives the link the
// conductance a new run would give it.
TEST_F(NeuronDlgRunTest, ALinkTakesTheNewSizeOfItsCompartmentDuringARun)
{
    CNetworkData net;
    MakePair(net);
    net.m_circuit.m_compartLinks.Assign({0, 1});
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    const std::vector<double> before = net.m_circuit.m_compartLinks.m_conductances;
    ASSERT_TRUE(net.m_runControl.Step());
    net.m_circuit.Neuron(1)->m_dDiameter = 10;
    net.m_circuit.m_dCompartCoupling = 250;
    net.m_runControl.Edited({NetworkEdit::kNeurons});
    const std::vector<double> edited = net.m_circuit.m_compartLinks.m_conductances;
    EXPECT_NE(edited, before);
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    EXPECT_EQ(edited, net.m_circuit.m_compartLinks.m_conductances);
}

} // namespace
