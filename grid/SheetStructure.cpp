// The grid's shape: row and column counts, heading counts, appending, inserting and
// deleting, cell objects, cell state and the selected-cell map, sizes and autosizing.
#include "grid/SheetCtrl.h"

#include <QPainter>

// Keeps m_totalRowHeight equal to the sum of the drawn heights by adding only the difference.
// Changing a row from 20 to -5 stores -5 but takes 20 off the total, since a hidden row counts as
// 0. The row is not checked here, so callers pass one that m_rowHeights already holds.
void CSheetCtrl::SetRowHeightRaw(int row, int height)
{
    m_totalRowHeight += ShownExtent(height) - ShownExtent(m_rowHeights[row]);
    m_rowHeights[row] = height;
}

// Takes the stored index of the column, not the position it is shown at; SetColumnWidth does the
// translation through m_colOrder.
void CSheetCtrl::SetColWidthRaw(int physicalCol, int width)
{
    m_totalColWidth += ShownExtent(width) - ShownExtent(m_colWidths[physicalCol]);
    m_colWidths[physicalCol] = width;
}

int CSheetCtrl::GetRowHeight(int row) const
{
    if (row < 0 || row >= int(m_rowHeights.size()))
        return 0;
    return m_rowHeights[row];
}

int CSheetCtrl::GetColumnWidth(int col) const
{
    if (col < 0 || col >= int(m_colOrder.size()))
        return 0;
    // Widths are kept by stored column, so the shown position is mapped first. With m_colOrder 2,
    // 0, 1 the width of shown column 0 is m_colWidths[2].
    const int stored = m_colOrder[col];
    if (stored < 0 || stored >= int(m_colWidths.size()))
        return 0;
    return m_colWidths[stored];
}

BOOL CSheetCtrl::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= int(m_rowHeights.size()))
        return FALSE;
    SetRowHeightRaw(row, height);
    m_topLeftCache = CCellID();
    return TRUE;
}

BOOL CSheetCtrl::SetColumnWidth(int col, int width)
{
    if (col < 0 || col >= int(m_colOrder.size()) || m_colOrder[col] >= int(m_colWidths.size()))
        return FALSE;
    SetColWidthRaw(m_colOrder[col], width);
    m_topLeftCache = CCellID();
    return TRUE;
}

// Adds the heights as drawn, so a hidden heading row with a height of 0 or less adds nothing
// rather than shrinking the sum.
int CSheetCtrl::GetFixedRowHeight() const
{
    int height = 0;
    for (int row = 0; row < m_fixedRowCount; ++row)
        height += ShownExtent(GetRowHeight(row));
    return height;
}

int CSheetCtrl::GetFixedColumnWidth() const
{
    int width = 0;
    for (int col = 0; col < m_fixedColCount; ++col)
        width += ShownExtent(GetColumnWidth(col));
    return width;
}

BOOL CSheetCtrl::SetCellClass(const CRuntimeClass* cellClass)
{
    // A class without a creation function could pass the derivation test, yet CreateCell could
    // make no objects from it, so it is refused too.
    if (!cellClass || !cellClass->IsDerivedFrom(RUNTIME_CLASS(CSheetCellBase)) || !cellClass->m_pfnCreateObject)
        return FALSE;
    m_cellClass = cellClass;
    return TRUE;
}

// Returns a new cell that the caller must own, or null when no usable class is set. Both
// coordinates are compared with the current heading counts, so a cell made while those counts are
// about to change gets its heading bits later, from RestyleHeadings.
CSheetCellBase* CSheetCtrl::CreateCell(int row, int col)
{
    if (!m_cellClass || !m_cellClass->IsDerivedFrom(RUNTIME_CLASS(CSheetCellBase)))
        return nullptr;
    CObject* object = m_cellClass->CreateObject();
    auto* cell = dynamic_cast<CSheetCellBase*>(object);
    if (!cell) {
        delete object;
        return nullptr;
    }
    cell->SetGrid(this);
    cell->SetCoords(row, col);
    DWORD state = cell->GetState();
    if (col < m_fixedColCount)
        state |= CELL_FIXED | CELL_FIXEDCOL;
    if (row < m_fixedRowCount)
        state |= CELL_FIXED | CELL_FIXEDROW;
    // Grid, coordinates and state are all in place before the cell is asked for its default cell,
    // whose format it then takes over.
    cell->SetState(state);
    if (const CSheetDefaultCell* def = cell->GetDefaultCell())
        cell->SetFormat(def->GetFormat());
    return cell;
}

