// The advanced HH results view's run: the display modes with their controls, the
// manual stimulus, the time unit, settling, the timing and phase-plot windows, and the
// step of each mode.
#include "models/advhh/AdvHHResults.h"

#include "controls/NumericEditWithSpin.h"
#include "controls/OneValueDlgs.h"
#include "controls/ValueFormat.h"
#include "graphs/InstantFreq.h"
#include "graphs/PhasePlot.h"
#include "modelbase/AppState.h"
#include "models/advhh/AdvHHData.h"
#include "models/advhh/AdvHHRun.h"
#include "models/advhh/AdvHHSpeed.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "platform/Ui.h"
#include "views/ModelMenus.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

namespace {

// The option switches that show the "Traces" button and the manual stimulus.
constexpr int kTracesButtonSwitch = 11;
// Both switch numbers count from one, so WriteRunControls takes one off to index m_nSwitch: switch
// 12 is m_nSwitch[11].
constexpr int kManualStimSwitch = 12;

// Rounds halves away from zero: the cast cuts toward zero once the half is added or taken off, so
// 2.5 gives 3 and -2.5 gives -3.
int Nearest(double x)
{
    return int(x >= 0 ? x + 0.5 : x - 0.5);
}

// A typed number within its range into value; the range message and false otherwise.
bool ReadRanged(QLineEdit* edit, double minimum, double maximum, double& value)
{
    // An untouched field leaves value alone, so the few digits that "%g" shows never replace the
    // exact number in the data.
    if (!edit->isModified())
        return true;
    double v = 0.0;
    // The range test is negated as a whole so that a NaN, which fails both comparisons, is refused
    // too.
    if (!ScanValue(edit->text(), v) || !(v >= minimum && v <= maximum)) {
        AfxMessageBox(FormatC("Please enter a number between %g and %g.", minimum, maximum),
                      MB_OK | MB_ICONEXCLAMATION);
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    // From here the entry counts as taken: later reads skip the field until the user types in it
    // again.
    value = v;
    edit->setModified(false);
    return true;
}

MenuItem AdvResultsItem(UINT id, const char* text, std::vector<MenuItem> items = {})
{
    return MenuItem{id, QString::fromUtf8(text), std::move(items), {}};
}

constexpr int kAdvHHResultsModel = 5;
constexpr int MODE_MANUAL_SWEEP = CAdvHHRun::MODE_MANUAL_SWEEP;
constexpr int MODE_SCROLL = CAdvHHRun::MODE_SCROLL;
constexpr int MODE_TRIGGERED = CAdvHHRun::MODE_TRIGGERED;
using R = CAdvHHResults;
// The constant exists for the call that initialises it, which registers the menus during static
// initialisation.
[[maybe_unused]] const bool kAdvResultsPopups = RegisterModelPopups(
    kAdvHHResultsModel,
    {AdvResultsItem(0, "View",
                    {Separator(),
                     AdvResultsItem(0, "Time units",
                                    {AdvResultsItem(R::ID_TIME_UNITS_MS, "milliseconds"),
                                     AdvResultsItem(R::ID_TIME_UNITS_S, "seconds")}),
                     AdvResultsItem(R::ID_REVERT_SCALES, "Revert vertical scales to default values")}),
     AdvResultsItem(0, "Options",
                    {AdvResultsItem(R::ID_PHASE_PLOT, "Phase plot"), AdvResultsItem(R::ID_TIMING, "Timing"),
                     AdvResultsItem(R::ID_SETTLING_TIME, "Settling time"),
                     AdvResultsItem(R::ID_INTEGRATION, "Integration"), R::ProgressiveDisplayItem()})});
} // namespace

// ---- Controls ----

void CAdvHHResults::CreateRunControls(QWidget* bar)
{
    // The bar must already have a box layout: the trigger group and the stimulus row are added to
    // it in turn.
    auto* rows = qobject_cast<QBoxLayout*>(bar->layout());
    auto* triggerMode = NewControl<QGroupBox>(bar, IDC_TRIGGER_GROUP);
    triggerMode->setTitle(QStringLiteral("Trigger mode"));
    rows->addWidget(triggerMode);
    // The modes on one line, their times and levels on the next: one line would run off
    // the narrow pane.
    auto* modeLines = new QVBoxLayout(triggerMode);
    modeLines->setContentsMargins(4, 2, 4, 2);
    modeLines->setSpacing(2);
    auto* modeRow = new QHBoxLayout;
    modeLines->addLayout(modeRow);
    const char* const modes[] = {"Manual sweep", "Scroll", "Triggered"};
    auto* group = new QButtonGroup(bar);
    for (int m = 0; m < 3; ++m) {
        // The button ids follow IDC_MANUAL_SWEEP without a gap, and the index m is also the mode
        // number that OnDisplayMode stores.
        m_pMode[m] = NewControl<QRadioButton>(triggerMode, IDC_MANUAL_SWEEP + m, QString::fromLatin1(modes[m]));
        group->addButton(m_pMode[m]);
        modeRow->addWidget(m_pMode[m]);
        // Qt emits clicked for the user's choice but not for setChecked, so WriteRunControls can
        // set a button without starting OnDisplayMode.
        connect(m_pMode[m], &QRadioButton::clicked, this, [this] { OnDisplayMode(); });
    }
    modeRow->addStretch();
    modeRow = new QHBoxLayout;
    modeLines->addLayout(modeRow);
    const int digits = fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 8;
    const auto edit = [&](int id, int labelId, const char* label) {
        auto* e = NewControl<QLineEdit>(triggerMode, id);
        e->setFixedWidth(digits);
        modeRow->addWidget(NewControl<QLabel>(triggerMode, labelId, QString::fromLatin1(label)));
        modeRow->addWidget(e);
        // Qt emits this on Return and again when the focus leaves. An accepted entry has lost its
        // modified flag by then, so it is not read twice.
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (e->isModified())
                ReadRunControls();
        });
        return e;
    };
    m_pMaxTime = edit(IDC_MAX_TIME, IDC_MAX_TIME_LABEL, "Max time");
    m_pTriggerLevel = edit(IDC_TRIGGER_LEVEL, IDC_TRIGGER_LEVEL_LABEL, "Trig level");
    m_pPreTrigger = edit(IDC_PRE_TRIGGER, IDC_PRE_TRIGGER_LABEL, "Pre-trig (ms)");
    modeRow->addStretch();
    AddTimeUnitsLabel(modeRow);
    // The manual stimulus on a row of its own: the pane is narrow.
    modeRow = new QHBoxLayout;
    rows->addLayout(modeRow);
    const auto spinEdit = [&](int id, int spin, int labelId, const char* label) {
        auto* e = NewControl<CNumericEditWithSpin>(bar, id);
        e->Subclass(id, spin, bar);
        e->setFixedWidth(digits + 16);
        modeRow->addWidget(NewControl<QLabel>(bar, labelId, QString::fromLatin1(label)));
        modeRow->addWidget(e);
        return e;
    };
    m_pAmp = spinEdit(IDC_AMP, IDC_AMP_SPIN, IDC_AMP_LABEL, "Amp");
    m_pDur = spinEdit(IDC_DUR, IDC_DUR_SPIN, IDC_DUR_LABEL, "Dur");
    m_pStim = NewControl<QPushButton>(bar, IDC_STIM, QStringLiteral("Stim"));
    // Stays off until OnRunStarted finds a current clamp run; EndRun turns it off again.
    m_pStim->setEnabled(false);
    modeRow->addWidget(m_pStim);
    modeRow->addStretch();
    connect(m_pStim, &QPushButton::clicked, this, [this] { OnManualStimulus(); });
}

