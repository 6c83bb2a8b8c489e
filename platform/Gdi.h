// The drawing behaviours the views were designed around, given once on top of QPainter:
// pens and brushes selected into a device context and given back, the current position
// with LineTo leaving out its last pixel, XOR / NOT-XOR / NOT raster operations for
// rubber bands, text aligned to a point, DrawText with its format flags, stock pens and
// brushes, and the LOGFONT description of a font as files store it.
//
// A CDC draws either into a 32-bit QImage (a view's backing image: lines are rasterised
// here pixel by pixel, so raster operations and the left-out last pixel are exact and a
// segment costs a few nanoseconds) or through a painter the caller holds (a widget's
// paint event, a pixmap). Coordinates are logical: device = logical + viewport origin;
// everything is clipped to the clip rectangle (device coordinates).
//
// Every primitive drawn into an image widens the DC's dirty rectangle (device
// coordinates), so the owner of a backing image knows what to copy to the screen.
#pragma once

#include "platform/Types.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <memory>

class CRgn;
class QImage;
class QPainter;
class QWidget;

// Pen styles.
enum : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5 };
// Raster operations of lines and frames (SetROP2).
enum : int { R2_NOT = 6, R2_XORPEN = 7, R2_NOTXORPEN = 10, R2_COPYPEN = 13 };
// Background modes.
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
// Text alignment to the reference point of TextOut.
enum : UINT { TA_LEFT = 0, TA_TOP = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8, TA_BASELINE = 24 };
// DrawText format flags, with the numbers files store them with.
enum : UINT {
    DT_TOP = 0x0,
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40,
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    DT_END_ELLIPSIS = 0x8000,
};
// Device capabilities: pixels per logical inch.
enum : int { LOGPIXELSX = 88, LOGPIXELSY = 90 };

// a * b / c rounded to the nearest integer, halves away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

// Qt's alignment and text flags for DT_ flags (word breaks only on several lines, the
// & prefix shown underlined unless DT_NOPREFIX).
int QtTextFlags(UINT format);

// Stock objects.
enum StockObject : int {
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,
    GRAY_BRUSH = 2,
    DKGRAY_BRUSH = 3,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    HOLLOW_BRUSH = 5,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
};

struct CPen {
    int style = PS_SOLID;
    int width = 1;
    COLORREF colour = RGB(0, 0, 0);
    constexpr CPen() = default;
    constexpr CPen(int s, int w, COLORREF c) : style(s), width(w), colour(c) {}
    constexpr bool operator==(const CPen&) const = default;
    static CPen Stock(StockObject which);
};

// Hatch styles: lines in the brush's colour over the background (the background colour
// when the background mode is OPAQUE, what lies below when TRANSPARENT).
enum : int { HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4, HS_DIAGCROSS = 5 };

struct CBrush {
    bool hollow = false;
    COLORREF colour = RGB(255, 255, 255);
    int hatch = -1; // an HS_ style, or -1 for a solid brush
    constexpr CBrush() = default;
    constexpr explicit CBrush(COLORREF c) : colour(c) {}
    constexpr bool operator==(const CBrush&) const = default;
    static constexpr CBrush Hollow()
    {
        CBrush b;
        b.hollow = true;
        return b;
    }
    static constexpr CBrush Hatched(int style, COLORREF c)
    {
        CBrush b(c);
        b.hatch = style;
        return b;
    }
    static CBrush Stock(StockObject which);
};

// A font as parameter files store it. lfHeight below 0 is the character height in
// pixels (above 0 the cell height); lfWeight 400 normal, 700 bold; the face name is
// NUL-terminated unless it fills all 32 units.
struct LOGFONT {
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    char16_t lfFaceName[32] = {};

    QString FaceName() const;              // up to the first NUL, at most 32 units
    void SetFaceName(const QString& name); // cut to 31 units, NUL-padded
    bool operator==(const LOGFONT&) const = default;
};

// Fonts in pixels, the same on every screen (as dialog units are). A weight of 0 is
// normal; a height of 0 the application's size. The last conversion is kept, as most
// fonts drawn in a row are the same.
QFont FontFromLogFont(const LOGFONT& lf);
// The height becomes the em height in pixels (negative).
LOGFONT LogFontFromFont(const QFont& font);

// The measures of a font as text layout uses them (pixels).
struct TEXTMETRIC {
    int tmHeight = 0; // ascent + descent
    int tmAscent = 0;
    int tmDescent = 0;
    int tmExternalLeading = 0;
};

// Where a DC takes the sizes of text from. A DC uses the font's own metrics unless it is
// given another measure (tests lay text out with fixed ones).
class ITextMeasure {
public:
    virtual ~ITextMeasure() = default;
    virtual TEXTMETRIC Metrics(const QFont& font) const = 0;
    // The distance the pen moves over the text.
    virtual int Advance(const QFont& font, const QString& text) const = 0;
};

