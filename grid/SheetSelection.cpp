// The focus cell and the selection, and the text replacement used by paste and cut.
#include "grid/SheetCtrl.h"

#include <QApplication>
#include <QGuiApplication>

// The cells on screen: the visible non-heading range, and the strip of heading-column
// cells beside it.
struct CSheetCtrl::ShownArea {
    CCellBlock cells;
    CCellBlock strip;
    bool Contains(int row, int col) const { return cells.InRange(row, col) || strip.InRange(row, col); }
};

// Taken once before a selection changes, so that the test for each cell is just two range checks.
// In an empty grid the strip keeps its default value.
CSheetCtrl::ShownArea CSheetCtrl::GetShownArea() const
{
    ShownArea shown;
    shown.cells = GetVisibleNonFixedCellRange();
    if (m_rowCount == 0 || m_colCount == 0)
        return shown;
    int right = 0;
    const int lastCol = std::min(LastVisible(Qt::Horizontal, 0, GetClientRect().right, right), m_fixedColCount);
    shown.strip = CCellBlock(shown.cells.minRow, 0, shown.cells.maxRow, std::min(lastCol, m_colCount - 1));
    return shown;
}

void CSheetCtrl::RepaintIfShown(const ShownArea& shown, int row, int col, BOOL forceRepaint)
{
    if (!shown.Contains(row, col))
        return;
    if (forceRepaint)
        PaintCell(row, col);
    else
        RedrawCell(row, col);
}

// Repaints the heading cells that belong to a focus cell, and only in the direction in which the
// focus moved. SetFocusCell calls it for both the old and the new cell.
void CSheetCtrl::RepaintFocusTrack(const CCellID& cell, bool colChanged, bool rowChanged)
{
    if (!m_trackFocusCell)
        return;
    if (colChanged)
        for (int row = 0; row < m_fixedRowCount; ++row)
            PaintCell(row, cell.col);
    if (rowChanged)
        for (int col = 0; col < m_fixedColCount; ++col)
            PaintCell(cell.row, col);
}

// Moves the focus and returns the cell that had it. A row or column of -1 means no focus; one
// within the headings moves to the first ordinary one, so with one heading row, row 0 becomes row
// 1.
CCellID CSheetCtrl::SetFocusCell(int row, int col)
{
    const CCellID previous = m_focusCell;
    if (row == previous.row && col == previous.col)
        return previous;
    if (row != -1 && row < m_fixedRowCount)
        row = m_fixedRowCount;
    if (col != -1 && col < m_fixedColCount)
        col = m_fixedColCount;
    // The new focus is stored before any painting, so m_focusCell already names it when the old
    // cell is repainted.
    m_focusCell = CCellID(row, col);

    if (IsInGrid(previous)) {
        SetItemState(previous.row, previous.col, GetItemState(previous.row, previous.col) & ~CELL_FOCUSED);
        PaintCell(previous.row, previous.col);
        RepaintFocusTrack(previous, previous.col != col, previous.row != row);
    }
    if (IsInGrid(m_focusCell)) {
        SetItemState(row, col, GetItemState(row, col) | CELL_FOCUSED);
        PaintCell(row, col);
        RepaintFocusTrack(m_focusCell, previous.col != col, previous.row != row);
    }
    return previous;
}

