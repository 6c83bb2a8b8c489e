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
constexpr int kManualStimSwitch = 12;

const QString kScrollClear = QStringLiteral(
    "In Scroll mode you have to start from a cleared screen. Clear now?\n(Consider setting Auto clear.)");

int Nearest(double x)
{
    return int(x >= 0 ? x + 0.5 : x - 0.5);
}

// A typed number within its range into value; the range message and false otherwise.
bool ReadRanged(QLineEdit* edit, double minimum, double maximum, double& value)
{
    if (!edit->isModified())
        return true;
    double v = 0.0;
    if (!ScanValue(edit->text(), v) || !(v >= minimum && v <= maximum)) {
        AfxMessageBox(FormatC("Please enter a number between %g and %g.", minimum, maximum),
                      MB_OK | MB_ICONEXCLAMATION);
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    value = v;
    edit->setModified(false);
    return true;
}

MenuItem AdvResultsItem(UINT id, const char* text, std::vector<MenuItem> items = {})
{
    return MenuItem{id, QString::fromUtf8(text), std::move(items), {}};
}

constexpr int kAdvHHResultsModel = 5;
using R = CAdvHHResults;
[[maybe_unused]] const bool kAdvResultsPopups = RegisterModelPopups(
    kAdvHHResultsModel,
    {AdvResultsItem(0, "View",
                    {Separator(), AdvResultsItem(0, "Time units",
                                                 {AdvResultsItem(R::ID_TIME_UNITS_MS, "milliseconds"),
                                                  AdvResultsItem(R::ID_TIME_UNITS_S, "seconds")})}),
     AdvResultsItem(0, "Options",
                    {AdvResultsItem(R::ID_PHASE_PLOT, "Phase plot"), AdvResultsItem(R::ID_TIMING, "Timing"),
                     AdvResultsItem(R::ID_SETTLING_TIME, "Settling time"),
                     AdvResultsItem(R::ID_INTEGRATION, "Integration"), R::ProgressiveDisplayItem()})});
} // namespace

// ---- Controls ----

void CAdvHHResults::CreateRunControls(QWidget* bar)
{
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
        m_pMode[m] = NewControl<QRadioButton>(triggerMode, IDC_MANUAL_SWEEP + m, QString::fromLatin1(modes[m]));
        group->addButton(m_pMode[m]);
        modeRow->addWidget(m_pMode[m]);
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
    m_pStim->setEnabled(false);
    modeRow->addWidget(m_pStim);
    modeRow->addStretch();
    connect(m_pStim, &QPushButton::clicked, this, [this] { OnManualStimulus(); });
}

