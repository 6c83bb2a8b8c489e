// The scope view's time window and axis gain: paging, the window edits, gain, shift and
// the drag-box zoom, as tables of cases.
#include "ScopeViewFixture.h"

#include "controls/EditEnter.h"
#include "controls/OneValueDlgs.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

using namespace scopetest;
using namespace viewtest;

namespace {

class ScopeTimeBaseTest : public ScopeViewTest {
protected:
    void SetWindow(double start, double end)
    {
        Data().m_dWindowStart = start;
        Data().m_dWindowEnd = end;
        view.WriteControls();
    }
    std::pair<double, double> Window() { return {Data().m_dWindowStart, Data().m_dWindowEnd}; }

    // Types into one of the window edits and leaves it, as the user would.
    void Type(int id, const QString& text)
    {
        auto* edit = static_cast<QLineEdit*>(Item(id));
        edit->setText(text);
        edit->setModified(true);
        emit edit->editingFinished();
    }
};

TEST_F(ScopeTimeBaseTest, PagingCommands)
{
    struct Case {
        UINT command;
        double start, end, recorded;
        double newStart, newEnd;
    };
    const Case cases[] = {
        {CScopeView::ID_GO_TO_START, 30, 40, 100, 0, 10},
        {CScopeView::ID_PAGE_EARLIER, 3, 13, 100, 0, 10},
        {CScopeView::ID_PAGE_EARLIER, 30, 40, 100, 20, 30},
        {CScopeView::ID_PART_PAGE_EARLIER, 30, 40, 100, 27.5, 37.5},
        {CScopeView::ID_PART_PAGE_EARLIER, 1, 11, 100, 0, 10},
        {CScopeView::ID_PART_PAGE_LATER, 30, 40, 100, 32.5, 42.5},
        {CScopeView::ID_PAGE_LATER, 95, 105, 100, 105, 115}, // no upper limit
        {CScopeView::ID_GO_TO_END, 0, 10, 100, 90, 100},
        {CScopeView::ID_GO_TO_END, 20, 30, 6, 0, 10}, // a short recording
        {CScopeView::ID_GO_TO_END, 20, 30, 0, 0, 10}, // nothing recorded
        {CScopeView::ID_SHOW_ALL, 20, 30, 64, 0, 64},
        {CScopeView::ID_SHOW_ALL, 20, 30, 0, 20, 30}, // nothing recorded: the window stays
        {CScopeView::ID_COMPRESS, 20, 30, 100, 20, 40},
        {CScopeView::ID_EXPAND, 20, 30, 100, 20, 25},
    };
    RunState = RUN_STOPPED;
    for (const Case& c : cases) {
        SetWindow(c.start, c.end);
        Data().m_dRecordedEnd = c.recorded;
        EXPECT_TRUE(StateOf(view, c.command).enabled) << c.command;
        view.OnCmdMsg(c.command, nullptr);
        EXPECT_DOUBLE_EQ(Data().m_dWindowStart, c.newStart) << c.command << " from " << c.start;
        EXPECT_DOUBLE_EQ(Data().m_dWindowEnd, c.newEnd) << c.command << " from " << c.start;
        view.repaint(); // the position bar of any recording, none included
    }
    // While a run goes on the window stays; compress and expand wait too.
    RunState = RUN_RUNNING;
    EXPECT_FALSE(StateOf(view, CScopeView::ID_PAGE_LATER).enabled);
    EXPECT_FALSE(StateOf(view, CScopeView::ID_EXPAND).enabled);
    RunState = RUN_NONE;
    EXPECT_FALSE(StateOf(view, CScopeView::ID_GO_TO_START).enabled);
    EXPECT_TRUE(StateOf(view, CScopeView::ID_COMPRESS).enabled);
}

TEST_F(ScopeTimeBaseTest, TypedWindowEndsKeepTheWidthWhenTheyCross)
{
    RunState = RUN_STOPPED;
    struct Case {
        int edit;
        const char* text;
        double start, end;
    };
    const Case cases[] = {
        {CScopeView::IDC_WINDOW_END, "15", 5, 15},    {CScopeView::IDC_WINDOW_START, "40", 40, 50},
        {CScopeView::IDC_WINDOW_END, "50", 20, 50},   {CScopeView::IDC_WINDOW_END, "5", 0, 5},
        {CScopeView::IDC_WINDOW_START, "25", 25, 30},
    };
    for (const Case& c : cases) {
        SetWindow(20, 30);
        Type(c.edit, QString::fromLatin1(c.text));
        EXPECT_EQ(Window(), std::make_pair(c.start, c.end)) << c.edit << " " << c.text;
    }
    EXPECT_EQ(static_cast<QLineEdit*>(Item(CScopeView::IDC_WINDOW_END))->text(), QStringLiteral("30.0"));
    EXPECT_EQ(static_cast<QLabel*>(Item(CScopeView::IDC_WINDOW_MID))->text(), QStringLiteral("27.5 ms"));
}

TEST_F(ScopeTimeBaseTest, AnEndTypedWhileIdleSetsTheSweepDuration)
{
    RunState = RUN_NONE;
    Type(CScopeView::IDC_WINDOW_END, QStringLiteral("35"));
    EXPECT_DOUBLE_EQ(Data().m_dSweepDuration, 35.0);
}

TEST_F(ScopeTimeBaseTest, RefusedValuesKeepTheWindow)
{
    RunState = RUN_STOPPED;
    SetWindow(20, 30);
    ui.ExpectMessage(QStringLiteral("Please enter a number between 0.1 and 1e+06."));
    Type(CScopeView::IDC_WINDOW_END, QStringLiteral("0.01"));
    EXPECT_EQ(Window(), std::make_pair(20.0, 30.0));
    EXPECT_EQ(static_cast<QLineEdit*>(Item(CScopeView::IDC_WINDOW_END))->text(), QStringLiteral("30.0"));

    ui.ExpectMessage(QStringLiteral("Please enter a number between 0 and 1e+06."));
    Type(CScopeView::IDC_WINDOW_START, QStringLiteral("abc"));
    EXPECT_EQ(Window(), std::make_pair(20.0, 30.0));

    // A window of no width cannot keep its width: refused, not drawn over nothing.
    SetWindow(20, 20);
    ui.ExpectMessage(QStringLiteral("The end of the displayed time must be later than its start."));
    Type(CScopeView::IDC_WINDOW_START, QStringLiteral("25"));
    EXPECT_EQ(Window(), std::make_pair(20.0, 20.0));
}

TEST_F(ScopeTimeBaseTest, GainAndShiftOfTheSelectedAxes)
{
    CVertAxis& axis = Data().m_axes[0];
    axis.m_bHighlighted = 1;
    axis.SetRange(100, 0);
    struct Case {
        UINT command;
        double bottom, top;
    };
    const Case cases[] = {
        {CScopeView::ID_GAIN_UP, 10, 90},
        {CScopeView::ID_GAIN_DOWN, 2, 98},
        {CScopeView::ID_SHIFT_UP, -17.2, 78.8},
        {CScopeView::ID_SHIFT_DOWN, 2, 98},
    };
    for (const Case& c : cases) {
        view.GainStep(int(c.command == CScopeView::ID_GAIN_UP     ? 0
                          : c.command == CScopeView::ID_GAIN_DOWN ? 1
                          : c.command == CScopeView::ID_SHIFT_UP  ? 2
                                                                  : 3),
                      false);
        EXPECT_NEAR(axis.m_dBottom, c.bottom, 1e-9) << c.command;
        EXPECT_NEAR(axis.m_dTop, c.top, 1e-9) << c.command;
        EXPECT_NEAR(axis.m_dPixelsPerUnit, double(axis.m_nBottomPixel - axis.m_nTopPixel) / (c.top - c.bottom), 1e-9);
    }
    // The other axis was not selected.
    EXPECT_DOUBLE_EQ(Data().m_axes[1].m_dTop, 30.0);
}

TEST_F(ScopeTimeBaseTest, WithoutASelectedAxisGainAsksForOneUnlessCtrlIsHeld)
{
    ui.ExpectMessage(QStringLiteral("You must select at least one vertical axis (by clicking on it) before you can "
                                    "change the gain or position with a toolbar button."));
    view.GainStep(0, false);
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONINFORMATION));
    EXPECT_DOUBLE_EQ(Data().m_axes[0].m_dTop, 30.0);

    view.GainStep(0, true);
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(Data().m_axes[i].m_dTop, 27.0);
        EXPECT_DOUBLE_EQ(Data().m_axes[i].m_dBottom, 3.0);
    }
    // A hidden axis is never changed.
    Data().m_axes[1].m_bVisible = 0;
    view.GainStep(1, true);
    EXPECT_DOUBLE_EQ(Data().m_axes[1].m_dTop, 27.0);
}

