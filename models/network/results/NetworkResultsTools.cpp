// The network results view's commands beside the run: settling time, the timing window,
// the phase plot fed live, one scale for like axes, the integration step, and the
// commands on the Hebbian memory; with the menu that offers them.
#include "models/network/results/NetworkResults.h"

#include "controls/OneValueDlgs.h"
#include "controls/Output.h"
#include "graphs/InstantFreq.h"
#include "graphs/PhasePlot.h"
#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkDisplayDlgs.h"
#include "platform/Menu.h"
#include "platform/Ui.h"
#include "views/ModelMenus.h"

namespace {

// A plain entry: the two empty lists mean it opens no submenu.
MenuItem NetResultsItem(UINT id, const char* text)
{
    return MenuItem{id, QString::fromUtf8(text), {}, {}};
}

constexpr int kNetworkResultsModel = 3;
// The update hint that repaints the layout.
constexpr int kNetRepaintLayout = 23;
using NR = CNetworkResults;
// Registration happens while the program's static objects are initialised; the constant exists to
// make that call, and its value is not read. The two popups have id 0, since they hold entries and
// are not commands themselves.
[[maybe_unused]] const bool kNetResultsToolPopups = RegisterModelPopups(
    kNetworkResultsModel,
    {MenuItem{0,
              QStringLiteral("Options"),
              {NetResultsItem(NR::ID_PHASE_PLOT, "Phase plot"), NetResultsItem(NR::ID_NET_TIMING, "Timing"),
               NetResultsItem(NR::ID_NET_AVERAGE, "Average"), NetResultsItem(NR::ID_NET_SETTLING_TIME, "Settling time"),
               NetResultsItem(NR::ID_NET_SAME_SCALE, "Same scale"), NetResultsItem(NR::ID_INTEGRATION, "Integration"),
               NR::ProgressiveDisplayItem()},
              {}},
     MenuItem{0,
              QStringLiteral("Memory"),
              {NetResultsItem(NR::ID_NET_RANDOMIZE_HEBB, "Randomize Hebbian"),
               NetResultsItem(NR::ID_NET_RESET_HEBB, "Reset &Hebb memory"),
               NetResultsItem(NR::ID_NET_RETAIN_HEBB, "&Retain Hebb memory"),
               NetResultsItem(NR::ID_NET_LIST_HEBB, "&List Hebb memory"),
               NetResultsItem(NR::ID_NET_FREEZE_MEMORY, "Freeze memory"), Separator(),
               NetResultsItem(NR::ID_NET_SET_CRITICAL_PERIOD, "Set critical period"),
               NetResultsItem(NR::ID_NET_USE_CRITICAL_PERIOD, "Use critical period")},
              {}}});

const QString kNetSameScales =
    QStringLiteral("The 'Same scales' command only works with axes showing a membrane potential or stimulus.");

// True before any run as well as after a stopped one, so it is wider than the RUN_STOPPED test
// that Play and Timing use.
bool NetStopped()
{
    return RunState == RUN_NONE || RunState == RUN_STOPPED;
}

} // namespace

