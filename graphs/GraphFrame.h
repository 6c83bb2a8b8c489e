// What the graph controls share: their messages to the parent, nice axis limits, and the
// bracket axes, titles and dotted grid around the plot.
#pragma once

#include "platform/Messages.h"
#include "platform/Types.h"

#include <QString>

class QObject;
class QPainter;
class QWidget;

// The mouse moved inside the plot: wParam and lParam point to the x and y (doubles,
// valid only during the call), in log units on log axes.
constexpr UINT WM_GRAPH_MOUSEMOVE = WM_USER + 23;
// The mouse left the graph; wParam is the graph.
constexpr UINT WM_GRAPH_MOUSELEAVE = WM_USER + 24;
// The user changed the X limits by typing.
constexpr UINT WM_GRAPH_XLIMITS = WM_USER + 26;

// Where a graph sends its messages: the nearest ancestor within its window that takes
// messages, since a window's layout may put the graph in a plain container widget.
QObject* GraphOwner(const QWidget* graph);

// The narrowest range an axis is widened to.
constexpr double kGraphMinSpan = 0.001;
// Pixels beyond this distance are all off the plot; keeps int conversions defined.
constexpr double kGraphFarPixel = 1.0e7;

// Plot margins inside a graph's client area.
enum { kGraphPlotLeft = 70, kGraphPlotTop = 10, kGraphPlotRightGap = 10, kGraphPlotBottomGap = 55 };

// Axis limits with two significant digits: a lower limit taken down, an upper one up;
// 0 stays 0.
double NiceLowerLimit(double v);
double NiceUpperLimit(double v);
// The same with the given number of significant digits.
double SignificantLowerLimit(double v, int digits);
double SignificantUpperLimit(double v, int digits);

CRect GraphPlotRect(int cx, int cy);
// Where the titles are centred.
CPoint GraphXTitlePoint(int cx, int cy);
CPoint GraphYTitlePoint(int cx, int cy);

// Titles, the two axis brackets with their middle ticks and, with grid, 5 x 5 dotted grey
// lines over plot (both edges included).
void DrawGraphFrame(QPainter& p, int cx, int cy, const CRect& plot, const QString& xTitle, const QString& yTitle,
                    bool grid);
// The same with gridLines lines each way (fewer than 2: none) and the X title centred
// at xTitleAt.
void DrawGraphFrame(QPainter& p, int cx, int cy, const CRect& plot, const QString& xTitle, const QString& yTitle,
                    int gridLines, CPoint xTitleAt);

// A pixel offset truncated toward zero; values far off the plot are held at a distance
// that keeps the conversion defined.
int TruncatedPixel(double offset);

// Limits that cannot give a finite scale (equal, reversed or not finite) are widened
// around the low one.
void WidenEmptyRange(double& low, double& high);
