// The stimulus generator: pulse timing, trains and bursts, sine, equation and sample
// files; its archive and the event trigger's against hand-written fixtures.
#include "MembraneTestSupport.h"

#include "membrane/Stim.h"

#include <QFile>
#include <QTemporaryDir>
#include <cfloat>
#include <vector>

using namespace membranetest;

namespace {

// Drives a CStim the way a run does: PrepareRun puts the pulse schedule back to its start, then
// GetValue is asked for one time step after another. Sample files sit in numbered slots outside
// any one stimulus, so they are closed after each test.
class StimTest : public MembraneTest {
protected:
    // Runs even when an ASSERT has left the test early, so no open file carries over and the
    // sample file test can count on getting slot 0.
    ~StimTest() override { CloseStimulusFiles(); }

    // The times at which pulses start, stepping t = 0, dt, 2 dt ... below end.
    static std::vector<double> PulseStarts(CStim& s, double dt, double end)
    {
        std::vector<double> starts;
        bool on = false;
        // Each time is a product, not a running sum, so rounding does not build up over the
        // hundreds of thousands of steps some tests take.
        for (int k = 0; k * dt < end; ++k) {
            const double t = k * dt;
            const bool now = s.GetValue(t) != 0;
            // Only a change from zero to non-zero counts. Two pulses with no zero step between
            // them would be recorded as one, so the durations used must be shorter than the
            // intervals.
            if (now && !on)
                starts.push_back(t);
            on = now;
        }
        return starts;
    }
};

// Builds a stimulus of amplitude 1.5 that is ready to run. The constructor takes duration before
// kind, start and interval, unlike this helper; the last four arguments are period, offset,
// equation and file name.
std::unique_ptr<CStim> MakeStim(std::int32_t kind, double start, double duration, double interval, double sd,
                                std::int32_t burst = 0, double burstDuration = 1000)
{
    auto s = std::make_unique<CStim>(1.5, duration, kind, start, interval, sd, burst, burstDuration, 100.0, 0.0,
                                     QStringLiteral("0"), QString());
    // Needed before the first GetValue, since the time of the next pulse is state kept in the
    // stimulus.
    s->PrepareRun();
    return s;
}

} // namespace

TEST_F(StimTest, ASinglePulseLastsItsDurationInSteps)
{
    auto s = MakeStim(CEventTrigger::kSinglePulse, 10, 5, 1, 0);
    for (int t = 0; t <= 40; ++t) {
        // Start 10 and duration 5 give the five steps 10 to 14; at 15 = 10 + 5 the pulse is
        // already over. Running on to 40 shows that the interval of 1 does not make a single pulse
        // repeat.
        const double expected = t >= 10 && t <= 14 ? 1.5 : 0.0;
        EXPECT_EQ(s->GetValue(t), expected) << t;
    }
    // The owner's reset before the next run starts it again.
    s->PrepareRun();
    EXPECT_EQ(s->GetValue(10), 1.5);
}

TEST_F(StimTest, AGaussianTrainWithoutSpreadKeepsItsInterval)
{
    auto s = MakeStim(CEventTrigger::kGaussianTrain, 10, 2, 7, 0);
    // Intervals run from start to start, not from the end of a pulse: 10 + 7 = 17 although the
    // pulse lasts 2.
    EXPECT_EQ(PulseStarts(*s, 1, 40), (std::vector<double>{10, 17, 24, 31, 38}));
    // An interval that is not a whole number of steps: the first step at or after.
    auto odd = MakeStim(CEventTrigger::kGaussianTrain, 0, 1, 2.5, 0);
    // The next interval counts from the step at which the pulse really started. The second pulse
    // is due at 2.5 and starts at 3, the third is due at 3 + 2.5 = 5.5 and starts at 6. Counting
    // from the due times would give 5 instead.
    EXPECT_EQ(PulseStarts(*odd, 1, 12), (std::vector<double>{0, 3, 6, 9}));
}

