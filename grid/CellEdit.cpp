/*
 * Runs one in-place edit of a grid cell, from the key that opened it to the report sent back to
 * the grid. The constructor places the editor, takes the focus and lets Start set the caret or
 * selection. Keys that leave the cell pass through ExitWith, while a lost focus goes straight to
 * EndEdit, where m_bEnding lets a single report out.
 */
#include "grid/CellEdit.h"

#include "grid/SheetCtrl.h"
#include "platform/Messages.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyCombination>
#include <QKeyEvent>
#include <QMetaObject>

CCellEdit::CCellEdit(CSheetCtrl* grid, const CRect& rect, Qt::Alignment alignment, UINT id, int row, int col,
                     const QString& initialText, UINT firstChar)
    : QLineEdit(grid->viewport()), m_nRow(row), m_nColumn(col), m_sInitText(initialText),
      m_bExitOnArrows(firstChar != EDIT_START_CLICK), m_Rect(rect.left, rect.top, rect.right + 1, rect.bottom + 1),
      m_nId(id), m_grid(grid)
{
    setObjectName(QStringLiteral("CellEdit"));
    setAlignment(alignment | Qt::AlignVCenter);
    setFrame(true);
    setFont(grid->OnGetFont());
    setGeometry(m_Rect.ToQRect());
    setText(initialText);
    show();
    setFocus(Qt::OtherFocusReason);
    Start(firstChar);
    connect(this, &QLineEdit::textEdited, this, [this] { Grow(); });
}

bool CCellEdit::IsMovingKey(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

// An edit that a moving key (or a space or tab typed) opened starts with the text selected.
static bool SelectsAll(UINT ch)
{
    return ch == '\t' || ch == ' ' || CCellEdit::IsMovingKey(int(ch));
}

// Return, Enter or a click puts the caret after the text, Backspace also removes the last
// character, and a moving key selects everything. Qt codes such as Key_Return lie above 0x10FFFF,
// the last Unicode character, so they cannot be mistaken for typed text.
void CCellEdit::Start(UINT firstChar)
{
    if (firstChar == EDIT_START_CLICK || firstChar == '\r' || firstChar == Qt::Key_Return ||
        firstChar == Qt::Key_Enter) {
        end(false);
    } else if (firstChar == '\b' || firstChar == Qt::Key_Backspace) {
        end(false);
        QMetaObject::invokeMethod(
            this, [this] { backspace(); }, Qt::QueuedConnection);
    } else if (SelectsAll(firstChar)) {
        selectAll();
    } else {
        // Typing replaces the text: the character goes in after the selection.
        selectAll();
        // Queued, so the character goes in once control is back in the event loop; the call is
        // dropped if the editor is deleted first.
        QMetaObject::invokeMethod(
            this, [this, firstChar] { TypeChar(firstChar); }, Qt::QueuedConnection);
    }
}

void CCellEdit::TypeChar(UINT ch)
{
    if (ch == '\b') {
        backspace();
    } else if (ch >= 0x20 && ch < 0x110000 && ch != 0x7F) {
        const char32_t code = ch;
        insert(QString::fromUcs4(&code, 1));
    } else {
        return;
    }
    Grow();
}

// The key is stored before the focus moves, because setFocus can raise focusOutEvent, whose
// EndEdit already reports m_nLastChar. The last call covers an editor that had no focus to lose.
void CCellEdit::ExitWith(UINT key)
{
    m_nLastChar = key;
    if (m_grid)
        m_grid->setFocus(Qt::OtherFocusReason);
    EndEdit();
}

void CCellEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const UINT combined = UINT(QKeyCombination(modifiers, Qt::Key(key)).toCombined());
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ExitWith(combined);
        return;
    case Qt::Key_Escape:
        // The old text must be back before EndEdit reads it, as Escape reports like the other
        // keys.
        setText(m_sInitText);
        ExitWith(combined);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (m_bExitOnArrows || (modifiers & Qt::ControlModifier)) {
            ExitWith(combined);
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

bool CCellEdit::focusNextPrevChild(bool)
{
    return false; // Tab ends the edit instead of moving on
}

void CCellEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    EndEdit();
}

void CCellEdit::Grow()
{
    // At left 100 and width 60, text needing 85 would reach 185, but a client area ending at 170
    // stops it there.
    const int needed = QFontMetrics(font()).horizontalAdvance(text() + QStringLiteral("  "));
    if (needed <= m_Rect.Width() || !m_grid)
        return;
    m_Rect.right = std::min(m_Rect.left + needed, m_grid->GetClientRect().right);
    setGeometry(m_Rect.ToQRect());
}

void CCellEdit::EndEdit()
{
    // Moving the focus or hiding can lead back here through focusOutEvent.
    if (m_bEnding)
        return;
    m_bEnding = true;
    GridDispInfo info;
    info.hdr.hwndFrom = this;
    info.hdr.idFrom = m_nId;
    info.hdr.code = LVN_ENDLABELEDITW;
    info.item.row = m_nRow;
    info.item.col = m_nColumn;
    info.item.mask = 5;
    info.item.text = text();
    info.item.lParam = LPARAM(m_nLastChar);
    if (m_grid)
        SendMessage(m_grid, WM_NOTIFY, m_nId, LPARAM(&info));
    // Hiding a focused widget would pass the focus on to whatever comes next.
    if (hasFocus() && m_grid)
        m_grid->setFocus(Qt::OtherFocusReason);
    hide();
    // Deletion is deferred because an event handler of this object may still be on the call stack.
    deleteLater();
}
