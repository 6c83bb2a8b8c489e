/*
 * Draws directly into 32-bit pixel rows where it can and through a CDC where it cannot. Two things
 * outlast a call: m_canvas, the palette image that ShadeFill paints and FillEffect then copies
 * out, and m_bAlpha, which CreateImageEffect can only raise. The picture calls clear that flag
 * first, bring the picture to its final size and hand it to DrawPicture. DrawPicture builds a mask
 * and a recoloured copy, lays down the shadow, and lets the flag choose between blending by alpha
 * and merging through the mask. The gradient, tile and border calls keep no state.
 */
#include "tooltip/DrawManager.h"

#include "platform/Gdi.h"
#include "platform/Random.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::uint32_t kRgbMask = 0x00FFFFFF;

// A COLORREF (0x00BBGGRR) as a pixel's colour bits (0x00RRGGBB).
std::uint32_t PixelRgb(COLORREF c)
{
    // The byte order is reversed: pure red is 0x000000FF as a COLORREF and 0x00FF0000 here.
    // Colours must pass through this before they are compared with or stored as pixels.
    return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

// Shift 24 reads alpha, 16 red, 8 green and 0 blue.
int Channel(std::uint32_t p, int shift)
{
    return int((p >> shift) & 0xFF);
}

// Nothing is masked, so each argument must already lie in 0 to 255; a larger one would spill into
// the channel above it.
std::uint32_t Pack(int a, int r, int g, int b)
{
    return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
}

// scanLine detaches an image that shares its data, so writing through this pointer leaves other
// copies alone. The const overload below uses constScanLine and never forces that copy.
std::uint32_t* Row(QImage& image, int y)
{
    return reinterpret_cast<std::uint32_t*>(image.scanLine(y));
}

const std::uint32_t* Row(const QImage& image, int y)
{
    return reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
}

// The row pointers treat each pixel as one 32-bit word, so the blends test this first and draw
// nothing on other depths.
bool Is32Bit(const QImage& image)
{
    return !image.isNull() && image.depth() == 32;
}

// The block of width x height at (x, y) of dst that the source's block at (0, 0) covers,
// cut to both images: fills the source offset and size, false when nothing is left.
bool ClipBlock(const QImage& dst, int& x, int& y, int& width, int& height, const QImage& src, int& sx, int& sy)
{
    // The size is cut to the source before the offsets are taken, which keeps sx + width within
    // the source. With x = -5 and a width of 20, sx becomes 5, width 15 and x 0. All the reference
    // arguments are changed in place.
    sx = 0;
    sy = 0;
    width = std::min(width, src.width());
    height = std::min(height, src.height());
    if (x < 0) {
        sx = -x;
        width += x;
        x = 0;
    }
    if (y < 0) {
        sy = -y;
        height += y;
        y = 0;
    }
    width = std::min(width, dst.width() - x);
    height = std::min(height, dst.height() - y);
    return width > 0 && height > 0;
}

// Gives pixels with straight alpha in the top byte, as the channel arithmetic expects. A format
// without alpha comes out with alpha 255.
QImage Argb(const QImage& picture)
{
    return picture.format() == QImage::Format_ARGB32 ? picture : picture.convertToFormat(QImage::Format_ARGB32);
}

// The picture at the size: scaled pixel for pixel (no smoothing) when it differs.
QImage AtSize(const QImage& picture, int width, int height)
{
    if (picture.width() == width && picture.height() == height)
        return picture;
    // Smoothing would mix neighbouring colours, and pixels of the transparent colour would no
    // longer match it exactly.
    return picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// The picture's colour bits as an opaque image, whatever its alpha says (masks made
// from opaque bitmaps carry alpha 0).
QImage ColourBits(const QImage& picture)
{
    if (picture.format() == QImage::Format_RGB32)
        return picture;
    if (picture.format() == QImage::Format_ARGB32) {
        QImage bits = picture.copy();
        bits.reinterpretAsFormat(QImage::Format_RGB32);
        return bits;
    }
    return picture.convertToFormat(QImage::Format_RGB32);
}

// A box blur needs a middle pixel, so 4 becomes 5, and 0 or less becomes 1, which blurs nothing.
int OddAtLeastOne(int depth)
{
    depth = std::max(depth, 1);
    return depth % 2 == 0 ? depth + 1 : depth;
}

} // namespace

CDrawManager::CDrawManager() : m_rand(CrtRand) {}

CDrawManager::~CDrawManager()
{
    m_canvas.Clear();
}

int CDrawManager::Rand() const
{
    // An empty source falls back to CrtRand. The clamp matters because the fills scale these
    // numbers by division and count on the upper limit to keep their results in range.
    return std::clamp(m_rand ? m_rand() : CrtRand(), 0, CRT_RAND_MAX);
}

void CDrawManager::AlphaBitBlt(QImage& dst, int x, int y, int width, int height, const QImage& src, int percent)
{
    if (!Is32Bit(dst) || !Is32Bit(src) || percent <= 0)
        return;
    int sx = 0;
    int sy = 0;
    if (!ClipBlock(dst, x, y, width, height, src, sx, sy))
        return;
    const int p = std::min(percent, 100);
    for (int row = 0; row < height; ++row) {
        std::uint32_t* d = Row(dst, y + row) + x;
        const std::uint32_t* s = Row(src, sy + row) + sx;
        // At full strength the pixels are copied whole, alpha included.
        if (p == 100) {
            std::copy(s, s + width, d);
            continue;
        }
        for (int i = 0; i < width; ++i) {
            const auto mix = [&](int shift) {
                // Integer percent mix, alpha treated like any colour: 200 over 100 at 25 percent
                // gives (5000 + 7500) / 100 = 125.
                return (Channel(s[i], shift) * p + Channel(d[i], shift) * (100 - p)) / 100;
            };
            d[i] = Pack(mix(24), mix(16), mix(8), mix(0));
        }
    }
}

void CDrawManager::AlphaChannelBitBlt(QImage& dst, int x, int y, int width, int height, const QImage& src)
{
    if (!Is32Bit(dst) || !Is32Bit(src))
        return;
    int sx = 0;
    int sy = 0;
    if (!ClipBlock(dst, x, y, width, height, src, sx, sy))
        return;
    for (int row = 0; row < height; ++row) {
        std::uint32_t* d = Row(dst, y + row) + x;
        const std::uint32_t* s = Row(src, sy + row) + sx;
        for (int i = 0; i < width; ++i) {
            const int a = Channel(s[i], 24);
            const auto mix = [&](int shift) {
                return (Channel(d[i], shift) * (255 - a) + Channel(s[i], shift) * a) / 255;
            };
            // Alpha is mixed toward 255 rather than toward the source's alpha, so coverage adds
            // up: alpha 128 over a transparent pixel gives 128, and over an opaque one it stays
            // 255.
            d[i] = Pack((Channel(d[i], 24) * (255 - a) + 255 * a) / 255, mix(16), mix(8), mix(0));
        }
    }
}

QImage CDrawManager::CreateImageEffect(const QImage& picture, int width, int height, UINT effect, bool useTransparent,
                                       COLORREF transparent, COLORREF oneColour)
{
    if (width <= 0 || height <= 0 || picture.isNull())
        return {};
    QImage result(width, height, QImage::Format_ARGB32);
    if (result.isNull())
        return {};
    // Pixels the picture does not reach stay 0, the same value a transparent pixel gets, so both
    // look alike to the inversion at the end.
    result.fill(0);
    // A picture without an alpha channel carries alpha 0, as an opaque bitmap does.
    const bool keepAlpha = picture.hasAlphaChannel();
    const QImage source = Argb(picture);
    const std::uint32_t key = PixelRgb(transparent);
    const std::uint32_t one = PixelRgb(oneColour);
    for (int y = 0; y < std::min(height, source.height()); ++y) {
        const std::uint32_t* s = Row(source, y);
        std::uint32_t* d = Row(result, y);
        for (int x = 0; x < std::min(width, source.width()); ++x) {
            // The conversion to ARGB32 gives a picture without alpha the value 255. Forcing 0 here
            // keeps such a picture from raising the flag and being drawn by alpha.
            const int alpha = keepAlpha ? Channel(s[x], 24) : 0;
            // The flag is raised before the colour test, so a pixel about to be dropped as
            // transparent counts too. It is never lowered here; the drawing calls do that.
            if (alpha != 0)
                m_bAlpha = true;
            std::uint32_t rgb = s[x] & kRgbMask;
            // The comparison uses the picture's own colours, before any effect changes them.
            if (useTransparent && rgb == key) {
                d[x] = 0;
                continue;
            }
            int r = Channel(rgb, 16);
            int g = Channel(rgb, 8);
            int b = Channel(rgb, 0);
            // The effects build on each other. Pure red turns to grey 76; with darker and lighter
            // both set, 200 goes to 150 and then 187.
            if (effect & IMAGE_GREY)
                r = g = b = int(0.299 * r + 0.587 * g + 0.114 * b);
            if (effect & IMAGE_DARKER) {
                r = int(r * 0.75);
                g = int(g * 0.75);
                b = int(b * 0.75);
            }
            if (effect & IMAGE_LIGHTER) {
                r = std::min(255, int(r * 1.25));
                g = std::min(255, int(g * 1.25));
                b = std::min(255, int(b * 1.25));
            }
            // One colour replaces the result of the earlier effects but leaves the pixel's alpha
            // as it was.
            rgb = (effect & IMAGE_ONE_COLOUR) ? one : Pack(0, r, g, b);
            d[x] = (std::uint32_t(alpha) << 24) | rgb;
        }
    }
    // Runs over the whole result, transparent pixels included, and leaves alpha alone. DrawPicture
    // relies on this: with white as the one colour, solid pixels end black and transparent ones
    // white.
    if (effect & IMAGE_INVERT)
        for (int y = 0; y < height; ++y) {
            std::uint32_t* d = Row(result, y);
            for (int x = 0; x < width; ++x)
                d[x] ^= kRgbMask;
        }
    return result;
}

void CDrawManager::FillGradient(CDC& dc, const CRect& r, COLORREF from, COLORREF to, bool horizontal)
{
    const int extent = horizontal ? r.Width() : r.Height();
    for (int i = 0; i < 64; ++i) {
        // Each band ends where the next begins, so there are no gaps. Extents below 64 leave some
        // bands empty: at 10 pixels, bands 0 to 5 are skipped and band 6 paints the first pixel.
        // The last band has weight 63/64, just short of the end colour.
        const int a = (i * extent) >> 6;
        const int b = ((i + 1) * extent) >> 6;
        if (b <= a)
            continue;
        const auto mix = [&](BYTE (*channel)(COLORREF)) { return (channel(from) * (64 - i) + channel(to) * i) >> 6; };
        const COLORREF c = RGB(mix(GetRValue), mix(GetGValue), mix(GetBValue));
        if (horizontal)
            dc.FillSolidRect(CRect(r.left + a, r.top, r.left + b, r.bottom), c);
        else
            dc.FillSolidRect(CRect(r.left, r.top + a, r.right, r.top + b), c);
    }
}

void CDrawManager::FillTwoGradients(CDC& dc, const CRect& r, bool horizontal, COLORREF first, COLORREF middle,
                                    COLORREF last)
{
    CRect a = r;
    CRect b = r;
    // With an odd size the second half gets the extra pixel: 101 splits into 50 and 51.
    if (horizontal)
        a.right = b.left = r.left + r.Width() / 2;
    else
        a.bottom = b.top = r.top + r.Height() / 2;
    FillGradient(dc, a, first, middle, horizontal);
    FillGradient(dc, b, middle, last, horizontal);
}

void CDrawManager::FillEffect(CDC& dc, int effect, const CRect& r, COLORREF c1, COLORREF c2, COLORREF c3,
                              BYTE granularity, BYTE blend)
{
    if (r.IsRectEmpty())
        return;
    switch (effect) {
    case FILL_HGRADIENT:
    case FILL_VGRADIENT:
        // The two-colour gradients run between colours 1 and 3; colour 2 is used only by the
        // three-colour and shaded fills.
        FillGradient(dc, r, c1, c3, effect == FILL_HGRADIENT);
        return;
    case FILL_HCGRADIENT:
    case FILL_VCGRADIENT:
        FillTwoGradients(dc, r, effect == FILL_HCGRADIENT, c1, c3, c1);
        return;
    case FILL_3HGRADIENT:
    case FILL_3VGRADIENT:
        FillTwoGradients(dc, r, effect == FILL_3HGRADIENT, c1, c2, c3);
        return;
    default:
        break;
    }
    if (effect >= FILL_NOISE && effect <= FILL_METAL) {
        // The shaded fills divide by the size: a sliver is filled plainly.
        if (r.Width() >= 6 && r.Height() >= 2) {
            // The canvas holds palette indexes, so it is converted to real colours before drawing.
            // If the canvas cannot be made, nothing is drawn.
            if (ShadeFill(r, effect, granularity, blend, c1, c2, c3))
                dc.DrawImage(r.left, r.top, m_canvas.Image().convertToFormat(QImage::Format_RGB32));
            return;
        }
    }
    // Reached by FILL_SOLID, by effect codes with no case of their own, and by shaded fills on a
    // rectangle too small for them.
    dc.FillSolidRect(r, c1);
}

bool CDrawManager::ShadeFill(const CRect& r, int effect, BYTE granularity, BYTE blend, COLORREF c1, COLORREF c2,
                             COLORREF c3)
{
    const int w = r.Width();
    const int h = r.Height();
    // The size limits keep later divisors above zero: w / 6 is at least 1 from a width of 6 on.
    if (w < 6 || h < 2 || effect < FILL_NOISE || effect > FILL_METAL || !m_canvas.Create(w, h))
        return false;
    QImage& canvas = m_canvas.Image();

    // The palette runs from colour 3 through colour 2 to colour 1, pulled toward colour 1.
    QList<QRgb> table(256);
    const auto ramp = [](COLORREF a, COLORREF b, int i) {
        return RGB((GetRValue(a) * (128 - i) + GetRValue(b) * i) / 128,
                   (GetGValue(a) * (128 - i) + GetGValue(b) * i) / 128,
                   (GetBValue(a) * (128 - i) + GetBValue(b) * i) / 128);
    };
    std::vector<COLORREF> entries(256);
    for (int i = 0; i <= 128; ++i)
        entries[i] = ramp(c3, c2, i);
    // Starts at entry 128 and overwrites the pure colour 2 left there by the loop above. Entry 127
    // is one step before colour 2, 128 one step after it, and 255 is exactly colour 1.
    for (int j = 1; j <= 128; ++j)
        entries[127 + j] = ramp(c2, c1, j);
    // At 100 the whole palette becomes colour 1 and the shading disappears.
    const int p = std::min<int>(blend, 100);
    for (int i = 0; i < 256; ++i) {
        const COLORREF e = entries[i];
        const auto mix = [&](BYTE (*channel)(COLORREF)) { return (channel(e) * (100 - p) + channel(c1) * p) / 100; };
        table[i] = qRgb(mix(GetRValue), mix(GetGValue), mix(GetBValue));
    }
    canvas.setColorTable(table);

    const int g = granularity;
    // Sets the noise to about -g to g. For g = 20, n is 819 and Rand() / n runs from 0 to 40, so
    // noise() gives -20 to 20. The g = 0 case avoids a division by zero.
    const int n = g == 0 ? 32767 : 32767 / (2 * g);
    const auto noise = [&] { return Rand() / n - g; };
    // Rows count from the bottom of the picture.
    const auto pixel = [&](int x, int r) -> uchar& { return canvas.scanLine(h - 1 - r)[x]; };
    // Flat around the middle and steep toward the ends: 64 gives 16, while 127 gives 125 and -127
    // gives -125. This makes the bumps look rounded.
    const auto cube = [](int t) { return t * t * t / 16384; };

    switch (effect) {
    case FILL_NOISE:
        // Index 128 is the middle of the palette, so the grain scatters around colour 2.
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; ++x)
                pixel(x, row) = uchar(128 + noise());
        break;
    case FILL_DIAGSHADE:
    case FILL_HSHADE:
    case FILL_VSHADE:
    case FILL_HBUMP:
    case FILL_VBUMP:
    case FILL_SOFTBUMP:
    case FILL_HARDBUMP:
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; ++x) {
                int v = 0;
                if (effect == FILL_DIAGSHADE) {
                    // Each direction gets half the range left after setting g aside at both ends.
                    // With g = 10, a is 117 and v stays within 10 to 244, so noise of up to 10
                    // either way still fits a byte.
                    const int a = (255 - 2 * g) / 2;
                    v = a * (w - x) / w + row * a / h + g;
                } else if (effect == FILL_HSHADE) {
                    // Row 0 is the bottom row, so the index rises from colour 3 at the bottom
                    // toward colour 1 at the top.
                    v = row * (255 - 2 * g) / h + g;
                } else if (effect == FILL_VSHADE) {
                    v = (255 - 2 * g) * (w - x) / w + g;
                } else if (effect == FILL_HBUMP || effect == FILL_HARDBUMP) {
                    // The hard bump receives noise twice, here and again in its edge pass, so it
                    // gives up 2 * g of its range instead of g.
                    const int factor = effect == FILL_HBUMP ? 128 - g : 128 - 2 * g;
                    v = cube(255 * row / h - 127) * factor / 128 + 128;
                } else if (effect == FILL_VBUMP) {
                    v = cube(255 * (w - x) / w - 127) * (128 - g) / 128 + 128;
                } else {
                    v = (cube(255 * (w - x) / w - 127) + cube(255 * row / h - 127)) * (128 - g) / 128 + 128;
                    // Two cubes added together can leave the byte range: in a corner with g = 0,
                    // -125 - 125 + 128 is -122, which becomes 0. The min and max keep the bounds
                    // in order when g is above 127, as std::clamp requires.
                    v = std::clamp(v, std::min(g, 255 - g), std::max(g, 255 - g));
                }
                pixel(x, row) = uchar(v + noise());
            }
        if (effect == FILL_HARDBUMP) {
            // Adds curved bevels at the left and right ends, at most 16 pixels wide.
            const int e = std::min(w / 6, 16);
            const int quarter = std::max(1, h * h / 4);
            for (int k = 0; k < h; ++k) {
                // c is the distance from the centre at which the bevel starts. On the middle row
                // it is w / 2 - e, a bevel of full width; toward the top and bottom it grows to
                // about w / 2, where the bevel vanishes.
                const int c = e * (k - h / 2) * (k - h / 2) / quarter + w / 2 - e;
                for (int x = 0; x < w; ++x) {
                    if (x - w / 2 > c)
                        pixel(x, k) = uchar(128 * (w - x) / e + g);
                    else if (x - w / 2 < -c)
                        pixel(x, k) = uchar((255 - g) - 128 * x / e);
                    pixel(x, k) = uchar(pixel(x, k) + noise());
                }
            }
        }
        break;
    case FILL_METAL: {
        canvas.fill(0);
        // The scaled random positions can land just outside: for w = 100, 32767 / 327 gives 100,
        // one past the last column. Such points are dropped here.
        const auto at = [&](int x, int yFromTop) -> uchar* {
            return x >= 0 && x < w && yFromTop >= 0 && yFromTop < h ? canvas.scanLine(yFromTop) + x : nullptr;
        };
        for (int streak = 0; streak < 200; ++streak) {
            const int x0 = Rand() / std::max(1, 32767 / w);
            const int y0 = Rand() / std::max(1, 32767 / h);
            const int length = Rand() / std::max(1, 32767 / std::min(w, h)) / 2;
            // Levels run from 0 to 40, the room that the base of 215 used below leaves in a byte.
            const int level = Rand() / 819;
            for (int i = 0; i < length; ++i) {
                if (x0 - i >= 1 && y0 + i < h)
                    if (uchar* q = at(x0 - i, y0 + i))
                        *q = uchar(level);
                if (x0 + i < w && y0 - i > 0)
                    if (uchar* q = at(w - x0 + i, y0 - i))
                        *q = uchar(level);
            }
        }
        // A streak of up to 40, two ramps of up to a each and noise of 0 to about 2 * g add up to
        // about 255. The noise is not centred here, unlike in the other fills.
        const int a = (215 - 2 * g) / 2;
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; ++x)
                pixel(x, row) = uchar(pixel(x, row) + a * (w - x) / w + row * a / h + Rand() / n);
        break;
    }
    default:
        break;
    }
    return true;
}

