// Painting: the backgrounds by area, the cells in four passes (heading corner, heading
// columns, heading rows, data), then the grid lines. Only rows and columns inside the
// visible range and the paint area are visited. Qt's backing store composes the picture
// off-screen and shows it at once, so nothing flickers.
#include "grid/SheetCtrl.h"

#include <QPaintEvent>
#include <QPainter>

// Negative sizes count as 0, so a hidden row or column takes no room when positions are added up.
static int Shown(int size)
{
    return size > 0 ? size : 0;
}

// right and bottom are exclusive here, and an empty or reversed area draws nothing, so callers
// need not test for it.
static void Fill(QPainter* dc, int left, int top, int right, int bottom, COLORREF colour)
{
    if (right > left && bottom > top)
        dc->fillRect(QRect(left, top, right - left, bottom - top), ToQColor(colour));
}

static CRect ClipBox(QPainter* dc, const CRect& client)
{
    if (!dc->hasClipping())
        return client;
    // Rounded outwards to whole pixels, so no partly covered pixel is lost.
    return CRect::From(dc->clipBoundingRect().toAlignedRect());
}

void CSheetCtrl::EraseBkgnd(QPainter* dc)
{
    const CRect clip = ClipBox(dc, GetClientRect());
    if (clip.IsRectEmpty())
        return;
    CRect vis;
    GetVisibleNonFixedCellRange(&vis);
    const int w = GetFixedColumnWidth();
    const int h = GetFixedRowHeight();
    if (clip.left < w && clip.top < h)
        Fill(dc, clip.left, clip.top, w, h, m_defaultCell[3].GetBackClr());
    if (clip.left < w && clip.top < vis.bottom)
        Fill(dc, clip.left, clip.top, w, vis.bottom, m_defaultCell[1].GetBackClr());
    if (clip.top < h && clip.right > w && clip.left < vis.right)
        Fill(dc, w - 1, clip.top, vis.right, h, m_defaultCell[2].GetBackClr());
    CRect cells;
    // Only the part of the data area that needs painting is filled, and the max calls keep it off
    // the headings.
    if (cells.IntersectRect(vis, clip)) {
        cells.left = std::max(cells.left, w);
        cells.top = std::max(cells.top, h);
        Fill(dc, cells.left, cells.top, cells.right, cells.bottom, m_defaultCell[0].GetBackClr());
    }
    // What is left beyond the last column gets the grid's own background over the full height of
    // the clip. The strip below the last row then stops at vis.right, so the two do not overlap.
    if (vis.right < clip.right)
        Fill(dc, vis.right, clip.top, clip.right, clip.bottom, m_gridBkColor);
    if (vis.bottom < clip.bottom && clip.left < vis.right)
        Fill(dc, clip.left, vis.bottom, vis.right, clip.bottom, m_gridBkColor);
}

