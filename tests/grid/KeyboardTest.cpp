// Focus, selection and the keyboard, driven with key presses on the shown grid.
#include "GridTestSupport.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// 20 rows x 20 columns of 60 x 20 pixels, one heading row and column, in 400 x 300:
// about five data columns and thirteen data rows show at once.
struct KeyGrid : GridFixture {
    // The counts include the heading row and column, so the data cells run from (1, 1) to (19,
    // 19).
    KeyGrid() : GridFixture(20, 20, 1, 1)
    {
        FillText();
        Show();
    }
    // Clicks the cell, as a user starts keyboard work.
    void Focus(int row, int col)
    {
        // Scrolling comes first because the click below needs the cell on screen. Each call may
        // therefore change the scroll position, which matters to tests that read it afterwards.
        grid->EnsureVisible(row, col);
        CRect rect;
        // ASSERT macros return from the enclosing function, so this one has to be void. A failure
        // here ends Focus, not the test that called it.
        ASSERT_TRUE(grid->GetCellRect(row, col, &rect));
        Click(Viewport(), QPoint(rect.left + 5, rect.top + 5));
        ASSERT_EQ(grid->GetFocusCell(), CCellID(row, col));
    }
    // Reads the focus straight after the key press, so the grid must have handled the key by the
    // time Key returns.
    CCellID FocusAfter(Qt::Key key, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        Key(grid, key, keys);
        return grid->GetFocusCell();
    }
};

} // namespace

TEST(GridKeyboard, ArrowsMoveTheFocusAndStopAtTheEdges)
{
    KeyGrid g;
    g.Focus(5, 5);
    struct Step {
        Qt::Key key;
        CCellID expected;
    };
    // The four steps walk a square from (5, 5) back to (5, 5). Each starts where the one before
    // ended, so their order matters.
    for (const Step& s : {Step{Qt::Key_Down, {6, 5}}, Step{Qt::Key_Right, {6, 6}}, Step{Qt::Key_Up, {5, 6}},
                          Step{Qt::Key_Left, {5, 5}}})
        EXPECT_EQ(g.FocusAfter(s.key), s.expected);
    g.Focus(1, 1);
    // The click in Focus may leave notes of its own; clearing them makes the check below cover the
    // two blocked arrows alone.
    g.parent->notes.clear();
    EXPECT_EQ(g.FocusAfter(Qt::Key_Up), CCellID(1, 1));
    EXPECT_EQ(g.FocusAfter(Qt::Key_Left), CCellID(1, 1));
    EXPECT_TRUE(g.parent->notes.empty());
    g.Focus(19, 19);
    EXPECT_EQ(g.FocusAfter(Qt::Key_Down), CCellID(19, 19));
    EXPECT_EQ(g.FocusAfter(Qt::Key_Right), CCellID(19, 19));
}

TEST(GridKeyboard, ArrowsSkipHiddenRowsAndColumns)
{
    KeyGrid g;
    // A height or width of 0 hides the row or column while its index stays in use.
    g.grid->SetRowHeight(6, 0);
    g.grid->SetColumnWidth(7, 0);
    // The start touches both hidden lines: Down must jump from row 5 to 7, Right from column 6 to
    // 8, and Up from row 7 back to 5.
    g.Focus(5, 6);
    EXPECT_EQ(g.FocusAfter(Qt::Key_Down), CCellID(7, 6));
    EXPECT_EQ(g.FocusAfter(Qt::Key_Right), CCellID(7, 8));
    EXPECT_EQ(g.FocusAfter(Qt::Key_Up), CCellID(5, 8));
}

TEST(GridKeyboard, TabWrapsToTheNextRowAndScrollsToTheFarLeft)
{
    KeyGrid g;
    g.Focus(3, 19);
    // Column 19 is far to the right, so the view must have scrolled. Without this, the check for
    // position 0 after the Tab would prove nothing.
    ASSERT_GT(g.grid->GetScrollPos(Qt::Horizontal), 0);
    EXPECT_EQ(g.FocusAfter(Qt::Key_Tab), CCellID(4, 1));
    EXPECT_EQ(g.grid->GetScrollPos(Qt::Horizontal), 0);
    EXPECT_TRUE(g.grid->IsCellVisible(4, 1));
}

