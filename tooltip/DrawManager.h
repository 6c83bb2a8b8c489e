// The drawing operations behind the tooltips: blends, recoloured copies of pictures,
// gradients and shaded fills, tiling, pictures with a transparent colour, an effect and a
// drop shadow, soft shadows blurred from a mask, and rectangle borders.
//
// Pictures are 32-bit images (0xAARRGGBB per pixel). Operations on a device context draw
// into the image under it (its viewport origin applies); over a painter they draw what a
// painter can and skip the per-pixel work.
#pragma once

#include "platform/ToolTipDib.h"
#include "platform/Types.h"

#include <QImage>
#include <functional>
#include <vector>

class CDC;

// Effects on the pixels of a picture, applied in this order (the shadows only when drawing).
enum ImageEffect : UINT {
    IMAGE_GREY = 0x0001,
    IMAGE_DARKER = 0x0002,
    IMAGE_LIGHTER = 0x0004,
    IMAGE_ONE_COLOUR = 0x0008,
    IMAGE_HARD_SHADOW = 0x0100,
    IMAGE_SOFT_SHADOW = 0x0200,
    IMAGE_INVERT = 0x8000,
};

// Fills of a rectangle from one, two or three colours.
enum FillEffect : int {
    FILL_TRANSPARENT = -1,
    FILL_SOLID = 0,
    FILL_HGRADIENT = 1,
    FILL_VGRADIENT = 2,
    FILL_HCGRADIENT = 3,
    FILL_VCGRADIENT = 4,
    FILL_3HGRADIENT = 5,
    FILL_3VGRADIENT = 6,
    FILL_NOISE = 7,
    FILL_DIAGSHADE = 8,
    FILL_HSHADE = 9,
    FILL_VSHADE = 10,
    FILL_HBUMP = 11,
    FILL_VBUMP = 12,
    FILL_SOFTBUMP = 13,
    FILL_HARDBUMP = 14,
    FILL_METAL = 15,
};

// Where a picture goes and how: its place and size, a colour drawn as transparent, the
// effect flags, and the drop shadow's offset and blur depths.
struct ImageDrawing {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool useTransparent = false;
    COLORREF transparent = 0;
    UINT effect = 0;
    bool shadow = false;
    int shadowX = 0;
    int shadowY = 0;
    int depthX = 0;
    int depthY = 0;
    COLORREF oneColour = 0;
};

class CDrawManager {
public:
    CDrawManager();
    virtual ~CDrawManager();
    CDrawManager(const CDrawManager&) = delete;
    CDrawManager& operator=(const CDrawManager&) = delete;

    // The noise of the shaded fills: numbers from 0 to 32767 (the C runtime's by default).
    void SetRandomSource(std::function<int()> source) { m_rand = std::move(source); }

    // Blends the source's block at (0, 0) onto dst at (x, y): each channel becomes
    // src * p + dst * (1 - p) with p = percent / 100; from 100 on a plain copy.
    static void AlphaBitBlt(QImage& dst, int x, int y, int width, int height, const QImage& src, int percent);
    // Blends by the source's own alpha, pixel by pixel.
    static void AlphaChannelBitBlt(QImage& dst, int x, int y, int width, int height, const QImage& src);
    // A recoloured width x height copy of the picture's top-left block (ARGB32), or a
    // null image. Pixels of the transparent colour become 0; a non-zero alpha anywhere
    // sets the alpha flag.
    QImage CreateImageEffect(const QImage& picture, int width, int height, UINT effect, bool useTransparent,
                             COLORREF transparent, COLORREF oneColour);
    bool AlphaFlag() const { return m_bAlpha; }

    // 64 bands from one colour to the other, left to right or top to bottom.
    static void FillGradient(CDC& dc, const CRect& r, COLORREF from, COLORREF to, bool horizontal);
    // One half from first to middle, the other from middle to last.
    static void FillTwoGradients(CDC& dc, const CRect& r, bool horizontal, COLORREF first, COLORREF middle,
                                 COLORREF last);
    // A fill effect (FillEffect) with its three colours; blend pulls the shaded fills
    // toward colour 1 by that percentage.
    void FillEffect(CDC& dc, int effect, const CRect& r, COLORREF c1, COLORREF c2, COLORREF c3, BYTE granularity,
                    BYTE blend);
    // Paints the shaded fill (effects 7 to 15) of r's size on the palette canvas; false
    // when the canvas cannot be made.
    bool ShadeFill(const CRect& r, int effect, BYTE granularity, BYTE blend, COLORREF c1, COLORREF c2, COLORREF c3);
    const CToolTipDib& Canvas() const { return m_canvas; }

    // Covers the area with copies of the tile, row by row from the top-left, the last
    // ones cut to the area.
    static void TileBlt(CDC& dc, int x, int y, int width, int height, const QImage& tile);

    // A picture scaled to the size, with its effect and shadow (ImageDrawing).
    void DrawBitmap(CDC& dc, const ImageDrawing& how, const QImage& picture);
    // An icon: a picture whose alpha is its mask.
    void DrawIcon(CDC& dc, const ImageDrawing& how, const QImage& icon);
    // Cell index of a strip of cellWidth x cellHeight pictures, row by row; nothing for a
    // cell beyond the strip.
    void DrawImageList(CDC& dc, const ImageDrawing& how, const QImage& strip, int index, int cellWidth, int cellHeight);

    // Darkens dst where the mask (white for no shadow) is dark, blurred by a box of
    // depthX x depthY when soft. Transparent pixels of dst become the shadow's black.
    static void DrawShadow(QImage& dst, int x, int y, int width, int height, const QImage& mask, bool soft, int depthX,
                           int depthY);
    // Box blur of the mask's blue channel, everything outside taken as white: the factor
    // (0 to 1) each pixel of the shadow keeps of what lies under it.
    static std::vector<float> BlurMask(const QImage& mask, int depthX, int depthY);

    // A border of the given width: top and left in the first colour, bottom and right in
    // the second; style 1 solid, 2 dashed, 3 dotted, 4 dash-dot, 5 dash-dot-dot, 6 double.
    static void DrawRectangle(CDC& dc, const CRect& r, COLORREF topLeft, COLORREF bottomRight, int style, int width);

private:
    void DrawPicture(CDC& dc, const ImageDrawing& how, const QImage& sized, const QImage& maskSource,
                     bool maskTransparent, COLORREF maskKey);
    int Rand() const;

    CToolTipDib m_canvas;
    bool m_bAlpha = false;
    std::function<int()> m_rand;
};