void CDrawManager::TileBlt(CDC& dc, int x, int y, int width, int height, const QImage& tile)
{
    if (tile.isNull() || tile.width() <= 0 || tile.height() <= 0)
        return;
    for (int ty = 0; ty < height; ty += tile.height())
        for (int tx = 0; tx < width; tx += tile.width()) {
            // Only tiles on the right and bottom edges are cut: an area 50 wide with a tile of 20
            // gets 20, 20 and 10. Whole tiles are drawn without a copy.
            const int w = std::min(tile.width(), width - tx);
            const int h = std::min(tile.height(), height - ty);
            dc.DrawImage(x + tx, y + ty, w == tile.width() && h == tile.height() ? tile : tile.copy(0, 0, w, h));
        }
}

void CDrawManager::DrawPicture(CDC& dc, const ImageDrawing& how, const QImage& sized, const QImage& maskSource,
                               bool maskTransparent, COLORREF maskKey)
{
    // Comes out white where the picture is transparent and black where it is solid. Both copies
    // are made before m_bAlpha is read, since either may raise it.
    const QImage mask = CreateImageEffect(maskSource, how.width, how.height, IMAGE_ONE_COLOUR | IMAGE_INVERT,
                                          maskTransparent, maskKey, RGB(255, 255, 255));
    const QImage image =
        CreateImageEffect(sized, how.width, how.height, how.effect, how.useTransparent, how.transparent, how.oneColour);
    if (mask.isNull() || image.isNull())
        return;
    QImage* target = dc.GetImage();
    if (!target) {
        dc.DrawImage(how.x, how.y, image); // a painter has no pixels to blend with
        return;
    }
    // Writing to the image bypasses the device context, so the viewport origin is added by hand.
    const CPoint origin = dc.GetViewportOrg();
    int x = how.x + origin.x;
    int y = how.y + origin.y;
    const bool anyShadow = (how.effect & (IMAGE_HARD_SHADOW | IMAGE_SOFT_SHADOW)) != 0;
    if (how.shadow && anyShadow) {
        // The mask is inverted at the end, so starting from the inverse leaves solid pixels in
        // oneColour itself. Only its blue part sets the strength, since DrawShadow reads that
        // channel: blue 0 gives a full shadow, 128 about half.
        const COLORREF inverse =
            RGB(255 - GetRValue(how.oneColour), 255 - GetGValue(how.oneColour), 255 - GetBValue(how.oneColour));
        const QImage shadowMask = CreateImageEffect(maskSource, how.width, how.height, IMAGE_ONE_COLOUR | IMAGE_INVERT,
                                                    maskTransparent, maskKey, inverse);
        DrawShadow(*target, x + how.shadowX, y + how.shadowY, how.width, how.height, shadowMask,
                   (how.effect & IMAGE_SOFT_SHADOW) != 0, how.depthX, how.depthY);
    } else if (how.shadow) {
        // With the shadow switched on but neither shadow flag set, the picture itself moves by the
        // offset.
        x += how.shadowX;
        y += how.shadowY;
    }
    // The picture's own alpha decides what shows, and the mask is not used for the picture.
    if (m_bAlpha) {
        AlphaChannelBitBlt(*target, x, y, how.width, how.height, image);
        return;
    }
    // The mask keeps what lies under the transparent pixels, the picture fills the rest.
    int width = how.width;
    int height = how.height;
    int sx = 0;
    int sy = 0;
    // Clipping comes after the shadow because it changes x and y, and the shadow is placed from
    // the unclipped position.
    if (!ClipBlock(*target, x, y, width, height, image, sx, sy))
        return;
    for (int row = 0; row < height; ++row) {
        std::uint32_t* d = Row(*target, y + row) + x;
        const std::uint32_t* m = Row(mask, sy + row) + sx;
        const std::uint32_t* s = Row(image, sy + row) + sx;
        for (int i = 0; i < width; ++i) {
            const std::uint32_t keep = m[i] & kRgbMask;
            // Pixels kept from the target also keep their alpha; pixels taken from the picture
            // become opaque, as the picture carries alpha 0 on this path.
            const std::uint32_t alpha = keep == kRgbMask ? (d[i] & 0xFF000000u) : 0xFF000000u;
            d[i] = alpha | (((d[i] & keep) | s[i]) & kRgbMask);
        }
    }
}

