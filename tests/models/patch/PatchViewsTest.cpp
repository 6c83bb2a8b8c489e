// The patch results view and its children, driven as the user does: the run buttons and
// their states, the counters, Clear and the updates from outside, the live histograms'
// bins and ceiling, the state display and the cartoons.
#include "PatchResultsFixture.h"
#include "WidgetDriving.h"

#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "models/patch/ChannelCartoons.h"
#include "models/patch/PatchData.h"
#include "models/patch/PatchResults.h"
#include "models/patch/RuntimeHist.h"
#include "models/patch/StateDisplay.h"
#include "platform/Controls.h"
#include "platform/Messages.h"
#include "platform/Random.h"
#include "platform/ScriptedServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace basetest;

class PatchViewTest : public patchtest::PatchResultsTest {
protected:
    PatchViewTest() : PatchResultsTest(3, QSize(900, 600)) {}
    QAbstractButton* Button(int id) { return static_cast<QAbstractButton*>(GetDlgItem(results.get(), id)); }
    QLineEdit* Edit(int id) { return static_cast<QLineEdit*>(GetDlgItem(results.get(), id)); }
    void TypeLimit(const char* text)
    {
        Edit(CPatchResults::IDC_LIMIT)->setText(QString::fromLatin1(text));
        Edit(CPatchResults::IDC_LIMIT)->setModified(true);
    }
    // Idle steps while the run goes on, at most n.
    void Idle(long n = 100000000)
    {
        while (RunState == RUN_RUNNING && n-- > 0)
            doc.Run().IdleStep();
    }
};

TEST_F(PatchViewTest, StartPauseContinueEndAndClearMoveTheRunAndTheControls)
{
    TypeLimit("100");
    Button(CPatchResults::IDC_FAST)->click();
    EXPECT_EQ(Data().m_bFastMode, 1);
    EXPECT_EQ(Data().m_nOpenLimit, 100);
    Button(CPatchResults::IDC_START)->click();
    EXPECT_EQ(RunState, RUN_RUNNING);
    EXPECT_EQ(Button(CPatchResults::IDC_START)->text(), QStringLiteral("&Pause"));
    EXPECT_TRUE(Button(CPatchResults::IDC_END)->isEnabled());
    EXPECT_FALSE(Button(CPatchResults::IDC_CLEAR)->isEnabled());
    EXPECT_FALSE(Edit(CPatchResults::IDC_LIMIT)->isEnabled());
    EXPECT_FALSE(results->OpenHist()->isEnabled());

    Idle(20);
    Button(CPatchResults::IDC_START)->click();
    EXPECT_EQ(RunState, RUN_PAUSED);
    EXPECT_EQ(Button(CPatchResults::IDC_START)->text(), QStringLiteral("Continue"));
    const long transitions = results->Run().m_nTransitions;
    EXPECT_FALSE(doc.Run().IdleStep());
    EXPECT_EQ(results->Run().m_nTransitions, transitions); // a paused run keeps still
    Button(CPatchResults::IDC_START)->click();
    EXPECT_EQ(RunState, RUN_RUNNING);
    Idle();

    // Ended by itself at the limit.
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(Button(CPatchResults::IDC_START)->text(), QStringLiteral("&Start"));
    EXPECT_FALSE(Button(CPatchResults::IDC_END)->isEnabled());
    EXPECT_TRUE(Button(CPatchResults::IDC_CLEAR)->isEnabled());
    EXPECT_FALSE(Edit(CPatchResults::IDC_LIMIT)->isEnabled());
    EXPECT_TRUE(results->OpenHist()->isEnabled());
    EXPECT_EQ(Edit(CPatchResults::IDC_OPEN_COUNT)->text(), QStringLiteral("100"));
    EXPECT_EQ(Data().m_openDwells.size(), 100u);
    EXPECT_EQ(Edit(CPatchResults::IDC_FRACTION_OPEN)->text(),
              QString::asprintf("%.3f", results->Run().m_dOpenTime / results->Run().m_dElapsed));

    Button(CPatchResults::IDC_CLEAR)->click();
    EXPECT_EQ(RunState, RUN_NONE);
    EXPECT_TRUE(Data().m_openDwells.empty());
    EXPECT_TRUE(Data().m_closedDwells.empty());
    for (int id : {CPatchResults::IDC_OPEN_COUNT, CPatchResults::IDC_ELAPSED, CPatchResults::IDC_FRACTION_OPEN})
        EXPECT_EQ(Edit(id)->text(), QStringLiteral("0"));
    EXPECT_TRUE(Edit(CPatchResults::IDC_LIMIT)->isEnabled());
    EXPECT_FALSE(Button(CPatchResults::IDC_CLEAR)->isEnabled());
    EXPECT_EQ(results->OpenHist()->Count(0) + results->OpenHist()->Count(39), 0);
}

