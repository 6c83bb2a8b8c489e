// The scope's cursors and readouts: the mouse-position readout, the measurement rows at
// the red and blue cursors, deleting and coupling cursors, the keys, and the items the
// right-click menu offers.
#include "ScopeViewFixture.h"

#include "platform/CFormat.h"
#include "scope/DatumLine.h"
#include "views/MeasureWindow.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

using namespace scopetest;
using namespace viewtest;

namespace {

// Gathers what the cursor tests share: hand-made results, a known time scale and readers for the
// cursor lists and the menu. The tests mostly put the state straight into the view or its data,
// act through OnCmdMsg, events or direct calls, and then check the lists, the readout texts or the
// command states.
class ScopeCursorsTest : public ScopeViewTest {
protected:
    // A window of ms per pixel over the frame, from 0.
    void SetMsPerPixel(double ms)
    {
        Data().m_dWindowStart = 0.0;
        // The window spans the frame's width exactly, so a point n pixels right of the frame's
        // left edge stands for n * ms. With 0.02, pixel 500 is 10 ms. The frame must already have
        // its size when this runs.
        Data().m_dWindowEnd = ms * view.m_rcFrame.Width();
    }

    // Two traces over two sweeps of 1001 samples: Vm = k / 100 + sweep, I = (sweep + 1) / 4
    // but 7 at sample 1000. The run has stopped.
    void Record()
    {
        CScopeData& d = Data();
        d.m_nTraceCount = 2;
        for (int s = 0; s < 2; ++s) {
            // The second trace is flat within a sweep, at 0.25 in the first and 0.5 in the second,
            // so a value read from the wrong sweep shows up at once.
            CDatTrace::Sweep vm(1001), current(1001, (s + 1) * 0.25f);
            for (int k = 0; k < 1001; ++k)
                vm[size_t(k)] = float(k) / 100.0f + float(s);
            // Only the last sample differs, so a cursor at 10 ms that read one sample too early
            // would give 0.25 or 0.5 instead of 7.
            current[1000] = 7.0f;
            d.Trace(0)->m_sweeps.push_back(vm);
            d.Trace(1)->m_sweeps.push_back(current);
        }
        // No run takes place here, so the sweep count is set by hand to match the sweeps pushed
        // above. It has to be set before the sweep controls are refreshed from it.
        view.m_nCompletedSweeps = 2;
        RunState = RUN_STOPPED;
        view.UpdateSweepControls();
        SetMsPerPixel(0.02);
    }

    // A measurement cursor whose line lies at client x.
    void AddMeasureCursor(int lineX, COLORREF colour)
    {
        auto cursor = std::make_unique<CMeasureCursor>();
        cursor->colour = colour;
        // The line is drawn 3 pixels right of the stored position, hence the subtraction. The
        // datum line tests add the same 3 when they compare x or y with a line.
        cursor->SetPos(lineX - 3, view.m_rcFrame.top);
        view.m_measureCursors.Add(std::move(cursor));
    }

    // Both accessors return the live list by reference, so a test sees the effect of a command
    // without fetching the list again.
    CAddInList& Vert() { return Data().m_vertDatumLines; }
    CAddInList& Horz() { return Data().m_horzDatumLines; }