void CAdvHHResults::AddRunCommands()
{
    // The factor is the number of milliseconds in the shown unit, and the menu's check mark is
    // derived from the stored factor, not kept apart.
    const auto unitCommand = [this](UINT id, int factor) {
        AddCommand(
            id, [this, factor] { SetTimeUnit(factor); },
            [this, factor](CCmdUI* ui) { ui->SetCheck(m_pScopeData && m_pScopeData->m_nTimeUnitFactor == factor); });
    };
    unitCommand(ID_TIME_UNITS_MS, 1);
    unitCommand(ID_TIME_UNITS_S, 1000);
    AddCommand(
        ID_SETTLING_TIME, [this] { OnSettlingTime(); },
        [this](CCmdUI* ui) { ui->SetCheck(m_pAdvData && m_pAdvData->m_dSettling > 0); });
    AddCommand(
        ID_INTEGRATION, [this] { OnIntegration(); },
        [](CCmdUI* ui) { ui->Enable(RunState == RUN_NONE || RunState == RUN_STOPPED); });
    AddCommand(
        ID_TIMING, [this] { OnTiming(); },
        [this](CCmdUI* ui) {
            // Needs a stopped current clamp run whose first trace is the membrane potential.
            ui->Enable(m_pAdvData && RunState == RUN_STOPPED && m_pAdvData->Mode() == 0 && MembranePotentialShown());
        });
    AddCommand(
        ID_PHASE_PLOT, [this] { OnPhasePlot(); },
        [this](CCmdUI* ui) {
            ui->Enable(m_pAdvData && m_pAdvData->Mode() == 0 && (RunState == RUN_NONE || RunState == RUN_STOPPED) &&
                       DisplayMode() != MODE_TRIGGERED);
            ui->SetCheck(m_pPhasePlot ? 1 : 0);
        });
}

