// The Hodgkin-Huxley setup view's two teaching dialogs: "Puzzle", in which the teacher
// ticks what the students may see, and "Configure", which chooses the control groups the
// setup view shows. Both only exchange their members; the view fills them before DoModal
// and reads them back after OK.
#pragma once

#include "controls/ExTooltipDialog.h"
#include "models/hh/HHData.h"

#include <cstdint>

class CHHPuzzle : public CExTooltipDialog {
    Q_OBJECT
public:
    enum {
        IDD = 354,
        IDC_PATCH_COUNT = 1111,
        IDC_EXT_K = 1112,
        IDC_EXT_NA = 1113,
        IDC_INT_K = 1114,
        IDC_INT_NA = 1115,
        IDC_CAPACITANCE = 1116,
        IDC_G_LEAK = 1117,
        IDC_G_NA_MAX = 1118,
        IDC_G_K_MAX = 1119,
        IDC_KINETICS = 1120,
        IDC_GAMMA_NA = 1121,
        IDC_GAMMA_K = 1142,
        IDC_DRUGS = 1138,
        IDC_TEMPERATURE = 1139,
        IDC_TRACE_VOLT = 1122,
        IDC_TRACE_M = 1132,
        IDC_TRACE_N = 1133,
        IDC_TRACE_H = 1134,
        IDC_RATES = 1179,
        IDC_TRACE_IDS = 1137,
        IDC_LOCK_CONFIG = 1411,
        IDC_FULL_SPIN_EDIT = 1412,
    };
    // The traces before the six rate constants have a box each; the rates share one.
    static constexpr int kOwnBoxTraces = HH_ALPHA_M;

    explicit CHHPuzzle(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    std::int32_t m_bShow[HZ_COUNT] = {};
    std::int32_t m_bShowTrace[kOwnBoxTraces] = {};
    std::int32_t m_bShowRates = 1;
    std::int32_t m_bTraceIDs = 1;
    std::int32_t m_bLockConfig = 0;
    std::int32_t m_bAllowFullSpinEdit = 0;
};

class CHHConfigSetup : public CExTooltipDialog {
    Q_OBJECT
public:
    enum {
        IDD = 352,
        IDC_BOTH_MODES = 1106, // and "Selected only" at 1107
        IDC_SELECTED_ONLY = 1107,
        IDC_DRUGS = 1108,
        IDC_PATCH_COUNT = 1022,
        IDC_TEMPERATURE = 1110,
        IDC_CONCENTRATIONS = 1109,
        IDC_MEMBRANE = 1111,
        IDC_BLANK_VIEW = 1179,
        IDC_CLAMP_CHOICE = 1399,
        IDC_GAMMA = 1410,
        IDC_KINETICS = 1009,
        IDC_LOCK_ANNOTATIONS = 1411,
        IDC_LOCK_IMAGES = 1412,
        IDC_TIMEBASE_SLIDER = 1413,
        IDC_DEFAULT_SCALES = 2047,
    };
    explicit CHHConfigSetup(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The radio pair reads 0 "Both modes" or 1 "Selected only" from HV_CLAMP_PARAMS.
    std::int32_t m_nView[HV_COUNT] = {};
    std::int32_t m_bBlankView = 0;
    std::int32_t m_bLockAnnotations = 0;
    std::int32_t m_bLockImages = 0;
    std::int32_t m_bTimebaseSlider = 1;
    std::int32_t m_bSetDefaultScales = 0;
    // Read only: what the puzzle lets the students see.
    std::int32_t m_bPuzzleDrugs = 1;
    std::int32_t m_bPuzzleKinetics = 1;
    std::int32_t m_bPuzzlePatchCount = 1;
    std::int32_t m_bPuzzleTemperature = 1;

    void OnClampChoiceClicked();
    void OnMembraneClicked();

private:
    void EnableClampRadios(bool enable);
    void EnableGamma();
};
