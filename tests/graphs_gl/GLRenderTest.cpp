// The 3-D graphs on a real OpenGL context (Mesa on an X server of the test's own): the
// matrices against the fixed-function library's own, the picture by its pixels, the copy,
// and the autorotation timer's frames.
#include "graphs/GLScatterGraph.h"

#include <GL/glu.h>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QTest>
#include <QTimerEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A context of its own for asking the library what it computes.
class OracleContext {
public:
    OracleContext()
    {
        context.create();
        surface.setFormat(context.format());
        surface.create();
        current = context.makeCurrent(&surface);
    }
    ~OracleContext() { context.doneCurrent(); }
    QOpenGLContext context;
    QOffscreenSurface surface;
    bool current = false;
};

GLMatrix ReadMatrix(GLenum which)
{
    GLMatrix m;
    glGetDoublev(which, m.m.data());
    return m;
}

void ExpectNear(const GLMatrix& a, const GLMatrix& b)
{
    for (size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], 1e-6 * std::max(1.0, std::fabs(b.m[i]))) << "element " << i;
}

TEST(GLGeometryOracle, TheMatricesAreTheFixedFunctionLibrarysOwn)
{
    ASSERT_TRUE(COpenGLWnd::OpenGLAvailable()) << "the OpenGL tests need a context";
    OracleContext gl;
    ASSERT_TRUE(gl.current);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(25.0, 1.5, 1.0, 15.0);
    glTranslatef(0, 0, -4);
    ExpectNear(SceneProjection(true, 1.5), ReadMatrix(GL_PROJECTION_MATRIX));
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, 2, 10);
    glTranslatef(0, 0, -4);
    ExpectNear(SceneProjection(false, 1.5), ReadMatrix(GL_PROJECTION_MATRIX));
    glLoadIdentity();
    gluPerspective(40.0, 0.75, 0.1, 10.0);
    glTranslatef(0, 0, -4);
    ExpectNear(DefaultProjection(0.75), ReadMatrix(GL_PROJECTION_MATRIX));
    glMatrixMode(GL_MODELVIEW);
    for (const auto& [x, y] : std::initializer_list<std::pair<float, float>>{{10, -15}, {90, 0}, {-33.3f, 271}}) {
        glLoadIdentity();
        glRotatef(x, 1, 0, 0);
        glRotatef(y, 0, 1, 0);
        ExpectNear(SceneRotation(x, y), ReadMatrix(GL_MODELVIEW_MATRIX));
    }

    // Projection into a 320 x 200 window; the library counts y upward.
    const GLint viewport[4] = {0, 0, 320, 200};
    for (bool perspective : {false, true}) {
        const GLMatrix projection = SceneProjection(perspective, 1.6), rotation = SceneRotation(10, -15);
        for (const GLVector& p : {GLVector{0.63, -0.5, 0.5}, GLVector{-0.5, 0.5, -0.5}, GLVector{0.1, 0.2, 0.3}}) {
            double ox = 0, oy = 0, oz = 0, x = 0, y = 0;
            ASSERT_TRUE(gluProject(p.x, p.y, p.z, rotation.m.data(), projection.m.data(), viewport, &ox, &oy, &oz));
            ASSERT_TRUE(ProjectToWindow(projection, rotation, p, 320, 200, x, y));
            EXPECT_NEAR(x, ox, 1e-9);
            EXPECT_NEAR(y, 200 - oy, 1e-9);
        }
    }
}