TEST_F(ScopeTimeBaseTest, ADragBoxZoomChangesOnlyTheFirstTraceHit)
{
    Data().m_dSweepDuration = Data().m_dWindowEnd = 1.0;
    RunSweep();
    // Traces 0 and 1 (on axes 0 and 1) both pass between values 1 and 9 of their axes;
    // with the two axes over the same rows, a band over values 8 .. 2 passes both traces
    // and finds trace 0 first.
    CVertAxis& a0 = Data().m_axes[0];
    Data().m_axes[1].GetWindow()->setGeometry(a0.GetWindow()->geometry());
    ASSERT_EQ(Data().m_axes[1].ValueToPixel(5.0f), a0.ValueToPixel(5.0f));
    const int yTop = a0.ValueToPixel(8.0f) + view.m_rcFrame.top;
    const int yBottom = a0.ValueToPixel(2.0f) + view.m_rcFrame.top;
    const int x = view.m_rcFrame.left + 200;
    PostMouse(&view, QEvent::MouseButtonPress, {x, yTop});
    PostMouse(&view, QEvent::MouseMove, {x, yBottom});
    PostMouse(&view, QEvent::MouseButtonRelease, {x, yBottom});
    RunState = RUN_STOPPED;
    ASSERT_TRUE(StateOf(view, CScopeView::ID_ZOOM_BOX).enabled);
    view.OnCmdMsg(CScopeView::ID_ZOOM_BOX, nullptr);
    EXPECT_NEAR(a0.m_dTop, 8.0, 0.2);
    EXPECT_NEAR(a0.m_dBottom, 2.0, 0.2);
    EXPECT_DOUBLE_EQ(Data().m_axes[1].m_dTop, 30.0);
    EXPECT_DOUBLE_EQ(Data().m_axes[1].m_dBottom, 0.0);
    EXPECT_EQ(services.statusTexts[1], QString()); // the prompt is gone again
}

