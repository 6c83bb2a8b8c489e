// The Wilson-Cowan results view's tools beside the run: settling time, the phase plot fed
// live, the timing analysis, one scale for like axes, and the "Copy" button's menu.
#include "models/wilcow/WilCowResults.h"

#include "controls/Clipboard.h"
#include "controls/IDLists.h"
#include "controls/OneValueDlgs.h"
#include "graphs/InstantFreq.h"
#include "graphs/PhasePlot.h"
#include "modelbase/AppState.h"
#include "models/wilcow/WilCowData.h"
#include "models/wilcow/WilCowTraceSetup.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "views/MeasureWindow.h"
#include "views/ModelMenus.h"

#include "platform/Ui.h"
#include <QAbstractButton>
#include <QCheckBox>

#include <algorithm>
#include <utility>

namespace {

// The identifiers here are the ones AddToolCommands ties to their actions; an entry needs both to
// work.
const std::pair<UINT, const char*> kCopyItems[] = {
    {CWilCowResults::ID_COPY_DISPLAY_TEXT, "Copy text"},
    {CWilCowResults::ID_SAVE_DISPLAY_IMAGE, "Save image"},
    {CWilCowResults::ID_SAVE_DISPLAY_TEXT, "Save text"},
};

MenuItem WcResultsItem(UINT id, const char* text)
{
    return MenuItem{id, QString::fromUtf8(text), {}, {}};
}

constexpr int kWilCowResultsModel = 6;
using WR = CWilCowResults;
// The initialiser does the work: the popup is registered during static initialisation, before any
// view is made. The constant only gives that call a place to stand and is not read, hence
// maybe_unused.
[[maybe_unused]] const bool kWcResultsPopups = RegisterModelPopups(
    kWilCowResultsModel,
    {MenuItem{0,
              QStringLiteral("Options"),
              {WcResultsItem(WR::ID_PHASE_PLOT, "Phase plot"), WcResultsItem(WR::ID_TIMING, "Timing"),
               WcResultsItem(WR::ID_SETTLING_TIME, "Settling time"), WcResultsItem(WR::ID_SAME_SCALE, "Same scale"),
               WR::ProgressiveDisplayItem()},
              {}}});
} // namespace

// Called from the constructor, before there is any data, so the handlers look at m_pWCData when
// they run and not when they are added.
void CWilCowResults::AddToolCommands()
{
    AddCommand(ID_COPY_DISPLAY_TEXT, [this] { CopyTracesAsText(); });
    AddCommand(ID_SAVE_DISPLAY_IMAGE, [this] { SaveResultsImage(); });
    AddCommand(ID_SAVE_DISPLAY_TEXT, [this] { SaveTracesAsText(); });
    AddCommand(
        ID_SETTLING_TIME, [this] { OnSettlingTime(); },
        [this](CCmdUI* ui) { ui->SetCheck(m_pWCData && m_pWCData->m_dSettleTime > 0); });
    AddCommand(
        ID_PHASE_PLOT, [this] { OnPhasePlot(); },
        [this](CCmdUI* ui) {
            // The plot can be opened or closed only between runs, so the menu cannot change it in
            // the middle of a sweep.
            ui->Enable(RunState == RUN_NONE || RunState == RUN_STOPPED);
            ui->SetCheck(m_pPhasePlot ? 1 : 0);
        });
    AddCommand(
        ID_TIMING, [this] { OnTiming(); },
        [this](CCmdUI* ui) {
            // The analysis needs a stopped run to open, but once open the command stays enabled in
            // other states so that it can be closed again.
            ui->Enable(RunState == RUN_STOPPED || m_pTimingAnalysis);
            ui->SetCheck(m_pTimingAnalysis ? 1 : 0);
        });
    AddCommand(ID_SAME_SCALE, [this] { OnSameScale(); });
    // The Traces button belongs to the base view, which must have created it by now, as the cast
    // result is used without a test.
    connect(static_cast<QAbstractButton*>(GetDlgItem(this, IDC_TRACES)), &QAbstractButton::clicked, this,
            [this] { OnTraces(); });
}

void CWilCowResults::MakeCopyMenu()
{
    SetCopyMenuItems(kCopyItems);
}

void CWilCowResults::OnSettlingTime()
{
    if (m_pWCData)
        CSettlingTime::Edit(this, m_pWCData->m_dSettleTime);
}

