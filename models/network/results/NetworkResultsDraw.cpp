// The network results view's side of the run (NetworkResultsRun.h steps the network): the view
// readies itself for a run, shows its progress, tidies up at its end, and draws the
// stored results of each display mode.
#include "models/network/results/NetworkResults.h"

#include "controls/NotifyNoShowAgain.h"
#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "models/network/core/NetworkData.h"
#include "models/network/editor/NetworkPainters.h"
#include "models/network/results/NetworkResultsCommands.h"
#include "models/network/results/NetworkSpikeFreqDlg.h"
#include "models/network/results/NetworkSpikeFreqPane.h"
#include "platform/Controls.h"
#include "platform/Gdi.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <new>

namespace {

const QString kNetOutOfMemory =
    QStringLiteral("Out of memory.\nYou are strongly advised to delete one or more sweeps.");
const QString kNetFreqNeedsProgress =
    QStringLiteral("NOTE: The Frequency graph only updates when Progress update is selected. It will be closed.");
// The update hint that repaints the layout.
constexpr int kNetRepaintLayoutHint = 23;

// "Voltage vs Neuron": the least spacing of the category ticks, and the least category
// width that shows the line's markers (6 pixels wide) apart.
constexpr int kMinTickSpacing = 3;
constexpr double kMinMarkerSlot = 7.0;

int NetNearest(double v)
{
    return int(std::lround(v));
}

} // namespace

CNetworkResults::~CNetworkResults()
{
    m_pFreqPane->Close();
}

// ---- Starting ----

bool CNetworkResults::PrepareSweep()
{
    if (!m_pRun)
        return false;
    if (!m_pRun->Prepare()) {
        ResetRunButtons(); // shown starting, then refused
        return false;
    }
    m_pLive->Begin(m_rcFrame);
    ShowSweepNumber();
    BeginPhasePlotRun();
    m_pRunLabelTimer->start();
    SetDisplayRadiosEnabled(false);
    EnableRangeEdits(false);
    m_form.stim->setEnabled(true);
    m_pFreqPane->PrepareCounts(*m_pNetData);
    m_pSpikeFreqCheck->setEnabled(false);
    return true;
}

// While a run goes on, the sweep being recorded; the scope shows the stored ones otherwise.
void CNetworkResults::ShowSweepNumber()
{
    WriteControls();
    if (auto* count = GetDlgItemAs<QLineEdit>(this, IDC_SWEEP_COUNT))
        count->setText(QString::number(m_pRun->SweepNumber()));
}

void CNetworkResults::SweepStarted(int /*sweep*/, bool cleared)
{
    m_pLive->SweepStarted();
    if (cleared)
        update();
    ShowSweepNumber();
}

void CNetworkResults::RepaintLayout()
{
    if (CDocumentBase* doc = GetDocument())
        doc->UpdateAllViews(kNetRepaintLayoutHint);
}

// The live phase plot follows the traces of "Neuron vs Time" in the modes that record
// them from the start.
void CNetworkResults::BeginPhasePlotRun()
{
    m_bPhasePlotLive = false;
    if (!m_pPhasePlot || DisplayMode() != kNeuronVsTime || RunMode() == kTriggered)
        return;
    m_phaseValues.assign(Sources().size(), 0.0);
    FeedPhasePlotStep();
    BeginPhasePlotSweep(m_phaseValues.data());
}

void CNetworkResults::PhasePlotStep()
{
    if (m_bPhasePlotLive)
        FeedPhasePlotStep();
}

void CNetworkResults::FeedPhasePlotStep()
{
    const std::vector<NetworkTraceSource>& sources = Sources();
    for (size_t i = 0; i < sources.size() && i < m_phaseValues.size(); ++i)
        m_phaseValues[i] = *sources[i].value;
    FeedPhasePlot(m_phaseValues.data());
}

// ---- Stepping ----

bool CNetworkResults::StepRun()
{
    bool more = false;
    try {
        more = m_pRun->Step();
        m_pLive->DrawRecorded(*this, m_pVoltageAxis);
        if (SpikeFreqGraph())
            m_pFreqPane->UpdateCounts(*m_pRun, m_pNetData->m_circuit.NeuronCount(), m_pNetData->m_dStep);
    } catch (const std::bad_alloc&) {
        // The run ends with what it has recorded so far.
        AfxMessageBox(kNetOutOfMemory, MB_OK | MB_ICONERROR);
    }
    return more;
}

void CNetworkResults::OnRunStarted(bool resumed)
{
    CScrollingScopeView::OnRunStarted(resumed);
    m_pRunLabelTimer->start();
    if (!resumed)
        m_pNetData->m_runControl.PrepareSteps();
}

void CNetworkResults::ShowRunStarting()
{
    PaintRunButtonsFor(RUN_RUNNING);
}

