/*
 * Shows the Advanced HH model's traces on its axes and serves the commands for measuring, copying
 * and saving them. OnInitialUpdate ties the view to the model data, creates the run object and the
 * axes, and then goes through OnUpdate, where hints from the document lead to Rebuild. Results
 * come in two kinds: with a fixed step, or with a stored time for each sample. IsAdaptiveResult
 * tells them apart, and drawing, text export and the Vantrell commands branch on it.
 */
#include "models/advhh/AdvHHResults.h"

#include "controls/Clipboard.h"
#include "controls/NumericEditWithSpin.h"
#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "models/advhh/AdvHHData.h"
#include "models/advhh/AdvHHRun.h"
#include "models/advhh/AdvHHTraces.h"
#include "platform/AppServices.h"
#include "platform/CFormat.h"
#include "platform/Controls.h"
#include "platform/Ui.h"
#include "scope/AxisDescriptor.h"
#include "tooltip/RichToolTip.h"
#include "views/FlagsDialog.h"
#include "views/MeasureWindow.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <cmath>
#include <utility>

IMPLEMENT_VIEW(CAdvHHResults)

namespace {

// One caption for each axis, in the order of the model's m_axes: CreateAxes pairs them by index.
const char* const kAxisCaption[CAdvHHData::kAxes] = {
    "Vm (mV)", "Stim (nA)", "I (nA)", "G (µS)", "Gates", "[Ca]i (nM)", "[Na]i (mM)",
};

const std::pair<UINT, const char*> kCopyTextItems[] = {
    {CAdvHHResults::ID_COPY_DISPLAY_TEXT, "Copy text"},
    {CAdvHHResults::ID_SAVE_DISPLAY_IMAGE, "Save image"},
    {CAdvHHResults::ID_SAVE_DISPLAY_TEXT, "Save text"},
};

} // namespace

CAdvHHResults::CAdvHHResults(QWidget* parent) : CScrollingScopeView(parent)
{
    CreateOwnControls();
    AddRunCommands();
    AddCommand(ID_REVERT_SCALES, [this] { OnRevertScales(); });
    AddCommand(ID_COPY_DISPLAY_TEXT, [this] { CopyTextToClipboard(this, GetCopyText()); });
    AddCommand(ID_SAVE_DISPLAY_IMAGE, [this] { SaveResultsImage(); });
    AddCommand(ID_SAVE_DISPLAY_TEXT, [this] { SaveTracesAsText(); });
    // Results at irregular times have no fixed step for the Vantrell format, and their
    // text has one time column of its own.
    const auto stopped = [](CCmdUI* ui) { ui->Enable(RunState == RUN_STOPPED); };
    // RefuseVantrell comes first in the ||, so a refusal returns true and the export after it is
    // not run.
    AddCommand(
        ID_SAVE_VANTRELL, [this] { (void)(RefuseVantrell() || SaveAsVantrellFile()); }, stopped);
    AddCommand(
        ID_COPY_VANTRELL, [this] { (void)(RefuseVantrell() || ExportVantrell()); }, stopped);
    AddCommand(
        ID_COPY_RESULTS_TEXT, [this] { CopyTextToClipboard(this, GetCopyText()); }, stopped);
}

// Returns true when the export must not go ahead, after telling the user why. A fixed-step result
// gives false without a message.
bool CAdvHHResults::RefuseVantrell()
{
    if (!IsAdaptiveResult())
        return false;
    AfxMessageBox(QStringLiteral("Only results acquired with a fixed integration step size can be saved in Vantrell "
                                 "format. Change Speed options and re-run."),
                  MB_OK | MB_ICONEXCLAMATION);
    return true;
}

CAdvHHResults::~CAdvHHResults() = default;

