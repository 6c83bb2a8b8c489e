// The run of the network results view: its preparation, one step of each display and
// run mode (drawn on the live DC, or only recorded while a whole run goes on), and its end.
#include "models/network/results/NetworkResults.h"

#include "controls/InterruptProg.h"
#include "controls/NotifyNoShowAgain.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/editor/NetworkPainters.h"
#include "models/network/results/NetworkSpikeFreqDlg.h"
#include "platform/Controls.h"
#include "platform/Gdi.h"
#include "platform/Ui.h"

#include <boost/circular_buffer.hpp>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

namespace {

const QString kNetRunNoTraces = QStringLiteral("There are no visible traces. Click the Traces button to adjust.");
const QString kNetOutOfMemory =
    QStringLiteral("Out of memory.\nYou are strongly advised to delete one or more sweeps.");
const QString kNetFreqNeedsProgress =
    QStringLiteral("NOTE: The Frequency graph only updates when Progress update is selected. It will be closed.");
const QString kNetScrollClear = QStringLiteral(
    "In Scroll mode you have to start from a cleared screen. Clear now?\n(Consider setting Auto clear.)");

// Simulated time between two showings of the elapsed time.
constexpr double kNetLabelInterval = 1000.0;
constexpr COLORREF kNetGrey = RGB(196, 196, 196);

int NetNearest(double v)
{
    return int(std::lround(v));
}

} // namespace

struct CNetworkResults::TriggerRings {
    std::vector<boost::circular_buffer<float>> traces;
    std::vector<boost::circular_buffer<int>> spikes;
};

void CNetworkResults::RingsDeleter::operator()(TriggerRings* rings) const
{
    delete rings;
}

CNetworkResults::~CNetworkResults()
{
    CloseSpikeFreqGraph();
}

// ---- Starting ----

