// The network results view's drawing of a run as it goes. The run (NetworkResultsRun.h)
// records; after its steps this draws on the view's live DC what they recorded: the new
// samples of the traces, the new marks of the raster and the drug bar, scrolling the
// picture in Scroll mode, and the potentials of "Voltage vs Neuron" at most once a screen
// refresh. It draws only what changed and allocates nothing while the run goes on.
#pragma once

#include "platform/Types.h"
#include "scope/PixelScale.h"

#include <cstdint>
#include <vector>

class CDC;
class CDatTrace;
class CMonitorTrace;
class CNetworkData;
class CNetworkResultsRun;
class CScrollingScopeView;
class CVertAxis;

// A raster mark: a neuron's tick or dot in its row of the raster.
void DrawRasterMark(CDC& dc, const CNetworkData& data, int rowHeight, int row, int neuron, int x, bool grey);

class CNetworkLiveDrawing {
public:
    // The bar tops of "Voltage vs Neuron" start below any real plot.
    static constexpr int kNoBar = 5000;

    CNetworkLiveDrawing(CNetworkData& data, const CNetworkResultsRun& run) : m_data(data), m_run(run) {}

    // A run was prepared: nothing it records is drawn yet. frame: the plot, in pixels.
    void Begin(const CRect& frame);
    // A spike-triggered sweep began: it is drawn from its start.
    void SweepStarted();
    // What the steps since the last call recorded, on the view's live DC; in Scroll mode
    // the picture moves left as the run goes on.
    void DrawRecorded(CScrollingScopeView& view, const CVertAxis* voltageAxis);
    // "Voltage vs Neuron": the bars or the line of the last step, held back until the
    // screen had copied the previous drawing, if they are not drawn yet.
    void DrawDueVoltages(CDC& dc);
    // The samples of a sweep held back until the screen had copied the previous drawing.
    void DrawDueSamples(CDC& dc);

    // The height of a raster row: set as a run starts, and by the drawing of the raster.
    int RowHeight() const { return m_nRowHeight; }
    void SetRowHeight(int height) { m_nRowHeight = height; }
    // The live bars and line of "Voltage vs Neuron", as drawn.
    const std::vector<int>& BarTops() const { return m_barTops; }
    const std::vector<CPoint>& LiveLine() const { return m_lines[0]; }
    // "Voltage vs Neuron" with more neurons than pixels: the column of neuron i's bar, one
    // pixel wide and shared with its neighbours, so that every neuron still shows.
    static int DenseBarColumn(int i, int count, int width) { return int(std::int64_t(i) * width / count); }

private:
    bool DrawsOncePerFrame() const;
    void DrawTimedSteps(CScrollingScopeView& view, CDC& dc);
    void DrawTriggered(CDC& dc);
    int StepColumn(CScrollingScopeView& view, int step);
    int XAt(double ms) const;
    void DrawSample(CDC& dc, int sample, int x);
    void CatchUp();
    void DrawNewMarks(CDC& dc, int x);
    void ReadVoltagePixels(const CVertAxis& axis);
    void DrawDenseBars(CDC& dc);

    CNetworkData& m_data; // the traces and the drug bar keep where they were drawn last
    const CNetworkResultsRun& m_run;
    int m_nWidth = 0;
    int m_nRowHeight = 0;
    int m_nStepsDrawn = 0;         // the steps of a sweep or scroll run drawn
    int m_nSamplesDrawn = 0;       // of a spike-triggered sweep's samples
    std::vector<int> m_marksDrawn; // of each raster row of the sweep
    // The traces whose samples wait for the next frame, taken once for each drawing.
    struct DueTrace {
        CDatTrace* trace = nullptr; // not owned
        const float* samples = nullptr;
        int count = 0;
        CPixelScale scale;
    };
    std::vector<DueTrace> m_due;
    double m_dScrollRemainder = 0.0;
    std::vector<int> m_barTops;
    std::vector<int> m_barWanted; // the bar tops of the last step
    bool m_bVoltagesDue = false;  // the last step's bars or line are not drawn yet
    std::vector<CPoint> m_lines[2];
};
