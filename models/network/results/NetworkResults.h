// The network model's results view: the run of the network as traces of neuron values
// against time ("Neuron vs Time"), a spike raster ("Spike vs Time") or the potentials
// across a range of neurons ("Voltage vs Neuron"), in manual-sweep, scroll or
// spike-triggered runs. The idle loop steps it one integration step at a time, drawing
// each new piece at once; with progressive display off Start runs the whole run without
// drawing, and both store the same samples.
#pragma once

#include "models/network/results/NetworkTraceSet.h"
#include "scope/ScrollingScopeView.h"

#include <memory>
#include <optional>
#include <vector>

class CNetworkData;
class CNetworkNeuron;
class CNetworkResultsCommands;
class CNetworkSpikeFreqDlg;
class CSubPane;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

// Every neuron's shown potential, then its spike flag (1 spiked and not zapped), at each
// sample of a run: the state after preparation, then one row per network step.
struct NetworkRunRecord {
    std::vector<std::vector<double>> rows;
};

class CNetworkResults : public CScrollingScopeView {
    Q_OBJECT
public:
    enum Control {
        IDC_STIM = 1009,
        IDC_DISPLAY_TRACES = 1041,
        IDC_DISPLAY_RASTER = 1042,
        IDC_DISPLAY_VOLTAGES = 1043,
        IDC_SWEEP_MODE = 1261,
        IDC_SCROLL_MODE = 1262,
        IDC_TRIGGER_MODE = 1263,
        IDC_MAX_TIME = 1265,
        IDC_TRIG_NEURON = 1268,
        IDC_TARGET = 1270,
        IDC_AMP = 1271,
        IDC_DUR = 1272,
        IDC_PRE_TRIG = 1273,
        IDC_AUTO_CLEAR = 1399,
        IDC_FIRST_N = 1406,
        IDC_LAST_N = 1407,
        IDC_FIRST_N_LABEL = 1408,
        IDC_LAST_N_LABEL = 1409,
        IDC_MAX_TIME_LABEL = 1375,
        IDC_TRIG_NEURON_LABEL = 1269,
        IDC_PRE_TRIG_LABEL = 1391,
        IDC_TRIGGER_GROUP = 1379,
        IDC_SWEEP_COUNT_LABEL = 1392,
        IDC_SPIKE_FREQ_GRAPH = 1044,
        IDC_TARGET_LABEL = 1376,
        IDC_AMP_LABEL = 1377,
        IDC_DUR_LABEL = 1378,
    };
    enum DisplayMode { kNeuronVsTime = 0, kSpikeVsTime = 1, kVoltageVsNeuron = 2 };
    enum RunMode { kManualSweep = 0, kScroll = 1, kTriggered = 2 };
    // The previous bar tops start below any real plot.
    static constexpr int kNoBar = 5000;
    // Whole runs of more steps than this show their progress and can be cancelled.
    static constexpr long kQuietSteps = 200000;
    static constexpr int kRasterReserve = 1024;

    explicit CNetworkResults(QWidget* parent = nullptr);
    ~CNetworkResults() override;

    void OnInitialUpdate() override;
    void OnUpdate(int hint) override;

    bool StepRun() override;
    void RunWholeSweep() override;
    void EndRun() override;
    void ClearResults() override;
    void RecalcLayout() override;
    QStringList GetMeasureHeadings() override;

    // Re-makes the traces of "Neuron vs Time" from the trace settings; false when none
    // is visible, after the message when tell is set (an update of the views stays quiet).
    bool BuildTraceLabels(bool recreate, bool tell = false);
    // Reads the form into the data; false (the user told) for a bad value.
    bool ValidateForm();
    void WriteForm();
    // The spike-frequency pane floats again in its first place and size.
    void PositionSubPane();
    void ResetPaneLayout() override { PositionSubPane(); }
    // After the network's time unit changed: every time shown, in the new unit.
    void UpdateTimeUnits();
    // A display-mode or run-mode radio was clicked.
    void ApplyDisplayMode();
    void ApplyRunMode();
    // Shows the results bar's controls that the configuration and the present modes call
    // for (NetworkResultsBar.cpp).
    void ShowControls();
    void OnStim();
    // "First N" or "Last N" was edited: with results of another range on the screen, the
    // user clears them or keeps them and the range.
    void OnRangeEdited();
    // The shown range stays as it is while a run records it.
    void EnableRangeEdits(bool enabled);

    // The "Spike freq graph" check: the graph in a dockable pane of its own.
    void OnSpikeFreqGraph();
    void OpenSpikeFreqGraph();
    void CloseSpikeFreqGraph();
    CNetworkSpikeFreqDlg* SpikeFreqGraph() const { return m_pSpikeFreq; }
    CSubPane* SpikeFreqPane() const { return m_pSpikeFreqPane; }

