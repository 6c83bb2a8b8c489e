// Cells and pixels: which cell lies under a point, where a cell lies, what is visible,
// scrolling a cell into view, and the scroll bars' ranges.
#include "grid/SheetCtrl.h"

#include "grid/SheetText.h"

#include <QScrollBar>
#include <QStyle>

// Converts between pixels and cells by adding up row heights and column widths, and derives scroll
// positions and bar ranges from the same sums. Headings start at pixel 0 and stay put; the other
// cells follow from the heading edge, beginning with the cell GetTopleftNonFixedCell finds from
// the scroll bars. That cell is kept in m_topLeftCache, so whatever changes a scroll position, a
// size or the order must clear it, or lookups and drawing positions go stale. Most helpers take an
// axis and serve rows and columns alike.
CRect CSheetCtrl::GetClientRect() const
{
    return CRect::From(viewport()->rect());
}

int CSheetCtrl::GetScrollPos(Qt::Orientation orientation) const
{
    return orientation == Qt::Horizontal ? horizontalScrollBar()->value() : verticalScrollBar()->value();
}

int CSheetCtrl::ShownSize(Qt::Orientation axis, int index) const
{
    return ShownExtent(axis == Qt::Horizontal ? GetColumnWidth(index) : GetRowHeight(index));
}

// Walks item by item until the far edge passes the pixel. With headings 50 wide, firstScrolled 2
// and columns of 100, pixel 160 gives edges 150 and 250, hence column 3; pixel 150 also belongs to
// column 3, as the test is strict. A negative pixel, a point past the last item or a heading that
// is not allowed gives -1.
int CSheetCtrl::IndexAtPixel(Qt::Orientation axis, int pixel, BOOL allowHeadings, int firstScrolled) const
{
    if (pixel < 0)
        return -1;
    const bool horizontal = axis == Qt::Horizontal;
    const int fixedSize = horizontal ? GetFixedColumnWidth() : GetFixedRowHeight();
    const bool inHeadings = pixel < fixedSize;
    int edge = inHeadings ? 0 : fixedSize;
    const int first = inHeadings ? 0 : firstScrolled;
    const int end = inHeadings ? (allowHeadings ? (horizontal ? m_fixedColCount : m_fixedRowCount) : 0)
                               : (horizontal ? m_colCount : m_rowCount);
    // A hidden item is never the answer: its far edge does not pass the pixel first.
    for (int index = first; index < end; ++index) {
        edge += ShownSize(axis, index);
        if (edge > pixel)
            return index;
    }
    return -1;
}

// The sum stops once it reaches limit, so a result below limit is exact and a larger one only
// means at or beyond it. An item scrolled off before firstScrolled would wrongly get the heading
// edge, which is why callers rule that out first.
int CSheetCtrl::OffsetOf(Qt::Orientation axis, int index, int firstScrolled, int limit) const
{
    const bool heading = index < (axis == Qt::Horizontal ? m_fixedColCount : m_fixedRowCount);
    int offset = heading ? 0 : (axis == Qt::Horizontal ? GetFixedColumnWidth() : GetFixedRowHeight());
    for (int i = heading ? 0 : firstScrolled; i < index && offset < limit; ++i)
        offset += ShownSize(axis, i);
    return offset;
}

CCellID CSheetCtrl::GetCellFromPt(CPoint point, BOOL allowHeadings) const
{
    const CCellID topLeft = GetTopleftNonFixedCell();
    // Without a scrolled cell only headings can be hit, so the search goes on just when they are
    // allowed. Row and column are looked up separately, and one may be -1 while the other is
    // valid.
    if (!allowHeadings && !IsInGrid(topLeft))
        return CCellID();
    return CCellID(IndexAtPixel(Qt::Vertical, point.y, allowHeadings, topLeft.row),
                   IndexAtPixel(Qt::Horizontal, point.x, allowHeadings, topLeft.col));
}

CCellID CSheetCtrl::GetTopleftNonFixedCell(BOOL forceRecalculation) const
{
    if (!forceRecalculation && m_topLeftCache.row >= 0 && m_topLeftCache.col >= 0)
        return m_topLeftCache;
    const int hPos = GetScrollPos(Qt::Horizontal);
    const int vPos = GetScrollPos(Qt::Vertical);
    int col = m_fixedColCount;
    // Stops at the first column starting at or after the scroll position, so the view begins with
    // a whole column: with widths of 100, position 100 skips one column and 120 skips two. The
    // bound keeps the last column reachable however far the bar stands; if all columns are
    // headings, the result lies outside the grid.
    for (int right = 0; col < m_colCount - 1 && right < hPos; ++col)
        right += ShownExtent(GetColumnWidth(col));
    int row = m_fixedRowCount;
    for (int bottom = 0; row < m_rowCount - 1 && bottom < vPos; ++row)
        bottom += ShownExtent(GetRowHeight(row));
    m_topLeftCache = CCellID(row, col);
    return m_topLeftCache;
}

