/*
 * Measures the timing of events in one or two scope traces and plots the result against time.
 * Changes of trace, sweep, threshold, gap or measure lead to Analyse, which discards the old
 * points and measures again. It gets the events of a sweep through DetectEvents, from a network's
 * stored spikes or from threshold crossings in the samples. The points stay in m_x and m_y, from
 * which the text export is written. The threshold lines belong to the view, so handlers that may
 * move them invalidate their place before and after the change.
 */
#include "graphs/InstantFreq.h"

#include "controls/Clipboard.h"
#include "controls/ClrButton.h"
#include "controls/ControlMessages.h"
#include "controls/EditID.h"
#include "controls/FileHelpers.h"
#include "controls/MouseTracker.h"
#include "controls/NotifyNoShowAgain.h"
#include "controls/NumericEditWithSpin.h"
#include "graphs/XYGraph.h"
#include "modelbase/AppState.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Gdi.h"
#include "scope/DatumLine.h"
#include "scope/ScopeData.h"
#include "scope/ScopeView.h"

#include <QAbstractButton>
#include <algorithm>

namespace {

const char* const kNoData = "No appropriate data";
const char* const kNotEnough = "Not enough events per sweep for analysis";

// A measure's Y title (ms and s), its Y maximum and how many threshold lines it needs.
struct MeasureStyle {
    const char* titleMs;
    const char* titleS;
    double yMax;
    int cursors;
    // Heading of the value column in the exported text; its leading tab separates it from the time
    // heading.
    const char* columnMs;
    const char* columnS;
};
// Indexed by the parameter number, so the order of the rows matters.
const MeasureStyle kMeasures[] = {
    {"Freq (Hz)", "Freq (Hz)", 250, 1, "\tFreq (Hz)\n", "\tFreq (Hz)\n"},
    {"Int (ms)", "Int (s)", 250, 1, "\tInterval (ms)\n", "\tInterval (s)\n"},
    {"Dur (ms)", "Dur (s)", 250, 1, "\tDuration (ms)\n", "\tDuration (s)\n"},
    {"Duty cycle", "Duty cycle", 100, 1, "\tDuty cycle (%)\n", "\tDuty cycle (%)\n"},
    {"Phase", "Phase", 100, 2, "\tPhase\n", "\tPhase\n"},
    {"Lat (ms)", "Lat (s)", 250, 2, "\tLatency (ms)\n", "\tLatency (s)\n"},
};

const MeasureStyle& StyleOf(int parameter)
{
    // A number outside the table takes the nearest row: -1 gives frequency, 9 gives latency.
    return kMeasures[std::clamp(parameter, 0, 5)];
}

} // namespace

// ---- Opening and closing ----

void CInstantFreq::Toggle(CScopeView* view, const CTimingSources& sources)
{
    if (view->m_pTimingAnalysis) {
        view->CloseInstantFreq();
        return;
    }
    auto window = std::make_unique<CInstantFreq>(view, sources);
    // Taken before the move, which leaves window empty; from then on the view owns the object.
    CInstantFreq* made = window.get();
    view->m_pTimingAnalysis = std::move(window);
    if (made->OnInitDialog())
        made->show();
}

CInstantFreq::CInstantFreq(CScopeView* view, const CTimingSources& sources)
    : CViewOwnedWindow(view, [view] { view->CloseInstantFreq(); }), m_pView(view), m_sources(sources)
{
    setWindowTitle(QStringLiteral("Frequency etc. vs Time"));
    MarkDlgRoot(this);
    if (m_sources.wilCow) {
        m_fN1Threshold = m_fN2Threshold = 0.25f;
        m_thresholdProps.m_fStep = 0.05f;
    } else {
        m_thresholdProps.m_fStep = 1.0f;
    }
    m_thresholdProps.m_strFormat = QStringLiteral("%.1f");
    m_gapProps.m_fStep = 1.0f;
    // Times in ms read whole, in s to the ms.
    m_readout.SetXDecimals([this] { return Scale().divisor == 1 ? 0 : 3; });
    m_gapProps.m_fMin = 0.0f;
    m_gapProps.m_strFormat = QStringLiteral("%g");
    Build();
}

