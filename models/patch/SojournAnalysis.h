// "Sojourn Analysis": the histogram of the open or the closed dwell times of the last patch
// run, in linear bins or in bins of log10 duration, fitted with a mixture of one to four
// exponential densities by maximum likelihood. The dialog feeds the histogram graph,
// holds the mixture's proportions and means, runs the fit and shows its statistics; it
// changes nothing in the model's data.
#pragma once

#include "controls/FixMinSizeDlg.h"
#include "controls/NumericSpinProps.h"

#include <array>
#include <span>
#include <vector>

class CHistCursorsCurves;
class CNumericEditWithSpin;
class CPatchData;
class QLineEdit;

// The values the histogram bins: the durations, or their base-10 logarithms.
std::vector<double> SojournBinValues(std::span<const double> dwells, bool logBins);
// The expected count of each of `bins` bins over [lower, upper) for `events` values under
// the mixture (mean, proportion pairs); the bin edges are log10 durations when logBins.
std::vector<float> MixtureBinCounts(std::span<const double> pairs, int events, double lower, double upper, int bins,
                                    bool logBins);

class CSojournAnalysis : public CFixMinSizeDlg {
    Q_OBJECT
public:
    enum {
        IDD = 358,
        IDC_PROP1 = 1083, // to 1086
        IDC_MEAN1 = 1087, // to 1090
        IDC_LOG_LIKELIHOOD = 1091,
        IDC_LOG_REL_LIKE = 1092,
        IDC_BIC = 1093,
        IDC_NORMAL = 1095,
        IDC_LN_Y = 1096,
        IDC_LOG_X = 1097,
        IDC_BINS = 1098,
        IDC_AUTO_Y = 1099,
        IDC_AUTO_X = 1100,
        IDC_TIME = 1101,
        IDC_COUNT = 1102,
        IDC_TOTAL = 1103,
        IDC_NUM_EXPON = 1104,
        IDC_NUM_EXPON_SPIN = 1105,
        IDC_UPDATE1 = 1106,
        IDC_FIT = 1107,
        IDC_BACK = 1108,
        IDC_ABOVE = 1109,
        IDC_BELOW = 1110,
        IDC_COPY = 1274,
        IDC_FRAME = 1428,
        IDC_OPEN_TIME = 1684,
        IDC_CLOSED_TIME = 1685,
    };
    static constexpr int kMaxComponents = 4;
    static constexpr int kMinEvents = 20;

    // source: 0 the open dwell times, 1 the closed ones. The data must outlive the dialog.
    CSojournAnalysis(const CPatchData& data, int source, QWidget* parent = nullptr);
    ~CSojournAnalysis() override;

    bool OnInitDialog() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnSource(int source);
    void OnDisplayMode(int mode);
    void OnAutoScale();
    void OnBinsLeft();
    void OnProportionLeft(int i);
    void OnMeanLeft(int i);
    // The number of components became k: every mean the list's mean, every proportion 1/k.
    void OnComponents(int k);
    void OnUpdate1();
    void OnFit();
    void OnBack();
    void OnCopyCommand(UINT command);

    // The histogram as text, bin by bin with its lower bound.
    QString FormatText() const;
    CHistCursorsCurves* Histogram() const { return m_pHist; }

    int m_nSource;
    int m_nBins = 50;
    int m_nDisplayMode = 2; // 0 counts, 1 ln(counts), 2 sqrt(counts) against log10 time
    double m_dMean = 0.0;
    std::array<double, kMaxComponents> m_proportion{1.0, 0.0, 0.0, 0.0};
    std::array<double, kMaxComponents> m_mean{};
    int m_nComponents = 1;
    std::vector<double> m_backup{0.0}; // the parameters before the last fit
    bool m_bFitConverged = true;

private:
    void Build();
    const std::vector<double>& List() const;
    bool LogBins() const { return m_nDisplayMode == 2; }
    void RecomputeHistogram();
    void RebinValues();
    void UpdateFittedCurve();
    void UpdateFitStatistics();
    std::vector<double> PackParameters() const;
    void UnpackParameters(const std::vector<double>& p);
    void NormaliseProportions();
    void LoadParameterEdits();
    void EnableComponentEdits();
    void ShowCursor(QPoint at);
    QLineEdit* LineEdit(int id) const;

    const CPatchData& m_data;
    CHistCursorsCurves* m_pHist = nullptr; // a child of the dialog
    CNumericEditWithSpin* m_pComponents = nullptr;
    CNumericSpinPropsInt m_componentsRecord;
    bool m_bInitialised = false;
};