    // The run's present place, read by tests and the runner.
    int DisplayMode() const;
    // The sweeps stored for the display mode: traces, raster sweeps or voltage records.
    int StoredSweeps() const;
    int RunMode() const;
    int StepCounter() const { return m_nStep; }
    int SweepNumber() const { return m_nSweepNumber; }
    bool IsTriggered() const { return m_bTriggered; }
    int RowHeight() const { return m_nRowHeight; }
    const std::vector<NetworkTraceSource>& Sources() const { return m_sources; }
    // Runs from now on also fill the record (not owned; null stops it).
    void SetRunRecord(NetworkRunRecord* record) { m_pRecord = record; }

    CNetworkData* m_pNetData = nullptr; // the document's; not owned

    // ---- The commands beside the run: settling, memory, timing, phase plot, average, scales ----
    enum ToolCommand : UINT {
        ID_NET_SETTLING_TIME = 34780,
        ID_NET_TIMING = 34781,
        ID_NET_AVERAGE = 34782,
        ID_NET_SAME_SCALE = 34783,
        ID_NET_RANDOMIZE_HEBB = 34785,
        ID_NET_RESET_HEBB = 34786,
        ID_NET_RETAIN_HEBB = 34787,
        ID_NET_SET_CRITICAL_PERIOD = 34788,
        ID_NET_USE_CRITICAL_PERIOD = 34789,
        ID_NET_LIST_HEBB = 34790,
        ID_NET_FREEZE_MEMORY = 34791,
    };
    // The network runs unrecorded for the settling time, from the state the run was
    // prepared in: round(time / dt) steps, with a progress window that can end it early
    // above kQuietSettleMs. False when a step failed (the run does not start).
    bool Settle();
    static constexpr double kQuietSettleMs = 1000.0;
    long SettledSteps() const { return m_nSettledSteps; }
    // The commands beside the run (NetworkResultsCommands.cpp): the view offers every
    // command to them first.
    CNetworkResultsCommands& Commands() { return *m_pCommands; }
    bool OnCmdMsg(UINT id, CCmdUI* pCmdUI) override;
    int StepsPerSweep() const { return m_nStepsPerSweep; }
    // The sweep edit and spin, off while the averages stand in for the sweeps.
    void EnableSweepChoice(bool enabled);
    // The layout shows the connexions' new state.
    void RepaintLayout();

    // ---- Results out, sound, measurements and the trace dialogs ----
    enum SoundCommand : UINT { ID_PLAY_SOUND = 33321, ID_STOP_SOUND = 33322 };
    std::vector<QStringList> GetMeasurements() override;
    void GetAxisDataRange(int axis) override;
    // The phase plot's choices: the traces of "Neuron vs Time", a potential's dV/dt before it.
    PlotVariables GetPlotVariables() override;
    QString FormatCursorTime(int x, int form) override;
    QString CopyCursorValues(int y, int form) override;
    // The "Traces" button: the dialog of the display mode.
    void OnTraces();

protected:
    bool PrepareSweep() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void DrawTraces(CDC& dc) override;

private:
    void AddMeasureRowsOfSweep(std::vector<QStringList>& rows, int sweep);
    void AddBarMeasureRows(std::vector<QStringList>& rows, int sweep);
    // The bar under a cursor's line (0-based within the shown range).
    int BarAtLine(int line) const;
    void OnTraceSetup();
    void OnSpikeVsTimeTraces();
    void OnVoltVsNeuronTraces();
    std::unique_ptr<CNetworkResultsCommands> m_pCommands;