TEST(GridKeyboard, ShiftTabWrapsBackToTheLastColumnAndScrollsToTheFarRight)
{
    KeyGrid g;
    g.Focus(4, 1);
    // Qt reports Shift+Tab as Key_Backtab, not as Key_Tab with a modifier.
    EXPECT_EQ(g.FocusAfter(Qt::Key_Backtab, Qt::ShiftModifier), CCellID(3, 19));
    EXPECT_TRUE(g.grid->IsCellVisible(3, 19));
    // Five whole data columns fit beside the heading, so at the far right the first one shown is
    // 15 and the last is 19.
    EXPECT_EQ(g.grid->GetTopleftNonFixedCell().col, 20 - 5);
}

TEST(GridKeyboard, TabOnTheLastCellKeepsTheFocus)
{
    KeyGrid g;
    g.Focus(19, 19);
    // There is no cell after (19, 19), and Tab does not wrap round to the first one.
    EXPECT_EQ(g.FocusAfter(Qt::Key_Tab), CCellID(19, 19));
}

TEST(GridKeyboard, TabWithEveryRowBelowHiddenKeepsTheFocus)
{
    KeyGrid g;
    // Hides rows 11 to 19, which makes row 10 the last one that can take the focus. The search for
    // a next row finds none and must not settle on a hidden one.
    for (int row = 11; row < 20; ++row)
        g.grid->SetRowHeight(row, 0);
    g.Focus(10, 19);
    EXPECT_EQ(g.FocusAfter(Qt::Key_Tab), CCellID(10, 19));
}

TEST(GridKeyboard, PageDownAtTheEndGoesToTheLastRow)
{
    KeyGrid g;
    g.Focus(2, 2);
    // How far a page goes depends on the height of the view, so only the bounds are checked: past
    // row 2, yet short of the last row.
    const CCellID first = g.FocusAfter(Qt::Key_PageDown);
    EXPECT_GT(first.row, 2);
    EXPECT_LT(first.row, 19);
    // The view cannot move further: the focus goes to the last row.
    g.Focus(17, 2);
    g.grid->OnVScroll(SB_BOTTOM);
    EXPECT_EQ(g.FocusAfter(Qt::Key_PageDown), CCellID(19, 2));
    // The same rule at the other end: with the view at the top, Page Up goes to row 1, the first
    // data row, and not to heading row 0.
    g.grid->OnVScroll(SB_TOP);
    g.Focus(2, 2);
    EXPECT_EQ(g.FocusAfter(Qt::Key_PageUp), CCellID(1, 2));
}

TEST(GridKeyboard, CtrlHomeAndCtrlEnd)
{
    KeyGrid g;
    g.Focus(7, 7);
    EXPECT_EQ(g.FocusAfter(Qt::Key_End, Qt::ControlModifier), CCellID(19, 19));
    EXPECT_TRUE(g.grid->IsCellVisible(19, 19));
    CRect rect;
    ASSERT_TRUE(g.grid->GetCellRect(19, 19, &rect));
    // The bottom edge of the last cell must lie inside the client area, so a row cut off at the
    // bottom would fail.
    EXPECT_LE(rect.bottom, g.grid->GetClientRect().bottom);
    EXPECT_EQ(g.FocusAfter(Qt::Key_Home, Qt::ControlModifier), CCellID(1, 1));
    EXPECT_EQ(g.grid->GetScrollPos(Qt::Vertical), 0);
    EXPECT_EQ(g.grid->GetScrollPos(Qt::Horizontal), 0);
    g.Focus(7, 7);
    // Without Ctrl, End and Home stay in row 7 and change just the column.
    EXPECT_EQ(g.FocusAfter(Qt::Key_End), CCellID(7, 19));
    EXPECT_EQ(g.FocusAfter(Qt::Key_Home), CCellID(7, 1));
}

