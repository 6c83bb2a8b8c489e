// Keys: navigation, the clipboard keys, starting an edit by typing, Tab inside dialogs,
// and the auto-scroll timer of drag-selection (which moves as the arrow keys do).
#include "grid/SheetCtrl.h"

#include "grid/CellTip.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {
enum ScrollAction { NoScroll = 0, HorizontalScroll = 1, VerticalScroll = 2 };
}

// The next column from col in steps of step (+1 or -1) whose width is more than 0,
// not passing limit; -1 when there is none.
int CSheetCtrl::NextShownColumn(int col, int step, int limit) const
{
    // The test turns with the sign of step, so limit is included in both directions. A start
    // already beyond it gives -1 at once.
    for (; step > 0 ? col <= limit : col >= limit; col += step)
        if (GetColumnWidth(col) > 0)
            return col;
    return -1;
}

// Row itself is tested first, so a caller passes the neighbour of the current row to leave it.
// With heights 20, 0, 0, 20, a search from row 1 with step 1 and limit 3 answers 3; with limit 2
// it answers -1.
int CSheetCtrl::NextShownRow(int row, int step, int limit) const
{
    for (; step > 0 ? row <= limit : row >= limit; row += step)
        if (GetRowHeight(row) > 0)
            return row;
    return -1;
}

// Works out the cell the key moves to. False when the key is not a moving key.
bool CSheetCtrl::NextCellForKey(int key, Qt::KeyboardModifiers modifiers, CCellID& next, bool& changedLine,
                                int& scrollAction)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const int lastRow = m_rowCount - 1;
    const int lastCol = m_colCount - 1;
    switch (key) {
    case Qt::Key_Down:
        // next arrives holding the focus cell. When no shown row follows, it stays as it is and
        // true is still returned, so OnKeyDown uses up the key without moving.
        if (const int row = NextShownRow(next.row + 1, 1, lastRow); row >= 0)
            next.row = row;
        return true;
    case Qt::Key_Up:
        // The limit keeps the arrow out of the heading rows.
        if (const int row = NextShownRow(next.row - 1, -1, m_fixedRowCount); row >= 0)
            next.row = row;
        return true;
    case Qt::Key_Right:
    case Qt::Key_Tab:
        // Shift+Tab leaves the switch for the branch it shares with Left.
        if (key == Qt::Key_Tab && shift)
            break;
        {
            int col = next.col + 1;
            bool wrapped = false;
            // Tab past the last column continues in the next shown row. With 5 columns, 1 of them
            // fixed, and the focus at (2, 4), col becomes 5, so row 3 and column 1 are taken.
            // Right does not wrap.
            if (key == Qt::Key_Tab && col > lastCol && m_focusCell.row < lastRow) {
                // When every row below is hidden there is nowhere to go: the focus stays.
                if (const int row = NextShownRow(m_focusCell.row + 1, 1, lastRow); row >= 0) {
                    next.row = row;
                    col = m_fixedColCount;
                    wrapped = changedLine = true;
                }
            }
            // Without a wrap col may be lastCol + 1; the search then gives -1 and the column
            // stays.
            const int shown = NextShownColumn(col, 1, lastCol);
            if (shown >= 0 && (wrapped || col <= lastCol))
                next.col = shown;
        }
        return true;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: {
        const CCellID before = GetTopleftNonFixedCell();
        // The view scrolls first and the focus then moves by as many rows as the top row did: a
        // top row going from 10 to 30 takes the focus from 12 to 32. If the top row did not move,
        // the focus goes to the last or the first data row instead.
        OnVScroll(key == Qt::Key_PageDown ? SB_PAGEDOWN : SB_PAGEUP);
        const int moved = GetTopleftNonFixedCell().row - before.row;
        if (key == Qt::Key_PageDown)
            next.row = moved != 0 ? std::min(m_focusCell.row + moved, lastRow) : lastRow;
        else
            next.row = moved != 0 ? std::max(m_focusCell.row + moved, m_fixedRowCount) : m_fixedRowCount;
        scrollAction |= VerticalScroll;
        return true;
    }
    case Qt::Key_Home:
        if (ctrl) {
            OnVScroll(SB_TOP);
            next.row = m_fixedRowCount;
            scrollAction |= VerticalScroll;
        }
        OnHScroll(SB_LEFT);
        if (const int col = NextShownColumn(m_fixedColCount, 1, lastCol); col >= 0)
            next.col = col;
        // After Ctrl the search starts at the first data row, otherwise at the focus row itself,
        // which is kept when it is shown.
        if (const int row = NextShownRow(next.row, 1, lastRow); row >= 0)
            next.row = row;
        scrollAction |= HorizontalScroll;
        return true;
    case Qt::Key_End:
        if (ctrl) {
            OnVScroll(SB_BOTTOM);
            next.row = lastRow;
            scrollAction |= VerticalScroll;
        }
        OnHScroll(SB_RIGHT);
        // Searching backwards from the last column passes over hidden columns at the end.
        if (const int col = NextShownColumn(lastCol, -1, m_fixedColCount); col >= 0)
            next.col = col;
        if (const int row = NextShownRow(next.row, -1, m_fixedRowCount); row >= 0)
            next.row = row;
        scrollAction |= HorizontalScroll;
        return true;
    default:
        break;
    }
    if (key == Qt::Key_Left || (key == Qt::Key_Tab && shift)) {
        int col = next.col - 1;
        bool wrapped = false;
        // Only Shift+Tab wraps, and not from the first data row. With 1 fixed column and the focus
        // at (3, 1), col is 0, so row 2 and the last column are taken, and the search below skips
        // hidden columns there.
        if (key == Qt::Key_Tab && col == m_fixedColCount - 1 && m_focusCell.row > m_fixedRowCount) {
            if (const int row = NextShownRow(m_focusCell.row - 1, -1, m_fixedRowCount); row >= 0) {
                next.row = row;
                col = lastCol;
                wrapped = changedLine = true;
            }
        }
        const int shown = NextShownColumn(col, -1, m_fixedColCount);
        if (shown >= 0)
            next.col = shown;
        Q_UNUSED(wrapped);
        return true;
    }
    return false;
}

