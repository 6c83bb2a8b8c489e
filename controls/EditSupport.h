// What the entry controls share: taking the place of a dialog's control, finding the
// window their messages go to, and checking an entry only when the user really leaves it.
#pragma once

#include "platform/Types.h"

class QFocusEvent;
class QKeyEvent;
class QLineEdit;
class QObject;
class QWidget;

// control takes the place, id, geometry, tab position and tooltip of the parent's
// control with the id (which is deleted); without one it only joins the parent.
void SubclassDlgItem(QWidget* control, int id, QWidget* parent);
// The spin takes the parent's control with spinId; without one it sits inside the
// edit's right end and follows its size. Returns true in the second case.
bool AttachSpin(QLineEdit* edit, QWidget* spin, int spinId, QWidget* parent);

// The window that receives the control's private messages: the nearest ancestor that
// handles messages (a control may sit inside a group or a frame of its dialog).
QObject* MessageParent(const QWidget* control);

bool IsEnterKey(const QKeyEvent* event);
// Moves the focus to the next (or previous) control of the edit's window.
void MoveFocusOn(QWidget* from, bool backwards = false);
// The same, once the current event is done, as a posted next-control message does.
void PostMoveFocusOn(QWidget* from);
// Moves the focus to the next (or previous) control of the window that lies outside
// group: out of a control and the children it keeps.
void MoveFocusPast(QWidget* group, bool backwards);

// Whether leaving the edit should check its entry. Not while the window loses
// activation (a message box, another program), while a check is already showing its
// message, while the edit's window is closing, or while the program has no document.
bool IsUserLeaving(const QWidget* edit, const QFocusEvent* event);

// Marks a check in progress, so that focus moves made by its message box are not checked.
class EntryCheckScope {
public:
    EntryCheckScope();
    ~EntryCheckScope();
    EntryCheckScope(const EntryCheckScope&) = delete;
    EntryCheckScope& operator=(const EntryCheckScope&) = delete;
    static bool Active();
};

// After a refused entry: the edit takes the focus back with all its text selected.
void ReclaimFocus(QLineEdit* edit);
// The refusal message with the exclamation icon, then the edit takes the focus back.
void RefuseEntry(QLineEdit* edit, const QString& message);
