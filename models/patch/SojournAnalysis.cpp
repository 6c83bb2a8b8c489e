/*
 * Shows the open or closed dwell times of a patch record as a histogram and fits a mixture of
 * exponentials to it. A change of source or display runs RecomputeHistogram, RebinValues,
 * UpdateFittedCurve and UpdateFitStatistics in that order, each using what the one before left in
 * the histogram. A change of the mixture enters at UpdateFittedCurve, since the bins stay the
 * same. The mixture is held in m_nComponents, m_mean and m_proportion, and travels to the fit and
 * the curve as one packed list. An m_dMean of 0 stands for too little data and stops both curve
 * and fit.
 */
#include "models/patch/SojournAnalysis.h"

#include "controls/ControlMessages.h"
#include "controls/FileHelpers.h"
#include "controls/FormTable.h"
#include "controls/NumericEditWithSpin.h"
#include "graphs/GraphCopyButton.h"
#include "graphs/HistBinning.h"
#include "graphs/HistCursorsCurves.h"
#include "graphs/HistFitData.h"
#include "models/patch/PatchData.h"
#include "models/patch/PatchEditValue.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QToolButton>
#include <cfloat>
#include <cmath>
#include <numeric>

namespace {

using K = FormKind;
using SA = CSojournAnalysis;

constexpr const char* kPropTip = "Set the proportion of the mixture which has the adjacent parameters.";
constexpr const char* kMeanTip = "Set the mean value of this proportion of the mixture.";

// A read-only readout with its label to the left.
#define SOJOURN_READOUT(ID, LABEL, TIP, X, Y, LW, W)                                                                   \
    {.kind = K::Static, .text = LABEL, .rect = {X, Y + 2, LW, 8}},                                                     \
    {                                                                                                                  \
        .id = ID, .kind = K::Edit, .tooltip = TIP, .rect = { X + LW + 2, Y, W, 12 }                                    \
    }

// The ids of a row are the first id plus the row index, and Build and the edit handlers count on
// these ids being consecutive. Rows are 13 units apart, so row 3 starts at 174 + 39 = 213.
#define SOJOURN_COMPONENT_ROW(I)                                                                                       \
    {.id = SA::IDC_PROP1 + I, .kind = K::Edit, .tooltip = kPropTip, .rect = {284, 174 + 13 * I, 50, 12}},              \
    {                                                                                                                  \
        .id = SA::IDC_MEAN1 + I, .kind = K::Edit, .tooltip = kMeanTip, .rect = { 340, 174 + 13 * I, 70, 12 }           \
    }

// IDC_FRAME only reserves the place of the histogram: Build hides it and uses its geometry. The
// copy button is not in this table, since Build creates it. The three display radios need
// consecutive ids in this order, because OnInitDialog finds the checked one as IDC_NORMAL plus the
// mode.
constexpr FormControl kSojournForm[] = {
    {.id = SA::IDC_FRAME, .kind = K::Static, .rect = {4, 4, 260, 228}},
    {.kind = K::Group, .text = "Source", .rect = {270, 2, 70, 38}},
    {.id = SA::IDC_OPEN_TIME, .kind = K::Radio, .text = "Open time", .rect = {276, 13, 60, 10}},
    {.id = SA::IDC_CLOSED_TIME, .kind = K::Radio, .text = "Closed time", .rect = {276, 26, 60, 10}},
    {.kind = K::Static, .text = "count", .rect = {346, 6, 40, 8}},
    {.id = SA::IDC_TOTAL, .kind = K::Edit, .tooltip = "Total number of channel openings", .rect = {346, 16, 64, 12}},
    {.kind = K::Group, .text = "Histogram display", .rect = {270, 42, 146, 76}},
    {.id = SA::IDC_NORMAL,
     .kind = K::Radio,
     .text = "Normal",
     .tooltip = "Plot bin counts against sojourn durations",
     .rect = {276, 53, 70, 10}},
    {.id = SA::IDC_LN_Y,
     .kind = K::Radio,
     .text = "Ln Y",
     .tooltip = "Plot ln(bin counts) against sojourn durations",
     .rect = {276, 65, 70, 10}},
    {.id = SA::IDC_LOG_X,
     .kind = K::Radio,
     .text = "Log X, sqrt(Y)",
     .tooltip = "Plot sqrt(counts) against log(sojourn duration)",
     .rect = {276, 77, 70, 10}},
    SOJOURN_READOUT(SA::IDC_BINS, "Bins", "Number of bins in the histogram", 350, 52, 22, 34),
    {.kind = K::Static, .text = "Autoscale", .rect = {350, 67, 60, 8}},
    {.id = SA::IDC_AUTO_Y, .kind = K::Check, .text = "Y", .tooltip = "Autoscale the Y axis", .rect = {352, 78, 26, 10}},
    {.id = SA::IDC_AUTO_X, .kind = K::Check, .text = "X", .tooltip = "Autoscale the X axis", .rect = {382, 78, 26, 10}},
    SOJOURN_READOUT(SA::IDC_ABOVE, "Above", "Count above histogram", 276, 100, 22, 40),
    SOJOURN_READOUT(SA::IDC_BELOW, "Below", "Count below histogram", 344, 100, 22, 40),
    SOJOURN_READOUT(SA::IDC_TIME, "Time", "Shows X value of cursor location on histogram", 272, 124, 20, 48),
    SOJOURN_READOUT(SA::IDC_COUNT, "Count", "Shows Y value of cursor location on histogram", 344, 124, 22, 44),
    {.kind = K::Group, .text = "Fit Exponential PDFs", .rect = {270, 140, 146, 110}},
    {.kind = K::Static, .text = "Num expon", .rect = {276, 153, 40, 8}},
    {.id = SA::IDC_NUM_EXPON,
     .kind = K::Edit,
     .tooltip = "Set the number of mixtures you want to fit/show",
     .rect = {316, 151, 30, 12}},
    {.id = SA::IDC_UPDATE1,
     .kind = K::Button,
     .text = "Update 1",
     .tooltip = "Set the number of mixtures to 1, and update parameters from data",
     .rect = {352, 150, 58, 14}},
    {.kind = K::Static, .text = "Prop", .rect = {290, 165, 40, 8}},
    {.kind = K::Static, .text = "Mean", .rect = {350, 165, 50, 8}},
    SOJOURN_COMPONENT_ROW(0),
    SOJOURN_COMPONENT_ROW(1),
    SOJOURN_COMPONENT_ROW(2),
    SOJOURN_COMPONENT_ROW(3),
    {.id = SA::IDC_FIT,
     .kind = K::Button,
     .text = "Fit",
     .tooltip = "Initiate a fit by maximizing likelihood using the current parameters as the starting values",
     .rect = {284, 230, 50, 14}},
    {.id = SA::IDC_BACK,
     .kind = K::Button,
     .text = "Back",
     .tooltip = "Reset parameters to values before last fit",
     .rect = {340, 230, 50, 14}},
    SOJOURN_READOUT(SA::IDC_LOG_LIKELIHOOD, "Log Likelihood",
                    "Log of the likelihood of the model given these histogram data", 4, 238, 52, 60),
    SOJOURN_READOUT(SA::IDC_LOG_REL_LIKE, "Log rel Like",
                    "Log of the ratio of the likelihood of the chosen model vs a 'perfect' model for these histogram "
                    "data",
                    122, 238, 46, 52),
    SOJOURN_READOUT(SA::IDC_BIC, "BIC",
                    "BIC = Bayesian information criterion.\r\n(Complexity vs fit comparative trade off - lower is "
                    "better.)",
                    4, 254, 52, 60),
    {.id = IDOK, .kind = K::DefaultButton, .text = "OK", .rect = {362, 256, 50, 14}},
};
static_assert(HasUniqueIds(kSojournForm));

#undef SOJOURN_READOUT
#undef SOJOURN_COMPONENT_ROW

// The edits show rounded values while the members keep full precision. The rounded text is not
// read back unless the user has changed it, because the handlers skip unmodified edits.
QString ThreeDecimals(double v)
{
    return FormatC("%.*lf", 3, v);
}

} // namespace