// The result tells keyPressEvent whether the key was used. OnTimer also calls this with arrow keys
// while a drag is going on, so it must work in the middle of a selection.
bool CSheetCtrl::OnKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (!IsInGrid(m_focusCell))
        return false;
    // Qt reports Shift+Tab as a key of its own; turning it back into Tab with Shift lets the code
    // below know one form only.
    if (key == Qt::Key_Backtab) {
        key = Qt::Key_Tab;
        modifiers |= Qt::ShiftModifier;
    }
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    if (ctrl) {
        if (key == Qt::Key_A)
            OnEditSelectAll();
        else if (key == Qt::Key_X)
            OnEditCut();
        else if (key == Qt::Key_C || key == Qt::Key_Insert)
            OnEditCopy();
        else if (key == Qt::Key_V)
            OnEditPaste();
        else if (key == Qt::Key_Plus && (modifiers & Qt::KeypadModifier)) {
            AutoSizeColumns();
            viewport()->update();
        }
    }
    if (shift && key == Qt::Key_Insert) {
        OnEditPaste();
        return true;
    }
    switch (key) {
    case Qt::Key_Delete:
        CutSelectedText();
        return true;
    case Qt::Key_F2:
        // The point (-1, -1) stands for no mouse position, and EDIT_START_CLICK takes the place of
        // the typed character that OnChar passes.
        OnEditCell(m_focusCell.row, m_focusCell.col, CPoint(-1, -1), EDIT_START_CLICK);
        return true;
    case Qt::Key_Tab:
        if (ctrl)
            return false;
        if (!shift && m_quitFocusOnTab) {
            // The qualified call goes round this class's own focusNextPrevChild, which returns
            // false while the grid handles Tab and would keep the focus here.
            QWidget::focusNextPrevChild(true);
            return true;
        }
        break;
    default:
        break;
    }

    CCellID next = m_focusCell;
    bool changedLine = false;
    int scrollAction = NoScroll;
    if (!NextCellForKey(key, modifiers, next, changedLine, scrollAction))
        return ctrl; // the Ctrl commands above used the key
    // At an edge the key counts as used, but the parent gets no messages and the selection stays.
    if (next == m_focusCell)
        return true;

    // During a drag the mode is already set, so this block is skipped: the anchor stays where the
    // press put it and OnTimer extends the selection itself.
    if (m_mouseMode == MOUSE_NOTHING) {
        m_prevSelectedCellMap.Clear();
        // The drag mode is borrowed for the call to OnSelecting. It must go back to MOUSE_NOTHING,
        // or the next key would skip this block and OnChar would refuse typing.
        m_mouseMode = m_listMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
        // A plain key collapses the selection to the new cell; Shift extends it from the anchor.
        if (!shift || key == Qt::Key_Tab)
            m_selectionStartCell = next;
        SendMessageToParent(next.row, next.col, LVN_ITEMCHANGING);
        OnSelecting(next);
        SendMessageToParent(next.row, next.col, LVN_ITEMCHANGED);
        m_mouseMode = MOUSE_NOTHING;
    }
    SetFocusCell(next);

    if (!IsCellVisible(next.row, next.col)) {
        switch (key) {
        case Qt::Key_Right:
            OnHScroll(SB_LINERIGHT);
            break;
        case Qt::Key_Left:
            OnHScroll(SB_LINELEFT);
            break;
        case Qt::Key_Down:
            OnVScroll(SB_LINEDOWN);
            break;
        case Qt::Key_Up:
            OnVScroll(SB_LINEUP);
            break;
        case Qt::Key_Tab:
            // After a wrap the view moves one line and jumps to the far side: Tab to the left end,
            // Shift+Tab to the right. The horizontal position is set directly here, so the cached
            // top-left cell is dropped as well.
            if (changedLine) {
                OnVScroll(shift ? SB_LINEUP : SB_LINEDOWN);
                SetScrollPosition(Qt::Horizontal, shift ? m_hScrollMax : 0);
                m_topLeftCache = CCellID();
            } else {
                OnHScroll(shift ? SB_LINELEFT : SB_LINERIGHT);
            }
            break;
        default:
            break;
        }
        EnsureVisible(next);
        viewport()->update();
    }
    EnsureVisible(next);
    return true;
}

