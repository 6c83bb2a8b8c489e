// One recorded variable of a scope model: sweeps of single-precision samples at the
// run's integration step, with the trace's name, colour, axis and drawing style. It
// draws itself three ways, each at the scales of the display of the view it is drawn in
// (scope/ScopeDisplay.h): one new sample at a time while a run goes on (on LiveDrawDC),
// whole at PixelsPerSample, and whole against per-sample times at PixelsPerMs. Pixels
// come from the trace's axis; x = 0 is the frame's left edge.
#pragma once

#include "platform/Gdi.h"
#include "platform/Object.h"
#include "scope/PixelScale.h"

#include <QString>
#include <cstdint>
#include <vector>

class CVertAxis;
struct CScopeDisplay;

class CDatTrace : public CObject {
    DECLARE_SERIAL(CDatTrace)
public:
    using Sweep = std::vector<float>;
    // Each sweep's sample times in ms, for models whose step varies.
    using SampleTimes = std::vector<std::vector<float>>;

    CDatTrace() = default;
    void Serialize(CArchive& ar) override;

    // The palette entry when one is set, else the own colour.
    COLORREF GetColour() const { return m_pColour ? *m_pColour : m_crColour; }

    // Opens a new sweep holding y and makes the trace active.
    void StartSweep(double y);
    // Appends an empty sweep with room for n samples and makes it current.
    void AddSweep(unsigned n);
    void ClearSweeps();
    // Removes sweep i; the current sweep keeps pointing at the sweep it was. An index
    // out of range does nothing.
    void DeleteSweep(int i);

    // Appends v to the current sweep and draws it on the display's LiveDrawDC at LiveDrawX:
    // at most two segments, none when the pixel did not change. Without a current sweep
    // nothing is recorded.
    void AddPointAndDraw(double v, const CScopeDisplay& display);
    // The same on a given DC at pixel column x, and only while the trace is active.
    void AddPointAndDrawOn(CDC& dc, int x, double v);
    // Draws the newest sample of an active trace's current sweep at pixel column x, from
    // the point drawn last: for a step that recorded the sample without drawing it.
    void DrawNewest(CDC& dc, int x);
    // The same for sample v of the current sweep, its row at scale (PixelScale taken once
    // for a batch of steps recorded together).
    void DrawSample(CDC& dc, int x, float v, const CPixelScale& scale)
    {
        LineToRow(dc, x, scale.ToPixel(v), m_crColour != 0);
    }
    // The pen DrawSample draws with.
    const CPen& LivePen(const CDC& dc) const { return m_crColour != 0 ? m_thinPen : dc.GetCurrentPen(); }
    // Where the segment drawn last ends, on the live drawing.
    CPoint LastPoint() const { return CPoint(m_nLastX, m_nLastY); }
    // DrawSample's segments to row y at column x, in a batch of lines of dc begun inside
    // its clip (CDC::BeginLinesInside) with the pen's pixel.
    void DrawRowInside(CDC& dc, std::uint32_t pixel, int x, int y)
    {
        SegmentsToRow(x, y, [&dc, pixel](int x0, int y0, int x1, int y1) { dc.LineInside(pixel, x0, y0, x1, y1); });
    }
    // The scale of the trace's axis; every value at row 0 without one.
    CPixelScale PixelScale() const;
    // The sweep new samples go to; null without one.
    Sweep* CurrentSweep()
    {
        return m_nCurrentSweep >= 0 && m_nCurrentSweep < GetSweepCount() ? &m_sweeps[size_t(m_nCurrentSweep)] : nullptr;
    }
    // Appends v to the current sweep, drawing nothing; nothing without one.
    void AddPoint(double v)
    {
        if (Sweep* sweep = CurrentSweep())
            sweep->push_back(float(v));
    }

    // All sweeps from sample start up to end (exclusive); selected is a sweep drawn last
    // and wider, the others grey, or -1.
    void Draw(CDC& dc, const CScopeDisplay& display, int start, int end, int selected);
    void DrawSweep(int sweep, CDC& dc, const CScopeDisplay& display, int start, int end, const CRect& marker);
    // All sweeps against their times, from startTime to endTime.
    void DrawScaled(CDC& dc, const CScopeDisplay& display, const SampleTimes& times, double endTime, int selected,
                    double startTime);
    void DrawSweepScaled(int sweep, CDC& dc, const CScopeDisplay& display, const SampleTimes& times, double startTime,
                         double endTime);

    // Whether an active trace has sample k of some sweep within 3 pixels of y.
    bool HitTest(int k, int y) const;
    // Over every sweep, samples from start up to min(end, length); (0, 1) without sweeps,
    // (FLT_MAX, -FLT_MAX) when no sweep has a sample in the range.
    void GetMinMax(int start, int end, float& minimum, float& maximum) const;

    // The pixel column, from the frame's left edge, of the kth sample after the first
    // sample drawn: live drawing puts samples where a whole drawing does.
    static int SampleColumn(int k, double pixelsPerSample);

    int GetSweepCount() const { return int(m_sweeps.size()); }
    const Sweep& GetSweep(int i) const { return m_sweeps[size_t(i)]; }
    bool HasSamples() const;

    QString m_strName;
    COLORREF m_crColour = 0;
    std::vector<Sweep> m_sweeps;
    const COLORREF* m_pColour = nullptr; // a palette entry of the scope data; not owned
    int m_nLastX = 0;
    int m_nLastY = 0;
    std::int32_t m_bStepStyle = 0;
    CPen m_thinPen = CPen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen m_widePen = CPen(PS_NULL, 2, RGB(0, 0, 0));
    std::int32_t m_bActive = 0;
    int m_bMarkers = 0;
    int m_nCurrentSweep = -1;
    CVertAxis* m_pAxis = nullptr; // not owned

    static constexpr unsigned kSweepReserve = 1000;

private:
    int Pixel(float v) const;
    // The segment (two with step style) from the point drawn last to the newest sample v
    // at column x; none when the pixel did not change. ownPen: in the trace's colour.
    void LineToNewest(CDC& dc, int x, float v, bool ownPen) { LineToRow(dc, x, Pixel(v), ownPen); }
    void LineToRow(CDC& dc, int x, int y, bool ownPen)
    {
        SegmentsToRow(x, y, [&dc, this, ownPen](int x0, int y0, int x1, int y1) {
            dc.Line(ownPen ? m_thinPen : dc.GetCurrentPen(), x0, y0, x1, y1);
        });
    }
    // The segment (two with step style) from the point drawn last to (x, y), each drawn
    // by line(x0, y0, x1, y1); none when the pixel did not change.
    template <class DrawLine> void SegmentsToRow(int x, int y, DrawLine line)
    {
        if (x == m_nLastX && y == m_nLastY)
            return;
        if (m_bStepStyle)
            line(m_nLastX, m_nLastY, x, m_nLastY);
        line(m_bStepStyle ? x : m_nLastX, m_nLastY, x, y);
        m_nLastX = x;
        m_nLastY = y;
    }
    // A loaded sweep holds only finite samples: throws naming the first other one.
    void CheckSamplesFinite(const Sweep& s, int sweep) const;
};