CInstantFreq::~CInstantFreq() = default;

CScopeData* CInstantFreq::ScopeData() const
{
    // Null without a view or its data, so callers test the result.
    return m_pView ? m_pView->GetScopeData() : nullptr;
}

bool CInstantFreq::SpikeDisplay() const
{
    const CScopeData* data = ScopeData();
    return m_sources.network && data && data->m_nDisplayMode == 1;
}

TimingScale CInstantFreq::Scale() const
{
    const CScopeData* data = ScopeData();
    TimingScale scale;
    if (!data)
        return scale;
    scale.step = data->m_dStep;
    // Held at 1 or more because times are divided by it. A divisor of 1 means times in ms; other
    // values are treated as seconds.
    scale.divisor = std::max(1, int(data->m_nTimeUnitFactor));
    scale.runLength = data->m_dSweepDuration;
    scale.samplesRecorded = data->m_nSamplesPerSweep;
    return scale;
}

CVertAxis* CInstantFreq::TraceAxis(int trace) const
{
    const CScopeData* data = ScopeData();
    // Callers may pass a trace number of -1 or one past the end and get null.
    if (!data || trace < 0 || trace >= int(data->m_traces.size()) || !data->Trace(trace))
        return nullptr;
    return data->Trace(trace)->m_pAxis;
}

CThreshCursor* CInstantFreq::Cursor(int i) const
{
    const CAddInList& lines = m_pView->m_thresholdLines;
    // Null both when there is no line i and when the line is of another type; i must not be
    // negative.
    return i < lines.GetSize() ? dynamic_cast<CThreshCursor*>(lines.GetAt(i)) : nullptr;
}

void CInstantFreq::InvalidateMarkers() const
{
    if (m_pView->m_thresholdLines.IsEmpty())
        return;
    // A line just made spans the frame only once the view has lent it its display.
    m_pView->LendDisplayToAddIns();
    // The rectangle is moved by the scroll position into the view's window: scrolled down by 100,
    // a line at 250 is repainted at 150. It is then grown by 4 pixels above and below.
    CRect r = m_pView->m_thresholdLines.GetBoundingRect();
    const CPoint scroll = m_pView->GetScrollPosition();
    r.OffsetRect(-scroll.x, -scroll.y);
    r.InflateRect(0, 4);
    InvalidateRect(m_pView, r);
}

void CInstantFreq::Notice(const QString& text, const QString& key) const
{
    CNotifyNoShowAgain(text, 1, QStringLiteral("Notification"), 0).ShowUnlessSuppressed(key);
}

// ---- Analysis ----

TimingEvents CInstantFreq::DetectEvents(int trace, int sweep, float threshold) const
{
    // Stored spikes are returned as they are: neither the threshold nor the minimum gap applies to
    // them.
    if (SpikeDisplay())
        return SpikeEvents(m_sources.network->StoredSpikes(sweep, trace));
    const CScopeData* data = ScopeData();
    const TimingScale scale = Scale();
    std::span<const float> samples;
    // If one of these checks fails, samples stays empty and the detection runs on no data.
    if (data && trace >= 0 && trace < int(data->m_traces.size()) && data->Trace(trace) && sweep >= 0 &&
        sweep < data->Trace(trace)->GetSweepCount())
        samples = data->Trace(trace)->GetSweep(sweep);
    TimingEvents events = DetectThresholdEvents(samples, scale.samplesRecorded, threshold);
    // Samples of an adaptive step are not evenly spaced. The events go onto the even grid before
    // merging, because the minimum gap is counted in samples of scale.step.
    if (m_sources.advHH && m_sources.advHH->AdaptiveStep())
        MapEventsToGrid(events, m_sources.advHH->SampleTimes(sweep), scale.step);
    MergeCloseEvents(events, MinimumGapSamples(m_fMinGap, scale.step, scale.samplesRecorded));
    return events;
}

bool CInstantFreq::ShowsThresholdLines() const
{
    const CScopeData* data = ScopeData();
    // Without a network the lines show in any display mode; with one, only in mode 0.
    return data && !(m_sources.network && data->m_nDisplayMode != 0);
}

