/*
 * Ties an edit to its spin and runs the derived class's CheckEntry when the user leaves the edit,
 * with further checks held off meanwhile.
 */
#include "controls/EditWithSpin.h"

#include "controls/EditSupport.h"

#include <QFocusEvent>

CEditWithSpin::CEditWithSpin(EnterKey enterKey, QWidget* parent)
    : CEditEnter(enterKey, parent), m_pSpin(new CSpin(this))
{
    m_pSpin->SetBuddy(this);
    m_pSpin->hide();
}

CEditWithSpin::~CEditWithSpin()
{
    // The spin may have another parent by now; if Qt deleted it first, the pointer is null.
    delete m_pSpin.data();
}

void CEditWithSpin::SubclassWithSpin(int editId, int spinId, QWidget* parent)
{
    SubclassDlgItem(this, editId, parent);
    m_bSpinInside = AttachSpin(this, m_pSpin, spinId, parent);
    m_pSpin->SetBuddy(this);
    m_bHasWindow = true;
}

void CEditWithSpin::focusOutEvent(QFocusEvent* event)
{
    CEditEnter::focusOutEvent(event);
    if (!m_bHasWindow || !IsUserLeaving(this, event))
        return;
    const EntryCheckScope scope;
    CheckEntry();
}