void CSheetCtrl::DestroyCell(int row, int col)
{
    // The selection is dropped while the cell still exists, because IsCellSelected reads the
    // cell's own state outside virtual mode. SetItemState refuses positions beyond the counts, so
    // callers destroy cells before they lower m_rowCount or m_colCount.
    SetItemState(row, col, 0);
    if (row < 0 || row >= int(m_rows.size()) || !m_rows[row] || col < 0 || col >= int(m_colOrder.size()))
        return;
    // Only the slot is emptied; the row keeps its length, and the caller resizes or erases
    // afterwards.
    Row& cells = *m_rows[row];
    const int stored = m_colOrder[col];
    if (stored >= 0 && stored < int(cells.size()))
        cells[stored].reset();
}

// Cells are created with their shown column but placed in the stored slot, so m_colOrder must hold
// each index from 0 to m_colCount - 1 once. A cell that could not be created leaves a null slot.
std::unique_ptr<CSheetCtrl::Row> CSheetCtrl::MakeRow(int row)
{
    auto cells = std::make_unique<Row>(m_colCount);
    for (int col = 0; col < m_colCount; ++col)
        (*cells)[m_colOrder[col]].reset(CreateCell(row, col));
    return cells;
}

// Puts the rows back in plain order, which discards any sorting. It sizes the list by m_rowCount,
// so the count must be updated first.
void CSheetCtrl::ResetRowOrder()
{
    m_rowOrder.resize(m_rowCount);
    for (int row = 0; row < m_rowCount; ++row)
        m_rowOrder[row] = row;
}

void CSheetCtrl::ResetColumnOrder()
{
    m_colOrder.resize(m_colCount);
    for (int col = 0; col < m_colCount; ++col)
        m_colOrder[col] = col;
}

void CSheetCtrl::ShiftRowOrder(int row, int delta)
{
    // Only virtual mode keeps a row order here; otherwise the rows themselves move within m_rows.
    if (!m_virtualMode)
        return;
    for (int& entry : m_rowOrder)
        if (entry > row)
            entry += delta;
    if (delta < 1) {
        if (row >= 0 && row < int(m_rowOrder.size()))
            m_rowOrder.erase(m_rowOrder.begin() + row);
    } else if (row >= 0 && row <= int(m_rowOrder.size())) {
        m_rowOrder.insert(m_rowOrder.begin() + row, row);
    }
}

BOOL CSheetCtrl::SetRowCount(int rows)
{
    if (rows == m_rowCount)
        return TRUE;
    if (rows < 0)
        return FALSE;
    m_topLeftCache = CCellID();
    // The heading count may not exceed the row count, so it shrinks along with it.
    if (rows < m_fixedRowCount)
        m_fixedRowCount = rows;
    if (m_focusCell.row >= rows)
        SetFocusCell(-1, -1);

    if (rows < m_rowCount) {
        // The cells go while m_rowCount still has its old value; with the lower count SetItemState
        // would refuse them and their entries would stay in the selected-cell map.
        if (!m_virtualMode) {
            for (int row = rows; row < m_rowCount; ++row)
                for (int col = 0; col < m_colCount; ++col)
                    DestroyCell(row, col);
            m_rows.resize(rows);
        }
        // The heights leave the total before the resize discards them.
        for (int row = rows; row < m_rowCount; ++row)
            m_totalRowHeight -= ShownExtent(m_rowHeights[row]);
        m_rowHeights.resize(rows);
        m_rowCount = rows;
        if (m_virtualMode)
            ResetRowOrder();
    } else {
        const int height = m_defaultCell[0].GetHeight();
        m_rowHeights.reserve(rows);
        if (!m_virtualMode)
            m_rows.reserve(rows);
        while (m_rowCount < rows) {
            // The row starts at height 0, so SetRowHeightRaw adds its full height to the total:
            // three new rows of 20 add 60.
            m_rowHeights.push_back(0);
            SetRowHeightRaw(m_rowCount, height);
            if (!m_virtualMode)
                m_rows.push_back(MakeRow(m_rowCount));
            ++m_rowCount;
        }
        if (m_virtualMode)
            ResetRowOrder();
    }
    // A negative column stands for the whole grid: the sort mark is cleared and the grid is
    // flagged as modified, but no single cell is.
    SetModified(-1, -1);
    ResetScrollBars();
    if (m_allowDraw)
        viewport()->update();
    return TRUE;
}