    // Builds the right-click menu as a list of texts, with "-" for a separator, so that a test can
    // compare contents and order in one step.
    QStringList MenuTexts(CPoint at)
    {
        // The menu builders take no point as an argument. They work from m_ptClick, so it must be
        // set before the first of them runs.
        view.m_ptClick = at;
        QMenu menu;
        bool any = view.AddCopyMenuItems(&menu, false);
        // The flag tells each group whether items already stand above it, which decides on a
        // separator. The call must stay left of the ||, since with the operands swapped a true
        // flag would skip the call and its items would be missing.
        any = view.AddCursorMenuItems(&menu, any) || any;
        any = view.AddAnnotationMenuItems(&menu, any) || any;
        view.AddImageMenuItems(&menu, any);
        QStringList texts;
        for (QAction* action : menu.actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }

    // A point well within the frame. The tests step 40 pixels away from it to miss a line and 2
    // pixels to hit one.
    CPoint Inside() const { return CPoint(view.m_rcFrame.left + 100, view.m_rcFrame.top + 20); }
};

TEST_F(ScopeCursorsTest, TheReadoutOfAPointGivesTimeAndValueOnTheAxisThere)
{
    CVertAxis& axis = Data().m_axes[0];
    axis.m_strCaption = QStringLiteral("Voltage (mV)");
    // One unit per pixel: the pixel rows of the axis span bottom..top exactly.
    axis.m_dBottom = -100.0;
    // The range in units is made equal to the axis height in pixels, which gives a scale of 1. A
    // row 35 pixels above the bottom then reads -100 + 35 = -65. The scale is stored, so it must
    // be recalculated after the ends change.
    axis.m_dTop = -100.0 + (axis.m_nBottomPixel - axis.m_nTopPixel);
    axis.RecalcPixelsPerUnit();
    ASSERT_DOUBLE_EQ(axis.m_dPixelsPerUnit, 1.0);
    SetMsPerPixel(0.1);
    const int x = view.m_rcFrame.left + 125;                      // 12.5 ms
    const int y = axis.m_rcWindow.top + axis.m_nBottomPixel - 35; // 35 units above -100
    // The last argument picks the form: 0 gives the text for the status pane, 1 the tab-separated
    // line with six decimals for the time and a line end, as used for the clipboard.
    EXPECT_EQ(view.BuildReadoutText(x, y, 0), QStringLiteral("t (ms): 12.500, Voltage (mV): -65.000"));
    EXPECT_EQ(view.BuildReadoutText(x, y, 1), QStringLiteral("t (ms)\t12.500000\tVoltage (mV)\t-65.000\r\n"));

    // Seconds divide by 1000; outside the frame the window's ends.
    Data().m_nTimeUnitFactor = 1000;
    // 12.5 ms is 0.0125 s, which three decimals show as 0.013.
    EXPECT_EQ(view.FormatCursorTime(x, 0), QStringLiteral("t (s): 0.013"));
    EXPECT_EQ(view.FormatCursorTime(view.m_rcFrame.right + 5, 1), FormatC("t (s)\t%lf", Data().m_dWindowEnd / 1000));
    EXPECT_EQ(view.FormatCursorTime(0, 0), QStringLiteral("t (s): 0.000"));

    // A mouse move over the frame shows the readout in pane 1; outside it clears the pane.
    Data().m_nTimeUnitFactor = 1;
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), QPointF(view.mapToGlobal(QPoint(x, y))), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the pane can be checked on the next line
    // without running the event loop.
    QCoreApplication::sendEvent(&view, &move);
    EXPECT_EQ(services.statusTexts[1], QStringLiteral("t (ms): 12.500, Voltage (mV): -65.000"));
    QMouseEvent away(QEvent::MouseMove, QPointF(2, 2), QPointF(view.mapToGlobal(QPoint(2, 2))), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &away);
    EXPECT_EQ(services.statusTexts[1], QString());
    // Leaving the view straight from the frame clears it too.
    QCoreApplication::sendEvent(&view, &move);
    // Makes sure the pane holds text again. Without this, the check after the leave event would
    // pass even if leaving did nothing.
    ASSERT_FALSE(services.statusTexts[1].isEmpty());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    EXPECT_EQ(services.statusTexts[1], QString());

    // The tab form goes to the clipboard from the right-click point.
    view.m_ptClick = CPoint(x, y);
    view.OnCmdMsg(CScopeView::ID_COPY_MOUSE_VALUES, nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("t (ms)\t12.500000\tVoltage (mV)\t-65.000\r\n"));
}

TEST_F(ScopeCursorsTest, OneRowPerSweepAtTheRedCursor)
{
    Record();
    // At 0.02 ms per pixel, 500 pixels are 10 ms. The first trace there reads 1000 / 100 = 10,
    // plus 1 in the second sweep.
    AddMeasureCursor(view.m_rcFrame.left + 500, RGB(255, 0, 0)); // 10 ms, sample 1000
    const std::vector<QStringList> rows = view.GetMeasurements();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (QStringList{"1", "10.000000", "10", "7"}));
    EXPECT_EQ(rows[1], (QStringList{"2", "10.000000", "11", "7"}));
    EXPECT_EQ(view.GetMeasureHeadings(), (QStringList{"Sweep", "t (ms)", "", ""}));
}

