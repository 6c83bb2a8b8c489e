// The patch setup view's two dialogs: whether the model choice shows and the add-in locks
// ("Configure"), and which parameter groups and result displays the student sees
// ("Puzzle"). Both start from the data's flags and write them back only on OK.
#pragma once

#include "views/FlagsDialog.h"

class CPatchData;

class CPatchConfigView : public CFlagsDialog {
    Q_OBJECT
public:
    enum {
        IDD = 369,
        IDC_LOCK_ANNOTATIONS = 1035,
        IDC_LOCK_IMAGES = 1037,
        IDC_SHOW_MODEL_CHOICE = 1116,
    };
    explicit CPatchConfigView(CPatchData& data, QWidget* parent = nullptr);
};

class CPatchHideShow : public CFlagsDialog {
    Q_OBJECT
public:
    enum {
        IDD = 371,
        IDC_SIMPLE_KINETICS = 1117,
        IDC_AGONIST_KINETICS = 1118,
        IDC_AGONIST_CONC = 1119,
        IDC_ANTAGONIST_KINETICS = 1122,
        IDC_ANTAGONIST_CONC = 1123,
        IDC_GENERAL_KINETICS = 1124,
        IDC_GENERAL_OPEN = 1125,
        IDC_GENERAL_CARTOON = 1126,
        IDC_GENERAL_GRAPH = 1127,
        IDC_LOCK_CONFIG = 1411,
        IDC_FULL_SPIN_EDIT = 1412,
    };
    explicit CPatchHideShow(CPatchData& data, QWidget* parent = nullptr);
};