// Works on a copy, so the dwell list itself stays in ms. With log bins 100 ms becomes 2 and 0.1 ms
// becomes -1.
std::vector<double> SojournBinValues(std::span<const double> dwells, bool logBins)
{
    std::vector<double> values(dwells.begin(), dwells.end());
    if (logBins)
        for (double& v : values)
            v = std::log10(v);
    return values;
}

// The pairs hold mean, then proportion, for each component. A bin gets events times the sum of
// proportion * (exp(-a/mean) - exp(-b/mean)). For 100 events, one component of mean 10 and bins 10
// wide from 0, the first bin expects 100 * (1 - exp(-1)) = 63.2 and the second 23.3.
std::vector<float> MixtureBinCounts(std::span<const double> pairs, int events, double lower, double upper, int bins,
                                    bool logBins)
{
    std::vector<float> counts(size_t(std::max(bins, 0)), 0.0f);
    if (bins <= 0)
        return counts;
    const double w = (upper - lower) / bins;
    for (int j = 0; j < bins; ++j) {
        double a = lower + j * w;
        double b = a + w;
        // The limits are log10 values here, so the edges are equally spaced in the log and are
        // turned back into ms for the exponentials: an edge at 1 is 10 ms.
        if (logBins) {
            a = std::pow(10.0, a);
            b = std::pow(10.0, b);
        }
        // No duration is negative: a bin edge below 0 counts from 0. The survival
        // difference keeps the far tail from rounding to nothing.
        a = std::max(a, 0.0);
        // A bin that lies wholly below 0 ends up with both edges at 0 and so expects no events.
        b = std::max(b, 0.0);
        double p = 0.0;
        for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
            const double mean = pairs[i];
            const double proportion = pairs[i + 1];
            // The mean edits accept 0, which would be a division by zero here; such a component
            // adds nothing.
            if (proportion > 0.0 && mean > 0.0)
                p += proportion * (std::exp(-a / mean) - std::exp(-b / mean));
        }
        counts[size_t(j)] = float(events * p);
    }
    return counts;
}

