// The displayed traces as text: the header line, the "Sweep: n" lines only with several
// sweeps, the first row from the window start, numbers in the C locale, short sweeps,
// and the clipboard and file paths, which touch nothing when there is nothing to export.
#include "ScopeViewFixture.h"

#include "scope/TracesText.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

using namespace scopetest;
using namespace viewtest;

namespace {

// Works on the scope view fixture and replaces its traces with known samples, so the expected text
// can be written out in full.
class TracesTextTest : public ScopeViewTest {
protected:
    // Two traces "Vm" and "I" with the sweeps given; the run has stopped.
    void Record(std::vector<CDatTrace::Sweep> vm, std::vector<CDatTrace::Sweep> current, double start, double end)
    {
        CScopeData& d = Data();
        // Only the first two traces count, so the text has two value columns.
        d.m_nTraceCount = 2;
        d.Trace(0)->m_strName = QStringLiteral("Vm");
        d.Trace(1)->m_strName = QStringLiteral("I");
        view.m_nCompletedSweeps = int(vm.size());
        d.Trace(0)->m_sweeps = std::move(vm);
        d.Trace(1)->m_sweeps = std::move(current);
        d.m_dWindowStart = start;
        d.m_dWindowEnd = end;
        RunState = RUN_STOPPED;
    }

    // Six samples at a step of 0.01 cover 0 to 0.05 ms. The values differ within and between the
    // traces, so a wrong row or column shows.
    const CDatTrace::Sweep vm1{0.0f, 0.5f, 1.25f, -2.0f, 3.5f, 9.0f};
    const CDatTrace::Sweep i1{10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f};
    QTemporaryDir dir;
};

TEST_F(TracesTextTest, OneSweepHasNoSweepLineAndStartsAtTheWindowStart)
{
    // Both ends of the window belong to it: 0.02 to 0.04 at step 0.01 gives rows 2, 3 and 4, whose
    // Vm values are 1.25, -2 and 3.5. Every line has a tab after its last column too.
    Record({vm1}, {i1}, 0.02, 0.04);
    EXPECT_EQ(view.GetTracesAsText(), QStringLiteral("t (ms)\tVm\tI\t\n"
                                                     "0.020000\t1.250000\t12.000000\t\n"
                                                     "0.030000\t-2.000000\t13.000000\t\n"
                                                     "0.040000\t3.500000\t14.000000\t\n"));
}

TEST_F(TracesTextTest, SeveralSweepsEachStartWithTheirLine)
{
    // The window holds rows 0 and 1, and the time starts again at the window start in each sweep.
    Record({vm1, {4.0f, 5.0f}}, {i1, {6.0f, 7.0f}}, 0.0, 0.01);
    EXPECT_EQ(view.GetTracesAsText(), QStringLiteral("t (ms)\tVm\tI\t\n"
                                                     "Sweep: 1\n"
                                                     "0.000000\t0.000000\t10.000000\t\n"
                                                     "0.010000\t0.500000\t11.000000\t\n"
                                                     "Sweep: 2\n"
                                                     "0.000000\t4.000000\t6.000000\t\n"
                                                     "0.010000\t5.000000\t7.000000\t\n"));
}

TEST_F(TracesTextTest, AShortSweepLeavesABareTabAndAMissingSweepGivesZero)
{
    Record({vm1, {1.0f, 2.0f}}, {{20.0f}}, 0.0, 0.01);
    EXPECT_EQ(view.GetTracesAsText(), QStringLiteral("t (ms)\tVm\tI\t\n"
                                                     "Sweep: 1\n"
                                                     "0.000000\t0.000000\t20.000000\t\n"
                                                     "0.010000\t0.500000\t\t\n"
                                                     "Sweep: 2\n"
                                                     "0.000000\t1.000000\t0.000000\t\n"
                                                     "0.010000\t2.000000\t0.000000\t\n"));
}

TEST_F(TracesTextTest, AWindowFromFiveMsStartsAtRowFiveHundred)
{
    // 5.0 / 0.01 must give row 500 and 7.5 / 0.01 row 750. As 0.01 has no exact binary form, a
    // quotient slightly below the whole number must not lose a row.
    CTracesText text;
    text.windowStart = 5.0;
    text.windowEnd = 7.5;
    text.step = 0.01;
    EXPECT_EQ(TextFirstRow(text), 500);
    EXPECT_EQ(TextLastRow(text), 750);
    // Each sample equals its own index, so a printed value tells which row it was read from.
    CDatTrace::Sweep ramp(1000);
    for (size_t k = 0; k < ramp.size(); ++k)
        ramp[k] = float(k);
    Record({ramp}, {ramp}, 5.0, 7.5);
    const QStringList lines = view.GetTracesAsText().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[1], QStringLiteral("5.000000\t500.000000\t500.000000\t"));
    EXPECT_EQ(lines[251], QStringLiteral("7.500000\t750.000000\t750.000000\t"));
    EXPECT_EQ(lines.size(), 1 + 251 + 1); // header, rows 500 to 750, the empty end
}

