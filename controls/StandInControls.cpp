/*
 * Builds the entry and integer edits of the small dialogs from stock Qt widgets, giving each its
 * control id, and fixes a dialog's minimum size.
 */
#include "controls/StandInControls.h"

#include "platform/Controls.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// Enter in an entry field moves the focus on instead of closing the dialog.
class EnterAsTab : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                auto* w = static_cast<QWidget*>(watched);
                if (QWidget* next = w->nextInFocusChain())
                    next->setFocus(Qt::TabFocusReason);
                // Swallows the key even when there is no next widget, so Enter never gets through
                // to the dialog's default button.
                return true;
            }
        }
        return false;
    }
};

} // namespace

QLineEdit* CreateEntryEdit(QWidget* parent, int id)
{
    auto* edit = new QLineEdit(parent);
    SetDlgCtrlID(edit, id);
    // The edit is the filter's parent, so both are deleted together.
    edit->installEventFilter(new EnterAsTab(edit));
    return edit;
}

QSpinBox* CreateIntSpinEdit(QWidget* parent, int id, int minimum, int maximum)
{
    auto* spin = new QSpinBox(parent);
    spin->setRange(minimum, maximum);
    SetDlgCtrlID(spin, id);
    return spin;
}

void KeepOpeningSizeAsMinimum(QDialog* dialog)
{
    // Call this once the contents are in place: the size is fitted to them first, then taken as
    // the minimum.
    dialog->adjustSize();
    dialog->setMinimumSize(dialog->size());
}