TEST_F(PatchViewTest, EndDuringARunShowsTheStatisticsOfTheCompletedSojourns)
{
    Data().m_bFastMode = 1;
    Button(CPatchResults::IDC_START)->click();
    Idle(301);
    Button(CPatchResults::IDC_END)->click();
    EXPECT_EQ(RunState, RUN_STOPPED);
    const CPatchRun& run = results->Run();
    ASSERT_GT(run.m_nOpenings, 0);
    // Each mean over its own sojourns, whichever level the run was in at the end.
    EXPECT_DOUBLE_EQ(run.m_dMeanOpen, run.m_dOpenSum / double(Data().m_openDwells.size()));
    EXPECT_DOUBLE_EQ(run.m_dMeanClosed, run.m_dClosedSum / double(Data().m_closedDwells.size()));
    EXPECT_EQ(Edit(CPatchResults::IDC_OPEN_COUNT)->text(), QString::number(run.m_nOpenings));
}

TEST_F(PatchViewTest, AFastRunShowsTheCountAtEveryHundredthOpeningOnly)
{
    Data().m_bFastMode = 1;
    Data().m_nOpenLimit = 250;
    Button(CPatchResults::IDC_START)->click();
    while (results->Run().m_nOpenings < 150)
        doc.Run().IdleStep();
    EXPECT_EQ(Edit(CPatchResults::IDC_OPEN_COUNT)->text(), QStringLiteral("100"));
    Idle();
    EXPECT_EQ(Edit(CPatchResults::IDC_OPEN_COUNT)->text(), QStringLiteral("250"));
}

TEST_F(PatchViewTest, AChannelThatNeverOpensEndsItsRunAndSaysSo)
{
    Data().m_nModelType = PatchParams::AGONIST;
    Data().m_agonistConc = 0.0;
    ui.ExpectMessage(QStringLiteral("The channel never opened"));
    Button(CPatchResults::IDC_START)->click();
    Idle(10);
    EXPECT_EQ(RunState, RUN_NONE);
    EXPECT_TRUE(Data().m_closedDwells.empty());
}

TEST_F(PatchViewTest, AnUpdateFromOutsideClearsAndALoadedRunIsOfferedStopped)
{
    Data().m_bFastMode = 1;
    Data().m_nOpenLimit = 100;
    Button(CPatchResults::IDC_START)->click();
    Idle();
    doc.UpdateAllViews(0); // another scheme chosen, say
    EXPECT_EQ(RunState, RUN_NONE);
    EXPECT_TRUE(Data().m_openDwells.empty());

    // A file's lists: kept, binned, counted, and the run stopped.
    Data().m_openDwells = {0.5, 1.5, 100.0};
    Data().m_closedDwells = {4.0, 2.0, 3.0};
    doc.UpdateAllViews(1);
    EXPECT_EQ(RunState, RUN_STOPPED);
    EXPECT_EQ(Data().m_openDwells.size(), 3u);
    EXPECT_EQ(Edit(CPatchResults::IDC_OPEN_COUNT)->text(), QStringLiteral("3"));
    EXPECT_EQ(Edit(CPatchResults::IDC_ELAPSED)->text(), QStringLiteral("111"));
    EXPECT_EQ(results->OpenHist()->Count(5), 1);  // 0.5 ms of 4 ms in 40 bins
    EXPECT_EQ(results->OpenHist()->Count(15), 1); // 1.5 ms
    EXPECT_EQ(results->OpenHist()->Count(39), 1); // beyond the range
    EXPECT_DOUBLE_EQ(results->Run().m_dMeanClosed, 3.0);
}

TEST_F(PatchViewTest, TheCartoonOfTheSchemeIsTheOneShown)
{
    for (int type : {3, 0, 2}) {
        Data().m_nModelType = type;
        doc.UpdateAllViews(2);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(results->Cartoon(i)->isVisible(), i == type) << type << " " << i;
    }
}

