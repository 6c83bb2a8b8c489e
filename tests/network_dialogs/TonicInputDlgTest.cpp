// The tonic input window: frequencies kept as intervals, the list's markers of the types
// with input, the switches of the Ornstein-Uhlenbeck variations, the neuron it shows, and
// a spontaneous input switched on during a pause that the next steps deliver.
#include "DrugDlgFixture.h"

#include "models/network/dialogs/NetworkTonicInputSub.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QSignalSpy>

using namespace dlgtest;

namespace {

using Tonic = CNetworkTonicInputSub;

class TonicInputDlgTest : public basetest::BaseTest {
protected:
    TonicInputDlgTest()
    {
        editor.network.CreateDefaultNetwork();
        dlg = std::make_unique<Tonic>(editor, Neuron(1));
        dlg->InitDialog();
        ShowActive(dlg.get());
    }
    CNetworkNeuron& Neuron(int i) { return *editor.network.m_circuit.Neuron(i); }
    CNumericEditWithSpin* Edit(int id) { return GetDlgItemAs<CNumericEditWithSpin>(dlg.get(), id); }
    void Click(int id) { GetDlgItemAs<QAbstractButton>(dlg.get(), id)->click(); }
    void Enter(int id, const QString& text) { TypeAndLeave(Edit(id), text); }
    QListWidget* List() { return GetDlgItemAs<QListWidget>(dlg.get(), Tonic::IDC_TYPES); }

