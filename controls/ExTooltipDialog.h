// The base of the program's dialogs: a dialog that owns a tooltip window for its controls.
#pragma once

#include "platform/Dialog.h"

class CExTooltipDialog : public CDialog {
    Q_OBJECT
public:
    explicit CExTooltipDialog(int templateId, QWidget* parent = nullptr) : CDialog(templateId, parent) {}

protected:
    // Gives the control with the id its tooltip text.
    void AddTooltip(int id, const QString& text);
};
