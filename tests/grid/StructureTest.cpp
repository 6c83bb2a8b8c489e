// Shape of the grid: counts, headings, inserting and deleting, bounds, sizes, geometry
// and the scroll bars.
#include "GridTestSupport.h"

#include <QClipboard>
#include <QPalette>
#include <gtest/gtest.h>

// Exercises the grid control through its calls, each test on its own GridFixture built from row
// count, column count, fixed rows and fixed columns. The structural tests change counts, order or
// state and then read cells, focus, selection and sort mark back, since these have to stay
// consistent with one another. The geometry tests count on cells 60 pixels wide and 20 high, so
// expected points and rectangles are plain multiples of these. Where scroll bars or scrolling
// matter, Show comes first, and ResetScrollBars follows a size change unless the test checks that
// the bars update without it.
TEST(GridStructure, CellAccessOutsideTheGridGivesNoCell)
{
    GridFixture f(5, 4, 1, 1);
    EXPECT_NE(f.grid->GetCell(4, 3), nullptr);
    // The first index outside is tried on one axis while the other stays valid, so a bounds check
    // that covers one axis alone fails here.
    for (auto [row, col] : {std::pair{-1, 0}, {0, -1}, {5, 0}, {0, 4}, {5, 4}, {-7, -7}, {1 << 20, 0}})
        EXPECT_EQ(f.grid->GetCell(row, col), nullptr) << row << "," << col;
    EXPECT_FALSE(f.grid->SetItemState(5, 0, CELL_SELECTED));
    EXPECT_EQ(f.grid->GetSelectedCount(), 0);
}

TEST(GridStructure, HeadingCellsCarryTheFixedBits)
{
    GridFixture f(4, 4, 1, 1);
    // The mask keeps three bits. The checks below give 0x10 to a heading of either kind, 0x20 to a
    // heading row and 0x40 to a heading column, so the corner has 0x10 + 0x20 + 0x40 = 0x70.
    EXPECT_EQ(f.grid->GetItemState(0, 0) & 0x70u, 0x70u);
    EXPECT_EQ(f.grid->GetItemState(0, 2) & 0x70u, 0x30u);
    EXPECT_EQ(f.grid->GetItemState(2, 0) & 0x70u, 0x50u);
    EXPECT_EQ(f.grid->GetItemState(2, 2) & 0x70u, 0u);

    // Changing the count has to rewrite the bits of cells that already exist, in both directions:
    // row 1 gains 0x20 here, and at count 0 the old corner loses it and keeps 0x50 from its
    // column.
    f.grid->SetFixedRowCount(2);
    EXPECT_EQ(f.grid->GetItemState(1, 2) & 0x70u, 0x30u);
    EXPECT_EQ(f.grid->GetItemState(1, 0) & 0x70u, 0x70u);
    f.grid->SetFixedRowCount(0);
    EXPECT_EQ(f.grid->GetItemState(0, 2) & 0x70u, 0u);
    EXPECT_EQ(f.grid->GetItemState(0, 0) & 0x70u, 0x50u);
}

TEST(GridStructure, FixedRowCountAboveTheRowCountGrowsTheGrid)
{
    GridFixture f(1, 3, 0, 0);
    // The grid has one row and is asked for two heading rows. It adds a row instead of refusing or
    // clamping, and the assertion guards the cell that is dereferenced below.
    ASSERT_TRUE(f.grid->SetFixedRowCount(2));
    EXPECT_EQ(f.grid->GetRowCount(), 2);
    EXPECT_EQ(f.grid->GetFixedRowCount(), 2);
    EXPECT_TRUE(f.grid->GetCell(1, 1)->IsFixedRow());
}

TEST(GridStructure, RowCountZeroEmptiesTheGridAndClearsTheFocus)
{
    GridFixture f(6, 3, 2, 1);
    f.grid->SetFocusCell(4, 2);
    ASSERT_TRUE(f.grid->SetRowCount(0));
    EXPECT_EQ(f.grid->GetRowCount(), 0);
    // The two heading rows go with the rest, because the fixed count may not exceed the row count.
    EXPECT_EQ(f.grid->GetFixedRowCount(), 0);
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID());
    EXPECT_EQ(f.grid->GetCell(0, 0), nullptr);
}

