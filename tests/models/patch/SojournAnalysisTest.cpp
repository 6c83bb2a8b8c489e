// The sojourn analysis dialog, driven as the user does: the event minimum, the start of one
// exponential at the list's mean, the number of components and the proportions' rules,
// fits that recover seeded synthetic mixtures, Back, the bins edit, the statistics and the
// text export.
#include "WidgetDriving.h"
#include "modelbase/BaseTestSupport.h"

#include "controls/NumericEditWithSpin.h"
#include "graphs/GraphCopyButton.h"
#include "graphs/HistCursorsCurves.h"
#include "graphs/MixtureSample.h"
#include "models/patch/PatchData.h"
#include "models/patch/SojournAnalysis.h"
#include "platform/Controls.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>
#include <random>

namespace {

using namespace basetest;
using SA = CSojournAnalysis;

// A test fills data and opens a dialog on it with Open(), then types and clicks through the
// dialog's own controls. data is declared before dlg, so the dialog is destroyed first.
class SojournTest : public BaseTest {
protected:
    void Open(std::vector<double> open, int source = 0)
    {
        // The list goes in before the dialog is built, so the dialog starts from it. Only the open
        // list is replaced; a test that needs closed dwells sets them itself before calling
        // Open().
        data.m_openDwells = std::move(open);
        dlg = std::make_unique<CSojournAnalysis>(data, source);
        dlg->InitDialog();
        ShowActive(dlg.get());
        QCoreApplication::processEvents(); // the posted rebin of the new bin count
    }
    QLineEdit* Edit(int id) { return GetDlgItemAs<QLineEdit>(dlg.get(), id); }
    double Readout(int id) { return Edit(id)->text().toDouble(); }
    void SetComponents(int k) { TypeAndLeave(Edit(SA::IDC_NUM_EXPON), QString::number(k)); }
    // The fitted (mean, proportion) pairs, by mean.
    std::vector<std::pair<double, double>> Components()
    {
        std::vector<std::pair<double, double>> c;
        for (int i = 0; i < dlg->m_nComponents; ++i)
            c.emplace_back(dlg->m_mean[size_t(i)], dlg->m_proportion[size_t(i)]);
        // Pairs sort by their first member, the mean, so fitted components line up with time
        // constants listed in rising order, wherever the fit left them.
        std::sort(c.begin(), c.end());
        return c;
    }

