// The pieces of the scope's right-click menu, deleting a sweep, and the hand-offs to
// the phase plot and the timing analysis.
#include "scope/ScopeView.h"

#include "modelbase/AppState.h"
#include "platform/Menu.h"
#include "scope/ScopeData.h"

#include <QContextMenuEvent>
#include <QMenu>

// The item is built on the ordinary command for ID_PROGRESSIVE; just the prompt is added here,
// because the menu text alone does not say what happens when the setting is off.
MenuItem CScopeView::ProgressiveDisplayItem()
{
    MenuItem item = MenuCommand(ID_PROGRESSIVE, "Progressive display");
    item.prompt = QStringLiteral("Update Results as simulation progresses (else delay update until complete)");
    return item;
}

// The action carries nothing but its id: a pick sends that id to OnCmdMsg, so what it does is
// decided there and not in the menu code.
void CScopeView::AppendMenuCommand(QMenu* menu, UINT id, const char* text)
{
    QAction* action = menu->addAction(QString::fromLatin1(text));
    SetCommandId(action, id);
    connect(action, &QAction::triggered, this, [this, id] { OnCmdMsg(id, nullptr); });
}

// Returns whether anything was added, which the caller uses to decide on a separator before the
// next group. The test uses m_ptClick, so the click point must be stored before this runs.
bool CScopeView::AddCopyMenuItems(QMenu* menu, bool separator)
{
    if (!m_rcFrame.PtInRect(m_ptClick))
        return false;
    if (separator)
        menu->addSeparator();
    AppendMenuCommand(menu, ID_COPY_MOUSE_VALUES, "Copy values at mouse position");
    // This is the same condition that enables the two commands in AddExportCommands, so the menu
    // does not offer an export that would be disabled.
    if (RunState == RUN_STOPPED) {
        AppendMenuCommand(menu, ID_COPY_RESULTS_IMAGE, "Copy Results as image");
        AppendMenuCommand(menu, ID_COPY_RESULTS_TEXT, "Copy Results as text");
    }
    return true;
}

// The result says whether the menu grew, found by comparing its action count before and after
// instead of noting each branch. The separator counts as growth too.
bool CScopeView::AddCursorMenuItems(QMenu* menu, bool separator)
{
    const int before = int(menu->actions().size());
    if (separator)
        menu->addSeparator();
    if (!m_pScopeData)
        return int(menu->actions().size()) > before;
    LendDisplayToAddIns();
    const CAddInList& vert = m_pScopeData->m_vertDatumLines;
    const CAddInList& horz = m_pScopeData->m_horzDatumLines;
    const bool inside = m_rcFrame.PtInRect(m_ptClick);
    // The click is in client coordinates while the cursors are kept in scrolled ones, so each hit
    // test needs the scroll position as well.
    const CPoint scroll = GetScrollPosition();
    if (inside)
        AppendMenuCommand(menu, ID_VERT_CURSOR_ADD_PT, "Add vert cursor");
    // Deleting depends on a cursor lying under the click and not on the click being inside the
    // frame, unlike adding.
    if (ItemAt(vert, m_ptClick, scroll))
        AppendMenuCommand(menu, ID_VERT_CURSOR_DEL_PT, "Del vert cursor");
    if (!vert.IsEmpty())
        AppendMenuCommand(menu, ID_VERT_CURSOR_DELETE_ALL, "Del all vert cursors");
    if (inside)
        AppendMenuCommand(menu, ID_HORZ_CURSOR_ADD_PT, "Add horz cursor");
    if (ItemAt(horz, m_ptClick, scroll))
        AppendMenuCommand(menu, ID_HORZ_CURSOR_DEL_PT, "Del horz cursor");
    if (!horz.IsEmpty())
        AppendMenuCommand(menu, ID_HORZ_CURSOR_DELETE_ALL, "Del all horz cursors");
    // Coupling in either direction is enough to offer Uncouple. Couple needs two cursors of the
    // same kind: one vertical and one horizontal do not qualify.
    if (m_bVertCoupled || m_bHorzCoupled)
        AppendMenuCommand(menu, ID_UNCOUPLE_CURSORS, "Uncouple cursors");
    else if (vert.GetSize() >= 2 || horz.GetSize() >= 2)
        AppendMenuCommand(menu, ID_COUPLE_CURSORS, "Couple cursors");
    return int(menu->actions().size()) > before;
}

