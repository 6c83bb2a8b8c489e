// The run of the network model: its preparation, one step of each display and run mode
// with what it records, and its end.
#include "models/network/results/NetworkResultsRun.h"

#include "controls/InterruptProg.h"
#include "controls/OneValueDlgs.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "platform/Controls.h"
#include "platform/Ui.h"

#include <boost/circular_buffer.hpp>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <new>

namespace {

const QString kNetRunNoTraces = QStringLiteral("There are no visible traces. Click the Traces button to adjust.");
const QString kRunOutOfMemory =
    QStringLiteral("Out of memory.\nYou are strongly advised to delete one or more sweeps.");
const QString kNetScrollClear = QStringLiteral(
    "In Scroll mode you have to start from a cleared screen. Clear now?\n(Consider setting Auto clear.)");

// Simulated time between two showings of the elapsed time.
constexpr double kNetLabelInterval = 1000.0;
// Time between two looks at the settle's progress window: a large network's step takes
// milliseconds, a small one's a fraction of a microsecond.
constexpr qint64 kSettleLookMs = 50;

int RunNearest(double v)
{
    return int(std::lround(v));
}

// The progress window of a settle: the whole frame (the modeless editors with it) is
// disabled while it shows, so nothing changes the network between the steps.
std::unique_ptr<CInterruptProg> OpenSettleProgress(QWidget* parent)
{
    auto progress = std::make_unique<CInterruptProg>(parent ? parent->window() : nullptr);
    if (auto* rows = qobject_cast<QBoxLayout*>(progress->layout()))
        rows->insertWidget(0, new QLabel(QStringLiteral("Settling progress"), progress.get()));
    progress->SetDlgItemText(CInterruptProg::IDC_TEXT, QStringLiteral("Cancel/Esc to finish settle"));
    progress->Start();
    return progress;
}

} // namespace

struct CNetworkResultsRun::TriggerRings {
    std::vector<boost::circular_buffer<float>> traces;
    std::vector<boost::circular_buffer<int>> spikes;
};

CNetworkResultsRun::CNetworkResultsRun(CNetworkData& data, INetworkRunView* view) : m_data(data), m_pView(view)
{
    // A view sets its axes up itself when it makes their windows.
    if (!m_pView)
        SetDefaultNetworkAxesIfNone(m_data);
}

CNetworkResultsRun::~CNetworkResultsRun() = default;

// ---- The run alone ----

bool CNetworkResultsRun::PrepareRun()
{
    if (RunState == RUN_STOPPED) {
        m_data.m_dWindowStart = 0.0;
        m_data.m_dWindowEnd = m_data.m_dSweepDuration;
    }
    return Prepare();
}

bool CNetworkResultsRun::StepRun()
{
    bool more = false;
    try {
        more = Step();
    } catch (const std::bad_alloc&) {
        AfxMessageBox(kRunOutOfMemory, MB_OK | MB_ICONERROR);
    }
    if (!more)
        m_bTriggered = false;
    return more;
}

bool CNetworkResultsRun::IsProgressive() const
{
    return m_data.m_bProgressive != 0;
}

void CNetworkResultsRun::RunWholeSweep()
{
    RunWhole();
}

void CNetworkResultsRun::EndRun()
{
    End();
}

// ---- Modes and counts ----

int CNetworkResultsRun::DisplayMode() const
{
    return std::clamp(m_data.m_nDisplayMode, 0, 2);
}

int CNetworkResultsRun::RunMode() const
{
    return std::clamp(m_data.m_nScrollMode, 0, 2);
}

int CNetworkResultsRun::StoredSweeps() const
{
    switch (DisplayMode()) {
    case kSpikeVsTime:
        return int(m_data.m_runState.m_eventLists.size());
    case kVoltageVsNeuron:
        return m_data.m_auxTrace.GetSweepCount();
    default:
        return m_data.m_traces.empty() ? 0 : m_data.Trace(0)->GetSweepCount();
    }
}

