// The Passive conduction model's results view: the scope of the voltages at the
// electrodes and the injected current against time ("Volt v Time", display mode 0), or
// the voltage along the cable against distance from the stimulus site, animated while
// the run lasts and kept as one distance sweep per run ("Volt v Dist", mode 3).
//
// A run steps one sampling interval per idle call, or runs whole inside Start when
// progressive display is off. The setup view learns of the run through the document:
// hint 3 after every change of the run state, hint 6 after every progressive step (the
// data's m_current and m_profile then hold the values of that step) and after Clear.
#pragma once

#include "scope/ScopeView.h"

#include <QStringList>
#include <memory>
#include <vector>

class CCableData;
class CCableRun;
class CEditEnter;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;

class CCableResults : public CScopeView {
    Q_OBJECT
public:
    enum CableControl {
        IDC_MAX_TIME = 1007,
        IDC_PULSE1 = 1009,
        IDC_ELAPSED = 1010,
        IDC_PULSE2 = 1011,
        IDC_MODE_GROUP = 1012,
        IDC_VOLT_TIME = 1013,
        IDC_VOLT_DIST = 1014,
        IDC_DIST_START = 1020,
        IDC_DIST_MID = 1021,
        IDC_DIST_END = 1022,
        IDC_MAX_TIME_LABEL = 1023,
        IDC_ELAPSED_LABEL = 1024,
        IDC_SYMMETRIC = 1040,
        IDC_COPY_BUTTON = 1274,
        IDC_AUTO_CLEAR = 1399,
        IDC_DISTANCE_AXIS = 360,
    };
    enum CableCommand : UINT {
        ID_COPY_RESULTS_TEXT = 32826,
        ID_COPY_RESULTS_IMAGE = 32919,
        ID_MENU_COPY_TEXT = 32933,
        ID_SAVE_RESULTS_TEXT = 33136,
        ID_MENU_SAVE_IMAGE = 33138,
        ID_MENU_SAVE_TEXT = 33140,
    };
    // Document hints of the cable model.
    enum CableHint {
        HINT_FILE_READ = 1,
        HINT_VIEW_OPTIONS = 2,
        HINT_RUN_STATE = 3,
        HINT_RUN_STEP = 6,
        HINT_CABLE_LENGTH = 11,
        HINT_TRACE_SETUP = 12
    };

    explicit CCableResults(QWidget* parent = nullptr);
    ~CCableResults() override;

    void OnInitialUpdate() override;
    void OnUpdate(int hint) override;
    bool StepRun() override;
    // The sweep inside Start, without drawing; a busy cursor once it takes a while.
    void RunWholeSweep() override;
    void EndRun() override;
    void RecalcLayout() override;
    void PositionAxisLabels() override;
    void GetAxisDataRange(int axis) override;
    QString FormatCursorTime(int x, int form) override;
    bool IsEditableControl(int id) const override { return id == IDC_WINDOW_START || id == IDC_WINDOW_END; }
    void ClearResults() override { OnClear(); }

    void OnClear();
    // The radios were clicked: the new mode takes effect when it differs.
    void OnDisplayMode();
    void OnSymmetric();
    // The Traces button: the dialog of the present mode.
    void OnTraces();
    void OnIntegration();
    void OnCopyButton(UINT choice);

    // Measurements and text exports.
    QStringList GetMeasureHeadings() override;
    std::vector<QStringList> GetMeasurements() override;
    void OnCopyResultsText();
    void OnSaveResultsText();
    // The distance sweeps as tab-separated text: a distance column and one per sweep.
    QString DistanceText() const;
    // The voltage-time traces in the time window as tab-separated text.
    QString TimeTracesText();
    // The point of a distance sweep under a cursor at x pixels from the frame's left
    // edge, within 0 .. points - 1.
    int DistancePointAt(int x, int points) const;

    // Reads the view's own controls into the data; false (with the message shown) when
    // "Max time" is outside 1 to 9999.
    bool ReadCableControls();
    void WriteCableControls();
    void ApplyDisplayMode();
    void UpdateDistanceLabels();

    CCableData* Data() const;
    // The run of the data shown here (CableRun.h); none before the data is known.
    CCableRun* Run() const { return m_pRun.get(); }

    // The profile polylines of a distance run: the one drawn last and the next.
    std::vector<CPoint> m_oldProfile;
    std::vector<CPoint> m_newProfile;

protected:
    bool PrepareSweep() override;
    void DrawTraces(CDC& dc) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<CCableRun> m_pRun;
    bool m_bBusy = false; // a whole sweep shows the busy cursor
    void CreateCableControls();
    void AddCableCommands();
    // The profile of step n replaces the one drawn before it.
    void DrawProfile(int step);
    void DrawDistanceSweeps(CDC& dc);
    // The mode radios and "Symmetric", by the puzzle and the view options.
    void ShowModeControls();
    void EnableModeControls(bool enable);
    void AlignTraceLabels();
    // The measurement window takes the present display's headings and rows.
    void RefreshMeasureWindow();
    void RevertScales();
    void NotifyViews(int hint);
    // Distance at a pixel x of the scope, as the cursors read it.
    double DistanceAt(int x) const;
    std::vector<QStringList> TimeMeasurements(const std::vector<int>& cursorXs);
    std::vector<QStringList> DistanceMeasurements(const std::vector<int>& cursorXs);
    std::vector<int> MeasuredSweeps(int count) const;
    bool DifferencesOnly() const;
    int ProfilePointCount() const;
    bool HitsDistanceSweep(CPoint client) const;
    void DragDistanceSweeps(CPoint client);

    bool m_bInitialised = false;
    // The user's choice for the stimulus axis, kept while the distance display hides it.
    std::int32_t m_bStimAxisShown = 1;
    bool m_bDistanceLayout = false; // the axes are laid out for the distance display
    QWidget* m_pColumn;
    QGroupBox* m_pModeGroup;
    QRadioButton* m_pVoltTime;
    QRadioButton* m_pVoltDist;
    QCheckBox* m_pSymmetric;
    QCheckBox* m_pAutoClear;
    CEditEnter* m_pMaxTime;
    QLineEdit* m_pElapsed;
    QLabel* m_pMaxTimeLabel;
    QLabel* m_pElapsedLabel;
    QLabel* m_pDistStart;
    QLabel* m_pDistMid;
    QLabel* m_pDistEnd;
    QToolButton* m_pCopy;
    QMenu* m_pCopyDropDown;
};
