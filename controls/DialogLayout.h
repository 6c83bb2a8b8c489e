// Pieces that the dialogs laid out in code share.
#pragma once

class QHBoxLayout;
class QLabel;
class QString;
class QWidget;

// The OK and Cancel buttons, right-aligned in a row of their own; OK is the default.
// Callers add the row to their layout and may put more controls at its left.
QHBoxLayout* CreateOkCancelRow(QWidget* dialog);
// A static text, with its control id when id is not 0.
QLabel* CreateStatic(QWidget* parent, const QString& text, int id = 0);
