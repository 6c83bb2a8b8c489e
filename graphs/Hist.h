// A histogram on the graph window: one value per bin, drawn as bars of counts, of their
// natural logarithms or of their square roots, with the counts of values that fell
// below or above the X range. The owner counts its data into the bins (HistBinning.h)
// whenever the histogram asks with WM_HIST_REBIN; the histogram draws, scales Y to the
// bins, exports itself as text, and turns typed limits into those requests.
#pragma once

#include "graphs/BaseGraph.h"

#include <vector>

// Posted to the parent with wParam the histogram: the X range or the bin count changed,
// the owner counts again.
constexpr UINT WM_HIST_REBIN = WM_USER + 27;
// Posted when only the Y limits changed (the histogram has redrawn already).
constexpr UINT WM_HIST_YLIMITS = WM_USER + 28;

class CHist : public CBaseGraph {
    Q_OBJECT
public:
    // Display modes: counts, ln(counts), sqrt(counts).
    enum { kCounts = 0, kLnCounts = 1, kSqrtCounts = 3 };
    // The most bins a histogram keeps.
    static constexpr unsigned kMaxBins = 100000;

    explicit CHist(QWidget* parent = nullptr);

    // A different count replaces the bins with as many zeros (at most kMaxBins) and asks
    // the owner to rebin.
    void SetBinCount(unsigned count);
    void SetAutoScaleX(bool on, bool notify) override;
    void AutoScaleY() override;
    void CopyAsText() override;
    void Draw(QPainter& p) override;

    // "Count <", a line per bin with its lower bound, "Count >=", lines ended by CR LF.
    QString FormatAsText() const;
    // A bin's value as the display mode shows it; not a number where it has none.
    double ShownValue(double v) const;

    std::vector<float> m_bins = std::vector<float>(40, 0.0f);
    int m_nCountAbove = 0;
    int m_nCountBelow = 0;
    int m_nCountInRange = 0;
    int m_nDisplayMode = kCounts;

protected:
    void OnBoxLeft(int id) override;
};
