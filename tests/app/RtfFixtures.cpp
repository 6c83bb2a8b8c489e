/*
 * Supplies a sample RTF block and turns a text document into plain lines, so that tests can
 * compare what was read with an expected list of strings. The description walks the paragraphs in
 * order and follows each with its runs. Indents, tabs, heights and offsets come from the RtfFormat
 * helpers, so the numbers are in the units those use.
 */
#include "RtfFixtures.h"

#include "app/RtfFormat.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

// Tests cut this block at every length and take its last '}' as the end of the outer group, so
// nothing but the line end may follow it. The \bin4 picture holds the four bytes "}{}{", which
// must be skipped as data; the two braces after them close the groups.
const char kRichEditRtf[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang2057{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
    "{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\froman\\fprq2\\fcharset0 Times New Roman;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
    "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
    "\\pard\\sa200\\sl276\\slmult1\\f0\\fs20\\lang9 Plain \\b bold\\b0  \\i italic\\i0  \\ul under\\ulnone\\par\r\n"
    "\\cf1 red\\cf0  H\\dn4\\fs13 2\\up0\\fs20 O x\\up10\\fs13 2\\up0\\fs20  \\f2\\fs28 Times\\f0\\fs20\\par\r\n"
    "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720\\sa200\\sl276"
    "\\slmult1 first bullet\\par\r\n"
    "{\\pntext\\f1\\'B7\\tab}second bullet\\par\r\n"
    "\\pard\\qc\\sa200\\sl276\\slmult1 centred caf\\'e9 \\u8364?\\par\r\n"
    "\\pard\\qr right\\par\r\n"
    "\\pard\\li1440\\ri360\\tx2880\\tx4320\\tab tabbed\\tab twice\\par\r\n"
    "\\pard\\sa200\\sl276\\slmult1{\\*\\shppict{\\pict{\\*\\picprop}\\wmetafile8\\picw100\\pich100 0102030405ff}}"
    "{\\nonshppict{\\pict\\wmetafile8\\bin4 }{}{}}after picture\\par\r\n"
    "}\r\n";

namespace {
QString AlignName(Qt::Alignment a)
{
    // Drops the vertical flags. Whatever is not centred, right or justified, including no
    // alignment at all, counts as left.
    a &= Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        return QStringLiteral("centre");
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    if (a & Qt::AlignJustify)
        return QStringLiteral("justify");
    return QStringLiteral("left");
}
} // namespace

QStringList Describe(const QTextDocument& doc)
{
    QStringList lines;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        QStringList tabs;
        for (int t : RtfFormat::TabStops(bf))
            tabs << QString::number(t);
        // Only a disc list counts as a bullet; a list in another style is described like a plain
        // paragraph.
        const bool bullet = block.textList() && block.textList()->format().style() == QTextListFormat::ListDisc;
        lines << QStringLiteral("para '%1' %2 li=%3 fi=%4 ri=%5 tabs=%6%7")
                     .arg(block.text(), AlignName(bf.alignment()))
                     .arg(RtfFormat::StartIndent(bf))
                     .arg(RtfFormat::FirstLineIndent(bf))
                     .arg(RtfFormat::RightIndent(bf))
                     .arg(tabs.join(QLatin1Char(',')), bullet ? QStringLiteral(" bullet") : QString());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // A run without a colour of its own reads "auto", which keeps it apart from one set
            // explicitly to black.
            const QString colour =
                f.foreground().style() == Qt::NoBrush ? QStringLiteral("auto") : f.foreground().color().name();
            lines << QStringLiteral("  run '%1' %2 h=%3 up=%4%5%6%7 %8")
                         .arg(it.fragment().text(), RtfFormat::FaceName(f))
                         .arg(RtfFormat::CharHeight(f))
                         .arg(RtfFormat::CharOffset(f))
                         .arg(f.fontWeight() >= QFont::DemiBold ? QStringLiteral(" b") : QString(),
                              f.fontItalic() ? QStringLiteral(" i") : QString(),
                              f.fontUnderline() ? QStringLiteral(" u") : QString(), colour);
        }
    }
    return lines;
}