// Pairs each command with its action and, for all but Integration, an updater that works out the
// enabled and checked state afresh from the data and the run state. The lambdas hold this view, so
// they are valid no longer than it is.
void CNetworkResults::AddToolCommands()
{
    AddCommand(
        ID_NET_SETTLING_TIME, [this] { OnSettlingTime(); },
        [this](CCmdUI* ui) { ui->SetCheck(m_pNetData && m_pNetData->m_dSettling > 0); });
    AddCommand(
        ID_NET_TIMING, [this] { OnTiming(); },
        [this](CCmdUI* ui) {
            // An open timing window keeps the command enabled whatever the run does, so the same
            // command can close it again.
            ui->Enable(m_pTimingAnalysis || (RunState == RUN_STOPPED && DisplayMode() != kVoltageVsNeuron));
            ui->SetCheck(m_pTimingAnalysis ? 1 : 0);
        });
    AddCommand(
        ID_PHASE_PLOT, [this] { OnPhasePlot(); },
        [this](CCmdUI* ui) {
            // The mode conditions match those of BeginPhasePlotRun, so the plot is offered where a
            // run would feed it.
            ui->Enable(DisplayMode() == kNeuronVsTime && RunMode() != kTriggered && NetStopped());
            ui->SetCheck(m_pPhasePlot ? 1 : 0);
        });
    AddCommand(
        ID_NET_AVERAGE, [this] { OnAverage(); },
        [this](CCmdUI* ui) {
            // An average needs at least two completed sweeps.
            ui->Enable(DisplayMode() == kNeuronVsTime && m_nCompletedSweeps > 1);
            ui->SetCheck(AveragesShown() ? 1 : 0);
        });
    AddCommand(
        ID_NET_SAME_SCALE, [this] { OnSameScales(); },
        [this](CCmdUI* ui) { ui->Enable(DisplayMode() == kNeuronVsTime); });
    // No updater: the command stays available during a run, and OnIntegration makes the window
    // read-only instead.
    AddCommand(ID_INTEGRATION, [this] { OnIntegration(); });

    // Both helpers test m_pNetData first, so an updater that passes them may use the data
    // directly. They are captured by value below, because these locals are gone by the time an
    // updater runs.
    const auto hebbian = [this] { return m_pNetData && m_pNetData->HasHebbianSpikingCx(); };
    const auto hebbianStopped = [hebbian] { return hebbian() && NetStopped(); };
    AddCommand(
        ID_NET_RANDOMIZE_HEBB, [this] { OnRandomizeHebbian(); },
        [hebbianStopped](CCmdUI* ui) { ui->Enable(hebbianStopped()); });
    AddCommand(
        ID_NET_RESET_HEBB, [this] { OnResetHebbMemory(); }, [hebbian](CCmdUI* ui) { ui->Enable(hebbian()); });
    AddCommand(
        ID_NET_RETAIN_HEBB, [this] { OnRetainHebbMemory(); },
        [this, hebbian](CCmdUI* ui) {
            ui->Enable(hebbian());
            ui->SetCheck(m_pNetData && m_pNetData->m_bRetainHebb ? 1 : 0);
        });
    AddCommand(
        ID_NET_SET_CRITICAL_PERIOD, [this] { OnSetCriticalPeriod(); },
        [hebbianStopped](CCmdUI* ui) { ui->Enable(hebbianStopped()); });
    // The action uses m_pNetData unchecked and relies on the updater, which disables the command
    // without data or during a run.
    AddCommand(
        ID_NET_USE_CRITICAL_PERIOD, [this] { m_pNetData->m_bCriticalPeriod = m_pNetData->m_bCriticalPeriod ? 0 : 1; },
        [this, hebbian, hebbianStopped](CCmdUI* ui) {
            ui->Enable(hebbianStopped());
            ui->SetCheck(hebbian() && m_pNetData->m_bCriticalPeriod ? 1 : 0);
        });
    // Listing also needs the retain flag. The order of the tests matters: hebbianStopped has
    // proved the data exists before the flag is read.
    AddCommand(
        ID_NET_LIST_HEBB, [this] { OnListHebbMemory(); },
        [this, hebbianStopped](CCmdUI* ui) { ui->Enable(hebbianStopped() && m_pNetData->m_bRetainHebb); });
    // Unlike the critical period, freezing can be switched while the network runs, as its updater
    // asks for Hebbian connexions but not for a stopped run.
    AddCommand(
        ID_NET_FREEZE_MEMORY, [this] { m_pNetData->m_bFreezeMemory = m_pNetData->m_bFreezeMemory ? 0 : 1; },
        [this, hebbian](CCmdUI* ui) {
            ui->Enable(hebbian());
            ui->SetCheck(m_pNetData && m_pNetData->m_bFreezeMemory ? 1 : 0);
        });
}

// ---- Settling, timing, phase plot, integration step ----

