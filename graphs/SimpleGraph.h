// A small two-axis graph: a fixed plot with bracket axes, four limit boxes the user can
// type into, optional titles and a dotted grid, and a readout of the data under the
// mouse sent to the parent (WM_GRAPH_MOUSEMOVE, WM_GRAPH_MOUSELEAVE). What is plotted is
// a subclass's DrawGraph, called clipped to the plot. Typed X limits are reported to the
// parent with WM_GRAPH_XLIMITS.
#pragma once

#include "graphs/GraphFrame.h"
#include "graphs/LimitBoxGraph.h"

#include <QRect>
#include <QString>
#include <cstdint>

class QPainter;

class CSimpleGraph : public CLimitBoxGraph {
    Q_OBJECT
public:
    explicit CSimpleGraph(QWidget* parent = nullptr);

    // Limits to the boxes (false) or from them, checked (true); false when a box is refused.
    bool UpdateData(bool saveAndValidate = true);
    // Makes the boxes of one axis read-only (on) or editable.
    void SetLimitsReadOnly(bool xAxis, bool on);

    // The plot rectangle and the scales for the present size and limits.
    void ComputeScales();
    // Repaints the plot, grown by one pixel, and nothing around it.
    void UpdatePlot();
    // The pixel of a data value; false when it is not finite.
    bool ValueToPoint(double x, double y, CPoint& pixel) const;

    // The largest limits a box accepts, and their negatives the smallest.
    float m_xRangeMax, m_xRangeMin;
    float m_yRangeMax, m_yRangeMin;
    float m_xMin = 0.0f, m_xMax = 10.0f;
    float m_yMin = 0.0f, m_yMax = 10.0f;
    QString m_xTitle, m_yTitle;
    float m_xScale = 1.0f, m_yScale = 1.0f; // pixels per data unit
    CRect m_plotRect;
    std::int32_t m_bGrid = 1;
    std::int32_t m_bReadout = 1;

protected:
    // Draws what the graph shows, clipped to the plot (one pixel taller); nothing here.
    virtual void DrawGraph(QPainter& p);
    // The part of the graph being painted: drawing outside it is lost.
    const QRect& PaintArea() const { return m_paintArea; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void OnBoxLeft(int id) override;

private:
    void PlaceBoxes();
    // Pixels per data unit over the limits as drawn; from is the low limit drawn.
    static float ScaleFor(int pixels, float low, float high, double& from);
    // Reads box id into limit, checked against [low, high]; false when refused.
    bool ReadFloatLimit(int id, double low, double high, float& limit);

    // The low limits as drawn (equal limits are widened so that the scales stay finite).
    double m_xFrom = 0.0, m_yFrom = 0.0;
    QRect m_paintArea;
};
