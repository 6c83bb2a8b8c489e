#include "RtfFixtures.h"

#include "app/RtfFormat.h"
#include "app/RtfReader.h"
#include "app/RtfWriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

namespace {
QTextCharFormat Arial10()
{
    QTextCharFormat f;
    RtfFormat::SetFaceName(f, QStringLiteral("Arial"));
    RtfFormat::SetCharHeight(f, 200);
    return f;
}
} // namespace

TEST(RtfWriter, WritesRunsAndParagraphsAsExpected)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat plain = Arial10();
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("Hi "), plain);
    cursor.insertText(QStringLiteral("there"), bold);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.insertBlock(centred, plain);
    cursor.insertText(QStringLiteral("x{y}\\"), plain);
    const QByteArray expected = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
                                "\\viewkind4\\uc1\r\n"
                                "\\pard\\f0\\fs20 Hi \\b there\\par\r\n"
                                "\\pard\\qc\\b0 x\\{y\\}\\\\\\par\r\n"
                                "}\r\n";
    EXPECT_EQ(CRtfWriter().Write(doc).toStdString(), expected.toStdString());
}

TEST(RtfWriter, WritesColoursOffsetsIndentsAndCharacters)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextBlockFormat para;
    RtfFormat::SetStartIndent(para, 720);
    RtfFormat::SetFirstLineIndent(para, -360);
    RtfFormat::SetTabStops(para, {1440});
    cursor.setBlockFormat(para);
    QTextCharFormat red = Arial10();
    red.setForeground(QColor(255, 0, 0));
    QTextCharFormat sup = Arial10();
    RtfFormat::SetCharHeight(sup, 133);
    RtfFormat::SetCharOffset(sup, 100);
    cursor.insertText(QString::fromUtf8("r\u00e9\t"), red);
    cursor.insertText(QStringLiteral("2"), sup);
    cursor.insertText(QString::fromUtf8("\u4e2d\u20ac"), Arial10());
    const QByteArray expected = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
                                "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
                                "\\viewkind4\\uc1\r\n"
                                "\\pard\\fi-360\\li720\\tx1440\\f0\\fs20\\cf1 r\\'e9\\tab\\fs13\\cf0\\up10 2"
                                "\\fs20\\up0 \\u20013?\\'80\\par\r\n"
                                "}\r\n";
    EXPECT_EQ(CRtfWriter().Write(doc).toStdString(), expected.toStdString());
}

// What the writer writes, the reader reads back the same, and writing again gives the
// same bytes.
TEST(RtfWriter, RoundTripsTheRichEditFixture)
{
    QTextDocument first;
    CRtfReader(&first).Read(kRichEditRtf);
    const QByteArray written = CRtfWriter().Write(first);
    QTextDocument second;
    EXPECT_TRUE(CRtfReader(&second).Read(written));
    EXPECT_EQ(Describe(second).join('\n').toStdString(), Describe(first).join('\n').toStdString());
    EXPECT_EQ(CRtfWriter().Write(second).toStdString(), written.toStdString());
}

TEST(RtfWriter, RoundTripsEmptyLinesCharactersOutsideTheCodePageAndBullets)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QString::fromUtf8("smile \U0001F600 \u2028 end"), Arial10());
    cursor.insertBlock(QTextBlockFormat(), Arial10());
    cursor.insertBlock(QTextBlockFormat(), Arial10());
    cursor.insertText(QStringLiteral("point"), Arial10());
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    cursor.createList(bullets);
    QTextDocument back;
    EXPECT_TRUE(CRtfReader(&back).Read(CRtfWriter().Write(doc)));
    EXPECT_EQ(back.blockCount(), 3);
    EXPECT_EQ(Describe(back).join('\n').toStdString(), Describe(doc).join('\n').toStdString());
}

TEST(RtfWriter, AnEmptyDocumentStaysEmpty)
{
    QTextDocument doc;
    QTextDocument back;
    EXPECT_TRUE(CRtfReader(&back).Read(CRtfWriter().Write(doc)));
    EXPECT_EQ(back.blockCount(), 1);
    EXPECT_TRUE(back.toPlainText().isEmpty());
}

// Notes saved, loaded and saved again give the same bytes, whatever the first block held.
TEST(RtfWriter, SavingAgainGivesTheSameBytes)
{
    const char* const blocks[] = {
        "{\\rtf1 a\\b \\'01}",                             // a control character in a run of its own
        "{\\rtf1\\ls1 }",                                  // an empty bulleted last paragraph
        "{\\rtf1\\ls1 a\\par\\ls1 }",                      // the same after a bulleted paragraph
        "{\\rtf1 a\\par\\ls1 }",                           // ... and after a plain one
        "{\\rtf1\\ls1 a\\par }",                           // a bulleted paragraph and its mark
        "{\\rtf1 \\b\\'01\\'02\\par x}",                   // a paragraph of control characters only
        "{\\rtf1 a\\'0ab\\'0dc}",                          // line ends as characters
        "{\\rtf1 a\\u8233?b\\u8232?c}",                    // paragraph and line separators as characters
        "{\\rtf1 a\\u-1072?b\\u-1071?c}",                  // the text document's frame markers
        "{\\rtf1 \\ls1\\b\\'01\\par\\ls0 x}",              // a bullet of control characters only
        "{\\fonttbl\xff\tp}",                              // a tab in a font name (found by fuzzing)
        "{\\rtf1{\\fonttbl{\\f0 A\\'81\\u8212?;}}\\f0 x}", // font names with characters by number
    };
    for (const char* block : blocks) {
        SCOPED_TRACE(block);
        QTextDocument first;
        CRtfReader(&first).Read(block);
        const QByteArray written = CRtfWriter().Write(first);
        QTextDocument second;
        EXPECT_TRUE(CRtfReader(&second).Read(written));
        EXPECT_EQ(CRtfWriter().Write(second).toStdString(), written.toStdString());
        EXPECT_EQ(Describe(second).join('\n').toStdString(), Describe(first).join('\n').toStdString());
    }
}
