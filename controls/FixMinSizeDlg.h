// A resizable dialog that cannot be made smaller than it opened, with a size box.
#pragma once

#include "controls/ExTooltipDialog.h"

class QSizeGrip;

class CFixMinSizeDlg : public CExTooltipDialog {
    Q_OBJECT
public:
    enum { IDC_SIZEBOX = 2049 };

    explicit CFixMinSizeDlg(int templateId, QWidget* parent = nullptr);

    bool OnInitDialog() override;

    int m_nMinWidth = -1; // -1: the opening width
    int m_nMinHeight = -1;
    QSizeGrip* m_SizeBox; // owned by the dialog as its child

protected:
    void resizeEvent(QResizeEvent* event) override;
};
