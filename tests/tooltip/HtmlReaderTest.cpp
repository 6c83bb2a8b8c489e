// The dialect's reader: entities, colour names, the tag reader's primitives, the style
// sheet and the value parsers.
#include "HtmlTestSupport.h"

#include "platform/AppServices.h"
#include "platform/ScriptedServices.h"
#include "platform/ScriptedUi.h"
#include "platform/SysColors.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tooltiptest;

namespace {

// Checks both the prepared text and the measured size, since the size shows whether an escaped tag
// was displayed or obeyed.
TEST(HtmlReader, EntitiesAreReplacedInOrderSoThatEscapedTagsShowAsText)
{
    Layout l;
    // "&lt;b&gt;x" shows "<b>x" (four characters) and is not bold.
    l.measure.byWeight = true;
    // By weight a normal character is 4 pixels wide here, so four of them plus one give 17. A
    // "<b>" taken as a tag would leave just the "x", and the width would drop.
    EXPECT_EQ(l.Measure(QStringLiteral("&lt;b&gt;x")), CSize(4 * 4 + 1, 14));
    // The entity turns into a doubled "<", the form the reader later shows as one "<". A single
    // "<" here would start a real tag.
    EXPECT_EQ(l.drawer.GetPreparedText(), QStringLiteral("<<b>x"));
    // "&amp;" first: its "&" and a following "lt;" make "&lt;", which then becomes a "<".
    EXPECT_EQ(l.Measure(QStringLiteral("&amp;lt;")), CSize(4 + 1, 14));
    // Each row is compared after the replacement step alone. Unknown or upper-case entities pass
    // through unchanged, and a CR LF pair gives one "<br>", not two.
    const struct {
        const char* text;
        QString prepared;
    } cases[] = {
        {"a&nbsp;b", QStringLiteral("a b")},
        {"&quot;&copy;&reg;&trade;", QStringLiteral("\"") + QChar(0xA9) + QChar(0xAE) + QChar(0x2122)},
        {"&bull;&euro;&pound;&para;&iquest;",
         QString(QChar(0x2022)) + QChar(0x20AC) + QChar(0xA3) + QChar(0xB6) + QChar(0xBF)},
        {"a&gt;b&amp;c", QStringLiteral("a>b&c")},
        {"&unknown; &AMP;", QStringLiteral("&unknown; &AMP;")},
        {"one\r\ntwo\tthree", QStringLiteral("one<br>two<t>three")},
    };
    for (const auto& c : cases) {
        l.Measure(QString::fromUtf8(c.text));
        EXPECT_EQ(l.drawer.GetPreparedText(), c.prepared) << c.text;
    }
}

TEST(HtmlReader, ALessThanThatStartsNoTagIsShown)
{
    // Without byWeight each character is 7 pixels wide, so the width divided by 7 gives the number
    // of characters shown, after taking off the one extra pixel.
    Layout l;
    // Texts of the program carry "<" as a character: it shows.
    const QString step = QStringLiteral("step (>1 = increment, <1 = decrement)");
    EXPECT_EQ(l.Measure(step).cx, int(step.size()) * 7 + 1);
    // A space after the "<" means no tag starts, so all five characters count: 5 * 7 + 1 = 36.
    EXPECT_EQ(l.Measure(QStringLiteral("a < b")).cx, 5 * 7 + 1);
    EXPECT_EQ(l.Measure(QStringLiteral("x <y")).cx, 4 * 7 + 1);    // no ">" follows
    EXPECT_EQ(l.Measure(QStringLiteral("a<<b")).cx, 3 * 7 + 1);    // "<<" is one "<"
    EXPECT_EQ(l.Measure(QStringLiteral("a<foo>b")).cx, 2 * 7 + 1); // an unknown tag is skipped
    EXPECT_EQ(l.Measure(QStringLiteral("a<!-- note -->b")).cx, 2 * 7 + 1);
}

TEST(HtmlReader, TagReaderPrimitives)
{
    // The calls share pos as their cursor: each starts where the one before stopped, so their
    // order matters.
    QString text;
    QString tag;
    int pos = 0;
    // The indexes run from 0 to 13. The first call ends at 5, after "<b>"; the second at 9, after
    // "<<"; the third at 14, the end of the text.
    const QString s = QStringLiteral("ab<b>cd<<e</b>");
    CHtmlDrawer::ReadTextUntilTag(s, pos, text, tag);
    EXPECT_EQ(text, QStringLiteral("ab"));
    EXPECT_EQ(tag, QStringLiteral("b"));
    CHtmlDrawer::ReadTextUntilTag(s, pos, text, tag);
    EXPECT_EQ(text, QStringLiteral("cd<"));
    // An empty tag does not mean the text has ended. An escaped "<<" also ends a read, so a caller
    // has to compare pos with the length to know when to stop.
    EXPECT_TRUE(tag.isEmpty());
    CHtmlDrawer::ReadTextUntilTag(s, pos, text, tag);
    EXPECT_EQ(text, QStringLiteral("e"));
    EXPECT_EQ(tag, QStringLiteral("/b"));
    EXPECT_EQ(pos, s.size());

    QString name;
    QString parameters;
    // The name ends at a space or at "=". The spaces between are dropped, but an "=" stays at the
    // front of the parameters, as "br=3" shows below.
    CHtmlDrawer::SplitTagName(QStringLiteral("font   color=red size=3"), name, parameters);
    EXPECT_EQ(name, QStringLiteral("font"));
    EXPECT_EQ(parameters, QStringLiteral("color=red size=3"));
    CHtmlDrawer::SplitTagName(QStringLiteral("br=3"), name, parameters);
    EXPECT_EQ(name, QStringLiteral("br"));
    EXPECT_EQ(parameters, QStringLiteral("=3"));
    CHtmlDrawer::SplitTagName(QStringLiteral("hr"), name, parameters);
    EXPECT_EQ(name, QStringLiteral("hr"));
    EXPECT_TRUE(parameters.isEmpty());

    // Values bare, in single or in double quotes; a name without "=" has no value.
    const QString p = QStringLiteral("a=1 b = 'two words' c=\"x y\" flag d='");
    const std::pair<const char*, const char*> expected[] = {
        {"a", "1"}, {"b", "two words"}, {"c", "x y"}, {"flag", ""}, {"d", ""}};
    // One cursor walks the whole parameter list, so the expected pairs must stand in the order of
    // the text. The last one, d, opens a quote that never closes and yields an empty value.
    pos = 0;
    for (const auto& [n, v] : expected) {
        CHtmlDrawer::ReadTagParameter(p, pos, name, parameters);
        EXPECT_EQ(name, QString::fromLatin1(n));
        EXPECT_EQ(parameters, QString::fromLatin1(v)) << n;
    }

    // An escaped "<<table" is text, not a table.
    pos = 0;
    EXPECT_TRUE(CHtmlDrawer::FindTag(QStringLiteral("x<<table <table"), pos, QStringLiteral("table")));
    // Index 9 is the "<" of the second "table", not the character after it. That tag has no ">"
    // either, and it is still found.
    EXPECT_EQ(pos, 9);
    pos = 0;
    EXPECT_FALSE(CHtmlDrawer::FindTag(QStringLiteral("x<<table"), pos, QStringLiteral("table")));

    pos = 0;
    // The colon, the blanks around it and the quotes are stripped, and the value ends before the
    // ";".
    EXPECT_EQ(CHtmlDrawer::ReadPropertyValue(QStringLiteral(" : \"Courier New\"; x"), pos, QStringLiteral(";")),
              QStringLiteral("Courier New"));
    pos = 0;
    // Without a colon there is no value, and pos stays where it was.
    EXPECT_EQ(CHtmlDrawer::ReadPropertyValue(QStringLiteral("10pt"), pos, QStringLiteral(";")), QString());
    EXPECT_EQ(pos, 0);
}

TEST(HtmlReader, ColourNamesAreLowerCaseWithOneSpellingOfGrey)
{
    CHtmlDrawer d;
    // A default that no colour looked up in this test is expected to equal, so getting it back
    // means the name was not found.
    constexpr COLORREF kNone = 0x123456;
    EXPECT_EQ(d.LookupNamedColor(QStringLiteral("red"), kNone), RGB(255, 0, 0));
    // The lookup is case-sensitive: "Red" misses and gives back the default.
    EXPECT_EQ(d.LookupNamedColor(QStringLiteral("Red"), kNone), kNone);
    const std::pair<const char*, COLORREF> rows[] = {
        {"brown", RGB(0xA5, 0x2A, 0x2A)},
        {"gold", RGB(0xFF, 0xD7, 0x00)},
        {"pink", RGB(0xFF, 0xC0, 0xCB)},
        {"violet", RGB(0xEE, 0x82, 0xEE)},
        {"fuchsia", RGB(0xFF, 0, 0xFF)},
        {"magenta", RGB(0xFF, 0, 0xFF)},
        {"aqua", RGB(0, 0xFF, 0xFF)},
        {"cyan", RGB(0, 0xFF, 0xFF)},
        {"lime", RGB(0, 0xFF, 0)},
        {"green", RGB(0, 0x80, 0)},
        {"darkseagreen", RGB(0x8F, 0xBC, 0x8B)},
        {"lightgrey", RGB(0xD3, 0xD3, 0xD3)},
    };
    for (const auto& [name, colour] : rows)
        EXPECT_EQ(d.LookupNamedColor(QString::fromLatin1(name), kNone), colour) << name;
    // Of the spellings with "grey", "lightgrey" is the one accepted above; "lightgray" is absent
    // in turn.
    for (const char* absent :
         {"grey", "darkgrey", "dimgrey", "slategrey", "darkslategrey", "lightslategrey", "lightgray", "rebeccapurple"})
        EXPECT_EQ(d.LookupNamedColor(QString::fromLatin1(absent), kNone), kNone) << absent;

    const QStringList fixed =
        QStringLiteral(
            "aqua black blue brown cyan gold gray green magenta maroon navy olive orange pink purple red silver snow "
            "violet white yellow aliceblue antiquewhite aquamarine azure beige bisque blanchedalmond blueviolet "
            "burlywood cadetblue chartreuse chocolate coral cornflowerblue cornsilk crimson darkblue darkcyan "
            "darkgoldenrod darkgray darkgreen darkkhaki darkmagenta darkolivegreen darkorange darkorchid darkred "
            "darksalmon darkseagreen darkslateblue darkslategray darkturquoise darkviolet deeppink deepskyblue dimgray "
            "dodgerblue firebrick floralwhite forestgreen fuchsia gainsboro ghostwhite goldenrod greenyellow honeydew "
            "hotpink indianred indigo ivory khaki lavender lavenderblush lawngreen lemonchiffon lightblue lightcoral "
            "lightcyan lightgoldenrodyellow lightgreen lightgrey lightpink lightsalmon lightseagreen lightskyblue "
            "lightslategray lightsteelblue lightyellow lime limegreen linen mediumaquamarine mediumblue mediumorchid "
            "mediumpurple mediumseagreen mediumslateblue mediumspringgreen mediumturquoise mediumvioletred "
            "midnightblue "
            "mintcream mistyrose moccasin navajowhite oldlace olivedrab orangered orchid palegoldenrod palegreen "
            "paleturquoise palevioletred papayawhip peachpuff peru plum powderblue rosybrown royalblue saddlebrown "
            "salmon sandybrown seagreen seashell sienna skyblue slateblue slategray springgreen steelblue tan teal "
            "thistle tomato turquoise wheat whitesmoke yellowgreen")
            .split(QLatin1Char(' '));
    // The count catches a slip in the list itself: a missing blank at the end of one literal would
    // join two names into one.
    EXPECT_EQ(fixed.size(), 140);
    // The default used here has a nonzero top byte, which RGB never produces, so it cannot be
    // mistaken for a real colour, whatever the table holds.
    for (const QString& name : fixed)
        EXPECT_NE(d.LookupNamedColor(name, 0x01020304), COLORREF(0x01020304)) << name.toStdString();
    // The desktop's colours by name.
    EXPECT_EQ(d.LookupNamedColor(QStringLiteral("infobackground"), kNone), GetSysColor(COLOR_INFOBK));
    // Compared with GetSysColor and not with fixed numbers, because these names follow the
    // desktop's settings.
    EXPECT_EQ(d.LookupNamedColor(QStringLiteral("threedface"), kNone), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(d.LookupNamedColor(QStringLiteral("windowtext"), kNone), GetSysColor(COLOR_WINDOWTEXT));
}

TEST(HtmlReader, ColoursSizesAndKeywords)
{
    CHtmlDrawer d;
    // The colour in force before parsing. Values that cannot be read, including the three-digit
    // "#f90", must leave it as it is.
    constexpr COLORREF kOld = RGB(1, 2, 3);
    const std::pair<const char*, COLORREF> colours[] = {
        {"#ff9900", 0x0099FF}, {"255", RGB(255, 0, 0)},  {"0xff", RGB(255, 0, 0)},
        {"#f90", kOld},        {"#ff99zz", kOld},        {"", kOld},
        {"nosuch", kOld},      {"0xffffffff", 0xFFFFFF},
    };
    // A COLORREF keeps red in its lowest byte, so "#ff9900" becomes 0x0099FF, while the plain
    // number 255 is pure red. "0xffffffff" is cut to its lower 24 bits.
    for (const auto& [value, colour] : colours)
        EXPECT_EQ(d.ParseColor(QString::fromLatin1(value), kOld), colour) << value;

    // At 96 dots per inch.
    const struct {
        const char* value;
        // The size in force: percentages are taken of it (65% of 16 is 10.4, cut to 10), and an
        // empty value returns it unchanged.
        int current;
        // When true, a bare number from the font table is looked up, so "3" gives 12. When false
        // it is plain pixels, so "3" gives 3. An "8" is past the table and stays 8.
        bool font;
        int size;
    } sizes[] = {
        {"10pt", 0, true, 13},          {"3", 16, true, 12},    {"3", 5, false, 3},     {"-2", 16, true, 10},
        {"65%", 16, true, 10},          {"", 7, false, 7},      {"12px", 0, false, 12}, {"1in", 0, false, 96},
        {"2cm", 0, false, 75},          {"10mm", 0, false, 37}, {"1pc", 0, false, 16},  {"0x10", 0, false, 16},
        {"010", 0, false, 8},           {"7", 0, true, 36},     {"8", 0, true, 8},      {"99999999999", 0, false, 4096},
        {"4294967295", 0, false, 4096},
    };
    // Fractions are cut, not rounded: 10pt is 10 * 96 / 72 = 13.3, giving 13, and 2cm is 75.6,
    // giving 75. A leading 0 means octal and 0x hexadecimal. Numbers too large for a signed 32-bit
    // int end at the cap of 4096 and do not wrap to a negative size.
    for (const auto& s : sizes)
        EXPECT_EQ(d.ParseSize(QString::fromLatin1(s.value), s.current, s.font), s.size) << s.value;
    // "-2" as a font size is the table's 2: the sign is dropped.
    EXPECT_EQ(d.ParseSize(QStringLiteral("-2"), 16, true), 10);

    // "bolder" and "lighter" jump to 900 and 100 and do not step from the 400 passed in.
    EXPECT_EQ(CHtmlDrawer::ParseFontWeight(QStringLiteral("bolder"), 400), 900);
    EXPECT_EQ(CHtmlDrawer::ParseFontWeight(QStringLiteral("lighter"), 400), 100);
    EXPECT_EQ(CHtmlDrawer::ParseFontWeight(QStringLiteral("600"), 400), 600);
    // The second argument is the fallback: "justify" is not a known alignment, so the 2 comes
    // back. "groove" does the same for border styles below.
    EXPECT_EQ(CHtmlDrawer::ParseTextAlign(QStringLiteral("justify"), 2), 2);
    EXPECT_EQ(CHtmlDrawer::ParseVerticalAlign(QStringLiteral("vcenter"), 3), 1);
    EXPECT_EQ(CHtmlDrawer::ParseBorderStyle(QStringLiteral("double"), 0), 6);
    EXPECT_EQ(CHtmlDrawer::ParseBorderStyle(QStringLiteral("groove"), 2), 2);

    HtmlStyle style;
    CHtmlDrawer::ParseTextDecoration(QStringLiteral("underline overline"), style);
    EXPECT_EQ(style.underline, 1);
    EXPECT_EQ(style.overline, 1);
    // The same style object is passed again on purpose: "none" has to clear the two lines set by
    // the first call before "line-through" is added. A comma separates words as well as a blank
    // does.
    CHtmlDrawer::ParseTextDecoration(QStringLiteral("none,line-through"), style);
    EXPECT_EQ(style.underline + style.overline, 0);
    EXPECT_EQ(style.strikeout, 1);
}

TEST(HtmlStyleSheet, TheDefaultSheetAndItsRules)
{
    CHtmlDrawer d;
    const QString sheet = d.GetStyleSheet();
    EXPECT_EQ(sheet.count(QStringLiteral("\r\n")), 17);
    EXPECT_TRUE(sheet.startsWith(QStringLiteral("body {font-size: 10pt; color:black; font-family:Verdana}\r\n")));
    EXPECT_TRUE(
        sheet.contains(QStringLiteral("pre {font-size: 9pt; font-family:\"Courier\"; background-color:#fbedbb}\r\n")));
    EXPECT_TRUE(sheet.endsWith(QStringLiteral(".cpp-comment {color:green; font-style:italic}\r\n")));

    HtmlStyle pre;
    d.ApplyNamedStyle(QStringLiteral("pre"), pre);
    EXPECT_EQ(pre.face, QStringLiteral("courier")); // the property text is lower-cased
    EXPECT_EQ(pre.fontSize, 12);                    // 9pt at 96 dpi
    // A background colour also switches the mode to 2, the value of GDI's OPAQUE.
    EXPECT_EQ(pre.backgroundMode, 2);
    EXPECT_EQ(pre.backgroundColour, RGB(0xFB, 0xED, 0xBB));

    HtmlStyle h2;
    // The sheet's selector is found whatever the case of the name asked for.
    d.ApplyNamedStyle(QStringLiteral("H2"), h2);
    EXPECT_EQ(h2.textColour, 0x0099FF);
    EXPECT_EQ(h2.weight, 700);

    // Deliberately untidy: a repeated selector in another case, a property without a colon, a rule
    // with no space before its brace, and a last rule that is never closed. Reading it must still
    // leave the good rules usable.
    const QString custom = QStringLiteral("H1 {color:red}\nh1 {color:blue; margin 9}\n.x{padding:3; border-width:thin}"
                                          "\nbroken {color:red\n  lonely\n");
    d.SetStyleSheet(&custom);
    HtmlStyle h1;
    d.ApplyNamedStyle(QStringLiteral("h1"), h1);
    EXPECT_EQ(h1.textColour, RGB(0, 0, 255)); // the second rule replaced the first
    EXPECT_EQ(h1.cellPadding, 2);             // "margin" without ":" changes nothing
    // A custom sheet replaces the default one entirely and is not merged with it, so "pre" has no
    // rule any more.
    EXPECT_TRUE(d.GetStyle(QStringLiteral("pre")).isEmpty());
    HtmlStyle x;
    // Set before the rule is applied because "thin" is relative to the width already in the style.
    x.borderWidth = 4;
    d.ApplyNamedStyle(QStringLiteral(".x"), x);
    // The "padding" property ends up in cellSpacing, not in cellPadding.
    EXPECT_EQ(x.cellSpacing, 3);
    EXPECT_EQ(x.borderWidth, 3); // thin: 75 percent of 4
    EXPECT_EQ(x.borderStyle, 1);
    HtmlStyle thin;
    d.ApplyStyleProperties(QStringLiteral("border-style:dashed"), thin);
    // A style given without a width yields a width of 1, so the border has something to draw.
    EXPECT_EQ(thin.borderWidth, 1);
    d.ApplyStyleProperties(QStringLiteral("border-width:0"), thin);
    // The reverse also holds: a width of 0 resets the style set just before. Style and width have
    // to agree whichever of them is given.
    EXPECT_EQ(thin.borderStyle, 0);

    // A null pointer brings the default sheet back after a custom one.
    d.SetStyleSheet(nullptr);
    EXPECT_EQ(d.GetStyleSheet(), CHtmlDrawer::DefaultStyleSheet());
}

TEST(HtmlReader, LinksOpenOnlyWebPagesAndDocuments)
{
    // Records what gets opened, so the test can check the targets afterwards.
    ScriptedUi ui;
    CHtmlDrawer d;
    EXPECT_TRUE(d.OpenLink(QStringLiteral("https://example.org/help")));
    EXPECT_TRUE(d.OpenLink(QStringLiteral("www.example.org")));
    QTemporaryDir dir;
    // A script that really exists, so that its refusal below cannot be put down to a missing file.
    const QString script = dir.filePath(QStringLiteral("run.sh"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    for (const QString& refused : {QStringLiteral("calc.exe"), QStringLiteral("file://") + script,
                                   QStringLiteral("javascript:alert(1)"), QStringLiteral("\"a\" %1 b"), QString()})
        EXPECT_FALSE(d.OpenLink(refused)) << refused.toStdString();
    EXPECT_EQ(ui.opened,
              QStringList({QStringLiteral("https://example.org/help"), QStringLiteral("http://www.example.org")}));
}

TEST(HtmlReader, TheSecondFieldOfAStringResource)
{
    // Supplies the string resources by number for the lookups below.
    ScriptedServices services;
    services.strings[5] = QStringLiteral("status line\ntip text\nmore");
    services.strings[6] = QStringLiteral("status\ntail");
    services.strings[7] = QStringLiteral("no field");
    CHtmlDrawer d;
    // Fields are separated by line feeds. The second one ends at the next line feed or, as in
    // string 6, at the end of the text.
    EXPECT_EQ(d.LoadToolTipPart(5), QStringLiteral("tip text"));
    EXPECT_EQ(d.LoadToolTipPart(6), QStringLiteral("tail"));
    EXPECT_EQ(d.LoadToolTipPart(7), QString());
    // Number 0 and a number with no string both give an empty result, the same as a string with a
    // single field.
    EXPECT_EQ(d.LoadToolTipPart(0), QString());
    EXPECT_EQ(d.LoadToolTipPart(8), QString());
}

} // namespace
