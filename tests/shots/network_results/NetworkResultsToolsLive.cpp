// The network results view's tools on an X server, driven with real mouse clicks and key
// presses (xdotool): Start clicked, the phase plot and the timing window opened and
// photographed after a run, the critical period typed and confirmed with OK, and a long
// settle's progress window ended with Escape. Run by scripts/network-results-shots.sh,
// which starts the server at 1366 x 768. Not a test.
#include "modelbase/BaseTestSupport.h"
#include "views/ViewTestSupport.h"

#include "shots/LiveInput.h"
#include "shots/ShotsFolder.h"

#include "controls/InterruptProg.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkDisplayDlgs.h"
#include "models/network/results/NetworkResults.h"
#include "platform/Controls.h"
#include "platform/ScriptedServices.h"
#include "scope/AnalysisWindows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

void Keys(const QStringList& keys)
{
    for (const QString& k : keys)
        Xdotool({QStringLiteral("key"), k});
}

bool FitsScreen(QWidget* w)
{
    return QGuiApplication::primaryScreen()->availableGeometry().contains(w->frameGeometry());
}

class NetworkResultsToolsLive : public ::testing::Test {
protected:
    NetworkResultsToolsLive() : doc(MakeData())
    {
        view.SetDocument(&doc);
        view.resize(900, 560);
        view.move(0, 0);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        Wait(300);
    }
    static std::unique_ptr<CNetworkData> MakeData()
    {
        auto data = std::make_unique<CNetworkData>();
        data->CreateDefaultNetwork();
        data->m_bProgressive = 0;
        return data;
    }
    CNetworkData& Data() { return doc.DataOf<CNetworkData>(); }
    void ClickStart()
    {
        ClickOn(GetDlgItem(&view, CScopeView::IDC_START));
        EXPECT_EQ(RunState, RUN_STOPPED);
    }

    ScriptedServices services;
    viewtest::TestDocument doc;
    CNetworkResults view;
};

TEST_F(NetworkResultsToolsLive, PhasePlotAndTiming)
{
    ClickStart();
    view.OnCmdMsg(CScopeView::ID_PHASE_PLOT, nullptr);
    ASSERT_TRUE(view.m_pPhasePlot);
    view.m_pPhasePlot->move(40, 40);
    Wait(300);
    ClickStart(); // the second run feeds the plot as it goes
    Wait(500);
    EXPECT_TRUE(FitsScreen(view.m_pPhasePlot.get()));
    EXPECT_TRUE(view.m_pPhasePlot->grab().save(ShotPath("network-phase-plot.png")));
    view.OnCmdMsg(CScopeView::ID_PHASE_PLOT, nullptr);

    view.OnCmdMsg(CNetworkResults::ID_NET_TIMING, nullptr);
    ASSERT_TRUE(view.m_pTimingAnalysis);
    view.m_pTimingAnalysis->move(40, 40);
    Wait(500);
    EXPECT_TRUE(FitsScreen(view.m_pTimingAnalysis.get()));
    EXPECT_TRUE(view.m_pTimingAnalysis->grab().save(ShotPath("network-timing.png")));
    view.OnCmdMsg(CNetworkResults::ID_NET_TIMING, nullptr);

    // The average of the two sweeps in place of them.
    view.OnCmdMsg(CNetworkResults::ID_NET_AVERAGE, nullptr);
    Wait(300);
    EXPECT_TRUE(view.grab().save(ShotPath("network-average.png")));
}

TEST_F(NetworkResultsToolsLive, CriticalPeriodTypedAndEntered)
{
    Data().m_types.m_spikingTypes[Data().m_circuit.m_cxList.At(0)->m_nType].m_bHebbian = 1;
    QTimer::singleShot(500, [] {
        auto* dlg = qobject_cast<CDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(FitsScreen(dlg));
        EXPECT_TRUE(dlg->grab().save(ShotPath("network-critical-period.png")));
        for (const auto& [id, text] : {std::pair{int(CNetworkCriticalPeriod::IDC_START), "0.5"},
                                       std::pair{int(CNetworkCriticalPeriod::IDC_END), "2"}}) {
            ClickOn(dlg->GetDlgItem(id));
            Keys({QStringLiteral("ctrl+a")});
            Xdotool(
                {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QString::fromLatin1(text)});
        }
        // Enter in an edit moves on; OK takes the values.
        Keys({QStringLiteral("Return")});
        ClickOn(dlg->GetDlgItem(IDOK));
    });
    view.OnCmdMsg(CNetworkResults::ID_NET_SET_CRITICAL_PERIOD, nullptr);
    EXPECT_EQ(Data().m_params.m_dCriticalStart, 500.0);
    EXPECT_EQ(Data().m_params.m_dCriticalEnd, 2000.0);
}

TEST_F(NetworkResultsToolsLive, LongSettleEndedWithEscape)
{
    Data().m_params.m_dSettling = 1e6;
    Data().m_dSweepDuration = 20;
    QTimer::singleShot(800, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<CInterruptProg*>(w); progress && progress->isVisible()) {
                EXPECT_TRUE(FitsScreen(progress));
                EXPECT_TRUE(progress->grab().save(ShotPath("network-settling.png")));
                ClickOn(progress->GetDlgItem(CInterruptProg::IDC_TEXT));
                Keys({QStringLiteral("Escape")});
            }
    });
    ClickStart();
    EXPECT_LT(view.Run()->SettledSteps(), 2000000);
    EXPECT_GT(view.Run()->SettledSteps(), 0);
    EXPECT_TRUE(view.grab().save(ShotPath("network-after-settle.png")));
}

} // namespace
