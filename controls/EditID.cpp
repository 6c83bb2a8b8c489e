/*
 * Keeps a 0-based ID in step with the 1-based text of an edit and its spin. Typed text goes
 * through CheckEntry and spin steps through OnSpinDelta to SetID; the ID lives in m_nID, or in the
 * caller's variable once m_pnID is set, and is reached through GetID and StoreID. With none
 * allowed, -1 stands for no ID and shows as 0 or blank.
 */
#include "controls/EditID.h"

#include "controls/ControlMessages.h"
#include "controls/EditSupport.h"
#include "platform/AppServices.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <algorithm>

namespace {
constexpr int kSpinMax = 32766;
// More digits than any ID can have would overflow the reading.
constexpr int kMaxDigits = 9;
} // namespace

CEditID::CEditID(QWidget* parent) : CEditWithSpin(EnterKey::PostsMoveOn, parent) {}

void CEditID::Attach(int editId, int spinId, QWidget* parent, int initialID, int noneAllowed, int blankForNone)
{
    m_bNoneAllowed = noneAllowed;
    m_bBlankForNone = blankForNone;
    SubclassWithSpin(editId, spinId, parent);
    // The spin's range is fixed here, while the real upper limit is asked from GetMaxID at every
    // step.
    GetSpin()->SetRange(LowestID(), kSpinMax);
    SetID(initialID, false, false);
}

void CEditID::AttachBound(int editId, int spinId, QWidget* parent, int* pID)
{
    // Set before Attach, whose SetID then stores into the caller's variable. That variable must
    // outlive the edit's use of it.
    m_pnID = pID;
    Attach(editId, spinId, parent, *pID, 0, 0);
}

QString CEditID::TextOf(int id) const
{
    if (id == -1 && m_bBlankForNone)
        return {};
    return FormatC("%d", id + 1);
}

void CEditID::ShowRangeMessage()
{
    RefuseEntry(this, FormatC("Please enter an ID number between %d and %d", m_bNoneAllowed ? 0 : 1, GetMaxID() + 1));
}

void CEditID::PostChange(int id)
{
    PostMessage(MessageParent(this), WM_EDIT_IDCHANGED, WPARAM(GetDlgCtrlID(this)), LPARAM(id));
}

void CEditID::SetID(int id, BOOL notify, BOOL message)
{
    // With IDs 0 to 9 and none not allowed, 12 is refused with the message and the old ID stays;
    // without the message it becomes 0.
    if (id > GetMaxID() || id < LowestID()) {
        if (message) {
            ShowRangeMessage();
            return;
        }
        id = LowestID();
    }
    if (!HasWindow()) {
        StoreID(id);
        return;
    }
    if (id != GetID()) {
        StoreID(id);
        if (notify)
            PostChange(id);
    }
    // Written even if the ID is unchanged, as this is how CheckEntry replaces a refused text.
    setText(TextOf(id));
}

void CEditID::CheckEntry()
{
    const QString t = text();
    bool valid = t.size() <= kMaxDigits;
    for (QChar c : t)
        valid = valid && c >= u'0' && c <= u'9';
    // An empty text counts as 0, which means none and passes only where none is allowed. "7" is
    // stored and posted as 6.
    const int n = valid && !t.isEmpty() ? t.toInt() : 0;
    if (valid && ((!m_bNoneAllowed && n < 1) || n > GetMaxID() + 1))
        valid = false;
    if (valid) {
        if (n == 0 && m_bBlankForNone)
            clear();
        if (n - 1 != GetID()) {
            StoreID(n - 1);
            PostChange(n - 1);
        }
        return;
    }
    // The edit may be destroyed while the message is up; self is then null and no member may be
    // touched.
    QPointer<CEditID> self(this);
    ShowRangeMessage();
    if (!self)
        return;
    SetID(GetID(), true, true);
    ReclaimFocus(this);
}

bool CEditID::OnSpinDelta(int delta)
{
    // A step past either end stays at the end without a message. The inner max keeps the bounds in
    // order when GetMaxID is below LowestID, as with an empty model, where it is -1.
    const int id = std::clamp(GetID() + delta, LowestID(), std::max(LowestID(), GetMaxID()));
    if (id != GetID())
        SetID(id, true, true);
    if (GetSpin())
        GetSpin()->setFocus(Qt::OtherFocusReason);
    return false;
}

int CNeuronEditID::GetMaxID() const
{
    return IAppServices::Get().ActiveObjectCount() - 1;
}