    DrugEditor editor;
    std::unique_ptr<Tonic> dlg;
};

TEST_F(TonicInputDlgTest, ShowsTheNeuronAndTheTypes)
{
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Tonic Input"));
    EXPECT_EQ(dlg->GetDlgItemText(Tonic::IDC_TARGET), QStringLiteral("2"));
    ASSERT_EQ(List()->count(), 26);
    EXPECT_EQ(List()->item(0)->text(),
              QStringLiteral("a: ") + editor.network.m_types.m_spikingTypes[0].m_strDescription);
    EXPECT_EQ(List()->item(25)->text(), QStringLiteral("z: "));
    EXPECT_EQ(List()->currentRow(), 0);
}

// 20 Hz is an interval of 50 ms; the list marks the type when it is filled next.
TEST_F(TonicInputDlgTest, AFrequencyIsKeptAsItsInterval)
{
    List()->setCurrentRow(2);
    EXPECT_EQ(dlg->SelectedType(), 2);
    Enter(Tonic::IDC_FREQUENCY, QStringLiteral("20"));
    EXPECT_DOUBLE_EQ(Neuron(1).m_dSpontInterval[2], 50.0);
    EXPECT_EQ(editor.neuronEdits, 1);
    const QString plain = QStringLiteral("c: ") + editor.network.m_types.m_spikingTypes[2].m_strDescription;
    EXPECT_EQ(List()->item(2)->text(), plain) << "the markers wait for the next fill";
    dlg->FillSpontaneousInputList();
    EXPECT_EQ(List()->item(2)->text(), QStringLiteral("*** ") + plain + QStringLiteral(" ***"));
    EXPECT_EQ(List()->currentRow(), 2);
    // Another type shows its own frequency; back on c, 20 again.
    List()->setCurrentRow(3);
    EXPECT_EQ(Edit(Tonic::IDC_FREQUENCY)->Value(), 0);
    List()->setCurrentRow(2);
    EXPECT_DOUBLE_EQ(Edit(Tonic::IDC_FREQUENCY)->Value(), 20);
    Enter(Tonic::IDC_FREQUENCY, QStringLiteral("0"));
    EXPECT_EQ(Neuron(1).m_dSpontInterval[2], 0.0);
}

TEST_F(TonicInputDlgTest, TheVariationsSwitchTheirEntriesButKeepTheirValues)
{
    CNetworkNeuron& n = Neuron(1);
    ASSERT_EQ(n.m_bOUCurrent, 0);
    EXPECT_FALSE(Edit(Tonic::IDC_CURRENT_SD)->isEnabled());
    EXPECT_FALSE(Edit(Tonic::IDC_CURRENT_TAU)->isEnabled());
    Click(Tonic::IDC_OU_CURRENT);
    EXPECT_EQ(n.m_bOUCurrent, 1);
    ASSERT_TRUE(Edit(Tonic::IDC_CURRENT_SD)->isEnabled());
    Enter(Tonic::IDC_CURRENT_SD, QStringLiteral("0.2"));
    Enter(Tonic::IDC_CURRENT_TAU, QStringLiteral("7"));
    Click(Tonic::IDC_OU_CURRENT);
    EXPECT_EQ(n.m_bOUCurrent, 0);
    EXPECT_FALSE(Edit(Tonic::IDC_CURRENT_SD)->isEnabled());
    EXPECT_FALSE(Edit(Tonic::IDC_CURRENT_TAU)->isEnabled());
    EXPECT_DOUBLE_EQ(n.m_dOUCurrentSD, 0.2);
    EXPECT_DOUBLE_EQ(n.m_dOUCurrentTau, 7.0);
    EXPECT_DOUBLE_EQ(Edit(Tonic::IDC_CURRENT_SD)->Value(), 0.2);
    // Each conductance's four entries follow its own switch.
    Click(Tonic::IDC_ACTIVATE1 + 1);
    EXPECT_EQ(n.m_OU[1].active, 1);
    EXPECT_EQ(n.m_OU[0].active, 0);
    for (int k = 0; k < 4; ++k) {
        EXPECT_FALSE(Edit(Tonic::IDC_COND + 2 * k)->isEnabled()) << k;
        EXPECT_TRUE(Edit(Tonic::IDC_COND + 8 + 2 * k)->isEnabled()) << k;
    }
    Enter(Tonic::IDC_COND + 8 + 2, QStringLiteral("0.7"));
    EXPECT_DOUBLE_EQ(n.m_OU[1].average, 0.7);
}

TEST_F(TonicInputDlgTest, PoissonAndConstantCurrentGoIntoTheNeuron)
{
    List()->setCurrentRow(4);
    Click(Tonic::IDC_REGULAR + 1);
    EXPECT_EQ(Neuron(1).m_nSpontDist[4], 1);
    EXPECT_EQ(Neuron(1).m_nSpontDist[0], 0);
    Enter(Tonic::IDC_CURRENT, QStringLiteral("1.5"));
    EXPECT_DOUBLE_EQ(Neuron(1).m_dTonicCurrent, 1.5);
    Enter(Tonic::IDC_NOISE, QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(Neuron(1).m_dMembraneNoise, 2.0);
}

// The owner switches neuron: everything shows the other one, and edits go into it.
TEST_F(TonicInputDlgTest, AnotherNeuronIsShownAndEdited)
{
    Neuron(0).m_dSpontInterval[0] = 100;
    Neuron(0).m_dTonicCurrent = 0.25;
    dlg->SetNeuron(Neuron(0));
    dlg->FillSpontaneousInputList();
    EXPECT_EQ(dlg->GetDlgItemText(Tonic::IDC_TARGET), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(Edit(Tonic::IDC_FREQUENCY)->Value(), 10);
    EXPECT_DOUBLE_EQ(Edit(Tonic::IDC_CURRENT)->Value(), 0.25);
    EXPECT_TRUE(List()->item(0)->text().startsWith(QStringLiteral("*** a: ")));
    Enter(Tonic::IDC_FREQUENCY, QStringLiteral("40"));
    EXPECT_DOUBLE_EQ(Neuron(0).m_dSpontInterval[0], 25.0);
    EXPECT_EQ(Neuron(1).m_dSpontInterval[0], 0.0);
}

TEST_F(TonicInputDlgTest, CloseHidesAndTellsTheOwner)
{
    QSignalSpy closed(dlg.get(), &Tonic::closed);
    dlg->ClickButton(Tonic::IDC_CLOSE);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(dlg->isVisible());
}

// Paused before any spontaneous input: 20 Hz of type a on the first neuron (which no
// connexion reaches) starts delivering within the next 50 ms, as the step sees the
// interval at once.
TEST_F(TonicInputDlgTest, AnInputSwitchedOnDuringAPauseReachesTheNextSteps)
{
    CNetworkData& net = editor.network;
    dlg->SetNeuron(Neuron(0));
    dlg->FillSpontaneousInputList();
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    RunFor(net, 10);
    EXPECT_EQ(net.m_runControl.NeuronConductance(0, 0).g, 0.0);
    Enter(Tonic::IDC_FREQUENCY, QStringLiteral("20"));
    EXPECT_EQ(editor.neuronEdits, 1);
    double peak = 0;
    for (int step = 0; step < int(51 / net.m_dStep); ++step) {
        ASSERT_TRUE(net.m_runControl.Step());
        peak = std::max(peak, net.m_runControl.NeuronConductance(0, 0).g);
    }
    EXPECT_GT(peak, 0.0);
    // Switched off again: nothing more arrives, and what arrived decays.
    Enter(Tonic::IDC_FREQUENCY, QStringLiteral("0"));
    RunFor(net, 200);
    EXPECT_LT(net.m_runControl.NeuronConductance(0, 0).g, peak * 1e-6);
}

} // namespace