// A graph of the front view of the unit cube on white, with the owner's bounds.
class ScatterPicture : public ::testing::Test {
protected:
    ScatterPicture()
    {
        graph.m_bAutoscaleX = graph.m_bAutoscaleY = graph.m_bAutoscaleZ = 0;
        graph.m_fAngleX = kPresetFront.angleX;
        graph.m_fAngleY = kPresetFront.angleY;
        graph.m_bDrawLines = 1;
        graph.m_bDrawPoints = 0;
        graph.SetClearColour(RGB(255, 255, 255));
        graph.resize(200, 200);
    }
    void SetPoints(std::vector<float> px, std::vector<float> py, std::vector<COLORREF> pc)
    {
        x = std::move(px);
        y = std::move(py);
        colours = std::move(pc);
        z.assign(x.size(), 0.5f);
        graph.SetData(int(x.size()), x.data(), y.data(), z.data(), colours.data());
    }
    // True when a pixel within one of (px, py) has the colour: a line on a pixel edge
    // may fall on either side.
    static bool ColourNear(const QImage& image, int px, int py, QRgb colour)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((image.pixel(px + dx, py + dy) & 0xFFFFFF) == (colour & 0xFFFFFF))
                    return true;
        return false;
    }
    static bool Blank(const QImage& image, const QRect& area)
    {
        for (int py = area.top(); py <= area.bottom(); ++py)
            for (int px = area.left(); px <= area.right(); ++px)
                if ((image.pixel(px, py) & 0xFFFFFF) != 0xFFFFFF)
                    return false;
        return true;
    }

    CGLScatterGraph graph;
    std::vector<float> x, y, z;
    std::vector<COLORREF> colours;
};

TEST_F(ScatterPicture, EachSegmentHasItsFirstPointsColourAndSegmentsToHiddenPointsAreLeftOut)
{
    ASSERT_TRUE(graph.HasGL()) << graph.GLProblem().toStdString();
    // In the front view the cube's face spans pixels 50 to 150: 0.25 lands on 75, 0.75
    // on 125 (y counted down). The fourth point lies beyond the X bound.
    SetPoints({0.25f, 0.75f, 0.75f, 1.5f, 0.25f}, {0.25f, 0.25f, 0.75f, 0.75f, 0.75f},
              {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255), RGB(255, 0, 255), RGB(0, 0, 0)});
    const QImage frame = graph.GrabFrame();
    ASSERT_EQ(frame.size(), QSize(200, 200));
    EXPECT_TRUE(ColourNear(frame, 100, 125, qRgb(255, 0, 0)));
    EXPECT_TRUE(ColourNear(frame, 125, 100, qRgb(0, 160, 0)));
    // (125, 75) -> hidden point -> (75, 75): nothing drawn along the top row.
    EXPECT_TRUE(Blank(frame, QRect(60, 70, 60, 11)));
    EXPECT_TRUE(Blank(frame, QRect(130, 70, 15, 11)));
    // The background, and the dotted far edges of the cube in grey.
    EXPECT_EQ(frame.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
    int grey = 0;
    for (int py = 60; py < 140; ++py)
        for (int px : {149, 150})
            grey += qRed(frame.pixel(px, py)) == 178 && qGreen(frame.pixel(px, py)) == 178 &&
                    qBlue(frame.pixel(px, py)) == 178;
    EXPECT_GT(grey, 20); // dots of two pixels, two apart
    EXPECT_LT(grey, 60);
    // The X label, painted where the X axis ends: (0.63, -0.5) lands on (163, 150).
    EXPECT_FALSE(Blank(frame, QRect(163, 136, 14, 13)));
    EXPECT_TRUE(Blank(frame, QRect(180, 136, 15, 13)));
}

TEST_F(ScatterPicture, PointsOnTheBoundsAreShownAndNaNsDrawNothing)
{
    ASSERT_TRUE(graph.HasGL());
    const float nan = std::nanf("");
    // Seen from the front, Z only decides what is shown: 1 lies on the bound, 1.0001
    // beyond it. Then a NaN, and a segment after it.
    x = {0.25f, 0.75f, 0.75f, 0.25f, nan, 0.5f, 0.5f};
    y = {0.5f, 0.5f, 0.3f, 0.3f, 0.6f, 0.8f, 0.9f};
    z = {1.0f, 1.0f, 1.0001f, 1.0f, 0.5f, 0.0f, 0.0f};
    colours = {RGB(255, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 0, 255),
               RGB(0, 0, 255), RGB(0, 160, 0), RGB(0, 160, 0)};
    graph.SetData(int(x.size()), x.data(), y.data(), z.data(), colours.data());
    const QImage frame = graph.GrabFrame();
    EXPECT_TRUE(ColourNear(frame, 100, 100, qRgb(255, 0, 0)));
    EXPECT_TRUE(Blank(frame, QRect(120, 105, 11, 30))); // to the hidden point
    EXPECT_TRUE(ColourNear(frame, 100, 65, qRgb(0, 160, 0)));
    // Nothing blue anywhere: every blue segment touches the hidden point or the NaN.
    for (int py = 0; py < frame.height(); ++py)
        for (int px = 0; px < frame.width(); ++px)
            ASSERT_NE(frame.pixel(px, py) & 0xFFFFFF, qRgb(0, 0, 255) & 0xFFFFFF) << px << "," << py;
}

