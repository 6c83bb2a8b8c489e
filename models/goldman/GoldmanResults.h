// The Goldman model's results view: a chart of the last 1000 values of the membrane
// potential and the equilibrium potentials, scrolling while the idle loop steps the model,
// with Pause, Noise, Measure, a typed or automatic vertical range, a readout in mV and
// text and image copies.
#pragma once

#include "modelbase/RunController.h"
#include "scope/ScopeDisplay.h"
#include "views/BaseResults.h"

#include <QElapsedTimer>
#include <QTimer>
#include <array>
#include <cstdint>
#include <vector>

class CGoldmanData;
class QMenu;

// It is the runnable of the document's run: each step is the data's step and the chart's
// update.
class CGoldmanResults : public CBaseResults, public IRunnable {
    Q_OBJECT
public:
    enum {
        IDD = 489,
        IDC_AXIS_TOP = 340,
        IDC_AXIS_BOTTOM = 341,
        IDC_AUTOSCALE = 1164,
        IDC_TIME_END = 1166,
        IDC_TIME_START = 1167,
        IDC_LABEL_PLUS100 = 1168,
        IDC_LABEL_MINUS100 = 1169,
        IDC_PAUSE = 1179,
        IDC_NOISE = 1202,
        IDC_COPY_MENU = 1274,
        IDC_FRAME = 1538,
        IDC_LABEL_MV = 1541,
        IDC_TIME_TITLE = 1542,
    };
    enum GoldmanResultsCommand : UINT {
        ID_COPY_RESULTS_TEXT = 32826,
        ID_COPY_RESULTS_IMAGE = 32919,
        ID_COPY_VALUE = 32921,
        ID_SAVE_RESULTS_IMAGE = 33134,
        ID_SAVE_RESULTS_TEXT = 33136,
        // The "Copy" button's menu.
        ID_MENU_COPY_IMAGE = 34104,
        ID_MENU_COPY_TEXT = 34105,
        ID_MENU_SAVE_IMAGE = 34106,
        ID_MENU_SAVE_TEXT = 34107,
    };

    explicit CGoldmanResults(QWidget* parent = nullptr);
    ~CGoldmanResults() override;

    void OnInitialUpdate() override;
    void OnUpdate(int hint) override;
    bool IsEditableControl(int id) const override { return id == IDC_AXIS_TOP || id == IDC_AXIS_BOTTOM; }

    // The run has no sweep to prepare or end.
    bool PrepareRun() override { return true; }
    // One step and one new chart point per displayed frame: a step asked for sooner only
    // makes sure the next frame's step will come. Once no step can change the chart the
    // run rests, asking for no step, until an edit or the noise wakes it.
    bool StepRun() override;
    bool WaitsForFrame() const override { return true; }

    // After each idle step: the chart is painted again at the next screen refresh, so that
    // however fast the model steps no more than one frame per refresh is drawn.
    void RedrawChart();

    QStringList GetMeasureHeadings() override;
    std::vector<QStringList> GetMeasurements() override;
    CRect GetCopyRect() override { return CRect(0, 0, width(), height()); }
    QString GetCopyText() override { return BuildResultsText(); }
    // Closing the measurement window gives the run back its state from before.
    void CloseMeasureWindow() override;

    // The text report of the values shown.
    QString BuildResultsText() const;

    // The chart's traces, as the screen shows them, into dc with the chart's top-left
    // corner at origin.
    void DrawChart(CDC& dc, CPoint origin) const;
    // The potential at a client row, from the range in use.
    double ValueAtY(int y) const;
    // The client row of a potential (clamped far outside the chart for huge values).
    int YOfValue(double v) const;

    // Measure: pauses the run while the measurement window is open.
    void OnMeasureButton();
    void OnPause();
    void OnNoise();
    // Something that may change the chart has happened: a resting run steps again.
    void WakeRun();
    void OnAutoscale();
    // An axis edit was left: a usable value is taken, any other refused.
    void OnAxisEditLeft(int id);
    void OnCopyValueAtMouse();
    void SaveResultsText();

    void LendDisplayToAddIns() override;

    CRect m_rcChart;     // where the traces are drawn, client coordinates
    CRect m_rcFrameCtrl; // the frame control around the chart
    int m_nXAxisY = 0;   // the row of the time axis
    int m_nYAxisX = 0;   // the column of the potential axis
    std::int32_t m_nSavedRunState = 0;
    bool m_bReady = false;
    long m_nRedraws = 0;              // idle steps that asked for a new frame
    long m_nChartFrames = 0;          // frames actually scheduled
    long m_nSteps = 0;                // model steps taken
    bool m_bResting = false;          // the chart cannot change: no step is due
    mutable long m_nPointsPlaced = 0; // trace points turned into chart pixels
    mutable long m_nPointsDrawn = 0;  // trace points walked by paints

protected:
    void OnDraw(CDC& dc) override;
    bool PreTranslateKey(int key) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CGoldmanData* Data() const;
    void CreateControls();
    void PlaceControls();
    void RecalcChartRect();
    void ShowAxisValues();
    void SetAxisEditsReadOnly(bool readOnly);
    void RefreshMeasurements();
    void OnFrameTimer();
    // One trace (slot 0 to 3: Na, K, Cl, Vm) placed on the chart, relative to its top-left
    // corner, kept from frame to frame: a trace whose values and chart did not change is
    // not placed again, and a paint passes over a trace whose rows it does not cover.
    struct TracePicture {
        bool shown = false;
        COLORREF colour = 0;
        int width = -1;
        int height = -1;
        double axisBottom = 0.0;
        double axisTop = 0.0;
        std::vector<float> values; // what the points were placed from
        std::vector<int> xs;       // placed again only for another width
        std::vector<int> ys;
        int top = 0;
        int bottom = -1;
        long generation = 0; // counts the changes of the points or their colour
    };
    // The rows of the screen where a trace's pixels may lie, and which of its pictures
    // were painted there.
    struct TraceRows {
        int top = 0;
        int bottom = -1; // empty: not drawn
        long generation = 0;
        bool mixed = false; // pixels of more than one picture of the trace may lie there
        bool Empty() const { return bottom < top; }
    };
    static constexpr int kTraceSlots = 4;
    using TracePictures = std::array<TracePicture, kTraceSlots>;
    // Places each trace shown again where its values, colour or the chart changed.
    void PlaceTraces(TracePictures& pictures) const;
    // The traces that cross the dc's clip, at origin.
    void DrawTraces(CDC& dc, CPoint origin, const TracePictures& pictures) const;
    // The screen's refresh period, in nanoseconds.
    qint64 FramePeriodNs() const;
    void SetRunState(std::int32_t state);

    CScopeDisplay m_display;                          // the measurement cursors span the chart
    QMenu* m_pCopyButtonMenu = nullptr;               // a child of the view
    QTimer m_frameTimer;                              // shows the last steps when none follow
    QElapsedTimer m_frameClock;                       // since the last frame
    QTimer m_stepTimer;                               // wakes the run when the next step is due
    QElapsedTimer m_stepClock;                        // since the last step
    TracePictures m_pictures;                         // the traces as the screen shows them now
    std::array<TraceRows, kTraceSlots> m_paintedRows; // where each trace's pixels may be on the screen
};