void CAdvHHResults::CreateOwnControls()
{
    // Finds the button bar through the Start button. This relies on the bar having a box layout
    // whose first item is the run row's own box layout.
    QWidget* bar = GetDlgItem(this, IDC_START)->parentWidget();
    auto* rows = qobject_cast<QBoxLayout*>(bar->layout());
    auto* runRow = qobject_cast<QBoxLayout*>(rows->itemAt(0)->layout());
    m_pAutoClear = NewControl<QCheckBox>(bar, IDC_AUTO_CLEAR, QStringLiteral("Auto clear"));
    // Before the row's closing stretch: the sweep row has no room left in the narrow pane.
    runRow->insertWidget(runRow->count() - 1, m_pAutoClear);
    CreateRunControls(bar);
    FitScopeAreaUnderBar();
    connect(static_cast<QAbstractButton*>(GetDlgItem(this, IDC_TRACES)), &QAbstractButton::clicked, this,
            [this] { OnTraces(); });
    // The clicked signal comes from the user's clicks and not from setChecked, so showing the
    // model's flag in OnUpdate does not write it back.
    connect(m_pAutoClear, &QCheckBox::clicked, this, [this](bool on) {
        if (m_pScopeData)
            m_pScopeData->m_bAutoClear = on ? 1 : 0;
    });
}

void CAdvHHResults::OnInitialUpdate()
{
    // Stays null when the document's data is of another type. The other methods test for this and
    // then do nothing or return empty results.
    m_pAdvData = dynamic_cast<CAdvHHData*>(GetData());
    m_pRun = m_pAdvData ? std::make_unique<CAdvHHRun>(*m_pAdvData) : nullptr;
    CScrollingScopeView::OnInitialUpdate();
    if (!m_pAdvData)
        return;
    // The picture and the phase plot go with the results a run clears.
    m_pRun->SetClear([this] { ClearResults(); });
    CreateAxes();
    m_pAmp->Bind(&m_pAdvData->m_dStimAmplitude, &m_pAdvData->m_ampProps);
    m_pDur->Bind(&m_pAdvData->m_dStimDuration, &m_pAdvData->m_durProps);
    SetCopyMenuItems(kCopyTextItems);
    RecalcLayout();
    // The first update has to wait until the axes exist, because Rebuild works on them. Data that
    // already holds sweeps is treated as just loaded.
    OnUpdate(m_pAdvData->HasData(int(m_pAdvData->m_traces.size())) ? ADVHH_HINT_LOADED : ADVHH_HINT_GENERAL);
    AddBarToolTips();
    const std::pair<int, const char*> tips[] = {
        {IDC_AMP, "Set the ampitude for manual stimulus (applied during run)"},
        {IDC_DUR, "Set the duration for manual stimulus (applied during run)"},
    };
    for (const auto& [id, tip] : tips)
        if (QWidget* w = GetDlgItem(this, id))
            AddToolTip(w, QString::fromUtf8(tip));
    IAppServices::Get().SetStatusText(2, QString());
}

void CAdvHHResults::CreateAxes()
{
    CAxisDescriptor desc[CAdvHHData::kAxes];
    for (int a = 0; a < CAdvHHData::kAxes; ++a)
        desc[a] = DescriptorOf(m_pAdvData->m_axes[a], QString::fromUtf8(kAxisCaption[a]));
    m_pAdvData->CreateAxes(CAdvHHData::kAxes, this, desc, CRect(0, 0, m_nAxisStripWidth, 100),
                           m_display.ScopeLabelFont);
}

// Brings axes and traces in line with the model after a change of settings, data or trace
// selection. The ranges are applied first, since the pixels per unit and the axis edits are then
// refreshed from them. The caller must have checked m_pAdvData.
void CAdvHHResults::Rebuild(bool rebind)
{
    CAdvHHData& d = *m_pAdvData;
    d.ApplyAxisRanges();
    d.BuildTraces(rebind);
    for (int a = 0; a < CAdvHHData::kAxes; ++a) {
        d.m_axes[a].RecalcPixelsPerUnit();
        d.m_axes[a].UpdateEdits();
    }
    RelayoutAxes();
    UpdateTimeAxisLabels();
}