TEST_F(ScopeCursorsTest, RedBlueAndTheirDifferencePerSweep)
{
    Record();
    AddMeasureCursor(view.m_rcFrame.left + 500, RGB(255, 0, 0)); // 10 ms
    AddMeasureCursor(view.m_rcFrame.left + 25, RGB(0, 0, 255));  // 0.5 ms, sample 50
    const std::vector<QStringList> rows = view.GetMeasurements();
    // Each sweep gives three rows in the order red, blue, red minus blue. At sample 50 the first
    // trace reads 0.5 and 1.5, so its difference stays 9.5 as the sweep's offset cancels out. The
    // second trace gives 7 - 0.25 = 6.75 and 7 - 0.5 = 6.5.
    const std::vector<QStringList> expected = {
        {"1 red", "10.000000", "10", "7"},         {"1 blue", "0.500000", "0.5", "0.25"},
        {"1 red-blue", "9.500000", "9.5", "6.75"}, {"2 red", "10.000000", "11", "7"},
        {"2 blue", "0.500000", "1.5", "0.5"},      {"2 red-blue", "9.500000", "9.5", "6.5"},
    };
    EXPECT_EQ(rows, expected);

    // The second sweep highlighted: its three rows only.
    view.SelectSweep(1);
    // Sweeps are selected by an index from 0 but labelled from 1, so index 1 gives the rows marked
    // "2".
    const std::vector<QStringList> second = view.GetMeasurements();
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0][0], QStringLiteral("2 red"));
    EXPECT_EQ(second[1][0], QStringLiteral("2 blue"));
    EXPECT_EQ(second[2][0], QStringLiteral("2 red-blue"));

    // Differences only.
    view.SelectSweep(-1);
    // Selecting -1 above lifts the highlight, so both sweeps count again. The differences-only
    // flag belongs to the measure window, which therefore has to be opened before the flag can be
    // set.
    view.OnMeasure();
    ASSERT_NE(view.MeasureWindow(), nullptr);
    view.MeasureWindow()->m_bDifferencesOnly = 1;
    const std::vector<QStringList> differences = view.GetMeasurements();
    ASSERT_EQ(differences.size(), 2u);
    EXPECT_EQ(differences[0], expected[2]);
    EXPECT_EQ(differences[1], expected[5]);
    view.CloseMeasureWindow();
}

TEST_F(ScopeCursorsTest, NoMeasurementBeforeACompletedSweep)
{
    Record();
    AddMeasureCursor(view.m_rcFrame.left + 500, RGB(255, 0, 0));
    // Record has left two sweeps and a stopped run, and a cursor is in place. The paused state is
    // thus the one thing that differs from the tests that do get rows.
    RunState = RUN_PAUSED;
    // The message is announced before the call that raises it. The refusal then shows as an empty
    // result together with a warning icon.
    ui.ExpectMessage(QStringLiteral("You need at least one completed sweep of data to make a measurement."));
    EXPECT_TRUE(view.GetMeasurements().empty());
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONWARNING));
}

TEST_F(ScopeCursorsTest, DeletingAllVerticalCursorsUncouplesBothKinds)
{
    view.OnCmdMsg(CScopeView::ID_VERT_CURSOR_ADD, nullptr);
    view.OnCmdMsg(CScopeView::ID_HORZ_CURSOR_ADD, nullptr);
    ASSERT_EQ(Vert().GetSize(), 1);
    ASSERT_EQ(Horz().GetSize(), 1);
    // A new cursor lies on the frame's centre, its readout 10 pixels in.
    EXPECT_EQ(Vert().GetAt(0)->x + 3, (view.m_rcFrame.left + view.m_rcFrame.right) / 2);
    EXPECT_EQ(Horz().GetAt(0)->y + 3, (view.m_rcFrame.top + view.m_rcFrame.bottom) / 2);
    EXPECT_EQ(Vert().GetAt(0)->param, 10);
    // This one command couples both kinds, which the two check marks confirm. Deleting the
    // vertical cursors must then clear both flags, although the horizontal cursor stays.
    view.OnCmdMsg(CScopeView::ID_COUPLE_CURSORS, nullptr);
    EXPECT_EQ(StateOf(view, CScopeView::ID_VERT_COUPLE).check, 1);
    EXPECT_EQ(StateOf(view, CScopeView::ID_HORZ_COUPLE).check, 1);
    view.OnCmdMsg(CScopeView::ID_VERT_CURSOR_DELETE_ALL, nullptr);
    EXPECT_TRUE(Vert().IsEmpty());
    EXPECT_EQ(Horz().GetSize(), 1);
    EXPECT_EQ(view.m_bVertCoupled, 0);
    EXPECT_EQ(view.m_bHorzCoupled, 0);
}

