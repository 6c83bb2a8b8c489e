// The drawing operations of the tooltips, pixel by pixel on small images.
#include "HtmlTestSupport.h"

#include "tooltip/DrawManager.h"

#include <gtest/gtest.h>

using namespace tooltiptest;

namespace {

QImage Solid(int w, int h, QRgb colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(colour);
    return image;
}

TEST(DrawManager, BlendsByPercentAndByAlpha)
{
    const QImage src = Solid(4, 4, qRgb(200, 100, 0));
    QImage dst = Solid(6, 6, qRgb(100, 0, 200));
    CDrawManager::AlphaBitBlt(dst, 1, 1, 4, 4, src, 0);
    EXPECT_EQ(dst.pixel(2, 2), qRgb(100, 0, 200));
    CDrawManager::AlphaBitBlt(dst, 1, 1, 4, 4, src, 50);
    EXPECT_EQ(dst.pixel(2, 2), qRgb(150, 50, 100));
    EXPECT_EQ(dst.pixel(0, 0), qRgb(100, 0, 200));
    CDrawManager::AlphaBitBlt(dst, 1, 1, 4, 4, src, 150);
    EXPECT_EQ(dst.pixel(4, 4), qRgb(200, 100, 0));
    EXPECT_EQ(dst.pixel(5, 5), qRgb(100, 0, 200));
    CDrawManager::AlphaBitBlt(dst, -2, -2, 4, 4, src, 100); // cut at the edge
    EXPECT_EQ(dst.pixel(1, 1), qRgb(200, 100, 0));

    QImage white = Solid(2, 1, qRgb(255, 255, 255));
    const QImage red = Solid(2, 1, qRgba(255, 0, 0, 51), QImage::Format_ARGB32);
    CDrawManager::AlphaChannelBitBlt(white, 0, 0, 2, 1, red);
    EXPECT_EQ(white.pixel(0, 0), qRgb(255, 204, 204)); // 255 * 204 / 255 + 0
}

TEST(DrawManager, ImageEffectsInTheirOrder)
{
    CDrawManager dm;
    QImage picture(3, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(100, 150, 200));
    picture.setPixel(1, 0, qRgb(255, 0, 255)); // the transparent colour
    picture.setPixel(2, 0, qRgb(220, 240, 10));
    const COLORREF magenta = RGB(255, 0, 255);
    const auto at = [](const QImage& image, int x) { return image.pixel(x, 0) & 0xFFFFFFu; };
    EXPECT_EQ(at(dm.CreateImageEffect(picture, 3, 1, IMAGE_GREY, true, magenta, 0), 0), 0x8C8C8Cu); // 140.75
    EXPECT_EQ(at(dm.CreateImageEffect(picture, 3, 1, IMAGE_DARKER, true, magenta, 0), 0), 0x4B7096u);
    EXPECT_EQ(at(dm.CreateImageEffect(picture, 3, 1, IMAGE_LIGHTER, true, magenta, 0), 2), 0xFFFF0Cu);
    EXPECT_EQ(at(dm.CreateImageEffect(picture, 3, 1, IMAGE_ONE_COLOUR, true, magenta, RGB(1, 2, 3)), 0), 0x010203u);
    const QImage inverted = dm.CreateImageEffect(picture, 3, 1, IMAGE_GREY | IMAGE_INVERT, true, magenta, 0);
    EXPECT_EQ(at(inverted, 0), 0x737373u);
    EXPECT_EQ(at(inverted, 1), 0xFFFFFFu); // transparent: black, then inverted
    EXPECT_EQ(at(dm.CreateImageEffect(picture, 3, 1, IMAGE_GREY, true, magenta, 0), 1), 0u);
    EXPECT_FALSE(dm.AlphaFlag()); // an opaque picture carries no alpha
    const QImage bigger = dm.CreateImageEffect(picture, 5, 2, 0, false, 0, 0);
    EXPECT_EQ(at(bigger, 4), 0u); // outside the picture

    QImage translucent(1, 1, QImage::Format_ARGB32);
    translucent.fill(qRgba(10, 20, 30, 40));
    dm.CreateImageEffect(translucent, 1, 1, 0, false, 0, 0);
    EXPECT_TRUE(dm.AlphaFlag());
}

TEST(DrawManager, GradientsRunInSixtyFourBands)
{
    QImage image = Solid(64, 4, qRgb(255, 255, 255));
    CDC dc(image);
    CDrawManager::FillGradient(dc, CRect(0, 0, 64, 4), RGB(0, 0, 0), RGB(255, 128, 64), true);
    for (int i : {0, 1, 31, 63})
        EXPECT_EQ(Pixel(image, i, 2), RGB((255 * i) >> 6, (128 * i) >> 6, (64 * i) >> 6)) << i;
    // Split gradients turn at the middle.
    CDrawManager dm;
    dm.FillEffect(dc, FILL_HCGRADIENT, CRect(0, 0, 64, 4), RGB(0, 0, 0), RGB(9, 9, 9), RGB(255, 255, 255), 0, 0);
    // Over 32 pixels every other band is empty: each half starts one band in.
    EXPECT_EQ(Pixel(image, 0, 0), RGB(3, 3, 3));
    EXPECT_EQ(Pixel(image, 32, 0), RGB(251, 251, 251));
    EXPECT_EQ(Pixel(image, 63, 0), RGB(3, 3, 3)); // back to colour 1
    dm.FillEffect(dc, FILL_SOLID, CRect(0, 0, 64, 4), RGB(1, 2, 3), 0, 0, 0, 0);
    EXPECT_EQ(Pixel(image, 40, 3), RGB(1, 2, 3));
    dm.FillEffect(dc, 99, CRect(0, 0, 64, 4), RGB(4, 5, 6), 0, 0, 0, 0);
    EXPECT_EQ(Pixel(image, 40, 3), RGB(4, 5, 6)); // an unknown effect fills solid
}

TEST(DrawManager, ShadedFillsRampThroughThreeColours)
{
    CDrawManager dm;
    dm.SetRandomSource([] { return 0; });
    const COLORREF c1 = RGB(255, 0, 0);
    const COLORREF c2 = RGB(0, 255, 0);
    const COLORREF c3 = RGB(0, 0, 255);
    ASSERT_TRUE(dm.ShadeFill(CRect(0, 0, 16, 8), FILL_HSHADE, 0, 0, c1, c2, c3));
    const QImage& canvas = dm.Canvas().Image();
    EXPECT_EQ(canvas.colorCount(), 256);
    EXPECT_EQ(canvas.color(0), qRgb(0, 0, 255));    // colour 3
    EXPECT_EQ(canvas.color(64), qRgb(0, 127, 127)); // half way to colour 2
    EXPECT_EQ(canvas.color(128), qRgb(1, 253, 0));  // from the second ramp, j = 1
    EXPECT_EQ(canvas.color(255), qRgb(255, 0, 0));  // colour 1
    // hshade: rows from the bottom, index r * 255 / h.
    EXPECT_EQ(canvas.pixelIndex(0, 7), 0);
    EXPECT_EQ(canvas.pixelIndex(5, 0), 7 * 255 / 8);
    // Blended half way toward colour 1.
    ASSERT_TRUE(dm.ShadeFill(CRect(0, 0, 16, 8), FILL_NOISE, 0, 50, c1, c2, c3));
    EXPECT_EQ(dm.Canvas().Image().color(0), qRgb(127, 0, 127));
    EXPECT_EQ(dm.Canvas().Image().pixelIndex(3, 3), 128); // noise around 128, here none

    // Real noise differs from fill to fill; slivers fill plainly.
    CDrawManager noisy;
    QImage a = Solid(40, 20, qRgb(0, 0, 0));
    QImage b = a;
    {
        CDC dcA(a);
        noisy.FillEffect(dcA, FILL_NOISE, CRect(0, 0, 40, 20), c1, c2, c3, 40, 0);
        CDC dcB(b);
        noisy.FillEffect(dcB, FILL_NOISE, CRect(0, 0, 40, 20), c1, c2, c3, 40, 0);
    }
    EXPECT_NE(a, b);
    QImage sliver = Solid(10, 10, qRgb(0, 0, 0));
    CDC dc(sliver);
    for (int effect = FILL_NOISE; effect <= FILL_METAL; ++effect) {
        noisy.FillEffect(dc, effect, CRect(0, 0, 3, 1), c1, c2, c3, 200, 0);
        EXPECT_EQ(Pixel(sliver, 1, 0), c1) << effect;
        noisy.FillEffect(dc, effect, CRect(0, 0, 10, 10), c1, c2, c3, 255, 255); // no fault on wide noise
    }
}

TEST(DrawManager, ShadowsFromAMask)
{
    QImage dst = Solid(5, 1, qRgb(200, 100, 50));
    QImage mask(5, 1, QImage::Format_RGB32);
    const int blues[] = {255, 0, 128, 255, 51};
    for (int x = 0; x < 5; ++x)
        mask.setPixel(x, 0, qRgb(0, 0, blues[x]));
    CDrawManager::DrawShadow(dst, 0, 0, 5, 1, mask, false, 0, 0);
    EXPECT_EQ(dst.pixel(0, 0), qRgb(200, 100, 50)); // white leaves it
    EXPECT_EQ(dst.pixel(1, 0), qRgb(0, 0, 0));      // black blackens it
    EXPECT_EQ(dst.pixel(2, 0), qRgb(100, 50, 25));
    // Over nothing, the shadow itself: black with its darkness as alpha.
    QImage clear(1, 1, QImage::Format_ARGB32_Premultiplied);
    clear.fill(0);
    QImage dark(1, 1, QImage::Format_RGB32);
    dark.fill(qRgb(0, 0, 0));
    CDrawManager::DrawShadow(clear, 0, 0, 1, 1, dark, false, 0, 0);
    EXPECT_EQ(qAlpha(clear.pixel(0, 0)), 255);

    // The blur is a box: one black pixel among white, seen through a 3 x 3 box.
    QImage dot = Solid(9, 9, qRgb(255, 255, 255));
    dot.setPixel(4, 4, qRgb(0, 0, 0));
    const std::vector<float> f = CDrawManager::BlurMask(dot, 3, 3);
    EXPECT_FLOAT_EQ(f[4 * 9 + 4], 8.0f / 9.0f);
    EXPECT_FLOAT_EQ(f[3 * 9 + 5], 8.0f / 9.0f);
    EXPECT_FLOAT_EQ(f[2 * 9 + 4], 1.0f);
    // An even depth behaves as the next odd one.
    QImage six = Solid(30, 20, qRgb(90, 90, 90));
    QImage seven = six;
    const QImage grey = Solid(30, 20, qRgb(128, 128, 128));
    CDrawManager::DrawShadow(six, 0, 0, 30, 20, grey, true, 6, 6);
    CDrawManager::DrawShadow(seven, 0, 0, 30, 20, grey, true, 7, 7);
    EXPECT_EQ(six, seven);
    EXPECT_LT(qRed(seven.pixel(15, 10)), 90);
    EXPECT_GT(qRed(seven.pixel(0, 0)), qRed(seven.pixel(15, 10))); // the edge is soft
}

TEST(DrawManager, PicturesWithTransparencyAlphaAndShadow)
{
    CDrawManager dm;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    picture.setPixel(0, 0, qRgb(255, 0, 255));
    QImage target = Solid(20, 20, qRgb(255, 255, 255));
    CDC dc(target);
    ImageDrawing how;
    how.x = 2;
    how.y = 3;
    how.width = 4;
    how.height = 4;
    how.useTransparent = true;
    how.transparent = RGB(255, 0, 255);
    dm.DrawBitmap(dc, how, picture);
    EXPECT_EQ(Pixel(target, 2, 3), RGB(255, 255, 255)); // the transparent corner
    EXPECT_EQ(Pixel(target, 3, 3), RGB(0, 0, 255));
    EXPECT_EQ(Pixel(target, 6, 3), RGB(255, 255, 255));

    // Scaled to the size asked, grey, with a soft shadow offset below and to the right.
    how.x = 10;
    how.y = 10;
    how.width = 4;
    how.height = 4;
    how.useTransparent = false;
    how.effect = IMAGE_GREY | IMAGE_SOFT_SHADOW;
    how.shadow = true;
    how.shadowX = 3;
    how.shadowY = 3;
    how.depthX = 1;
    how.depthY = 1;
    how.oneColour = RGB(128, 128, 128);
    dm.DrawBitmap(dc, how, Solid(2, 2, qRgb(0, 0, 255)));
    EXPECT_EQ(Pixel(target, 11, 11), RGB(29, 29, 29));     // 0.114 * 255
    EXPECT_NEAR(GetRValue(Pixel(target, 15, 15)), 128, 1); // the shadow's half darkness
    EXPECT_EQ(Pixel(target, 17, 17), RGB(255, 255, 255));

    // Any alpha: blended by it, whatever the mask says.
    QImage glass(2, 2, QImage::Format_ARGB32);
    glass.fill(qRgba(255, 0, 0, 102));
    how = ImageDrawing();
    how.x = 0;
    how.y = 15;
    how.width = 2;
    how.height = 2;
    dm.DrawBitmap(dc, how, glass);
    EXPECT_TRUE(dm.AlphaFlag());
    EXPECT_EQ(Pixel(target, 1, 16), RGB(255, 153, 153));

    // A strip: index 4 of a 2 x 2 strip draws nothing, index 3 the last cell.
    QImage strip(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            strip.setPixel(x, y, qRgb(x / 2 * 100, y / 2 * 100, 0));
    QImage cells = Solid(4, 4, qRgb(255, 255, 255));
    CDC cellDc(cells);
    how = ImageDrawing();
    how.width = 2;
    how.height = 2;
    dm.DrawImageList(cellDc, how, strip, 4, 2, 2);
    EXPECT_EQ(Pixel(cells, 0, 0), RGB(255, 255, 255));
    dm.DrawImageList(cellDc, how, strip, 3, 2, 2);
    EXPECT_EQ(Pixel(cells, 0, 0), RGB(100, 100, 0));
}

TEST(DrawManager, BordersAndTiles)
{
    QImage image = Solid(12, 12, qRgb(255, 255, 255));
    CDC dc(image);
    CDrawManager::DrawRectangle(dc, CRect(1, 1, 10, 10), RGB(255, 0, 0), RGB(0, 0, 255), 0, 1);
    CDrawManager::DrawRectangle(dc, CRect(1, 1, 10, 10), RGB(255, 0, 0), RGB(0, 0, 255), 1, 0);
    EXPECT_EQ(Pixel(image, 1, 5), RGB(255, 255, 255)); // style 0 or width 0: nothing
    CDrawManager::DrawRectangle(dc, CRect(1, 1, 10, 10), RGB(255, 0, 0), RGB(0, 0, 255), 1, 1);
    EXPECT_EQ(Pixel(image, 1, 5), RGB(255, 0, 0));  // left
    EXPECT_EQ(Pixel(image, 5, 1), RGB(255, 0, 0));  // top
    EXPECT_EQ(Pixel(image, 10, 5), RGB(0, 0, 255)); // right
    EXPECT_EQ(Pixel(image, 5, 10), RGB(0, 0, 255)); // bottom
    image.fill(Qt::white);
    CDrawManager::DrawRectangle(dc, CRect(1, 1, 11, 11), RGB(0, 0, 0), RGB(0, 0, 0), 6, 1);
    EXPECT_EQ(Pixel(image, 1, 6), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(image, 2, 6), RGB(255, 255, 255));
    EXPECT_EQ(Pixel(image, 3, 6), RGB(0, 0, 0)); // the second line, two widths inside

    QImage tile(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            tile.setPixel(x, y, qRgb(x * 50, y * 50, 7));
    image.fill(Qt::white);
    CDrawManager::TileBlt(dc, 1, 1, 7, 5, tile);
    for (int y = 1; y < 6; ++y)
        for (int x = 1; x < 8; ++x)
            EXPECT_EQ(Pixel(image, x, y), RGB((x - 1) % 3 * 50, (y - 1) % 2 * 50, 7)) << x << "," << y;
    EXPECT_EQ(Pixel(image, 8, 1), RGB(255, 255, 255));
    EXPECT_EQ(Pixel(image, 1, 6), RGB(255, 255, 255));
}

} // namespace