// A source other than 1 counts as open times. The constructor builds and connects the controls;
// OnInitDialog gives them their values.
CSojournAnalysis::CSojournAnalysis(const CPatchData& data, int source, QWidget* parent)
    : CFixMinSizeDlg(IDD, parent), m_nSource(source == 1 ? 1 : 0), m_data(data)
{
    setWindowTitle(QStringLiteral("Sojourn Analysis"));
    Build();
}

CSojournAnalysis::~CSojournAnalysis() = default;

// Returns a reference to the list of the current source, so what it yields changes with m_nSource.
const std::vector<double>& CSojournAnalysis::List() const
{
    return m_nSource == 0 ? m_data.m_openDwells : m_data.m_closedDwells;
}

QLineEdit* CSojournAnalysis::LineEdit(int id) const
{
    return GetDlgItemAs<QLineEdit>(this, id);
}

// Creates the controls and connects them without computing anything. The frame's geometry is used
// after BuildForm has placed it, and handlers are attached by id, so the form has to exist first.
void CSojournAnalysis::Build()
{
    BuildForm(this, kSojournForm);
    resize(DluToPixelsX(420), DluToPixelsY(274));
    GetDlgItem(IDC_FRAME)->hide();
    for (int id : {IDC_TOTAL, IDC_ABOVE, IDC_BELOW, IDC_TIME, IDC_COUNT, IDC_LOG_LIKELIHOOD, IDC_LOG_REL_LIKE, IDC_BIC})
        LineEdit(id)->setReadOnly(true);

    m_pHist = new CHistCursorsCurves(this);
    m_pHist->Create(this, GetDlgItem(IDC_FRAME)->geometry(), 1003);

    paramkit::SetRecord(m_componentsRecord, 1, 1, kMaxComponents, "%1d");
    m_pComponents = new CNumericEditWithSpin(this);
    m_pComponents->Subclass(IDC_NUM_EXPON, IDC_NUM_EXPON_SPIN, this);
    m_pComponents->Bind(&m_nComponents, &m_componentsRecord);

    QToolButton* copy = CreateGraphCopyButton(
        this, IDC_COPY, [this](UINT command) { OnCopyCommand(command); }, nullptr);
    copy->setGeometry(DluToPixelsX(270), DluToPixelsY(256), DluToPixelsX(60), DluToPixelsY(14));
    // A click on the button itself copies the image; the other commands reach OnCopyCommand
    // through the callback given above.
    connect(copy, &QToolButton::clicked, this, [this] { OnCopyCommand(ID_GRAPH_COPY_IMAGE); });

    // The source and the display mode are two sets of radios on one parent.
    GroupRadios(this, {IDC_OPEN_TIME, IDC_CLOSED_TIME});
    GroupRadios(this, {IDC_NORMAL, IDC_LN_Y, IDC_LOG_X});

    // Qt emits clicked for a user's click but not for setChecked, so OnInitDialog and
    // OnDisplayMode can set radios and check boxes without running these handlers.
    auto clicked = [this](int id, auto handler) {
        connect(GetDlgItemAs<QAbstractButton>(this, id), &QAbstractButton::clicked, this, handler);
    };
    clicked(IDC_OPEN_TIME, [this] { OnSource(0); });
    clicked(IDC_CLOSED_TIME, [this] { OnSource(1); });
    clicked(IDC_NORMAL, [this] { OnDisplayMode(0); });
    clicked(IDC_LN_Y, [this] { OnDisplayMode(1); });
    clicked(IDC_LOG_X, [this] { OnDisplayMode(2); });
    clicked(IDC_AUTO_Y, [this] { OnAutoScale(); });
    clicked(IDC_AUTO_X, [this] { OnAutoScale(); });
    clicked(IDC_UPDATE1, [this] { OnUpdate1(); });
    clicked(IDC_FIT, [this] { OnFit(); });
    clicked(IDC_BACK, [this] { OnBack(); });
    // Qt can emit editingFinished for Enter and again when the focus leaves. The handler runs only
    // for text the user has changed, and the flag is cleared first so that the second signal does
    // nothing.
    auto left = [this](int id, auto handler) {
        QLineEdit* edit = LineEdit(id);
        connect(edit, &QLineEdit::editingFinished, this, [edit, handler] {
            if (!edit->isModified())
                return;
            edit->setModified(false);
            handler();
        });
    };
    left(IDC_BINS, [this] { OnBinsLeft(); });
    for (int i = 0; i < kMaxComponents; ++i) {
        left(IDC_PROP1 + i, [this, i] { OnProportionLeft(i); });
        left(IDC_MEAN1 + i, [this, i] { OnMeanLeft(i); });
    }
}

