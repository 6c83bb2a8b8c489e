/*
 * Serialises traces or event marks into one binary layout of header, samples and tail. Header and
 * tail are built in a CArchive buffer, while samples go straight from the traces' arrays to the
 * device, so the header must be flushed before the first sweep is written. WriteVantrell relies on
 * the checks of VantrellRefusal and does not repeat them. Both writers end with WriteTail, which
 * pads its channel and event tables with blank records.
 */
#include "scope/VantrellExport.h"

#include "platform/Archive.h"

#include <QIODevice>
#include <QLocale>
#include <QtEndian>
#include <algorithm>
#include <limits>

namespace {

constexpr std::uint16_t kFormatCode = 39;
constexpr int kChannelSlots = 128;
constexpr int kEventRecords = 999;

// The samples go out as they lie in memory.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "sample arrays are written raw, little-endian");

// Total samples of a channel over its sweeps.
qint64 ChannelSamples(const CVantrellChannel& channel)
{
    qint64 total = 0;
    for (const CDatTrace::Sweep& sweep : *channel.sweeps)
        total += qint64(sweep.size());
    return total;
}

bool Flush(QIODevice& out, CArchive& ar)
{
    // A short write counts as a failure. Replacing the archive empties its buffer, so that the
    // next flush does not write the same bytes again.
    const bool ok = out.write(ar.Buffer()) == ar.Buffer().size();
    ar = CArchive();
    return ok;
}

void WriteInts(CArchive& ar, int count, std::int32_t value)
{
    for (int i = 0; i < count; ++i)
        ar << value;
}

void WriteChannelRecord(CArchive& ar, const CVantrellChannel& channel, int number)
{
    ar << std::int32_t(1) << channel.top << channel.bottom << std::int32_t(number);
    ar << channel.name << QString() << channel.units;
    ar << std::int32_t(channel.colour) << std::int32_t(1);
}

void WriteBlankChannelRecord(CArchive& ar, int number)
{
    // The same fields in the same order as WriteChannelRecord, with 0 in the leading one, so that
    // used and blank slots share one layout.
    ar << std::int32_t(0) << 1.0 << 0.0 << std::int32_t(number);
    ar << QString() << QString() << QString();
    ar << std::int32_t(0) << std::int32_t(1);
}

void WriteMark(CArchive& ar, std::int32_t at)
{
    ar << std::int32_t(0) << std::int32_t(at + 1) << at;
    ar << 1.0f << 1.0f << 1.0f << QString() << std::int32_t(0);
}

void WriteEventRecord(CArchive& ar, const CVantrellEvents& events)
{
    ar << std::uint8_t(0) << std::int32_t(1) << std::int32_t(-1) << QString() << events.name << std::int32_t(1);
    ar << std::int32_t(events.colour);
    WriteInts(ar, 3, 0);
    // The count goes before the marks, so a record's length depends on it; a default
    // CVantrellEvents gives a record with a count of 0.
    ar << events.level << std::int32_t(events.marks.size());
    for (std::int32_t at : events.marks)
        WriteMark(ar, at);
    ar << std::int32_t(0) << std::int32_t(0);
}

// The sweep boundaries, as offsets into the first channel's samples.
CVantrellEvents SweepMarks(const CVantrellRecording& rec)
{
    CVantrellEvents sweeps;
    if (rec.sweepCount <= 1)
        return sweeps;
    // Each mark is the length of the sweeps before it: three sweeps of 100 samples give 0, 100 and
    // 200. The sum fits 32 bits because VantrellRefusal turns longer recordings away.
    std::int32_t offset = 0;
    for (const CDatTrace::Sweep& sweep : *rec.channels.front().sweeps) {
        sweeps.marks.push_back(offset);
        offset += std::int32_t(sweep.size());
    }
    return sweeps;
}

// Everything after the samples: the comment, the display and channel blocks and the
// event records, padded to the format's count.
void WriteTail(CArchive& ar, const CVantrellRecording& rec, const QDate& date,
               const std::vector<CVantrellEvents>& events)
{
    const int n = int(rec.channels.size());
    ar << QStringLiteral("start FltTail") << QString() << (VantrellDateLine(date) + rec.note);
    ar << std::int32_t(1) << std::int32_t(1);
    WriteInts(ar, 4, 0);
    ar << rec.windowStart << rec.windowEnd << std::int32_t(rec.sweepCount > 1 ? 1 : 0);
    for (int c = 0; c < n; ++c)
        WriteChannelRecord(ar, rec.channels[size_t(c)], c);
    // With 3 channels, 125 blank records follow, numbered 3 to 127.
    for (int c = n; c < kChannelSlots; ++c)
        WriteBlankChannelRecord(ar, c);
    WriteInts(ar, 13, 1);
    ar << 1.0f;
    WriteInts(ar, 2, 0);
    ar << std::uint8_t(0);
    WriteInts(ar, 128, 0);
    ar << std::uint8_t(0);
    // Events past the 999th are dropped; when there are fewer, blank records make up the number.
    const size_t written = std::min(events.size(), size_t(kEventRecords));
    for (size_t e = 0; e < written; ++e)
        WriteEventRecord(ar, events[e]);
    const CVantrellEvents blank;
    for (size_t e = written; e < size_t(kEventRecords); ++e)
        WriteEventRecord(ar, blank);
    WriteInts(ar, 4, 0);
    ar << QStringLiteral("guard string");
}

} // namespace