TEST_F(ScopeCursorsTest, DeleteCommandsAreGreyedWithoutCursors)
{
    for (UINT id :
         {CScopeView::ID_CURSORS_DELETE_ALL, CScopeView::ID_VERT_CURSOR_DELETE_ALL,
          CScopeView::ID_HORZ_CURSOR_DELETE_ALL, CScopeView::ID_VERT_CURSOR_DELETE, CScopeView::ID_HORZ_CURSOR_DELETE})
        EXPECT_FALSE(StateOf(view, id).enabled) << id;
    // One horizontal cursor is enough to enable deleting all cursors, while the command for
    // vertical ones alone stays grey.
    view.OnCmdMsg(CScopeView::ID_HORZ_CURSOR_ADD, nullptr);
    EXPECT_TRUE(StateOf(view, CScopeView::ID_CURSORS_DELETE_ALL).enabled);
    EXPECT_FALSE(StateOf(view, CScopeView::ID_VERT_CURSOR_DELETE_ALL).enabled);
    view.OnCmdMsg(CScopeView::ID_CURSORS_DELETE_ALL, nullptr);
    EXPECT_TRUE(Horz().IsEmpty());
}

TEST_F(ScopeCursorsTest, CursorsAddedAndDeletedAtTheMousePosition)
{
    view.m_ptClick = Inside();
    view.OnCmdMsg(CScopeView::ID_VERT_CURSOR_ADD_PT, nullptr);
    view.OnCmdMsg(CScopeView::ID_HORZ_CURSOR_ADD_PT, nullptr);
    EXPECT_EQ(Vert().GetAt(0)->x + 3, Inside().x);
    EXPECT_EQ(Horz().GetAt(0)->y + 3, Inside().y);
    // 40 pixels from both lines is out of reach, so the two delete commands must leave the lists
    // as they are.
    view.m_ptClick = CPoint(Inside().x + 40, Inside().y + 40); // neither line
    view.OnCmdMsg(CScopeView::ID_VERT_CURSOR_DEL_PT, nullptr);
    view.OnCmdMsg(CScopeView::ID_HORZ_CURSOR_DEL_PT, nullptr);
    EXPECT_EQ(Vert().GetSize() + Horz().GetSize(), 2);
    // Only the vertical line is within reach here, 2 pixels away. The next point does the reverse,
    // 2 pixels above the horizontal line.
    view.m_ptClick = CPoint(Inside().x + 2, Inside().y + 40);
    view.OnCmdMsg(CScopeView::ID_VERT_CURSOR_DEL_PT, nullptr);
    EXPECT_TRUE(Vert().IsEmpty());
    view.m_ptClick = CPoint(Inside().x + 40, Inside().y - 2);
    view.OnCmdMsg(CScopeView::ID_HORZ_CURSOR_DEL_PT, nullptr);
    EXPECT_TRUE(Horz().IsEmpty());
}

