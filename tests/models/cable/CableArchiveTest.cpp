// The cable model's block of a parameter file: the current layout against a fixture
// written from the layout table, the older layout with its conversions, and damaged
// blocks that must fail the load cleanly.
#include "CableTestSupport.h"

#include <QtEndian>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

using namespace cabletest;

namespace {

// NaN compares false with both limits, so a check written as "below minimum or above maximum"
// would let it through; the cases below use it to rule that out.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Samples are stored as 4-byte little-endian floats, whatever the byte order of the machine that
// runs the test.
QByteArray F32(float v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Numbers of one record in file order, which lets calls give a record as a braced list.
struct Spin {
    double step, max, min;
    const char* format;
    int accelStep, accelDelay;
};

// A spin-properties record: step, maximum, minimum, format, accelerated step, its delay.
QByteArray SpinRecord(const Spin& s)
{
    return F64(s.step) + F64(s.max) + F64(s.min) + WideString(QString::fromLatin1(s.format)) + I32(s.accelStep) +
           I32(s.accelDelay);
}

// A recorded trace: version 0, colour, step style, active, name, sweeps of floats.
QByteArray TraceRecord(COLORREF colour, int stepStyle, int active, const char* name,
                       const std::vector<std::vector<float>>& sweeps)
{
    // Counts come before what they count, so a trace without sweeps ends in a single zero. The
    // damaged cases further down exploit this by writing a count with nothing behind it.
    QByteArray b = I32(0) + I32(std::int32_t(colour)) + I32(stepStyle) + I32(active) +
                   WideString(QString::fromLatin1(name)) + I32(std::int32_t(sweeps.size()));
    for (const auto& s : sweeps) {
        b += I32(std::int32_t(s.size()));
        for (float v : s)
            b += F32(v);
    }
    return b;
}

// An axis record: bottom, top, caption, height weight, shown.
QByteArray AxisRecord(double bottom, double top, const char* caption, int weight, int shown)
{
    return F64(bottom) + F64(top) + WideString(QString::fromLatin1(caption)) + I32(weight) + I32(shown);
}

// The scope part, class version 6, after the common model data block.
QByteArray ScopeBlock(double step)
{
    // Ends the cable block and carries its own marker and version, independent of the version in
    // the cable part.
    QByteArray b = DataBlock() + I32(1234) + I32(6);
    b += I32(1) + I32(1);                              // display flag A, time unit ms
    b += F64(40.0) + F64(0.0) + F64(40.0) + F64(step); // sweep, window start and end, step
    b += I32(1) + I32(0) + I32(0) + F64(60000.0);      // trace-ID flag, auto clear, scroll mode, max scroll
    b += F64(250.0) + I32(0) + I32(0) + I32(0) + I32(0) + I32(1) + I32(0);
    // Fourteen different colours, so an entry read into the wrong place would show when the block
    // is written back.
    for (int i = 0; i < 14; ++i)
        b += I32(0x000100 * i);
    // Counts the six axes that follow: E1, four blank ones and the stimulus. The distance axis
    // comes behind them and is not counted.
    b += I32(6);
    b += AxisRecord(-1.0, 4.0, "E1 (mV)", 2, 1);
    for (int i = 1; i < 5; ++i)
        b += AxisRecord(0.0, 5.0, "", 1, 1);
    b += AxisRecord(0.0, 3.0, "stim (nA)", 1, 1);
    b += AxisRecord(-2.0, 6.0, "mV", 1, 0); // the distance axis
    b += Hex(kEmptyListHex) + Hex(kEmptyListHex) + I32(1234);
    return b;
}

// The values of a current-layout block, every one unlike its default; cases change one.
struct CableFile {
    int version = 0;
    double diameter = 12.5, Ri = 0.25, Cm = 1.5, Rm = 20.0;
    double amp[2] = {2.0, -1.5}, delay[2] = {10.0, 60.0}, duration[2] = {30.0, 4.0};
    double length = 8.0;
    int mode = 3;
    int symmetric = 0;
    double pos[5] = {0.5, 1.5, 2.5, 3.5, 6.0};
    int on[5] = {1, 0, 1, 1, 0};
    double distMaxTime = 50.0;
    int separate = 1;
    int puzzle[8] = {0, 1, 0, 1, 0, 1, 0, 1};
    int autoClear = 1;
    int show[5] = {0, 1, 1, 0, 1};
    int mapOn = 1;
    int mapColour = 0x123456;
    double mapMax = 7.5, mapMin = -2.5;
    // Narrower than the limits of the edit itself, which are 0.01 and 10, so a test can tell which
    // of the two ranges the load applies.
    Spin riSpin{0.2, 9.0, 0.05, "%.2lf", 4, 3};
    // The first trace has two sweeps of different length, so a reader that assumed one length for
    // a whole trace would go wrong; four others have none.
    QByteArray traces = TraceRecord(0x0000FF, 0, 1, "E1", {{0.0f, 1.5f, -2.25f}, {0.0f, 0.5f}}) +
                        TraceRecord(0xFF0000, 0, 1, "E2", {}) + TraceRecord(0x0080FF, 0, 0, "E3", {}) +
                        TraceRecord(0x00FF00, 0, 1, "E4", {}) + TraceRecord(0xFF00FF, 0, 1, "E5", {}) +
                        TraceRecord(0x008080, 1, 1, "stim", {{0.0f, 1.0f}});
    QByteArray distanceTrace = TraceRecord(0xFF0000, 0, 0, "", {{3.0f, 2.0f, 1.0f}});
    // Passed on to the scope part, where the step is stored.
    double step = 0.05;

    // Puts the block together in file order. Everything up to the first spin record has a fixed
    // size, and the switch tests overwrite values by byte offset, so a field added or moved here
    // also moves their offsets.
    QByteArray Bytes() const
    {
        QByteArray b = I32(1234) + I32(version);
        b += F64(diameter) + F64(Ri) + F64(Cm) + F64(Rm);
        b += F64(amp[0]) + F64(amp[1]) + F64(delay[0]) + F64(delay[1]) + F64(duration[0]) + F64(duration[1]);
        b += F64(length) + I32(mode) + I32(symmetric);
        // Position and switch alternate, 12 bytes a pair, starting at offset 104; the older layout
        // stores the five positions first and the switches much later.
        for (int i = 0; i < 5; ++i)
            b += F64(pos[i]) + I32(on[i]);
        b += F64(distMaxTime) + I32(separate);
        for (int p : puzzle)
            b += I32(p);
        b += I32(autoClear);
        for (int s : show)
            b += I32(s);
        b += I32(mapOn) + I32(mapColour) + F64(mapMax) + F64(mapMin);
        // The maximum grows with the index, 20 to 24, so records read in the wrong order are
        // noticed.
        for (int i = 0; i < 5; ++i) // electrode positions
            b += SpinRecord({0.5, 20.0 + i, 0.0, "%.2lf", 3, 4});
        b += SpinRecord({1, 500, -500, "%lg", 5, 5}) + SpinRecord({2, 400, -400, "%lg", 5, 5}); // amplitudes
        // The records put durations before starts, whereas the values above have the starts first.
        // The different maxima, 900 and 800 against 700 and 600, reveal a mix-up.
        b += SpinRecord({1, 900, 0, "%lg", 5, 5}) + SpinRecord({1, 800, 0, "%lg", 5, 5});       // durations
        b += SpinRecord({1, 700, 0, "%lg", 5, 5}) + SpinRecord({1, 600, 0, "%lg", 5, 5});       // starts
        b += SpinRecord({5, 500, 0.5, "%lg", 5, 5});                                            // diameter
        b += SpinRecord(riSpin);
        b += SpinRecord({0.5, 50, 0.1, "%lg", 5, 5});  // Rm
        b += SpinRecord({0.5, 10, 0.1, "%lg", 5, 5});  // Cm
        b += SpinRecord({1, 100, 0.5, "%.1lf", 5, 5}); // length
        b += traces + distanceTrace;
        b += I32(1234) + ScopeBlock(step) + I32(1234);
        return b;
    }
};

class CableArchiveTest : public CableTest {
protected:
    // Also checks that nothing is left over: a reader that skipped a field at the end would
    // otherwise pass unnoticed.
    static void Read(CCableData& data, const QByteArray& bytes)
    {
        CArchive in(bytes);
        data.Serialize(in);
        EXPECT_TRUE(in.AtEnd());
    }
    // An archive made without bytes is a storing one, so the same Serialize call writes here and
    // reads in Read.
    static QByteArray Store(CCableData& data)
    {
        CArchive out;
        data.Serialize(out);
        return out.Buffer();
    }
};

// Values are compared exactly, because doubles and floats are copied bit for bit and pass through
// no arithmetic.
TEST_F(CableArchiveTest, TheCurrentLayoutReadsEveryFieldAndIsWrittenBackAsItWas)
{
    const QByteArray bytes = CableFile().Bytes();
    CCableData data;
    Read(data, bytes);

    EXPECT_EQ(data.m_diameter, 12.5);
    EXPECT_EQ(data.m_Ri, 0.25);
    EXPECT_EQ(data.m_Cm, 1.5);
    EXPECT_EQ(data.m_Rm, 20.0);
    EXPECT_EQ(data.m_stimAmp[0], 2.0);
    EXPECT_EQ(data.m_stimAmp[1], -1.5);
    EXPECT_EQ(data.m_stimDelay[0], 10.0);
    EXPECT_EQ(data.m_stimDelay[1], 60.0);
    EXPECT_EQ(data.m_stimDuration[0], 30.0);
    EXPECT_EQ(data.m_stimDuration[1], 4.0);
    EXPECT_EQ(data.m_cableLength, 8.0);
    EXPECT_EQ(data.m_nDisplayMode, 3);
    EXPECT_EQ(data.m_symmetric, 0);
    EXPECT_EQ(std::vector<double>(data.m_electrodePos, data.m_electrodePos + 5),
              (std::vector<double>{0.5, 1.5, 2.5, 3.5, 6.0}));
    EXPECT_EQ(std::vector<int>(data.m_electrodeOn, data.m_electrodeOn + 5), (std::vector<int>{1, 0, 1, 1, 0}));
    EXPECT_EQ(data.m_distMaxTime, 50.0);
    EXPECT_EQ(data.m_separateAxes, 1);
    EXPECT_EQ((std::vector<int>{data.m_puzzleShowCm, data.m_puzzleShowRm, data.m_puzzleShowRi,
                                data.m_puzzleShowDiameter, data.m_puzzleShowInputRes, data.m_puzzleShowLengthConst,
                                data.m_puzzleShowTimeConst, data.m_puzzleShowModeSwitch}),
              (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(data.m_autoClear, 1);
    EXPECT_EQ((std::vector<int>{data.m_showDiameter, data.m_showSpecificParams, data.m_showDerivedParams,
                                data.m_showModeSwitch, data.m_oneElectrode}),
              (std::vector<int>{0, 1, 1, 0, 1}));
    EXPECT_EQ(data.m_colourMapOn, 1);
    EXPECT_EQ(data.m_colourMapColour, COLORREF(0x123456));
    EXPECT_EQ(data.m_colourMapMax, 7.5);
    EXPECT_EQ(data.m_colourMapMin, -2.5);
    // The fifth electrode's record was written with 20 + 4 as its maximum.
    EXPECT_EQ(data.m_electrodePosProps[4].m_dMax, 24.0);
    EXPECT_EQ(data.m_electrodePosProps[4].m_strFormat, QStringLiteral("%.2lf"));
    EXPECT_EQ(data.m_stimAmpProps[1].m_dStep, 2.0);
    EXPECT_EQ(data.m_stimDurationProps[0].m_dMax, 900.0);
    EXPECT_EQ(data.m_stimDelayProps[1].m_dMax, 600.0);
    EXPECT_EQ(data.m_diameterProps.m_dMin, 0.5);
    // The file's record is kept as it stands although the edit itself allows 0.01; the record
    // affects the spin control, not which values the load accepts.
    EXPECT_EQ(data.m_RiProps.m_dMin, 0.05);
    EXPECT_EQ(data.m_RiProps.m_nAccelStep, 4);
    EXPECT_EQ(data.m_RiProps.m_nAccelDelay, 3);
    EXPECT_EQ(data.m_RmProps.m_dMax, 50.0);
    EXPECT_EQ(data.m_CmProps.m_dMax, 10.0);
    EXPECT_EQ(data.m_cableLengthProps.m_strFormat, QStringLiteral("%.1lf"));

    EXPECT_EQ(data.Trace(0)->m_sweeps, (std::vector<std::vector<float>>{{0.0f, 1.5f, -2.25f}, {0.0f, 0.5f}}));
    EXPECT_EQ(data.Trace(2)->m_bActive, 0);
    EXPECT_EQ(data.Trace(5)->m_sweeps, (std::vector<std::vector<float>>{{0.0f, 1.0f}}));
    EXPECT_EQ(data.Trace(5)->m_bStepStyle, 1);
    EXPECT_EQ(data.m_auxTrace.m_sweeps, (std::vector<std::vector<float>>{{3.0f, 2.0f, 1.0f}}));
    // The scope part follows: its step, axes and distance axis.
    EXPECT_EQ(data.m_dStep, 0.05);
    EXPECT_EQ(data.m_dSweepDuration, 40.0);
    EXPECT_EQ(data.m_axes[0].m_strCaption, QStringLiteral("E1 (mV)"));
    EXPECT_EQ(data.m_axes[0].m_nAxisFlag, 2);
    EXPECT_EQ(data.m_axes[5].m_dTop, 3.0);
    EXPECT_EQ(data.m_extraAxis.m_dBottom, -2.0);
    // Not stored: recomputed from what was read.
    CCableData same;
    same.m_diameter = 12.5;
    same.m_Ri = 0.25;
    same.m_Cm = 1.5;
    same.m_Rm = 20.0;
    // Works from the four members set above, so it has to come after them.
    same.ComputeCableConstants();
    EXPECT_EQ(data.m_inputResistance, same.m_inputResistance);
    EXPECT_EQ(data.m_lengthConstant, same.m_lengthConstant);
    EXPECT_EQ(data.m_timeConstant, same.m_timeConstant);

    // Comparing the whole output covers the fields that have no check of their own, and fixes the
    // order of writing as well as that of reading.
    EXPECT_EQ(ToHex(Store(data)), ToHex(bytes));
}

TEST_F(CableArchiveTest, ANewModelIsWrittenInTheCurrentLayoutAndReadBack)
{
    CCableData data;
    // The run has to be prepared before a sweep is computed, and the sweep stored before it is
    // part of the traces; this gives the file real samples and not just empty traces.
    ASSERT_TRUE(data.PrepareRun());
    data.RunSweep();
    data.StoreSweep();
    const QByteArray bytes = Store(data);
    // Marker, version 0, the diameter 20 um.
    EXPECT_EQ(ToHex(bytes.left(16)), ToHex(I32(1234) + I32(0) + F64(20.0)));
    CCableData back;
    Read(back, bytes);
    for (int i = 0; i < CCableData::kTraces; ++i)
        EXPECT_EQ(back.Trace(i)->m_sweeps, data.Trace(i)->m_sweeps) << i;
    // Storing what was read must give the same bytes again, so saving a file repeatedly cannot
    // alter it.
    EXPECT_EQ(ToHex(Store(back)), ToHex(bytes));
}

// The older layout: no version, the constants stored, axis 0 for every electrode.
QByteArray LegacyBytes(int mode = 3, int weight0 = 3, double diameter = 12.5, double windowEnd = 50.0,
                       double step = 0.05)
{
    // The marker is followed at once by data, with no version number, so the bytes alone do not
    // announce this layout; the tests set FileVersion to 1 to have it read.
    QByteArray b = I32(1234);
    b += F64(diameter) + F64(0.25) + F64(1.5) + F64(20.0);
    // None of these fit the four values before them, so a reader that kept them instead of
    // computing anew would be caught.
    b += F64(99.0) + F64(98.0) + F64(97.0); // input resistance, space and time constants
    // The length comes before the stimulus values here and after them in the current layout.
    b += F64(8.0);
    b += F64(2.0) + F64(-1.5) + F64(10.0) + F64(60.0) + F64(30.0) + F64(4.0);
    b += I32(7) + I32(8); // read and let go
    b += I32(mode);
    for (double pos : {0.5, 1.5, 2.5, 3.5, 6.0})
        b += F64(pos);
    b += I32(9); // read and let go
    // The top comes before the bottom, the reverse of AxisRecord; with 12 and -4 a swap would be
    // seen.
    b += I32(weight0) + F64(12.0) + F64(-4.0);
    b += I32(0) + I32(2) + F64(3.0) + F64(-1.0); // stimulus axis: hidden, weight 2
    b += I32(0x00AA00);                          // stimulus colour
    // Switch and colour alternate, 8 bytes a pair from offset 220. The switches come out as 0, 1,
    // 0, 1, 0.
    for (int i = 0; i < 5; ++i)
        b += I32(i % 2) + I32(0x010000 * (i + 1));
    // Eight puzzle switches, the first four 0 and the rest 1, from offset 260.
    for (int i = 0; i < 8; ++i)
        b += I32(i < 4 ? 0 : 1);
    // Three view switches, where the current layout has five; the other two keep their defaults on
    // loading.
    b += I32(0) + I32(1) + I32(0);
    b += I32(1234);
    // The scope part in its own older layout: model data (annotations lock, slow-down,
    // one list, marker), its marker, then display flag A, window end, step, an old
    // slow-down level, no results picture, the trace-ID flag, the palette, three lists.
    b += I32(0) + I32(0) + Hex("00 00") + I32(1234) + I32(1234) + I32(1234);
    b += I32(1) + F64(windowEnd) + F64(step) + I32(0) + I32(0) + I32(1);
    for (int i = 0; i < 14; ++i)
        b += I32(i);
    for (int i = 0; i < 3; ++i)
        b += Hex("00 00") + I32(1234);
    b += I32(1234);
    return b + I32(1234);
}

TEST_F(CableArchiveTest, TheOlderLayoutIsReadWithItsConversions)
{
    // Has to be set before the read, since it selects the older layout.
    FileVersion = 1;
    CCableData data;
    Read(data, LegacyBytes());
    EXPECT_EQ(data.m_diameter, 12.5);
    EXPECT_EQ(data.m_Rm, 20.0);
    EXPECT_EQ(data.m_cableLength, 8.0);
    EXPECT_EQ(data.m_stimAmp[1], -1.5);
    EXPECT_EQ(data.m_stimDelay[1], 60.0);
    EXPECT_EQ(data.m_stimDuration[0], 30.0);
    EXPECT_EQ(data.m_nDisplayMode, 3);
    EXPECT_EQ(data.m_electrodePos[4], 6.0);
    EXPECT_EQ(std::vector<int>(data.m_electrodeOn, data.m_electrodeOn + 5), (std::vector<int>{0, 1, 0, 1, 0}));
    EXPECT_EQ(data.m_puzzleShowCm, 0);
    EXPECT_EQ(data.m_puzzleShowModeSwitch, 1);
    EXPECT_EQ(data.m_showDiameter, 0);
    EXPECT_EQ(data.m_showSpecificParams, 1);
    EXPECT_EQ(data.m_showDerivedParams, 0);
    // The stored constants are computed again.
    EXPECT_DOUBLE_EQ(data.m_timeConstant, 30.0);
    // The file held 99 and 98 for these and 97 for the time constant, which the check above
    // expects as 20 * 1.5 = 30.
    EXPECT_NE(data.m_inputResistance, 99.0);
    EXPECT_NE(data.m_lengthConstant, 98.0);

    // Axis 0 shown with its weight and range; axes 1 to 4 hidden, alike; the stimulus axis.
    EXPECT_EQ(data.m_axes[0].m_bVisible, 1);
    // The older file has one weight and one range for the electrodes together, so they must arrive
    // on the five electrode axes alike, though the first alone is visible.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(data.m_axes[i].m_nAxisFlag, 3);
        EXPECT_EQ(data.m_axes[i].m_dTop, 12.0);
        EXPECT_EQ(data.m_axes[i].m_dBottom, -4.0);
        if (i > 0) {
            EXPECT_EQ(data.m_axes[i].m_bVisible, 0);
        }
    }
    EXPECT_EQ(data.m_axes[5].m_bVisible, 0);
    EXPECT_EQ(data.m_axes[5].m_nAxisFlag, 2);
    EXPECT_EQ(data.m_axes[5].m_dTop, 3.0);
    EXPECT_EQ(data.m_axes[5].m_dBottom, -1.0);
    EXPECT_EQ(data.Trace(5)->m_crColour, COLORREF(0x00AA00));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(data.Trace(i)->m_crColour, COLORREF(0x010000 * (i + 1))) << i;

    // The step is 0.1 ms whatever the scope part held; no traces are stored.
    EXPECT_EQ(data.m_dStep, 0.1);
    // The window end is taken from the file although the step beside it, 0.05, is not.
    EXPECT_EQ(data.m_dWindowEnd, 50.0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(data.Trace(i)->GetSweepCount(), 0);

    // What the older layout lacks keeps the new data object's defaults.
    const CCableData fresh;
    EXPECT_EQ(data.m_distMaxTime, 100.0);
    EXPECT_EQ(data.m_separateAxes, 0);
    EXPECT_EQ(data.m_symmetric, 1);
    EXPECT_EQ(data.m_autoClear, 0);
    EXPECT_EQ(data.m_showModeSwitch, 1);
    EXPECT_EQ(data.m_oneElectrode, 0);
    EXPECT_EQ(data.m_colourMapOn, 0);
    EXPECT_EQ(data.m_colourMapColour, COLORREF(0xFF5201));
    EXPECT_EQ(data.m_colourMapMax, 5.0);
    EXPECT_EQ(data.m_colourMapMin, 0.0);
    // Compares the six members of a record, so a default overwritten in part would be noticed.
    const auto same = [](const CNumericSpinProps& a, const CNumericSpinProps& b) {
        return a.m_dStep == b.m_dStep && a.m_dMax == b.m_dMax && a.m_dMin == b.m_dMin &&
               a.m_strFormat == b.m_strFormat && a.m_nAccelStep == b.m_nAccelStep && a.m_nAccelDelay == b.m_nAccelDelay;
    };
    EXPECT_TRUE(same(data.m_diameterProps, fresh.m_diameterProps));
    EXPECT_TRUE(same(data.m_cableLengthProps, fresh.m_cableLengthProps));
    EXPECT_TRUE(same(data.m_electrodePosProps[2], fresh.m_electrodePosProps[2]));
    EXPECT_TRUE(same(data.m_stimAmpProps[0], fresh.m_stimAmpProps[0]));
    // Pins some defaults to plain numbers; the comparisons with a fresh object alone would still
    // hold if the defaults themselves had changed.
    EXPECT_EQ(fresh.m_diameterProps.m_dStep, 10.0);
    EXPECT_EQ(fresh.m_diameterProps.m_dMin, 0.01);
    EXPECT_EQ(fresh.m_electrodePosProps[0].m_strFormat, QStringLiteral("%.1lf"));
    EXPECT_EQ(fresh.m_stimAmpProps[0].m_dMin, -1000.0);
    EXPECT_EQ(fresh.m_RiProps.m_dMax, 10.0);
}

TEST_F(CableArchiveTest, ANewerVersionIsRefusedWithItsMessage)
{
    CableFile file;
    // One above the highest version the reader knows. The rest of the block is valid, so the
    // version has to be what stops it.
    file.version = 1;
    CCableData data;
    CArchive in(file.Bytes());
    try {
        data.Serialize(in);
        // Reached if no exception came, without which the test would pass in silence.
        ADD_FAILURE() << "read a newer version";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::tooNewVersion);
        EXPECT_EQ(e.UserMessage(),
                  QStringLiteral("In function CCableData::Serialize the archive version number stored in the file is "
                                 "1 but the maximum that this version of Axonetta can read is 0.\nThis probably "
                                 "means that the file was stored with a more recent version of Axonetta than the one "
                                 "you are using.\nPlease check for updates."));
    }
}

// Most cases change one value of a valid block; where two change, the second is the file's own
// range for Ri. Together they show that a file can neither tighten nor widen what the load
// accepts.
TEST_F(CableArchiveTest, ValuesOutsideWhatTheEditsAcceptFailTheLoad)
{
    // The case reads without an exception.
    constexpr CArchiveException::Cause kReads = CArchiveException::generic;
    const struct {
        const char* name;
        // A plain function pointer, which works because the lambdas capture nothing.
        void (*change)(CableFile&);
        CArchiveException::Cause cause;
    } cases[] = {
        {"zero diameter", [](CableFile& f) { f.diameter = 0; }, CArchiveException::badValue},
        {"zero length", [](CableFile& f) { f.length = 0; }, CArchiveException::badValue},
        {"length not a number", [](CableFile& f) { f.length = kNaN; }, CArchiveException::badValue},
        // The edits' own limits hold, not the records the file holds.
        {"Ri above its edit's maximum", [](CableFile& f) { f.Ri = 10.5; }, CArchiveException::badValue},
        {"Ri beyond the file's narrower record but within its edit", [](CableFile& f) { f.Ri = 9.5; }, kReads},
        {"Ri beyond its edit in a range the file widened",
         [](CableFile& f) {
             // Inside the file's own range up to 100 but above the edit's maximum of 10, so it is
             // refused.
             f.Ri = 50;
             f.riSpin.max = 100;
         },
         CArchiveException::badValue},
        {"Ri within a widened range",
         [](CableFile& f) {
             // Between the edit's minimum of 0.01 and its maximum, so it reads.
             f.Ri = 0.02;
             f.riSpin.min = 0.001;
         },
         kReads},
        {"zero Ri from a range widened to 0",
         [](CableFile& f) {
             // The file's range would admit 0, but the edit's minimum of 0.01 does not.
             f.Ri = 0;
             f.riSpin.min = 0;
         },
         CArchiveException::badValue},
        {"negative electrode", [](CableFile& f) { f.pos[2] = -1; }, CArchiveException::badValue},
        {"amplitude not a number", [](CableFile& f) { f.amp[0] = kNaN; }, CArchiveException::badValue},
        {"start beyond its edit", [](CableFile& f) { f.delay[1] = 1001; }, CArchiveException::badValue},
        {"start beyond the file's narrower record", [](CableFile& f) { f.delay[1] = 601; }, kReads},
        {"max time 0", [](CableFile& f) { f.distMaxTime = 0; }, CArchiveException::badValue},
        {"max time 10000", [](CableFile& f) { f.distMaxTime = 10000; }, CArchiveException::badValue},
        {"colour map not a number", [](CableFile& f) { f.mapMin = kNaN; }, CArchiveException::badValue},
        {"mode 1", [](CableFile& f) { f.mode = 1; }, CArchiveException::badValue},
        {"mode 2", [](CableFile& f) { f.mode = 2; }, CArchiveException::badValue},
        {"mode -1", [](CableFile& f) { f.mode = -1; }, CArchiveException::badValue},
        {"mode 0", [](CableFile& f) { f.mode = 0; }, kReads},
        {"negative version", [](CableFile& f) { f.version = -1; }, CArchiveException::badValue},
        {"sweep count beyond the file",
         [](CableFile& f) { f.distanceTrace = I32(0) + I32(0) + I32(0) + I32(0) + WideString({}) + I32(0x7FFFFFFF); },
         CArchiveException::badValue},
        {"sample count beyond the file",
         [](CableFile& f) {
             // One sweep claiming 0x40000000 samples. At four bytes each that makes 2 to the power
             // 32, which would wrap to 0 in 32-bit arithmetic, so the count has to be checked
             // without such a product.
             f.distanceTrace = I32(0) + I32(0) + I32(0) + I32(0) + WideString({}) + I32(1) + I32(0x40000000);
         },
         CArchiveException::badValue},
        {"zero step", [](CableFile& f) { f.step = 0; }, CArchiveException::badValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so a change cannot carry over into the next.
        CableFile file;
        c.change(file);
        CCableData data;
        CArchive in(file.Bytes());
        if (c.cause == kReads) {
            // No try block is needed: an exception here fails the test by itself.
            data.Serialize(in);
            EXPECT_TRUE(in.AtEnd());
        } else {
            EXPECT_EQ(CauseOf([&] { data.Serialize(in); }), c.cause);
        }
    }

    // Switches to the older layout for the rest of the test. Its blocks carry in turn a mode of 2,
    // weights of 0 and 10 for axis 0, a diameter of 0, and a window of 3e150 with a step of 1e150,
    // which is three steps as stored but 3e151 at 0.1 ms.
    FileVersion = 1;
    // The last: a window the stored step allows, too long for the 0.1 ms these files ran at.
    for (const QByteArray& bytes : {LegacyBytes(2), LegacyBytes(3, 0), LegacyBytes(3, 10), LegacyBytes(3, 3, 0.0),
                                    LegacyBytes(3, 3, 12.5, 3e150, 1e150)}) {
        CCableData data;
        CArchive in(bytes);
        EXPECT_EQ(CauseOf([&] { data.Serialize(in); }), CArchiveException::badValue);
    }
}

TEST_F(CableArchiveTest, AnOlderFilesStimulusAxisShownSwitchOtherThanZeroOrOneFailsTheLoad)
{
    // Kept, it would be saved and the file then refused on reopening.
    FileVersion = 1;
    QByteArray bytes = LegacyBytes();
    // Byte offset within LegacyBytes: marker 4, parameters 32, constants 24, length 8, stimulus
    // 48, two integers 8, mode 4, positions 40, one integer 4 and axis 0 with 20 make 192.
    constexpr int kStimAxisShown = 192;
    // Guards the offset: if the fixture's layout changes, the test stops here instead of
    // overwriting some other field.
    ASSERT_EQ(bytes.mid(kStimAxisShown, 8), I32(0) + I32(2));
    // Four bytes replace four, so everything behind them stays in place.
    bytes.replace(kStimAxisShown, 4, I32(3));
    CCableData data;
    CArchive in(bytes);
    EXPECT_EQ(CauseOf([&] { data.Serialize(in); }), CArchiveException::badValue);
}

// Overwrites one switch at a time in an otherwise valid block and expects the message to give both
// the value and the name. There are 38 switches in the two layouts, tried with three values each.
TEST_F(CableArchiveTest, ASwitchOtherThanZeroOrOneIsRefusedByName)
{
    // No edit sets a switch to anything but 0 or 1: another value is refused, not kept to be saved.
    const char* const puzzles[] = {"membrane capacitance puzzle switch",  "membrane resistance puzzle switch",
                                   "axoplasmic resistance puzzle switch", "diameter puzzle switch",
                                   "input resistance puzzle switch",      "space (length) constant puzzle switch",
                                   "time constant puzzle switch",         "switch display modes puzzle switch"};
    // The order has to match the order in the file, since the loops below pair name i with the
    // i-th offset. The older layout uses the first three.
    const char* const views[] = {"diameter view switch", "specific electrical parameters view switch",
                                 "derived electrical parameters view switch", "switch display modes view switch",
                                 "only 1 electrode switch"};
    const char* const electrodes[] = {"electrode 1 switch", "electrode 2 switch", "electrode 3 switch",
                                      "electrode 4 switch", "electrode 5 switch"};
    struct Case {
        bool older;
        // Where the 4-byte switch begins, counted from the start of the cable block.
        int offset;
        const char* name;
    };
    // Switches that the older layout lacks. The first offset is marker and version 8, parameters
    // 32, stimulus 48, length 8 and mode 4, together 100.
    std::vector<Case> cases = {{false, 100, "symmetric switch"},
                               {false, 172, "separate axes switch"},
                               {false, 208, "auto clear switch"},
                               {false, 232, "monochrome colour map switch"}};
    for (int i = 0; i < 5; ++i) {
        // The first position starts at 104 and takes 8 bytes, so its switch is at 112 and the next
        // ones 12 bytes apart.
        cases.push_back({false, 112 + 12 * i, electrodes[i]});
        // Here the switch leads its pair with the colour, so the step is 8 bytes.
        cases.push_back({true, 220 + 8 * i, electrodes[i]});
        cases.push_back({false, 212 + 4 * i, views[i]});
        if (i < 3) // the older layout's
            cases.push_back({true, 292 + 4 * i, views[i]});
    }
    for (int i = 0; i < 8; ++i) {
        cases.push_back({false, 176 + 4 * i, puzzles[i]});
        cases.push_back({true, 260 + 4 * i, puzzles[i]});
    }
    // 2 and -1 lie just outside the range on either side. Each value comes with the text that the
    // message must show.
    const std::pair<std::int32_t, const char*> values[] = {{2, "2"}, {-1, "-1"}, {2146959360, "2146959360"}};
    for (const Case& c : cases) {
        for (const auto& [value, text] : values) {
            SCOPED_TRACE(testing::Message() << c.name << (c.older ? " older " : " ") << value);
            // Set in both directions, because the cases alternate between the layouts and the
            // older one's setting would otherwise stay in force.
            FileVersion = c.older ? 1 : kCurrentFileVersion;
            QByteArray bytes = c.older ? LegacyBytes() : CableFile().Bytes();
            // The size stays the same, so the switch is the one difference from a block that
            // loads.
            bytes.replace(c.offset, 4, I32(value));
            CCableData data;
            CArchive in(bytes);
            EXPECT_EQ(MessageOf([&] { data.Serialize(in); }),
                      QStringLiteral("The file holds %1 for the %2, which must lie between 0 and 1. The file cannot "
                                     "be read.")
                          .arg(QLatin1String(text), QLatin1String(c.name)));
        }
    }
}

// The message must quote the edit's limits, 0.01 and 10, and not those in the file's record, which
// here run from 0.05 to 100.
TEST_F(CableArchiveTest, ARefusedValueIsNamedWithTheLimitsOfItsEdit)
{
    CableFile file;
    file.Ri = 50;
    file.riSpin.max = 100;
    CCableData data;
    CArchive in(file.Bytes());
    try {
        data.Serialize(in);
        ADD_FAILURE() << "read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.UserMessage(), QStringLiteral("The file holds 50 for the axial resistance, which must lie between "
                                                  "0.01 and 10. The file cannot be read."));
    }
}

TEST_F(CableArchiveTest, ABlockCutShortFailsWherePrecisely)
{
    // Each layout goes with the file version under which it is read.
    const std::pair<QByteArray, int> files[] = {{CableFile().Bytes(), kCurrentFileVersion}, {LegacyBytes(), 1}};
    for (const auto& [whole, fileVersion] : files) {
        FileVersion = fileVersion;
        // Tries each length from 0 to one byte short of the whole, so a cut falls inside numbers,
        // strings and counts as well as between them.
        for (qsizetype n = 0; n < whole.size(); ++n) {
            // A new object for each length, so a load that failed halfway leaves nothing behind
            // for the next.
            CCableData data;
            CArchive in(whole.left(n));
            try {
                data.Serialize(in);
                // Only CArchiveException counts as a proper failure; an exception of another type
                // is not caught and fails the test.
                ADD_FAILURE() << "read " << n << " of " << whole.size() << " bytes";
            } catch (const CArchiveException&) {
            }
        }
    }
}

} // namespace

namespace {

// A sweep no run can record was refused only when Start was pressed; it is refused as the
// file is read.
TEST_F(CableArchiveTest, ANegativeSweepIsRefusedAsTheFileIsRead)
{
    CCableData source;
    // Finite but negative, so a check that merely rules out NaN and infinity would let it pass.
    source.m_dSweepDuration = -1e308;
    CArchive out;
    // Storing does not refuse the value, which is how the test gets a file that holds it.
    source.Serialize(out);
    CCableData data;
    CArchive in(out.Buffer());
    try {
        data.Serialize(in);
        ADD_FAILURE() << "read";
    } catch (const CArchiveException& e) {
        // The comparison stops before the upper limit, so the test holds whatever maximum the
        // message prints.
        EXPECT_TRUE(e.UserMessage().startsWith(
            QStringLiteral("The file holds -1e+308 for the sweep duration (ms), which must lie between 0.1 and ")))
            << e.UserMessage().toStdString();
    }
}

} // namespace
