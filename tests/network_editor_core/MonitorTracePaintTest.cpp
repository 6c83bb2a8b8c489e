// The monitor trace's bars as the results view paints them: the recorded stretches,
// grey for the sweeps not selected, and the live bar growing while the flag is on.
#include "network/NetworkTestSupport.h"

#include "models/network/core/MonitorTrace.h"
#include "models/network/editor/NetworkPainters.h"
#include "platform/Gdi.h"

#include <QImage>

namespace networktest {
namespace {

// The monitor's bars on a 100 x 40 plot at 10 pixels per step: bar y = 40 * 0.05 = 2.
class MonitorTraceDrawTest : public MembraneTest {
protected:
    static constexpr COLORREF kMagenta = 0xFF00FF;
    static constexpr COLORREF kGrey = 0xC4C4C4;
    static constexpr COLORREF kWhite = RGB(255, 255, 255);

    MonitorTraceDrawTest() : image(100, 40, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        trace.m_bVisible = 1;
        trace.m_nPenWidth = 1;
    }
    COLORREF Pixel(int x, int y) const
    {
        const QRgb p = image.pixel(x, y);
        return RGB(qRed(p), qGreen(p), qBlue(p));
    }
    void Draw(int firstStep, int lastStep, int selected)
    {
        CDC dc(image);
        PaintMonitorTrace(dc, trace, firstStep, lastStep, selected, 40, 10.0);
        dc.EndPainting();
    }
    // A step as the run records it and the results view draws it.
    void Step(int step, CDC& dc, int x)
    {
        trace.AddPoint(step);
        DrawMonitorPoint(trace, dc, x);
    }
    std::int32_t flag = 0;
    CMonitorTrace trace{&flag};
    QImage image;
};

TEST_F(MonitorTraceDrawTest, PairsOfChangesAreBarsAndOtherSweepsGreyUnderASelection)
{
    trace.m_sweeps = {{2, 6, 8}, {0, 3}}; // sweep 0 is still on from step 8: no bar for it
    Draw(0, 10, -1);
    EXPECT_EQ(Pixel(45, 2), kMagenta);
    EXPECT_EQ(Pixel(15, 2), kMagenta); // sweep 1's bar, steps 0 to 3
    EXPECT_EQ(Pixel(75, 2), kWhite);
    EXPECT_EQ(Pixel(45, 5), kWhite);
    EXPECT_EQ(trace.m_nBarY, 2);
    EXPECT_TRUE(trace.m_bDrawn);

    image.fill(Qt::white);
    Draw(0, 10, 0);
    EXPECT_EQ(Pixel(45, 2), kMagenta);
    EXPECT_EQ(Pixel(5, 2), kGrey);

    // A window from step 4: sweep 0's bar is cut to steps 4 to 6, sweep 1's lies before it.
    image.fill(Qt::white);
    Draw(4, 10, -1);
    EXPECT_EQ(Pixel(15, 2), kMagenta);
    EXPECT_EQ(Pixel(25, 2), kWhite);
}

TEST_F(MonitorTraceDrawTest, AHiddenTraceRecordsButDrawsNothing)
{
    trace.m_bVisible = 0;
    trace.StartSweep();
    CDC dc(image);
    flag = 1;
    Step(1, dc, 10);
    Step(2, dc, 20);
    flag = 0;
    Step(3, dc, 30);
    PaintMonitorTrace(dc, trace, 0, 10, -1, 40, 10.0);
    dc.EndPainting();
    EXPECT_EQ(trace.m_sweeps.back(), (std::vector<std::int32_t>{1, 3}));
    EXPECT_FALSE(trace.m_bDrawn);
    for (int x = 0; x < 100; ++x)
        ASSERT_EQ(Pixel(x, 0), kWhite) << x;
}

TEST_F(MonitorTraceDrawTest, LiveBarGrowsWhileTheFlagIsOn)
{
    trace.m_nBarY = 2;
    trace.StartSweep();
    CDC dc(image);
    Step(1, dc, 10); // off: the position moves, nothing is drawn
    flag = 1;
    Step(2, dc, 20);
    Step(3, dc, 30);
    flag = 0;
    Step(4, dc, 40);
    Step(5, dc, 50);
    dc.EndPainting();
    EXPECT_EQ(Pixel(5, 2), kWhite);
    EXPECT_EQ(Pixel(15, 2), kMagenta);
    EXPECT_EQ(Pixel(25, 2), kMagenta);
    EXPECT_EQ(Pixel(45, 2), kWhite);
    EXPECT_EQ(trace.m_sweeps.back(), (std::vector<std::int32_t>{2, 4}));
}

} // namespace
} // namespace networktest