// Starts an edit with the typed character and returns true. Escape (0x1B), characters typed with
// Ctrl, Tab when the grid handles it, a drag in progress and a missing focus cell all give false.
bool CSheetCtrl::OnChar(UINT ch, Qt::KeyboardModifiers modifiers)
{
    if ((modifiers & Qt::ControlModifier) || m_mouseMode != MOUSE_NOTHING || ch == 0x1B ||
        (ch == '\t' && m_handleTabKey) || !IsInGrid(m_focusCell))
        return false;
    OnEditCell(m_focusCell.row, m_focusCell.col, CPoint(-1, -1), ch);
    return true;
}

void CSheetCtrl::keyPressEvent(QKeyEvent* event)
{
    if (m_titleTip)
        m_titleTip->Hide();
    bool used = OnKeyDown(event->key(), event->modifiers());
    // The characters a key types (Delete types none here).
    const QString text = event->text();
    if (!text.isEmpty()) {
        // Taking the first code point rather than the first QChar keeps a character made of a
        // surrogate pair whole.
        const char32_t ch = text.toUcs4().value(0);
        if (ch != 0x7F && OnChar(UINT(ch), event->modifiers()))
            used = true;
    }
    // An ignored key event goes on to the parent widget, so a dialog can still act on it.
    if (!used)
        event->ignore();
}

// Text composed through an input method arrives here. While it is still being composed the commit
// string is empty and no edit starts.
void CSheetCtrl::inputMethodEvent(QInputMethodEvent* event)
{
    const QString text = event->commitString();
    if (!text.isEmpty() && m_mouseMode == MOUSE_NOTHING)
        OnEditCell(m_focusCell.row, m_focusCell.col, CPoint(-1, -1), UINT(text.toUcs4().value(0)));
    event->accept();
}

// Qt asks this before it delivers a Tab press. False makes it hand the key to keyPressEvent, and
// so to OnKeyDown.
bool CSheetCtrl::focusNextPrevChild(bool next)
{
    // Tab moves inside the grid when the grid handles it.
    if (m_handleTabKey)
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void CSheetCtrl::OnTimer(UINT id)
{
    if (id != AUTOSCROLL_TIMER)
        return;
    const CPoint point = m_cursorPoint;
    const CRect client = GetClientRect();
    const int fixedHeight = GetFixedRowHeight();
    const int fixedWidth = GetFixedColumnWidth();
    // right and bottom lie just outside the client area, so the last pixel inside is one less.
    const int x = std::clamp(point.x, client.left, client.right - 1);
    const int y = std::clamp(point.y, client.top, client.bottom - 1);
    // Each tick moves the focus one cell towards the pointer, then hit-tests just inside the edge,
    // so the selection reaches the cell that has scrolled into view. The two axes are tested
    // separately, which lets a pointer beyond a corner scroll both ways.
    if (point.y >= client.bottom) {
        OnKeyDown(Qt::Key_Down, Qt::NoModifier);
        OnSelecting(GetCellFromPt(CPoint(x, client.bottom - 1), TRUE));
    } else if (point.y < fixedHeight) {
        OnKeyDown(Qt::Key_Up, Qt::NoModifier);
        OnSelecting(GetCellFromPt(CPoint(x, fixedHeight + 1), TRUE));
    }
    if (point.x >= client.right) {
        OnKeyDown(Qt::Key_Right, Qt::NoModifier);
        OnSelecting(GetCellFromPt(CPoint(client.right - 1, y), TRUE));
    } else if (point.x < fixedWidth) {
        OnKeyDown(Qt::Key_Left, Qt::NoModifier);
        OnSelecting(GetCellFromPt(CPoint(fixedWidth + 1, y), TRUE));
    }
}

void CSheetCtrl::timerEvent(QTimerEvent* event)
{
    // Qt chooses the timer's id at run time, so it is translated to AUTOSCROLL_TIMER here; 0 means
    // that no timer runs.
    if (event->timerId() == m_timerId && m_timerId != 0)
        OnTimer(AUTOSCROLL_TIMER);
    else
        QAbstractScrollArea::timerEvent(event);
}