void CAdvHHResults::OnIntegration()
{
    if (!m_pAdvData)
        return;
    // Recorded results keep the step they were recorded with.
    CAdvHHSpeed dlg(*m_pAdvData, RunState == RUN_NONE, this);
    if (dlg.DoModal() == IDOK)
        SetDocumentModified();
}

// Gives the manual sweep before the data is known, so callers need no test of their own.
int CAdvHHResults::DisplayMode() const
{
    return m_pAdvData ? CAdvHHRun::DisplayModeOf(*m_pAdvData) : MODE_MANUAL_SWEEP;
}

// The inverse of ReadRunControls. The maximum time is held in milliseconds and divided by the
// unit, so 2500 shows as 2.5 in seconds. The pre-trigger time stays in milliseconds whatever the
// unit, as its label says.
void CAdvHHResults::WriteRunControls()
{
    if (!m_pAdvData)
        return;
    const CAdvHHData& d = *m_pAdvData;
    // At least one, so that a stored factor of zero cannot become a divisor.
    const int unit = std::max(1, int(d.m_nTimeUnitFactor));
    m_pMode[DisplayMode()]->setChecked(true);
    m_pMaxTime->setText(FormatC("%g", d.m_dMaxScrollTime / unit));
    m_pTriggerLevel->setText(FormatC("%g", d.m_dTriggerLevel));
    m_pPreTrigger->setText(FormatC("%g", d.m_dPreTrigger));
    for (QLineEdit* e : {m_pMaxTime, m_pTriggerLevel, m_pPreTrigger})
        e->setModified(false);
    // The duration is a time as well and follows the unit, by a scale of 0.001 for seconds; the
    // amplitude has no such scale.
    m_pDur->SetDisplayScale(1.0 / unit);
    m_pAmp->Refresh();
    // Mode 0 is the current clamp. In voltage clamp the display mode is always the manual sweep,
    // so the whole trigger group is hidden.
    const bool currentClamp = d.Mode() == 0;
    GetDlgItem(this, IDC_TRIGGER_GROUP)->setVisible(currentClamp);
    const bool manual = currentClamp && d.m_nSwitch[kManualStimSwitch - 1] != 0;
    for (int id : {IDC_AMP, IDC_AMP_LABEL, IDC_DUR, IDC_DUR_LABEL, IDC_STIM})
        GetDlgItem(this, id)->setVisible(manual);
    GetDlgItem(this, IDC_TRACES)->setVisible(d.m_nSwitch[kTracesButtonSwitch - 1] != 0);
    EnableModeControls();
}

