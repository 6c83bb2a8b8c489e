// The displayed traces as text: the header line, the "Sweep: n" lines only with several
// sweeps, the first row from the window start, numbers in the C locale, short sweeps,
// and the clipboard and file paths, which touch nothing when there is nothing to export.
#include "ScopeViewFixture.h"

#include "scope/TracesText.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <clocale>

using namespace scopetest;
using namespace viewtest;

namespace {

class TracesTextTest : public ScopeViewTest {
protected:
    // Two traces "Vm" and "I" with the sweeps given; the run has stopped.
    void Record(std::vector<CDatTrace::Sweep> vm, std::vector<CDatTrace::Sweep> current, double start, double end)
    {
        CScopeData& d = Data();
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

    const CDatTrace::Sweep vm1{0.0f, 0.5f, 1.25f, -2.0f, 3.5f, 9.0f};
    const CDatTrace::Sweep i1{10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f};
    QTemporaryDir dir;
};

TEST_F(TracesTextTest, OneSweepHasNoSweepLineAndStartsAtTheWindowStart)
{
    Record({vm1}, {i1}, 0.02, 0.04);
    EXPECT_EQ(view.GetTracesAsText(), QStringLiteral("t (ms)\tVm\tI\t\n"
                                                     "0.020000\t1.250000\t12.000000\t\n"
                                                     "0.030000\t-2.000000\t13.000000\t\n"
                                                     "0.040000\t3.500000\t14.000000\t\n"));
}

TEST_F(TracesTextTest, SeveralSweepsEachStartWithTheirLine)
{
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
    CTracesText text;
    text.windowStart = 5.0;
    text.windowEnd = 7.5;
    text.step = 0.01;
    EXPECT_EQ(TextFirstRow(text), 500);
    EXPECT_EQ(TextLastRow(text), 750);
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
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Record({vm1}, {i1}, 0.02, 0.02);
    const QString text = view.GetTracesAsText();
    std::setlocale(LC_NUMERIC, before.c_str());
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(text, QStringLiteral("t (ms)\tVm\tI\t\n0.020000\t1.250000\t12.000000\t\n"))
        << "german C library: " << german;
}

TEST_F(TracesTextTest, TheFileHoldsTheSameTextAsTheClipboard)
{
    Record({vm1, {4.0f, 5.0f}}, {i1, {6.0f, 7.0f}}, 0.0, 0.05);
    const QString path = dir.filePath(QStringLiteral("traces.txt"));
    ASSERT_TRUE(view.SaveTracesAsText(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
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
    const Case cases[] = {
        {"no completed sweep", {}, 0.0},
        {"the window starts after the samples", {vm1}, 1.0},
    };
    for (const Case& c : cases) {
        Record(c.vm, c.vm, c.start, c.start + 1.0);
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        ui.ExpectMessage(message);
        EXPECT_FALSE(view.CopyTracesAsText()) << c.what;
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept")) << c.what;
        ui.ExpectMessage(message);
        EXPECT_FALSE(view.SaveTracesAsText()) << c.what;
        EXPECT_TRUE(ui.fileRequests.empty()) << c.what;
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

} // namespace
