// The mouse: focusing and selecting cells, rows, columns or everything, extending by
// dragging with auto-scroll at the edges, resizing rows and columns by the borders of
// the heading cells, fitting them by a double click, starting edits and drags, the
// right button, the wheel, the cursor shapes and the title tips.
#include "grid/SheetCtrl.h"

#include "grid/CellTip.h"
#include "platform/Controls.h"

#include <QMetaObject>
#include <QMouseEvent>
#include <QWheelEvent>

// With the cell's origin at (100, 40), the point (112, 45) becomes (12, 5). When the cell has no
// origin the point comes back unchanged, still in the viewport's coordinates.
CPoint CSheetCtrl::RelativeToCell(const CCellID& cell, CPoint point) const
{
    CPoint origin;
    if (!GetCellOrigin(cell.row, cell.col, &origin))
        return point;
    return CPoint(point.x - origin.x, point.y - origin.y);
}

// Whether the point lies in the cell's text rectangle.
static bool InTextRect(CSheetCtrl& grid, const CCellID& cell, CPoint point)
{
    CRect rect;
    CSheetCellBase* object = grid.GetCell(cell.row, cell.col);
    // The order matters: GetCellRect fills rect with the whole cell, and GetTextRect then works on
    // that same rectangle.
    if (!object || !grid.GetCellRect(cell.row, cell.col, &rect) || !object->GetTextRect(&rect))
        return false;
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

// Columns are sized only in the heading rows, so a point below them is turned down before any cell
// is looked up.
bool CSheetCtrl::IsOnColumnBorder(CPoint point) const
{
    if (point.y >= GetFixedRowHeight())
        return false;
    const CCellID cell = GetCellFromPt(point, TRUE);
    CPoint origin;
    if (!IsInGrid(cell) || !GetCellOrigin(cell.row, cell.col, &origin))
        return false;
    const int right = origin.x + GetColumnWidth(cell.col);
    // Both sides of a border count. With a capture range of 3, an origin of 100 and a width of 50,
    // x from 100 to 102 and from 148 on match. The left side of column 0 is left out because no
    // column comes before it.
    return (point.x - origin.x < m_resizeCaptureRange && cell.col != 0) || right - point.x < m_resizeCaptureRange;
}

// The same test for rows, made only over the heading columns; the top edge of row 0 does not
// count.
bool CSheetCtrl::IsOnRowBorder(CPoint point) const
{
    if (point.x >= GetFixedColumnWidth())
        return false;
    const CCellID cell = GetCellFromPt(point, TRUE);
    CPoint origin;
    if (!IsInGrid(cell) || !GetCellOrigin(cell.row, cell.col, &origin))
        return false;
    const int bottom = origin.y + GetRowHeight(cell.row);
    return (point.y - origin.y < m_resizeCaptureRange && cell.row != 0) || bottom - point.y < m_resizeCaptureRange;
}

// The resize mode a pointer at rest over the point would show; sets the cursor.
void CSheetCtrl::HoverCheck(CPoint point)
{
    // Columns are tried first and win where both borders match. Away from any border neither the
    // mode nor the cursor changes, so the caller has to reset them itself.
    if (m_allowColResize && IsOnColumnBorder(point)) {
        viewport()->setCursor(Qt::SizeHorCursor);
        m_mouseMode = MOUSE_OVER_COL_DIVIDE;
    } else if (m_allowRowResize && IsOnRowBorder(point)) {
        viewport()->setCursor(Qt::SizeVerCursor);
        m_mouseMode = MOUSE_OVER_ROW_DIVIDE;
    }
}

// paintEvent draws whatever m_trackBand holds, so the old place must be repainted to remove the
// line and the new one to show it. An empty band takes the line away.
void CSheetCtrl::SetTrackBand(const CRect& band)
{
    if (!m_trackBand.IsRectEmpty())
        viewport()->update(m_trackBand.ToQRect());
    m_trackBand = band;
    if (!m_trackBand.IsRectEmpty())
        viewport()->update(m_trackBand.ToQRect());
}

void CSheetCtrl::BeginResize(CPoint point)
{
    const bool columns = m_mouseMode == MOUSE_OVER_COL_DIVIDE;
    const Qt::Orientation axis = columns ? Qt::Horizontal : Qt::Vertical;
    const int at = columns ? point.x : point.y;
    // A reference into m_leftClickDownCell: changing index changes the cell that TrackResize
    // measures from and that OnLButtonUp resizes.
    int& index = columns ? m_leftClickDownCell.col : m_leftClickDownCell.row;
    CRect visible;
    GetVisibleNonFixedCellRange(&visible);
    const int last = (columns ? m_colCount : m_rowCount) - 1;
    CPoint origin;
    // The border belongs to the column (row) before it; a last column narrower than the
    // capture range is taken by its right edge.
    if (ShownSize(axis, last) < m_resizeCaptureRange &&
        std::abs(at - (columns ? visible.right : visible.bottom)) < m_resizeCaptureRange) {
        index = last;
    } else if (GetCellOrigin(m_leftClickDownCell.row, m_leftClickDownCell.col, &origin) &&
               at - (columns ? origin.x : origin.y) < m_resizeCaptureRange && index > 0) {
        --index;
        // With columns 2 and 3 hidden, grabbing the left edge of column 4 first gives 3. If hidden
        // columns may be pulled open, 3 is sized; otherwise the loop goes back to column 1.
        if (!(columns ? m_hiddenColUnhide : m_hiddenRowUnhide))
            while (index > 0 && ShownSize(axis, index) < 1)
                --index;
    }
    // The mode must change before ResizeBand is called, as that reads it to choose the direction
    // of the line.
    m_mouseMode = columns ? MOUSE_SIZING_COL : MOUSE_SIZING_ROW;
    SetTrackBand(ResizeBand(at));
}

CRect CSheetCtrl::ResizeBand(int at) const
{
    const CRect client = GetClientRect();
    if (m_mouseMode == MOUSE_SIZING_COL)
        return CRect(at, 0, at + 2, client.bottom);
    return CRect(0, at, client.right, at + 2);
}

// Gives the pointer's place along the sizing axis, held within limits, and the near edge of the
// sized cell; their difference is the new size. False when the cell has no origin, in which case
// at and edge are not to be used.
bool CSheetCtrl::TrackResize(CPoint point, int& at, int& edge) const
{
    CPoint origin;
    if (!GetCellOrigin(m_leftClickDownCell.row, m_leftClickDownCell.col, &origin))
        return false;
    const bool columns = m_mouseMode == MOUSE_SIZING_COL;
    const CRect client = GetClientRect();
    edge = columns ? origin.x : origin.y;
    const int room = columns ? client.Width() - GetFixedColumnWidth() : client.Height() - GetFixedRowHeight();
    // With a client width of 400, fixed columns of 50 and an edge at 120, at is held between 121
    // and 470. The inner max keeps the upper bound from falling below the lower one, which
    // std::clamp requires.
    at = std::clamp(columns ? point.x : point.y, edge + 1, std::max(edge + 1, edge + room));
    return true;
}

void CSheetCtrl::StopAutoScroll()
{
    // 0 marks that no timer runs, so a repeated call does nothing.
    if (m_timerId != 0) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
}

// Mainly chooses m_mouseMode, which then decides what OnMouseMove does with the drag and what
// OnLButtonUp completes. The early returns leave the selection steps below undone.
void CSheetCtrl::OnLButtonDown(Qt::KeyboardModifiers keys, CPoint point)
{
    setFocus(Qt::MouseFocusReason);
    m_leftClickDownPoint = point;
    m_dragColumn = -1;
    m_leftButtonDown = TRUE;
    m_leftClickDownCell = GetCellFromPt(point, TRUE);
    if (!IsInGrid(m_leftClickDownCell)) {
        ResetSelectedRange();
        return;
    }
    // Copied before the parent receives a pointer to the member, so the steps that use clicked
    // keep the cell that was hit.
    const CCellID clicked = m_leftClickDownCell;
    if (QWidget* parent = parentWidget())
        SendMessage(parent, WM_GRID_LBUTTONDOWN, WPARAM(&m_leftClickDownCell), 0);
    m_dragRow = clicked.row;
    const bool ctrl = keys & Qt::ControlModifier;
    // Shift keeps the anchor and extends from it, falling back on the focus cell when there is
    // none; any other press sets a new anchor.
    if (keys & Qt::ShiftModifier) {
        if (!IsInGrid(m_selectionStartCell))
            m_selectionStartCell = m_focusCell;
    } else {
        m_selectionStartCell = clicked;
    }
    EndEditing();

    CSheetCellBase* cell = GetCell(clicked.row, clicked.col);
    if (cell)
        cell->OnClickDown(RelativeToCell(clicked, point));
    const bool inText = InTextRect(*this, clicked, point);
    // Fetched again, so the pointer from before OnClickDown is not relied on after the cell's own
    // handler has run.
    cell = GetCell(clicked.row, clicked.col);
    // A press in the text of the cell that already has the focus leaves the selection alone.
    // Moving before the release turns it into a drag in OnMouseMove.
    if (clicked == m_focusCell && !ctrl && inText && m_editable && cell && !cell->IsReadOnly()) {
        m_mouseMode = MOUSE_PREPARE_EDIT; // the edit begins on release
        return;
    }
    if (IsCellSelected(clicked)) {
        SetFocusCell(clicked);
        if (ctrl) {
            if (m_listMode)
                SelectRows(clicked, TRUE, FALSE);
            else
                SelectCells(clicked, TRUE, FALSE);
            return;
        }
        // The selection is kept, so that all of it can be dragged. If no drag follows, OnLButtonUp
        // clears it.
        if (m_dragDropEnabled)
            m_mouseMode = MOUSE_PREPARE_DRAG;
    } else if (m_mouseMode != MOUSE_OVER_COL_DIVIDE && m_mouseMode != MOUSE_OVER_ROW_DIVIDE) {
        // A press on a heading cell takes the focus away from the data cells.
        if (clicked.row >= m_fixedRowCount && clicked.col >= m_fixedColCount)
            SetFocusCell(clicked);
        else
            SetFocusCell(-1, -1);
    }

    // A press can come without a move before it, so the borders are checked here too.
    if (m_mouseMode == MOUSE_NOTHING)
        HoverCheck(point);
    if ((m_mouseMode == MOUSE_OVER_COL_DIVIDE && m_allowColResize) ||
        (m_mouseMode == MOUSE_OVER_ROW_DIVIDE && m_allowRowResize)) {
        BeginResize(point);
    } else if (m_mouseMode != MOUSE_PREPARE_DRAG) {
        SendMessageToParent(clicked.row, clicked.col, LVN_ITEMCHANGING);
        m_prevSelectedCellMap.Clear();
        // With Ctrl the selection made so far is kept in m_prevSelectedCellMap; without it the map
        // stays empty.
        if (ctrl)
            m_prevSelectedCellMap = m_selectedCellMap;
        CCellID target = clicked;
        // Rows are tested first, so a press in the heading corner goes to OnFixedRowClick.
        if (clicked.row < m_fixedRowCount) {
            OnFixedRowClick(target);
            // A column heading can also be the start of moving the column: m_dragColumn remembers
            // which one, and it stays -1 for other presses.
            if (m_allowReorderColumn && clicked.col >= m_fixedColCount) {
                ResetSelectedRange();
                m_mouseMode = MOUSE_PREPARE_DRAG;
                m_dragColumn = clicked.col;
            }
        } else if (clicked.col >= m_fixedColCount) {
            m_mouseMode = m_listMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
            OnSelecting(clicked);
            // The old timer is stopped first, since its id would be lost when m_timerId is
            // overwritten and it would go on ticking.
            StopAutoScroll();
            m_timerId = startTimer(m_timerInterval);
        } else {
            OnFixedColumnClick(target);
        }
    }
    m_lastMousePoint = point;
}

void CSheetCtrl::ShowTitleTipAt(CPoint point)
{
    const CCellID id = GetCellFromPt(point, TRUE);
    CSheetCellBase* cell = GetCell(id.row, id.col);
    if (!cell || !m_titleTip)
        return;
    // The cell hears of the pointer even when title tips are switched off; only the tip itself
    // depends on m_titleTips.
    cell->OnMouseOver();
    if (!m_titleTips)
        return;
    CRect cellRect;
    if (cell->GetTipText().isEmpty() || cell->IsEditing() || !GetCellRect(id.row, id.col, &cellRect))
        return;
    // GetTipTextRect starts from the cell's rectangle and works on this copy, so cellRect stays
    // whole for Show.
    CRect textRect = cellRect;
    if (!cell->GetTipTextRect(&textRect))
        return;
    const LOGFONT* font = cell->GetFont();
    const LOGFONT fontCopy = font ? *font : LOGFONT();
    m_titleTip->Show(cell->GetTipText(), &cellRect, font ? &fontCopy : nullptr, m_titleTipTextClr, m_titleTipBackClr,
                     textRect);
}

void CSheetCtrl::OnMouseMove(Qt::MouseButtons buttons, CPoint point)
{
    // Stored before the test below, so OnTimer also knows about a pointer outside the client area.
    // Such moves end here unless a drag is under way, and the timer does the selecting.
    m_cursorPoint = point;
    const CRect client = GetClientRect();
    if (!client.PtInRect(point) && m_mouseMode != MOUSE_DRAGGING)
        return;
    if (m_titleTip && m_titleTip->isVisible() && !m_titleTip->GetTitleRect().PtInRect(point))
        m_titleTip->Hide();

    if (!(buttons & Qt::LeftButton) || m_mouseMode == MOUSE_NOTHING) {
        // The borders are tested before the mode is reset, so moving along a border keeps the
        // resize cursor instead of switching back and forth.
        if ((m_allowColResize && IsOnColumnBorder(point)) || (m_allowRowResize && IsOnRowBorder(point))) {
            HoverCheck(point);
            m_lastMousePoint = point;
            return;
        }
        if (m_mouseMode != MOUSE_NOTHING) {
            viewport()->setCursor(Qt::ArrowCursor);
            m_mouseMode = MOUSE_NOTHING;
        }
        // The cell under the pointer chooses the cursor.
        const CCellID hovered = GetCellFromPt(point, TRUE);
        // In virtual mode no cell is fetched just to choose the cursor.
        if (CSheetCellBase* cell = m_virtualMode ? nullptr : GetCell(hovered.row, hovered.col))
            cell->OnSetCursor();
        else
            viewport()->setCursor(Qt::ArrowCursor);
        if (!m_virtualMode || m_titleTips)
            ShowTitleTipAt(point);
        m_lastMousePoint = point;
        return;
    }
    // The press fell outside the cells, so this drag has no cell to start from.
    if (!IsInGrid(m_leftClickDownCell)) {
        m_lastMousePoint = point;
        return;
    }
    switch (m_mouseMode) {
    case MOUSE_SELECT_ALL:
    case MOUSE_SELECT_COL:
    case MOUSE_SELECT_ROW:
    case MOUSE_SELECT_CELLS: {
        const CCellID cell = GetCellFromPt(point, TRUE);
        // Moves within the focus cell change nothing, so the selection is not worked out again for
        // each pixel.
        if (IsInGrid(cell) && cell != m_focusCell) {
            OnSelecting(cell);
            // A drag over data cells may select while passing the headings, but the focus does not
            // follow it there.
            if (m_mouseMode != MOUSE_SELECT_CELLS || (cell.row >= m_fixedRowCount && cell.col >= m_fixedColCount))
                SetFocusCell(cell);
        }
        break;
    }
    case MOUSE_SIZING_ROW:
    case MOUSE_SIZING_COL: {
        int at = 0;
        int edge = 0;
        if (TrackResize(point, at, edge))
            SetTrackBand(ResizeBand(at));
        break;
    }
    case MOUSE_PREPARE_EDIT:
    case MOUSE_PREPARE_DRAG:
        // A press waiting to become an edit becomes a drag as soon as the pointer moves, and the
        // edit is dropped.
        m_mouseMode = MOUSE_PREPARE_DRAG;
        OnBeginDrag();
        break;
    default:
        break;
    }
    m_lastMousePoint = point;
}

// Finishes what the press began, according to m_mouseMode. The mode goes back to MOUSE_NOTHING
// only after the switch, because TrackResize still needs it.
void CSheetCtrl::OnLButtonUp(CPoint point)
{
    m_leftButtonDown = FALSE;
    StopAutoScroll();
    const CCellID clicked = m_leftClickDownCell;
    switch (m_mouseMode) {
    case MOUSE_PREPARE_EDIT:
        OnEditCell(m_focusCell.row, m_focusCell.col, RelativeToCell(m_focusCell, point), EDIT_START_CLICK);
        break;
    case MOUSE_PREPARE_DRAG:
        if (CSheetCellBase* cell = GetCell(m_focusCell.row, m_focusCell.col))
            cell->OnClick(RelativeToCell(m_focusCell, point));
        SendMessageToParent(clicked.row, clicked.col, NM_CLICK);
        SendMessageToParent(clicked.row, clicked.col, LVN_ITEMCHANGING);
        ClearSelection();
        SendMessageToParent(m_focusCell.row, m_focusCell.col, LVN_ITEMCHANGED);
        break;
    case MOUSE_SIZING_COL:
    case MOUSE_SIZING_ROW: {
        SetTrackBand(CRect());
        int at = 0;
        int edge = 0;
        // A release at the point of the press leaves the size alone, so a mere click on a border
        // does not resize.
        if (point == m_leftClickDownPoint || point == CPoint(0, 0) || !TrackResize(point, at, edge))
            break;
        // With the cell's edge at 120 and the pointer at 175, the new width is 55.
        if (m_mouseMode == MOUSE_SIZING_COL)
            SetColumnWidth(clicked.col, std::max(at - edge, m_allowColHide ? 0 : 1));
        else
            SetRowHeight(clicked.row, std::max(at - edge, m_allowRowHide ? 0 : 1));
        // The scroll ranges depend on the row and column sizes, so they are worked out again after
        // a change.
        ResetScrollBars();
        viewport()->update();
        break;
    }
    default:
        SendMessageToParent(m_focusCell.row, m_focusCell.col, LVN_ITEMCHANGED);
        if (CSheetCellBase* cell = GetCell(m_focusCell.row, m_focusCell.col))
            cell->OnClick(RelativeToCell(m_focusCell, point));
        SendMessageToParent(clicked.row, clicked.col, NM_CLICK);
        break;
    }
    m_mouseMode = MOUSE_NOTHING;
    viewport()->setCursor(Qt::ArrowCursor);
    // Laid out as a Win32 WM_COMMAND: the control's id in the low word, the notification code in
    // the high word. It is posted rather than sent, so the owner handles it after this release is
    // done.
    if (IsInGrid(clicked))
        PostMessage(GetOwner(), WM_COMMAND, WPARAM(GetDlgCtrlID(this)) | (WPARAM(BN_CLICKED) << 16), LPARAM(this));
}

// Relies on mouseDoubleClickEvent having set m_mouseMode to a divider mode or to MOUSE_NOTHING.
void CSheetCtrl::OnLButtonDblClk(CPoint point)
{
    const CCellID cell = GetCellFromPt(point, TRUE);
    if (!IsInGrid(cell))
        return;
    CPoint origin;
    GetCellOrigin(cell.row, cell.col, &origin);
    if (m_mouseMode == MOUSE_OVER_COL_DIVIDE) {
        int col = cell.col;
        // Near its left edge a column stands for the one before it. Hidden columns are then passed
        // over: with column 3 hidden, a double click at the left edge of column 4 fits column 2.
        if (point.x - origin.x < m_resizeCaptureRange && col > 0)
            --col;
        while (col > 0 && GetColumnWidth(col) < 1)
            --col;
        AutoSizeColumn(col, UINT(m_autoSizeStyle), TRUE);
        viewport()->update();
    } else if (m_mouseMode == MOUSE_OVER_ROW_DIVIDE) {
        int row = cell.row;
        if (point.y - origin.y < m_resizeCaptureRange && row > 0)
            --row;
        while (row > 0 && GetRowHeight(row) < 1)
            --row;
        AutoSizeRow(row, FALSE);
        viewport()->update();
    } else if (m_mouseMode == MOUSE_NOTHING) {
        const bool inText = InTextRect(*this, cell, point);
        const bool dataCell = cell.row >= m_fixedRowCount && cell.col >= m_fixedColCount;
        // Only the text of a data cell opens the editor; the cell's handler and the parent hear of
        // the double click in any case.
        if (dataCell && inText && (IsInGrid(m_leftClickDownCell) || m_listMode))
            OnEditCell(cell.row, cell.col, RelativeToCell(cell, point), EDIT_START_CLICK);
        if (CSheetCellBase* object = GetCell(cell.row, cell.col))
            object->OnDblClick(RelativeToCell(cell, point));
        SendMessageToParent(cell.row, cell.col, NM_DBLCLK);
    }
}

void CSheetCtrl::OnRButtonUp(CPoint point)
{
    EndEditing();
    const CCellID cell = GetCellFromPt(point, TRUE);
    if (!IsInGrid(cell)) {
        SendMessageToParent(-1, -1, NM_RCLICK);
        return;
    }
    // Clearing the focus first makes the second call a change even when the same cell is clicked
    // again.
    SetFocusCell(-1, -1);
    // A heading click moves the focus to the nearest data cell: with one fixed row and column, (0,
    // 3) gives (1, 3). The handler and the message still get the cell that was really clicked.
    SetFocusCell(std::max(cell.row, m_fixedRowCount), std::max(cell.col, m_fixedColCount));
    if (CSheetCellBase* object = GetCell(cell.row, cell.col))
        object->OnRClick(RelativeToCell(cell, point));
    SendMessageToParent(cell.row, cell.col, NM_RCLICK);
}

void CSheetCtrl::OnMouseWheel(int delta)
{
    const bool pages = m_rowsPerWheelNotch < 0;
    // Qt counts 120 for one notch of a common wheel, so a delta of 240 at 3 rows a notch makes 6
    // line steps up. A negative m_rowsPerWheelNotch asks for whole pages instead, one for each
    // notch.
    const int steps = pages ? delta / 120 : delta * m_rowsPerWheelNotch / 120;
    const UINT code = steps > 0 ? (pages ? SB_PAGEUP : SB_LINEUP) : (pages ? SB_PAGEDOWN : SB_LINEDOWN);
    for (int i = 0; i < std::abs(steps); ++i)
        QMetaObject::invokeMethod(
            this, [this, code] { OnVScroll(code); }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- Qt's events

void CSheetCtrl::mousePressEvent(QMouseEvent* event)
{
    m_cursorPoint = CPoint::From(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->modifiers(), m_cursorPoint);
    else if (event->button() == Qt::RightButton)
        m_rightButtonDown = TRUE;
}

void CSheetCtrl::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(event->buttons(), CPoint::From(event->position().toPoint()));
}

void CSheetCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    m_cursorPoint = CPoint::From(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        OnLButtonUp(m_cursorPoint);
    } else if (event->button() == Qt::RightButton) {
        m_rightButtonDown = FALSE;
        OnRButtonUp(m_cursorPoint);
    }
}

void CSheetCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const CPoint point = CPoint::From(event->position().toPoint());
    m_cursorPoint = point;
    // Qt delivers the second press before the double click; what that press began gives
    // way to the double click, as if the pointer had come to rest there after the first.
    if (m_mouseMode == MOUSE_SIZING_COL || m_mouseMode == MOUSE_SIZING_ROW) {
        // The second press had begun a resize: its line is removed and the mode goes back to
        // hovering over the border, which OnLButtonDblClk takes as a request to fit.
        SetTrackBand(CRect());
        m_mouseMode = m_mouseMode == MOUSE_SIZING_COL ? MOUSE_OVER_COL_DIVIDE : MOUSE_OVER_ROW_DIVIDE;
    } else if (m_mouseMode != MOUSE_OVER_COL_DIVIDE && m_mouseMode != MOUSE_OVER_ROW_DIVIDE) {
        // The second press may have started the auto-scroll timer and a selection mode. Both are
        // dropped, and HoverCheck then sets a divider mode if the point is on a border.
        StopAutoScroll();
        m_mouseMode = MOUSE_NOTHING;
        HoverCheck(point);
    }
    OnLButtonDblClk(point);
}

void CSheetCtrl::wheelEvent(QWheelEvent* event)
{
    OnMouseWheel(event->angleDelta().y());
    event->accept();
}

void CSheetCtrl::leaveEvent(QEvent* event)
{
    // Once the pointer has left, no further moves arrive that could hide the tip.
    if (m_titleTip)
        m_titleTip->Hide();
    QAbstractScrollArea::leaveEvent(event);
}
