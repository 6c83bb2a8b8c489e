// Laying text out with fixed metrics (7 pixels a character, ascent 10, descent 3, so
// a line is 13 high): sizes, line breaks, tabs, rules, alignment, styles, pictures and
// the places of links, worked out by hand.
#include "HtmlTestSupport.h"

#include "platform/ScriptedServices.h"

#include <gtest/gtest.h>

using namespace tooltiptest;

namespace {

TEST(HtmlLayout, SizesOfSimpleTexts)
{
    Layout l;
    EXPECT_EQ(l.Measure(QString()), CSize(0, 0));
    EXPECT_EQ(l.Measure(QStringLiteral("<b></b>")), CSize(1, 1)); // lays out to nothing
    EXPECT_TRUE(l.drawer.GetPreparedText().isEmpty());
    EXPECT_EQ(l.Measure(QStringLiteral("a")), CSize(8, 14));
    EXPECT_EQ(l.Measure(QStringLiteral("ab")), CSize(15, 14));
    EXPECT_EQ(l.Measure(QStringLiteral("ab\ncd e")), CSize(4 * 7 + 1, 27));
    EXPECT_EQ(l.Measure(QStringLiteral("a<br=3>b")), CSize(8, 13 * 4 + 1));
    EXPECT_EQ(l.Measure(QStringLiteral("a<br=99999999>b")), CSize(8, 13 * 101 + 1)); // capped at 100
    // Without a maximum width nothing wraps.
    const QString sentence = QString(QStringLiteral("word ")).repeated(100);
    EXPECT_EQ(l.Measure(sentence), CSize(int(sentence.size()) * 7 + 1, 14));
    EXPECT_EQ(l.drawer.GetLines().size(), 1u);
}

TEST(HtmlLayout, ARuleAloneIsThreeByTenAndSpansTheDrawing)
{
    Layout l;
    EXPECT_EQ(l.Measure(QStringLiteral("<hr>")), CSize(3, 10));
    l.Draw(QStringLiteral("<hr>"), CRect(10, 20, 110, 30));
    // Line height 9: the rule lies 4 below the top, across the whole rectangle.
    for (int x : {10, 60, 109})
        EXPECT_EQ(Pixel(l.image, x, 24), RGB(0, 0, 0)) << x;
    EXPECT_EQ(Pixel(l.image, 9, 24), RGB(255, 255, 255));
    EXPECT_EQ(Pixel(l.image, 110, 24), RGB(255, 255, 255));
    EXPECT_EQ(Pixel(l.image, 60, 23), RGB(255, 255, 255));
    EXPECT_EQ(Pixel(l.image, 60, 25), RGB(255, 255, 255));

    // A rule of fixed width and thickness in a colour, beside text.
    // The rule makes the line's ascent its thickness + 8.
    EXPECT_EQ(l.Measure(QStringLiteral("ab<hr width=30 size=3 color=red>c")), CSize(14 + 30 + 7 + 1, 11 + 3 + 1));
    l.Draw(QStringLiteral("ab<hr width=30 size=3 color=red>c"), CRect(0, 0, 200, 20));
    EXPECT_EQ(Pixel(l.image, 14, 7), RGB(255, 0, 0)); // middle of the line, 14 high
    EXPECT_EQ(Pixel(l.image, 43, 7), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(l.image, 30, 3), RGB(255, 255, 255));
    EXPECT_EQ(Pixel(l.image, 30, 10), RGB(255, 255, 255));
}

TEST(HtmlLayout, TabsStopEveryThirtyTwoPixels)
{
    Layout l;
    l.measure.advance = 8;
    EXPECT_EQ(l.Measure(QStringLiteral("aaaaa<t>b")), CSize(64 + 8 + 1, 14));
    EXPECT_EQ(l.Measure(QStringLiteral("aaaaa<t=2>b")), CSize(96 + 8 + 1, 14));
    EXPECT_EQ(l.Measure(QStringLiteral("aaaa\tb")), CSize(64 + 8 + 1, 14)); // 32 is a stop: the next
    EXPECT_EQ(l.Measure(QStringLiteral("\tb")), CSize(32 + 8 + 1, 14));
}

TEST(HtmlLayout, LinesAreAlignedInTheDrawing)
{
    Layout l;
    const QString text = QStringLiteral("<center><a href=x>ab</a></center>\nabcd\n<right><a href=y>ab</a></right>");
    EXPECT_EQ(l.Measure(text), CSize(29, 40));
    l.Draw(text, CRect(0, 0, 100, 40));
    EXPECT_EQ(l.Hot(0), CRect(43, 0, 57, 13));
    EXPECT_EQ(l.Hot(1), CRect(86, 26, 100, 39));
    // Drawing again records the links once.
    l.Draw(text, CRect(0, 0, 100, 40));
    EXPECT_EQ(l.drawer.GetHotAreas().size(), 2u);
    EXPECT_EQ(l.drawer.HitTestHotAreas(CPoint(57, 13)), 0); // edges included
    EXPECT_EQ(l.drawer.HitTestHotAreas(CPoint(58, 5)), -1);
    EXPECT_EQ(l.drawer.GetHotAreas()[1].text, QStringLiteral("y"));
    EXPECT_EQ(l.drawer.GetHotAreas()[1].kind, 1);
}

TEST(HtmlLayout, TextSitsInTheLineByItsVerticalAlignment)
{
    ScriptedServices services;
    services.bitmaps[5] = QImage(20, 30, QImage::Format_RGB32);
    services.bitmaps[5].fill(Qt::blue);
    // A picture 30 high makes the line 33 high (ascent 30, descent 3).
    const std::pair<const char*, int> cases[] = {{"", 20}, {"<top>", 0}, {"<middle>", 10}, {"<bottom>", 23}};
    for (const auto& [tag, top] : cases) {
        Layout l;
        const QString text = QString::fromLatin1(tag) + QStringLiteral("<a msg=m>ab</a><bmp idres=5>");
        EXPECT_EQ(l.Measure(text), CSize(14 + 20 + 1, 34)) << tag;
        l.Draw(text, CRect(0, 0, 100, 33));
        EXPECT_EQ(l.Hot(0), CRect(0, top, 14, top + 13)) << tag;
        EXPECT_EQ(l.drawer.GetHotAreas()[0].kind, 2);
        EXPECT_EQ(Pixel(l.image, 20, 5), RGB(0, 0, 255)) << tag; // the picture on the baseline
    }
}

TEST(HtmlLayout, ClosingTagsRestoreOnlyTheInnermostStyle)
{
    Layout l;
    l.measure.byWeight = true; // a character is weight / 100 wide
    EXPECT_EQ(l.Measure(QStringLiteral("a")).cx, 4 + 1);
    EXPECT_EQ(l.Measure(QStringLiteral("<b>a<b>a<b>a</b></b></b>")).cx, 8 + 9 + 9 + 1);
    EXPECT_EQ(l.Measure(QStringLiteral("<b>x</b>y")).cx, 8 + 4 + 1);
    EXPECT_EQ(l.Measure(QStringLiteral("</b>a")).cx, 4 + 1);
    // "</b>" inside "<i>" restores nothing: 3 stays bold, and "</i>" goes back to bold.
    EXPECT_EQ(l.Measure(QStringLiteral("<b>1<i>2</b>3</i>4")).cx, 4 * 8 + 1);
    EXPECT_EQ(l.Measure(QStringLiteral("<font weight=bold>a</font><font weight=lighter>a</font>")).cx, 7 + 1 + 1);
    EXPECT_EQ(l.Measure(QStringLiteral("<font style=b>a</font>")).cx, 7 + 1);
    EXPECT_EQ(l.Measure(QStringLiteral("<font style=b-b>a</font>")).cx, 4 + 1);
    EXPECT_EQ(l.Measure(QStringLiteral("<font style='-xb'>a</font>")).cx, 4 + 1); // "x" keeps the "-"
    EXPECT_EQ(l.Measure(QStringLiteral("<font style='-+b'>a</font>")).cx, 7 + 1);
    EXPECT_EQ(l.Measure(QStringLiteral("<h1>a</h1>a")).cx, 7 + 4 + 1);
    // A style nested deeper than any markup needs stops changing.
    EXPECT_EQ(l.Measure(QStringLiteral("<b>").repeated(1000) + QStringLiteral("a")).cx, 9 + 1);
}

TEST(HtmlLayout, TheHotLinkTakesTheHoverStyle)
{
    Layout l;
    l.drawer.SetStyle(QStringLiteral("a:link"), QStringLiteral("background-color:#0000ff"));
    l.drawer.SetStyle(QStringLiteral("a:hover"), QStringLiteral("background-color:#ff0000"));
    l.drawer.SetHotLink(1);
    l.Draw(QStringLiteral("<a href=x>ab</a> <a href=y>cd</a> <a href=z>ef</a>"), CRect(0, 0, 200, 20));
    ASSERT_EQ(l.drawer.GetHotAreas().size(), 3u);
    EXPECT_EQ(l.drawer.GetHotAreas()[1].link, 1);
    EXPECT_EQ(Pixel(l.image, l.Hot(0).left + 1, 1), RGB(0, 0, 255));
    EXPECT_EQ(Pixel(l.image, l.Hot(1).left + 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(l.image, l.Hot(2).left + 1, 1), RGB(0, 0, 255));
}

TEST(HtmlLayout, ColoursAndBackgroundsOfText)
{
    Layout l;
    l.Draw(QStringLiteral("<a href=x><font color=red bkgnd=yellow>abc</font></a>"), CRect(0, 0, 100, 20));
    const CRect r = l.Hot(0);
    EXPECT_EQ(Pixel(l.image, r.left + 1, r.top + 1), RGB(255, 255, 0));
    bool red = false; // glyph pixels, smoothed into the yellow
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            red = red || (GetRValue(Pixel(l.image, x, y)) > 200 && GetGValue(Pixel(l.image, x, y)) < 128);
    EXPECT_TRUE(red);
}

TEST(HtmlLayout, StringsAndPicturesComeFromTheProgramsResourcesOnly)
{
    ScriptedServices services;
    services.strings[9] = QStringLiteral("hello");
    services.bitmaps[5] = QImage(20, 30, QImage::Format_RGB32);
    services.bitmaps[6] = QImage(60, 20, QImage::Format_RGB32);
    Layout l;
    EXPECT_EQ(l.Measure(QStringLiteral("<string idres=9>")), CSize(36, 14));
    EXPECT_EQ(l.Measure(QStringLiteral("<bmp idres=5 width=50%>")), CSize(11, 31));
    EXPECT_EQ(l.Measure(QStringLiteral("<bmp idres=5 width=40 height=8>")), CSize(41, 9));
    EXPECT_EQ(l.Measure(QStringLiteral("<bmp idres=5 style=s>")), CSize(25, 35)); // the shadow adds 4 each way
    EXPECT_EQ(l.Measure(QStringLiteral("<bmp idres=5 width=100000>")).cx, CHtmlDrawer::kMaxImageSize + 1);
    EXPECT_EQ(l.Measure(QStringLiteral("<icon idres=5>")), CSize(33, 33));
    EXPECT_EQ(l.Measure(QStringLiteral("<ilst idres=6 speed=2 index=1>")), CSize(21, 21));
    ASSERT_EQ(l.drawer.GetAnimations().size(), 1u);
    EXPECT_EQ(l.drawer.GetAnimations()[0].frame, 1);
    EXPECT_EQ(l.drawer.GetAnimations()[0].frameCount, 3);
    EXPECT_EQ(l.drawer.GetAnimations()[0].ticksPerFrame, 2);
    // Files, libraries and handles named by a text load nothing.
    for (const char* text :
         {"<bmp idres=77>", "<bmp file='/etc/hostname'>", "<bmp iddll=5 srcdll=x.so>", "<bmp handle=5>",
          "<icon file=/usr/share/icons/x.ico>", "<ilst speed=1>", "<string idres=10>"})
        EXPECT_EQ(l.Measure(QString::fromLatin1(text)), CSize(1, 1)) << text;
}

TEST(HtmlLayout, HostileTextsStayBounded)
{
    Layout l;
    // Longer than the cap: only the first 16384 characters count.
    EXPECT_EQ(l.Measure(QString(40000, QLatin1Char('x'))).cx, CHtmlDrawer::kMaxTextLength * 7 + 1);
    // Huge font sizes, counts and nesting.
    const QString texts[] = {
        QStringLiteral("<font size=99999pt>a</font>"),
        QStringLiteral("<t=2147483647>a"),
        QStringLiteral("<hr width=99999%><hr width=99999%>"),
        QStringLiteral("<span class=") + QString(5000, QLatin1Char('z')) + QStringLiteral(">a"),
        QStringLiteral("<table><tr><td>").repeated(2000),
        QStringLiteral("<a href='").repeated(3000),
        QStringLiteral("<<<<>>>>&&&&;;;;<").repeated(900),
    };
    for (const QString& text : texts) {
        const CSize size = l.Measure(text);
        EXPECT_GE(size.cx, 0);
        EXPECT_LE(size.cx, 1 << 24);
        EXPECT_LE(size.cy, 1 << 24);
        l.Draw(text, CRect(0, 0, 400, 200));
    }
}

} // namespace
