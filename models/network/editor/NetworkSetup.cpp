#include "models/network/editor/NetworkSetup.h"

#include "controls/RunLock.h"
#include "modelbase/AppState.h"
#include "modelbase/RunController.h"
#include "models/network/dialogs/NetworkDrugTimeStrength.h"
#include "models/network/dialogs/NetworkElecSynDlg.h"
#include "models/network/dialogs/NetworkNeuromodDlg.h"
#include "models/network/dialogs/NetworkNeuronProps.h"
#include "models/network/dialogs/NetworkNonSpikingSynDlg.h"
#include "models/network/dialogs/NetworkSpikingSynDlg.h"
#include "models/network/editor/NetworkControl.h"
#include "views/Annotation.h"

#include <QByteArray>
#include <QHideEvent>
#include <algorithm>

namespace {
const char kNotes[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20 {\\b\\fs24 Network model}\\par "
    "Build circuits of any size from integrate-and-fire or Hodgkin-Huxley neurons joined by spiking and "
    "non-spiking chemical synapses and electrical synapses; link neurons into compartments, and give every "
    "neuron and synapse type its own properties. Drag neurons to move them, Ctrl-drag to copy them, drag a "
    "connexion's symbol to another neuron to re-target it, drag a connexion's line to bend it, and drag a "
    "stimulus marker round its neuron or onto another.\\par "
    "{\\b\\fs24 The default experiment}\\par "
    "Two integrate-and-fire neurons joined by a cholinergic chemical synapse: the pre-synaptic neuron "
    "answers a supra-threshold stimulus with spikes, and the post-synaptic neuron shows sub-threshold "
    "EPSPs. Press Start to see them on the results screen.\\par "
    "{\\b\\fs24 Help}\\par "
    "Rest the mouse on a control to see what it does; F1 gives more, and the support website's documents "
    "more still.\\par}";
} // namespace

CNetworkSetup::CNetworkSetup(QWidget* parent) : CDiagramSetup(kLayoutGrowth, parent)
{
    m_editor.SetLayoutBox(&m_layoutBox);
    AddCommands();
    m_activityTimer.setInterval(kActivityRefreshMs);
    connect(&m_activityTimer, &QTimer::timeout, this, &CNetworkSetup::RepaintActivity);
}

CNetworkSetup::~CNetworkSetup()
{
    StopActivity();
    for (auto& dlg : m_typeDlgs)
        delete dlg.data();
    delete m_neuronProps.data();
    delete m_drugTiming.data();
    delete m_pControlPane.data();
    CloseGroupPane();
}

CNetworkData* CNetworkSetup::Data() const
{
    return dynamic_cast<CNetworkData*>(GetData());
}

CNetworkData& CNetworkSetup::Network()
{
    return *Data();
}

void CNetworkSetup::OnInitialUpdate()
{
    CNetworkData* data = Data();
    if (!data)
        return;
    if (!m_bInitialised && GetDocument())
        GetDocument()->SetNotesRtf(QByteArray(kNotes));
    m_bInitialised = true;
    // A new network starts as the default circuit, on a layout that holds it; one read
    // from a file keeps its own.
    const bool created = data->NeuronCount() == 0;
    if (created)
        data->CreateDefaultNetwork();
    // The pane shows the stimuli of the circuit it is made on.
    if (!m_pControlPane && GetDocument())
        CreateControlPane();
    else if (created && ControlDlg())
        ControlDlg()->OnUpdate(0);
    data->FillLayoutDisplay();
    SetScrollSizes(CSize(data->m_nLayoutWidth, data->m_nLayoutHeight));
    if (created)
        GrowLayoutToFit();
    SnapAllToGrid();
    RebuildTooltips();
    update();
}

// Views taken out of the main window (a model switch) stop watching the run at once.
void CNetworkSetup::hideEvent(QHideEvent* event)
{
    CDiagramSetup::hideEvent(event);
    if (!event->spontaneous() && !GetDocument())
        StopActivity();
}

void CNetworkSetup::OnUpdate(int hint)
{
    CNetworkData* data = Data();
    if (!data)
        return;
    // Marks of the run's activity may point at connexions the update removed.
    if (hint != HINT_RUN_STATE)
        ForgetActivityMarks();
    data->FillLayoutDisplay();
    switch (hint) {
    case HINT_RUN_STATE:
        setEnabled(RunState == RUN_NONE || RunState == RUN_STOPPED);
        EnableOwnWindows(isEnabled());
        if (RunState == RUN_RUNNING)
            StartActivity();
        else
            StopActivity();
        if (isEnabled() && !data->m_bNeuronDrawing)
            update();
        return;
    case HINT_NETWORK_CIRCUIT:
        SetScrollSizes(CSize(data->m_nLayoutWidth, data->m_nLayoutHeight));
        break;
    case HINT_REPAINT:
        update();
        return;
    case 2:
    case HINT_LAYOUT_SIZE:
    case 17:
        SnapAllToGrid();
        SetScrollSizes(CSize(data->m_nLayoutWidth, data->m_nLayoutHeight));
        break;
    default:
        // New or read data: the windows edit the data they were opened on.
        if (hint == 0 || hint == 1)
            CloseOwnWindows();
        SetScrollSizes(CSize(data->m_nLayoutWidth, data->m_nLayoutHeight));
        break;
    }
    RebuildTooltips();
    CBaseSetup::OnUpdate(hint);
}

// ---- The layout area ----

void CNetworkSetup::GrowLayoutToFit()
{
    m_editor.GrowToFit();
}

// A group's box follows its neurons; an empty group snaps by its own centre.
void CNetworkSetup::SnapAllToGrid()
{
    CNetworkData* data = Data();
    if (!data || !data->m_bSnapToGrid)
        return;
    data->SnapAllToGrid();
    update();
}

// The editor repaints after every click, band and edit: the group view follows the
// selection.
void CNetworkSetup::Repaint(const CRect& layout)
{
    RebuildGroupCircuit();
    CDiagramSetup::Repaint(layout);
}

int CNetworkSetup::Margin() const
{
    return Data() ? Data()->m_nLayoutOrigin : 0;
}

// ---- The editor host ----

void CNetworkSetup::Edited(const EditorEdit& edit)
{
    const bool run = Data() && TellNetwork(edit);
    if (edit.what != EditorEdit::kDrugs) {
        SetDocumentModified();
        RebuildTooltips();
        RebuildGroupCircuit();
        update();
    }
    if (run && GetDocument())
        GetDocument()->Run().RunIfAutoRun();
}

CSynapseTypeDlg* CNetworkSetup::TypeDialog(int kind) const
{
    return kind >= 0 && kind < 4 ? m_typeDlgs[kind].data() : nullptr;
}

bool CNetworkSetup::IsTypeDialogOpen(int kind) const
{
    return TypeDialog(kind) != nullptr;
}

void CNetworkSetup::OpenSynapseTypeDialog(int kind)
{
    if (kind < 0 || kind >= 4 || !Data())
        return;
    if (m_typeDlgs[kind]) {
        DialogClosed(m_typeDlgs[kind]);
        return;
    }
    CSynapseTypeDlg* dlg = nullptr;
    switch (kind) {
    case SynapseTypeTables::KindSpiking:
        dlg = new CNetworkSpikingSynDlg(*this, this);
        break;
    case SynapseTypeTables::KindNonSpiking:
        dlg = new CNetworkNonSpikingSynDlg(*this, this);
        break;
    case SynapseTypeTables::KindElectrical:
        dlg = new CNetworkElecSynDlg(*this, this);
        break;
    default:
        dlg = new CNetworkNeuromodDlg(*this, this);
        break;
    }
    m_typeDlgs[kind] = dlg;
    dlg->InitDialog();
    LockForRun(*dlg, RunState == RUN_RUNNING || RunState == RUN_PAUSED);
    dlg->show();
}

// The window may be closing itself: it goes when its handler has returned.
void CNetworkSetup::DialogClosed(QWidget* dialog)
{
    const auto close = [dialog](auto& dlg) {
        if (dlg && dlg.data() == dialog) {
            dlg->hide();
            dlg->deleteLater();
            dlg = nullptr;
        }
    };
    for (auto& dlg : m_typeDlgs)
        close(dlg);
    close(m_neuronProps);
    close(m_drugTiming);
}

IMPLEMENT_VIEW(CNetworkSetup)
