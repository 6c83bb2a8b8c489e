// Pictures of the analysis windows as a user meets them, to look at (scripts/graph-shots.sh):
// the timing analysis with its threshold lines on a results view, the dwell-time histogram
// with a fitted mixture in its three display modes, and the burst analysis.
//   shots_graphs OUTPUT_FOLDER
#include "graphs/BurstAnalysis.h"
#include "graphs/HistBinning.h"
#include "graphs/HistCursorsCurves.h"
#include "graphs/HistFitData.h"
#include "graphs/InstantFreq.h"
#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "platform/Messages.h"
#include "platform/ScriptedServices.h"
#include "scope/ScopeData.h"
#include "scope/ScopeView.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

// A small concrete document: it owns the data object moved into it and answers the remaining
// virtual calls with fixed values.
class ShotDocument : public CDocumentBase {
public:
    explicit ShotDocument(std::unique_ptr<CAxonettaData> data) { m_pData = std::move(data); }
    int CheckPassword() override { return 1; }
    const QString& GetTitle() const override { return m_title; }
    const QString& GetPathName() const override { return m_title; }
    void SetNotesRtf(const QByteArray&) override {}
    void OnSetPassword() override {}

private:
    QString m_title = QStringLiteral("Shots");
};

// StepRun returns false, so the view has no further step to run and its picture stays on the
// sweeps put in by hand.
class StoppedView : public CScopeView {
public:
    bool StepRun() override { return false; }
};

// Two neurons of a network: bursts of spikes in neuron 1, single spikes of neuron 2 in
// its cycles.
class ShotNetwork : public INetworkTimingSource {
public:
    int NeuronCount() const override { return 2; }
    // Neuron n is found at trace n, so the traces must be allocated and filled in neuron order;
    // m_shown lists the same two indices.
    int FindNeuronTrace(int neuron) const override { return neuron; }
    bool IsNeuronShown(int, bool) const override { return true; }
    const std::vector<int>& ShownNeurons() const override { return m_shown; }
    // The zero count agrees with the empty span returned below: this source hands over no stored
    // spikes.
    int SpikeSweepCount() const override { return 0; }
    std::span<const std::int32_t> StoredSpikes(int, int) const override { return {}; }

private:
    std::vector<int> m_shown{0, 1};
};

QString g_folder;

void Save(QWidget* window, const char* name)
{
    // Handles pending layout and paint events first, so that the effect of a preceding click or
    // show is in the picture. The grab renders the widget itself, so other windows lying over it
    // do not matter.
    QApplication::processEvents();
    const QString path = QDir(g_folder).filePath(QString::fromLatin1(name));
    if (!window->grab().toImage().save(path))
        std::fprintf(stderr, "could not save %s\n", qPrintable(path));
    else
        std::printf("saved %s\n", qPrintable(path));
}