BOOL CSheetCtrl::SetColumnCount(int cols)
{
    if (cols == m_colCount)
        return TRUE;
    if (cols < 0)
        return FALSE;
    m_topLeftCache = CCellID();
    if (cols < m_fixedColCount)
        m_fixedColCount = cols;
    if (m_focusCell.col >= cols)
        SetFocusCell(-1, -1);

    // DestroyCell takes shown positions while the new count limits stored ones, hence the test
    // through m_colOrder. With the order 2, 0, 1 and a new count of 2, the column shown first is
    // the one removed.
    if (cols < m_colCount) {
        // The stored columns beyond the new count go; what remains shows in stored order.
        if (!m_virtualMode)
            for (int row = 0; row < m_rowCount; ++row)
                for (int col = 0; col < m_colCount; ++col)
                    if (m_colOrder[col] >= cols)
                        DestroyCell(row, col);
        for (int stored = cols; stored < m_colCount; ++stored)
            m_totalColWidth -= ShownExtent(m_colWidths[stored]);
        m_colWidths.resize(cols);
        for (auto& cells : m_rows)
            if (cells)
                cells->resize(cols);
        m_colCount = cols;
    } else {
        const int width = m_defaultCell[1].GetWidth();
        // m_colCount keeps its old value through both loops, as it marks where the new stored
        // columns begin; it is raised only after the cells are added.
        for (int stored = m_colCount; stored < cols; ++stored) {
            m_colWidths.push_back(0);
            SetColWidthRaw(stored, width);
        }
        if (!m_virtualMode)
            for (int row = 0; row < m_rowCount; ++row) {
                Row& cells = *m_rows[row];
                cells.reserve(cols);
                for (int stored = m_colCount; stored < cols; ++stored)
                    cells.emplace_back(CreateCell(row, stored));
            }
        m_colCount = cols;
    }
    // Must follow the change of m_colCount, which sets the length of the order. Columns that had
    // been moved return to stored order.
    ResetColumnOrder();
    SetModified(-1, -1);
    ResetScrollBars();
    if (m_allowDraw)
        viewport()->update();
    return TRUE;
}

BOOL CSheetCtrl::SetFixedRowCount(int fixedRows)
{
    return SetFixedCount(true, fixedRows);
}

BOOL CSheetCtrl::SetFixedColumnCount(int fixedCols)
{
    return SetFixedCount(false, fixedCols);
}

BOOL CSheetCtrl::SetFixedCount(bool rows, int fixed)
{
    // A reference, so one body serves rows and columns. It holds the old count until
    // RestyleHeadings has run, which needs both the old and the new one.
    int& current = rows ? m_fixedRowCount : m_fixedColCount;
    if (fixed == current)
        return TRUE;
    if (fixed < 0)
        return FALSE;
    ResetSelectedRange();
    m_topLeftCache = CCellID();
    // Asking for more headings than there are rows or columns grows the grid first: 3 heading rows
    // in a grid of 2 rows make it 3 rows. If that fails, the heading count stays as it was.
    if (fixed > (rows ? m_rowCount : m_colCount) && !(rows ? SetRowCount(fixed) : SetColumnCount(fixed)))
        return FALSE;
    const int focus = rows ? m_focusCell.row : m_focusCell.col;
    if (focus >= 0 && focus < fixed)
        SetFocusCell(-1, -1);
    if (!m_virtualMode)
        RestyleHeadings(rows, current, fixed);
    current = fixed;
    if (m_allowDraw)
        viewport()->update();
    return TRUE;
}

// The cells of the rows (columns) between the old and the new heading count enter or
// leave the headings. A cell that leaves but stays in a heading of the other kind keeps
// its colours; the others take the default cells' colours.
void CSheetCtrl::RestyleHeadings(bool rows, int oldFixed, int newFixed)
{
    const DWORD ownBit = rows ? CELL_FIXEDROW : CELL_FIXEDCOL;
    const int otherFixed = rows ? m_fixedColCount : m_fixedRowCount;
    const int otherCount = rows ? m_colCount : m_rowCount;
    // Covers only the lines that change sides, whichever way the count moves: from 1 to 3 it
    // visits 1 and 2, and from 3 to 1 the same two.
    for (int i = std::min(oldFixed, newFixed); i < std::max(oldFixed, newFixed); ++i)
        for (int j = 0; j < otherCount; ++j) {
            CSheetCellBase* cell = rows ? GetCell(i, j) : GetCell(j, i);
            if (!cell)
                continue;
            if (i < newFixed) {
                cell->SetState(cell->GetState() | CELL_FIXED | ownBit);
            } else if (j < otherFixed) {
                // CELL_FIXED stays because the other kind of heading still holds the cell. When
                // heading rows go from 2 to 1 with one heading column, cell (1, 0) loses only
                // CELL_FIXEDROW, while (1, 1) loses CELL_FIXED as well.
                cell->SetState(cell->GetState() & ~ownBit);
                continue;
            } else {
                cell->SetState(cell->GetState() & ~(CELL_FIXED | ownBit));
            }
            cell->SetTextClr(CLR_DEFAULT);
            cell->SetBackClr(CLR_DEFAULT);
        }
}

