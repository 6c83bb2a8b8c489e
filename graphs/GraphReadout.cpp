/*
 * Answers a graph's mouse messages by formatting the point under the mouse and handing the two
 * texts to a callback; the window constructor supplies one that fills two controls.
 */
#include "graphs/GraphReadout.h"

#include "graphs/GraphFrame.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"

#include <QPointer>
#include <QWidget>
#include <utility>

CGraphReadout::CGraphReadout(Show show) : m_show(std::move(show)) {}

CGraphReadout::CGraphReadout(QWidget* window, int xId, int yId)
    : m_show([w = QPointer<QWidget>(window), xId, yId](const QString& x, const QString& y) {
          // The QPointer turns null when the window is destroyed, so the callback never holds a
          // dangling pointer.
          SetDlgItemText(w, xId, x);
          SetDlgItemText(w, yId, y);
      })
{
}

void CGraphReadout::SetDecimals(int x, int y)
{
    m_nXDecimals = x;
    m_nYDecimals = y;
}

bool CGraphReadout::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    if (message == WM_GRAPH_MOUSEMOVE) {
        const GraphPoint p = Point(wParam, lParam);
        // A function set with SetXDecimals takes precedence over the fixed number.
        const int xDecimals = m_xDecimals ? m_xDecimals() : m_nXDecimals;
        m_show(FormatC("%.*lf", xDecimals, p.x), FormatC("%.*lf", m_nYDecimals, p.y));
        return true;
    }
    // Without ClearOnLeave the message is reported as not handled and the texts stay.
    if (message == WM_GRAPH_MOUSELEAVE && m_bClearOnLeave) {
        m_show({}, {});
        return true;
    }
    return false;
}

GraphPoint CGraphReadout::Point(WPARAM wParam, LPARAM lParam)
{
    return {*reinterpret_cast<const double*>(wParam), *reinterpret_cast<const double*>(lParam)};
}
