// Printing: the page count from the row bands, the page-to-band mapping at screen
// proportions, the printer font's character width, and a whole job into a PDF file.
#include "GridTestSupport.h"

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Members are destroyed in reverse order: the painter goes before the printer it draws on, and the
// folder goes last. Keep this order.
struct PrintJob {
    QTemporaryDir dir;
    QPrinter printer{QPrinter::HighResolution};
    QPainter painter;
    CSheetPrintInfo info;

    PrintJob()
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("grid.pdf")));
        printer.setPageSize(QPageSize(QPageSize::A4));
        // Beginning makes the printer active, so the output format, file name and page size must
        // be set before it.
        painter.begin(&printer);
    }
    // The grid works out its print layout here and puts the page count into info. Call it again
    // after changing rows, or the layout stays that of the old table.
    int Begin(CSheetCtrl* grid)
    {
        grid->OnBeginPrinting(&painter, &info);
        return info.m_nMaxPage;
    }
};

void SizeRows(CSheetCtrl* grid, int height)
{
    // Heading row included, so that the page arithmetic can divide by a single row height.
    for (int row = 0; row < grid->GetRowCount(); ++row)
        grid->SetRowHeight(row, height);
}

} // namespace

TEST(GridPrint, OneRowMoreThanFitsGivesASecondPage)
{
    GridFixture f(2, 4, 1, 1);
    PrintJob job;
    job.Begin(f.grid);
    // A copy, so the later calls of Begin do not change the numbers used below.
    const CSheetCtrl::PrintLayout layout = f.grid->GetPrintLayout();
    // The paper keeps the page's proportions and is as wide as the table and its margins.
    EXPECT_EQ(layout.paperWidth, 4 * 60 + 8 * layout.charWidth);
    // The paper height is a whole number, so the two ratios may differ by up to one pixel over the
    // width.
    EXPECT_NEAR(double(layout.paperHeight) / layout.paperWidth, double(layout.pageHeight) / layout.pageWidth,
                1.0 / layout.paperWidth);
    // Six character heights for the margins and 20 pixels for the heading row are not available to
    // data rows.
    EXPECT_EQ(layout.printableRowHeight, layout.paperHeight - 6 * layout.charHeight - 20);
    const int fit = layout.printableRowHeight / 20;

    // The heading row plus as many data rows as fit. If 30 fit, 31 rows give one page, and 32 rows
    // give a second that starts at row 31.
    f.grid->SetRowCount(1 + fit);
    SizeRows(f.grid, 20);
    EXPECT_EQ(job.Begin(f.grid), 1);
    f.grid->SetRowCount(2 + fit);
    SizeRows(f.grid, 20);
    EXPECT_EQ(job.Begin(f.grid), 2);
    job.info.m_nCurPage = 2;
    f.grid->OnPrint(&job.painter, &job.info);
    EXPECT_EQ(f.grid->GetPrintLayout().pageFirstRow, 1 + fit);
    f.grid->OnEndPrinting(&job.painter, &job.info);
}

TEST(GridPrint, ScreenProportionsSplitColumnsAndPagesGoRowBandFirst)
{
    GridFixture f(200, 7, 1, 1, 100, 20);
    f.grid->SetWysiwygPrinting(TRUE);
    PrintJob job;
    const int pages = job.Begin(f.grid);
    const CSheetCtrl::PrintLayout layout = f.grid->GetPrintLayout();
    const int colsPerBand = layout.printableColWidth / 100;
    const int rowsPerBand = layout.printableRowHeight / 20;
    // At least one but not all six data columns must fit, or there would be no second column band
    // for the cases below.
    ASSERT_GE(colsPerBand, 1);
    ASSERT_LT(colsPerBand, 6);
    // Division rounded up: with four columns to a band, (6 + 3) / 4 = 2 bands.
    const int colBands = (6 + colsPerBand - 1) / colsPerBand;
    const int rowBands = (199 + rowsPerBand - 1) / rowsPerBand;
    EXPECT_EQ(layout.colBands, colBands);
    EXPECT_EQ(layout.rowBands, rowBands);
    EXPECT_EQ(pages, rowBands * colBands);

    struct Case {
        int page;
        int firstRow;
        int firstCol;
    };
    // Pages go through the column bands of one row band first. Page 2 keeps the rows and moves
    // right; page colBands + 1 goes back to column 1 with the next rows.
    for (const Case& c : {Case{1, 1, 1}, Case{2, 1, 1 + colsPerBand}, Case{colBands + 1, 1 + rowsPerBand, 1}}) {
        job.info.m_nCurPage = c.page;
        f.grid->OnPrint(&job.painter, &job.info);
        EXPECT_EQ(f.grid->GetPrintLayout().pageFirstRow, c.firstRow) << c.page;
        EXPECT_EQ(f.grid->GetPrintLayout().pageFirstCol, c.firstCol) << c.page;
    }
}

TEST(GridPrint, CharacterWidthIsTheSamplesAverage)
{
    GridFixture f(3, 3, 1, 1);
    PrintJob job;
    job.Begin(f.grid);
    const QString sample = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ");
    // The 52 letters plus a second A between S and T. The divisor below depends on this length.
    ASSERT_EQ(sample.size(), 53);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(10);
    // Passing the printer makes the metrics follow its resolution and not the screen's.
    const int width = QFontMetrics(font, &job.printer).horizontalAdvance(sample);
    const int charWidth = f.grid->GetPrintLayout().charWidth;
    // Together the two checks say that charWidth is width / 53 rounded down: a width of 300 gives
    // 5, as 265 <= 300 < 318.
    EXPECT_LE(charWidth * 53, width);
    EXPECT_GT((charWidth + 1) * 53, width);
}

TEST(GridPrint, WholeJobWritesOnePdfPagePerPage)
{
    GridFixture f(150, 5, 1, 1);
    f.FillText();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.pdf"));
    // Print gets a printer with no painter active on it, which PrintJob could not offer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    const int pages = f.grid->Print(printer);
    EXPECT_GE(pages, 2);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Latin-1 turns each byte into one character, so the binary parts of the file cannot upset the
    // search.
    const QString pdf = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(pdf.startsWith(QStringLiteral("%PDF")));
    // The lookahead leaves out the /Pages nodes of the page tree, so just the single pages are
    // counted.
    EXPECT_EQ(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))), pages);
}
