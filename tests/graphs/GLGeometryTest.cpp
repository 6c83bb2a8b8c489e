// The geometry of the 3-D graphs as plain arithmetic, against values worked out by hand:
// the projections, where points land in the window, rotation by drag and by tick, the
// presets, the five-digit autoscale, and the vertex arrays with hidden points left out.
#include "graphs/GLGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double kTol = 1e-12;

TEST(GLGeometry, TheOrthographicSceneMapsTheCubeOntoTheMiddleHalfOfTheWindow)
{
    // glOrtho(-1, 1, -1, 1, 2, 10): x and y unchanged, z' = -z/4 - 12/8; then z - 4
    // gives z' = -z/4 - 0.5.
    const GLMatrix p = SceneProjection(false, 2.0);
    EXPECT_NEAR(p.At(0, 0), 1.0, kTol);
    EXPECT_NEAR(p.At(1, 1), 1.0, kTol);
    EXPECT_NEAR(p.At(2, 2), -0.25, kTol);
    EXPECT_NEAR(p.At(2, 3), -0.5, kTol);
    EXPECT_NEAR(p.At(3, 3), 1.0, kTol);
    EXPECT_NEAR(p.At(3, 2), 0.0, kTol);
    // Unrotated, a 400 x 300 window: x = (X + 1) / 2 * 400, y = (1 - Y) / 2 * 300.
    const struct {
        GLVector point;
        double x, y;
    } cases[] = {{{0, 0, 0}, 200, 150},
                 {{0.5, 0.5, 0.5}, 300, 75},
                 {{-0.5, -0.5, -0.5}, 100, 225},
                 {{0.63, -0.5, 0.5}, 326, 225}};
    for (const auto& c : cases) {
        double x = 0, y = 0;
        ASSERT_TRUE(ProjectToWindow(p, GLMatrix{}, c.point, 400, 300, x, y));
        EXPECT_NEAR(x, c.x, 1e-9);
        EXPECT_NEAR(y, c.y, 1e-9);
    }
}

TEST(GLGeometry, ThePerspectivesHaveTheirFieldsAndDepths)
{
    // 25 degrees: f = 1 / tan(12.5 deg) = 4.510708503; near 1, far 15.
    const GLMatrix p = SceneProjection(true, 1.0);
    EXPECT_NEAR(p.At(0, 0), 4.510708503, 1e-8);
    EXPECT_NEAR(p.At(1, 1), 4.510708503, 1e-8);
    EXPECT_NEAR(p.At(2, 2), -16.0 / 14.0, kTol);
    EXPECT_NEAR(p.At(3, 2), -1.0, kTol);
    EXPECT_NEAR(p.At(3, 3), 4.0, kTol); // the -4 in z shows in w
    // (0.5, 0.5, 0) lies 4 away: x' = 4.5107 * 0.5 / 4 = 0.563839, so 400 * 1.563839 / 2.
    double x = 0, y = 0;
    ASSERT_TRUE(ProjectToWindow(p, GLMatrix{}, {0.5, 0.5, 0}, 400, 400, x, y));
    EXPECT_NEAR(x, 312.7677, 1e-3);
    EXPECT_NEAR(y, 87.2323, 1e-3);
    // A point behind the eye lands nowhere.
    EXPECT_FALSE(ProjectToWindow(p, GLMatrix{}, {0, 0, 5}, 400, 400, x, y));
    // 40 degrees with an aspect of 2: f = 1 / tan(20 deg) = 2.747477419.
    const GLMatrix d = DefaultProjection(2.0);
    EXPECT_NEAR(d.At(0, 0), 2.747477419 / 2, 1e-8);
    EXPECT_NEAR(d.At(2, 2), -10.1 / 9.9, kTol);
    EXPECT_NEAR(d.At(2, 3), -2.0 * 10 * 0.1 / 9.9 + 4 * 10.1 / 9.9, kTol);
}

