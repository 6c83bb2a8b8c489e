// The Vantrell export: the bytes of a one-sweep and a three-sweep recording against
// fixtures written from the format's layout, the recordings it refuses, and the view's
// file and clipboard paths, which leave nothing behind when they refuse.
#include "ScopeViewFixture.h"
#include "VantrellLayout.h"

#include "scope/VantrellExport.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

using namespace scopetest;
using namespace viewtest;

namespace {

using namespace vantrelllayout;

// Two channels: "Vm" in mV on -100..50, red; "I" in nA on 0..1, blue.
QByteArray ChannelRecords()
{
    // Each record gives the top of the range before the bottom, as little-endian doubles: 50.0
    // then -100.0 for Vm. The colour is stored as red, green, blue and a zero byte. The blank
    // records go on from slot 2, behind the two real channels.
    return ChannelRecord("00 00 00 00 00 00 49 40", "00 00 00 00 00 00 59 C0", 0, QStringLiteral("Vm"),
                         QStringLiteral("mV"), "FF 00 00 00") +
           ChannelRecord(kDoubleOne, kDoubleZero, 1, QStringLiteral("I"), QStringLiteral("nA"), "00 00 FF 00") +
           BlankRecords(2);
}

// Everything after the samples, with the multi-sweep flag and event record 0's markers.
QByteArray Tail(const char* multiSweep, const QByteArray& markers)
{
    // The namespace has to be named, because the function being defined hides the Tail that the
    // using directive brings in.
    return vantrelllayout::Tail(multiSweep, ChannelRecords(), markers);
}

class VantrellTest : public ScopeTest {
protected:
    CVantrellRecording Recording(int sweeps)
    {
        // Vm: 1, -65, 2.5 then 0.5, 0.5, 1 in each sweep; I: the other way round.
        vm.assign(size_t(sweeps), {1.0f, -65.0f, 2.5f});
        // The samples live in the fixture and the recording holds only pointers to them. Another
        // call replaces the samples of an earlier recording, and a test can change a recording by
        // changing vm or current.
        current.assign(size_t(sweeps), {0.5f, 0.5f, 1.0f});
        CVantrellRecording rec;
        rec.step = 0.01;
        rec.windowStart = 0.0;
        rec.windowEnd = 10.0;
        rec.sweepCount = sweeps;
        rec.channels.push_back({QStringLiteral("Vm"), QStringLiteral("mV"), 50.0, -100.0, RGB(255, 0, 0), &vm});
        rec.channels.push_back({QStringLiteral("I"), QStringLiteral("nA"), 1.0, 0.0, RGB(0, 0, 255), &current});
        return rec;
    }

    // The date is fixed because the file's comment contains it; with today's date the bytes would
    // change from day to day.
    static QByteArray Written(const CVantrellRecording& rec)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(WriteVantrell(buffer, rec, QDate(2024, 3, 6)));
        return bytes;
    }

    std::vector<CDatTrace::Sweep> vm, current;
};

TEST_F(VantrellTest, OneSweepAgainstTheLayout)
{
    const CVantrellRecording rec = Recording(1);
    ASSERT_EQ(VantrellRefusal(rec), QString());
    // The head ends with the channel count, 2, followed by one sample count for each channel.
    QByteArray expected = Hex("27 00") + Hex(kStep001) + Hex("02 00 00 00");
    expected += Hex("01 00  03 00 00 00   01 00  03 00 00 00"); // one count per channel: 3 samples
    // Samples are little-endian 32-bit floats, here 1.0, -65.0 and 2.5. All samples of one channel
    // come before the first of the next.
    expected += Hex("00 00 80 3F  00 00 82 C2  00 00 20 40");   // Vm
    expected += Hex("00 00 00 3F  00 00 00 3F  00 00 80 3F");   // I
    expected += Tail(kZero, Hex(kZero));                        // no sweep markers
    const QByteArray actual = Written(rec);
    // Sizes are compared first, so a missing or extra field stops the test with two numbers
    // instead of two long dumps.
    ASSERT_EQ(actual.size(), expected.size());
    EXPECT_EQ(ToHex(actual), ToHex(expected));
}

