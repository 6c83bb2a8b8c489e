// The mouse: border resizing and its capture range, double-click fitting, selecting by
// clicking and dragging with auto-scroll, the right button and the wheel.
#include "GridTestSupport.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

// Columns of 60 and rows of 20 pixels, one heading row and column: the line between
// heading columns 1 and 2 lies at x = 120.
struct MouseGrid : GridFixture {
    // With the default sizes the data cells are rows 1 to 29 and columns 1 to 7, the ends that the
    // heading clicks are checked against.
    explicit MouseGrid(int rows = 30, int cols = 8) : GridFixture(rows, cols, 1, 1)
    {
        FillText();
        Show();
    }
    QWidget* View() const { return grid->viewport(); }
};

} // namespace

TEST(GridMouse, PressTwoPixelsRightOfAColumnLineResizesTheLeftColumn)
{
    MouseGrid g;
    // Two pixels past the line is still within the capture range, and the column to the left of
    // the line is the one resized.
    Press(g.View(), QPoint(122, 10));
    EXPECT_EQ(g.grid->GetMouseMode(), CSheetCtrl::MOUSE_SIZING_COL);
    DragTo(g.View(), QPoint(140, 10));
    Release(g.View(), QPoint(140, 10));
    // The width is measured from the column's left edge at x = 60 to the release point, 140 - 60 =
    // 80. Adding the 18 pixels dragged to the old width would give 78.
    EXPECT_EQ(g.grid->GetColumnWidth(1), 80);
    EXPECT_EQ(g.grid->GetColumnWidth(2), 60);
}

TEST(GridMouse, PressThreePixelsRightOfTheLineDoesNotResize)
{
    MouseGrid g;
    // One pixel further than the capture range reaches, so this is an ordinary press on heading
    // column 2.
    Press(g.View(), QPoint(123, 10));
    EXPECT_NE(g.grid->GetMouseMode(), CSheetCtrl::MOUSE_SIZING_COL);
    DragTo(g.View(), QPoint(160, 10));
    Release(g.View(), QPoint(160, 10));
    EXPECT_EQ(g.grid->GetColumnWidth(1), 60);
    EXPECT_EQ(g.grid->GetColumnWidth(2), 60);
}

TEST(GridMouse, PressJustLeftOfTheLineResizesThatColumn)
{
    MouseGrid g;
    Press(g.View(), QPoint(118, 10));
    EXPECT_EQ(g.grid->GetMouseMode(), CSheetCtrl::MOUSE_SIZING_COL);
    DragTo(g.View(), QPoint(100, 10));
    Release(g.View(), QPoint(100, 10));
    // Again counted from the left edge: 100 - 60 = 40.
    EXPECT_EQ(g.grid->GetColumnWidth(1), 40);
}

TEST(GridMouse, LeftEdgeOfColumnZeroAndTopOfRowZeroAreNoBorders)
{
    MouseGrid g;
    // One pixel from the edge would be near enough for a border, but no column lies to its left
    // and, below, no row lies above row 0.
    Press(g.View(), QPoint(1, 10));
    EXPECT_NE(g.grid->GetMouseMode(), CSheetCtrl::MOUSE_SIZING_COL);
    Release(g.View(), QPoint(1, 10));
    Press(g.View(), QPoint(10, 1));
    EXPECT_NE(g.grid->GetMouseMode(), CSheetCtrl::MOUSE_SIZING_ROW);
    Release(g.View(), QPoint(10, 1));
}

TEST(GridMouse, RowBorderInTheHeadingColumnResizesTheRowAbove)
{
    MouseGrid g;
    // Rows 0 to 2 end at y = 60, so y = 61 catches the border under row 2.
    Press(g.View(), QPoint(30, 61));
    EXPECT_EQ(g.grid->GetMouseMode(), CSheetCtrl::MOUSE_SIZING_ROW);
    DragTo(g.View(), QPoint(30, 75));
    Release(g.View(), QPoint(30, 75));
    // Row 2 starts at y = 40, and 75 - 40 = 35.
    EXPECT_EQ(g.grid->GetRowHeight(2), 35);
}

TEST(GridMouse, ResizeReleasedWithoutMovingKeepsTheWidth)
{
    MouseGrid g;
    Press(g.View(), QPoint(121, 10));
    ASSERT_EQ(g.grid->GetMouseMode(), CSheetCtrl::MOUSE_SIZING_COL);
    Release(g.View(), QPoint(121, 10));
    // The press was a pixel off the line, and 121 - 60 would give 61. Without a move the old width
    // has to stay.
    EXPECT_EQ(g.grid->GetColumnWidth(1), 60);
}

