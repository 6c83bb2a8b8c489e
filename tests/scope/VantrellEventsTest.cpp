// The Vantrell events file (spikes only, no samples) against a fixture written from the
// format's layout, and the channel slots of a recording of many channels.
#include "TestSupport.h"

#include "scope/VantrellExport.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace testsupport;

namespace vantrellevents {

constexpr const char* kEvOne = "01 00 00 00";
constexpr const char* kEvZero = "00 00 00 00";
constexpr const char* kEvEmpty = "FF FE FF 00";
constexpr const char* kEvHalf = "00 00 00 00 00 00 E0 3F";    // 0.5
constexpr const char* kEvTen = "00 00 00 00 00 00 24 40";     // 10.0
constexpr const char* kEvMinus80 = "00 00 00 00 00 00 54 C0"; // -80.0
constexpr const char* kEvPoint1 = "9A 99 99 99 99 99 B9 3F";  // 0.1
constexpr const char* kEvPoint5 = "00 00 00 00 00 00 E0 3F";  // 0.5 = 1 x 0.8 / 2 + 0.1
constexpr const char* kEvPoint9 = "CD CC CC CC CC CC EC 3F";  // 0.9 = 2 x 0.8 / 2 + 0.1
constexpr const char* kEvDoubleZero = "00 00 00 00 00 00 00 00";
constexpr const char* kEvDoubleOne = "00 00 00 00 00 00 F0 3F";
constexpr const char* kEvFloatOne = "00 00 80 3F";

QByteArray EvTimes(const char* hex, int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += Hex(hex);
    return b;
}

// A mark at sample t: int32 0, t + 1, t, three floats 1, an empty string, int32 0.
QByteArray Mark(int t)
{
    return Hex(kEvZero) + I32(t + 1) + I32(t) + EvTimes(kEvFloatOne, 3) + Hex(kEvEmpty) + Hex(kEvZero);
}

QByteArray Event(const QString& name, const char* colour, const char* level, const std::vector<int>& marks)
{
    QByteArray b = Hex("00") + Hex(kEvOne) + Hex("FF FF FF FF") + Hex(kEvEmpty) + WideString(name) + Hex(kEvOne);
    b += Hex(colour) + EvTimes(kEvZero, 3) + Hex(level) + I32(int(marks.size()));
    for (int t : marks)
        b += Mark(t);
    return b + EvTimes(kEvZero, 2);
}

QByteArray EvWritten(const CVantrellEventRecording& rec)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WriteVantrellEvents(buffer, rec, QDate(2024, 3, 6)));
    return bytes;
}

} // namespace vantrellevents

using namespace vantrellevents;

// Two sweeps of 100 steps at dt 0.5; one channel N3 (mV, -80..10, red); two raster
// neurons: "Alpha" (blue) spiking at steps 4 and 50 in sweep 0, "Beta" at step 7 in
// sweep 1; a run of 200 steps.
TEST(VantrellEventsTest, SpikesFileMatchesTheLayout)
{
    CVantrellEventRecording rec;
    rec.base.step = 0.5;
    rec.base.windowStart = 0.0;
    rec.base.windowEnd = 10.0;
    rec.base.sweepCount = 2;
    rec.base.note = QStringLiteral(": File: Saved from Axonetta\r\nSpikes only\r\n\r\n");
    rec.base.channels.push_back({QStringLiteral("N3"), QStringLiteral("mV"), 10.0, -80.0, RGB(255, 0, 0), nullptr});
    rec.samples = 200;
    rec.events.push_back({QStringLiteral("Sweep #"), 0, 0.1, {0, 100}});
    rec.events.push_back({QStringLiteral("Alpha"), RGB(0, 0, 255), 0.5, {4, 50}});
    rec.events.push_back({QStringLiteral("Beta"), RGB(0, 255, 0), 0.9, {107}});

    QByteArray want = Hex("27 00") + Hex(kEvHalf) + Hex(kEvOne) + Hex("02 00") + Hex(kEvZero) + I32(200);
    want += WideString(QStringLiteral("start FltTail")) + Hex(kEvEmpty);
    want +=
        WideString(QStringLiteral("Wednesday, March 06, 2024\r\n: File: Saved from Axonetta\r\nSpikes only\r\n\r\n"));
    want += Hex(kEvOne) + Hex(kEvOne) + EvTimes(kEvZero, 4) + Hex(kEvDoubleZero) + Hex(kEvTen) + Hex(kEvOne);
    want += Hex(kEvOne) + Hex("00 00 00 00 00 00 24 40") + Hex(kEvMinus80) + Hex(kEvZero) +
            WideString(QStringLiteral("N3")) + Hex(kEvEmpty) + WideString(QStringLiteral("mV")) + Hex("FF 00 00 00") +
            Hex(kEvOne);
    for (int c = 1; c < 128; ++c)
        want += Hex(kEvZero) + Hex(kEvDoubleOne) + Hex(kEvDoubleZero) + I32(c) + EvTimes(kEvEmpty, 3) + Hex(kEvZero) +
                Hex(kEvOne);
    want +=
        EvTimes(kEvOne, 13) + Hex(kEvFloatOne) + EvTimes(kEvZero, 2) + Hex("00") + EvTimes(kEvZero, 128) + Hex("00");
    want += Event(QStringLiteral("Sweep #"), kEvZero, kEvPoint1, {0, 100});
    want += Event(QStringLiteral("Alpha"), "00 00 FF 00", kEvPoint5, {4, 50});
    want += Event(QStringLiteral("Beta"), "00 FF 00 00", kEvPoint9, {107});
    const QByteArray blank = Event(QString(), kEvZero, kEvPoint1, {});
    for (int e = 3; e < 999; ++e)
        want += blank;
    want += EvTimes(kEvZero, 4) + WideString(QStringLiteral("guard string"));
    EXPECT_EQ(EvWritten(rec).toHex(' '), want.toHex(' '));
}

TEST(VantrellEventsTest, NeverMoreThanTheFormatsEventChannels)
{
    CVantrellEventRecording rec;
    rec.base.step = 1.0;
    rec.base.sweepCount = 1;
    rec.events.resize(999);
    const qsizetype full = EvWritten(rec).size();
    rec.events.resize(1200);
    EXPECT_EQ(EvWritten(rec).size(), full) << "999 records whatever the count of raster neurons";
}

// The channel records fill 128 slots: a channel past the 128th adds its own record (46
// bytes for the name "c" and no units), its sample count (6) and its sample (4); below
// 128 it only takes the place of a blank record, 2 bytes shorter than its own.
TEST(VantrellEventsTest, NoBlankChannelRecordsFrom128Channels)
{
    std::vector<CDatTrace::Sweep> sweeps{{1.0f}};
    const auto size = [&sweeps](int channels) {
        CVantrellRecording rec;
        rec.step = 1.0;
        rec.sweepCount = 1;
        for (int c = 0; c < channels; ++c)
            rec.channels.push_back({QStringLiteral("c"), QString(), 1.0, 0.0, 0, &sweeps});
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(WriteVantrell(buffer, rec, QDate(2024, 3, 6)));
        return bytes.size();
    };
    EXPECT_EQ(size(128) - size(127), 6 + 4 + 2);
    EXPECT_EQ(size(129) - size(128), 6 + 4 + 46);
    EXPECT_EQ(size(130) - size(129), 6 + 4 + 46);
}