// An animated run draws the state display, the cartoon and the bars as it goes.
TEST_F(PatchViewTest, AnAnimatedRunDrawsItsDisplaysAndRecordsWhatAFastRunDoes)
{
    Data().m_nModelType = PatchParams::AGONIST;
    Data().m_nOpenLimit = 100;
    RandomEngine().seed(9);
    Button(CPatchResults::IDC_START)->click();
    Idle();
    const std::vector<double> animated = Data().m_openDwells;
    EXPECT_GT(results->StateDisplay()->m_nColumn, 0);
    EXPECT_EQ(results->Cartoon(1)->State(), results->Run().m_nCurrentState);

    Button(CPatchResults::IDC_CLEAR)->click();
    Button(CPatchResults::IDC_FAST)->click();
    RandomEngine().seed(9);
    Button(CPatchResults::IDC_START)->click();
    Idle();
    EXPECT_EQ(Data().m_openDwells, animated);
}

// ---- Live histogram ----

class RuntimeHistTest : public BaseTest {
protected:
    RuntimeHistTest()
    {
        hist.resize(300, 200);
        hist.Bind(&ceiling, &range, &dwells);
        hist.show();
    }
    std::int32_t ceiling = 150;
    float range = 4.0f;
    std::vector<double> dwells;
    CRuntimeHist hist;
};

TEST_F(RuntimeHistTest, BinsByTruncationWithTheLastBinTakingEverythingBeyond)
{
    EXPECT_EQ(hist.BinOf(0.0), 0);
    EXPECT_EQ(hist.BinOf(0.0999), 0);
    EXPECT_EQ(hist.BinOf(0.125), 1);
    EXPECT_EQ(hist.BinOf(3.85), 38);
    EXPECT_EQ(hist.BinOf(3.95), 39);
    EXPECT_EQ(hist.BinOf(4.0), 39);
    EXPECT_EQ(hist.BinOf(1e9), 39);
}

TEST_F(RuntimeHistTest, TheValueThatReachesTheCeilingDoublesItAndRedrawsTheWhole)
{
    hist.Reset(true);
    hist.grab();
    for (int i = 0; i < 149; ++i)
        hist.AddValue(1.0);
    EXPECT_EQ(ceiling, 150);
    hist.AddValue(1.0);
    EXPECT_EQ(ceiling, 300);
    EXPECT_EQ(static_cast<QLineEdit*>(GetDlgItem(&hist, CRuntimeHist::IDC_CEILING))->text(), QStringLiteral("300"));
    const long whole = hist.m_nWholeDraws;
    hist.grab();
    EXPECT_GT(hist.m_nWholeDraws, whole);
    EXPECT_EQ(hist.Count(10), 150);
}

TEST_F(RuntimeHistTest, ABarIsDrawnAloneAndOnlyWhenBarsAreOn)
{
    hist.Reset(true);
    hist.grab();
    const long whole = hist.m_nWholeDraws;
    hist.AddValue(2.0); // bin 20
    EXPECT_EQ(hist.m_nWholeDraws, whole);
    const QImage drawn = hist.grab().toImage();
    const double w = double(hist.m_nPlotRight - CRuntimeHist::kPlotLeft) / 40;
    const int x = int(std::lround(20 * w)) + CRuntimeHist::kPlotLeft + 1;
    EXPECT_EQ(drawn.pixelColor(x, hist.m_nPlotBottom - 1), QColor(0, 128, 128));

    hist.Reset(false);
    hist.AddValue(2.0);
    EXPECT_EQ(hist.Count(20), 1);
    EXPECT_EQ(hist.grab().toImage().pixelColor(x, hist.m_nPlotBottom - 1), QColor(Qt::white));
}

TEST_F(RuntimeHistTest, ANewRangeBinsTheListAgainAndOneWithin1e7DoesNot)
{
    dwells = {1.0, 3.0, 7.0};
    hist.Rebin();
    EXPECT_EQ(hist.Count(39), 1);
    auto* edit = static_cast<QLineEdit*>(GetDlgItem(&hist, CRuntimeHist::IDC_RANGE));
    edit->setText(QStringLiteral("8"));
    edit->setModified(true);
    SendMessage(&hist, WM_USER + 14, 0, CRuntimeHist::IDC_RANGE);
    EXPECT_EQ(range, 8.0f);
    EXPECT_EQ(hist.Count(5), 1);  // 1 ms of 8 in 40 bins
    EXPECT_EQ(hist.Count(15), 1); // 3 ms
    EXPECT_EQ(hist.Count(35), 1); // 7 ms
    dwells.push_back(0.0);
    edit->setText(QStringLiteral("8.00000001"));
    edit->setModified(true);
    SendMessage(&hist, WM_USER + 14, 0, CRuntimeHist::IDC_RANGE);
    EXPECT_EQ(hist.Count(0), 0); // not binned again
    // Out of the edit's range: refused, the range kept.
    ui.ExpectMessage(QStringLiteral("Please enter a number between 1 and 9999."));
    edit->setText(QStringLiteral("0.5"));
    edit->setModified(true);
    SendMessage(&hist, WM_USER + 14, 0, CRuntimeHist::IDC_RANGE);
    EXPECT_EQ(range, 8.0f);
}