TEST(GridMouse, ResizeCannotGoLeftOfTheColumnsEdge)
{
    MouseGrid g;
    Press(g.View(), QPoint(121, 10));
    DragTo(g.View(), QPoint(5, 10));
    Release(g.View(), QPoint(5, 10));
    // The release lies left of the column's edge at x = 60. The width stops at 1, because 0 would
    // hide the column.
    EXPECT_EQ(g.grid->GetColumnWidth(1), 1);
}

TEST(GridMouse, DoubleClickOnABorderFitsTheColumnToItsWidestText)
{
    MouseGrid g;
    const QString wide = QStringLiteral("A rather long measurement name");
    // The long text is in a data cell while the double click is on the heading row, so the fit
    // must look down the whole column.
    g.grid->GetCell(4, 1)->SetText(wide);
    DoubleClick(g.View(), QPoint(121, 10));
    const CSheetCellBase* cell = g.grid->GetCell(4, 1);
    // The text width, the cell's margin on both sides and one pixel more.
    const int expected = QFontMetrics(cell->GetFontObject()).horizontalAdvance(wide) + 2 * int(cell->GetMargin()) + 1;
    EXPECT_EQ(g.grid->GetColumnWidth(1), expected);
}

TEST(GridMouse, DoubleClickFitsHeadingsTooWithTheDefaultStyle)
{
    MouseGrid g;
    const QString heading = QStringLiteral("Time of the second peak (ms)");
    g.grid->GetCell(0, 2)->SetText(heading);
    // Column 2 ends at x = 180, so this point just left of the line picks column 2 and not column
    // 3.
    DoubleClick(g.View(), QPoint(179, 10));
    const CSheetCellBase* cell = g.grid->GetCell(0, 2);
    // As for a data cell, but a heading gets two extra pixels instead of one.
    const int expected =
        QFontMetrics(cell->GetFontObject()).horizontalAdvance(heading) + 2 * int(cell->GetMargin()) + 2;
    EXPECT_EQ(g.grid->GetColumnWidth(2), expected);
}

TEST(GridMouse, ClickFocusesAndSelectsACell)
{
    MouseGrid g;
    // Columns are 60 wide and rows 20 high, so x = 150 falls in column 2 and y = 50 in row 2.
    Click(g.View(), QPoint(150, 50));
    EXPECT_EQ(g.grid->GetFocusCell(), CCellID(2, 2));
    EXPECT_EQ(g.grid->GetSelectedCellRange(), CCellBlock(2, 2, 2, 2));
    ASSERT_EQ(g.parent->presses.size(), 1u);
    EXPECT_EQ(g.parent->presses[0], CCellID(2, 2));
    EXPECT_EQ(g.parent->Count(NM_CLICK), 1);
    // Pending events run before the parent's click counter is read, so a click report waiting in
    // the queue is counted too.
    QCoreApplication::processEvents();
    EXPECT_EQ(g.parent->clicks, 1);
}

TEST(GridMouse, DraggingSelectsTheSpannedCells)
{
    MouseGrid g;
    // The drag runs from cell (1, 1) to cell (3, 3), hence 3 x 3 = 9 cells, and the focus ends
    // under the pointer.
    Press(g.View(), QPoint(70, 30));
    DragTo(g.View(), QPoint(190, 70));
    Release(g.View(), QPoint(190, 70));
    EXPECT_EQ(g.grid->GetSelectedCellRange(), CCellBlock(1, 1, 3, 3));
    EXPECT_EQ(g.grid->GetSelectedCount(), 9);
    EXPECT_EQ(g.grid->GetFocusCell(), CCellID(3, 3));
    EXPECT_FALSE(g.grid->IsAutoScrolling());
}

TEST(GridMouse, ShiftClickExtendsAndCtrlClickTogglesACell)
{
    MouseGrid g;
    Click(g.View(), QPoint(70, 30));
    Click(g.View(), QPoint(130, 50), Qt::ShiftModifier);
    EXPECT_EQ(g.grid->GetSelectedCellRange(), CCellBlock(1, 1, 2, 2));
    // The Shift click has selected four cells; Ctrl on one of them takes out just that cell and
    // leaves three.
    Click(g.View(), QPoint(70, 30), Qt::ControlModifier);
    EXPECT_FALSE(g.grid->IsCellSelected(1, 1));
    EXPECT_EQ(g.grid->GetSelectedCount(), 3);
}

