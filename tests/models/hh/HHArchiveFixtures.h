// The Hodgkin-Huxley block of a parameter file put together item by item from its
// layout table, in every version and in the older layout, for feeding the reader and
// for comparing with what the writer gives.
#pragma once

#include "HHTestSupport.h"

#include <QtEndian>
#include <cfloat>
#include <vector>

namespace hhtest {

inline QByteArray F64s(const std::vector<double>& values)
{
    QByteArray b;
    for (double v : values)
        b += F64(v);
    return b;
}

inline QByteArray I32s(const std::vector<std::int32_t>& values)
{
    QByteArray b;
    for (std::int32_t v : values)
        b += I32(v);
    return b;
}

inline QByteArray F32(float v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A spin record: step, maximum, minimum (doubles), format, accelerated step 5 after 5 s.
inline QByteArray SpinRecord(double step, double max, double min, const char* format = "%lg")
{
    return F64s({step, max, min}) + WideString(QString::fromLatin1(format)) + I32s({5, 5});
}

inline QByteArray SpinRecordInt(std::int32_t step, std::int32_t max, std::int32_t min)
{
    return I32s({step, max, min}) + WideString(QStringLiteral("%d")) + I32s({5, 5});
}

// One recorded trace: version 0, colour, step style, active, name, sweeps of floats.
inline QByteArray TraceRecord(std::int32_t colour, const QString& name, const std::vector<std::vector<float>>& sweeps,
                              std::int32_t stepStyle = 0, std::int32_t active = 0)
{
    QByteArray b = I32s({0, colour, stepStyle, active}) + WideString(name) + I32(std::int32_t(sweeps.size()));
    for (const std::vector<float>& s : sweeps) {
        b += I32(std::int32_t(s.size()));
        for (float v : s)
            b += F32(v);
    }
    return b;
}

// A scope axis record: bottom, top, caption, axis flag (the height weight), visible.
inline QByteArray ScopeAxisRecord(double bottom, double top, std::int32_t weight, std::int32_t visible)
{
    return F64s({bottom, top}) + WideString(QString()) + I32s({weight, visible});
}

inline constexpr const char* kEmptyList = "00 00 00 00  00 00  D2 04 00 00";
// The older layout's lists have no version.
inline constexpr const char* kLegacyEmptyList = "00 00  D2 04 00 00";

// The model data's common block (version 2) of a fresh object: run on change off, slow
// down enabled, the locks off, layout 200 x 200, the tutorial address, four empty lists.
inline QByteArray CommonBlock()
{
    return I32s({2, 0, 1, 0, 0, 0, 200, 200, 0, 0}) +
           WideString(QStringLiteral("https://axonetta.org/tutorials/tutorial-base.html")) + Hex(kEmptyList) +
           Hex(kEmptyList) + Hex(kEmptyList) + Hex(kEmptyList) + I32(1234);
}

// The 14 palette colours of a fresh scope, as 0x00BBGGRR.
inline QByteArray Palette()
{
    return I32s({0x000000, 0x000080, 0x008000, 0x800000, 0x008080, 0x808000, 0x800080, 0x808080, 0x0000FF, 0x00FF00,
                 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF});
}

// The scope block (version 6) of a model with the time base of a fresh object but for
// the sweep duration and window given, and the axis records given.
inline QByteArray ScopeBlock(const QByteArray& axisRecords, int axisCount, double windowStart = 0,
                             double windowEnd = 10, double duration = 10)
{
    QByteArray b = CommonBlock() + I32s({1234, 6});
    b += I32s({1, 1}) + F64s({duration, windowStart, windowEnd, 0.01}); // flag A, time unit, times, step
    b += I32s({1, 0, 0}) + F64s({60000, 250});                          // trace IDs, auto-clear, scroll mode
    b += I32s({0, 0, 0, 0, 1, 0});                                      // show IDs, B, C, D, position bar, latest
    b += Palette() + I32(axisCount) + axisRecords;
    b += ScopeAxisRecord(5, 75, 1, 0); // the extra axis
    return b + Hex(kEmptyList) + Hex(kEmptyList) + I32(1234);
}

// The older scope block: the common block's older form (annotation lock, slow-down,
// add-in list, marker), the marker, then flag A, window end, step, an unused level, no
// stored image, trace-ID flag, palette, three lists and the marker.
inline QByteArray LegacyScopeBlock(double windowEnd = 10)
{
    QByteArray b = I32s({0, 0}) + Hex(kLegacyEmptyList) + I32(1234) + I32(1234);
    b += I32(1) + F64s({windowEnd, 0.01}) + I32s({0, 0, 1}) + Palette();
    return b + Hex(kLegacyEmptyList) + Hex(kLegacyEmptyList) + Hex(kLegacyEmptyList) + I32(1234);
}

// Values of every field the block holds. The defaults differ from the model's own
// defaults wherever a field has room for it, so a test can tell what was read.
struct HHBlock {
    std::vector<double> stimulus = {20, 30, 1, 6, 0.5, 0.75, 0.1, 0.2};
    std::vector<std::int32_t> drugs = {1, 0, 1}; // scorpion toxin, TEA, TTX
    std::vector<double> membrane = {20, 440, 400, 50, 2, 0.5, 30, 100};
    std::int32_t channels = 25;
    std::vector<double> clamp = {12.5, 3, 4, -10, 20, 1.5, -60, 0.5, 0.25, 0.125};
    std::vector<std::int32_t> puzzle = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0};
    std::int32_t drugsPuzzle = 0;
    std::int32_t tracePuzzle(int i) const { return i % 3 != 0; }
    std::vector<std::int32_t> view = {1, 0, 1, 0, 1, 0, 0};
    std::vector<std::int32_t> zeroLines = {1, 0};
    std::int32_t clampMode = 1;
    // Axis a: shown in voltage clamp when a is odd, always in current clamp; weights 2
    // and 3; top 10 + a, bottom -1 - a.
    std::int32_t shownVC(int a) const { return a % 2; }
    std::int32_t shownCC(int) const { return 1; }
    std::int32_t weightVC(int) const { return weights[0]; }
    std::int32_t weightCC(int) const { return weights[1]; }
    std::int32_t weights[2] = {2, 3};
    double top(int a) const { return 10 + a; }
    double bottom(int a) const { return -1 - a; }
    std::int32_t selectedVC(int i) const { return i % 2; }
    std::int32_t selectedCC(int i) const { return (i + 1) % 2; }
    std::vector<double> ranges = {41, -81, 21, -101, 1001, -1001, 1501, -1501, 81, 1, 51, 2};
    std::int32_t viewKinetics = 0;
    std::int32_t puzzleKinetics = 0;
    std::vector<std::int32_t> skipped = {7, 8, 9}; // written as 0, skipped when read
    std::int32_t viewGamma = 0;
    // Spin record p (0 to 25 in the stored order, the channel count's int record between
    // 15 and 16): step p + 1, maximum 1000 + p, minimum -p.
    QByteArray spinRecord(int p) const { return SpinRecord(p + 1, 1000 + p, -p); }
    QByteArray channelRecord = SpinRecordInt(2, 500, 1);
    QByteArray trace(int i) const
    {
        return TraceRecord(0x10 * i, QStringLiteral("t%1").arg(i), {{float(i), -float(i)}}, i % 2, 1);
    }
    std::vector<std::int32_t> gammaPuzzle = {0, 1}; // K, Na
    std::vector<double> gamma = {9, 13};            // Na, K (pS)
    QByteArray gammaRecords = SpinRecord(0.5, 900, 0.5) + SpinRecord(0.25, 800, 0.25);
    double windowStart = 0;
    double windowEnd = 10;

    static int TraceCount(int version) { return version <= 1 ? 15 : version == 2 ? 17 : 23; }
    static int AxisCount(int version) { return version <= 1 ? 7 : version == 2 ? 9 : 10; }

    // Items 3 to 9, shared by the older layout.
    QByteArray Parameters() const
    {
        return F64s(stimulus) + I32s(drugs) + F64s(membrane) + I32(channels) + F64s(clamp) + I32s(puzzle) +
               I32(drugsPuzzle);
    }
    QByteArray AxisRecords(int n) const
    {
        QByteArray b;
        for (int a = 0; a < n; ++a)
            b += I32s({shownVC(a), shownCC(a), weightVC(a), weightCC(a)}) + F64s({top(a), bottom(a)});
        return b;
    }
    QByteArray TraceRecords(int n) const
    {
        QByteArray b;
        for (int i = 0; i < n; ++i)
            b += I32s({selectedVC(i), selectedCC(i)});
        return b;
    }
    QByteArray TraceArchives(int n) const
    {
        QByteArray b;
        for (int i = 0; i < n; ++i)
            b += trace(i);
        return b;
    }
    // The scope block's axis records match what item 14 gave the axes.
    QByteArray Scope(int axes) const
    {
        QByteArray records;
        for (int a = 0; a < axes; ++a)
            records += ScopeAxisRecord(bottom(a), top(a), clampMode ? weightVC(a) : weightCC(a),
                                       clampMode ? shownVC(a) : shownCC(a));
        return ScopeBlock(records, axes, windowStart, windowEnd);
    }

    QByteArray Bytes(int version) const
    {
        const int nt = TraceCount(version);
        const int na = AxisCount(version);
        QByteArray b = I32s({1234, version}) + Parameters();
        for (int i = 0; i < nt; ++i)
            b += I32(tracePuzzle(i));
        b += I32s(view);
        if (version >= 4)
            b += I32s(zeroLines);
        b += I32(clampMode) + AxisRecords(na) + TraceRecords(nt) + F64s(ranges);
        b += I32s({viewKinetics, puzzleKinetics}) + I32s(skipped) + I32(viewGamma);
        if (version >= 1) {
            for (int p = 0; p < 16; ++p)
                b += spinRecord(p);
            b += channelRecord;
            for (int p = 16; p < 26; ++p)
                b += spinRecord(p);
        }
        b += TraceArchives(nt);
        if (version >= 2)
            b += I32s(gammaPuzzle) + F64s(gamma) + gammaRecords;
        return b + I32(1234) + Scope(na) + I32(1234);
    }

    // The older layout: no version; view flags without the clamp-mode choice, the patch
    // count's flag apart; 15 per-trace puzzle flags only in files after the first. Its
    // traces hold nothing of their own.
    QByteArray LegacyBytes(bool tracePuzzles) const
    {
        QByteArray b = I32(1234) + Parameters();
        for (int i = 0; i < 15 && tracePuzzles; ++i)
            b += I32(tracePuzzle(i));
        b += I32s({view[0], view[1], view[2], view[3], view[4]}) + I32(view[5]);
        b += I32(clampMode) + AxisRecords(7) + TraceRecords(15) + F64s(ranges) + I32s({1, 2, 3, 4, 5});
        return b + I32(1234) + LegacyScopeBlock(windowEnd) + I32(1234);
    }
};

} // namespace hhtest
