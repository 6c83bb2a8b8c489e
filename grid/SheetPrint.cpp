// Printing in pages: margins in character units of the printer font, heading rows and
// columns repeated on every page, bands of rows (and, printing at screen proportions,
// of columns), a header with the window and program titles and a footer with the page
// number and the date.
#include "grid/SheetCtrl.h"

#include "grid/SheetText.h"
#include "platform/Ui.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <ctime>

// The measure of the printer font's character width.
static const char kSampleText[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ";

// Adds up the shown sizes after the headings and opens a new band with the first row or column
// that no longer fits. With 100 printable and sizes 40, 50, 30, the sums run 40, 90, 120, so the
// third one starts band 2 with a sum of 30. The answer is 1 when there is nothing but headings.
// FirstOfBand repeats this walk, so a change to the rule belongs in both, or the page count and
// the page starts drift apart.
int CSheetCtrl::CountBands(bool rows, int printable) const
{
    int bands = 1;
    int sum = 0;
    const int first = rows ? m_fixedRowCount : m_fixedColCount;
    const int count = rows ? m_rowCount : m_colCount;
    for (int i = first; i < count; ++i) {
        const int size = ShownExtent(rows ? GetRowHeight(i) : GetColumnWidth(i));
        // Hidden rows and columns take no room, so they can't start a band either.
        if (size == 0)
            continue;
        sum += size;
        if (sum > printable) {
            ++bands;
            sum = size;
        }
    }
    return bands;
}

// Walks as CountBands does, but stops at the row or column that opens the wanted band. Band 1
// never enters the loop and starts right after the headings; a band that is never reached gives
// that same start.
int CSheetCtrl::FirstOfBand(bool rows, int band, int printable) const
{
    const int first = rows ? m_fixedRowCount : m_fixedColCount;
    const int count = rows ? m_rowCount : m_colCount;
    int current = 1;
    int sum = 0;
    for (int i = first; i < count && current < band; ++i) {
        const int size = ShownExtent(rows ? GetRowHeight(i) : GetColumnWidth(i));
        if (size == 0)
            continue;
        sum += size;
        if (sum > printable) {
            ++current;
            sum = size;
            if (current == band)
                return i;
        }
    }
    return first;
}

// Works out the page layout that OnPrint reads for every page, and the page count that bounds the
// loop in Print, so it has to run before the first page. Without a painter, info or device it
// leaves everything as it was.
void CSheetCtrl::OnBeginPrinting(QPainter* dc, CSheetPrintInfo* info)
{
    if (!dc || !info || !dc->device())
        return;
    const QPaintDevice* printer = dc->device();
    m_printerFont = QFont(QStringLiteral("Arial"));
    m_printerFont.setPixelSize(10);
    m_printerFont.setWeight(QFont::Normal);

    PrintLayout& layout = m_printLayout;
    const QString sample = QString::fromLatin1(kSampleText);
    const QFontMetrics metrics(m_printerFont, printer);
    layout.charHeight = metrics.height();
    // The average over the characters the sample really has.
    layout.charWidth = metrics.horizontalAdvance(sample) / int(sample.size());
    layout.pageWidth = printer->width();
    layout.pageHeight = printer->height();
    const int sideMargins = (m_printMargins.left + m_printMargins.right) * layout.charWidth;
    // At screen proportions the paper is the page converted to screen pixels, then cut to three
    // quarters, which enlarges the print by a third. A page 4800 wide at 600 dpi on a 96 dpi
    // screen gives 768, then 576 units.
    if (m_wysiwygPrinting) {
        layout.paperWidth = logicalDpiX() * layout.pageWidth / std::max(1, printer->logicalDpiX()) * 3 / 4;
        layout.paperHeight = layout.pageHeight * logicalDpiY() / std::max(1, printer->logicalDpiY()) * 3 / 4;
    } else {
        // Otherwise the paper is made as wide as all the columns plus the side margins, so one
        // band of columns is enough, and its height follows the page's proportions: 1000 units
        // wide on a 4800 by 6600 page gives 1375 high.
        layout.paperWidth = int(m_totalColWidth) + sideMargins;
        layout.paperHeight = MulDiv(layout.paperWidth, layout.pageHeight, std::max(1, layout.pageWidth));
    }
    // What is left for ordinary rows: the gap counts twice, below the header and above the footer,
    // and the heading rows come off because each page repeats them.
    layout.printableRowHeight =
        layout.paperHeight -
        (m_printMargins.footer + 2 * m_printMargins.gap + m_printMargins.header) * layout.charHeight -
        GetFixedRowHeight();
    layout.rowBands = CountBands(true, layout.printableRowHeight);
    layout.printableColWidth = layout.paperWidth - GetFixedColumnWidth() - sideMargins;
    layout.colBands = m_wysiwygPrinting ? CountBands(false, layout.printableColWidth) : 1;
    info->m_nMaxPage = layout.rowBands * layout.colBands;
    info->m_nCurPage = 1;
}

// Draws the page named by m_nCurPage. The painter's origin moves from part to part, and each Print
// method draws from the origin it is handed, so the translations and the calls have to keep their
// order.
void CSheetCtrl::OnPrint(QPainter* dc, CSheetPrintInfo* info)
{
    if (!dc || !info || m_printLayout.paperWidth <= 0 || m_printLayout.paperHeight <= 0)
        return;
    PrintLayout& layout = m_printLayout;
    dc->save();
    dc->setFont(m_printerFont);
    // From here on coordinates are in paper units; the painter scales them to the printer's
    // pixels.
    dc->setWindow(0, 0, layout.paperWidth, layout.paperHeight);
    dc->setViewport(0, 0, layout.pageWidth, layout.pageHeight);
    const int leftMargin = m_printMargins.left * layout.charWidth;
    const int fixedWidth = GetFixedColumnWidth();
    const int fixedHeight = GetFixedRowHeight();

    dc->translate(leftMargin, 0);
    PrintHeader(dc, info);
    dc->translate(0, (m_printMargins.header + m_printMargins.gap) * layout.charHeight);

    const int colBands = std::max(1, layout.colBands);
    // Pages go across the column bands first, then down. With 3 column bands, page 5 gives row
    // band (5 + 2) / 3 = 2 and column band 5 - 1 * 3 = 2.
    const int rowBand = (info->m_nCurPage + colBands - 1) / colBands;
    const int colBand = info->m_nCurPage - (rowBand - 1) * colBands;
    // The first row and column are kept in the layout because PrintPageRows and
    // PrintColumnHeadings take them from there.
    layout.pageFirstRow = FirstOfBand(true, rowBand, layout.printableRowHeight);
    layout.pageFirstCol = FirstOfBand(false, colBand, layout.printableColWidth);

    dc->translate(0, fixedHeight);
    PrintRowButtons(dc, info);
    dc->translate(0, -fixedHeight);

    // In the first column band the headings start at column 0, so that one pass in
    // PrintColumnHeadings covers the heading columns too. The real first column is put back
    // afterwards for the cells.
    const int firstCol = layout.pageFirstCol;
    if (colBand == 1)
        layout.pageFirstCol = 0;
    // The printable width leaves out the heading columns, but the heading rows begin above them,
    // so the limit is widened for this call only. It must be narrowed again: the cells below and
    // the later pages measure by it.
    layout.printableColWidth += fixedWidth;
    PrintColumnHeadings(dc, info);
    layout.printableColWidth -= fixedWidth;
    layout.pageFirstCol = firstCol;

    // The cells start to the right of the heading columns and below the heading rows. The end
    // column is the last of the grid; PrintRowCells stops by itself at the printable width.
    dc->translate(fixedWidth, fixedHeight);
    PrintPageRows(dc, layout.pageFirstCol, m_colCount - 1);

    dc->resetTransform();
    dc->translate(leftMargin, layout.paperHeight - m_printMargins.footer * layout.charHeight);
    PrintFooter(dc, info);
    dc->restore();
}

// Only the font is dropped. The layout keeps its last values until OnBeginPrinting computes it
// again.
void CSheetCtrl::OnEndPrinting(QPainter*, CSheetPrintInfo*)
{
    m_printerFont = QFont();
}

// Prints one row's cells from left to right. The rect is carried along: each cell starts one unit
// past the previous right edge, so a caller passes right = -1 to begin at 0, and widths 40 and 30
// give 0 to 39 and 40 to 69. Since rect and firstColumnEdge are references, a second call goes on
// where the first ended.
void CSheetCtrl::PrintRowCells(int row, int firstCol, int endCol, CRect& rect, QPainter* dc, BOOL& firstColumnEdge)
{
    const bool horizontal = m_gridLines == GVL_HORZ || m_gridLines == GVL_BOTH;
    const bool vertical = m_gridLines == GVL_VERT || m_gridLines == GVL_BOTH;
    // A pen of width 0 stays one device pixel wide whatever the scaling.
    dc->setPen(QPen(Qt::black, 0));
    for (int col = firstCol; col <= endCol; ++col) {
        const int width = ShownExtent(GetColumnWidth(col));
        if (width == 0)
            continue;
        rect.left = rect.right + 1;
        rect.right = rect.left + width - 1;
        // A column that would cross the limit is left out whole, not cut.
        if (rect.right > m_printLayout.printableColWidth)
            break;
        if (CSheetCellBase* cell = GetCell(row, col))
            cell->PrintCell(dc, row, col, rect);
        // The pen is set again in case PrintCell left another one in the painter.
        dc->setPen(QPen(Qt::black, 0));
        if (horizontal) {
            // Each cell draws only its bottom and right lines, reaching one unit back to meet its
            // neighbour's. Row 0 adds the top line, as no row above has drawn it.
            dc->drawLine(rect.left - (col != 0 ? 1 : 0), rect.bottom, rect.right, rect.bottom);
            if (row == 0)
                dc->drawLine(rect.left - (col != 0 ? 1 : 0), rect.top, rect.right, rect.top);
        }
        if (vertical) {
            dc->drawLine(rect.right, rect.top - (row != 0 ? 1 : 0), rect.right, rect.bottom);
            // The left edge of the row is drawn once, by its first shown cell; the flag then stops
            // the other cells, also those of a second call for the same row.
            if (firstColumnEdge) {
                dc->drawLine(rect.left - 1, rect.top - (row != 0 ? 1 : 0), rect.left - 1, rect.bottom);
                firstColumnEdge = FALSE;
            }
        }
    }
}

void CSheetCtrl::PrintColumnHeadings(QPainter* dc, CSheetPrintInfo*)
{
    dc->setFont(m_printerFont);
    int y = 0;
    for (int row = 0; row < m_fixedRowCount; ++row) {
        const int height = ShownExtent(GetRowHeight(row));
        if (height == 0)
            continue;
        CRect rect(0, y, -1, y + height - 1);
        BOOL firstEdge = TRUE;
        // When the page starts beyond the heading columns, these are printed first and the page's
        // own columns follow in the same rect. When it starts at column 0, the next call prints
        // them anyway.
        if (m_printLayout.pageFirstCol >= m_fixedColCount)
            PrintRowCells(row, 0, m_fixedColCount - 1, rect, dc, firstEdge);
        PrintRowCells(row, m_printLayout.pageFirstCol, m_colCount - 1, rect, dc, firstEdge);
        y += height;
    }
}

// The heading columns beside the page's rows. The origin must already lie below the heading rows,
// and pageFirstRow must be set.
void CSheetCtrl::PrintRowButtons(QPainter* dc, CSheetPrintInfo*)
{
    dc->setFont(m_printerFont);
    PrintPageRows(dc, 0, m_fixedColCount - 1);
}

// The page's rows from its first row while they fit, each from firstCol to endCol.
void CSheetCtrl::PrintPageRows(QPainter* dc, int firstCol, int endCol)
{
    const int firstRow = m_printLayout.pageFirstRow;
    int y = 0;
    for (int row = firstRow; row < m_rowCount; ++row) {
        const int height = ShownExtent(GetRowHeight(row));
        if (height == 0)
            continue;
        // A row taller than the page still prints, alone on its page.
        if (y + height > m_printLayout.printableRowHeight && row != firstRow)
            break;
        CRect rect(0, y, -1, y + height - 1);
        BOOL firstEdge = TRUE;
        PrintRowCells(row, firstCol, endCol, rect, dc, firstEdge);
        y += height;
    }
}

static QFont BoldPrinterFont(const QFont& font)
{
    QFont bold = font;
    bold.setWeight(QFont::Bold);
    return bold;
}

void CSheetCtrl::PrintHeader(QPainter* dc, CSheetPrintInfo*)
{
    QString title;
    // The nearest ancestor with a title that isn't empty supplies the window title.
    for (const QWidget* ancestor = parentWidget(); ancestor && title.isEmpty(); ancestor = ancestor->parentWidget())
        title = ancestor->windowTitle();
    const QString appTitle = AfxAppName();
    const PrintLayout& layout = m_printLayout;
    // The side margins come off the width because the origin already stands at the left margin.
    CRect rect(0, 0, layout.paperWidth - (m_printMargins.left + m_printMargins.right) * layout.charWidth,
               m_printMargins.header * layout.charHeight);
    dc->save();
    dc->setFont(BoldPrinterFont(m_printerFont));
    dc->setPen(Qt::black);
    if (!title.isEmpty())
        DrawCellText(*dc, title, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (!appTitle.isEmpty())
        DrawCellText(*dc, appTitle, rect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->setPen(QPen(Qt::black, 0));
    dc->drawLine(rect.left, rect.bottom, rect.right, rect.bottom);
    dc->restore();
}

void CSheetCtrl::PrintFooter(QPainter* dc, CSheetPrintInfo* info)
{
    const PrintLayout& layout = m_printLayout;
    CRect rect(0, 0, layout.paperWidth - (m_printMargins.left + m_printMargins.right) * layout.charWidth,
               m_printMargins.footer * layout.charHeight);
    const QString page = QString::asprintf("Page %d of %d", info->m_nCurPage, info->m_nMaxPage);
    const std::time_t now = std::time_t(Ui::Get().CurrentTime());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[128] = {};
    // The form of %c follows the current C locale, hence the decoding from the local 8-bit
    // encoding.
    std::strftime(stamp, sizeof stamp, "%c", &local);
    const QString date = QString::fromLocal8Bit(stamp);
    dc->save();
    dc->setPen(QPen(Qt::black, 0));
    dc->drawLine(rect.left, rect.top, rect.right, rect.top);
    dc->setFont(BoldPrinterFont(m_printerFont));
    dc->setPen(Qt::black);
    if (!page.isEmpty())
        DrawCellText(*dc, page, rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (!date.isEmpty())
        DrawCellText(*dc, date, rect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->restore();
}

// Draws the focus cell into a pixmap of its own size. The result is a null pixmap when there is no
// such cell or it has no rectangle.
QPixmap CSheetCtrl::CreateDragImage(CPoint* hotSpot)
{
    CRect rect;
    CSheetCellBase* cell = GetCell(m_focusCell.row, m_focusCell.col);
    if (!cell || !GetCellRect(m_focusCell.row, m_focusCell.col, &rect))
        return QPixmap();
    const int width = rect.Width() + 1;
    const int height = rect.Height() + 1;
    if (width <= 0 || height <= 0)
        return QPixmap();
    QPixmap image(width, height);
    image.fill(ToQColor(m_defaultCell[0].GetBackClr()));
    {
        // The painter lives in its own block so that it has finished before the mask is set; Qt
        // leaves setMask undefined on a pixmap still being painted on.
        QPainter painter(&image);
        cell->Draw(&painter, m_focusCell.row, m_focusCell.col, CRect(0, 0, width - 1, height - 1), TRUE);
    }
    // The background colour shows through.
    image.setMask(image.createMaskFromColor(ToQColor(m_defaultCell[0].GetBackClr())));
    if (hotSpot)
        *hotSpot = CPoint(width, height);
    return image;
}

// Prints all pages and returns their number, or 0 when the painter can't start on the printer.
int CSheetCtrl::Print(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    CSheetPrintInfo info;
    OnBeginPrinting(&painter, &info);
    for (int page = 1; page <= info.m_nMaxPage; ++page) {
        // Starting the painter already opens the first page, so a new one is asked for only from
        // page 2 on.
        if (page > 1)
            printer.newPage();
        info.m_nCurPage = page;
        OnPrint(&painter, &info);
    }
    OnEndPrinting(&painter, &info);
    painter.end();
    return info.m_nMaxPage;
}
