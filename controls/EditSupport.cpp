/*
 * Puts custom controls in the place of a dialog's own, moves the keyboard focus between controls
 * and decides when leaving an edit checks its entry. The last part rests on a shared count of
 * running checks: RefuseEntry raises it while its message is up, and IsUserLeaving answers false
 * as long as it is above zero, so a refusal cannot set off another check.
 */
#include "controls/EditSupport.h"

#include "platform/AppServices.h"
#include "platform/Controls.h"
#include "platform/Messages.h"
#include "platform/Ui.h"
#include "tooltip/RichToolTip.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace {
// A count rather than a flag, so that an inner scope that ends does not switch off the outer one.
int g_checksRunning = 0;

bool TakesTabFocus(const QWidget* w, const QWidget* window)
{
    return w->window() == window && w->isEnabled() && w->isVisibleTo(window) &&
           (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// Keeps a spin inside the right end of its edit.
class SpinPlacer : public QObject {
public:
    SpinPlacer(QWidget* edit, QWidget* spin) : QObject(edit), m_spin(spin)
    {
        edit->installEventFilter(this);
        Place(edit);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && m_spin)
            Place(static_cast<QWidget*>(watched));
        return false;
    }

private:
    void Place(const QWidget* edit)
    {
        const int w = m_spin->sizeHint().width();
        // In an edit 100 wide and 24 high, a spin 16 wide goes to x 83, y 1 and is 16 by 22; the
        // max keeps the height from going negative.
        m_spin->setGeometry(edit->width() - w - 1, 1, w, std::max(0, edit->height() - 2));
    }
    QPointer<QWidget> m_spin;
};

void ReplaceInLayout(QWidget* host, QWidget* old, QWidget* control)
{
    // replaceWidget hands back the old layout item, which the caller then owns, or null when old
    // was in no layout; deleting null does nothing.
    if (QLayout* layout = host->layout())
        delete layout->replaceWidget(old, control, Qt::FindChildrenRecursively);
}
} // namespace

void SubclassDlgItem(QWidget* control, int id, QWidget* parent)
{
    QWidget* old = GetDlgItem(parent, id);
    // Already in place: going on would delete the control itself.
    if (old == control)
        return;
    if (!old) {
        control->setParent(parent);
        SetDlgCtrlID(control, id);
        control->show();
        return;
    }
    QWidget* host = old->parentWidget();
    control->setParent(host);
    control->setGeometry(old->geometry());
    control->setMinimumSize(old->minimumSize());
    control->setMaximumSize(old->maximumSize());
    control->setSizePolicy(old->sizePolicy());
    CRichToolTip::ReplaceToolWindow(old, control);
    control->setEnabled(old->isEnabled());
    ReplaceInLayout(host, old, control);
    QWidget::setTabOrder(old, control);
    // isHidden rather than isVisible, which is false for every control of a dialog not yet shown.
    control->setVisible(!old->isHidden());
    delete old;
    SetDlgCtrlID(control, id);
}

bool AttachSpin(QLineEdit* edit, QWidget* spin, int spinId, QWidget* parent)
{
    if (GetDlgItem(parent, spinId)) {
        SubclassDlgItem(spin, spinId, parent);
        return false;
    }
    spin->setParent(edit);
    SetDlgCtrlID(spin, spinId);
    const int w = spin->sizeHint().width();
    edit->setTextMargins(0, 0, w, 0);
    new SpinPlacer(edit, spin);
    spin->show();
    return true;
}

QObject* MessageParent(const QWidget* control)
{
    // The search starts above the control, so one that handles messages itself is not its own
    // receiver. Without such an ancestor the direct parent is returned, which may be null.
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (dynamic_cast<CMessageTarget*>(w))
            return w;
    return control->parentWidget();
}

bool IsEnterKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

void MoveFocusOn(QWidget* from, bool backwards)
{
    const QWidget* window = from->window();
    QWidget* target = backwards ? from->previousInFocusChain() : from->nextInFocusChain();
    // The chain is a ring: coming back to from means that no other control takes the focus, and it
    // stays where it is.
    while (target && target != from && !TakesTabFocus(target, window))
        target = backwards ? target->previousInFocusChain() : target->nextInFocusChain();
    if (target && target != from)
        target->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

void MoveFocusPast(QWidget* group, bool backwards)
{
    const QWidget* window = group->window();
    QWidget* target = backwards ? group->previousInFocusChain() : group->nextInFocusChain();
    while (target && target != group && (group->isAncestorOf(target) || !TakesTabFocus(target, window)))
        target = backwards ? target->previousInFocusChain() : target->nextInFocusChain();
    if (target && target != group)
        target->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

void PostMoveFocusOn(QWidget* from)
{
    QPointer<QWidget> guard(from);
    // The timer is dropped if from is destroyed first, and a focus that has moved elsewhere in the
    // meantime is left there.
    QTimer::singleShot(0, from, [guard] {
        if (guard && guard->hasFocus())
            MoveFocusOn(guard);
    });
}

bool IsUserLeaving(const QWidget* edit, const QFocusEvent* event)
{
    // A popup, such as a context menu, only borrows the focus.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return false;
    if (EntryCheckScope::Active() || !IAppServices::Get().HasActiveDocument())
        return false;
    return edit->isVisible() && edit->window()->isVisible();
}

EntryCheckScope::EntryCheckScope()
{
    ++g_checksRunning;
}

EntryCheckScope::~EntryCheckScope()
{
    --g_checksRunning;
}

bool EntryCheckScope::Active()
{
    return g_checksRunning > 0;
}

void ReclaimFocus(QLineEdit* edit)
{
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

void RefuseEntry(QLineEdit* edit, const QString& message)
{
    // The message box runs an event loop in which the edit may be deleted. The scope also covers
    // ReclaimFocus, so another edit losing the focus to this one is not checked.
    QPointer<QLineEdit> guard(edit);
    {
        EntryCheckScope scope;
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        if (guard)
            ReclaimFocus(guard);
    }
}