// A paused run shows its last step: samples, bars or a line held back for the next screen
// refresh are drawn now. Its elapsed time stands still, and the label's timer rests.
void CNetworkResults::OnRunPaused()
{
    CScrollingScopeView::OnRunPaused();
    m_pRunLabelTimer->stop();
    if (m_pLive && m_display.LiveDrawDC) {
        m_pLive->DrawDueSamples(*m_display.LiveDrawDC);
        if (DisplayMode() == kVoltageVsNeuron)
            m_pLive->DrawDueVoltages(*m_display.LiveDrawDC);
    }
}

void CNetworkResults::RunWholeSweep()
{
    // Without drawing the graph would show nothing until the end.
    if (SpikeFreqGraph()) {
        CNotifyNoShowAgain notice(kNetFreqNeedsProgress, 1, QStringLiteral("Information"), 0, this);
        notice.ShowUnlessSuppressed(QStringLiteral("NoFreqGraphWithoutProgUpdate"));
        m_pFreqPane->Close();
    }
    m_pRun->RunWhole();
}

// The label goes to the status bar from the run's timer: formatting and showing text in
// the step would allocate.
void CNetworkResults::ShowDueRunLabel()
{
    if (!m_pRun)
        return;
    const double due = m_pRun->TakeDueLabel();
    if (due >= 0)
        DrawRunTime(due);
}

// ---- Ending and clearing ----

void CNetworkResults::EndRun()
{
    // The sweep's last samples, held back for the screen, go on before the live drawing ends.
    if (m_pLive && m_display.LiveDrawDC)
        m_pLive->DrawDueSamples(*m_display.LiveDrawDC);
    // Shown stopped before the run gives its working values back and the layout is lit
    // out: a large network's take a while.
    PaintRunButtonsFor(RunState);
    CScrollingScopeView::EndRun();
    m_pRunLabelTimer->stop();
    m_pRun->End();
    CNetworkData& d = *m_pNetData;
    m_nCompletedSweeps = m_pRun->StoredSweeps();
    if (RunMode() == kScroll && DisplayMode() != kVoltageVsNeuron) {
        UpdateTimeAxisLabels();
        DrawRunTime(d.m_dRecordedEnd);
    }
    m_form.stim->setEnabled(false);
    WriteControls();
    UpdateSweepControls();
    if (SpikeFreqGraph()) {
        SpikeFreqGraph()->SetRunLock(false);
        m_pFreqPane->ShowRates(d.m_dStep);
    }
    m_pSpikeFreqCheck->setEnabled(true);
    update();
}