TEST_F(TracesTextTest, NumbersUseAPointWhateverTheLocale)
{
    // The name is copied into a string because a later setlocale call may overwrite the buffer it
    // points to.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // The German locale may not be installed. setlocale then returns null and changes nothing,
    // leaving only Qt's default locale to test; the failure message says which case it was.
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Record({vm1}, {i1}, 0.02, 0.02);
    const QString text = view.GetTracesAsText();
    // Both locales hold for the whole process, so they are put back before the result is compared.
    std::setlocale(LC_NUMERIC, before.c_str());
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(text, QStringLiteral("t (ms)\tVm\tI\t\n0.020000\t1.250000\t12.000000\t\n"))
        << "german C library: " << german;
}

// The numbers are written without printf, byte for byte as "%f" writes them: halves of a
// millionth go to the even neighbour, tiny negatives keep their sign, huge values and
// the non-numbers take the long way.
TEST(WriteFixed, WritesWhatPrintfWrites)
{
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // snprintf takes its decimal point from the C locale setting, so the reference text needs this
    // to be fixed.
    std::setlocale(LC_NUMERIC, "C");
    auto check = [](double v) {
        // The longest reference is -DBL_MAX: a sign, 309 digits, the point and 6 decimals make 317
        // characters, so 400 leaves room for the closing null.
        char expected[400];
        std::snprintf(expected, sizeof expected, "%f", v);
        char written[kLongestFixed + 1];
        // WriteFixed returns the end of what it wrote, and the text is taken by length, so no
        // closing null is relied on.
        const char* end = WriteFixed(written, v);
        ASSERT_LE(end - written, kLongestFixed);
        // A failed ASSERT leaves only this lambda, so the remaining values are still checked. The
        // value is shown in hexadecimal because its exact bits decide the rounding.
        ASSERT_EQ(std::string(written, size_t(end - written)), std::string(expected)) << std::hexfloat << v;
    };
    // Some of these are exact halves in binary: 0.0078125 is 7812.5 millionths and goes to the
    // even 7812, while 0.0234375 is 23437.5 and goes up to 23438. Others, such as 5e-7, are only
    // close to a half, and the stored value decides. 999999.9999995 tests the carry through all
    // digits.
    const double edges[] = {0.0,
                            -0.0,
                            1.0,
                            -1.0,
                            0.5,
                            1e-7,
                            -1e-7,
                            4e-7,
                            5e-7,
                            6e-7,
                            -5e-7,
                            0.0078125,
                            0.0234375,
                            -0.0234375,
                            2.5e-6,
                            1.0000005,
                            0.9999995,
                            999999.9999995,
                            123456.789012345,
                            1099511.627776,
                            1099511.6277755,
                            1e12,
                            -1e15,
                            4503599627.3704955,
                            1e300,
                            -1e300,
                            DBL_MAX,
                            -DBL_MAX,
                            DBL_MIN,
                            DBL_TRUE_MIN,
                            double(FLT_MAX),
                            double(-FLT_MAX),
                            double(FLT_MIN),
                            double(FLT_TRUE_MIN),
                            -65.123456789,
                            double(-65.123456789f),
                            double(0.1f),
                            0.1,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(),
                            -std::numeric_limits<double>::quiet_NaN()};
    for (double v : edges)
        check(v);
    // Random samples as traces hold them, and random doubles of every size up to 10^13.
    std::mt19937_64 random(37);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-8, 12);
    for (int i = 0; i < 200000; ++i) {
        const double v = mantissa(random) * std::pow(10.0, exponent(random));
        check(v);
        // The detour through float gives the values that samples have once a trace has stored
        // them.
        check(double(float(v)));
        // Near a half millionth, where the scaled value could round the wrong way.
        check((std::floor(v * 1e6) + 0.5) / 1e6);
    }
    std::setlocale(LC_NUMERIC, before.c_str());
}