TEST(GridStructure, DeletingRowsAndColumnsMovesTheFocusAndClearsTheSortMark)
{
    GridFixture f(8, 5, 1, 1);
    f.FillText();
    f.grid->SortItems(2, TRUE);
    ASSERT_EQ(f.grid->GetSortColumn(), 2);
    // Set after the sort, so the positions checked below do not depend on what sorting does to the
    // focus.
    f.grid->SetFocusCell(5, 3);

    // Row 2 lies above the focus, so the focus goes from row 5 to 5 - 1 = 4 and stays on the same
    // cell. That cell's own focus flag must agree with the stored position.
    ASSERT_TRUE(f.grid->DeleteRow(2));
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID(4, 3));
    EXPECT_EQ(f.grid->GetSortColumn(), -1);
    EXPECT_TRUE(f.grid->GetCell(4, 3)->IsFocused());

    // The row deletion cleared the mark, so it is set once more to show that deleting a column
    // clears it too.
    f.grid->SortItems(2, TRUE);
    f.grid->SetFocusCell(4, 3);
    ASSERT_TRUE(f.grid->DeleteColumn(1));
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID(4, 2));
    EXPECT_EQ(f.grid->GetSortColumn(), -1);

    // This removes the focused row itself. The focus is then cleared and does not pass to a
    // neighbour.
    ASSERT_TRUE(f.grid->DeleteRow(4));
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID());
    // Two of the eight rows are gone, which leaves 0 to 5, so row 7 is out of range.
    EXPECT_FALSE(f.grid->DeleteRow(7));
}

TEST(GridStructure, InsertingAColumnMovesTheFocusWithItsCellAndClearsTheSortMark)
{
    GridFixture f(5, 4, 1, 1);
    f.FillText();
    f.grid->SetFocusCell(2, 2);
    f.grid->SortItems(3, TRUE);
    // Set again after the sort, so the move to column 3 comes from the insertion alone. The texts
    // r1c3 to r4c3 are already ascending, so the sort leaves r2c2 in row 2.
    f.grid->SetFocusCell(2, 2);
    ASSERT_EQ(f.grid->InsertColumn(QStringLiteral("User"), DT_CENTER | DT_VCENTER | DT_SINGLELINE, 1), 1);
    EXPECT_EQ(f.grid->GetColumnCount(), 5);
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID(2, 3));
    EXPECT_EQ(f.grid->GetItemText(2, 3), QStringLiteral("r2c2"));
    EXPECT_EQ(f.grid->GetItemText(0, 1), QStringLiteral("User"));
    // The format goes to the data cells of the new column as well as its heading: DT_CENTER 1,
    // DT_VCENTER 4 and DT_SINGLELINE 0x20 add up to 0x25.
    EXPECT_EQ(f.grid->GetCell(3, 1)->GetFormat(), 0x25u);
    EXPECT_EQ(f.grid->GetSortColumn(), -1);
}

TEST(GridStructure, InsertColumnRefusesPositionsAmongHeadingsOrPastTheEnd)
{
    GridFixture f(3, 3, 1, 1);
    // With one heading column and three columns in all, positions 1 to 3 are valid. A position of
    // -1 is refused and does not mean append.
    for (int position : {-1, 0, 4, 100})
        EXPECT_EQ(f.grid->InsertColumn(QStringLiteral("x"), DT_LEFT, position), -1) << position;
    EXPECT_EQ(f.grid->GetColumnCount(), 3);
    EXPECT_EQ(f.grid->InsertColumn(QStringLiteral("end"), DT_LEFT, 3), 3);
    EXPECT_EQ(f.grid->GetItemText(0, 3), QStringLiteral("end"));
}

TEST(GridStructure, AppendedRowTakesItsHeadingsHeight)
{
    GridFixture f(1, 2, 1, 0);
    const int empty = f.grid->InsertRow(QString());
    EXPECT_EQ(empty, 1);
    // An empty heading has no text to measure, so the height comes from the default cell for
    // heading rows.
    EXPECT_EQ(f.grid->GetRowHeight(empty), f.grid->GetDefaultCell(TRUE, FALSE)->GetHeight());
    const int named = f.grid->InsertRow(QStringLiteral("Peak"));
    const CSheetCellBase* cell = f.grid->GetCell(named, 0);
    EXPECT_EQ(cell->GetText(), QStringLiteral("Peak"));
    const int margin = int(cell->GetMargin());
    // The height is one line of the cell's font with the margin above and below it; a font height
    // of 16 and a margin of 4 would give 16 + 2 * 4 = 24.
    EXPECT_EQ(f.grid->GetRowHeight(named), QFontMetrics(cell->GetFontObject()).height() + 2 * margin);
}