// A lock on annotations, or a missing list, drops the whole group, and this is settled before the
// separator so that none is left behind. Adding has no frame test, so it is offered wherever the
// click fell.
bool CScopeView::AddAnnotationMenuItems(QMenu* menu, bool separator)
{
    CAxonettaData* data = GetData();
    CAddInList* list = AnnotationList();
    if (!data || !list || data->m_bLockAnnotations)
        return false;
    if (separator)
        menu->addSeparator();
    AppendMenuCommand(menu, ID_ADD_ANNOTATION, "Add annotation");
    if (ItemAt(*list, m_ptClick, GetScrollPosition())) {
        AppendMenuCommand(menu, ID_EDIT_ANNOTATION, "Edit annotation");
        AppendMenuCommand(menu, ID_DEL_ANNOTATION, "Del annotation");
    }
    if (!list->IsEmpty())
        AppendMenuCommand(menu, ID_ANNOTATION_DELETE_ALL, "Del all annotation");
    return true;
}

// Follows the annotation group's pattern with its own lock. ID_SAVE_IMAGE here concerns the placed
// image under the click, not the picture of the results that ID_SAVE_RESULTS_IMAGE saves.
bool CScopeView::AddImageMenuItems(QMenu* menu, bool separator)
{
    CAxonettaData* data = GetData();
    CAddInList* list = ImageList();
    if (!data || !list || data->m_bLockImages)
        return false;
    if (separator)
        menu->addSeparator();
    AppendMenuCommand(menu, ID_ADD_IMAGE, "Add image");
    if (ItemAt(*list, m_ptClick, GetScrollPosition())) {
        AppendMenuCommand(menu, ID_SAVE_IMAGE, "Save image");
        AppendMenuCommand(menu, ID_DEL_IMAGE, "Del image");
    }
    if (!list->IsEmpty())
        AppendMenuCommand(menu, ID_IMAGE_DELETE_ALL, "Del all image");
    return true;
}

void CScopeView::contextMenuEvent(QContextMenuEvent* event)
{
    // Stored first because the group builders below read the click point from the member and take
    // no point as argument.
    m_ptClick = CPoint::From(event->pos());
    QMenu menu(this);
    bool any = AddCopyMenuItems(&menu, false);
    // The call stands left of the || so that it runs even when an earlier group has already set
    // the flag; the other way round, short-circuiting would skip the group.
    any = AddCursorMenuItems(&menu, any) || any;
    any = AddAnnotationMenuItems(&menu, any) || any;
    AddImageMenuItems(&menu, any);
    // exec returns once the menu has closed, so the menu can live on the stack.
    if (!menu.isEmpty())
        menu.exec(event->globalPos());
}

// ---- Sweeps ----

void CScopeView::OnDeleteSweep()
{
    // A negative index means that no single sweep is selected. That, or an index past the
    // completed sweeps, leaves everything as it is.
    const int h = SelectedSweep();
    if (!m_pScopeData || h < 0 || h >= m_nCompletedSweeps)
        return;
    CScopeData& d = *m_pScopeData;
    // The display mode decides which store gives up the sweep: in mode 2 m_auxTrace alone is
    // touched, and the recorded traces keep theirs.
    if (d.m_nDisplayMode == 2) {
        d.m_auxTrace.DeleteSweep(h);
    } else if (d.m_nDisplayMode == 1) {
        if (size_t(h) < d.m_sampleTimes.size())
            d.m_sampleTimes.erase(d.m_sampleTimes.begin() + h);
    } else {
        for (const auto& trace : d.m_traces)
            trace->DeleteSweep(h);
        // Samples taken at irregular times keep one list of times per sweep.
        if (size_t(h) < d.m_sampleTimes.size())
            d.m_sampleTimes.erase(d.m_sampleTimes.begin() + h);
    }
    // The count drops before the selection moves, so the controls are refreshed against the new
    // number of sweeps. Deleting sweep 3 selects sweep 2; deleting sweep 0 gives -1, which is no
    // selection.
    --m_nCompletedSweeps;
    SelectSweep(h - 1);
    UpdateSweepControls();
    WriteControls();
    InvalidateRect(this, FrameGrownBy(1));
    // Runs last, when the sweep is gone and the selection has settled, so the analysis does not
    // work on the deleted sweep.
    if (m_pTimingAnalysis)
        m_pTimingAnalysis->Analyse();
}

// ---- Phase plot and timing analysis ----

PlotVariables CScopeView::GetPlotVariables()
{
    return {{0, QString()}};
}

