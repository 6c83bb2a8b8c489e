// The scope data: its archive in every version and the older layout, the run counters,
// autoscale, the memory estimate and the trace and axis bookkeeping.
#include "ScopeTestSupport.h"

#include "controls/NotifyNoShowAgain.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "views/Annotation.h"

#include <array>
#include <cmath>

using namespace scopetest;

namespace {

// An axis record: bottom, top, caption, axis flag, visible.
QByteArray AxisRecord(double bottom, double top, const QString& caption)
{
    // The caption sits between fixed-size fields and varies in length, so a record has no constant
    // size and a reader can only get past one by parsing it. The two trailing ones are the axis
    // flag and the visible switch, the same in every record built here.
    return F64(bottom) + F64(top) + WideString(caption) + I32(1) + I32(1);
}

// The scope part of a given class version, after the model data block; fields as the
// version holds them, with values that differ from the defaults.
QByteArray ScopeBlock(int version, const QByteArray& axes)
{
    // The first field lies eight bytes after the model data block, behind the 1234 marker and the
    // version. Tests that patch single fields count from there: time unit at 4, sweep duration at
    // 8, window start at 16, window end at 24, step at 32. Adding or resizing a field here shifts
    // the offsets those tests use.
    QByteArray b = DataBlock() + I32(1234) + I32(version);
    b += I32(0);      // display flag A
    b += I32(1000);   // time unit: seconds
    b += F64(20.0);   // sweep duration
    b += F64(2.0);    // window start
    b += F64(12.0);   // window end
    b += F64(0.02);   // step
    b += I32(0);      // trace-ID flag
    b += I32(1);      // auto-clear
    b += I32(2);      // scroll mode "Triggered"
    b += F64(3000.0); // maximum scroll time
    // Versions build on each other, so the conditions are cumulative: version 3 gets the spare
    // time value, the trace ID switch and the three zero line flags, but no position bar.
    if (version >= 1)
        b += F64(125.0); // spare time value
    if (version >= 2)
        b += I32(1); // show trace IDs
    if (version >= 3)
        b += I32(1) + I32(0) + I32(1); // zero lines of axes B and D shown
    if (version >= 4)
        b += I32(0); // position bar
    if (version >= 5)
        b += I32(1); // highlight latest sweep
    // Every palette entry gets its own value, so one that is read from the wrong place shows up.
    // The last is 0x010101 * 13 = 0x0D0D0D.
    for (int i = 0; i < 14; ++i)
        b += I32(0x010101 * i);
    // The caller's bytes include the record count where the layout has one. That lets a test leave
    // the count out for older layouts or pass one that is malformed.
    b += axes;
    b += AxisRecord(-1.0, 1.0, QStringLiteral("extra"));
    b += Hex(kEmptyListHex) + Hex(kEmptyListHex) + I32(1234);
    return b;
}

// Starts with the count 3, so it fits a version 6 block only. In an older version the four count
// bytes would be taken as part of the first axis's bottom value.
QByteArray ThreeAxes()
{
    return I32(3) + AxisRecord(-80, 40, QStringLiteral("mV")) + AxisRecord(0, 1, QStringLiteral("m")) +
           AxisRecord(-5, 5, QStringLiteral("nA"));
}

// Expected message text for the field at offset 60, which loads into m_dSpareTime. Its limits are
// fixed, unlike those of the sweep duration, which follow the step; the 125 that ScopeBlock stores
// lies within them. The value is passed as text so that "nan" and "inf" can be given as they are
// printed.
QString Refresh(const char* value)
{
    return QStringLiteral("%1 for the refresh interval of the elapsed time (ms), which must lie between 1 and 1e+06")
        .arg(QLatin1String(value));
}

class ScopeDataTest : public ScopeTest {
protected:
    // Loads the data and also requires that every byte was consumed. A field read too many or too
    // few therefore fails the test even when the values it goes on to check happen to be right.
    void Read(CScopeData& data, const QByteArray& bytes)
    {
        CArchive in(bytes);
        data.Serialize(in);
        EXPECT_TRUE(in.AtEnd());
    }
};

TEST_F(ScopeDataTest, VersionSixReadsEveryFieldAndTheStoredAxes)
{
    CScopeData data;
    // Deliberately not the three that the block holds, to tell the stored record count apart from
    // the data's own number of axes.
    data.m_nAxisCount = 5;
    Read(data, ScopeBlock(6, ThreeAxes()));
    EXPECT_EQ(data.m_bDisplayFlagA, 0);
    EXPECT_EQ(data.m_nTimeUnitFactor, 1000);
    EXPECT_EQ(data.m_dSweepDuration, 20.0);
    EXPECT_EQ(data.m_dWindowStart, 2.0);
    EXPECT_EQ(data.m_dWindowEnd, 12.0);
    EXPECT_EQ(data.m_dStep, 0.02);
    EXPECT_EQ(data.m_bTraceIDs, 0);
    EXPECT_EQ(data.m_bAutoClear, 1);
    EXPECT_EQ(data.m_nScrollMode, 2);
    EXPECT_EQ(data.m_dMaxScrollTime, 3000.0);
    EXPECT_EQ(data.m_dSpareTime, 125.0);
    EXPECT_EQ(data.m_bShowTraceIDs, 1);
    EXPECT_EQ(data.m_nDisplayFlags[2], 1);
    EXPECT_EQ(data.m_bPositionBar, 0);
    EXPECT_EQ(data.m_bHighlightLatest, 1);
    EXPECT_EQ(data.m_crPalette[13], COLORREF(0x0D0D0D));
    // Three records read; the data's own count of axes stays.
    EXPECT_EQ(data.m_nAxisCount, 5);
    EXPECT_EQ(data.m_axes[0].m_strCaption, QStringLiteral("mV"));
    EXPECT_EQ(data.m_axes[2].m_dTop, 5.0);
    // The fourth axis had no record in the block, so it still has the top it was constructed with.
    EXPECT_EQ(data.m_axes[3].m_dTop, 75.0);
    EXPECT_EQ(data.m_extraAxis.m_strCaption, QStringLiteral("extra"));

    // Written again, the same bytes (with the data's five axes).
    CScopeData again;
    // Reading leaves m_nAxisCount alone, and writing uses it for the number of records. It has to
    // be 3 here, or the output could not match a block with three axes.
    again.m_nAxisCount = 3;
    Read(again, ScopeBlock(6, ThreeAxes()));
    CArchive out;
    again.Serialize(out);
    EXPECT_EQ(ToHex(out.Buffer()), ToHex(ScopeBlock(6, ThreeAxes())));
}

TEST_F(ScopeDataTest, OlderVersionsKeepWhatTheyLack)
{
    // In each check below, the value for a new enough version is the one in the block and the
    // other is the constructor's default. At version 2, for example, the spare time is 125 and the
    // trace IDs are shown, while the zero line flag stays 0, the position bar 1 and the highlight
    // 0.
    for (int version = 0; version <= 5; ++version) {
        CScopeData data;
        data.m_nAxisCount = 2;
        // No count before version 6: as many records as the data has axes.
        Read(data,
             ScopeBlock(version, AxisRecord(-80, 40, QStringLiteral("a")) + AxisRecord(0, 1, QStringLiteral("b"))));
        EXPECT_EQ(data.m_dMaxScrollTime, 3000.0) << version;
        EXPECT_EQ(data.m_dSpareTime, version >= 1 ? 125.0 : 250.0) << version;
        EXPECT_EQ(data.m_bShowTraceIDs, version >= 2 ? 1 : 0) << version;
        EXPECT_EQ(data.m_nDisplayFlags[0], version >= 3 ? 1 : 0) << version;
        EXPECT_EQ(data.m_bPositionBar, version >= 4 ? 0 : 1) << version;
        EXPECT_EQ(data.m_bHighlightLatest, version >= 5 ? 1 : 0) << version;
        EXPECT_EQ(data.m_axes[1].m_strCaption, QStringLiteral("b")) << version;
        EXPECT_EQ(data.m_nAxisCount, 2);
    }
}

TEST_F(ScopeDataTest, OlderNetworkFilesHoldTwoAxesFewerAndNoCount)
{
    // Both program-wide values must be set before the read, because the scope version of 6 would
    // otherwise call for an axis count. The low four bytes of -80.0 are zero, so they would pass
    // as a count of 0 and everything after them would be read out of step. With four axes in the
    // data, 4 - 2 = 2 records are expected.
    FileVersion = 6;
    ModelIndex = 3;
    CScopeData data;
    data.m_nAxisCount = 4;
    Read(data, ScopeBlock(6, AxisRecord(-80, 40, QStringLiteral("a")) + AxisRecord(0, 1, QStringLiteral("b"))));
    EXPECT_EQ(data.m_axes[1].m_strCaption, QStringLiteral("b"));
    EXPECT_EQ(data.m_extraAxis.m_strCaption, QStringLiteral("extra"));
}

TEST_F(ScopeDataTest, AxisRecordsBeyondTwentyFiveAreReadAndLetGo)
{
    // There are 25 slots, so a0 to a24 are kept while a25 and a26 have to be parsed and dropped.
    // Stopping at the 25th record instead would load a25 as the extra axis.
    QByteArray axes = I32(27);
    for (int i = 0; i < 27; ++i)
        axes += AxisRecord(i, i + 1, QStringLiteral("a%1").arg(i));
    CScopeData data;
    Read(data, ScopeBlock(6, axes));
    EXPECT_EQ(data.m_axes[24].m_strCaption, QStringLiteral("a24"));
    EXPECT_EQ(data.m_extraAxis.m_strCaption, QStringLiteral("extra")); // still in step
}

TEST_F(ScopeDataTest, BadRecordsFailTheLoad)
{
    // The version 7 bytes end right after the version number, so the refusal must come before any
    // field is read. The count of 100000 is followed by one axis record and the closing lists
    // only; it must be refused as a bad value, not by running into the end of the data.
    const struct {
        const char* name;
        QByteArray bytes;
        CArchiveException::Cause cause;
    } cases[] = {
        {"version 7", DataBlock() + I32(1234) + I32(7), CArchiveException::tooNewVersion},
        {"negative axis count", ScopeBlock(6, I32(-1)), CArchiveException::badValue},
        {"more axes than bytes", ScopeBlock(6, I32(100000)), CArchiveException::badValue},
    };
    for (const auto& c : cases) {
        CScopeData data;
        CArchive in(c.bytes);
        EXPECT_EQ(CauseOf([&] { data.Serialize(in); }), c.cause) << c.name;
    }
    CScopeData data;
    CArchive in(DataBlock() + I32(1234) + I32(7));
    try {
        data.Serialize(in);
    } catch (const CArchiveException& e) {
        EXPECT_TRUE(e.UserMessage().startsWith(QStringLiteral(
            "In function CScopeData::Serialize the archive version number stored in the file is 7 but the maximum "
            "that this version of Axonetta can read is 6.")));
    }

    // Fields that times are divided by, that pick a radio button, or that place the window
    // a view shows, are checked; the message names the field and its value.
    const qsizetype fields = DataBlock().size() + 8;
    // Each case overwrites one field of a good block. The sweep duration limits in the messages
    // follow from the block's step of 0.02 ms: at least one step, at most about 2147483647 * 0.02
    // = 4.29497e+07 ms. The window start of 1e8 ms fails in the same way, as it lies 5e9 steps
    // from the start.
    const struct {
        qsizetype at;
        QByteArray value;
        QString message;
    } fieldCases[] = {
        {fields + 32, F64(0.0), "0 for the integration step (ms), which must lie between 1e-09 and 1e+09"},
        // Runs that Start would refuse; a step too short is named, not the window it leaves.
        {fields + 32, F64(1e308), "1e+308 for the integration step (ms), which must lie between 1e-09 and 1e+09"},
        {fields + 32, F64(1e-300), "1e-300 for the integration step (ms), which must lie between 1e-09 and 1e+09"},
        {fields + 8, F64(1e-300), "1e-300 for the sweep duration (ms), which must lie between 0.02 and 4.29497e+07"},
        // The elapsed time's label would be drawn never, or at every step.
        {fields + 60, F64(NAN), Refresh("nan")},
        {fields + 60, F64(INFINITY), Refresh("inf")},
        {fields + 60, F64(0.0), Refresh("0")},
        {fields + 60, F64(-1.0), Refresh("-1")},
        // The high word of a NaN, read as a switch.
        {fields + 40, I32(2146959360), "2146959360 for the trace names switch, which must lie between 0 and 1"},
        {fields + 48, I32(3), "3 for the scroll mode, which must lie between 0 and 2"},
        {fields + 16, F64(1e8),
         "1e+08 for the displayed window start (ms), which lies more than 2147483647 steps of 0.02 ms from the start"},
        {fields + 24, F64(INFINITY), "inf for the displayed window end (ms), which is not a finite number"},
        {fields + 8, F64(NAN), "nan for the sweep duration (ms), which is not a finite number"},
        // A run could not record such a sweep: refused as the file is read, not at Start.
        {fields + 8, F64(-1e308), "-1e+308 for the sweep duration (ms), which must lie between 0.02 and 4.29497e+07"},
        {fields + 8, F64(1e8), "1e+08 for the sweep duration (ms), which must lie between 0.02 and 4.29497e+07"},
    };
    for (const auto& c : fieldCases) {
        SCOPED_TRACE(c.message.toStdString());
        QByteArray bytes = ScopeBlock(6, I32(0));
        // The replacement has the same length as the field, four bytes for an I32 and eight for an
        // F64, so all later fields stay where they were and only the patched one can be at fault.
        bytes.replace(c.at, c.value.size(), c.value);
        CScopeData d;
        CArchive bad(bytes);
        try {
            d.Serialize(bad);
            ADD_FAILURE() << "read";
        } catch (const CArchiveException& e) {
            // The message is compared as a whole, so a case also fails when a different field is
            // reported first, such as the window when the step is the bad value.
            EXPECT_EQ(e.m_cause, CArchiveException::badValue);
            EXPECT_EQ(e.UserMessage(),
                      QStringLiteral("The file holds ") + c.message + QStringLiteral(". The file cannot be read."));
        }
    }
}

TEST_F(ScopeDataTest, DisplayFlagsKeepOnlyTheZeroLineBit)
{
    QByteArray bytes = ScopeBlock(6, I32(0));
    // Offset 72 is the first of the three zero line flags, after the fields up to the trace ID
    // switch of version 2.
    const qsizetype flags = DataBlock().size() + 8 + 72;
    // Only bit 0 counts: 4 is binary 100 and becomes 0, 5 is 101 and becomes 1, and -1 has every
    // bit set and becomes 1. Testing for nonzero would wrongly turn the first flag on.
    bytes.replace(flags, 12, I32(4) + I32(5) + I32(-1));
    CScopeData data;
    data.m_nAxisCount = 0;
    Read(data, bytes);
    EXPECT_EQ(std::to_array(data.m_nDisplayFlags), (std::array<std::int32_t, 3>{0, 1, 1}));
    CArchive out;
    data.Serialize(out);
    // The same offset works in the output because the fields ahead of the flags are written in the
    // order and sizes in which they were read. The cleaned values are what gets saved, not the
    // original 4, 5 and -1.
    EXPECT_EQ(out.Buffer().mid(flags, 12), I32(0) + I32(1) + I32(1));
}

// The older layout: model data without versions, then the scope's own fields.
QByteArray LegacyBlock(int image)
{
    // Model data: annotations lock, slow-down level, its one list, its marker; then the marker.
    QByteArray b = I32(1) + I32(7) + Hex("00 00") + I32(1234) + I32(1234) + I32(1234);
    b += I32(1);    // display flag A
    b += F64(30.0); // window end
    b += F64(0.05); // step
    // Read only to stay in step: neither this 9 nor the 7 in the model data reaches m_nSlowDown,
    // which the test expects to be 0.
    b += I32(9);    // an old slow-down level
    b += I32(image);
    b += I32(0); // trace-ID flag
    for (int i = 0; i < 14; ++i)
        b += I32(i);
    b += Hex("00 00") + I32(1234); // annotations, vertical and horizontal lines
    b += Hex("00 00") + I32(1234);
    b += Hex("00 00") + I32(1234);
    // The picture's bytes are there only when the flag above is set. The reader has to step over
    // exactly these, or the closing marker is misread and the check for the end of the data in
    // Read fails.
    if (image)
        b += I32(3) + Hex("01 02 03") + Hex("42 41  02 00 00 00  AA BB");
    return b + I32(1234);
}

TEST_F(ScopeDataTest, OlderLayoutAndItsResultsPicture)
{
    // The file version selects the older layout, which has no version number of its own to go by,
    // so it must be set before the read.
    FileVersion = 1;
    CScopeData data;
    Read(data, LegacyBlock(0));
    EXPECT_EQ(data.m_dWindowEnd, 30.0);
    // This layout stores no sweep duration, so the sweep takes the window end of 30 ms. The time
    // unit factor is missing as well and comes out as 1.
    EXPECT_EQ(data.m_dSweepDuration, 30.0);
    EXPECT_EQ(data.m_dStep, 0.05);
    EXPECT_EQ(data.m_nTimeUnitFactor, 1);
    EXPECT_EQ(data.m_nSlowDown, 0);
    EXPECT_EQ(data.m_bTraceIDs, 0);
    EXPECT_EQ(data.m_crPalette[5], COLORREF(5));
    data.ShowLoadNotices();
    EXPECT_TRUE(ui.dialogsShown.isEmpty());

    // The picture is skipped; the user is told once the file is in place.
    CScopeData pictured;
    Read(pictured, LegacyBlock(1));
    // Loading itself must not open a dialog; it only remembers that there is something to tell,
    // and ShowLoadNotices does the telling.
    EXPECT_TRUE(ui.dialogsShown.isEmpty());
    QString title, text;
    // The script has to be in place before ShowLoadNotices runs. It reads the title and text while
    // the dialog is open and then closes it with IDOK.
    ui.ScriptDialog([&](CDialog& d) {
        title = d.windowTitle();
        text = GetDlgItemText(&d, CNotifyNoShowAgain::IDC_TEXT);
        return IDOK;
    });
    pictured.ShowLoadNotices();
    EXPECT_EQ(title, QStringLiteral("Warning"));
    EXPECT_EQ(text,
              QStringLiteral("The parameter file has Results stored as an image which cannot be displayed in this "
                             "verion of Axonetta.\nTo avoid this message in future, re-run the simulation and "
                             "save (without Clearing) in the latest format."));
    // The notice is used up by the first call. The count stays at 1, so calling again after the
    // same load is harmless.
    pictured.ShowLoadNotices();
    EXPECT_EQ(ui.dialogsShown.size(), 1);
}

TEST_F(ScopeDataTest, ResetRecordingCountsSamplesOrRefusesTheRunSayingWhy)
{
    const QString tooMany = QStringLiteral(
        "The simulation cannot start: with these settings a run would record more than 2147483647 samples per "
        "trace.\n\nReduce the sweep or maximum scroll duration, or increase the integration step size.");
    // A count is the duration divided by the step, rounded, plus one for the sample at time 0: 10
    // / 0.01 + 1 = 1001, and 0.5 / 0.2 = 2.5 gives 3 + 1 = 4. Too large a count refuses the run
    // only if the scroll mode uses it. At a step of 0.00001 the scroll count would be about 6e9:
    // capped at INT32_MAX in mode 0, refused in mode 1. A sweep of 0.5 ms with a step of 0.6 would
    // round to one step, but is refused for being shorter than the step.
    const struct {
        double duration, maxScroll, step;
        int scrollMode;
        int perSweep, perScroll;
        QString message; // empty: the run may start
    } cases[] = {
        {10.0, 60000.0, 0.01, 0, 1001, 6000001, {}},
        {10.0, 60000.0, 0.00001, 0, 1000001, INT32_MAX, {}}, // the scroll count is not used
        {10.0, 60000.0, 0.00001, 1, 0, 0, tooMany},
        {60000.0, 60000.0, 1e-9, 0, 0, 0, tooMany},
        {0.5, 100.0, 0.2, 0, 4, 501, {}}, // 2.5 rounds away from zero
        {0.2, 100.0, 0.2, 0, 2, 501, {}}, // one step
        {10.0, 60000.0, 0.0, 0, 0, 0,
         "The simulation cannot start: the integration step is 0 ms, and it must be more than 0."},
        {-5.0, 60000.0, 0.01, 0, 0, 0,
         "The simulation cannot start: the sweep duration is -5 ms, and it cannot be negative.\n\nSet a sweep "
         "duration of at least one integration step (0.01 ms)."},
        {0.0, 60000.0, 0.01, 0, 0, 0,
         "The simulation cannot start: the sweep duration of 0 ms is shorter than the integration step of 0.01 ms, "
         "so a run would record nothing.\n\nLengthen the sweep duration or shorten the integration step."},
        {0.5, 60000.0, 0.6, 0, 0, 0,
         "The simulation cannot start: the sweep duration of 0.5 ms is shorter than the integration step of 0.6 ms, "
         "so a run would record nothing.\n\nLengthen the sweep duration or shorten the integration step."},
        {10.0, -1.0, 0.01, 1, 0, 0,
         "The simulation cannot start: the maximum scroll duration is -1 ms, and it cannot be negative.\n\nSet a "
         "maximum scroll duration of at least one integration step (0.01 ms)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " " << c.maxScroll << " " << c.step);
        CScopeData data;
        data.m_dSweepDuration = c.duration;
        data.m_dMaxScrollTime = c.maxScroll;
        data.m_dStep = c.step;
        data.m_nScrollMode = c.scrollMode;
        // Leftovers of an earlier run. They must be cleared even when the new run is refused, so
        // they are checked for every case.
        data.m_dRecordedEnd = 5;
        data.m_nSampleIndex = 7;
        ui.messages.clear();
        const bool ok = c.message.isEmpty();
        if (!ok)
            ui.AnswerMessage(IDOK);
        EXPECT_EQ(data.ResetRecording(), ok);
        // A refused run leaves both counts at 0, including the one that would have been acceptable
        // by itself.
        EXPECT_EQ(data.m_nSamplesPerSweep, c.perSweep);
        EXPECT_EQ(data.m_nSamplesPerScrollRun, c.perScroll);
        EXPECT_EQ(data.m_dRecordedEnd, 0.0);
        EXPECT_EQ(data.m_nSampleIndex, 0);
        EXPECT_EQ(data.m_nStepCount, -1);
        ASSERT_EQ(ui.messages.size(), ok ? 0u : 1u);
        if (!ok) {
            EXPECT_EQ(ui.messages[0].text, c.message);
        }
    }
}

// Three axes and four traces with a step of 0.5 ms, so sample k lies at k * 0.5 ms. The window of
// 0 to 100 ms covers all the short sweeps used here, unless a test narrows it.
class AutoscaleTest : public ScopeDataTest {
protected:
    AutoscaleTest()
    {
        data.m_nAxisCount = 3;
        data.m_dStep = 0.5;
        data.m_dWindowStart = 0.0;
        data.m_dWindowEnd = 100.0;
        data.AllocateTraces(4);
    }
    // Puts a trace on an axis of the same data object, where an axis number of -1 means the extra
    // axis. Traces a test does not set up have no sweeps.
    CDatTrace& Trace(int i, int axis, std::vector<std::vector<float>> sweeps, int active = 1)
    {
        CDatTrace& t = *data.Trace(i);
        t.m_pAxis = data.Axis(axis);
        t.m_bActive = active;
        t.m_sweeps = std::move(sweeps);
        return t;
    }
    CScopeData data;
};

TEST_F(AutoscaleTest, FlatTracesGetATopJustAbove)
{
    Trace(0, 0, {{0, 0, 0}});
    Trace(1, 1, {{2, 2}, {2, 2, 2}});
    Trace(2, 2, {{-2, -2}});
    // When lowest and highest value are equal, the top is raised by one hundredth of the value's
    // size: 2 gives 2.02 and -2 gives -1.98. At 0 that would still leave an empty range, so a
    // fixed 0.01 is used.
    const struct {
        int axis;
        double bottom, top;
    } cases[] = {{0, 0.0, 0.01}, {1, 2.0, 2.02}, {2, -2.0, -1.98}};
    for (const auto& c : cases) {
        data.GetAxisDataRange(c.axis);
        EXPECT_NEAR(data.m_axes[c.axis].m_dBottom, c.bottom, 1e-6) << c.axis;
        EXPECT_NEAR(data.m_axes[c.axis].m_dTop, c.top, 1e-6) << c.axis;
    }
}

TEST_F(AutoscaleTest, OnlyActiveTracesWithSamplesInTheWindowCount)
{
    // Window 1.0 .. 2.5 ms at 0.5 ms: samples 2 to 5 of the first sweep's length.
    data.m_dWindowStart = 1.0;
    data.m_dWindowEnd = 2.5;
    // Samples 2 to 5 of the first sweep are 3, 7, 5 and 4. The second sweep ends early and adds
    // only its samples 2 and 3, both 6. The result is 3 to 7; the values of 100 and -100 lie
    // outside the window and would widen the range if they were counted.
    Trace(0, 0, {{100, 100, 3, 7, 5, 4, 100}, {-100, -100, 6, 6}});
    Trace(1, 0, {});                      // no sweeps: counts as empty, not as 0 .. 1
    Trace(2, 0, {{-500, -500, -500}}, 0); // not active
    data.GetAxisDataRange(0);
    EXPECT_EQ(data.m_axes[0].m_dBottom, 3.0);
    EXPECT_EQ(data.m_axes[0].m_dTop, 7.0);

    // An axis with no active trace keeps its scale.
    data.GetAxisDataRange(2);
    EXPECT_EQ(data.m_axes[2].m_dBottom, 5.0);
    EXPECT_EQ(data.m_axes[2].m_dTop, 75.0);
    data.GetAxisDataRange(30); // no such axis: nothing
}

TEST_F(AutoscaleTest, TheExtraAxisTakesItsTracesAndTheAuxiliaryOne)
{
    Trace(0, -1, {{1, 2}});
    data.m_auxTrace.m_pAxis = &data.m_extraAxis;
    data.m_auxTrace.m_bActive = 1;
    data.m_auxTrace.m_sweeps = {{-3, 0}};
    // The range joins both sources: the highest value, 2, comes from the ordinary trace and the
    // lowest, -3, from the auxiliary one.
    data.GetAxisDataRange(-1);
    EXPECT_EQ(data.m_extraAxis.m_dBottom, -3.0);
    EXPECT_EQ(data.m_extraAxis.m_dTop, 2.0);
    EXPECT_EQ(data.GetTraceAxisIndex(0), -1); // the extra axis is not one of the counted records
}

TEST_F(ScopeDataTest, MemoryEstimateIn64Bits)
{
    // Each sample takes four bytes. A sweep run counts what is already held plus one new sweep for
    // every trace: 4 * (10 + 1001 * 3) = 12,052 bytes. A scrolling run counts the scroll samples
    // of every trace alone. The warning comes only above 800,000,000 bytes, so the last two rows
    // differ by a single sample.
    const struct {
        int traces, scrollMode, perSweep, perScroll;
        std::uint64_t expected;
        bool warns;
    } cases[] = {
        {3, 0, 1001, 6000001, 4 * (10 + 1001 * 3), false},
        {3, 1, 1001, 6000001, 4ull * 6000001 * 3, false},        // scrolling ignores what is held
        {20, 1, 1001, 60000001, 4800000080ull, true},            // beyond 32 bits
        {20, 0, 9999999, 0, 4 * (10 + 9999999ull * 20), false},  // 799,999,960 bytes
        {20, 0, 10000000, 0, 4 * (10 + 10000000ull * 20), true}, // 800,000,040 bytes
        {1, 0, 199999990, 0, 800000000, false},                  // exactly 800 MB: no warning yet
        {1, 0, 199999991, 0, 800000004, true},
    };
    for (const auto& c : cases) {
        CScopeData data;
        data.AllocateTraces(c.traces);
        // These are the 10 samples already held, in two sweeps of one trace. They are what the 10
        // in the expected sums stands for.
        data.Trace(0)->m_sweeps = {std::vector<float>(4), std::vector<float>(6)};
        data.m_nScrollMode = c.scrollMode;
        data.m_nSamplesPerSweep = c.perSweep;
        data.m_nSamplesPerScrollRun = c.perScroll;
        ui.messages.clear();
        if (c.warns)
            ui.AnswerMessage(IDOK);
        EXPECT_EQ(data.CheckMemoryEstimate(), c.expected);
        ASSERT_EQ(ui.messages.size(), c.warns ? 1u : 0u) << c.expected;
        if (c.warns) {
            EXPECT_TRUE(ui.messages[0].text.startsWith(
                QStringLiteral("The simulation is likely to require more than 800 MB of memory")));
            EXPECT_EQ(ui.messages[0].Icon(), UINT(MB_ICONEXCLAMATION));
        }
    }
}

TEST_F(ScopeDataTest, TracesAxesAndLists)
{
    CScopeData data;
    EXPECT_FALSE(data.HasData(1));
    data.AllocateTraces(3);
    EXPECT_EQ(data.m_nTraceCount, 3);
    EXPECT_FALSE(data.HasData(3));
    // The samples are in Trace(2), yet HasData(3) is the call that finds them: HasData counts from
    // one, Trace from zero. An empty first sweep does not hide the samples in the second.
    data.Trace(2)->m_sweeps = {{}, {1.0f}};
    EXPECT_FALSE(data.HasData(2));
    EXPECT_TRUE(data.HasData(3));
    EXPECT_FALSE(data.HasData(0));
    EXPECT_EQ(data.GetVisibleTraces(), (std::vector<int>{0, 1, 2}));

    data.m_nAxisCount = 2;
    data.Trace(0)->m_pAxis = &data.m_axes[1];
    data.Trace(1)->m_pAxis = &data.m_axes[4]; // beyond the axes in use
    EXPECT_EQ(data.GetTraceAxisIndex(0), 1);
    // The answer -1 covers several cases: an axis beyond m_nAxisCount, a trace with no axis set, a
    // trace number that does not exist and, as the autoscale test shows, the extra axis. A caller
    // cannot tell them apart by the index.
    EXPECT_EQ(data.GetTraceAxisIndex(1), -1);
    EXPECT_EQ(data.GetTraceAxisIndex(2), -1);
    EXPECT_EQ(data.GetTraceAxisIndex(7), -1);

    // A negative count is taken as zero and drops the traces there were, so pointers obtained from
    // Trace earlier must not be used afterwards.
    data.AllocateTraces(-1);
    EXPECT_EQ(data.m_nTraceCount, 0);
    EXPECT_TRUE(data.m_traces.empty());

    data.m_addIns.Add(std::make_unique<CAnnotation>());
    data.m_annotations.Add(std::make_unique<CAnnotation>());
    data.m_images.Add(std::make_unique<CAnnotation>());
    data.m_vertDatumLines.Add(std::make_unique<CVertDatumLine>());
    data.m_horzDatumLines.Add(std::make_unique<CHorzDatumLine>());
    data.ClearAddIns();
    EXPECT_TRUE(data.m_addIns.IsEmpty());
    EXPECT_TRUE(data.m_annotations.IsEmpty());
    EXPECT_TRUE(data.m_vertDatumLines.IsEmpty());
    EXPECT_TRUE(data.m_horzDatumLines.IsEmpty());
    EXPECT_EQ(data.m_images.GetSize(), 1); // images are not annotations
}

TEST_F(ScopeDataTest, UpdateAxisScalesPutsBackWhatTheFileHeld)
{
    CScopeData data;
    data.m_nAxisCount = 2;
    Read(data, ScopeBlock(6, ThreeAxes()));
    for (CVertAxis* axis : {data.Axis(0), data.Axis(3), data.Axis(-1)})
        axis->SetRange(1000.0, 999.0);
    // Restores the ranges that came with the records, -80 to 40 for the first axis. The fourth had
    // no record, so its top stays at the 1000 that SetRange left instead of going back to the
    // default of 75.
    data.UpdateAxisScales();
    EXPECT_EQ(data.m_axes[0].m_dBottom, -80.0);
    EXPECT_EQ(data.m_axes[0].m_dTop, 40.0);
    EXPECT_EQ(data.m_extraAxis.m_dTop, 1.0);
    EXPECT_EQ(data.m_axes[3].m_dTop, 1000.0); // never in the file: as it was
}

TEST_F(ScopeDataTest, CreateAxesMakesTheWindowsWithTheirIds)
{
    QWidget view;
    CAxisDescriptor desc[26];
    for (int i = 0; i < 26; ++i)
        desc[i].caption = QStringLiteral("axis %1").arg(i);
    {
        CScopeData data;
        // Asks for more axes than there are slots: 30 is cut to 25, so only descriptors within the
        // array are used. Window IDs run on from 1144, which makes the last one 1168.
        data.CreateAxes(30, &view, desc, CRect(0, 0, 60, 200), nullptr);
        EXPECT_EQ(data.m_nAxisCount, 25);
        EXPECT_EQ(GetDlgCtrlID(data.m_axes[24].GetWindow()), 1144 + 24);
        EXPECT_EQ(data.m_axes[3].m_strCaption, QStringLiteral("axis 3"));
        EXPECT_EQ(view.findChildren<CVertAxisWnd*>().size(), 25);
    }
    // The view outlives the data here, so the windows are removed by the data's destructor and not
    // by their parent widget.
    EXPECT_TRUE(view.findChildren<CVertAxisWnd*>().isEmpty()); // gone with the data
}

} // namespace
