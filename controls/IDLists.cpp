#include "controls/IDLists.h"

#include "platform/CFormat.h"
#include "platform/Ui.h"

#include <QStringList>
#include <algorithm>
#include <limits>

namespace {

const QString kListChars = QStringLiteral("0123456789,-: \t");
const QString kSeparators = QStringLiteral("-:, \t");

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Appends the values between the last one and value, clamped to the limits so that a
// typed "1-2000000000" never expands beyond them. True when part of the range was cut.
bool ExpandRange(std::vector<int>& out, long long value, int lowest, int highest)
{
    const long long first = out.back() + 1LL;
    const long long from = std::max<long long>(first, lowest);
    const long long to = std::min<long long>(value - 1, highest);
    for (long long v = from; v <= to; ++v)
        out.push_back(int(v));
    return first < lowest || value - 1 > highest;
}

// A token beyond int is out of range whatever the limits; keep it out of range.
int ClampToken(long long v, int lowest, int highest)
{
    if (v > highest)
        return highest == std::numeric_limits<int>::max() ? highest : highest + 1;
    if (v < lowest)
        return lowest - 1;
    return int(v);
}

} // namespace

int ParseNumberList(std::vector<int>& out, int lowest, const QString& text, int highest, bool emptyAllowed,
                    bool showEmptyMessage, bool showRangeMessage, bool rangeIsError)
{
    out.clear();
    for (QChar c : text) {
        if (!kListChars.contains(c)) {
            AfxMessageBox(
                QStringLiteral("The list should only contain digits, spaces or hyphens; e.g. \"1-5 7 10-12\"."), MB_OK);
            return 0;
        }
    }
    bool outOfRange = false;
    bool rangeOpen = false;
    int pos = 0;
    const int n = int(text.size());
    while (pos < n) {
        while (pos < n && kSeparators.contains(text[pos]))
            ++pos;
        if (pos >= n)
            break;
        const int start = pos;
        while (pos < n && IsDigit(text[pos]))
            ++pos;
        // Digits only here, so the value is non-negative; saturate very long tokens.
        long long value = 0;
        for (int i = start; i < pos; ++i)
            value = std::min<long long>(value * 10 + text[i].digitValue(), 1LL << 40);
        if (rangeOpen && !out.empty() && value > out.back() + 1LL)
            outOfRange |= ExpandRange(out, value, lowest, highest);
        rangeOpen = false;
        const int stored = ClampToken(value, lowest, highest);
        outOfRange |= stored != value;
        out.push_back(stored);
        int next = pos;
        while (next < n && !IsDigit(text[next]))
            ++next;
        for (int i = next - 1; i >= pos; --i) {
            if (text[i] == QLatin1Char('-') || text[i] == QLatin1Char(':'))
                rangeOpen = true;
        }
    }
    const auto bad = [lowest, highest](int v) { return v < lowest || v > highest; };
    outOfRange |= std::any_of(out.begin(), out.end(), bad);
    if (outOfRange) {
        out.erase(std::remove_if(out.begin(), out.end(), bad), out.end());
        if (showRangeMessage)
            AfxMessageBox(QStringLiteral("The list contained out-of-range data which was removed."),
                          MB_OK | MB_ICONEXCLAMATION);
        if (rangeIsError)
            return 0;
    }
    if (out.empty()) {
        if (showEmptyMessage)
            AfxMessageBox(QStringLiteral("The list is empty."), MB_OK | MB_ICONEXCLAMATION);
        return emptyAllowed ? 1 : 0;
    }
    return 1;
}

int ParseSortedNumberList(std::vector<int>& out, int lowest, const QString& text, int highest, bool emptyAllowed,
                          bool showEmptyMessage, bool showRangeMessage, bool rangeIsError)
{
    if (!ParseNumberList(out, lowest, text, highest, emptyAllowed, showEmptyMessage, showRangeMessage, rangeIsError))
        return 0;
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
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
