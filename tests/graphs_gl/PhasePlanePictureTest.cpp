// The 3-D phase plane's picture on a real OpenGL context: the trajectory in its time
// colours or in the line colour, on the background chosen, through the dialog's controls.
#include "graphs/3dPhasePlane.h"
#include "platform/ScriptedUi.h"

#include <QImage>
#include <gtest/gtest.h>

#include <vector>

namespace {

int CountColour(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px)
            count += (image.pixel(px, py) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return count;
}

TEST(PhasePlanePicture, ColourTimeOffDrawsTheWholeTrajectoryInTheLineColour)
{
    ScriptedUi ui;
    // A square in X and Y, climbing in time.
    const std::vector<float> x{0, 1, 1, 0, 0}, y{0, 0, 1, 1, 0}, z{0, 1, 2, 3, 4};
    const std::vector<COLORREF> colours{RGB(0, 0, 191), RGB(128, 0, 191), RGB(255, 0, 191), RGB(255, 115, 0),
                                        RGB(255, 115, 0)};
    C3dPhasePlane plane;
    plane.m_pX = x.data();
    plane.m_pY = y.data();
    plane.m_pZ = z.data();
    plane.m_pTimeColours = colours.data();
    plane.m_nCount = 5;
    plane.m_fMinX = plane.m_fMinY = -0.5f;
    plane.m_fMaxX = plane.m_fMaxY = 1.5f;
    plane.m_fMaxZ = 4.0f;
    plane.m_background = RGB(255, 255, 255);
    ASSERT_TRUE(plane.InitDialog());
    CGLScatterGraph& graph = *plane.Graph();
    ASSERT_TRUE(graph.HasGL()) << graph.GLProblem().toStdString();
    graph.resize(300, 300);
    plane.ClickButton(C3dPhasePlane::IDC_PRESET_FRONT);

    QImage frame = graph.GrabFrame();
    EXPECT_GT(CountColour(frame, qRgb(255, 255, 255)), 300 * 300 / 2);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_GT(CountColour(frame, ToQColor(colours[i]).rgb()), 20) << i;
    EXPECT_EQ(CountColour(frame, qRgb(255, 255, 0)), 0);

    plane.ClickButton(C3dPhasePlane::IDC_COLOUR_TIME);
    frame = graph.GrabFrame();
    EXPECT_GT(CountColour(frame, qRgb(255, 255, 0)), 4 * 20);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(CountColour(frame, ToQColor(colours[i]).rgb()), 0) << i;

    // A new line colour is drawn at once: the graph takes up the colours changed in place.
    ui.AnswerColour(RGB(0, 0, 255));
    plane.ClickButton(C3dPhasePlane::IDC_LINE_COLOUR);
    frame = graph.GrabFrame();
    EXPECT_GT(CountColour(frame, qRgb(0, 0, 255)), 4 * 20);
    EXPECT_EQ(CountColour(frame, qRgb(255, 255, 0)), 0);
    ui.AnswerColour(RGB(255, 255, 0));
    plane.ClickButton(C3dPhasePlane::IDC_LINE_COLOUR);

    // A black background, and the side view: Z across, so the square's sides that
    // climb in time are drawn, the ones at one time seen edge on.
    ui.AnswerColour(RGB(0, 0, 0));
    plane.ClickButton(C3dPhasePlane::IDC_BACK_COLOUR);
    plane.ClickButton(C3dPhasePlane::IDC_PRESET_SIDE);
    frame = graph.GrabFrame();
    EXPECT_GT(CountColour(frame, qRgb(0, 0, 0)), 300 * 300 / 2);
    EXPECT_GT(CountColour(frame, qRgb(255, 255, 0)), 4 * 20);
    EXPECT_EQ(CountColour(frame, qRgb(255, 255, 255)), 0);
}

} // namespace
