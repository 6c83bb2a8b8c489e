// The Hodgkin-Huxley setup view's two teaching dialogs: "Puzzle", in which the teacher
// ticks what the students may see, and "Configure", which chooses the control groups the
// setup view shows. Both are flags dialogs of the model's data: they start from its
// flags and write them back only on OK.
#pragma once

#include "views/FlagsDialog.h"

class CHHData;

class CHHPuzzle : public CFlagsDialog {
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
    CHHPuzzle(CHHData& data, QWidget* parent = nullptr);
};

class CHHConfigSetup : public CFlagsDialog {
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
    // The radio pair reads 0 "Both modes" or 1 "Selected only" from HV_CLAMP_PARAMS.
    CHHConfigSetup(CHHData& data, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    // "Set as default scales" keeps the present scales as the ones to revert to.
    void Commit() override;

    void OnClampChoiceClicked();
    void OnMembraneClicked();

private:
    void EnableClampRadios(bool enable);
    void EnableGamma();

    CHHData& m_data; // the document's
};