TEST_F(VantrellTest, ThreeSweepsCarryTheTotalCountAndTheSweepMarkers)
{
    const CVantrellRecording rec = Recording(3);
    QByteArray expected = Hex("27 00") + Hex(kStep001) + Hex("02 00 00 00");
    expected += Hex("01 00  09 00 00 00   01 00  09 00 00 00"); // 3 sweeps x 3 samples
    // The three sweeps of Vm follow each other without a gap, then those of I; only the markers
    // tell where a sweep begins.
    expected += Times("00 00 80 3F  00 00 82 C2  00 00 20 40", 3);
    expected += Times("00 00 00 3F  00 00 00 3F  00 00 80 3F", 3);
    // Three markers: end index O + 1, start index O, for O = 0, 3, 6.
    QByteArray markers = Hex("03 00 00 00");
    for (const char* ends : {"01 00 00 00  00 00 00 00", "04 00 00 00  03 00 00 00", "07 00 00 00  06 00 00 00"})
        markers += Hex(kZero) + Hex(ends) + Times(kFloatOne, 3) + Hex(kEmpty) + Hex(kZero);
    // With several sweeps the flag is one and event record 0 carries the markers; with a single
    // sweep the flag is zero and the marker count is zero.
    expected += Tail(kOne, markers);
    const QByteArray actual = Written(rec);
    ASSERT_EQ(actual.size(), expected.size());
    EXPECT_EQ(ToHex(actual), ToHex(expected));
}

TEST_F(VantrellTest, TheCommentDateIsWrittenInEnglishWhateverTheLocale)
{
    // With a German default locale a date formatted by locale would read "Mittwoch". The default
    // holds for the whole process, so it is put back at the end.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(VantrellComment(QDate(2024, 3, 6)), kComment);
    EXPECT_EQ(VantrellComment(QDate(2023, 9, 27)),
              QStringLiteral("Wednesday, September 27, 2023\r\n: File: from Axonetta\r\n\r\n"));
    QLocale::setDefault(QLocale::c());
}

TEST_F(VantrellTest, RecordingsThatCannotBeExportedAreRefused)
{
    const QString noSamples = QStringLiteral("There are no recorded samples to save in Vantrell format.");
    const QString sweepCounts =
        QStringLiteral("All traces must have the same number of sweeps for saving in Vantrell format.");
    const QString lengths =
        QStringLiteral("All traces must have sweeps of the same length for saving in Vantrell format.");
    struct Case {
        const char* what;
        std::function<void(CVantrellRecording&)> change;
        QString refusal;
    };
    // Each case spoils one thing in a recording of two sweeps. Some change the recording itself,
    // others the fixture's samples, which the recording sees through its pointers. The sweep
    // counts must equal sweepCount exactly, so channels with more sweeps than were completed are
    // refused too.
    const Case cases[] = {
        {"no channel", [](CVantrellRecording& r) { r.channels.clear(); }, noSamples},
        {"no completed sweep", [](CVantrellRecording& r) { r.sweepCount = 0; }, noSamples},
        {"a sweep more than completed", [](CVantrellRecording& r) { r.sweepCount = 1; }, sweepCounts},
        {"a channel a sweep short", [this](CVantrellRecording&) { current.pop_back(); }, sweepCounts},
        {"a shorter sweep", [this](CVantrellRecording&) { current[1].pop_back(); }, lengths},
        {"empty sweeps",
         [this](CVantrellRecording&) {
             // Both channels are emptied, so their lengths still agree at 0 and the refusal is
             // about missing samples, not about unequal lengths.
             for (auto* trace : {&vm, &current})
                 for (auto& sweep : *trace)
                     sweep.clear();
         },
         noSamples},
    };
    for (const Case& c : cases) {
        // Made afresh for each case, which also restores the vm and current that the case before
        // may have shortened.
        CVantrellRecording rec = Recording(2);
        c.change(rec);
        EXPECT_EQ(VantrellRefusal(rec), c.refusal) << c.what;
    }
}

// ---- Through the view ----

class VantrellViewTest : public ScopeViewTest {
protected:
    // Every trace holds sweeps of n samples; the run has stopped.
    void Record(int sweeps, int n)
    {
        // Trace i holds the value i throughout and is called "T" plus i, so a channel built from
        // the wrong trace is noticed.
        for (int i = 0; i < WaveResults::kTraces; ++i) {
            Data().Trace(i)->m_sweeps.assign(size_t(sweeps), CDatTrace::Sweep(size_t(n), float(i)));
            Data().Trace(i)->m_strName = QStringLiteral("T%1").arg(i);
        }
        view.m_nCompletedSweeps = sweeps;
        RunState = RUN_STOPPED;
        // The clock is fixed so that the date in the comment is known. Noon UTC is still 6 March
        // in time zones from UTC-12 to just short of UTC+12.
        ui.now = 1709726400; // 2024-03-06 12:00 UTC
    }

