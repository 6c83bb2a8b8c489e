// A small graph of (x, y) curves on linear or logarithmic axes, with four limit boxes
// around the plot, gridlines, reference lines, a title and a mouse readout. It never
// owns curve data: owners keep their arrays alive, set the public fields, call
// UpdateData(false) and repaint. It tells its parent of the mouse position
// (WM_GRAPH_MOUSEMOVE) and of X limits the user typed (WM_GRAPH_XLIMITS).
#pragma once

#include "graphs/GraphFrame.h"
#include "graphs/LimitBoxGraph.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

struct XYCurve {
    const double* x = nullptr; // the owner's arrays: not copied, not freed
    const double* y = nullptr;
    std::int32_t count = 0;
    COLORREF colour = 0;
    // 0 single pixel, 1 circle, 2 plus, 3 cross, 4 circle with a bar; others none.
    std::int32_t symbol = 0;
    std::int32_t joined = 0; // 1 joins consecutive points
};

class CXYGraph : public CLimitBoxGraph {
    Q_OBJECT
public:
    enum { IDC_GRAPH = 1001 };

    explicit CXYGraph(QWidget* parent = nullptr);
    ~CXYGraph() override;

    // Makes the graph a child of parent in rect with the control id, and shows it.
    void Create(QWidget* parent, const QRect& rect, int id = IDC_GRAPH);

    // Adds a curve over the owner's arrays and autoscales as last asked; the curve count.
    int AddCurve(const double* x, const double* y, int count, COLORREF colour, int symbol, int joined);
    void DeleteAllCurves();
    int GetCurveCount() const { return int(m_curves.size()); }
    XYCurve& Curve(int i) { return *m_curves[size_t(i)]; }

    // Store the flag; when on, rescale now. The limit boxes of the axis are read-only
    // while it is on.
    void AutoscaleX(BOOL on);
    void AutoscaleY(BOOL on);
    // The Y limits from the points inside the X limits.
    void ComputeYRange();

    double LogValue(double v) const;
    double InverseLogValue(double v) const;
    // The data values under a client point; false outside the plot.
    BOOL PointToValue(CPoint point, double& x, double& y) const;
    // Pixel of a data value, or false when it cannot be drawn (non-finite, or not
    // positive on a log axis). Valid after a paint or ComputeScales.
    bool ValueToPoint(double x, double y, CPoint& pixel) const;
    // The plot rectangle and scales for the present size and limits.
    void ComputeScales();

    void CopyImageToClipboard();
    void SaveImage();

    // Limits to the boxes (false) or from them, checked (true); false when a box is refused.
    bool UpdateData(bool saveAndValidate = true);

    double m_xMin = 0.0, m_xMax = 10.0;
    double m_yMin = 0.0, m_yMax = 10.0;
    QString m_xLabel, m_yLabel;
    double m_xAutoMax, m_xAutoMin;
    double m_yAutoMax, m_yAutoMin;
    std::int32_t m_bGrid = 1;
    std::int32_t m_bAutoscaleX = 0, m_bAutoscaleY = 0;
    double m_xScale = 1.0, m_yScale = 1.0; // pixels per data (or log) unit
    std::int32_t m_bLogX = 0, m_bLogY = 0;
    std::int32_t m_bNaturalLog = 0;
    CRect m_plotRect;
    QString m_title;
    std::int32_t m_symbolSize = 2;
    std::vector<double> m_vertLines;
    std::vector<double> m_horzLines;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void OnBoxLeft(int id) override;

private:
    void PlaceBoxes();
    void ShowBoxState();
    void LoadLimit(int id, double limit, bool logAxis);
    // The box's value in data units: the limit itself while the text is as loaded.
    bool ReadLimit(int id, double current, bool logAxis, double low, double high, double& value);
    // A log axis with a limit <= 0 goes back to linear, with the message after the paint.
    void CheckLogAxes();
    void DrawCurve(QPainter& p, const XYCurve& curve);
    void DrawSymbol(QPainter& p, CPoint at, int symbol);
    void DrawReferenceLines(QPainter& p);
    // The limits as drawn: equal limits are widened so that the scale stays finite.
    void DrawnLimits(bool xAxis, double& low, double& high) const;

    std::vector<std::unique_ptr<XYCurve>> m_curves;
    // The low limits (and the high Y limit) as drawn, in axis units (logs on log axes).
    double m_xFrom = 0.0, m_yFrom = 0.0, m_yTo = 10.0;
};