void CDrawManager::DrawBitmap(CDC& dc, const ImageDrawing& how, const QImage& picture)
{
    // Cleared before the early return, so AlphaFlag never reports an earlier picture.
    m_bAlpha = false;
    if (picture.isNull() || how.width <= 0 || how.height <= 0)
        return;
    const QImage sized = AtSize(picture, how.width, how.height);
    DrawPicture(dc, how, sized, sized, how.useTransparent, how.transparent);
}

void CDrawManager::DrawIcon(CDC& dc, const ImageDrawing& how, const QImage& icon)
{
    m_bAlpha = false;
    if (icon.isNull() || how.width <= 0 || how.height <= 0)
        return;
    const QImage sized = Argb(AtSize(icon, how.width, how.height));
    // The icon's mask: white where it is transparent.
    QImage mask(sized.size(), QImage::Format_RGB32);
    // The cut is hard: alpha 127 counts as transparent, 128 as solid. Once the icon has raised the
    // alpha flag, this mask shapes only its shadow.
    for (int y = 0; y < sized.height(); ++y)
        for (int x = 0; x < sized.width(); ++x)
            Row(mask, y)[x] = Channel(Row(sized, y)[x], 24) < 128 ? 0xFFFFFFFFu : 0xFF000000u;
    ImageDrawing opaque = how;
    // The caller's transparent colour is ignored for icons; the white of the mask takes its place.
    opaque.useTransparent = false;
    DrawPicture(dc, opaque, sized, mask, true, RGB(255, 255, 255));
}

