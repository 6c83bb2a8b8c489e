/*
 * Keeps a histogram's bins, draws them as bars and scales Y to them, but does not count the data
 * itself. A change of the bin count or the X range posts WM_HIST_REBIN to the parent, which is
 * expected to refill m_bins. A change of the Y limits alone needs only a redraw. Drawing passes
 * each bin through ShownValue, and AutoScaleY applies the same display modes to the smallest and
 * largest bin.
 */
#include "graphs/Hist.h"

#include "controls/Clipboard.h"
#include "platform/CFormat.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kLimitChange = 1e-7;

bool Moved(double before, double after)
{
    // The negated test makes a change to or from not-a-number count as a move.
    return !(std::fabs(after - before) < kLimitChange);
}

} // namespace

CHist::CHist(QWidget* parent) : CBaseGraph(parent) {}

void CHist::SetBinCount(unsigned count)
{
    // Capped before the comparison, so asking for too many bins when kMaxBins are held changes
    // nothing.
    count = std::min(count, kMaxBins);
    if (count == m_bins.size())
        return;
    m_bins.assign(count, 0.0f);
    PostMessage(parentWidget(), WM_HIST_REBIN, WPARAM(this), 0);
}

void CHist::SetAutoScaleX(bool on, bool notify)
{
    m_bAutoScaleX = on ? 1 : 0;
    if (on && notify)
        PostMessage(parentWidget(), WM_HIST_REBIN, WPARAM(this), 0);
    SetBoxesReadOnly(true, on);
}

double CHist::ShownValue(double v) const
{
    if (m_nDisplayMode == kLnCounts)
        return v > 0 ? std::log(v) : std::nan("");
    if (m_nDisplayMode == kSqrtCounts)
        return v >= 0 ? std::sqrt(v) : std::nan("");
    return v;
}

void CHist::AutoScaleY()
{
    if (m_bins.empty())
        return;
    const auto [low, high] = std::minmax_element(m_bins.begin(), m_bins.end());
    const double vmin = *low, vmax = *high;
    double top = 1.0, bottom = vmin;
    if (m_nDisplayMode == kLnCounts) {
        // When each bin holds 1, top and bottom are both ln 1 = 0, and the check further down
        // lowers the bottom to -1.
        top = vmax > 0 ? std::log(vmax) : 0.1;
        // With an empty bin the bottom is -0.5, so a count of 1, whose logarithm is 0, still shows
        // as a bar.
        bottom = vmin > 0 ? std::log(vmin) : -0.5;
    } else if (m_nDisplayMode == kSqrtCounts) {
        top = vmax > 0 ? std::sqrt(vmax) : 1.0;
        bottom = std::sqrt(std::max(vmin, 0.0));
    } else if (vmax > 0) {
        top = vmax;
    }
    // Bins all alike would leave no range: the bars then stand on a bottom below them.
    if (!(top > bottom))
        bottom = std::min(0.0, top - 1.0);
    SetYMax(top);
    SetYMin(bottom);
    update();
}

QString CHist::FormatAsText() const
{
    const int n = int(m_bins.size());
    QString text = FormatC("Count <\t%lf\t%d\r\n", m_dXMin, m_nCountBelow);
    for (int i = 0; i < n; ++i)
        text += FormatC("Count bin LB\t%lf\t%f\r\n", m_dXMin + (m_dXMax - m_dXMin) * i / n, double(m_bins[size_t(i)]));
    text += FormatC("Count >=\t%lf\t%d\r\n", m_dXMax, m_nCountAbove);
    return text;
}

void CHist::CopyAsText()
{
    CopyTextToClipboard(this, FormatAsText());
}

void CHist::Draw(QPainter& p)
{
    CBaseGraph::Draw(p);
    const int n = int(m_bins.size());
    if (n == 0)
        return;
    const CRect& r = m_plotRect;
    // Each bar has a one-pixel gap on both sides, n + 1 gaps in all: 40 bins in 401 pixels give
    // (401 - 40 - 1) / 40 = 9.
    const float w = float(r.right - r.left - n - 1) / float(n);
    const QColor teal(0, 128, 128);
    p.setPen(Qt::NoPen);
    p.setBrush(teal);
    float x0 = float(r.left + 1), x1 = x0 + w;
    // The edges advance as floats and are truncated only for drawing, so rounding to pixels does
    // not add up across the bars.
    for (int i = 0; i < n; ++i, x0 = x1 + 1, x1 = x0 + w) {
        const double s = ShownValue(m_bins[size_t(i)]);
        if (std::isnan(s))
            continue; // an empty bin has no logarithm
        const double height = std::round((s - DrawnYMin()) * m_dPixelsPerY);
        const int h = TruncatedPixel(height);
        // More bins than pixels make the width negative: the bar is then a line.
        const int left = TruncatedPixel(x0), right = std::max(left + 1, TruncatedPixel(x1));
        // A value below the lower Y limit gives a negative h and a bar reaching down from the
        // plot's bottom. The corners of this QRect are inclusive, hence the - 1.
        const int top = std::min(r.bottom - h, r.bottom);
        p.drawRect(QRect(QPoint(left, top), QPoint(right - 1, std::max(r.bottom - h, r.bottom) - 1)));
    }
}

void CHist::OnBoxLeft(int)
{
    const double xMin = m_dXMin, xMax = m_dXMax, yMin = m_dYMin, yMax = m_dYMax;
    double newXMin, newXMax, newYMin, newYMax;
    if (!ReadEdits(newXMin, newXMax, newYMin, newYMax))
        return;
    SetXMin(newXMin);
    SetXMax(newXMax);
    SetYMin(newYMin);
    SetYMax(newYMax);
    // The limits are compared as stored by the setters. If both X and Y changed, only the rebin
    // request is posted.
    if (Moved(xMin, m_dXMin) || Moved(xMax, m_dXMax)) {
        PostMessage(parentWidget(), WM_HIST_REBIN, WPARAM(this), 0);
    } else if (Moved(yMin, m_dYMin) || Moved(yMax, m_dYMax)) {
        update();
        PostMessage(parentWidget(), WM_HIST_YLIMITS, WPARAM(this), 0);
    }
}
