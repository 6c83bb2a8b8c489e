#include "scope/TracesText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

// Pieces large enough that the writes, not the calls, cost.
constexpr qsizetype kPieceBytes = 1 << 20;

int RoundToRow(double v)
{
    return int(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

// "00" to "99".
constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[size_t(2 * i)] = char('0' + i / 10);
        pairs[size_t(2 * i + 1)] = char('0' + i % 10);
    }
    return pairs;
}();

char* WritePair(char* out, unsigned v)
{
    std::memcpy(out, &kDigitPairs[2 * v], 2);
    return out + 2;
}

char* WriteUnsigned(char* out, std::uint64_t v)
{
    char digits[20];
    char* start = std::end(digits);
    do {
        *--start = char('0' + v % 10);
        v /= 10;
    } while (v);
    const size_t n = size_t(std::end(digits) - start);
    std::memcpy(out, start, n);
    return out + n;
}

} // namespace

char* WriteFixed(char* out, double v)
{
    // Below 2^40 millionths the scaled value is within 2^-13 of the exact product, so
    // unless it lies almost half-way its nearest integer is the exact product's nearest,
    // which is what "%f" prints. Everything else (ties, huge values, NaN and infinities)
    // goes the long way.
    const double scaled = std::fabs(v) * 1e6;
    const double rounded = std::nearbyint(scaled);
    if (!(scaled < 0x1p40) || std::fabs(scaled - rounded) > 0.499) {
        const auto result = std::to_chars(out, out + kLongestFixed, v, std::chars_format::fixed, 6);
        return result.ptr;
    }
    if (std::signbit(v))
        *out++ = '-';
    const auto millionths = std::uint64_t(rounded);
    out = WriteUnsigned(out, millionths / 1000000);
    *out++ = '.';
    const auto fraction = unsigned(millionths % 1000000);
    out = WritePair(out, fraction / 10000);
    out = WritePair(out, fraction / 100 % 100);
    return WritePair(out, fraction % 100);
}

namespace {

// Rows of sweep s: the length of the first included trace's sweep, at most the window's last row + 1.
int RowEnd(const CTracesText& text, int sweep)
{
    if (text.traces.empty() || sweep >= text.traces.front()->GetSweepCount())
        return 0;
    return std::min(int(text.traces.front()->GetSweep(sweep).size()), TextLastRow(text) + 1);
}

} // namespace

int TextFirstRow(const CTracesText& text)
{
    return text.step > 0 ? std::max(0, RoundToRow(text.windowStart / text.step)) : 0;
}

int TextLastRow(const CTracesText& text)
{
    return text.step > 0 ? RoundToRow(text.windowEnd / text.step) : -1;
}

bool HasTextRows(const CTracesText& text)
{
    for (int s = 0; s < text.sweepCount; ++s)
        if (RowEnd(text, s) > TextFirstRow(text))
            return true;
    return false;
}

bool WriteTracesText(const CTracesText& text, const std::function<bool(const QByteArray&)>& sink)
{
    // Each row is made in a buffer that holds the longest one, then taken in one piece.
    std::vector<char> row((text.traces.size() + 1) * (kLongestFixed + 1) + 1);
    QByteArray piece;
    piece.reserve(kPieceBytes + qsizetype(row.size()));
    auto flushIfFull = [&](bool force) {
        if (piece.size() < kPieceBytes && !force)
            return true;
        const bool ok = piece.isEmpty() || sink(piece);
        piece.resize(0);
        return ok;
    };
    for (const QString& heading : text.headings)
        piece += heading.toUtf8() + '\t';
    piece += '\n';
    const int first = TextFirstRow(text);
    for (int s = 0; s < text.sweepCount; ++s) {
        if (text.sweepCount > 1)
            piece += "Sweep: " + QByteArray::number(s + 1) + '\n';
        const int end = RowEnd(text, s);
        for (int k = first; k < end; ++k) {
            char* p = WriteFixed(row.data(), text.windowStart + (k - first) * text.step);
            *p++ = '\t';
            for (const CDatTrace* trace : text.traces) {
                if (s < trace->GetSweepCount()) {
                    const CDatTrace::Sweep& sweep = trace->GetSweep(s);
                    if (size_t(k) < sweep.size())
                        p = WriteFixed(p, double(sweep[size_t(k)]));
                } else {
                    p = WriteFixed(p, 0.0);
                }
                *p++ = '\t';
            }
            *p++ = '\n';
            piece.append(row.data(), p - row.data());
            if (!flushIfFull(false))
                return false;
        }
    }
    return flushIfFull(true);
}