TEST_F(StimTest, NoDrawnIntervalIsShorterThanOneMillisecond)
{
    struct Case {
        const char* name;
        std::int32_t kind;
        double interval, sd;
    };
    const Case cases[] = {
        {"Gaussian, mean 1.2", CEventTrigger::kGaussianTrain, 1.2, 0.5},
        {"Gaussian, mean below 1", CEventTrigger::kGaussianTrain, 0.5, 0.2},
        {"Gaussian, never above 1", CEventTrigger::kGaussianTrain, -100, 1}, // falls back to 1 ms
        {"Poisson, mean 0.01", CEventTrigger::kPoissonTrain, 0.01, 0},
        {"Poisson, mean 0", CEventTrigger::kPoissonTrain, 0, 0},
        {"Poisson, mean 3", CEventTrigger::kPoissonTrain, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A duration of 0.05 ms is far below the 1 ms minimum, so pulses stay apart and
        // PulseStarts sees each of them.
        auto s = MakeStim(c.kind, 0, 0.05, c.interval, c.sd);
        const std::vector<double> starts = PulseStarts(*s, 0.01, 200);
        // Guards against an empty loop below. Of the Poisson cases, mean 3 has the longest average
        // interval, 4 ms, which still gives about 50 pulses in 200 ms.
        ASSERT_GT(starts.size(), 20u);
        // The starts are multiples of 0.01 in floating point, so a difference of exactly 1 ms can
        // come out a little smaller; the 1e-9 allows for that.
        for (size_t i = 1; i < starts.size(); ++i)
            ASSERT_GE(starts[i] - starts[i - 1], 1.0 - 1e-9) << "pulse " << i;
    }
}

TEST_F(StimTest, PoissonIntervalsAverageOneMillisecondMoreThanTheirMean)
{
    // 1 + Exp(mean): the mean interval is mean + 1 (here 4 ms); 2000 intervals, 4 SD.
    auto s = MakeStim(CEventTrigger::kPoissonTrain, 0, 0.005, 3, 0);
    // The pulse of 0.005 ms is shorter than the 0.01 step, so it covers just the step it starts
    // on. 8000 ms at 4 ms each give about 2000 intervals.
    const std::vector<double> starts = PulseStarts(*s, 0.01, 8000);
    // The intervals between the first and last start add up to their difference, and n starts
    // enclose n - 1 intervals.
    const double mean = (starts.back() - starts.front()) / double(starts.size() - 1);
    // An exponential has an SD equal to its mean, here 3, so the average of 2000 has an SD of 3 /
    // sqrt(2000), about 0.067, and the tolerance is about 0.27. Rounding starts up to the 0.01
    // grid shifts the mean far less than that.
    EXPECT_NEAR(mean, 4.0, 4 * 3.0 / std::sqrt(double(starts.size())));
}

TEST_F(StimTest, BurstsEnd)
{
    // Kind 1: the last pulse is the first due at t with t + interval > start + burst.
    auto gaussian = MakeStim(CEventTrigger::kGaussianTrain, 0, 2, 10, 0, 1, 35);
    // At 20, 20 + 10 = 30 does not pass 35, so the train goes on; at 30, 30 + 10 = 40 does, so 30
    // is the last.
    EXPECT_EQ(PulseStarts(*gaussian, 1, 200), (std::vector<double>{0, 10, 20, 30}));
    // Kind 2: the last pulse is the first due after start + burst.
    auto poisson = MakeStim(CEventTrigger::kPoissonTrain, 5, 0.5, 5, 0, 1, 50);
    // The burst ends at 5 + 50 = 55. Stepping on to 500 shows that the train has really stopped.
    const std::vector<double> starts = PulseStarts(*poisson, 0.1, 500);
    // The checks below index the last two starts.
    ASSERT_GE(starts.size(), 2u);
    EXPECT_GT(starts.back(), 55.0);
    // With the check above, exactly one pulse lies beyond the end of the burst.
    EXPECT_LE(starts[starts.size() - 2], 55.0);
}

TEST_F(StimTest, ASineIsZeroBeforeItsStart)
{
    // Amplitude 2, start 10, period 40 and offset 2. PrepareRun is not called, as the sine follows
    // from the time alone.
    CStim s(2.0, 0, CEventTrigger::kSine, 10, 1, 0, 0, 1000, 40, 2.0, QStringLiteral("0"), QString());
    EXPECT_EQ(s.GetValue(9.99), 0.0);
    // The phase counts from the start, so the wave begins at its offset.
    EXPECT_NEAR(s.GetValue(10), 2.0, 1e-12);
    EXPECT_NEAR(s.GetValue(20), 4.0, 1e-12); // a quarter period: amplitude + offset
    // 30 ms after the start is three quarters of a period: -2 + 2 = 0.
    EXPECT_NEAR(s.GetValue(40), 0.0, 1e-12);
    s.trigger.burst = 1;
    s.trigger.burstDuration = 100;
    // The burst runs from 10 up to but not including 110. The wave itself would be at its offset
    // of 2 there, after two and a half periods, so the 0 comes from the burst having ended.
    EXPECT_EQ(s.GetValue(110), 0.0);
    s.period = 0; // no wave: its mean
    EXPECT_EQ(s.GetValue(50), 2.0);
}

TEST_F(StimTest, EquationStimulus)
{
    CStim s;
    s.trigger.kind = CEventTrigger::kEquation;
    EXPECT_EQ(s.equation, QStringLiteral("t > 50 && t < 150 ? 0.5 : 0"));
    // The default constructor has already compiled its equation, so setting the kind is enough to
    // evaluate it.
    EXPECT_EQ(s.GetValue(60), 0.5);
    EXPECT_EQ(s.GetValue(10), 0.0);
    s.InitParser(); // as the owners do after loading: binding again is harmless
    EXPECT_EQ(s.GetValue(60), 0.5);
    EXPECT_TRUE(ui.messages.empty());
    // A rejected equation leaves the previous one in force.
    EXPECT_THROW(s.SetEquation(QStringLiteral("t >")), mu::ParserError);
    EXPECT_EQ(s.equation, QStringLiteral("t > 50 && t < 150 ? 0.5 : 0"));
    EXPECT_EQ(s.GetValue(60), 0.5);
    ASSERT_EQ(s.SetEquation(QStringLiteral("fmod(t, 3)")), 1);
    EXPECT_EQ(s.GetValue(7), 1.0);
}

TEST_F(StimTest, SampleFilesGiveZeroForBadLinesAndAtTheEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("samples.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One line per case: a number, an empty line, text, a number followed by more, leading blanks
    // with an exponent, nan, a number of 400 digits (beyond the range of a double), and a last
    // line without a newline. The long line must be consumed whole, or its remainder would take
    // the place of 0.25.
    file.write("1.5\n\nabc\n2.5 3\r\n   -4e-1\nnan\n" + QByteArray(400, '7') + "\n0.25");
    // Writes out the buffered bytes before the file is opened again by its path.
    file.close();
    auto s = MakeStim(CEventTrigger::kSampleFile, 0, 1, 1, 0);
    s->fileSlot = OpenStimulusFile(path);
    ASSERT_EQ(s->fileSlot, 0);
    const double expected[] = {1.5, 0, 0, 2.5, -0.4, 0, 0, 0.25, 0, 0};
    for (double e : expected) {
        // Reloading moves on to the next line; the time passed to GetValue stays 0 and plays no
        // part.
        CStim::ReloadFileStimuli();
        EXPECT_EQ(s->GetValue(0), e);
    }
    // A stimulus without a slot gives 0.
    s->fileSlot = -1;
    EXPECT_EQ(s->GetValue(0), 0.0);
    s->fileSlot = 5;
    EXPECT_EQ(s->GetValue(0), 0.0);
    // A failed open returns -1, which can be stored as the slot and then reads as 0.
    EXPECT_EQ(OpenStimulusFile(dir.filePath(QStringLiteral("missing.txt"))), -1);
}

TEST_F(StimTest, TheTriggerArchive)
{
    CEventTrigger trigger;
    CArchive ar;
    // An archive made without bytes stores and one made from bytes loads; the same Serialize
    // serves both.
    trigger.Serialize(ar);
    // version, kind, start, interval, SD, burst, burst duration
    EXPECT_EQ(ToHex(ar.Buffer()), ToHex(I32s({0, 0}) + F64s({0.0, 1.0, 0.0}) + I32(0) + F64(1000.0)));

    CEventTrigger loaded;
    CArchive in(I32s({0, 2}) + F64s({5.0, 3.0, 0.5}) + I32(1) + F64(250.0));
    loaded.Serialize(in);
    EXPECT_EQ(loaded.kind, 2);
    EXPECT_EQ(loaded.start, 5.0);
    EXPECT_EQ(loaded.interval, 3.0);
    EXPECT_EQ(loaded.intervalSD, 0.5);
    EXPECT_EQ(loaded.burst, 1);
    EXPECT_EQ(loaded.burstDuration, 250.0);

    CArchive newer(I32s({1, 0}) + F64s({0.0, 1.0, 0.0}) + I32(0) + F64(1000.0));
    EXPECT_EQ(CauseOf([&] { loaded.Serialize(newer); }), CArchiveException::tooNewVersion);
    // Kind 5, the sample file, is accepted elsewhere in these tests; 6 is refused.
    CArchive badKind(I32s({0, 6}) + F64s({0.0, 1.0, 0.0}) + I32(0) + F64(1000.0));
    EXPECT_EQ(CauseOf([&] { loaded.Serialize(badKind); }), CArchiveException::badValue);
}

TEST_F(StimTest, TheStimulusArchiveByVersion)
{
    // The trigger comes last in each layout and carries a version of its own.
    const QByteArray trigger = I32s({0, 1}) + F64s({20.0, 5.0, 1.0}) + I32(0) + F64(1000.0);
    {
        SCOPED_TRACE("version 2 as written");
        CStim s(1.5, 3, CEventTrigger::kGaussianTrain, 20, 5, 1, 0, 1000, 50, 0.5, QStringLiteral("t/2"),
                QStringLiteral("a.txt"));
        s.flag = 4;
        CArchive ar;
        s.Serialize(ar);
        // The fixed layout: version, amplitude, duration, period, offset, equation, flag, file
        // name, trigger.
        const QByteArray expected = I32(2) + F64s({1.5, 3.0, 50.0, 0.5}) + WideString(QStringLiteral("t/2")) + I32(4) +
                                    WideString(QStringLiteral("a.txt")) + trigger;
        EXPECT_EQ(ToHex(ar.Buffer()), ToHex(expected));
    }
    {
        SCOPED_TRACE("version 0: no equation, flag or file name");
        CStim s;
        CArchive ar(I32(0) + F64s({1.5, 3.0, 50.0, 0.5}) + trigger);
        s.Serialize(ar);
        // Reaching the end exactly shows that the read neither skipped a field nor took one too
        // many.
        EXPECT_TRUE(ar.AtEnd());
        EXPECT_EQ(s.amplitude, 1.5);
        EXPECT_EQ(s.period, 50.0);
        // Fields the version lacks keep what the constructor gave them.
        EXPECT_EQ(s.equation, QStringLiteral("t > 50 && t < 150 ? 0.5 : 0"));
        EXPECT_EQ(s.flag, 1);
        EXPECT_EQ(s.trigger.kind, CEventTrigger::kGaussianTrain);
    }
    {
        SCOPED_TRACE("version 1: no file name");
        CStim s;
        // Set beforehand to show that version 1 leaves the name alone instead of clearing it.
        s.fileName = QStringLiteral("kept");
        CArchive ar(I32(1) + F64s({1.5, 3.0, 50.0, 0.5}) + WideString(QStringLiteral("2*t")) + I32(3) + trigger);
        s.Serialize(ar);
        EXPECT_TRUE(ar.AtEnd());
        EXPECT_EQ(s.equation, QStringLiteral("2*t"));
        EXPECT_EQ(s.flag, 3);
        EXPECT_EQ(s.fileName, QStringLiteral("kept"));
        s.trigger.kind = CEventTrigger::kEquation;
        // 2 * 4 = 8: the equation read is compiled as well as stored.
        EXPECT_EQ(s.GetValue(4), 8.0);
    }
    {
        SCOPED_TRACE("older layout");
        FileVersion = 1;
        CStim s;
        // This layout has no stimulus version in front; the global FileVersion selects it. Its
        // first value is converted on reading: the stored 10 becomes 0.7853981634.
        CArchive ar(F64s({10.0, 3.0}) + trigger);
        s.Serialize(ar);
        EXPECT_TRUE(ar.AtEnd());
        EXPECT_DOUBLE_EQ(s.amplitude, 0.7853981634);
        // The setting is global, so the reads that follow would otherwise expect the older layout.
        FileVersion = kCurrentFileVersion;
    }
    CStim s;
    CArchive newer(I32(3) + F64s({1.5, 3.0, 50.0, 0.5}) + trigger);
    EXPECT_EQ(CauseOf([&] { s.Serialize(newer); }), CArchiveException::tooNewVersion);
    EXPECT_TRUE(ui.messages.empty());
}

// A stimulus made to be read over compiles only what the read gives it: the file's
// equation, or the default one from a file too old to hold any; a bad one is reported
// and replaced as for any stimulus.
TEST_F(StimTest, AStimulusMadeToBeReadOverTakesTheEquationRead)
{
    const QByteArray trigger = I32s({0, 1}) + F64s({20.0, 5.0, 1.0}) + I32(0) + F64(1000.0);
    const QByteArray head = F64s({1.5, 3.0, 50.0, 0.5});
    const struct {
        QByteArray bytes;
        const char* equation;
        double at100;
    } cases[] = {
        {I32(1) + head + WideString(QStringLiteral("t/2")) + I32(1) + trigger, "t/2", 50.0},
        {I32(0) + head + trigger, "t > 50 && t < 150 ? 0.5 : 0", 0.5},
        {I32(1) + head + WideString(QStringLiteral("t*(")) + I32(1) + trigger, "0", 0.0},
    };
    // One answer is queued because only the third case, with the unfinished equation, brings up a
    // message.
    ui.AnswerMessage(IDOK);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.equation);
        CStim s{CStim::ReadOver{}};
        CArchive ar(c.bytes);
        s.Serialize(ar);
        EXPECT_TRUE(ar.AtEnd());
        EXPECT_EQ(s.equation, QString::fromLatin1(c.equation));
        // The archives hold a Gaussian train; switching the kind makes GetValue evaluate the
        // equation.
        s.trigger.kind = CEventTrigger::kEquation;
        EXPECT_EQ(s.GetValue(100), c.at100);
    }
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("\"t*(\"")));
}