    void CreateOwnControls();
    void CreateNetworkAxes();
    void ColourBarControls();
    void SetNetworkCopyMenu();
    // "Voltage vs Neuron": the bar (0-based in the shown range) nearest a client x.
    int BarIndexAt(int x) const;
    CVertAxis* DraggableAxisAt(CPoint client) const override;
    // Whether the run may start at all: a visible trace, a trigger neuron that exists.
    bool CheckStart();
    // The bytes a run of this mode would hold; a whole run above the warning is refused.
    bool CheckMemory();
    void PrepareRunFields();
    // One step of the mode in use; dc null while a whole run goes on without drawing.
    // False when the run has ended.
    bool StepOnce(CDC* dc);
    // The network's own preparation and step, with the sample recorded after each step.
    bool PrepareNetwork();
    bool StepNetwork();
    bool StepData();
    void RecordSample();
    std::optional<bool> ScrollStepStart();
    bool StepTraces(CDC* dc);
    bool StepRaster(CDC* dc);
    bool StepVoltages(CDC* dc);
    // "Voltage vs Neuron": what neuron n shows (0 for one that does not exist), the run's
    // last potentials kept as a record when it ends, and the drawing of the records (or,
    // while a run goes on, of its present bars or line).
    float ShownPotential(int neuron) const;
    void StoreVoltageRecord();
    double PixelsPerStep() const;
    void DrawMonitorTrace(CDC& dc);
    void DrawVoltages(CDC& dc);
    void DrawVoltageRecords(CDC& dc);
    void DrawLiveVoltages(CDC& dc);
    bool BarStyle() const;
    // Scroll mode: the number of pixels the frame moves in this step (0 while the first
    // screen fills) and the x of the newest sample.
    int ScrollX(CDC* dc);
    void AppendTraces(CDC* dc, int x);
    void StartTraceSweeps();
    bool Spiked(int neuron) const;
    void DrawRasterMark(CDC& dc, int row, int neuron, int x, bool grey) const;
    void DrawRunLabel();
    void ShowDueRunLabel();
    // A new sweep of the spike lists with room for the marks of that many steps in each
    // row, up to kRasterReserve.
    void StartRasterSweep(int steps);
    int XAt(double ms) const;
    void SetDisplayRadiosEnabled(bool enabled);
    int ShownCount() const;
    void ShowSweepNumber();
    // The spike-frequency counting of a run: set up when it starts, after every step,
    // and the rates handed to the graph.
    void PrepareSpikeFreqCounts();
    void UpdateSpikeFreqCounts();
    void ShowSpikeFreqRates();
    void OnSpikeFreqPaneClosed();

    QGroupBox* m_pTriggerGroup = nullptr;
    QRadioButton* m_pSweepMode = nullptr;
    QRadioButton* m_pScrollMode = nullptr;
    QRadioButton* m_pTriggerMode = nullptr;
    QRadioButton* m_pDisplay[3] = {};
    QCheckBox* m_pAutoClear = nullptr;
    QLineEdit* m_pMaxTime = nullptr;
    QLineEdit* m_pTrigNeuron = nullptr;
    QLineEdit* m_pPreTrig = nullptr;
    QLineEdit* m_pTarget = nullptr;
    QLineEdit* m_pAmp = nullptr;
    QLineEdit* m_pDur = nullptr;
    QLineEdit* m_pFirstN = nullptr;
    QLineEdit* m_pLastN = nullptr;
    QPushButton* m_pStimButton = nullptr;
    QCheckBox* m_pSpikeFreqCheck = nullptr;
    // Made on demand; the pane hosts the graph. Both deleted by the view, or with the
    // frame (which the pane tells), so neither is owned here.
    CSubPane* m_pSpikeFreqPane = nullptr;
    CNetworkSpikeFreqDlg* m_pSpikeFreq = nullptr;
    struct SpikeFreqCounts {
        std::vector<int> neurons; // 0-based, as the graph lists them
        std::vector<int> counts;
        std::vector<float> rates;
        int startStep = 0;
        int updateSteps = 1;
        int resetSteps = -1; // never
        int step = 0;        // since the last restart
        long runStep = 0;    // since the run began
    } m_freq;
    CVertAxis* m_pVoltageAxis = nullptr; // the data's extra axis; not owned

    std::vector<NetworkTraceSource> m_sources;
    NetworkRunRecord* m_pRecord = nullptr; // not owned
    // The run.
    int m_nStep = 0;
    int m_nStepsPerSweep = 0;
    int m_nMaxSteps = 0;
    int m_nStepInSweep = 0;
    int m_nSweepNumber = 0;
    int m_nPreTrigSteps = 0;
    int m_nRowHeight = 0;
    int m_nTriggerNeuron = 0;
    bool m_bTriggered = false;
    bool m_bScrolling = false;
    double m_dScrollRemainder = 0.0;
    double m_dLastLabel = 0.0;
    double m_dLabelDue = -1.0; // the elapsed time the status bar is to show, -1 none
    QTimer* m_pRunLabelTimer;  // child; shows the due label while a run goes on
    double m_dSweepTime = 0.0;
    // The pre-trigger rings of a triggered run: one per trace and one per raster row,
    // made when the run starts and freed when it ends.
    // The deleter is defined beside the rings, so that no other file needs their type.
    struct TriggerRings;
    struct RingsDeleter {
        void operator()(TriggerRings* rings) const;
    };
    std::unique_ptr<TriggerRings, RingsDeleter> m_pRings;
    std::vector<int> m_barTops;
    std::vector<CPoint> m_lines[2];

    void BeginPhasePlotRun();
    void FeedPhasePlotStep();
    long m_nSettledSteps = 0;
    std::vector<double> m_phaseValues; // per trace, the values fed to the phase plot
};