// The last item from first on that reaches the limit (or the last item), and the edge
// where the items end, clipped to the limit.
int CSheetCtrl::LastVisible(Qt::Orientation axis, int first, int limit, int& edge) const
{
    const int count = axis == Qt::Horizontal ? m_colCount : m_rowCount;
    // Covers first being equal to count, when there is nothing to scroll and the loop does not
    // run.
    int last = std::min(first, count - 1);
    for (int index = first; index < count; ++index) {
        edge += ShownSize(axis, index);
        last = index;
        if (edge >= limit) {
            edge = limit;
            break;
        }
    }
    return last;
}

CCellBlock CSheetCtrl::GetVisibleNonFixedCellRange(CRect* rect) const
{
    const CRect client = GetClientRect();
    const CCellID topLeft = GetTopleftNonFixedCell();
    // Goes in as the heading height and comes back as the lower edge of the shown rows. The
    // rectangle therefore includes the headings, while the returned block does not.
    int bottom = GetFixedRowHeight();
    const int lastRow = LastVisible(Qt::Vertical, topLeft.row, client.bottom, bottom);
    int right = GetFixedColumnWidth();
    const int lastCol = LastVisible(Qt::Horizontal, topLeft.col, client.right, right);
    if (rect)
        *rect = CRect(0, 0, right, bottom);
    return CCellBlock(topLeft.row, topLeft.col, lastRow, lastCol);
}

// Fails for a cell scrolled off at the top or left, but not for one beyond the right or bottom
// edge, so success does not mean the cell is visible.
BOOL CSheetCtrl::GetCellOrigin(int row, int col, CPoint* point) const
{
    if (!IsInGrid(CCellID(row, col)))
        return FALSE;
    const CCellID topLeft = GetTopleftNonFixedCell();
    if ((row >= m_fixedRowCount && row < topLeft.row) || (col >= m_fixedColCount && col < topLeft.col))
        return FALSE;
    if (point)
        *point = CPoint(OffsetOf(Qt::Horizontal, col, topLeft.col), OffsetOf(Qt::Vertical, row, topLeft.row));
    return TRUE;
}

BOOL CSheetCtrl::GetCellRect(int row, int col, CRect* rect) const
{
    CPoint origin;
    if (!GetCellOrigin(row, col, &origin))
        return FALSE;
    // Inclusive: right and bottom are the cell's last pixels.
    if (rect)
        *rect = CRect(origin.x, origin.y, origin.x + GetColumnWidth(col) - 1, origin.y + GetRowHeight(row) - 1);
    return TRUE;
}

BOOL CSheetCtrl::IsCellVisible(int row, int col) const
{
    if (!IsInGrid(CCellID(row, col)))
        return FALSE;
    const CCellID topLeft = GetTopleftNonFixedCell();
    if ((row >= m_fixedRowCount && row < topLeft.row) || (col >= m_fixedColCount && col < topLeft.col))
        return FALSE;
    // Visible when the top-left corner lies in the client area, even if the rest is cut off.
    const CRect client = GetClientRect();
    return OffsetOf(Qt::Horizontal, col, topLeft.col, client.right) < client.right &&
           OffsetOf(Qt::Vertical, row, topLeft.row, client.bottom) < client.bottom;
}

// The scroll position at which index is the first non-heading column (row) shown.
int CSheetCtrl::ScrollPositionShowing(Qt::Orientation axis, int index) const
{
    // Headings are left out because position 0 already shows the first item after them.
    int position = 0;
    for (int i = axis == Qt::Horizontal ? m_fixedColCount : m_fixedRowCount; i < index; ++i)
        position += ShownSize(axis, i);
    return position;
}

// The scroll position that brings the item wholly into view with the least movement; an
// item larger than the view starts at the heading edge.
int CSheetCtrl::PositionToShow(Qt::Orientation axis, int index) const
{
    const bool horizontal = axis == Qt::Horizontal;
    const CCellID topLeft = GetTopleftNonFixedCell();
    const int first = horizontal ? topLeft.col : topLeft.row;
    if (index < first)
        return ScrollPositionShowing(axis, index);
    const CRect client = GetClientRect();
    const int room = horizontal ? client.Width() - GetFixedColumnWidth() : client.Height() - GetFixedRowHeight();
    int start = index;
    int used = ShownSize(axis, index);
    // Gathers items backwards from index while they fit. With room 250, sizes of 100 and first 2,
    // index 5 takes in item 4 but not 3, so the view starts at 4. Index 3 reaches item 2, the
    // current first, so it is already in full view and the position stays.
    while (start > first && used + ShownSize(axis, start - 1) <= room)
        used += ShownSize(axis, --start);
    return start > first ? ScrollPositionShowing(axis, start) : GetScrollPos(axis);
}

