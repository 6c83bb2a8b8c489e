/*
 * Stores a trace as sweeps of float samples, draws them and reads and writes them in an archive.
 * StartSweep or AddSweep opens a sweep and makes it the current one; the add calls then append to
 * it and can draw the newest piece live. Draw places samples by index and DrawScaled by their
 * times; both get rows from the trace's axis and send the points through a Plotter.
 * m_nCurrentSweep has to stay in step with m_sweeps, so adding, deleting and clearing sweeps each
 * update it.
 */
#include "scope/DatTrace.h"

#include "modelbase/ArchiveState.h"
#include "platform/Archive.h"
#include "platform/ArchiveChecks.h"
#include "scope/ScopeDisplay.h"
#include "scope/VertAxis.h"

#include <QtEndian>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

IMPLEMENT_SERIAL(CDatTrace, CObject, 1)

namespace {

constexpr double kFarColumn = 1 << 24;
constexpr COLORREF kGrey = RGB(196, 196, 196);

// Draws a run of points as one line: a point on the pixel drawn last is left out; with
// step style the line goes across before it goes up or down; with markers each point
// gets a 6 x 6 circle.
class Plotter {
public:
    Plotter(CDC& dc, bool step, bool markers) : m_dc(dc), m_step(step), m_markers(markers) {}

    void Start(CPoint p)
    {
        m_dc.MoveTo(p);
        m_prev = p;
        Mark(p);
    }
    void To(CPoint p)
    {
        if (p == m_prev)
            return;
        // From (2, 10) to (5, 4) this goes across to (5, 10), and the next call goes on to (5, 4).
        if (m_step)
            m_dc.LineTo(p.x, m_prev.y);
        m_dc.LineTo(p);
        m_prev = p;
        Mark(p);
    }

private:
    void Mark(CPoint p)
    {
        if (m_markers)
            m_dc.Ellipse(CRect(p.x - 3, p.y - 3, p.x + 3, p.y + 3));
    }

