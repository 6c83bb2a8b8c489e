/*
 * Shows a Hodgkin-Huxley run as scope traces and drives that run through a CHHRun it owns.
 * PrepareSweep comes first, then StepRun or StepRuns add samples and draw them, or RunWholeSweep
 * computes the sweep undrawn; EndRun and AfterRun close it, in that order. The samples, scales and
 * display flags live in the document's CHHData, which OnInitialUpdate looks up, and hints passed
 * to OnUpdate bring the view back in line after the data changed elsewhere. An optional gates
 * cartoon and phase plot are fed from the same steps, so their presence decides how the sweep may
 * be stepped.
 */
#include "models/hh/HHResults.h"

#include "controls/NotifyNoShowAgain.h"
#include "graphs/PhasePlot.h"
#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "models/hh/GatesCartoon.h"
#include "models/hh/HHData.h"
#include "models/hh/HHRun.h"
#include "models/hh/HHTraceSetup.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Random.h"
#include "platform/Ui.h"
#include "scope/AxisDescriptor.h"
#include "scope/TraceID.h"
#include "tooltip/RichToolTip.h"
#include "views/MeasureWindow.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <algorithm>
#include <cmath>
#include <utility>

IMPLEMENT_VIEW(CHHResults)

namespace {

// Indexed by axis number, so the order has to match m_axes and the axis numbers in DrawZeroLines:
// 0 is Vm, 2 the current, 7 and 8 the Na and K currents in pA. CreateHHAxes falls back on an entry
// when the axis has no caption of its own.
const char* const kHHAxisCaption[CHHData::kHHAxes] = {
    "Vm (mV)", "Stim", "I (µA/cm²)", "G (mS/cm²)", "Gates", "Na chan", "K chan", "Na I (pA)", "K I (pA)", "Rates",
};

// Trace drawn as steps: the stimulus and the open-channel counts change by jumps.
bool HHStepTrace(int trace)
{
    return trace == HH_STIM || trace == HH_NA_OPEN || trace == HH_K_OPEN;
}

} // namespace

CHHResults::CHHResults(QWidget* parent) : CScopeView(parent)
{
    CreateOwnControls();
    AddHHCommands();
}

CHHResults::~CHHResults()
{
    // Destroyed while the view is still whole. reset() empties the pointer before it deletes, so a
    // ForgetGatesCartoon call made meanwhile would find nothing to release a second time.
    m_pGatesCartoon.reset();
}

void CHHResults::CreateOwnControls()
{
    // Beside the scope's own run and sweep controls; the clearing, the run count and the
    // time unit on a third row, as one sweep row would run off the narrow pane.
    QWidget* bar = GetDlgItem(this, IDC_START)->parentWidget();
    // The bar's layout must hold the run row as item 0 and the sweep row as item 1; a change of
    // that order in the scope has to be followed here.
    auto* rows = qobject_cast<QBoxLayout*>(bar->layout());
    auto* runRow = qobject_cast<QBoxLayout*>(rows->itemAt(0)->layout());
    auto* sweepRow = qobject_cast<QBoxLayout*>(rows->itemAt(1)->layout());
    auto* countRow = new QHBoxLayout;
    rows->addLayout(countRow);
    m_pGateCartoon = NewControl<QCheckBox>(bar, IDC_GATE_CARTOON, QStringLiteral("Gates cartoon"));
    AddToolTip(m_pGateCartoon, QStringLiteral("Show cartoon of channel gate model"));
    m_pAutoClear = NewControl<QCheckBox>(bar, IDC_AUTO_CLEAR, QStringLiteral("Auto clear"));
    auto* runCount = NewControl<QLabel>(bar, IDC_AUTO_RUN_COUNT, QStringLiteral("Auto run count"));
    // Goes in before the row's last item: with 6 items the box gets index 5 and the former last
    // one moves to 6.
    runRow->insertWidget(runRow->count() - 1, m_pGateCartoon);
    QWidget* sweepCount = GetDlgItem(this, IDC_SWEEP_COUNT);
    // Out of the sweep row before it joins the count row, since a widget is managed by one layout
    // at a time.
    sweepRow->removeWidget(sweepCount);
    for (QWidget* w : {static_cast<QWidget*>(m_pAutoClear), static_cast<QWidget*>(runCount), sweepCount})
        countRow->addWidget(w);
    countRow->addStretch();
    AddTimeUnitsLabel(countRow);
    FitScopeAreaUnderBar();
    connect(static_cast<QAbstractButton*>(GetDlgItem(this, IDC_TRACES)), &QAbstractButton::clicked, this,
            [this] { OnTraceSetup(); });
    // The clicked signal comes from the user, not from setChecked, so ticking or unticking these
    // boxes elsewhere in the class does not set off the handlers.
    connect(m_pGateCartoon, &QCheckBox::clicked, this, [this] { OnGateCartoon(); });
    // Stored in the data, where CHHRun::PrepareSweep reads it when a sweep starts after a stopped
    // one. The null test covers a click before the data is known.
    connect(m_pAutoClear, &QCheckBox::clicked, this, [this](bool on) {
        if (m_pScopeData)
            m_pScopeData->m_bAutoClear = on ? 1 : 0;
    });
}

