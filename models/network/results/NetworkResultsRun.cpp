// The run of the network model: its preparation, one step of each display and run mode
// (drawn on the live DC, or only recorded while a whole run goes on), and its end.
#include "models/network/results/NetworkResultsRun.h"

#include "controls/InterruptProg.h"
#include "controls/OneValueDlgs.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/editor/NetworkPainters.h"
#include "platform/Controls.h"
#include "platform/Gdi.h"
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
constexpr COLORREF kNetGrey = RGB(196, 196, 196);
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

// Whether the live DC holds drawing that the screen has not copied yet (the copy takes
// the DC's dirty rectangle): looked at, and left as it was.
bool AwaitsCopy(CDC& dc)
{
    const CRect pending = dc.TakeDirtyRect();
    dc.MarkDrawn(pending);
    return !pending.IsRectEmpty();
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
        more = Step(nullptr);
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

int CNetworkResultsRun::FrameWidth() const
{
    return m_pView ? m_pView->RunFrame().Width() : 0;
}

int CNetworkResultsRun::FrameHeight() const
{
    return m_pView ? m_pView->RunFrame().Height() : 0;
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
    m_dScrollRemainder = 0.0;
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
    case kSpikeVsTime: {
        const int rows = int(d.m_traceChoice.m_displayList.size());
        m_nRowHeight = (FrameHeight() - 20) / std::max(1, rows);
        m_nStep = 0;
        if (RunMode() != kTriggered) {
            StartRasterSweep(RunMode() == kScroll ? m_nMaxSteps : m_nStepsPerSweep);
            ++m_nSweepNumber;
        }
        break;
    }
    default: {
        m_nStep = 0;
        const int count = ShownCount();
        m_barTops.assign(size_t(count), kNoBar);
        m_barWanted.assign(size_t(count), kNoBar);
        m_bVoltagesDue = false;
        const double s = double(FrameWidth()) / count;
        for (auto& line : m_lines) {
            line.resize(size_t(count));
            for (int i = 0; i < count; ++i)
                line[size_t(i)] = CPoint(RunNearest(i * s + s / 2), kNoBar);
        }
        ++m_nSweepNumber;
        break;
    }
    }
    if (DisplayMode() != kVoltageVsNeuron && RunMode() != kTriggered) {
        d.m_runState.m_monitorTrace.m_nBarY =
            RunNearest(FrameHeight() * double(d.m_runState.m_monitorTrace.m_fYFraction));
        d.m_runState.m_monitorTrace.StartSweep();
    }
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
        while (Step(nullptr) && progress.Stepped()) {
        }
    } catch (const std::bad_alloc&) {
        AfxMessageBox(kRunOutOfMemory, MB_OK | MB_ICONERROR);
    }
    m_bTriggered = false;
}

