// The X and Y read-outs of a graph window: the point under the mouse of a real graph, in
// the window's two edits with the decimals asked, kept or emptied when the mouse leaves.
#include "graphs/GraphReadout.h"

#include "graphs/GraphFrame.h"
#include "graphs/XYGraph.h"
#include "platform/Controls.h"
#include "platform/ScriptedUi.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

enum { IDC_X = 1101, IDC_Y = 1102 };

// A graph window as the dialogs are: the graph, two read-outs, messages to the readout first.
class ReadoutWindow : public QWidget, public CMessageTarget {
public:
    ReadoutWindow()
    {
        MarkDlgRoot(this);
        resize(420, 360);
        graph = new CXYGraph;
        graph->Create(this, QRect(0, 0, 400, 300));
        NewControl<QLineEdit>(this, IDC_X)->setGeometry(0, 310, 100, 20);
        NewControl<QLineEdit>(this, IDC_Y)->setGeometry(110, 310, 100, 20);
        // The plot spans pixels 70..390 and 10..245: 0.01 of x and 0.01 of y a pixel.
        graph->m_xMin = 0;
        graph->m_xMax = 3.2;
        graph->m_yMin = 0;
        graph->m_yMax = 2.35;
    }
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (!readout.OnMessage(message, wParam, lParam))
            others++;
        return 0;
    }
    void MoveMouse(QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(graph, &move);
    }
    // As the graphs that report it (the phase plane's) send it.
    void Leave() { SendMessage(this, WM_GRAPH_MOUSELEAVE, WPARAM(graph), 0); }
    QString X() const { return GetDlgItemText(this, IDC_X); }
    QString Y() const { return GetDlgItemText(this, IDC_Y); }

    CGraphReadout readout{this, IDC_X, IDC_Y};
    CXYGraph* graph; // a child
    int others = 0;  // messages the readout left to the window
};

TEST(GraphReadout, ShowsThePointUnderTheMouseWithTheDecimalsAsked)
{
    ScriptedUi ui;
    struct Case {
        int xDecimals, yDecimals;
        const char* x;
        const char* y;
    };
    // (230, 127): 160 pixels right of the plot's left edge, 117 below its top.
    const Case cases[] = {{3, 3, "1.600", "1.180"}, {0, 3, "2", "1.180"}, {3, 5, "1.600", "1.18000"}};
    for (const Case& c : cases) {
        ReadoutWindow w;
        w.readout.SetDecimals(c.xDecimals, c.yDecimals);
        w.MoveMouse(QPoint(230, 127));
        EXPECT_EQ(w.X(), QString::fromLatin1(c.x)) << c.xDecimals;
        EXPECT_EQ(w.Y(), QString::fromLatin1(c.y)) << c.yDecimals;
        EXPECT_EQ(w.others, 0);
    }
}

TEST(GraphReadout, ReachesTheWindowThroughAPlainContainer)
{
    ScriptedUi ui;
    ReadoutWindow w;
    // As a window's layout leaves it: the graph a child of a plain part of the window.
    auto* part = new QWidget(&w);
    part->setGeometry(0, 0, 400, 300);
    w.graph->setParent(part);
    w.graph->show();
    w.MoveMouse(QPoint(230, 127));
    EXPECT_EQ(w.X(), QStringLiteral("1.600"));
    EXPECT_EQ(w.Y(), QStringLiteral("1.180"));
}

TEST(GraphReadout, AsksTheXDecimalsAtEachMove)
{
    ScriptedUi ui;
    ReadoutWindow w;
    int decimals = 0;
    w.readout.SetXDecimals([&decimals] { return decimals; });
    w.MoveMouse(QPoint(230, 127));
    EXPECT_EQ(w.X(), QStringLiteral("2"));
    decimals = 2;
    w.MoveMouse(QPoint(230, 127));
    EXPECT_EQ(w.X(), QStringLiteral("1.60"));
}

TEST(GraphReadout, KeepsTheLastPointWhenTheMouseLeavesUnlessToldToClear)
{
    ScriptedUi ui;
    ReadoutWindow keeping;
    keeping.MoveMouse(QPoint(230, 127));
    keeping.Leave();
    EXPECT_EQ(keeping.X(), QStringLiteral("1.600"));
    EXPECT_EQ(keeping.others, 1); // the window still hears the leave

    ReadoutWindow clearing;
    clearing.readout.ClearOnLeave();
    clearing.MoveMouse(QPoint(230, 127));
    clearing.Leave();
    EXPECT_TRUE(clearing.X().isEmpty());
    EXPECT_TRUE(clearing.Y().isEmpty());
    EXPECT_EQ(clearing.others, 0);
}

TEST(GraphReadout, TheTypedCallbackHearsOnlyTheGraphsMouse)
{
    QStringList shown;
    CGraphReadout readout([&shown](const QString& x, const QString& y) { shown << x << y; });
    double x = -1.23456, y = 1e3;
    EXPECT_FALSE(readout.OnMessage(WM_GRAPH_XLIMITS, WPARAM(&x), LPARAM(&y)));
    EXPECT_FALSE(readout.OnMessage(WM_GRAPH_MOUSELEAVE, 0, 0));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(readout.OnMessage(WM_GRAPH_MOUSEMOVE, WPARAM(&x), LPARAM(&y)));
    EXPECT_EQ(shown, QStringList({QStringLiteral("-1.235"), QStringLiteral("1000.000")}));
}

} // namespace