void CSheetCtrl::OnDraw(QPainter* dc)
{
    if (!m_allowDraw)
        return;
    const CRect clip = ClipBox(dc, GetClientRect());
    if (clip.IsRectEmpty())
        return;
    // The clip box is only the bounds of the region. When two distant cells need painting the box
    // also spans all those between them, which drawCell leaves out by testing the region itself.
    const QRegion region = dc->hasClipping() ? dc->clipRegion() : QRegion(clip.ToQRect());
    EraseBkgnd(dc);

    const int fixedWidth = GetFixedColumnWidth();
    const int fixedHeight = GetFixedRowHeight();
    const CCellID topLeft = GetTopleftNonFixedCell();
    CRect vis;
    const CCellBlock range = GetVisibleNonFixedCellRange(&vis);
    // In virtual mode the parent is told the range before any of its cells is asked for; an empty
    // block follows when the drawing is done.
    if (m_virtualMode)
        SendCacheHintToParent(range);

    auto drawCell = [&](int row, int col, const CRect& rect) {
        // The rectangle names its last pixel column and row, hence the + 1 to get the true width
        // and height.
        if (!region.intersects(QRect(rect.left, rect.top, rect.Width() + 1, rect.Height() + 1)))
            return;
        if (CSheetCellBase* cell = GetCell(row, col)) {
            cell->SetCoords(row, col);
            cell->Draw(dc, row, col, rect, FALSE);
        }
    };
    // One pass over a span of rows and a span of columns starting at (left, top).
    auto pass = [&](int firstRow, int lastRow, int top, int firstCol, int lastCol, int left) {
        int y = top;
        for (int row = firstRow; row <= lastRow; ++row) {
            const int height = Shown(GetRowHeight(row));
            if (height == 0)
                continue;
            // Rows run downwards, so once one starts below the clip, none after it can show.
            if (y > clip.bottom)
                break;
            // A row that ends above the clip is not drawn, but its height must still be added
            // below, or the rows after it would land too high.
            if (y + height - 1 >= clip.top) {
                int x = left;
                for (int col = firstCol; col <= lastCol; ++col) {
                    const int width = Shown(GetColumnWidth(col));
                    if (width == 0)
                        continue;
                    if (x > clip.right)
                        break;
                    if (x + width - 1 >= clip.left)
                        drawCell(row, col, CRect(x, y, x + width - 1, y + height - 1));
                    x += width;
                }
            }
            y += height;
        }
    };
    pass(0, m_fixedRowCount - 1, 0, 0, m_fixedColCount - 1, 0);
    // Scrolled-off rows are left out by starting at topLeft.row, so the first one drawn sits right
    // under the headings.
    pass(topLeft.row, range.maxRow, fixedHeight, 0, m_fixedColCount - 1, 0);
    pass(0, m_fixedRowCount - 1, 0, topLeft.col, range.maxCol, fixedWidth);
    pass(topLeft.row, range.maxRow, fixedHeight, topLeft.col, range.maxCol, fixedWidth);

    // Grid lines lie on each cell's last pixel column and row, drawn after the cells.
    const QColor lineColour = ToQColor(m_gridLineColor);
    if (m_gridLines == GVL_VERT || m_gridLines == GVL_BOTH) {
        // Starting one pixel early makes x the last pixel of each column: with fixed columns of 50
        // and a width of 30, x goes from 49 to 79, and the column covers 50 to 79.
        int x = fixedWidth - 1;
        for (int col = topLeft.col; col <= range.maxCol; ++col) {
            const int width = Shown(GetColumnWidth(col));
            if (width == 0)
                continue;
            x += width;
            if (vis.bottom > fixedHeight)
                dc->fillRect(QRect(x, fixedHeight, 1, vis.bottom - fixedHeight), lineColour);
        }
    }
    // The same for rows; a hidden row is skipped and adds no second line at the same place.
    if (m_gridLines == GVL_HORZ || m_gridLines == GVL_BOTH) {
        int y = fixedHeight - 1;
        for (int row = topLeft.row; row <= range.maxRow; ++row) {
            const int height = Shown(GetRowHeight(row));
            if (height == 0)
                continue;
            y += height;
            if (vis.right > fixedWidth)
                dc->fillRect(QRect(fixedWidth, y, vis.right - fixedWidth, 1), lineColour);
        }
    }
    if (m_virtualMode)
        SendCacheHintToParent(CCellBlock());
}

void CSheetCtrl::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    // OnDraw takes its limits from the painter's clipping, so setting the region here is what
    // confines the work to the part that needs painting.
    painter.setClipRegion(event->region());
    OnDraw(&painter);
    if (!m_trackBand.IsRectEmpty()) {
        // The resize line inverts what lies under it.
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        // This mode ignores the source colour, so black has no effect on the result. The band
        // comes last in order to invert the finished picture.
        painter.fillRect(m_trackBand.ToQRect(), Qt::black);
    }
}

// With a painter the cell is drawn at once; without one a repaint is only asked for and TRUE means
// that it was requested. FALSE comes back when drawing is off or the cell is not visible.
BOOL CSheetCtrl::PaintCell(int row, int col, QPainter* dc)
{
    CRect rect;
    if (!m_allowDraw || !IsCellVisible(row, col) || !GetCellRect(row, col, &rect))
        return FALSE;
    if (!dc) {
        // Widgets paint only in their paint event: ask for this cell, which Qt coalesces.
        viewport()->update(QRect(rect.left, rect.top, rect.Width() + 2, rect.Height() + 2));
        return TRUE;
    }
    CSheetCellBase* cell = GetCell(row, col);
    if (!cell)
        return TRUE;
    const BOOL drawn = cell->Draw(dc, row, col, rect, TRUE);
    // Heading cells get no grid lines. For data cells the lines go on the last pixel row and
    // column, where OnDraw puts them, and after the cell so that it does not cover them.
    if (row >= m_fixedRowCount && col >= m_fixedColCount) {
        const QColor lineColour = ToQColor(m_gridLineColor);
        if (m_gridLines == GVL_HORZ || m_gridLines == GVL_BOTH)
            dc->fillRect(QRect(rect.left, rect.bottom, rect.Width() + 1, 1), lineColour);
        if (m_gridLines == GVL_VERT || m_gridLines == GVL_BOTH)
            dc->fillRect(QRect(rect.right, rect.top, 1, rect.Height() + 1), lineColour);
    }
    return drawn;
}
