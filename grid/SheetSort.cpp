// Sorting the non-heading rows by one column: the cells themselves move (an in-place
// quicksort), or in virtual mode only the row order (a stable sort with the owner's
// comparator). A heading click sorts when that is enabled.
#include "grid/SheetCtrl.h"

#include <QGuiApplication>
#include <algorithm>

int CSheetCtrl::SortTextItems(LPARAM cell1, LPARAM cell2, LPARAM)
{
    const auto* first = reinterpret_cast<const CSheetCellBase*>(cell1);
    const auto* second = reinterpret_cast<const CSheetCellBase*>(cell2);
    if (!first || !second)
        return 0;
    // Code unit by code unit: no locale, no case folding, no numbers.
    const QString a = first->GetText();
    const QString b = second->GetText();
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

BOOL CSheetCtrl::SortItems(int col, BOOL ascending, LPARAM data)
{
    return SortItems(m_compareFunction ? m_compareFunction : &CSheetCtrl::SortTextItems, col, ascending, data);
}

BOOL CSheetCtrl::SortItems(PFNLVCOMPARE compare, int col, BOOL ascending, LPARAM)
{
    if (m_sortColumn >= 0)
        RedrawCell(0, m_sortColumn);
    m_sortColumn = col;
    if (col >= 0)
        RedrawCell(0, col);
    m_sortAscending = ascending;
    ResetSelectedRange();
    SetFocusCell(-1, -1);
    return SortItems(compare, col, ascending, 0, m_fixedRowCount, -1);
}

BOOL CSheetCtrl::SortItems(PFNLVCOMPARE compare, int col, BOOL ascending, LPARAM data, int low, int high)
{
    if (col < 0 || col >= m_colCount || !compare)
        return FALSE;
    if (high == -1)
        high = m_rowCount - 1;
    if (high <= low || low < 0 || high >= m_rowCount)
        return FALSE;
    // Cells carry their selected bit with them: the selection keyed by position would go stale.
    if (!m_selectedCellMap.IsEmpty() || IsInGrid(m_focusCell))
        ResetSelectedRange();

    if (m_virtualMode) {
        if (!m_virtualCompareFunction || int(m_rowOrder.size()) != m_rowCount)
            return FALSE;
        m_dragColumn = m_colOrder[col];
        const VirtualCompare less = m_virtualCompareFunction;
        auto first = m_rowOrder.begin() + m_fixedRowCount;
        if (ascending)
            std::stable_sort(first, m_rowOrder.end(), [less](int a, int b) { return less(a, b); });
        else // b before a; "not less" would not be an ordering when rows are equal
            std::stable_sort(first, m_rowOrder.end(), [less](int a, int b) { return less(b, a); });
        return TRUE;
    }
    QuickSortRows(compare, col, ascending, data, low, high);
    m_topLeftCache = CCellID();
    viewport()->update();
    return TRUE;
}

void CSheetCtrl::SwapRows(int row1, int row2)
{
    std::swap(m_rows[row1], m_rows[row2]);
    std::swap(m_rowHeights[row1], m_rowHeights[row2]);
    for (int col = 0; col < m_colCount; ++col) {
        if (CSheetCellBase* cell = StoredCell(row1, col))
            cell->SetCoords(row1, col);
        if (CSheetCellBase* cell = StoredCell(row2, col))
            cell->SetCoords(row2, col);
    }
}

void CSheetCtrl::QuickSortRows(PFNLVCOMPARE compare, int col, BOOL ascending, LPARAM data, int low, int high)
{
    // The smaller part is sorted by recursion and the larger by the loop, so that the
    // depth stays logarithmic whatever the data.
    while (low < high) {
        const LPARAM pivot = LPARAM(StoredCell((low + high) / 2, col));
        auto cmp = [&](int row, LPARAM other) { return compare(LPARAM(StoredCell(row, col)), other, data); };
        int lo = low;
        int hi = high;
        while (lo <= hi) {
            if (ascending) {
                while (lo < high && cmp(lo, pivot) < 0)
                    ++lo;
                while (hi > low && cmp(hi, pivot) > 0)
                    --hi;
            } else {
                while (lo < high && cmp(lo, pivot) > 0)
                    ++lo;
                while (hi > low && cmp(hi, pivot) < 0)
                    --hi;
            }
            if (lo <= hi) {
                if (cmp(lo, LPARAM(StoredCell(hi, col))) != 0)
                    SwapRows(lo, hi);
                ++lo;
                --hi;
            }
        }
        if (hi - low < high - lo) {
            if (low < hi)
                QuickSortRows(compare, col, ascending, data, low, hi);
            low = lo;
        } else {
            if (lo < high)
                QuickSortRows(compare, col, ascending, data, lo, high);
            high = hi;
        }
    }
}

void CSheetCtrl::OnFixedRowClick(CCellID& cell)
{
    if (!IsInGrid(cell))
        return;
    if (m_sortOnClick) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const BOOL ascending = cell.col == m_sortColumn && m_sortAscending ? FALSE : TRUE;
        SortItems(cell.col, ascending, cell.col);
        viewport()->update();
        QGuiApplication::restoreOverrideCursor();
    }
    if (m_fixedRowSelection) {
        m_mouseMode = cell.col < m_fixedColCount ? MOUSE_SELECT_ALL : MOUSE_SELECT_COL;
        OnSelecting(cell);
    }
}

void CSheetCtrl::OnFixedColumnClick(CCellID& cell)
{
    if (!IsInGrid(cell))
        return;
    if (m_fixedColSelection) {
        m_mouseMode = cell.row < m_fixedRowCount ? MOUSE_SELECT_ALL : MOUSE_SELECT_ROW;
        OnSelecting(cell);
    }
}