void CHHResults::AddHHCommands()
{
    AddCommand(ID_REVERT_SCALES, [this] { OnRevertScales(); });
    AddCommand(ID_COPY_DISPLAY_TEXT, [this] { CopyTracesAsText(); });
    AddCommand(ID_SAVE_DISPLAY_IMAGE, [this] { SaveResultsImage(); });
    AddCommand(ID_SAVE_DISPLAY_TEXT, [this] { SaveTracesAsText(); });
    const auto withLabels = [this](CCmdUI* ui) { ui->Enable(m_pScopeData && m_pScopeData->m_bTraceIDs); };
    AddCommand(
        ID_TRACE_IDS_ALIGN, [this] { AlignTraceLabels(); }, withLabels);
    AddCommand(
        ID_TRACE_IDS_RESET, [this] { PositionAxisLabels(); }, withLabels);
    AddCommand(
        ID_PHASE_PLOT, [this] { OnPhasePlot(); },
        [this](CCmdUI* ui) {
            // Offered in current clamp alone and not during a run or a pause, so this command
            // opens or closes the plot between sweeps.
            ui->Enable(m_pHHData && m_pHHData->m_nClampMode == CHHData::CURRENT_CLAMP &&
                       (RunState == RUN_NONE || RunState == RUN_STOPPED));
            ui->SetCheck(m_pPhasePlot ? 1 : 0);
        });
}

// ---- Initialisation and updates ----

void CHHResults::OnInitialUpdate()
{
    // Data of another type gives null: no CHHRun is made then, PrepareSweep refuses to start, and
    // the axes and labels below are not built.
    m_pHHData = dynamic_cast<CHHData*>(GetData());
    m_pRun = m_pHHData ? std::make_unique<CHHRun>(*m_pHHData) : nullptr;
    CScopeView::OnInitialUpdate();
    if (!m_pHHData)
        return;
    // The picture and the phase plot go with the results a run clears.
    m_pRun->SetClear([this] { ClearResults(); });
    CreateHHAxes();
    for (int i = 0; i < CHHData::kTraces; ++i) {
        CDatTrace& trace = *m_pHHData->Trace(i);
        // Labels are added in trace order, because AlignTraceLabels uses a trace number as the
        // index into m_traceLabels.
        m_traceLabels.Add(std::make_unique<CTraceID>(&trace.m_strName, &trace.m_crColour, &m_display));
        trace.m_bStepStyle = HHStepTrace(i) ? 1 : 0;
        trace.m_bMarkers = 0;
        // Several traces can share an axis, so the pointer comes from the trace-to-axis map and
        // not from the trace number.
        trace.m_pAxis = &m_pHHData->m_axes[m_pHHData->GetTraceAxisIndex(i)];
    }
    PositionAxisLabels();
    MakeCopyMenu();
    RecalcLayout();
    // Comes after CreateHHAxes and the trace loop, since it rescales and lays out the axes made
    // there.
    OnUpdate(HH_HINT_NEW_DATA);
    AddBarToolTips();
}

void CHHResults::CreateHHAxes()
{
    // The windows take the scales the data holds (the defaults, or a file's).
    CAxisDescriptor desc[CHHData::kHHAxes];
    for (int a = 0; a < CHHData::kHHAxes; ++a) {
        const CVertAxis& axis = m_pHHData->m_axes[a];
        // A caption held by the data wins over the built-in one. fromUtf8 is used because the
        // built-in captions hold characters such as µ and ² as UTF-8 bytes.
        desc[a] =
            DescriptorOf(axis, axis.m_strCaption.isEmpty() ? QString::fromUtf8(kHHAxisCaption[a]) : axis.m_strCaption);
    }
    m_pHHData->CreateAxes(CHHData::kHHAxes, this, desc, CRect(0, 0, m_nAxisStripWidth, 100), m_display.ScopeLabelFont);
}

