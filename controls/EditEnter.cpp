/*
 * Catches Tab and Enter before the line edit sees them, gives OnTabOrEnter its turn and then moves
 * the focus. The derived edits build on that call: the axis edit turns it into a message to the
 * parent, and the double edit adds a background brush, Escape and a message on leaving.
 */
#include "controls/EditEnter.h"

#include "controls/ControlMessages.h"
#include "controls/EditSupport.h"
#include "platform/AppServices.h"
#include "platform/Controls.h"

#include <QBrush>
#include <QKeyEvent>

bool CEditEnter::event(QEvent* event)
{
    // Tab never reaches keyPressEvent (Qt moves the focus first), so both keys are seen here.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        // In this mode Tab falls through to QLineEdit::event below.
        if (m_enterKey == EnterKey::PostsMoveOn) {
            if (IsEnterKey(key)) {
                PostMoveFocusOn(this);
                return true;
            }
        } else if (tab || IsEnterKey(key)) {
            // Qt reports Shift+Tab as Key_Backtab, so either sign means backwards; Shift+Enter
            // goes back as well.
            const bool shift = key->modifiers().testFlag(Qt::ShiftModifier) || key->key() == Qt::Key_Backtab;
            OnTabOrEnter(shift);
            MoveFocusOn(this, shift);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CAxisEdit::OnTabOrEnter(bool shift)
{
    // Posted, so the parent handles it after event() has moved the focus.
    PostMessage(MessageParent(this), WM_EDIT_TABENTER, shift ? 1 : 0, GetDlgCtrlID(this));
}

void CDoubleEdit::SetBackground(const QBrush* brush)
{
    m_pBkBrush = brush;
    ApplyColours();
}

void CDoubleEdit::SetDefaultColours(int on)
{
    m_bDefaultColours = on;
    ApplyColours();
}

void CDoubleEdit::ApplyColours()
{
    QPalette pal = palette();
    // A default-constructed palette supplies the application's usual base brush. The palette
    // copies a brush, so a later change to the caller's brush shows only after another
    // SetBackground.
    if (m_bDefaultColours || !m_pBkBrush)
        pal.setBrush(QPalette::Base, QPalette().brush(QPalette::Base));
    else
        pal.setBrush(QPalette::Base, *m_pBkBrush);
    setPalette(pal);
}

void CDoubleEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        IAppServices::Get().FocusResultsView();
    CAxisEdit::keyPressEvent(event);
}

void CDoubleEdit::focusOutEvent(QFocusEvent* event)
{
    CAxisEdit::focusOutEvent(event);
    PostMessage(MessageParent(this), WM_DOUBLEEDIT_LEFT, GetDlgCtrlID(this), 0);
}
