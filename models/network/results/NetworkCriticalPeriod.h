// "Critical Period": the time window of a run (shown in seconds) within which Hebbian
// connexions learn.
#pragma once

#include "controls/ExTooltipDialog.h"

class CNetworkCriticalPeriod : public CExTooltipDialog {
    Q_OBJECT
public:
    enum { IDD = 540, IDC_START = 1001, IDC_END = 1002 };
    explicit CNetworkCriticalPeriod(QWidget* parent = nullptr);
    // The period (ms) edited in place; true when OK stored it.
    static bool Edit(QWidget* parent, double& startMs, double& endMs);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_dStart = 0.0; // s
    double m_dEnd = 1.0;   // s
};