void CNetworkResults::ClearResults()
{
    m_pCommands->Sound().Stop();
    CScrollingScopeView::ClearResults();
    if (!m_pRun)
        return;
    m_pRun->ClearData();
    m_pCommands->Averages().Clear();
    EnableSweepChoice(true);
    if (m_pPhasePlot)
        m_pPhasePlot->ClearPlot();
    EnableRangeEdits(true);
    m_form.stim->setEnabled(false);
    SetDisplayRadiosEnabled(true);
    if (SpikeFreqGraph())
        SpikeFreqGraph()->ClearFrequencies();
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
        if (m_pCommands->Averages().Shown())
            m_pCommands->Averages().DrawInstead(*m_pNetData, [this, &dc] { CScrollingScopeView::DrawTraces(dc); });
        else
            CScrollingScopeView::DrawTraces(dc);
        DrawMonitorTrace(dc);
        return;
    }
    const CPoint origin = dc.SetViewportOrg(m_rcFrame.left, m_rcFrame.top);
    if (mode == kSpikeVsTime) {
        DrawRaster(dc);
    } else {
        const int count = m_pRun->ShownCount();
        dc.SelectStockObject(BLACK_PEN);
        // Ticks closer than this merge into a black band.
        const bool ticks = m_rcFrame.Width() >= kMinTickSpacing * count;
        for (int i = 1; ticks && i < count; ++i) {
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

// With the origin at the frame's top-left: the rows' ticks and names, then the marks of
// every stored sweep in the time window (the selected one over the others, greyed).
void CNetworkResults::DrawRaster(CDC& dc)
{
    const CNetworkData& d = *m_pNetData;
    const int rows = int(d.m_traceChoice.m_displayList.size());
    if (rows <= 0)
        return;
    const int rowHeight = (m_rcFrame.Height() - 20) / rows;
    m_pLive->SetRowHeight(rowHeight);
    dc.SelectStockObject(BLACK_PEN);
    const int x = -kFrameLeftInset;
    dc.MoveTo(x, 10);
    dc.LineTo(x, 11 + rowHeight * rows);
    for (int r = 0; r <= rows; ++r) {
        dc.MoveTo(x - 5, 10 + rowHeight * r);
        dc.LineTo(x, 10 + rowHeight * r);
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_RIGHT | TA_TOP);
    for (int r = 0; r < rows; ++r) {
        if (rows > 50 && r != 0 && r != rows - 1)
            continue;
        const int y =
            rows > 50 ? (r == 0 ? 10 : 10 + rowHeight * rows - m_nTextHeight) : 10 + rowHeight * r + rowHeight / 2;
        dc.TextOut(x - 10, y, QString::asprintf("N%d", d.m_traceChoice.m_displayList[size_t(r)] + 1));
    }
    const double pixelsPerStep = PixelsPerStep();
    const int first = NetNearest(d.m_dWindowStart / d.m_dStep);
    const int last = NetNearest(d.m_dWindowEnd / d.m_dStep);
    const int selected = SelectedSweep();
    const auto drawSweep = [&](int s, bool grey) {
        const auto& sweep = d.m_runState.m_eventLists[size_t(s)];
        for (int r = 0; r < rows && r < int(sweep.size()); ++r)
            for (std::int32_t step : sweep[size_t(r)]) {
                if (step > last)
                    break;
                if (step >= first)
                    DrawRasterMark(dc, d, rowHeight, r, d.m_traceChoice.m_displayList[size_t(r)],
                                   NetNearest((step - first) * pixelsPerStep), grey);
            }
    };
    for (int s = 0; s < int(d.m_runState.m_eventLists.size()); ++s)
        drawSweep(s, selected >= 0);
    if (selected >= 0 && selected < int(d.m_runState.m_eventLists.size()))
        drawSweep(selected, false);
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
    PaintMonitorTrace(dc, d.m_runState.m_monitorTrace, NetNearest(d.m_dWindowStart / dt),
                      NetNearest(d.m_dWindowEnd / dt), SelectedSweep(), m_rcFrame.Height(), PixelsPerStep());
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
    const int count = m_pRun->ShownCount();
    if (m_pRun->BarStyle()) {
        // One bar top per neuron and record, in the neuron's colour unless single-coloured;
        // with more neurons than pixels each takes one pixel of the column it shares.
        const double width = std::trunc(double(m_rcFrame.Width()) / count);
        const CPen oldPen = dc.GetCurrentPen();
        for (const CDatTrace::Sweep& sweep : record.m_sweeps)
            for (int i = 0; i < count && i < int(sweep.size()); ++i) {
                const int neuron = d.m_traceChoice.m_indexRange[0] - 1 + i;
                if (!d.m_traceChoice.m_nResultsWordsB[0] && neuron >= 0 && neuron < d.m_circuit.NeuronCount())
                    dc.SelectObject(CPen(PS_SOLID, 1, d.m_circuit.Neuron(neuron)->m_fillColour));
                const int y = m_pVoltageAxis->ValueToPixel(sweep[size_t(i)]);
                const int left = width >= 1 ? NetNearest(i * width)
                                            : CNetworkLiveDrawing::DenseBarColumn(i, count, m_rcFrame.Width());
                dc.MoveTo(left, y);
                dc.LineTo(width >= 1 ? NetNearest((i + 1) * width) : left + 1, y);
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
    // Markers closer than their own size would hide the line under a band.
    record.m_bMarkers = d.m_traceChoice.m_nResultsWordsB[1] == 0 && slot >= kMinMarkerSlot ? 1 : 0;
    record.Draw(dc, byNeuron, 0, count, SelectedSweep());
    record.m_bMarkers = 0;
    dc.SetViewportOrg(origin.x, origin.y);
}

void CNetworkResults::DrawLiveVoltages(CDC& dc)
{
    const CNetworkData& d = *m_pNetData;
    const int count = m_pRun->ShownCount();
    const std::vector<int>& tops = m_pLive->BarTops();
    const std::vector<CPoint>& line = m_pLive->LiveLine();
    if (m_pRun->BarStyle()) {
        if (int(tops.size()) != count)
            return;
        const int width = m_rcFrame.Width();
        const CPen oldPen = dc.GetCurrentPen();
        for (int i = 0; i < count; ++i) {
            const int neuron = d.m_traceChoice.m_indexRange[0] - 1 + i;
            if (tops[size_t(i)] == CNetworkLiveDrawing::kNoBar || neuron < 0 || neuron >= d.m_circuit.NeuronCount())
                continue;
            const bool dense = width < count;
            const int x =
                dense ? CNetworkLiveDrawing::DenseBarColumn(i, count, width) : NetNearest(double(i) * width / count);
            dc.SelectObject(CPen(PS_SOLID, 1, d.m_circuit.Neuron(neuron)->m_fillColour));
            dc.MoveTo(x, tops[size_t(i)]);
            dc.LineTo(x + (dense ? 1 : width / count), tops[size_t(i)]);
        }
        dc.SelectObject(oldPen);
    } else if (int(line.size()) == count && line.front().y != CNetworkLiveDrawing::kNoBar) {
        dc.SelectStockObject(BLACK_PEN);
        dc.Polyline(line.data(), count);
    }
}