void CHHResults::MakeCopyMenu()
{
    const std::pair<UINT, const char*> items[] = {
        {ID_COPY_DISPLAY_TEXT, "Copy data in display to clipboard as text values"},
        {ID_SAVE_DISPLAY_IMAGE, "Save data in display to a file as a bitmap image (png)"},
        {ID_SAVE_DISPLAY_TEXT, "Save data in display to a file as text values"},
    };
    SetCopyMenuItems(items);
}

void CHHResults::OnUpdate(int hint)
{
    if (!m_pHHData)
        return;
    CHHData& d = *m_pHHData;
    switch (hint) {
    case HH_HINT_NEW_DATA:
    case HH_HINT_FILE_LOADED:
        ClosePhasePlot();
        // The scales of the present clamp mode go in first; the pixels per unit and the scale
        // edits below depend on them.
        d.ApplyClampAxes();
        for (int a = 0; a < CHHData::kHHAxes; ++a) {
            d.m_axes[a].RecalcPixelsPerUnit();
            d.m_axes[a].UpdateEdits();
        }
        UpdateTimeAxisLabels();
        // Results read from a file are a stopped run's.
        if (d.HasData(CHHData::kTraces)) {
            RunState = RUN_STOPPED;
            m_nCompletedSweeps = d.Trace(HH_VOLT)->GetSweepCount();
        }
        ResetRunButtons();
        RelayoutAxes();
        WriteControls();
        m_pAutoClear->setChecked(d.m_bAutoClear != 0);
        ShowToxins();
        update();
        UpdateSweepControls();
        return;
    case HH_HINT_LAYOUT:
        RecalcLayout();
        return;
    case HH_HINT_SWEEP_ENDED:
        if (m_bRelayoutPending)
            RecalcLayout();
        return;
    case HH_HINT_DRUGS:
        ShowToxins();
        return;
    case HH_HINT_AXES:
        RelayoutAxes();
        return;
    case HH_HINT_CLAMP_MODE:
        // The phase plot is offered in current clamp alone, so a mode change closes it. The new
        // mode's scales come in before the axes are laid out again.
        ClosePhasePlot();
        d.ApplyClampAxes();
        RelayoutAxes();
        return;
    case HH_HINT_ADDINS:
        update();
        return;
    case HH_HINT_RUN_STATE:
        // Pause, End and the disabled scales of a run that starts are shown after its first
        // turn of steps: the default sweep ends within it, and its controls would change
        // twice for nothing.
        if (RunState == RUN_RUNNING)
            ResetRunButtonsAfterTurn();
        else
            ResetRunButtons();
        return;
    default:
        CScopeView::OnUpdate(hint);
        return;
    }
}

LRESULT CHHResults::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The scales the user types are kept for the present clamp mode.
    if (message == WM_AXIS_SCALECHANGED && m_pHHData)
        m_pHHData->StoreClampAxes();
    return CScopeView::OnMessage(message, wParam, lParam);
}

void CHHResults::TellViews(int hint)
{
    if (GetDocument())
        GetDocument()->UpdateAllViews(hint);
}

// ---- The run ----

void CHHResults::OnRunStarted(bool resumed)
{
    CScopeView::OnRunStarted(resumed);
    // A resumed sweep carries on with the phase plot it began, so nothing is started anew.
    if (resumed)
        return;
    // Done before the first step, so that the plot and the cartoon begin with the sweep's initial
    // state.
    BeginPhasePlotSweep(m_pHHData->m_dValue);
    DrawGates();
}

bool CHHResults::PrepareSweep()
{
    if (!m_pRun)
        return false;
    // Passed on for each sweep before the run prepares its data, because the flag decides whether
    // patch gates are stepped. A cartoon opened in mid-sweep gets its gates from the next prepared
    // sweep on.
    m_pRun->SetGatesShown(m_pGatesCartoon != nullptr);
    return m_pRun->PrepareSweep();
}

