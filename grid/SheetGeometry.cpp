// Cells and pixels: which cell lies under a point, where a cell lies, what is visible,
// scrolling a cell into view, and the scroll bars' ranges.
#include "grid/SheetCtrl.h"

#include "grid/SheetText.h"

#include <QScrollBar>
#include <QStyle>

static int Shown(int size)
{
    return size > 0 ? size : 0;
}

CRect CSheetCtrl::GetClientRect() const
{
    return CRect::From(viewport()->rect());
}

int CSheetCtrl::GetScrollPos(Qt::Orientation orientation) const
{
    return orientation == Qt::Horizontal ? horizontalScrollBar()->value() : verticalScrollBar()->value();
}

CCellID CSheetCtrl::GetCellFromPt(CPoint point, BOOL allowHeadings) const
{
    const CCellID topLeft = GetTopleftNonFixedCell();
    if (!allowHeadings && !IsInGrid(topLeft))
        return CCellID();
    CCellID cell;
    const int fixedWidth = GetFixedColumnWidth();
    if (point.x < 0) {
        cell.col = -1;
    } else if (point.x < fixedWidth) {
        int right = 0;
        for (int col = 0; allowHeadings && col < m_fixedColCount; ++col) {
            right += Shown(GetColumnWidth(col));
            if (right > point.x) {
                cell.col = col;
                break;
            }
        }
    } else {
        int right = fixedWidth;
        for (int col = topLeft.col; col < m_colCount; ++col) {
            right += Shown(GetColumnWidth(col));
            if (right > point.x) {
                cell.col = col;
                break;
            }
        }
    }
    const int fixedHeight = GetFixedRowHeight();
    if (point.y < 0) {
        cell.row = -1;
    } else if (point.y < fixedHeight) {
        int bottom = 0;
        for (int row = 0; allowHeadings && row < m_fixedRowCount; ++row) {
            bottom += Shown(GetRowHeight(row));
            if (bottom > point.y) {
                cell.row = row;
                break;
            }
        }
    } else {
        int bottom = fixedHeight;
        for (int row = topLeft.row; row < m_rowCount; ++row) {
            bottom += Shown(GetRowHeight(row));
            if (bottom > point.y) {
                cell.row = row;
                break;
            }
        }
    }
    return cell;
}

CCellID CSheetCtrl::GetTopleftNonFixedCell(BOOL forceRecalculation) const
{
    if (!forceRecalculation && m_topLeftCache.row >= 0 && m_topLeftCache.col >= 0)
        return m_topLeftCache;
    const int hPos = GetScrollPos(Qt::Horizontal);
    const int vPos = GetScrollPos(Qt::Vertical);
    int col = m_fixedColCount;
    for (int right = 0; col < m_colCount - 1 && right < hPos; ++col)
        right += Shown(GetColumnWidth(col));
    int row = m_fixedRowCount;
    for (int bottom = 0; row < m_rowCount - 1 && bottom < vPos; ++row)
        bottom += Shown(GetRowHeight(row));
    m_topLeftCache = CCellID(row, col);
    return m_topLeftCache;
}

CCellBlock CSheetCtrl::GetVisibleNonFixedCellRange(CRect* rect) const
{
    const CRect client = GetClientRect();
    const CCellID topLeft = GetTopleftNonFixedCell();
    int bottom = GetFixedRowHeight();
    int lastRow = std::min(topLeft.row, m_rowCount - 1);
    for (int row = topLeft.row; row < m_rowCount; ++row) {
        bottom += Shown(GetRowHeight(row));
        lastRow = row;
        if (bottom >= client.bottom) {
            bottom = client.bottom;
            break;
        }
    }
    int right = GetFixedColumnWidth();
    int lastCol = std::min(topLeft.col, m_colCount - 1);
    for (int col = topLeft.col; col < m_colCount; ++col) {
        right += Shown(GetColumnWidth(col));
        lastCol = col;
        if (right >= client.right) {
            right = client.right;
            break;
        }
    }
    if (rect)
        *rect = CRect(0, 0, right, bottom);
    return CCellBlock(topLeft.row, topLeft.col, lastRow, lastCol);
}

