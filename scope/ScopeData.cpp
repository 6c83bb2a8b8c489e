#include "scope/ScopeData.h"

#include "controls/NotifyNoShowAgain.h"
#include "controls/OneValueDlgs.h"
#include "modelbase/AppState.h"
#include "modelbase/ArchiveState.h"
#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "platform/CFormat.h"
#include "platform/Ui.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

IMPLEMENT_SERIAL(CScopeData, CAxonettaData, 1)

namespace {

constexpr COLORREF kPalette[CScopeData::kPaletteSize] = {
    RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),     RGB(0, 0, 128),   RGB(128, 128, 0),
    RGB(0, 128, 128), RGB(128, 0, 128), RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),
    RGB(0, 0, 255),   RGB(255, 255, 0), RGB(0, 255, 255),   RGB(255, 0, 255),
};

// The smallest an axis record takes: two doubles, a one-byte empty string, two int32.
constexpr qsizetype kMinAxisRecord = 8 + 8 + 1 + 4 + 4;

const QString kMemoryWarningText = QStringLiteral(
    "The simulation is likely to require more than 800 MB of memory to store the output with the current "
    "settings.\nThis may exceed the available memory and cause program failure.\n\nSuggest that you End the "
    "simulation early.\n\nTo avoid this warning in future reduce the sweep or maximum scroll duration and/or the "
    "number of traces, or increase the integration step size.");
const QString kTooManySamples = QStringLiteral(
    "The simulation cannot start: with these settings a run would record more than 2147483647 samples per "
    "trace.\n\nReduce the sweep or maximum scroll duration, or increase the integration step size.");
const QString kLegacyImageText = QStringLiteral(
    "The parameter file has Results stored as an image which cannot be displayed in this verion of "
    "Axonetta.\nTo avoid this message in future, re-run the simulation and save (without Clearing) in the latest "
    "format.");

// The bits of display flags B to D that an edit sets (an axis's zero line); a file's
// other bits have no use here and are dropped as it is read.
constexpr std::int32_t kDisplayFlagBits = 1;

void CheckFinite(const char* what, double v)
{
    if (!std::isfinite(v))
        throw CArchiveException::BadValue(what, v, QStringLiteral("is not a finite number"));
}

void CheckStep(double step)
{
    CheckWithin("integration step (ms)", step, CIntegStep::kMinStep, CIntegStep::kMaxStep);
}

// A window no view can show: its ends lie more samples from the start than a sample
// index counts.
void CheckWindowTime(const char* what, double t, double step)
{
    CheckFinite(what, t);
    if (!(std::fabs(t / step) < double(INT_MAX)))
        throw CArchiveException::BadValue(what, t,
                                          FormatC("lies more than 2147483647 steps of %g ms from the start", step));
}

// Samples of a run of the duration: round(duration / step) + 1, or -1 when that is not a
// count of a 32-bit int.
std::int64_t SamplesFor(double duration, double step)
{
    const double n = std::round(duration / step) + 1;
    if (!(step > 0) || !(n >= 1 && n <= double(INT32_MAX)))
        return -1;
    return std::int64_t(n);
}

// The sample index at a time, floor(t / step), kept within 0 .. INT_MAX.
int SampleIndexAt(double t, double step)
{
    const double k = step > 0 ? std::floor(t / step) : 0.0;
    if (!(k >= 0))
        return 0;
    return k >= double(INT_MAX) ? INT_MAX : int(k);
}

// Why a run of the duration at the step cannot record, or nothing when it can.
QString RecordingRefusal(const char* field, double duration, double step)
{
    if (!(step > 0))
        return FormatC("The simulation cannot start: the integration step is %g ms, and it must be more than 0.", step);
    if (!(duration >= 0))
        return FormatC("The simulation cannot start: the %s is %g ms, and it cannot be negative.\n\nSet a %s "
                       "of at least one integration step (%g ms).",
                       field, duration, field, step);
    if (duration < step)
        return FormatC("The simulation cannot start: the %s of %g ms is shorter than the integration step of %g ms, "
                       "so a run would record nothing.\n\nLengthen the %s or shorten the integration step.",
                       field, duration, step, field);
    if (SamplesFor(duration, step) < 0)
        return kTooManySamples;
    return {};
}

} // namespace

CScopeData::CScopeData()
{
    std::copy(std::begin(kPalette), std::end(kPalette), m_crPalette);
}

CScopeData::~CScopeData() = default;

void CScopeData::ClearAddIns()
{
    CAxonettaData::ClearAddIns();
    m_vertDatumLines.RemoveAll();
    m_horzDatumLines.RemoveAll();
}

bool CScopeData::IsTraceVisible(int) const
{
    return true;
}