    CPatchData data;
    std::unique_ptr<CSojournAnalysis> dlg;
};

TEST_F(SojournTest, NineteenEventsShowOnlyTheMessageAndTwentyShowOneExponentialAtTheMean)
{
    Open(std::vector<double>(19, 1.0));
    EXPECT_EQ(dlg->Histogram()->m_strCentreMessage, QStringLiteral("Need at least 20 events for this analysis"));
    EXPECT_TRUE(dlg->Histogram()->m_curves.empty());

    std::vector<double> twenty(20);
    std::iota(twenty.begin(), twenty.end(), 1.0); // mean 10.5
    Open(twenty);
    EXPECT_TRUE(dlg->Histogram()->m_strCentreMessage.isEmpty());
    ASSERT_EQ(dlg->Histogram()->m_curves.size(), 1u);
    EXPECT_EQ(dlg->m_nComponents, 1);
    EXPECT_DOUBLE_EQ(dlg->m_mean[0], 10.5);
    EXPECT_EQ(dlg->m_proportion[0], 1.0);
    EXPECT_EQ(Edit(SA::IDC_MEAN1)->text(), QStringLiteral("10.500"));
    EXPECT_EQ(Edit(SA::IDC_TOTAL)->text(), QStringLiteral("20"));
    EXPECT_FALSE(GetDlgItem(dlg.get(), SA::IDC_FIT)->isEnabled());
    // BIC = ln(N) (2k - 1) - 2 LL, shown with three decimals.
    const int n = dlg->Histogram()->m_nCountInRange;
    // With k = 1 the factor 2k - 1 is 1, which leaves ln(N) - 2 LL. Rounding to three decimals can
    // put the BIC off by 0.0005 and 2 LL by 0.001, together 0.0015, so 0.0021 leaves a little
    // room.
    EXPECT_NEAR(Readout(SA::IDC_BIC), std::log(double(n)) - 2 * Readout(SA::IDC_LOG_LIKELIHOOD), 0.0021);
}

TEST_F(SojournTest, TheSourceAndTheDisplayModeEachKeepTheirRadioChecked)
{
    std::vector<double> dwells(40);
    std::iota(dwells.begin(), dwells.end(), 1.0);
    Open(dwells);
    const auto checked = [this](int id) { return GetDlgItemAs<QAbstractButton>(dlg.get(), id)->isChecked(); };
    EXPECT_TRUE(checked(SA::IDC_OPEN_TIME));
    EXPECT_TRUE(checked(SA::IDC_LOG_X) || checked(SA::IDC_NORMAL) || checked(SA::IDC_LN_Y));
    GetDlgItemAs<QAbstractButton>(dlg.get(), SA::IDC_LN_Y)->click();
    EXPECT_TRUE(checked(SA::IDC_LN_Y));
    EXPECT_TRUE(checked(SA::IDC_OPEN_TIME)) << "choosing a display mode keeps the source";
    GetDlgItemAs<QAbstractButton>(dlg.get(), SA::IDC_CLOSED_TIME)->click();
    EXPECT_TRUE(checked(SA::IDC_CLOSED_TIME));
    EXPECT_FALSE(checked(SA::IDC_OPEN_TIME));
    EXPECT_TRUE(checked(SA::IDC_LN_Y)) << "choosing a source keeps the display mode";
}

TEST_F(SojournTest, ThreeComponentsStartAtAThirdEachAndTheListMean)
{
    Open(MixtureSample({1.0}, {1.0}, 1000, 3));
    // The mean is taken from the sample itself, because 1000 drawn values do not average exactly
    // the 1.0 they were drawn with.
    const double mean = std::accumulate(data.m_openDwells.begin(), data.m_openDwells.end(), 0.0) / 1000.0;
    SetComponents(3);
    EXPECT_EQ(dlg->m_nComponents, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(dlg->m_proportion[size_t(i)], 1.0 / 3, 1e-12);
        EXPECT_DOUBLE_EQ(dlg->m_mean[size_t(i)], mean);
    }
    EXPECT_EQ(dlg->m_mean[3], 0.0);
    EXPECT_FALSE(Edit(SA::IDC_PROP1 + 3)->isEnabled());
    EXPECT_TRUE(Edit(SA::IDC_PROP1 + 2)->isReadOnly()); // the last is what the others leave
    EXPECT_TRUE(GetDlgItem(dlg.get(), SA::IDC_FIT)->isEnabled());
}

TEST_F(SojournTest, ProportionsAreRaisedTo1eMinus5AndCutSoTheLastIsWhatIsLeft)
{
    Open(MixtureSample({1.0}, {1.0}, 1000, 4));
    SetComponents(3);
    TypeAndLeave(Edit(SA::IDC_PROP1), QStringLiteral("0"));
    EXPECT_EQ(dlg->m_proportion[0], 1e-5);
    TypeAndLeave(Edit(SA::IDC_PROP1), QStringLiteral("0.8"));
    // 0.8 is already taken, so 0.5 is cut to the 0.2 that is left and the last component gets 0.
    // The checks allow 1e-12 because 1 - 0.8 is not exactly 0.2 in binary.
    TypeAndLeave(Edit(SA::IDC_PROP1 + 1), QStringLiteral("0.5"));
    EXPECT_DOUBLE_EQ(dlg->m_proportion[0], 0.8);
    EXPECT_NEAR(dlg->m_proportion[1], 0.2, 1e-12);
    EXPECT_NEAR(dlg->m_proportion[2], 0.0, 1e-12);
    // Unlike the 0.5 above, 1.5 lies outside the edit's own range, so it is refused with a message
    // and not cut.
    ui.ExpectMessage(QStringLiteral("Please enter a number between 0 and 1."));
    TypeAndLeave(Edit(SA::IDC_PROP1), QStringLiteral("1.5"));
    EXPECT_DOUBLE_EQ(dlg->m_proportion[0], 0.8);
}

// The fit from the dialog's own start recovers seeded mixtures: time constants within 5 %,
// proportions within 0.02 (several standard errors at these counts).
struct FitCase {
    int mode; // display mode: 0 linear bins, 2 log bins
    std::vector<double> taus;
    std::vector<double> weights;
    int events;
};

TEST_F(SojournTest, FitsRecoverTheTimeConstantsAndProportionsOfSeededMixtures)
{
    const FitCase cases[] = {
        {2, {0.2, 2.0, 20.0}, {0.5, 0.3, 0.2}, 100000},
        {2, {1.0, 10.0}, {0.6, 0.4}, 50000},
        {0, {1.0, 10.0}, {0.6, 0.4}, 50000},
        {2, {0.1, 1.0, 10.0, 100.0}, {0.4, 0.3, 0.2, 0.1}, 100000},
    };
    // A fixed seed for each case, 11 to 14, keeps the samples the same from run to run, so the
    // tolerances below cannot fail by chance.
    unsigned seed = 11;
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.taus.size() << " components");
        Open(MixtureSample(c.taus, c.weights, c.events, seed++));
        if (c.mode != 2)
            dlg->ClickButton(SA::IDC_NORMAL + c.mode);
        TypeAndLeave(Edit(SA::IDC_BINS), QStringLiteral("200"));
        // The histogram is rebinned by a posted message, so the queue is emptied before the
        // components are set and fitted.
        QCoreApplication::processEvents();
        SetComponents(int(c.taus.size()));
        // Read after the components are set, so it is the likelihood of the dialog's own start,
        // equal proportions at the list's mean, which the fit has to improve on.
        const double before = Readout(SA::IDC_LOG_LIKELIHOOD);
        dlg->ClickButton(SA::IDC_FIT);
        EXPECT_GT(Readout(SA::IDC_LOG_LIKELIHOOD), before);
        const auto fitted = Components();
        ASSERT_EQ(fitted.size(), c.taus.size());
        for (size_t i = 0; i < fitted.size(); ++i) {
            // The tolerance is relative for the means, so 20 may be off by 1 and 0.2 by 0.01; for
            // the proportions it is absolute.
            EXPECT_NEAR(fitted[i].first, c.taus[i], 0.05 * c.taus[i]) << i;
            EXPECT_NEAR(fitted[i].second, c.weights[i], 0.02) << i;
        }
        double sum = 0.0;
        for (const auto& f : fitted)
            sum += f.second;
        EXPECT_NEAR(sum, 1.0, 1e-12);
    }
}

