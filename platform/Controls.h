// Control ids: every control of a form or dialog carries its numeric id, and is found
// again by it.
//
// Each window keeps a map from id to control, filled when a control is given its id and
// kept up to date when a control, or a widget between it and its window, changes parent.
// A window here is a top-level widget, a dialog, or a widget marked with MarkDlgRoot (a
// form or view inside the frame): a lookup never reaches into a window inside the one
// asked, so a dialog embedded in another keeps its controls to itself.
#pragma once

#include <QList>

#include <initializer_list>

class QButtonGroup;
class QString;
class QWidget;

// Ids are unique within a window; a second control given the same id replaces the first
// in the window's map.
void SetDlgCtrlID(QWidget* control, int id);
int GetDlgCtrlID(const QWidget* control); // 0 when the control has none
// The control with the id in parent's window, in constant time; when parent is not a window
// itself, only a control inside parent. Null when there is none.
QWidget* GetDlgItem(const QWidget* parent, int id);
// The controls with ids of the window, in no particular order.
QList<QWidget*> GetDlgItems(const QWidget* window);

// Makes the radio buttons with the ids one exclusive set, apart from the other radios of
// the same parent (Qt would otherwise make all of them one set).
QButtonGroup* GroupRadios(QWidget* parent, std::initializer_list<int> ids);

// Makes widget a window of its own for control ids although it sits inside another.
void MarkDlgRoot(QWidget* widget);
bool IsDlgRoot(const QWidget* widget);

// The text a control shows, whatever kind of control it is (edit, static, button ...).
// Setting returns false when the parent has no control with the id.
bool SetDlgItemText(QWidget* parent, int id, const QString& text);
QString GetDlgItemText(const QWidget* parent, int id);

// The one way a hand-built window makes a control: with its parent, its id and, for a
// control that shows one, its text.
template <class Control, class... Text> Control* NewControl(QWidget* parent, int id, const Text&... text)
{
    static_assert(sizeof...(Text) <= 1, "a control has one text");
    auto* control = new Control(parent);
    SetDlgCtrlID(control, id);
    (control->setText(text), ...);
    return control;
}

template <class T> T* GetDlgItemAs(const QWidget* parent, int id)
{
    return dynamic_cast<T*>(GetDlgItem(parent, id));
}

// Dialog units to pixels with fixed base units (8 x 16), the same on every machine.
int DluToPixelsX(int dlu);
int DluToPixelsY(int dlu);
