// The sweeping 30 ms chart of the simulated channel: a raster of the kinetic state, one
// row per state of the scheme, and above it the conductance as a two-level trace. Each
// sample is drawn into the window's picture as it comes; the chart wraps to its left edge
// every 30 ms of simulated time.
#pragma once

#include "platform/BackingImage.h"

#include <QWidget>

class CPatchData;

class CStateDisplay : public QWidget {
    Q_OBJECT
public:
    // The tick length and the left, right and bottom margins, in pixels.
    CStateDisplay(int tick, int left, int right, int bottom, QWidget* parent = nullptr);

    void SetData(const CPatchData* data) { m_pData = data; }
    // One sample: the state (0-based) and whether it conducts.
    void PlotState(int state, int open);
    // A new run starts at the left edge.
    void ResetRun();
    // The time scale for the data's sample interval.
    void RecalcScale();

    // The y of the level lines (0 at the bottom) and of the two conductance levels.
    int LevelY(int i) const { return m_levelY[i]; }
    int ConductanceY(bool open) const { return open ? m_nOpenY : m_nShutY; }
    double PixelsPerSample() const { return m_dPixelsPerSample; }
    int PlotLeft() const { return m_nLeft; }
    int SamplesPerScreen() const;
    CBackingImage& Backing() { return m_backing; }
    // The run has ended: what it drew reaches the screen and the live drawing stops.
    void EndLiveDrawing() { m_backing.EndLive(); }

    int m_nColumn = 0;
    int m_nLastOpen = 0;
    int m_bVisible = 0; // the frame is drawn once the results view sets it
    long m_nFrameDraws = 0;
    long m_nPaints = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int Rows() const;
    void DrawFrame(CDC& dc);
    void DrawGrid(CDC& dc);
    CDC& Live();

    const CPatchData* m_pData = nullptr; // not owned
    CBackingImage m_backing;
    // The left margin, widened to hold the widest row label of any scheme.
    int LabelledLeft() const;

    const int m_nTick;
    const int m_nLeftMargin;
    int m_nLeft;
    const int m_nRightMargin;
    const int m_nBottomMargin;
    int m_nWidth = 0;
    int m_nRight = 0;
    int m_nBottom = 0;
    int m_nShutY = 0;
    int m_nOpenY = 0;
    int m_levelY[6] = {};
    double m_dPixelsPerSample = 1.0;
};