TEST(GridStructure, GrowingTheColumnsResetsAReorderedColumnOrder)
{
    GridFixture f(3, 4, 1, 1);
    f.FillText();
    f.grid->SetColumnReorder(TRUE);
    // Move column 3 to position 1 by dragging its heading.
    f.grid->OnLButtonDown(Qt::NoModifier, CPoint(3 * 60 + 30, 10));
    // The press by itself moves nothing and only arms the drag; the test then makes the drag calls
    // in the order enter, over, drop.
    ASSERT_EQ(f.grid->GetMouseMode(), CSheetCtrl::MOUSE_PREPARE_DRAG);
    // x = 60 + 30 = 90 is the middle of column 1, the place where column 3 is to land.
    f.grid->OnDragEnter(nullptr, Qt::NoModifier, CPoint(60 + 30, 10));
    f.grid->OnDragOver(nullptr, Qt::NoModifier, CPoint(60 + 30, 10));
    ASSERT_TRUE(f.grid->OnDrop(nullptr, Qt::MoveAction, CPoint(60 + 30, 10)));
    EXPECT_EQ(f.grid->GetItemText(1, 1), QStringLiteral("r1c3"));
    // The drop changed the order in which columns are shown. A new count puts the columns back in
    // natural order, so column 1 reads r1c1 again.
    f.grid->SetColumnCount(5);
    EXPECT_EQ(f.grid->GetItemText(1, 1), QStringLiteral("r1c1"));
    EXPECT_EQ(f.grid->GetItemText(1, 3), QStringLiteral("r1c3"));
}

TEST(GridStructure, ItemStateKeepsTheSelectedMapInStep)
{
    GridFixture f(4, 4, 1, 1);
    f.grid->SetItemState(2, 2, CELL_SELECTED);
    // Setting the same state twice must not count the cell twice.
    f.grid->SetItemState(2, 2, CELL_SELECTED);
    EXPECT_EQ(f.grid->GetSelectedCount(), 1);
    f.grid->SetItemState(2, 2, 0);
    EXPECT_EQ(f.grid->GetSelectedCount(), 0);
    const CCellBlock none = f.grid->GetSelectedCellRange();
    // An empty selection comes back as an inverted range, so a loop from minRow to maxRow runs
    // zero times.
    EXPECT_GT(none.minRow, none.maxRow);
    EXPECT_FALSE(none.IsValid());
}

TEST(GridStructure, NegativeSizesHideLikeZero)
{
    GridFixture f(5, 4, 1, 1);
    // The size is stored as given but must add 0 to positions; summed as it stands, -5 would pull
    // the later rows up by five pixels.
    f.grid->SetRowHeight(2, -5);
    f.grid->SetColumnWidth(2, -1);
    // Row 2 and column 2 take no pixels: the point below row 1 is in row 3.
    EXPECT_EQ(f.grid->GetCellFromPt(CPoint(60 + 5, 40 + 5)), CCellID(3, 1));
    // Columns 0 and 1 cover x 0 to 119 and column 2 covers nothing, so x = 125 falls in column 3.
    EXPECT_EQ(f.grid->GetCellFromPt(CPoint(120 + 5, 20 + 5)), CCellID(1, 3));
    // Fitting a hidden column to its content would make it appear again, so the call refuses and
    // the width stays -1.
    EXPECT_FALSE(f.grid->AutoSizeColumn(2));
    EXPECT_EQ(f.grid->GetColumnWidth(2), -1);
}

TEST(GridGeometry, CellRectIsInclusive)
{
    GridFixture f(3, 3, 0, 0);
    CRect rect;
    ASSERT_TRUE(f.grid->GetCellRect(0, 0, &rect));
    // Right and bottom name the last pixel inside the cell: 0 + 60 - 1 = 59 and 0 + 20 - 1 = 19.
    // Code that takes right minus left as the width gets one pixel too few.
    EXPECT_EQ(rect, CRect(0, 0, 59, 19));
    ASSERT_TRUE(f.grid->GetCellRect(1, 2, &rect));
    EXPECT_EQ(rect, CRect(120, 20, 179, 39));
}

TEST(GridGeometry, EdgePixelsBelongToTheirCell)
{
    GridFixture f(5, 5, 1, 1);
    struct Case {
        CPoint point;
        CCellID cell;
    };
    // Row and column are looked up separately. At x = 300, just past five columns of 60, the
    // column is -1 while y = 50 still gives row 2.
    for (const Case& c :
         {Case{{59, 19}, {0, 0}}, Case{{60, 19}, {0, 1}}, Case{{59, 20}, {1, 0}}, Case{{119, 39}, {1, 1}},
          Case{{120, 40}, {2, 2}}, Case{{299, 99}, {4, 4}}, Case{{300, 50}, {2, -1}}, Case{{-1, 5}, {0, -1}}})
        EXPECT_EQ(f.grid->GetCellFromPt(c.point), c.cell) << c.point.x << "," << c.point.y;
    // Without headings, a point over them finds no heading cell.
    EXPECT_EQ(f.grid->GetCellFromPt(CPoint(10, 10), FALSE), CCellID(-1, -1));
}

