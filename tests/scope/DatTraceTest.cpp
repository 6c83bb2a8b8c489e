// A recorded trace: its archive, sweeps, ranges, hit-test and its three ways of drawing.
#include "ScopeTestSupport.h"

#include "scope/DatTrace.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <cfloat>
#include <cmath>
#include <random>

using namespace scopetest;

namespace {

// Colour red, step style on, active, named "V"; sweeps [1.0, -2.5] and [0.5].
const char* const kTraceHex = "00 00 00 00"       // version 0
                              "FF 00 00 00"       // own colour RGB(255, 0, 0)
                              "01 00 00 00"       // step style
                              "01 00 00 00"       // active
                              "FF FE FF 01 56 00" // "V"
                              "02 00 00 00"       // two sweeps
                              "02 00 00 00  00 00 80 3F  00 00 20 C0"
                              "01 00 00 00  00 00 00 3F";

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGrey = RGB(196, 196, 196);

class DatTraceTest : public ScopeTest {
protected:
    // Values 0 .. 100 over rows 110 .. 10: value v on row 110 - v.
    DatTraceTest()
    {
        SetScale(axis, 0.0, 100.0, 120);
        trace.m_pAxis = &axis;
        trace.m_crColour = kRed;
    }
    void AddSweep(std::vector<float> samples)
    {
        trace.AddSweep(unsigned(samples.size()));
        trace.m_sweeps.back() = std::move(samples);
    }

