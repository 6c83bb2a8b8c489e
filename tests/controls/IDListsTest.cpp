// Number, ID and letter lists typed by users.
#include "controls/IDLists.h"

#include "platform/ScriptedUi.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// Checks how lists typed as text, such as "1-5 7 10-12", become vectors of ints, which messages
// appear on the way, and that a formatted list parses back to the same IDs. Where a message may
// appear, a ScriptedUi is created first, given its answers, and asked afterwards what was shown.
// ParseNumberList keeps the numbers as typed and in their order, while ParseIDList sorts them,
// drops repeats and lowers each by one, so a typed 1 becomes ID 0. FormatIDList goes the other way
// and adds the one back.
const QString kRangeMessage = QStringLiteral("The list contained out-of-range data which was removed.");

// values is what the output must hold even when result is 0: "0-3 99-102" with rangeIsError set
// fails, yet still delivers 1, 2, 3, 99 and 100.
struct ListCase {
    const char* text;
    int lowest, highest;
    bool rangeIsError;
    int result;
    std::vector<int> values;
    const char* message; // the last message shown, or ""
    int shown;           // how many message boxes
};

TEST(ParseNumberList, Cases)
{
    const char* range = "The list contained out-of-range data which was removed.";
    const char* digits = "The list should only contain digits, spaces or hyphens; e.g. \"1-5 7 10-12\".";
    const ListCase cases[] = {
        {"1-5 7 10-12", 1, 100, false, 1, {1, 2, 3, 4, 5, 7, 10, 11, 12}, "", 0},
        {"3:5,8", 1, 100, false, 1, {3, 4, 5, 8}, "", 0},
        {"  2 -  4\t9 ", 1, 100, false, 1, {2, 3, 4, 9}, "", 0},
        {"5-2", 1, 100, false, 1, {5, 2}, "", 0},  // reversed: the ends only, in order
        {"-3 4", 1, 100, false, 1, {3, 4}, "", 0}, // nothing before the hyphen to expand from
        {"0-3 99-102", 1, 100, false, 1, {1, 2, 3, 99, 100}, range, 1},
        {"0-3 99-102", 1, 100, true, 0, {1, 2, 3, 99, 100}, range, 1},
        {"150", 1, 100, false, 0, {}, "The list is empty.", 2}, // after the out-of-range one
        {"1-5a", 1, 100, false, 0, {}, digits, 1},
        {"", 1, 100, false, 0, {}, "The list is empty.", 1},
    };
    for (const ListCase& c : cases) {
        ScriptedUi ui;
        for (int i = 0; i < c.shown; ++i)
            ui.AnswerMessage(IDOK);
        // The 42 is stale content that must be gone in every case, failures included, so the
        // parser has to replace the vector and not append to it.
        std::vector<int> out{42};
        const int r =
            ParseNumberList(out, c.lowest, QString::fromUtf8(c.text), c.highest, false, true, true, c.rangeIsError);
        EXPECT_EQ(r, c.result) << c.text;
        EXPECT_EQ(out, c.values) << c.text;
        EXPECT_EQ(ui.LastMessage(), QString::fromUtf8(c.message)) << c.text;
    }
}

TEST(ParseNumberList, MessagesHaveTheirIcons)
{
    ScriptedUi ui;
    std::vector<int> out;
    ui.AnswerMessage(IDOK);
    ParseNumberList(out, 1, QStringLiteral("x"), 10, false, true, true, false);
    ui.AnswerMessage(IDOK); // out of range
    ui.AnswerMessage(IDOK); // and so empty
    ParseNumberList(out, 1, QStringLiteral("20"), 10, false, true, true, false);
    // ASSERT stops the test here if a message is missing, since the lines below index entries 0 to
    // 2.
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[0].Icon(), 0u);
    EXPECT_EQ(ui.messages[1].text, kRangeMessage);
    EXPECT_EQ(ui.messages[1].Icon(), UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(ui.messages[2].Icon(), UINT(MB_ICONEXCLAMATION));
}

TEST(ParseNumberList, EmptyAllowedAndSilent)
{
    ScriptedUi ui;
    std::vector<int> out;
    // With the first flag true a blank list gives 1; the table above has 0 for an empty text with
    // that flag false.
    EXPECT_EQ(ParseNumberList(out, 1, QStringLiteral(" "), 10, true, false, false, false), 1);
    EXPECT_TRUE(ui.messages.empty());
}

TEST(ParseNumberList, HugeRangeIsClampedBeforeExpansion)
{
    ScriptedUi ui;
    std::vector<int> out;
    ui.AnswerMessage(IDOK);
    // The upper end is cut to 50 before any number is stored; expanded first, two billion 4-byte
    // ints would take about 8 GB.
    EXPECT_EQ(ParseNumberList(out, 1, QStringLiteral("1-2000000000"), 50, false, false, true, false), 1);
    ASSERT_EQ(out.size(), 50u);
    EXPECT_EQ(out.front(), 1);
    EXPECT_EQ(out.back(), 50);
    EXPECT_EQ(ui.LastMessage(), kRangeMessage);
    ui.AnswerMessage(IDOK);
    // This upper end does not fit in an int at all. With the last flag true the removal counts as
    // failure, and only the size of the output is bounded here.
    EXPECT_EQ(ParseNumberList(out, 1, QStringLiteral("1-99999999999999999999"), 50, false, false, true, true), 0);
    EXPECT_LE(out.size(), 50u);
}

