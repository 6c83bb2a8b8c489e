// Regions of pixels, as a window's shape and a frame are made of: rectangles, rounded
// rectangles, polygons, and their unions, intersections and differences.
#pragma once

#include "platform/Types.h"

#include <QRegion>

// Fill modes of a polygon.
enum : int { ALTERNATE = 1, WINDING = 2 };
// How two regions combine.
enum : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };

class CRgn {
public:
    CRgn() = default;
    explicit CRgn(const QRegion& region) : m_region(region) {}

    // The pixels of left to right - 1 by top to bottom - 1.
    static CRgn Rect(int left, int top, int right, int bottom);
    // A rectangle (right and bottom exclusive) whose corners are cut by quarters of an
    // ellipse of width by height pixels.
    static CRgn RoundRect(int left, int top, int right, int bottom, int width, int height);
    // The pixels inside the closed outline through the points.
    static CRgn Polygon(const CPoint* points, int n, int fillMode = ALTERNATE);

    // This region becomes a combined with b by the mode.
    void Combine(const CRgn& a, const CRgn& b, int mode);
    void Offset(int dx, int dy) { m_region.translate(dx, dy); }
    bool PtInRegion(int x, int y) const { return m_region.contains(QPoint(x, y)); }
    CRect GetRgnBox() const { return CRect::From(m_region.boundingRect()); }
    bool IsEmpty() const { return m_region.isEmpty(); }
    // The pixels of the region that lie within width pixels of its left or right edge or
    // within height pixels of its top or bottom edge: what a frame of that size covers.
    CRgn Frame(int width, int height) const;

    const QRegion& Region() const { return m_region; }

private:
    QRegion m_region;
};