    CVertAxis axis;
    CDatTrace trace;
    CScopeDisplay display; // what the view the trace is drawn in would hand it
};

TEST_F(DatTraceTest, ArchiveReadsAndWritesTheSweeps)
{
    CDatTrace read;
    read.AddSweep(3); // what the trace held before goes
    CArchive in(Hex(kTraceHex));
    read.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(read.m_crColour, kRed);
    EXPECT_EQ(read.m_bStepStyle, 1);
    EXPECT_EQ(read.m_bActive, 1);
    EXPECT_EQ(read.m_strName, QStringLiteral("V"));
    ASSERT_EQ(read.GetSweepCount(), 2);
    EXPECT_EQ(read.GetSweep(0), (std::vector<float>{1.0f, -2.5f}));
    EXPECT_EQ(read.GetSweep(1), (std::vector<float>{0.5f}));

    CArchive out;
    read.Serialize(out);
    EXPECT_EQ(ToHex(out.Buffer()), ToHex(Hex(kTraceHex)));
}

TEST_F(DatTraceTest, ArchiveRefusesBadCountsAndNewerVersions)
{
    const struct {
        const char* name;
        QByteArray bytes;
        CArchiveException::Cause cause;
    } cases[] = {
        {"version 1", Hex("01 00 00 00"), CArchiveException::tooNewVersion},
        {"negative sweep count", Hex("00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00  FF FE FF 00  FF FF FF FF"),
         CArchiveException::badValue},
        {"more sweeps than bytes", Hex("00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00  FF FE FF 00  00 00 00 10"),
         CArchiveException::badValue},
        {"more samples than bytes",
         Hex("00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00  FF FE FF 00  01 00 00 00  03 00 00 00  00 00 80 3F"),
         CArchiveException::badValue},
        {"negative sample count",
         Hex("00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00  FF FE FF 00  01 00 00 00  FF FF FF FF"),
         CArchiveException::badValue},
    };
    for (const auto& c : cases) {
        CDatTrace read;
        CArchive in(c.bytes);
        EXPECT_EQ(CauseOf([&] { read.Serialize(in); }), c.cause) << c.name;
    }

    // Older files hold no trace: reading only empties it.
    FileVersion = 1;
    CDatTrace old;
    old.AddSweep(2);
    CArchive empty{QByteArray()};
    old.Serialize(empty);
    EXPECT_EQ(old.GetSweepCount(), 0);
    EXPECT_EQ(old.m_nCurrentSweep, -1);
}

// A switch is 0 or 1: another value refuses the trace, naming the switch and the value.
TEST_F(DatTraceTest, ArchiveRefusesASwitchOtherThanZeroOrOne)
{
    const struct {
        const char* styleAndActive;
        const char* message;
    } cases[] = {
        {"02 00 00 00  01 00 00 00",
         "The file holds 2 for the trace step style switch, which must lie between 0 and 1."},
        {"00 00 F8 7F  00 00 00 00",
         "The file holds 2146959360 for the trace step style switch, which must lie between 0 and 1."},
        {"01 00 00 00  FF FF FF FF", "The file holds -1 for the trace active switch, which must lie between 0 and 1."},
        {"00 00 00 00  02 00 00 00", "The file holds 2 for the trace active switch, which must lie between 0 and 1."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        CDatTrace read;
        CArchive in(Hex("00 00 00 00  FF 00 00 00") + Hex(c.styleAndActive) + Hex("FF FE FF 00  00 00 00 00"));
        try {
            read.Serialize(in);
            ADD_FAILURE() << "read";
        } catch (const CArchiveException& e) {
            EXPECT_TRUE(e.UserMessage().startsWith(QString::fromUtf8(c.message))) << e.UserMessage().toStdString();
        }
    }
}

// Found by fuzzing: stored samples that are not numbers or infinite were read and painted.
TEST_F(DatTraceTest, ArchiveRefusesSamplesThatAreNotFiniteNumbers)
{
    // Trace "V", two sweeps: [1.0] and [0.5, bad].
    const QByteArray head = Hex("00 00 00 00  FF 00 00 00  01 00 00 00  01 00 00 00  FF FE FF 01 56 00"
                                "02 00 00 00  01 00 00 00  00 00 80 3F  02 00 00 00  00 00 00 3F");
    const struct {
        const char* bad;
        const char* message;
    } cases[] = {
        {"00 00 C0 7F", "The trace \"V\" holds a sample that is not a number (sample 2 of sweep 2)."},
        {"00 00 C0 FF", "The trace \"V\" holds a sample that is not a number (sample 2 of sweep 2)."},
        {"00 00 80 7F", "The trace \"V\" holds a sample that is infinite (sample 2 of sweep 2)."},
        {"00 00 80 FF", "The trace \"V\" holds a sample that is infinite (sample 2 of sweep 2)."},
    };
    for (const auto& c : cases) {
        CDatTrace read;
        CArchive in(head + Hex(c.bad));
        try {
            read.Serialize(in);
            ADD_FAILURE() << c.bad << " was read";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badValue) << c.bad;
            EXPECT_EQ(e.UserMessage(), QString::fromUtf8(c.message)) << c.bad;
        }
    }
    // The largest float is a number like any other.
    CDatTrace read;
    CArchive in(head + Hex("FF FF 7F 7F"));
    read.Serialize(in);
    EXPECT_EQ(read.GetSweep(1).back(), FLT_MAX);
}

TEST_F(DatTraceTest, MinMaxOverTheSweepsInRange)
{
    float lo = 0;
    float hi = 0;
    trace.GetMinMax(0, 10, lo, hi);
    EXPECT_EQ(lo, 0.0f);
    EXPECT_EQ(hi, 1.0f);

    AddSweep({5, 1, 9, -4});
    AddSweep({3, 7});
    AddSweep({});
    const struct {
        int start, end;
        float lo, hi;
    } cases[] = {
        {0, 4, -4, 9},
        {0, 2, 1, 7},
        {1, 3, 1, 9},    // sample 1 of both, sample 2 of the first
        {2, 100, -4, 9}, // the end is limited by each sweep's length
        {-5, 1, 3, 5},   // a start before 0 starts at 0
        {4, 10, FLT_MAX, -FLT_MAX},
    };
    for (const auto& c : cases) {
        trace.GetMinMax(c.start, c.end, lo, hi);
        EXPECT_EQ(lo, c.lo) << c.start << ".." << c.end;
        EXPECT_EQ(hi, c.hi) << c.start << ".." << c.end;
    }
}

TEST_F(DatTraceTest, HitTestWithinLessThanThreePixels)
{
    AddSweep({10, 50});
    trace.m_bActive = 1;
    // Sample 1 (50) lies on row 60.
    const struct {
        int k, y;
        bool hit;
    } cases[] = {{1, 60, true},  {1, 62, true},  {1, 58, true},  {1, 63, false},
                 {1, 57, false}, {0, 100, true}, {2, 60, false}, {-1, 60, false}};
    for (const auto& c : cases)
        EXPECT_EQ(trace.HitTest(c.k, c.y), c.hit) << c.k << "," << c.y;
    trace.m_bActive = 0;
    EXPECT_FALSE(trace.HitTest(1, 60));
}

TEST_F(DatTraceTest, DeleteSweepKeepsTheCurrentSweep)
{
    const struct {
        int current, deleted;
        int currentAfter;
        std::vector<float> firsts; // first samples of the sweeps left
    } cases[] = {
        {2, 2, 1, {0, 1}},    // the last one: the index goes one lower
        {2, 0, 1, {1, 2}},    // an earlier one: the current moves down with it
        {0, 2, 0, {0, 1}},    // a later one: unchanged
        {2, 3, 2, {0, 1, 2}}, // out of range: nothing
        {2, -1, 2, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        CDatTrace t;
        for (float v : {0.0f, 1.0f, 2.0f}) {
            t.AddSweep(1);
            t.m_sweeps.back().push_back(v);
        }
        t.m_nCurrentSweep = c.current;
        t.DeleteSweep(c.deleted);
        EXPECT_EQ(t.m_nCurrentSweep, c.currentAfter) << c.deleted;
        std::vector<float> firsts;
        for (const auto& s : t.m_sweeps)
            firsts.push_back(s.front());
        EXPECT_EQ(firsts, c.firsts) << c.deleted;
    }
}

TEST_F(DatTraceTest, StartSweepOpensAReservedSweepInThePaletteColour)
{
    const COLORREF palette = RGB(0, 128, 0);
    trace.m_pColour = &palette;
    trace.StartSweep(25.0);
    EXPECT_EQ(trace.m_bActive, 1);
    EXPECT_EQ(trace.m_nCurrentSweep, 0);
    EXPECT_EQ(trace.GetSweep(0), std::vector<float>{25.0f});
    EXPECT_GE(trace.GetSweep(0).capacity(), 1000u);
    EXPECT_EQ(trace.m_thinPen, CPen(PS_SOLID, 1, palette));
    EXPECT_EQ(trace.m_nLastX, 0);
    EXPECT_EQ(trace.m_nLastY, 85);
}

TEST_F(DatTraceTest, LiveDrawingAppendsAndDrawsOnlyNewPixels)
{
    QImage image = WhiteImage(50, 120);
    CDC dc(image);
    trace.StartSweep(50.0); // row 60
    display.LiveDrawDC = &dc;
    display.LiveDrawX = 3;
    trace.AddPointAndDraw(40.0, display);               // row 70
    EXPECT_EQ(dc.TakeDirtyRect(), CRect(0, 60, 4, 70)); // the steep line reaches x = 3 above its end
    EXPECT_EQ(At(image, 0, 60), kRed);
    EXPECT_EQ(At(image, 3, 70), RGB(255, 255, 255)); // the line's end is left out
    EXPECT_EQ(trace.m_nLastX, 3);
    EXPECT_EQ(trace.m_nLastY, 70);

    // Same x, a value on the same row: appended, nothing drawn.
    trace.AddPointAndDraw(40.3, display);
    EXPECT_TRUE(dc.TakeDirtyRect().IsRectEmpty());
    EXPECT_EQ(trace.GetSweep(0).size(), 3u);

    // Step style goes across, then down.
    trace.m_bStepStyle = 1;
    display.LiveDrawX = 6;
    trace.AddPointAndDraw(30.0, display); // row 80
    EXPECT_EQ(At(image, 4, 70), kRed);
    EXPECT_EQ(At(image, 6, 75), kRed);
    EXPECT_EQ(At(image, 5, 75), RGB(255, 255, 255));

    // Without a live DC the sample is only recorded; without a sweep nothing happens.
    display.LiveDrawDC = nullptr;
    trace.AddPointAndDraw(1.0, display);
    EXPECT_EQ(trace.GetSweep(0).size(), 5u);
    CDatTrace empty;
    empty.AddPointAndDraw(1.0, display);
    EXPECT_EQ(empty.GetSweepCount(), 0);
}

TEST_F(DatTraceTest, AppendingStaysWithinTheReservedSweep)
{
    trace.StartSweep(0.0);
    const float* storage = trace.GetSweep(0).data();
    for (int i = 1; i < int(CDatTrace::kSweepReserve); ++i)
        trace.AddPointAndDraw(double(i % 100), display);
    EXPECT_EQ(trace.GetSweep(0).data(), storage);
}

// A surface that only counts what is drawn on it: each line segment is one drawLines
// or drawPoints call of one item (a segment one pixel long is a point).
class CountingEngine : public QPaintEngine {
public:
    CountingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++other; }
    void drawLines(const QLine*, int n) override { segments += n; }
    void drawLines(const QLineF*, int n) override { segments += n; }
    void drawPoints(const QPoint*, int n) override { segments += n; }
    void drawPoints(const QPointF*, int n) override { segments += n; }
    void drawPath(const QPainterPath&) override { ++other; }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { ++other; }
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override { ++other; }
    Type type() const override { return QPaintEngine::User; }
    int segments = 0;
    int other = 0;
};

class CountingDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable CountingEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 400;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }
};