TEST(ParseIDList, SortsRemovesRepeatsAndLowers)
{
    ScriptedUi ui;
    std::vector<int> out;
    // Sorted and without the second 4 the text reads 1 3 4 5 7, and one less each gives 0 2 3 4 6.
    // A repeat is neither an error nor worth a message.
    EXPECT_EQ(ParseIDList(out, 1, QStringLiteral("7 3-5 4 1"), 10, false, true, true, false), 1);
    EXPECT_EQ(out, (std::vector<int>{0, 2, 3, 4, 6}));
    EXPECT_TRUE(ui.messages.empty());
}

// An empty or all out-of-range list is told once, not once per step of the parse.
TEST(ParseIDList, EmptyListIsToldOnce)
{
    for (const char* text : {"", "40"}) {
        ScriptedUi ui;
        // 40 is above the limit of 10, so its removal is told first and the emptiness it leaves
        // second.
        if (*text)
            ui.ExpectMessage(kRangeMessage);
        ui.ExpectMessage(QStringLiteral("The list is empty."));
        std::vector<int> out{1};
        EXPECT_EQ(ParseIDList(out, 1, QString::fromUtf8(text), 10, true, true, true, false), 1) << text;
        EXPECT_TRUE(out.empty());
        // With the flags false the same text gives 0, and no further message is scripted for it.
        EXPECT_EQ(ParseIDList(out, 1, QString::fromUtf8(text), 10, false, false, false, false), 0) << text;
    }
}

// Found by fuzzing: 500 copies of a range of 65,536 IDs expanded 33 million numbers before
// the repeats were removed (seconds). The ranges are merged first.
TEST(ParseIDList, ManyWideRangesCostTheirText)
{
    ScriptedUi ui;
    QString text;
    for (int i = 0; i < 500; ++i)
        text += QStringLiteral("1-65536 ");
    std::vector<int> out;
    QElapsedTimer clock;
    clock.start();
    // 70000 is above the limit and dropped without failing the call, and 3 already lies in the
    // range, so exactly the IDs 0 to 65535 remain.
    EXPECT_EQ(ParseIDList(out, 1, text + QStringLiteral("70000 3"), 65536, false, false, false, false), 1);
    EXPECT_LT(clock.elapsed(), 1000); // a few milliseconds, even sanitised
    ASSERT_EQ(out.size(), 65536u);
    EXPECT_EQ(out.front(), 0);
    EXPECT_EQ(out.back(), 65535);
}

TEST(ParseIDList, OverlappingAndTouchingRangesMerge)
{
    ScriptedUi ui;
    std::vector<int> out;
    // 2-4, 5 and 3-6 join into 2 to 6. The reversed 12-11 gives just 12 and 11, which follow on
    // from 8-10 to make 8 to 12. With 20, and one taken off each, that is the list below.
    EXPECT_EQ(ParseIDList(out, 1, QStringLiteral("8-10 2-4 5 3-6 20 12-11"), 30, false, true, true, false), 1);
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 19}));
}

TEST(FormatIDList, RunsBecomeRangesAndParseBack)
{
    struct Case {
        std::vector<int> ids;
        const char* text;
    };
    // Three or more consecutive IDs become a range, but two stay separate, as 8 and 9 do in "9 10
    // ". Each item ends with a space, the last one too.
    const Case cases[] = {
        {{}, ""},
        {{4}, "5 "},
        {{0, 1}, "1 2 "},
        {{0, 1, 2}, "1 - 3 "},
        {{0, 1, 2, 3, 6, 8, 9}, "1 - 4 7 9 10 "},
        {{2, 3, 4, 5, 6, 10, 11, 12}, "3 - 7 11 - 13 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatIDList(c.ids), QString::fromUtf8(c.text));
        // An empty list cannot make the round trip: with the first flag false, parsing it gives 0.
        if (c.ids.empty())
            continue;
        ScriptedUi ui;
        std::vector<int> back;
        EXPECT_EQ(ParseIDList(back, 1, FormatIDList(c.ids), 1000, false, true, true, true), 1);
        EXPECT_EQ(back, c.ids) << c.text;
    }
}

TEST(ValidateLetterList, Cases)
{
    struct Case {
        const char* in;
        const char* out;
        int result;
    };
    // The text is cut in place at the first character that is not a new lower-case letter. "ab1c"
    // therefore loses its valid c as well, and "Ab" loses everything.
    const Case cases[] = {
        {"", "", 1}, {"abc", "abc", 1}, {"abca", "abc", 0}, {"ab1c", "ab", 0}, {"Ab", "", 0}, {"zz", "z", 0},
    };
    for (const Case& c : cases) {
        QString text = QString::fromUtf8(c.in);
        EXPECT_EQ(ValidateLetterList(text), c.result) << c.in;
        EXPECT_EQ(text, QString::fromUtf8(c.out)) << c.in;
    }
}

} // namespace
