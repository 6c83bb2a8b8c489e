// The setup view's neuron window and timed drug window: opened from the menus and by a
// double-click on a neuron, checked in the menu while open, disabled while a run goes on,
// closed when the view takes new data.
#include "NetworkSetupTestSupport.h"

#include "models/network/dialogs/NetworkDrugTimeStrength.h"
#include "models/network/dialogs/NetworkNeuronProps.h"
#include "models/network/dialogs/NetworkTonicInputSub.h"
#include "models/network/dialogs/SynapseTypeDlg.h"
#include "models/network/editor/NetworkSetupIds.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <functional>

using namespace nettest;

namespace {

using viewtest::StateOf;

class NetworkSetupWindowsTest : public NetworkSetupTest {
protected:
    void Run(UINT id) { ASSERT_TRUE(view.OnCmdMsg(id, nullptr)) << id; }
    void DoubleClickOn(int neuron)
    {
        const CPoint c = N(neuron).GetCentre();
        QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(c.x, c.y));
    }
};

TEST_F(NetworkSetupWindowsTest, EditPropertiesTogglesTheNeuronWindowOnTheFirstNeuron)
{
    AddNeuronAt(400, 300);
    EXPECT_EQ(StateOf(view, ID_NET_EDIT_NEURON_PROPS).check, 0);
    Run(ID_NET_EDIT_NEURON_PROPS);
    ASSERT_NE(view.Windows().NeuronProps(), nullptr);
    EXPECT_EQ(view.Windows().NeuronProps()->EditedIndex(), 0);
    EXPECT_TRUE(view.Windows().NeuronProps()->isVisible());
    EXPECT_EQ(StateOf(view, ID_NET_EDIT_NEURON_PROPS).check, 1);
    Run(ID_NET_EDIT_NEURON_PROPS);
    EXPECT_EQ(view.Windows().NeuronProps(), nullptr);
    EXPECT_EQ(StateOf(view, ID_NET_EDIT_NEURON_PROPS).check, 0);
}

TEST_F(NetworkSetupWindowsTest, TonicInputOpensTheNeuronWindowAtItsTonicInput)
{
    Run(ID_NET_TONIC_INPUT);
    ASSERT_NE(view.Windows().NeuronProps(), nullptr);
    EXPECT_NE(qobject_cast<CNetworkTonicInputSub*>(view.Windows().NeuronProps()->TonicInputDialog()), nullptr);
    // Again: the same windows stay.
    CNetworkNeuronProps* props = view.Windows().NeuronProps();
    CDialog* tonic = props->TonicInputDialog();
    Run(ID_NET_TONIC_INPUT);
    EXPECT_EQ(view.Windows().NeuronProps(), props);
    EXPECT_EQ(props->TonicInputDialog(), tonic);
}

// A double-click on a neuron opens its window; with the window open, or with neuron
// properties locked by the puzzle, it does nothing.
TEST_F(NetworkSetupWindowsTest, ADoubleClickOnANeuronOpensItsWindow)
{
    const int second = AddNeuronAt(400, 300);
    Data().m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowNeuronProps] = 0;
    DoubleClickOn(second);
    EXPECT_EQ(view.Windows().NeuronProps(), nullptr);

    Data().m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowNeuronProps] = 1;
    DoubleClickOn(second);
    ASSERT_NE(view.Windows().NeuronProps(), nullptr);
    EXPECT_EQ(view.Windows().NeuronProps()->EditedIndex(), second);
    DoubleClickOn(0);
    EXPECT_EQ(view.Windows().NeuronProps()->EditedIndex(), second);
}

// Asked for another neuron while it is open behind the view, the neuron window takes the
// keyboard as on its first opening: it is the active window, its first field has the focus.
TEST_F(NetworkSetupWindowsTest, TheOpenNeuronWindowAskedAgainTakesTheKeyboard)
{
    const int second = AddNeuronAt(400, 300);
    // Activated through the desktop, as a click on a window activates it.
    const auto activate = [](QWidget* window) {
        window->windowHandle()->requestActivate();
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    };
    ASSERT_TRUE(activate(view.window()));
    view.Windows().OpenNeuronProps(0);
    CNetworkNeuronProps* props = view.Windows().NeuronProps();
    ASSERT_NE(props, nullptr);
    ASSERT_TRUE(activate(props));
    QWidget* first = QApplication::focusWidget();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->window(), props);

    ASSERT_TRUE(activate(view.window()));
    view.Windows().OpenNeuronProps(second);
    EXPECT_EQ(view.Windows().NeuronProps(), props);
    EXPECT_EQ(props->EditedIndex(), second);
    EXPECT_TRUE(QTest::qWaitFor([props] { return QApplication::activeWindow() == props; }));
    EXPECT_EQ(QApplication::focusWidget(), first);
}

TEST_F(NetworkSetupWindowsTest, TimedApplicationTogglesAndIsCheckedWhileOpen)
{
    Run(ID_NET_DRUG_TIMING);
    ASSERT_NE(view.Windows().TimedDrugWindow(), nullptr);
    EXPECT_EQ(StateOf(view, ID_NET_DRUG_TIMING).check, 1);
    Run(ID_NET_DRUG_TIMING);
    EXPECT_EQ(view.Windows().TimedDrugWindow(), nullptr);
    EXPECT_EQ(StateOf(view, ID_NET_DRUG_TIMING).check, 0);
}

