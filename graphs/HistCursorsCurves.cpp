/*
 * Stores copies of fitted curves and draws the visible ones over the histogram's bars, passing
 * their y values through ShownValue so that they follow the bars' display mode.
 */
#include "graphs/HistCursorsCurves.h"

#include "platform/Gdi.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

void CHistCursorsCurves::AddCurve(const float* x, int xCount, const float* y, int yCount)
{
    // A null or empty array leaves its vector empty, and DrawCurve then finds no points.
    cHistCurve curve;
    if (x && xCount > 0)
        curve.x.assign(x, x + xCount);
    if (y && yCount > 0)
        curve.y.assign(y, y + yCount);
    m_curves.push_back(std::move(curve));
    update();
}

void CHistCursorsCurves::Draw(QPainter& p)
{
    // The bars come first, so the curves lie on top.
    CHist::Draw(p);
    for (const cHistCurve& curve : m_curves)
        if (curve.visible)
            DrawCurve(p, curve);
}

void CHistCursorsCurves::DrawCurve(QPainter& p, const cHistCurve& curve)
{
    const CRect& r = m_plotRect;
    std::vector<CPoint> line;
    const size_t n = std::min(curve.x.size(), curve.y.size());
    line.reserve(n);
    for (size_t j = 0; j < n; ++j) {
        const double s = ShownValue(curve.y[j]);
        if (std::isnan(s))
            continue; // no logarithm: the line joins the neighbours
        line.emplace_back(r.left + TruncatedPixel((curve.x[j] - DrawnXMin()) * m_dPixelsPerX),
                          r.bottom - TruncatedPixel((s - DrawnYMin()) * m_dPixelsPerY));
    }
    CDC dc(p);
    // The clip's bottom edge is exclusive; the extra pixel keeps points at the Y minimum, which
    // map to r.bottom itself.
    dc.IntersectClipRect(CRect(r.left, r.top, r.right, r.bottom + 1));
    dc.SelectObject(CPen(curve.penStyle, curve.penWidth, curve.colour));
    dc.Polyline(line.data(), int(line.size()));
}
