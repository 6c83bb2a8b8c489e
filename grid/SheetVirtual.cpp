// Virtual mode: the grid keeps no cells; each cell it needs is asked for from the
// callback, or from the parent with LVN_GETDISPINFOW, when it is needed.
#include "grid/SheetCtrl.h"

void CSheetCtrl::SetVirtualMode(BOOL on)
{
    if ((on != FALSE) == (m_virtualMode != FALSE))
        return;
    // Stored cells and virtual rows do not mix: the grid starts empty in the new mode.
    ResetSelectedRange();
    DeleteAllItems();
    m_virtualMode = on;
}

CSheetCellBase* CSheetCtrl::GetVirtualCell(int row, int col) const
{
    // One record and one cell for every grid: a returned cell lasts until the next request.
    static GridDispInfo info;
    static CSheetCell cell;

    const bool fixedRow = row < m_fixedRowCount;
    const bool fixedCol = col < m_fixedColCount;
    const CSheetDefaultCell* def = GetDefaultCell(fixedRow, fixedCol);
    GridItem& item = info.item;
    item.row = row;
    item.col = col;
    item.mask = 0xFFFFFFFF;
    item.state = 0;
    item.format = def->GetFormat();
    item.image = def->GetImage();
    item.backClr = def->GetBackClr();
    item.textClr = def->GetTextClr();
    item.lParam = def->GetData();
    item.font = def->GetFont() ? *def->GetFont() : LOGFONT();
    item.margin = def->GetMargin();
    item.text.clear();

    if (IsCellSelected(row, col))
        item.state |= CELL_SELECTED;
    if (fixedRow)
        item.state |= CELL_FIXED | CELL_FIXEDROW;
    if (fixedCol)
        item.state |= CELL_FIXED | CELL_FIXEDCOL;
    if (CCellID(row, col) == m_focusCell)
        item.state |= CELL_FOCUSED;

    if (!m_inDestructor) {
        // The supplier sees data indices, not display positions.
        if (row < int(m_rowOrder.size()))
            item.row = m_rowOrder[row];
        if (col < int(m_colOrder.size()))
            item.col = m_colOrder[col];
        if (m_dispInfoCallback)
            m_dispInfoCallback(&info, m_dispInfoData);
        else
            SendDispInfoToParent(info);
        item.row = row;
        item.col = col;
    }

    cell.SetState(item.state);
    cell.SetImage(item.image);
    cell.SetFormat(item.format);
    cell.SetBackClr(item.backClr);
    cell.SetTextClr(item.textClr);
    cell.SetData(item.lParam);
    cell.SetFont(&item.font);
    cell.SetMargin(item.margin);
    cell.SetText(item.text);
    cell.SetGrid(const_cast<CSheetCtrl*>(this));
    return &cell;
}