// Replays one recorded sweep into the phase plot: the selected one, or the last completed one when
// none is selected. With no completed sweep the index is -1, the sample count is 0, and just the
// variable lists are rebuilt.
void CScopeView::UpdatePhasePlot()
{
    if (!m_pPhasePlot || !m_pScopeData)
        return;
    CPhasePlotWindow& plot = *m_pPhasePlot;
    const CScopeData& d = *m_pScopeData;
    const int sweep = SelectedSweep() >= 0 ? SelectedSweep() : m_nCompletedSweeps - 1;
    // A choice goes through two lookups, first into m_variableTraces and then into the traces. An
    // index out of range at either step gives null, which is plotted as 0.
    auto traceOf = [&](int choice) -> const CDatTrace* {
        if (choice < 0 || size_t(choice) >= plot.m_variableTraces.size())
            return nullptr;
        const int t = plot.m_variableTraces[size_t(choice)];
        return t >= 0 && t < int(d.m_traces.size()) ? d.Trace(t) : nullptr;
    };
    const CDatTrace* a = traceOf(plot.m_nSecondChoice);
    const CDatTrace* b = traceOf(plot.m_nFirstChoice);
    auto sample = [sweep](const CDatTrace* trace, int k) {
        if (!trace || sweep >= trace->GetSweepCount() || size_t(k) >= trace->GetSweep(sweep).size())
            return 0.0;
        return double(trace->GetSweep(sweep)[size_t(k)]);
    };
    // The first trace sets the number of points. If it has 100 samples and a chosen trace has 80,
    // the last 20 points take 0 for that trace.
    const int n = sweep >= 0 && !d.m_traces.empty() && sweep < d.Trace(0)->GetSweepCount()
                      ? int(d.Trace(0)->GetSweep(sweep).size())
                      : 0;
    if (n > 0) {
        // The first sample starts the sweep; fed again it would make a false point.
        plot.StartSweep(sample(a, 0), sample(b, 0), d.m_dStep);
        for (int k = 1; k < n; ++k)
            plot.AddPoint(sample(a, k), sample(b, k));
    }
    plot.RebuildVariables();
}

void CScopeView::SetCopyMenuItems(std::span<const std::pair<UINT, const char*>> items)
{
    QMenu* menu = CopyMenu();
    if (!menu)
        return;
    // Clearing also deletes the actions the menu owns, along with their connections, so repeated
    // calls do not pile up handlers.
    menu->clear();
    for (const auto& [id, text] : items) {
        QAction* action = menu->addAction(QString::fromUtf8(text));
        SetCommandId(action, id);
        connect(action, &QAction::triggered, this, [this, id = id] { OnCmdMsg(id, nullptr); });
    }
}

void CScopeView::ClosePhasePlot()
{
    // The flag falls before the window goes, so FeedPhasePlot stops at its first test.
    m_bPhasePlotLive = false;
    m_pPhasePlot.reset();
}

namespace {

// The present value of a phase plot choice; 0 for a choice without a trace.
double PhaseChoiceValue(const CPhasePlotWindow& plot, int choice, const double* values, int traceCount)
{
    if (choice < 0 || size_t(choice) >= plot.m_variableTraces.size())
        return 0.0;
    const int t = plot.m_variableTraces[size_t(choice)];
    return t >= 0 && t < traceCount ? values[t] : 0.0;
}

} // namespace

// Decides once per sweep whether the plot follows the run: it must be open and no recorded sweep
// may be selected, since a selected one is what UpdatePhasePlot shows. The values array must hold
// one entry for each trace, in trace order.
void CScopeView::BeginPhasePlotSweep(const double* values)
{
    m_bPhasePlotLive = m_pPhasePlot && m_pScopeData && SelectedSweep() < 0;
    if (!m_bPhasePlotLive)
        return;
    const int n = int(m_pScopeData->m_traces.size());
    const CPhasePlotWindow& p = *m_pPhasePlot;
    // The second choice is passed before the first, as in UpdatePhasePlot; swapping them in one
    // place would turn the live plot against the replayed one.
    m_pPhasePlot->StartSweep(PhaseChoiceValue(p, p.m_nSecondChoice, values, n),
                             PhaseChoiceValue(p, p.m_nFirstChoice, values, n), m_pScopeData->m_dStep);
}

void CScopeView::FeedPhasePlot(const double* values)
{
    if (!m_bPhasePlotLive || !m_pPhasePlot || !m_pScopeData)
        return;
    const int n = int(m_pScopeData->m_traces.size());
    const CPhasePlotWindow& p = *m_pPhasePlot;
    m_pPhasePlot->AddPoint(PhaseChoiceValue(p, p.m_nSecondChoice, values, n),
                           PhaseChoiceValue(p, p.m_nFirstChoice, values, n));
}

void CScopeView::CloseInstantFreq()
{
    // The area must be invalidated before RemoveAll, while the lines can still give their bounding
    // rectangle. That rectangle is in scrolled coordinates: a top at 100 with a scroll of 30 is
    // repainted from client row 70.
    if (!m_thresholdLines.IsEmpty()) {
        CRect r = m_thresholdLines.GetBoundingRect();
        const CPoint scroll = GetScrollPosition();
        r.OffsetRect(-scroll.x, -scroll.y);
        InvalidateRect(this, r);
    }
    m_thresholdLines.RemoveAll();
    m_pTimingAnalysis.reset();
}