TEST(GLGeometry, ThePresetsTurnTheAxesTheirNamedWays)
{
    const auto turned = [](ViewPreset preset, GLVector v) {
        const GLMatrix r = SceneRotation(preset.angleX, preset.angleY);
        return GLVector{r.At(0, 0) * v.x + r.At(0, 1) * v.y + r.At(0, 2) * v.z,
                        r.At(1, 0) * v.x + r.At(1, 1) * v.y + r.At(1, 2) * v.z,
                        r.At(2, 0) * v.x + r.At(2, 1) * v.y + r.At(2, 2) * v.z};
    };
    const auto expectNear = [](GLVector a, GLVector b) {
        EXPECT_NEAR(a.x, b.x, 1e-9);
        EXPECT_NEAR(a.y, b.y, 1e-9);
        EXPECT_NEAR(a.z, b.z, 1e-9);
    };
    // Data Z grows away from the viewer (-z). Front: X across, Y up.
    expectNear(turned(kPresetFront, {1, 0, 0}), {1, 0, 0});
    expectNear(turned(kPresetFront, {0, 1, 0}), {0, 1, 0});
    // Side: Z across to the right, Y up.
    expectNear(turned(kPresetSide, {0, 0, -1}), {1, 0, 0});
    expectNear(turned(kPresetSide, {0, 1, 0}), {0, 1, 0});
    // Top: X across, Z up, Y towards the viewer.
    expectNear(turned(kPresetTop, {1, 0, 0}), {1, 0, 0});
    expectNear(turned(kPresetTop, {0, 0, -1}), {0, 1, 0});
    expectNear(turned(kPresetTop, {0, 1, 0}), {0, 0, 1});
    // Default: -15 degrees about Y brings X's far end forward, then 10 about X tips the
    // top towards the viewer, so that X dips a little: seen from above right.
    const double d = std::numbers::pi / 180;
    expectNear(turned(kPresetDefault, {1, 0, 0}),
               {std::cos(15 * d), -std::sin(10 * d) * std::sin(15 * d), std::cos(10 * d) * std::sin(15 * d)});
    expectNear(turned(kPresetDefault, {0, 1, 0}), {0, std::cos(10 * d), std::sin(10 * d)});
    EXPECT_EQ(kPresetDefault.angleX, 10.0f);
    EXPECT_EQ(kPresetDefault.angleY, -15.0f);
    EXPECT_EQ(kPresetSide.angleY, -90.0f);
    EXPECT_EQ(kPresetTop.angleX, 90.0f);
}

TEST(GLGeometry, ADragTurnsAThirdOfADegreePerPixel)
{
    float ax = 10, ay = -15;
    DragRotation(30, 0, ax, ay);
    EXPECT_FLOAT_EQ(ay, -5.0f);
    EXPECT_FLOAT_EQ(ax, 10.0f);
    DragRotation(0, -6, ax, ay);
    EXPECT_FLOAT_EQ(ax, 8.0f);
    // Slow drags of one pixel at a time still turn.
    for (int i = 0; i < 3; ++i)
        DragRotation(1, 1, ax, ay);
    EXPECT_FLOAT_EQ(ay, -4.0f);
    EXPECT_FLOAT_EQ(ax, 9.0f);
}

TEST(GLGeometry, ATickTurnsByTheStepAboutItsAxisAndWrapsWithinATurn)
{
    float ax = 10, ay = -15;
    TickRotation(ROTATE_AUTO_X, -1.0f, ax, ay);
    EXPECT_FLOAT_EQ(ax, 9.0f);
    EXPECT_FLOAT_EQ(ay, -15.0f);
    TickRotation(ROTATE_AUTO_Y, -2.0f, ax, ay);
    EXPECT_FLOAT_EQ(ay, -17.0f);
    EXPECT_FLOAT_EQ(ax, 9.0f);
    ax = -359.5f;
    TickRotation(ROTATE_AUTO_X, -1.0f, ax, ay);
    EXPECT_FLOAT_EQ(ax, -0.5f);
    ay = 359.0f;
    TickRotation(ROTATE_AUTO_Y, 30.0f, ax, ay);
    EXPECT_FLOAT_EQ(ay, 29.0f);
    // A thousand ticks in either direction stay within one turn.
    for (int i = 0; i < 1000; ++i) {
        TickRotation(ROTATE_AUTO_Y, -30.0f, ax, ay);
        ASSERT_GT(ay, -360.0f);
        ASSERT_LT(ay, 360.0f);
    }
}