// ---- State display ----

TEST(StateDisplay, PlotsOneRasterColumnPerSampleAndWrapsEvery30Ms)
{
    ScriptedUi ui;
    CPatchData d;
    d.m_dSampleInterval = 1.0; // 30 samples a screen
    CStateDisplay display(5, 70, 20, 25);
    display.SetData(&d);
    display.m_bVisible = 1;
    display.resize(370, 225);
    display.show();
    display.grab();
    EXPECT_EQ(display.SamplesPerScreen(), 30);
    // The plot starts 70 pixels in, or further when the row labels need more room.
    const int left = display.PlotLeft();
    EXPECT_GE(left, 70);
    EXPECT_DOUBLE_EQ(display.PixelsPerSample(), (350.0 - left) / 30.0);
    // h = 200: shut at 54, open at 25; levels from 196 up in steps of (200 - 54 - 8) / 5.
    EXPECT_EQ(display.ConductanceY(false), 54);
    EXPECT_EQ(display.ConductanceY(true), 25);
    EXPECT_EQ(display.LevelY(0), 196);
    EXPECT_EQ(display.LevelY(1), 196 - 28);
    display.PlotState(1, 1);
    display.PlotState(0, 0);
    // The samples are in the picture, not yet on the screen (a repaint would lose them).
    CDC& dc = *display.Backing().LiveDC();
    // Sample 0: state 2 between levels 1 and 2 at the plot's left; sample 1: state 1 a
    // sample's width further.
    const int second = left + int(std::lround(display.PixelsPerSample()));
    EXPECT_EQ(dc.GetPixel(left, (display.LevelY(1) + display.LevelY(2)) / 2), RGB(128, 128, 0));
    EXPECT_EQ(dc.GetPixel(left, (display.LevelY(0) + display.LevelY(1)) / 2), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(second, (display.LevelY(0) + display.LevelY(1)) / 2), RGB(128, 128, 0));
    EXPECT_EQ(dc.GetPixel(left + 4, 25), RGB(255, 0, 0)); // open during sample 0
    for (int i = 0; i < 28; ++i)
        display.PlotState(0, 0);
    EXPECT_EQ(display.m_nColumn, 30);
    display.PlotState(0, 0); // a new screen
    EXPECT_EQ(display.m_nColumn, 1);

    // The general scheme with its graph switched off keeps still.
    d.m_nModelType = PatchParams::GENERAL;
    d.m_showFlags[PatchParams::SHOW_GENERAL_GRAPH] = 0;
    display.PlotState(3, 1);
    EXPECT_EQ(display.m_nColumn, 1);
}

// The row labels of every scheme lie whole left of the plot, even in a large font: none
// loses its first letters to the window's edge.
TEST(StateDisplay, TheRowLabelsFitLeftOfThePlotInAnyFont)
{
    ScriptedUi ui;
    const QFont before = QApplication::font();
    QFont large = before;
    large.setPixelSize(18);
    QApplication::setFont(large);
    for (int type : {PatchParams::SIMPLE, PatchParams::AGONIST, PatchParams::ANTAGONIST, PatchParams::GENERAL}) {
        SCOPED_TRACE(type);
        CPatchData d;
        d.m_nModelType = type;
        CStateDisplay display(5, 70, 20, 25);
        display.SetData(&d);
        display.m_bVisible = 1;
        display.resize(400, 225);
        const QImage picture = display.grab().toImage();
        int leftmostInk = picture.width();
        for (int y = display.LevelY(3); y < display.LevelY(0); ++y)
            for (int x = 0; x < display.PlotLeft() - 3; ++x)
                if (picture.pixel(x, y) != qRgb(255, 255, 255))
                    leftmostInk = std::min(leftmostInk, x);
        EXPECT_GE(leftmostInk, 1);                      // nothing cut at the edge
        EXPECT_LT(leftmostInk, display.PlotLeft() - 6); // and the labels are there
    }
    QApplication::setFont(before);
}

// ---- Cartoons ----

QColor At(const CCartoonWnd& c, double x, double y)
{
    return c.Picture().pixelColor(int(x * c.width() / 72.0), int(y * c.height() / 60.0));
}

