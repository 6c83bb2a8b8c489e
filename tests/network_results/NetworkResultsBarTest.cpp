// The network results bar as the configuration and the modes shape it, its "Copy" button's
// menu, and the "Voltage vs Neuron" axis dragged by a bar's value.
#include "modelbase/BaseTestSupport.h"
#include "views/ViewTestSupport.h"

#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkResults.h"
#include "models/network/results/NetworkResultsCommands.h"
#include "platform/Controls.h"
#include "platform/ScriptedServices.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QRadioButton>

using namespace basetest;

namespace {

class NetworkResultsBarTest : public BaseTest {
protected:
    NetworkResultsBarTest() : doc(NewNetwork())
    {
        view.SetDocument(&doc);
        view.resize(900, 600);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        QCoreApplication::processEvents();
    }
    static std::unique_ptr<CNetworkData> NewNetwork()
    {
        auto data = std::make_unique<CNetworkData>();
        data->CreateDefaultNetwork();
        data->m_bProgressive = 0;
        return data;
    }
    CNetworkData& Data() { return doc.DataOf<CNetworkData>(); }
    bool Shown(int id) { return GetDlgItem(&view, id)->isVisibleTo(&view); }
    // The configuration's results switches, then the bar as a new file shows it.
    void Configure(bool runModes, bool displayModes, bool spikeFreq, bool manualStim, int runMode, int displayMode)
    {
        CNetworkData& d = Data();
        d.m_layout.m_bSections[2] = runModes;
        d.m_layout.m_bSections[3] = displayModes;
        d.m_layout.m_bSections[4] = spikeFreq;
        d.m_layout.m_bSections[5] = manualStim;
        d.m_nScrollMode = runMode;
        d.m_nDisplayMode = displayMode;
        view.OnUpdate(1);
    }

