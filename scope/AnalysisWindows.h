// The analysis windows of the graphs that the scope view hands its traces to, as far as
// the view needs them. The graphs fill them in; the view owns the open ones.
#pragma once

#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

// The timing analysis: threshold events in the completed sweeps. Its threshold lines
// are the view's (m_thresholdLines), one per analysed trace.
class CTimingAnalysisWindow : public QWidget {
public:
    using QWidget::QWidget;
    // Detects the threshold events in the completed sweeps again.
    virtual void Analyse() = 0;
    // Puts the threshold lines at their thresholds; the view calls it before drawing them.
    virtual void SyncThresholdCursor() = 0;
    // Threshold line `line` was dragged to client row y: the window takes the level there
    // on its trace's axis and analyses again.
    virtual void OnThresholdLineMoved(int line, int y) = 0;
    // The view's time unit changed: the window's times follow.
    virtual void UpdateTimeUnits() = 0;
    // The view's traces changed: whether the chosen neurons (the first, and the second
    // where it counts) still have a shown trace, choosing others when not; notify tells
    // the user of a change.
    virtual bool ValidateNeuronSelection(bool notify) = 0;
};

// The phase plot: one variable against another, a plotted sweep at a time.
class CPhasePlotWindow : public QWidget {
public:
    using QWidget::QWidget;
    // Starts a plotted sweep at the first samples of the two chosen traces.
    virtual void StartSweep(double second, double first, double step) = 0;
    virtual void AddPoint(double second, double first) = 0;
    // Re-reads the selectable variables and redraws; once after a sweep was fed.
    virtual void RebuildVariables() = 0;
    // The results were cleared: the plot empties.
    virtual void ClearPlot() = 0;
    // The view's traces changed: the variables are read again and the plot starts anew.
    virtual void Restart() = 0;

    // The trace index of each plot variable, and the two chosen variables.
    std::vector<int> m_variableTraces;
    int m_nFirstChoice = 0;
    int m_nSecondChoice = 0;
};

// A plot variable offered by a results view: its index and its name.
using PlotVariables = std::vector<std::pair<int, QString>>;