BOOL CSheetCtrl::GetCellOrigin(int row, int col, CPoint* point) const
{
    if (!IsInGrid(CCellID(row, col)))
        return FALSE;
    const CCellID topLeft = GetTopleftNonFixedCell();
    if ((row >= m_fixedRowCount && row < topLeft.row) || (col >= m_fixedColCount && col < topLeft.col))
        return FALSE;
    int x = 0;
    if (col < m_fixedColCount) {
        for (int c = 0; c < col; ++c)
            x += Shown(GetColumnWidth(c));
    } else {
        x = GetFixedColumnWidth();
        for (int c = topLeft.col; c < col; ++c)
            x += Shown(GetColumnWidth(c));
    }
    int y = 0;
    if (row < m_fixedRowCount) {
        for (int r = 0; r < row; ++r)
            y += Shown(GetRowHeight(r));
    } else {
        y = GetFixedRowHeight();
        for (int r = topLeft.row; r < row; ++r)
            y += Shown(GetRowHeight(r));
    }
    if (point)
        *point = CPoint(x, y);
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
    const CRect client = GetClientRect();
    int x = col < m_fixedColCount ? 0 : GetFixedColumnWidth();
    for (int c = col < m_fixedColCount ? 0 : topLeft.col; c < col; ++c) {
        x += Shown(GetColumnWidth(c));
        if (x >= client.right)
            return FALSE;
    }
    if (x >= client.right)
        return FALSE;
    int y = row < m_fixedRowCount ? 0 : GetFixedRowHeight();
    for (int r = row < m_fixedRowCount ? 0 : topLeft.row; r < row; ++r) {
        y += Shown(GetRowHeight(r));
        if (y >= client.bottom)
            return FALSE;
    }
    return y < client.bottom;
}

// The scroll position at which index is the first non-heading column (row) shown.
int CSheetCtrl::ScrollPositionShowing(Qt::Orientation orientation, int index) const
{
    int position = 0;
    if (orientation == Qt::Horizontal)
        for (int col = m_fixedColCount; col < index; ++col)
            position += Shown(GetColumnWidth(col));
    else
        for (int row = m_fixedRowCount; row < index; ++row)
            position += Shown(GetRowHeight(row));
    return position;
}

void CSheetCtrl::EnsureVisible(int row, int col)
{
    if (!m_allowDraw || !IsInGrid(CCellID(row, col)))
        return;
    // The scroll positions are worked out at once instead of stepping line by line.
    const CRect client = GetClientRect();
    const CCellID topLeft = GetTopleftNonFixedCell();
    int hPos = GetScrollPos(Qt::Horizontal);
    int vPos = GetScrollPos(Qt::Vertical);
    if (col >= m_fixedColCount) {
        const int room = client.Width() - GetFixedColumnWidth();
        if (col < topLeft.col) {
            hPos = ScrollPositionShowing(Qt::Horizontal, col);
        } else {
            int first = col;
            int used = Shown(GetColumnWidth(col));
            while (first > topLeft.col && used + Shown(GetColumnWidth(first - 1)) <= room)
                used += Shown(GetColumnWidth(--first));
            if (first > topLeft.col)
                hPos = ScrollPositionShowing(Qt::Horizontal, first);
        }
    }
    if (row >= m_fixedRowCount) {
        const int room = client.Height() - GetFixedRowHeight();
        if (row < topLeft.row) {
            vPos = ScrollPositionShowing(Qt::Vertical, row);
        } else {
            int first = row;
            int used = Shown(GetRowHeight(row));
            while (first > topLeft.row && used + Shown(GetRowHeight(first - 1)) <= room)
                used += Shown(GetRowHeight(--first));
            if (first > topLeft.row)
                vPos = ScrollPositionShowing(Qt::Vertical, first);
        }
    }
    if (hPos != GetScrollPos(Qt::Horizontal) || vPos != GetScrollPos(Qt::Vertical)) {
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
    viewport()->update(QRect(rect.left, rect.top, rect.Width() + 2, rect.Height() + 2));
    return TRUE;
}

void CSheetCtrl::ResetScrollBars()
{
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
    if (m_scrollBarState & 1)
        client.bottom += extent;
    const int fixedWidth = GetFixedColumnWidth();
    const int fixedHeight = GetFixedRowHeight();
    int visibleWidth = client.Width() - fixedWidth;
    int visibleHeight = client.Height() - fixedHeight;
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
        if (!vertical && visibleHeight < scrollHeight) {
            vertical = true;
            visibleWidth -= extent;
        }
    }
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
    return m_defaultCell[0].GetFontObject();
}