TEST_F(ScopeTimeBaseTest, DraggingThePositionBarOutlinesWhereItGoesAndAppliesOnRelease)
{
    Data().m_dSweepDuration = Data().m_dWindowEnd = 1.0;
    RunSweep();
    ASSERT_EQ(RunState, RUN_STOPPED);
    SetWindow(0.0, 0.5); // the bar covers the left half of the frame
    const CRect frame = view.m_rcFrame;
    CRect bar = view.m_rcPositionBar; // its rows; the window gives its columns
    bar.left = frame.left;
    bar.right = frame.left + frame.Width() / 2;
    const int y = (bar.top + bar.bottom) / 2;
    // Pixels of one column of the bar that a drag's outline has changed.
    auto changedInColumn = [&](const QImage& before, const QImage& after, int x) {
        int changed = 0;
        for (int row = bar.top; row < bar.bottom; ++row)
            changed += before.pixel(x, row) != after.pixel(x, row);
        return changed;
    };
    const int shift = 40;
    const QImage before = view.grab().toImage();
    Press(&view, QPoint(bar.left + 60, y));
    QMouseEvent move(QEvent::MouseMove, QPointF(bar.left + 60 + shift, y), QPointF(), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &move);
    const QImage dragging = view.grab().toImage();
    EXPECT_GT(changedInColumn(before, dragging, bar.left + shift), 2); // the outline's left side
    EXPECT_EQ(Window(), std::make_pair(0.0, 0.5));                     // nothing applied yet

    PostMouse(&view, QEvent::MouseButtonRelease, {bar.left + 60 + shift, y});
    QCoreApplication::processEvents();
    const double width = frame.Width();
    EXPECT_NEAR(Data().m_dWindowStart, shift / width, 1e-9);
    EXPECT_NEAR(Data().m_dWindowEnd, shift / width + 0.5, 1e-9);

    // Escape takes a drag back: nothing moves and the outline goes.
    SetWindow(0.0, 0.5);
    const QImage still = view.grab().toImage();
    Press(&view, QPoint(bar.left + 60, y));
    QCoreApplication::sendEvent(&view, &move);
    QTest::keyClick(&view, Qt::Key_Escape);
    PostMouse(&view, QEvent::MouseButtonRelease, {bar.left + 60 + shift, y});
    QCoreApplication::processEvents();
    EXPECT_EQ(Window(), std::make_pair(0.0, 0.5));
    EXPECT_EQ(changedInColumn(still, view.grab().toImage(), bar.left + shift), 0);
}