TEST_F(SojournTest, BackRestoresTheParametersBeforeTheFitAndBeforeAnyFitTheSingleExponential)
{
    Open(MixtureSample({1.0, 10.0}, {0.5, 0.5}, 20000, 21));
    const double mean = dlg->m_mean[0];
    SetComponents(2);
    TypeAndLeave(Edit(SA::IDC_MEAN1), QStringLiteral("2"));
    TypeAndLeave(Edit(SA::IDC_MEAN1 + 1), QStringLiteral("8"));
    // With no fit made, Back has no earlier parameters to return to and goes to the single
    // exponential at the list's mean, dropping the typed 2 and 8.
    dlg->ClickButton(SA::IDC_BACK); // no fit yet
    EXPECT_EQ(dlg->m_nComponents, 1);
    EXPECT_DOUBLE_EQ(dlg->m_mean[0], mean);

    SetComponents(2);
    TypeAndLeave(Edit(SA::IDC_MEAN1), QStringLiteral("2"));
    TypeAndLeave(Edit(SA::IDC_MEAN1 + 1), QStringLiteral("8"));
    dlg->ClickButton(SA::IDC_FIT);
    // Makes sure the fit has moved the first mean off 2; otherwise the checks after Back would
    // pass without anything being restored.
    EXPECT_GT(std::abs(dlg->m_mean[0] - 2.0), 0.1);
    dlg->ClickButton(SA::IDC_BACK);
    EXPECT_EQ(dlg->m_nComponents, 2);
    EXPECT_DOUBLE_EQ(dlg->m_mean[0], 2.0);
    EXPECT_DOUBLE_EQ(dlg->m_mean[1], 8.0);
    EXPECT_DOUBLE_EQ(dlg->m_proportion[0], 0.5);
}