bool CSojournAnalysis::OnInitDialog()
{
    if (!CFixMinSizeDlg::OnInitDialog())
        return false;
    AddFormTooltips(GetToolTip(), this, kSojournForm);
    AddTooltip(IDC_COPY, QStringLiteral("Copy the results as a bitmap, or as text through drop-down menu."));
    GetDlgItemAs<QAbstractButton>(this, m_nSource == 0 ? IDC_OPEN_TIME : IDC_CLOSED_TIME)->setChecked(true);
    GetDlgItemAs<QAbstractButton>(this, IDC_NORMAL + m_nDisplayMode)->setChecked(true);
    LineEdit(IDC_TOTAL)->setText(FormatC("%d", int(List().size())));
    LineEdit(IDC_BINS)->setText(FormatC("%d", m_nBins));

    m_pHist->SetAutoScaleX(true, false);
    m_pHist->SetAutoScaleY(true);
    // The X limits are opened to the whole range of a double, since durations under 1 ms have
    // negative logs.
    m_pHist->m_dHardXMin = -DBL_MAX;
    m_pHist->m_dHardXMax = DBL_MAX;
    m_pHist->SetXMin(0.0);
    m_pHist->SetXMax(100.0);
    m_pHist->SetYMin(0.0);
    // These titles stand until RecomputeHistogram finds enough events and sets the ones for the
    // current mode.
    m_pHist->m_strXTitle = QStringLiteral("log(ms)");
    m_pHist->m_strYTitle = QStringLiteral("sqrt(n)");
    m_pHist->SetBinCount(unsigned(m_nBins));
    for (int id : {IDC_AUTO_X, IDC_AUTO_Y})
        GetDlgItemAs<QAbstractButton>(this, id)->setChecked(true);

    // Until this is set RecomputeHistogram returns at once, so a rebin request during the setup
    // above has no effect. It must come before OnUpdate1, which draws the first histogram.
    m_bInitialised = true;
    OnUpdate1();
    return true;
}

