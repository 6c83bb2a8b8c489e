// The network model's results view: the run of the network as traces of neuron values
// against time ("Neuron vs Time"), a spike raster ("Spike vs Time") or the potentials
// across a range of neurons ("Voltage vs Neuron"), in manual-sweep, scroll or
// spike-triggered runs. The idle loop steps its run (NetworkResultsRun.h) one integration
// step at a time, and the view draws each new piece the step recorded at once
// (NetworkLiveDrawing.h); with progressive display off Start runs the whole run without
// drawing, and both store the same samples.
#pragma once

#include "models/network/results/NetworkLiveDrawing.h"
#include "models/network/results/NetworkResultsRun.h"
#include "scope/ScrollingResultsForm.h"
#include "scope/ScrollingScopeView.h"

#include <memory>
#include <optional>
#include <vector>

class CNetworkData;
class CNetworkNeuron;
class CNetworkResultsCommands;
class CNetworkSpikeFreqDlg;
class CNetworkSpikeFreqPane;
class CSubPane;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

class CNetworkResults : public CScrollingScopeView, public INetworkRunView {
    Q_OBJECT
public:
    enum Control {
        IDC_STIM = CScrollingResultsForm::IDC_STIM,
        IDC_DISPLAY_TRACES = 1041,
        IDC_DISPLAY_RASTER = 1042,
        IDC_DISPLAY_VOLTAGES = 1043,
        IDC_SWEEP_MODE = CScrollingResultsForm::IDC_SWEEP_MODE,
        IDC_SCROLL_MODE = CScrollingResultsForm::IDC_SCROLL_MODE,
        IDC_TRIGGER_MODE = 1263,
        IDC_MAX_TIME = CScrollingResultsForm::IDC_MAX_TIME,
        IDC_TRIG_NEURON = 1268,
        IDC_TARGET = CScrollingResultsForm::IDC_TARGET,
        IDC_AMP = CScrollingResultsForm::IDC_AMP,
        IDC_DUR = CScrollingResultsForm::IDC_DUR,
        IDC_PRE_TRIG = 1273,
        IDC_AUTO_CLEAR = CScrollingResultsForm::IDC_AUTO_CLEAR,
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
    enum DisplayMode { kNeuronVsTime = CNetworkResultsRun::kNeuronVsTime, kSpikeVsTime, kVoltageVsNeuron };
    enum RunMode { kManualSweep = CNetworkResultsRun::kManualSweep, kScroll, kTriggered };
    static constexpr long kQuietSteps = CNetworkResultsRun::kQuietSteps;

    explicit CNetworkResults(QWidget* parent = nullptr);
    ~CNetworkResults() override;

    void OnInitialUpdate() override;
    void OnUpdate(int hint) override;

    bool StepRun() override;
    void OnRunStarted(bool resumed) override;
    void OnRunPaused() override;
    void RunWholeSweep() override;
    void EndRun() override;
    void ClearResults() override;
    void RecalcLayout() override;
    QStringList GetMeasureHeadings() override;

    void WriteForm();
    // The spike-frequency pane floats again in its first place and size.
    void ResetPaneLayout() override;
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

    // The "Spike freq graph" check: the graph in a dockable pane of its own
    // (NetworkSpikeFreqPane.h).
    CNetworkSpikeFreqDlg* SpikeFreqGraph() const;
    void CloseSpikeFreqGraph();
    CSubPane* SpikeFreqPane() const;

    // The run of the network shown here (NetworkResultsRun.h); none before the data is known.
    CNetworkResultsRun* Run() const { return m_pRun.get(); }
    // The drawing of the run as it goes; none before the data is known.
    const CNetworkLiveDrawing* Live() const { return m_pLive.get(); }
    int DisplayMode() const;
    int RunMode() const;
    const std::vector<NetworkTraceSource>& Sources() const;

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
    // The commands beside the run (NetworkResultsCommands.cpp): the view offers every
    // command to them first.
    CNetworkResultsCommands& Commands() { return *m_pCommands; }
    bool OnCmdMsg(UINT id, CCmdUI* pCmdUI) override;
    // The sweep edit and spin, off while the averages stand in for the sweeps.
    void EnableSweepChoice(bool enabled);
    // The layout shows the connexions' new state.
    void RepaintLayout() override;
    void ShowRunStarting() override;

    // ---- Results out, sound, measurements and the trace dialogs ----
    enum SoundCommand : UINT { ID_PLAY_SOUND = 33321, ID_STOP_SOUND = 33322 };
    std::vector<QStringList> GetMeasurements() override;
    void GetAxisDataRange(int axis) override;
    // The phase plot's choices: the traces of "Neuron vs Time", a potential's dV/dt before it.
    PlotVariables GetPlotVariables() override;
    QString FormatCursorTime(int x, int form) override;
    QString CopyCursorValues(int y, int form) override;

    // What the run asks of the view.
    // Reads the form into the data; false (the user told) for a bad value.
    bool ReadForm() override;
    QWidget* ProgressParent() override { return this; }
    void SweepStarted(int sweep, bool cleared) override;
    void PhasePlotStep() override;

protected:
    bool PrepareSweep() override;
    void DrawTraces(CDC& dc) override;

private:
    // The measurements read the cursors' samples (NetworkResultsMeasure.h).
    friend class CNetworkResultsMeasure;
    std::unique_ptr<CNetworkResultsCommands> m_pCommands;

    void CreateOwnControls();
    void CreateNetworkAxes();
    void ColourBarControls();
    void SetNetworkCopyMenu();
    CVertAxis* DraggableAxisAt(CPoint client) const override;
    // "Voltage vs Neuron": the drawing of the records (or, while a run goes on, of its
    // present bars or line).
    double PixelsPerStep() const;
    void DrawMonitorTrace(CDC& dc);
    void DrawRaster(CDC& dc);
    void DrawVoltages(CDC& dc);
    void DrawVoltageRecords(CDC& dc);
    void DrawLiveVoltages(CDC& dc);
    void ShowDueRunLabel();
    void SetDisplayRadiosEnabled(bool enabled);
    void ShowSweepNumber();
    // The spike-frequency counting of a run: set up when it starts, after every step,
    // and the rates handed to the graph.

    QGroupBox* m_pTriggerGroup = nullptr;
    QRadioButton* m_pTriggerMode = nullptr;
    QRadioButton* m_pDisplay[3] = {};
    QLineEdit* m_pTrigNeuron = nullptr;
    QLineEdit* m_pPreTrig = nullptr;
    QLineEdit* m_pFirstN = nullptr;
    QLineEdit* m_pLastN = nullptr;
    CScrollingResultsForm m_form;
    QCheckBox* m_pSpikeFreqCheck = nullptr;
    // Made on demand; the pane hosts the graph. Both deleted by the view, or with the
    // frame (which the pane tells), so neither is owned here.
    std::unique_ptr<CNetworkSpikeFreqPane> m_pFreqPane;
    CVertAxis* m_pVoltageAxis = nullptr; // the data's extra axis; not owned

    std::unique_ptr<CNetworkResultsRun> m_pRun;
    std::unique_ptr<CNetworkLiveDrawing> m_pLive;
    QTimer* m_pRunLabelTimer; // child; shows the run's due label while a run goes on

    void BeginPhasePlotRun();
    void FeedPhasePlotStep();
    std::vector<double> m_phaseValues; // per trace, the values fed to the phase plot
};