class CDC {
public:
    // Draws into image, which must be 32 bits per pixel (RGB32 or ARGB32, premultiplied
    // or not) and must keep its size and buffer while the DC lives.
    explicit CDC(QImage& image);
    // Draws through an active painter held by the caller (its state is restored when the
    // DC ends). Raster operations apply as far as the painter's device supports them.
    explicit CDC(QPainter& painter);
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Coordinates and clipping.
    CPoint SetViewportOrg(int x, int y); // returns the previous origin
    CPoint GetViewportOrg() const { return m_origin; }
    // Clips further drawing to r (logical coordinates) within the clip so far.
    void IntersectClipRect(const CRect& r);
    // Replaces the clip by r in device coordinates (the whole surface when r is empty).
    void SelectClipRect(const CRect& deviceRect);
    CRect GetClipBox() const; // logical coordinates

    // Image DCs: ends the painter the DC keeps on its image for text and shapes, so that
    // another may draw there (the next drawing begins it again).
    void EndPainting();
    // Image DCs: goes on drawing into another image (a backing image that was resized),
    // keeping origin, clip (within the new size), pen and the rest.
    void SetImage(QImage& image);

    // Pens, brushes, fonts: selecting gives back the one selected before.
    CPen SelectObject(const CPen& pen);
    CBrush SelectObject(const CBrush& brush);
    QFont SelectObject(const QFont& font);
    void SelectStockObject(StockObject which);
    const CPen& GetCurrentPen() const { return m_pen; }
    const CBrush& GetCurrentBrush() const { return m_brush; }
    const QFont& GetCurrentFont() const { return m_font; }
    int SetROP2(int rop); // returns the previous one
    int GetROP2() const { return m_rop; }

