// Plain widgets that stand in for the entry edits and dialog bases the small dialogs are
// built on, kept behind these few names so that the full controls can take their place.
#pragma once

#include "controls/ExTooltipDialog.h"

class QDialog;
class QLineEdit;
class QSpinBox;
class QWidget;

// An entry edit (Enter moves on like Tab) with its control id.
QLineEdit* CreateEntryEdit(QWidget* parent, int id);
// An integer edit with spin buttons within minimum ... maximum, with its control id.
QSpinBox* CreateIntSpinEdit(QWidget* parent, int id, int minimum, int maximum);

// The base of the dialogs whose opening size is their minimum size.
using CFixMinSizeDlgBase = CExTooltipDialog;
void KeepOpeningSizeAsMinimum(QDialog* dialog);
