/*
 * Converts between typed number lists and vectors of integers, and cleans lists of letters. The
 * three parsers are layers: ParseRuns reads the text into clipped runs, ParseNumberList expands
 * them as typed, ParseSortedNumberList sorts and merges them before expanding, and ParseIDList
 * shifts that result to 0-based. FormatIDList goes the other way, and its text can be parsed
 * again.
 */
#include "controls/IDLists.h"

#include "platform/CFormat.h"
#include "platform/Ui.h"

#include <QStringList>
#include <algorithm>

namespace {

const QString kListChars = QStringLiteral("0123456789,-: \t");
const QString kSeparators = QStringLiteral("-:, \t");

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Consecutive values first ... last, both within the limits.
struct Run {
    int first;
    int last;
};

// A token beyond int is out of range whatever the limits; saturate it.
long long ReadToken(const QString& text, int start, int end)
{
    long long value = 0;
    // The cap leaves room for the next multiplication by ten in 64 bits, so a token of any length
    // cannot overflow.
    for (int i = start; i < end; ++i)
        value = std::min<long long>(value * 10 + text[i].digitValue(), 1LL << 40);
    return value;
}

// Appends the part of from ... to within the limits; true when part of it was cut.
bool AddRun(std::vector<Run>& runs, long long from, long long to, int lowest, int highest)
{
    const long long first = std::max<long long>(from, lowest);
    const long long last = std::min<long long>(to, highest);
    // With limits 1 to 10, the range 3 to 12 adds 3 to 10 and returns true; 11 to 12 adds nothing
    // and returns true.
    if (first <= last)
        runs.push_back({int(first), int(last)});
    return from < lowest || to > highest;
}

// The values of the list as runs, in the order typed, out-of-range values left out, with
// the messages and the result of ParseNumberList. A range is kept as its two ends, so a
// list of wide ranges costs its length, not the numbers it covers.
int ParseRuns(std::vector<Run>& runs, int lowest, const QString& text, int highest, bool emptyAllowed,
              bool showEmptyMessage, bool showRangeMessage, bool rangeIsError)
{
    runs.clear();
    // The whole text is checked before any number is read, so a bad character leaves runs empty.
    for (QChar c : text) {
        if (!kListChars.contains(c)) {
            AfxMessageBox(
                QStringLiteral("The list should only contain digits, spaces or hyphens; e.g. \"1-5 7 10-12\"."), MB_OK);
            return 0;
        }
    }
    bool outOfRange = false;
    bool rangeOpen = false;
    bool any = false;
    long long previous = 0; // the last value read, in range or not
    int pos = 0;
    const int n = int(text.size());
    while (pos < n) {
        // A leading hyphen is skipped here as a separator, so "-5" reads as 5 and no token is
        // negative.
        while (pos < n && kSeparators.contains(text[pos]))
            ++pos;
        if (pos >= n)
            break;
        const int start = pos;
        while (pos < n && IsDigit(text[pos]))
            ++pos;
        const long long value = ReadToken(text, start, pos);
        // Fills in only the values strictly between the two ends, as each end is added as a number
        // itself. "5-8" gives the runs 5, 6 to 7 and 8; the descending "8-5" gives just 8 and 5.
        if (rangeOpen && any && value > previous + 1)
            outOfRange |= AddRun(runs, previous + 1, value - 1, lowest, highest);
        rangeOpen = false;
        outOfRange |= AddRun(runs, value, value, lowest, highest);
        previous = value;
        any = true;
        int next = pos;
        while (next < n && !IsDigit(text[next]))
            ++next;
        // One hyphen or colon anywhere among the separators opens a range, so "1 - 5" and "1,-5"
        // both mean 1 to 5. A trailing hyphen opens a range that no value closes.
        for (int i = next - 1; i >= pos; --i) {
            if (text[i] == QLatin1Char('-') || text[i] == QLatin1Char(':'))
                rangeOpen = true;
        }
    }
    if (outOfRange) {
        if (showRangeMessage)
            AfxMessageBox(QStringLiteral("The list contained out-of-range data which was removed."),
                          MB_OK | MB_ICONEXCLAMATION);
        // The runs within the limits stay in place although the result is 0.
        if (rangeIsError)
            return 0;
    }
    if (runs.empty()) {
        if (showEmptyMessage)
            AfxMessageBox(QStringLiteral("The list is empty."), MB_OK | MB_ICONEXCLAMATION);
        return emptyAllowed ? 1 : 0;
    }
    return 1;
}

void AppendRun(std::vector<int>& out, const Run& run)
{
    // The counter is wider than int so that the loop also ends when last is the largest int.
    for (long long v = run.first; v <= run.last; ++v)
        out.push_back(int(v));
}

} // namespace

