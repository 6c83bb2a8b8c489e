// The oscilloscope-like results view of every model that records traces in sweeps: the
// traces of the document's scope data inside a frame, the vertical axes stacked at its
// left, the time labels under it, the run buttons, the sweep counter and the sweep
// selector. It is the runnable of the document's run: the model's view prepares and steps
// its data, and each step draws its new samples at once into the view's picture (the live
// drawing), at the scales of the view's own display.
#pragma once

#include "modelbase/RunController.h"
#include "scope/AnalysisWindows.h"
#include "scope/DatumLine.h"
#include "scope/PixelScale.h"
#include "scope/ScopeDisplay.h"
#include "scope/TracesText.h"
#include "scope/VantrellExport.h"
#include "views/BaseResults.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

class CDatTrace;
class CEditEnter;
class CVertAxis;
class CEditID;
class CScopeData;
class QCheckBox;
class QIODevice;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

class CScopeView : public CBaseResults, public IScopeView, public IRunnable {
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
        IDC_TIME_UNITS = 1387,
    };
    enum Command : UINT {
        ID_RUN_ON_CHANGE = 33062,
        // Every scope view handles it; ProgressiveDisplayItem() is its menu item.
        ID_PROGRESSIVE = 33061,
        // Opens or closes the phase plot; the model views that offer one handle it.
        ID_PHASE_PLOT = 33131,
        ID_TRACE_IDS_SHOW = 32828,
        // Handled by the model views that place trace labels, scales and a time step.
        ID_TRACE_IDS_ALIGN = 32829,
        ID_TRACE_IDS_RESET = 32830,
        ID_REVERT_SCALES = 32873,
        ID_INTEGRATION = 32824,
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
        // Cursors: "pt" commands act at the last right-click point.
        ID_VERT_CURSOR_ADD = 32816,
        ID_VERT_CURSOR_ADD_PT = 32820,
        ID_VERT_CURSOR_DELETE = 32817,
        ID_VERT_CURSOR_DEL_PT = 32822,
        ID_VERT_CURSOR_DELETE_ALL = 32818,
        ID_HORZ_CURSOR_ADD = 32838,
        ID_HORZ_CURSOR_ADD_PT = 32877,
        ID_HORZ_CURSOR_DELETE = 32840,
        ID_HORZ_CURSOR_DEL_PT = 32878,
        ID_HORZ_CURSOR_DELETE_ALL = 32841,
        ID_CURSORS_DELETE_ALL = 32843,
        ID_VERT_COUPLE = 33092,
        ID_HORZ_COUPLE = 33094,
        ID_COUPLE_CURSORS = 58023,
        ID_UNCOUPLE_CURSORS = 58024,
        ID_SHOW_TIME = 32819,
        ID_SHOW_VALUE = 33065,
        ID_RESET_TIME_POSITION = 33182,
        ID_RESET_VALUE_POSITION = 33184,
        ID_COPY_MOUSE_VALUES = 32921,
        // Results out: text, image and the Vantrell program's format.
        ID_COPY_RESULTS_TEXT = 32826,
        ID_SAVE_RESULTS_TEXT = 33136,
        ID_COPY_RESULTS_IMAGE = 32919,
        ID_SAVE_RESULTS_IMAGE = 33134,
        ID_SAVE_VANTRELL = 32827,
        ID_COPY_VANTRELL = 33164,
    };

    // Layout constants (pixels).
    static constexpr int kBottomMargin = 8, kRightMargin = 20, kFrameLeftInset = 10, kFrameRightInset = 10;
    static constexpr int kPositionStripHeight = 10, kPositionBarHeight = 12, kTickLength = 5;

    explicit CScopeView(QWidget* parent = nullptr);
    ~CScopeView() override;
    // Options > "Progressive display", with its prompt.
    static MenuItem ProgressiveDisplayItem();

    void OnInitialUpdate() override;
    CScopeData* GetScopeData() override { return m_pScopeData; }
    QString FormatCursorTime(int x, int form) override;
    QString CopyCursorValues(int y, int form) override;

    // Lays out frame, axes and labels.
    virtual void RecalcLayout();
    virtual void PositionAxisLabels() {}
    // Autoscale of one axis (-1 the extra axis) from the data.
    virtual void GetAxisDataRange(int axis);
    // Feeds the highlighted (else the last) sweep to an open phase plot.
    virtual void UpdatePhasePlot();
    virtual void ClosePhasePlot();
    // Live feeding of an open phase plot during a run, from the model's present values
    // indexed by trace. It goes live at the start only when no sweep is highlighted; the
    // end of the sweep rebuilds it.
    void BeginPhasePlotSweep(const double* values);
    void FeedPhasePlot(const double* values);
    // Index and name of each variable the phase plot offers; one unnamed entry here.
    virtual PlotVariables GetPlotVariables();
    // Removes the threshold lines and closes the timing analysis.
    void CloseInstantFreq();

    // The Start (Start / Pause / Continue) and End buttons: the document's run.
    void OnStart();
    void OnEnd();
    void OnUpdate(int hint) override;

    // The run. A new sweep starts from the whole recording in the window; the model's
    // view prepares its data (false refuses the run) and steps it.
    bool PrepareRun() final;
    virtual bool PrepareSweep() { return true; }
    void OnRunStarted(bool resumed) override;
    bool StepRun() override { return false; }
    bool IsProgressive() const override;
    // A sweep ended: the live drawing ends, the sweep counts.
    void EndRun() override;
    // Sets the run state without a run (no run, or one read from a file) and tells the views.
    void SetRunState(std::int32_t state);
    // Whether the "Traces" button has a dialog behind it yet.
    virtual bool TraceSetupAvailable() const { return true; }

    // The tooltips of the traces button, the sweep count, the time window's edits and Copy.
    void AddBarToolTips();
    // Tooltips for the bar's controls, by control id.
    void AddBarToolTips(std::span<const std::pair<int, const char*>> tips);
    void ResetRunButtons();
    // The run buttons as they are in state, on the screen before this returns: a large
    // model's start and end work on after the click, and the user sees at once that it took.
    void PaintRunButtonsFor(std::int32_t state);
    // The same once the turn of steps already asked for is through, for a run that has
    // just started: a sweep that ends within that turn changes the controls once, to its
    // end's, as a whole sweep does. Anything that resets them first cancels it.
    void ResetRunButtonsAfterTurn();
    void UpdateSweepControls();
    void BeginLiveDrawing();
    void EndLiveDrawing();
    void ClearResults() override;
    void RelayoutAxes();
    // The trace labels in two columns from (left, top): x left + 5 and left + 35, 15 pixels
    // a row.
    void PlaceAxisLabels(int top, int left = 0);
    // Writes the data's window into the edits and the mid label, and the time unit into
    // the "Time units" label of the views that show it.
    void UpdateTimeAxisLabels();
    // The "Time units" label at the end of a row of the bar, for the views that show it.
    void AddTimeUnitsLabel(QBoxLayout* row);
    void ShowTimeUnits();
    // Sizes the bar to its controls and begins the scope area under it, for a view that
    // added controls of its own to the bar.
    void FitScopeAreaUnderBar();
    void WriteControls();
    // The mid label as wide as its text needs, centred under the frame; the start and end
    // edits likewise, at the frame's left and right edges.
    void FitMidLabel();
    void FitTimeEdits();

    // The view's picture as the screen shows it.
    QImage& Picture() { return m_backing.Image(); }
    // Lends the display to the cursors and labels shown here and the axes' pixel rows
    // to the frame.
    void LendDisplayToAddIns() override;
    // The frame, scales, live drawing and readouts this view draws with.
    CScopeDisplay m_display;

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
    // The "Del" button: removes the highlighted sweep.
    void OnDeleteSweep();
    int m_nCompletedSweeps = 0;

    // ---- Cursors, readouts and measurements ----
    // The text of the mouse position: form 0 "time, value", form 1 tab-separated.
    QString BuildReadoutText(int x, int y, int form);
    QStringList GetMeasureHeadings() override;
    std::vector<QStringList> GetMeasurements() override;
    void AddVertCursor(int lineX);
    void AddHorzCursor(int lineY);
    // Deletes the cursor whose line lies under a client point; false when none.
    bool DeleteVertCursorAt(CPoint client);
    bool DeleteHorzCursorAt(CPoint client);
    // Deletes every vertical cursor, which uncouples both kinds.
    void DeleteAllVertCursors();
    void DeleteAllHorzCursors();
    // Left/Right or Up/Down: coupled cursors move together, otherwise the selected ones.
    bool MoveCursorsByKey(int key);
    int m_bVertCoupled = 0;
    int m_bHorzCoupled = 0;

    // ---- Context menu ----
    // Each appends its items for the last right-click point (m_ptClick), with a separator
    // first when asked, and tells whether it appended any.
    bool AddCopyMenuItems(QMenu* menu, bool separator);
    bool AddCursorMenuItems(QMenu* menu, bool separator);
    bool AddAnnotationMenuItems(QMenu* menu, bool separator);
    bool AddImageMenuItems(QMenu* menu, bool separator);
    // The drop-down of the "Copy" button: one item per (command, text).
    void SetCopyMenuItems(std::span<const std::pair<UINT, const char*>> items);

    // ---- Results out ----
    // The traces of the time window as text (the header line, then the rows).
    QString GetTracesAsText();
    // Why no export can be made, empty when one can.
    QString TextExportRefusal();
    // The text to the clipboard, or streamed to a file (asked for when none is given);
    // nothing is touched when there is nothing to export. True when done.
    bool CopyTracesAsText();
    bool SaveTracesAsText(const QString& fileName = {});
    bool SaveResultsImage();
    // The Vantrell export: the recording as that program reads it, to a device, to a
    // file the user chooses, or to the clipboard. Nothing is written when the traces
    // cannot be exported.
    CVantrellRecording GetVantrellRecording() const;
    bool WriteVantrellFile(QIODevice& out);
    bool SaveAsVantrellFile();
    bool ExportVantrell();
    // The file or clipboard end of a Vantrell export, given what writes its bytes; reserve
    // is about the size they will take.
    using VantrellWriter = std::function<bool(QIODevice&, const QDate&)>;
    bool SaveVantrellBytes(const VantrellWriter& write);
    bool CopyVantrellBytes(const VantrellWriter& write, qint64 reserve);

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
    std::unique_ptr<CPhasePlotWindow> m_pPhasePlot;
    bool m_bPhasePlotLive = false;
    bool m_bReadoutShown = false; // the status bar shows the pointer's position
    // The timing analysis's threshold lines.
    CHorzDatumList m_thresholdLines;

