// Small dialogs that set one value: settling time or viewport duration, integration
// step, slow-down level, sample rate and a single text.
#pragma once

#include "controls/FixMinSizeDlg.h"
#include "controls/NumericSpinProps.h"

#include <cstdint>

class CNumericEditWithSpin;

class CSettlingTime : public CExTooltipDialog {
    Q_OBJECT
public:
    enum { IDD = 57923, IDC_VALUE = 1879, IDC_LABEL = 2063 };
    explicit CSettlingTime(QWidget* parent = nullptr);
    // The longest settling time the dialog and the files take, ms: 1000 s of model time,
    // far beyond the slowest time constant of any model, and the longest run time the
    // models' other time edits take.
    static constexpr double kMaxMs = 1e6;
    // The steps of dt that settling takes: while time is left, one step and dt less.
    // A time that is a whole number of steps, give or take rounding, takes that number.
    static std::int64_t Steps(double settlingMs, double dtMs);
    // The settling time (ms) edited in place; true when OK stored it.
    static bool Edit(QWidget* parent, double& settlingMs);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_dValue = 0;
    int m_bViewportMode = 0;
    int m_bSeconds = 0;
};

class CIntegStep : public CExTooltipDialog {
    Q_OBJECT
public:
    enum { IDD = 507, IDC_STEP = 1017 };
    // The steps it takes (ms): a longer one than any window the time base shows records
    // nothing, and a file holding one is refused.
    static constexpr double kMinStep = 1e-9;
    static constexpr double kMaxStep = 1e9;
    explicit CIntegStep(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_dStep = 0.01;
    int m_bEditable = 1;
};

class CSlowDownOnly : public CExTooltipDialog {
    Q_OBJECT
public:
    enum { IDD = 57909, IDC_LEVEL = 1145, IDC_SPIN = 1108, IDC_LABEL = 1176 };
    // With bound, the dialog edits that level in place (the run loop's throttle);
    // otherwise the level is m_nLevel.
    explicit CSlowDownOnly(int* bound = nullptr, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CNumericEditWithSpin* m_pEdit; // a child of the dialog
    CNumericSpinPropsInt m_Props;
    int m_nLevel = 0;
    int* m_pBound; // not owned
};

class CSampleRate : public CExTooltipDialog {
    Q_OBJECT
public:
    enum { IDD = 363, IDC_RATE = 1118 };
    explicit CSampleRate(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_dRate = 10;
};

class CSingleEdit : public CFixMinSizeDlg {
    Q_OBJECT
public:
    enum { IDD = 57930, IDC_TEXT = 1953, IDC_LABEL = 1954 };
    explicit CSingleEdit(QWidget* parent = nullptr);
    // The edit opens wide enough for the whole text, up to most of the screen's width.
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    QString m_strText;
    QString m_strCaption;
    QString m_strLabel; // what the text is for, above the edit; none when empty
};
