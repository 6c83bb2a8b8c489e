/*
 * Draws lines, shapes, fills and text with GDI-like calls, either onto a 32-bit image or through a
 * QPainter that the caller supplies. On an image, lines and solid fills write pixels directly in
 * device coordinates, while text, ellipses, polygon interiors and hatches go through a painter
 * opened on demand. The painter adds the viewport origin itself, so it takes logical coordinates;
 * the pixel routines need the origin added first. Both kinds of drawing obey m_clip, which is kept
 * in device coordinates and within the image, and on an image they report what they touched
 * through Dirty. Call EndPainting or GetImage before using the image elsewhere.
 */
#include "platform/Gdi.h"

#include "platform/Region.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Coordinates further out than this are clamped: no surface is that large, and it keeps
// the line arithmetic far from overflow.
constexpr int kFar = CDC::kFarCoordinate;

int Clamp(int v)
{
    return CDC::ClampCoordinate(v);
}

std::uint32_t ToPixel(COLORREF c)
{
    // A COLORREF holds red in its lowest byte, but the image pixel holds it above green and blue.
    // RGB(255, 0, 0) is 0x0000FF and becomes 0xFFFF0000.
    return 0xFF000000u | (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

// A pixel under a raster operation; the results stay opaque.
inline void Apply(std::uint32_t* p, std::uint32_t rgb, int rop)
{
    // The alpha byte is set again after each operation, because XOR of two opaque pixels would
    // clear it. Both XOR forms restore the old pixel when applied twice with the same colour, and
    // R2_NOT does so whatever the colour. An operation not listed here is a plain copy.
    switch (rop) {
    case R2_XORPEN:
        *p = (*p ^ rgb) | 0xFF000000u;
        break;
    case R2_NOTXORPEN:
        *p = ~(*p ^ rgb) | 0xFF000000u;
        break;
    case R2_NOT:
        *p = ~*p | 0xFF000000u;
        break;
    default:
        *p = rgb;
        break;
    }
}

// On and off runs of the dotted and dashed pens, in pixels.
bool PatternOn(int style, int i)
{
    // The index counts pixels from the start of the line. A dash-dot repeats every 12: pixels 0 to
    // 5 are on, 6 and 7 off, 8 and 9 on, 10 and 11 off. Any other style is on throughout.
    switch (style) {
    case PS_DOT:
        return i % 4 < 2;
    case PS_DASH:
        return i % 8 < 6;
    case PS_DASHDOT:
        return i % 12 < 6 || (i % 12 >= 8 && i % 12 < 10);
    case PS_DASHDOTDOT:
        return i % 16 < 6 || (i % 16 >= 8 && i % 16 < 10) || (i % 16 >= 12 && i % 16 < 14);
    default:
        return true;
    }
}

// A brush as Qt paints it: solid, or hatch lines in the brush's colour.
QBrush ToQBrush(const CBrush& b)
{
    // The array is indexed directly by the hatch constant, so its order must follow the HS_
    // numbering from HS_HORIZONTAL to HS_DIAGCROSS.
    static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                  Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    if (b.hollow)
        return QBrush(Qt::NoBrush);
    if (b.hatch >= HS_HORIZONTAL && b.hatch <= HS_DIAGCROSS)
        return QBrush(ToQColor(b.colour), kHatches[b.hatch]);
    return QBrush(ToQColor(b.colour));
}

bool IsHatched(const CBrush& b)
{
    return !b.hollow && b.hatch >= 0;
}

// The painter's brush for one shape; an opaque hatch fills its gaps with the background
// colour. The painter is left transparent, as text drawing expects it.
class BrushScope {
public:
    BrushScope(QPainter& p, const CBrush& brush, int bkMode, COLORREF bk) : m_p(p)
    {
        // The destructor restores only the background mode; the brush stays set in the painter.
        // The object must therefore live until the shape has been drawn, and later drawing must
        // set its own brush.
        p.setBrush(ToQBrush(brush));
        if (IsHatched(brush) && bkMode == OPAQUE) {
            p.setBackgroundMode(Qt::OpaqueMode);
            p.setBackground(ToQColor(bk));
        }
    }
    ~BrushScope() { m_p.setBackgroundMode(Qt::TransparentMode); }
    BrushScope(const BrushScope&) = delete;
    BrushScope& operator=(const BrushScope&) = delete;

private:
    QPainter& m_p;
};

QPainter::CompositionMode CompositionFor(int rop)
{
    // The cases must match those in Apply, so that a raster operation gives the same result
    // whether a shape is drawn by pixels or by the painter.
    switch (rop) {
    case R2_XORPEN:
        return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTXORPEN:
        return QPainter::RasterOp_NotSourceXorDestination;
    case R2_NOT:
        return QPainter::RasterOp_NotDestination;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

Qt::PenStyle QtPenStyle(int style)
{
    switch (style) {
    case PS_DOT:
        return Qt::DotLine;
    case PS_DASH:
        return Qt::DashLine;
    case PS_DASHDOT:
        return Qt::DashDotLine;
    case PS_DASHDOTDOT:
        return Qt::DashDotDotLine;
    case PS_NULL:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

// One line of text as DrawText measures it, so that both ways agree.
QSize LineExtent(const QFontMetrics& fm, const QString& text)
{
    const QRect r = fm.boundingRect(QRect(0, 0, kFar, kFar), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    return QSize(r.width(), fm.height());
}

} // namespace

int QtTextFlags(UINT format)
{
    // Centring wins when DT_CENTER and DT_RIGHT are both given. Vertical alignment counts only
    // together with DT_SINGLELINE: DT_CENTER with DT_VCENTER alone still starts at the top. A
    // single line also rules out word wrap.
    int flags = Qt::AlignTop;
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        if (format & DT_VCENTER)
            flags = (flags & ~Qt::AlignTop) | Qt::AlignVCenter;
        else if (format & DT_BOTTOM)
            flags = (flags & ~Qt::AlignTop) | Qt::AlignBottom;
    } else if (format & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    if (format & DT_EXPANDTABS)
        flags |= Qt::TextExpandTabs;
    if (format & DT_NOCLIP)
        flags |= Qt::TextDontClip;
    if (!(format & DT_NOPREFIX))
        flags |= Qt::TextShowMnemonic;
    return flags;
}

CPen CPen::Stock(StockObject which)
{
    switch (which) {
    case WHITE_PEN:
        return CPen(PS_SOLID, 1, RGB(255, 255, 255));
    case NULL_PEN:
        return CPen(PS_NULL, 1, RGB(0, 0, 0));
    default:
        return CPen(PS_SOLID, 1, RGB(0, 0, 0));
    }
}

CBrush CBrush::Stock(StockObject which)
{
    switch (which) {
    case LTGRAY_BRUSH:
        return CBrush(RGB(192, 192, 192));
    case GRAY_BRUSH:
        return CBrush(RGB(128, 128, 128));
    case DKGRAY_BRUSH:
        return CBrush(RGB(64, 64, 64));
    case BLACK_BRUSH:
        return CBrush(RGB(0, 0, 0));
    case NULL_BRUSH:
        return Hollow();
    default:
        return CBrush(RGB(255, 255, 255));
    }
}

QString LOGFONT::FaceName() const
{
    // The count stops at 32 even without a terminating zero, so a name that fills the array is not
    // read past its end.
    int n = 0;
    while (n < 32 && lfFaceName[n] != 0)
        ++n;
    return QString(reinterpret_cast<const QChar*>(lfFaceName), n);
}

void LOGFONT::SetFaceName(const QString& name)
{
    // Clearing the array first removes the tail of a longer earlier name, and copying at most 31
    // units leaves room for the terminating zero.
    std::fill(std::begin(lfFaceName), std::end(lfFaceName), char16_t(0));
    const qsizetype n = std::min<qsizetype>(name.size(), 31);
    for (qsizetype i = 0; i < n; ++i)
        lfFaceName[i] = name.at(i).unicode();
}

namespace {
QFont MakeFont(const LOGFONT& lf)
{
    QFont font = QApplication::font();
    const QString face = lf.FaceName();
    if (!face.isEmpty())
        font.setFamily(face);
    // A weight of zero or less means normal, 400. The rest is held to 1 to 1000, the range QFont
    // accepts.
    font.setWeight(QFont::Weight(std::clamp(lf.lfWeight > 0 ? lf.lfWeight : 400, 1, 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    // Sizes from files are kept to what a screen can show.
    const int height = std::clamp(lf.lfHeight, -1000, 1000);
    // A negative height is the em size itself, and zero keeps the size of the application font.
    if (height < 0) {
        font.setPixelSize(-height);
    } else if (height > 0) {
        // A positive height is the whole character cell: shrink the em so that ascent
        // and descent together come to it.
        font.setPixelSize(height);
        // The em is scaled by the ratio of the wanted cell to the measured one. A height of 20
        // whose cell measures 25 gives 20 * 20 / 25 = 16. The clamp to 1000 above keeps the
        // product far inside an int, and the size never falls below one pixel.
        const int cell = QFontMetrics(font).height();
        if (cell > height)
            font.setPixelSize(std::max(1, height * height / cell));
    }
    return font;
}
} // namespace

QFont FontFromLogFont(const LOGFONT& lf)
{
    // Most fonts drawn in a row are the same one: the last conversion is kept.
    static LOGFONT lastRecord;
    static QFont lastFont;
    // Needed because a request equal to a default LOGFONT would otherwise match lastRecord before
    // any font had been made.
    static bool made = false;
    if (!made || !(lastRecord == lf)) {
        lastFont = MakeFont(lf);
        lastRecord = lf;
        made = true;
    }
    return lastFont;
}

LOGFONT LogFontFromFont(const QFont& font)
{
    LOGFONT lf;
    // pixelSize is -1 for a font set in points, so the size is then worked out at 96 dpi: 10
    // points give 13.33, rounded to 13 and stored as -13. The negative sign makes MakeFont take it
    // as the em size, not the cell height.
    lf.lfHeight = font.pixelSize() > 0 ? -font.pixelSize() : -std::max(1, int(font.pointSizeF() * 96.0 / 72.0 + 0.5));
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    lf.SetFaceName(font.family());
    return lf;
}

// The caller's painter settings, taken when a CDC is built over a QPainter and put back by the
// destructor. An image-backed CDC has none.
struct CDC::PainterState {
    QPen pen;
    QBrush brush;
    QFont font;
    QPainter::CompositionMode mode;
    QTransform transform;
    bool clipping;
    QRegion clip;
    Qt::BGMode backgroundMode;
    QBrush background;
};

CDC::CDC(QImage& image) : m_pImage(&image)
{
    // Pixels are addressed as 32-bit words through the raw pointer taken here. The image must
    // outlive the CDC, and its buffer must stay where it is; after a change of buffer SetImage has
    // to refresh the pointer, stride and size.
    Q_ASSERT(image.depth() == 32);
    m_pBits = image.bits();
    m_nStride = image.bytesPerLine();
    m_imageSize = CSize(image.width(), image.height());
    m_clip = CRect(0, 0, image.width(), image.height());
}

CDC::CDC(QPainter& painter) : m_pPainter(&painter)
{
    m_saved = std::make_unique<PainterState>(
        PainterState{painter.pen(), painter.brush(), painter.font(), painter.compositionMode(), painter.transform(),
                     painter.hasClipping(), painter.clipRegion(), painter.backgroundMode(), painter.background()});
    m_font = painter.font();
    const QRect window = painter.device() ? QRect(0, 0, painter.device()->width(), painter.device()->height())
                                          : QRect(-kFar, -kFar, 2 * kFar, 2 * kFar);
    m_clip = CRect::From(window);
}

CDC::~CDC()
{
    EndPainting();
    if (m_saved && m_pPainter) {
        m_pPainter->setPen(m_saved->pen);
        m_pPainter->setBrush(m_saved->brush);
        m_pPainter->setFont(m_saved->font);
        m_pPainter->setCompositionMode(m_saved->mode);
        // The order matters: the saved clip region is in logical coordinates, so its transform
        // must be back first. setClipRegion also switches clipping on, so the saved on or off
        // state is set after it.
        m_pPainter->setTransform(m_saved->transform);
        m_pPainter->setClipRegion(m_saved->clip);
        m_pPainter->setClipping(m_saved->clipping);
        m_pPainter->setBackgroundMode(m_saved->backgroundMode);
        m_pPainter->setBackground(m_saved->background);
    }
}

QPainter& CDC::Painter()
{
    // On an image the painter is opened at the first call that needs it and stays open until
    // EndPainting. A freshly begun painter has default settings, so it is marked out of step and
    // SyncPainter gives it the clip, origin and font.
    if (m_pImage && !(m_ownPainter && m_ownPainter->isActive())) {
        if (!m_ownPainter)
            m_ownPainter = std::make_unique<QPainter>();
        m_ownPainter->begin(m_pImage);
        m_pPainter = m_ownPainter.get();
        m_bPainterInSync = false;
    }
    if (!m_bPainterInSync)
        SyncPainter();
    return *m_pPainter;
}

void CDC::SyncPainter()
{
    // The painter works in logical coordinates: translated by the origin, clipped in
    // device coordinates (set before the translation).
    m_pPainter->resetTransform();
    m_pPainter->setClipRect(m_clip.ToQRect());
    m_pPainter->translate(m_origin.x, m_origin.y);
    m_pPainter->setFont(m_font);
    m_bPainterInSync = true;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    const CPoint old = m_origin;
    m_origin = CPoint(Clamp(x), Clamp(y));
    m_bPainterInSync = false;
    return old;
}

void CDC::IntersectClipRect(const CRect& r)
{
    // The rectangle comes in logical coordinates and is moved to device ones before it meets the
    // clip. Without overlap the clip becomes empty and nothing more is drawn. This call can only
    // narrow the clip; SelectClipRect can widen it again.
    CRect device(r);
    device.OffsetRect(m_origin.x, m_origin.y);
    CRect clipped;
    if (!clipped.IntersectRect(m_clip, device))
        clipped = CRect();
    m_clip = clipped;
    m_bPainterInSync = false;
}

CRect CDC::SurfaceRect() const
{
    // A painter's surface is not limited here, so its rectangle reaches to the far coordinate on
    // every side.
    return m_pImage ? CRect(0, 0, m_imageSize.cx, m_imageSize.cy) : CRect(-kFar, -kFar, kFar, kFar);
}

// Replaces the clip instead of narrowing it. An empty rectangle means the whole surface, but one
// that lies wholly outside gives an empty clip. On an image of 100 by 100, (80, 80, 150, 150)
// becomes (80, 80, 100, 100).
void CDC::SelectClipRect(const CRect& deviceRect)
{
    // Never beyond the surface: the image is written pixel by pixel within the clip.
    if (deviceRect.IsRectEmpty() || !m_clip.IntersectRect(deviceRect, SurfaceRect()))
        m_clip = deviceRect.IsRectEmpty() ? SurfaceRect() : CRect();
    m_bPainterInSync = false;
}

void CDC::SetImage(QImage& image)
{
    Q_ASSERT(m_pImage && image.depth() == 32);
    // The painter must leave the old image before the pointers change. The clip is then cut to the
    // new size, because the pixel routines rely on it to stay within the buffer. It does not grow
    // for a larger image; SelectClipRect does that.
    EndPainting();
    m_pImage = &image;
    m_pBits = image.bits();
    m_nStride = image.bytesPerLine();
    m_imageSize = CSize(image.width(), image.height());
    if (!m_clip.IntersectRect(m_clip, SurfaceRect()))
        m_clip = CRect();
}

void CDC::EndPainting()
{
    if (m_ownPainter && m_ownPainter->isActive())
        m_ownPainter->end();
    m_bPainterInSync = false;
}

CRect CDC::GetClipBox() const
{
    // Undoes the origin to give logical coordinates: a clip of (0, 0, 100, 100) with the origin at
    // (10, 20) is reported as (-10, -20, 90, 80).
    CRect r = m_clip;
    r.OffsetRect(-m_origin.x, -m_origin.y);
    return r;
}

CPen CDC::SelectObject(const CPen& pen)
{
    const CPen old = m_pen;
    m_pen = pen;
    return old;
}

CBrush CDC::SelectObject(const CBrush& brush)
{
    const CBrush old = m_brush;
    m_brush = brush;
    return old;
}

QFont CDC::SelectObject(const QFont& font)
{
    const QFont old = m_font;
    // The kept text widths belong to the old font and must go with it. Selecting an equal font
    // keeps them.
    if (font != m_font)
        m_widths.clear();
    m_font = font;
    if (m_pPainter)
        m_pPainter->setFont(font);
    return old;
}

void CDC::SelectStockObject(StockObject which)
{
    // Tells pens from brushes by number alone, so it needs every stock brush to be numbered below
    // WHITE_PEN.
    if (which >= WHITE_PEN)
        SelectObject(CPen::Stock(which));
    else
        SelectObject(CBrush::Stock(which));
}

int CDC::SetROP2(int rop)
{
    const int old = m_rop;
    m_rop = rop;
    return old;
}

CPoint CDC::MoveTo(int x, int y)
{
    const CPoint old = m_pos;
    m_pos = CPoint(Clamp(x), Clamp(y));
    return old;
}

void CDC::LineTo(int x, int y)
{
    LineWith(m_pen, CPoint(Clamp(x), Clamp(y)));
}

// From the current position to a clamped point, which becomes the current position.
void CDC::LineWith(const CPen& pen, CPoint to)
{
    if (pen.style != PS_NULL) {
        // The image routines take these device points. The painter branch passes the logical ones,
        // since the painter's own translation adds the origin.
        const CPoint a(m_pos.x + m_origin.x, m_pos.y + m_origin.y);
        const CPoint b(to.x + m_origin.x, to.y + m_origin.y);
        // Tested here, before the general rasteriser's costly entry.
        if (IsThinLineInside(pen, a, b)) {
            ThinLineInside(a.x, a.y, b.x, b.y, pen.colour, m_rop);
        } else if (m_pImage) {
            RasterLine(a.x, a.y, b.x, b.y, pen, m_rop);
        } else {
            // The painter draws with the selected pen.
            const CPen selected = m_pen;
            m_pen = pen;
            PainterLine(m_pos.x, m_pos.y, to.x, to.y);
            m_pen = selected;
        }
    }
    m_pos = to;
}

void CDC::Polyline(const CPoint* points, int n)
{
    if (n < 2)
        return;
    // LineTo moves the current position, which a polyline must leave as it was. Each segment omits
    // its end pixel and the next one starts there, so a joint is drawn once and an XOR polyline
    // has no holes at its corners.
    const CPoint saved = m_pos;
    MoveTo(points[0]);
    for (int i = 1; i < n; ++i)
        LineTo(points[i]);
    m_pos = saved;
}

inline void CDC::PlotPixel(int x, int y, std::uint32_t rgb, int rop)
{
    Apply(reinterpret_cast<std::uint32_t*>(m_pBits + y * m_nStride) + x, rgb, rop);
}

void CDC::Dirty(int left, int top, int right, int bottom)
{
    CRect r;
    if (r.IntersectRect(CRect(left, top, right, bottom), m_clip))
        DirtyInside(r);
}

void CDC::DirtyInside(const CRect& r)
{
    // OnFirstDirty is called only when the area goes from empty to not empty, and after m_dirty
    // holds the new rectangle. TakeDirtyRect empties the area, so the next drawing calls it again.
    // The caller must already have clipped the rectangle.
    const bool wasEmpty = m_dirty.IsRectEmpty();
    m_dirty.UnionRect(m_dirty, r);
    if (wasEmpty)
        OnFirstDirty();
}

CRect CDC::TakeDirtyRect()
{
    const CRect r = m_dirty;
    m_dirty = CRect();
    return r;
}

// The pixels of a line from (x0, y0) towards (x1, y1): along the longer axis one pixel
// per step, the other coordinate rounded to the nearest (halves away from the start):
// at step i it is off by floor((2 * a * i + n) / (2 * n)) for a line of n steps that
// moves a across. The end pixel is left out. Only the steps inside the clip are
// visited, so a long line mostly outside costs no more than its visible part.
void CDC::RasterLine(int x0, int y0, int x1, int y1, const CPen& pen, int rop)
{
    const std::int64_t dx = std::int64_t(x1) - x0;
    const std::int64_t dy = std::int64_t(y1) - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);
    if (n == 0)
        return;
    const int sMajor = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int sMinor = (xMajor ? dy : dx) > 0 ? 1 : -1;
    const std::int64_t across = xMajor ? std::llabs(dy) : std::llabs(dx);
    const int width = std::max(1, pen.width);
    // A pen 4 wide has a lead of 1 and covers from one pixel before the line to two after it. A
    // line pixel up to two before the clip's left edge can thus still reach inside, which is why
    // the lower limits below widen by width - 1 - lead and the upper ones by lead.
    const int lead = (width - 1) / 2; // a wide pen's square starts this far before the pixel
    const std::uint32_t rgb = ToPixel(pen.colour);

    // Steps whose major coordinate lies within the clip widened by the pen.
    const int majorStart = xMajor ? x0 : y0;
    const int minorStart = xMajor ? y0 : x0;
    const int clipLo = (xMajor ? m_clip.left : m_clip.top) - (width - 1 - lead);
    const int clipHi = (xMajor ? m_clip.right : m_clip.bottom) - 1 + lead;
    // Turns the clip's limits into step numbers, mirrored when the line runs backwards. Step n
    // would be the end pixel, so the last step is at most n - 1.
    const std::int64_t first = std::max<std::int64_t>(sMajor > 0 ? clipLo - majorStart : majorStart - clipHi, 0);
    const std::int64_t last = std::min<std::int64_t>(sMajor > 0 ? clipHi - majorStart : majorStart - clipLo, n - 1);
    if (first > last)
        return;
    const int minorLo = (xMajor ? m_clip.top : m_clip.left) - (width - 1 - lead);
    const int minorHi = (xMajor ? m_clip.bottom : m_clip.right) - 1 + lead;

    // The rounded offset across, stepped by its remainder instead of a division per pixel;
    // a line that starts inside the clip (the usual one) needs no division at all.
    const std::int64_t den = 2 * n;
    std::int64_t offset = 0;
    // Starting the remainder at n, half of den, does the rounding. From (0, 0) to (5, 2), n is 5
    // and den 10; the remainder runs 5, 9, 3, 7, 1 and y runs 0, 0, 1, 1, 2. Entering at step 3
    // gives 17 / 10, so offset 1 and remainder 7, the same as stepping there.
    std::int64_t rest = n;
    if (first > 0) {
        const std::int64_t num = 2 * across * first + n;
        offset = num / den;
        rest = num % den;
    }
    const std::int64_t offsetFirst = offset;
    std::int64_t offsetLast = offset;
    const auto step = [&] {
        rest += 2 * across;
        // One subtraction is enough: across is at most n, so the amount added never exceeds den.
        if (rest >= den) {
            rest -= den;
            ++offset;
        }
    };
    if (width == 1 && pen.style == PS_SOLID) {
        // The common line: one pixel a step, straight into the image.
        const qsizetype majorStride = xMajor ? 4 : m_nStride;
        // A step along x is 4 bytes and a step along y is one row. Swapping the two strides lets
        // one address formula serve both flat and steep lines.
        const qsizetype minorStride = xMajor ? m_nStride : 4;
        for (std::int64_t i = first; i <= last; ++i) {
            const int minor = minorStart + int(sMinor * offset);
            if (minor >= minorLo && minor <= minorHi) {
                const int major = majorStart + int(sMajor * i);
                auto* p = reinterpret_cast<std::uint32_t*>(m_pBits + major * majorStride + minor * minorStride);
                Apply(p, rgb, rop);
            }
            // Noted before stepping, because the step already moves the offset to the pixel after
            // the last one. The dirty rectangle below is built from this value.
            offsetLast = offset;
            step();
        }
    } else {
        for (std::int64_t i = first; i <= last; ++i) {
            const int minor = minorStart + int(sMinor * offset);
            // The pattern counts from the start of the line, not from the clip's edge, so
            // redrawing a part within the first 1024 steps puts the dashes where they were.
            if (minor >= minorLo && minor <= minorHi && PatternOn(pen.style, int(i % 1024))) {
                const int major = majorStart + int(sMajor * i);
                const int px = xMajor ? major : minor;
                const int py = xMajor ? minor : major;
                for (int oy = std::max(py - lead, m_clip.top); oy < std::min(py - lead + width, m_clip.bottom); ++oy)
                    for (int ox = std::max(px - lead, m_clip.left); ox < std::min(px - lead + width, m_clip.right);
                         ++ox)
                        PlotPixel(ox, oy, rgb, rop);
            }
            offsetLast = offset;
            step();
        }
    }
    // What the steps reached, widened by the pen; the clip trims it.
    const int majorA = majorStart + int(sMajor * first);
    const int majorB = majorStart + int(sMajor * last);
    const int minorA = minorStart + int(sMinor * offsetFirst);
    const int minorB = minorStart + int(sMinor * offsetLast);
    const int xa = xMajor ? majorA : minorA;
    const int xb = xMajor ? majorB : minorB;
    const int ya = xMajor ? minorA : majorA;
    const int yb = xMajor ? minorB : majorB;
    Dirty(std::min(xa, xb) - lead, std::min(ya, yb) - lead, std::max(xa, xb) - lead + width,
          std::max(ya, yb) - lead + width);
}

void CDC::ThinLineInside(int x0, int y0, int x1, int y1, COLORREF colour, int rop)
{
    const CRect drawn = PlotThinLine(x0, y0, x1, y1, ToPixel(colour), rop);
    if (!drawn.IsRectEmpty())
        DirtyInside(drawn);
}

std::uint32_t CDC::PixelOf(COLORREF colour)
{
    return ToPixel(colour);
}

bool CDC::BeginLinesInside(const CRect& bounds)
{
    const CRect device(bounds.left + m_origin.x, bounds.top + m_origin.y, bounds.right + m_origin.x,
                       bounds.bottom + m_origin.y);
    // The bounds must lie wholly inside the clip, because the plotting that follows tests nothing.
    // On success all of them are marked dirty at once, so single lines need no marking. On false
    // nothing has been marked, and the caller has to draw through the clipped calls.
    if (!m_pImage || device.IsRectEmpty() || device.left < m_clip.left || device.top < m_clip.top ||
        device.right > m_clip.right || device.bottom > m_clip.bottom)
        return false;
    DirtyInside(device);
    return true;
}

// The pixels RasterLine gives a thin line, without its clip tests: the ends lie inside
// the clip, so the image holds every pixel. Returns the rectangle they cover.
CRect CDC::PlotThinLine(int x0, int y0, int x1, int y1, std::uint32_t rgb, int rop)
{
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    // The most frequent segment of a live trace: one pixel, its start.
    if (std::abs(dx) <= 1 && std::abs(dy) <= 1 && rop == R2_COPYPEN) {
        // With at most one step in either direction, the end pixel is left out and only the start
        // remains. A line without length draws nothing and returns an empty rectangle.
        if (dx == 0 && dy == 0)
            return CRect();
        reinterpret_cast<std::uint32_t*>(m_pBits + y0 * m_nStride)[x0] = rgb;
        return CRect(x0, y0, x0 + 1, y0 + 1);
    }
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int n = xMajor ? std::abs(dx) : std::abs(dy);
    if (n == 0)
        return CRect();
    const int across = xMajor ? std::abs(dy) : std::abs(dx);
    const qsizetype xStep = dx > 0 ? 4 : -4;
    const qsizetype yStep = dy > 0 ? m_nStride : -m_nStride;
    const qsizetype majorStep = xMajor ? xStep : yStep;
    const qsizetype minorStep = xMajor ? yStep : xStep;
    std::uint8_t* p = m_pBits + y0 * m_nStride + qsizetype(x0) * 4;
    const int den = 2 * n;
    int rest = n;
    int offset = 0;
    const auto walk = [&](auto plot) {
        for (int i = 0; i < n; ++i) {
            plot(reinterpret_cast<std::uint32_t*>(p));
            // Stops before the pointer moves on, so that it never passes the last pixel and offset
            // still belongs to that pixel for the rectangle below.
            if (i + 1 == n)
                break;
            p += majorStep;
            rest += 2 * across;
            if (rest >= den) {
                rest -= den;
                p += minorStep;
                ++offset;
            }
        }
    };
    // Copying, the usual operation, with no choice per pixel.
    if (rop == R2_COPYPEN)
        walk([rgb](std::uint32_t* q) { *q = rgb; });
    else
        walk([rgb, rop](std::uint32_t* q) { Apply(q, rgb, rop); });
    // The last pixel drawn: one step short of the end along the longer axis.
    const int majorLast = (n - 1) * ((xMajor ? dx : dy) > 0 ? 1 : -1);
    // From (0, 0) to (5, 2) the last pixel is 4 along and 2 across, so the result is (0, 0, 5, 3),
    // with right and bottom exclusive.
    const int minorLast = offset * ((xMajor ? dy : dx) > 0 ? 1 : -1);
    const int xb = x0 + (xMajor ? majorLast : minorLast);
    const int yb = y0 + (xMajor ? minorLast : majorLast);
    return CRect(std::min(x0, xb), std::min(y0, yb), std::max(x0, xb) + 1, std::max(y0, yb) + 1);
}

void CDC::PainterLine(int x0, int y0, int x1, int y1)
{
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    const int n = std::max(std::abs(dx), std::abs(dy));
    if (n == 0)
        return;
    // The last pixel drawn is one step short of the end.
    const auto back = [n](int x0, int d) { return x0 + int(std::lround(double(d) * (n - 1) / n)); };
    QPainter& p = Painter();
    p.setCompositionMode(CompositionFor(m_rop));
    QPen pen(ToQColor(m_pen.colour), std::max(1, m_pen.width), QtPenStyle(m_pen.style));
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    const QPoint a(x0, y0);
    // Qt draws the end point of a line, so the end is first pulled back one step. From (0, 0) to
    // (10, 5), n is 10 and the end becomes 9 across and 4.5 down, rounded to 5. A line of a single
    // step shrinks to a point.
    const QPoint b(back(x0, dx), back(y0, dy));
    if (a == b)
        p.drawPoint(a);
    else
        p.drawLine(a, b);
    // Put back because the text and image calls do not set a composition mode themselves and would
    // otherwise draw with this raster operation.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void CDC::FillDeviceRect(CRect r, std::uint32_t rgb, int rop)
{
    // Takes device coordinates. This intersection is the only bound on the raw writes below, so it
    // has to come before any address is formed.
    if (!r.IntersectRect(r, m_clip))
        return;
    // Row by row; a plain copy fills whole rows at once.
    const bool copy = rop != R2_XORPEN && rop != R2_NOTXORPEN && rop != R2_NOT;
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint32_t* row = reinterpret_cast<std::uint32_t*>(m_pBits + y * m_nStride) + r.left;
        if (copy)
            std::fill_n(row, r.Width(), rgb);
        else
            for (int x = 0; x < r.Width(); ++x)
                Apply(row + x, rgb, rop);
    }
    Dirty(r.left, r.top, r.right, r.bottom);
}

void CDC::Rectangle(const CRect& logical)
{
    CRect r = logical;
    r.NormalizeRect();
    if (r.IsRectEmpty())
        return;
    const bool pen = m_pen.style != PS_NULL;
    if (!m_pImage) {
        QPainter& p = Painter();
        p.setCompositionMode(CompositionFor(m_rop));
        p.setPen(pen ? QPen(ToQColor(m_pen.colour), 1, QtPenStyle(m_pen.style)) : QPen(Qt::NoPen));
        const BrushScope brush(p, m_brush, m_bkMode, m_bkColour);
        // Right and bottom are exclusive, but QPainter's outline reaches one pixel beyond the size
        // it is given. Taking one off each side length keeps it within the rectangle.
        p.drawRect(r.left, r.top, r.Width() - 1, r.Height() - 1);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    if (!m_brush.hollow) {
        // With a pen the interior leaves one pixel free on each side for the outline, which is one
        // pixel wide whatever the pen's width. Without one it stops a pixel short at the right and
        // bottom: (0, 0, 10, 10) fills 0 to 8 both ways.
        CRect inside = r;
        if (pen)
            inside.DeflateRect(1, 1);
        else
            inside = CRect(r.left, r.top, r.right - 1, r.bottom - 1);
        // FillHatched works through the painter and needs logical coordinates, while
        // FillDeviceRect needs the origin added. That is why r itself is moved only after the
        // interior is done.
        if (IsHatched(m_brush)) {
            FillHatched(inside, m_brush);
        } else {
            inside.OffsetRect(m_origin.x, m_origin.y);
            FillDeviceRect(inside, ToPixel(m_brush.colour), m_rop);
        }
    }
    r.OffsetRect(m_origin.x, m_origin.y);
    if (!pen)
        return;
    if (m_pen.style != PS_SOLID && r.Width() > 1 && r.Height() > 1) {
        const CPen outline(m_pen.style, 1, m_pen.colour);
        // These are the corner pixels themselves, hence the -1. RasterLine omits the end pixel and
        // the next side starts on it, so going round draws each corner once.
        const CPoint corners[] = {
            {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
        for (int i = 0; i < 4; ++i) {
            const CPoint a = corners[i];
            const CPoint b = corners[(i + 1) % 4];
            RasterLine(a.x, a.y, b.x, b.y, outline, m_rop);
        }
        return;
    }
    // Each outline pixel once, so that XOR outlines undo themselves.
    const std::uint32_t rgb = ToPixel(m_pen.colour);
    FillDeviceRect(CRect(r.left, r.top, r.right, r.top + 1), rgb, m_rop);
    if (r.Height() > 1)
        FillDeviceRect(CRect(r.left, r.bottom - 1, r.right, r.bottom), rgb, m_rop);
    // The top and bottom rows already hold the corners, so the sides run between them and exist
    // only when the height exceeds 2. The width test keeps a rectangle one pixel wide from drawing
    // its single column twice.
    if (r.Height() > 2) {
        FillDeviceRect(CRect(r.left, r.top + 1, r.left + 1, r.bottom - 1), rgb, m_rop);
        if (r.Width() > 1)
            FillDeviceRect(CRect(r.right - 1, r.top + 1, r.right, r.bottom - 1), rgb, m_rop);
    }
}

void CDC::Ellipse(const CRect& logical)
{
    CRect r = logical;
    r.NormalizeRect();
    if (r.IsRectEmpty())
        return;
    QPainter& p = Painter();
    p.setPen(m_pen.style == PS_NULL ? QPen(Qt::NoPen) : QPen(ToQColor(m_pen.colour), std::max(1, m_pen.width)));
    const BrushScope brush(p, m_brush, m_bkMode, m_bkColour);
    p.drawEllipse(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
    if (m_pImage)
        Dirty(r.left + m_origin.x - 1, r.top + m_origin.y - 1, r.right + m_origin.x + 1, r.bottom + m_origin.y + 1);
}

void CDC::Polygon(const CPoint* points, int n)
{
    if (n < 2)
        return;
    // The interior is painted first and without a pen, so that the outline drawn by LineTo
    // afterwards lies on top of it and uses the same line routines as other lines.
    if (!m_brush.hollow) {
        QPolygon polygon;
        for (int i = 0; i < n; ++i)
            polygon << QPoint(points[i].x, points[i].y);
        QPainter& p = Painter();
        p.setCompositionMode(CompositionFor(m_rop));
        p.setPen(Qt::NoPen);
        const BrushScope brush(p, m_brush, m_bkMode, m_bkColour);
        p.drawPolygon(polygon);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (m_pImage) {
            const QRect b = polygon.boundingRect();
            // QRect's right and bottom name the last pixel inside, so one is added to get the
            // exclusive edges that Dirty expects.
            Dirty(b.left() + m_origin.x, b.top() + m_origin.y, b.right() + m_origin.x + 1, b.bottom() + m_origin.y + 1);
        }
    }
    const CPoint saved = m_pos;
    MoveTo(points[0]);
    for (int i = 1; i < n; ++i)
        LineTo(points[i]);
    LineTo(points[0]);
    m_pos = saved;
}

void CDC::FillRect(const CRect& logical, const CBrush& brush)
{
    if (brush.hollow)
        return;
    if (IsHatched(brush)) {
        CRect r = logical;
        r.NormalizeRect();
        FillHatched(r, brush);
        return;
    }
    FillSolidRect(logical, brush.colour);
}

void CDC::FillHatched(const CRect& r, const CBrush& brush)
{
    if (r.IsRectEmpty())
        return;
    QPainter& p = Painter();
    p.setPen(Qt::NoPen);
    const BrushScope scope(p, brush, m_bkMode, m_bkColour);
    p.drawRect(r.ToQRect());
    if (m_pImage)
        Dirty(r.left + m_origin.x, r.top + m_origin.y, r.right + m_origin.x, r.bottom + m_origin.y);
}

void CDC::FillSolidRect(const CRect& logical, COLORREF colour)
{
    CRect r = logical;
    r.NormalizeRect();
    if (m_pImage) {
        r.OffsetRect(m_origin.x, m_origin.y);
        // Always a plain copy: the raster operation selected with SetROP2 does not affect this
        // fill.
        FillDeviceRect(r, ToPixel(colour), R2_COPYPEN);
        return;
    }
    Painter().fillRect(r.ToQRect(), ToQColor(colour));
}

void CDC::DrawFocusRect(const CRect& logical)
{
    CRect r = logical;
    r.NormalizeRect();
    if (r.IsRectEmpty())
        return;
    if (!m_pImage) {
        QPainter& p = Painter();
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.left, r.top, r.Width() - 1, r.Height() - 1);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    r.OffsetRect(m_origin.x, m_origin.y);
    // Every other pixel of the outline, each once.
    const auto plot = [this](int x, int y) {
        // The parity is taken from device coordinates, so the dots stay on the same pixels
        // wherever the rectangle starts. XOR with white inverts a pixel, and drawing the same
        // rectangle again with the same origin and clip removes it.
        if (((x + y) & 1) == 0 && m_clip.PtInRect(CPoint(x, y)))
            PlotPixel(x, y, 0xFFFFFFu, R2_XORPEN);
    };
    for (int x = r.left; x < r.right; ++x) {
        plot(x, r.top);
        if (r.Height() > 1)
            plot(x, r.bottom - 1);
    }
    // The corners were plotted with the top and bottom rows. Visiting them again would invert them
    // back.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        plot(r.left, y);
        if (r.Width() > 1)
            plot(r.right - 1, y);
    }
    Dirty(r.left, r.top, r.right, r.bottom);
}

COLORREF CDC::SetTextColor(COLORREF c)
{
    const COLORREF old = m_textColour;
    m_textColour = c;
    return old;
}

COLORREF CDC::SetBkColor(COLORREF c)
{
    const COLORREF old = m_bkColour;
    m_bkColour = c;
    return old;
}

int CDC::SetBkMode(int mode)
{
    const int old = m_bkMode;
    m_bkMode = mode;
    return old;
}

UINT CDC::SetTextAlign(UINT align)
{
    const UINT old = m_textAlign;
    m_textAlign = align;
    return old;
}

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // The product of two ints fits in 64 bits. Adding half the divisor to the magnitude before
    // dividing rounds halves away from zero: 7 * 1 / 2 gives 4 and -7 * 1 / 2 gives -4. The result
    // is then clamped to an int. A zero divisor returns -1, which can also be a true result.
    const std::int64_t product = std::int64_t(a) * b;
    const std::int64_t magnitude =
        ((product < 0 ? -product : product) + (c < 0 ? -std::int64_t(c) : c) / 2) / (c < 0 ? -std::int64_t(c) : c);
    const std::int64_t result = (product < 0) != (c < 0) ? -magnitude : magnitude;
    return int(std::clamp<std::int64_t>(result, INT32_MIN, INT32_MAX));
}

void CDC::FillRgn(const CRgn& region, const CBrush& brush)
{
    if (brush.hollow)
        return;
    for (const QRect& r : region.Region())
        FillSolidRect(CRect::From(r), brush.colour);
}

void CDC::FrameRgn(const CRgn& region, const CBrush& brush, int width, int height)
{
    FillRgn(region.Frame(width, height), brush);
}

TEXTMETRIC CDC::GetTextMetrics() const
{
    if (m_pMeasure)
        return m_pMeasure->Metrics(m_font);
    const QFontMetrics fm(m_font);
    TEXTMETRIC tm;
    tm.tmAscent = fm.ascent();
    tm.tmDescent = fm.descent();
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmExternalLeading = fm.leading();
    return tm;
}

CSize CDC::GetTextAdvance(const QString& text) const
{
    // When m_pMeasure is set, both the advance and the height come from it instead of Qt, as in
    // GetTextMetrics, so the two methods agree.
    if (m_pMeasure)
        return CSize(m_pMeasure->Advance(m_font, text) + JustifiedExtra(text), m_pMeasure->Metrics(m_font).tmHeight);
    const QFontMetrics fm(m_font);
    return CSize(fm.horizontalAdvance(text) + JustifiedExtra(text), fm.ascent() + fm.descent());
}

void CDC::SetTextJustification(int extra, int breaks)
{
    // Without breaks the justification is switched off, which also keeps the divisions by
    // m_nJustifyBreaks from meeting zero. The count of used breaks starts again with every call.
    m_nJustifyExtra = breaks > 0 ? extra : 0;
    m_nJustifyBreaks = breaks > 0 ? breaks : 0;
    m_nJustifyUsed = 0;
}

// The pixels that the justification adds to the spaces of text, drawn after the
// breaks already used.
int CDC::JustifiedExtra(const QString& text) const
{
    if (m_nJustifyBreaks <= 0 || m_nJustifyExtra == 0)
        return 0;
    const int spaces = int(text.count(QLatin1Char(' ')));
    // Every space gets an equal share, and the first ones get the odd pixels. With 7 extra pixels
    // over 3 breaks the share is 2 and one is odd. A text with two spaces gains 5 if it comes
    // first, but 4 once a break has been used.
    const int share = m_nJustifyExtra / m_nJustifyBreaks;
    const int odd = m_nJustifyExtra % m_nJustifyBreaks;
    const int oddTaken = std::clamp(odd - m_nJustifyUsed, 0, spaces);
    return share * spaces + oddTaken;
}

int CDC::GetDeviceCaps(int index) const
{
    // Fonts and lengths are in pixels of a 96 dpi screen everywhere, as dialog units are.
    return index == LOGPIXELSX || index == LOGPIXELSY ? 96 : 0;
}

QImage* CDC::GetImage()
{
    // The image is handed out with this object's painter closed, since Qt allows one active
    // painter on an image at a time. The next call that needs the painter opens it again.
    EndPainting();
    return m_pImage;
}

CSize CDC::GetTextExtent(const QString& text) const
{
    return CSize(LineWidth(text), QFontMetrics(m_font).height());
}

// Labels are drawn again at every paint, and laying a text out to measure it costs more
// than drawing it: a text's width is kept while the font stays (a bounded number of them).
int CDC::LineWidth(const QString& text) const
{
    if (const auto known = m_widths.constFind(text); known != m_widths.cend())
        return *known;
    constexpr qsizetype kMostKept = 4096;
    // At the limit all widths are dropped and gathered anew, which bounds the memory without
    // tracking which texts are still in use.
    if (m_widths.size() >= kMostKept)
        m_widths.clear();
    const int width = LineExtent(QFontMetrics(m_font), text).width();
    m_widths.insert(text, width);
    return width;
}

void CDC::TextOut(int x, int y, const QString& text)
{
    const QFontMetrics fm(m_font);
    const int extra = JustifiedExtra(text);
    const int width = LineWidth(text) + extra;
    int left = x;
    // The whole mask is compared because, as in Win32, TA_CENTER contains the bit of TA_RIGHT and
    // TA_BASELINE that of TA_BOTTOM. The combined values must therefore be tested first.
    if ((m_textAlign & TA_CENTER) == TA_CENTER)
        left = x - width / 2;
    else if (m_textAlign & TA_RIGHT)
        left = x - width;
    int top = y;
    if ((m_textAlign & TA_BASELINE) == TA_BASELINE)
        top = y - fm.ascent();
    else if (m_textAlign & TA_BOTTOM)
        top = y - fm.height();
    const CRect box(left, top, left + width, top + fm.height());
    QPainter& p = Painter();
    if (m_bkMode == OPAQUE)
        p.fillRect(box.ToQRect(), ToQColor(m_bkColour));
    p.setPen(ToQColor(m_textColour));
    if (extra == 0) {
        p.drawText(QPoint(left, top + fm.ascent()), text);
    } else {
        // Word by word, each space widened by its share of the extra pixels.
        int pen = left;
        qsizetype start = 0;
        // The loop runs one past the last character so that the word after the final space is
        // drawn too. For "a b c" with 3 extra pixels over 2 breaks, the first space is widened by
        // 2 and the second by 1.
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text.at(i) != QLatin1Char(' '))
                continue;
            const QString word = text.mid(start, i - start);
            p.drawText(QPoint(pen, top + fm.ascent()), word);
            pen += fm.horizontalAdvance(word);
            if (i < text.size()) {
                pen += fm.horizontalAdvance(QLatin1Char(' ')) + m_nJustifyExtra / m_nJustifyBreaks +
                       (m_nJustifyUsed < m_nJustifyExtra % m_nJustifyBreaks ? 1 : 0);
                // Only drawing uses up breaks; measuring does not. A line drawn in several calls
                // thus carries on where the last one stopped, and extra had to be computed before
                // this loop.
                ++m_nJustifyUsed;
            }
            start = i + 1;
        }
    }
    if (m_pImage)
        Dirty(box.left + m_origin.x, box.top + m_origin.y, box.right + m_origin.x, box.bottom + m_origin.y);
}

int CDC::DrawText(const QString& text, CRect& rect, UINT format)
{
    const QFontMetrics fm(m_font);
    const int flags = QtTextFlags(format);
    // Only measures: nothing is painted, the top left corner stays, and right and bottom are set
    // to fit the text. With word breaks the given width is kept to at least 1 for the layout.
    if (format & DT_CALCRECT) {
        // Without word breaks the width given does not limit the lines.
        const int width = (format & DT_WORDBREAK) ? std::max(1, rect.Width()) : kFar;
        const QRect bound = fm.boundingRect(QRect(rect.left, rect.top, width, kFar), flags, text);
        rect.right = rect.left + bound.width();
        rect.bottom = rect.top + bound.height();
        return bound.height();
    }
    const QRect area(rect.left, rect.top, rect.Width(), rect.Height());
    const QRect bound = fm.boundingRect(area, flags, text);
    QPainter& p = Painter();
    if (m_bkMode == OPAQUE)
        p.fillRect(bound, ToQColor(m_bkColour));
    p.setPen(ToQColor(m_textColour));
    p.drawText(area, flags, text);
    if (m_pImage) {
        // With DT_NOCLIP the text may run outside its rectangle, so the area it really covers is
        // marked as well.
        const QRect united = (format & DT_NOCLIP) ? bound.united(area) : area;
        Dirty(united.left() + m_origin.x, united.top() + m_origin.y, united.left() + united.width() + m_origin.x,
              united.top() + united.height() + m_origin.y);
    }
    return bound.height();
}

void CDC::DrawImage(int x, int y, const QImage& image)
{
    if (image.isNull())
        return;
    Painter().drawImage(QPoint(x, y), image);
    if (m_pImage)
        Dirty(x + m_origin.x, y + m_origin.y, x + m_origin.x + image.width(), y + m_origin.y + image.height());
}

COLORREF CDC::GetPixel(int x, int y) const
{
    if (!m_pImage)
        return 0;
    const int dx = x + m_origin.x;
    const int dy = y + m_origin.y;
    // Tested against the image, not the clip, so a clipped-out pixel can still be read. A point
    // outside gives 0, as does a CDC over a painter; black gives the same value.
    if (dx < 0 || dy < 0 || dx >= m_imageSize.cx || dy >= m_imageSize.cy)
        return 0;
    const std::uint32_t p = *(reinterpret_cast<const std::uint32_t*>(m_pBits + dy * m_nStride) + dx);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

void InvalidateRect(QWidget* window, const CRect& rect)
{
    // update only schedules a repaint and Qt merges several requests into one, so calling this
    // often is cheap. An empty rectangle schedules nothing.
    if (window && !rect.IsRectEmpty())
        window->update(rect.ToQRect());
}
