// The drawing behaviours of the device context, checked pixel by pixel on small images.
#include "platform/Gdi.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

namespace {

// The paper colour of WhiteImage; Ink takes a pixel of this colour as not drawn.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

QImage WhiteImage(int w = 20, int h = 12)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// QRgb and COLORREF keep red and blue in opposite places, so the channels are taken apart and
// rebuilt before a pixel can be compared with RGB().
COLORREF At(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

// The pixels that are not white.
std::set<std::pair<int, int>> Ink(const QImage& image)
{
    // A set drops order and repeats, so the expected pixels may be listed in whatever order reads
    // best. It also cannot show that a pixel was drawn twice; the XOR test below does that.
    std::set<std::pair<int, int>> ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (At(image, x, y) != kWhite)
                ink.insert({x, y});
    return ink;
}

using Pixels = std::set<std::pair<int, int>>;

TEST(Gdi, LineToLeavesOutItsEndAndMovesThere)
{
    // Each case draws on a fresh image. The end point is not painted, but the position moves
    // there, so that a following LineTo paints it as its own start. A line from a point to itself
    // therefore paints nothing.
    const struct {
        CPoint from, to;
        Pixels expected;
    } cases[] = {
        {{1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {{5, 2}, {5, 5}, {{5, 2}, {5, 3}, {5, 4}}},
        {{4, 4}, {1, 1}, {{4, 4}, {3, 3}, {2, 2}}},
        // Two across, one down: the row halfway is reached at the second step.
        {{0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
        {{3, 3}, {3, 3}, {}},
    };
    for (const auto& c : cases) {
        QImage image = WhiteImage();
        CDC dc(image);
        dc.MoveTo(c.from);
        dc.LineTo(c.to);
        EXPECT_EQ(dc.GetCurrentPosition(), c.to);
        EXPECT_EQ(Ink(image), c.expected) << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
    }
}

// Every direction and length up to 9 against the rule worked out by hand: along the
// longer axis one pixel a step, the other coordinate off by floor((2 a i + n) / 2 n) at
// step i of n, the end left out. Lines wholly inside the clip and lines the clip cuts
// give the same pixels where the clip lets them, and the dirty rectangle holds them. A
// line drawn with a pen of its own draws the same and keeps the pen selected.
TEST(Gdi, LinesFollowTheRoundingRuleInsideAndAcrossTheClip)
{
    // The centre of a 25 by 25 image: nine pixels each way stay within 3 to 21, so the image's
    // edge never cuts a line and only the clip can.
    const CPoint from(12, 12);
    const CRect cut(9, 9, 16, 14); // the centre's neighbourhood, cut by most lines
    for (int dx = -9; dx <= 9; ++dx)
        for (int dy = -9; dy <= 9; ++dy) {
            // The number of pixels in the line. For dx = dy = 0 it is 0, the loop below does not
            // run, and the division by 2 * n is never reached.
            const int n = std::max(std::abs(dx), std::abs(dy));
            const bool xMajor = std::abs(dx) >= std::abs(dy);
            const int across = xMajor ? std::abs(dy) : std::abs(dx);
            Pixels expected;
            for (int i = 0; i < n; ++i) {
                // For dx = 4, dy = 2: n = 4 and across = 2, so off is (4i + 4) / 8, which gives 0,
                // 1, 1, 2 for i = 0 to 3. It is worked out on absolute lengths and signed
                // afterwards, so halves round away from the start in every direction.
                const int off = (2 * across * i + n) / (2 * n);
                const int major = i * ((xMajor ? dx : dy) > 0 ? 1 : -1);
                const int minor = off * ((xMajor ? dy : dx) > 0 ? 1 : -1);
                expected.insert({from.x + (xMajor ? major : minor), from.y + (xMajor ? minor : major)});
            }
            for (const auto& [clipped, ownPen] :
                 {std::pair(false, false), std::pair(true, false), std::pair(false, true), std::pair(true, true)}) {
                QImage image = WhiteImage(25, 25);
                CDC dc(image);
                if (clipped)
                    dc.IntersectClipRect(cut);
                if (ownPen) {
                    // The selected pen draws nothing, so all ink must come from the pen handed to
                    // Line. Being unlike that pen, it also shows whether Line put the selection
                    // back.
                    dc.SelectObject(CPen(PS_NULL, 1, kBlack));
                    dc.Line(CPen(PS_SOLID, 1, kBlack), from.x, from.y, from.x + dx, from.y + dy);
                    EXPECT_EQ(dc.GetCurrentPen(), CPen(PS_NULL, 1, kBlack));
                } else {
                    dc.MoveTo(from);
                    dc.LineTo(from.x + dx, from.y + dy);
                }
                // The position goes to the true end even when the clip hides that part of the
                // line.
                EXPECT_EQ(dc.GetCurrentPosition(), CPoint(from.x + dx, from.y + dy));
                Pixels want;
                CRect bounds;
                for (const auto& [x, y] : expected)
                    if (!clipped || cut.PtInRect(CPoint(x, y))) {
                        want.insert({x, y});
                        // Right and bottom are exclusive, so a single pixel counts as a 1 by 1
                        // rectangle.
                        bounds.UnionRect(bounds, CRect(x, y, x + 1, y + 1));
                    }
                EXPECT_EQ(Ink(image), want)
                    << dx << "," << dy << (clipped ? " clipped" : "") << (ownPen ? " own pen" : "");
                // Across the clip it may be wider than the pixels, never beyond the clip.
                const CRect dirty = dc.TakeDirtyRect();
                if (clipped) {
                    // If joining bounds to dirty changes nothing, dirty holds every visible pixel;
                    // if cutting it with the clip changes nothing, it stays within the clip.
                    CRect both;
                    both.UnionRect(dirty, bounds);
                    EXPECT_EQ(both, dirty) << dx << "," << dy;
                    CRect inside;
                    inside.IntersectRect(dirty, cut);
                    EXPECT_EQ(inside, dirty) << dx << "," << dy;
                } else {
                    EXPECT_EQ(dirty, bounds) << dx << "," << dy;
                }
            }
        }
}

TEST(Gdi, ConsecutiveLinesJoinWithoutGapsOrOverlap)
{
    QImage image = WhiteImage();
    CDC dc(image);
    dc.SetROP2(R2_XORPEN);
    // White XOR white is black, so a pixel drawn once shows as ink on the white paper.
    dc.SelectObject(CPen(PS_SOLID, 1, kWhite));
    dc.MoveTo(1, 1);
    dc.LineTo(6, 1);
    dc.LineTo(6, 5);
    dc.LineTo(1, 5);
    dc.LineTo(1, 1);
    // XOR: a pixel drawn twice would be white again; a closed path shows every corner.
    Pixels expected;
    // Rows 1 and 5 include the corners, so the columns need only y = 2 to 4: 12 + 6 = 18 pixels,
    // the same as the path's 5 + 4 + 5 + 4 steps.
    for (int x = 1; x <= 6; ++x)
        expected.insert({x, 1}), expected.insert({x, 5});
    for (int y = 2; y <= 4; ++y)
        expected.insert({1, y}), expected.insert({6, y});
    EXPECT_EQ(Ink(image), expected);
}

TEST(Gdi, RasterOperations)
{
    QImage image = WhiteImage();
    // The line drawn in each case crosses one white pixel at x = 1 and this coloured one at x = 2,
    // so each operation is seen over both.
    image.setPixel(2, 0, qRgb(0x12, 0x34, 0x56));
    CDC dc(image);
    const struct {
        int rop;
        COLORREF pen;
        COLORREF onWhite;
        // Inverting 0x12, 0x34 and 0x56 gives 0xED, 0xCB and 0xA9. XOR with white does that, and
        // so does NOTXOR with black; R2_NOT does it without regard to the pen, hence the odd pen
        // colour in its row.
        COLORREF onColour; // over 0x123456
    } cases[] = {
        {R2_COPYPEN, RGB(1, 2, 3), RGB(1, 2, 3), RGB(1, 2, 3)},
        {R2_XORPEN, kWhite, kBlack, RGB(0xED, 0xCB, 0xA9)},
        {R2_NOTXORPEN, kBlack, kBlack, RGB(0xED, 0xCB, 0xA9)},
        {R2_NOT, RGB(9, 9, 9), kBlack, RGB(0xED, 0xCB, 0xA9)},
    };
    for (const auto& c : cases) {
        // A copy for each case, so that one operation does not draw over the result of another.
        QImage img = image.copy();
        CDC d(img);
        d.SetROP2(c.rop);
        d.SelectObject(CPen(PS_SOLID, 1, c.pen));
        d.MoveTo(1, 0);
        d.LineTo(3, 0);
        EXPECT_EQ(At(img, 1, 0), c.onWhite) << c.rop;
        EXPECT_EQ(At(img, 2, 0), c.onColour) << c.rop;
        // The line's end, which is left out.
        EXPECT_EQ(At(img, 3, 0), kWhite) << c.rop;
        // Drawn again, the XOR forms give the picture back.
        if (c.rop != R2_COPYPEN) {
            d.MoveTo(1, 0);
            d.LineTo(3, 0);
            EXPECT_EQ(At(img, 1, 0), kWhite) << c.rop;
            EXPECT_EQ(At(img, 2, 0), RGB(0x12, 0x34, 0x56)) << c.rop;
        }
    }
}

TEST(Gdi, OriginAndClip)
{
    QImage image = WhiteImage(30, 20);
    CDC dc(image);
    // The origin is added to what is drawn: logical y = 2 lands on device row 7, and the clip's x
    // from 0 to 5 becomes 10 to 15.
    dc.SetViewportOrg(10, 5);
    dc.IntersectClipRect(CRect(0, 0, 5, 5)); // device (10, 5) to (15, 10)
    EXPECT_EQ(dc.GetClipBox(), CRect(0, 0, 5, 5));
    // The ends lie far outside the image, yet exactly the five pixels within the clip may appear.
    dc.MoveTo(-100000000, 2);
    dc.LineTo(100000000, 2);
    Pixels expected;
    for (int x = 10; x < 15; ++x)
        expected.insert({x, 7});
    EXPECT_EQ(Ink(image), expected);
    EXPECT_EQ(dc.TakeDirtyRect(), CRect(10, 7, 15, 8));
    // Taking the dirty rectangle also resets it, so a second call without drawing in between finds
    // nothing.
    EXPECT_TRUE(dc.TakeDirtyRect().IsRectEmpty());

    // A clip beyond the image never lets drawing out of it.
    dc.SelectClipRect(CRect(-50, -50, 500, 500));
    // The clip covers the 30 by 20 image with or without the old shift of (10, 5), so only the
    // image's own edge limits the line below.
    dc.SetViewportOrg(0, 0);
    dc.MoveTo(-5, 19);
    dc.LineTo(40, 19);
    EXPECT_EQ(At(image, 29, 19), kBlack);
}

TEST(Gdi, PolylineKeepsTheCurrentPosition)
{
    QImage image = WhiteImage();
    CDC dc(image);
    dc.MoveTo(7, 7);
    // The joint (3, 0) is painted by the second segment as its start; the last point (3, 2) is
    // left out, as with LineTo.
    const CPoint pts[] = {{0, 0}, {3, 0}, {3, 2}};
    dc.Polyline(pts, 3);
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(7, 7));
    EXPECT_EQ(Ink(image), (Pixels{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}}));
}

TEST(Gdi, SelectingGivesBackThePrevious)
{
    QImage image = WhiteImage();
    CDC dc(image);
    // These checks also pin the state of a new context: black pen, white brush, copy mode, text
    // from the left and top, opaque background. Each setter returns what it replaced, which lets a
    // caller put it back.
    EXPECT_EQ(dc.GetCurrentPen(), CPen::Stock(BLACK_PEN));
    const CPen red(PS_SOLID, 2, RGB(255, 0, 0));
    EXPECT_EQ(dc.SelectObject(red), CPen::Stock(BLACK_PEN));
    EXPECT_EQ(dc.SelectObject(CPen::Stock(WHITE_PEN)), red);
    EXPECT_EQ(dc.SelectObject(CBrush::Stock(NULL_BRUSH)), CBrush::Stock(WHITE_BRUSH));
    EXPECT_TRUE(dc.GetCurrentBrush().hollow);
    EXPECT_EQ(dc.SetROP2(R2_XORPEN), R2_COPYPEN);
    EXPECT_EQ(dc.SetTextAlign(TA_BOTTOM), UINT(TA_LEFT | TA_TOP));
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
}

TEST(Gdi, RectangleOutlineInsideAndBrush)
{
    QImage image = WhiteImage();
    CDC dc(image);
    dc.SelectObject(CBrush(RGB(0, 0, 255)));
    // The outline takes columns 2 and 5 and rows 2 and 4, which leaves only (3, 3) and (4, 3) for
    // the brush.
    dc.Rectangle(CRect(2, 2, 6, 5));
    EXPECT_EQ(At(image, 2, 2), kBlack);
    EXPECT_EQ(At(image, 5, 4), kBlack);
    EXPECT_EQ(At(image, 6, 4), kWhite);
    EXPECT_EQ(At(image, 3, 3), RGB(0, 0, 255));
    EXPECT_EQ(At(image, 4, 3), RGB(0, 0, 255));

    // A hollow XOR frame drawn twice leaves nothing.
    QImage plain = WhiteImage();
    CDC x(plain);
    // With a filled brush the inside would be combined with the picture too, and the count below
    // would not be the outline alone.
    x.SelectObject(CBrush::Hollow());
    x.SetROP2(R2_NOTXORPEN);
    x.SelectObject(CPen::Stock(BLACK_PEN));
    x.Rectangle(CRect(1, 1, 9, 7));
    // The frame is 8 wide and 6 high: two full rows of 8, and two columns of 4 between them. Each
    // corner is inverted once; a second time would make it white again.
    EXPECT_EQ(Ink(plain).size(), 2u * 8 + 2u * 4);
    x.Rectangle(CRect(1, 1, 9, 7));
    EXPECT_TRUE(Ink(plain).empty());
    // The focus rectangle inverts as well, so drawing it at the same place again removes it.
    x.DrawFocusRect(CRect(0, 0, 10, 8));
    EXPECT_FALSE(Ink(plain).empty());
    x.DrawFocusRect(CRect(0, 0, 10, 8));
    EXPECT_TRUE(Ink(plain).empty());
}

TEST(Gdi, WidePenAndDottedPen)
{
    QImage image = WhiteImage();
    CDC dc(image);
    dc.SelectObject(CPen(PS_SOLID, 2, kBlack));
    dc.MoveTo(1, 1);
    dc.LineTo(4, 1);
    // A pen 2 wide differs from a pen 1 wide: it paints the end column x = 4 too, and its second
    // row lies below the line.
    EXPECT_EQ(Ink(image), (Pixels{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}));

    QImage dotted = WhiteImage();
    CDC d(dotted);
    d.SelectObject(CPen(PS_DOT, 1, kBlack));
    d.MoveTo(0, 0);
    d.LineTo(10, 0);
    // Two pixels on, two off, counted from the start of the line.
    EXPECT_EQ(Ink(dotted), (Pixels{{0, 0}, {1, 0}, {4, 0}, {5, 0}, {8, 0}, {9, 0}}));
}

// The bounds of the ink, right and bottom exclusive.
CRect InkBounds(const QImage& image)
{
    // Starts inside out, so that the first pixel sets all four sides. An image without ink gives
    // this rectangle back unchanged.
    CRect r(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
    for (const auto& [x, y] : Ink(image))
        r = CRect(std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1), std::max(r.bottom, y + 1));
    return r;
}

TEST(Gdi, TextIsAlignedToItsPoint)
{
    QFont font;
    // A size in pixels does not depend on the screen's resolution, as one in points would.
    font.setPixelSize(14);
    const QFontMetrics fm(font);
    const QString text = QStringLiteral("Wg");
    const struct {
        UINT align;
        bool inkLeftOfX, inkAboveY;
    } cases[] = {
        {TA_LEFT | TA_TOP, false, false},
        {TA_RIGHT | TA_TOP, true, false},
        {TA_LEFT | TA_BOTTOM, false, true},
        {TA_RIGHT | TA_BOTTOM, true, true},
    };
    for (const auto& c : cases) {
        QImage image = WhiteImage(80, 60);
        CDC dc(image);
        dc.SelectObject(font);
        // Without a filled cell only the glyphs themselves count as ink.
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(c.align);
        // The point is the middle of the image, so the text has room on whichever side the
        // alignment puts it.
        dc.TextOut(40, 30, text);
        // The image is read only after the painting on it has ended.
        dc.EndPainting();
        const CRect ink = InkBounds(image);
        if (c.inkLeftOfX)
            EXPECT_LE(ink.right, 40) << c.align;
        else
            EXPECT_GE(ink.left, 40) << c.align;
        if (c.inkAboveY)
            EXPECT_LE(ink.bottom, 30) << c.align;
        else
            EXPECT_GE(ink.top, 30) << c.align;
        EXPECT_LE(ink.Height(), fm.height());
    }

    // Opaque text fills its cell with the background colour.
    QImage image = WhiteImage(80, 60);
    CDC dc(image);
    dc.SelectObject(font);
    // Setting the colour is enough, as a new context starts in opaque mode.
    dc.SetBkColor(RGB(0, 255, 0));
    dc.TextOut(10, 10, text);
    dc.EndPainting();
    EXPECT_EQ(At(image, 10, 10), RGB(0, 255, 0));
    const CSize extent = dc.GetTextExtent(text);
    EXPECT_EQ(extent.cy, fm.height());
    // The cell's last pixel; the next column, at 10 + cx, must still be paper.
    EXPECT_EQ(At(image, 10 + extent.cx - 1, 10 + extent.cy - 1), RGB(0, 255, 0));
    EXPECT_EQ(At(image, 10 + extent.cx, 10), kWhite);
}

TEST(Gdi, DrawTextMeasuresAndAligns)
{
    QImage image = WhiteImage(200, 80);
    CDC dc(image);
    QFont font;
    font.setPixelSize(12);
    dc.SelectObject(font);
    const CSize one = dc.GetTextExtent(QStringLiteral("Hello"));
    // A 1 by 1 rectangle, so the size found below can come only from the text. Left and top stay,
    // while right and bottom move.
    CRect r(10, 20, 11, 21);
    const int h = dc.DrawText(QStringLiteral("Hello"), r, DT_LEFT | DT_CALCRECT);
    EXPECT_EQ(r, CRect(10, 20, 10 + one.cx, 20 + one.cy));
    EXPECT_EQ(h, one.cy);
    EXPECT_TRUE(Ink(image).empty()); // measuring draws nothing

    CRect two(10, 20, 11, 21);
    dc.DrawText(QStringLiteral("Hello\nHello again"), two, DT_CENTER | DT_CALCRECT);
    // The width is that of the longer line, and the height must exceed that of one line.
    EXPECT_EQ(two.Width(), dc.GetTextExtent(QStringLiteral("Hello again")).cx);
    EXPECT_GT(two.Height(), one.cy);

    // Right-aligned text ends at the rectangle's right side.
    dc.SetBkMode(TRANSPARENT);
    CRect box(10, 10, 150, 40);
    dc.DrawText(QStringLiteral("Hello"), box, DT_RIGHT | DT_NOPREFIX);
    dc.EndPainting();
    const CRect ink = InkBounds(image);
    EXPECT_LE(ink.right, 150);
    // The box starts at x = 10, so ink that begins beyond 100 shows that the text was pushed to
    // the right.
    EXPECT_GT(ink.left, 100);
}

TEST(Gdi, ThroughAPainterTheLineAlsoLeavesOutItsEnd)
{
    QImage image = WhiteImage();
    {
        // The inner block ends the context first and then the painter, since locals go in reverse
        // order, before the image is read.
        QPainter painter(&image);
        CDC dc(painter);
        dc.SetViewportOrg(1, 1);
        dc.MoveTo(0, 0);
        dc.LineTo(4, 0);
    }
    // Logical x from 0 to 3 on row 0, moved by the origin (1, 1).
    EXPECT_EQ(Ink(image), (Pixels{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
}

TEST(Gdi, LogFontNamesAndSizes)
{
    LOGFONT lf;
    // A negative height asks for the size of the characters without the extra leading, so it maps
    // straight to a pixel size of 17.
    lf.lfHeight = -17;
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    lf.SetFaceName(QStringLiteral("DejaVu Sans"));
    const QFont font = FontFromLogFont(lf);
    EXPECT_EQ(font.pixelSize(), 17);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_TRUE(font.italic());
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(LogFontFromFont(font), lf);

    // A face name filling all 32 units has no terminator; a longer one is cut to 31.
    LOGFONT full;
    // Filled directly, because SetFaceName would leave room for the terminator. FaceName has to
    // stop at the end of the array by itself.
    for (char16_t& c : full.lfFaceName)
        c = u'A';
    EXPECT_EQ(full.FaceName(), QString(32, QLatin1Char('A')));
    full.SetFaceName(QString(40, QLatin1Char('B')));
    EXPECT_EQ(full.FaceName(), QString(31, QLatin1Char('B')));
    // This unit held an A from the loop above, so the zero shows that SetFaceName wrote the
    // terminator.
    EXPECT_EQ(full.lfFaceName[31], 0);
}

// A hatched brush paints lines of its colour, 8 pixels apart, over the background colour
// (opaque) or over what lies below (transparent); the outline stays the pen's.
TEST(Gdi, HatchedBrushesPaintLinesOverTheBackground)
{
    constexpr COLORREF kRed = RGB(255, 0, 0);
    constexpr COLORREF kBlue = RGB(0, 0, 255);
    for (const int mode : {OPAQUE, TRANSPARENT}) {
        QImage image = WhiteImage(40, 40);
        {
            CDC dc(image);
            // Set in both modes: in transparent mode a single blue pixel would fail the colour
            // check below.
            dc.SetBkColor(kBlue);
            dc.SetBkMode(mode);
            dc.SelectObject(CBrush::Hatched(HS_DIAGCROSS, kRed));
            dc.Rectangle(CRect(2, 2, 34, 34));
            // The filled inside counts as drawn, not just the outline.
            EXPECT_EQ(dc.TakeDirtyRect(), CRect(2, 2, 34, 34));
        }
        const COLORREF gap = mode == OPAQUE ? kBlue : kWhite;
        int lines = 0;
        int gaps = 0;
        // From 3 to 32 is the inside; columns and rows 2 and 33 belong to the outline.
        for (int y = 3; y < 33; ++y) {
            for (int x = 3; x < 33; ++x) {
                const COLORREF c = At(image, x, y);
                // ASSERT ends the test at the first foreign colour, where EXPECT could report
                // hundreds of pixels.
                ASSERT_TRUE(c == kRed || c == gap) << x << "," << y << " " << std::hex << c;
                (c == kRed ? lines : gaps) += 1;
                // The pattern repeats every 8 pixels; the limit keeps the partner pixel off the
                // outline at 33.
                if (x + 8 < 33) {
                    EXPECT_EQ(At(image, x + 8, y), c) << x << "," << y;
                }
            }
        }
        // One set of diagonals 8 apart covers an eighth of the 900 pixels, about 112, and the
        // crossed pair must exceed that. The gaps must still make up more than half, 450.
        EXPECT_GT(lines, 30 * 30 / 8);
        EXPECT_GT(gaps, 30 * 30 / 2);
        EXPECT_EQ(At(image, 2, 10), kBlack); // the outline
        EXPECT_EQ(At(image, 33, 10), kBlack);
        EXPECT_EQ(At(image, 1, 10), kWhite);
    }
}

TEST(Gdi, TextAfterAnOpaqueHatchHasNoBackground)
{
    QImage image = WhiteImage(60, 30);
    CDC dc(image);
    dc.SetBkColor(RGB(0, 0, 255));
    dc.SelectObject(CBrush::Hatched(HS_CROSS, RGB(255, 0, 0)));
    // Fills with an opaque hatch, so that the blue background has been in use before the text is
    // drawn in transparent mode.
    dc.Ellipse(CRect(0, 0, 20, 20));
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(30, 5, QStringLiteral("ii"));
    dc.EndPainting();
    bool ink = false;
    for (int y = 0; y < 30; ++y)
        for (int x = 25; x < 60; ++x) {
            const COLORREF c = At(image, x, y);
            EXPECT_NE(c, RGB(0, 0, 255)) << x << "," << y;
            ink = ink || c != kWhite;
        }
    // Without this the search for blue would also pass if no text had been drawn.
    EXPECT_TRUE(ink);
}

} // namespace
