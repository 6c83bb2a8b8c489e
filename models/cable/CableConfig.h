// The two dialogs of the cable setup view: "Configure" chooses which parameter groups,
// electrodes and results controls are shown and can make the present vertical scales the
// defaults; "Puzzle" chooses which values stay visible when the model is set as a puzzle.
// Both are flags dialogs of the model's data: they start from its flags and write them
// back only on OK.
#pragma once

#include "views/FlagsDialog.h"

class CCableData;

class CCableConfig : public CFlagsDialog {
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
    CCableConfig(CCableData& data, QWidget* parent = nullptr);

    // "Set as default scales" keeps the present scales as the ones to revert to.
    void Commit() override;

private:
    CCableData& m_data; // the document's
};

class CCablePuzzle : public CFlagsDialog {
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
    CCablePuzzle(CCableData& data, QWidget* parent = nullptr);
};