TEST_F(DatTraceTest, EachAppendDrawsAtMostTwoSegments)
{
    // Hand cases from the last point (0, row 60): a new pixel is one segment, or two with
    // step style (across, then up or down); the pixel drawn last is none.
    const struct {
        int stepStyle;
        int x;
        double v;
        int segments;
    } cases[] = {
        {0, 3, 40.0, 1},                  // to (3, 70)
        {1, 3, 40.0, 2},                  // (3, 60), then (3, 70)
        {0, 0, 50.2, 0},                  // row 60 again at x 0
        {1, 0, 50.2, 0}, {1, 4, 50.0, 1}, // across only: the upright part has no length
        {1, 0, 30.0, 1},                  // up or down only
    };
    for (const auto& c : cases) {
        CDatTrace t;
        t.m_pAxis = &axis;
        t.m_crColour = kRed;
        t.m_bStepStyle = c.stepStyle;
        t.StartSweep(50.0);
        CountingDevice device;
        QPainter painter(&device);
        CDC dc(painter);
        display.LiveDrawDC = &dc;
        display.LiveDrawX = c.x;
        t.AddPointAndDraw(c.v, display);
        EXPECT_EQ(device.engine.segments, c.segments) << c.stepStyle << " " << c.x << " " << c.v;
        EXPECT_EQ(device.engine.other, 0);
        EXPECT_EQ(t.GetSweep(0).size(), 2u);
    }

    // A long run: never more than two segments for one sample, and none while the pixel
    // stays where it was.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> value(0.0, 100.0);
    for (int stepStyle : {0, 1}) {
        CDatTrace t;
        t.m_pAxis = &axis;
        t.m_bStepStyle = stepStyle;
        t.StartSweep(50.0);
        CountingDevice device;
        QPainter painter(&device);
        CDC dc(painter);
        display.LiveDrawDC = &dc;
        int most = 0;
        for (int k = 1; k < 5000; ++k) {
            display.LiveDrawX = k / 25;
            const CPoint before(t.m_nLastX, t.m_nLastY);
            const double v = k % 3 ? t.GetSweep(0).back() : value(random);
            const int counted = device.engine.segments;
            t.AddPointAndDraw(v, display);
            const int drawn = device.engine.segments - counted;
            most = std::max(most, drawn);
            if (CPoint(t.m_nLastX, t.m_nLastY) == before) {
                ASSERT_EQ(drawn, 0) << k;
            }
        }
        EXPECT_EQ(most, stepStyle ? 2 : 1);
    }
    display.LiveDrawDC = nullptr;
}