    // Lines from the current position; LineTo leaves out the pixel at its end, which
    // becomes the current position. A line of no length draws nothing.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(CPoint p) { return MoveTo(p.x, p.y); }
    void LineTo(int x, int y);
    void LineTo(CPoint p) { LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { return m_pos; }
    // MoveTo(x0, y0) and LineTo(x1, y1) with pen selected for the line only: one call for
    // the many short segments of a live drawing, those of a thin solid pen inside the clip
    // without the general rasteriser's entry.
    void Line(const CPen& pen, int x0, int y0, int x1, int y1)
    {
        m_pos = CPoint(ClampCoordinate(x0), ClampCoordinate(y0));
        const CPoint to(ClampCoordinate(x1), ClampCoordinate(y1));
        const CPoint a(m_pos.x + m_origin.x, m_pos.y + m_origin.y);
        const CPoint b(to.x + m_origin.x, to.y + m_origin.y);
        if (IsThinLineInside(pen, a, b)) {
            ThinLineInside(a.x, a.y, b.x, b.y, pen.colour, m_rop);
            m_pos = to;
        } else {
            LineWith(pen, to);
        }
    }
    // A batch of thin solid lines whose ends all lie in the logical rectangle bounds:
    // when bounds lies inside the clip of an image, the dirty rectangle takes it in at once
    // and LineInside draws each line of the batch as Line would, without testing it
    // against the clip; false, nothing changed, when the lines must go one by one through
    // Line. pixel is the colour's PixelOf.
    bool BeginLinesInside(const CRect& bounds);
    void LineInside(std::uint32_t pixel, int x0, int y0, int x1, int y1)
    {
        PlotThinLine(x0 + m_origin.x, y0 + m_origin.y, x1 + m_origin.x, y1 + m_origin.y, pixel, m_rop);
        m_pos = CPoint(x1, y1);
    }
    static std::uint32_t PixelOf(COLORREF colour);
    // Coordinates are clamped to this: no surface is that large.
    static constexpr int kFarCoordinate = 1 << 28;
    static constexpr int ClampCoordinate(int v)
    {
        return v < -kFarCoordinate ? -kFarCoordinate : v > kFarCoordinate ? kFarCoordinate : v;
    }
    // Lines through the points in turn, as MoveTo and LineTo would draw them (the last
    // point left out); the current position is neither used nor changed.
    void Polyline(const CPoint* points, int n);

    // Shapes: the outline with the pen inside the rectangle (right and bottom exclusive),
    // the inside with the brush.
    void Rectangle(const CRect& r);
    void Ellipse(const CRect& r);
    // A closed outline through the points, drawn with the pen and filled with the brush.
    void Polygon(const CPoint* points, int n);
    void FillRect(const CRect& r, const CBrush& brush);
    // The region (logical coordinates) in the brush's colour; a frame of width by height
    // pixels along its inside edge.
    void FillRgn(const CRgn& region, const CBrush& brush);
    void FrameRgn(const CRgn& region, const CBrush& brush, int width, int height);
    void FillSolidRect(const CRect& r, COLORREF colour);
    // A dotted frame that a second call removes again (XOR).
    void DrawFocusRect(const CRect& r);

    // Text.
    COLORREF SetTextColor(COLORREF c);
    COLORREF SetBkColor(COLORREF c);
    int SetBkMode(int mode);
    UINT SetTextAlign(UINT align);
    UINT GetTextAlign() const { return m_textAlign; }
    COLORREF GetTextColor() const { return m_textColour; }
    int GetBkMode() const { return m_bkMode; }
    // One line of text at the reference point, placed by the text alignment. Spaces are
    // widened by the text justification.
    void TextOut(int x, int y, const QString& text);
    // The measure of the selected font's text; null for the font's own metrics (not
    // owned; it must outlive its use by the DC).
    void SetTextMeasure(const ITextMeasure* measure) { m_pMeasure = measure; }
    TEXTMETRIC GetTextMetrics() const;
    // The advance of the text with the selected font and the text justification, and the
    // font's height.
    CSize GetTextAdvance(const QString& text) const;
    // Spreads extra pixels over the next breaks spaces that TextOut draws; (0, 0) ends it.
    void SetTextJustification(int extra, int breaks);
    int GetDeviceCaps(int index) const;
    CSize GetTextExtent(const QString& text) const;
    // Text in a rectangle by the DT_ flags; with DT_CALCRECT only measures, setting the
    // rectangle's right and bottom. Returns the height of the text.
    int DrawText(const QString& text, CRect& rect, UINT format);

    // A picture in its natural size, blended where it has alpha.
    void DrawImage(int x, int y, const QImage& image);

    // The image an image DC draws into, its painter ended so that the pixels may be
    // written directly; null for a painter DC. Logical coordinates still apply: add the
    // viewport origin to reach the pixel.
    QImage* GetImage();
    // What the caller changed in the image directly, in device coordinates: it counts as
    // drawn (the dirty rectangle grows by it).
    void MarkDrawn(const CRect& device) { Dirty(device.left, device.top, device.right, device.bottom); }

    // The pixel's colour (images only; 0 outside or over a painter).
    COLORREF GetPixel(int x, int y) const;

    // The union of what was drawn into an image since the last call, in device
    // coordinates; empty when nothing was.
    CRect TakeDirtyRect();

protected:
    // Called when the dirty rectangle stops being empty.
    virtual void OnFirstDirty() {}

private:
    struct PainterState;
    QPainter& Painter();
    void SyncPainter();
    void Dirty(int left, int top, int right, int bottom);
    void LineWith(const CPen& pen, CPoint to);
    void RasterLine(int x0, int y0, int x1, int y1, const CPen& pen, int rop);
    // The usual segment of a live trace: thin, solid and with both ends (device pixels)
    // inside the clip, so that every pixel between is inside too.
    bool IsThinLineInside(const CPen& pen, CPoint a, CPoint b) const
    {
        return m_pImage && pen.width <= 1 && pen.style == PS_SOLID && m_clip.PtInRect(a) && m_clip.PtInRect(b);
    }
    void ThinLineInside(int x0, int y0, int x1, int y1, COLORREF colour, int rop);
    // Its pixels in device coordinates, the dirty rectangle left alone; the rectangle
    // they cover (empty for none).
    CRect PlotThinLine(int x0, int y0, int x1, int y1, std::uint32_t rgb, int rop);
    // Adds r, inside the clip already, to the dirty rectangle.
    void DirtyInside(const CRect& r);
    void PainterLine(int x0, int y0, int x1, int y1);
    void PlotPixel(int x, int y, std::uint32_t rgb, int rop);
    void FillHatched(const CRect& logical, const CBrush& brush);
    void FillDeviceRect(CRect r, std::uint32_t rgb, int rop);
    int JustifiedExtra(const QString& text) const;
    CRect SurfaceRect() const;
    // A line of text's width in the font, measured once per text while the font stays.
    int LineWidth(const QString& text) const;

    QImage* m_pImage = nullptr;      // not owned
    std::uint8_t* m_pBits = nullptr; // the image's first line
    qsizetype m_nStride = 0;
    CSize m_imageSize;
    std::unique_ptr<QPainter> m_ownPainter; // over the image, begun on first need
    QPainter* m_pPainter = nullptr;         // the painter in use; not owned in painter mode
    std::unique_ptr<PainterState> m_saved;  // painter mode: what to give back
    bool m_bPainterInSync = false;

    CPoint m_origin;
    CRect m_clip; // device coordinates
    CPoint m_pos;
    CPen m_pen;
    CBrush m_brush;
    QFont m_font;
    mutable QHash<QString, int> m_widths; // LineWidth's, in m_font
    int m_rop = R2_COPYPEN;
    COLORREF m_textColour = RGB(0, 0, 0);
    COLORREF m_bkColour = RGB(255, 255, 255);
    int m_bkMode = OPAQUE;
    UINT m_textAlign = TA_LEFT | TA_TOP;
    CRect m_dirty;
    const ITextMeasure* m_pMeasure = nullptr; // not owned
    int m_nJustifyExtra = 0;
    int m_nJustifyBreaks = 0;
    int m_nJustifyUsed = 0; // breaks drawn since the justification was set
};

// Asks window to repaint the rectangle (client coordinates) from what it shows; null
// windows and empty rectangles are ignored.
void InvalidateRect(QWidget* window, const CRect& rect);
