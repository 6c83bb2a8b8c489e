/*
 * Turns the two dwell lists of a run into text and into a binary file of sample intervals.
 * BuildPatchRecord interleaves the lists into one alternating record, from which FormatRecordText
 * makes text and BuildOpenings makes the intervals. PatchVantrellRefusal must accept those
 * intervals before WritePatchVantrell narrows them to 32 bits, and FlickerMessage reports what the
 * rounding to samples dropped. FormatOpenShutTimes works from the two lists directly.
 */
#include "models/patch/PatchExports.h"

#include "models/patch/PatchEditValue.h"
#include "platform/Archive.h"
#include "platform/CFormat.h"
#include "scope/VantrellExport.h"

#include <QIODevice>
#include <cmath>
#include <limits>

namespace {

constexpr std::uint16_t kPatchFormatCode = 39;
constexpr int kPatchChannelSlots = 128;
constexpr int kPatchEmptyEvents = 998;
// The file's sample positions are 32-bit; the header adds 10 samples to the run's length.
constexpr double kPatchMaxSample = double(std::numeric_limits<std::int32_t>::max()) - 10.0;

// The value is a 32-bit integer whatever literal the caller passes, which fixes the width of each
// field in the file.
void WritePatchInts(CArchive& ar, int count, std::int32_t value)
{
    for (int i = 0; i < count; ++i)
        ar << value;
}

// Kept in 64 bits so that a run too long for the file still has true positions when
// PatchVantrellRefusal tests them.
std::int64_t NearestSample(double position)
{
    return std::llround(position);
}

// The header of an event record up to its openings count.
void WriteEventHead(CArchive& ar, const QString& name)
{
    ar << std::uint8_t(0) << std::int32_t(1) << std::int32_t(-1) << QString() << name << std::int32_t(1);
    WritePatchInts(ar, 4, 0);
    ar << 0.1;
}

} // namespace

PatchRecord BuildPatchRecord(std::span<const double> open, std::span<const double> closed, bool firstOpen)
{
    PatchRecord record;
    record.firstOpen = firstOpen;
    const std::span<const double> first = firstOpen ? open : closed;
    const std::span<const double> second = firstOpen ? closed : open;
    record.durations.reserve(first.size() + second.size());
    // A level is known only by its index being even or odd, so the loop stops once the second list
    // runs out: two dwells of the first level in a row would shift the levels after them. With
    // first {a, b} and second {c} the record is a, c, b.
    for (std::size_t i = 0; i < first.size(); ++i) {
        record.durations.push_back(first[i]);
        if (i >= second.size())
            break;
        record.durations.push_back(second[i]);
    }
    return record;
}

QString FormatOpenShutTimes(std::span<const double> open, std::span<const double> closed)
{
    QString text = QStringLiteral("Closed duration (ms)\tOpen duration (ms)\r\n");
    // Every dwell is copied: a run that began open has one opening more than shut times.
    const std::size_t lines = std::max(open.size(), closed.size());
    // The closed time comes first on the line whichever level the run began with. Open {1.5, 2}
    // and closed {0.5} give a line with 0.5 and 1.5, then one with an empty first column and 2.
    for (std::size_t i = 0; i < lines; ++i) {
        text += i < closed.size() ? FormatC("%lf\t", closed[i]) : QStringLiteral("\t");
        if (i < open.size())
            text += FormatC("%lf", open[i]);
        text += QStringLiteral("\r\n");
    }
    return text;
}

QString FormatRecordText(const PatchRecord& record)
{
    QString text;
    for (std::size_t i = 0; i < record.durations.size(); ++i)
        text += FormatC(record.IsOpen(i) ? "1\t%lf\n" : "0\t%lf\n", record.durations[i]);
    return text;
}

