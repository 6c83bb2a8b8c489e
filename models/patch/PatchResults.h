// The Membrane patch model's results view: the run controls (Start / Pause / Continue,
// End, Clear, Fast, the limit of openings and three counters), the cartoon of the
// channel, the state display and the live open- and closed-time histograms. It is the
// runnable of the document's run: each idle step is one step of the simulation.
#pragma once

#include "modelbase/RunController.h"
#include "models/patch/PatchExports.h"
#include "models/patch/PatchRun.h"
#include "views/BaseResults.h"

#include <array>

class CCartoonWnd;
class CLigandCart;
class CPatchData;
class CRuntimeHist;
class CStateDisplay;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CPatchResults : public CBaseResults, public IRunnable, private IPatchRunDisplay {
    Q_OBJECT
public:
    enum {
        IDD = 487,
        IDC_START = 1003,
        IDC_END = 1004,
        IDC_CLEAR = 1005,
        IDC_OPEN_COUNT = 1074,
        IDC_FAST = 1075,
        IDC_CLOSED_HIST_FRAME = 1076,
        IDC_OPEN_HIST_FRAME = 1077,
        IDC_CARTOON_FRAME = 1078,
        IDC_STATE_FRAME = 1079,
        IDC_LIMIT = 1080,
        IDC_FRACTION_OPEN = 1081,
        IDC_ELAPSED = 1082,
    };

    // The "Analysis" menu and the sample rate of the "Options" menu.
    enum PatchCommand : UINT {
        // Edit > "Copy Results (image)" and "Save Results (image) to file": the view's picture.
        ID_COPY_RESULTS_IMAGE = 32919,
        ID_SAVE_RESULTS_IMAGE = 33134,
        ID_SAVE_RESULTS_TO_FILE = 32827,
        ID_ANALYSE_OPEN_TIMES = 32901,
        ID_ANALYSE_CLOSED_TIMES = 32903,
        ID_ANALYSE_BURSTS = 32904,
        ID_VIEW_OPEN_SHUT_DATA = 32905,
        ID_COPY_OPEN_SHUT_TIMES = 32908,
        ID_SAMPLE_RATE = 33057,
    };

    explicit CPatchResults(QWidget* parent = nullptr);
    ~CPatchResults() override;

    void OnInitialUpdate() override;
    void OnUpdate(int hint) override;
    bool IsEditableControl(int id) const override { return id == 367 || id == IDC_LIMIT; }
    void ClearResults() override;

    // The buttons.
    void OnStart();
    void OnStop();
    void OnFastClicked();
    // The limit edit was left: a value in 100 to 100000 is taken.
    void OnLimitLeft();

    // The analyses and exports of a stopped run.
    void OnViewOpenShutData();
    void OnAnalyseOpenTimes() { AnalyseSojourns(0); }
    void OnAnalyseClosedTimes() { AnalyseSojourns(1); }
    void OnAnalyseBursts();
    void OnCopyOpenShutTimes();
    void OnSaveResultsToFile();
    void OnSampleRate();
    // The dwell times in order of occurrence.
    PatchRecord Record() const;

    // The run.
    bool PrepareRun() override;
    bool StepRun() override { return IdleStep(); }
    bool ThrottlesSteps() const override;
    void EndRun() override;
    void AfterRun() override;
    void StartSimulation();
    bool IdleStep();
    void StopSimulation();

    const CPatchRun& Run() const { return m_run; }
    CCartoonWnd* Cartoon(int modelType) const { return m_cartoons[size_t(modelType)]; }
    CStateDisplay* StateDisplay() const { return m_pStateDisplay; }
    CRuntimeHist* OpenHist() const { return m_pOpenHist; }
    CRuntimeHist* ClosedHist() const { return m_pClosedHist; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CPatchData* Data() const;
    void CreateControls();
    void RecalcLayout();
    void ResetRunButtons();
    void ShowCounters();
    void ShowCartoonOfModel();
    // A file's stored lists, offered as a stopped run's.
    void ShowStoredRun();
    CLigandCart* LigandCartoon() const;
    void AddAnalysisCommands();
    void AnalyseSojourns(int source);

    // What the run reports.
    void OnSample(int state, int open) override;
    void OnLigandHop() override;
    void OnSojourn(bool open, double ms) override;
    void OnTransition(int state) override;

    CPatchModelRun m_run{nullptr, this};
    std::int32_t m_nOpeningsShown = 0;
    bool m_bReady = false;
    // Children of the view.
    std::array<CCartoonWnd*, 4> m_cartoons{};
    CStateDisplay* m_pStateDisplay = nullptr;
    CRuntimeHist* m_pOpenHist = nullptr;
    CRuntimeHist* m_pClosedHist = nullptr;
    QPushButton* m_pStart = nullptr;
    QPushButton* m_pEnd = nullptr;
    QPushButton* m_pClear = nullptr;
    QCheckBox* m_pFast = nullptr;
    QLineEdit* m_pLimit = nullptr;
    QWidget* m_pBar = nullptr;
};