TEST_F(ScopeTimeBaseTest, APositionBarForAWindowPastTheRecordingEndsAtTheFrameAndIsDraggedFromThere)
{
    Data().m_dSweepDuration = Data().m_dWindowEnd = 1.0;
    RunSweep();
    ASSERT_EQ(RunState, RUN_STOPPED);
    ASSERT_DOUBLE_EQ(Data().m_dRecordedEnd, 1.0);
    const CRect frame = view.m_rcFrame;
    const CRect rows = view.m_rcPositionBar;
    const int y = (rows.top + rows.bottom) / 2;
    SetWindow(0.0, 0.25);
    const QImage inside = view.grab().toImage();
    SetWindow(0.5, 2.0); // the recording's second half, and as long again after it
    const QImage past = view.grab().toImage();
    const QRgb fill = qRgb(248, 248, 248);
    EXPECT_EQ(past.pixel(frame.left + frame.Width() / 2 + 3, y), fill);
    EXPECT_EQ(past.pixel(frame.right - 2, y), fill);
    // Right of the frame, the strip is as it was: no part of the bar is left there.
    for (int x = frame.right + 1; x < inside.width(); ++x)
        for (int row = rows.top; row < rows.bottom; ++row)
            ASSERT_EQ(past.pixel(x, row), inside.pixel(x, row)) << x << "," << row;

    // Its right end, at the frame's edge, is where a press takes that end.
    const int to = frame.left + 3 * frame.Width() / 4;
    Press(&view, QPoint(frame.right - 1, y));
    PostMouse(&view, QEvent::MouseButtonRelease, {to, y});
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(Data().m_dWindowStart, 0.5);
    EXPECT_NEAR(Data().m_dWindowEnd, (to - frame.left + 2) / double(frame.Width()), 1e-9);
}

TEST_F(ScopeTimeBaseTest, TheMidLabelShowsItsWholeNumberCentredUnderTheFrame)
{
    auto* mid = static_cast<QLabel*>(Item(CScopeView::IDC_WINDOW_MID));
    SetWindow(0.0, 5.0);
    view.UpdateTimeAxisLabels();
    ASSERT_EQ(mid->text(), QStringLiteral("2.5 ms"));
    const int shortWidth = mid->width();
    // As precise as the edits beside it, which read 0.0 and 8.3.
    SetWindow(0.0003, 8.34);
    view.UpdateTimeAxisLabels();
    EXPECT_EQ(mid->text(), QStringLiteral("4.2 ms"));
    SetWindow(0.0, 999999.0);
    view.UpdateTimeAxisLabels();
    ASSERT_EQ(mid->text(), QStringLiteral("499999.5 ms"));
    EXPECT_GE(mid->width(), mid->fontMetrics().horizontalAdvance(mid->text()));
    const int centre = (view.m_rcFrame.left + view.m_rcFrame.right) / 2;
    EXPECT_NEAR(mid->geometry().center().x(), centre, 1);
    SetWindow(0.0, 5.0);
    view.UpdateTimeAxisLabels();
    EXPECT_EQ(mid->width(), shortWidth);
    Data().m_nTimeUnitFactor = 1000;
    SetWindow(0.0, 5.0);
    view.UpdateTimeAxisLabels();
    EXPECT_EQ(mid->text(), QStringLiteral("0.0025 s"));
}

// A long window shows all its digits: the edits grow from the frame's edges.
TEST_F(ScopeTimeBaseTest, TheTimeEditsHoldTheirWholeText)
{
    auto* start = static_cast<QLineEdit*>(Item(CScopeView::IDC_WINDOW_START));
    auto* end = static_cast<QLineEdit*>(Item(CScopeView::IDC_WINDOW_END));
    const int left = start->x();
    const int right = end->geometry().right();
    SetWindow(12345.0, 20000.0);
    view.WriteControls();
    ASSERT_EQ(end->text(), QStringLiteral("20000.0"));
    for (QLineEdit* edit : {start, end}) {
        SCOPED_TRACE(edit->text().toStdString());
        // Every character drawn: from the first character to past the last the cursor moves
        // the whole text's width, which it would not if the edit scrolled its text.
        edit->setCursorPosition(0);
        const int first = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        edit->setCursorPosition(int(edit->text().size()));
        const int last = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        EXPECT_NEAR(last - first, edit->fontMetrics().horizontalAdvance(edit->text()), 1);
        EXPECT_GE(first, 0);
        EXPECT_LE(last, edit->width());
    }
    EXPECT_EQ(start->x(), left);
    EXPECT_EQ(end->geometry().right(), right);
}

TEST_F(ScopeTimeBaseTest, ViewportDurationSetsTheWidth)
{
    SetWindow(20, 30);
    ui.ScriptDialog([](CDialog& d) {
        auto& dlg = dynamic_cast<CSettlingTime&>(d);
        EXPECT_DOUBLE_EQ(dlg.m_dValue, 10.0);
        dlg.m_dValue = 4.0;
        return IDOK;
    });
    view.OnCmdMsg(CScopeView::ID_VIEWPORT, nullptr);
    EXPECT_EQ(Window(), std::make_pair(20.0, 24.0));
}

} // namespace
