// "Analyse Open Bursts": single-channel openings grouped into bursts, a closed time
// longer than the user's limit separating two bursts. The dialog shows the number of
// bursts and five means (ms) and copies them as text. It reads the patch model's open
// and closed dwell times (closed time i precedes opening i) and never changes them.
#pragma once

#include "controls/ExTooltipDialog.h"

#include <QString>
#include <span>
#include <vector>

class QPushButton;

// What an analysis found; -1 before one, not a number when there was nothing to average.
struct BurstResults {
    double meanBurstDuration = -1.0;
    double meanIntraBurstGap = -1.0;
    double burstCount = -1.0;
    double meanOpeningsPerBurst = -1.0;
    double meanInterBurstDuration = -1.0;
    double meanOpenTimePerBurst = -1.0;
};

// False, leaving results, when no closed time reaches the limit (or there is no record).
bool AnalyseBursts(std::span<const double> openTimes, std::span<const double> closedTimes, double limit,
                   double meanOpenTime, BurstResults& results);

// A result with two decimals, or "n/a".
QString FormatBurstValue(double value);

class CBurstAnalysis : public CExTooltipDialog {
    Q_OBJECT
public:
    enum {
        IDC_ANALYSE = 1082,
        IDC_COPY = 1003,
        IDC_DEFINITION = 1114,
        IDC_OPENINGS = 1115,
        IDC_BURST_DURATION = 1222,
        IDC_INTER_BURST = 1223,
        IDC_INTRA_BURST = 1224,
        IDC_OPEN_TIME = 1225,
        IDC_BURST_COUNT = 1226,
    };
    static constexpr double kMinDefinition = 0.001;
    static constexpr double kMaxDefinition = 1e6;

    // The lists belong to the patch data and must outlive the dialog.
    CBurstAnalysis(const std::vector<double>& openTimes, const std::vector<double>& closedTimes, double meanOpenTime,
                   QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnAnalyse();
    // The limit was edited and left (or Enter pressed): read, checked, results reset.
    void OnDefinitionChanged();
    QString FormatResultsText() const;

    double m_dDefinition = 2.0;
    BurstResults m_results;

private:
    void Build();
    void ShowResults();

    const std::vector<double>& m_openTimes;   // the patch data's; not owned
    const std::vector<double>& m_closedTimes; // the patch data's; not owned
    double m_dMeanOpenTime;
    QPushButton* m_pCopy = nullptr;
};