double CInstantFreq::DefaultXMax() const
{
    const TimingScale s = Scale();
    const int sweeps = m_bConcatSweeps ? m_nSweepCount : 1;
    // Samples span one step fewer than their number: 1001 samples of 0.1 ms over 3 joined sweeps
    // give 1000 * 0.1 * 3 = 300 ms, or 0.3 with a divisor of 1000.
    return (s.samplesRecorded - 1) * s.step * sweeps / s.divisor;
}

void CInstantFreq::Analyse()
{
    // Everything shown is cleared first, so an early return leaves an empty graph titled "No
    // appropriate data" and not the previous result.
    m_x.clear();
    m_y.clear();
    m_pGraph->DeleteAllCurves();
    m_pGraph->m_title = QString::fromLatin1(kNoData);
    SetDlgItemText(this, IDC_N1_COUNT, QString());
    SetDlgItemText(this, IDC_N2_COUNT, QString());
    const CScopeData* data = ScopeData();
    // Nothing is measured during a run or with no first trace chosen (-1).
    if (RunState != RUN_STOPPED || m_nN1Trace == -1 || !data) {
        m_pGraph->update();
        return;
    }
    m_nSweepCount = SpikeDisplay() ? m_sources.network->SpikeSweepCount() : m_pView->m_nCompletedSweeps;
    // The sweep chosen earlier may no longer exist when there are now fewer of them; the choice
    // then returns to sweep 0.
    if (m_nSweep >= m_nSweepCount)
        m_pSweepEdit->SetID(0, false, false);
    // Without a sweep there is none to choose, and nothing to analyse.
    m_pSweepEdit->m_nMaxID = std::max(0, m_nSweepCount - 1);
    if (m_nSweepCount <= 0) {
        m_pGraph->update();
        return;
    }
    // Once a window: not again at each analysis, nor at each drag of a threshold line.
    if (m_sources.advHH && m_sources.advHH->AdaptiveStep() && !m_bAccuracyNoticeShown) {
        // Set before the notice is shown, so that an analysis started meanwhile would not raise it
        // again.
        m_bAccuracyNoticeShown = true;
        Notice(QStringLiteral("Measurements made with an adaptive integration step (Options: Integration) may have "
                              "limited accuracy."),
               QStringLiteral("CInstantFreq AdvHH adaptive step"));
    }
    if (ShowsThresholdLines())
        SyncThresholdCursor();
    m_pGraph->m_title.clear();
    // Without autoscaling each analysis sets the X maximum to the full time, replacing one set by
    // a zoom.
    if (!m_bAutoscaleX)
        m_pGraph->m_xMax = DefaultXMax();

    // The range is half open: three joined sweeps give 0 to 3, sweep 2 alone gives 2 to 3.
    const int first = m_bConcatSweeps ? 0 : m_nSweep;
    const int end = m_bConcatSweeps ? m_nSweepCount : m_nSweep + 1;
    const auto events = [this](int trace, float threshold) {
        // The inner function outlives this call, so it holds its own copies of trace and
        // threshold. It detects one sweep each time the measuring code asks.
        return [this, trace, threshold](int sweep) { return DetectEvents(trace, sweep, threshold); };
    };
    TimingPoints points;
    if (IsPairMeasure(m_nParameter))
        MeasurePair(Scale(), m_nParameter, m_nShow, first, end, events(m_nN1Trace, m_fN1Threshold),
                    events(m_nN2Trace, m_fN2Threshold), points);
    else
        MeasureSingle(Scale(), m_nParameter, m_nShow, first, end, events(m_nN1Trace, m_fN1Threshold), points);
    // Moved into the members before AddCurve, which is given pointers to them; FormatResultsText
    // reads them later.
    m_x = std::move(points.x);
    m_y = std::move(points.y);
    SetDlgItemText(this, IDC_N1_COUNT, QString::number(points.count1));
    // For a measure of one trace the second count stays blank, as cleared above.
    if (IsPairMeasure(m_nParameter))
        SetDlgItemText(this, IDC_N2_COUNT, QString::number(points.count2));

    if (m_x.empty())
        m_pGraph->m_title = QString::fromLatin1(kNotEnough);
    else
        m_pGraph->AddCurve(m_x.data(), m_y.data(), int(m_x.size()), RGB(0, 0, 0), m_nShow == kTimingShowAll ? 1 : 4, 0);
    m_pGraph->m_symbolSize = m_nShow == kTimingShowAll ? 2 : 4;
    m_pGraph->UpdateData(false);
    m_pGraph->update();
}