    QTemporaryDir dir;
};

TEST_F(VantrellViewTest, ChannelsTakeTheNameColourAndScaleOfTheirTraceAndAxis)
{
    Record(1, 4);
    const CVantrellRecording rec = view.GetVantrellRecording();
    ASSERT_EQ(rec.channels.size(), size_t(WaveResults::kTraces));
    EXPECT_EQ(rec.channels[1].name, QStringLiteral("T1"));
    // The units field takes the whole axis caption, "I (nA)", and not just the unit in brackets.
    EXPECT_EQ(rec.channels[1].units, QStringLiteral("I (nA)"));
    EXPECT_EQ(rec.channels[1].colour, RGB(0, 128, 0));
    EXPECT_EQ(rec.channels[2].units, QStringLiteral("Vm (mV)"));
    EXPECT_DOUBLE_EQ(rec.channels[2].top, 30.0);
    EXPECT_DOUBLE_EQ(rec.channels[2].bottom, 0.0);
    EXPECT_DOUBLE_EQ(rec.step, 0.01);
    EXPECT_DOUBLE_EQ(rec.windowEnd, 20.0);
}

TEST_F(VantrellViewTest, TheFileAndTheClipboardGetTheSameBytes)
{
    Record(2, 5);
    // This copy in memory is the reference for both the file and the clipboard below.
    QByteArray memory;
    QBuffer buffer(&memory);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(view.WriteVantrellFile(buffer));
    // The first 20 bytes are 2 for the head, 8 for the step, 4 for the channel count of 6 and 6
    // for the first channel's sample count, which is 2 sweeps x 5 samples = 10, or 0A.
    EXPECT_EQ(ToHex(memory.left(2 + 8 + 4 + 6)),
              ToHex(Hex("27 00") + Hex(kStep001) + Hex("06 00 00 00") + Hex("01 00  0A 00 00 00")));
    EXPECT_TRUE(memory.contains(WideString(kComment)));

    const QString path = dir.filePath(QStringLiteral("run.vntl-dat"));
    // The answer must be waiting before the save, which asks for the file name while it runs.
    ui.AnswerFile(path);
    ASSERT_TRUE(view.SaveAsVantrellFile());
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    EXPECT_EQ(ui.fileRequests[0].filter, QStringLiteral("Vantrell Files (*.vntl-dat)|*.vntl-dat||"));
    EXPECT_EQ(ui.fileRequests[0].defaultExt, QStringLiteral("vntl-dat"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), memory);

    ASSERT_TRUE(view.ExportVantrell());
    const QByteArray block =
        QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("AxonettaForVantrellClipboard"));
    // On the clipboard the file's bytes follow an int32 with their length, so a reader knows where
    // the data ends.
    EXPECT_EQ(block, I32(std::int32_t(memory.size())) + memory);
}

TEST_F(VantrellViewTest, ARefusedExportCreatesNoFileAndLeavesTheClipboard)
{
    Record(2, 5);
    // Trace 3 is left with one sweep of the two completed, enough to refuse the whole recording.
    Data().Trace(3)->m_sweeps.pop_back(); // one trace a sweep short
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    const QString message =
        QStringLiteral("All traces must have the same number of sweeps for saving in Vantrell format.");
    ui.ExpectMessage(message);
    EXPECT_FALSE(view.SaveAsVantrellFile());
    EXPECT_TRUE(ui.fileRequests.empty()); // refused before any file was asked for
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONSTOP));
    ui.ExpectMessage(message);
    EXPECT_FALSE(view.ExportVantrell());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));

    // Trace 3 is still a sweep short here, so the message also shows that the check for samples
    // comes before the one for equal sweep counts.
    view.m_nCompletedSweeps = 0;
    ui.ExpectMessage(QStringLiteral("There are no recorded samples to save in Vantrell format."));
    EXPECT_FALSE(view.ExportVantrell());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST_F(VantrellViewTest, CancellingTheFileDialogWritesNothing)
{
    // The recording could be exported, so the false below comes from the file dialog and not from
    // a refusal.
    Record(1, 3);
    ui.AnswerFile(QString());
    EXPECT_FALSE(view.SaveAsVantrellFile());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

} // namespace
