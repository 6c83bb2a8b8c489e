// Drag and drop: cell text out of and into the grid, and rows and columns moved inside
// it. Ctrl makes a drag a copy, otherwise a move; the grid does not scroll itself while
// something is dragged over it.
#include "grid/SheetCtrl.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

// Runs both ends of a drag: OnBeginDrag packs the data and waits in DoDragDrop, while the Qt event
// handlers pass whatever hovers over or lands on the grid to OnDragEnter, OnDragOver, OnDragLeave
// and OnDrop. A non-negative m_dragColumn marks a column drag; otherwise m_dragRowMode tells a row
// drag from a text drag. m_lastDragOverCell links the steps: it is the cell whose highlight must
// be taken off and also the drop target, so a drop goes by the last hover and not by its own
// point.
static Qt::DropAction EffectFor(Qt::KeyboardModifiers keys)
{
    return (keys & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
}

Qt::DropAction CSheetCtrl::DoDragDrop(std::unique_ptr<QMimeData> data)
{
    auto* drag = new QDrag(this);
    // QDrag takes ownership of the data, hence the release; the drag object itself is left to Qt.
    drag->setMimeData(data.release());
    CPoint hotSpot;
    const QPixmap image = CreateDragImage(&hotSpot);
    if (!image.isNull())
        drag->setPixmap(image);
    return drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

void CSheetCtrl::OnBeginDrag()
{
    if (!m_dragDropEnabled && m_dragColumn < 0)
        return;
    std::unique_ptr<QMimeData> data;
    // A column drag carries no content. The empty data only gives Qt something to drag, since
    // m_dragColumn already says what moves.
    if (m_dragColumn >= 0)
        data = std::make_unique<QMimeData>();
    else
        data = CopyTextFromGrid();
    if (!data)
        return;
    const CCellBlock range = GetSelectedCellRange();
    SendMessageToParent(range.minRow, range.minCol, LVN_BEGINDRAG);
    m_mouseMode = MOUSE_DRAGGING;
    m_leftButtonDown = FALSE;
    // The call returns only when the drag is over. A copy or a cancelled drag gives another action
    // and skips the cut.
    if (DoDragDrop(std::move(data)) == Qt::MoveAction)
        CutSelectedText();
}

void CSheetCtrl::SetDropHighlight(const CCellID& cell, bool on)
{
    if (!IsInGrid(cell))
        return;
    const UINT state = GetItemState(cell.row, cell.col);
    SetItemState(cell.row, cell.col, on ? state | CELL_DROPHILITED : state & ~CELL_DROPHILITED);
    RedrawCell(cell.row, cell.col);
}

Qt::DropAction CSheetCtrl::OnDragEnter(const QMimeData* data, Qt::KeyboardModifiers keys, CPoint point)
{
    const Qt::DropAction effect = EffectFor(keys);
    // Headings count as hits only for a column drag, whose target is a heading cell.
    const CCellID cell = GetCellFromPt(point, m_dragColumn >= 0);
    m_lastDragOverCell = cell;
    if (m_dragColumn < 0) {
        const CSheetCellBase* target = GetCell(cell.row, cell.col);
        if (!m_dragDropEnabled || !data || !data->hasText() || !IsInGrid(cell) || !m_editable ||
            (target && target->IsReadOnly()))
            return Qt::IgnoreAction;
    } else if (!(cell.row >= 0 && cell.row < m_fixedRowCount && cell.col >= m_fixedColCount)) {
        return effect;
    }
    SetDropHighlight(cell, true);
    return effect;
}

Qt::DropAction CSheetCtrl::OnDragOver(const QMimeData* data, Qt::KeyboardModifiers keys, CPoint point)
{
    // With headings not allowed, a point over the heading rows gives row -1. That passes the row
    // test of a column drag below, while a scrolled row is rejected.
    const CCellID cell = GetCellFromPt(point, FALSE);
    // The highlight goes first, because OnDragLeave finds it through m_lastDragOverCell.
    // Forgetting the cell afterwards makes a return to it count as new, so it lights up again.
    auto reject = [this] {
        OnDragLeave();
        m_lastDragOverCell = CCellID();
        return Qt::IgnoreAction;
    };
    if (m_dragColumn >= 0) {
        if (cell.col < m_fixedColCount || cell.row >= m_fixedRowCount)
            return reject();
    } else if (m_dragRowMode) {
        if (cell.row < m_fixedRowCount || cell.col < m_fixedColCount)
            return reject();
    } else {
        if (!m_dragDropEnabled || !m_editable || !data || !data->hasText())
            return Qt::IgnoreAction;
        if (!IsInGrid(cell))
            return reject();
        const CSheetCellBase* target = GetCell(cell.row, cell.col);
        if (target && target->IsReadOnly())
            return Qt::IgnoreAction;
    }
    const Qt::DropAction effect = EffectFor(keys);
    // The effect is worked out before this test, so pressing Ctrl over an unchanged cell still
    // switches between move and copy.
    if (cell == m_lastDragOverCell)
        return effect;
    SetDropHighlight(m_lastDragOverCell, false);
    m_lastDragOverCell = cell;
    SetDropHighlight(cell, true);
    return effect;
}

void CSheetCtrl::OnDragLeave()
{
    SetDropHighlight(m_lastDragOverCell, false);
}

BOOL CSheetCtrl::OnDrop(const QMimeData* data, Qt::DropAction, CPoint)
{
    m_mouseMode = MOUSE_NOTHING;
    // The target is copied before anything else touches the hover state; the action and point
    // passed in are not used.
    const CCellID target = m_lastDragOverCell;
    if (m_dragColumn < 0) {
        if (!m_dragDropEnabled)
            return FALSE;
        const CSheetCellBase* cell = GetCell(target.row, target.col);
        if (!m_dragRowMode && (!m_editable || (cell && cell->IsReadOnly())))
            return FALSE;
    }
    OnDragLeave();
    if (m_dragColumn < 0 && !m_dragRowMode)
        return PasteTextToGrid(target.row, target.col, data, FALSE);
    if (m_dragColumn < 0) {
        // Rows move through the row order, which only virtual mode keeps for every row.
        if (int(m_rowOrder.size()) != m_rowCount || !IsInGrid(target) || m_dragRow < m_fixedRowCount ||
            m_dragRow >= m_rowCount || m_dragRow == target.row)
            return FALSE;
        const int moved = m_rowOrder[m_dragRow];
        // Erasing shifts later rows up by one. Row 2 dropped on row 5: the target slides to 4 and
        // the row goes in at 5. Row 5 dropped on row 2: the target stays and the row goes in at 3.
        m_rowOrder.erase(m_rowOrder.begin() + m_dragRow);
        // The moved row ends directly below the row it was dropped on.
        const int at = m_dragRow < target.row ? target.row : target.row + 1;
        m_rowOrder.insert(m_rowOrder.begin() + at, moved);
    } else {
        if (target.col == m_dragColumn || target.row >= m_fixedRowCount || target.col < m_fixedColCount ||
            target.col >= m_colCount || m_dragColumn >= m_colCount)
            return FALSE;
        const int moved = m_colOrder[m_dragColumn];
        m_colOrder.erase(m_colOrder.begin() + m_dragColumn);
        // The column takes the target's index, so the side depends on the direction: in A B C D,
        // dragging B onto D gives A C D B, and dragging D onto B gives A D B C.
        m_colOrder.insert(m_colOrder.begin() + target.col, moved);
        m_dragColumn = -1;
    }
    // The cached cell was found by adding up sizes before the move, so it is worked out again on
    // next use.
    m_topLeftCache = CCellID();
    viewport()->update();
    return TRUE;
}

void CSheetCtrl::dragEnterEvent(QDragEnterEvent* event)
{
    const Qt::DropAction effect =
        OnDragEnter(event->mimeData(), event->modifiers(), CPoint::From(event->position().toPoint()));
    // Accepted even where nothing may be dropped, so that the moves over the grid follow.
    event->setDropAction(effect);
    event->accept();
}

void CSheetCtrl::dragMoveEvent(QDragMoveEvent* event)
{
    const Qt::DropAction effect =
        OnDragOver(event->mimeData(), event->modifiers(), CPoint::From(event->position().toPoint()));
    if (effect == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(effect);
    event->accept();
}

void CSheetCtrl::dragLeaveEvent(QDragLeaveEvent*)
{
    OnDragLeave();
}

void CSheetCtrl::dropEvent(QDropEvent* event)
{
    const Qt::DropAction effect = EffectFor(event->modifiers());
    if (OnDrop(event->mimeData(), effect, CPoint::From(event->position().toPoint()))) {
        // This action is what the source's exec call returns, so it is set only once OnDrop has
        // succeeded.
        event->setDropAction(effect);
        event->accept();
    } else {
        event->ignore();
    }
}