// ---- Measures and controls ----

void CInstantFreq::OnParameterChanged()
{
    // Comes first, since the style below depends on the parameter it reads.
    ReadControls();
    const MeasureStyle& style = StyleOf(m_nParameter);
    const bool seconds = Scale().divisor != 1;
    m_pGraph->m_yLabel = QString::fromUtf8(seconds ? style.titleS : style.titleMs);
    if (!m_bAutoscaleY)
        m_pGraph->m_yMax = style.yMax;
    CAddInList& lines = m_pView->m_thresholdLines;
    if (style.cursors == 1 && lines.GetSize() > 1) {
        // Invalidated while the second line is still in the list; afterwards the bounding
        // rectangle would no longer cover it.
        InvalidateMarkers();
        lines.RemoveAt(1);
    } else if (style.cursors == 2 && lines.GetSize() == 1) {
        auto second = std::make_unique<CThreshCursor>();
        // The new line is painted through the last InvalidateMarkers below. With no line in the
        // list none is added, as a second needs a first.
        second->colour = m_crN2;
        lines.Add(std::move(second));
    }
    CheckDistinctNeurons();
    UpdateControlStates();
    Analyse();
    InvalidateMarkers();
}

void CInstantFreq::UpdateControlStates()
{
    const bool pair = IsPairMeasure(m_nParameter);
    // Spikes have no use for a threshold or gap, so those controls are disabled in this display
    // mode.
    const bool spikes = ScopeData() && ScopeData()->m_nDisplayMode == 1;
    m_pN2Edit->setEnabled(pair);
    m_pN2Edit->GetSpin()->setEnabled(pair);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pN1Threshold, m_pN1Threshold->GetSpin(), m_pMinGap,
                                                      m_pMinGap->GetSpin(), m_pN1Colour})
        w->setEnabled(!spikes);
    // The second trace's controls need a pair measure as well.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pN2Threshold, m_pN2Threshold->GetSpin(), m_pN2Colour})
        w->setEnabled(!spikes && pair);
}

// ---- Graph ----

void CInstantFreq::OnAutoscale()
{
    ReadControls();
    m_pGraph->AutoscaleX(m_bAutoscaleX);
    m_pGraph->AutoscaleY(m_bAutoscaleY);
    const bool both = m_bAutoscaleX && m_bAutoscaleY;
    // Zooming changes only axes that are not autoscaled, so with both automatic the buttons have
    // nothing to do.
    GetDlgItem(IDC_ZOOM)->setEnabled(!both);
    GetDlgItem(IDC_UNZOOM)->setEnabled(!both);
}

void CInstantFreq::OnZoom()
{
    // Mode 0 stands for X automatic, 1 for Y alone automatic and 2 for neither; the buttons are
    // disabled when both are.
    const int mode = m_bAutoscaleX ? 0 : m_bAutoscaleY ? 1 : 2;
    const CRect band = TrackRubberBand(m_pGraph, mode);
    // An empty band, such as one without a drag, keeps the limits.
    if (band.IsRectEmpty())
        return;
    const CRect& plot = m_pGraph->m_plotRect;
    // Corners outside the plot are taken at its edge.
    const auto inside = [&](int x, int y) {
        // The plot's right and bottom edges are exclusive, hence the - 1: in a plot from 70 to 470
        // a corner at 500 is taken at 469.
        return CPoint(std::clamp(x, plot.left, plot.right - 1), std::clamp(y, plot.top, plot.bottom - 1));
    };
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Pixel rows count downward while values grow upward, so the band's bottom left corner gives
    // both minima and its top right corner both maxima.
    m_pGraph->PointToValue(inside(band.left, band.bottom), x0, y0);
    m_pGraph->PointToValue(inside(band.right, band.top), x1, y1);
    if (!m_bAutoscaleX) {
        m_pGraph->m_xMin = x0;
        m_pGraph->m_xMax = x1;
    }
    if (!m_bAutoscaleY) {
        m_pGraph->m_yMin = y0;
        m_pGraph->m_yMax = y1;
    }
    m_pGraph->UpdateData(false);
    m_pGraph->update();
}

