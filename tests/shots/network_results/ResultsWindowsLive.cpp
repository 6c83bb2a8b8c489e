// The network results view and its trace windows on an X server, driven with real mouse
// clicks and key presses (xdotool): each display mode run and photographed with its text
// export beside the picture, and each trace window opened, edited, closed with Enter or
// Escape and photographed. Run by scripts/network-results-shots.sh, which starts the
// server at 1366 x 768. Not a test.
#include "modelbase/BaseTestSupport.h"
#include "shots/LiveInput.h"
#include "shots/ShotsFolder.h"
#include "views/ViewTestSupport.h"

#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkDisplayDlgs.h"
#include "models/network/results/NetworkResults.h"
#include "models/network/results/NetworkTraceSetup.h"
#include "platform/Controls.h"
#include "platform/ScriptedServices.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

// The fixture shows a results view over a default network and sends it WM_INITIALUPDATE before a
// test touches it. The tests then act through xdotool and read the outcome from RunState, the
// clipboard and the dialogs' own members. Trace windows are shown without a modal loop, so the
// test body keeps control while one is open and asks HasEnded and EndCode how it closed. Pictures
// and text exports are written to paths given by ShotPath.
void SaveText(const char* name, const QString& text)
{
    // A failed ASSERT returns from this helper only, so the calling test carries on with its next
    // step.
    QFile file(ShotPath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

class ResultsWindowsLive : public basetest::BaseTest {
protected:
    ResultsWindowsLive() : doc(Network())
    {
        view.SetDocument(&doc);
        view.resize(900, 640);
        view.move(10, 10);
        view.show();
        // The message is sent by hand once the view is visible, as the test has no frame window
        // around the view to do it.
        SendMessage(&view, WM_INITIALUPDATE);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        Wait(300);
    }
    static std::unique_ptr<CNetworkData> Network()
    {
        auto data = std::make_unique<CNetworkData>();
        data->CreateDefaultNetwork();
        data->m_bProgressive = 0;
        return data;
    }
    QWidget* Item(int id) { return GetDlgItem(&view, id); }
    // Opens a trace window as the view would, but shown without a modal loop of its own.
    template <class Dlg, class... Args> std::unique_ptr<Dlg> Open(Args&... args)
    {
        // Args are taken as lvalue references and passed on as such, so a dialog whose constructor
        // takes CNetworkData& is given the document's own data.
        auto dlg = std::make_unique<Dlg>(args...);
        dlg->InitDialog();
        dlg->show();
        dlg->move(40, 40);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        // xdotool sends its key presses to the window that has the X focus, so the dialog is given
        // it explicitly; otherwise Return or Escape could land in the results view.
        Xdotool({QStringLiteral("windowfocus"), QString::number(dlg->winId())});
        return dlg;
    }

    ScriptedServices services;
    // Declared before view, so it is built first and destroyed last; view is handed this
    // document's address in the constructor.
    viewtest::TestDocument doc;
    CNetworkResults view;
};

TEST_F(ResultsWindowsLive, EachDisplayModeRunsAndExports)
{
    const struct {
        int radio;
        const char* picture;
        const char* text;
    } modes[] = {
        {CNetworkResults::IDC_DISPLAY_TRACES, "network-results-traces.png", "network-results-traces.txt"},
        {CNetworkResults::IDC_DISPLAY_RASTER, "network-results-raster.png", "network-results-raster.txt"},
        {CNetworkResults::IDC_DISPLAY_VOLTAGES, "network-results-voltages.png", "network-results-voltages.txt"},
    };
    // One pass picks the mode, runs it, saves the picture and the text, then clears, so that the
    // next mode does not start on top of this one's sweep.
    for (const auto& m : modes) {
        ClickOn(Item(m.radio));
        ClickOn(Item(CScopeView::IDC_START));
        // There is no wait between the click and this check: the run has to be over by the time
        // ClickOn returns. A failure ends the test and leaves the remaining modes without
        // pictures.
        ASSERT_EQ(RunState, RUN_STOPPED) << m.picture;
        Wait(300);
        EXPECT_TRUE(view.grab().save(ShotPath(m.picture)));
        // The text travels over the clipboard, so a refused command must stop here; SaveText would
        // otherwise store whatever the clipboard held before.
        ASSERT_TRUE(view.OnCmdMsg(CScopeView::ID_COPY_RESULTS_TEXT, nullptr));
        SaveText(m.text, QGuiApplication::clipboard()->text());
        ClickOn(Item(CScopeView::IDC_CLEAR));
    }
}

TEST_F(ResultsWindowsLive, TraceSetupTakesTypedListsAndEnter)
{
    CNetworkData& d = doc.DataOf<CNetworkData>();
    using T = CNetworkTraceSetup;
    auto dlg = Open<T>(d);
    // The controls of a row are reached by adding the row's index to a base ID, so + 3 is the
    // fourth row, the same index as m_strNeurons[3] below.
    ClickOn(dlg->GetDlgItem(T::IDC_SHOW + 3));
    TypeInto(dlg->GetDlgItem(T::IDC_NEURONS + 3), QStringLiteral("1 2"), nullptr);
    EXPECT_FALSE(dlg->GetDlgItem(T::IDC_STIMULI + 3)->isEnabled());
    ClickOn(dlg->GetDlgItem(T::IDC_SINGLE));
    Wait(300);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(dlg->frameGeometry()));
    EXPECT_TRUE(dlg->grab().save(ShotPath("network-trace-setup.png")));
    PressKey("Return");
    EXPECT_TRUE(dlg->HasEnded());
    EXPECT_EQ(dlg->EndCode(), IDOK);
    EXPECT_EQ(dlg->m_strNeurons[3], QStringLiteral("1 2"));
}

TEST_F(ResultsWindowsLive, SpikeWindowRefusesAnEmptyListThenEscapeCancels)
{
    auto dlg = std::make_unique<CNetworkSpikeVsTimeTraces>();
    // The members are filled before InitDialog, which is why this window is not made with Open:
    // that helper constructs and initialises in one go. The 2 here is also the upper end of the
    // range 1 - 2 in the message expected below.
    dlg->m_nNeurons = 2;
    dlg->m_strList = QStringLiteral("1 2");
    dlg->InitDialog();
    dlg->show();
    dlg->move(40, 40);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    Xdotool({QStringLiteral("windowfocus"), QString::number(dlg->winId())});
    EXPECT_TRUE(dlg->grab().save(ShotPath("network-spike-vs-time.png")));
    // 7 lies outside 1 - 2, so the list holds no usable neuron although it is not blank.
    TypeInto(dlg->GetDlgItem(CNetworkSpikeVsTimeTraces::IDC_LIST), QStringLiteral("7"), nullptr);
    // Set up before the OK click, because the message comes up while that click is being handled.
    ui.ExpectMessage(QStringLiteral("You must have at least 1 neuron in the range 1 - 2 in the display list."));
    // Enter in the list moves on; the OK button takes the list.
    PressKey("Return");
    EXPECT_FALSE(dlg->HasEnded());
    ClickOn(dlg->GetDlgItem(IDOK));
    EXPECT_FALSE(dlg->HasEnded());
    // The refused list is still in the edit; cancelling does not depend on it being valid.
    PressKey("Escape");
    EXPECT_TRUE(dlg->HasEnded());
    EXPECT_EQ(dlg->EndCode(), IDCANCEL);

    auto volts = Open<CNetworkVoltVsNeurTraces>();
    ClickOn(volts->GetDlgItem(CNetworkVoltVsNeurTraces::IDC_BARS));
    EXPECT_TRUE(volts->grab().save(ShotPath("network-volt-vs-neuron.png")));
    PressKey("Return");
    EXPECT_EQ(volts->m_nStyle, 2);

    auto period = Open<CNetworkCriticalPeriod>();
    EXPECT_TRUE(period->grab().save(ShotPath("network-critical-period.png")));
    PressKey("Escape");
    EXPECT_EQ(period->EndCode(), IDCANCEL);
}

} // namespace