    CDC& m_dc;
    bool m_step;
    bool m_markers;
    CPoint m_prev;
};

int RoundColumn(double t)
{
    // Written as a negated test so that a value that is not a number is caught too; it goes to the
    // far right. Converting it, or a value beyond the range of int, would be undefined.
    if (!(std::fabs(t) < kFarColumn))
        return t < 0 ? -int(kFarColumn) : int(kFarColumn);
    // Halves away from zero, as std::round, without its library call (a live batch takes a
    // column per sample): the truncation and the rest are exact this near zero.
    const int whole = int(t);
    const double rest = t - whole;
    // For t = -2.5, whole is -2 and rest is -0.5, which gives -3; for 2.4 the rest is about 0.4
    // and the result stays 2.
    return rest >= 0.5 ? whole + 1 : rest <= -0.5 ? whole - 1 : whole;
}

// The x pixel of sample k of a drawing that starts at sample start.
int ColumnOf(int k, int start, double pixelsPerSample)
{
    return RoundColumn(double(k - start) * pixelsPerSample);
}

// The first sample after k (up to n) that falls in a column beyond x.
int ColumnEnd(int k, int x, int start, int n, double pixelsPerSample)
{
    // Without a positive scale no later sample lies further right, so all the rest belongs to this
    // column. The test also keeps zero out of the division.
    if (!(pixelsPerSample > 0))
        return n;
    // Column x + 1 begins at position x + 0.5. With 0.25 pixels per sample and x = 3, 3.5 / 0.25
    // gives 14 steps, and 14 steps are 3.5 pixels, which rounds to column 4.
    const double steps = std::ceil((x + 0.5) / pixelsPerSample);
    int guess = steps < double(n) ? std::clamp(start + int(steps), k + 1, n) : n;
    // The division may round differently from ColumnOf, so the guess is moved back and then
    // forward until ColumnOf agrees. The result is at least k + 1, which keeps the loop in
    // DrawSweep moving.
    while (guess > k + 1 && ColumnOf(guess - 1, start, pixelsPerSample) > x)
        --guess;
    while (guess < n && ColumnOf(guess, start, pixelsPerSample) <= x)
        ++guess;
    return guess;
}

// With nan set, lo and hi can't be relied on, since comparisons with such a sample are false;
// DrawSweep then leaves them unused.
struct Extremes {
    float lo;
    float hi;
    bool nan; // a sample is not a number
};

// The lowest and highest of n samples (n at least 1), four at a time.
Extremes ExtremesOf(const float* s, int n)
{
    using F4 = float __attribute__((vector_size(16)));
    using I4 = int __attribute__((vector_size(16)));
    Extremes e{s[0], s[0], s[0] != s[0]};
    int i = 1;
    // Whole groups of four go through the lanes and the last loop takes the rest: with n = 11,
    // samples 0 to 7 are handled here and 8 to 10 there.
    if (n >= 8) {
        F4 lo;
        // Copying the bytes allows s to start at any sample, without the 16-byte alignment that a
        // direct vector load would need.
        std::memcpy(&lo, s, sizeof lo);
        F4 hi = lo;
        I4 nan = lo != lo;
        for (i = 4; i + 4 <= n; i += 4) {
            F4 v;
            std::memcpy(&v, s + i, sizeof v);
            lo = v < lo ? v : lo;
            hi = v > hi ? v : hi;
            nan |= v != v;
        }
        for (int lane = 0; lane < 4; ++lane) {
            e.lo = std::min(e.lo, lo[lane]);
            e.hi = std::max(e.hi, hi[lane]);
            e.nan |= nan[lane] != 0;
        }
    }
    for (; i < n; ++i) {
        e.lo = std::min(e.lo, s[i]);
        e.hi = std::max(e.hi, s[i]);
        e.nan |= s[i] != s[i];
    }
    return e;
}

// The value at a given time on the straight line through samples a and b: 10 at time 1 and 20 at
// time 2 give 15 at 1.5. Equal times give sample b instead of a division by zero.
float Interpolate(const std::vector<float>& s, const std::vector<float>& t, size_t a, size_t b, double at)
{
    const double span = double(t[b]) - t[a];
    if (span == 0)
        return s[b];
    return float(s[a] + (double(s[b]) - s[a]) * (at - t[a]) / span);
}

} // namespace

// Without an axis every value falls on row 0.
int CDatTrace::Pixel(float v) const
{
    return m_pAxis ? m_pAxis->ValueToPixel(v) : 0;
}

CPixelScale CDatTrace::PixelScale() const
{
    return m_pAxis ? m_pAxis->PixelScale() : CPixelScale{};
}

// Sweeps that were opened but hold no sample yet don't count.
bool CDatTrace::HasSamples() const
{
    return std::any_of(m_sweeps.begin(), m_sweeps.end(), [](const Sweep& s) { return !s.empty(); });
}

int CDatTrace::SampleColumn(int k, double pixelsPerSample)
{
    return ColumnOf(k, 0, pixelsPerSample);
}

void CDatTrace::StartSweep(double y)
{
    m_bActive = 1;
    const COLORREF colour = GetColour();
    m_thinPen = CPen(PS_SOLID, 1, colour);
    if (m_bStepStyle)
        m_widePen = CPen(PS_SOLID, 2, colour);
    AddSweep(kSweepReserve);
    // The last drawn position begins at the left edge, on the row of the first sample, because y
    // is stored as sample 0 without a line being drawn.
    m_nLastX = 0;
    m_nLastY = Pixel(float(y));
    m_sweeps.back().push_back(float(y));
}

void CDatTrace::AddSweep(unsigned n)
{
    m_sweeps.emplace_back();
    // Only memory is set aside; the sweep stays empty until samples are appended.
    m_sweeps.back().reserve(n);
    m_nCurrentSweep = int(m_sweeps.size()) - 1;
}

void CDatTrace::ClearSweeps()
{
    m_sweeps.clear();
    m_sweeps.shrink_to_fit();
    m_nCurrentSweep = -1;
}