protected:
    // The "Time units" label of the views that add it; null in the others.
    QLabel* m_pTimeUnits = nullptr;

    void OnDraw(CDC& dc) override;
    // The frame and what lies on it.
    void DrawAxisFrame(CDC& dc);
    // Every visible trace in the time window.
    virtual void DrawTraces(CDC& dc);
    // A 1-pixel light grey line at the value 0 across the plot, for each axis that is shown
    // and whose switch is on.
    struct ZeroLine {
        int axis;
        std::int32_t on;
    };
    void DrawZeroLines(CDC& dc, std::span<const ZeroLine> lines, int penStyle);
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool PreTranslateKey(int key) override;
    // A left press on the frame: trace, label, cursor or position-bar drags; false when
    // none applies and the base view takes the press.
    bool OnScopeLButtonDown(CPoint client, Qt::KeyboardModifiers modifiers);
    // Empties the status bar's readout of the pointer's position.
    void ClearReadout();
    // A drag that applies the pointer's movement when the left button goes up; on the way,
    // when given, a dotted outline of where the dragged thing will go.
    using MoveApply = std::function<void(CPoint press, CPoint drop)>;
    using MoveOutline = std::function<CRect(CPoint press, CPoint at)>;
    void StartMoveDrag(CPoint press, MoveApply apply, MoveOutline outline = {});
    // The axis that a press at the point drags up or down (the axis of the trace under it);
    // null when none.
    virtual CVertAxis* DraggableAxisAt(CPoint client) const;

    // The x scale of the time window over the frame.
    void UpdateTimeScale();
    // The first sample of the time window.
    int WindowStartSample() const;
    // The samples of the included traces at a measurement cursor, and its time.
    std::vector<float> MeasureSamples(int sweep, int cursor, double* time) const;
    // Draws samples first up to end (exclusive) of the active traces' current sweeps on
    // the live drawing, sample by sample in trace order, as steps drawing each would.
    void DrawNewSamples(int first, int end);
    // The batch of n samples with every line inside the clip; false when a line may not be.
    bool DrawBatchInside(CDC& dc, int n);

    CScopeData* m_pScopeData = nullptr; // the document's; not owned
    // DrawNewSamples's, kept between calls so that only a view's first batch allocates.
    struct LiveTrace {
        CDatTrace* trace;     // not owned
        const float* samples; // of its current sweep
        int count;            // of the batch's samples, those it has
        CPixelScale scale;
        std::uint32_t pixel = 0; // its pen's colour on the picture
    };
    std::vector<LiveTrace> m_liveTraces;
    std::vector<int> m_liveColumns; // of the batch's samples
    std::vector<int> m_liveRows;    // of each live trace's samples in turn

private:
    void CreateControls();
    void ShowRunButtonsFor(std::int32_t state);
    void AddTimeBaseCommands();
    void AddCursorCommands();
    void AppendMenuCommand(QMenu* menu, UINT id, const char* text);
    void AddExportCommands();
    CTracesText TracesTextSource();
    // The axis under a client row, and the label a readout gives it (the last visible
    // axis's when none lies there); the value there, 0 without an axis.
    const CVertAxis* AxisAtY(int y, QString& label) const;
    float ValueAtY(int y) const;
    // Whether a trace of the sweep display passes under a client point: its index, or -1.
    int TraceAt(CPoint client) const;
    bool PositionBarShown() const;
    // The bar over the part of the recording that the window shows.
    CRect PositionBarRect() const;
    bool PositionBarPress(CPoint client);
    // The frame grown by n pixels on every side.
    CRect FrameGrownBy(int n) const;
    void InvalidateCursor(const CAddIn* cursor);
    // The measurement rows of one sweep.
    void AddMeasureRows(std::vector<QStringList>& rows, int sweep);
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
    bool m_bRunButtonsDue = false; // ResetRunButtonsAfterTurn's call is on its way
};
