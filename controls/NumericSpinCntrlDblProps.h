// "Spin Control Properties": the step, limits, format and acceleration of one numeric
// edit with spin, opened by right-clicking its spin. Without the full-edit permission
// only the step shows; "Advanced" reveals the rest after a warning.
#pragma once

#include "controls/ExTooltipDialog.h"

class CNumericSpinCntrlDblProps : public CExTooltipDialog {
    Q_OBJECT
public:
    enum {
        IDD = 477,
        IDC_STEP = 1441,
        IDC_MAX = 1442,
        IDC_MIN = 1443,
        IDC_FORMAT = 1444,
        IDC_ACCEL_STEP = 1445,
        IDC_ACCEL_DELAY = 1446,
        IDC_ADVANCED = 1179,
        IDC_STEP_LABEL = 1731,
        IDC_MAX_LABEL = 1732,
        IDC_MIN_LABEL = 1733,
        IDC_FORMAT_LABEL = 1734,
        IDC_ACCEL_LABEL = 1735,
        IDC_ACCEL_STEP_LABEL = 1736,
        IDC_ACCEL_DELAY_LABEL = 1737,
    };

    explicit CNumericSpinCntrlDblProps(QWidget* parent = nullptr);

    void SetValues(double step, double maximum, double minimum, const QString& format);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_dStep = 1.0;
    double m_dMax = 0;
    double m_dMin = 0;
    QString m_strFormat;
    int m_nAccelStep = 5;
    int m_nAccelDelay = 5;
    int m_bFullEdit = 0;

private:
    void OnAdvanced();
    void ShowAdvanced(bool show);
};