// An equation some stimulus compiled is taken from a file without compiling it again:
// what the stimulus evaluates is still the equation it holds, whichever it held before.
TEST_F(StimTest, AnEquationTakenFromAFileIsTheOneEvaluated)
{
    const auto archive = [](const QString& equation) {
        return I32(1) + F64s({1.0, 1.0, 100.0, 0.0}) + WideString(equation) + I32(1) + I32s({0, 1}) +
               F64s({20.0, 5.0, 1.0}) + I32(0) + F64(1000.0);
    };
    CStim other;
    ASSERT_EQ(other.SetEquation(QStringLiteral("t / 4")), 1);
    CStim s;
    ASSERT_EQ(s.SetEquation(QStringLiteral("2 * t")), 1);
    // One stimulus goes through all these reads, so a compiled equation left over from the read
    // before would show: t / 4 after the default must give 25, not 0.5. The list has an equation
    // compiled by the other stimulus, one repeated at once, one this stimulus held earlier and one
    // new to both.
    const struct {
        const char* equation;
        double at100;
    } cases[] = {{"t / 4", 25.0},  {"t > 50 && t < 150 ? 0.5 : 0", 0.5},
                 {"t / 4", 25.0},  {"t / 4", 25.0},
                 {"2 * t", 200.0}, {"0", 0.0},
                 {"t - 1", 99.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.equation);
        CArchive ar(archive(QString::fromLatin1(c.equation)));
        s.Serialize(ar);
        EXPECT_EQ(s.equation, QString::fromLatin1(c.equation));
        s.trigger.kind = CEventTrigger::kEquation;
        s.PrepareRun();
        EXPECT_EQ(s.GetValue(100), c.at100);
    }
    EXPECT_TRUE(ui.messages.empty());
}

