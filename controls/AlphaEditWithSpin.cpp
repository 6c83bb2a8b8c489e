#include "controls/AlphaEditWithSpin.h"

#include "controls/ControlMessages.h"
#include "controls/EditSupport.h"
#include "platform/Controls.h"

#include <QFocusEvent>
#include <QKeyEvent>

CAlphaEditWithSpin::CAlphaEditWithSpin(QWidget* parent) : QLineEdit(parent), m_pSpin(new cAlphaEditSpin(this))
{
    m_pSpin->hide();
}

CAlphaEditWithSpin::~CAlphaEditWithSpin()
{
    delete m_pSpin.data();
}

void CAlphaEditWithSpin::Subclass(int editId, int spinId, QWidget* parent)
{
    SubclassDlgItem(this, editId, parent);
    AttachSpin(this, m_pSpin, spinId, parent);
    m_pSpin->SetBuddy(this);
    m_bHasWindow = true;
    SetValue(m_cCurrent, false);
}

void CAlphaEditWithSpin::SetRange(char16_t lowest, char16_t highest)
{
    m_cLowest = lowest;
    m_cHighest = highest;
}

void CAlphaEditWithSpin::SetValue(char16_t letter, BOOL notify)
{
    if (!m_bHasWindow) {
        m_cCurrent = letter;
        return;
    }
    if (letter == m_cCurrent) {
        setText(QString(QChar(letter)));
        return;
    }
    if (!InRange(letter))
        return;
    m_cCurrent = letter;
    setText(QString(QChar(letter)));
    if (notify)
        SendMessage(MessageParent(this), WM_ALPHA_CHANGED, WPARAM(GetDlgCtrlID(this)), 0);
}

void CAlphaEditWithSpin::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!m_bHasWindow || !IsUserLeaving(this, event))
        return;
    const EntryCheckScope scope;
    const QString t = text();
    if (!t.isEmpty() && InRange(t[0].unicode()))
        SetValue(t[0].unicode(), true);
    else
        SetValue(m_cCurrent, false);
}

void CAlphaEditWithSpin::keyPressEvent(QKeyEvent* event)
{
    // Enter moves on, as in the other letter edits, rather than closing the dialog.
    if (IsEnterKey(event)) {
        PostMoveFocusOn(this);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CAlphaEditWithSpin::OnSpinDelta(int delta)
{
    if (delta > 0 && m_cCurrent > m_cLowest)
        SetValue(char16_t(m_cCurrent - 1), true);
    else if (delta < 0 && m_cCurrent < m_cHighest)
        SetValue(char16_t(m_cCurrent + 1), true);
}

bool CAlphaEditWithSpin::cAlphaEditSpin::OnDeltaPos(int delta)
{
    m_pEdit->OnSpinDelta(delta);
    SetPos(0);
    return true;
}
