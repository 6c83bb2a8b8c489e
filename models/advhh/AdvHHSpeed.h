// The "Speed options" of the advanced HH model: the integration time step, a fixed or an
// adaptive step, and the adaptive step's limits. Locked while results are recorded, so the
// step never changes under them.
#pragma once

#include "controls/ExTooltipDialog.h"

class CAdvHHData;

class CAdvHHSpeed : public CExTooltipDialog {
    Q_OBJECT
public:
    enum { IDD = 57901 };
    enum Control {
        IDC_STEP = 1017,
        IDC_FIXED = 1643,
        IDC_ADAPTIVE = 1645,
        IDC_MAX_STEP = 1646,
        IDC_MAX_DV = 1647,
        IDC_MIN_DV = 1648,
        IDC_MAX_DPROB = 1649,
        IDC_MIN_DPROB = 1650,
    };
    // The edited values, in the order of m_dValue.
    enum Value { STEP, MAX_STEP, MAX_DV, MIN_DV, MAX_DPROB, MIN_DPROB, VALUES };

    CAdvHHSpeed(CAdvHHData& data, bool editable, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    void EnableControls();

    int m_nStepKind = 0; // 0 fixed, 1 adaptive
    double m_dValue[VALUES] = {};

private:
    void OnStepKind();

    CAdvHHData& m_data; // the document's; not owned
    bool m_bEditable;
};
