// The controls both scrolling results views put in their bar: the run-mode radios
// ("Manual sweep", "Scroll"), "Auto clear", "Max time", and the manual stimulus (the
// "Stim" button with its target, amplitude and duration), each with its id and tooltip.
// Each view lays them out in rows of its own and adds what only it has.
#pragma once

class CScrollingScopeData;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

struct CScrollingResultsForm {
    enum Control {
        IDC_STIM = 1009,
        IDC_SWEEP_MODE = 1261,
        IDC_SCROLL_MODE = 1262,
        IDC_MAX_TIME = 1265,
        IDC_TARGET = 1270,
        IDC_AMP = 1271,
        IDC_DUR = 1272,
        IDC_AUTO_CLEAR = 1399,
    };

    // Makes the controls in the bar, the edits editWidth pixels wide; "Stim" starts disabled.
    void Create(QWidget* bar, int editWidth);
    // Shows the data's values: runMode 0 checks "Manual sweep", 1 "Scroll". The edits
    // count as untouched afterwards.
    void Write(const CScrollingScopeData& d, int runMode);
    // "Max time" in the data's time unit, when the user typed one: false (the user told
    // the range) for a value that is no number from 0.01 to 1e6; maxTime keeps its value
    // when nothing was typed.
    bool ReadMaxTime(double& maxTime);

    QRadioButton* sweepMode = nullptr;
    QRadioButton* scrollMode = nullptr;
    QCheckBox* autoClear = nullptr;
    QLineEdit* maxTime = nullptr;
    QLineEdit* target = nullptr;
    QLineEdit* amp = nullptr;
    QLineEdit* dur = nullptr;
    QPushButton* stim = nullptr;
};
