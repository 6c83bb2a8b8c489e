// Cells: default markers and the default cells, the drawing rules, and measuring.
#include "GridTestSupport.h"

#include "grid/SheetText.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Draws the cell into a 60 x 20 image first filled with kUntouched.
QImage DrawCell(CSheetCellBase* cell, int row, int col, BOOL erase)
{
    // The image is larger than the cell, whose inclusive corners are (0, 0) and (59, 19), so a
    // test can also read a pixel such as (60, 20) and see that drawing did not spill over.
    QImage image(80, 40, QImage::Format_RGB32);
    image.fill(ToQColor(kUntouched));
    QPainter painter(&image);
    cell->Draw(&painter, row, col, CRect(0, 0, 59, 19), erase);
    return image;
}

// A point inside the cell far from its text, frame and edges.
constexpr int kInX = 56;
// Row 10 is halfway down the cell, and column 56 lies left of the frame's right edge at 58 and the
// grid line at 59, so this pixel shows the background alone.
constexpr int kInY = 10;

} // namespace

TEST(GridCell, NewCellHasEveryDefaultMarker)
{
    CSheetCell cell;
    EXPECT_EQ(cell.GetState(), 0u);
    EXPECT_TRUE(cell.GetText().isEmpty());
    EXPECT_EQ(cell.GetImage(), -1);
    EXPECT_EQ(cell.GetTextClr(), CLR_DEFAULT);
    EXPECT_EQ(cell.GetBackClr(), CLR_DEFAULT);
    EXPECT_TRUE(cell.IsDefaultFont());
    // The cell was made outside a grid, so there is no grid to supply a default cell and the
    // answer is null.
    EXPECT_EQ(cell.GetDefaultCell(), nullptr);
}

TEST(GridCell, DefaultCellIsChosenByTheFixedBits)
{
    GridFixture f(3, 3, 1, 1);
    CSheetCellBase* cell = f.grid->GetCell(2, 2);
    struct Case {
        DWORD bits;
        BOOL fixedRow;
        BOOL fixedCol;
    };
    // The cell stays at (2, 2), a body position, in all four cases, so it is the state bits and
    // not the position that choose the default cell.
    for (const Case& c : {Case{0, FALSE, FALSE}, Case{CELL_FIXED | CELL_FIXEDROW, TRUE, FALSE},
                          Case{CELL_FIXED | CELL_FIXEDCOL, FALSE, TRUE},
                          Case{CELL_FIXED | CELL_FIXEDROW | CELL_FIXEDCOL, TRUE, TRUE}}) {
        cell->SetState(c.bits);
        EXPECT_EQ(cell->GetDefaultCell(), f.grid->GetDefaultCell(c.fixedRow, c.fixedCol)) << c.bits;
    }
}

TEST(GridCell, CellWithDefaultMarkersTakesItsDefaultCellsLook)
{
    GridFixture f(3, 3, 1, 1);
    f.grid->GetDefaultCell(FALSE, FALSE)->SetBackClr(RGB(10, 200, 10));
    f.grid->GetDefaultCell(TRUE, FALSE)->SetBackClr(RGB(200, 10, 10));
    f.grid->GetDefaultCell(FALSE, FALSE)->SetFormat(DT_RIGHT | DT_SINGLELINE);
    CSheetCellBase* cell = f.grid->GetCell(2, 2);
    // All bits set marks a cell as having no format of its own, so GetFormat below answers with
    // the default cell's DT_RIGHT | DT_SINGLELINE.
    cell->SetFormat(0xFFFFFFFF);
    EXPECT_EQ(Pixel(DrawCell(cell, 2, 2, TRUE), kInX, kInY), RGB(10, 200, 10));
    EXPECT_EQ(cell->GetFormat(), DT_RIGHT | DT_SINGLELINE);
    // Adding the fixed bits moves the same cell from the green default to the red one; its own
    // colour is still the default marker.
    cell->SetState(cell->GetState() | CELL_FIXED | CELL_FIXEDROW);
    EXPECT_EQ(Pixel(DrawCell(cell, 2, 2, TRUE), 30, 10), RGB(200, 10, 10));
}

