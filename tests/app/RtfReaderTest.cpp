/*
 * Feeds RTF blocks to the reader and compares the resulting document, as plain text or as
 * described lines, with what is expected. The blocks go from well-formed ones to cut, broken and
 * randomly damaged ones, for which the read must end and keep what came before the fault. Read's
 * result tells a complete block from an incomplete one, and EndedInsideGroup, asked of the same
 * reader afterwards, tells whether a group was left open. Further tests cover the undo history and
 * the time that long lists take.
 */
#include "RtfFixtures.h"

#include "app/RtfFormat.h"
#include "app/RtfReader.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <ctime>
#include <gtest/gtest.h>
#include <random>

namespace {
// The document lives only for this call and the caller gets its description. ok may be null when
// the result of the read is of no interest.
QStringList ReadDescribed(const QByteArray& rtf, bool* ok = nullptr)
{
    QTextDocument doc;
    const bool result = CRtfReader(&doc).Read(rtf);
    if (ok)
        *ok = result;
    return Describe(doc);
}

QString ReadText(const QByteArray& rtf, bool* ok = nullptr)
{
    QTextDocument doc;
    const bool result = CRtfReader(&doc).Read(rtf);
    if (ok)
        *ok = result;
    return doc.toPlainText();
}
} // namespace

TEST(RtfReader, ReadsWhatARichEditControlWrites)
{
    bool ok = false;
    const QStringList got = ReadDescribed(kRichEditRtf, &ok);
    EXPECT_TRUE(ok);
    const QStringList expected = {
        "para 'Plain bold italic under' left li=0 fi=0 ri=0 tabs=",
        "  run 'Plain ' Arial h=200 up=0 auto",
        "  run 'bold' Arial h=200 up=0 b auto",
        "  run ' ' Arial h=200 up=0 auto",
        "  run 'italic' Arial h=200 up=0 i auto",
        "  run ' ' Arial h=200 up=0 auto",
        "  run 'under' Arial h=200 up=0 u auto",
        "para 'red H2O x2 Times' left li=0 fi=0 ri=0 tabs=",
        "  run 'red' Arial h=200 up=0 #ff0000",
        "  run ' H' Arial h=200 up=0 auto",
        "  run '2' Arial h=130 up=-40 auto",
        "  run 'O x' Arial h=200 up=0 auto",
        "  run '2' Arial h=130 up=100 auto",
        "  run ' ' Arial h=200 up=0 auto",
        "  run 'Times' Times New Roman h=280 up=0 auto",
        "para 'first bullet' left li=720 fi=-360 ri=0 tabs= bullet",
        "  run 'first bullet' Arial h=200 up=0 auto",
        "para 'second bullet' left li=720 fi=-360 ri=0 tabs= bullet",
        "  run 'second bullet' Arial h=200 up=0 auto",
        QString::fromUtf8("para 'centred caf\u00e9 \u20ac' centre li=0 fi=0 ri=0 tabs="),
        QString::fromUtf8("  run 'centred caf\u00e9 \u20ac' Arial h=200 up=0 auto"),
        "para 'right' right li=0 fi=0 ri=0 tabs=",
        "  run 'right' Arial h=200 up=0 auto",
        "para '\ttabbed\ttwice' left li=1440 fi=0 ri=360 tabs=2880,4320",
        "  run '\ttabbed\ttwice' Arial h=200 up=0 auto",
        "para 'after picture' left li=0 fi=0 ri=0 tabs=",
        "  run 'after picture' Arial h=200 up=0 auto",
    };
    EXPECT_EQ(got.join('\n').toStdString(), expected.join('\n').toStdString());
}

TEST(RtfReader, ReadsHandWrittenRtfWithGroupsAndColours)
{
    const QByteArray rtf =
        "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\froman Times New Roman;}\\f1\\fswiss Verdana;}"
        "{\\colortbl;\\red0\\green128\\blue0;}"
        "{\\stylesheet{\\s0 Normal;}}{\\info{\\title Secret}}"
        "\\fs24 Default {\\b\\i both} {\\cf1 green}\\line next\\~line {\\*\\unknown hidden} \\{x\\}\\\\"
        "\\par\\pard\\plain\\f0\\fs18\\ul\\super up\\nosupersub  \\uc2\\u20013\\'3f\\'3fend}";
    const QStringList expected = {
        QString::fromUtf8("para 'Default both green\u2028next\u00a0line  {x}\\' left li=0 fi=0 ri=0 tabs="),
        "  run 'Default ' Verdana h=240 up=0 auto",
        "  run 'both' Verdana h=240 up=0 b i auto",
        "  run ' ' Verdana h=240 up=0 auto",
        "  run 'green' Verdana h=240 up=0 #008000",
        QString::fromUtf8("  run '\u2028next\u00a0line  {x}\\' Verdana h=240 up=0 auto"),
        QString::fromUtf8("para 'up \u4e2dend' left li=0 fi=0 ri=0 tabs="),
        "  run 'up' Times New Roman h=180 up=90 u auto",
        QString::fromUtf8("  run ' \u4e2dend' Times New Roman h=180 up=0 u auto"),
    };
    bool ok = false;
    EXPECT_EQ(ReadDescribed(rtf, &ok).join('\n').toStdString(), expected.join('\n').toStdString());
    EXPECT_TRUE(ok);
}