// Appends a row at the end and returns its index. Outside virtual mode the heading text goes into
// column 0.
int CSheetCtrl::InsertRow(const QString& heading)
{
    m_topLeftCache = CCellID();
    ClearSelection();
    // The heading needs a cell to go into, so a grid without columns gets one.
    if (m_colCount == 0)
        SetColumnCount(1);
    const int row = m_rowCount;
    // A placeholder of 0 that adds nothing to the total until SetRowHeightRaw sets the real height
    // below.
    m_rowHeights.push_back(0);
    if (m_virtualMode)
        m_rowOrder.push_back(row);
    else
        m_rows.push_back(MakeRow(row));
    ++m_rowCount;
    if (!m_virtualMode) {
        if (CSheetCellBase* cell = GetCell(row, 0))
            cell->SetText(heading);
        SetModified(row, 0);
    }
    int height = m_defaultCell[2].GetHeight();
    // A heading text decides the height by its own extent, even if that is less than the default;
    // an empty one keeps the default cell's height.
    if (!heading.isEmpty())
        if (CSheetCellBase* cell = GetCell(row, 0))
            height = cell->GetTextExtent(heading).cy;
    SetRowHeightRaw(row, height);
    ResetScrollBars();
    SetModified(-1, -1);
    return row;
}

// Returns the position of the new column, or -1 when refused. A position equal to m_colCount
// appends.
int CSheetCtrl::InsertColumn(const QString& heading, UINT format, int column)
{
    // A position among the heading columns or past the end is refused.
    if (column < m_fixedColCount || column > m_colCount || column < 0)
        return -1;
    m_topLeftCache = CCellID();
    ClearSelection();
    if (m_rowCount == 0)
        SetRowCount(1);
    // The position is used directly as a stored index, which holds because the column order is
    // reset below and shown and stored positions then agree.
    m_colWidths.insert(m_colWidths.begin() + column, 0);
    if (!m_virtualMode)
        for (int row = 0; row < m_rowCount; ++row) {
            Row& cells = *m_rows[row];
            cells.insert(cells.begin() + column, std::unique_ptr<CSheetCellBase>(CreateCell(row, column)));
        }
    ++m_colCount;
    // Has to come after the count is raised and before the heading text and formats are set, as
    // the shown position must lead to the new column by then.
    ResetColumnOrder();
    if (!m_virtualMode) {
        if (CSheetCellBase* cell = GetCell(0, column))
            cell->SetText(heading);
        SetModified(0, column);
        for (int row = 0; row < m_rowCount; ++row)
            if (CSheetCellBase* cell = GetCell(row, column))
                cell->SetFormat(format);
    }
    int width = 0;
    if (CSheetCellBase* cell = GetCell(0, column))
        width = cell->GetTextExtent(heading).cx;
    SetColWidthRaw(column, width);
    // The focus stays on the cell it was on, which has moved right.
    if (m_focusCell.col >= column)
        ++m_focusCell.col;
    ResetScrollBars();
    SetModified(-1, -1);
    return column;
}

BOOL CSheetCtrl::DeleteRow(int row)
{
    if (row < 0 || row >= m_rowCount)
        return FALSE;
    ClearSelection();
    // Destroying the cells first clears their entries in the selected-cell map; erasing the row
    // alone would leave those behind.
    if (!m_virtualMode) {
        for (int col = 0; col < m_colCount; ++col)
            DestroyCell(row, col);
        m_rows.erase(m_rows.begin() + row);
    } else {
        ShiftRowOrder(row, -1);
    }
    m_totalRowHeight -= ShownExtent(m_rowHeights[row]);
    m_rowHeights.erase(m_rowHeights.begin() + row);
    --m_rowCount;
    // Removing a heading row leaves one heading fewer, so the row that moves up does not become a
    // heading in its place.
    if (row < m_fixedRowCount)
        --m_fixedRowCount;
    // The focus follows its cell: with the focus on row 5, deleting row 2 moves it to row 4, and
    // deleting row 5 leaves no focus.
    if (m_focusCell.row == row)
        m_focusCell = CCellID();
    else if (m_focusCell.row > row)
        --m_focusCell.row;
    m_topLeftCache = CCellID();
    ResetScrollBars();
    ClearSortColumn();
    m_modified = TRUE;
    return TRUE;
}