TEST_F(ScopeCursorsTest, ArrowKeysMoveCoupledCursorsTogetherElseTheSelected)
{
    view.AddVertCursor(view.m_rcFrame.left + 50);
    view.AddVertCursor(view.m_rcFrame.left + 150);
    // Selection is set directly instead of by a click. Uncoupled, the right arrow moves just this
    // cursor, by one pixel.
    Vert().GetAt(1)->selected = 1;
    const int x0 = Vert().GetAt(0)->x, x1 = Vert().GetAt(1)->x;
    EXPECT_TRUE(SendKey(&view, Qt::Key_Right));
    EXPECT_EQ(Vert().GetAt(0)->x, x0);
    EXPECT_EQ(Vert().GetAt(1)->x, x1 + 1);
    view.OnCmdMsg(CScopeView::ID_VERT_COUPLE, nullptr);
    EXPECT_TRUE(SendKey(&view, Qt::Key_Left));
    EXPECT_EQ(Vert().GetAt(0)->x, x0 - 1);
    // The second cursor went one pixel right while uncoupled and one left while coupled, so it is
    // back at its start, whereas the first is now one pixel left of its own.
    EXPECT_EQ(Vert().GetAt(1)->x, x1);
    // Coupling applies to moving, not to deleting: the key removes a single cursor.
    EXPECT_TRUE(SendKey(&view, Qt::Key_Delete));
    EXPECT_EQ(Vert().GetSize(), 1);
}

TEST_F(ScopeCursorsTest, ShowTimeAndResetPositionCommands)
{
    view.AddVertCursor(view.m_rcFrame.left + 50);
    // Any value other than 10 would do; it stands for a readout that has been moved, so that the
    // reset has something to undo.
    Vert().GetAt(0)->param = 77;
    view.OnCmdMsg(CScopeView::ID_RESET_TIME_POSITION, nullptr);
    EXPECT_EQ(Vert().GetAt(0)->param, 10);
    EXPECT_EQ(StateOf(view, CScopeView::ID_SHOW_TIME).check, 1);
    view.OnCmdMsg(CScopeView::ID_SHOW_TIME, nullptr);
    EXPECT_EQ(ShowTimeFlag, 0);
    EXPECT_EQ(StateOf(view, CScopeView::ID_SHOW_TIME).check, 0);
    Data().m_nDisplayMode = 2;
    EXPECT_FALSE(StateOf(view, CScopeView::ID_SHOW_VALUE).enabled);
}

TEST_F(ScopeCursorsTest, TheContextMenuOffersWhatThePointAndTheStateAllow)
{
    const CPoint inside = Inside();
    const CPoint outside(2, 2);
    // Outside the frame, no cursors, running: only the annotation and image additions.
    RunState = RUN_RUNNING;
    EXPECT_EQ(MenuTexts(outside), (QStringList{"Add annotation", "-", "Add image"}));
    // Inside, still running: no copy of the results yet.
    EXPECT_EQ(MenuTexts(inside), (QStringList{"Copy values at mouse position", "-", "Add vert cursor",
                                              "Add horz cursor", "-", "Add annotation", "-", "Add image"}));
    RunState = RUN_STOPPED;
    EXPECT_EQ(MenuTexts(inside).mid(0, 3),
              (QStringList{"Copy values at mouse position", "Copy Results as image", "Copy Results as text"}));

    // Two vertical cursors, one under the point: delete it, delete all, couple.
    view.AddVertCursor(inside.x);
    view.AddVertCursor(inside.x + 100);
    QStringList texts = MenuTexts(inside);
    EXPECT_TRUE(texts.contains("Del vert cursor"));
    EXPECT_TRUE(texts.contains("Del all vert cursors"));
    EXPECT_TRUE(texts.contains("Couple cursors"));
    EXPECT_FALSE(texts.contains("Uncouple cursors"));
    EXPECT_FALSE(texts.contains("Del horz cursor"));
    // This point is 40 pixels from the first cursor and 60 from the second, so no single cursor is
    // offered for deletion.
    EXPECT_FALSE(MenuTexts(CPoint(inside.x + 40, inside.y)).contains("Del vert cursor"));
    // The horizontal flag alone is enough to turn the entry into "Uncouple cursors", even though
    // the cursors present are vertical.
    view.m_bHorzCoupled = 1;
    texts = MenuTexts(inside);
    EXPECT_TRUE(texts.contains("Uncouple cursors"));
    EXPECT_FALSE(texts.contains("Couple cursors"));

    // Annotations under the point; locked lists offer nothing.
    Data().m_annotations.Add(Note(inside.x - 5, inside.y - 5));
    texts = MenuTexts(inside);
    EXPECT_TRUE(texts.contains("Edit annotation"));
    EXPECT_TRUE(texts.contains("Del annotation"));
    EXPECT_TRUE(texts.contains("Del all annotation"));
    Data().m_bLockAnnotations = 1;
    Data().m_bLockImages = 1;
    texts = MenuTexts(inside);
    EXPECT_FALSE(texts.contains("Add annotation"));
    EXPECT_FALSE(texts.contains("Add image"));
}

