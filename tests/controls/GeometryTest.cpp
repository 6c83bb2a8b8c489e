// Rounding, geometry and colours, against values worked out by hand.
#include "controls/Geometry.h"
#include "controls/Colours.h"
#include "controls/Rounding.h"

#include "platform/ScriptedUi.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(RoundUpTo125, Cases)
{
    const std::pair<double, double> cases[] = {
        {0.3, 0.5},         {2, 2},
        {2.0001, 5},        {0, 0.0001},
        {-7, 0.0001},       {2000000, 2000000},
        {0.00011, 0.0002},  {999999, 1000000},
        {1000000, 1000000}, {51, 100},
        {0.0049, 0.005},
    };
    for (auto [x, expected] : cases)
        EXPECT_DOUBLE_EQ(RoundUpTo125(x), expected) << x;
}

TEST(RoundToSignificantDigits, Cases)
{
    struct Case {
        int n;
        float x, expected;
    };
    const Case cases[] = {
        {2, 1234.0f, 1200.0f}, {2, 1250.0f, 1300.0f}, {2, -1250.0f, -1300.0f}, {3, 0.0123456f, 0.0123f},
        {1, 0.96f, 1.0f},      {2, 0.0f, 0.0f},       {1, 7.0f, 7.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(RoundToSignificantDigits(c.n, c.x), c.expected) << c.x;
    EXPECT_TRUE(std::isnan(RoundToSignificantDigits(2, NAN)));
}

TEST(DecimalPlacesFor, Cases)
{
    const std::pair<double, int> cases[] = {{0, 0},   {NAN, 0}, {5, 2},    {-9.9, 2},  {10, 1},  {99, 1},
                                            {100, 0}, {0.5, 2}, {0.05, 3}, {0.001, 4}, {-0.2, 2}};
    for (auto [x, expected] : cases)
        EXPECT_EQ(DecimalPlacesFor(x), expected) << x;
}

TEST(PointAtDistance, Cases)
{
    struct Case {
        CPoint p1, p2;
        double d;
        CPoint expected;
    };
    const Case cases[] = {
        {{0, 0}, {3, 4}, 5, {3, 4}},
        {{0, 0}, {3, 4}, 2.5, {2, 2}},
        {{5, 5}, {5, 5}, 2.5, {8, 5}},
        {{5, 5}, {5, 9}, 2, {5, 7}},
        {{5, 5}, {5, 1}, 2, {5, 3}},
        {{0, 0}, {-3, -4}, 2.5, {-2, -2}},
        // Away from the origin the offset is rounded, not the sum.
        {{5, 5}, {5, 1}, 2.5, {5, 2}},     // 5 - round(2.5)
        {{5, 5}, {5, 9}, 2.5, {5, 8}},     // 5 + round(2.5)
        {{5, 5}, {5, 5}, -2.5, {2, 5}},    // 5 + round(-2.5)
        {{10, 10}, {7, 6}, 2.5, {8, 8}},   // offsets (-1.5, -2)
        {{-10, -3}, {2, 2}, 6.5, {-4, 0}}, // offsets (6, 2.5) along (12, 5) / 13
        {{1, 2}, {4, 6}, 1.2, {2, 3}},     // offsets (0.72, 0.96)
        {{7, 7}, {4, 3}, 0.4, {7, 7}},     // offsets (-0.24, -0.32)
    };
    for (const Case& c : cases) {
        const CPoint p = PointAtDistance(c.p1, c.p2, c.d);
        EXPECT_EQ(p, c.expected) << c.p2.x << "," << c.p2.y << " d " << c.d;
    }
    EXPECT_DOUBLE_EQ(PointDistance(1, 1, 4, 5), 5.0);
}

TEST(LineIntersection, Cases)
{
    EXPECT_EQ(LineIntersection({0, 0}, {10, 10}, {0, 10}, {10, 0}), CPoint(5, 5));
    EXPECT_EQ(LineIntersection({0, 0}, {2, 0}, {7, -3}, {7, 3}), CPoint(7, 0)); // beyond p2: lines, not segments
    EXPECT_EQ(LineIntersection({0, 0}, {3, 1}, {0, 1}, {3, 0}), CPoint(2, 1));  // (1.5, 0.5) rounded away
    EXPECT_EQ(LineIntersection({0, 0}, {4, 4}, {0, 1}, {4, 5}), kNoIntersection);
    // Away from the origin t (p2 - p1) is rounded, not the sum.
    EXPECT_EQ(LineIntersection({5, 5}, {5, 1}, {0, 2}, {10, 3}), CPoint(5, 2)); // t = 5/8, offset (0, -2.5)
    EXPECT_EQ(LineIntersection({7, 3}, {3, 3}, {4, 0}, {5, 2}), CPoint(5, 3));  // t = 3/8, offset (-1.5, 0)
    // Nearly parallel lines far out meet beyond any window: clamped, never an overflow.
    EXPECT_EQ(LineIntersection({0, 0}, {100000, 1}, {0, 1}, {99999, 2}).x, -1000000000); // at about -1e10
    EXPECT_EQ(LineIntersection({-2000000000, 0}, {2000000000, 0}, {0, -2000000000}, {0, 2000000000}), CPoint(0, 0));
}

TEST(RectEdgePointToward, Cases)
{
    const CRect r(0, 0, 100, 50); // centre (50, 25)
    EXPECT_EQ(RectEdgePointToward(r, {200, 25}), CPoint(100, 25));
    EXPECT_EQ(RectEdgePointToward(r, {-20, 25}), CPoint(0, 25));
    EXPECT_EQ(RectEdgePointToward(r, {50, -9}), CPoint(50, 0));
    EXPECT_EQ(RectEdgePointToward(r, {50, 90}), CPoint(50, 50));
    EXPECT_EQ(RectEdgePointToward(r, {60, 75}), CPoint(55, 50));   // bottom edge: x = 50 + 25 * 10 / 50
    EXPECT_EQ(RectEdgePointToward(r, {250, 35}), CPoint(100, 28)); // right edge: y = 25 + 50 * 10 / 200 = 27.5
}

TEST(SegmentIntersectsRect, Cases)
{
    const CRect r(10, 10, 20, 20);
    EXPECT_FALSE(SegmentIntersectsRect(0, 0, 5, 30, r));   // both left of it
    EXPECT_TRUE(SegmentIntersectsRect(0, 15, 30, 15, r));  // straight through
    EXPECT_TRUE(SegmentIntersectsRect(12, 12, 18, 18, r)); // wholly inside
    EXPECT_TRUE(SegmentIntersectsRect(15, 15, 25, 15, r)); // from inside out
    EXPECT_FALSE(SegmentIntersectsRect(0, 12, 12, 0, r));  // passes the corner outside
    EXPECT_FALSE(SegmentIntersectsRect(25, 0, 25, 30, r));
}

TEST(DrawHandleRect, InflatesAroundThePoint)
{
    CRect out;
    DrawHandleRect(out, nullptr, 10, 20, 3, 2);
    EXPECT_EQ(out, CRect(7, 18, 13, 22));
}

TEST(ShadeColour, HeatScale)
{
    const std::pair<double, COLORREF> cases[] = {
        {-0.1, RGB(0, 0, 0)},       {0, RGB(0, 0, 0)},         {0.125, RGB(0, 0, 160)},
        {0.375, RGB(224, 0, 255)},  {0.5, RGB(255, 0, 127)},   {0.625, RGB(255, 32, 0)},
        {0.875, RGB(255, 255, 96)}, {1.0, RGB(255, 255, 255)}, {2.0, RGB(255, 255, 255)},
    };
    for (auto [a, expected] : cases)
        EXPECT_EQ(ShadeColour(false, RGB(1, 2, 3), a), expected) << a;
}

TEST(ShadeColour, LightnessKeepsHueAndSaturation)
{
    // Orange (hue 30, saturation 1): lightness 30/255 gives chroma 60 with green half of it;
    // lightness 241/255 gives chroma 28 on a floor of 227.
    EXPECT_EQ(ShadeColour(true, RGB(255, 128, 0), 0.0), RGB(60, 30, 0));
    EXPECT_EQ(ShadeColour(true, RGB(255, 128, 0), 1.0), RGB(255, 241, 227));
    // Grey has no hue: only the lightness moves.
    EXPECT_EQ(ShadeColour(true, RGB(100, 100, 100), 0.0), RGB(30, 30, 30));
}

TEST(WithLightness, HandComputedColoursWithinOneStep)
{
    // r, g, b of the result worked out with the HSL formulas: chroma C = (1 - |2L - 1|) S,
    // X = C (1 - |(H / 60) mod 2 - 1|), m = L - C / 2. One step of 255 either way is rounding.
    struct Case {
        COLORREF base;
        double lightness;
        int r, g, b;
    };
    const Case cases[] = {
        {RGB(255, 0, 0), 0.5, 255, 0, 0},        // a pure hue at its own lightness
        {RGB(0, 0, 255), 30 / 255.0, 0, 0, 60},  // the darkest shade of the scale
        {RGB(0, 255, 0), 1.0, 255, 255, 255},    // full lightness is white
        {RGB(0, 255, 0), 0.0, 0, 0, 0},          // none is black
        {RGB(0, 128, 255), 0.25, 0, 64, 128},    // H 210, S 1: C 0.5, X 0.25
        {RGB(200, 150, 100), 0.5, 188, 128, 67}, // H 30, S 0.476: C 0.476, X 0.238, m 0.262
        {RGB(128, 128, 128), 0.75, 191, 191, 191},
        {RGB(255, 0, 255), 2.0, 255, 255, 255}, // beyond the scale: clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        const COLORREF out = WithLightness(c.base, c.lightness);
        EXPECT_NEAR(GetRValue(out), c.r, 1);
        EXPECT_NEAR(GetGValue(out), c.g, 1);
        EXPECT_NEAR(GetBValue(out), c.b, 1);
    }
}

TEST(PickColour, ChosenOrUnchanged)
{
    ScriptedUi ui;
    EXPECT_EQ(PickColour(RGB(1, 2, 3)), RGB(1, 2, 3));
    ui.AnswerColour(RGB(9, 8, 7));
    EXPECT_EQ(PickColour(RGB(1, 2, 3)), RGB(9, 8, 7));
    EXPECT_EQ(ui.colourRequests, (std::vector<COLORREF>{RGB(1, 2, 3), RGB(1, 2, 3)}));
}

} // namespace