// With selectCells set, the range replaces the selection; without it, the range is only taken out
// of the selection. A negative bound gives an empty range, so selecting with -1 clears what was
// selected.
void CSheetCtrl::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, BOOL forceRepaint, BOOL selectCells)
{
    if (!m_enableSelection)
        return;
    const ShownArea shown = GetShownArea();

    // Where rows may be selected through their heading columns, those columns can belong to the
    // range; otherwise a bound inside them moves to the first ordinary column.
    const int firstSelectable = m_allowSelectRowInFixedCol ? 0 : m_fixedColCount;
    if (minRow >= 0 && minRow < m_fixedRowCount)
        minRow = m_fixedRowCount;
    if (maxRow >= 0 && maxRow < m_fixedRowCount)
        maxRow = m_fixedRowCount;
    if (minCol >= 0 && minCol < firstSelectable)
        minCol = m_fixedColCount;
    if (maxCol >= 0 && maxCol < firstSelectable)
        maxCol = m_fixedColCount;
    const bool anyNegative = minRow < 0 || minCol < 0 || maxRow < 0 || maxCol < 0;
    // A range past the end is not clipped: it selects nothing.
    const CCellBlock range = !anyNegative && maxRow < m_rowCount && maxCol < m_colCount
                                 ? CCellBlock(minRow, minCol, maxRow, maxCol)
                                 : CCellBlock();
    // The product is taken in 64 bits so that a huge range can't overflow. 200 by 50 cells make
    // exactly 10000 and aren't big yet; 201 by 50 are. The wait cursor set here is paired with the
    // restore at the end.
    const bool big = range.IsValid() && qint64(maxRow - minRow + 1) * (maxCol - minCol + 1) > 10000;
    if (big)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);

    if (selectCells) {
        // Cells that stay selected in the new range keep their bit and are not repainted.
        CCellSelection previous;
        // The old selection is swapped out first because the loop puts cells back into
        // m_selectedCellMap while it walks the old ones.
        std::swap(previous, m_selectedCellMap);
        previous.ForEach([&](const CCellID& id) {
            if (!IsInGrid(id))
                return;
            if (range.InRange(id)) {
                m_selectedCellMap.Insert(id.row, id.col);
                return;
            }
            // In virtual mode the selection lives in the map alone, so there is no cell state to
            // clear.
            if (!m_virtualMode)
                if (CSheetCellBase* cell = GetCell(id.row, id.col))
                    cell->SetState(cell->GetState() & ~CELL_SELECTED);
            RepaintIfShown(shown, id.row, id.col, forceRepaint);
        });
        // Cells of the earlier selection are selected again beside the new range, except in a list
        // with single row selection or when the call clears.
        if (!(m_listMode && m_singleRowSelection) && !anyNegative)
            m_prevSelectedCellMap.ForEach([&](const CCellID& id) {
                if (IsInGrid(id) && !IsCellSelected(id)) {
                    SetItemState(id.row, id.col, GetItemState(id.row, id.col) | CELL_SELECTED);
                    RepaintIfShown(shown, id.row, id.col, forceRepaint);
                }
            });
    }

    if (range.IsValid()) {
        // One look at each cell: a large range is what select-all makes.
        if (selectCells)
            m_selectedCellMap.Reserve(maxRow, maxCol);
        for (int row = minRow; row <= maxRow; ++row)
            for (int col = minCol; col <= maxCol; ++col) {
                CSheetCellBase* cell = m_virtualMode ? nullptr : GetCell(row, col);
                const bool selected = m_virtualMode ? m_selectedCellMap.Contains(row, col) : cell && cell->IsSelected();
                // Cells already in the wanted state are neither marked nor repainted. The cast
                // matters, as a BOOL may be any nonzero number.
                if (bool(selectCells) == selected)
                    continue;
                MarkSelected(row, col, cell, selectCells);
                RepaintIfShown(shown, row, col, forceRepaint);
            }
    }
    if (big)
        QGuiApplication::restoreOverrideCursor();
}

// Keeps the map and the cell's own selected bit in step. A null cell, as in virtual mode, changes
// only the map.
void CSheetCtrl::MarkSelected(int row, int col, CSheetCellBase* cell, bool on)
{
    if (on)
        m_selectedCellMap.Insert(row, col);
    else
        m_selectedCellMap.Erase(row, col);
    if (cell)
        cell->SetState(on ? cell->GetState() | CELL_SELECTED : cell->GetState() & ~CELL_SELECTED);
}

// Selects whole rows between the start cell and this one, in either direction: a start at row 7
// and a cell in row 3 give rows 3 to 7. A list with single row selection takes just the cell's
// row.
void CSheetCtrl::SelectRows(CCellID cell, BOOL forceRepaint, BOOL selectCells)
{
    if (!m_enableSelection || !IsInGrid(cell) || cell.row < m_fixedRowCount)
        return;
    const int firstCol = m_allowSelectRowInFixedCol ? 0 : m_fixedColCount;
    if (m_listMode && m_singleRowSelection)
        SetSelectedRange(cell.row, firstCol, cell.row, m_colCount - 1, forceRepaint, selectCells);
    else
        SetSelectedRange(std::min(m_selectionStartCell.row, cell.row), firstCol,
                         std::max(m_selectionStartCell.row, cell.row), m_colCount - 1, forceRepaint, selectCells);
}