void CDatTrace::DeleteSweep(int i)
{
    if (i < 0 || i >= GetSweepCount())
        return;
    m_sweeps.erase(m_sweeps.begin() + i);
    // Later sweeps move down by one, so a current index of 3 becomes 2 when sweep 1 goes. Deleting
    // the current sweep makes the one before it current, or none (-1) if it was sweep 0.
    if (i <= m_nCurrentSweep)
        --m_nCurrentSweep;
}

void CDatTrace::AddPointAndDraw(double v, const CScopeDisplay& display)
{
    Sweep* sweep = CurrentSweep();
    if (!sweep)
        return;
    // The sample is kept even when there is no live context to draw on.
    sweep->push_back(float(v));
    if (display.LiveDrawDC)
        LineToNewest(*display.LiveDrawDC, display.LiveDrawX, float(v), true);
}

void CDatTrace::AddPointAndDrawOn(CDC& dc, int x, double v)
{
    if (!m_bActive || m_nCurrentSweep < 0 || m_nCurrentSweep >= GetSweepCount())
        return;
    m_sweeps[size_t(m_nCurrentSweep)].push_back(float(v));
    LineToNewest(dc, x, float(v), m_crColour != 0);
}

// Draws the sample stored last without adding one, whereas AddPointAndDrawOn does both.
void CDatTrace::DrawNewest(CDC& dc, int x)
{
    if (!m_bActive || m_nCurrentSweep < 0 || m_nCurrentSweep >= GetSweepCount())
        return;
    const Sweep& sweep = m_sweeps[size_t(m_nCurrentSweep)];
    if (!sweep.empty())
        LineToNewest(dc, x, sweep.back(), m_crColour != 0);
}