int CScopeData::GetTraceAxisIndex(int trace) const
{
    if (trace < 0 || trace >= int(m_traces.size()) || !m_traces[size_t(trace)])
        return -1;
    const CVertAxis* axis = m_traces[size_t(trace)]->m_pAxis;
    for (int i = 0; i < std::min(m_nAxisCount, kAxes); ++i)
        if (&m_axes[i] == axis)
            return i;
    return -1;
}

bool CScopeData::ResetRecording()
{
    m_dRecordedEnd = 0.0;
    m_nSampleIndex = 0;
    m_nStepCount = -1;
    const std::int64_t sweep = SamplesFor(m_dSweepDuration, m_dStep);
    const std::int64_t scroll = SamplesFor(m_dMaxScrollTime, m_dStep);
    // Only the count the run uses must fit; the other is kept at the largest count.
    const bool scrolling = m_nScrollMode == 1;
    const QString refusal = scrolling ? RecordingRefusal("maximum scroll duration", m_dMaxScrollTime, m_dStep)
                                      : RecordingRefusal("sweep duration", m_dSweepDuration, m_dStep);
    if (!refusal.isEmpty()) {
        m_nSamplesPerSweep = 0;
        m_nSamplesPerScrollRun = 0;
        AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_nSamplesPerSweep = sweep < 0 ? INT32_MAX : int(sweep);
    m_nSamplesPerScrollRun = scroll < 0 ? INT32_MAX : int(scroll);
    return true;
}

bool CScopeData::HasData(int n) const
{
    const int count = std::min(n, int(m_traces.size()));
    for (int i = 0; i < count; ++i)
        if (m_traces[size_t(i)] && m_traces[size_t(i)]->HasSamples())
            return true;
    return false;
}

void CScopeData::DeleteTraces()
{
    m_traces.clear();
}

void CScopeData::AllocateTraces(int n)
{
    DeleteTraces();
    n = std::max(n, 0);
    m_traces.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        m_traces.push_back(std::make_unique<CDatTrace>());
    m_nTraceCount = n;
}

std::vector<int> CScopeData::GetVisibleTraces() const
{
    std::vector<int> visible;
    for (int i = 0; i < std::min(m_nTraceCount, int(m_traces.size())); ++i)
        if (IsTraceVisible(i))
            visible.push_back(i);
    return visible;
}

void CScopeData::CreateAxes(int n, QWidget* parent, const CAxisDescriptor* descriptors, const CRect& rect,
                            const QFont* font)
{
    m_nAxisCount = std::clamp(n, 0, kAxes);
    for (int i = 0; i < m_nAxisCount; ++i) {
        m_axes[i].Create(parent, rect, kFirstAxisId + i);
        m_axes[i].AttachAxis(descriptors[i], font);
    }
}

void CScopeData::GetAxisDataRange(int axis)
{
    if (axis < -1 || axis >= kAxes)
        return;
    CVertAxis& target = *Axis(axis);
    const int first = SampleIndexAt(m_dWindowStart, m_dStep);
    const int last = SampleIndexAt(m_dWindowEnd, m_dStep);
    const int beyond = last == INT_MAX ? INT_MAX : last + 1;
    float maximum = -FLT_MAX;
    float minimum = FLT_MAX;
    bool any = false;
    const auto widen = [&](const CDatTrace& trace) {
        if (!trace.m_bActive)
            return;
        // A trace without sweeps counts as one with an empty first sweep.
        const int held = trace.GetSweepCount() > 0 ? int(trace.GetSweep(0).size()) : 0;
        const int end = std::min(beyond, held);
        if (first >= end)
            return;
        float lo = 0;
        float hi = 0;
        trace.GetMinMax(first, end, lo, hi);
        if (lo > hi)
            return;
        any = true;
        maximum = std::max(maximum, hi);
        minimum = std::min(minimum, lo);
    };
    for (int i = 0; i < int(m_traces.size()); ++i) {
        const bool onAxis = axis == -1 ? m_traces[size_t(i)]->m_pAxis == &m_extraAxis : GetTraceAxisIndex(i) == axis;
        if (onAxis)
            widen(*m_traces[size_t(i)]);
    }
    if (axis == -1 && m_auxTrace.m_pAxis == &m_extraAxis)
        widen(m_auxTrace);
    if (!any)
        return;
    // A flat trace gets a top 1 % above it (away from it, also for negative values).
    if (std::fabs(maximum - minimum) < 1e-7f)
        maximum = maximum == 0 ? 0.01f : maximum + std::fabs(maximum) * 0.01f;
    const double top = std::fabs(target.m_dTop - maximum) >= 1e-7 ? double(maximum) : target.m_dTop;
    const double bottom = std::fabs(target.m_dBottom - minimum) >= 1e-7 ? double(minimum) : target.m_dBottom;
    target.SetRange(top, bottom);
}

std::uint64_t CScopeData::CheckMemoryEstimate()
{
    std::uint64_t held = 0;
    for (const auto& trace : m_traces)
        for (const auto& sweep : trace->m_sweeps)
            held += sweep.size();
    const std::uint64_t traces = std::uint64_t(std::max(m_nTraceCount, 0));
    const std::uint64_t estimate = m_nScrollMode != 1
                                       ? 4 * (held + std::uint64_t(std::max(m_nSamplesPerSweep, 0)) * traces)
                                       : 4 * std::uint64_t(std::max(m_nSamplesPerScrollRun, 0)) * traces;
    WarnAboutMemory(estimate);
    return estimate;
}

bool CScopeData::WarnAboutMemory(std::uint64_t bytes)
{
    if (bytes < kMemoryWarning)
        return false;
    AfxMessageBox(kMemoryWarningText, MB_OK | MB_ICONEXCLAMATION);
    return true;
}

void CScopeData::KeepScalesAsDefaults()
{
    for (int i = -1; i < kAxes; ++i) {
        CVertAxis& axis = *Axis(i);
        axis.m_dStoredTop = axis.m_dTop;
        axis.m_dStoredBottom = axis.m_dBottom;
    }
}

void CScopeData::UpdateAxisScales()
{
    for (int i = -1; i < kAxes; ++i) {
        CVertAxis& axis = *Axis(i < 0 ? -1 : i);
        // A record the file never held keeps the scale it has.
        if (axis.m_dStoredTop == axis.m_dStoredBottom)
            continue;
        axis.m_dTop = axis.m_dStoredTop;
        axis.m_dBottom = axis.m_dStoredBottom;
        axis.UpdateEdits();
        axis.RecalcPixelsPerUnit();
    }
}

void CScopeData::ShowLoadNotices()
{
    CAxonettaData::ShowLoadNotices();
    if (!m_bLegacyImageSkipped)
        return;
    m_bLegacyImageSkipped = false;
    CNotifyNoShowAgain notice(kLegacyImageText, 1, QStringLiteral("Warning"), 0);
    notice.ShowUnlessSuppressed(QStringLiteral("LegacyImageError"));
}

void CScopeData::Serialize(CArchive& ar)
{
    CAxonettaData::Serialize(ar);
    if (ar.IsStoring()) {
        ar << std::int32_t(1234) << std::int32_t(6);
        ar.WriteSwitch(m_bDisplayFlagA);
        ar << m_nTimeUnitFactor << m_dSweepDuration << m_dWindowStart << m_dWindowEnd << m_dStep;
        ar.WriteSwitch(m_bTraceIDs);
        ar.WriteSwitch(m_bAutoClear);
        ar << m_nScrollMode << m_dMaxScrollTime << m_dSpareTime;
        ar.WriteSwitch(m_bShowTraceIDs);
        for (std::int32_t flag : m_nDisplayFlags)
            ar << flag;
        ar.WriteSwitch(m_bPositionBar);
        ar.WriteSwitch(m_bHighlightLatest);
        for (COLORREF c : m_crPalette)
            ar << std::int32_t(c);
        ar << std::int32_t(m_nAxisCount);
        for (int i = 0; i < m_nAxisCount; ++i)
            m_axes[i].Serialize(ar);
        m_extraAxis.Serialize(ar);
        m_vertDatumLines.Serialize(ar);
        m_horzDatumLines.Serialize(ar);
        ar << std::int32_t(1234);
        return;
    }

    ar.ReadInt();
    if (IsOldLayout()) {
        SerializeLegacy(ar);
        return;
    }
    const int version = ar.ReadInt();
    CArchive::CheckVersion(version, 6, "CScopeData::Serialize");
    ar >> m_bDisplayFlagA >> m_nTimeUnitFactor >> m_dSweepDuration >> m_dWindowStart >> m_dWindowEnd >> m_dStep >>
        m_bTraceIDs >> m_bAutoClear >> m_nScrollMode >> m_dMaxScrollTime;
    // Times are divided by the unit and the step; the scroll mode picks a radio button.
    if (m_nTimeUnitFactor < 1)
        throw CArchiveException::BadValue("time unit factor", m_nTimeUnitFactor, QStringLiteral("must be 1 or more"));
    CheckStep(m_dStep);
    if (m_nScrollMode < 0 || m_nScrollMode > 2)
        throw CArchiveException::OutOfRange("scroll mode", m_nScrollMode, 0, 2);
    CheckWindowTimes();
    CheckSwitch("display switch", m_bDisplayFlagA);
    CheckSwitch("trace names switch", m_bTraceIDs);
    CheckSwitch("automatic clear switch", m_bAutoClear);
    if (version >= 1)
        m_dSpareTime = ReadWithin(ar, "refresh interval of the elapsed time (ms)", kMinRefresh, kMaxRefresh);
    if (version >= 2)
        ReadSwitch(ar, m_bShowTraceIDs, "trace names shown switch");
    if (version >= 3)
        for (std::int32_t& flag : m_nDisplayFlags)
            flag = ar.ReadInt() & kDisplayFlagBits;
    if (version >= 4)
        ReadSwitch(ar, m_bPositionBar, "position bar switch");
    if (version >= 5)
        ReadSwitch(ar, m_bHighlightLatest, "highlight latest trace switch");
    for (COLORREF& c : m_crPalette)
        c = COLORREF(ar.ReadInt());
    ReadAxes(ar, version);
    m_extraAxis.Serialize(ar);
    m_vertDatumLines.Serialize(ar);
    m_horzDatumLines.Serialize(ar);
    ar.ReadInt();
}

void CScopeData::ReadAxes(CArchive& ar, int version)
{
    int n = m_nAxisCount;
    if (FileVersion < 7 && GetModelInfo(ModelIndex).Has(MODEL_OLD_AXIS_RECORDS))
        n = std::max(0, m_nAxisCount - 2); // older network files hold no count
    else if (version >= 6)
        n = ar.ReadInt();
    if (n < 0 || qsizetype(n) * kMinAxisRecord > ar.BytesLeft())
        throw CArchiveException::BadCount("axis count", n);
    // Records beyond the 25 the data holds are read and let go, so that what follows
    // stays in step.
    for (int i = 0; i < n; ++i) {
        if (i < kAxes) {
            m_axes[i].Serialize(ar);
        } else {
            CVertAxis extra;
            extra.Serialize(ar);
        }
    }
}

void CScopeData::CheckWindowTimes() const
{
    CheckWindowTime("displayed window start (ms)", m_dWindowStart, m_dStep);
    CheckWindowTime("displayed window end (ms)", m_dWindowEnd, m_dStep);
    // A run records round(duration / step) + 1 samples a trace, which an int counts: so
    // long only the duration the scroll mode runs with may be (the other is not used).
    CheckFinite("sweep duration (ms)", m_dSweepDuration);
    CheckFinite("maximum scroll duration (ms)", m_dMaxScrollTime);
    // The duration the run records is one a run can start with (at least a step, or the
    // shortest window the time base takes), the other any length.
    const double longest = (double(INT32_MAX) - 2) * m_dStep;
    const double shortest = std::min(m_dStep, kShortestWindow);
    const bool scrolling = m_nScrollMode == 1;
    CheckWithin("sweep duration (ms)", m_dSweepDuration, scrolling ? 0 : shortest, scrolling ? DBL_MAX : longest);
    CheckWithin("maximum scroll duration (ms)", m_dMaxScrollTime, scrolling ? shortest : 0,
                scrolling ? longest : DBL_MAX);
}

void CScopeData::SerializeLegacy(CArchive& ar)
{
    ReadSwitch(ar, m_bDisplayFlagA, "display switch");
    m_nTimeUnitFactor = 1;
    m_dWindowStart = 0.0;
    ar >> m_dWindowEnd >> m_dStep;
    m_dSweepDuration = m_dWindowEnd;
    CheckStep(m_dStep);
    CheckWindowTimes();
    ar.ReadInt(); // a slow-down level of its own, no longer used
    m_nSlowDown = 0;
    const std::int32_t image = ar.ReadInt();
    ReadSwitch(ar, m_bTraceIDs, "trace names switch");
    for (COLORREF& c : m_crPalette)
        c = COLORREF(ar.ReadInt());
    m_annotations.Serialize(ar);
    m_vertDatumLines.Serialize(ar);
    m_horzDatumLines.Serialize(ar);
    if (image != 0) {
        // Results stored as a picture: a header block and a bitmap (its marker, its byte
        // count, its bytes), skipped; the user is told once the file is in place.
        const std::int32_t header = ar.ReadInt();
        if (header < 0)
            throw CArchiveException::BadValue("size of a stored picture's header", header,
                                              QStringLiteral("must not be negative"));
        ar.ReadBytes(header);
        std::uint16_t marker = 0;
        std::uint32_t size = 0;
        ar >> marker >> size;
        ar.ReadBytes(qsizetype(size));
        m_bLegacyImageSkipped = true;
    }
    ar.ReadInt();
}
