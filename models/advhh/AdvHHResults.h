// The advanced HH model's results view: the scope of the neuron's traces on seven axes
// (potential, stimulus, currents, conductances, gates, [Ca]int, [Na]int), built from the
// model's trace selections of the clamp mode, and the run in one of three display
// modes: a manual sweep, a scroll up to "Max time", or sweeps triggered by the membrane
// potential with samples from before the trigger. The model's run (AdvHHRun.h) records;
// each step of a progressive run draws what it recorded; with progressive display off the
// whole run goes at once. Both store the same samples.
#pragma once

#include "graphs/TimingSources.h"
#include "scope/ScrollingScopeView.h"

#include <QString>
#include <QStringList>
#include <memory>

class CAdvHHData;
class CAdvHHRun;
class CNumericEditWithSpin;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The hints the model's views send each other through the document.
enum AdvHHHint : int {
    ADVHH_HINT_GENERAL = 0,
    ADVHH_HINT_LOADED = 1,
    ADVHH_HINT_CLAMP_MODE = 10,
};

class CAdvHHResults : public CScrollingScopeView, private IAdvHHTimingSource {
    Q_OBJECT
public:
    enum Control {
        IDC_STIM = 1009,
        IDC_AMP_SPIN = 1108,
        IDC_AUTO_CLEAR = 1179,
        IDC_MANUAL_SWEEP = 1261,
        IDC_SCROLL = 1262,
        IDC_TRIGGERED = 1263,
        IDC_MAX_TIME = 1265,
        IDC_PRE_TRIGGER = 1273,
        IDC_MAX_TIME_LABEL = 1375,
        IDC_TRIGGER_GROUP = 1379,
        IDC_AMP_LABEL = 1377,
        IDC_DUR_LABEL = 1378,
        IDC_PRE_TRIGGER_LABEL = 1391,
        IDC_TRIGGER_LEVEL_LABEL = 1622,
        IDC_TRIGGER_LEVEL = 1623,
        IDC_AMP = 1927,
        IDC_DUR = 1928,
        IDC_DUR_SPIN = 1929,
    };
    enum Command : UINT {
        ID_REVERT_SCALES = 32873,
        ID_COPY_DISPLAY_TEXT = 32933,
        ID_SAVE_DISPLAY_IMAGE = 33138,
        ID_SAVE_DISPLAY_TEXT = 33140,
        ID_TIME_UNITS_MS = 33049,
        ID_TIME_UNITS_S = 33050,
        ID_SETTLING_TIME = 33118,
        ID_TIMING = 33130,
    };
    explicit CAdvHHResults(QWidget* parent = nullptr);
    ~CAdvHHResults() override;

    void OnInitialUpdate() override;
    void OnUpdate(int hint) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnRunStarted(bool resumed) override;
    bool StepRun() override;
    void RunWholeSweep() override;
    void EndRun() override;
    void AfterRun() override;

    void ClearResults() override;
    QStringList GetMeasureHeadings() override;
    PlotVariables GetPlotVariables() override;
    CRect GetCopyRect() override { return CopyArea(); }
    QString GetCopyText() override;
    // The recorded samples of an adaptive run against their times, within the window.
    QString GetAdaptiveTracesAsText() const;
    void OnRevertScales();
    // "Traces": the trace and axis setup; the traces are rebuilt when nothing is recorded.
    void OnTraces();
    // Adaptive results cannot be written in the Vantrell format: says so, true.
    bool RefuseVantrell();

    // The form's run settings: written from the data, read back (false, the user told,
    // for a value out of range; the data keeps its value).
    void WriteRunControls();
    bool ReadRunControls();
    void OnDisplayMode();
    // "Stim": one manual stimulus of the form's amplitude and duration, during a run.
    void OnManualStimulus();
    void SetTimeUnit(int factor);
    void OnSettlingTime();
    // "Speed options": the step, editable only with no results recorded.
    void OnIntegration();
    void OnTiming();
    void OnPhasePlot();
    int DisplayMode() const;
    // The run of the data shown here (AdvHHRun.h); none before the data is known.
    CAdvHHRun* Run() const { return m_pRun.get(); }

protected:
    bool PrepareSweep() override;
    void DrawTraces(CDC& dc) override;

private:
    void CreateOwnControls();
    void CreateRunControls(QWidget* bar);
    void AddRunCommands();
    void CreateAxes();
    void Rebuild(bool rebind);
    bool IsAdaptiveResult() const;
    void EnableModeControls();

    // The run: one step of each display mode, drawing on dc when one is given.
    bool StepManualSweep(CDC* dc);
    bool StepScroll(CDC* dc);
    bool StepTriggered(CDC* dc);
    // Samples from up to end of each trace's triggered sweep, each at its column.
    void DrawTriggeredSamples(CDC& dc, int from, int end);

    // IAdvHHTimingSource
    bool AdaptiveStep() const override;
    std::span<const float> SampleTimes(int sweep) const override;
    bool MembranePotentialShown() const override;

    CAdvHHData* m_pAdvData = nullptr; // the document's; not owned
    std::unique_ptr<CAdvHHRun> m_pRun;
    QCheckBox* m_pAutoClear = nullptr;
    QRadioButton* m_pMode[3] = {};
    QLineEdit* m_pMaxTime = nullptr;
    QLineEdit* m_pTriggerLevel = nullptr;
    QLineEdit* m_pPreTrigger = nullptr;
    CNumericEditWithSpin* m_pAmp = nullptr;
    CNumericEditWithSpin* m_pDur = nullptr;
    QPushButton* m_pStim = nullptr;

    // The drawing of a scroll run.
    bool m_bScrolling = false;
    double m_dScrollRemainder = 0.0;
    double m_dLastRunTimeLabel = 0.0;
};
