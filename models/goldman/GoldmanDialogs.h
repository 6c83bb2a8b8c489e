// The Goldman setup view's two dialogs: which parts of the model are shown with the trace
// colours, and the puzzle's choice of what stays visible. Both are flags dialogs of the
// model's data: they start from its flags (and colours) and write them back only on OK.
#pragma once

#include "platform/Types.h"
#include "views/FlagsDialog.h"

class CGoldmanData;

class CGoldmanConfigSetup : public CFlagsDialog {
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
    CGoldmanConfigSetup(CGoldmanData& data, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    // The trace colours go back with the flags.
    void Commit() override;

private:
    void ApplyEnableRule();
    void OnOnlyK();
    void OnColourButton(int id);
    COLORREF& ColourOf(int id);

    CGoldmanData& m_data; // the document's
    COLORREF m_colourVm;
    COLORREF m_colourEK;
    COLORREF m_colourENa;
    COLORREF m_colourECl;
};

class CGoldmanPuzzle : public CFlagsDialog {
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
    CGoldmanPuzzle(CGoldmanData& data, QWidget* parent = nullptr);
};
