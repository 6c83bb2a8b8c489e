// The graph of the phase plot: a polyline of one float array against another, drawn in
// black or point by point in the owner's colours. While a sweep runs the owner appends
// points and calls AddedPoint; the new segments are repainted once per turn of the
// event loop, and the newest point is never drawn, because its derivative is not known
// yet.
#pragma once

#include "graphs/SimpleGraph.h"

#include <QPoint>
#include <QRect>
#include <QTimer>
#include <cstdint>
#include <vector>

class CPhasePlaneGraph : public CSimpleGraph {
    Q_OBJECT
public:
    explicit CPhasePlaneGraph(QWidget* parent = nullptr);

    // The owner's arrays (not copied, not freed), the colours or none, and the last
    // index: points 0 ... last - 1 are drawn.
    void SetData(const std::vector<float>* x, const std::vector<float>* y, const std::vector<COLORREF>* colours,
                 int last);
    void ClearData();
    // The start of live drawing: the plot is redrawn empty, from now on without the
    // "not yet calculated" text.
    void DrawAxes();
    // Point last - 1 was drawable; repaints the segment that reaches it.
    void AddedPoint(int last);
    // Live drawing ends at the end of a sweep.
    void EndLive() { m_bDrawing = false; }

    // Autoscale flags: the limit boxes are read-only while on, and with data the limits
    // are fitted to the drawn points.
    void ReadXScale(bool on);
    void ReadYScale(bool on);

    int LastIndex() const { return m_nLast; }
    bool HasBegunLive() const { return m_bLive != 0; }
    bool IsDrawing() const { return m_bDrawing; }
    const std::vector<COLORREF>* Colours() const { return m_pColours; }
    void SetColours(const std::vector<COLORREF>* colours);

protected:
    void DrawGraph(QPainter& p) override;

private:
    // Limits fitted to values, widened when they are all one value.
    static void FitLimits(const std::vector<float>& values, int count, float& low, float& high);
    void ReadScale(bool xAxis, bool on);
    QRect SegmentRect(int from, int to) const;

    const std::vector<float>* m_pX = nullptr;
    const std::vector<float>* m_pY = nullptr;
    const std::vector<COLORREF>* m_pColours = nullptr;
    int m_nLast = 0;
    QRect m_pendingDirty;      // the segments added since a repaint was last asked for
    std::vector<QPoint> m_run; // one colour's points while painting; kept for its capacity
    QTimer m_repaintTimer;     // asks for the repaint of m_pendingDirty
    std::int32_t m_bLive = 0;  // set by the first DrawAxes, stays set
    bool m_bDrawing = false;   // a sweep is being drawn
};
