// The Goldman setup view's two dialogs: which parts of the model are shown with the trace
// colours, and the puzzle's choice of what stays visible. Both only exchange their members;
// the view fills them before DoModal and reads them back after OK.
#pragma once

#include "controls/ExTooltipDialog.h"
#include "platform/Types.h"

#include <cstdint>

class CClrButton;

class CGoldmanConfigSetup : public CExTooltipDialog {
    Q_OBJECT
public:
    enum {
        IDD = 490,
        IDC_LOCK_ANNOTATIONS = 1035,
        IDC_LOCK_IMAGES = 1037,
        IDC_TEMPERATURE = 1110,
        IDC_ONLY_K = 1179,
        IDC_CHLORIDE = 1180,
        IDC_RATIO_SLIDER = 1189,
        IDC_COLOUR_VM = 1220,
        IDC_COLOUR_EK = 1221,
        IDC_COLOUR_ENA = 1222,
        IDC_COLOUR_ECL = 1223,
        IDC_PERMEABILITIES = 1399,
    };
    explicit CGoldmanConfigSetup(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    std::int32_t m_onlyK = 0;
    std::int32_t m_showTemperature = 1;
    std::int32_t m_showCl = 1;
    std::int32_t m_showPerm = 1;
    std::int32_t m_showRatioSlider = 1;
    std::int32_t m_lockAnnotations = 0;
    std::int32_t m_lockImages = 0;
    COLORREF m_colourVm = 0;
    COLORREF m_colourEK = 0;
    COLORREF m_colourENa = 0;
    COLORREF m_colourECl = 0;

private:
    void ApplyEnableRule();
    void OnOnlyK();
    void OnColourButton(int id);
    COLORREF* ColourOf(int id);
};

class CGoldmanPuzzle : public CExTooltipDialog {
    Q_OBJECT
public:
    enum {
        IDD = 491,
        IDC_TEMPERATURE = 1042,
        IDC_NA_IN = 1140,
        IDC_K_IN = 1141,
        IDC_CL_IN = 1142,
        IDC_NA_OUT = 1143,
        IDC_K_OUT = 1144,
        IDC_CL_OUT = 1145,
        IDC_NA_PERM = 1146,
        IDC_K_PERM = 1147,
        IDC_CL_PERM = 1148,
        IDC_VM = 1149,
        IDC_EK = 1150,
        IDC_ENA = 1151,
        IDC_ECL = 1152,
        IDC_CL_DISTRIBUTION = 1153,
        IDC_LOCK_CONFIG = 1411,
        IDC_FULL_SPIN_EDIT = 1412,
    };
    explicit CGoldmanPuzzle(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    std::int32_t m_showNaIn = 1;
    std::int32_t m_showKIn = 1;
    std::int32_t m_showClIn = 1;
    std::int32_t m_showNaOut = 1;
    std::int32_t m_showKOut = 1;
    std::int32_t m_showClOut = 1;
    std::int32_t m_showPNa = 1;
    std::int32_t m_showPK = 1;
    std::int32_t m_showPCl = 1;
    std::int32_t m_showTemperature = 1;
    std::int32_t m_showVm = 1;
    std::int32_t m_showEK = 1;
    std::int32_t m_showENa = 1;
    std::int32_t m_showECl = 1;
    std::int32_t m_showClDistribution = 1;
    std::int32_t m_lockConfig = 0;
    std::int32_t m_allowFullSpinEdit = 0;
};