TEST(GLGeometry, AutoscaleKeepsFiveSignificantDigits)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        double value;
        float upper, lower;
    } cases[] = {
        {123.4567, 123.46f, 123.45f},
        {-123.4567, -123.45f, -123.46f},
        {0.0, 0.0f, 0.0f},
        {37.0, 37.0f, 37.0f},
        {1.0, 1.0f, 1.0f},
        {99999.5, 100000.0f, 99999.0f},
        {0.5, 0.5f, 0.5f},
        {0.01234567, 0.01235f, 0.01234f}, // magnitude below 0.1: four digits
        {1234567.0, 1234600.0f, 1234500.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(AutoscaleUpper(c.value, 7.0f), c.upper) << c.value;
        EXPECT_FLOAT_EQ(AutoscaleLower(c.value, 7.0f), c.lower) << c.value;
    }
    // What is not a number leaves the bound as it was.
    for (float bad : {nan, inf, -inf}) {
        EXPECT_EQ(AutoscaleUpper(bad, 7.0f), 7.0f);
        EXPECT_EQ(AutoscaleLower(bad, -7.0f), -7.0f);
    }
}

TEST(GLGeometry, NormalisingMapsTheBoundsOntoTheCubeAndAZeroSpanOntoItsMiddle)
{
    EXPECT_FLOAT_EQ(NormalisedCoordinate(-80, -80, 40), -0.5f);
    EXPECT_FLOAT_EQ(NormalisedCoordinate(40, -80, 40), 0.5f);
    EXPECT_FLOAT_EQ(NormalisedCoordinate(-50, -80, 40), -0.25f);
    EXPECT_EQ(NormalisedCoordinate(3, 3, 3), 0.0f);
    EXPECT_EQ(NormalisedCoordinate(3, 5, 3), 0.0f);
}

// Five points in the unit cube: on a bound, just outside, NaN, back inside.
class ScatterGeometryTest : public ::testing::Test {
protected:
    ScatterPoints Points()
    {
        ScatterPoints p;
        p.count = int(x.size());
        p.x = x.data();
        p.y = y.data();
        p.z = z.data();
        p.colours = colours.data();
        return p;
    }
    std::vector<float> x{0.0f, 1.0f, 1.0001f, 0.5f, std::nanf(""), 0.25f, 0.75f};
    std::vector<float> y{0.0f, 1.0f, 0.5f, 0.5f, 0.5f, 0.25f, 0.25f};
    std::vector<float> z{0.0f, 1.0f, 0.5f, 0.5f, 0.5f, 0.75f, 1.0f};
    std::vector<COLORREF> colours{RGB(1, 2, 3),    RGB(4, 5, 6),    RGB(7, 8, 9),   RGB(10, 11, 12),
                                  RGB(13, 14, 15), RGB(16, 17, 18), RGB(19, 20, 21)};
    AxisBounds bounds; // 0 ... 1 on every axis
    ScatterGeometry g;
};

TEST_F(ScatterGeometryTest, PointsOnTheBoundsAreShownAndSegmentsTouchingHiddenOnesAreDropped)
{
    BuildScatterGeometry(Points(), bounds, g);
    // Visible: 0 and 1 (on the bounds), 3 alone, 5 and 6; hidden: 2 (just outside) and 4 (NaN).
    EXPECT_EQ(g.runs, (std::vector<std::pair<int, int>>{{0, 2}, {3, 1}, {5, 2}}));
    ASSERT_EQ(g.vertices.size(), 21u);
    const std::vector<float> expected{-0.5f, -0.5f, 0.5f, 0.5f, 0.5f,   -0.5f,  0,      0,     0,      0.0f, 0.0f,
                                      -0.0f, 0,     0,    0,    -0.25f, -0.25f, -0.25f, 0.25f, -0.25f, -0.5f};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(g.vertices[i], expected[i]) << i;
    for (float v : g.vertices)
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(PointVisible(Points(), bounds, 1), true);
    EXPECT_EQ(PointVisible(Points(), bounds, 2), false);
}

TEST_F(ScatterGeometryTest, EachPointsColourComesOneWordLaterSoThatSegmentsTakeTheirFirstPoints)
{
    BuildScatterGeometry(Points(), bounds, g);
    ASSERT_EQ(g.colours.size(), 8u);
    // RGBA bytes in memory, opaque.
    const auto bytes = [](std::uint32_t word) {
        std::uint8_t b[4];
        std::memcpy(b, &word, 4);
        return std::vector<int>{b[0], b[1], b[2], b[3]};
    };
    EXPECT_EQ(bytes(g.colours[0]), (std::vector<int>{1, 2, 3, 255}));
    for (size_t i = 0; i < colours.size(); ++i)
        EXPECT_EQ(bytes(g.colours[i + 1]),
                  (std::vector<int>{GetRValue(colours[i]), GetGValue(colours[i]), GetBValue(colours[i]), 255}));
    // Without colours, everything in the one colour.
    ScatterPoints p = Points();
    p.colours = nullptr;
    p.defaultColour = RGB(255, 255, 0);
    BuildScatterGeometry(p, bounds, g);
    for (std::uint32_t word : g.colours)
        EXPECT_EQ(bytes(word), (std::vector<int>{255, 255, 0, 255}));
}