void CWilCowResults::OnPhasePlot()
{
    CPhasePlot::Toggle(this);
    // The box is set from the plot's actual state, because the menu command arrives here too
    // without having changed the box, and a toggle may leave no plot open.
    m_pPhasePlane->setChecked(m_pPhasePlot != nullptr);
}

void CWilCowResults::ClosePhasePlot()
{
    // An override so that however the plot is closed through this method, the box on the bar is
    // unticked with it.
    CScrollingScopeView::ClosePhasePlot();
    m_pPhasePlane->setChecked(false);
}

void CWilCowResults::OnTiming()
{
    CTimingSources sources;
    // The view passes itself as the timing source. The interface is a private base, so this
    // conversion is possible only inside the class; the analysis then calls back through UnitCount
    // and FindTraceIndex.
    sources.wilCow = this;
    CInstantFreq::Toggle(this, sources);
}

void CWilCowResults::OnSameScale()
{
    if (!m_pWCData)
        return;
    CWilCowData& d = *m_pWCData;
    // One pass finds the axis to copy from and counts the selected ones. If axis 0 is visible but
    // unselected and axes 2 and 5 are selected, the reference starts as 0 and moves to 2, and only
    // axis 5 can then take its scale. Had axis 2 alone been selected, all visible axes of its kind
    // would follow it.
    int reference = -1;
    int selected = 0;
    for (int a = 0; a < CWilCowData::kWCAxes; ++a) {
        const CVertAxis& axis = d.m_axes[a];
        if (!axis.m_bVisible)
            continue;
        if (axis.m_bHighlighted) {
            ++selected;
            // The first selected axis displaces an unselected reference, but a later selected one
            // does not displace it.
            if (reference < 0 || !d.m_axes[reference].m_bHighlighted)
                reference = a;
        } else if (reference < 0) {
            reference = a;
        }
    }
    if (reference < 0)
        return;
    const auto kind = [&d](int a) { return d.m_traceLists[WC_E][a].showInput; };
    const CVertAxis& from = d.m_axes[reference];
    for (int a = 0; a < CWilCowData::kWCAxes; ++a) {
        CVertAxis& axis = d.m_axes[a];
        // Activity and drive axes keep separate scales, so an axis of the other kind is passed
        // over even when it is selected.
        if (a == reference || !axis.m_bVisible || kind(a) != kind(reference) || (selected >= 2 && !axis.m_bHighlighted))
            continue;
        axis.m_dTop = from.m_dTop;
        axis.m_dBottom = from.m_dBottom;
        // The scaling factor depends on both limits, so it is recalculated after they are set and
        // before the edits are refreshed.
        axis.RecalcPixelsPerUnit();
        axis.UpdateEdits();
    }
    update();
}

// ---- Trace setup ----

namespace {

QString IDText(const std::vector<std::int32_t>& units)
{
    // Stored indices count from 0 and shown IDs from 1, so units 0 and 2 become "1 3 " with a
    // trailing space.
    QString text;
    for (std::int32_t u : units)
        text += QString::asprintf("%d ", u + 1);
    return text;
}

// The units of an ID list; false when a unit was out of range or the text held anything
// else (the units that could be read are kept).
bool ReadUnits(const QString& text, int units, std::vector<std::int32_t>& out)
{
    std::vector<int> ids;
    // The first parse decides whether the text is acceptable. Only if it fails is the text parsed
    // again with a different last argument, to collect the IDs that can still be used.
    const bool ok = ParseNumberList(ids, 1, text, units, true, false, false, true) != 0;
    if (!ok)
        ParseNumberList(ids, 1, text, units, true, false, false, false);
    out.clear();
    // The range is tested again before converting to an index: with 4 units, IDs 2 and 9 would
    // leave just index 1. This keeps out-of-range indices away from the trace lists.
    for (int id : ids)
        if (id >= 1 && id <= units)
            out.push_back(id - 1);
    return ok;
}

} // namespace

