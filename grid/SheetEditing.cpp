// The grid's side of in-place editing: starting an edit, hearing that it ended, and
// accepting or rejecting the text with the cell's check and the parent's answer.
#include "grid/SheetCtrl.h"

#include "grid/CellEdit.h"
#include "grid/CellTip.h"

#include <QKeyCombination>

void CSheetCtrl::OnEditCell(int row, int col, CPoint point, UINT firstChar)
{
    if (m_titleTip)
        m_titleTip->Hide();
    if (!IsInGrid(CCellID(row, col)) || !m_editable)
        return;
    if (const CSheetCellBase* cell = GetCell(row, col); !cell || cell->IsReadOnly())
        return;
    EnsureVisible(row, col);
    CRect rect;
    if (!IsCellVisible(row, col) || !GetCellRect(row, col, &rect))
        return;
    if (SendMessageToParent(row, col, LVN_BEGINLABELEDITW) < 0)
        return;
    if (CSheetCellBase* cell = GetCell(row, col))
        cell->Edit(row, col, rect, point, IDC_INPLACE_EDIT, firstChar);
}

void CSheetCtrl::OnEndEditCell(int row, int col, const QString& text)
{
    CommitCellText(row, col, text);
    if (CSheetCellBase* cell = GetCell(row, col))
        cell->OnEndEdit();
}

BOOL CSheetCtrl::ValidateEdit(int row, int col, const QString& text)
{
    CSheetCellBase* cell = GetCell(row, col);
    return cell ? cell->ValidateEdit(text) : TRUE;
}

void CSheetCtrl::EndEditing()
{
    if (CSheetCellBase* cell = GetCell(m_focusCell.row, m_focusCell.col))
        cell->EndEdit();
}

void CSheetCtrl::OnEndInPlaceEdit(const GridDispInfo& info)
{
    OnEndEditCell(info.item.row, info.item.col, info.item.text);
    // The key that ended the edit moves on, and the edit continues on the cell reached.
    const QKeyCombination exit = QKeyCombination::fromCombined(int(info.item.lParam));
    if (CCellEdit::IsMovingKey(exit.key())) {
        OnKeyDown(exit.key(), exit.keyboardModifiers());
        OnEditCell(m_focusCell.row, m_focusCell.col, CPoint(-1, -1), UINT(exit.key()));
    }
}