void CSheetCtrl::EnsureVisible(int row, int col)
{
    if (!m_allowDraw || !IsInGrid(CCellID(row, col)))
        return;
    // The scroll positions are worked out at once instead of stepping line by line.
    const int hPos = col >= m_fixedColCount ? PositionToShow(Qt::Horizontal, col) : GetScrollPos(Qt::Horizontal);
    const int vPos = row >= m_fixedRowCount ? PositionToShow(Qt::Vertical, row) : GetScrollPos(Qt::Vertical);
    if (hPos != GetScrollPos(Qt::Horizontal) || vPos != GetScrollPos(Qt::Vertical)) {
        // An open edit ends before the cells move under it. When no scrolling is needed, it is
        // left alone.
        EndEditing();
        SetScrollPosition(Qt::Horizontal, hPos);
        SetScrollPosition(Qt::Vertical, vPos);
    }
}

BOOL CSheetCtrl::RedrawCell(int row, int col)
{
    CRect rect;
    if (!m_allowDraw || !IsCellVisible(row, col) || !GetCellRect(row, col, &rect))
        return FALSE;
    // The cell's rectangle ends on its last pixels, so the area is widened to the right and
    // bottom. The call only schedules the painting.
    viewport()->update(QRect(rect.left, rect.top, rect.Width() + 2, rect.Height() + 2));
    return TRUE;
}

void CSheetCtrl::ResetScrollBars()
{
    // Cleared even while drawing is off, since sizes may have changed in the meantime.
    m_topLeftCache = CCellID();
    if (!m_allowDraw)
        return;
    CRect client = GetClientRect();
    if (client.IsRectEmpty())
        return;
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The client area as if no bar were shown.
    if (m_scrollBarState & 2)
        client.right += extent;
    // Bit 1 stands for the horizontal bar, which takes height, and bit 2 for the vertical one,
    // which takes width. Adding them back keeps the decision independent of the bars now shown.
    if (m_scrollBarState & 1)
        client.bottom += extent;
    const int fixedWidth = GetFixedColumnWidth();
    const int fixedHeight = GetFixedRowHeight();
    int visibleWidth = client.Width() - fixedWidth;
    int visibleHeight = client.Height() - fixedHeight;
    // No room is left beside the headings, so there is nothing to scroll and both bars go.
    if (visibleWidth <= 0 || visibleHeight <= 0) {
        m_scrollBarState = 0;
        m_hScrollMax = m_vScrollMax = 0;
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return;
    }
    const int scrollHeight = int(m_totalRowHeight) - fixedHeight;
    const int scrollWidth = int(m_totalColWidth) - fixedWidth;
    // A horizontal bar can make a vertical one needed after all: check both ways.
    bool vertical = visibleHeight < scrollHeight;
    if (vertical)
        visibleWidth -= extent;
    const bool horizontal = visibleWidth < scrollWidth;
    if (horizontal) {
        visibleHeight -= extent;
        // With an extent of 16, a view of 300 by 200 and content of 310 by 190, the width needs a
        // bar, which cuts the height to 184; that is less than 190, so the vertical bar comes too.
        if (!vertical && visibleHeight < scrollHeight) {
            vertical = true;
            visibleWidth -= extent;
        }
    }
    // This is the content's last pixel, not the bar's maximum: for height 190 and a visible 184 it
    // is 189, while the bar runs from 0 to 6.
    m_vScrollMax = vertical ? scrollHeight - 1 : 0;
    m_hScrollMax = horizontal ? scrollWidth - 1 : 0;
    m_scrollBarState = (horizontal ? 1 : 0) | (vertical ? 2 : 0);
    QScrollBar* hBar = horizontalScrollBar();
    QScrollBar* vBar = verticalScrollBar();
    hBar->setRange(0, horizontal ? std::max(0, scrollWidth - visibleWidth) : 0);
    hBar->setPageStep(std::max(1, visibleWidth));
    vBar->setRange(0, vertical ? std::max(0, scrollHeight - visibleHeight) : 0);
    vBar->setPageStep(std::max(1, visibleHeight));
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Cleared again because setRange can pull a bar's value back into the new range, which changes
    // the top-left cell.
    m_topLeftCache = CCellID();
}

void CSheetCtrl::OnSetFont(const QFont& font)
{
    const LOGFONT lf = LogFontFromFont(font);
    for (CSheetDefaultCell& cell : m_defaultCell)
        cell.SetFont(&lf);
    if (m_allowDraw)
        viewport()->update();
}

QFont CSheetCtrl::OnGetFont() const
{
    // The first default cell can answer for the rest, as OnSetFont gives them the same font.
    return m_defaultCell[0].GetFontObject();
}
