// Control ids: every control of a form or dialog carries its numeric id, and is found
// again by it.
#pragma once

class QString;
class QWidget;

void SetDlgCtrlID(QWidget* control, int id);
int GetDlgCtrlID(const QWidget* control); // 0 when the control has none
// Searches parent's descendants; null when no control has the id.
QWidget* GetDlgItem(const QWidget* parent, int id);

// The text a control shows, whatever kind of control it is (edit, static, button ...).
// Setting returns false when the parent has no control with the id.
bool SetDlgItemText(QWidget* parent, int id, const QString& text);
QString GetDlgItemText(const QWidget* parent, int id);

template <class T> T* GetDlgItemAs(const QWidget* parent, int id)
{
    return dynamic_cast<T*>(GetDlgItem(parent, id));
}

// Dialog units to pixels with fixed base units (8 x 16), the same on every machine.
int DluToPixelsX(int dlu);
int DluToPixelsY(int dlu);