TEST_F(SojournTest, TheBinCountIsHeldTo20To500AndRebinsTheHistogram)
{
    Open(MixtureSample({1.0}, {1.0}, 1000, 5));
    EXPECT_EQ(dlg->Histogram()->m_bins.size(), 50u);
    ui.ExpectMessage(QStringLiteral("Please enter an integer between 20 and 500."));
    TypeAndLeave(Edit(SA::IDC_BINS), QStringLiteral("19"));
    EXPECT_EQ(Edit(SA::IDC_BINS)->text(), QStringLiteral("50"));
    TypeAndLeave(Edit(SA::IDC_BINS), QStringLiteral("500"));
    QCoreApplication::processEvents();
    const auto& bins = dlg->Histogram()->m_bins;
    EXPECT_EQ(bins.size(), 500u);
    // No event may be lost in the rebinning: those in the bins, above the upper limit and below
    // the lower one add up to the 1000 drawn.
    EXPECT_EQ(std::accumulate(bins.begin(), bins.end(), 0.0) + dlg->Histogram()->m_nCountAbove +
                  dlg->Histogram()->m_nCountBelow,
              1000.0);
}

TEST_F(SojournTest, TheClosedSourceAnalysesTheClosedList)
{
    // 30 closed dwells of exactly 2.0 stand against 100 open ones with a mean near 1, so a total
    // of 30 and a mean of 2 can only come from the closed list.
    data.m_closedDwells = std::vector<double>(30, 2.0);
    Open(MixtureSample({1.0}, {1.0}, 100, 6));
    dlg->ClickButton(SA::IDC_CLOSED_TIME);
    EXPECT_EQ(Edit(SA::IDC_TOTAL)->text(), QStringLiteral("30"));
    EXPECT_DOUBLE_EQ(dlg->m_mean[0], 2.0);
}

TEST_F(SojournTest, SaveTextWritesTheBinsWithTheirLowerBoundsInLogUnits)
{
    // Durations 1 to 100 ms: log10 from 0 to 2, limits 0 and 2.01.
    std::vector<double> values;
    for (int i = 0; i < 100; ++i)
        values.push_back(std::pow(10.0, i / 49.5));
    Open(values);
    TypeAndLeave(Edit(SA::IDC_BINS), QStringLiteral("20"));
    QCoreApplication::processEvents();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bins.txt"));
    ui.AnswerFile(path);
    dlg->OnCopyCommand(ID_GRAPH_SAVE_TEXT);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // 20 bins and one line each for the events below and above. The bin width is 2.01 / 20 =
    // 0.1005, the lower bound expected in lines[2]. left(22) stops before the count: 12
    // characters, a tab, 8 for the number and a tab.
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines[0], QStringLiteral("Count <\t0.000000\t0"));
    EXPECT_EQ(lines[1].left(22), QStringLiteral("Count bin LB\t0.000000\t"));
    EXPECT_EQ(lines[2].left(22), QStringLiteral("Count bin LB\t0.100500\t"));
    EXPECT_EQ(lines[21], QStringLiteral("Count >=\t2.010000\t0"));
}

TEST_F(SojournTest, TheCurveIsTheExpectedCountOfEachBin)
{
    // One exponential of mean 2 over [0, 4) in 4 linear bins, 1000 events: N (e^-a/2 - e^-b/2).
    const std::vector<float> y = MixtureBinCounts(std::vector<double>{2.0, 1.0}, 1000, 0.0, 4.0, 4, false);
    // The first bin is 1000 (1 - e^-0.5) = 393.469. The four add up to about 864.66, not 1000,
    // because the events beyond 4 fall in no bin.
    const double expected[] = {393.469340, 238.651218, 144.749281, 87.794034};
    for (int j = 0; j < 4; ++j)
        EXPECT_NEAR(y[size_t(j)], expected[j], 1e-3);
    // Log bins: edges 10^-1 .. 10^1 in 2 bins, a mixture of means 1 and 3 (weights 0.5).
    const std::vector<float> z = MixtureBinCounts(std::vector<double>{1.0, 0.5, 3.0, 0.5}, 100, -1.0, 1.0, 2, true);
    // The limits are logarithms, so the first bin covers durations from 0.1 to 1.
    EXPECT_NEAR(z[0], 100 * (0.5 * (std::exp(-0.1) - std::exp(-1.0)) + 0.5 * (std::exp(-0.1 / 3) - std::exp(-1.0 / 3))),
                1e-4);
    // A bin edge below 0 counts from 0.
    const std::vector<float> w = MixtureBinCounts(std::vector<double>{1.0, 1.0}, 10, -1.0, 1.0, 1, false);
    // No duration is negative, so the bin from -1 to 1 holds only the part from 0 to 1: 10 (1 -
    // e^-1), about 6.32 events.
    EXPECT_NEAR(w[0], 10 * (1 - std::exp(-1.0)), 1e-5);
}

} // namespace