// A block cut short or broken keeps what was read before the fault, and the read ends.
TEST(RtfReader, MalformedBlocksKeepWhatWasRead)
{
    struct Case {
        const char* rtf;
        const char* text;
        bool complete;
    };
    // A hundred thousand nested groups would exhaust the stack of a reader that called itself for
    // each one. The text inside is dropped, reading goes on after the groups, and the block counts
    // as incomplete.
    const std::string deep = "{\\rtf1 " + std::string(100000, '{') + "x" + std::string(100000, '}') + " after}";
    const Case cases[] = {
        {"{\\rtf1\\ansi Hello \\b world", "Hello world", false},
        {"{\\rtf1 a\\'4", "a", false},
        {"{\\rtf1 a\\'zz}", "azz", false},
        {"{\\rtf1 text\\", "text", false},
        {"{\\rtf1 cut \\u83", "cut ", false},
        {"{\\rtf1 \\bin999999 abc}", "", false},
        {"{\\rtf1 \\averyveryveryveryveryveryverylongcontrolword z}", "z", false},
        {deep.c_str(), " after", false},
        {"{\\rtf1 a}}}}} more", "a", true},
        {"{\\rtf1 \\u x\\u0 y\\u-1?}", "xy\xef\xbf\xbf", true},
        {"{\\rtf1 \\f99\\cf99\\fs-5\\fs99999999999999999 big}", "big", true},
        {"{\\rtf1 \\uc2147483647\\u65 XYZZYXWVUTSR}", "ASR", true},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected result, so the check passes only if the read has
        // set it.
        bool ok = !c.complete;
        EXPECT_EQ(ReadText(c.rtf, &ok).toStdString(), c.text) << c.rtf;
        EXPECT_EQ(ok, c.complete) << c.rtf;
    }
    // Clamped values still make a sensible format.
    QTextDocument doc;
    // Colour parts are held to 0 to 255, so 300 becomes 255 and -5 becomes 0; the height stops at
    // 32760 twips.
    CRtfReader(&doc).Read("{\\rtf1{\\colortbl;\\red300\\green-5\\blue0;}\\cf1\\fs99999999999 c}");
    const QTextCharFormat f = doc.begin().begin().fragment().charFormat();
    EXPECT_EQ(f.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(RtfFormat::CharHeight(f), 32760);
}

// A block cut short is told from a whole one, also where a cut and a damaged block both
// read as incomplete: only a group left open counts as cut.
TEST(RtfReader, ABlockCutInsideItsGroupIsToldFromAWholeOne)
{
    const struct {
        const char* rtf;
        bool cut;
    } cases[] = {
        {"{\\rtf1 a}", false},
        {"{\\rtf1 a}\r\n", false},
        {"{\\rtf1 a}}}}} more", false},
        {"{\\rtf1 a\\'zz}", false}, // damaged, not cut
        {"Just text", false},
        {"", false},
        {"{\\rtf1 a", true},
        {"{\\rtf1 {\\b a}", true},
        {"{\\rtf1 a\\}", true}, // an escaped brace closes nothing
        {"{\\rtf1 a\\'7", true},
        {"{\\rtf1 \\bin3 }}}", true}, // binary bytes close nothing
        {"{\\rtf1 \\par", true},
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        CRtfReader reader(&doc);
        reader.Read(c.rtf);
        EXPECT_EQ(reader.EndedInsideGroup(), c.cut) << c.rtf;
    }
    // Every prefix of a real block short of its closing brace is cut; the whole is not.
    const QByteArray full(kRichEditRtf);
    // A prefix of n bytes ends at index n - 1, so it contains the closing brace only from n =
    // closing + 1 on. The count starts at 1 because an empty block has opened no group.
    const qsizetype closing = full.lastIndexOf('}');
    QTextDocument doc;
    for (qsizetype n = 1; n <= full.size(); ++n) {
        CRtfReader reader(&doc);
        reader.Read(full.left(n));
        EXPECT_EQ(reader.EndedInsideGroup(), n <= closing) << n;
    }
}

TEST(RtfReader, TextThatIsNotRtfIsReadAsText)
{
    // Starts true so that the false result is seen to be set: the text is kept, but it does not
    // count as a complete RTF block.
    bool ok = true;
    EXPECT_EQ(ReadText("Just text\r\nsecond line", &ok).toStdString(), "Just text\nsecond line");
    EXPECT_FALSE(ok);
}

// Every prefix of a good block reads to a prefix of the whole text.
TEST(RtfReader, EveryTruncationReadsAPrefix)
{
    const QByteArray full(kRichEditRtf);
    const QString whole = ReadText(full);
    for (qsizetype n = 0; n < full.size(); ++n) {
        const QString part = ReadText(full.left(n));
        EXPECT_TRUE(whole.startsWith(part)) << n << ": " << part.toStdString();
    }
}

TEST(RtfReader, RandomDamageNeverCrashesOrHangs)
{
    const QByteArray full(kRichEditRtf);
    // The fixed seed gives the same damage on each run, so a failing round can be repeated.
    // Nothing is compared; the test passes if all reads come back.
    std::mt19937 rng(12345);
    // Mostly characters that mean something in RTF, with two bytes above ASCII. The -1 where it is
    // used leaves out the terminating zero.
    const char alphabet[] = "{}\\'*0123456789-abfu ;\x80\xff";
    for (int round = 0; round < 2000; ++round) {
        QByteArray damaged = full;
        const int edits = 1 + int(rng() % 8);
        for (int e = 0; e < edits; ++e) {
            // The size cannot reach zero here: eight edits remove at most 40 bytes of a much
            // longer block.
            const qsizetype at = qsizetype(rng() % quint32(damaged.size()));
            switch (rng() % 3) {
            case 0:
                damaged[at] = alphabet[rng() % (sizeof alphabet - 1)];
                break;
            case 1:
                damaged.remove(at, 1 + qsizetype(rng() % 5));
                break;
            default:
                damaged.insert(at, alphabet[rng() % (sizeof alphabet - 1)]);
                break;
            }
        }
        QTextDocument doc;
        CRtfReader(&doc).Read(damaged);
    }
}

TEST(RtfReader, ReadingClearsTheUndoHistory)
{
    QTextDocument doc;
    // Typing first gives the document an undo step; without one, the check after the read would
    // prove nothing.
    QTextCursor(&doc).insertText(QStringLiteral("typed"));
    ASSERT_TRUE(doc.isUndoAvailable());
    CRtfReader(&doc).Read("{\\rtf1 new}");
    EXPECT_FALSE(doc.isUndoAvailable());
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("new"));
}

