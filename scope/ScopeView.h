// The oscilloscope-like results view of every model that records traces in sweeps: the
// traces of the document's scope data inside a frame, the vertical axes stacked at its
// left, the time labels under it, the run buttons, the sweep counter and the sweep
// selector. A run draws each new sample at once into the view's picture (the live
// drawing); the model's view steps the data from the idle loop.
#pragma once

#include "scope/BaseResults.h"
#include "scope/ScopeDisplay.h"

#include <memory>

class CEditEnter;
class CVertAxis;
class CEditID;
class CScopeData;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The timing-analysis window of the graphs, as far as the scope view needs it.
class CTimingAnalysisWindow : public QWidget {
public:
    using QWidget::QWidget;
    // Detects the threshold events in every completed sweep again.
    virtual void Analyse() = 0;
    float m_fThreshold = 0.0f;
};

class CScopeView : public CBaseResults, public IScopeView {
    Q_OBJECT
public:
    enum Control {
        IDC_START = 1003,
        IDC_END = 1004,
        IDC_CLEAR = 1005,
        IDC_TRACES = 1008,
        IDC_SWEEP_COUNT = 1177,
        IDC_SWEEP = 1275,
        IDC_SWEEP_SPIN = 1111,
        IDC_SWEEP_LABEL = 1380,
        IDC_DELETE_SWEEP = 1454,
        IDC_RUN_ON_CHANGE = 1963,
        IDC_HILIGHT_LATEST = 2062,
        IDC_WINDOW_START = 1383,
        IDC_WINDOW_MID = 1028,
        IDC_WINDOW_END = 1382,
        IDC_SCOPE_AREA = 1374,
    };
    enum Command : UINT {
        ID_RUN_ON_CHANGE = 33062,
        ID_PROGRESSIVE = 33061,
        ID_TRACE_IDS_SHOW = 32828,
        // Time base and paging.
        ID_GO_TO_START = 32858,
        ID_PAGE_EARLIER = 32863,
        ID_PART_PAGE_EARLIER = 32862,
        ID_PART_PAGE_LATER = 32864,
        ID_PAGE_LATER = 32962,
        ID_GO_TO_END = 32866,
        ID_SHOW_ALL = 32852,
        ID_MAGNIFY = 32853,
        ID_COMPRESS = 32849,
        ID_EXPAND = 32850,
        ID_VIEWPORT = 33209,
        // Axis gain.
        ID_GAIN_UP = 32869,
        ID_GAIN_DOWN = 32882,
        ID_SHIFT_UP = 32867,
        ID_SHIFT_DOWN = 32868,
        ID_AUTOSCALE = 32870,
        ID_ZOOM_BOX = 32871,
        ID_SELECT_ALL_AXES = 32971,
        ID_DESELECT_ALL_AXES = 32972,
    };

    // Layout constants (pixels).
    static constexpr int kBottomMargin = 8, kRightMargin = 20, kFrameLeftInset = 10, kFrameRightInset = 10;
    static constexpr int kPositionStripHeight = 10, kPositionBarHeight = 12, kTickLength = 5;

    explicit CScopeView(QWidget* parent = nullptr);
    ~CScopeView() override;

    void OnInitialUpdate() override;
    CScopeData* GetScopeData() override { return m_pScopeData; }
    QString FormatCursorTime(int x, int form) override;
    QString CopyCursorValues(int y, int form) override;

    // Lays out frame, axes and labels.
    virtual void RecalcLayout();
    virtual void PositionAxisLabels() {}
    // Autoscale of one axis (-1 the extra axis) from the data.
    virtual void GetAxisDataRange(int axis);
    virtual void UpdatePhasePlot() {}
    virtual void ClosePhasePlot() {}

    // The run: Start / Pause / Continue and End. The model's view prepares its data for a
    // run (false refuses it) and steps it from the idle loop.
    void OnStart();
    void OnEnd();
    virtual bool PrepareRun() { return true; }
    // A sweep ended: the run stops, the live drawing ends, the sweep counts.
    void EndSweep();

    void ResetRunButtons();
    void UpdateSweepControls();
    void BeginLiveDrawing();
    void EndLiveDrawing();
    void ClearResults() override;
    void RelayoutAxes();
    void PlaceAxisLabels(int top);
    // Writes the data's window into the edits and the mid label.
    void UpdateTimeAxisLabels();
    void WriteControls();

    // The view's picture as the screen shows it.
    QImage& Picture() { return m_backing.Image(); }

    CRect CopyArea() const;
    void CopyViewImage() override;

    // Paging and the time window: the command's new window, then the repaint.
    void Page(UINT command);
    // One of the edits under the frame was left after an edit.
    void OnTimeWindowEdited();
    void OnMagnify();
    void OnViewportDuration();
    // Gain steps 0 increase, 1 decrease, 2 traces up, 3 traces down, 4 autoscale; the
    // selected visible axes, or every visible axis with allAxes (Ctrl held).
    void GainStep(int step, bool allAxes);
    void OnDragZoom();
    // The time at a client x: the window's ends outside the frame.
    double TimeAtX(int x) const;

    // The sweep shown highlighted, -1 for none.
    int SelectedSweep() const;
    void SelectSweep(int sweep);
    int m_nCompletedSweeps = 0;

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Application metrics, copied on initial update.
    int m_nAxisStripWidth = 80;
    int m_nUnitHeight = 0;
    int m_nTotalAxisWeight = 1;
    int m_nTextHeight = 16;
    int m_nCharWidth = 8;
    int m_nLabelRowY = 0;
    int m_bRelayoutPending = 0;

    CRect m_rcScopeArea;     // from the placeholder control; right and bottom by the layout
    CRect m_rcPositionBar;   // shows which part of the recording the window covers
    CRect m_rcPositionStrip; // under the frame
    CAddInList m_traceLabels;
    std::unique_ptr<CTimingAnalysisWindow> m_pTimingAnalysis;

protected:
    void OnDraw(CDC& dc) override;
    // The frame and what lies on it.
    void DrawAxisFrame(CDC& dc);
    // Every visible trace in the time window.
    virtual void DrawTraces(CDC& dc);
    void resizeEvent(QResizeEvent* event) override;

    // The x scale of the time window over the frame.
    void UpdateTimeScale();
    // The first sample of the time window.
    int WindowStartSample() const;

    CScopeData* m_pScopeData = nullptr; // the document's; not owned

private:
    void CreateControls();
    void AddTimeBaseCommands();
    void AfterPaging();
    bool ZoomAxisToBand(CVertAxis& axis, const CRect& band);
    void OnSweepChanged(int sweep);
    void OnHilightLatest();
    void InvalidateFrame();

    QPushButton* m_pStart;
    QPushButton* m_pEnd;
    QPushButton* m_pClear;
    QPushButton* m_pTraces;
    QPushButton* m_pDelete;
    QLineEdit* m_pSweepCount;
    QLabel* m_pSweepLabel;
    QCheckBox* m_pRunOnChange;
    QCheckBox* m_pHilightLatest;
    CEditID* m_pSweep;
    CEditEnter* m_pWindowStart;
    CEditEnter* m_pWindowEnd;
    QLabel* m_pWindowMid;
    QWidget* m_pScopeAreaMarker;
};