LRESULT CSojournAnalysis::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // By now the bound m_nComponents is taken to hold the new number, so it is passed on instead
    // of being read from the message.
    case WM_NUMERIC_CHANGED:
        if (int(wParam) == IDC_NUM_EXPON)
            OnComponents(m_nComponents);
        return 0;
    case WM_HIST_REBIN:
        RecomputeHistogram();
        return 0;
    case WM_GRAPH_MOUSEMOVE:
        if (lParam)
            ShowCursor(reinterpret_cast<const CPoint*>(lParam)->ToQPoint());
        return 0;
    default:
        return CFixMinSizeDlg::OnMessage(message, wParam, lParam);
    }
}

// ---- The histogram ----

void CSojournAnalysis::RecomputeHistogram()
{
    if (!m_bInitialised)
        return;
    const std::vector<double>& list = List();
    if (int(list.size()) < kMinEvents) {
        // A mean of 0 makes UpdateFittedCurve and OnFit return early. UpdateFittedCurve then does
        // not clear the old curve either, so that is done here.
        m_dMean = 0.0;
        std::fill(m_pHist->m_bins.begin(), m_pHist->m_bins.end(), 0.0f);
        m_pHist->SetYMin(0.0);
        m_pHist->SetYMax(0.1);
        m_pHist->m_curves.clear();
        m_pHist->m_strCentreMessage = QStringLiteral("Need at least 20 events for this analysis");
        m_pHist->update();
        return;
    }
    m_pHist->m_strCentreMessage.clear();
    // The mean is taken over the raw durations in ms, even for a log axis, because OnComponents
    // uses it as the mean of the exponentials.
    m_dMean = std::accumulate(list.begin(), list.end(), 0.0) / double(list.size());
    static const char* const yTitles[] = {"n", "ln(n)", "sqrt(n)"};
    // Both tables are indexed by m_nDisplayMode, which OnDisplayMode keeps within 0 to 2.
    static const int modes[] = {CHist::kCounts, CHist::kLnCounts, CHist::kSqrtCounts};
    m_pHist->m_strXTitle = LogBins() ? QStringLiteral("log(ms)") : QStringLiteral("ms");
    m_pHist->m_strYTitle = QString::fromLatin1(yTitles[m_nDisplayMode]);
    m_pHist->m_nDisplayMode = modes[m_nDisplayMode];
    m_pHist->m_nXDecimals = LogBins() ? 2 : -1;
    RebinValues();
}

void CSojournAnalysis::RebinValues()
{
    const std::vector<double> values = SojournBinValues(List(), LogBins());
    // Without autoscaling, or when no limits can be found, the histogram keeps the X range it has.
    if (m_pHist->m_bAutoScaleX) {
        double lower = 0.0;
        double upper = 1.0;
        if (AutoScaleLimits(values, lower, upper)) {
            m_pHist->SetXMin(lower);
            m_pHist->SetXMax(upper);
        }
    }
    const BinCounts counts = ::BinValues(values, m_pHist->m_dXMin, m_pHist->m_dXMax, m_pHist->m_bins);
    m_pHist->m_nCountAbove = counts.above;
    m_pHist->m_nCountBelow = counts.below;
    m_pHist->m_nCountInRange = counts.inRange;
    if (m_pHist->m_bAutoScaleY)
        m_pHist->AutoScaleY();
    // Has to follow the binning, because the curve is scaled by the in-range count and the
    // statistics read the bins.
    UpdateFittedCurve();
    LineEdit(IDC_ABOVE)->setText(FormatC("%d", counts.above));
    LineEdit(IDC_BELOW)->setText(FormatC("%d", counts.below));
    m_pHist->update();
}