TEST(GridCell, OwnBackgroundAlwaysErases)
{
    GridFixture f(3, 3, 1, 1);
    CSheetCellBase* cell = f.grid->GetCell(2, 2);
    // With no colour of its own and no erase asked for, the cell leaves the background alone. This
    // is the baseline for the next drawing, which differs only in the cell's own colour.
    EXPECT_EQ(Pixel(DrawCell(cell, 2, 2, FALSE), kInX, kInY), kUntouched);
    cell->SetBackClr(RGB(250, 240, 0));
    const QImage image = DrawCell(cell, 2, 2, FALSE);
    EXPECT_EQ(Pixel(image, kInX, kInY), RGB(250, 240, 0));
    // The fill covers the last pixel row and column, where the grid lines lie.
    EXPECT_EQ(Pixel(image, 59, 19), RGB(250, 240, 0));
    EXPECT_EQ(Pixel(image, 60, 20), kUntouched);
}

TEST(GridCell, SelectedCellIgnoresItsOwnColours)
{
    GridFixture f(3, 3, 1, 1);
    CSheetCellBase* cell = f.grid->GetCell(2, 2);
    // This colour alone would fill the cell even without erase, so finding the highlight colour at
    // the probe shows that selection wins over it.
    cell->SetBackClr(RGB(250, 240, 0));
    cell->SetState(cell->GetState() | CELL_SELECTED);
    EXPECT_EQ(Pixel(DrawCell(cell, 2, 2, FALSE), kInX, kInY), SheetSysColor(SysColor::Highlight));
}

TEST(GridCell, FocusedCellNotErasedIsFramedNotFilled)
{
    GridFixture f(3, 3, 1, 1);
    // The colour is set on the default cell, and the focused cell has none of its own, so the
    // frame must fetch it through the default cell.
    f.grid->GetDefaultCell(FALSE, FALSE)->SetTextClr(RGB(0, 0, 200));
    CSheetCellBase* cell = f.grid->GetCell(2, 2);
    cell->SetState(cell->GetState() | CELL_FOCUSED);
    const QImage image = DrawCell(cell, 2, 2, FALSE);
    EXPECT_EQ(Pixel(image, kInX, kInY), kUntouched);
    // The frame lies just inside the grid lines, in the text colour.
    EXPECT_EQ(Pixel(image, 0, 0), RGB(0, 0, 200));
    // The rectangle ends at column 59 and row 19, which belong to the grid lines. The frame
    // therefore has its right edge at column 58 and its bottom edge at row 18, and column 59 stays
    // untouched.
    EXPECT_EQ(Pixel(image, 58, 10), RGB(0, 0, 200));
    EXPECT_EQ(Pixel(image, 30, 18), RGB(0, 0, 200));
    EXPECT_EQ(Pixel(image, 59, 10), kUntouched);

    // With focus framing switched off even the corner pixel keeps its old colour, so the focus
    // state by itself draws nothing there.
    f.grid->SetFrameFocusCell(FALSE);
    EXPECT_EQ(Pixel(DrawCell(cell, 2, 2, FALSE), 0, 0), kUntouched);
}

TEST(GridCell, DefaultCellIsNeverWritable)
{
    GridFixture f(1, 1, 0, 0);
    CSheetDefaultCell* def = f.grid->GetDefaultCell(FALSE, FALSE);
    EXPECT_TRUE(def->IsReadOnly());
    // Clearing the whole state must still leave the read-only bit set, so a caller cannot make a
    // default cell writable through SetState.
    def->SetState(0);
    EXPECT_TRUE(def->GetState() & CELL_READONLY);
}

TEST(GridCell, DefaultCellMeasuresItsFont)
{
    CSheetDefaultCell def;
    LOGFONT lf;
    lf.SetFaceName(QStringLiteral("DejaVu Sans"));
    // A negative lfHeight gives the character height in pixels, so -13 has to match a QFont with a
    // pixel size of 13.
    lf.lfHeight = -13;
    def.SetFont(&lf);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    // The margin is the width of one space, the width that of twelve X with a space on either
    // side, and the height one and a half lines in whole numbers: a line of 15 gives 45 / 2 = 22.
    EXPECT_EQ(def.GetMargin(), UINT(metrics.horizontalAdvance(QLatin1Char(' '))));
    EXPECT_EQ(def.GetWidth(), metrics.horizontalAdvance(QStringLiteral(" XXXXXXXXXXXX ")));
    EXPECT_EQ(def.GetHeight(), metrics.height() * 3 / 2);
}

