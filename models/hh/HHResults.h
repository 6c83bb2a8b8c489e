// The Hodgkin-Huxley model's results view: the scope of the model's 23 traces, and the
// run. Start prepares the data and either leaves the stepping to the idle loop, one
// sample drawn at a time, or, with progressive display off, runs the whole sweep at once
// and draws it at the end; both store the same samples.
#pragma once

#include "scope/ScopeView.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>

class CGatesCartoon;
class CHHData;
class CHHRun;
class QCheckBox;
class QContextMenuEvent;
class QLabel;
class QMenu;

// The hints the model's views send each other through the document.
enum HHHint : int {
    HH_HINT_NEW_DATA = 0,
    HH_HINT_FILE_LOADED = 1,
    HH_HINT_LAYOUT = 2,
    HH_HINT_RUN_STATE = 3,
    HH_HINT_DISABLE_START = 4,
    HH_HINT_SWEEP_ENDED = 6,
    HH_HINT_SHOW_VALUES = 7,
    HH_HINT_DRUGS = 8,
    HH_HINT_AXES = 9,
    HH_HINT_CLAMP_MODE = 10,
    HH_HINT_ADDINS = 23,
};

class CHHResults : public CScopeView {
    Q_OBJECT
public:
    enum Control { IDC_GATE_CARTOON = 1007, IDC_AUTO_CLEAR = 1179, IDC_AUTO_RUN_COUNT = 1386 };
    enum Command : UINT {
        ID_PHASE_PLOT = CScopeView::ID_PHASE_PLOT,
        // The "Copy" button's drop-down; its face copies the picture.
        ID_COPY_DISPLAY_TEXT = 32933,
        ID_SAVE_DISPLAY_IMAGE = 33138,
        ID_SAVE_DISPLAY_TEXT = 33140,
    };

    explicit CHHResults(QWidget* parent = nullptr);
    ~CHHResults() override;

    void OnInitialUpdate() override;
    void OnUpdate(int hint) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The run: the first step draws the gates and feeds an open phase plot; each step
    // records and draws its sample; with progressive display off the whole sweep runs at
    // once, nothing drawn until its end.
    void OnRunStarted(bool resumed) override;
    bool StepRun() override;
    // Without the gates cartoon or a live phase plot, which follow every step, the due
    // steps run through the sweep's own loop and are drawn after it.
    bool StepRuns(int due) override;
    void RunWholeSweep() override;
    void EndRun() override;
    void AfterRun() override;

    QStringList GetMeasureHeadings() override;
    CRect GetCopyRect() override { return CopyArea(); }
    QString GetCopyText() override { return GetTracesAsText(); }
    void PositionAxisLabels() override;
    // "Align": the labels of the visible traces take the x of the topmost of them.
    void AlignTraceLabels();
    // "Traces": the trace and axis setup, applied on OK.
    void OnTraceSetup();

    void OnRevertScales();
    // "Phase plot": opens the phase plot, or closes it when it is open.
    void OnPhasePlot();
    PlotVariables GetPlotVariables() override;
    void ClearResults() override;

    // The plot's right-click menu at a client point, shown at a screen point.
    void OnContextMenu(CPoint client, const QPoint& global);
    // Fills the plot's menu for a right click at a client point with the scope's copy,
    // cursor, annotation and image items. False when no menu is to be shown: outside the
    // plot (nothing added), or when only copy items came.
    bool BuildContextMenu(QMenu& menu, CPoint client);
    // "Gates cartoon": opens the cartoon, or closes it when it is open.
    void OnGateCartoon();
    void CloseGatesCartoon();
    // The cartoon closed itself: the view lets go of it and unticks its box; the window
    // deletes itself once its own event is over.
    void ForgetGatesCartoon(CGatesCartoon* cartoon);
    CGatesCartoon* GatesCartoon() const { return m_pGatesCartoon.get(); }
    // The run of the data shown here (HHRun.h); none before the data is known.
    CHHRun* Run() const { return m_pRun.get(); }

protected:
    bool PrepareSweep() override;
    void DrawTraces(CDC& dc) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CreateOwnControls();
    void CreateHHAxes();
    void MakeCopyMenu();
    void AddHHCommands();
    void DrawZeroLines(CDC& dc);
    void TellViews(int hint);
    bool MayOpenGatesCartoon();
    void ShowToxins();
    void DrawGates();

    CHHData* m_pHHData = nullptr; // the document's; not owned
    std::unique_ptr<CHHRun> m_pRun;
    QCheckBox* m_pGateCartoon = nullptr;
    QCheckBox* m_pAutoClear = nullptr;
    std::unique_ptr<CGatesCartoon> m_pGatesCartoon;
    bool m_bWholeSweep = false; // the sweep ending was run whole
};