TEST_F(ScatterPicture, TheBuffersAreFilledWhenTheSceneChangesAndNotForATurnedFrame)
{
    ASSERT_TRUE(graph.HasGL());
    SetPoints({0.25f, 0.75f}, {0.5f, 0.5f}, {RGB(255, 0, 0), RGB(255, 0, 0)});
    graph.GrabFrame();
    const int filled = graph.TraceUploads();
    EXPECT_GE(filled, 1);
    // Turning, and drawing the same scene again, fill nothing.
    for (int i = 0; i < 5; ++i) {
        graph.m_fAngleY += 1.0f;
        graph.GrabFrame();
    }
    EXPECT_EQ(graph.TraceUploads(), filled);
    graph.m_fAngleY = kPresetFront.angleY;

    // A colour changed in the owner's array is not seen until the owner says so.
    colours[0] = RGB(0, 0, 255);
    EXPECT_TRUE(ColourNear(graph.GrabFrame(), 100, 100, qRgb(255, 0, 0)));
    graph.TraceChanged();
    QImage frame = graph.GrabFrame();
    EXPECT_EQ(graph.TraceUploads(), filled + 1);
    EXPECT_TRUE(ColourNear(frame, 100, 100, qRgb(0, 0, 255)));
    EXPECT_FALSE(ColourNear(frame, 100, 100, qRgb(255, 0, 0)));

    // New bounds move the line: the second point now lies outside X, so nothing is drawn.
    graph.m_fMaxX = 0.5f;
    frame = graph.GrabFrame();
    EXPECT_EQ(graph.TraceUploads(), filled + 2);
    EXPECT_TRUE(Blank(frame, QRect(60, 95, 80, 11)));
    // New data, even in the same arrays, is taken up at once.
    graph.m_fMaxX = 1.0f;
    x[1] = 0.5f;
    graph.SetData(int(x.size()), x.data(), y.data(), z.data(), colours.data());
    frame = graph.GrabFrame();
    EXPECT_EQ(graph.TraceUploads(), filled + 3);
    EXPECT_TRUE(ColourNear(frame, 87, 100, qRgb(0, 0, 255)));
    EXPECT_TRUE(Blank(frame, QRect(105, 95, 30, 11)));
}

TEST_F(ScatterPicture, PointsAreDrawnFromTheSameBuffersInTheirOwnColours)
{
    ASSERT_TRUE(graph.HasGL());
    graph.m_bDrawLines = 0;
    graph.m_bDrawPoints = 1;
    SetPoints({0.25f, 0.75f, 1.5f}, {0.5f, 0.5f, 0.5f}, {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 160, 0)});
    const QImage frame = graph.GrabFrame();
    EXPECT_TRUE(ColourNear(frame, 75, 100, qRgb(255, 0, 0)));
    EXPECT_TRUE(ColourNear(frame, 125, 100, qRgb(0, 0, 255)));
    EXPECT_TRUE(Blank(frame, QRect(85, 95, 30, 11))); // no line between them
}

TEST_F(ScatterPicture, CopyTakesTheFrameWithItsWidthCutToAMultipleOfFour)
{
    ASSERT_TRUE(graph.HasGL());
    SetPoints({0.25f, 0.75f}, {0.25f, 0.25f}, {RGB(255, 0, 0), RGB(255, 0, 0)});
    graph.resize(203, 150);
    QApplication::clipboard()->clear();
    ASSERT_TRUE(graph.CopyToClipboard());
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(200, 150));
    const QImage frame = graph.GrabFrame();
    EXPECT_EQ(frame.size(), QSize(203, 150));
    for (const QPoint& p : {QPoint(5, 5), QPoint(101, 94), QPoint(101, 93), QPoint(150, 100)})
        EXPECT_EQ(copied.pixel(p) & 0xFFFFFF, frame.pixel(p) & 0xFFFFFF) << p.x() << "," << p.y();

    // A window with no height keeps its last size and gives no frame.
    graph.resize(203, 0);
    EXPECT_TRUE(graph.GrabFrame().isNull());
    EXPECT_EQ(graph.m_nHeight, 150);
    EXPECT_EQ(graph.m_nWidth, 203);
}

