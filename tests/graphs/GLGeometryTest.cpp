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

} // namespace