// Computes the expected count of each bin from the mixture and lays it over the bars as a curve.
// It is the common last step after a change of bins or parameters, so the statistics are refreshed
// here as well.
void CSojournAnalysis::UpdateFittedCurve()
{
    if (m_dMean == 0.0)
        return;
    m_pHist->m_curves.clear();
    const int bins = int(m_pHist->m_bins.size());
    const double lower = m_pHist->m_dXMin;
    const double upper = m_pHist->m_dXMax;
    // Scaled by the events inside the X range, not by the whole list, to match the bars that are
    // shown.
    const std::vector<float> y =
        MixtureBinCounts(PackParameters(), m_pHist->m_nCountInRange, lower, upper, bins, LogBins());
    std::vector<float> x(static_cast<size_t>(bins));
    const double w = (upper - lower) / bins;
    // Each point sits at the centre of its bin: with 50 bins from 0 to 100 the width is 2 and the
    // first point is at 1. On a log axis that is the centre in log units.
    for (int j = 0; j < bins; ++j)
        x[size_t(j)] = float(lower + j * w + w / 2);
    m_pHist->AddCurve(x.data(), bins, y.data(), bins);
    m_pHist->update();
    UpdateFitStatistics();
}

void CSojournAnalysis::UpdateFitStatistics()
{
    const int events = m_pHist->m_nCountInRange;
    const cHistFitData fit(LogBins() ? cHistFitData::kLogBins : cHistFitData::kLinearBins, events, m_pHist->m_bins,
                           m_pHist->m_dXMin, m_pHist->m_dXMax);
    const double ll = fit.LogLikelihood(PackParameters());
    // A mixture of k components has k free means and k - 1 free proportions, as the proportions
    // add up to 1: 2k - 1 in all. With k = 2, 100 events and a log likelihood of -250 this gives
    // 4.605 * 3 + 500 = 513.8. No events gives 0, which avoids the log of 0.
    const double bic = events > 0 ? std::log(double(events)) * (2 * m_nComponents - 1) - 2 * ll : 0.0;
    LineEdit(IDC_LOG_LIKELIHOOD)->setText(ThreeDecimals(ll));
    LineEdit(IDC_LOG_REL_LIKE)->setText(ThreeDecimals(ll - fit.m_dPerfectLogLikelihood));
    LineEdit(IDC_BIC)->setText(ThreeDecimals(bic));
}

void CSojournAnalysis::ShowCursor(QPoint at)
{
    double x = 0.0;
    double y = 0.0;
    m_pHist->PixelToValue(CPoint::From(at), x, y);
    // Undoes the transformation of the axes so that the readouts show ms and counts. In mode 2 a
    // cursor at x 1.5 and y 4 reads 31.623 ms and 16.
    if (m_nDisplayMode == 1) {
        y = std::exp(y);
    } else if (m_nDisplayMode == 2) {
        x = std::pow(10.0, x);
        y = y * y;
    }
    LineEdit(IDC_TIME)->setText(ThreeDecimals(x));
    LineEdit(IDC_COUNT)->setText(ThreeDecimals(y));
}

// ---- The mixture ----

std::vector<double> CSojournAnalysis::PackParameters() const
{
    // Only the active components go in, mean before proportion. MixtureBinCounts and
    // UnpackParameters rely on this order.
    std::vector<double> p;
    for (int i = 0; i < m_nComponents; ++i) {
        p.push_back(m_mean[size_t(i)]);
        p.push_back(m_proportion[size_t(i)]);
    }
    return p;
}

// The list must hold at least one pair, since k is never below 1; OnBack checks this before it
// calls. Proportions are divided by their sum, so 0.3 and 0.9 become 0.25 and 0.75, and the slots
// beyond k are set to 0.
void CSojournAnalysis::UnpackParameters(const std::vector<double>& p)
{
    const int k = std::clamp(int(p.size() / 2), 1, kMaxComponents);
    double sum = 0.0;
    for (int i = 0; i < k; ++i)
        sum += p[size_t(2 * i + 1)];
    // Also true for a NaN sum; dividing by 1 then leaves the proportions as they came.
    if (!(sum > 0.0))
        sum = 1.0;
    // A backup can have another number of components than the dialog now shows: after a fit with 3
    // and a change to 2, Back returns to 3.
    if (k != m_nComponents) {
        m_pComponents->Set(k, false);
        EnableComponentEdits();
    }
    for (int i = 0; i < kMaxComponents; ++i) {
        m_mean[size_t(i)] = i < k ? p[size_t(2 * i)] : 0.0;
        m_proportion[size_t(i)] = i < k ? p[size_t(2 * i + 1)] / sum : 0.0;
    }
    LoadParameterEdits();
}