void CDrawManager::DrawImageList(CDC& dc, const ImageDrawing& how, const QImage& strip, int index, int cellWidth,
                                 int cellHeight)
{
    m_bAlpha = false;
    if (strip.isNull() || cellWidth <= 0 || cellHeight <= 0)
        return;
    // Partial cells at the right and bottom do not count. A 64 x 32 strip of 16 x 16 cells has 4
    // columns and 2 rows, and index 5 is the cell at (16, 16).
    const int columns = strip.width() / cellWidth;
    const int rows = strip.height() / cellHeight;
    if (columns <= 0 || rows <= 0 || index < 0 || index >= columns * rows)
        return;
    const QImage cell =
        strip.copy((index % columns) * cellWidth, (index / columns) * cellHeight, cellWidth, cellHeight);
    DrawBitmap(dc, how, cell);
}

// Both depths must be odd and at least 1: the window spans 2 * (depth / 2) + 1 pixels while the
// scale divides by depth, and the two agree only for odd values.
std::vector<float> CDrawManager::BlurMask(const QImage& mask, int depthX, int depthY)
{
    const int w = mask.width();
    const int h = mask.height();
    const int rx = depthX / 2;
    const int ry = depthY / 2;
    const QImage source = ColourBits(mask);
    // Running sums along the rows, then along the columns; outside counts as white.
    std::vector<int> across(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* s = Row(source, y);
        const auto blue = [&](int x) { return x < 0 || x >= w ? 255 : Channel(s[x], 0); };
        int sum = 0;
        for (int x = -rx; x <= rx; ++x)
            sum += blue(x);
        for (int x = 0; x < w; ++x) {
            across[std::size_t(y) * w + x] = sum;
            // Moving one pixel adds the value entering on the right and drops the one leaving on
            // the left, so the cost per pixel does not grow with the depth.
            sum += blue(x + rx + 1) - blue(x - rx);
        }
    }
    std::vector<float> factor(std::size_t(w) * h);
    // Turns the sum into the share of white: a 3 x 3 box with one black pixel gives 8/9.
    const float scale = 1.0f / (float(depthX) * float(depthY) * 255.0f);
    for (int x = 0; x < w; ++x) {
        // A row outside the mask counts as a finished row sum of depthX white pixels, not as a
        // single 255.
        const auto value = [&](int y) { return y < 0 || y >= h ? 255 * depthX : across[std::size_t(y) * w + x]; };
        int sum = 0;
        for (int y = -ry; y <= ry; ++y)
            sum += value(y);
        for (int y = 0; y < h; ++y) {
            factor[std::size_t(y) * w + x] = float(sum) * scale;
            sum += value(y + ry + 1) - value(y - ry);
        }
    }
    return factor;
}

