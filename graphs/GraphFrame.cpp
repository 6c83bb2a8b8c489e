/*
 * Computes and draws what surrounds a graph's plot: rounded axis limits, the plot rectangle, the
 * titles, the axis brackets and the dotted grid. The geometry is plain arithmetic on the window's
 * width and height in pixels, with fixed margins. Other helpers turn awkward numbers into usable
 * pixels and ranges and find the widget that receives a graph's messages.
 */
#include "graphs/GraphFrame.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// The power of ten that leaves `digits` significant digits of v in front of the point.
int SignificantExponent(double v, int digits)
{
    // For v = 1234 and 2 digits, log10 is 3.09, plus 1 and truncated 4, less 2 gives 2: limits are
    // multiples of 100.
    return int(std::trunc(std::log10(std::fabs(v)) + 1.0)) - digits;
}

// Rounds v to a multiple of 10^exponent with the rounding given; scaling by an exact
// power of ten keeps 5 from becoming 4.9.
double RoundToPowerOfTen(double v, int exponent, double (*round)(double))
{
    if (exponent >= 0) {
        const double step = std::pow(10.0, exponent);
        return round(v / step) * step;
    }
    const double scale = std::pow(10.0, -exponent);
    return round(v * scale) / scale;
}

// Left of the Y bracket: a wider title breaks between its words, and a word still too wide
// takes a smaller font.
void DrawYTitle(QPainter& p, CPoint centre, const QString& title)
{
    // With the centre at x = 25 the room is 48 pixels, from 1 to 49, just short of the bracket at
    // 50.
    const int room = 2 * centre.x - 2;
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    const QRect box(centre.x - room / 2, centre.y, room, 3 * p.fontMetrics().height());
    // Measured with wrapping on, so the width exceeds the room only when a single word does.
    const int wide = p.fontMetrics().boundingRect(box, flags, title).width();
    const QFont before = p.font();
    if (wide > room) {
        QFont smaller = before;
        const double scale = double(room - 1) / wide;
        // Qt reports a point size of -1 for a font set in pixels, which then has to be scaled by
        // its pixel size.
        if (before.pointSizeF() > 0)
            smaller.setPointSizeF(before.pointSizeF() * scale);
        else
            smaller.setPixelSize(std::max(1, int(before.pixelSize() * scale)));
        p.setFont(smaller);
    }
    p.drawText(box, flags | Qt::TextDontClip, title);
    p.setFont(before);
}

} // namespace

double SignificantLowerLimit(double v, int digits)
{
    // Zero has no logarithm, and infinities and NaN have no digits to round.
    if (v == 0.0 || !std::isfinite(v))
        return v;
    // Floor moves negative values outward: 1234 gives 1200 at two digits, but -1234 gives -1300.
    return RoundToPowerOfTen(v, SignificantExponent(v, digits), std::floor);
}

double SignificantUpperLimit(double v, int digits)
{
    if (v == 0.0 || !std::isfinite(v))
        return v;
    return RoundToPowerOfTen(v, SignificantExponent(v, digits), std::ceil);
}

double NiceLowerLimit(double v)
{
    return SignificantLowerLimit(v, 2);
}

double NiceUpperLimit(double v)
{
    return SignificantUpperLimit(v, 2);
}

CRect GraphPlotRect(int cx, int cy)
{
    return CRect(kGraphPlotLeft, kGraphPlotTop, cx - kGraphPlotRightGap, cy - kGraphPlotBottomGap);
}

CPoint GraphXTitlePoint(int cx, int cy)
{
    return CPoint((cx - 70) / 2 + 60, cy - 30);
}

CPoint GraphYTitlePoint(int, int cy)
{
    return CPoint(25, (cy - 55) / 2);
}

void DrawGraphFrame(QPainter& p, int cx, int cy, const CRect& plot, const QString& xTitle, const QString& yTitle,
                    bool grid)
{
    DrawGraphFrame(p, cx, cy, plot, xTitle, yTitle, grid ? 5 : 0, GraphXTitlePoint(cx, cy));
}

void DrawGraphFrame(QPainter& p, int cx, int cy, const CRect& plot, const QString& xTitle, const QString& yTitle,
                    int gridLines, CPoint xTitleAt)
{
    const int textWidth = std::max(cx, 200);
    const int textHeight = p.fontMetrics().height();
    p.setPen(QColor(0, 0, 0));
    const CPoint yAt = GraphYTitlePoint(cx, cy);
    p.drawText(QRect(xTitleAt.x - textWidth / 2, xTitleAt.y, textWidth, textHeight), Qt::AlignHCenter | Qt::AlignTop,
               xTitle);
    DrawYTitle(p, yAt, yTitle);

    // Halfway along the bracket: for cy = 265 it runs from 10 to 210 and the tick is at 110.
    const int yTick = (cy - 65) / 2 + 10;
    p.drawPolyline(QPolygon({QPoint(50, 10), QPoint(60, 10), QPoint(60, cy - 55), QPoint(50, cy - 55)}));
    p.drawLine(50, yTick, 60, yTick);
    const int xTick = (cx - 80) / 2 + 70;
    p.drawPolyline(
        QPolygon({QPoint(70, cy - 35), QPoint(70, cy - 45), QPoint(cx - 10, cy - 45), QPoint(cx - 10, cy - 35)}));
    p.drawLine(xTick, cy - 35, xTick, cy - 45);

    // A single line would make `last` zero and the divisions below fail.
    if (gridLines < 2)
        return;
    p.setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
    const int last = gridLines - 1;
    for (int i = 0; i <= last; ++i) {
        // Multiplying before dividing puts the last line exactly on the edge: five lines over 200
        // pixels fall at 0, 50, 100, 150 and 200.
        const int x = plot.left + (plot.right - plot.left) * i / last;
        p.drawLine(x, plot.top, x, plot.bottom);
    }
    for (int i = 0; i <= last; ++i) {
        const int y = plot.top + (plot.bottom - plot.top) * i / last;
        p.drawLine(plot.left, y, plot.right, y);
    }
}

int TruncatedPixel(double offset)
{
    if (std::isnan(offset))
        return int(kGraphFarPixel); // off the plot
    // Clamping comes first because converting a double beyond int's range is undefined.
    return int(std::trunc(std::clamp(offset, -kGraphFarPixel, kGraphFarPixel)));
}

void WidenEmptyRange(double& low, double& high)
{
    // The difference is tested too, since two finite ends such as -1e308 and 1e308 can overflow
    // it.
    if (!std::isfinite(low) || !std::isfinite(high) || !std::isfinite(high - low)) {
        low = 0.0;
        high = 1.0;
    } else if (!(high - low > 0)) {
        // Equal or reversed ends both become a small range around `low`.
        const double centre = low;
        low = centre - kGraphMinSpan;
        high = centre + kGraphMinSpan;
    }
}

QObject* GraphMessageTarget(const QWidget* graph)
{
    // Starts at the parent, so the graph itself is not returned. A window ends the search even if
    // it is no CMessageTarget.
    for (QWidget* w = graph->parentWidget(); w; w = w->parentWidget()) {
        if (dynamic_cast<CMessageTarget*>(w) || w->isWindow())
            return w;
    }
    return nullptr;
}