int ParseNumberList(std::vector<int>& out, int lowest, const QString& text, int highest, bool emptyAllowed,
                    bool showEmptyMessage, bool showRangeMessage, bool rangeIsError)
{
    std::vector<Run> runs;
    const int result =
        ParseRuns(runs, lowest, text, highest, emptyAllowed, showEmptyMessage, showRangeMessage, rangeIsError);
    // Filled whatever the result: after a range error out still holds the values that were within
    // the limits.
    out.clear();
    for (const Run& run : runs)
        AppendRun(out, run);
    return result;
}

int ParseSortedNumberList(std::vector<int>& out, int lowest, const QString& text, int highest, bool emptyAllowed,
                          bool showEmptyMessage, bool showRangeMessage, bool rangeIsError)
{
    std::vector<Run> runs;
    // Cleared before parsing, so out is empty whenever ParseRuns fails, unlike in ParseNumberList.
    out.clear();
    // An empty list is told once, below.
    if (!ParseRuns(runs, lowest, text, highest, true, false, showRangeMessage, rangeIsError))
        return 0;
    // Repeats go before anything is expanded: overlapping and touching runs become one.
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.first < b.first; });
    std::vector<Run> merged;
    for (const Run& run : runs) {
        // Runs 1 to 3, 4 and 5 to 7 merge into 1 to 7, because a run starting one past the last
        // end still touches it. The long long 1 avoids overflow when that end is the largest int.
        if (!merged.empty() && run.first <= merged.back().last + 1LL)
            merged.back().last = std::max(merged.back().last, run.last);
        else
            merged.push_back(run);
    }
    for (const Run& run : merged)
        AppendRun(out, run);
    if (out.empty()) {
        if (showEmptyMessage)
            AfxMessageBox(QStringLiteral("The list is empty."), MB_OK);
        return emptyAllowed ? 1 : 0;
    }
    return 1;
}

int ParseIDList(std::vector<int>& out, int lowest, const QString& text, int highest, bool emptyAllowed,
                bool showEmptyMessage, bool showRangeMessage, bool rangeIsError)
{
    const int result = ParseSortedNumberList(out, lowest, text, highest, emptyAllowed, showEmptyMessage,
                                             showRangeMessage, rangeIsError);
    // The limits were applied to the 1-based numbers, before this shift.
    for (int& v : out)
        --v;
    return result;
}

QString FormatIDList(const std::vector<int>& ids)
{
    if (ids.empty())
        return {};
    QStringList pieces;
    pieces << FormatC("%d ", ids[0] + 1);
    // Counts the steps of one since the current run began. For IDs 0, 1, 2, 3 the pieces go "1 2
    // ", then "1 - 3 " at count 2, then "1 - 4 " as the last piece is replaced. A repeat or a gap
    // resets it, and the result keeps its trailing space.
    int run = 0;
    for (size_t i = 1; i < ids.size(); ++i) {
        run = ids[i] == ids[i - 1] + 1 ? run + 1 : 0;
        const QString number = FormatC("%d ", ids[i] + 1);
        if (run <= 1) {
            pieces << number;
        } else if (run == 2) {
            pieces.removeLast();
            pieces << QStringLiteral("- ") << number;
        } else {
            pieces.last() = number;
        }
    }
    return pieces.join(QString());
}

int ValidateLetterList(QString& text)
{
    if (text.isEmpty())
        return 1;
    int end = 0;
    // Stops at the first other character and drops all after it: "abca1d" becomes "abc" and
    // returns 0.
    while (end < text.size() && text[end] >= QLatin1Char('a') && text[end] <= QLatin1Char('z'))
        ++end;
    QString cleaned;
    for (int i = 0; i < end; ++i) {
        if (!cleaned.contains(text[i]))
            cleaned += text[i];
    }
    if (cleaned == text)
        return 1;
    text = cleaned;
    return 0;
}