BOOL CSheetCtrl::DeleteColumn(int col)
{
    if (col < 0 || col >= m_colCount)
        return FALSE;
    ClearSelection();
    // Read before anything changes, because cells and widths are erased by stored index, while
    // DestroyCell expects the shown position.
    const int stored = m_colOrder[col];
    if (!m_virtualMode)
        for (int row = 0; row < m_rowCount; ++row) {
            DestroyCell(row, col);
            Row& cells = *m_rows[row];
            if (stored < int(cells.size()))
                cells.erase(cells.begin() + stored);
        }
    m_totalColWidth -= ShownExtent(m_colWidths[stored]);
    m_colWidths.erase(m_colWidths.begin() + stored);
    --m_colCount;
    if (col < m_fixedColCount)
        --m_fixedColCount;
    if (m_focusCell.col == col)
        m_focusCell = CCellID();
    else if (m_focusCell.col > col)
        --m_focusCell.col;
    // Erasing a stored column shifts the later ones down, so the old order would point at wrong or
    // absent columns.
    ResetColumnOrder();
    m_topLeftCache = CCellID();
    ResetScrollBars();
    ClearSortColumn();
    m_modified = TRUE;
    return TRUE;
}

BOOL CSheetCtrl::DeleteAllItems()
{
    ClearSelection();
    if (m_virtualMode) {
        m_rowOrder.clear();
    } else {
        // Runs while the counts still hold, so that each cell can also leave the selected-cell
        // map.
        for (int row = 0; row < m_rowCount; ++row)
            for (int col = 0; col < m_colCount; ++col)
                DestroyCell(row, col);
        m_rows.clear();
    }
    m_rowHeights.clear();
    m_colWidths.clear();
    m_totalRowHeight = 0;
    m_totalColWidth = 0;
    m_focusCell = CCellID();
    m_rowCount = m_colCount = m_fixedRowCount = m_fixedColCount = 0;
    m_colOrder.clear();
    m_topLeftCache = CCellID();
    ResetScrollBars();
    ClearSortColumn();
    m_modified = TRUE;
    return TRUE;
}

void CSheetCtrl::ClearSortColumn()
{
    if (m_sortColumn >= 0)
        RedrawCell(0, m_sortColumn);
    m_sortColumn = -1;
}

// Replaces the whole state, so a caller that wants to keep other bits combines them with
// GetItemState first. In virtual mode only the selection is recorded and the result is FALSE, even
// when the map changed.
BOOL CSheetCtrl::SetItemState(int row, int col, UINT state)
{
    if (row < 0 || col < 0 || row >= m_rowCount || col >= m_colCount)
        return FALSE;
    // Must be read before the cell gets its new state; otherwise the old and new selection would
    // look the same and the map would not be updated.
    const bool selected = IsCellSelected(row, col);
    if (selected && !(state & CELL_SELECTED))
        m_selectedCellMap.Erase(row, col);
    else if (!selected && (state & CELL_SELECTED))
        m_selectedCellMap.Insert(row, col);
    if (m_virtualMode)
        return FALSE;
    CSheetCellBase* cell = GetCell(row, col);
    if (!cell)
        return FALSE;
    cell->SetState(state);
    return TRUE;
}

UINT CSheetCtrl::GetItemState(int row, int col) const
{
    const CSheetCellBase* cell = GetCell(row, col);
    return cell ? UINT(cell->GetState()) : 0;
}

// Fails in virtual mode, where cell contents come from a supplier and are not stored here.
BOOL CSheetCtrl::SetItemText(int row, int col, const QString& text)
{
    CSheetCellBase* cell = m_virtualMode ? nullptr : GetCell(row, col);
    if (!cell)
        return FALSE;
    cell->SetText(text);
    SetModified(row, col);
    return TRUE;
}

QString CSheetCtrl::GetItemText(int row, int col) const
{
    const CSheetCellBase* cell = GetCell(row, col);
    return cell ? cell->GetText() : QString();
}