void CDrawManager::DrawShadow(QImage& dst, int x, int y, int width, int height, const QImage& mask, bool soft,
                              int depthX, int depthY)
{
    if (!Is32Bit(dst) || mask.isNull() || width <= 0 || height <= 0)
        return;
    std::vector<float> factor;
    if (soft) {
        const int dx = OddAtLeastOne(depthX);
        const int dy = OddAtLeastOne(depthY);
        // The mask shrinks by the blur so that the blurred edge stays inside the area.
        QImage work(width, height, QImage::Format_RGB32);
        work.fill(0xFFFFFFFFu);
        // For a width of 100 and dx = 9, the mask shrinks to 91 and starts at column 4, leaving
        // white margins of 4 and 5 for a blur that reaches 4. An area no larger than the blur
        // stays white and gets no shadow.
        if (width > dx && height > dy) {
            const QImage shrunk = AtSize(ColourBits(mask), width - dx, height - dy);
            for (int row = 0; row < shrunk.height(); ++row)
                std::copy(Row(shrunk, row), Row(shrunk, row) + shrunk.width(), Row(work, row + dy / 2) + dx / 2);
        }
        factor = BlurMask(work, dx, dy);
    } else {
        // A hard shadow takes its factor straight from the mask: 0 is full shadow, 255 none.
        const QImage work = AtSize(ColourBits(mask), width, height);
        factor.resize(std::size_t(width) * height);
        for (int row = 0; row < height; ++row)
            for (int i = 0; i < width; ++i)
                factor[std::size_t(row) * width + i] = float(Channel(Row(work, row)[i], 0)) / 255.0f;
    }
    for (int row = 0; row < height; ++row) {
        if (y + row < 0 || y + row >= dst.height())
            continue;
        std::uint32_t* d = Row(dst, y + row);
        for (int i = 0; i < width; ++i) {
            const int px = x + i;
            const float f = factor[std::size_t(row) * width + i];
            // Skips pixels outside the target and those with no shadow on them.
            if (px < 0 || px >= dst.width() || f < 0.0f || f >= 1.0f)
                continue;
            const std::uint32_t p = d[px];
            // With f = 0.25, an opaque 200 drops to 50 and stays opaque, while a fully transparent
            // pixel gets alpha 191.
            const int a = Channel(p, 24);
            // An opaque pixel darkens; a transparent one takes the shadow's black.
            d[px] = Pack(a + int(float(255 - a) * (1.0f - f)), int(float(Channel(p, 16)) * f),
                         int(float(Channel(p, 8)) * f), int(float(Channel(p, 0)) * f));
        }
    }
}

