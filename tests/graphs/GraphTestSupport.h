// What the graph tests share: a parent window that records the graph's messages, and a
// results view whose measurements the test decides.
#pragma once

#include "graphs/XYGraph.h"
#include "platform/Messages.h"
#include "views/BaseResults.h"

#include <QStringList>
#include <QWidget>
#include <vector>

namespace graphtest {

// Hears the graph's messages as its owner would.
class GraphOwner : public QWidget, public CMessageTarget {
public:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back(message);
        if (message == WM_GRAPH_MOUSEMOVE) {
            x = *reinterpret_cast<const double*>(wParam);
            y = *reinterpret_cast<const double*>(lParam);
        }
        return 0;
    }
    int Count(UINT message) const { return int(std::count(messages.begin(), messages.end(), message)); }

    std::vector<UINT> messages;
    double x = 0, y = 0;
};

// A results view that answers with the headings and rows the test sets.
class FakeResults : public CBaseResults {
public:
    FakeResults()
    {
        m_rcFrame = CRect(40, 10, 440, 210);
        resize(480, 240);
    }
    QStringList GetMeasureHeadings() override { return headings; }
    std::vector<QStringList> GetMeasurements() override
    {
        ++measureCalls;
        return rows;
    }

    QStringList headings;
    std::vector<QStringList> rows;
    int measureCalls = 0;
};

} // namespace graphtest