// Whether any entry of a window takes input.
bool TakesInput(QWidget* window)
{
    const QList<QLineEdit*> edits = window->findChildren<QLineEdit*>();
    return std::any_of(edits.begin(), edits.end(), [](QLineEdit* e) { return e->isEnabled(); });
}

// The windows follow the view: their entries greyed while a run goes on or is paused, their
// Cancel still usable; all usable again when it ends; closed when the view takes new data.
TEST_F(NetworkSetupWindowsTest, TheWindowsAreLockedDuringARunAndClosedWithNewData)
{
    Run(ID_NET_EDIT_NEURON_PROPS);
    Run(ID_NET_DRUG_TIMING);
    view.Windows().OpenSynapseTypeDialog(SynapseTypeTables::KindSpiking);
    const std::vector<CDialog*> windows = {view.Windows().NeuronProps(), view.Windows().TimedDrugWindow(),
                                           view.Windows().TypeDialog(SynapseTypeTables::KindSpiking)};
    const auto takeInput = [&windows] {
        std::vector<bool> taking;
        for (CDialog* w : windows)
            taking.push_back(TakesInput(w));
        return taking;
    };
    EXPECT_EQ(takeInput(), std::vector<bool>(3, true));
    for (const int state : {RUN_RUNNING, RUN_PAUSED}) {
        RunState = state;
        view.OnUpdate(HINT_RUN_STATE);
        EXPECT_EQ(takeInput(), std::vector<bool>(3, false)) << state;
        for (CDialog* w : windows)
            EXPECT_TRUE(w->GetDlgItem(IDCANCEL)->isEnabled()) << state << " " << w->windowTitle().toStdString();
    }
    RunState = RUN_STOPPED;
    view.OnUpdate(HINT_RUN_STATE);
    EXPECT_EQ(takeInput(), std::vector<bool>(3, true));

    view.OnUpdate(0);
    EXPECT_EQ(view.Windows().NeuronProps(), nullptr);
    EXPECT_EQ(view.Windows().TimedDrugWindow(), nullptr);
    EXPECT_FALSE(view.Windows().TypeDialog(SynapseTypeTables::KindSpiking) != nullptr);
}

// A window locked by a paused run closes by its Cancel button, by Escape and by its close
// box. Closing it takes nothing back: the run goes on with the values it has.
TEST_F(NetworkSetupWindowsTest, ALockedWindowStillClosesAndTakesNothingBack)
{
    const struct {
        const char* name;
        std::function<CDialog*()> open;
    } windows[] = {
        {"neuron",
         [this] {
             Run(ID_NET_EDIT_NEURON_PROPS);
             return view.Windows().NeuronProps();
         }},
        {"spiking types",
         [this] {
             view.Windows().OpenSynapseTypeDialog(SynapseTypeTables::KindSpiking);
             return view.Windows().TypeDialog(SynapseTypeTables::KindSpiking);
         }},
        {"timed drugs",
         [this] {
             Run(ID_NET_DRUG_TIMING);
             return view.Windows().TimedDrugWindow();
         }},
    };
    const char* ways[] = {"Cancel", "Escape", "close box"};
    int edits = 0;
    for (const auto& w : windows) {
        for (int way = 0; way < 3; ++way) {
            SCOPED_TRACE(std::string(w.name) + " by " + ways[way]);
            RunState = RUN_NONE;
            view.OnUpdate(HINT_RUN_STATE);
            QPointer<CDialog> dlg = w.open();
            ASSERT_FALSE(dlg.isNull());
            // An edit made before the run, which the run now uses: new at every pass, so
            // that taking it back would show.
            edits += 1;
            Data().m_types.m_spikingTypes[0].m_dMaxG = 0.2 + 0.01 * edits;
            Data().m_circuit.Neuron(0)->m_dDiameter = 60 + edits;
            RunState = RUN_PAUSED;
            view.OnUpdate(HINT_RUN_STATE);
            if (way == 0)
                QTest::mouseClick(qobject_cast<QPushButton*>(dlg->GetDlgItem(IDCANCEL)), Qt::LeftButton);
            else if (way == 1)
                QTest::keyClick(dlg.data(), Qt::Key_Escape);
            else
                dlg->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(dlg.isNull());
            EXPECT_EQ(Data().m_types.m_spikingTypes[0].m_dMaxG, 0.2 + 0.01 * edits);
            EXPECT_EQ(Data().m_circuit.Neuron(0)->m_dDiameter, 60 + edits);
        }
    }
}

} // namespace

namespace {

// A new network's default circuit lies wholly inside the layout it is drawn on, however
// small the layout it came with.
class NetworkSetupNew : public basetest::BaseTest {};

TEST_F(NetworkSetupNew, TheDefaultCircuitFitsItsLayout)
{
    viewtest::TestDocument doc(std::make_unique<CNetworkData>());
    auto& data = doc.DataOf<CNetworkData>();
    data.m_nLayoutWidth = 200;
    data.m_nLayoutHeight = 250;
    CNetworkSetup view;
    view.SetDocument(&doc);
    view.resize(800, 600);
    view.show();
    SendMessage(&view, WM_INITIALUPDATE);
    ASSERT_GE(data.m_circuit.NeuronCount(), 2);
    const CPoint extent = data.m_circuit.GetDiagramExtent();
    EXPECT_GE(data.m_nLayoutWidth, extent.x + data.m_layout.m_nLayoutOrigin);
    EXPECT_GE(data.m_nLayoutHeight, extent.y + data.m_layout.m_nLayoutOrigin);
}

} // namespace
