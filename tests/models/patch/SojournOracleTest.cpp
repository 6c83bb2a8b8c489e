// The sojourn analysis's fit against an independent optimiser on the very bins the dialog
// shows: dlib's bounded BOBYQA, started at the true mixture, over the same log-likelihood,
// in linear and in log10 bins. The only file of these tests that includes dlib: its
// headers are heavy.
#include "WidgetDriving.h"
#include "modelbase/BaseTestSupport.h"

#include "graphs/HistCursorsCurves.h"
#include "graphs/HistFitData.h"
#include "models/patch/PatchData.h"
#include "models/patch/SojournAnalysis.h"
#include "platform/Controls.h"

#include "graphs/MixtureOracle.h"
#include "graphs/MixtureSample.h"

#include <QLineEdit>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

using namespace basetest;
using SA = CSojournAnalysis;

struct OracleCase {
    int mode; // 0 linear bins, 2 log10 bins
    std::vector<double> taus;
    std::vector<double> weights;
};

TEST(SojournOracle, TheDialogsFitReachesTheLikelihoodOfAnIndependentOptimiserOnItsBins)
{
    const OracleCase cases[] = {
        {2, {0.2, 2.0, 20.0}, {0.5, 0.3, 0.2}},
        {0, {1.0, 10.0}, {0.6, 0.4}},
        {2, {0.5, 5.0}, {0.7, 0.3}},
    };
    unsigned seed = 31;
    for (const OracleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.taus.size() << " components");
        ScriptedUi ui;
        CPatchData data;
        data.m_openDwells = MixtureSample(c.taus, c.weights, 50000, seed++);
        CSojournAnalysis dlg(data, 0);
        dlg.InitDialog();
        ShowActive(&dlg);
        QCoreApplication::processEvents();
        if (c.mode != 2)
            dlg.ClickButton(SA::IDC_NORMAL + c.mode);
        TypeAndLeave(GetDlgItemAs<QLineEdit>(&dlg, SA::IDC_NUM_EXPON), QString::number(c.taus.size()));
        dlg.ClickButton(SA::IDC_FIT);

        const CHistCursorsCurves& hist = *dlg.Histogram();
        const cHistFitData bins(c.mode == 2 ? cHistFitData::kLogBins : cHistFitData::kLinearBins, hist.m_nCountInRange,
                                hist.m_bins, hist.m_dXMin, hist.m_dXMax);
        const double shown = GetDlgItemAs<QLineEdit>(&dlg, SA::IDC_LOG_LIKELIHOOD)->text().toDouble();
        // The readout has three decimals; the two optima agree within 0.01.
        EXPECT_NEAR(shown, OracleLogLikelihood(bins, c.taus, c.weights), 0.011);
    }
}

} // namespace