// Compiling an equation evaluates it once: one that draws random numbers is compiled at
// every read, so that the runs after a load take the draws they always took.
TEST_F(StimTest, AnEquationThatDrawsIsCompiledAtEveryRead)
{
    const QByteArray bytes = I32(1) + F64s({1.0, 1.0, 100.0, 0.0}) + WideString(QStringLiteral("rndu() + t")) + I32(1) +
                             I32s({0, 1}) + F64s({20.0, 5.0, 1.0}) + I32(0) + F64(1000.0);
    // The second read meets an equation that has been compiled before, and must draw all the same.
    for (int read = 0; read < 2; ++read) {
        SCOPED_TRACE(read);
        RandomEngine().seed(7);
        CStim s{CStim::ReadOver{}};
        CArchive ar(bytes);
        s.Serialize(ar);
        // If the read had drawn nothing, the engine would return the first number of a fresh
        // generator with the same seed.
        EXPECT_NE(RandomEngine()(), std::mt19937(7)()) << "the read drew nothing";
    }
}

TEST_F(StimTest, LoadingReportsBadEquationsAndMissingFiles)
{
    const auto archive = [](const char* equation, const char* file) {
        return I32(2) + F64s({1.0, 1.0, 100.0, 0.0}) + WideString(QString::fromLatin1(equation)) + I32(1) +
               WideString(QString::fromLatin1(file)) + I32s({0, 5}) + F64s({0.0, 1.0, 0.0}) + I32(0) + F64(1000.0);
    };
    // Three messages are due: a bad equation and a missing file in the first block, no file name
    // in the second.
    for (int i = 0; i < 3; ++i)
        ui.AnswerMessage(IDOK);
    {
        CStim s;
        CArchive ar(archive("t*(", "x"));
        s.Serialize(ar);
        EXPECT_EQ(s.equation, QStringLiteral("0"));
        // The equation is reported before the file.
        ASSERT_EQ(ui.messages.size(), 2u);
        EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("\"t*(\"")));
        EXPECT_EQ(ui.messages[1].text, QStringLiteral("This stimulus should read its data from file:\nx\nbut the file "
                                                      "does not exist.\n\nThe stimulus will be 0 throughout unless "
                                                      "the file is supplied."));
        EXPECT_EQ(ui.messages[1].Icon(), UINT(MB_ICONWARNING));
        // The kind survives a missing file; without any file name it falls back to a single pulse,
        // as the second block shows.
        EXPECT_EQ(s.trigger.kind, CEventTrigger::kSampleFile);
    }
    {
        CStim s;
        CArchive ar(archive("t", ""));
        s.Serialize(ar);
        // The list keeps the two messages of the first block, so the new one has index 2.
        ASSERT_EQ(ui.messages.size(), 3u);
        EXPECT_EQ(ui.messages[2].text,
                  QStringLiteral("Program error: This stimulus references a file, but no file name is available. "
                                 "Please inform the author. Stimulus will revert to Single Pulse."));
        EXPECT_EQ(ui.messages[2].Icon(), UINT(MB_ICONERROR));
        EXPECT_EQ(s.trigger.kind, CEventTrigger::kSinglePulse);
    }
}