TEST_F(ScatterGeometryTest, TheMaskShowsOnlyPointsMarkedOneAndZeroSpansGiveNoNaN)
{
    const std::vector<std::uint8_t> mask{1, 0, 1, 1, 1, 1, 2};
    ScatterPoints p = Points();
    p.mask = mask.data();
    BuildScatterGeometry(p, bounds, g);
    EXPECT_EQ(g.runs, (std::vector<std::pair<int, int>>{{0, 1}, {3, 1}, {5, 1}}));

    // Every coordinate equal, bounds equal: the points sit in the middle.
    std::fill(x.begin(), x.end(), 2.0f);
    std::fill(y.begin(), y.end(), 2.0f);
    std::fill(z.begin(), z.end(), 0.0f);
    AxisBounds flat;
    flat.min[0] = flat.max[0] = flat.min[1] = flat.max[1] = 2.0f;
    flat.min[2] = flat.max[2] = 0.0f;
    BuildScatterGeometry(Points(), flat, g);
    EXPECT_EQ(g.runs, (std::vector<std::pair<int, int>>{{0, 7}}));
    for (float v : g.vertices)
        EXPECT_EQ(v, 0.0f);
    // No points, or no arrays: nothing, and no reading.
    BuildScatterGeometry(ScatterPoints{}, bounds, g);
    EXPECT_TRUE(g.runs.empty());
    EXPECT_TRUE(g.vertices.empty());
}

TEST(GLGeometry, SceneIndicesPairEachSegmentBetweenVisiblePointsAndListEveryVisiblePoint)
{
    // Points 2 and 5 lie outside the Y bound: the runs are 0-1, 3-4 and 6, and point 6
    // alone draws no segment.
    std::vector<float> x(7, 0.5f), y(7, 0.5f), z(7, 0.5f);
    y[2] = 2.0f;
    y[5] = -1.0f;
    ScatterPoints points;
    points.count = 7;
    points.x = x.data();
    points.y = y.data();
    points.z = z.data();
    ScatterGeometry geometry;
    BuildScatterGeometry(points, AxisBounds{}, geometry);
    SceneIndices indices;
    BuildSceneIndices(geometry, indices);
    EXPECT_EQ(indices.lines, (std::vector<std::uint32_t>{0, 1, 3, 4}));
    EXPECT_EQ(indices.points, (std::vector<std::uint32_t>{0, 1, 3, 4, 6}));
    // Built again from a scene with nothing visible, nothing is left of the last one.
    std::fill(y.begin(), y.end(), 2.0f);
    BuildScatterGeometry(points, AxisBounds{}, geometry);
    BuildSceneIndices(geometry, indices);
    EXPECT_TRUE(indices.lines.empty());
    EXPECT_TRUE(indices.points.empty());
}