// Walks the record along a running position in samples and rounds both ends of each opening. With
// 0.01 ms per sample, an opening of 1 ms, a shut time of 0.003 ms and an opening of 0.5 ms end at
// 100, 100.3 and 150.3; the second opening starts on sample 100, where the first ended, so they
// become one interval from 0 to 150 and one off-flicker is counted.
PatchOpenings BuildOpenings(const PatchRecord& record, double sampleInterval)
{
    PatchOpenings result;
    if (!(sampleInterval > 0.0))
        return result;
    double p = 0.0;
    for (std::size_t i = 0; i < record.durations.size(); ++i) {
        const std::int64_t s = NearestSample(p);
        // The sum stays unrounded, so rounding errors do not pile up over thousands of dwells.
        p += record.durations[i] / sampleInterval;
        if (!record.IsOpen(i))
            continue;
        const std::int64_t e = NearestSample(p);
        // Tested before the zero-length case: an opening that touches the last interval counts as
        // an off-flicker even if it is itself too short to cover a sample.
        if (!result.intervals.empty() && result.intervals.back().second == s) {
            ++result.offFlickers;
            result.intervals.back().second = e;
        } else if (s == e) {
            ++result.onFlickers;
        } else {
            result.intervals.emplace_back(s, e);
        }
    }
    return result;
}

QString PatchVantrellRefusal(const PatchOpenings& openings, double elapsed, double sampleInterval)
{
    if (openings.intervals.empty())
        return QStringLiteral("There are no openings to save in Vantrell format.");
    // The interval is tested before it divides, and the negated comparison also refuses NaN. The
    // limit is 2147483637, so the 10 samples added in the header just reach the largest 32-bit
    // value.
    if (!(sampleInterval > 0.0) || !(elapsed / sampleInterval <= kPatchMaxSample) ||
        double(openings.intervals.back().second) > kPatchMaxSample)
        return QStringLiteral("The run is too long to be saved in Vantrell format at this sample rate.\r\n"
                              "Lower the sample rate or the number of openings.");
    return {};
}

// The order and width of the writes are the file format; 1.0 and 1.0f, for instance, are fields of
// different size. The whole file is built in the archive's memory first and goes to the device in
// one write, whose byte count decides the result.
bool WritePatchVantrell(QIODevice& out, const PatchOpenings& openings, double elapsed, double sampleInterval,
                        const QDate& date)
{
    CArchive ar;
    ar << kPatchFormatCode << sampleInterval << std::int32_t(1);
    ar << std::uint16_t(2) << std::int32_t(0) << std::int32_t(Nint(elapsed / sampleInterval) + 10);
    ar << QStringLiteral("start FltTail") << QString();
    ar << VantrellDateLine(date) +
              QStringLiteral(": File: Saved from Axonetta\r\nPatch model channel conductance\r\n\r\n");
    ar << std::int32_t(1) << std::int32_t(1);
    WritePatchInts(ar, 4, 0);
    ar << 0.0 << elapsed << std::int32_t(0);
    for (int k = 0; k < kPatchChannelSlots; ++k) {
        ar << std::int32_t(k == 0 ? 1 : 0) << 1.0 << 0.0 << std::int32_t(k);
        ar << QString() << QString() << QString() << std::int32_t(0) << std::int32_t(1);
    }
    WritePatchInts(ar, 13, 1);
    ar << 1.0f;
    WritePatchInts(ar, 2, 0);
    ar << std::uint8_t(0);
    WritePatchInts(ar, 128, 0);
    ar << std::uint8_t(0);
    WriteEventHead(ar, QStringLiteral("Conductance"));
    ar << std::int32_t(openings.intervals.size());
    for (const auto& [start, end] : openings.intervals) {
        // The end goes before the start, the reverse of the pair's order.
        ar << std::int32_t(0) << std::int32_t(end) << std::int32_t(start);
        ar << 1.0f << 1.0f << 1.0f << QString() << std::int32_t(0);
    }
    WritePatchInts(ar, 2, 0);
    for (int e = 0; e < kPatchEmptyEvents; ++e) {
        WriteEventHead(ar, QString());
        // Three zeros stand for an openings count of zero and the two integers that close a
        // record, matching the layout of the Conductance record above.
        WritePatchInts(ar, 3, 0);
    }
    WritePatchInts(ar, 4, 0);
    ar << QStringLiteral("guard string");
    return out.write(ar.Buffer()) == ar.Buffer().size();
}

QString FlickerMessage(const PatchOpenings& openings)
{
    return FormatC("There were %d off-flickers and %d on-flickers that have been ignored.\r\nIf this number is too "
                   "high, increase the sample rate (Options: Speed).",
                   openings.offFlickers, openings.onFlickers);
}
