// The painted picture: backgrounds, hidden rows and columns, grid lines.
#include "GridTestSupport.h"

#include "grid/SheetText.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Draws the grid straight into a 400 x 300 image, so tests can read pixels without a window on
// screen.
QImage Paint(CSheetCtrl* grid)
{
    QImage image(400, 300, QImage::Format_RGB32);
    // The marker colour goes in first, so a pixel the grid never painted can be told from a
    // painted one.
    image.fill(ToQColor(kUntouched));
    QPainter painter(&image);
    grid->OnDraw(&painter);
    return image;
}

} // namespace

TEST(GridPaint, NothingIsDrawnWhileDrawingIsOff)
{
    GridFixture f(4, 4, 1, 1);
    f.grid->SetRedraw(FALSE);
    const QImage image = Paint(f.grid);
    // One point lies on a heading cell and the other beyond the cells; both must keep the marker
    // colour.
    EXPECT_EQ(Pixel(image, 10, 10), kUntouched);
    EXPECT_EQ(Pixel(image, 390, 290), kUntouched);
}

TEST(GridPaint, AreaBeyondTheCellsShowsTheGridBackground)
{
    GridFixture f(4, 4, 1, 1);
    f.grid->SetGridBkColor(RGB(20, 30, 40));
    f.grid->GetDefaultCell(FALSE, FALSE)->SetBackClr(RGB(250, 250, 250));
    const QImage image = Paint(f.grid);
    // The cells cover 240 x 80 pixels. The first point is to the right of them, the second below,
    // and the third inside cell (2, 2).
    EXPECT_EQ(Pixel(image, 250, 10), RGB(20, 30, 40));
    EXPECT_EQ(Pixel(image, 10, 90), RGB(20, 30, 40));
    EXPECT_EQ(Pixel(image, 150, 50), RGB(250, 250, 250));
}

TEST(GridPaint, GridLinesLieOnEachCellsLastPixel)
{
    GridFixture f(4, 4, 1, 1);
    f.grid->SetGridLineColor(RGB(0, 0, 255));
    f.grid->GetDefaultCell(FALSE, FALSE)->SetBackClr(RGB(250, 250, 250));
    QImage image = Paint(f.grid);
    // Column 1 covers x = 60 to 119 and row 1 covers y = 20 to 39, so the lines lie at 119 and 39
    // while 118 still shows the fill.
    EXPECT_EQ(Pixel(image, 119, 50), RGB(0, 0, 255));
    EXPECT_EQ(Pixel(image, 150, 39), RGB(0, 0, 255));
    EXPECT_EQ(Pixel(image, 118, 50), RGB(250, 250, 250));
    // Without grid lines neighbouring fills meet with no seam.
    f.grid->SetGridLines(CSheetCtrl::GVL_NONE);
    f.grid->GetCell(2, 1)->SetBackClr(RGB(200, 0, 0));
    f.grid->GetCell(2, 2)->SetBackClr(RGB(200, 0, 0));
    image = Paint(f.grid);
    // Runs along row 2 across columns 1 and 2, over the place at x = 119 where the line was. The
    // failing x is printed.
    for (int x = 60; x < 180; ++x)
        ASSERT_EQ(Pixel(image, x, 50), RGB(200, 0, 0)) << x;
}

TEST(GridPaint, HiddenRowsAndColumnsLeaveNoGap)
{
    GridFixture f(5, 5, 1, 1);
    f.grid->SetRowHeight(2, 0);
    f.grid->SetColumnWidth(2, 0);
    f.grid->GetCell(3, 3)->SetBackClr(RGB(200, 0, 0));
    const QImage image = Paint(f.grid);
    // Row 3 starts where row 2 would have, column 3 where column 2 would have.
    EXPECT_EQ(Pixel(image, 125, 45), RGB(200, 0, 0));
}

TEST(GridPaint, SelectedAndFocusedCellsShowOnScreen)
{
    GridFixture f(4, 4, 1, 1);
    f.Show();
    f.grid->SetSelectedRange(1, 1, 1, 2);
    f.grid->SetFocusCell(1, 1);
    const QImage image = f.grid->viewport()->grab().toImage();
    // This point is in cell (1, 2), which is selected but does not have the focus.
    EXPECT_EQ(Pixel(image, 150, 30), SheetSysColor(SysColor::Highlight));
}

namespace {

// A cell that counts how often it is drawn.
class CCountingCell : public CSheetCell {
    DECLARE_SERIAL(CCountingCell)
public:
    // The grid creates the cells itself from the runtime class, so the count has to be shared by
    // all of them. Set it to 0 just before the paint to be measured.
    static int draws;
    BOOL Draw(QPainter* dc, int row, int col, CRect rect, BOOL erase) override
    {
        ++draws;
        return CSheetCell::Draw(dc, row, col, rect, erase);
    }
};
int CCountingCell::draws = 0;
IMPLEMENT_SERIAL(CCountingCell, CSheetCell, 1)

} // namespace

TEST(GridPaint, RepaintVisitsOnlyTheVisibleCells)
{
    // Starts with no cells, so the class is set before the counts below create them.
    GridFixture f(0, 0, 0, 0);
    ASSERT_TRUE(f.grid->SetCellClass(RUNTIME_CLASS(CCountingCell)));
    f.grid->SetRowCount(5000);
    f.grid->SetColumnCount(40);
    f.grid->SetFixedRowCount(1);
    f.grid->SetFixedColumnCount(1);
    for (int row = 0; row < 5000; ++row)
        f.grid->SetRowHeight(row, 20);
    for (int col = 0; col < 40; ++col)
        f.grid->SetColumnWidth(col, 60);
    f.grid->ResetScrollBars();
    // Scrolls to the middle, so that rows and columns lie out of view on every side.
    f.grid->EnsureVisible(2500, 20);
    const CCellBlock range = f.grid->GetVisibleNonFixedCellRange();
    const int rows = range.maxRow - range.minRow + 1;
    const int cols = range.maxCol - range.minCol + 1;
    ASSERT_LT(rows, 20);
    CCountingCell::draws = 0;
    Paint(f.grid);
    // The extra one on each side is the heading row and column. With 13 rows and 5 columns in
    // view, for example, 14 x 6 = 84 cells are drawn.
    EXPECT_EQ(CCountingCell::draws, (rows + 1) * (cols + 1));
}