void TimingShots()
{
    ShotDocument doc(std::make_unique<CScopeData>());
    // The cast holds because the document was built with a CScopeData just above.
    CScopeData& d = static_cast<CScopeData&>(*doc.m_pData);
    d.m_dStep = 0.1;
    d.m_dSweepDuration = 500.0;
    d.m_dWindowStart = 0.0;
    d.m_dWindowEnd = 500.0;
    // Must agree with step and duration, 500 / 0.1 = 5000, and with the length of the sweeps
    // pushed below.
    d.m_nSamplesPerSweep = 5000;
    d.m_dRecordedEnd = 500.0;
    d.AllocateTraces(2);
    StoppedView view;
    view.SetDocument(&doc);
    CAxisDescriptor desc[2];
    desc[0].bottom = desc[1].bottom = -80;
    desc[0].top = desc[1].top = 40;
    desc[0].caption = QStringLiteral("N1 (mV)");
    desc[1].caption = QStringLiteral("N2 (mV)");
    desc[0].visible = desc[1].visible = 1;
    d.CreateAxes(2, &view, desc, CRect(0, 0, 80, 100), nullptr);
    ScriptedServices services;
    services.resultsView = &view;
    services.activeObjectCount = 2;
    const COLORREF colours[] = {RGB(200, 0, 0), RGB(0, 0, 200)};
    for (int t = 0; t < 2; ++t) {
        // The trace keeps the address of an axis element, so CreateAxes has to come before this
        // loop.
        d.Trace(t)->m_pAxis = &d.m_axes[t];
        d.Trace(t)->m_crColour = colours[t];
        d.Trace(t)->m_bActive = 1;
    }
    // N1 fires faster and faster; N2 follows each N1 spike after 6 to 15 ms.
    CDatTrace::Sweep v1(5000, -65.0f), v2(5000, -65.0f);
    // Writes a bell-shaped spike over the baseline. The peak is at k = 6, where -65 + 95 gives 30
    // mV, 0.6 ms after the start index; the bound on at + k cuts off a spike that would run past
    // the sweep.
    auto spike = [](CDatTrace::Sweep& v, int at) {
        for (int k = 0; k < 20 && at + k < 5000; ++k)
            v[size_t(at + k)] = float(-65 + 95 * std::exp(-std::pow((k - 6) / 4.0, 2)));
    };
    int at = 200;
    for (int i = 0; at < 4800; ++i) {
        spike(v1, at);
        // The delay grows with i and also steps through four values, so the latencies scatter. For
        // i = 3 it is 60 + 27 + 9 = 96 samples, or 9.6 ms.
        spike(v2, at + 60 + 9 * (i % 4) + 3 * i);
        // The gap shrinks by 40 samples a spike, giving starts at 200, 800, 1360 and so on, and
        // reaches 120 at i = 12. The lower limit keeps the step positive, without which the loop
        // could stall if the sweep were made longer.
        at += std::max(120, 600 - 40 * i);
    }
    d.Trace(0)->m_sweeps.push_back(v1);
    d.Trace(1)->m_sweeps.push_back(v2);
    // Matches the single sweep pushed to each trace.
    view.m_nCompletedSweeps = 1;
    RunState = RUN_STOPPED;
    view.resize(820, 460);
    view.show();
    SendMessage(&view, WM_INITIALUPDATE);
    QApplication::processEvents();

    ShotNetwork network;
    CInstantFreq::Toggle(&view, CTimingSources{&network, nullptr, nullptr});
    // Valid only after Toggle has opened the window.
    auto* window = static_cast<CInstantFreq*>(view.m_pTimingAnalysis.get());
    Save(window, "timing_frequency.png");
    window->ClickButton(CInstantFreq::ParameterId(kTimingPhase));
    window->ClickButton(CInstantFreq::IDC_GRID);
    Save(window, "timing_phase.png");
    view.repaint();
    Save(&view, "timing_threshold_lines.png");
    window->ClickButton(CInstantFreq::ParameterId(kTimingLatency));
    window->ClickButton(CInstantFreq::IDC_MEDIAN);
    Save(window, "timing_latency_median.png");
    // Closed while network still exists: locals are destroyed in reverse order, so network goes
    // before the view that holds the window.
    view.CloseInstantFreq();
}

std::vector<double> MixtureSample(int n)
{
    // A fixed seed gives the same sample, and so comparable pictures, on each run of a build.
    std::mt19937 engine(7);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::vector<double> v(static_cast<size_t>(n));
    // Draws from two exponentials, mean 1 with probability 0.6 and otherwise mean 10, by inverting
    // the distribution: u = 0.5 with mean 10 gives 6.93. As u stays below 1, the logarithm is
    // finite.
    for (double& x : v)
        x = -(uniform(engine) < 0.6 ? 1.0 : 10.0) * std::log1p(-uniform(engine));
    return v;
}