void CDrawManager::DrawRectangle(CDC& dc, const CRect& r, COLORREF topLeft, COLORREF bottomRight, int style, int width)
{
    if (style == 0 || width < 1)
        return;
    int penStyle = PS_SOLID;
    if (style == 2)
        penStyle = PS_DASH;
    else if (style == 3)
        penStyle = PS_DOT;
    else if (style == 4)
        penStyle = PS_DASHDOT;
    else if (style == 5)
        penStyle = PS_DASHDOTDOT;
    const int half = width >> 1;
    // Style 6 draws two solid outlines with one line width between them: for width 3 they are
    // inset by 1 and 7.
    const int passes = style == 6 ? 2 : 1;
    const CPen old = dc.SelectObject(CPen(penStyle, width, topLeft));
    const auto sides = [&](bool first) {
        for (int pass = 0; pass < passes; ++pass) {
            const int in = half + pass * 2 * width;
            const int l = r.left + in;
            const int t = r.top + in;
            const int rr = r.right - in;
            const int b = r.bottom - in;
            if (first) {
                dc.MoveTo(l, b);
                dc.LineTo(l, t);
                dc.LineTo(rr, t);
            } else {
                dc.MoveTo(rr, t);
                dc.LineTo(rr, b);
                dc.LineTo(l, b);
            }
        }
    };
    sides(true);
    // The return value is dropped on purpose: old must remain the caller's pen, which is put back
    // at the end.
    if (bottomRight != topLeft)
        dc.SelectObject(CPen(penStyle, width, bottomRight));
    sides(false);
    dc.SelectObject(old);
}
