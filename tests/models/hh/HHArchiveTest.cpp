// The model's block of the parameter file: written byte for byte as the layout says,
// read in every version and in the older layout, read back after writing; "Revert
// vertical scales" gives the scales of the file read; a count, mode or time from the
// file that cannot be used fails the load.
#include "HHArchiveFixtures.h"

#include <cmath>

namespace {

using namespace hhtest;

// Base of the tests here. Tests that expect a load to succeed go through Read; those that expect
// it to fail build their own archive, because they need the exception or its cause.
class HHArchiveTest : public HHTest {
protected:
    // Loads a model from the bytes and checks that the load used them up. A field the reader skips
    // at the end, or takes twice, can leave every value looking right, so the AtEnd check applies
    // to each version and layout passed through here.
    void Read(CHHData& data, const QByteArray& bytes)
    {
        CArchive in(bytes);
        data.Serialize(in);
        EXPECT_TRUE(in.AtEnd());
    }
};

// What a fresh object writes, item by item.
QByteArray FreshBlock()
{
    // The expected bytes are spelled out as literals and not taken from a CHHData, so a changed
    // default in the model shows up as a difference. A marker comes first, then the version; a new
    // version of the layout has to be entered here too.
    QByteArray b = I32s({1234, 4});
    // The values go in pairs, first and second stimulus: amplitudes 50 and 50, delays 0.5 and 7.5,
    // durations 0.25 and 0.25, ramps 0 and 0. The spin records further down follow the same order.
    b += F64s({50, 50, 0.5, 7.5, 0.25, 0.25, 0, 0});   // stimuli
    b += I32s({0, 0, 0});                              // no drugs
    b += F64s({10, 418, 302, 64, 1, 0.3, 36, 120});    // concentrations, membrane
    b += I32(1);                                       // one patch channel
    b += F64s({6, 2.5, 2.5, 0, 0, 0.5, -70, 0, 0, 0}); // temperature, clamp
    b += I32s(std::vector<std::int32_t>(11, 1));       // puzzle flags, drugs
    b += I32s(std::vector<std::int32_t>(23, 1));       // trace puzzle flags
    b += I32s({0, 1, 1, 1, 1, 1, 1});                  // view configuration
    b += I32s({0, 0, 0});                              // zero lines 7 and 8, current clamp
    // Axes: shown in voltage and current clamp, weights, the present top and bottom.
    const double scales[10][2] = {{40, -80}, {100, 0}, {1000, -1000}, {50, 0}, {1, 0},
                                  {1, 0},    {1, 0},   {1, -1},       {1, -1}, {20, 0}};
    // In voltage clamp axes 0, 2 and 3 are shown; current clamp adds axis 1. The current-clamp row
    // is used again for the scope block, since a fresh object is in current clamp.
    const std::int32_t shownVC[10] = {1, 0, 1, 1, 0, 0, 0, 0, 0, 0};
    const std::int32_t shownCC[10] = {1, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    // An axis record here stores top before bottom, the reverse of the scope block's axis record.
    for (int a = 0; a < 10; ++a)
        b += I32s({shownVC[a], shownCC[a], 1, 1}) + F64s({scales[a][0], scales[a][1]});
    // Each trace has two flags, voltage clamp first. Traces 0, 4, 5, 8 and 9 are selected in both
    // modes; trace 3, the stimulus current, is selected in current clamp alone.
    for (int i = 0; i < 23; ++i) {
        const bool vc = i == 0 || i == 4 || i == 5 || i == 8 || i == 9;
        b += I32s({vc, vc || i == 3});
    }
    // Six top and bottom pairs for the axes that keep a scale per clamp mode. Axis 0 has current
    // clamp 40 to -80, then voltage clamp 20 to -100; axis 2 has current clamp 1000 to -1000, then
    // voltage clamp 1500 to -1500. Axis 3 goes the other way round: voltage clamp 80 to 0, then
    // current clamp 50 to 0.
    b += F64s({40, -80, 20, -100, 1000, -1000, 1500, -1500, 80, 0, 50, 0});
    b += I32s({1, 1, 0, 0, 0, 1}); // kinetics shown and allowed, three zeros, conductance shown
    b += SpinRecord(5, 1000, -1000) + SpinRecord(5, 1000, -1000);
    b += SpinRecord(1, DBL_MAX, 0) + SpinRecord(1, DBL_MAX, 0);     // delays
    b += SpinRecord(0.5, DBL_MAX, 0) + SpinRecord(0.5, DBL_MAX, 0); // durations
    b += SpinRecord(1, DBL_MAX, 0) + SpinRecord(1, DBL_MAX, 0);     // ramps
    for (int i = 0; i < 4; ++i)
        b += SpinRecord(1, 1000, 0.01); // concentrations
    // Capacitance (from 0.25, where the step is stable), leak, maximum K and Na conductances.
    b += SpinRecord(1, 100, 0.25) + SpinRecord(0.1, 100, 0) + SpinRecord(1, 1000, 0) + SpinRecord(1, 1000, 0);
    // The channel count is an integer, so its record has 4-byte limits and the %d format. It sits
    // between double records 15 and 16, and moving it would shift everything after it.
    b += SpinRecordInt(1, 1000, 1);
    b += SpinRecord(1, 30, 0);                                                             // temperature
    b += SpinRecord(1, DBL_MAX, 0) + SpinRecord(1, DBL_MAX, 0);                            // clamp durations
    b += SpinRecord(1, 200, -200) + SpinRecord(1, 200, -200);                              // clamp potentials
    b += SpinRecord(1, DBL_MAX, 0) + SpinRecord(1, 200, -200) + SpinRecord(1, DBL_MAX, 0); // delay, hold, interval
    b += SpinRecord(1, DBL_MAX, 0) + SpinRecord(1, DBL_MAX, 0);                            // clamp ramps
    // Colours are 0x00BBGGRR, so 0x0000FF is red and 0xFF0000 blue. The blanks that pad short
    // names to five characters are part of the stored text and must stay.
    const struct {
        std::int32_t colour;
        const char* name;
    } traces[23] = {
        {0x0000FF, "volt "},     {0xFF00FF, "Na eq"},      {0xFF0000, "K eq "},     {0x008000, "iStim"},
        {0xFF00FF, "iNa  "},     {0xFF0000, "iK   "},      {0x000080, "iLk  "},     {0x008080, "iCap "},
        {0xFF00FF, "gNa  "},     {0xFF0000, "gK   "},      {0x0000FF, "m    "},     {0x808000, "h    "},
        {0x800000, "n    "},     {0xFF00FF, "ch Na cond"}, {0xFF0000, "ch K cond"}, {0xFF00FF, "ch Na curr"},
        {0xFF0000, "ch K curr"}, {0x8BA6F3, "α m"},        {0xF09F8E, "β m"},       {0xE969B3, "α h"},
        {0xE96975, "β h"},       {0x87B45A, "α n"},        {0x6A5BB3, "β n"},
    };
    // A fresh object has recorded nothing, so each trace record ends with a sweep count of 0 and
    // no floats.
    for (const auto& t : traces)
        b += TraceRecord(t.colour, QString::fromUtf8(t.name), {});
    // The single-channel items came in with version 2 and follow the traces: two puzzle flags, the
    // Na and K conductances 8 and 12, and a spin record for each.
    b += I32s({1, 1}) + F64s({8, 12}) + SpinRecord(1, 1000, 0.01) + SpinRecord(1, 1000, 0.01);
    QByteArray axes;
    // The same scales as above with the columns swapped, because this record wants the bottom
    // first. Weight and visibility are those of current clamp, the mode of a fresh object.
    for (int a = 0; a < 10; ++a)
        axes += ScopeAxisRecord(scales[a][1], scales[a][0], 1, shownCC[a]);
    return b + I32(1234) + ScopeBlock(axes, 10) + I32(1234);
}

// Checks the writer without the reader. A mistake made alike in both, such as two swapped fields,
// would pass the read-back test but not this one.
TEST_F(HHArchiveTest, AFreshObjectIsWrittenAsTheLayoutSays)
{
    CHHData data;
    CArchive out;
    data.Serialize(out);
    EXPECT_EQ(ToHex(out.Buffer()), ToHex(FreshBlock()));
}

TEST_F(HHArchiveTest, VersionFourReadsEveryField)
{
    const HHBlock f;
    CHHData data;
    Read(data, f.Bytes(4));
    // The parameter indices are taken as consecutive and in file order: eight from HP_STIM1_AMP
    // and eight from HP_EXT_K, then ten from HP_TEMPERATURE in the next loop. An index inserted
    // among them breaks these checks.
    for (int p = 0; p < 8; ++p) {
        EXPECT_EQ(data.Param(HP_STIM1_AMP + p), f.stimulus[size_t(p)]) << p;
        EXPECT_EQ(data.Param(HP_EXT_K + p), f.membrane[size_t(p)]) << p;
    }
    for (int p = 0; p < 10; ++p)
        EXPECT_EQ(data.Param(HP_TEMPERATURE + p), f.clamp[size_t(p)]) << p;
    EXPECT_EQ(data.m_bScorpToxin, 1);
    EXPECT_EQ(data.m_bTEA, 0);
    EXPECT_EQ(data.m_bTTX, 1);
    EXPECT_EQ(data.m_nPatchChannels, 25);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(data.m_bPuzzle[i], f.puzzle[size_t(i)]) << i;
    EXPECT_EQ(data.m_bPuzzle[HZ_DRUGS], 0);
    for (int i = 0; i < CHHData::kTraces; ++i)
        EXPECT_EQ(data.m_bPuzzleTrace[i], f.tracePuzzle(i)) << i;
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(data.m_nView[i], f.view[size_t(i)]) << i;
    EXPECT_EQ(data.m_bZeroLine7, 1);
    EXPECT_EQ(data.m_bZeroLine8, 0);
    EXPECT_EQ(data.m_nClampMode, CHHData::VOLTAGE_CLAMP);
    // The block gives voltage clamp weight 2 and current clamp weight 3, so sets stored under the
    // wrong mode are noticed. Axis 4, for example, must be hidden in voltage clamp, shown in
    // current clamp, and run from -5 to 14.
    for (int a = 0; a < 10; ++a) {
        EXPECT_EQ(data.m_bAxisShown[CHHData::VOLTAGE_CLAMP][a], f.shownVC(a)) << a;
        EXPECT_EQ(data.m_bAxisShown[CHHData::CURRENT_CLAMP][a], 1) << a;
        EXPECT_EQ(data.m_nAxisWeight[CHHData::VOLTAGE_CLAMP][a], 2) << a;
        EXPECT_EQ(data.m_nAxisWeight[CHHData::CURRENT_CLAMP][a], 3) << a;
        EXPECT_EQ(data.m_axes[a].m_dTop, f.top(a)) << a;
        EXPECT_EQ(data.m_axes[a].m_dBottom, f.bottom(a)) << a;
    }
    for (int i = 0; i < CHHData::kTraces; ++i) {
        EXPECT_EQ(data.m_bTraceSelected[CHHData::VOLTAGE_CLAMP][i], f.selectedVC(i)) << i;
        EXPECT_EQ(data.m_bTraceSelected[CHHData::CURRENT_CLAMP][i], f.selectedCC(i)) << i;
        const CDatTrace& trace = *data.Trace(i);
        EXPECT_EQ(trace.m_strName, QStringLiteral("t%1").arg(i));
        EXPECT_EQ(trace.m_crColour, COLORREF(0x10 * i));
        // This check stops the test on failure, because the next one reads sweep 0 and needs it to
        // exist.
        ASSERT_EQ(trace.GetSweepCount(), 1) << i;
        EXPECT_EQ(trace.GetSweep(0), (CDatTrace::Sweep{float(i), -float(i)})) << i;
        // The axis a trace draws on is the model's, not the file's.
        EXPECT_EQ(trace.m_pAxis, &data.m_axes[data.GetTraceAxisIndex(i)]) << i;
    }
    // The ranges of the file go into both the working set and the default set; the second is what
    // reverting the scales goes back to.
    for (int r = 0; r < 12; ++r) {
        EXPECT_EQ(data.m_dRanges[r], f.ranges[size_t(r)]) << r;
        EXPECT_EQ(data.m_dDefaultRanges[r], f.ranges[size_t(r)]) << r;
    }
    EXPECT_EQ(data.m_nView[HV_KINETICS], 0);
    EXPECT_EQ(data.m_bPuzzle[HZ_KINETICS], 0);
    EXPECT_EQ(data.m_nView[HV_GAMMA], 0);
    // The channel count's record is kept apart and takes no index here. Entry 16 must therefore
    // have step 17, although the integer record stands just before it in the file.
    for (int p = 0; p < 26; ++p) {
        EXPECT_EQ(data.m_props[p].m_dStep, p + 1) << p;
        EXPECT_EQ(data.m_props[p].m_dMax, 1000 + p) << p;
        EXPECT_EQ(data.m_props[p].m_dMin, -p) << p;
    }
    EXPECT_EQ(data.m_patchChannelProps.m_nStep, 2);
    EXPECT_EQ(data.m_patchChannelProps.m_nMax, 500);
    // The flags are stored K first, the conductances and their spin records Na first. Flags 0 and
    // 1 thus mean K off and Na on, while 9 and 13 are Na and K.
    EXPECT_EQ(data.m_bPuzzle[HZ_GAMMA_K], 0);
    EXPECT_EQ(data.m_bPuzzle[HZ_GAMMA_NA], 1);
    EXPECT_EQ(data.m_dGammaNa, 9);
    EXPECT_EQ(data.m_dGammaK, 13);
    EXPECT_EQ(data.m_props[HP_GAMMA_NA].m_dStep, 0.5);
    EXPECT_EQ(data.m_props[HP_GAMMA_K].m_dStep, 0.25);
    // The scope block was read with ten axis records; the model keeps its ten.
    EXPECT_EQ(data.m_nAxisCount, 10);
    // The block is in voltage clamp, so the scope axis has that mode's weight, 2, and not the 3 of
    // current clamp.
    EXPECT_EQ(data.m_axes[9].m_nAxisFlag, 2);
}

// Each older block is compared with a fresh object for whatever it lacks. Versions 0 and 1 hold 15
// traces and 7 axes, version 2 holds 17 and 9, and version 3 has the full 23 and 10 but still no
// zero lines.
TEST_F(HHArchiveTest, OlderVersionsKeepTheDefaultsOfWhatTheyLack)
{
    const HHBlock f;
    const CHHData fresh;
    for (int version = 0; version <= 3; ++version) {
        SCOPED_TRACE(version);
        CHHData data;
        Read(data, f.Bytes(version));
        const int nt = HHBlock::TraceCount(version);
        const int na = HHBlock::AxisCount(version);
        for (int i = 0; i < CHHData::kTraces; ++i) {
            EXPECT_EQ(data.m_bPuzzleTrace[i], i < nt ? f.tracePuzzle(i) : 1) << i;
            EXPECT_EQ(data.m_bTraceSelected[CHHData::CURRENT_CLAMP][i],
                      i < nt ? f.selectedCC(i) : fresh.m_bTraceSelected[CHHData::CURRENT_CLAMP][i])
                << i;
            EXPECT_EQ(data.Trace(i)->m_strName, i < nt ? QStringLiteral("t%1").arg(i) : fresh.Trace(i)->m_strName);
        }
        for (int a = 0; a < 10; ++a) {
            EXPECT_EQ(data.m_axes[a].m_dTop, a < na ? f.top(a) : fresh.m_axes[a].m_dTop) << a;
            EXPECT_EQ(data.m_nAxisWeight[CHHData::VOLTAGE_CLAMP][a], a < na ? 2 : 1) << a;
        }
        // Spin records from version 1, single-channel conductances from version 2,
        // zero lines of the patch currents only in version 4.
        EXPECT_EQ(data.m_props[HP_STIM1_AMP].m_dStep, version >= 1 ? 1 : 5);
        // The last of the 26 records, index 25 with step 26. It comes out right only if the
        // integer record between 15 and 16 was read at its own size.
        EXPECT_EQ(data.m_props[HP_CLAMP2_RAMP].m_dStep, version >= 1 ? 26 : 1);
        EXPECT_EQ(data.m_patchChannelProps.m_nStep, version >= 1 ? 2 : 1);
        EXPECT_EQ(data.m_dGammaNa, version >= 2 ? 9 : 8);
        EXPECT_EQ(data.m_dGammaK, version >= 2 ? 13 : 12);
        EXPECT_EQ(data.m_bPuzzle[HZ_GAMMA_K], version >= 2 ? 0 : 1);
        EXPECT_EQ(data.m_props[HP_GAMMA_NA].m_dStep, version >= 2 ? 0.5 : 1);
        EXPECT_EQ(data.m_bZeroLine7, 0);
        // Everything every version holds.
        EXPECT_EQ(data.m_nPatchChannels, 25);
        EXPECT_EQ(data.m_dRanges[11], 2);
        // The scope block lists 7, 9 or 10 axes depending on the version, but the model must still
        // have its ten afterwards.
        EXPECT_EQ(data.m_nAxisCount, 10);
    }
}

TEST_F(HHArchiveTest, TheOlderLayoutReadsWithoutVersions)
{
    const HHBlock f;
    const CHHData fresh;
    // The last column says whether the bytes include the 15 per-trace puzzle flags. They are
    // expected in the case with file version 3 and in neither case with file version 1, whatever
    // the banner.
    const struct {
        const char* name;
        std::int32_t fileVersion;
        bool oldFile;
        bool tracePuzzles;
    } cases[] = {
        {"file version 1", 1, false, false},
        {"version 4 banner, file version 3", 3, true, true},
        {"version 4 banner, file version 1", 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The older block carries no version of its own, so the file's version is set from
        // outside. The guard must exist before Read and lasts to the end of the loop pass.
        CArchiveVersionGuard guard(c.fileVersion, c.oldFile);
        CHHData data;
        Read(data, f.LegacyBytes(c.tracePuzzles));
        EXPECT_EQ(data.m_dStim2Amp, 30);
        EXPECT_EQ(data.m_dGNaMax, 100);
        EXPECT_EQ(data.m_dClamp2Ramp, 0.125);
        EXPECT_EQ(data.m_nPatchChannels, 25);
        EXPECT_EQ(data.m_bPuzzle[HZ_G_K_MAX], 0);
        // Flags the file lacks stay at 1: traces 15 and up in every case, and all of them where
        // the file has no per-trace flags.
        for (int i = 0; i < CHHData::kTraces; ++i)
            EXPECT_EQ(data.m_bPuzzleTrace[i], c.tracePuzzles && i < 15 ? f.tracePuzzle(i) : 1) << i;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(data.m_nView[i], f.view[size_t(i)]) << i;
        EXPECT_EQ(data.m_nView[HV_KINETICS], data.m_nView[HV_MEMBRANE]);
        EXPECT_EQ(data.m_nView[HV_PATCH_COUNT], f.view[5]);
        EXPECT_EQ(data.m_nView[HV_CLAMP_CHOICE], 1); // not in the older layout
        EXPECT_EQ(data.m_nClampMode, 1);
        // The axis records give the scales; the older scope block holds none.
        for (int a = 0; a < 10; ++a)
            EXPECT_EQ(data.m_axes[a].m_dTop, a < 7 ? f.top(a) : fresh.m_axes[a].m_dTop) << a;
        EXPECT_EQ(data.m_bTraceSelected[CHHData::VOLTAGE_CLAMP][14], f.selectedVC(14));
        // Trace 15 is the first beyond the 15 stored, so it keeps the model's own 0; the block's
        // formula would have given 1.
        EXPECT_EQ(data.m_bTraceSelected[CHHData::VOLTAGE_CLAMP][15], 0);
        EXPECT_EQ(data.m_dDefaultRanges[0], 41);
        EXPECT_EQ(data.Trace(0)->m_strName, QStringLiteral("volt "));
        EXPECT_EQ(data.m_props[HP_STIM1_AMP].m_dStep, 5);
        EXPECT_EQ(data.m_dWindowEnd, 10);
    }
}

// Loads a full block, changes a few fields of different kinds, then writes, reads and writes
// again. The changes make sure that what is written is the present state and not what was loaded.
TEST_F(HHArchiveTest, WhatIsWrittenReadsBack)
{
    CHHData data;
    const HHBlock f;
    Read(data, f.Bytes(4));
    data.m_dTemperature = 18.5;
    data.m_bTEA = 1;
    data.m_nView[HV_CLAMP_CHOICE] = 0;
    data.m_props[HP_HOLD_POT].m_strFormat = QStringLiteral("%.1lf");
    // Nothing stores this scale by hand, so the write itself has to put it into the range set. The
    // block is in voltage clamp, where axis 2 owns ranges 6 and 7, hence 700 and -300 below.
    data.m_axes[2].SetRange(700, -300);
    CArchive out;
    data.Serialize(out);

    CHHData again;
    Read(again, out.Buffer());
    for (int p = 0; p < HP_PARAM_COUNT; ++p) {
        EXPECT_EQ(again.Param(p), data.Param(p)) << p;
        EXPECT_EQ(again.m_props[p].m_dStep, data.m_props[p].m_dStep) << p;
        EXPECT_EQ(again.m_props[p].m_strFormat, data.m_props[p].m_strFormat) << p;
    }
    EXPECT_EQ(again.m_bTEA, 1);
    EXPECT_EQ(again.m_nView[HV_CLAMP_CHOICE], 0);
    EXPECT_EQ(std::vector<std::int32_t>(std::begin(again.m_bPuzzle), std::end(again.m_bPuzzle)),
              std::vector<std::int32_t>(std::begin(data.m_bPuzzle), std::end(data.m_bPuzzle)));
    // The present scale of the current axis went into the voltage-clamp range set.
    EXPECT_EQ(again.m_dRanges[6], 700);
    EXPECT_EQ(again.m_dRanges[7], -300);
    EXPECT_EQ(again.m_axes[2].m_dTop, 700);
    EXPECT_EQ(again.Trace(5)->GetSweep(0), data.Trace(5)->GetSweep(0));
    // Writing the reread model must give the same bytes again. This covers the fields not compared
    // one by one above.
    CArchive twice;
    again.Serialize(twice);
    EXPECT_EQ(ToHex(twice.Buffer()), ToHex(out.Buffer()));
}

TEST_F(HHArchiveTest, RevertingTheScalesGivesTheScalesOfTheFile)
{
    const HHBlock f;
    CHHData data;
    Read(data, f.Bytes(4));
    // The user rescales in voltage clamp, then in current clamp.
    data.m_axes[0].SetRange(5, -5);
    // These three axes are changed while the file's mode, voltage clamp, is in force. The scales
    // are stored before the mode changes and the new mode's are applied after it, as a switch by
    // the user needs.
    data.m_axes[3].SetRange(7, 6);
    data.m_axes[9].SetRange(3, 1);
    data.StoreClampAxes();
    data.m_nClampMode = CHHData::CURRENT_CLAMP;
    data.ApplyClampAxes();
    data.m_axes[2].SetRange(4, -4);
    data.StoreClampAxes();

    // Called in current clamp, with no ApplyClampAxes after it: the axes themselves must already
    // show the file's scales.
    data.ResetAxesToDefaults();
    // Axes 0, 2 and 3 return to their current-clamp pairs in the ranges. Axes 9 and 1 have no pair
    // there and return to their axis records, top 10 + a and bottom -1 - a: 19 and -10 for axis 9,
    // 11 and -2 for axis 1.
    const struct {
        int axis;
        double top, bottom;
    } currentClamp[] = {{0, 41, -81}, {2, 1001, -1001}, {3, 51, 2}, {9, 19, -10}, {1, 11, -2}};
    for (const auto& c : currentClamp) {
        EXPECT_EQ(data.m_axes[c.axis].m_dTop, c.top) << c.axis;
        EXPECT_EQ(data.m_axes[c.axis].m_dBottom, c.bottom) << c.axis;
    }
    // The revert has to cover the mode not in view as well. Switching back must bring 21 to -101
    // for axis 0, not the 5 to -5 set earlier.
    data.m_nClampMode = CHHData::VOLTAGE_CLAMP;
    data.ApplyClampAxes();
    const struct {
        int axis;
        double top, bottom;
    } voltageClamp[] = {{0, 21, -101}, {2, 1501, -1501}, {3, 81, 1}};
    for (const auto& c : voltageClamp) {
        EXPECT_EQ(data.m_axes[c.axis].m_dTop, c.top) << c.axis;
        EXPECT_EQ(data.m_axes[c.axis].m_dBottom, c.bottom) << c.axis;
    }
}

// Each case spoils one value of an otherwise good block. The limits are the model's own and not
// those of the spin records in the file: leak conductance -0.3 lies within its record, -13 to
// 1013, and is still refused.
TEST_F(HHArchiveTest, ValuesThatCannotBeUsedFailTheLoad)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas capture nothing.
        void (*change)(HHBlock&);
        const char* message; // null: the archive's own
    };
    const Case cases[] = {
        {"no patch channels", [](HHBlock& f) { f.channels = 0; },
         "The file holds 0 for the patch channel count, which must lie between 1 and 1000. The file cannot be read."},
        {"negative patch channels", [](HHBlock& f) { f.channels = -5; },
         "The file holds -5 for the patch channel count, which must lie between 1 and 1000. The file cannot be read."},
        {"more patch channels than the edit allows", [](HHBlock& f) { f.channels = 1001; },
         "The file holds 1001 for the patch channel count, which must lie between 1 and 1000. The file cannot be "
         "read."},
        {"a hundred thousand patch channels", [](HHBlock& f) { f.channels = 100000; },
         "The file holds 100000 for the patch channel count, which must lie between 1 and 1000. The file cannot be "
         "read."},
        {"clamp mode 2", [](HHBlock& f) { f.clampMode = 2; },
         "The file holds 2 for the clamp mode, which must lie between 0 and 1. The file cannot be read."},
        {"clamp mode -1", [](HHBlock& f) { f.clampMode = -1; },
         "The file holds -1 for the clamp mode, which must lie between 0 and 1. The file cannot be read."},
        {"an empty display window",
         [](HHBlock& f) {
             // Equal ends give a window of no width, which is refused just like a reversed one.
             f.windowStart = 5;
             f.windowEnd = 5;
         },
         "The file holds a displayed time window from 5 to 5 ms: its end must lie after its start. The file cannot "
         "be read."},
        {"a reversed display window", [](HHBlock& f) { f.windowEnd = -2; },
         "The file holds a displayed time window from 0 to -2 ms: its end must lie after its start. The file cannot "
         "be read."},
        {"no external K", [](HHBlock& f) { f.membrane[0] = 0; }, nullptr},
        {"no capacitance", [](HHBlock& f) { f.membrane[4] = -1; }, nullptr},
        {"a stimulus that is not a number", [](HHBlock& f) { f.stimulus[3] = std::nan(""); }, nullptr},
        {"an infinite clamp potential", [](HHBlock& f) { f.clamp[3] = INFINITY; }, nullptr},
        {"an infinite range", [](HHBlock& f) { f.ranges[5] = -INFINITY; },
         "The file holds -inf for the stored range of an axis, which is not a finite number. The file cannot be "
         "read."},
        // Held to the edits' own limits, whatever records the file holds.
        {"a temperature of 3000", [](HHBlock& f) { f.clamp[0] = 3000; },
         "The file holds 3000 for the temperature, which must lie between 0 and 30. The file cannot be read."},
        {"a negative leak conductance", [](HHBlock& f) { f.membrane[5] = -0.3; },
         "The file holds -0.3 for the leak conductance, which must lie between 0 and 100. The file cannot be read."},
        {"a single-channel conductance beyond its edit", [](HHBlock& f) { f.gamma[1] = 2000; },
         "The file holds 2000 for the single K channel conductance, which must lie between 0.01 and 1000. The file "
         "cannot be read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new block for each case, so that one case's bad value does not carry over into the
        // next.
        HHBlock f;
        c.change(f);
        CHHData data;
        CArchive in(f.Bytes(4));
        try {
            data.Serialize(in);
            // Reached if the load accepts the value; the cause and message are checked in the
            // handler.
            ADD_FAILURE() << "read";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badValue);
            if (c.message) {
                EXPECT_EQ(e.UserMessage(), QString::fromUtf8(c.message));
            }
        }
    }
}

// Unlike the channel count or the clamp mode, a weight out of range does not fail the load. It is
// moved to the nearer limit of 1 to 9, so 0 becomes 1 and 1000 becomes 9.
TEST_F(HHArchiveTest, AxisWeightsOutsideTheDialogsRangeAreBroughtIntoIt)
{
    HHBlock f;
    f.weights[0] = 0;
    f.weights[1] = 1000;
    CHHData data;
    Read(data, f.Bytes(4));
    EXPECT_EQ(data.m_nAxisWeight[CHHData::VOLTAGE_CLAMP][4], 1);
    EXPECT_EQ(data.m_nAxisWeight[CHHData::CURRENT_CLAMP][4], 9);
}

TEST_F(HHArchiveTest, ANewerVersionIsRefusedWithTheVersionMessage)
{
    QByteArray bytes = HHBlock().Bytes(4);
    // Bytes 0 to 3 are the marker and 4 to 7 the version, so this turns 4 into 5 and leaves the
    // rest alone. When the layout gets a new version, this number and the maximum in the message
    // below must both go up.
    bytes.replace(4, 4, I32(5));
    CHHData data;
    CArchive in(bytes);
    try {
        data.Serialize(in);
        ADD_FAILURE() << "read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::tooNewVersion);
        EXPECT_EQ(e.UserMessage(),
                  QStringLiteral("In function CHHData::Serialize the archive version number stored in the file is 5 "
                                 "but the maximum that this version of Axonetta can read is 4.\nThis probably means "
                                 "that the file was stored with a more recent version of Axonetta than the one you "
                                 "are using.\nPlease check for updates."));
    }
}

TEST_F(HHArchiveTest, ABlockCutShortFailsCleanly)
{
    // Cut anywhere, the read ends at the end of the bytes, or sooner where a count is
    // larger than the bytes left.
    const QByteArray whole = HHBlock().Bytes(4);
    // A step of 13 is no multiple of the 4- and 8-byte field sizes, so the cuts also fall inside
    // fields and not just between them. The first cut leaves no bytes at all, and the whole block
    // is not among the cases.
    for (qsizetype cut = 0; cut < whole.size(); cut += 13) {
        CHHData data;
        CArchive in(whole.left(cut));
        const CArchiveException::Cause cause = CauseOf([&] { data.Serialize(in); });
        EXPECT_TRUE(cause == CArchiveException::endOfFile || cause == CArchiveException::badValue) << cut;
    }
}

} // namespace