void CNetworkResults::OnSettlingTime()
{
    if (m_pNetData)
        CSettlingTime::Edit(this, m_pNetData->m_dSettling);
}

void CNetworkResults::OnTiming()
{
    // The window gets this view as its source; the queries at the end of this file supply neurons,
    // traces and stored spikes.
    CTimingSources sources;
    sources.network = this;
    CInstantFreq::Toggle(this, sources);
}

void CNetworkResults::OnPhasePlot()
{
    CPhasePlot::Toggle(this);
}

void CNetworkResults::OnIntegration()
{
    if (!m_pNetData)
        return;
    CIntegStep dlg(this);
    dlg.m_dStep = m_pNetData->m_dStep;
    // The step can change only while no results exist, because stored samples are found by step
    // number: OnPlay divides the time window by m_dStep, and a new step would make it pick the
    // wrong samples.
    dlg.m_bEditable = RunState == RUN_NONE ? 1 : 0;
    // OK in a read-only window changes nothing.
    if (dlg.DoModal() == IDOK && dlg.m_bEditable)
        m_pNetData->m_dStep = dlg.m_dStep;
}

// The live phase plot follows the traces of "Neuron vs Time" in the modes that record
// them from the start.
void CNetworkResults::BeginPhasePlotRun()
{
    // Cleared before the checks, so a run that does not qualify cannot inherit the live state of
    // the one before.
    m_bPhasePlotLive = false;
    if (!m_pPhasePlot || DisplayMode() != kNeuronVsTime || RunMode() == kTriggered)
        return;
    // One slot per trace has to exist before the first feed, since FeedPhasePlotStep fills
    // existing slots and adds none. The sweep then begins with the values the network holds at the
    // start.
    m_phaseValues.assign(m_sources.size(), 0.0);
    FeedPhasePlotStep();
    BeginPhasePlotSweep(m_phaseValues.data());
}

void CNetworkResults::FeedPhasePlotStep()
{
    // Each source points at a live value in the network, so this reads the state as it is now. The
    // second bound guards against a trace list remade with more entries since the buffer was
    // sized.
    for (size_t i = 0; i < m_sources.size() && i < m_phaseValues.size(); ++i)
        m_phaseValues[i] = *m_sources[i].value;
    FeedPhasePlot(m_phaseValues.data());
}

// ---- One scale for like axes ----

void CNetworkResults::OnSameScales()
{
    // Copies the range of one reference axis to visible axes of the same kind. The selection
    // decides both the reference and how far the copy reaches.
    if (!m_pNetData)
        return;
    CNetworkData& d = *m_pNetData;
    constexpr int kScaledAxes = 18;
    // Potential (false) or stimulus (true).
    const auto stimulus = [&d](int a) { return a < 16 ? d.m_traceKinds[a].lead != 0 : a == 17; };
    // The first selected visible axis is the reference, and the count goes on after it: with 3 and
    // 5 selected, reference is 3 and selected is 2.
    int reference = -1;
    int selected = 0;
    for (int a = 0; a < kScaledAxes; ++a)
        if (d.m_axes[a].m_bVisible && d.m_axes[a].m_bHighlighted && selected++ == 0)
            reference = a;
    // With no suitable axis selected, the first visible one serves as reference. A selected axis
    // outside the first 18 gets the message instead, so that the command does not rescale axes the
    // user did not pick.
    if (selected == 0) {
        bool otherSelected = false;
        for (int a = kScaledAxes; a < CScopeData::kAxes; ++a)
            otherSelected = otherSelected || (d.m_axes[a].m_bVisible && d.m_axes[a].m_bHighlighted);
        for (int a = 0; a < kScaledAxes && reference < 0; ++a)
            if (d.m_axes[a].m_bVisible)
                reference = a;
        if (otherSelected || reference < 0) {
            AfxMessageBox(kNetSameScales, MB_OK | MB_ICONINFORMATION);
            return;
        }
    }
    const CVertAxis& from = d.m_axes[reference];
    // With two or more axes selected, only those change; with one or none, every visible axis of
    // the reference's kind does. If 2, 5 and 7 show potentials, selecting 2 and 5 changes 5 alone,
    // while selecting just 2 changes 5 and 7.
    for (int a = 0; a < kScaledAxes; ++a) {
        CVertAxis& axis = d.m_axes[a];
        if (a == reference || !axis.m_bVisible || stimulus(a) != stimulus(reference) ||
            (selected >= 2 && !axis.m_bHighlighted))
            continue;
        if (axis.SetRange(from.m_dTop, from.m_dBottom))
            axis.UpdateEdits();
    }
    update();
}