void CWilCowResults::OnTraces()
{
    if (!m_pWCData)
        return;
    CWilCowData& d = *m_pWCData;
    if (!d.m_bAllowEditTraces) {
        AfxMessageBox(QStringLiteral("Trace editing/viewing is disabled as a Puzzle."), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CWilCowTraceSetup dlg(this, this);
    for (int a = 0; a < CWilCowData::kWCAxes; ++a) {
        CWilCowTraceSetup::Row& r = dlg.m_rows[a];
        r.show = d.m_axes[a].m_bVisible ? 1 : 0;
        // The dialog is offered sizes from 1 to 9 only, so a stored size outside that range is
        // brought to the nearest end.
        r.size = std::clamp(int(d.m_axes[a].m_nAxisFlag), 1, 9);
        r.label = d.m_axes[a].m_strCaption;
        const WilCowTraceList& e = d.m_traceLists[WC_E][a];
        const WilCowTraceList& i = d.m_traceLists[WC_I][a];
        (e.showInput ? r.eStimulus : r.eActivity) = IDText(e.units);
        (i.showInput ? r.iStimulus : r.iActivity) = IDText(i.units);
    }
    // With results on screen the dialog is for viewing only. The state is tested again after it
    // closes, so OK changes nothing unless there is still no run.
    dlg.m_bEditable = RunState == RUN_NONE ? 1 : 0;
    if (dlg.DoModal() != IDOK || RunState != RUN_NONE)
        return;
    bool ok = true;
    for (int a = 0; a < CWilCowData::kWCAxes; ++a) {
        const CWilCowTraceSetup::Row& r = dlg.m_rows[a];
        d.m_axes[a].m_bVisible = r.show;
        d.m_axes[a].m_nAxisFlag = r.size;
        d.m_axes[a].m_strCaption = r.label;
        WilCowTraceList& e = d.m_traceLists[WC_E][a];
        WilCowTraceList& i = d.m_traceLists[WC_I][a];
        // Activity wins if both fields are filled: the list shows input only when the activity
        // text is blank and the stimulus text is not. With both blank it is an empty activity
        // list.
        e.showInput = r.eActivity.trimmed().isEmpty() && !r.eStimulus.trimmed().isEmpty() ? 1 : 0;
        i.showInput = r.iActivity.trimmed().isEmpty() && !r.iStimulus.trimmed().isEmpty() ? 1 : 0;
        // Combined with &= and not &&, so both lists are read and stored even after an earlier one
        // has failed. The user is then told once, after all the axes are done.
        ok &= ReadUnits(e.showInput ? r.eStimulus : r.eActivity, d.UnitCount(), e.units);
        ok &= ReadUnits(i.showInput ? r.iStimulus : r.iActivity, d.UnitCount(), i.units);
    }
    if (!ok)
        AfxMessageBox(FormatC("A unit was outside the allowed range and has been ignored, or there was unrecognized "
                              "content.\nEnter unit IDs as space-separated digits in the range 1 - %d.",
                              d.UnitCount()),
                      MB_OK | MB_ICONEXCLAMATION);
    RelayoutAxes();
    // The traces are rebuilt from the new lists before the measure window and the phase plot are
    // refreshed, since both work from the traces.
    d.SetupTraces(true);
    if (CMeasureWindow* measure = MeasureWindow())
        measure->Refresh();
    if (m_pPhasePlot)
        m_pPhasePlot->Restart();
    update();
}

// ---- The live phase plot ----

void CWilCowResults::OnRunStarted(bool resumed)
{
    CScrollingScopeView::OnRunStarted(resumed);
    // A resumed run keeps the buffer and the plot's sweep that are already in use.
    if (resumed || !m_pWCData)
        return;
    // The buffer gets one slot per trace source and is filled with the values before the first
    // step, so the plot's sweep begins at the starting state.
    m_values.assign(m_pWCData->TraceSources().size(), 0.0);
    const auto& sources = m_pWCData->TraceSources();
    for (size_t i = 0; i < sources.size(); ++i)
        m_values[i] = *sources[i].value;
    BeginPhasePlotSweep(m_values.data());
}

void CWilCowResults::FeedValues()
{
    // Called after every progressive step, so it returns at once when no plot is following the
    // run.
    if (!m_bPhasePlotLive)
        return;
    const auto& sources = m_pWCData->TraceSources();
    // Bounded by both sizes because the buffer was sized when the run started, and the source list
    // might since have changed length.
    for (size_t i = 0; i < sources.size() && i < m_values.size(); ++i)
        m_values[i] = *sources[i].value;
    FeedPhasePlot(m_values.data());
}

// ---- Timing source ----

int CWilCowResults::UnitCount() const
{
    return m_pWCData ? m_pWCData->UnitCount() : 0;
}

int CWilCowResults::FindTraceIndex(int unit, bool excitatory) const
{
    // The caller's excitatory or inhibitory choice is turned into the part flag that the data
    // searches by. Without data the answer is -1.
    return m_pWCData ? m_pWCData->FindTraceIndex(unit, FlagOfPart(excitatory ? WC_E : WC_I)) : -1;
}