TEST(GridGeometry, ScrollBarsHideWhenEverythingFits)
{
    GridFixture f(5, 5, 1, 1);
    f.Show();
    EXPECT_EQ(f.grid->GetScrollBarState(), 0);
    f.grid->SetRowCount(100);
    f.grid->ResetScrollBars();
    // The state is made of two bits: many rows bring 2 for the vertical bar, and many columns then
    // add 1 for the horizontal bar.
    EXPECT_EQ(f.grid->GetScrollBarState(), 2);
    f.grid->SetColumnCount(30);
    f.grid->ResetScrollBars();
    EXPECT_EQ(f.grid->GetScrollBarState(), 3);
    // ResetScrollBars is left out on purpose from here on: shrinking the counts has to remove the
    // bars by itself.
    f.grid->SetRowCount(5);
    f.grid->SetColumnCount(5);
    EXPECT_EQ(f.grid->GetScrollBarState(), 0);
}

TEST(GridGeometry, HeadingsFillingTheClientHideBothBars)
{
    GridFixture f(40, 40, 20, 1);
    f.Show();
    // Twenty heading rows of 20 need 400 pixels and the view has 300. No room is left in which
    // data could scroll, so even the 40 columns bring no horizontal bar.
    EXPECT_EQ(f.grid->GetScrollBarState(), 0);
}

TEST(GridGeometry, AHorizontalBarThatHidesTheLastRowBringsTheVerticalBar)
{
    // 15 rows of 20 fill the 300 pixels exactly, but not once a horizontal bar takes its height.
    GridFixture f(15, 10, 0, 0);
    f.Show();
    // Ten columns of 60 need 600 pixels and bring the horizontal bar first. The need for the
    // vertical bar has to be judged again with the height that remains.
    EXPECT_EQ(f.grid->GetScrollBarState(), 3);
}

TEST(GridGeometry, EnsureVisibleNeverScrollsDataUnderTheHeadings)
{
    GridFixture f(200, 30, 1, 1);
    f.Show();
    const CRect client = f.grid->GetClientRect();
    // The targets lie far down, back near the start, at the last cell, at the first data cell and
    // in the middle, so scrolling is tried in both directions.
    for (CCellID target : {CCellID(150, 25), CCellID(3, 2), CCellID(199, 29), CCellID(1, 1), CCellID(120, 14)}) {
        f.grid->EnsureVisible(target);
        CRect rect;
        ASSERT_TRUE(f.grid->GetCellRect(target.row, target.col, &rect)) << target.row << "," << target.col;
        EXPECT_GE(rect.left, 60);
        EXPECT_GE(rect.top, 20);
        // The cell's right edge is inclusive and the client's is exclusive, hence less than and
        // not less or equal.
        EXPECT_LT(rect.right, client.right);
        EXPECT_LT(rect.bottom, client.bottom);
    }
    // A column wider than the view starts at the heading edge.
    f.grid->SetColumnWidth(20, 1000);
    f.grid->ResetScrollBars();
    f.grid->EnsureVisible(5, 20);
    CRect wide;
    ASSERT_TRUE(f.grid->GetCellRect(5, 20, &wide));
    EXPECT_EQ(wide.left, 60);
}

TEST(GridGeometry, ScrolledOutCellsHaveNoOriginButHeadingsDo)
{
    GridFixture f(100, 3, 1, 1);
    f.Show();
    f.grid->EnsureVisible(90, 1);
    CPoint origin;
    EXPECT_FALSE(f.grid->GetCellOrigin(2, 1, &origin));
    EXPECT_FALSE(f.grid->IsCellVisible(2, 1));
    EXPECT_FALSE(f.grid->RedrawCell(2, 1));
    // The heading row does not scroll vertically, so it keeps y = 0 while row 2 has gone out of
    // view above.
    EXPECT_TRUE(f.grid->GetCellOrigin(0, 1, &origin));
    EXPECT_EQ(origin, CPoint(60, 0));
}