void CAdvHHResults::OnUpdate(int hint)
{
    if (!m_pAdvData)
        return;
    CAdvHHData& d = *m_pAdvData;
    switch (hint) {
    case ADVHH_HINT_GENERAL:
    case ADVHH_HINT_LOADED:
        ClosePhasePlot();
        // Only a load replaces the recorded data, so the frequency window survives a general
        // update, while the phase plot is closed in both cases.
        if (hint == ADVHH_HINT_LOADED)
            CloseInstantFreq();
        Rebuild(hint == ADVHH_HINT_LOADED);
        // Traces share the same sweeps, so the first one gives the count; without traces it is 0.
        m_nCompletedSweeps = d.m_traces.empty() ? 0 : d.Trace(0)->GetSweepCount();
        // Loaded sweeps put the view in the stopped state, which enables the Vantrell and results
        // text commands. This has to come before the run buttons are reset.
        if (hint == ADVHH_HINT_LOADED && m_nCompletedSweeps > 0)
            RunState = RUN_STOPPED;
        m_pAutoClear->setChecked(d.m_bAutoClear != 0);
        ResetRunButtons();
        WriteControls();
        WriteRunControls();
        UpdateSweepControls();
        update();
        return;
    case ADVHH_HINT_CLAMP_MODE:
        ClosePhasePlot();
        CloseInstantFreq();
        Rebuild(false);
        WriteRunControls();
        // The warning is given only while results of a stopped run are on display, since those
        // were recorded under the earlier clamp mode.
        if (RunState == RUN_STOPPED)
            AfxMessageBox(QStringLiteral("You have changed clamp status with data displayed. You are advised either "
                                         "to clear the screen, or to return to original clamp mode (then ignore "
                                         "repeat message)."),
                          MB_OK);
        update();
        return;
    case HINT_VIEW_FLAGS:
        // The configuration shows or hides the Traces button and the manual stimulus.
        CScrollingScopeView::OnUpdate(hint);
        WriteRunControls();
        RecalcLayout();
        update();
        return;
    default:
        CScrollingScopeView::OnUpdate(hint);
        if (hint == HINT_RUN_STATE)
            EnableModeControls();
        return;
    }
}

LRESULT CAdvHHResults::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The scales the user types are kept for the present clamp mode.
    if (message == WM_AXIS_SCALECHANGED && m_pAdvData)
        m_pAdvData->SaveAxisRanges();
    return CScrollingScopeView::OnMessage(message, wParam, lParam);
}

// ---- Drawing ----

bool CAdvHHResults::IsAdaptiveResult() const
{
    return m_pAdvData && !m_pAdvData->m_sampleTimes.empty();
}

void CAdvHHResults::DrawTraces(CDC& dc)
{
    if (!IsAdaptiveResult()) {
        CScopeView::DrawTraces(dc);
        return;
    }
    // Samples at irregular times: each drawn against its own time.
    const CAdvHHData& d = *m_pAdvData;
    // The traces are drawn relative to the frame's top left corner. The former origin is kept and
    // put back, so later drawing on the same device context is not shifted.
    const CPoint origin = dc.SetViewportOrg(m_rcFrame.left, m_rcFrame.top);
    const int selected = SelectedSweep();
    for (const auto& trace : d.m_traces)
        trace->DrawScaled(dc, m_display, d.m_sampleTimes, d.m_dWindowEnd, selected, d.m_dWindowStart);
    dc.SetViewportOrg(origin.x, origin.y);
}

// Also called by the run object through the callback set in OnInitialUpdate, so a run's own
// clearing takes the phase plot along. The plot need not exist.
void CAdvHHResults::ClearResults()
{
    CScrollingScopeView::ClearResults();
    IAppServices::Get().SetStatusText(2, QString());
    if (m_pPhasePlot)
        m_pPhasePlot->ClearPlot();
}