bool CHHResults::StepRun()
{
    CHHData& d = *m_pHHData;
    // Read before the step, which moves the index on: the newest trace points belong to this
    // sample. With sample 250 and a window that starts at 200, the offset handed to SampleColumn
    // is 50.
    const int sample = d.m_nSampleIndex;
    const bool more = m_pRun->StepRun();
    // Null when nothing is being drawn live; the sample is recorded all the same.
    if (CDC* dc = m_display.LiveDrawDC) {
        const int x = CDatTrace::SampleColumn(sample - WindowStartSample(), m_display.PixelsPerSample);
        for (int i = 0; i < CHHData::kTraces; ++i)
            d.Trace(i)->DrawNewest(*dc, x);
    }
    DrawGates();
    FeedPhasePlot(d.m_dValue);
    return more;
}

bool CHHResults::StepRuns(int due)
{
    if (due <= 1 || m_pGatesCartoon || m_bPhasePlotLive)
        return StepRun();
    const int first = m_pHHData->m_nSampleIndex;
    const bool more = m_pRun->StepRuns(due);
    // The range ends at the index really reached, not at first + due. The sweep may end early, and
    // a run prepared with gates takes a single sample even if the cartoon has been closed since:
    // from 100 with 5 due, it ends at 101 instead of 105.
    DrawNewSamples(first, m_pHHData->m_nSampleIndex);
    return more;
}

void CHHResults::RunWholeSweep()
{
    if (m_pGatesCartoon) {
        CNotifyNoShowAgain notice(
            QStringLiteral("NOTE: The Gates Cartoon only updates when Progress update is selected. It will be closed."),
            1, QStringLiteral("Information"), 0, this);
        notice.ShowUnlessSuppressed(QStringLiteral("NoGateCartoonWithoutProgUpdate"));
        CloseGatesCartoon();
    }
    m_pRun->RunWholeSweep();
    // Remembered for EndRun, which then repaints the plot, and for AfterRun, which fills the phase
    // plot and clears the flag.
    m_bWholeSweep = true;
}

void CHHResults::EndRun()
{
    CScopeView::EndRun();
    // Told before m_pRun->EndRun frees the patch arrays, because DrawGates hands the cartoon
    // pointers into them.
    if (m_pGatesCartoon)
        m_pGatesCartoon->EndLiveDrawing();
    if (m_pRun)
        m_pRun->EndRun();
    // A progressive sweep is on the screen already, drawn as it ran.
    if (m_bWholeSweep) {
        CRect frame = m_rcFrame;
        // One pixel more on each side takes in the frame's own edge: 40 to 400 becomes 39 to 401.
        // The copy leaves m_rcFrame untouched.
        frame.InflateRect(1, 1);
        InvalidateRect(this, frame);
    }
}

void CHHResults::AfterRun()
{
    // The setup view enables its Start button again on this hint.
    TellViews(HH_HINT_SWEEP_ENDED);
    // A stepped sweep has fed the phase plot sample by sample already; a whole one has to be
    // plotted from the stored samples.
    if (m_bWholeSweep)
        UpdatePhasePlot();
    m_bWholeSweep = false;
}

// ---- Drawing ----

void CHHResults::PositionAxisLabels()
{
    // Under the bar's last row as its layout places it (the view may not have been shown
    // yet), and inside the plot, right of the axis panes, which lie under the bar too.
    QWidget* bar = m_pTimeUnits->parentWidget();
    // Makes a pending layout take effect now; otherwise the geometry read next could date from
    // before the rows were placed.
    bar->layout()->activate();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1; bar->y() turns bar
    // coordinates into view coordinates and 5 is the gap. A bottom of 75 in a bar at y 0 gives 81,
    // which wins over a frame top of 60 + 3.
    const int underRow = m_pTimeUnits->geometry().bottom() + 1 + bar->y() + 5;
    PlaceAxisLabels(std::max(underRow, m_rcFrame.top + 3), m_rcFrame.left);
}

void CHHResults::DrawTraces(CDC& dc)
{
    // Drawn first, so that the traces lie over the dashed lines.
    DrawZeroLines(dc);
    CScopeView::DrawTraces(dc);
}

