#include "controls/A2zEdit.h"

#include "controls/ControlMessages.h"
#include "controls/EditSupport.h"
#include "platform/Controls.h"
#include "platform/Ui.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <algorithm>

namespace {
const char* const kRangeMessage = "enter a value in the range 'a' to 'z'";
constexpr int kLetters = 26;
} // namespace

Ca2zEdit::Ca2zEdit(QWidget* parent) : QLineEdit(parent), m_pSpin(new Ca2zEditSpin(this))
{
    m_pSpin->hide();
}

Ca2zEdit::~Ca2zEdit()
{
    delete m_pSpin.data();
}

void Ca2zEdit::Subclass(int editId, int spinId, QWidget* parent)
{
    SubclassDlgItem(this, editId, parent);
    AttachSpin(this, m_pSpin, spinId, parent);
    m_pSpin->SetBuddy(this);
    // The up arrow moves towards "z".
    m_pSpin->SetRange(0, kLetters - 1);
    m_bHasWindow = true;
    SetLetter(GetLetter(), false);
}

void Ca2zEdit::SetLetter(int index, BOOL notify)
{
    if (index < 0 || index >= kLetters) {
        AfxMessageBox(QString::fromLatin1(kRangeMessage), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!m_bHasWindow) {
        StoreLetter(index);
        return;
    }
    setText(QString(QChar(u'a' + index)));
    if (index == GetLetter())
        return;
    StoreLetter(index);
    if (notify)
        SendMessage(MessageParent(this), WM_EDIT_IDCHANGED, WPARAM(GetDlgCtrlID(this)), 0);
}

void Ca2zEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!m_bHasWindow || !IsUserLeaving(this, event))
        return;
    const EntryCheckScope scope;
    const QString t = text();
    if (t.size() == 1 && t[0] >= u'a' && t[0] <= u'z') {
        SetLetter(t[0].unicode() - u'a', true);
        return;
    }
    QPointer<Ca2zEdit> self(this);
    AfxMessageBox(QString::fromLatin1(kRangeMessage), MB_OK | MB_ICONEXCLAMATION);
    if (!self)
        return;
    SetLetter(GetLetter(), true);
    ReclaimFocus(this);
}

void Ca2zEdit::keyPressEvent(QKeyEvent* event)
{
    if (IsEnterKey(event)) {
        PostMoveFocusOn(this);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void Ca2zEdit::OnSpinDelta(int delta)
{
    const int index = std::clamp(GetLetter() + delta, 0, kLetters - 1);
    if (index != GetLetter())
        SetLetter(index, true);
}

bool Ca2zEdit::Ca2zEditSpin::OnDeltaPos(int delta)
{
    m_pEdit->OnSpinDelta(delta);
    return true; // the spin's own position stays
}