TEST_F(DatTraceTest, AddPointAndDrawOnDrawsOnlyActiveTraces)
{
    QImage image = WhiteImage(50, 120);
    CDC dc(image);
    trace.AddSweep(10);
    trace.AddPointAndDrawOn(dc, display.LiveDrawX, 10.0);
    EXPECT_TRUE(trace.GetSweep(0).empty());
    trace.StartSweep(50.0);
    display.LiveDrawX = 2;
    dc.SelectObject(CPen(PS_SOLID, 1, RGB(0, 0, 255)));
    trace.m_crColour = 0; // no own colour: the DC's pen draws
    trace.AddPointAndDrawOn(dc, display.LiveDrawX, 50.0);
    EXPECT_EQ(At(image, 0, 60), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetCurrentPen(), CPen(PS_SOLID, 1, RGB(0, 0, 255)));
}

TEST_F(DatTraceTest, SelectedSweepIsDrawnLastAndWideOverGreyOthers)
{
    AddSweep({50, 50, 50, 50, 50, 50}); // row 60
    AddSweep({50, 50, 50, 50, 50, 50}); // row 60, the selected one
    AddSweep({20, 20, 20, 20, 20, 20}); // row 90
    display.PixelsPerSample = 4.0;
    {
        QImage image = WhiteImage(40, 120);
        CDC dc(image);
        trace.Draw(dc, display, 0, 6, 1);
        EXPECT_EQ(At(image, 5, 60), kRed);
        EXPECT_EQ(At(image, 5, 61), kRed); // 2 pixels wide
        EXPECT_EQ(At(image, 5, 90), kGrey);
        EXPECT_EQ(At(image, 5, 91), RGB(255, 255, 255));       // 1 pixel wide
        EXPECT_EQ(dc.GetCurrentPen(), CPen::Stock(BLACK_PEN)); // given back
    }
    {
        QImage image = WhiteImage(40, 120);
        CDC dc(image);
        trace.Draw(dc, display, 0, 6, -1);
        EXPECT_EQ(At(image, 5, 60), kRed);
        EXPECT_EQ(At(image, 5, 61), RGB(255, 255, 255));
        EXPECT_EQ(At(image, 5, 90), kRed);
    }
    {
        // From sample 2 on: x = 0 is sample 2; a start beyond a sweep leaves it out.
        AddSweep({70, 70});
        QImage image = WhiteImage(40, 120);
        CDC dc(image);
        trace.Draw(dc, display, 2, 6, -1);
        EXPECT_EQ(At(image, 0, 60), kRed);
        EXPECT_EQ(At(image, 11, 60), kRed);
        EXPECT_EQ(At(image, 12, 60), RGB(255, 255, 255)); // sample 5 at (5 - 2) * 4, the end left out
        EXPECT_EQ(At(image, 0, 40), RGB(255, 255, 255));
    }
}