// A slow scene: a hundred thousand points.
class Rotating : public ::testing::Test {
protected:
    Rotating() : x(kPoints), y(kPoints), z(kPoints), colours(kPoints)
    {
        for (int i = 0; i < kPoints; ++i) {
            const double t = i * 1e-3;
            x[size_t(i)] = float(std::sin(t));
            y[size_t(i)] = float(std::cos(1.3 * t));
            z[size_t(i)] = float(t);
            colours[size_t(i)] = RGB(i % 256, 128, 255 - i % 256);
        }
        graph.m_bDrawLines = 1;
        graph.m_bDrawPoints = 0;
        graph.SetData(kPoints, x.data(), y.data(), z.data(), colours.data());
        graph.resize(640, 480);
        graph.m_nRotationMode = ROTATE_AUTO_Y;
    }
    int Ticks(float startY) const { return int(std::lround((graph.m_fAngleY - startY) / graph.m_fStep)); }

    static constexpr int kPoints = 100000;
    std::vector<float> x, y, z;
    std::vector<COLORREF> colours;
    CGLScatterGraph graph;
};

TEST_F(Rotating, TheTimerNeverQueuesFramesBehindASlowFrame)
{
    ASSERT_TRUE(graph.HasGL());
    graph.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    QTest::qWait(50);
    graph.SetRotationTimer();
    ASSERT_NE(graph.m_nTimerId, 0);
    // Five ticks arrive before the frame is drawn: one frame, turned by all five.
    const float startY = graph.m_fAngleY;
    int startFrames = graph.FramesDrawn();
    for (int i = 0; i < 5; ++i) {
        QTimerEvent tick(graph.m_nTimerId);
        QCoreApplication::sendEvent(&graph, &tick);
    }
    EXPECT_EQ(graph.FramesDrawn(), startFrames);
    QCoreApplication::processEvents();
    EXPECT_EQ(graph.FramesDrawn(), startFrames + 1);
    EXPECT_FLOAT_EQ(graph.m_fAngleY, startY - 5.0f);

    // Turning on its own, however slow the frames here: never more frames than ticks.
    const float runY = graph.m_fAngleY;
    startFrames = graph.FramesDrawn();
    QElapsedTimer clock;
    clock.start();
    while (Ticks(runY) < 5 && clock.elapsed() < 10000)
        QTest::qWait(20);
    graph.KillRotationTimer();
    const int ticks = Ticks(runY), frames = graph.FramesDrawn() - startFrames;
    EXPECT_GE(ticks, 5);
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, ticks);
    // Stopped: at most the one frame already asked for, and the angle stays.
    const float stoppedY = graph.m_fAngleY;
    QTest::qWait(200);
    EXPECT_LE(graph.FramesDrawn() - startFrames - frames, 1);
    EXPECT_EQ(graph.m_fAngleY, stoppedY);
}

TEST_F(Rotating, AHiddenWindowDoesNotTurnAndTurnsAgainWhenShown)
{
    ASSERT_TRUE(graph.HasGL());
    graph.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    graph.SetRotationTimer();
    QTest::qWait(200);
    graph.hide();
    QApplication::processEvents();
    const float hiddenY = graph.m_fAngleY;
    const int hiddenFrames = graph.FramesDrawn();
    QTest::qWait(300);
    EXPECT_EQ(graph.m_fAngleY, hiddenY);
    EXPECT_EQ(graph.FramesDrawn(), hiddenFrames);
    EXPECT_EQ(graph.m_nTimerId, 0);
    EXPECT_TRUE(graph.RotationTimerRunning()); // waiting to be shown
    graph.show();
    EXPECT_NE(graph.m_nTimerId, 0);
    // The first tick may wait behind the first frame, which takes its time on a busy machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return graph.m_fAngleY < hiddenY; }, 20000));
    graph.KillRotationTimer();
}

} // namespace
