// A property dialog that can hide everything outside its marked top-left region and
// expand again with a check box.
#pragma once

#include "controls/ExTooltipDialog.h"

class CShrinkingDlg : public CExTooltipDialog {
    Q_OBJECT
public:
    enum { IDC_MARKER = 1195, IDC_EXPANDED = 1400 };

    explicit CShrinkingDlg(int templateId, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    // Binds the check box to the expanded field; subclasses call it from theirs.
    void DoDataExchange(CDataExchange* pDX) override;

    // Shows the full (non-zero) or the shrunk form; returns what OnExpandChanged returns.
    virtual int SetExpanded(int expanded);
    // Called after every change of form; subclasses re-apply their enable rules here.
    virtual int OnExpandChanged() { return 0; }

    int m_bExpanded = 1;
    int m_nFullWidth = 0;
    int m_nFullHeight = 0;
    int m_nShrunkWidth = 0;
    int m_nShrunkHeight = 0;

protected:
    bool PreTranslateMessage(QObject* watched, QEvent* event) override;

private:
    void OnExpandClicked();
};
