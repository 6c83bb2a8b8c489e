// A dockable pane that holds one form, scrolled where the pane is smaller than it (on a
// short screen the form scrolls rather than making the window taller). It opens as wide
// as the form's template and as high as it is told, and docks on every side.
#pragma once

#include "controls/ExTooltipDialog.h"

#include <QDockWidget>

// A form that lives in a pane: Enter and Escape (and the commands OK and Cancel) never
// end it, as they would end a dialog and leave the pane empty.
class CPaneForm : public CExTooltipDialog {
    Q_OBJECT
public:
    using CExTooltipDialog::CExTooltipDialog;
    void OnOK() override {}
    void OnCancel() override {}
};

class CFormPane : public QDockWidget {
    Q_OBJECT
public:
    // The form (taken as the pane's child) is initialised here.
    CFormPane(const QString& title, const QString& name, CDialog* form, int templateWidthDlu, int height,
              QWidget* parent = nullptr);
    int TemplateWidth() const { return m_nTemplateWidth; }
    CDialog* Form() const { return m_pForm; }

private:
    CDialog* m_pForm; // a child of the pane's scroll area
    int m_nTemplateWidth;
};
