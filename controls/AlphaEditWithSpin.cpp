/*
 * Keeps one letter, fed by typing and by the spin. Both go through SetValue, which sends the
 * parent its message only for a new letter that lies in the range.
 */
#include "controls/AlphaEditWithSpin.h"

#include "controls/ControlMessages.h"
#include "controls/EditSupport.h"
#include "platform/Controls.h"

// Enter moves on, as in the other letter edits, rather than closing the dialog.
CAlphaEditWithSpin::CAlphaEditWithSpin(QWidget* parent) : CEditWithSpin(EnterKey::PostsMoveOn, parent) {}

void CAlphaEditWithSpin::Subclass(int editId, int spinId, QWidget* parent)
{
    SubclassWithSpin(editId, spinId, parent);
    SetValue(m_cCurrent, false);
}

void CAlphaEditWithSpin::SetRange(char16_t lowest, char16_t highest)
{
    m_cLowest = lowest;
    m_cHighest = highest;
}

void CAlphaEditWithSpin::SetValue(char16_t letter, BOOL notify)
{
    // Without a window the letter is stored with no range check; Subclass shows it later through
    // the equal-letter branch.
    if (!HasWindow()) {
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

void CAlphaEditWithSpin::CheckEntry()
{
    const QString t = text();
    // Only the first character counts: "cat" is taken as "c".
    if (!t.isEmpty() && InRange(t[0].unicode()))
        SetValue(t[0].unicode(), true);
    else
        SetValue(m_cCurrent, false);
}

bool CAlphaEditWithSpin::OnSpinDelta(int delta)
{
    // Only the sign of delta matters, and up moves towards the lowest letter: 'c' becomes 'b'.
    if (delta > 0 && m_cCurrent > m_cLowest)
        SetValue(char16_t(m_cCurrent - 1), true);
    else if (delta < 0 && m_cCurrent < m_cHighest)
        SetValue(char16_t(m_cCurrent + 1), true);
    GetSpin()->SetPos(0);
    return true;
}
