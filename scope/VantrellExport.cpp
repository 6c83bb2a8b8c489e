#include "scope/VantrellExport.h"

#include "platform/Archive.h"

#include <QIODevice>
#include <QLocale>
#include <QtEndian>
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
    ar << std::int32_t(0) << 1.0 << 0.0 << std::int32_t(number);
    ar << QString() << QString() << QString();
    ar << std::int32_t(0) << std::int32_t(1);
}

// The sweep boundaries, as offsets into the first channel's samples.
void WriteSweepMarkers(CArchive& ar, const CVantrellChannel& first)
{
    ar << std::int32_t(first.sweeps->size());
    std::int32_t offset = 0;
    for (const CDatTrace::Sweep& sweep : *first.sweeps) {
        ar << std::int32_t(0) << std::int32_t(offset + 1) << offset;
        ar << 1.0f << 1.0f << 1.0f << QString() << std::int32_t(0);
        offset += std::int32_t(sweep.size());
    }
}

void WriteEventRecord(CArchive& ar, const CVantrellRecording& rec, int index)
{
    ar << std::uint8_t(0) << std::int32_t(1) << std::int32_t(-1) << QString() << QString() << std::int32_t(1);
    WriteInts(ar, 4, 0);
    ar << 0.1;
    if (index == 0 && rec.sweepCount > 1)
        WriteSweepMarkers(ar, rec.channels.front());
    else
        ar << std::int32_t(0);
    ar << std::int32_t(0) << std::int32_t(0);
}

} // namespace

QString VantrellRefusal(const CVantrellRecording& rec)
{
    const QString noSamples = QStringLiteral("There are no recorded samples to save in Vantrell format.");
    if (rec.channels.empty() || rec.sweepCount <= 0)
        return noSamples;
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
    const qint64 samples = ChannelSamples(rec.channels.front());
    if (samples == 0)
        return noSamples;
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
    return VantrellDateLine(date) + QStringLiteral(": File: from Axonetta\r\n\r\n");
}

bool WriteVantrell(QIODevice& out, const CVantrellRecording& rec, const QDate& date)
{
    const int n = int(rec.channels.size());
    const std::int32_t samples = std::int32_t(ChannelSamples(rec.channels.front()));
    CArchive ar;
    ar << kFormatCode << rec.step << std::int32_t(n);
    for (int c = 0; c < n; ++c)
        ar << std::uint16_t(1) << samples;
    bool ok = Flush(out, ar);
    for (const CVantrellChannel& channel : rec.channels)
        for (const CDatTrace::Sweep& sweep : *channel.sweeps) {
            const auto bytes = qint64(sweep.size() * sizeof(float));
            ok = ok && out.write(reinterpret_cast<const char*>(sweep.data()), bytes) == bytes;
        }
    ar << QStringLiteral("start FltTail") << QString() << VantrellComment(date);
    ar << std::int32_t(1) << std::int32_t(1);
    WriteInts(ar, 4, 0);
    ar << rec.windowStart << rec.windowEnd << std::int32_t(rec.sweepCount > 1 ? 1 : 0);
    for (int c = 0; c < n; ++c)
        WriteChannelRecord(ar, rec.channels[size_t(c)], c);
    for (int c = n; c < kChannelSlots; ++c)
        WriteBlankChannelRecord(ar, c);
    WriteInts(ar, 13, 1);
    ar << 1.0f;
    WriteInts(ar, 2, 0);
    ar << std::uint8_t(0);
    WriteInts(ar, 128, 0);
    ar << std::uint8_t(0);
    for (int e = 0; e < kEventRecords; ++e)
        WriteEventRecord(ar, rec, e);
    WriteInts(ar, 4, 0);
    ar << QStringLiteral("guard string");
    return Flush(out, ar) && ok;
}