bool CNetworkResults::CheckStart()
{
    CNetworkData& d = *m_pNetData;
    const QString refusal = d.RunRefusal(DisplayMode());
    if (!refusal.isEmpty()) {
        AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (RunMode() == kTriggered && DisplayMode() != kVoltageVsNeuron &&
        (d.m_nFollowedNeuron < 1 || d.m_nFollowedNeuron > d.NeuronCount())) {
        AfxMessageBox(QString::asprintf("The trigger neuron %d does not exist: the network has %d neurons.",
                                        d.m_nFollowedNeuron, d.NeuronCount()),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (DisplayMode() == kVoltageVsNeuron && d.m_indexRange[0] > d.m_indexRange[1]) {
        AfxMessageBox(kNetRunNoTraces, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool CNetworkResults::CheckMemory()
{
    CNetworkData& d = *m_pNetData;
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

bool CNetworkResults::PrepareSweep()
{
    if (!m_pNetData || !ValidateForm() || !CheckStart())
        return false;
    CNetworkData& d = *m_pNetData;
    if (RunState == RUN_STOPPED) {
        if (RunMode() == kScroll && !d.m_bAutoClear) {
            if (AfxMessageBox(kNetScrollClear, MB_YESNO | MB_ICONQUESTION) != IDYES)
                return false;
            ClearResults();
        } else if (d.m_bAutoClear && RunMode() != kTriggered) {
            ClearResults();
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
    if (d.ChooseRunValues())
        RepaintLayout();
    if (!PrepareNetwork())
        return false;
    if (d.m_dSettling > 0 && !Settle()) {
        d.ClearSpikeQueues();
        return false;
    }
    PrepareRunFields();
    BeginPhasePlotRun();
    m_dLabelDue = -1.0;
    m_pRunLabelTimer->start();
    SetDisplayRadiosEnabled(false);
    EnableRangeEdits(false);
    m_pStimButton->setEnabled(true);
    PrepareSpikeFreqCounts();
    m_pSpikeFreqCheck->setEnabled(false);
    return true;
}

void CNetworkResults::PrepareRunFields()
{
    CNetworkData& d = *m_pNetData;
    m_bTriggered = false;
    m_bScrolling = false;
    m_dScrollRemainder = 0.0;
    m_dLastLabel = 0.0;
    m_nStepInSweep = 0;
    m_nTriggerNeuron = std::clamp(d.m_nFollowedNeuron - 1, 0, d.NeuronCount() - 1);
    const double dt = d.m_dStep;
    m_nPreTrigSteps = RunMode() == kTriggered ? std::max(0, NetNearest(double(d.m_fResultsFloat) / dt)) : 0;
    m_pRings.reset();
    if (RunMode() == kTriggered) {
        const auto capacity = size_t(m_nPreTrigSteps);
        m_pRings.reset(new TriggerRings());
        m_pRings->traces.assign(m_sources.size(), boost::circular_buffer<float>(capacity));
        m_pRings->spikes.assign(d.m_displayList.size(), boost::circular_buffer<int>(capacity));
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
        const int rows = int(d.m_displayList.size());
        m_nRowHeight = (m_rcFrame.Height() - 20) / std::max(1, rows);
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
        const double s = double(m_rcFrame.Width()) / count;
        for (auto& line : m_lines) {
            line.resize(size_t(count));
            for (int i = 0; i < count; ++i)
                line[size_t(i)] = CPoint(NetNearest(i * s + s / 2), kNoBar);
        }
        ++m_nSweepNumber;
        break;
    }
    }
    if (DisplayMode() != kVoltageVsNeuron && RunMode() != kTriggered) {
        d.m_monitorTrace.m_nBarY = NetNearest(m_rcFrame.Height() * double(d.m_monitorTrace.m_fYFraction));
        d.m_monitorTrace.StartSweep();
    }
    RecordSample();
    ShowSweepNumber();
}

void CNetworkResults::StartTraceSweeps()
{
    CNetworkData& d = *m_pNetData;
    // A scroll run keeps the whole run in one sweep.
    const int samples = RunMode() == kScroll ? m_nMaxSteps : m_nStepsPerSweep;
    for (size_t i = 0; i < m_sources.size(); ++i) {
        CDatTrace& trace = *d.Trace(int(i));
        trace.StartSweep(*m_sources[i].value);
        trace.m_sweeps.back().reserve(size_t(std::max(samples, 1)));
    }
}

// While a run goes on, the sweep being recorded; the scope shows the stored ones otherwise.
void CNetworkResults::ShowSweepNumber()
{
    WriteControls();
    if (auto* count = GetDlgItemAs<QLineEdit>(this, IDC_SWEEP_COUNT))
        count->setText(QString::number(m_nSweepNumber));
}

int CNetworkResults::ShownCount() const
{
    return std::max(1, m_pNetData->m_indexRange[1] - m_pNetData->m_indexRange[0] + 1);
}

// ---- Stepping ----

bool CNetworkResults::StepRun()
{
    bool more = false;
    try {
        more = StepOnce(m_display.LiveDrawDC);
        if (m_pSpikeFreq)
            UpdateSpikeFreqCounts();
    } catch (const std::bad_alloc&) {
        // The run ends with what it has recorded so far.
        AfxMessageBox(kNetOutOfMemory, MB_OK | MB_ICONERROR);
    }
    if (!more)
        m_bTriggered = false;
    return more;
}

void CNetworkResults::RunWholeSweep()
{
    // Without drawing the graph would show nothing until the end.
    if (m_pSpikeFreq) {
        CNotifyNoShowAgain notice(kNetFreqNeedsProgress, 1, QStringLiteral("Information"), 0, this);
        notice.ShowUnlessSuppressed(QStringLiteral("NoFreqGraphWithoutProgUpdate"));
        CloseSpikeFreqGraph();
    }
    const long expected = DisplayMode() == kNeuronVsTime && RunMode() == kManualSweep ? m_nStepsPerSweep : m_nMaxSteps;
    CLoopProgress progress(expected, kQuietSteps);
    try {
        while (StepOnce(nullptr) && progress.Stepped()) {
        }
    } catch (const std::bad_alloc&) {
        AfxMessageBox(kNetOutOfMemory, MB_OK | MB_ICONERROR);
    }
    m_bTriggered = false;
}

bool CNetworkResults::StepOnce(CDC* dc)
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

bool CNetworkResults::StepData()
{
    const bool ok = StepNetwork();
    RecordSample();
    return ok;
}

void CNetworkResults::RecordSample()
{
    if (!m_pRecord)
        return;
    const CNetworkData& d = *m_pNetData;
    std::vector<double>& row = m_pRecord->rows.emplace_back(size_t(2 * d.NeuronCount()));
    for (int i = 0; i < d.NeuronCount(); ++i) {
        row[size_t(i)] = d.DisplayedPotential(i);
        row[size_t(d.NeuronCount() + i)] = d.SpikedInStep(i) ? 1.0 : 0.0;
    }
}

bool CNetworkResults::Spiked(int neuron) const
{
    return m_pNetData->SpikedInStep(neuron);
}

int CNetworkResults::XAt(double ms) const
{
    const double end = m_pNetData->m_dWindowEnd;
    return end > 0 ? NetNearest(m_rcFrame.Width() * ms / end) : 0;
}

// The label goes to the status bar from the run's timer: formatting and showing text in
// the step would allocate.
void CNetworkResults::DrawRunLabel()
{
    const double t = m_nStep * m_pNetData->m_dStep;
    if (t - m_dLastLabel >= kNetLabelInterval) {
        m_dLabelDue = t;
        m_dLastLabel = t;
    }
}

void CNetworkResults::ShowDueRunLabel()
{
    if (m_dLabelDue < 0)
        return;
    DrawRunTime(m_dLabelDue);
    m_dLabelDue = -1.0;
}

void CNetworkResults::StartRasterSweep(int steps)
{
    m_pNetData->BuildResultTraceLists();
    for (auto& row : m_pNetData->m_eventLists.back())
        row.reserve(size_t(std::clamp(steps, 0, kRasterReserve)));
}

int CNetworkResults::ScrollX(CDC* dc)
{
    const CNetworkData& d = *m_pNetData;
    const double length = std::max(d.m_dSweepDuration, d.m_dStep);
    const double p = m_rcFrame.Width() / length;
    m_dScrollRemainder += d.m_dStep;
    const int n = int(m_dScrollRemainder * p);
    if (n >= 1) {
        if (dc)
            ScrollFrame(n);
        else
            for (const auto& trace : m_pNetData->m_traces)
                trace->m_nLastX -= n;
        m_pNetData->m_monitorTrace.m_nLastX -= n; // its bar scrolls with the picture
        m_dScrollRemainder -= n / p;
    }
    return int((length - d.m_dStep) * p);
}

void CNetworkResults::AppendTraces(CDC* dc, int x)
{
    CNetworkData& d = *m_pNetData;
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
std::optional<bool> CNetworkResults::ScrollStepStart()
{
    if (m_nStep >= m_nMaxSteps)
        return false;
    DrawRunLabel();
    if (!m_bScrolling && m_nStep >= m_nStepsPerSweep) {
        m_bScrolling = true;
        m_dScrollRemainder = 0.0;
        return true;
    }
    if (!StepData())
        return false;
    return std::nullopt;
}

bool CNetworkResults::StepTraces(CDC* dc)
{
    CNetworkData& d = *m_pNetData;
    const double dt = d.m_dStep;
    switch (RunMode()) {
    case kManualSweep:
        if (m_nStep >= m_nStepsPerSweep || !StepData())
            return false;
        AppendTraces(dc, XAt(m_nStep * dt));
        AddMonitorPoint(d.m_monitorTrace, m_nStep, dc, XAt(m_nStep * dt));
        if (m_bPhasePlotLive)
            FeedPhasePlotStep();
        ++m_nStep;
        return m_nStep < m_nStepsPerSweep;
    case kScroll: {
        if (const std::optional<bool> done = ScrollStepStart())
            return *done;
        const int x = m_bScrolling ? ScrollX(dc)
                                   : NetNearest(m_rcFrame.Width() * m_nStep * dt / std::max(d.m_dSweepDuration, dt));
        AppendTraces(dc, x);
        AddMonitorPoint(d.m_monitorTrace, m_nStep, dc, x);
        if (m_bPhasePlotLive)
            FeedPhasePlotStep();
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
    DrawRunLabel();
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
        update();
    }
    ++m_nSweepNumber;
    ShowSweepNumber();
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

void CNetworkResults::DrawRasterMark(CDC& dc, int row, int neuron, int x, bool grey) const
{
    const CNetworkData& d = *m_pNetData;
    const int top = m_nRowHeight * row + 10;
    const int margin = m_nRowHeight / 10;
    const COLORREF colour = grey                         ? kNetGrey
                            : d.m_nResultsWordsA[0] == 1 ? d.Neuron(neuron)->m_fillColour
                                                         : RGB(0, 0, 0);
    const CPen oldPen = dc.SelectObject(CPen(PS_SOLID, 1, colour));
    if (d.m_nResultsWordsA[1]) {
        const CBrush oldBrush = dc.SelectObject(CBrush(colour));
        const int r = d.m_nResultsWordsA[2];
        const int cy = top + m_nRowHeight / 2;
        dc.Ellipse(CRect(x - r, cy - r, x + r, cy + r));
        dc.SelectObject(oldBrush);
    } else {
        dc.MoveTo(x, top + margin);
        dc.LineTo(x, top + m_nRowHeight - margin);
    }
    dc.SelectObject(oldPen);
}

bool CNetworkResults::StepRaster(CDC* dc)
{
    CNetworkData& d = *m_pNetData;
    const double dt = d.m_dStep;
    const int rows = int(d.m_displayList.size());
    const auto mark = [&](int x, int value, std::vector<std::vector<std::int32_t>>& sweep) {
        for (int r = 0; r < rows; ++r) {
            if (!Spiked(d.m_displayList[size_t(r)]))
                continue;
            if (dc)
                DrawRasterMark(*dc, r, d.m_displayList[size_t(r)], x, false);
            sweep[size_t(r)].push_back(value);
        }
    };
    switch (RunMode()) {
    case kManualSweep:
        if (m_nStep >= m_nStepsPerSweep || !StepData())
            return false;
        mark(XAt(m_nStep * dt), m_nStep, d.m_eventLists.back());
        AddMonitorPoint(d.m_monitorTrace, m_nStep, dc, XAt(m_nStep * dt));
        ++m_nStep;
        return m_nStep < m_nStepsPerSweep;
    case kScroll: {
        if (const std::optional<bool> done = ScrollStepStart())
            return *done;
        const int x = m_bScrolling ? ScrollX(dc) : XAt(m_nStep * dt);
        mark(x, m_nStep, d.m_eventLists.front());
        AddMonitorPoint(d.m_monitorTrace, m_nStep, dc, x);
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
    DrawRunLabel();
    if (m_bTriggered) {
        mark(XAt(m_nStepInSweep * dt), m_nStepInSweep, d.m_eventLists.back());
        if (++m_nStepInSweep >= m_nStepsPerSweep) {
            m_bTriggered = false;
            for (auto& ring : m_pRings->spikes)
                ring.clear();
        }
        return m_nStep < m_nMaxSteps;
    }
    if (m_nPreTrigSteps > 0) {
        for (int r = 0; r < rows; ++r)
            m_pRings->spikes[size_t(r)].push_back(Spiked(d.m_displayList[size_t(r)]) ? 1 : 0);
        if (m_pRings->spikes.empty() || !m_pRings->spikes.front().full() || !Spiked(m_nTriggerNeuron))
            return m_nStep < m_nMaxSteps;
    } else if (!Spiked(m_nTriggerNeuron)) {
        return m_nStep < m_nMaxSteps;
    }
    ++m_nSweepNumber;
    m_bTriggered = true;
    if (d.m_bAutoClear) {
        m_nSweepNumber = 1;
        d.ClearResultTraceLists();
        update();
    }
    ShowSweepNumber();
    StartRasterSweep(m_nStepsPerSweep);
    auto& sweep = d.m_eventLists.back();
    if (m_nPreTrigSteps > 0) {
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k < m_nPreTrigSteps; ++k)
                if (m_pRings->spikes[size_t(r)][size_t(k)]) {
                    if (dc)
                        DrawRasterMark(*dc, r, d.m_displayList[size_t(r)], XAt(k * dt), false);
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

bool CNetworkResults::BarStyle() const
{
    return m_pNetData->m_nResultsWordsB[1] == 2;
}

float CNetworkResults::ShownPotential(int neuron) const
{
    const CNetworkData& d = *m_pNetData;
    return neuron >= 0 && neuron < d.NeuronCount() ? float(d.DisplayedPotential(neuron)) : 0.0f;
}

bool CNetworkResults::StepVoltages(CDC* dc)
{
    CNetworkData& d = *m_pNetData;
    if (m_nStep >= m_nMaxSteps || !StepData())
        return false;
    if (dc && m_pVoltageAxis) {
        const int count = ShownCount();
        const int width = m_rcFrame.Width();
        const bool bars = BarStyle();
        const int barWidth = width / count;
        for (int i = 0; i < count; ++i) {
            const int neuron = d.m_indexRange[0] - 1 + i;
            if (neuron < 0 || neuron >= d.NeuronCount())
                continue;
            const int y = m_pVoltageAxis->ValueToPixel(ShownPotential(neuron));
            if (bars) {
                int& top = m_barTops[size_t(i)];
                if (y == top)
                    continue;
                const int x = NetNearest(double(i) * width / count);
                dc->SelectStockObject(WHITE_PEN);
                dc->MoveTo(x, top);
                dc->LineTo(x + barWidth, top);
                top = y;
                dc->SelectObject(CPen(PS_SOLID, 1, d.Neuron(neuron)->m_fillColour));
                dc->MoveTo(x, y);
                dc->LineTo(x + barWidth, y);
            } else {
                m_lines[1][size_t(i)].y = y;
            }
        }
        if (bars) {
            dc->SelectStockObject(BLACK_PEN);
        } else {
            dc->SelectStockObject(WHITE_PEN);
            dc->Polyline(m_lines[0].data(), count);
            dc->SelectStockObject(BLACK_PEN);
            dc->Polyline(m_lines[1].data(), count);
            std::swap(m_lines[0], m_lines[1]);
        }
    }
    ++m_nStep;
    DrawRunLabel();
    return m_nStep < m_nMaxSteps;
}

// The potentials of the shown neurons as the run left them: one sweep of the record.
void CNetworkResults::StoreVoltageRecord()
{
    CDatTrace& record = m_pNetData->m_auxTrace;
    const int count = ShownCount();
    record.AddSweep(unsigned(count));
    CDatTrace::Sweep& sweep = record.m_sweeps.back();
    for (int k = 0; k < count; ++k)
        sweep.push_back(ShownPotential(m_pNetData->m_indexRange[0] - 1 + k));
}

// ---- Ending and clearing ----

void CNetworkResults::EndRun()
{
    CScrollingScopeView::EndRun();
    m_bTriggered = false;
    m_pRings.reset();
    m_pRunLabelTimer->stop();
    m_dLabelDue = -1.0;
    CNetworkData& d = *m_pNetData;
    d.ClearSpikeQueues();
    if (DisplayMode() == kVoltageVsNeuron)
        StoreVoltageRecord();
    m_nCompletedSweeps = StoredSweeps();
    // "Neuron vs Time" counts its samples from 1: sample 0 is the start.
    d.m_dRecordedEnd = (DisplayMode() == kNeuronVsTime ? m_nStep - 1 : m_nStep) * d.m_dStep;
    if (RunMode() == kScroll && DisplayMode() != kVoltageVsNeuron) {
        d.m_dWindowEnd = std::max(d.m_dSweepDuration, d.m_dRecordedEnd);
        d.m_dWindowStart = d.m_dWindowEnd - d.m_dSweepDuration;
        UpdateTimeAxisLabels();
        DrawRunTime(d.m_dRecordedEnd);
    }
    m_pStimButton->setEnabled(false);
    WriteControls();
    UpdateSweepControls();
    if (m_pSpikeFreq) {
        m_pSpikeFreq->SetRunLock(false);
        ShowSpikeFreqRates();
    }
    m_pSpikeFreqCheck->setEnabled(true);
    update();
}

void CNetworkResults::ClearResults()
{
    OnStopSound();
    CScrollingScopeView::ClearResults();
    if (!m_pNetData)
        return;
    CNetworkData& d = *m_pNetData;
    d.ClearResultTraceLists();
    d.PrepareRun(false);
    d.m_monitorTrace.m_sweeps.clear();
    d.m_monitorTrace.m_nCurrentSweep = -1;
    ClearAverages();
    for (int id : {IDC_SWEEP, IDC_SWEEP_SPIN})
        if (QWidget* w = GetDlgItem(this, id))
            w->setEnabled(true);
    if (m_pPhasePlot)
        m_pPhasePlot->ClearPlot();
    m_nSweepNumber = 0;
    m_nStep = 0;
    EnableRangeEdits(true);
    m_pStimButton->setEnabled(false);
    SetDisplayRadiosEnabled(true);
    if (m_pSpikeFreq)
        m_pSpikeFreq->ClearFrequencies();
    update();
}

// ---- Drawing ----

void CNetworkResults::DrawTraces(CDC& dc)
{
    const int mode = DisplayMode();
    if (mode == kNeuronVsTime) {
        // The switches of the current, potential and stimulus-current axes' zero lines.
        const std::int32_t* on = m_pNetData->m_nDisplayFlags;
        const ZeroLine zeroLines[] = {{16, on[1]}, {18, on[0]}, {17, on[2]}};
        DrawZeroLines(dc, zeroLines, PS_SOLID);
        if (AveragesShown())
            DrawAverages(dc);
        else
            CScrollingScopeView::DrawTraces(dc);
        DrawMonitorTrace(dc);
        return;
    }
    const CNetworkData& d = *m_pNetData;
    const CPoint origin = dc.SetViewportOrg(m_rcFrame.left, m_rcFrame.top);
    if (mode == kSpikeVsTime) {
        const int rows = int(d.m_displayList.size());
        if (rows > 0) {
            m_nRowHeight = (m_rcFrame.Height() - 20) / rows;
            dc.SelectStockObject(BLACK_PEN);
            const int x = -kFrameLeftInset;
            dc.MoveTo(x, 10);
            dc.LineTo(x, 11 + m_nRowHeight * rows);
            for (int r = 0; r <= rows; ++r) {
                dc.MoveTo(x - 5, 10 + m_nRowHeight * r);
                dc.LineTo(x, 10 + m_nRowHeight * r);
            }
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextAlign(TA_RIGHT | TA_TOP);
            for (int r = 0; r < rows; ++r) {
                if (rows > 50 && r != 0 && r != rows - 1)
                    continue;
                const int y = rows > 50 ? (r == 0 ? 10 : 10 + m_nRowHeight * rows - m_nTextHeight)
                                        : 10 + m_nRowHeight * r + m_nRowHeight / 2;
                dc.TextOut(x - 10, y, QString::asprintf("N%d", d.m_displayList[size_t(r)] + 1));
            }
            const double pixelsPerStep = PixelsPerStep();
            const int first = NetNearest(d.m_dWindowStart / d.m_dStep);
            const int last = NetNearest(d.m_dWindowEnd / d.m_dStep);
            const int selected = SelectedSweep();
            const auto drawSweep = [&](int s, bool grey) {
                const auto& sweep = d.m_eventLists[size_t(s)];
                for (int r = 0; r < rows && r < int(sweep.size()); ++r)
                    for (std::int32_t step : sweep[size_t(r)]) {
                        if (step > last)
                            break;
                        if (step >= first)
                            DrawRasterMark(dc, r, d.m_displayList[size_t(r)],
                                           NetNearest((step - first) * pixelsPerStep), grey);
                    }
            };
            for (int s = 0; s < int(d.m_eventLists.size()); ++s)
                drawSweep(s, selected >= 0);
            if (selected >= 0 && selected < int(d.m_eventLists.size()))
                drawSweep(selected, false);
        }
    } else {
        const int count = ShownCount();
        dc.SelectStockObject(BLACK_PEN);
        for (int i = 1; i < count; ++i) {
            const int x = NetNearest(i * (double(m_rcFrame.Width()) / count));
            dc.MoveTo(x, m_rcFrame.Height());
            dc.LineTo(x, m_rcFrame.Height() - 5);
        }
        DrawVoltages(dc);
    }
    dc.SetViewportOrg(origin.x, origin.y);
    if (mode == kSpikeVsTime)
        DrawMonitorTrace(dc);
}

double CNetworkResults::PixelsPerStep() const
{
    const CNetworkData& d = *m_pNetData;
    return m_rcFrame.Width() * d.m_dStep / std::max(d.m_dWindowEnd - d.m_dWindowStart, 1e-12);
}

// The bars of the monitored flag over the steps of the time window.
void CNetworkResults::DrawMonitorTrace(CDC& dc)
{
    CNetworkData& d = *m_pNetData;
    const double dt = std::max(d.m_dStep, 1e-12);
    const CPoint origin = dc.SetViewportOrg(m_rcFrame.left, m_rcFrame.top);
    PaintMonitorTrace(dc, d.m_monitorTrace, NetNearest(d.m_dWindowStart / dt), NetNearest(d.m_dWindowEnd / dt),
                      SelectedSweep(), m_rcFrame.Height(), PixelsPerStep());
    dc.SetViewportOrg(origin.x, origin.y);
}

// With the origin at the frame's top-left: the stored records once the run has stopped,
// what the live drawing shows while it goes on (so that a repaint keeps it).
void CNetworkResults::DrawVoltages(CDC& dc)
{
    if (!m_pVoltageAxis || m_rcFrame.Width() <= 0)
        return;
    const CRect clipBefore = dc.GetClipBox();
    dc.IntersectClipRect(CRect(0, 0, m_rcFrame.Width(), m_rcFrame.Height()));
    if (RunState == RUN_STOPPED)
        DrawVoltageRecords(dc);
    else if (RunState == RUN_RUNNING || RunState == RUN_PAUSED)
        DrawLiveVoltages(dc);
    CRect deviceClip = clipBefore;
    const CPoint origin = dc.GetViewportOrg();
    deviceClip.OffsetRect(origin.x, origin.y);
    dc.SelectClipRect(deviceClip);
}

void CNetworkResults::DrawVoltageRecords(CDC& dc)
{
    CNetworkData& d = *m_pNetData;
    CDatTrace& record = d.m_auxTrace;
    const int count = ShownCount();
    if (BarStyle()) {
        // One bar top per neuron and record, in the neuron's colour unless single-coloured.
        const double width = std::trunc(double(m_rcFrame.Width()) / count);
        const CPen oldPen = dc.GetCurrentPen();
        for (const CDatTrace::Sweep& sweep : record.m_sweeps)
            for (int i = 0; i < count && i < int(sweep.size()); ++i) {
                const int neuron = d.m_indexRange[0] - 1 + i;
                if (!d.m_nResultsWordsB[0] && neuron >= 0 && neuron < d.NeuronCount())
                    dc.SelectObject(CPen(PS_SOLID, 1, d.Neuron(neuron)->m_fillColour));
                const int y = m_pVoltageAxis->ValueToPixel(sweep[size_t(i)]);
                dc.MoveTo(NetNearest(i * width), y);
                dc.LineTo(NetNearest((i + 1) * width), y);
            }
        dc.SelectObject(oldPen);
        return;
    }
    // A line through the middle of each neuron's category: sample i on category i.
    const double slot = double(m_rcFrame.Width()) / count;
    const CPoint origin = dc.GetViewportOrg();
    dc.SetViewportOrg(origin.x + NetNearest(slot / 2), origin.y);
    CScopeDisplay byNeuron = m_display;
    byNeuron.PixelsPerSample = slot;
    record.m_pAxis = m_pVoltageAxis;
    record.m_bMarkers = d.m_nResultsWordsB[1] == 0 ? 1 : 0;
    record.Draw(dc, byNeuron, 0, count, SelectedSweep());
    record.m_bMarkers = 0;
    dc.SetViewportOrg(origin.x, origin.y);
}

void CNetworkResults::DrawLiveVoltages(CDC& dc)
{
    const CNetworkData& d = *m_pNetData;
    const int count = ShownCount();
    if (BarStyle()) {
        if (int(m_barTops.size()) != count)
            return;
        const int width = m_rcFrame.Width();
        const CPen oldPen = dc.GetCurrentPen();
        for (int i = 0; i < count; ++i) {
            const int neuron = d.m_indexRange[0] - 1 + i;
            if (m_barTops[size_t(i)] == kNoBar || neuron < 0 || neuron >= d.NeuronCount())
                continue;
            const int x = NetNearest(double(i) * width / count);
            dc.SelectObject(CPen(PS_SOLID, 1, d.Neuron(neuron)->m_fillColour));
            dc.MoveTo(x, m_barTops[size_t(i)]);
            dc.LineTo(x + width / count, m_barTops[size_t(i)]);
        }
        dc.SelectObject(oldPen);
    } else if (int(m_lines[0].size()) == count && m_lines[0].front().y != kNoBar) {
        dc.SelectStockObject(BLACK_PEN);
        dc.Polyline(m_lines[0].data(), count);
    }
}

// ---- The network's side ----

bool CNetworkResults::PrepareNetwork()
{
    return m_pNetData->PrepareRun(true);
}

bool CNetworkResults::StepNetwork()
{
    return m_pNetData->Step();
}