bool CNetworkResultsRun::Step(CDC* dc)
{
    switch (DisplayMode()) {
    case kNeuronVsTime:
        return StepTraces(dc);
    case kSpikeVsTime:
        return StepRaster(dc);
    default:
        return StepVoltages(dc);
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

int CNetworkResultsRun::XAt(double ms) const
{
    const double end = m_data.m_dWindowEnd;
    return end > 0 ? RunNearest(FrameWidth() * ms / end) : 0;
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

int CNetworkResultsRun::ScrollX(CDC* dc)
{
    CNetworkData& d = m_data;
    const double length = std::max(d.m_dSweepDuration, d.m_dStep);
    const double p = FrameWidth() / length;
    m_dScrollRemainder += d.m_dStep;
    const int n = int(m_dScrollRemainder * p);
    if (n >= 1) {
        if (dc && m_pView)
            m_pView->ScrollFrame(n);
        else
            for (const auto& trace : d.m_traces)
                trace->m_nLastX -= n;
        d.m_runState.m_monitorTrace.m_nLastX -= n; // its bar scrolls with the picture
        m_dScrollRemainder -= n / p;
    }
    return int((length - d.m_dStep) * p);
}

void CNetworkResultsRun::AppendTraces(CDC* dc, int x)
{
    CNetworkData& d = m_data;
    for (size_t i = 0; i < m_sources.size(); ++i) {
        CDatTrace& trace = *d.Trace(int(i));
        if (dc)
            trace.AddPointAndDrawOn(*dc, x, *m_sources[i].value);
        else if (trace.m_nCurrentSweep >= 0)
            trace.m_sweeps[size_t(trace.m_nCurrentSweep)].push_back(float(*m_sources[i].value));
    }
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
        m_dScrollRemainder = 0.0;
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

bool CNetworkResultsRun::StepTraces(CDC* dc)
{
    CNetworkData& d = m_data;
    const double dt = d.m_dStep;
    switch (RunMode()) {
    case kManualSweep: {
        if (m_nStep >= m_nStepsPerSweep || !StepData())
            return false;
        const int x = XAt(m_nStep * dt);
        AppendTraces(dc, x);
        AddMonitorPoint(d.m_runState.m_monitorTrace, m_nStep, dc, x);
        if (m_pView)
            m_pView->PhasePlotStep();
        ++m_nStep;
        return m_nStep < m_nStepsPerSweep;
    }
    case kScroll: {
        if (const std::optional<bool> done = ScrollStepStart())
            return *done;
        const int x =
            m_bScrolling ? ScrollX(dc) : RunNearest(FrameWidth() * m_nStep * dt / std::max(d.m_dSweepDuration, dt));
        AppendTraces(dc, x);
        AddMonitorPoint(d.m_runState.m_monitorTrace, m_nStep, dc, x);
        if (m_pView)
            m_pView->PhasePlotStep();
        ++m_nStep;
        return m_nStep < m_nMaxSteps;
    }
    default:
        break;
    }
    // Spike triggered.
    if (m_nStep >= m_nMaxSteps || !StepData())
        return false;
    ++m_nStep;
    DueRunLabel();
    if (m_bTriggered) {
        AppendTraces(dc, XAt(m_nStepInSweep * dt));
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
        for (size_t i = 0; i < m_sources.size(); ++i) {
            CDatTrace& trace = *d.Trace(int(i));
            const auto& ring = m_pRings->traces[i];
            trace.StartSweep(ring[0]);
            trace.m_sweeps.back().reserve(size_t(m_nStepsPerSweep));
            for (int k = 1; k < m_nPreTrigSteps; ++k) {
                if (dc)
                    trace.AddPointAndDrawOn(*dc, XAt(k * dt), ring[size_t(k)]);
                else
                    trace.m_sweeps.back().push_back(ring[size_t(k)]);
            }
        }
        m_nStepInSweep = m_nPreTrigSteps;
    } else {
        StartTraceSweeps();
        m_nStepInSweep = 1;
    }
    return m_nStep < m_nMaxSteps;
}

void CNetworkResultsRun::DrawRasterMark(CDC& dc, int row, int neuron, int x, bool grey) const
{
    const CNetworkData& d = m_data;
    const int top = m_nRowHeight * row + 10;
    const int margin = m_nRowHeight / 10;
    const COLORREF colour = grey                                       ? kNetGrey
                            : d.m_traceChoice.m_nResultsWordsA[0] == 1 ? d.m_circuit.Neuron(neuron)->m_fillColour
                                                                       : RGB(0, 0, 0);
    const CPen oldPen = dc.SelectObject(CPen(PS_SOLID, 1, colour));
    if (d.m_traceChoice.m_nResultsWordsA[1]) {
        const CBrush oldBrush = dc.SelectObject(CBrush(colour));
        const int r = d.m_traceChoice.m_nResultsWordsA[2];
        const int cy = top + m_nRowHeight / 2;
        dc.Ellipse(CRect(x - r, cy - r, x + r, cy + r));
        dc.SelectObject(oldBrush);
    } else {
        dc.MoveTo(x, top + margin);
        dc.LineTo(x, top + m_nRowHeight - margin);
    }
    dc.SelectObject(oldPen);
}

bool CNetworkResultsRun::StepRaster(CDC* dc)
{
    CNetworkData& d = m_data;
    const double dt = d.m_dStep;
    const int rows = int(d.m_traceChoice.m_displayList.size());
    const auto mark = [&](int x, int value, std::vector<std::vector<std::int32_t>>& sweep) {
        for (int r = 0; r < rows; ++r) {
            if (!Spiked(d.m_traceChoice.m_displayList[size_t(r)]))
                continue;
            if (dc)
                DrawRasterMark(*dc, r, d.m_traceChoice.m_displayList[size_t(r)], x, false);
            sweep[size_t(r)].push_back(value);
        }
    };
    switch (RunMode()) {
    case kManualSweep:
        if (m_nStep >= m_nStepsPerSweep || !StepData())
            return false;
        mark(XAt(m_nStep * dt), m_nStep, d.m_runState.m_eventLists.back());
        AddMonitorPoint(d.m_runState.m_monitorTrace, m_nStep, dc, XAt(m_nStep * dt));
        ++m_nStep;
        return m_nStep < m_nStepsPerSweep;
    case kScroll: {
        if (const std::optional<bool> done = ScrollStepStart())
            return *done;
        const int x = m_bScrolling ? ScrollX(dc) : XAt(m_nStep * dt);
        mark(x, m_nStep, d.m_runState.m_eventLists.front());
        AddMonitorPoint(d.m_runState.m_monitorTrace, m_nStep, dc, x);
        ++m_nStep;
        return m_nStep < m_nMaxSteps;
    }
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
        mark(XAt(m_nStepInSweep * dt), m_nStepInSweep, d.m_runState.m_eventLists.back());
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
                if (m_pRings->spikes[size_t(r)][size_t(k)]) {
                    if (dc)
                        DrawRasterMark(*dc, r, d.m_traceChoice.m_displayList[size_t(r)], XAt(k * dt), false);
                    sweep[size_t(r)].push_back(k);
                }
        m_nStepInSweep = m_nPreTrigSteps;
    } else {
        // Every listed neuron that spiked with the trigger gets its mark at the start.
        mark(0, 0, sweep);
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

bool CNetworkResultsRun::StepVoltages(CDC* dc)
{
    if (m_nStep >= m_nMaxSteps || !StepData())
        return false;
    const CVertAxis* axis = m_pView ? m_pView->VoltageAxis() : nullptr;
    if (dc && axis) {
        ReadVoltagePixels(*axis);
        // At most one drawing a screen refresh: while the last one waits to be copied to the
        // screen, the newer steps wait too, and the first step after the copy draws.
        if (!AwaitsCopy(*dc))
            DrawDueVoltages(*dc);
    }
    ++m_nStep;
    DueRunLabel();
    return m_nStep < m_nMaxSteps;
}

// The pixels of the step's potentials: the bar tops, or the points of the line.
void CNetworkResultsRun::ReadVoltagePixels(const CVertAxis& axis)
{
    const CNetworkData& d = m_data;
    const int count = ShownCount();
    const bool bars = BarStyle();
    for (int i = 0; i < count; ++i) {
        const int neuron = d.m_traceChoice.m_indexRange[0] - 1 + i;
        if (neuron < 0 || neuron >= d.m_circuit.NeuronCount())
            continue;
        const int y = axis.ValueToPixel(ShownPotential(neuron));
        if (bars)
            m_barWanted[size_t(i)] = y;
        else
            m_lines[1][size_t(i)].y = y;
    }
    m_bVoltagesDue = true;
}

void CNetworkResultsRun::DrawDueVoltages(CDC& dc)
{
    if (!m_bVoltagesDue)
        return;
    m_bVoltagesDue = false;
    const CNetworkData& d = m_data;
    const int count = ShownCount();
    const int width = FrameWidth();
    if (!BarStyle()) {
        // A line that has not moved is left as it is.
        if (std::equal(m_lines[0].begin(), m_lines[0].end(), m_lines[1].begin(), m_lines[1].end()))
            return;
        dc.SelectStockObject(WHITE_PEN);
        dc.Polyline(m_lines[0].data(), count);
        dc.SelectStockObject(BLACK_PEN);
        dc.Polyline(m_lines[1].data(), count);
        std::swap(m_lines[0], m_lines[1]);
        return;
    }
    const int barWidth = width / count;
    if (barWidth == 0) {
        DrawDenseBars(dc, width);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const int y = m_barWanted[size_t(i)];
        int& top = m_barTops[size_t(i)];
        if (y == top)
            continue;
        const int neuron = d.m_traceChoice.m_indexRange[0] - 1 + i;
        const int x = RunNearest(double(i) * width / count);
        dc.SelectStockObject(WHITE_PEN);
        dc.MoveTo(x, top);
        dc.LineTo(x + barWidth, top);
        top = y;
        dc.SelectObject(CPen(PS_SOLID, 1, d.m_circuit.Neuron(neuron)->m_fillColour));
        dc.MoveTo(x, y);
        dc.LineTo(x + barWidth, y);
    }
    dc.SelectStockObject(BLACK_PEN);
}

// More neurons than pixels: the neurons of a column share it, so a column where any bar
// moved has all its old tops erased and all its new ones drawn.
void CNetworkResultsRun::DrawDenseBars(CDC& dc, int width)
{
    const CNetworkData& d = m_data;
    const int count = ShownCount();
    const int first = d.m_traceChoice.m_indexRange[0] - 1;
    for (int i = 0; i < count;) {
        const int x = DenseBarColumn(i, count, width);
        int end = i + 1;
        while (end < count && DenseBarColumn(end, count, width) == x)
            ++end;
        if (!std::equal(m_barWanted.begin() + i, m_barWanted.begin() + end, m_barTops.begin() + i)) {
            dc.SelectStockObject(WHITE_PEN);
            for (int k = i; k < end; ++k) {
                dc.MoveTo(x, m_barTops[size_t(k)]);
                dc.LineTo(x + 1, m_barTops[size_t(k)]);
            }
            for (int k = i; k < end; ++k) {
                const int neuron = first + k;
                const int y = m_barTops[size_t(k)] = m_barWanted[size_t(k)];
                if (neuron < 0 || neuron >= d.m_circuit.NeuronCount())
                    continue;
                dc.SelectObject(CPen(PS_SOLID, 1, d.m_circuit.Neuron(neuron)->m_fillColour));
                dc.MoveTo(x, y);
                dc.LineTo(x + 1, y);
            }
        }
        i = end;
    }
    dc.SelectStockObject(BLACK_PEN);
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