// Reads the fields in turn and stops at the first refusal. The amplitude and duration boxes are
// not read here.
bool CAdvHHResults::ReadRunControls()
{
    if (!m_pAdvData)
        return false;
    CAdvHHData& d = *m_pAdvData;
    const int unit = std::max(1, int(d.m_nTimeUnitFactor));
    // The limits apply to the number as shown, before the unit is multiplied back in: with
    // seconds, an entry of 0.5 passes and is stored as 500 ms.
    double maxTime = d.m_dMaxScrollTime / unit;
    if (!ReadRanged(m_pMaxTime, 0.01, 1e6, maxTime) || !ReadRanged(m_pTriggerLevel, -200, 200, d.m_dTriggerLevel) ||
        !ReadRanged(m_pPreTrigger, 0, 999999, d.m_dPreTrigger)) {
        // The refused entry shows its value again.
        WriteRunControls();
        return false;
    }
    d.m_dMaxScrollTime = maxTime * unit;
    return true;
}

void CAdvHHResults::EnableModeControls()
{
    // The mode can be changed only while there is no run and no stopped results. The time and
    // trigger fields depend on the mode alone, and the stimulus button on a run that is going or
    // paused.
    const int mode = DisplayMode();
    for (QRadioButton* radio : m_pMode)
        radio->setEnabled(RunState == RUN_NONE);
    m_pMaxTime->setEnabled(mode != MODE_MANUAL_SWEEP);
    m_pTriggerLevel->setEnabled(mode == MODE_TRIGGERED);
    m_pPreTrigger->setEnabled(mode == MODE_TRIGGERED);
    m_pStim->setEnabled(RunState == RUN_RUNNING || RunState == RUN_PAUSED);
}

void CAdvHHResults::OnDisplayMode()
{
    // The mode is stored before the fields are read: a refused entry rewrites the whole form,
    // which would otherwise set the buttons back to the old mode. EnableModeControls also goes by
    // the stored mode.
    for (int m = 0; m < 3; ++m)
        if (m_pMode[m]->isChecked() && m_pAdvData && m_pAdvData->Mode() == 0)
            m_pAdvData->m_nScrollMode = m;
    ReadRunControls();
    EnableModeControls();
    // The phase plot follows one sweep from its start, which a trigger does not give.
    if (DisplayMode() == MODE_TRIGGERED)
        ClosePhasePlot();
}

void CAdvHHResults::OnManualStimulus()
{
    // A refused time or trigger entry also keeps the stimulus from being queued.
    if (m_pAdvData && ReadRunControls())
        m_pAdvData->QueueManualStimulus();
}

void CAdvHHResults::SetTimeUnit(int factor)
{
    if (!m_pAdvData)
        return;
    // Only the display changes; the stored times stay in milliseconds. The factor is set first
    // because the calls below work from it. The fields are rewritten and not read, since 500 typed
    // as milliseconds would otherwise be taken as 500 s.
    m_pAdvData->m_nTimeUnitFactor = factor;
    UpdateTimeAxisLabels();
    WriteRunControls();
    WriteControls();
    if (m_pTimingAnalysis)
        m_pTimingAnalysis->UpdateTimeUnits();
    update();
}

void CAdvHHResults::OnSettlingTime()
{
    if (m_pAdvData)
        CSettlingTime::Edit(this, m_pAdvData->m_dSettling);
}

void CAdvHHResults::OnTiming()
{
    CTimingSources sources;
    // The timing interface is a private base, so this conversion is possible only inside the
    // class.
    sources.advHH = this;
    CInstantFreq::Toggle(this, sources);
}

void CAdvHHResults::OnPhasePlot()
{
    CPhasePlot::Toggle(this);
}

// ---- Timing source ----

bool CAdvHHResults::AdaptiveStep() const
{
    return IsAdaptiveResult();
}

// The span looks into the data's own storage and is good only until that changes. A sweep number
// out of range gives an empty span.
std::span<const float> CAdvHHResults::SampleTimes(int sweep) const
{
    if (!m_pAdvData || sweep < 0 || size_t(sweep) >= m_pAdvData->m_sampleTimes.size())
        return {};
    return m_pAdvData->m_sampleTimes[size_t(sweep)];
}

