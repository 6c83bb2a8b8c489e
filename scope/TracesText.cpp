#include "scope/TracesText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr qsizetype kPieceBytes = 1 << 16;

int RoundToRow(double v)
{
    return int(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

// "%f" of a double: six decimals, a point for the decimal sign.
void AppendFixed(QByteArray& out, double v)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
    out.append(buffer, result.ptr - buffer);
}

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
    QByteArray piece;
    piece.reserve(kPieceBytes + 4096);
    auto flushIfFull = [&](bool force) {
        if (piece.size() < kPieceBytes && !force)
            return true;
        const bool ok = piece.isEmpty() || sink(piece);
        piece.clear();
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
            AppendFixed(piece, text.windowStart + (k - first) * text.step);
            piece += '\t';
            for (const CDatTrace* trace : text.traces) {
                if (s >= trace->GetSweepCount()) {
                    piece += "0.000000\t";
                    continue;
                }
                const CDatTrace::Sweep& sweep = trace->GetSweep(s);
                if (size_t(k) < sweep.size())
                    AppendFixed(piece, double(sweep[size_t(k)]));
                piece += '\t';
            }
            piece += '\n';
            if (!flushIfFull(false))
                return false;
        }
    }
    return flushIfFull(true);
}