QString VantrellRefusal(const CVantrellRecording& rec)
{
    const QString noSamples = QStringLiteral("There are no recorded samples to save in Vantrell format.");
    if (rec.channels.empty() || rec.sweepCount <= 0)
        return noSamples;
    // This must come before the comparison of sweep lengths, which dereferences the pointers and
    // indexes every channel up to the first one's sweep count.
    for (const CVantrellChannel& channel : rec.channels)
        if (!channel.sweeps || int(channel.sweeps->size()) != rec.sweepCount)
            return QStringLiteral("All traces must have the same number of sweeps for saving in Vantrell format.");
    // The header gives one sample count for every channel and the sweep markers come
    // from the first channel: the others must match it sweep by sweep.
    const std::vector<CDatTrace::Sweep>& first = *rec.channels.front().sweeps;
    for (const CVantrellChannel& channel : rec.channels)
        for (size_t s = 0; s < first.size(); ++s)
            if ((*channel.sweeps)[s].size() != first[s].size())
                return QStringLiteral("All traces must have sweeps of the same length for saving in Vantrell format.");
    // The lengths are known to agree by now, so the first channel's total stands for every
    // channel.
    const qint64 samples = ChannelSamples(rec.channels.front());
    if (samples == 0)
        return noSamples;
    // The header stores the count as a signed 32-bit integer.
    if (samples >= std::numeric_limits<std::int32_t>::max())
        return QStringLiteral("The recording is too long to be saved in Vantrell format.");
    return {};
}

QString VantrellDateLine(const QDate& date)
{
    // Day and month names in English, as the date format of the receiving program reads them.
    return QLocale::c().toString(date, QStringLiteral("dddd, MMMM dd, yyyy")) + QStringLiteral("\r\n");
}

QString VantrellComment(const QDate& date)
{
    // The note is the default of a fresh recording. WriteTail uses the recording's own, so a note
    // changed there does not show here.
    return VantrellDateLine(date) + CVantrellRecording().note;
}

bool WriteVantrell(QIODevice& out, const CVantrellRecording& rec, const QDate& date)
{
    const int n = int(rec.channels.size());
    // Taking the front needs at least one channel, and the narrowing needs a total below the
    // 32-bit limit; VantrellRefusal checks both.
    const std::int32_t samples = std::int32_t(ChannelSamples(rec.channels.front()));
    CArchive ar;
    ar << kFormatCode << rec.step << std::int32_t(n);
    for (int c = 0; c < n; ++c)
        ar << std::uint16_t(1) << samples;
    bool ok = Flush(out, ar);
    for (const CVantrellChannel& channel : rec.channels)
        for (const CDatTrace::Sweep& sweep : *channel.sweeps) {
            const auto bytes = qint64(sweep.size() * sizeof(float));
            // After a refused write ok stays false, the remaining sweeps are skipped and the
            // result is false whatever the last flush returns.
            ok = ok && out.write(reinterpret_cast<const char*>(sweep.data()), bytes) == bytes;
        }
    WriteTail(ar, rec, date, {SweepMarks(rec)});
    return Flush(out, ar) && ok;
}

bool WriteVantrellEvents(QIODevice& out, const CVantrellEventRecording& rec, const QDate& date)
{
    // One data block of no samples, whose array gives the run's first and last sample.
    CArchive ar;
    ar << kFormatCode << rec.base.step << std::int32_t(1);
    ar << std::uint16_t(2) << std::int32_t(0) << rec.samples;
    // The marks come from the caller's events, not from the sweeps as in WriteVantrell, so the
    // sweep channel must already be their first entry.
    WriteTail(ar, rec.base, date, rec.events);
    return Flush(out, ar);
}