// Makes the active proportions add up to 1 by going through them in order. Each but the last is
// raised to at least 1e-5 and then cut to what the earlier ones leave, and the last takes the
// rest.
void CSojournAnalysis::NormaliseProportions()
{
    const int k = m_nComponents;
    double sum = 0.0;
    for (int i = 0; i < k - 1; ++i) {
        double& p = m_proportion[size_t(i)];
        // The cut is applied after the minimum, so when nothing is left a proportion becomes 0 and
        // not 1e-5.
        p = std::min(std::max(p, 1e-5), std::max(1.0 - sum, 0.0));
        sum += p;
    }
    m_proportion[size_t(k - 1)] = k == 1 ? 1.0 : std::max(1.0 - sum, 0.0);
}

void CSojournAnalysis::LoadParameterEdits()
{
    for (int i = 0; i < kMaxComponents; ++i) {
        LineEdit(IDC_PROP1 + i)->setText(ThreeDecimals(m_proportion[size_t(i)]));
        LineEdit(IDC_MEAN1 + i)->setText(ThreeDecimals(m_mean[size_t(i)]));
    }
}

void CSojournAnalysis::EnableComponentEdits()
{
    const int k = m_nComponents;
    for (int i = 0; i < kMaxComponents; ++i) {
        LineEdit(IDC_PROP1 + i)->setEnabled(i < k);
        LineEdit(IDC_MEAN1 + i)->setEnabled(i < k);
        // The last proportion is what the others leave.
        LineEdit(IDC_PROP1 + i)->setReadOnly(i == k - 1);
    }
    // With one component there is no proportion to fit, and OnFit refuses that case too.
    GetDlgItem(IDC_FIT)->setEnabled(k >= 2);
}

// Starts the mixture afresh: each active component gets the mean of the data and an equal share,
// so values typed or fitted before are lost. Four components get 0.25 each.
void CSojournAnalysis::OnComponents(int k)
{
    m_nComponents = std::clamp(k, 1, kMaxComponents);
    EnableComponentEdits();
    for (int i = 0; i < kMaxComponents; ++i) {
        const bool active = i < m_nComponents;
        m_mean[size_t(i)] = active ? m_dMean : 0.0;
        m_proportion[size_t(i)] = active ? 1.0 / m_nComponents : 0.0;
    }
    NormaliseProportions();
    LoadParameterEdits();
    UpdateFittedCurve();
}

void CSojournAnalysis::OnUpdate1()
{
    // The number is set first because RecomputeHistogram already draws a curve with it.
    // OnComponents comes last because it needs the mean that RecomputeHistogram has just worked
    // out.
    m_pComponents->Set(1, false);
    RecomputeHistogram();
    OnComponents(1);
}

void CSojournAnalysis::OnFit()
{
    if (m_nComponents < 2 || m_dMean == 0.0)
        return;
    const std::vector<double> start = PackParameters();
    // Kept for OnBack. Each fit overwrites it, so Back returns to the values before the latest fit
    // and no further.
    m_backup = start;
    const cHistFitData data(LogBins() ? cHistFitData::kLogBins : cHistFitData::kLinearBins, m_pHist->m_nCountInRange,
                            m_pHist->m_bins, m_pHist->m_dXMin, m_pHist->m_dXMax);
    // The fit works on the binned counts, so its result depends on the number of bins and the X
    // range. Its parameters are taken over whether or not it converged.
    const MixtureFit fit = FitExponentialMixture(data, start);
    m_bFitConverged = fit.converged;
    UnpackParameters(fit.params);
    GetDlgItem(IDC_BACK)->setEnabled(true);
    UpdateFittedCurve();
}

void CSojournAnalysis::OnBack()
{
    // Without a stored pair there is nothing to return to, so the mixture goes back to one
    // component taken from the data.
    if (m_backup.size() < 2) {
        OnUpdate1();
        return;
    }
    UnpackParameters(m_backup);
    UpdateFittedCurve();
}

// ---- The controls ----

void CSojournAnalysis::OnSource(int source)
{
    m_nSource = source == 1 ? 1 : 0;
    LineEdit(IDC_TOTAL)->setText(FormatC("%d", int(List().size())));
    OnUpdate1();
}

