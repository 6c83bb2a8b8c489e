/*
 * Runs the Wilson-Cowan model and shows its traces in a scope view. Form settings pass through
 * ValidateForm into the shared CWilCowData, which m_pRun then steps. Each progressive step records
 * a sample, tells the other views, draws the newest point and feeds the phase plot; a whole sweep
 * skips the drawing and feeding. Document changes come back through OnUpdate, which rebuilds
 * traces and rewrites the controls. The data and the run exist only after OnInitialUpdate has
 * found a CWilCowData, so methods that can be reached earlier test for it.
 */
#include "models/wilcow/WilCowResults.h"

#include "controls/OneValueDlgs.h"
#include "controls/ValueFormat.h"
#include "membrane/Stim.h"
#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "models/wilcow/WilCowData.h"
#include "models/wilcow/WilCowRun.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Ui.h"
#include "scope/AxisDescriptor.h"
#include "scope/ScrollingScopeData.h"
#include "tooltip/RichToolTip.h"
#include "views/FlagsDialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

IMPLEMENT_VIEW(CWilCowResults)

namespace {

// Leaves value untouched when the text cannot be read or gives an infinity or NaN, so the caller's
// earlier value survives a failed read.
bool ReadNumber(QLineEdit* edit, double& value)
{
    double v = 0.0;
    if (!ScanValue(edit->text(), v) || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

} // namespace

CWilCowResults::CWilCowResults(QWidget* parent) : CScrollingScopeView(parent)
{
    // The base constructor must already have made the Start button, since the controls are added
    // to its parent bar. No data is known yet; that waits for OnInitialUpdate.
    CreateOwnControls();
    AddToolCommands();
}

CWilCowResults::~CWilCowResults()
{
    CloseStimulusFiles();
}

void CWilCowResults::CreateOwnControls()
{
    QWidget* bar = GetDlgItem(this, IDC_START)->parentWidget();
    auto* rows = qobject_cast<QBoxLayout*>(bar->layout());
    // The run mode and its time on one row, the manual stimulus on the next: one row
    // would run off the narrow pane.
    auto* modeRow = new QHBoxLayout;
    auto* stimRow = new QHBoxLayout;
    rows->addLayout(modeRow);
    rows->addLayout(stimRow);
    auto named = [](auto* w, int id) {
        SetDlgCtrlID(w, id);
        return w;
    };
    m_form.Create(bar, fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 8);
    m_pPartE = named(new QRadioButton(QStringLiteral("E"), bar), IDC_PART_E);
    m_pPartI = named(new QRadioButton(QStringLiteral("I"), bar), IDC_PART_I);
    m_pPhasePlane = named(new QCheckBox(QStringLiteral("Phase plane graph"), bar), IDC_PHASE_PLANE);
    // Two groups of radios in one bar: each group is exclusive on its own.
    GroupRadios(bar, {IDC_SWEEP_MODE, IDC_SCROLL_MODE});
    GroupRadios(bar, {IDC_PART_E, IDC_PART_I});
    AddToolTip(m_pPhasePlane, QStringLiteral("Show a graph of one trace against another"));
    // Tab goes along the stimulus row as it reads.
    QWidget::setTabOrder(m_form.target, m_pPartE);
    QWidget::setTabOrder(m_pPartE, m_pPartI);
    QWidget::setTabOrder(m_pPartI, m_form.amp);
    // The labels are kept with their fields because this list serves twice: it gives the order of
    // the stimulus row here, and ApplyViewOptions shows or hides all of it together.
    m_manualStimControls = {new QLabel(QStringLiteral("Target"), bar),
                            m_form.target,
                            m_pPartE,
                            m_pPartI,
                            new QLabel(QStringLiteral("Amp"), bar),
                            m_form.amp,
                            new QLabel(QStringLiteral("Dur"), bar),
                            m_form.dur,
                            m_form.stim};
    for (QWidget* w :
         {static_cast<QWidget*>(m_form.sweepMode), static_cast<QWidget*>(m_form.scrollMode),
          static_cast<QWidget*>(m_form.autoClear), static_cast<QWidget*>(new QLabel(QStringLiteral("Max time"), bar)),
          static_cast<QWidget*>(m_form.maxTime)})
        modeRow->addWidget(w);
    modeRow->addStretch();
    AddTimeUnitsLabel(modeRow);
    for (QWidget* w : m_manualStimControls)
        stimRow->addWidget(w);
    stimRow->addWidget(m_pPhasePlane);
    stimRow->addStretch();
    FitScopeAreaUnderBar();

    // Qt emits clicked for the user's action but not for setChecked, so WriteForm can set these
    // buttons without starting a validation.
    connect(m_form.sweepMode, &QRadioButton::clicked, this, [this] { OnDisplayMode(); });
    connect(m_form.scrollMode, &QRadioButton::clicked, this, [this] { OnDisplayMode(); });
    connect(m_form.autoClear, &QCheckBox::clicked, this, [this] { ValidateForm(); });
    connect(m_pPartE, &QRadioButton::clicked, this, [this] { ValidateForm(); });
    connect(m_pPartI, &QRadioButton::clicked, this, [this] { ValidateForm(); });
    // Qt also emits editingFinished when the field merely loses focus, so the modified flag is
    // tested to ignore visits that typed nothing. Target, amplitude and duration have no such
    // handler; they are read whenever ValidateForm runs for another reason.
    connect(m_form.maxTime, &QLineEdit::editingFinished, this, [this] {
        if (m_form.maxTime->isModified())
            ValidateForm();
    });
    connect(m_form.stim, &QPushButton::clicked, this, [this] { OnStim(); });
    connect(m_pPhasePlane, &QCheckBox::clicked, this, [this] { OnPhasePlot(); });
}

// ---- Initialisation and updates ----

void CWilCowResults::OnInitialUpdate()
{
    // The data and the run are set before the base class is called, because the overrides here
    // test m_pWCData. Past the null test below, m_pRun is certain to exist too.
    m_pWCData = dynamic_cast<CWilCowData*>(GetData());
    m_pRun = m_pWCData ? std::make_unique<CWilCowRun>(*m_pWCData) : nullptr;
    CScrollingScopeView::OnInitialUpdate();
    if (!m_pWCData)
        return;
    // The picture and the phase plot go with the results a run clears.
    m_pRun->SetClear([this] { ClearResults(); });
    CreateWCAxes();
    MakeCopyMenu();
    // The scope's own buttons on the bar, once the view's tooltip is made.
    const std::pair<int, const char*> scopeTips[] = {
        {IDC_TRACES, "Show/hide axes and traces, set axis size"},
        {IDC_SWEEP_COUNT, "Shows the number of sweeps superimposed on the screen (read only)"},
        {IDC_COPY, "Copy the results as a bitmap, or as text through drop-down menu."},
    };
    AddBarToolTips(scopeTips);
    // Comes last because hint 0 recalculates and lays out the axes that CreateWCAxes has just
    // made.
    OnUpdate(0);
}

void CWilCowResults::CreateWCAxes()
{
    CreateAxesFromRecords(*m_pWCData, CWilCowData::kWCAxes, this, m_nAxisStripWidth, m_display.ScopeLabelFont);
}

void CWilCowResults::OnUpdate(int hint)
{
    if (!m_pWCData) {
        CScrollingScopeView::OnUpdate(hint);
        return;
    }
    CWilCowData& d = *m_pWCData;
    switch (hint) {
    case 0:
    case 1: {
        // A plot of the earlier traces would no longer match, so hints 0 and 1 both close it; hint
        // 1 closes the timing analysis as well.
        ClosePhasePlot();
        if (hint == 1)
            CloseInstantFreq();
        for (int a = 0; a < CWilCowData::kWCAxes; ++a) {
            d.m_axes[a].RecalcPixelsPerUnit();
            d.m_axes[a].UpdateEdits();
        }
        // Stored traces that fit the axes are kept: results read from a file are a
        // stopped run's.
        if (!d.SetupTraces(false))
            d.SetupTraces(true);
        // The run state is derived from the first trace. If it holds three sweeps and its first
        // has 500 samples, the view shows three completed sweeps, sample index 500 and a stopped
        // run; with no stored sweep all of these go back to a fresh start.
        const bool stored = !d.m_traces.empty() && d.Trace(0)->GetSweepCount() > 0;
        m_nCompletedSweeps = stored ? d.Trace(0)->GetSweepCount() : 0;
        d.m_nSampleIndex = stored ? int(d.Trace(0)->GetSweep(0).size()) : 0;
        SetRunState(stored ? RUN_STOPPED : RUN_NONE);
        RelayoutAxes();
        UpdateTimeAxisLabels();
        WriteControls();
        WriteForm();
        UpdateSweepControls();
        ApplyViewOptions();
        return;
    }
    case WC_HINT_UNITS:
        d.SetupTraces(true);
        // The inner max keeps the upper bound at 0 when there are no units, since std::clamp is
        // undefined if its upper bound lies below its lower one.
        d.m_nStimTarget = std::clamp(d.m_nStimTarget, 0, std::max(0, d.UnitCount() - 1));
        WriteForm();
        update();
        return;
    case WC_HINT_CLEAR_RESULTS:
        ClearResults();
        return;
    // This view sends the hint itself on each step through ActivityChanged, so it has nothing to
    // do when the hint comes round.
    case WC_HINT_ACTIVITY:
        return;
    case WC_HINT_TIME_UNITS:
        UpdateTimeAxisLabels();
        WriteControls(); // the window's edits in the new unit
        WriteForm();
        update();
        return;
    case 23:
        RelayoutAxes();
        update();
        return;
    case HINT_VIEW_FLAGS:
        ApplyViewOptions();
        return;
    default:
        // The base handles the hint first; the Stim button then follows the run state, as a manual
        // stimulus can be fired only while a run is going or paused.
        CScrollingScopeView::OnUpdate(hint);
        if (hint == HINT_RUN_STATE)
            m_form.stim->setEnabled(RunState == RUN_RUNNING || RunState == RUN_PAUSED);
        return;
    }
}

void CWilCowResults::WriteForm()
{
    if (!m_pWCData)
        return;
    const CWilCowData& d = *m_pWCData;
    const bool scroll = d.m_nScrollMode == 1;
    m_form.Write(d, scroll ? 1 : 0);
    // The maximum time applies to scroll mode only, so the field is disabled in sweep mode.
    m_form.maxTime->setEnabled(scroll);
    m_pPartE->setChecked(d.m_nStimSetting == WC_E);
    m_pPartI->setChecked(d.m_nStimSetting == WC_I);
}

bool CWilCowResults::ValidateForm()
{
    if (!m_pWCData)
        return false;
    CWilCowData& d = *m_pWCData;
    // The mode, auto-clear and part choices cannot be invalid, so they are stored at once and stay
    // stored even if a number below is rejected.
    d.m_nScrollMode = m_form.scrollMode->isChecked() ? 1 : 0;
    d.m_bAutoClear = m_form.autoClear->isChecked() ? 1 : 0;
    d.m_nStimSetting = m_pPartI->isChecked() ? WC_I : WC_E;
    double maxTime = 0;
    const bool typed = m_form.maxTime->isModified();
    if (!m_form.ReadMaxTime(maxTime)) {
        WriteForm();
        return false;
    }
    // The field is in the displayed time unit and the data is in ms: with a factor of 1000, a
    // typed 2 is stored as 2000. The max keeps a factor below 1 from wiping out the value.
    if (typed)
        d.m_dMaxScrollTime = maxTime * std::max(1, d.m_nTimeUnitFactor);
    // Only what was typed is taken: a value from a file keeps its every digit.
    double target = d.m_nStimTarget + 1;
    double amp = d.m_dStimAmplitude;
    double dur = d.m_dStimDuration;
    // An edit nobody typed in succeeds without being read, leaving the stored value in place; a
    // typed one must parse to a finite number.
    const auto take = [](QLineEdit* edit, double& value) { return !edit->isModified() || ReadNumber(edit, value); };
    // The target is shown counting from 1 and must be a whole number, so 2.5 is refused, while a
    // duration of 0 is accepted. With no units every target fails, and then neither a sweep nor a
    // stimulus can start.
    if (!take(m_form.target, target) || target < 1 || target > d.UnitCount() || target != std::floor(target) ||
        !take(m_form.amp, amp) || !take(m_form.dur, dur) || dur < 0) {
        AfxMessageBox(QString::asprintf("Enter a unit ID from 1 to %d, an amplitude and a duration of 0 ms or more.",
                                        d.UnitCount()),
                      MB_OK | MB_ICONEXCLAMATION);
        WriteForm();
        return false;
    }
    // Target, amplitude and duration are stored only after all three have passed, so a rejected
    // entry never leaves them half updated.
    d.m_nStimTarget = int(target) - 1;
    d.m_dStimAmplitude = amp;
    d.m_dStimDuration = dur;
    // Clearing the flags makes the next call use the stored values again instead of rereading the
    // text.
    for (QLineEdit* edit : {m_form.target, m_form.amp, m_form.dur})
        edit->setModified(false);
    return true;
}

void CWilCowResults::OnDisplayMode()
{
    // The result can be ignored because the mode is stored before any number is checked.
    ValidateForm();
    m_form.maxTime->setEnabled(m_form.scrollMode->isChecked());
}

void CWilCowResults::OnStim()
{
    if (m_pWCData && ValidateForm())
        m_pWCData->QueueManualStimulus();
}

// ---- The run ----

bool CWilCowResults::PrepareSweep()
{
    // The order matters: the form must be in the data before the run prepares itself from that
    // data. A failure at any stage stops the sweep before the scroll state is reset.
    if (!m_pRun || !ValidateForm() || !m_pRun->PrepareSweep())
        return false;
    ActivityChanged();
    m_bScrolling = false;
    m_dScrollRemainder = 0.0;
    m_dLastRefresh = 0.0;
    return true;
}

void CWilCowResults::DrawNewest(int x)
{
    // Without a live drawing context nothing is drawn, though the samples are still recorded.
    if (CDC* dc = m_display.LiveDrawDC)
        for (size_t i = 0; i < m_pWCData->TraceSources().size(); ++i)
            m_pWCData->Trace(int(i))->DrawNewest(*dc, x);
}

bool CWilCowResults::StepRun()
{
    CWilCowData& d = *m_pWCData;
    if (d.m_nSampleIndex >= m_pRun->SampleLimit())
        return false;
    if (d.m_nScrollMode == 1)
        return StepScroll();
    // The column is worked out before the step, while m_nSampleIndex still names the sample about
    // to be recorded.
    const int x = CDatTrace::SampleColumn(d.m_nSampleIndex - WindowStartSample(), m_display.PixelsPerSample);
    const bool more = m_pRun->StepRun();
    ActivityChanged();
    DrawNewest(x);
    FeedValues();
    return more;
}

bool CWilCowResults::StepScroll()
{
    CWilCowData& d = *m_pWCData;
    // At least one step wide, so that the divisions by screen below are not by zero when the
    // window is empty or reversed.
    const double screen = std::max(d.m_dWindowEnd - d.m_dWindowStart, d.m_dStep);
    const int width = std::max(1, m_rcFrame.Width());
    // The time readout is redrawn only after m_dSpareTime of model time has passed, not on each
    // step.
    if (d.m_dTime - m_dLastRefresh >= d.m_dSpareTime) {
        DrawRunTime(d.m_dTime);
        m_dLastRefresh = d.m_dTime;
    }
    const int sample = d.m_nSampleIndex;
    const bool more = m_pRun->StepRun();
    ActivityChanged();
    const int perScreen = int(std::lround(screen / d.m_dStep));
    int x = 0;
    if (!m_bScrolling) {
        x = CDatTrace::SampleColumn(sample, m_display.PixelsPerSample);
        // With a 100 ms window and a 0.5 ms step a screen holds 200 samples. Sample 199 is still
        // drawn at its own column, and scrolling begins with the next one.
        if (sample + 1 >= perScreen) {
            m_bScrolling = true;
            m_dScrollRemainder = 0.0;
        }
    } else {
        // The remainder is kept in model time and carries the part of a pixel that could not be
        // scrolled. On a 100 ms screen 400 pixels wide, steps of 0.1 ms scroll 0, 0 and then 1
        // pixel, which uses 0.25 ms and carries 0.05 ms over. Dropping the remainder would make
        // the picture lag behind the time.
        m_dScrollRemainder += d.m_dStep;
        const int n = int(m_dScrollRemainder * width / screen);
        if (n >= 1) {
            ScrollFrame(n);
            m_dScrollRemainder -= n * screen / width;
        }
        // While scrolling, the new sample goes one step short of the right edge: column 399 with
        // those same numbers.
        x = int((screen - d.m_dStep) * width / screen);
    }
    DrawNewest(x);
    FeedValues();
    return more;
}

void CWilCowResults::RunWholeSweep()
{
    // Nothing is drawn or fed during the sweep, so the other views are told once at the end and
    // AfterRun refreshes an open phase plot.
    m_pRun->RunWholeSweep();
    ActivityChanged();
}

// The setup view shades its units by their activity: it repaints them when it next can.
void CWilCowResults::ActivityChanged()
{
    if (GetDocument())
        GetDocument()->UpdateAllViews(WC_HINT_ACTIVITY);
}

void CWilCowResults::AfterRun()
{
    // A sweep run whole was not fed to the phase plot as it ran.
    if (m_pPhasePlot && !IsProgressive())
        UpdatePhasePlot();
}

void CWilCowResults::EndRun()
{
    CScrollingScopeView::EndRun();
    m_form.stim->setEnabled(false);
    // Progressive drawing refreshes the time only now and then, so the final time is written here
    // before the window moves to the end of the record.
    if (m_pWCData && m_pWCData->m_nScrollMode == 1) {
        DrawRunTime(m_pWCData->m_dTime);
        GoToRecordEnd();
    }
    if (m_pRun)
        m_pRun->EndRun();
    // The repaint takes in one extra pixel on each side of the scope frame.
    CRect frame = m_rcFrame;
    frame.InflateRect(1, 1);
    InvalidateRect(this, frame);
}

// Reached both from the run, through the callback set in OnInitialUpdate, and from
// WC_HINT_CLEAR_RESULTS. An open phase plot is emptied but stays open.
void CWilCowResults::ClearResults()
{
    CScrollingScopeView::ClearResults();
    if (m_pWCData)
        m_pWCData->InitRun();
    m_form.stim->setEnabled(false);
    CloseStimulusFiles();
    if (m_pPhasePlot)
        m_pPhasePlot->ClearPlot();
}

void CWilCowResults::OnRunPaused()
{
    CScrollingScopeView::OnRunPaused();
    if (m_pWCData && m_pWCData->m_nScrollMode == 1)
        GoToRecordEnd();
}

void CWilCowResults::GoToRecordEnd()
{
    // The recorded end only ever grows here: a time of 320 leaves an end of 500 alone. It is
    // raised before paging so that the jump can reach the newest sample. Callers must have checked
    // m_pWCData.
    m_pWCData->m_dRecordedEnd = std::max(m_pWCData->m_dRecordedEnd, m_pWCData->m_dTime);
    Page(ID_GO_TO_END);
}

void CWilCowResults::ApplyViewOptions()
{
    if (!m_pWCData)
        return;
    const CWilCowData& d = *m_pWCData;
    for (QWidget* w : m_manualStimControls)
        w->setVisible(d.m_bShowManualStim != 0);
    m_pPhasePlane->setVisible(d.m_bShowPhasePlane != 0);
    // The tick follows whether a plot is really open, not the option that shows the box.
    m_pPhasePlane->setChecked(m_pPhasePlot != nullptr);
    UpdateTimeAxisLabels();
    WriteForm();
    RelayoutAxes();
    update();
}

QStringList CWilCowResults::GetMeasureHeadings()
{
    // The two fixed columns come first, followed by one heading per trace in trace order.
    QStringList headings{QStringLiteral("Sweep"), QStringLiteral("Time (ms)")};
    if (m_pWCData)
        for (const auto& trace : m_pWCData->m_traces)
            headings << trace->m_strName;
    return headings;
}

PlotVariables CWilCowResults::GetPlotVariables()
{
    PlotVariables variables;
    // Each variable is identified by its trace index, the same index by which DrawNewest pairs
    // traces with their sources.
    if (m_pWCData)
        for (int i = 0; i < int(m_pWCData->m_traces.size()); ++i)
            variables.emplace_back(i, m_pWCData->Trace(i)->m_strName);
    return variables;
}