TEST(GridKeyboard, PlainArrowCollapsesTheSelectionAndShiftExtendsIt)
{
    KeyGrid g;
    g.Focus(2, 2);
    Key(g.grid, Qt::Key_Down, Qt::ShiftModifier);
    Key(g.grid, Qt::Key_Down, Qt::ShiftModifier);
    Key(g.grid, Qt::Key_Right, Qt::ShiftModifier);
    // The selection is anchored at (2, 2). Two steps down and one right give rows 2 to 4 and
    // columns 2 to 3, which is 3 x 2 = 6 cells.
    EXPECT_EQ(g.grid->GetSelectedCellRange(), CCellBlock(2, 2, 4, 3));
    EXPECT_EQ(g.grid->GetSelectedCount(), 6);
    // The plain arrow moves on from the focus at (4, 3), not from the anchor, and so ends at (5,
    // 3).
    Key(g.grid, Qt::Key_Down);
    EXPECT_EQ(g.grid->GetSelectedCellRange(), CCellBlock(5, 3, 5, 3));
    EXPECT_EQ(g.grid->GetSelectedCount(), 1);
}

TEST(GridKeyboard, MovingTellsTheParentBeforeAndAfter)
{
    KeyGrid g;
    g.Focus(2, 2);
    g.parent->notes.clear();
    Key(g.grid, Qt::Key_Down);
    // One key press gives exactly two notes, first the change to come and then the change made;
    // the second carries the new row.
    ASSERT_EQ(g.parent->notes.size(), 2u);
    EXPECT_EQ(g.parent->notes[0].code, LVN_ITEMCHANGING);
    EXPECT_EQ(g.parent->notes[1].code, LVN_ITEMCHANGED);
    EXPECT_EQ(g.parent->notes[1].row, 3);
}

TEST(GridKeyboard, CtrlASelectsEveryDataCell)
{
    KeyGrid g;
    g.Focus(2, 2);
    Key(g.grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(g.grid->GetSelectedCellRange(), CCellBlock(1, 1, 19, 19));
    // Row 0 and column 0 are headings and stay out of the selection, which leaves 19 x 19 = 361
    // cells.
    EXPECT_EQ(g.grid->GetSelectedCount(), 19 * 19);
}

TEST(GridKeyboard, DeleteEmptiesTheSelectedCells)
{
    KeyGrid g;
    g.Focus(2, 2);
    // Extends the selection to (2, 2) and (2, 3) and moves the focus to (2, 3), where it stays
    // after the Delete.
    Key(g.grid, Qt::Key_Right, Qt::ShiftModifier);
    Key(g.grid, Qt::Key_Delete);
    EXPECT_TRUE(g.grid->GetItemText(2, 2).isEmpty());
    EXPECT_TRUE(g.grid->GetItemText(2, 3).isEmpty());
    EXPECT_EQ(g.grid->GetItemText(2, 4), QStringLiteral("r2c4"));
    EXPECT_EQ(g.grid->GetFocusCell(), CCellID(2, 3));
}

TEST(GridKeyboard, QuitFocusOnTabMovesToTheNextControl)
{
    KeyGrid g;
    auto* next = new QLineEdit(g.parent.get());
    next->setGeometry(0, 310, 100, 20);
    // A child added to a parent that is already shown stays hidden until it is shown itself, and
    // Tab passes over hidden widgets.
    next->show();
    g.grid->SetQuitFocusOnTab(TRUE);
    g.grid->setFocus();
    g.Focus(3, 3);
    Key(g.grid, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(g.grid->GetFocusCell(), CCellID(3, 3));
    // The line edit holds the keyboard focus now, so the grid needs it back before the next key.
    // Shift+Tab still moves inside the grid in this mode.
    g.grid->setFocus();
    EXPECT_EQ(g.FocusAfter(Qt::Key_Backtab, Qt::ShiftModifier), CCellID(3, 2));
}

TEST(GridFocus, FocusIsClampedOutOfTheHeadings)
{
    // With two heading rows and one heading column the first data cell is (2, 1), so a focus asked
    // for at (0, 0) moves there.
    GridFixture f(5, 5, 2, 1);
    f.grid->SetFocusCell(0, 0);
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID(2, 1));
    EXPECT_TRUE(f.grid->GetCell(2, 1)->IsFocused());
    f.grid->SetFocusCell(-1, -1);
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID());
    // The focus is known both to the grid and to the cell's own state, and clearing it must reset
    // the two together.
    EXPECT_FALSE(f.grid->GetCell(2, 1)->IsFocused());
}

