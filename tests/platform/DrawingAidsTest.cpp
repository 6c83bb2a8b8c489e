// Regions, system colours, rounding, text metrics with justification, and the paletted
// canvas.
#include "platform/Gdi.h"
#include "platform/Region.h"
#include "platform/SysColors.h"
#include "platform/ToolTipDib.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

TEST(MulDiv, RoundsHalvesAwayFromZero)
{
    // 1040 / 100 = 10.4 goes down to 10; the next two are 127.5 and -127.5, exact halves, which go
    // to 128 and -128.
    EXPECT_EQ(MulDiv(16, 65, 100), 10);
    EXPECT_EQ(MulDiv(255, 50, 100), 128);
    EXPECT_EQ(MulDiv(-255, 50, 100), -128);
    EXPECT_EQ(MulDiv(75, 4, 100), 3);
    EXPECT_EQ(MulDiv(1, 1, 3), 0);
    EXPECT_EQ(MulDiv(2, 1, 3), 1);
    // A zero divisor gives -1 instead of a fault.
    EXPECT_EQ(MulDiv(5, 5, 0), -1);
    // The true result is 2^32, too large for an int.
    EXPECT_EQ(MulDiv(1 << 30, 8, 2), INT32_MAX); // held within an int
}

TEST(Region, RoundedRectanglesPolygonsAndFrames)
{
    // Right and bottom are exclusive: (5, 4) is the last pixel inside, and x = 6 is already out.
    // For the same reason a rectangle from 5 to 5 is empty.
    const CRgn rect = CRgn::Rect(2, 3, 6, 5);
    EXPECT_TRUE(rect.PtInRegion(2, 3));
    EXPECT_TRUE(rect.PtInRegion(5, 4));
    EXPECT_FALSE(rect.PtInRegion(6, 4));
    EXPECT_TRUE(CRgn::Rect(5, 5, 5, 9).IsEmpty());

    // Corners of 16 by 16 are ellipse diameters, so the radius is 8. Seen from the arc's centre
    // (8, 8), the corner (0, 0) is about 11.3 away and out, while (3, 3) is about 7.1 away and in.
    // The straight top edge starts at x = 8.
    const CRgn round = CRgn::RoundRect(0, 0, 40, 30, 16, 16);
    EXPECT_EQ(round.GetRgnBox(), CRect(0, 0, 40, 30));
    EXPECT_FALSE(round.PtInRegion(0, 0));
    EXPECT_FALSE(round.PtInRegion(39, 29));
    EXPECT_TRUE(round.PtInRegion(8, 0));
    EXPECT_TRUE(round.PtInRegion(0, 15));
    EXPECT_TRUE(round.PtInRegion(39, 15));
    EXPECT_TRUE(round.PtInRegion(3, 3));

    // The slanted side runs along x + y = 10: (1, 1) sums to 2 and is in, (8, 8) sums to 16 and is
    // out.
    const CPoint triangle[] = {CPoint(0, 0), CPoint(10, 0), CPoint(0, 10)};
    const CRgn tri = CRgn::Polygon(triangle, 3);
    EXPECT_TRUE(tri.PtInRegion(1, 1));
    EXPECT_FALSE(tri.PtInRegion(8, 8));
    CRgn both;
    both.Combine(rect, tri, RGN_OR);
    EXPECT_TRUE(both.PtInRegion(1, 1));
    EXPECT_TRUE(both.PtInRegion(5, 4));
    CRgn diff;
    // (5, 4) belongs to the triangle as well, since 5 + 4 is below 10, yet the difference takes
    // out whatever rect holds.
    diff.Combine(both, rect, RGN_DIFF);
    EXPECT_FALSE(diff.PtInRegion(5, 4));
    both.Offset(100, 0);
    EXPECT_TRUE(both.PtInRegion(101, 1));

    // A frame of 1 by 2 along the inside of a rectangle.
    const CRgn frame = CRgn::Rect(0, 0, 10, 10).Frame(1, 2);
    // The sides are columns 0 and 9, the top and bottom are rows 0, 1, 8 and 9. So (5, 1) is in
    // the frame and (5, 2) is in the hole.
    EXPECT_TRUE(frame.PtInRegion(0, 5));
    EXPECT_TRUE(frame.PtInRegion(9, 5));
    EXPECT_FALSE(frame.PtInRegion(1, 5));
    EXPECT_TRUE(frame.PtInRegion(5, 1));
    EXPECT_FALSE(frame.PtInRegion(5, 2));

    QImage image(12, 12, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc(image);
    dc.FrameRgn(CRgn::Rect(1, 1, 11, 11), CBrush(RGB(255, 0, 0)), 1, 1);
    EXPECT_EQ(dc.GetPixel(1, 5), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(2, 5), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(255, 0, 0));
}

TEST(SysColors, TheTooltipColoursComeFromThePalette)
{
    // The expected colours are read from the running palette, so the test holds under whatever
    // theme is set.
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(GetSysColor(COLOR_INFOBK), FromQColor(palette.color(QPalette::ToolTipBase)));
    EXPECT_EQ(GetSysColor(COLOR_INFOTEXT), FromQColor(palette.color(QPalette::ToolTipText)));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), FromQColor(palette.color(QPalette::Button)));
    EXPECT_EQ(GetSysColor(COLOR_3DFACE), GetSysColor(COLOR_BTNFACE));
    // An index outside the table gives black.
    EXPECT_EQ(GetSysColor(-1), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(99), RGB(0, 0, 0));
}