void CDatTrace::Draw(CDC& dc, const CScopeDisplay& display, int start, int end, int selected)
{
    if (m_sweeps.empty())
        return;
    start = std::max(start, 0);
    // DrawSweep only asks whether this rectangle is empty; the circle's size is set in Plotter.
    const CRect marker = m_bMarkers ? CRect(-3, -3, 3, 3) : CRect();
    const CBrush oldBrush = m_bMarkers ? dc.SelectObject(CBrush(RGB(255, 0, 0))) : dc.GetCurrentBrush();
    const COLORREF colour = GetColour();
    const CPen thin(PS_SOLID, 1, colour);
    const CPen grey(PS_SOLID, 1, kGrey);
    const CPen wide(PS_SOLID, 2, colour);
    // With -1 all sweeps are drawn thin in the trace's colour. Any other value turns the
    // unselected ones grey.
    const CPen oldPen = dc.SelectObject(selected == -1 ? thin : grey);
    for (int s = 0; s < GetSweepCount(); ++s) {
        if (s != selected && int(m_sweeps[size_t(s)].size()) > start)
            DrawSweep(s, dc, display, start, end, marker);
    }
    // The selected sweep comes last so that it lies on top of the grey ones.
    if (selected >= 0 && selected < GetSweepCount()) {
        dc.SelectObject(wide);
        DrawSweep(selected, dc, display, start, end, marker);
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

// Many samples share a pixel column when the window is long. Within one column the
// lines from sample to sample cover the rows from the lowest to the highest sample, so
// the first sample, the lowest, the highest and the last draw the same pixels as all of
// them; the last column is drawn sample by sample, where the line's left-out end pixel
// is not covered by a following line.
void CDatTrace::DrawSweep(int sweep, CDC& dc, const CScopeDisplay& display, int start, int end, const CRect& marker)
{
    if (sweep < 0 || sweep >= GetSweepCount())
        return;
    const Sweep& samples = m_sweeps[size_t(sweep)];
    const float* s = samples.data();
    const int n = std::min(end, int(samples.size()));
    start = std::max(start, 0);
    if (start >= int(samples.size()))
        return;
    Plotter plot(dc, m_bStepStyle != 0, !marker.IsRectEmpty());
    plot.Start(CPoint(0, Pixel(s[start])));
    const double pps = display.PixelsPerSample;
    // Markers need every sample, and at one pixel or more per sample there is nothing to merge.
    const bool decimate = marker.IsRectEmpty() && pps < 1.0;
    int k = start + 1;
    while (k < n) {
        const int x = ColumnOf(k, start, pps);
        const int next = decimate ? ColumnEnd(k, x, start, n, pps) : k + 1;
        // The short form below draws four points itself, so a column of four samples or fewer
        // gains nothing from it.
        if (next == n || next - k <= 4) {
            for (; k < next; ++k)
                plot.To(CPoint(x, Pixel(s[k])));
            continue;
        }
        const Extremes e = ExtremesOf(s + k, next - k);
        // The row of such a sample can't be told from the extremes, so the column is drawn in
        // full.
        if (e.nan) {
            for (; k < next; ++k)
                plot.To(CPoint(x, Pixel(s[k])));
            continue;
        }
        // Samples 3, 7, 1, 5, 4 in one column are drawn as 3, 1, 7, 4. Starting at the first and
        // ending at the last keeps the lines to the neighbouring columns unchanged.
        plot.To(CPoint(x, Pixel(s[k])));
        plot.To(CPoint(x, Pixel(e.lo)));
        plot.To(CPoint(x, Pixel(e.hi)));
        plot.To(CPoint(x, Pixel(s[next - 1])));
        k = next;
    }
}

void CDatTrace::DrawScaled(CDC& dc, const CScopeDisplay& display, const SampleTimes& times, double endTime,
                           int selected, double startTime)
{
    if (!m_bActive || m_sweeps.empty())
        return;
    const COLORREF colour = GetColour();
    const CPen oldPen = dc.SelectObject(selected == -1 ? CPen(PS_SOLID, 1, colour) : CPen(PS_SOLID, 1, kGrey));
    // A sweep needs its own list of times, at the same index, that reaches past startTime;
    // otherwise nothing of it lies in the window.
    const auto drawable = [&](int s) {
        return s < int(times.size()) && !m_sweeps[size_t(s)].empty() && !times[size_t(s)].empty() &&
               times[size_t(s)].back() > startTime;
    };
    for (int s = 0; s < GetSweepCount(); ++s)
        if (s != selected && drawable(s))
            DrawSweepScaled(s, dc, display, times, startTime, endTime);
    if (selected >= 0 && selected < GetSweepCount() && drawable(selected)) {
        dc.SelectObject(CPen(PS_SOLID, 2, colour));
        DrawSweepScaled(selected, dc, display, times, startTime, endTime);
    }
    dc.SelectObject(oldPen);
}

void CDatTrace::DrawSweepScaled(int sweep, CDC& dc, const CScopeDisplay& display, const SampleTimes& times,
                                double startTime, double endTime)
{
    if (sweep < 0 || sweep >= GetSweepCount() || sweep >= int(times.size()))
        return;
    const Sweep& s = m_sweeps[size_t(sweep)];
    const std::vector<float>& t = times[size_t(sweep)];
    const size_t n = std::min(s.size(), t.size());
    // Starts at 1 so that sample j - 1 exists for the interpolation. With times 0, 1, 2, 3 and
    // startTime 1.5, j stops at 2 and the line begins halfway between samples 1 and 2.
    size_t j = 1;
    while (j < n && t[j] < startTime)
        ++j;
    if (j >= n)
        return;
    const auto column = [&](double time) { return RoundColumn((time - startTime) * display.PixelsPerMs); };
    Plotter plot(dc, m_bStepStyle != 0, false);
    plot.Start(CPoint(0, Pixel(Interpolate(s, t, j - 1, j, startTime))));
    for (size_t k = j; k < n; ++k) {
        // The first sample past the window is replaced by the interpolated point at endTime, so
        // the line ends exactly at the window's edge.
        if (t[k] > endTime) {
            plot.To(CPoint(column(endTime), Pixel(Interpolate(s, t, k - 1, k, endTime))));
            break;
        }
        plot.To(CPoint(column(t[k]), Pixel(s[k])));
        // A sample practically at endTime already closes the line; going on would add a second
        // point at the same column.
        if (std::fabs(t[k] - endTime) < 1e-7)
            break;
    }
}

bool CDatTrace::HitTest(int k, int y) const
{
    if (!m_bActive || k < 0)
        return false;
    // Any sweep counts, with a tolerance of two rows above or below y.
    for (const Sweep& s : m_sweeps)
        if (int(s.size()) > k && std::abs(Pixel(s[size_t(k)]) - y) < 3)
            return true;
    return false;
}

void CDatTrace::GetMinMax(int start, int end, float& minimum, float& maximum) const
{
    if (m_sweeps.empty()) {
        minimum = 0.0f;
        maximum = 1.0f;
        return;
    }
    // If no sweep has a sample in the range, these start values are returned, with minimum above
    // maximum.
    minimum = FLT_MAX;
    maximum = -FLT_MAX;
    start = std::max(start, 0);
    for (const Sweep& s : m_sweeps) {
        const int n = std::min(end, int(s.size()));
        for (int k = start; k < n; ++k) {
            minimum = std::min(minimum, s[size_t(k)]);
            maximum = std::max(maximum, s[size_t(k)]);
        }
    }
}

// The order of the fields is the file format: version 0, colour, two switches, name, sweep count,
// then each sweep's sample count and little-endian floats. Storing and loading must change
// together.
void CDatTrace::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << std::int32_t(0) << std::int32_t(m_crColour);
        ar.WriteSwitch(m_bStepStyle);
        ar.WriteSwitch(m_bActive);
        ar << m_strName;
        ar << std::int32_t(m_sweeps.size());
        for (const Sweep& s : m_sweeps) {
            ar << std::int32_t(s.size());
            if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
                ar.Write(s.data(), qsizetype(s.size() * sizeof(float)));
            } else {
                for (float v : s)
                    ar << v;
            }
        }
        return;
    }
    // Done before the layout test, so a trace of the old layout comes out without sweeps.
    ClearSweeps();
    if (IsOldLayout())
        return;
    CArchive::CheckVersion(ar.ReadInt(), 0, "CDatTrace::Serialize");
    m_crColour = COLORREF(ar.ReadInt());
    ReadSwitch(ar, m_bStepStyle, "trace step style switch");
    ReadSwitch(ar, m_bActive, "trace active switch");
    ar >> m_strName;
    // Each sweep takes at least its count; each sample four bytes.
    const std::int32_t sweeps = ar.ReadInt();
    // Checked before reserving, so that a damaged count can't request a huge block: with 10 bytes
    // left, at most 2 sweeps pass. The product is taken in qsizetype because it could overflow 32
    // bits.
    if (sweeps < 0 || qsizetype(sweeps) * 4 > ar.BytesLeft())
        throw CArchiveException::BadCount("sweep count of a trace", sweeps);
    m_sweeps.reserve(size_t(sweeps));
    for (std::int32_t i = 0; i < sweeps; ++i) {
        const std::int32_t n = ar.ReadInt();
        if (n < 0 || qsizetype(n) * 4 > ar.BytesLeft())
            throw CArchiveException::BadCount("sample count of a sweep", n);
        AddSweep(unsigned(n));
        Sweep& s = m_sweeps.back();
        s.resize(size_t(n));
        ar.Read(s.data(), qsizetype(n) * 4);
        // The samples were read as raw bytes, so a big-endian machine swaps them in place before
        // they are checked.
        if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
            qFromLittleEndian<float>(s.data(), n, s.data());
        CheckSamplesFinite(s, i);
    }
}

void CDatTrace::CheckSamplesFinite(const Sweep& s, int sweep) const
{
    // Finds the first bad sample. The message counts from one, so index 0 of sweep index 2 is
    // reported as sample 1 of sweep 3.
    const auto bad = std::find_if(s.begin(), s.end(), [](float v) { return !std::isfinite(v); });
    if (bad == s.end())
        return;
    const QString what = std::isnan(*bad) ? QStringLiteral("not a number") : QStringLiteral("infinite");
    throw CArchiveException(CArchiveException::badValue,
                            QStringLiteral("The trace \"%1\" holds a sample that is %2 (sample %3 of sweep %4).")
                                .arg(m_strName, what)
                                .arg(bad - s.begin() + 1)
                                .arg(sweep + 1));
}