// The start cell and this one are opposite corners: (5, 2) and (3, 6) give rows 3 to 5 and columns
// 2 to 6. Heading cells are refused.
void CSheetCtrl::SelectCells(CCellID cell, BOOL forceRepaint, BOOL selectCells)
{
    if (!m_enableSelection || !IsInGrid(cell) || cell.row < m_fixedRowCount || cell.col < m_fixedColCount)
        return;
    SetSelectedRange(std::min(m_selectionStartCell.row, cell.row), std::min(m_selectionStartCell.col, cell.col),
                     std::max(m_selectionStartCell.row, cell.row), std::max(m_selectionStartCell.col, cell.col),
                     forceRepaint, selectCells);
}

// Extends the selection according to m_mouseMode, which has to be set before the call, as the
// heading clicks do.
void CSheetCtrl::OnSelecting(const CCellID& cell)
{
    if (!m_enableSelection)
        return;
    switch (m_mouseMode) {
    case MOUSE_SELECT_ALL:
        SetSelectedRange(m_fixedRowCount, m_fixedColCount, m_rowCount - 1, m_colCount - 1, FALSE, TRUE);
        break;
    case MOUSE_SELECT_COL:
        // Only the column is checked, so a cell in a heading row will do.
        if (IsInGrid(cell) && cell.col >= m_fixedColCount) {
            if (m_singleColSelection)
                SetSelectedRange(m_fixedRowCount, cell.col, m_rowCount - 1, cell.col, FALSE, TRUE);
            else
                SetSelectedRange(m_fixedRowCount, std::min(m_selectionStartCell.col, cell.col), m_rowCount - 1,
                                 std::max(m_selectionStartCell.col, cell.col), FALSE, TRUE);
        }
        break;
    case MOUSE_SELECT_ROW:
        SelectRows(cell, FALSE, TRUE);
        break;
    case MOUSE_SELECT_CELLS:
        SelectCells(cell, FALSE, TRUE);
        break;
    default:
        break;
    }
}

// Replaces the text as if the user had edited the cell: the parent is asked first, and a negative
// answer stops it.
void CSheetCtrl::ReplaceCellText(int row, int col, const QString& text)
{
    if (!m_editable || !IsInGrid(CCellID(row, col)))
        return;
    const CSheetCellBase* cell = GetCell(row, col);
    if (cell && cell->IsReadOnly())
        return;
    if (!cell && !m_virtualMode)
        return; // nowhere to keep the text
    if (SendMessageToParent(row, col, LVN_BEGINLABELEDITW) < 0)
        return;
    CommitCellText(row, col, text);
}

// Outside virtual mode the new text is stored before it is validated, so the cell already holds it
// while ValidateEdit and the parent decide, and a refusal puts the old text back. In virtual mode
// nothing is stored here. Text equal to the old one ends the call without validation or an end
// message.
void CSheetCtrl::CommitCellText(int row, int col, const QString& text)
{
    // Fetched again: the parent may have changed the cell, and in virtual mode the cell
    // object is shared.
    CSheetCellBase* cell = GetCell(row, col);
    const QString old = cell ? cell->GetText() : QString();
    if (text == old)
        return;
    if (!m_virtualMode && cell) {
        cell->SetText(text);
        SetModified(row, col);
    }
    // The parent gets the end message only if ValidateEdit has accepted the text.
    if (ValidateEdit(row, col, text) && SendMessageToParent(row, col, LVN_ENDLABELEDITW) >= 0) {
        SetModified(row, col);
        RedrawCell(row, col);
    } else if (!m_virtualMode) {
        // Rejected: the old text comes back.
        if (CSheetCellBase* again = GetCell(row, col))
            again->SetText(old);
        SetModified(row, col);
    }
}