// The pixels in which an incremental picture differs from the whole picture of its state.
int Differences(CCartoonWnd& incremental, CCartoonWnd& whole)
{
    whole.Invalidate();
    whole.grab(); // the whole cartoon, from its stored state
    int n = 0;
    for (int y = 0; y < incremental.height(); ++y)
        for (int x = 0; x < incremental.width(); ++x)
            n += incremental.Picture().pixel(x, y) != whole.Picture().pixel(x, y) ? 1 : 0;
    return n;
}

TEST(ChannelCartoons, TheSimpleCartoonOpensAndShutsItsGateDrawingOnlyTheChange)
{
    CSimpleCart a;
    CSimpleCart b;
    for (CSimpleCart* c : {&a, &b})
        c->resize(288, 240);
    a.grab();
    EXPECT_EQ(At(a, 34, 32.5), QColor(0, 128, 0)); // the gate shut
    EXPECT_EQ(At(a, 22, 32.5), QColor(Qt::white));
    const long whole = a.m_nWholeDraws;
    a.DrawState(1);
    EXPECT_EQ(a.m_nWholeDraws, whole);
    EXPECT_EQ(At(a, 22, 32.5), QColor(0, 128, 0)); // the gate open
    EXPECT_EQ(At(a, 36, 40), QColor(Qt::black));   // and the ions flow
    b.DrawState(1);
    EXPECT_LT(Differences(a, b), 288 * 240 / 100);
    a.DrawState(0);
    EXPECT_EQ(At(a, 36, 40), QColor(Qt::white));
    EXPECT_EQ(At(a, 34, 32.5), QColor(0, 128, 0));
}

TEST(ChannelCartoons, TheLigandCartoonsDrawEveryStateOfTheirScheme)
{
    CAgonistCart agonist;
    CAgonistCart agonistWhole;
    for (CAgonistCart* c : {&agonist, &agonistWhole})
        c->resize(288, 240);
    agonist.grab();
    for (int state : {1, 2, 1, 0, 1}) {
        agonist.DrawState(state);
        agonistWhole.DrawState(state);
        EXPECT_LT(Differences(agonist, agonistWhole), 288 * 240 / 50) << state;
        EXPECT_EQ(agonist.State(), state);
        EXPECT_EQ(At(agonist, 36, 40) == QColor(Qt::black), state == 2) << state;
    }
    EXPECT_EQ(agonist.LigandPosition(), QPoint(16, 25)); // bound
    agonist.DrawBinding(false);
    const QPoint free = agonist.LigandPosition();
    EXPECT_TRUE(free.x() >= 0 && free.x() <= 64 && free.y() >= 0 && free.y() <= 7);

    CAntagonistCart antagonist;
    antagonist.resize(288, 240);
    antagonist.grab();
    antagonist.DrawState(1);
    EXPECT_EQ(At(antagonist, 36, 40), QColor(Qt::black));
    antagonist.DrawState(2); // blocked: no flow, the blocker in the pore
    EXPECT_EQ(antagonist.LigandPosition(), QPoint(27, 19));
    EXPECT_EQ(At(antagonist, 36, 50), QColor(Qt::white));
}

TEST(ChannelCartoons, TheGeneralCartoonShowsItsTransitionsAndRingsTheCurrentState)
{
    CPatchData d;
    d.m_generalRates[10] = 0.0; // no 3 to 4
    CGeneralCart c;
    c.SetData(&d);
    c.resize(288, 240);
    c.grab();
    // Beside the centres, where no transition's line runs.
    EXPECT_EQ(At(c, 35, 13), QColor(0, 0, 255));   // state 1 shut: solid
    EXPECT_EQ(At(c, 60, 25), QColor(0, 0, 255));   // state 2 shut
    EXPECT_EQ(At(c, 12.5, 25), QColor(Qt::white)); // state 5 open: hollow
    // The arrowhead of 4 to 3 on the line between them, none of 3 to 4 (rate 0).
    EXPECT_EQ(At(c, 42.5, 44), QColor(Qt::black));
    EXPECT_EQ(At(c, 30, 44), QColor(Qt::white));
    EXPECT_EQ(At(c, 36, 11), QColor(255, 0, 0)); // the ring round state 1
    c.DrawState(2);
    EXPECT_EQ(At(c, 58, 41), QColor(255, 0, 0));
    EXPECT_EQ(At(c, 36, 11), QColor(Qt::white));
    d.m_showFlags[PatchParams::SHOW_GENERAL_CARTOON] = 0;
    c.DrawState(0);
    EXPECT_EQ(c.State(), 2); // switched off: changes ignored
}

} // namespace
