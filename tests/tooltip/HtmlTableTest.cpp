// Tables with fixed metrics (7 pixels a character, lines 13 high, cell padding 2).
#include "HtmlTestSupport.h"

#include "platform/ScriptedServices.h"

#include <gtest/gtest.h>

using namespace tooltiptest;

namespace {

TEST(HtmlTable, ACellIsItsContentAndItsPadding)
{
    Layout l;
    // "ab" is 14 x 13; with padding 2 the cell and the table are 18 x 17.
    EXPECT_EQ(l.Measure(QStringLiteral("<table><tr><td>ab</td></tr></table>")), CSize(19, 18));
    ASSERT_EQ(l.drawer.GetTables().size(), 1u);
    EXPECT_EQ(l.drawer.GetTables()[0].columnWidths, std::vector<int>{18});
    EXPECT_EQ(l.drawer.GetTables()[0].rowHeights, std::vector<int>{17});
    // Text before and after stacks above and below; the widest part sets the width.
    EXPECT_EQ(l.Measure(QStringLiteral("abcd<table><tr><td>ab</td></tr></table>z")), CSize(29, 13 + 17 + 13 + 1));
    // Spacing: one pixel of each cell's border line, and the spacing around every cell.
    EXPECT_EQ(l.Measure(QStringLiteral("<table cellspacing=3 cellpadding=0><tr><td>a</td><td>b</td></tr></table>")),
              CSize(3 - 1 + 2 + (7 + 3) * 2 + 1, 3 - 1 + 1 + (13 + 3) + 1));
}

TEST(HtmlTable, SpansShareTheirDeficit)
{
    Layout l;
    // 63 + 4 = 67 over two columns of 11: 45 more, 22 each and the odd pixel to the second.
    EXPECT_EQ(l.Measure(QStringLiteral("<table><tr><td>a</td><td>b</td></tr>"
                                       "<tr><td colspan=2>abcdefghi</td></tr></table>")),
              CSize(-1 + 2 + 33 + 34 + 1, -1 + 2 + 17 + 17 + 1));
    EXPECT_EQ(l.drawer.GetTables()[0].columnWidths, (std::vector<int>{33, 34}));
    // Three lines (43 high) over two rows of 17: 9 more, 4 each and the odd pixel to the first.
    EXPECT_EQ(l.Measure(QStringLiteral("<table><tr><td rowspan=2>a<br>b<br>c</td><td>x</td></tr>"
                                       "<tr><td>y</td></tr></table>")),
              CSize(-1 + 2 + 11 + 11 + 1, -1 + 2 + 22 + 21 + 1));
    EXPECT_EQ(l.drawer.GetTables()[0].rowHeights, (std::vector<int>{22, 21}));
    // A span is capped at 64 columns; the empty columns it makes add their lines only.
    EXPECT_EQ(l.Measure(QStringLiteral("<table><tr><td>a</td><td>b</td></tr><tr><td colspan=9999>c</td></tr></table>")),
              CSize(-1 + 64 + 11 + 11 + 1, -1 + 2 + 17 + 17 + 1));
    // A cell spanning rows and columns covers its whole block: the next row's cell goes
    // beside it.
    l.Measure(QStringLiteral("<table><tr><td rowspan=2 colspan=2>a</td><td>b</td></tr><tr><td>c</td></tr></table>"));
    const HtmlTableInfo& t = l.drawer.GetTables()[0];
    ASSERT_EQ(t.columnWidths.size(), 3u);
    EXPECT_EQ(t.cells[1][0].colSpan, -1);
    EXPECT_EQ(t.cells[1][1].colSpan, -1);
    EXPECT_EQ(t.cells[1][2].colSpan, 1);
}

TEST(HtmlTable, ColumnsAndRowsAreCountedOutsideNestedTables)
{
    CHtmlDrawer d;
    int columns = 0;
    int rows = 0;
    d.GetTableSize(QStringLiteral("<table><tr><td colspan=2>a</td><td>b</td></tr><tr><td>c</td></tr></table>"), columns,
                   rows);
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(rows, 2);
    const QString nested = QStringLiteral("<table><tr><td><table><tr><td>x</td><td>y</td></tr><tr><td>z</td></tr>"
                                          "</table>q</td></tr></table>tail");
    d.GetTableSize(nested, columns, rows);
    EXPECT_EQ(columns, 1);
    EXPECT_EQ(rows, 1);
    int pos = 0;
    CHtmlDrawer::FindTableEnd(nested, pos);
    EXPECT_EQ(pos, nested.indexOf(QStringLiteral("</table>tail")));
    pos = int(nested.indexOf(QStringLiteral("<td>")));
    CHtmlDrawer::FindCellEnd(nested, pos);
    EXPECT_EQ(pos, nested.indexOf(QStringLiteral("</td></tr></table>tail")));

    Layout l;
    // The inner table (11 x 17) and "q" stack in the outer cell: 11 + 4 by 17 + 13 + 4.
    EXPECT_EQ(l.Measure(QStringLiteral("<table><tr><td><table><tr><td>x</td></tr></table>q</td></tr></table>z")),
              CSize(15 + 1, 34 + 13 + 1));
    EXPECT_EQ(l.drawer.GetTables().size(), 2u);
}

TEST(HtmlTable, BordersSettleByStyleAndKind)
{
    CHtmlDrawer d;
    const struct {
        const char* attributes;
        bool table;
        int style;
        int width;
    } cases[] = {
        {"border=3", true, 1, 3}, {"border=3", false, 1, 1},          {"borderstyle=dashed border=3", true, 2, 1},
        {"border=0", true, 0, 0}, {"borderstyle=dotted", true, 3, 1}, {"border=4 borderstyle=none", true, 0, 0},
    };
    for (const auto& c : cases) {
        HtmlStyle style;
        d.ParseTableAttributes(QString::fromLatin1(c.attributes), style, c.table);
        EXPECT_EQ(style.borderStyle, c.style) << c.attributes;
        EXPECT_EQ(style.borderWidth, c.width) << c.attributes;
    }
    HtmlStyle plain;
    d.ParseTableAttributes(QStringLiteral("bgcolor=red"), plain, false);
    EXPECT_EQ(plain.backgroundEffect, FILL_SOLID);
    HtmlStyle shaded;
    d.ParseTableAttributes(QStringLiteral("bgeffect=vgradient bgcolor=red bgendcolor=#0000ff"), shaded, false);
    EXPECT_EQ(shaded.backgroundEffect, FILL_VGRADIENT);
    EXPECT_EQ(shaded.backgroundEnd, RGB(0, 0, 255));
    const HtmlSpan span = d.ParseTableAttributes(QStringLiteral("colspan=0 rowspan=4294967295"), plain, false);
    EXPECT_EQ(span.colSpan, 1);
    EXPECT_EQ(span.rowSpan, CHtmlDrawer::kMaxTableColumns);
    // A double border takes three times its width on each side.
    EXPECT_EQ(CHtmlDrawer::TableExtent({18}, 0, 6, 2), CHtmlDrawer::TableExtent({18}, 0, 0, 0) + 12);
    EXPECT_EQ(CHtmlDrawer::TableExtent({18}, 0, 1, 2), 18 + 4);
    EXPECT_EQ(d.ParseFillEffect(QStringLiteral("metal"), -1), FILL_METAL);
    EXPECT_EQ(d.ParseFillEffect(QStringLiteral("3hgradient"), -1), FILL_3HGRADIENT);
    EXPECT_EQ(d.ParseFillEffect(QString(), 4), 4);
    EXPECT_EQ(d.ParseImageStyle(QStringLiteral("gs")), UINT(IMAGE_GREY | IMAGE_SOFT_SHADOW));
    EXPECT_EQ(d.ParseImageStyle(QStringLiteral("dlGS")), UINT(IMAGE_DARKER | IMAGE_LIGHTER));
}

TEST(HtmlTable, TheDrawingStretchesFreeColumnsAndAlignsTheTable)
{
    Layout l;
    const QString text = QStringLiteral("<table><tr><td><a href=x>ab</a></td><td><a href=y>cd</a></td></tr></table>");
    EXPECT_EQ(l.Measure(text).cx, 37 + 1); // its natural width
    l.Draw(text, CRect(0, 0, 100, 30));
    // 63 to spare: 31 to the first column (49 wide), 32 to the second (50 wide).
    EXPECT_EQ(l.Hot(0), CRect(2, 2, 16, 15));
    EXPECT_EQ(l.Hot(1), CRect(52, 2, 66, 15));

    // A column with a width of its own keeps it; the table is centred instead.
    const QString fixed = QStringLiteral("<table align=center><tr><td width=20><a href=x>ab</a></td></tr></table>");
    EXPECT_EQ(l.Measure(fixed).cx, 24 + 1);
    l.Draw(fixed, CRect(0, 0, 100, 30));
    // The cell takes the table's alignment too: "ab" is centred in its 20 pixels.
    EXPECT_EQ(l.Hot(0), CRect(43, 2, 57, 15));

    // Middle and bottom of a tall row.
    const QString tall = QStringLiteral("<table><tr><td height=40 valign=middle><a href=x>a</a></td>"
                                        "<td height=40 valign=bottom><a href=y>b</a></td></tr></table>");
    l.Draw(tall, CRect(0, 0, 100, 50));
    EXPECT_EQ(l.Hot(0).top, 2 + (40 - 13) / 2);
    EXPECT_EQ(l.Hot(1).top, 2 + 40 - 13 + 3); // its baseline on the bottom
}

TEST(HtmlTable, BordersAndBackgroundsAreDrawn)
{
    Layout l;
    const QString text = QStringLiteral("<table border=1 bordercolor=red bgcolor=yellow><tr><td>ab</td></tr></table>");
    // The cell takes the table's border (one pixel) and background too: 14 + 2 * (2 + 1)
    // wide, and the table's border around it.
    EXPECT_EQ(l.Measure(text), CSize(20 + 2 + 1, 19 + 2 + 1));
    l.Draw(text, CRect(0, 0, 22, 21));
    EXPECT_EQ(Pixel(l.image, 0, 10), RGB(255, 0, 0));   // the table's left edge
    EXPECT_EQ(Pixel(l.image, 10, 0), RGB(255, 0, 0));   // top
    EXPECT_EQ(Pixel(l.image, 22, 10), RGB(255, 0, 0));  // right, on the rectangle's edge
    EXPECT_EQ(Pixel(l.image, 10, 21), RGB(255, 0, 0));  // bottom
    EXPECT_EQ(Pixel(l.image, 10, 1), RGB(255, 0, 0));   // the cell's own border, inside
    EXPECT_EQ(Pixel(l.image, 2, 18), RGB(255, 255, 0)); // the background
    EXPECT_EQ(Pixel(l.image, 25, 10), RGB(255, 255, 255));
}

TEST(HtmlTable, ABackgroundPictureTilesTheTableAndNeverComesFromAFile)
{
    ScriptedServices services;
    QImage tile(2, 2, QImage::Format_RGB32);
    tile.fill(Qt::blue);
    services.bitmaps[5] = tile;
    Layout l;
    l.Draw(QStringLiteral("<table background='idres:5'><tr><td>ab</td></tr></table>"), CRect(0, 0, 18, 17));
    EXPECT_EQ(Pixel(l.image, 1, 16), RGB(0, 0, 255));
    EXPECT_EQ(Pixel(l.image, 17, 0), RGB(0, 0, 255));
    l.Draw(QStringLiteral("<table background='file:/usr/share/pixmaps/debian-logo.png'><tr><td>ab</td></tr></table>"),
           CRect(0, 0, 18, 17));
    EXPECT_EQ(Pixel(l.image, 1, 16), RGB(255, 255, 255));
}

TEST(HtmlTable, HostileTablesStayBounded)
{
    Layout l;
    const QString texts[] = {
        QStringLiteral("<table><tr><td colspan=99999 rowspan=99999>a</td></tr></table>"),
        QStringLiteral("<table>") + QStringLiteral("<tr><td>a</td>").repeated(1000) + QStringLiteral("</table>"),
        QStringLiteral("<table><tr>") + QStringLiteral("<td colspan=64>a</td>").repeated(200) +
            QStringLiteral("</table>"),
        QStringLiteral("<table><tr><td>").repeated(40) + QStringLiteral("x") +
            QStringLiteral("</td></tr></table>").repeated(40),
        QStringLiteral("<table width=99999 cellspacing=99999 border=99999><tr><td width=99999>a"),
        QStringLiteral("</table></tr></td><td><tr>"),
    };
    for (const QString& text : texts) {
        const CSize size = l.Measure(text);
        EXPECT_LE(size.cx, 1 << 24);
        EXPECT_LE(size.cy, 1 << 24);
        for (const HtmlTableInfo& t : l.drawer.GetTables()) {
            EXPECT_LE(t.rowHeights.size(), std::size_t(CHtmlDrawer::kMaxTableRows));
            EXPECT_LE(t.columnWidths.size(), std::size_t(CHtmlDrawer::kMaxTableColumns));
        }
        EXPECT_LE(l.drawer.GetTables().size(), 64u);
        l.Draw(text, CRect(0, 0, 400, 200));
    }
    // Nested deeper than eight, the inner tables are left out.
    l.Measure(QStringLiteral("<table><tr><td>").repeated(20) + QStringLiteral("x"));
    EXPECT_EQ(l.drawer.GetTables().size(), std::size_t(CHtmlDrawer::kMaxTableDepth));
}

} // namespace
