// The network results view's measurements: the rows the measurement window shows for its
// cursors, one form per display mode, and the bar of "Voltage vs Neuron" under a client x.
// They read the view and the network's stored sweeps and change nothing.
#pragma once

#include "platform/Types.h"

#include <QStringList>
#include <vector>

class CNetworkResults;

// The bars of "Voltage vs Neuron" share the frame's width: the bar (0-based among count)
// whose span holds the client x of a cursor's line, and the bar nearest a client x (-1
// with no bars).
int NetworkBarAtLine(const CRect& frame, int count, int line);
int NetworkBarIndexAt(const CRect& frame, int count, int x);

class CNetworkResultsMeasure {
public:
    explicit CNetworkResultsMeasure(const CNetworkResults& view) : m_view(view) {}
    QStringList Headings() const;
    // The rows of the highlighted sweep, else of every stored one; with no completed
    // sweep the user is told and one empty row comes back.
    std::vector<QStringList> Rows() const;

private:
    void AddTraceRows(std::vector<QStringList>& rows, int sweep) const;
    void AddBarRows(std::vector<QStringList>& rows, int sweep) const;

    const CNetworkResults& m_view;
};
