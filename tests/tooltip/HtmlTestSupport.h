// Text laid out with fixed metrics, so that sizes and places are known exactly.
#pragma once

#include "platform/Gdi.h"
#include "tooltip/HtmlDrawer.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <algorithm>
#include <ostream>

inline void PrintTo(const CSize& s, std::ostream* os)
{
    *os << s.cx << "x" << s.cy;
}
inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace tooltiptest {

// Every character advances the same amount; ascent and descent are fixed. With
// byWeight, a character advances weight / 100 pixels, so that tests see the weight.
struct FixedMeasure : ITextMeasure {
    int advance = 7;
    int ascent = 10;
    int descent = 3;
    bool byWeight = false;
    TEXTMETRIC Metrics(const QFont&) const override
    {
        TEXTMETRIC tm;
        tm.tmAscent = ascent;
        tm.tmDescent = descent;
        tm.tmHeight = ascent + descent;
        return tm;
    }
    int Advance(const QFont& font, const QString& text) const override
    {
        const int each = byWeight ? std::max(1, font.weight() / 100) : advance;
        return each * int(text.size());
    }
};

// A drawer measuring and drawing on an image with the fixed metrics.
struct Layout {
    CHtmlDrawer drawer;
    FixedMeasure measure;
    QImage image{400, 200, QImage::Format_RGB32};

    CSize Measure(const QString& text)
    {
        CDC dc(image);
        dc.SetTextMeasure(&measure);
        CSize size;
        drawer.MeasureHtml(dc, text, size);
        return size;
    }
    // Measures, then draws into rect on a white image.
    void Draw(const QString& text, const CRect& rect)
    {
        Measure(text);
        image.fill(Qt::white);
        CDC dc(image);
        dc.SetTextMeasure(&measure);
        drawer.DrawHtml(dc, rect);
    }
    // The rectangle of the n-th link piece drawn.
    CRect Hot(std::size_t n = 0) const
    {
        return n < drawer.GetHotAreas().size() ? drawer.GetHotAreas()[n].rect : CRect(-1, -1, -1, -1);
    }
};

inline COLORREF Pixel(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

} // namespace tooltiptest
