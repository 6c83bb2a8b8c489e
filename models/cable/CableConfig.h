// The two dialogs of the cable setup view: "Configure" chooses which parameter groups,
// electrodes and results controls are shown and can make the present vertical scales the
// defaults; "Puzzle" chooses which values stay visible when the model is set as a puzzle.
// The view fills the check states before DoModal and reads them back after OK.
#pragma once

#include "controls/ExTooltipDialog.h"

#include <cstdint>

class CCableConfig : public CExTooltipDialog {
    Q_OBJECT
public:
    enum {
        IDD = 439,
        IDC_LOCK_ANNOTATIONS = 1035,
        IDC_LOCK_IMAGES = 1037,
        IDC_DIAMETER = 1198,
        IDC_SPECIFIC = 1180,
        IDC_DERIVED = 1181,
        IDC_MODE_SWITCH = 1399,
        IDC_ONE_ELECTRODE = 1729,
        IDC_TIMEBASE_SLIDER = 1413,
        IDC_DEFAULT_SCALES = 2047,
    };
    explicit CCableConfig(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    std::int32_t m_bLockAnnotations = 0;
    std::int32_t m_bLockImages = 0;
    std::int32_t m_bShowDiameter = 1;
    std::int32_t m_bShowSpecificParams = 1;
    std::int32_t m_bShowDerivedParams = 1;
    std::int32_t m_bShowModeSwitch = 1;
    std::int32_t m_bOneElectrode = 0;
    std::int32_t m_bTimebaseSlider = 1;
    std::int32_t m_bSetDefaultScales = 0;
};

class CCablePuzzle : public CExTooltipDialog {
    Q_OBJECT
public:
    enum {
        IDD = 326,
        IDC_CM = 1029,
        IDC_DIAMETER = 1026,
        IDC_INPUT_RES = 1030,
        IDC_RI = 1027,
        IDC_RM = 1028,
        IDC_LENGTH_CONST = 1032,
        IDC_MODE_SWITCH = 1034,
        IDC_TIME_CONST = 1031,
        IDC_TRACE_IDS = 1033,
        IDC_LOCK_CONFIG = 1411,
        IDC_FULL_SPIN_EDIT = 1412,
    };
    explicit CCablePuzzle(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    std::int32_t m_bShowCm = 1;
    std::int32_t m_bShowDiameter = 1;
    std::int32_t m_bShowInputRes = 1;
    std::int32_t m_bShowRi = 1;
    std::int32_t m_bShowRm = 1;
    std::int32_t m_bShowLengthConst = 1;
    std::int32_t m_bShowModeSwitch = 1;
    std::int32_t m_bShowTimeConst = 1;
    std::int32_t m_bShowTraceIDs = 1;
    std::int32_t m_bLockConfig = 0;
    std::int32_t m_bAllowFullSpinEdit = 0;
};
