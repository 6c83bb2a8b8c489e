// A small dwell-time histogram that grows bar by bar while the patch model runs: 40 bins
// over a time range, the last bin collecting everything beyond it, and a count ceiling
// that doubles when a bin reaches it. The range and the ceiling live in the model's data
// and are edited on the window; changing the range bins the whole dwell list again.
#pragma once

#include "platform/BackingImage.h"
#include "platform/Messages.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class CAxisEdit;
class QLineEdit;

class CRuntimeHist : public QWidget, public CMessageTarget {
    Q_OBJECT
public:
    enum { IDC_RANGE = 367, IDC_CEILING = 375 };
    static constexpr int kBins = 40;

    explicit CRuntimeHist(QWidget* parent = nullptr);

    // The data's ceiling and range and the dwell list shown (none owned).
    void Bind(std::int32_t* ceiling, float* range, const std::vector<double>* dwells);
    void SetTitle(const QString& title) { m_strTitle = title; }

    // A new run or a cleared one: no counts, ceiling 150, no mean.
    void Reset(bool drawBars);
    void AddValue(double ms);
    // The run has ended: what it drew reaches the screen and the live drawing stops.
    void EndLiveDrawing() { m_backing.EndLive(); }
    // Bins the whole dwell list again (a range change, or a list read from a file).
    void Rebin();
    void SetDrawBars(bool on);
    void SetMeanSojourn(double ms) { m_dMeanSojourn = ms; }
    // While a run goes on, the range edit only shows.
    void SetRangeReadOnly(bool readOnly);
    // The edits show the data's range and ceiling.
    void LoadControls();

    // The bin of a value: the last bin also takes every value beyond the range.
    int BinOf(double ms) const;
    int Count(int bin) const { return m_counts[size_t(bin)]; }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The results view's sojourn analysis, when it is double-clicked after a run.
    std::function<void()> m_onAnalyse;

    long m_nWholeDraws = 0;
    long m_nPaints = 0;
    int m_nPlotBottom = 0;
    int m_nPlotRight = 0;
    static constexpr int kPlotLeft = 40;
    static constexpr int kPlotTop = 30;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Draw(CDC& dc);
    CRect BarRect(int bin) const;
    void OnRangeLeft();
    void OnCeilingLeft();
    CDC& Live();

    CBackingImage m_backing;
    std::vector<int> m_counts = std::vector<int>(kBins + 1, 0);
    std::int32_t* m_pCeiling = nullptr; // the data's; not owned
    float* m_pRange = nullptr;
    const std::vector<double>* m_pDwells = nullptr;
    std::int32_t m_nOwnCeiling = 150; // until bound
    float m_fOwnRange = 4.0f;
    QString m_strTitle;
    double m_dMeanSojourn = 0.0;
    bool m_bDrawBars = true;
    CAxisEdit* m_pRangeEdit = nullptr; // children
    CAxisEdit* m_pCeilingEdit = nullptr;
};