    ScriptedServices services;
    viewtest::TestDocument doc;
    CNetworkResults view;
};

using R = CNetworkResults;

TEST_F(NetworkResultsBarTest, TheConfigurationShowsAllModesOrOnlyThePresentOnes)
{
    struct Case {
        bool runModes, displayModes;
        int runMode, displayMode;
        bool sweep, scroll, trigger, maxTime, trigEdits;
        bool traces, raster, voltages;
    };
    const Case cases[] = {
        // Every switch on: every mode offered; the trigger edits always there to set.
        {true, true, R::kManualSweep, R::kNeuronVsTime, true, true, true, true, true, true, true, true},
        // Off: only the present run mode, with its own edits.
        {false, true, R::kManualSweep, R::kNeuronVsTime, true, false, false, false, false, true, true, true},
        {false, true, R::kScroll, R::kNeuronVsTime, false, true, false, true, false, true, true, true},
        {false, true, R::kTriggered, R::kNeuronVsTime, false, false, true, true, true, true, true, true},
        // Only the present display mode; "Voltage vs Neuron" has no run modes at all.
        {true, false, R::kManualSweep, R::kSpikeVsTime, true, true, true, true, true, false, true, false},
        {true, false, R::kTriggered, R::kVoltageVsNeuron, false, false, false, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "run modes " << c.runModes << ", display modes " << c.displayModes
                                        << ", run " << c.runMode << ", display " << c.displayMode);
        Configure(c.runModes, c.displayModes, true, true, c.runMode, c.displayMode);
        EXPECT_EQ(Shown(R::IDC_SWEEP_MODE), c.sweep);
        EXPECT_EQ(Shown(R::IDC_SCROLL_MODE), c.scroll);
        EXPECT_EQ(Shown(R::IDC_TRIGGER_MODE), c.trigger);
        EXPECT_EQ(Shown(R::IDC_MAX_TIME), c.maxTime);
        EXPECT_EQ(Shown(R::IDC_MAX_TIME_LABEL), c.maxTime);
        EXPECT_EQ(Shown(R::IDC_TRIG_NEURON), c.trigEdits);
        EXPECT_EQ(Shown(R::IDC_PRE_TRIG_LABEL), c.trigEdits);
        EXPECT_EQ(Shown(R::IDC_DISPLAY_TRACES), c.traces);
        EXPECT_EQ(Shown(R::IDC_DISPLAY_RASTER), c.raster);
        EXPECT_EQ(Shown(R::IDC_DISPLAY_VOLTAGES), c.voltages);
        EXPECT_EQ(Shown(R::IDC_FIRST_N), c.displayMode == R::kVoltageVsNeuron);
    }
}

TEST_F(NetworkResultsBarTest, ClickingAnotherRunModeShowsItsOwnEdits)
{
    Configure(false, true, true, true, R::kManualSweep, R::kNeuronVsTime);
    ASSERT_FALSE(Shown(R::IDC_TRIG_NEURON));
    // With every run mode offered the user picks one, and then the switch goes off.
    Configure(true, true, true, true, R::kManualSweep, R::kNeuronVsTime);
    static_cast<QRadioButton*>(GetDlgItem(&view, R::IDC_TRIGGER_MODE))->click();
    Data().m_layout.m_bSections[2] = 0;
    view.OnUpdate(2);
    EXPECT_TRUE(Shown(R::IDC_TRIGGER_MODE));
    EXPECT_TRUE(Shown(R::IDC_TRIG_NEURON));
    EXPECT_FALSE(Shown(R::IDC_SWEEP_MODE));
}

TEST_F(NetworkResultsBarTest, SpikeFrequencyAndManualStimulusFollowTheirSwitches)
{
    for (const bool on : {false, true}) {
        Configure(true, true, on, on, R::kManualSweep, R::kNeuronVsTime);
        EXPECT_EQ(Shown(R::IDC_SPIKE_FREQ_GRAPH), on);
        for (int id : {R::IDC_STIM, R::IDC_TARGET, R::IDC_AMP, R::IDC_DUR, R::IDC_TARGET_LABEL, R::IDC_DUR_LABEL})
            EXPECT_EQ(Shown(id), on) << id;
    }
}

TEST_F(NetworkResultsBarTest, CopyButtonMenuCopiesAndSavesTheResults)
{
    QMenu* menu = view.CopyMenu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    EXPECT_EQ(texts, (QStringList{"Copy text", "Save text", "Save image"}));

    view.OnStart();
    ASSERT_EQ(RunState, RUN_STOPPED);
    view.Commands().CopyResultsText();
    const QString expected = QGuiApplication::clipboard()->text();
    ASSERT_FALSE(expected.isEmpty());
    QGuiApplication::clipboard()->clear();
    menu->actions().at(0)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
}

class NetworkVoltageAxisDragTest : public NetworkResultsBarTest {
protected:
    NetworkVoltageAxisDragTest()
    {
        CNetworkData& d = Data();
        d.m_nDisplayMode = R::kVoltageVsNeuron;
        d.m_dMaxScrollTime = 20.0;
        d.m_traceChoice.m_indexRange = {1, 2};
        view.OnUpdate(1);
        view.OnStart();
    }
    CVertAxis& Axis() { return *Data().Axis(-1); }
    // Where the last record's value of bar i lies on the screen (bars across the plot).
    QPoint BarValue(int i, double across = 0.5)
    {
        const CRect frame = view.m_rcFrame;
        const double slot = double(frame.Width()) / 2;
        const float v = Data().m_auxTrace.m_sweeps.back()[size_t(i)];
        return QPoint(frame.left + int((i + across) * slot), frame.top + Axis().ValueToPixel(v));
    }
};

TEST_F(NetworkVoltageAxisDragTest, DraggingABarsValueShiftsTheAxisByWhatThePointerMoved)
{
    ASSERT_EQ(RunState, RUN_STOPPED);
    ASSERT_EQ(Data().m_auxTrace.GetSweepCount(), 1);
    const double bottom = Axis().m_dBottom;
    const double top = Axis().m_dTop;
    const double ppu = Axis().m_dPixelsPerUnit;
    ASSERT_GT(ppu, 0.0);
    // Bar 2's value, taken just left of its category's middle (nearest index 1 of 2).
    const QPoint press = BarValue(1, 0.1);
    viewtest::Drag(&view, press, press - QPoint(0, 12));
    // Dragged up by 12 pixels: the values move up with it, so the axis range moves down.
    EXPECT_NEAR(Axis().m_dBottom, bottom - 12 / ppu, 1e-3);
    EXPECT_NEAR(Axis().m_dTop, top - 12 / ppu, 1e-3);
    EXPECT_NEAR(Axis().m_dPixelsPerUnit, ppu, 1e-6);
}

TEST_F(NetworkVoltageAxisDragTest, APressAwayFromEveryValueLeavesTheAxis)
{
    const double bottom = Axis().m_dBottom;
    const QPoint value = BarValue(0);
    // Four pixels off the value is beyond the three that hit it.
    const QPoint off = value + QPoint(0, value.y() > view.m_rcFrame.top + 10 ? -4 : 4);
    // A press on the bare plot starts the scope's own drag, a loop that takes the queued
    // movement and release.
    viewtest::PostDrag(&view, off - QPoint(0, 12));
    viewtest::Press(&view, off);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(Axis().m_dBottom, bottom);
}

TEST_F(NetworkVoltageAxisDragTest, ThePlotsRightEdgeBelongsToTheLastBar)
{
    const CRect frame = view.m_rcFrame;
    const QPoint last = BarValue(1);
    const QPoint edge(frame.right - 1, last.y());
    const double bottom = Axis().m_dBottom;
    viewtest::Drag(&view, edge, edge + QPoint(0, 6));
    EXPECT_NE(Axis().m_dBottom, bottom);
}

} // namespace