void CAdvHHResults::OnTraces()
{
    if (!m_pAdvData)
        return;
    CAdvHHData& d = *m_pAdvData;
    if (!d.Switch(CAdvHHData::PZ_TRACES)) {
        AfxMessageBox(QStringLiteral("Trace editing/viewing is disabled as a Puzzle."), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The third argument tells the dialog whether no run is in progress or stopped; after OK the
    // same state decides between a full rebuild and a mere change of colours.
    CAdvHHTraces dlg(d, this, RunState == RUN_NONE, this);
    if (dlg.DoModal() != IDOK)
        return;
    if (RunState == RUN_NONE) {
        Rebuild(false);
    } else {
        // Recorded traces keep their selection; only the colours change under them.
        for (size_t i = 0; i < d.m_traceType.size() && i < d.m_traces.size(); ++i)
            if (d.m_traceType[i] >= 0)
                d.m_traces[i]->m_crColour = d.m_crType[d.m_traceType[i]];
    }
    // The open analysis windows take names, colours or choices from the traces, so they are
    // refreshed after the traces have been updated.
    if (CMeasureWindow* measure = MeasureWindow())
        measure->Refresh();
    if (m_pPhasePlot)
        m_pPhasePlot->Restart();
    if (m_pTimingAnalysis)
        m_pTimingAnalysis->ValidateNeuronSelection(false);
    SetDocumentModified();
    update();
}

void CAdvHHResults::OnRevertScales()
{
    if (!m_pAdvData)
        return;
    m_pAdvData->RestoreDefaultAxisRanges();
    update();
}

// ---- Measurements and exports ----

QStringList CAdvHHResults::GetMeasureHeadings()
{
    QStringList headings{QStringLiteral("Sweep"), QStringLiteral("Time (ms)")};
    if (m_pAdvData)
        for (const auto& trace : m_pAdvData->m_traces)
            headings << trace->m_strName;
    return headings;
}

PlotVariables CAdvHHResults::GetPlotVariables()
{
    PlotVariables variables;
    if (!m_pAdvData)
        return variables;
    // The voltage trace gives two entries with the same index, the derivative first. With voltage
    // as trace 0 and one other trace, the result is 0, 0, 1, so a position in this list is not a
    // trace number. The test needs the exact trace name.
    for (int i = 0; i < int(m_pAdvData->m_traces.size()); ++i) {
        const QString& name = m_pAdvData->Trace(i)->m_strName;
        if (name == QStringLiteral("Voltage (mV)"))
            variables.emplace_back(i, QStringLiteral("dV/dt (mV/ms)"));
        variables.emplace_back(i, name);
    }
    return variables;
}

QString CAdvHHResults::GetCopyText()
{
    return IsAdaptiveResult() ? GetAdaptiveTracesAsText() : GetTracesAsText();
}

// Writes a header, then one line per sample with its time and one column per trace. Only called
// when IsAdaptiveResult holds, which also guarantees m_pAdvData.
QString CAdvHHResults::GetAdaptiveTracesAsText() const
{
    const CAdvHHData& d = *m_pAdvData;
    QString text;
    for (const auto& trace : d.m_traces)
        text += trace->m_strName + QLatin1Char('\t');
    text = QStringLiteral("Time (ms)\t") + text + QLatin1Char('\n');
    const int sweeps = int(d.m_sampleTimes.size());
    for (int s = 0; s < sweeps; ++s) {
        // A single sweep needs no heading line; with several, the numbers shown start at 1.
        if (sweeps > 1)
            text += FormatC("Sweep: %d\n", s + 1);
        const std::vector<float>& times = d.m_sampleTimes[size_t(s)];
        for (size_t k = 0; k < times.size(); ++k) {
            // Skipping before the window and stopping after it relies on times that rise within a
            // sweep. For a window of 10 to 20, the times 9.5, 10.2 and 20.1 give one line, for
            // 10.2.
            if (times[k] < d.m_dWindowStart)
                continue;
            if (times[k] > d.m_dWindowEnd)
                break;
            text += FormatC("%f\t", double(times[k]));
            for (const auto& trace : d.m_traces) {
                // The sweep count is tested before the sweep is fetched. A trace without this
                // sample gets 0 in its column, so the columns after it stay aligned.
                const bool held = s < trace->GetSweepCount() && k < trace->GetSweep(s).size();
                text += FormatC("%f\t", held ? double(trace->GetSweep(s)[k]) : 0.0);
            }
            text += QLatin1Char('\n');
        }
    }
    return text;
}