void CAdvHHResults::AddRunCommands()
{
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

int CAdvHHResults::DisplayMode() const
{
    // Voltage clamp records manual sweeps only.
    if (!m_pAdvData || m_pAdvData->Mode() == 1)
        return MODE_MANUAL_SWEEP;
    return std::clamp(int(m_pAdvData->m_nScrollMode), 0, 2);
}

void CAdvHHResults::WriteRunControls()
{
    if (!m_pAdvData)
        return;
    const CAdvHHData& d = *m_pAdvData;
    const int unit = std::max(1, int(d.m_nTimeUnitFactor));
    m_pMode[DisplayMode()]->setChecked(true);
    m_pMaxTime->setText(FormatC("%g", d.m_dMaxScrollTime / unit));
    m_pTriggerLevel->setText(FormatC("%g", d.m_dTriggerLevel));
    m_pPreTrigger->setText(FormatC("%g", d.m_dPreTrigger));
    for (QLineEdit* e : {m_pMaxTime, m_pTriggerLevel, m_pPreTrigger})
        e->setModified(false);
    m_pDur->SetDisplayScale(1.0 / unit);
    m_pAmp->Refresh();
    const bool currentClamp = d.Mode() == 0;
    GetDlgItem(this, IDC_TRIGGER_GROUP)->setVisible(currentClamp);
    const bool manual = currentClamp && d.m_nSwitch[kManualStimSwitch - 1] != 0;
    for (int id : {IDC_AMP, IDC_AMP_LABEL, IDC_DUR, IDC_DUR_LABEL, IDC_STIM})
        GetDlgItem(this, id)->setVisible(manual);
    GetDlgItem(this, IDC_TRACES)->setVisible(d.m_nSwitch[kTracesButtonSwitch - 1] != 0);
    EnableModeControls();
}

bool CAdvHHResults::ReadRunControls()
{
    if (!m_pAdvData)
        return false;
    CAdvHHData& d = *m_pAdvData;
    const int unit = std::max(1, int(d.m_nTimeUnitFactor));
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
    if (m_pAdvData && ReadRunControls())
        m_pAdvData->QueueManualStimulus();
}

void CAdvHHResults::SetTimeUnit(int factor)
{
    if (!m_pAdvData)
        return;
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
    if (!m_pAdvData || !ReadRunControls())
        return false;
    CAdvHHData& d = *m_pAdvData;
    const int mode = DisplayMode();
    d.m_nScrollMode = mode;
    if (RunState == RUN_STOPPED) {
        if (mode == MODE_SCROLL && !d.m_bAutoClear) {
            if (AfxMessageBox(kScrollClear, MB_YESNO | MB_ICONQUESTION) != IDYES)
                return false;
            ClearResults();
        } else if (mode != MODE_TRIGGERED && d.m_bAutoClear) {
            ClearResults();
        }
    }
    if (!d.BeginSweep(mode != MODE_TRIGGERED))
        return false;
    d.CheckMemoryEstimate();
    UpdateTimeScale();
    m_bScrolling = false;
    m_dScrollRemainder = 0.0;
    m_dLastRunTimeLabel = 0.0;
    m_values.assign(d.m_traces.size(), 0.0);
    ReadValues();
    if (mode == MODE_TRIGGERED)
        BeginTriggeredRun();
    return true;
}

void CAdvHHResults::BeginTriggeredRun()
{
    CAdvHHData& d = *m_pAdvData;
    // No more samples before the trigger than a sweep holds: the memory check counted
    // those.
    const double wanted = d.m_dStep > 0 ? std::round(d.m_dPreTrigger / d.m_dStep) : 0.0;
    m_nPreTrigger = int(std::clamp(wanted, 0.0, double(std::max(0, d.m_nSamplesPerSweep - 1))));
    m_preTrigger.assign(d.m_traces.size(), boost::circular_buffer<float>(size_t(m_nPreTrigger)));
    m_bInTriggeredSweep = false;
    m_nSweepSample = 0;
    m_nTriggeredSweeps = m_nCompletedSweeps;
}

void CAdvHHResults::OnRunStarted(bool resumed)
{
    CScrollingScopeView::OnRunStarted(resumed);
    if (!resumed && DisplayMode() != MODE_TRIGGERED)
        BeginPhasePlotSweep(m_values.data());
    if (m_pAdvData && m_pAdvData->Mode() == 0)
        m_pStim->setEnabled(true);
}

void CAdvHHResults::ReadValues()
{
    const auto& sources = m_pAdvData->m_traceSource;
    for (size_t i = 0; i < m_values.size() && i < sources.size(); ++i)
        m_values[i] = *sources[i];
}

bool CAdvHHResults::RunGoesOn() const
{
    return !m_pAdvData->SweepComplete();
}

bool CAdvHHResults::StepRun()
{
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
    CAdvHHData& d = *m_pAdvData;
    if (!d.StepAndRecord())
        return false;
    if (dc) {
        const int x = d.m_bUseAdaptive
                          ? Nearest((d.m_dTime - d.m_dWindowStart) * m_display.PixelsPerMs)
                          : CDatTrace::SampleColumn(d.m_nSteps - WindowStartSample(), m_display.PixelsPerSample);
        for (const auto& trace : d.m_traces)
            trace->DrawNewest(*dc, x);
    }
    ReadValues();
    FeedPhasePlot(m_values.data());
    return RunGoesOn();
}

bool CAdvHHResults::StepScroll(CDC* dc)
{
    CAdvHHData& d = *m_pAdvData;
    if (d.m_dTime - m_dLastRunTimeLabel >= d.m_dSpareTime) {
        m_dLastRunTimeLabel = d.m_dTime;
        DrawRunTime(d.m_dTime);
    }
    // Until the screen is full the picture grows as in a manual sweep; then it scrolls.
    if (!m_bScrolling && d.m_dTime >= d.m_dSweepDuration) {
        m_bScrolling = true;
        m_dScrollRemainder = 0.0;
        return true;
    }
    if (!m_bScrolling)
        return StepManualSweep(dc);
    if (!d.StepAndRecord())
        return false;
    const double h = d.m_bUseAdaptive ? d.m_dCurStep : d.m_dStep;
    const double ppm = d.m_dSweepDuration > 0 ? m_rcFrame.Width() / d.m_dSweepDuration : 0.0;
    m_dScrollRemainder += h;
    const int n = int(m_dScrollRemainder * ppm);
    if (n >= 1) {
        ScrollFrame(n);
        m_dScrollRemainder -= n / ppm;
    }
    if (dc) {
        const int x = int((d.m_dSweepDuration - h) * ppm) - n;
        for (const auto& trace : d.m_traces)
            trace->DrawNewest(*dc, x);
    }
    ReadValues();
    FeedPhasePlot(m_values.data());
    return RunGoesOn();
}

void CAdvHHResults::RecordValues(CDC* dc, int x)
{
    CAdvHHData& d = *m_pAdvData;
    for (size_t i = 0; i < d.m_traces.size(); ++i) {
        CDatTrace& trace = *d.m_traces[i];
        if (dc)
            trace.AddPointAndDrawOn(*dc, x, m_values[i]);
        else
            trace.AddPoint(m_values[i]);
    }
}

bool CAdvHHResults::StepTriggered(CDC* dc)
{
    CAdvHHData& d = *m_pAdvData;
    if (!d.StepFixed() || !d.m_bExpressionOk)
        return false;
    ReadValues();
    const double columnScale = d.m_dWindowEnd > 0 ? d.m_dStep * m_rcFrame.Width() / d.m_dWindowEnd : 0.0;
    if (m_bInTriggeredSweep) {
        RecordValues(dc, Nearest(m_nSweepSample * columnScale));
        if (++m_nSweepSample >= d.m_nSamplesPerSweep) {
            m_bInTriggeredSweep = false;
            for (auto& ring : m_preTrigger)
                ring.clear();
        }
        return RunGoesOn();
    }
    if (m_nPreTrigger > 0 && !m_preTrigger.empty()) {
        for (size_t i = 0; i < m_preTrigger.size(); ++i)
            m_preTrigger[i].push_back(float(m_values[i]));
        if (!m_preTrigger[0].full())
            return RunGoesOn();
    }
    // A level, not an edge: a potential still above it starts the next sweep at once.
    if (d.m_neuron.m_dV > d.m_dTriggerLevel)
        StartTriggeredSweep(dc);
    return RunGoesOn();
}

void CAdvHHResults::StartTriggeredSweep(CDC* dc)
{
    CAdvHHData& d = *m_pAdvData;
    m_bInTriggeredSweep = true;
    if (d.m_bAutoClear) {
        m_nTriggeredSweeps = 0;
        for (const auto& trace : d.m_traces)
            trace->ClearSweeps();
        InvalidateRect(this, m_rcFrame);
    }
    m_nCompletedSweeps = ++m_nTriggeredSweeps;
    WriteControls();
    const bool buffered = m_nPreTrigger > 0 && !m_preTrigger.empty();
    for (size_t i = 0; i < d.m_traces.size(); ++i)
        d.m_traces[i]->StartSweep(buffered ? double(m_preTrigger[i].front()) : m_values[i]);
    m_nSweepSample = 1;
    if (!buffered)
        return;
    const double columnScale = d.m_dWindowEnd > 0 ? d.m_dStep * m_rcFrame.Width() / d.m_dWindowEnd : 0.0;
    for (int j = 1; j < m_nPreTrigger; ++j) {
        for (size_t i = 0; i < m_preTrigger.size(); ++i)
            m_values[i] = m_preTrigger[i][size_t(j)];
        RecordValues(dc, Nearest(j * columnScale));
    }
    m_nSweepSample = m_nPreTrigger;
    ReadValues();
}

void CAdvHHResults::RunWholeSweep()
{
    if (DisplayMode() == MODE_MANUAL_SWEEP) {
        m_pAdvData->RunSweep();
        return;
    }
    while (StepRun()) {
    }
}

void CAdvHHResults::EndRun()
{
    const int mode = DisplayMode();
    CScrollingScopeView::EndRun();
    m_pStim->setEnabled(false);
    // Triggered sweeps counted themselves as they started.
    if (mode == MODE_TRIGGERED) {
        m_nCompletedSweeps = m_nTriggeredSweeps;
        m_bInTriggeredSweep = false;
        WriteControls();
        UpdateSweepControls();
    }
    if (mode != MODE_MANUAL_SWEEP && m_pAdvData)
        DrawRunTime(m_pAdvData->m_dTime);
    // A scroll run is longer than the screen: the position bar and paging cover it all.
    if (mode != MODE_TRIGGERED && m_pAdvData)
        m_pAdvData->m_dRecordedEnd = std::max(m_pAdvData->m_dRecordedEnd, m_pAdvData->m_dTime);
    if (mode == MODE_SCROLL)
        Page(ID_GO_TO_END);
}

void CAdvHHResults::AfterRun()
{
    update();
}