TEST(GridGeometry, LineStepsMoveByTheCellAtTheEdge)
{
    GridFixture f(100, 3, 1, 0);
    f.Show();
    // A height unlike the others shows whether a line step follows the row at the edge: 35 for row
    // 1, then 35 + 20 = 55, then back by 20.
    f.grid->SetRowHeight(1, 35);
    f.grid->ResetScrollBars();
    f.grid->OnVScroll(SB_LINEDOWN);
    EXPECT_EQ(f.grid->GetScrollPos(Qt::Vertical), 35);
    EXPECT_EQ(f.grid->GetTopleftNonFixedCell(), CCellID(2, 0));
    f.grid->OnVScroll(SB_LINEDOWN);
    EXPECT_EQ(f.grid->GetScrollPos(Qt::Vertical), 55);
    f.grid->OnVScroll(SB_LINEUP);
    EXPECT_EQ(f.grid->GetScrollPos(Qt::Vertical), 35);
    f.grid->OnVScroll(SB_TOP);
    EXPECT_EQ(f.grid->GetScrollPos(Qt::Vertical), 0);
}

TEST(GridGeometry, SeventyThousandRowsKeepSelectionsApart)
{
    GridFixture f(70000, 3, 1, 1);
    // 65537 is 65536 + 1, so a selection key that kept 16 bits of the row would confuse this row
    // with row 1.
    f.grid->SetSelectedRange(65537, 1, 65537, 1);
    EXPECT_TRUE(f.grid->IsCellSelected(65537, 1));
    EXPECT_FALSE(f.grid->IsCellSelected(1, 1));
    f.grid->SetSelectedRange(1, 2, 1, 2);
    EXPECT_FALSE(f.grid->IsCellSelected(65537, 1));
    EXPECT_EQ(f.grid->GetSelectedCellRange(), CCellBlock(1, 2, 1, 2));
}

TEST(GridStructure, DesktopColourChangeFollowsOnlyUnchangedDefaults)
{
    GridFixture f(3, 3, 1, 1);
    const QPalette saved = QApplication::palette();
    // A colour set by hand marks this default as changed, and the palette must then leave it
    // alone.
    f.grid->GetDefaultCell(TRUE, FALSE)->SetBackClr(RGB(1, 2, 3));
    QPalette changed = saved;
    changed.setColor(QPalette::Base, QColor(10, 20, 30));
    changed.setColor(QPalette::Button, QColor(40, 50, 60));
    QApplication::setPalette(changed);
    // The grid hears of the palette change through events, so they have to be processed before the
    // colours are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.grid->GetDefaultCell(FALSE, FALSE)->GetBackClr(), RGB(10, 20, 30));
    EXPECT_EQ(f.grid->GetDefaultCell(FALSE, TRUE)->GetBackClr(), RGB(40, 50, 60));
    EXPECT_EQ(f.grid->GetDefaultCell(TRUE, FALSE)->GetBackClr(), RGB(1, 2, 3));
    // The palette belongs to the whole application and would otherwise carry over into later
    // tests.
    QApplication::setPalette(saved);
}

TEST(GridStructure, EditCommandsAreEnabledByTheirRules)
{
    GridFixture f(4, 4, 1, 1);
    // Asks for a command's state the way a menu does: OnCmdMsg is handed a CCmdUI and the grid's
    // handler sets its enabled flag.
    auto enabled = [&](UINT id) {
        CCmdUI ui(id);
        f.grid->OnCmdMsg(id, &ui);
        return ui.m_bEnabled;
    };
    EXPECT_FALSE(enabled(CSheetCtrl::IDC_EDIT_COPY));
    EXPECT_TRUE(enabled(CSheetCtrl::IDC_EDIT_SELECT_ALL));
    f.grid->SetSelectedRange(1, 1, 1, 1);
    f.grid->SetFocusCell(1, 1);
    QApplication::clipboard()->setText(QStringLiteral("x"));
    EXPECT_TRUE(enabled(CSheetCtrl::IDC_EDIT_COPY));
    EXPECT_TRUE(enabled(CSheetCtrl::IDC_EDIT_CUT));
    EXPECT_TRUE(enabled(CSheetCtrl::IDC_EDIT_PASTE));
    // The read-only bit is added to the present state; writing it alone would drop the selection
    // that copy and cut depend on.
    f.grid->SetItemState(1, 1, f.grid->GetItemState(1, 1) | CELL_READONLY);
    EXPECT_FALSE(enabled(CSheetCtrl::IDC_EDIT_PASTE));
    f.grid->SetEditable(FALSE);
    EXPECT_FALSE(enabled(CSheetCtrl::IDC_EDIT_CUT));
    // Copying changes nothing in the grid, so it stays available when editing is off.
    EXPECT_TRUE(enabled(CSheetCtrl::IDC_EDIT_COPY));
}