TEST(GridSelection, NegativeOrPastTheEndRangesSelectNothing)
{
    GridFixture f(6, 6, 1, 1);
    f.grid->SetSelectedRange(2, 2, 3, 3);
    ASSERT_EQ(f.grid->GetSelectedCount(), 4);
    // The valid indices are 0 to 5, so 6 is one past the end. The last range is reversed, with its
    // minimum above its maximum.
    for (CCellBlock range : {CCellBlock(-1, 2, 3, 3), CCellBlock(2, 2, 3, -4), CCellBlock(2, 2, 6, 3),
                             CCellBlock(2, 2, 3, 6), CCellBlock(4, 4, 2, 2)}) {
        // Selecting a good 2 x 2 block before each case shows that a bad range clears the old
        // selection instead of being ignored.
        f.grid->SetSelectedRange(2, 2, 3, 3);
        f.grid->SetSelectedRange(range);
        EXPECT_EQ(f.grid->GetSelectedCount(), 0)
            << range.minRow << "," << range.minCol << "," << range.maxRow << "," << range.maxCol;
        EXPECT_FALSE(f.grid->GetCell(2, 2)->IsSelected());
    }
}

TEST(GridSelection, RangeStartingInTheHeadingsIsMovedOutOfThem)
{
    GridFixture f(6, 6, 1, 1);
    f.grid->SetSelectedRange(0, 0, 2, 2);
    EXPECT_EQ(f.grid->GetSelectedCellRange(), CCellBlock(1, 1, 2, 2));
}

TEST(GridSelection, DeselectingKeepsCellsOutsideTheRange)
{
    GridFixture f(6, 6, 1, 1);
    f.grid->SetSelectedRange(1, 1, 4, 4);
    f.grid->SetSelectedRange(2, 2, 3, 3, FALSE, FALSE);
    // The 4 x 4 block has 16 cells, and taking out the inner 2 x 2 leaves 12.
    EXPECT_EQ(f.grid->GetSelectedCount(), 12);
    EXPECT_FALSE(f.grid->IsCellSelected(2, 2));
    EXPECT_TRUE(f.grid->IsCellSelected(1, 1));
}

TEST(GridSelection, ReadOnlyCellsAndLockedGridsIgnoreCut)
{
    GridFixture f(4, 4, 1, 1);
    f.FillText();
    // The flag is added to the state already there, so the cell's other state bits are kept.
    f.grid->SetItemState(2, 2, f.grid->GetItemState(2, 2) | CELL_READONLY);
    f.grid->SetSelectedRange(1, 1, 2, 2);
    f.grid->CutSelectedText();
    EXPECT_EQ(f.grid->GetItemText(2, 2), QStringLiteral("r2c2"));
    EXPECT_TRUE(f.grid->GetItemText(1, 1).isEmpty());
    // The first cut emptied this cell, so it needs new text before the locked grid can show that
    // it keeps it.
    f.grid->SetItemText(1, 1, QStringLiteral("kept"));
    f.grid->SetEditable(FALSE);
    f.grid->SetSelectedRange(1, 1, 2, 2);
    f.grid->CutSelectedText();
    EXPECT_EQ(f.grid->GetItemText(1, 1), QStringLiteral("kept"));
}