TEST(GridCell, TextAndCellExtents)
{
    GridFixture f(2, 2, 1, 1);
    CSheetCellBase* cell = f.grid->GetCell(1, 1);
    cell->SetText(QStringLiteral("Amplitude"));
    cell->SetMargin(4);
    const QFontMetrics metrics(cell->GetFontObject());
    const int w = metrics.horizontalAdvance(QStringLiteral("Amplitude"));
    const int h = metrics.height();
    // The margin of 4 counts on both sides, which adds 8 to the width and to the height. The cell
    // extent below adds one pixel more each way.
    EXPECT_EQ(cell->GetTextExtent(cell->GetText()), CSize(w + 8, h + 8));
    EXPECT_EQ(cell->GetCellExtent(nullptr), CSize(w + 8 + 1, h + 8 + 1));
    // A heading cell is one pixel larger each way.
    CSheetCellBase* heading = f.grid->GetCell(0, 1);
    heading->SetText(QStringLiteral("Amplitude"));
    heading->SetMargin(4);
    EXPECT_EQ(heading->GetCellExtent(nullptr), CSize(w + 8 + 2, h + 8 + 2));
    // Without text the default cell's size.
    CSheetCellBase* empty = f.grid->GetCell(1, 0);
    const CSheetDefaultCell* def = empty->GetDefaultCell();
    // An empty text is not measured as nothing plus margins; it takes the default cell's size, so
    // an empty cell still has a usable extent.
    EXPECT_EQ(empty->GetTextExtent(QString()), CSize(def->GetWidth(), def->GetHeight()));
}

TEST(GridCell, RotatedHeadingSwapsItsExtent)
{
    GridFixture f(2, 2, 1, 1);
    CSheetCellBase* cell = f.grid->GetCell(0, 1);
    LOGFONT lf = *cell->GetFont();
    // Escapement is counted in tenths of a degree, so 900 is a quarter turn and the text runs
    // vertically.
    lf.lfEscapement = 900;
    cell->SetFont(&lf);
    cell->SetMargin(3);
    cell->SetText(QStringLiteral("Rise time"));
    const QFontMetrics metrics(cell->GetFontObject());
    const int w = metrics.horizontalAdvance(QStringLiteral("Rise time"));
    const int h = metrics.height();
    // The line height becomes the width and the text length the height. The margin of 3 adds 6
    // each way and the length gets 12 more: a text of 60 by 15 gives 21 by 78.
    EXPECT_EQ(cell->GetTextExtent(cell->GetText()), CSize(h + 6, w + 6 + 12));
}

TEST(GridCell, ImageThatDoesNotFitIsNotDrawnButTheTextMovesRight)
{
    GridFixture f(2, 2, 0, 0);
    QPixmap big(50, 50);
    big.fill(Qt::red);
    const QList<QPixmap> images{big};
    f.grid->SetImageList(&images);
    CSheetCellBase* cell = f.grid->GetCell(1, 1);
    cell->SetImage(0);
    cell->SetMargin(2);
    // A 50 x 50 picture cannot fit a cell 20 pixels high, so no red may appear in it.
    const QImage image = DrawCell(cell, 1, 1, FALSE);
    EXPECT_NE(Pixel(image, 5, 5), RGB(255, 0, 0));
    CRect rect(0, 0, 59, 19);
    cell->GetTextRect(&rect);
    // The text rectangle still makes room for the picture: 50 for its width, 1 more, and the
    // margin of 2, so the text starts at 53.
    EXPECT_EQ(rect.left, 50 + 1 + 2);
}

TEST(GridCell, AssignCopiesEveryAttribute)
{
    GridFixture f(2, 2, 0, 0);
    CSheetCellBase* source = f.grid->GetCell(0, 0);
    source->SetText(QStringLiteral("x"));
    source->SetData(42);
    source->SetTextClr(RGB(1, 1, 1));
    source->SetBackClr(RGB(2, 2, 2));
    source->SetMargin(7);
    LOGFONT lf;
    lf.lfHeight = -20;
    source->SetFont(&lf);
    // The copy starts outside the grid with default markers, so the values checked below, the grid
    // pointer among them, can only have come through Assign.
    CSheetCell copy;
    copy.Assign(*source);
    EXPECT_EQ(copy.GetText(), QStringLiteral("x"));
    EXPECT_EQ(copy.GetData(), 42);
    EXPECT_EQ(copy.GetBackClr(), RGB(2, 2, 2));
    EXPECT_EQ(copy.GetMargin(), 7u);
    EXPECT_EQ(copy.GetFont()->lfHeight, -20);
    EXPECT_EQ(copy.GetGrid(), f.grid);
}