void CSojournAnalysis::OnDisplayMode(int mode)
{
    // A range set by hand in ms means nothing on a log axis: an upper limit of 100 would stand for
    // 10 to the power 100. Both axes therefore return to autoscaling before the mode changes.
    if (!m_pHist->m_bAutoScaleX || !m_pHist->m_bAutoScaleY) {
        for (int id : {IDC_AUTO_X, IDC_AUTO_Y})
            GetDlgItemAs<QAbstractButton>(this, id)->setChecked(true);
        m_pHist->SetAutoScaleY(true);
        m_pHist->SetAutoScaleX(true, false);
    }
    m_nDisplayMode = std::clamp(mode, 0, 2);
    // Unlike OnUpdate1 this keeps the mixture, so the same parameters are drawn in the new
    // display.
    RecomputeHistogram();
}

void CSojournAnalysis::OnAutoScale()
{
    m_pHist->SetAutoScaleY(GetDlgItemAs<QAbstractButton>(this, IDC_AUTO_Y)->isChecked());
    m_pHist->SetAutoScaleX(GetDlgItemAs<QAbstractButton>(this, IDC_AUTO_X)->isChecked(), true);
    // Scaling Y needs no new bins and can be done here, whereas a change of the X limits moves the
    // bin edges.
    if (m_pHist->m_bAutoScaleY) {
        m_pHist->AutoScaleY();
        m_pHist->update();
    }
}

void CSojournAnalysis::OnBinsLeft()
{
    int bins = m_nBins;
    // A refused entry is replaced by the number still in use, so the edit and m_nBins agree.
    if (!ReadEditValue(LineEdit(IDC_BINS), 20, 500, bins)) {
        LineEdit(IDC_BINS)->setText(FormatC("%d", m_nBins));
        return;
    }
    if (bins == m_nBins)
        return;
    m_nBins = bins;
    m_pHist->SetBinCount(unsigned(bins)); // the histogram asks for a rebin
}

void CSojournAnalysis::OnProportionLeft(int i)
{
    double v = m_proportion[size_t(i)];
    if (ReadEditValue(LineEdit(IDC_PROP1 + i), 0.0, 1.0, v))
        m_proportion[size_t(i)] = v;
    // A change also limits the components after it. With 0.3, 0.3 and 0.4, setting the first to
    // 0.8 cuts the second to 0.2 and leaves 0 for the last.
    NormaliseProportions();
    LoadParameterEdits();
    UpdateFittedCurve();
}

void CSojournAnalysis::OnMeanLeft(int i)
{
    double v = m_mean[size_t(i)];
    if (ReadEditValue(LineEdit(IDC_MEAN1 + i), 0.0, 9999999999999.0, v))
        m_mean[size_t(i)] = v;
    // Runs for a refused entry as well, which puts the stored mean back into the edit.
    LoadParameterEdits();
    UpdateFittedCurve();
}

// Writes one line for the count below the range, one for each bin with its lower edge, and one for
// the count above. With 50 bins from 0 to 100 bin 3 is listed at 6. On a log axis the edges are
// log10 values.
QString CSojournAnalysis::FormatText() const
{
    const double lower = m_pHist->m_dXMin;
    const double upper = m_pHist->m_dXMax;
    const int bins = int(m_pHist->m_bins.size());
    QString text = FormatC("Count <\t%lf\t%d\n", lower, m_pHist->m_nCountBelow);
    for (int j = 0; j < bins; ++j)
        text +=
            FormatC("Count bin LB\t%lf\t%f\n", lower + (upper - lower) * j / bins, double(m_pHist->m_bins[size_t(j)]));
    text += FormatC("Count >=\t%lf\t%d\n", upper, m_pHist->m_nCountAbove);
    return text;
}

void CSojournAnalysis::OnCopyCommand(UINT command)
{
    switch (command) {
    case ID_GRAPH_COPY_IMAGE:
        m_pHist->CopyImage();
        break;
    case ID_GRAPH_COPY_TEXT:
        m_pHist->CopyAsText();
        break;
    case ID_GRAPH_SAVE_IMAGE:
        m_pHist->SaveImage();
        break;
    case ID_GRAPH_SAVE_TEXT:
        // The saved text comes from FormatText, while the other commands are left to the histogram
        // itself.
        SaveTextToFile(FormatText(), {}, QStringLiteral("Save data as text"));
        break;
    default:
        break;
    }
}