// Ten pixels a character, ascent 9, descent 2.
struct TenPixels : ITextMeasure {
    TEXTMETRIC Metrics(const QFont&) const override
    {
        TEXTMETRIC tm;
        tm.tmAscent = 9;
        tm.tmDescent = 2;
        tm.tmHeight = 11;
        return tm;
    }
    // The width depends on the length alone, spaces included, so each expected advance can be
    // counted by hand: "a b" is 30.
    int Advance(const QFont&, const QString& text) const override { return 10 * int(text.size()); }
};

TEST(TextMetrics, AMeasureAndTheJustificationOfSpaces)
{
    QImage image(200, 40, QImage::Format_RGB32);
    CDC dc(image);
    TenPixels ten;
    dc.SetTextMeasure(&ten);
    EXPECT_EQ(dc.GetTextMetrics().tmHeight, 11);
    EXPECT_EQ(dc.GetTextAdvance(QStringLiteral("a b")), CSize(30, 11));
    // 7 extra pixels over 3 spaces: 3, 2 and 2.
    dc.SetTextJustification(7, 3);
    // 30 plus the first share of 3. The next line spends all three shares, 70 + 7 = 77, and starts
    // again from the first: measuring uses up no space.
    EXPECT_EQ(dc.GetTextAdvance(QStringLiteral("a b")).cx, 33);
    EXPECT_EQ(dc.GetTextAdvance(QStringLiteral("a b c d")).cx, 77);
    dc.TextOut(0, 0, QStringLiteral("a b")); // uses the first space
    // The text drawn above took the share of 3, so 2 and 2 are left: 50 + 4 = 54.
    EXPECT_EQ(dc.GetTextAdvance(QStringLiteral("c d e")).cx, 54);
    dc.SetTextJustification(0, 0);
    EXPECT_EQ(dc.GetTextAdvance(QStringLiteral("a b")).cx, 30);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
    // Without a measure the numbers come from the real font, which differs between machines, so
    // only their relations are checked.
    dc.SetTextMeasure(nullptr);
    EXPECT_GT(dc.GetTextMetrics().tmAscent, 0);
    EXPECT_EQ(dc.GetTextMetrics().tmHeight, dc.GetTextMetrics().tmAscent + dc.GetTextMetrics().tmDescent);
}

TEST(ToolTipDib, RowsPaddedToFourBytes)
{
    EXPECT_EQ(CToolTipDib::RowLengthFor(1), 4);
    EXPECT_EQ(CToolTipDib::RowLengthFor(5), 8);
    EXPECT_EQ(CToolTipDib::RowLengthFor(8), 8);
    CToolTipDib dib;
    ASSERT_TRUE(dib.Create(5, 3));
    // Five pixels of one byte each pad to a row of 8, times 3 rows.
    EXPECT_EQ(dib.ImageSize(), 24);
    EXPECT_EQ(dib.Image().colorCount(), 256);
    dib.Clear();
    EXPECT_TRUE(dib.IsNull());
}
} // namespace
