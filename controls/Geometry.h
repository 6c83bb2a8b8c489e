// Points, lines and rectangles in integer pixels ("round" is to nearest, halves away
// from zero).
#pragma once

#include "platform/Types.h"

class QPainter;
class QWidget;

double PointDistance(int x1, int y1, int x2, int y2);
// The point at distance d from p1 towards p2.
CPoint PointAtDistance(CPoint p1, CPoint p2, double d);
// Where the line p1-p2 meets the line p3-p4; parallel lines give kNoIntersection.
CPoint LineIntersection(CPoint p1, CPoint p2, CPoint p3, CPoint p4);
constexpr CPoint kNoIntersection(2147483647, -2147483647 - 1);
// Where the line from the rectangle's centre towards target leaves the rectangle.
CPoint RectEdgePointToward(const CRect& rect, CPoint target);
bool SegmentIntersectsRect(int x1, int y1, int x2, int y2, const CRect& rect);
// The rectangle around (x, y) inflated by the half sizes, drawn when a painter is given.
void DrawHandleRect(CRect& out, QPainter* painter, int x, int y, int halfWidth, int halfHeight);
// Moves a child window dy pixels down in its parent.
void MoveWindowBy(QWidget* window, int dy);
