#include "controls/RunLock.h"

#include "platform/Controls.h"
#include "platform/Ui.h"

#include <QDialog>
#include <QScrollBar>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace {

constexpr char kLocked[] = "lockedForRun";
constexpr char kGreyed[] = "greyedForRun";
constexpr char kWayOut[] = "wayOut";

bool IsWayOut(const QWidget& w)
{
    return GetDlgCtrlID(&w) == IDCANCEL || w.property(kWayOut).toBool();
}

// A window opened from the window, with ways out of its own.
bool IsSubWindow(const QWidget& w)
{
    return w.isWindow() && qobject_cast<const QDialog*>(&w);
}

// Whether something inside w must stay usable: a way out or a window of its own.
bool HoldsWayOut(const QWidget& w)
{
    const QList<QWidget*> inside = w.findChildren<QWidget*>();
    return std::any_of(inside.begin(), inside.end(), [](const QWidget* c) { return IsSubWindow(*c) || IsWayOut(*c); });
}

// Greys the parts of w that hold no way out, as whole as they can be greyed.
void Grey(QWidget& w)
{
    for (QObject* object : w.children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || IsWayOut(*child) || qobject_cast<QScrollBar*>(child))
            continue;
        if (IsSubWindow(*child)) {
            LockForRun(*child, true);
        } else if (child->isWindow()) {
            continue; // a tooltip or a menu
        } else if (HoldsWayOut(*child)) {
            Grey(*child);
        } else if (!child->testAttribute(Qt::WA_ForceDisabled)) {
            child->setEnabled(false);
            child->setProperty(kGreyed, true);
        }
    }
}

} // namespace

void LockForRun(QWidget& window, bool locked)
{
    // A window takes its parent's disabling with it: the view that owns it greys itself
    // for the run too.
    window.setEnabled(true);
    if (IsLockedForRun(window) == locked)
        return;
    window.setProperty(kLocked, locked);
    if (locked) {
        Grey(window);
        return;
    }
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->property(kGreyed).toBool()) {
            w->setProperty(kGreyed, QVariant());
            w->setEnabled(true);
        }
        if (IsSubWindow(*w))
            w->setProperty(kLocked, QVariant());
    }
}

bool IsLockedForRun(const QWidget& window)
{
    return window.property(kLocked).toBool();
}

void MarkAsWayOut(QWidget& control)
{
    control.setProperty(kWayOut, true);
}
