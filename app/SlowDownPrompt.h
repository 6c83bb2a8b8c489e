// The "Slow Down" dialog of the toolbar's "> 10" entry: one whole number 0 to 1000.
// A plain spin box for now; the numeric edit with its stored properties replaces it.
#pragma once

#include "controls/ExTooltipDialog.h"

class CSlowDownPrompt : public CExTooltipDialog {
    Q_OBJECT
public:
    enum { IDD = 57909, IDC_LEVEL = 1145, IDC_LABEL = 1176 };
    explicit CSlowDownPrompt(int level, QWidget* parent = nullptr);
    int m_nLevel;

    void DoDataExchange(CDataExchange* pDX) override;
};
