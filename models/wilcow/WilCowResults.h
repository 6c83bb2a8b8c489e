// The Wilson-Cowan model's results view: the activities (or input drives) of chosen unit
// parts on up to 16 axes, run from the idle loop one step at a time in sweep or scroll
// mode, or whole inside Start with progressive display off; both store the same samples.
// The network settles before sample 0 is taken, and manual stimuli are fired while a run
// goes on.
#pragma once

#include "graphs/TimingSources.h"
#include "scope/ScrollingResultsForm.h"
#include "scope/ScrollingScopeView.h"

#include <cstdint>
#include <memory>
#include <vector>

class CWilCowData;
class CWilCowRun;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CWilCowResults : public CScrollingScopeView, private IWilCowTimingSource {
    Q_OBJECT
public:
    enum Command : UINT {
        ID_COPY_DISPLAY_TEXT = 32933,
        ID_SAVE_DISPLAY_IMAGE = 33138,
        ID_SAVE_DISPLAY_TEXT = 33140,
        ID_SETTLING_TIME = 33118,
        ID_TIMING = 33130,
        ID_SAME_SCALE = 33132,
    };
    enum Control {
        IDC_STIM = CScrollingResultsForm::IDC_STIM,
        IDC_SWEEP_MODE = CScrollingResultsForm::IDC_SWEEP_MODE,
        IDC_SCROLL_MODE = CScrollingResultsForm::IDC_SCROLL_MODE,
        IDC_MAX_TIME = CScrollingResultsForm::IDC_MAX_TIME,
        IDC_TARGET = CScrollingResultsForm::IDC_TARGET,
        IDC_AMP = CScrollingResultsForm::IDC_AMP,
        IDC_DUR = CScrollingResultsForm::IDC_DUR,
        IDC_AUTO_CLEAR = CScrollingResultsForm::IDC_AUTO_CLEAR,
        IDC_PART_E = 1694,
        IDC_PART_I = 1695,
        IDC_PHASE_PLANE = 1833,
    };
    explicit CWilCowResults(QWidget* parent = nullptr);
    ~CWilCowResults() override;

    void OnInitialUpdate() override;
    void OnUpdate(int hint) override;

    void OnRunStarted(bool resumed) override;
    void OnRunPaused() override;
    bool StepRun() override;
    void RunWholeSweep() override;
    void EndRun() override;
    void AfterRun() override;
    void ClearResults() override;
    QStringList GetMeasureHeadings() override;
    PlotVariables GetPlotVariables() override;
    void ClosePhasePlot() override;

    // The configuration's optional controls shown or hidden, and the time unit applied.
    void ApplyViewOptions();
    // Reads the form's controls into the data; false (the user told) for a bad value.
    bool ValidateForm();
    // Writes the data's settings into the form.
    void WriteForm();
    // "Stim": queues a manual stimulus from the form's settings.
    void OnStim();
    void OnDisplayMode();
    void OnSettlingTime();
    void OnPhasePlot();
    void OnTiming();
    // The first selected visible axis's scale (else the first visible one's) to the other
    // axes of its kind (activity or drive): the selected ones when two or more are.
    void OnSameScale();
    // "Traces": the trace and axis setup dialog, its lists taken while no run is shown.
    void OnTraces();

    CWilCowData* m_pWCData = nullptr; // the document's; not owned
    // The run of the data shown here (WilCowRun.h); none before the data is known.
    CWilCowRun* Run() const { return m_pRun.get(); }

protected:
    bool PrepareSweep() override;

private:
    void CreateOwnControls();
    void AddToolCommands();
    void MakeCopyMenu();
    // The traces' present values, for the live phase plot.
    void FeedValues();
    // IWilCowTimingSource
    int UnitCount() const override;
    int FindTraceIndex(int unit, bool excitatory) const override;
    void CreateWCAxes();
    bool StepScroll();
    // The sample just recorded drawn at x on the live picture, while there is one.
    void DrawNewest(int x);
    // Tells the views that the units' activities changed.
    void ActivityChanged();
    // Scroll mode: the window shows the last screen of what was recorded.
    void GoToRecordEnd();

    std::unique_ptr<CWilCowRun> m_pRun;
    CScrollingResultsForm m_form;
    QRadioButton* m_pPartE = nullptr;
    QRadioButton* m_pPartI = nullptr;
    QCheckBox* m_pPhasePlane = nullptr;
    std::vector<QWidget*> m_manualStimControls; // with their labels, shown or hidden together
    // Scroll mode: the screen is full and scrolls; pixels of time not yet scrolled.
    bool m_bScrolling = false;
    double m_dScrollRemainder = 0.0;
    double m_dLastRefresh = 0.0;
    std::vector<double> m_values;
};