TEST_F(ScopeCursorsTest, DeletingTheOnlySweepLeavesTheSelectorBlank)
{
    Record();
    // One sweep is taken from both traces and the count is lowered to match, so traces, count and
    // controls agree before the sweep is selected.
    Data().Trace(0)->m_sweeps.pop_back();
    Data().Trace(1)->m_sweeps.pop_back();
    view.m_nCompletedSweeps = 1;
    view.UpdateSweepControls();
    view.SelectSweep(0);
    // A click on a disabled button does nothing in Qt, so the test stops here if the selection did
    // not enable it.
    ASSERT_TRUE(Enabled(CScopeView::IDC_DELETE_SWEEP));
    static_cast<QAbstractButton*>(Item(CScopeView::IDC_DELETE_SWEEP))->click();
    EXPECT_EQ(view.m_nCompletedSweeps, 0);
    EXPECT_EQ(Data().Trace(0)->GetSweepCount(), 0);
    EXPECT_EQ(view.SelectedSweep(), -1);
    EXPECT_FALSE(Enabled(CScopeView::IDC_DELETE_SWEEP));
    EXPECT_EQ(static_cast<QLineEdit*>(Item(CScopeView::IDC_SWEEP))->text(), QString());
}

} // namespace

namespace {

// The traces are drawn clipped to the frame; what is drawn after them (cursors, labels)
// gets the whole view back, not a clip shifted by the frame's corner.
TEST_F(ScopeCursorsTest, CursorsReachTheFramesRightAndBottomEdges)
{
    Record();
    view.AddHorzCursor((view.m_rcFrame.top + view.m_rcFrame.bottom) / 2);
    view.AddVertCursor(view.m_rcFrame.right - 20);
    // repaint() paints at once, unlike update(), so the picture read next already holds the
    // cursors.
    view.repaint();
    const QImage& picture = view.Picture();
    const int lineY = (view.m_rcFrame.top + view.m_rcFrame.bottom) / 2;
    // The points lie 3 pixels short of the right and bottom edges, where a wrongly placed clip
    // would cut the lines off and leave the white background.
    EXPECT_NE(At(picture, view.m_rcFrame.right - 3, lineY), RGB(255, 255, 255));
    EXPECT_NE(At(picture, view.m_rcFrame.right - 20, view.m_rcFrame.bottom - 3), RGB(255, 255, 255));
}

} // namespace

namespace {

TEST_F(ScopeCursorsTest, DeleteTakesTheCursorClickedNext)
{
    view.AddVertCursor(view.m_rcFrame.left + 50);
    view.AddVertCursor(view.m_rcFrame.left + 150);
    // A click beside every line deletes nothing.
    PostMouse(&view, QEvent::MouseButtonPress, QPoint(view.m_rcFrame.left + 100, view.m_rcFrame.top + 30));
    // The click was 50 pixels from either line, so no cursor is chosen and the command has nothing
    // to delete.
    view.OnCmdMsg(CScopeView::ID_VERT_CURSOR_DELETE, nullptr);
    EXPECT_EQ(Vert().GetSize(), 2);
    // One pixel beside the second line still counts as a hit. The cursor left over must be the
    // first one, which shows that the click, not the order of adding, decides.
    PostMouse(&view, QEvent::MouseButtonPress, QPoint(view.m_rcFrame.left + 151, view.m_rcFrame.top + 30));
    view.OnCmdMsg(CScopeView::ID_VERT_CURSOR_DELETE, nullptr);
    ASSERT_EQ(Vert().GetSize(), 1);
    EXPECT_EQ(Vert().GetAt(0)->x + 3, view.m_rcFrame.left + 50);
}

} // namespace