int CNetworkResultsRun::ShownCount() const
{
    return std::max(1, m_data.m_traceChoice.m_indexRange[1] - m_data.m_traceChoice.m_indexRange[0] + 1);
}

bool CNetworkResultsRun::BuildTraceLabels(bool recreate, bool tell)
{
    CNetworkData& d = m_data;
    std::vector<NetworkTraceSource> sources = BuildNetworkTraceSet(d);
    if (sources.empty()) {
        if (tell)
            AfxMessageBox(kNetRunNoTraces, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_sources = std::move(sources);
    if (recreate || d.m_traces.size() != m_sources.size())
        d.AllocateTraces(int(m_sources.size()));
    d.m_nTraceCount = int(m_sources.size());
    for (size_t i = 0; i < m_sources.size(); ++i) {
        CDatTrace& trace = *d.Trace(int(i));
        trace.m_strName = m_sources[i].label;
        trace.m_crColour = m_sources[i].colour;
        trace.m_pColour = nullptr;
        trace.m_pAxis = &d.m_axes[m_sources[i].axis];
        trace.m_bActive = 1;
    }
    return true;
}

// ---- Starting ----

bool CNetworkResultsRun::CheckStart()
{
    CNetworkData& d = m_data;
    const QString refusal = d.m_runControl.RunRefusal(DisplayMode());
    if (!refusal.isEmpty()) {
        AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (RunMode() == kTriggered && DisplayMode() != kVoltageVsNeuron &&
        (d.m_traceChoice.m_nFollowedNeuron < 1 || d.m_traceChoice.m_nFollowedNeuron > d.m_circuit.NeuronCount())) {
        AfxMessageBox(QString::asprintf("The trigger neuron %d does not exist: the network has %d neurons.",
                                        d.m_traceChoice.m_nFollowedNeuron, d.m_circuit.NeuronCount()),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (DisplayMode() == kVoltageVsNeuron && d.m_traceChoice.m_indexRange[0] > d.m_traceChoice.m_indexRange[1]) {
        AfxMessageBox(kNetRunNoTraces, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool CNetworkResultsRun::CheckMemory()
{
    CNetworkData& d = m_data;
    if (DisplayMode() != kNeuronVsTime)
        return true;
    const std::uint64_t samples = std::uint64_t(RunMode() == kManualSweep ? m_nStepsPerSweep : m_nMaxSteps);
    std::uint64_t held = 0;
    for (const auto& trace : d.m_traces)
        for (const auto& sweep : trace->m_sweeps)
            held += sweep.size();
    const std::uint64_t bytes = 4 * (held + samples * m_sources.size());
    if (IsProgressive()) {
        CScopeData::WarnAboutMemory(bytes);
        return true;
    }
    if (bytes < CScopeData::kMemoryWarning)
        return true;
    AfxMessageBox(QString::asprintf("This run would need about %.0f MB of memory to store its results, too much to "
                                    "run it whole.\nShorten the maximum time, show fewer traces, or let the results "
                                    "update as the simulation progresses.",
                                    double(bytes) / 1e6),
                  MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool CNetworkResultsRun::Prepare()
{
    if (m_pView && !m_pView->ReadForm())
        return false;
    if (!CheckStart())
        return false;
    CNetworkData& d = m_data;
    const auto clear = [this] {
        if (m_pView)
            m_pView->ClearResults();
        else
            ClearData();
    };
    if (RunState == RUN_STOPPED) {
        if (RunMode() == kScroll && !d.m_bAutoClear) {
            if (AfxMessageBox(kNetScrollClear, MB_YESNO | MB_ICONQUESTION) != IDYES)
                return false;
            clear();
        } else if (d.m_bAutoClear && RunMode() != kTriggered) {
            clear();
        }
    }
    if (DisplayMode() == kNeuronVsTime && !BuildTraceLabels(int(d.m_traces.size()) != d.m_nTraceCount, true))
        return false;
    if (!d.ResetRecording())
        return false;
    m_nStepsPerSweep = d.m_nSamplesPerSweep;
    m_nMaxSteps = d.m_nSamplesPerScrollRun;
    if (!CheckMemory())
        return false;
    if (m_pView)
        m_pView->ShowRunStarting();
    if (ChooseRunValues(d) && m_pView)
        m_pView->RepaintLayout();
    if (!d.m_runControl.PrepareRun(true))
        return false;
    if (d.m_params.m_dSettling > 0 && !Settle()) {
        d.m_runControl.ClearSpikeQueues();
        return false;
    }
    PrepareRunFields();
    m_dLabelDue = -1.0;
    return true;
}

bool CNetworkResultsRun::Settle()
{
    CNetworkData& d = m_data;
    const long steps = long(CSettlingTime::Steps(d.m_params.m_dSettling, d.m_dStep));
    std::unique_ptr<CInterruptProg> progress;
    if (d.m_params.m_dSettling > kQuietSettleMs && m_pView)
        progress = OpenSettleProgress(m_pView->ProgressParent());
    m_nSettledSteps = 0;
    QElapsedTimer sinceLook;
    sinceLook.start();
    while (m_nSettledSteps < steps) {
        if (!d.m_runControl.Step(true))
            return false;
        ++m_nSettledSteps;
        if (progress && sinceLook.elapsed() >= kSettleLookMs) {
            progress->SetProgress(int(std::min(100.0, 100.0 * double(m_nSettledSteps) / double(steps))));
            QCoreApplication::processEvents();
            if (progress->m_bCancelled)
                break;
            sinceLook.restart();
        }
    }
    return true;
}

void CNetworkResultsRun::PrepareRunFields()
{
    CNetworkData& d = m_data;
    m_bTriggered = false;
    m_bScrolling = false;
    m_dLastLabel = 0.0;
    m_nStepInSweep = 0;
    m_nTriggerNeuron = std::clamp(d.m_traceChoice.m_nFollowedNeuron - 1, 0, d.m_circuit.NeuronCount() - 1);
    const double dt = d.m_dStep;
    m_nPreTrigSteps =
        RunMode() == kTriggered ? std::max(0, RunNearest(double(d.m_traceChoice.m_fResultsFloat) / dt)) : 0;
    m_pRings.reset();
    if (RunMode() == kTriggered) {
        const auto capacity = size_t(m_nPreTrigSteps);
        m_pRings = std::make_unique<TriggerRings>();
        m_pRings->traces.assign(m_sources.size(), boost::circular_buffer<float>(capacity));
        m_pRings->spikes.assign(d.m_traceChoice.m_displayList.size(), boost::circular_buffer<int>(capacity));
    }
    switch (DisplayMode()) {
    case kNeuronVsTime:
        if (RunMode() != kTriggered) {
            StartTraceSweeps();
            ++m_nSweepNumber;
        }
        m_nStep = 1;
        break;
    case kSpikeVsTime:
        m_nStep = 0;
        if (RunMode() != kTriggered) {
            StartRasterSweep(RunMode() == kScroll ? m_nMaxSteps : m_nStepsPerSweep);
            ++m_nSweepNumber;
        }
        break;
    default:
        m_nStep = 0;
        ++m_nSweepNumber;
        break;
    }
    if (DisplayMode() != kVoltageVsNeuron && RunMode() != kTriggered)
        d.m_runState.m_monitorTrace.StartSweep();
    RecordSample();
}

void CNetworkResultsRun::StartTraceSweeps()
{
    CNetworkData& d = m_data;
    // A scroll run keeps the whole run in one sweep.
    const int samples = RunMode() == kScroll ? m_nMaxSteps : m_nStepsPerSweep;
    for (size_t i = 0; i < m_sources.size(); ++i) {
        CDatTrace& trace = *d.Trace(int(i));
        trace.StartSweep(*m_sources[i].value);
        trace.m_sweeps.back().reserve(size_t(std::max(samples, 1)));
    }
}

// ---- Stepping ----

void CNetworkResultsRun::RunWhole()
{
    const long expected = DisplayMode() == kNeuronVsTime && RunMode() == kManualSweep ? m_nStepsPerSweep : m_nMaxSteps;
    CLoopProgress progress(expected, kQuietSteps);
    try {
        while (Step() && progress.Stepped()) {
        }
    } catch (const std::bad_alloc&) {
        AfxMessageBox(kRunOutOfMemory, MB_OK | MB_ICONERROR);
    }
    m_bTriggered = false;
}

bool CNetworkResultsRun::Step()
{
    switch (DisplayMode()) {
    case kNeuronVsTime:
        return StepTraces();
    case kSpikeVsTime:
        return StepRaster();
    default:
        return StepVoltages();
    }
}

bool CNetworkResultsRun::StepData()
{
    const bool ok = m_data.m_runControl.Step();
    RecordSample();
    return ok;
}

void CNetworkResultsRun::RecordSample()
{
    if (!m_pRecord)
        return;
    const CNetworkData& d = m_data;
    std::vector<double>& row = m_pRecord->rows.emplace_back(size_t(2 * d.m_circuit.NeuronCount()));
    for (int i = 0; i < d.m_circuit.NeuronCount(); ++i) {
        row[size_t(i)] = d.m_runControl.DisplayedPotential(i);
        row[size_t(d.m_circuit.NeuronCount() + i)] = d.m_runControl.SpikedInStep(i) ? 1.0 : 0.0;
    }
}

bool CNetworkResultsRun::Spiked(int neuron) const
{
    return m_data.m_runControl.SpikedInStep(neuron);
}

// The label is shown from the view's timer: formatting and showing text in the step
// would allocate.
void CNetworkResultsRun::DueRunLabel()
{
    const double t = m_nStep * m_data.m_dStep;
    if (t - m_dLastLabel >= kNetLabelInterval) {
        m_dLabelDue = t;
        m_dLastLabel = t;
    }
}

double CNetworkResultsRun::TakeDueLabel()
{
    return std::exchange(m_dLabelDue, -1.0);
}

void CNetworkResultsRun::StartRasterSweep(int steps)
{
    m_data.m_runControl.BuildResultTraceLists();
    for (auto& row : m_data.m_runState.m_eventLists.back())
        row.reserve(size_t(std::clamp(steps, 0, kRasterReserve)));
}

void CNetworkResultsRun::AppendTraces()
{
    for (size_t i = 0; i < m_sources.size(); ++i)
        m_data.Trace(int(i))->AddPoint(*m_sources[i].value);
}

// The start of a scroll run's step, the same for traces and raster: what the step returns,
// or nothing when the data has stepped and the step goes on to record. The first step past
// a full sweep starts the scrolling and records nothing.
std::optional<bool> CNetworkResultsRun::ScrollStepStart()
{
    if (m_nStep >= m_nMaxSteps)
        return false;
    DueRunLabel();
    if (!m_bScrolling && m_nStep >= m_nStepsPerSweep) {
        m_bScrolling = true;
        return true;
    }
    if (!StepData())
        return false;
    return std::nullopt;
}

void CNetworkResultsRun::TriggeredSweepStarted(bool cleared)
{
    if (m_pView)
        m_pView->SweepStarted(m_nSweepNumber, cleared);
}

bool CNetworkResultsRun::StepTraces()
{
    CNetworkData& d = m_data;
    switch (RunMode()) {
    case kManualSweep:
        if (m_nStep >= m_nStepsPerSweep || !StepData())
            return false;
        AppendTraces();
        d.m_runState.m_monitorTrace.AddPoint(m_nStep);
        if (m_pView)
            m_pView->PhasePlotStep();
        ++m_nStep;
        return m_nStep < m_nStepsPerSweep;
    case kScroll:
        if (const std::optional<bool> done = ScrollStepStart())
            return *done;
        AppendTraces();
        d.m_runState.m_monitorTrace.AddPoint(m_nStep);
        if (m_pView)
            m_pView->PhasePlotStep();
        ++m_nStep;
        return m_nStep < m_nMaxSteps;
    default:
        break;
    }
    // Spike triggered.
    if (m_nStep >= m_nMaxSteps || !StepData())
        return false;
    ++m_nStep;
    DueRunLabel();
    if (m_bTriggered) {
        AppendTraces();
        if (++m_nStepInSweep >= m_nStepsPerSweep) {
            m_bTriggered = false;
            for (auto& ring : m_pRings->traces)
                ring.clear();
        }
        return m_nStep < m_nMaxSteps;
    }
    if (m_nPreTrigSteps > 0) {
        for (size_t i = 0; i < m_sources.size(); ++i)
            m_pRings->traces[i].push_back(float(*m_sources[i].value));
        if (!m_pRings->traces.front().full() || !Spiked(m_nTriggerNeuron))
            return m_nStep < m_nMaxSteps;
    } else if (!Spiked(m_nTriggerNeuron)) {
        return m_nStep < m_nMaxSteps;
    }
    m_bTriggered = true;
    if (d.m_bAutoClear) {
        m_nSweepNumber = 0;
        for (const auto& trace : d.m_traces)
            trace->ClearSweeps();
    }
    ++m_nSweepNumber;
    TriggeredSweepStarted(d.m_bAutoClear != 0);
    if (m_nPreTrigSteps > 0) {
        // The sweep opens with the samples before the trigger.
        for (size_t i = 0; i < m_sources.size(); ++i) {
            CDatTrace& trace = *d.Trace(int(i));
            const auto& ring = m_pRings->traces[i];
            trace.StartSweep(ring[0]);
            trace.m_sweeps.back().reserve(size_t(m_nStepsPerSweep));
            trace.m_sweeps.back().insert(trace.m_sweeps.back().end(), ring.begin() + 1, ring.end());
        }
        m_nStepInSweep = m_nPreTrigSteps;
    } else {
        StartTraceSweeps();
        m_nStepInSweep = 1;
    }
    return m_nStep < m_nMaxSteps;
}

const std::vector<std::vector<std::int32_t>>* CNetworkResultsRun::RecordingRaster() const
{
    const auto& sweeps = m_data.m_runState.m_eventLists;
    if (sweeps.empty())
        return nullptr;
    return RunMode() == kScroll ? &sweeps.front() : &sweeps.back();
}

bool CNetworkResultsRun::StepRaster()
{
    CNetworkData& d = m_data;
    const int rows = int(d.m_traceChoice.m_displayList.size());
    const auto mark = [&](int value, std::vector<std::vector<std::int32_t>>& sweep) {
        for (int r = 0; r < rows; ++r)
            if (Spiked(d.m_traceChoice.m_displayList[size_t(r)]))
                sweep[size_t(r)].push_back(value);
    };
    switch (RunMode()) {
    case kManualSweep:
        if (m_nStep >= m_nStepsPerSweep || !StepData())
            return false;
        mark(m_nStep, d.m_runState.m_eventLists.back());
        d.m_runState.m_monitorTrace.AddPoint(m_nStep);
        ++m_nStep;
        return m_nStep < m_nStepsPerSweep;
    case kScroll:
        if (const std::optional<bool> done = ScrollStepStart())
            return *done;
        mark(m_nStep, d.m_runState.m_eventLists.front());
        d.m_runState.m_monitorTrace.AddPoint(m_nStep);
        ++m_nStep;
        return m_nStep < m_nMaxSteps;
    default:
        break;
    }
    // Spike triggered: a failing data step still counts, as in the other modes' timing.
    if (m_nStep >= m_nMaxSteps)
        return false;
    StepData();
    ++m_nStep;
    DueRunLabel();
    if (m_bTriggered) {
        mark(m_nStepInSweep, d.m_runState.m_eventLists.back());
        if (++m_nStepInSweep >= m_nStepsPerSweep) {
            m_bTriggered = false;
            for (auto& ring : m_pRings->spikes)
                ring.clear();
        }
        return m_nStep < m_nMaxSteps;
    }
    if (m_nPreTrigSteps > 0) {
        for (int r = 0; r < rows; ++r)
            m_pRings->spikes[size_t(r)].push_back(Spiked(d.m_traceChoice.m_displayList[size_t(r)]) ? 1 : 0);
        if (m_pRings->spikes.empty() || !m_pRings->spikes.front().full() || !Spiked(m_nTriggerNeuron))
            return m_nStep < m_nMaxSteps;
    } else if (!Spiked(m_nTriggerNeuron)) {
        return m_nStep < m_nMaxSteps;
    }
    ++m_nSweepNumber;
    m_bTriggered = true;
    if (d.m_bAutoClear) {
        m_nSweepNumber = 1;
        d.m_runControl.ClearResultTraceLists();
    }
    TriggeredSweepStarted(d.m_bAutoClear != 0);
    StartRasterSweep(m_nStepsPerSweep);
    auto& sweep = d.m_runState.m_eventLists.back();
    if (m_nPreTrigSteps > 0) {
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k < m_nPreTrigSteps; ++k)
                if (m_pRings->spikes[size_t(r)][size_t(k)])
                    sweep[size_t(r)].push_back(k);
        m_nStepInSweep = m_nPreTrigSteps;
    } else {
        // Every listed neuron that spiked with the trigger gets its mark at the start.
        mark(0, sweep);
        m_nStepInSweep = 1;
    }
    return m_nStep < m_nMaxSteps;
}

bool CNetworkResultsRun::BarStyle() const
{
    return m_data.m_traceChoice.m_nResultsWordsB[1] == 2;
}

float CNetworkResultsRun::ShownPotential(int neuron) const
{
    const CNetworkData& d = m_data;
    return neuron >= 0 && neuron < d.m_circuit.NeuronCount() ? float(d.m_runControl.DisplayedPotential(neuron)) : 0.0f;
}

bool CNetworkResultsRun::StepVoltages()
{
    if (m_nStep >= m_nMaxSteps || !StepData())
        return false;
    ++m_nStep;
    DueRunLabel();
    return m_nStep < m_nMaxSteps;
}

// The potentials of the shown neurons as the run left them: one sweep of the record.
void CNetworkResultsRun::StoreVoltageRecord()
{
    CDatTrace& record = m_data.m_auxTrace;
    const int count = ShownCount();
    record.AddSweep(unsigned(count));
    CDatTrace::Sweep& sweep = record.m_sweeps.back();
    for (int k = 0; k < count; ++k)
        sweep.push_back(ShownPotential(m_data.m_traceChoice.m_indexRange[0] - 1 + k));
}

// ---- Ending and clearing ----

void CNetworkResultsRun::End()
{
    m_bTriggered = false;
    m_pRings.reset();
    m_dLabelDue = -1.0;
    CNetworkData& d = m_data;
    d.m_runControl.ClearSpikeQueues();
    if (DisplayMode() == kVoltageVsNeuron)
        StoreVoltageRecord();
    // "Neuron vs Time" counts its samples from 1: sample 0 is the start.
    d.m_dRecordedEnd = (DisplayMode() == kNeuronVsTime ? m_nStep - 1 : m_nStep) * d.m_dStep;
    if (RunMode() == kScroll && DisplayMode() != kVoltageVsNeuron) {
        d.m_dWindowEnd = std::max(d.m_dSweepDuration, d.m_dRecordedEnd);
        d.m_dWindowStart = d.m_dWindowEnd - d.m_dSweepDuration;
    }
}

void CNetworkResultsRun::ClearData()
{
    CNetworkData& d = m_data;
    d.m_auxTrace.ClearSweeps();
    for (const auto& trace : d.m_traces)
        trace->ClearSweeps();
    d.m_dWindowStart = 0.0;
    d.m_dWindowEnd = d.m_dSweepDuration;
    d.m_runControl.ClearResultTraceLists();
    d.m_runControl.PrepareRun(false);
    d.m_runState.m_monitorTrace.m_sweeps.clear();
    d.m_runState.m_monitorTrace.m_nCurrentSweep = -1;
    m_nSweepNumber = 0;
    m_nStep = 0;
}