bool CAdvHHResults::MembranePotentialShown() const
{
    return m_pAdvData && !m_pAdvData->m_traceType.empty() && m_pAdvData->m_traceType[0] == 0;
}

// ---- The run ----

bool CAdvHHResults::PrepareSweep()
{
    // The form is read first because the run turns the pre-trigger time into a number of samples
    // as it prepares.
    if (!m_pRun || !ReadRunControls() || !m_pRun->PrepareSweep())
        return false;
    UpdateTimeScale();
    // A new run first fills the screen, so the scroll state, the leftover time and the last label
    // time of an earlier run must not carry over.
    m_bScrolling = false;
    m_dScrollRemainder = 0.0;
    m_dLastRunTimeLabel = 0.0;
    return true;
}

void CAdvHHResults::OnRunStarted(bool resumed)
{
    CScrollingScopeView::OnRunStarted(resumed);
    // The values are those PrepareSweep read before the first step, so the plot begins at the
    // starting point. A resumed run goes on with the plot it has.
    if (!resumed && m_pRun && DisplayMode() != MODE_TRIGGERED)
        BeginPhasePlotSweep(m_pRun->Values());
    if (m_pAdvData && m_pAdvData->Mode() == 0)
        m_pStim->setEnabled(true);
}

bool CAdvHHResults::StepRun()
{
    // May be null; the step then records just the same and only the drawing is left out.
    CDC* dc = m_display.LiveDrawDC;
    switch (DisplayMode()) {
    case MODE_SCROLL:
        return StepScroll(dc);
    case MODE_TRIGGERED:
        return StepTriggered(dc);
    default:
        return StepManualSweep(dc);
    }
}

bool CAdvHHResults::StepManualSweep(CDC* dc)
{
    // The last step of a sweep records a sample and still returns false, so the result alone
    // cannot tell whether there is something to draw. Recorded() tells the two cases apart.
    const bool more = m_pRun->StepRun();
    if (!m_pRun->Recorded())
        return false;
    if (dc) {
        const CAdvHHData& d = *m_pAdvData;
        // Adaptive steps differ in length, so the column comes from the time: 12.5 ms in a window
        // from 10 ms at 4 pixels per ms gives column 10. Fixed steps can go by the sample count.
        const int x = d.m_bUseAdaptive
                          ? Nearest((d.m_dTime - d.m_dWindowStart) * m_display.PixelsPerMs)
                          : CDatTrace::SampleColumn(d.m_nSteps - WindowStartSample(), m_display.PixelsPerSample);
        for (const auto& trace : d.m_traces)
            trace->DrawNewest(*dc, x);
    }
    FeedPhasePlot(m_pRun->Values());
    return more;
}

bool CAdvHHResults::StepScroll(CDC* dc)
{
    const CAdvHHData& d = *m_pAdvData;
    // The label is redrawn only after m_dSpareTime of model time has passed, not at each step.
    if (d.m_dTime - m_dLastRunTimeLabel >= d.m_dSpareTime) {
        m_dLastRunTimeLabel = d.m_dTime;
        DrawRunTime(d.m_dTime);
    }
    // Until the screen is full the picture grows as in a manual sweep; then it scrolls,
    // from the next call on.
    if (!m_bScrolling && d.m_dTime >= d.m_dSweepDuration) {
        // This call takes no step; it returns true so that the run is called again.
        m_bScrolling = true;
        m_dScrollRemainder = 0.0;
        return true;
    }
    if (!m_bScrolling)
        return StepManualSweep(dc);
    const bool more = m_pRun->StepRun();
    if (!m_pRun->Recorded())
        return false;
    const double h = d.m_bUseAdaptive ? d.m_dCurStep : d.m_dStep;
    const double ppm = d.m_dSweepDuration > 0 ? m_rcFrame.Width() / d.m_dSweepDuration : 0.0;
    // Collects model time until it is worth a whole pixel. With steps of 0.125 ms at 2 pixels per
    // ms, three steps give no shift; the fourth makes 0.5 ms, scrolls by one pixel and leaves
    // nothing over. Dropping the rest instead would let the picture lag behind the time.
    m_dScrollRemainder += h;
    const int n = int(m_dScrollRemainder * ppm);
    // A scale of zero gives n = 0, so the division below is not reached with it.
    if (n >= 1) {
        ScrollFrame(n);
        m_dScrollRemainder -= n / ppm;
    }
    if (dc) {
        // For a frame of 600 pixels showing 300 ms, a step of 0.5 ms and a shift of one pixel,
        // this is int(299.5 * 2) - 1 = 598.
        const int x = int((d.m_dSweepDuration - h) * ppm) - n;
        for (const auto& trace : d.m_traces)
            trace->DrawNewest(*dc, x);
    }
    FeedPhasePlot(m_pRun->Values());
    return more;
}

