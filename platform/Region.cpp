/*
 * Builds pixel regions on QRegion, with right and bottom edges exclusive for the rectangular
 * shapes. The factories answer degenerate input with an empty region instead of failing. Combine
 * and Frame then work by set operations on whole regions, so they treat any shape alike, holes
 * included.
 */
#include "platform/Region.h"

#include <QPolygon>
#include <cmath>

CRgn CRgn::Rect(int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return {};
    return CRgn(QRegion(left, top, right - left, bottom - top));
}

CRgn CRgn::RoundRect(int left, int top, int right, int bottom, int width, int height)
{
    const int w = right - left;
    const int h = bottom - top;
    if (w <= 0 || h <= 0)
        return {};
    // Each row is one span, narrowed at the top and bottom by the ellipse of the corners.
    const double a = std::min(width, w) / 2.0;
    // With a 4 by 4 ellipse, a and b are 2. Row 0 has dy 1.5 and t 0.75, so its inset is 2 - 2 *
    // 0.66, rounded to 1; row 1 has dy 0.5 and inset 0.
    const double b = std::min(height, h) / 2.0;
    QRegion region;
    int spanStart = 0;
    // No row has inset -1, so row 0 starts the first span and the flush it triggers adds nothing.
    int spanInset = -1;
    const auto flush = [&](int row) {
        if (spanInset >= 0 && row > spanStart)
            region += QRect(left + spanInset, top + spanStart, w - 2 * spanInset, row - spanStart);
    };
    for (int row = 0; row < h; ++row) {
        int inset = 0;
        const double centreY = row + 0.5;
        const double dy = centreY < b ? b - centreY : (centreY > h - b ? centreY - (h - b) : 0.0);
        if (dy > 0.0 && a > 0.0 && b > 0.0) {
            const double t = std::min(1.0, dy / b);
            inset = int(std::lround(a - a * std::sqrt(1.0 - t * t)));
        }
        // Leaves at least one pixel in the row: for w = 5 the inset stops at 2.
        inset = std::min(inset, (w - 1) / 2);
        if (inset != spanInset) {
            flush(row);
            spanStart = row;
            spanInset = inset;
        }
    }
    // The last span has no change of inset after it to flush it.
    flush(h);
    return CRgn(region);
}

CRgn CRgn::Polygon(const CPoint* points, int n, int fillMode)
{
    if (!points || n < 3)
        return {};
    QPolygon polygon;
    polygon.reserve(n);
    for (int i = 0; i < n; ++i)
        polygon << points[i].ToQPoint();
    return CRgn(QRegion(polygon, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

void CRgn::Combine(const CRgn& a, const CRgn& b, int mode)
{
    switch (mode) {
    case RGN_AND:
        m_region = a.m_region.intersected(b.m_region);
        break;
    case RGN_OR:
        m_region = a.m_region.united(b.m_region);
        break;
    case RGN_XOR:
        m_region = a.m_region.xored(b.m_region);
        break;
    case RGN_DIFF:
        m_region = a.m_region.subtracted(b.m_region);
        break;
    default:
        // Other modes, RGN_COPY among them, copy a and ignore b.
        m_region = a.m_region;
        break;
    }
}

CRgn CRgn::Frame(int width, int height) const
{
    if (width <= 0 && height <= 0)
        return {};
    // A pixel stays inner when the pixels width to its left and right and height above and below
    // are in the region too. A 10 by 10 square with width and height 2 keeps a 6 by 6 inner part,
    // leaving 64 pixels of frame.
    QRegion inner = m_region;
    inner &= m_region.translated(width, 0);
    inner &= m_region.translated(-width, 0);
    inner &= m_region.translated(0, height);
    inner &= m_region.translated(0, -height);
    return CRgn(m_region.subtracted(inner));
}
