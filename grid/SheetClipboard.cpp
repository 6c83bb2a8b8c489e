// Text exchange with the clipboard: tab-separated fields, CR LF between rows. The text
// travels as "text/plain" (UTF-8); with no NUL byte, which plain text does not carry.
#include "grid/SheetCtrl.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>

// Moves text between the selected cells and the system clipboard, and decides when the edit
// commands are available. Copying walks the rectangle around the selection, so fields keep their
// relative places; pasting splits the text again and lays it out from one target cell, both
// passing over hidden rows and columns. Cutting is a copy followed by blanking. New cell text goes
// through ReplaceCellText.
void CSheetCtrl::CutSelectedText()
{
    if (!m_editable)
        return;
    // The parent may change the selection while it hears of each change.
    const CCellSelection selected = m_selectedCellMap;
    selected.ForEach([this](const CCellID& id) { ReplaceCellText(id.row, id.col, QString()); });
}

// An unselected cell inside the range adds no text but keeps its tab: with only (1,1) = a and
// (2,2) = b selected, the result is a, tab, CR LF, tab, b. Returns null when the range is invalid
// or reaches past the grid.
std::unique_ptr<QMimeData> CSheetCtrl::CopyTextFromGrid()
{
    const CCellBlock range = GetSelectedCellRange();
    if (!range.IsValid() || range.maxRow >= m_rowCount || range.maxCol >= m_colCount)
        return nullptr;
    // The parent hears which cells are about to be read before GetCell asks for them.
    if (m_virtualMode)
        SendCacheHintToParent(range);
    QString text;
    for (int row = range.minRow; row <= range.maxRow; ++row) {
        if (GetRowHeight(row) <= 0)
            continue;
        for (int col = range.minCol; col <= range.maxCol; ++col) {
            // Hidden columns are judged as shown, through the column order, as paste does.
            if (GetColumnWidth(col) <= 0)
                continue;
            const CSheetCellBase* cell = GetCell(row, col);
            if (cell && cell->IsSelected())
                text += cell->GetText();
            if (col != range.maxCol)
                text += QLatin1Char('\t');
        }
        if (row != range.maxRow)
            text += QLatin1String("\r\n");
    }
    if (m_virtualMode)
        SendCacheHintToParent(CCellBlock());
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

// Splits a line at every tab and every comma.
static QList<QStringView> SplitFields(QStringView line)
{
    // The tail is appended even when empty, so n separators make n + 1 fields: a,,b gives a, an
    // empty field and b, and an empty line gives one empty field.
    QList<QStringView> fields;
    qsizetype start = 0;
    for (qsizetype i = 0; i < line.size(); ++i)
        if (line[i] == QLatin1Char('\t') || line[i] == QLatin1Char(',')) {
            fields.append(line.mid(start, i - start));
            start = i + 1;
        }
    fields.append(line.mid(start));
    return fields;
}

BOOL CSheetCtrl::PasteTextToGrid(int row, int col, const QMimeData* data, BOOL selectPasted)
{
    if (!IsInGrid(CCellID(row, col)) || !m_editable)
        return FALSE;
    if (const CSheetCellBase* cell = GetCell(row, col); cell && cell->IsReadOnly())
        return FALSE;
    if (!data || !data->hasText())
        return FALSE;
    // The lines and fields below are views into this string, so it must outlive them.
    const QString text = data->text();
    // Cutting at LF leaves the CR on each line; trimmed() removes it later, with the blanks around
    // each field.
    QList<QStringView> lines = QStringView(text).split(QLatin1Char('\n'));
    // Text that ends with a line end has no further line: it would empty a cell.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();

    CCellID pastedEnd(row, col);
    int lineOffset = 0;
    for (const QStringView line : lines) {
        // lineOffset counts hidden rows passed as well as lines used. Two lines pasted at row 2
        // with row 3 hidden fill row 2, then the offset goes from 1 to 2 and row 4 is filled.
        int targetRow = row + lineOffset;
        while (targetRow < m_rowCount && GetRowHeight(targetRow) <= 0) {
            ++lineOffset;
            ++targetRow;
        }
        if (targetRow >= m_rowCount)
            break; // this line and the rest fall outside the grid
        int fieldOffset = 0;
        for (const QStringView field : SplitFields(line)) {
            int targetCol = col + fieldOffset;
            while (targetCol < m_colCount && GetColumnWidth(targetCol) <= 0) {
                ++fieldOffset;
                ++targetCol;
            }
            if (targetCol >= m_colCount)
                break;
            ReplaceCellText(targetRow, targetCol, field.trimmed().toString());
            SetItemState(targetRow, targetCol, GetItemState(targetRow, targetCol) & ~CELL_SELECTED);
            pastedEnd.row = std::max(pastedEnd.row, targetRow);
            pastedEnd.col = std::max(pastedEnd.col, targetCol);
            ++fieldOffset;
        }
        ++lineOffset;
    }
    if (selectPasted) {
        SetSelectedRange(row, col, pastedEnd.row, pastedEnd.col, TRUE, TRUE);
    } else {
        ResetSelectedRange();
        if (m_allowDraw)
            viewport()->update();
    }
    return TRUE;
}

void CSheetCtrl::OnEditCut()
{
    if (!m_editable)
        return;
    // The copy must be taken before the cells are blanked; without one nothing is cut. The
    // clipboard takes ownership, hence release().
    std::unique_ptr<QMimeData> data = CopyTextFromGrid();
    if (!data)
        return;
    QApplication::clipboard()->setMimeData(data.release());
    CutSelectedText();
}

void CSheetCtrl::OnEditCopy()
{
    if (std::unique_ptr<QMimeData> data = CopyTextFromGrid())
        QApplication::clipboard()->setMimeData(data.release());
}

void CSheetCtrl::OnEditPaste()
{
    if (!m_editable)
        return;
    const CCellBlock range = GetSelectedCellRange();
    CCellID target;
    if (range.IsValid() && range.maxRow < m_rowCount && range.maxCol < m_colCount)
        target = range.GetTopLeft();
    else if (IsInGrid(m_focusCell))
        target = m_focusCell;
    else
        target = GetTopleftNonFixedCell();
    if (target.row < 0 || !IsInGrid(target))
        return;
    // While the target is being edited in a line edit, the text goes into that editor and not over
    // the cells.
    if (CSheetCellBase* cell = GetCell(target.row, target.col); cell && cell->IsEditing())
        if (auto* edit = qobject_cast<QLineEdit*>(cell->GetEditWnd())) {
            edit->paste();
            return;
        }
    if (const QMimeData* data = QApplication::clipboard()->mimeData())
        PasteTextToGrid(target, data, TRUE);
}

void CSheetCtrl::OnEditSelectAll()
{
    // Both notifications go out even when selection is disabled; the first names the last clicked
    // cell, the second the focus cell.
    SendMessageToParent(m_leftClickDownCell.row, m_leftClickDownCell.col, LVN_ITEMCHANGING);
    if (m_enableSelection)
        SetSelectedRange(m_fixedRowCount, m_fixedColCount, m_rowCount - 1, m_colCount - 1, FALSE, TRUE);
    SendMessageToParent(m_focusCell.row, m_focusCell.col, LVN_ITEMCHANGED);
}

void CSheetCtrl::OnUpdateEditCopy(CCmdUI* ui)
{
    ui->Enable(!m_selectedCellMap.IsEmpty());
}

void CSheetCtrl::OnUpdateEditCut(CCmdUI* ui)
{
    ui->Enable(m_editable && !m_selectedCellMap.IsEmpty());
}

void CSheetCtrl::OnUpdateEditPaste(CCmdUI* ui)
{
    // GetCell gives null for a focus cell outside the grid, so the pointer is tested before use.
    const CSheetCellBase* cell = GetCell(m_focusCell.row, m_focusCell.col);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ui->Enable(IsInGrid(m_focusCell) && m_editable && !(cell && cell->IsReadOnly()) && data && data->hasText());
}

void CSheetCtrl::OnUpdateEditSelectAll(CCmdUI* ui)
{
    ui->Enable(m_enableSelection);
}
