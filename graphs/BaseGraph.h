// The window the histogram graphs draw on: the plot with its bracket axes, dotted grid,
// titles, a red message across the middle, and four boxes where the user reads and types
// the axis limits, held within hard limits. It converts mouse positions to values, saves
// or copies its picture, and tells its parent (which owns the data) of the mouse:
//   WM_GRAPH_LBUTTONDOWN, WM_GRAPH_MOUSEMOVE, WM_GRAPH_RBUTTONDOWN: wParam the graph,
//   lParam a pointer to the point (client coordinates, valid during the call);
//   WM_GRAPH_MOUSELEAVE: wParam the graph, lParam 0.
// What it shows, its text and its automatic scales are the derived class's.
#pragma once

#include "graphs/GraphFrame.h"
#include "graphs/LimitBoxGraph.h"

#include <QRect>
#include <QString>
#include <cstdint>

class QPainter;

constexpr UINT WM_GRAPH_LBUTTONDOWN = WM_USER + 22;
constexpr UINT WM_GRAPH_RBUTTONDOWN = WM_USER + 25;

class CBaseGraph : public CLimitBoxGraph {
    Q_OBJECT
public:
    enum { IDC_XMAX = 338, IDC_XMIN = 339, IDC_YMAX = 340, IDC_YMIN = 341, IDC_GRAPH = 1003 };
    // The plot's margins.
    enum { kLeft = 70, kTop = 10, kRightGap = 10, kBottomGap = 55 };

    explicit CBaseGraph(QWidget* parent = nullptr);

    // Makes the graph a child of parent in rect with the control id, and shows it.
    void Create(QWidget* parent, const QRect& rect, int id = IDC_GRAPH);

    virtual void CopyAsText() = 0;
    // The frame; derived classes draw their data after it, within the clip it leaves.
    virtual void Draw(QPainter& p);
    virtual void SetAutoScaleX(bool on, bool notify) = 0;
    virtual void AutoScaleY() = 0;

    // Each limit is held within its hard limit; the boxes show it and the plot repaints.
    void SetXMin(double v);
    void SetXMax(double v);
    void SetYMin(double v);
    void SetYMax(double v);
    // On: the Y limits follow the data and their boxes are read-only.
    void SetAutoScaleY(bool on);
    // The values under a client point; outside the plot the nearest limits.
    void PixelToValue(CPoint point, double& x, double& y) const;
    void SaveImage();
    void CopyImage();
    // The boxes show the limits with their decimals.
    void UpdateEdits();

    QString m_strCentreMessage;
    CPoint m_xTitleAnchor, m_yTitleAnchor;
    std::int32_t m_bGrid = 1;
    std::int32_t m_bAutoScaleX = 0, m_bAutoScaleY = 0;
    int m_nGridLines = 5;
    double m_dPixelsPerX = 1.0, m_dPixelsPerY = 1.0; // over the limits as drawn
    CRect m_plotRect;
    int m_nXDecimals = -1, m_nYDecimals = -1; // -1: as many as each value needs
    double m_dXMin = 0.0, m_dXMax = 10.0;
    double m_dYMin = 0.0, m_dYMax = 10.0;
    double m_dHardXMax, m_dHardXMin, m_dHardYMax, m_dHardYMin;
    QString m_strXTitle, m_strYTitle;

protected:
    // Reads the four boxes, each within its hard limits and below (above) the other limit
    // of its axis; false, with the limits as they were, when one is refused.
    bool ReadEdits(double& xMin, double& xMax, double& yMin, double& yMax);
    // Makes the boxes of one axis read-only or editable again.
    void SetBoxesReadOnly(bool xAxis, bool on);
    // Equal limits are drawn widened, so that the scales stay finite: the low limits and
    // pixel scales drawn with.
    double DrawnXMin() const { return m_dDrawnXMin; }
    double DrawnYMin() const { return m_dDrawnYMin; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Layout();
    void LoadLimit(int id, double value, int decimals);
    void Notify(UINT message, QPoint at);

    double m_dDrawnXMin = 0.0, m_dDrawnYMin = 0.0;
};