TEST_F(DatTraceTest, MarkersCircleEveryDrawnPoint)
{
    trace.m_bMarkers = 1;
    AddSweep({50, 50});
    display.PixelsPerSample = 20.0;
    QImage image = WhiteImage(40, 120);
    CDC dc(image);
    trace.Draw(dc, display, 0, 2, -1);
    dc.EndPainting();
    EXPECT_EQ(At(image, 20, 60), kRed); // the circle's red inside at the second point
    EXPECT_EQ(At(image, 20, 57), kRed); // its outline in the trace colour
    EXPECT_EQ(At(image, 20, 55), RGB(255, 255, 255));
}

TEST_F(DatTraceTest, ScaledDrawingInterpolatesAtTheWindowEdges)
{
    // Samples at 0, 0.5 and 1.0 ms; the window from 0.25 to 0.75 ms at 40 pixels per ms
    // runs from the value at 0.25 (5) on x = 0 to the value at 0.75 (15) on x = 20.
    SetScale(axis, 0.0, 50.0, 120); // 2 pixels per unit: row 110 - 2v
    AddSweep({0, 10, 20});
    trace.m_bActive = 1;
    const CDatTrace::SampleTimes times = {{0.0f, 0.5f, 1.0f}};
    display.PixelsPerMs = 40.0;
    QImage image = WhiteImage(60, 120);
    CDC dc(image);
    trace.DrawScaled(dc, display, times, 0.75, -1, 0.25);
    const Pixels ink = Ink(image);
    ASSERT_FALSE(ink.empty());
    EXPECT_TRUE(ink.count({0, 100})); // 5
    EXPECT_TRUE(ink.count({10, 90})); // 10 at 0.5 ms
    EXPECT_TRUE(ink.count({19, 81}));
    EXPECT_FALSE(ink.count({20, 80})); // 15, the end left out
    for (const auto& [x, y] : ink) {
        EXPECT_GE(x, 0);
        EXPECT_LE(x, 19);
        EXPECT_GE(y, 81);
        EXPECT_LE(y, 100);
    }

    // A sweep that ends before the window draws nothing; an inactive trace draws nothing.
    QImage none = WhiteImage(60, 120);
    CDC dc2(none);
    trace.DrawScaled(dc2, display, times, 3.0, -1, 2.0);
    trace.m_bActive = 0;
    trace.DrawScaled(dc2, display, times, 0.75, -1, 0.25);
    EXPECT_TRUE(Ink(none).empty());
}