bool CAdvHHResults::StepTriggered(CDC* dc)
{
    const CAdvHHRun& run = *m_pRun;
    // A sweep that starts holds its samples from before the trigger.
    const bool wasRecording = run.InTriggeredSweep();
    // A sweep that starts in this step is drawn from its sample 1: with 20 samples from before the
    // trigger, 1 to 19 are drawn at once, and without such samples nothing is drawn yet.
    const int from = wasRecording ? run.SweepSample() : 1;
    const bool more = m_pRun->StepRun();
    const bool started = !wasRecording && run.InTriggeredSweep();
    if (started) {
        // The run has just dropped the earlier sweeps, so their picture must go from the frame
        // too.
        if (m_pAdvData->m_bAutoClear)
            InvalidateRect(this, m_rcFrame);
        m_nCompletedSweeps = run.TriggeredSweeps();
        WriteControls();
    }
    // The step that completes a sweep also draws: the run keeps its sample count after the sweep
    // has closed, so the last sample is still within the range.
    if (dc && (wasRecording || started))
        DrawTriggeredSamples(*dc, from, run.SweepSample());
    return more;
}

void CAdvHHResults::DrawTriggeredSamples(CDC& dc, int from, int end)
{
    const CAdvHHData& d = *m_pAdvData;
    // Pixels per sample: steps of 0.5 ms in a frame of 400 pixels that ends at 100 ms give 2, so
    // sample 7 goes to column 14.
    const double columnScale = d.m_dWindowEnd > 0 ? d.m_dStep * m_rcFrame.Width() / d.m_dWindowEnd : 0.0;
    for (int j = from; j < end; ++j) {
        const int x = Nearest(j * columnScale);
        for (const auto& trace : d.m_traces) {
            // Traces that are off, have no sweep or hold fewer samples are passed over.
            const CDatTrace::Sweep* sweep = trace->m_bActive ? trace->CurrentSweep() : nullptr;
            if (sweep && size_t(j) < sweep->size())
                trace->DrawSample(dc, x, (*sweep)[size_t(j)], trace->PixelScale());
        }
    }
}

void CAdvHHResults::RunWholeSweep()
{
    // Nothing is drawn on the way; AfterRun asks for the repaint.
    m_pRun->RunWholeSweep();
}

void CAdvHHResults::EndRun()
{
    const int mode = DisplayMode();
    CScrollingScopeView::EndRun();
    m_pStim->setEnabled(false);
    if (!m_pRun)
        return;
    m_pRun->EndRun();
    // Triggered sweeps counted themselves as they started.
    if (mode == MODE_TRIGGERED) {
        m_nCompletedSweeps = m_pRun->TriggeredSweeps();
        WriteControls();
        UpdateSweepControls();
    }
    // StepScroll may have left the label up to m_dSpareTime behind, and triggered steps do not
    // write it, so the final time is drawn here.
    if (mode != MODE_MANUAL_SWEEP)
        DrawRunTime(m_pAdvData->m_dTime);
    // Must follow the run's EndRun, which extends the recorded end to the time reached.
    if (mode == MODE_SCROLL)
        Page(ID_GO_TO_END);
}

void CAdvHHResults::AfterRun()
{
    update();
}