// A helix of 2000 points, five turns of radius 0.4, its colour changing every 300 points
// and point 1000 hidden: simplified with a tolerance, the segments still join every
// visible point in turn, never span a colour change or a hidden point, and every point
// they pass over lies within the tolerance; and there are far fewer of them.
TEST(GLGeometry, SimplifiedLinesStayWithinTheToleranceAndKeepColoursAndGaps)
{
    constexpr int n = 2000;
    constexpr float tolerance = 0.002f;
    std::vector<float> x(n), y(n), z(n);
    std::vector<COLORREF> colours(n);
    for (int i = 0; i < n; ++i) {
        const double t = 2 * std::numbers::pi * 5 * i / n;
        x[size_t(i)] = float(0.5 + 0.4 * std::cos(t));
        y[size_t(i)] = float(0.5 + 0.4 * std::sin(t));
        z[size_t(i)] = float(0.1 + 0.8 * i / n);
        colours[size_t(i)] = RGB(i / 300, 0, 0);
    }
    y[1000] = 2.0f; // outside the bounds
    ScatterPoints points;
    points.count = n;
    points.x = x.data();
    points.y = y.data();
    points.z = z.data();
    points.colours = colours.data();
    ScatterGeometry geometry;
    BuildScatterGeometry(points, AxisBounds{}, geometry);
    SceneIndices exact, simplified;
    BuildSceneIndices(geometry, exact);
    BuildSceneIndices(geometry, simplified, tolerance);
    EXPECT_EQ(exact.lines.size(), size_t(2 * (n - 3))) << "every segment but the two touching point 1000";
    EXPECT_EQ(simplified.points, exact.points);
    ASSERT_EQ(simplified.lines.size() % 2, 0u);
    const auto vertex = [&](std::uint32_t i) { return &geometry.vertices[size_t(i) * 3]; };
    std::uint32_t expectedStart = 0;
    for (size_t s = 0; s < simplified.lines.size(); s += 2) {
        const std::uint32_t a = simplified.lines[s], b = simplified.lines[s + 1];
        if (a == 1001)
            EXPECT_EQ(expectedStart, 999u) << "the line stops before the hidden point and goes on after it";
        else
            EXPECT_EQ(a, expectedStart) << "segment " << s / 2 << " joins on";
        ASSERT_LT(a, b);
        EXPECT_LE(b - a, 64u);
        EXPECT_FALSE(a < 1000 && b >= 1000) << "no segment crosses the hidden point";
        for (std::uint32_t k = a; k < b; ++k)
            EXPECT_EQ(colours[k], colours[a]) << "segment " << a << "-" << b << " spans a colour change";
        // The distance of each point passed over from the segment, in double.
        const float *pa = vertex(a), *pb = vertex(b);
        double ab[3], length = 0;
        for (int c = 0; c < 3; ++c) {
            ab[c] = double(pb[c]) - pa[c];
            length += ab[c] * ab[c];
        }
        for (std::uint32_t k = a + 1; k < b; ++k) {
            const float* p = vertex(k);
            double along = 0;
            for (int c = 0; c < 3; ++c)
                along += (double(p[c]) - pa[c]) * ab[c];
            const double t = std::clamp(along / length, 0.0, 1.0);
            double d2 = 0;
            for (int c = 0; c < 3; ++c) {
                const double d = double(p[c]) - pa[c] - t * ab[c];
                d2 += d * d;
            }
            EXPECT_LE(std::sqrt(d2), tolerance * 1.0001) << "point " << k << " on segment " << a << "-" << b;
        }
        expectedStart = b;
    }
    EXPECT_EQ(expectedStart, std::uint32_t(n - 1));
    // A chord of k steps (0.0157 rad each) strays 0.4 (1 - cos(k 0.0157 / 2)) from the arc:
    // up to 0.002 for k up to 12.
    EXPECT_LT(simplified.lines.size() / 2, size_t(n / 8));
}

// However the unit cube is turned and wherever a step lies in it, its picture in the
// window is no longer than the scale times its length, and some steps come close.
TEST(GLGeometry, ThePixelsPerUnitBoundEveryProjectedStep)
{
    constexpr int w = 640, h = 480;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> inCube(-0.5, 0.5), angle(-180, 180);
    for (const bool perspective : {false, true}) {
        const double scale = ScenePixelsPerUnit(perspective, w, h);
        const GLMatrix projection = SceneProjection(perspective, double(w) / h);
        double most = 0;
        for (int trial = 0; trial < 20000; ++trial) {
            const GLMatrix turn = SceneRotation(float(angle(random)), float(angle(random)));
            const GLVector a{inCube(random), inCube(random), inCube(random)};
            const GLVector step{inCube(random) * 1e-3, inCube(random) * 1e-3, inCube(random) * 1e-3};
            const GLVector b{a.x + step.x, a.y + step.y, a.z + step.z};
            double ax = 0, ay = 0, bx = 0, by = 0;
            ASSERT_TRUE(ProjectToWindow(projection, turn, a, w, h, ax, ay));
            ASSERT_TRUE(ProjectToWindow(projection, turn, b, w, h, bx, by));
            const double ratio =
                std::hypot(bx - ax, by - ay) / std::sqrt(step.x * step.x + step.y * step.y + step.z * step.z);
            EXPECT_LE(ratio, scale) << (perspective ? "perspective" : "orthographic");
            most = std::max(most, ratio);
        }
        EXPECT_GT(most, scale * 0.75) << (perspective ? "perspective" : "orthographic") << ": the bound is loose";
    }
    EXPECT_DOUBLE_EQ(ScenePixelsPerUnit(false, w, h), 320.0);
}

} // namespace
