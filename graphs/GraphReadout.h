// The X and Y read-outs of a graph window: the graph sends its parent WM_GRAPH_MOUSEMOVE
// with the point under the mouse, and the window hands its messages here first.
#pragma once

#include "platform/Messages.h"

#include <QString>
#include <functional>

class QWidget;

// The point a WM_GRAPH_MOUSEMOVE carries.
struct GraphPoint {
    double x = 0;
    double y = 0;
};

class CGraphReadout {
public:
    // Receives the two texts; both are empty when the mouse left the graph.
    using Show = std::function<void(const QString& x, const QString& y)>;

    explicit CGraphReadout(Show show);
    // Shows the texts in the controls xId and yId of window.
    CGraphReadout(QWidget* window, int xId, int yId);

    // Decimals of each text, 3 by default.
    void SetDecimals(int x, int y);
    // The X decimals asked at each move, for a window whose X unit changes.
    void SetXDecimals(std::function<int()> decimals) { m_xDecimals = std::move(decimals); }
    // Empties the texts when the mouse leaves the graph (by default they keep the last point).
    void ClearOnLeave() { m_bClearOnLeave = true; }

    // True when the message was the graph's mouse and is handled.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam) const;

    // The point of a WM_GRAPH_MOUSEMOVE (its pointers are valid only during the message).
    static GraphPoint Point(WPARAM wParam, LPARAM lParam);

private:
    Show m_show;
    std::function<int()> m_xDecimals;
    int m_nXDecimals = 3;
    int m_nYDecimals = 3;
    bool m_bClearOnLeave = false;
};