// The owner's part as the dwell-time dialog plays it: bins, a fit, the fitted curve.
void ShowHistogram(CHistCursorsCurves& hist, const std::vector<double>& values, int mode)
{
    const bool logs = mode == CHist::kSqrtCounts;
    // Works on a copy, since the caller passes the same values in ms for the next mode.
    std::vector<double> binned(values);
    if (logs)
        for (double& v : binned)
            v = std::log10(v);
    hist.m_nDisplayMode = mode;
    hist.m_strXTitle = logs ? QStringLiteral("log(ms)") : QStringLiteral("ms");
    hist.m_strYTitle = mode == CHist::kSqrtCounts ? QStringLiteral("sqrt(n)")
                       : mode == CHist::kLnCounts ? QStringLiteral("ln(n)")
                                                  : QStringLiteral("n");
    hist.m_nXDecimals = logs ? 2 : -1;
    double lo = 0, hi = 1;
    AutoScaleLimits(binned, lo, hi);
    hist.SetXMin(lo);
    hist.SetXMax(hi);
    const BinCounts counts = BinValues(binned, lo, hi, hist.m_bins);
    hist.m_nCountAbove = counts.above;
    hist.m_nCountBelow = counts.below;
    hist.m_nCountInRange = counts.inRange;
    hist.AutoScaleY();

    const cHistFitData data(logs ? cHistFitData::kLogBins : cHistFitData::kLinearBins, counts.inRange, hist.m_bins, lo,
                            hi);
    // Parameters come in pairs, a time constant in ms followed by its weight, as the curve loop
    // below reads them.
    const MixtureFit fit = FitExponentialMixture(data, std::vector<double>{3.0, 0.5, 3.0, 0.5});
    const int n = int(hist.m_bins.size());
    const double w = (hi - lo) / n;
    std::vector<float> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        double a = lo + j * w, b = a + w;
        // On the log axis the edges are log10 of ms and must be turned back before use in the
        // exponentials: a bin from 0 to 0.1 spans 1 to 1.26 ms.
        if (logs) {
            a = std::pow(10.0, a);
            b = std::pow(10.0, b);
        }
        double p = 0;
        // Adds each component's probability of falling between the edges. For 1 to 1.26 ms, mean 1
        // and weight 0.6 it is 0.6 * (0.368 - 0.284) = 0.05, about 504 of 10000 events.
        for (size_t i = 0; i + 1 < fit.params.size(); i += 2)
            p += fit.params[i + 1] * (std::exp(-a / fit.params[i]) - std::exp(-b / fit.params[i]));
        // The point sits at the bin's middle in axis units, so it stays logarithmic in log mode,
        // while y is a plain expected count in each mode.
        x[size_t(j)] = float(lo + j * w + w / 2);
        y[size_t(j)] = float(counts.inRange * p);
    }
    // The same histogram is used for several modes, so the previous curve has to go first.
    hist.m_curves.clear();
    hist.AddCurve(x.data(), n, y.data(), n);
}

void HistogramShots()
{
    QWidget owner;
    owner.resize(520, 380);
    auto* hist = new CHistCursorsCurves(&owner);
    hist->Create(&owner, QRect(10, 10, 500, 360));
    // The lowest finite double, so that this limit excludes no negative value: log10 of a time
    // below 1 ms is negative, -1 for 0.1 ms.
    hist->m_dHardXMin = -1.7976931348623157e308;
    // Needed before ShowHistogram, which takes its number of bins from the size of m_bins.
    hist->SetBinCount(50);
    owner.show();
    const std::vector<double> values = MixtureSample(10000);
    ShowHistogram(*hist, values, CHist::kSqrtCounts);
    Save(&owner, "histogram_log_sqrt.png");
    ShowHistogram(*hist, values, CHist::kLnCounts);
    Save(&owner, "histogram_ln.png");
    ShowHistogram(*hist, values, CHist::kCounts);
    Save(&owner, "histogram_counts.png");
    hist->m_bins.assign(50, 0.0f);
    hist->m_curves.clear();
    // With all bins at zero there are no counts to scale by, so the range is set by hand.
    hist->SetYMin(0);
    hist->SetYMax(0.1);
    hist->m_strCentreMessage = QStringLiteral("Need at least 20 events for this analysis");
    Save(&owner, "histogram_message.png");
}

void BurstShot()
{
    static const std::vector<double> closed{5, 0.5, 1, 3, 0.2, 2, 4, 0.1};
    static const std::vector<double> open{1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7};
    // The open times go first, against the order of the declarations above; both lists have the
    // same type, so a swap would compile unnoticed. Being static, they outlive the dialog.
    CBurstAnalysis dialog(open, closed, 1.35);
    dialog.InitDialog();
    dialog.show();
    dialog.ClickButton(CBurstAnalysis::IDC_ANALYSE);
    Save(&dialog, "burst_analysis.png");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Set before the picture functions run, because Save builds each path from it.
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(g_folder);
    TimingShots();
    HistogramShots();
    BurstShot();
    return 0;
}