// Draws the sweep as the plain algorithm does: every sample, skipping a point on the
// pixel drawn last, step style across first.
QImage DrawEverySample(const CDatTrace& trace, const std::vector<float>& s, double pixelsPerSample, int width,
                       int height)
{
    QImage image = WhiteImage(width, height);
    CDC dc(image);
    dc.SelectObject(CPen(PS_SOLID, 1, trace.GetColour()));
    CPoint prev(0, trace.m_pAxis->ValueToPixel(s[0]));
    dc.MoveTo(prev);
    for (size_t k = 1; k < s.size(); ++k) {
        const CPoint p(int(std::round(double(k) * pixelsPerSample)), trace.m_pAxis->ValueToPixel(s[k]));
        if (p == prev)
            continue;
        if (trace.m_bStepStyle)
            dc.LineTo(p.x, prev.y);
        dc.LineTo(p);
        prev = p;
    }
    return image;
}

TEST_F(DatTraceTest, WholeDrawingOfLongSweepsGivesThePictureOfEverySample)
{
    std::mt19937 random(7);
    std::normal_distribution<float> step(0.0f, 1.5f);
    std::vector<float> walk(100000);
    float v = 50;
    for (float& s : walk) {
        v = std::clamp(v + step(random), -20.0f, 120.0f);
        s = v;
    }
    walk[54321] = std::nanf(""); // a broken sample is drawn as it falls
    walk.back() = 99;            // the last column ends far from its neighbours
    for (int stepStyle : {0, 1}) {
        for (double pps : {0.01, 0.00731, 0.5}) {
            trace.m_sweeps.clear();
            AddSweep(walk);
            trace.m_bStepStyle = stepStyle;
            display.PixelsPerSample = pps;
            const int width = int(walk.size() * pps) + 2;
            QImage drawn = WhiteImage(width, 120);
            {
                CDC dc(drawn);
                trace.Draw(dc, display, 0, int(walk.size()), -1);
            }
            EXPECT_TRUE(drawn == DrawEverySample(trace, walk, pps, width, 120))
                << "step " << stepStyle << " pps " << pps;
        }
    }
}

} // namespace