void CHHResults::DrawZeroLines(CDC& dc)
{
    if (!m_pHHData)
        return;
    const CHHData& d = *m_pHHData;
    // The scope's three zero-line flags belong to the current, voltage and stimulus axes.
    const ZeroLine lines[] = {
        {0, d.m_nDisplayFlags[1]}, {2, d.m_nDisplayFlags[0]}, {1, d.m_nDisplayFlags[2]},
        {7, d.m_bZeroLine7},       {8, d.m_bZeroLine8},
    };
    CScopeView::DrawZeroLines(dc, lines, PS_DASH);
}

void CHHResults::AlignTraceLabels()
{
    if (!m_pHHData)
        return;
    // The labels of the visible traces line up under the topmost of them.
    CAddIn* top = nullptr;
    // The smallest y is the topmost, and of two equal ones the first found leads. Labels at (40,
    // 20), (55, 10) and (30, 35) all end up at x 55 and keep their own y.
    for (int i : m_pHHData->GetVisibleTraces())
        if (i < m_traceLabels.GetSize() && (!top || m_traceLabels.GetAt(i)->y < top->y))
            top = m_traceLabels.GetAt(i);
    if (!top)
        return;
    for (int i : m_pHHData->GetVisibleTraces())
        if (i < m_traceLabels.GetSize())
            m_traceLabels.GetAt(i)->SetPos(top->x, m_traceLabels.GetAt(i)->y);
    update();
}

// ---- Measurements and exports ----

QStringList CHHResults::GetMeasureHeadings()
{
    QStringList headings{QStringLiteral("Sweep"), QStringLiteral("Time (ms)")};
    if (m_pHHData)
        for (int i : m_pHHData->GetVisibleTraces())
            headings << CHHData::TraceHeading(i);
    return headings;
}

void CHHResults::OnTraceSetup()
{
    if (!m_pHHData)
        return;
    CHHData& d = *m_pHHData;
    CTraceSetupHH dlg(&d, this, this);
    dlg.m_bEditEnabled = RunState == RUN_NONE ? 1 : 0;
    dlg.ReadFrom(d);
    if (dlg.DoModal() != IDOK)
        return;
    // Compared before WriteTo copies the dialog's choices into the data; afterwards the two would
    // agree and no relayout would follow.
    bool axesChanged = false;
    for (int a = 0; a < CHHData::kHHAxes; ++a)
        axesChanged |= d.m_axes[a].m_bVisible != dlg.m_bAxisShown[a] || d.m_axes[a].m_nAxisFlag != dlg.m_nAxisSize[a];
    dlg.WriteTo(d);
    if (axesChanged)
        RelayoutAxes();
    // The measure window's headings are built from the visible traces, which the dialog may have
    // changed.
    if (CMeasureWindow* measure = MeasureWindow())
        measure->Refresh();
    // The phase plot's variables follow the visible traces.
    if (m_pPhasePlot)
        m_pPhasePlot->Restart();
    update();
}

void CHHResults::contextMenuEvent(QContextMenuEvent* event)
{
    OnContextMenu(CPoint::From(event->pos()), event->globalPos());
}

void CHHResults::OnContextMenu(CPoint client, const QPoint& global)
{
    QMenu menu(this);
    if (BuildContextMenu(menu, client))
        menu.exec(global);
}

bool CHHResults::BuildContextMenu(QMenu& menu, CPoint client)
{
    if (!m_rcFrame.PtInRect(client))
        return false;
    m_ptClick = client;
    AddCopyMenuItems(&menu, false);
    const bool cursors = AddCursorMenuItems(&menu, true);
    const bool annotations = AddAnnotationMenuItems(&menu, cursors);
    // The image items are set apart only when the annotation items are missing.
    const bool images = AddImageMenuItems(&menu, cursors && !annotations);
    return cursors || annotations || images;
}

// ---- Phase plot ----

void CHHResults::OnPhasePlot()
{
    if (m_pPhasePlot) {
        ClosePhasePlot();
        return;
    }
    m_pPhasePlot = std::make_unique<CPhasePlot>(this);
    m_pPhasePlot->show();
    // A stopped run has stored samples that can be plotted at once.
    if (RunState == RUN_STOPPED)
        UpdatePhasePlot();
}