// Bullets read in time linear in their number: a long bulleted list reads about as fast
// as as many plain paragraphs (one list grown a paragraph at a time made this seven times
// slower at 12,000 paragraphs, seventy times at 32,000).
TEST(RtfReader, ALongBulletedListReadsAsFastAsPlainParagraphs)
{
    constexpr int kParagraphs = 12000;
    const auto notes = [](bool bullets) {
        QByteArray rtf = "{\\rtf1 ";
        // The two blocks differ only in \ls1, which by itself makes a paragraph a bullet, so a
        // difference in time comes from the lists.
        for (int i = 0; i < kParagraphs; ++i)
            rtf += bullets ? "\\pard\\ls1 x\\par\r\n" : "\\pard x\\par\r\n";
        return rtf + "}";
    };
    // Processor time of this thread, so that other work on the machine counts less.
    const auto readTime = [](QTextDocument& doc, const QByteArray& rtf) {
        timespec start{}, end{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        EXPECT_TRUE(CRtfReader(&doc).Read(rtf));
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
        return double(end.tv_sec - start.tv_sec) + 1e-9 * double(end.tv_nsec - start.tv_nsec);
    };
    const QByteArray plain = notes(false);
    const QByteArray bulleted = notes(true);
    QTextDocument doc;
    double plainTime = 0, bulletTime = 0;
    // A second try keeps one slow moment of a busy machine from deciding.
    for (int attempt = 0; attempt < 2; ++attempt) {
        plainTime = readTime(doc, plain);
        bulletTime = readTime(doc, bulleted);
        // A good attempt ends the loop; otherwise the figures of the second one are judged below.
        if (bulletTime < 3 * plainTime)
            break;
    }
    EXPECT_LT(bulletTime, 3 * plainTime) << "plain " << plainTime << " s, bulleted " << bulletTime << " s";
    // The document still holds the bulleted block, which was read last. Speed must not be gained
    // by dropping paragraphs or bullets, so each one has to belong to a list.
    ASSERT_EQ(doc.blockCount(), kParagraphs);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        ASSERT_TRUE(block.textList()) << block.blockNumber();
}