void CInstantFreq::OnUnzoom()
{
    if (!m_bAutoscaleX) {
        m_pGraph->m_xMin = 0;
        // The full view is the same one that Analyse and OnParameterChanged set up without
        // autoscaling.
        m_pGraph->m_xMax = DefaultXMax();
    }
    if (!m_bAutoscaleY) {
        m_pGraph->m_yMin = 0;
        m_pGraph->m_yMax = StyleOf(m_nParameter).yMax;
    }
    m_pGraph->UpdateData(false);
    m_pGraph->update();
}

void CInstantFreq::UpdateTimeUnits()
{
    const bool seconds = Scale().divisor != 1;
    SetDlgItemText(this, IDC_BIN_SIZE_LABEL,
                   seconds ? QStringLiteral("Bin size (s)") : QStringLiteral("Bin size (ms)"));
    m_pGraph->m_xLabel = seconds ? QStringLiteral("time (s)") : QStringLiteral("time (ms)");
    // A divisor of 1000 gives a display scale of 0.001.
    m_pBinSize->SetDisplayScale(1.0 / Scale().divisor);
    // Sets the Y title for the new unit and analyses again, so that the points match the labels.
    OnParameterChanged();
}

QString CInstantFreq::FormatResultsText() const
{
    const bool seconds = Scale().divisor != 1;
    const MeasureStyle& style = StyleOf(m_nParameter);
    QString text = seconds ? QStringLiteral("time (s)") : QStringLiteral("time (ms)");
    // The heading brings its own tab and line end.
    text += QString::fromUtf8(seconds ? style.columnS : style.columnMs);
    // Times have no decimals in ms and three in s, so both units resolve 1 ms: 1234 or 1.234.
    for (size_t i = 0; i < m_x.size(); ++i)
        text += FormatC(seconds ? "%.3lf\t%lf\n" : "%.0lf\t%lf\n", m_x[i], m_y[i]);
    return text;
}

void CInstantFreq::OnCopyCommand(UINT id)
{
    switch (id) {
    case ID_COPY_TEXT:
        CopyTextToClipboard(this, FormatResultsText());
        return;
    case ID_SAVE_TEXT:
        SaveTextToFile(FormatResultsText(), {}, QStringLiteral("Save data as text"));
        return;
    case ID_SAVE_IMAGE:
        m_pGraph->SaveImage();
        return;
    // Any other command, including a plain image copy, copies the image.
    default:
        m_pGraph->CopyImageToClipboard();
        return;
    }
}

LRESULT CInstantFreq::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The read-out goes first because the mouse messages carry a pointer in wParam, which must not
    // be taken for a control id.
    if (m_readout.OnMessage(message, wParam, lParam))
        return 0;
    const int id = int(wParam);
    if (message == WM_EDIT_IDCHANGED && (id == IDC_N1 || id == IDC_N2)) {
        // The first call marks where the lines are now, the second where they stand after the new
        // trace is analysed.
        InvalidateMarkers();
        // The selection is validated before the analysis uses the trace numbers.
        ValidateNeuronSelection(true);
        CheckDistinctNeurons();
        Analyse();
        InvalidateMarkers();
    } else if (message == WM_EDIT_IDCHANGED && id == IDC_SWEEP) {
        Analyse();
    } else if (message == WM_NUMERIC_CHANGED && (id == IDC_N1_THRESHOLD || id == IDC_N2_THRESHOLD)) {
        // A changed threshold can move its line, so the old and new places are both repainted.
        InvalidateMarkers();
        Analyse();
        InvalidateMarkers();
    } else if (message == WM_NUMERIC_CHANGED && id == IDC_MIN_GAP) {
        Analyse();
    }
    return 0;
}