// ---- The Hebbian memory ----

void CNetworkResults::RepaintLayout()
{
    // The hint goes through the document, so the layout, a separate view, is reached; without a
    // document nothing happens.
    if (CDocumentBase* doc = GetDocument())
        doc->UpdateAllViews(kNetRepaintLayout);
}

// Like the other Hebbian handlers, this uses m_pNetData unchecked and depends on the command being
// disabled without data.
void CNetworkResults::OnRandomizeHebbian()
{
    m_pNetData->RandomizeHebbMemory();
    RepaintLayout();
}

void CNetworkResults::OnResetHebbMemory()
{
    m_pNetData->ResetHebbMemory();
    RepaintLayout();
}

void CNetworkResults::OnRetainHebbMemory()
{
    m_pNetData->ToggleRetainHebbMemory();
}

void CNetworkResults::OnSetCriticalPeriod()
{
    CNetworkCriticalPeriod::Edit(this, m_pNetData->m_dCriticalStart, m_pNetData->m_dCriticalEnd);
}

void CNetworkResults::OnListHebbMemory()
{
    COutput output(this);
    output.m_strCaption = QStringLiteral("Hebbian memory");
    // The text is built once before the window opens, so the list shows the memory as it was at
    // that moment.
    output.m_strText = m_pNetData->HebbMemoryText();
    output.DoModal();
}

// ---- What the timing window reads ----

int CNetworkResults::NeuronCount() const
{
    return m_pNetData ? m_pNetData->NeuronCount() : 0;
}

// A trace is recognised by the address it reads, not by its label: only a trace of this neuron's
// displayed potential matches, and traces of its other quantities do not. The result is an index
// into m_sources, or -1 for a neuron out of range or without such a trace.
int CNetworkResults::FindNeuronTrace(int neuron) const
{
    if (!m_pNetData || neuron < 0 || neuron >= m_pNetData->NeuronCount())
        return -1;
    const double* potential = &m_pNetData->Neuron(neuron)->m_display.potential;
    for (size_t i = 0; i < m_sources.size(); ++i)
        if (m_sources[i].value == potential)
            return int(i);
    return -1;
}

// The range is tested here first, so an unknown neuron simply counts as not shown.
bool CNetworkResults::IsNeuronShown(int neuron, bool flag) const
{
    return m_pNetData && neuron >= 0 && neuron < m_pNetData->NeuronCount() && m_pNetData->IsNeuronShown(neuron, flag);
}

const std::vector<int>& CNetworkResults::ShownNeurons() const
{
    // The function returns a reference, so the empty list has to outlive the call.
    static const std::vector<int> kNone;
    return m_pNetData ? m_pNetData->m_displayList : kNone;
}

int CNetworkResults::SpikeSweepCount() const
{
    return m_pNetData ? int(m_pNetData->m_eventLists.size()) : 0;
}

// The span looks straight into the stored row without copying, so it must not be kept across a
// change to the event lists. A sweep or place out of range gives an empty span, the same as a row
// without spikes.
std::span<const std::int32_t> CNetworkResults::StoredSpikes(int sweep, int place) const
{
    if (!m_pNetData || sweep < 0 || sweep >= SpikeSweepCount())
        return {};
    const auto& rows = m_pNetData->m_eventLists[size_t(sweep)];
    if (place < 0 || place >= int(rows.size()))
        return {};
    return rows[size_t(place)];
}