// The text goes out in pieces of about a megabyte, each ending with a whole row.
TEST(WriteTracesText, LongTextsGoOutInPiecesOfAMegabyte)
{
    CDatTrace trace;
    trace.AddSweep(200000);
    trace.m_sweeps.back().assign(200000, -65.25f);
    CTracesText text;
    text.headings = QStringList{QStringLiteral("t (ms)"), QStringLiteral("Vm")};
    // The window reaches row 200000, but the samples end at row 199999. The text therefore stops
    // at 1999.99, and the header plus 200000 rows make the 200001 line ends counted below.
    text.windowEnd = 2000.0;
    text.step = 0.01;
    text.sweepCount = 1;
    text.traces = {&trace};
    std::vector<qsizetype> sizes;
    QByteArray all;
    // The writer hands over one piece at a time and the callback answers true to go on. The pieces
    // are joined here so that the whole text can be checked as well.
    ASSERT_TRUE(WriteTracesText(text, [&](const QByteArray& piece) {
        sizes.push_back(piece.size());
        all += piece;
        return true;
    }));
    // Rows take 21 to 24 bytes, about 4.7 million bytes in all, so there must be several pieces.
    ASSERT_GE(sizes.size(), 3u);
    // The last piece is whatever remains and may be shorter, so it is left out. A piece closes
    // with the row that takes it past a megabyte, so it exceeds the mark by less than one row,
    // well under 64 bytes.
    for (size_t i = 0; i + 1 < sizes.size(); ++i) {
        EXPECT_GE(sizes[i], 1 << 20);
        EXPECT_LT(sizes[i], (1 << 20) + 64);
    }
    EXPECT_TRUE(all.startsWith("t (ms)\tVm\t\n0.000000\t-65.250000\t\n0.010000\t-65.250000\t\n"));
    EXPECT_TRUE(all.endsWith("\n1999.990000\t-65.250000\t\n"));
    EXPECT_EQ(all.count('\n'), 200001);
}

TEST_F(TracesTextTest, TheFileHoldsTheSameTextAsTheClipboard)
{
    Record({vm1, {4.0f, 5.0f}}, {i1, {6.0f, 7.0f}}, 0.0, 0.05);
    const QString path = dir.filePath(QStringLiteral("traces.txt"));
    ASSERT_TRUE(view.SaveTracesAsText(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The clipboard is filled only after the file was written, so the two outputs come from
    // separate calls.
    ASSERT_TRUE(view.CopyTracesAsText());
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QGuiApplication::clipboard()->text());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), view.GetTracesAsText());
}

TEST_F(TracesTextTest, NothingToExportCreatesNoFileAndLeavesTheClipboard)
{
    const QString message = QStringLiteral("There are no samples in the displayed time window to export.");
    struct Case {
        const char* what;
        std::vector<CDatTrace::Sweep> vm;
        double start;
    };
    // An empty vm makes the count of completed sweeps zero. In the second case vm1 ends at 0.05
    // ms, well before the window opens at 1.0.
    const Case cases[] = {
        {"no completed sweep", {}, 0.0},
        {"the window starts after the samples", {vm1}, 1.0},
    };
    for (const Case& c : cases) {
        Record(c.vm, c.vm, c.start, c.start + 1.0);
        // A known text on the clipboard makes it visible if the refused copy had cleared or
        // replaced it.
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        ui.ExpectMessage(message);
        EXPECT_FALSE(view.CopyTracesAsText()) << c.what;
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept")) << c.what;
        ui.ExpectMessage(message);
        EXPECT_FALSE(view.SaveTracesAsText()) << c.what;
        // The refusal comes before any file is asked for, so the user never picks a name for
        // nothing.
        EXPECT_TRUE(ui.fileRequests.empty()) << c.what;
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

} // namespace