// With selection disabled no cell counts as selected, whatever its state says. Virtual mode has
// only the map to go by; otherwise the cell's own state decides.
BOOL CSheetCtrl::IsCellSelected(int row, int col) const
{
    if (!m_enableSelection)
        return FALSE;
    if (m_virtualMode)
        return m_selectedCellMap.Contains(row, col);
    const CSheetCellBase* cell = GetCell(row, col);
    return cell && cell->IsSelected();
}

CCellBlock CSheetCtrl::GetSelectedCellRange() const
{
    // With nothing selected the range is inverted, which every caller treats as none.
    return m_selectedCellMap.Bounds(m_rowCount, m_colCount);
}

// Unlike ClearSelection this also takes the focus away. SetFixedCount uses it because cells may be
// about to become headings.
void CSheetCtrl::ResetSelectedRange()
{
    m_prevSelectedCellMap.Clear();
    SetSelectedRange(-1, -1, -1, -1, FALSE, TRUE);
    SetFocusCell(-1, -1);
}

void CSheetCtrl::ClearSelection()
{
    m_prevSelectedCellMap.Clear();
    SetSelectedRange(-1, -1, -1, -1, FALSE, TRUE);
}

void CSheetCtrl::SetModified(int row, int col)
{
    // New contents in the sorted column may break its order, so the sort mark goes; a change in
    // another column leaves it alone.
    if (col < 0 || col == m_sortColumn)
        ClearSortColumn();
    if (row >= 0 && col >= 0)
        if (CSheetCellBase* cell = GetCell(row, col))
            if (!m_virtualMode)
                cell->SetState(cell->GetState() | CELL_MODIFIED);
    m_modified = TRUE;
}

BOOL CSheetCtrl::AutoSizeColumn(int col, UINT style, BOOL resetScroll)
{
    // A hidden column is refused, so that autosizing does not bring it back into view.
    if (col < 0 || col >= m_colCount || GetColumnWidth(col) < 1)
        return FALSE;
    if (style == 0)
        style = UINT(m_autoSizeStyle);
    // With 2 heading rows out of 10, the header style measures rows 0 to 1, the data style 2 to 9,
    // and both together 0 to 9. Header style without heading rows gives 0 to -1, so nothing is
    // measured.
    const int firstRow = (style & AUTOSIZE_HEADER) ? 0 : m_fixedRowCount;
    const int lastRow = (style & AUTOSIZE_DATA) ? m_rowCount - 1 : m_fixedRowCount - 1;
    // Tells the parent which cells are about to be read, so that it can prepare them; the empty
    // range sent after the loop ends that request.
    if (m_virtualMode)
        SendCacheHintToParent(CCellBlock(firstRow, col, lastRow, col));
    int width = -1;
    for (int row = firstRow; row <= lastRow; ++row)
        if (CSheetCellBase* cell = GetCell(row, col))
            width = std::max(width, cell->GetCellExtent(nullptr).cx);
    if (m_virtualMode)
        SendCacheHintToParent(CCellBlock());
    // Nothing measured keeps the width rather than hiding the column.
    if (width >= 0)
        SetColumnWidth(col, width);
    if (resetScroll)
        ResetScrollBars();
    return TRUE;
}

BOOL CSheetCtrl::AutoSizeRow(int row, BOOL resetScroll)
{
    Q_UNUSED(resetScroll);
    if (row < 0 || row >= m_rowCount || GetRowHeight(row) < 1)
        return FALSE;
    if (m_virtualMode)
        SendCacheHintToParent(CCellBlock(row, 0, row, m_colCount - 1));
    int height = -1;
    // The tallest text in the row decides, heading columns included. The height starts at -1, so a
    // row without cells keeps the height it has.
    for (int col = 0; col < m_colCount; ++col)
        if (CSheetCellBase* cell = GetCell(row, col))
            height = std::max(height, cell->GetTextExtent(cell->GetText()).cy);
    if (m_virtualMode)
        SendCacheHintToParent(CCellBlock());
    if (height >= 0)
        SetRowHeight(row, height);
    ResetScrollBars();
    return TRUE;
}

void CSheetCtrl::AutoSizeColumns()
{
    // Hidden columns are left out. Style 0 selects m_autoSizeStyle, and the scroll bars are reset
    // once at the end instead of after each column.
    for (int col = 0; col < m_colCount; ++col)
        if (GetColumnWidth(col) > 0)
            AutoSizeColumn(col, 0, FALSE);
    ResetScrollBars();
}