TEST(GridMouse, ClickingAHeadingSelectsTheColumnOrRow)
{
    MouseGrid g;
    Click(g.View(), QPoint(130, 10));
    EXPECT_EQ(g.grid->GetSelectedCellRange(), CCellBlock(1, 2, 29, 2));
    Click(g.View(), QPoint(30, 50));
    EXPECT_EQ(g.grid->GetSelectedCellRange(), CCellBlock(2, 1, 2, 7));
    // The corner cell heads both rows and columns, so clicking it selects all the data cells.
    Click(g.View(), QPoint(30, 10));
    EXPECT_EQ(g.grid->GetSelectedCellRange(), CCellBlock(1, 1, 29, 7));
}

TEST(GridMouse, DraggingBelowTheViewScrollsAndExtends)
{
    MouseGrid g(60, 8);
    Press(g.View(), QPoint(70, 30));
    ASSERT_TRUE(g.grid->IsAutoScrolling());
    const int bottom = g.grid->GetClientRect().bottom;
    // The pointer first goes to just inside the bottom edge and then beyond it, as a real drag
    // would.
    DragTo(g.View(), QPoint(70, bottom - 3));
    DragTo(g.View(), QPoint(70, bottom + 30));
    // The timer handler is called by hand, so the test neither waits nor depends on real time.
    for (int tick = 0; tick < 10; ++tick)
        g.grid->OnTimer(CSheetCtrl::AUTOSCROLL_TIMER);
    EXPECT_GT(g.grid->GetScrollPos(Qt::Vertical), 0);
    const CCellBlock range = g.grid->GetSelectedCellRange();
    EXPECT_EQ(range.minRow, 1);
    // At 20 pixels a row, 300 pixels hold at most 15 rows, so passing row 20 shows that the
    // selection grew with the scrolling.
    EXPECT_GT(range.maxRow, 20);
    // The selection reaches the cell at the bottom edge, the focus row or the one below it.
    EXPECT_GE(range.maxRow, g.grid->GetFocusCell().row);
    EXPECT_LE(range.maxRow, g.grid->GetFocusCell().row + 1);
    Release(g.View(), QPoint(70, bottom + 30));
    EXPECT_FALSE(g.grid->IsAutoScrolling());
}

TEST(GridMouse, RightClickFocusesTheCellAndTellsTheParent)
{
    MouseGrid g(5, 4);
    SendMouse(g.View(), QEvent::MouseButtonPress, QPoint(130, 70), Qt::RightButton, Qt::RightButton);
    SendMouse(g.View(), QEvent::MouseButtonRelease, QPoint(130, 70), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(g.grid->GetFocusCell(), CCellID(3, 2));
    ASSERT_FALSE(g.parent->notes.empty());
    EXPECT_EQ(g.parent->notes.back().code, NM_RCLICK);
    // The 5 x 4 grid covers 240 x 100 pixels, so this point lies beyond the cells and is reported
    // as row -1.
    SendMouse(g.View(), QEvent::MouseButtonRelease, QPoint(300, 200), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(g.parent->notes.back().row, -1);
}

TEST(GridMouse, WheelNotchScrollsThreeLines)
{
    MouseGrid g(100, 4);
    // A notch is 120 units and a negative delta scrolls down: two notches of three 20-pixel lines
    // make 120. The notch back up leaves 60.
    g.grid->OnMouseWheel(-240);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.grid->GetScrollPos(Qt::Vertical), 6 * 20);
    g.grid->OnMouseWheel(120);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.grid->GetScrollPos(Qt::Vertical), 3 * 20);
}

TEST(GridMouse, ListModeSelectsWholeRows)
{
    MouseGrid g;
    g.grid->SetListMode(TRUE);
    Press(g.View(), QPoint(130, 50));
    DragTo(g.View(), QPoint(130, 90));
    Release(g.View(), QPoint(130, 90));
    // The drag stays in column 2 from row 2 to row 4, but list mode widens it to columns 1 to 7.
    EXPECT_EQ(g.grid->GetSelectedCellRange(), CCellBlock(2, 1, 4, 7));
    EXPECT_EQ(g.grid->GetSelectedCount(), 3 * 7);
}