PlotVariables CHHResults::GetPlotVariables()
{
    PlotVariables variables;
    if (!m_pHHData)
        return variables;
    const std::vector<int> visible = m_pHHData->GetVisibleTraces();
    // A visible voltage gives two entries, with its derivative ahead of the plain traces: voltage
    // and stimulus visible, in that order, make derivative, voltage, stimulus.
    if (std::find(visible.begin(), visible.end(), int(HH_VOLT)) != visible.end())
        variables.emplace_back(int(HH_VOLT), CPhasePlot::kDerivativeEntry);
    for (int trace : visible)
        variables.emplace_back(trace, CHHData::TraceHeading(trace));
    return variables;
}

void CHHResults::ClearResults()
{
    CScopeView::ClearResults();
    if (m_pPhasePlot)
        m_pPhasePlot->ClearPlot();
}

void CHHResults::OnRevertScales()
{
    if (!m_pHHData)
        return;
    m_pHHData->ResetAxesToDefaults();
    update();
}

// ---- The gates cartoon ----

void CHHResults::OnGateCartoon()
{
    if (m_pGatesCartoon) {
        CloseGatesCartoon();
        return;
    }
    if (!MayOpenGatesCartoon()) {
        // The click has ticked the box already, so a refusal has to untick it.
        m_pGateCartoon->setChecked(false);
        return;
    }
    auto cartoon = std::make_unique<CGatesCartoon>(this);
    // Each m and n gate starts open or closed at even odds; a closed gate hides the arrow.
    for (std::int32_t& gate : cartoon->m_nMGate)
        if (CrtRand() > 16383) {
            gate = 0;
            cartoon->m_bNaArrow = 0;
        }
    for (std::int32_t& gate : cartoon->m_nNGate)
        if (CrtRand() > 16383) {
            gate = 0;
            cartoon->m_bKArrow = 0;
        }
    cartoon->InitDialog();
    // Handed to the member before ShowToxins, which reaches the cartoon through m_pGatesCartoon
    // and would otherwise do nothing.
    m_pGatesCartoon = std::move(cartoon);
    ShowToxins();
    m_pGatesCartoon->show();
    m_pGateCartoon->setChecked(true);
}

bool CHHResults::MayOpenGatesCartoon()
{
    if (!m_pHHData)
        return false;
    // Nonzero means the drugs may be seen. The cartoon is given the applied toxins, so opening it
    // would give away a hidden drug state.
    if (!m_pHHData->m_bPuzzle[HZ_DRUGS]) {
        AfxMessageBox(QStringLiteral("The drug status is hidden and consequently the gate model cannot be shown."),
                      MB_OK | MB_ICONSTOP);
        return false;
    }
    // The gates are drawn from this view's StepRun, which a sweep run whole does not go through.
    if (!m_pHHData->m_bProgressive) {
        if (AfxMessageBox(QStringLiteral("The gate model is only available if Progressive Update is selected. "
                                         "Select now?"),
                          MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return false;
        m_pHHData->m_bProgressive = 1;
    }
    return true;
}

void CHHResults::CloseGatesCartoon()
{
    // Deleted at once, which suits a close that the view itself asks for; a cartoon that closes
    // itself goes through ForgetGatesCartoon.
    m_pGatesCartoon.reset();
    m_pGateCartoon->setChecked(false);
}

void CHHResults::ForgetGatesCartoon(CGatesCartoon* cartoon)
{
    // A pointer the view does not hold is ignored, so that the current cartoon is not let go by
    // mistake.
    if (cartoon != m_pGatesCartoon.get())
        return;
    // Its own Close button or key is still being handled: it must outlive that.
    m_pGatesCartoon.release()->deleteLater();
    m_pGateCartoon->setChecked(false);
}

void CHHResults::ShowToxins()
{
    if (m_pGatesCartoon && m_pHHData)
        m_pGatesCartoon->SetToxins(m_pHHData->m_bTTX, m_pHHData->m_bTEA, m_pHHData->m_bScorpToxin);
}

void CHHResults::DrawGates()
{
    if (!m_pGatesCartoon)
        return;
    const CHHData& d = *m_pHHData;
    // The gates exist only while a sweep runs.
    if (d.m_kGates.size() < CHHData::kGatesPerChannel || d.m_naGates.size() < CHHData::kGatesPerChannel)
        return;
    // The draw calls get a bare pointer without a length, so the size test above has to guarantee
    // one channel's worth of gates.
    m_pGatesCartoon->DrawKChannel(d.m_kGates.data());
    m_pGatesCartoon->DrawNaChannel(d.m_naGates.data());
}
