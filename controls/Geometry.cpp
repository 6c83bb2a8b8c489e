/*
 * Computes distances, intersections and edge points on integer pixel coordinates. The arithmetic
 * is done in floating point, and the functions that return a computed point bring it back to
 * integers through Round or Offset, so huge results are clamped in one place. The segment test
 * works apart from these: it rejects by bounds first, then tries the four edges, then containment.
 */
#include "controls/Geometry.h"

#include <QPainter>
#include <QWidget>
#include <cmath>

namespace {
// Positions far outside any window (from files, or nearly parallel lines) are clamped
// rather than overflowing the integer.
int Round(double v)
{
    constexpr double kLimit = 1e9;
    // Written as a negated comparison so that NaN, which fails every comparison, also ends here
    // instead of reaching lround.
    if (!(v > -kLimit))
        return -int(kLimit);
    if (v > kLimit)
        return int(kLimit);
    return int(std::lround(v));
}

// The offset is rounded, not the sum: p1 away from the origin moves as it would at the origin.
int Offset(int base, double offset)
{
    // For base -3 and offset 2.5 the offset becomes 3 and the result 0; rounding the sum -0.5
    // would give -1.
    return Round(double(base) + std::round(offset));
}
} // namespace

double PointDistance(int x1, int y1, int x2, int y2)
{
    // Converting before subtracting keeps far apart coordinates from overflowing int.
    return std::hypot(double(x2) - x1, double(y2) - y1);
}

CPoint PointAtDistance(CPoint p1, CPoint p2, double d)
{
    if (p1.x == p2.x) {
        // Coincident points give no direction and would make the length below zero; the result
        // then lies d along the x axis.
        if (p1.y == p2.y)
            return CPoint(Offset(p1.x, d), p1.y);
        return CPoint(p1.x, Offset(p1.y, p2.y > p1.y ? d : -d));
    }
    // From (0, 0) towards (30, 40) with d = 10, the length is 50 and the result (6, 8). A negative
    // d goes the other way.
    const double length = PointDistance(p1.x, p1.y, p2.x, p2.y);
    return CPoint(Offset(p1.x, d * (double(p2.x) - p1.x) / length), Offset(p1.y, d * (double(p2.y) - p1.y) / length));
}

CPoint LineIntersection(CPoint p1, CPoint p2, CPoint p3, CPoint p4)
{
    const auto diff = [](int a, int b) { return double(a) - double(b); };
    const double denominator = diff(p4.x, p3.x) * diff(p2.y, p1.y) - diff(p4.y, p3.y) * diff(p2.x, p1.x);
    // Zero also when either pair of points coincides, or when both pairs lie on the same line.
    if (denominator == 0)
        return kNoIntersection;
    // The position along p1-p2, 0 at p1 and 1 at p2, not limited to that span. For (0, 0)-(10, 0)
    // and (5, -5)-(5, 5) it is -50 / -100 = 0.5, which gives (5, 0).
    const double t = (diff(p3.y, p1.y) * diff(p4.x, p3.x) - diff(p3.x, p1.x) * diff(p4.y, p3.y)) / denominator;
    return CPoint(Offset(p1.x, t * diff(p2.x, p1.x)), Offset(p1.y, t * diff(p2.y, p1.y)));
}

CPoint RectEdgePointToward(const CRect& rect, CPoint target)
{
    const CPoint c = rect.CenterPoint();
    // These two cases keep the slope finite and non-zero for the divisions below. A target on the
    // centre itself yields the right edge.
    if (target.y == c.y)
        return CPoint(target.x < c.x ? rect.left : rect.right, c.y);
    if (target.x == c.x)
        return CPoint(c.x, target.y < c.y ? rect.top : rect.bottom);
    // Horizontal change per vertical pixel. In a rectangle 0, 0, 100, 50 with target (250, 75) it
    // is 200 / 50 = 4; the bottom edge would be met at x = 150, outside, so the right edge is
    // taken at y = 25 + 50 / 4, rounded to 38.
    const double slope = double(target.x - c.x) / double(target.y - c.y);
    const int edgeY = target.y < c.y ? rect.top : rect.bottom;
    const int x = Round(c.x + (double(edgeY) - c.y) * slope);
    if (x >= rect.left && x <= rect.right)
        return CPoint(x, edgeY);
    const int edgeX = target.x < c.x ? rect.left : rect.right;
    return CPoint(edgeX, Round(c.y + (double(edgeX) - c.x) / slope));
}

namespace {
// Both parameters of the crossing within 0 ... 1, in single precision.
bool SegmentsCross(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy)
{
    const float denominator = (bx - ax) * (dy - cy) - (by - ay) * (dx - cx);
    if (denominator == 0.0f)
        return false;
    const float s = ((cx - ax) * (dy - cy) - (cy - ay) * (dx - cx)) / denominator;
    const float t = ((cx - ax) * (by - ay) - (cy - ay) * (bx - ax)) / denominator;
    return s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f;
}

bool Inside(const CRect& r, int x, int y)
{
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}
} // namespace

bool SegmentIntersectsRect(int x1, int y1, int x2, int y2, const CRect& rect)
{
    // Both ends beyond the same side can never touch the rectangle, so the four crossings are
    // skipped.
    if ((x1 < rect.left && x2 < rect.left) || (x1 > rect.right && x2 > rect.right) ||
        (y1 < rect.top && y2 < rect.top) || (y1 > rect.bottom && y2 > rect.bottom))
        return false;
    const float l = float(rect.left), t = float(rect.top), r = float(rect.right), b = float(rect.bottom);
    const float ax = float(x1), ay = float(y1), bx = float(x2), by = float(y2);
    if (SegmentsCross(ax, ay, bx, by, l, t, r, t) || SegmentsCross(ax, ay, bx, by, r, t, r, b) ||
        SegmentsCross(ax, ay, bx, by, r, b, l, b) || SegmentsCross(ax, ay, bx, by, l, b, l, t))
        return true;
    // With no edge crossed, the segment lies either wholly inside or wholly outside.
    return Inside(rect, x1, y1) && Inside(rect, x2, y2);
}

void DrawHandleRect(CRect& out, QPainter* painter, int x, int y, int halfWidth, int halfHeight)
{
    out = CRect(x, y, x, y);
    out.InflateRect(halfWidth, halfHeight);
    if (painter)
        painter->drawRect(out.ToQRect());
}

void MoveWindowBy(QWidget* window, int dy)
{
    if (!window)
        return;
    window->move(window->x(), window->y() + dy);
    window->update();
}
