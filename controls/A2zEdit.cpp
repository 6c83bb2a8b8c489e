/*
 * Turns typed text and spin steps into an index from 0 to 25 and shows it as a letter. Both routes
 * end in SetLetter, which tells the parent only when the index differs from the stored one.
 */
#include "controls/A2zEdit.h"

#include "controls/ControlMessages.h"
#include "controls/EditSupport.h"
#include "platform/Controls.h"
#include "platform/Ui.h"

#include <algorithm>

namespace {
const char* const kRangeMessage = "enter a value in the range 'a' to 'z'";
constexpr int kLetters = 26;
} // namespace

Ca2zEdit::Ca2zEdit(QWidget* parent) : CEditWithSpin(EnterKey::PostsMoveOn, parent) {}

void Ca2zEdit::Subclass(int editId, int spinId, QWidget* parent)
{
    SubclassWithSpin(editId, spinId, parent);
    // The up arrow moves towards "z".
    GetSpin()->SetRange(0, kLetters - 1);
    SetLetter(GetLetter(), false);
}

void Ca2zEdit::SetLetter(int index, BOOL notify)
{
    if (index < 0 || index >= kLetters) {
        AfxMessageBox(QString::fromLatin1(kRangeMessage), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!HasWindow()) {
        StoreLetter(index);
        return;
    }
    setText(QString(QChar(u'a' + index)));
    // The text is rewritten before this test, so a refused entry such as "7" gives way to the
    // current letter although the index is unchanged.
    if (index == GetLetter())
        return;
    StoreLetter(index);
    if (notify)
        SendMessage(MessageParent(this), WM_EDIT_IDCHANGED, WPARAM(GetDlgCtrlID(this)), 0);
}

void Ca2zEdit::CheckEntry()
{
    const QString t = text();
    if (t.size() == 1 && t[0] >= u'a' && t[0] <= u'z') {
        SetLetter(t[0].unicode() - u'a', true);
        return;
    }
    // The edit can be destroyed while the message box is open; the guarded pointer then turns null
    // and no member is touched.
    QPointer<Ca2zEdit> self(this);
    AfxMessageBox(QString::fromLatin1(kRangeMessage), MB_OK | MB_ICONEXCLAMATION);
    if (!self)
        return;
    SetLetter(GetLetter(), true);
    ReclaimFocus(this);
}

bool Ca2zEdit::OnSpinDelta(int delta)
{
    const int index = std::clamp(GetLetter() + delta, 0, kLetters - 1);
    if (index != GetLetter())
        SetLetter(index, true);
    return true; // the spin's own position stays
}
