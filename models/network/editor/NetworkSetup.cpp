#include "models/network/editor/NetworkSetup.h"

#include "controls/InterruptProg.h"
#include "controls/RunLock.h"
#include "modelbase/AppState.h"
#include "modelbase/RunController.h"
#include "models/network/dialogs/NetworkConfigureDlg.h"
#include "models/network/dialogs/NetworkPuzzleDlg.h"
#include "models/network/editor/NetworkControl.h"
#include "models/network/editor/NetworkSetupCommands.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "views/Annotation.h"

#include <QByteArray>
#include <QHideEvent>
#include <algorithm>
#include <memory>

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
    "Rest the mouse on a control to see what it does; the support website's documents tell more.\\par}";

// A layout of more connexions than this takes long enough to show its progress.
constexpr std::int64_t kQuietLayout = 250000;

// A large circuit's connexions are laid out after its update rather than in the paint
// that follows, with progress and Cancel; a cancel hides them all, as "Hide all
// connections" does, so that the picture shows none laid out half. True when it did.
bool LayOutWithProgress(CNetworkSetupPainter& painter, CNetworkData& data, QWidget* window)
{
    if (data.m_circuit.m_cxList.GetSize() < kQuietLayout ||
        !data.m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowConnexions])
        return false;
    std::unique_ptr<CWorkProgress> progress;
    const auto told = [&progress, window](std::int64_t done, std::int64_t total) {
        if (!progress)
            progress = std::make_unique<CWorkProgress>(total, kQuietLayout, window);
        return progress->Reached(done);
    };
    if (painter.LayOutConnexions(data, told) || !data.m_layout.AnyCxTypeShown())
        return false;
    data.m_layout.ToggleHideAllCx();
    return true;
}
} // namespace

CNetworkSetup::CNetworkSetup(QWidget* parent) : CDiagramSetup(kLayoutGrowth, parent), m_windows(*this, *this)
{
    m_editor.SetLayoutBox(&m_painter.LayoutBox());
    AddFlagsCommands({.configure = ID_NET_CONFIGURE_VIEW,
                      .puzzle = ID_NET_SET_PUZZLE,
                      .configureDialog = [this] { return std::make_unique<CNetworkConfigSetup>(*Data(), this); },
                      .puzzleDialog = [this] { return std::make_unique<CNetworkHideShow>(*Data(), this); },
                      .configureUpdate = NetworkCommandRule(*this),
                      .accepted = {}});
    AddNetworkSetupCommands(*this);
}

CNetworkSetup::~CNetworkSetup()
{
    m_activity.Stop();
    delete m_pControlPane.data();
}

CNetworkData* CNetworkSetup::Data() const
{
    return dynamic_cast<CNetworkData*>(GetData());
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
    const bool created = data->m_circuit.NeuronCount() == 0;
    if (created)
        data->CreateDefaultNetwork();
    // The pane shows the stimuli of the circuit it is made on.
    if (!m_pControlPane && GetDocument())
        CreateControlPane();
    else if (created && ControlDlg())
        ControlDlg()->OnUpdate(0);
    data->m_editing.FillLayoutDisplay();
    UpdateScrollBars();
    if (created)
        GrowLayoutToFit();
    SnapAll();
    RebuildTooltips();
    update();
}

// Views taken out of the main window (a model switch) stop watching the run at once.
void CNetworkSetup::hideEvent(QHideEvent* event)
{
    CDiagramSetup::hideEvent(event);
    if (!event->spontaneous() && !GetDocument())
        m_activity.Stop();
}

void CNetworkSetup::OnUpdate(int hint)
{
    CNetworkData* data = Data();
    if (!data)
        return;
    // Marks of the run's activity may point at connexions the update removed.
    if (hint != HINT_RUN_STATE)
        m_activity.Forget();
    data->m_editing.FillLayoutDisplay();
    switch (hint) {
    case HINT_RUN_STATE:
        setEnabled(RunState == RUN_NONE || RunState == RUN_STOPPED);
        m_windows.EnableAll(isEnabled());
        // A pick or drag under way when the run starts is given up: its click could only
        // come after the run, on a circuit the run may have changed.
        if (!isEnabled())
            CancelDrag();
        if (RunState == RUN_RUNNING)
            m_activity.Start();
        else
            m_activity.Stop();
        // Strengths learned during the run change the picture: drawn again, not copied.
        if (isEnabled() && !data->m_layout.m_bNeuronDrawing) {
            m_backing.ForgetAsIs();
            update();
        }
        return;
    case HINT_NETWORK_CIRCUIT:
        UpdateScrollBars();
        break;
    case HINT_REPAINT:
        update();
        return;
    case 2:
    case HINT_LAYOUT_SIZE:
    case 17:
        SnapAll();
        UpdateScrollBars();
        break;
    default:
        // New or read data: the windows edit the data they were opened on.
        if (hint == 0 || hint == 1)
            m_windows.CloseAll();
        UpdateScrollBars();
        break;
    }
    if (isVisible() && LayOutWithProgress(m_painter, *data, window()))
        SetDocumentModified();
    RebuildTooltips();
    CBaseSetup::OnUpdate(hint);
}

// Only a view that shows connexions lays them out; the others' next paint would not.
bool CNetworkSetup::LayOutConnexions(const std::function<bool(std::int64_t, std::int64_t)>& progress)
{
    CNetworkData* data = Data();
    if (!data || !isVisible() || !data->m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowConnexions])
        return true;
    return m_painter.LayOutConnexions(*data, progress);
}

// ---- The layout area ----

void CNetworkSetup::GrowLayoutToFit()
{
    m_editor.GrowToFit();
}

// A group's box follows its neurons; an empty group snaps by its own centre.
void CNetworkSetup::SnapAll()
{
    CNetworkData* data = Data();
    if (!data || !data->m_layout.m_bSnapToGrid)
        return;
    data->m_editing.SnapAllToGrid();
    update();
}

// The editor repaints after every click, band and edit: the group view follows the
// selection.
void CNetworkSetup::Repaint(const CRect& layout)
{
    m_windows.RebuildGroupCircuit();
    CDiagramSetup::Repaint(layout);
}

int CNetworkSetup::Margin() const
{
    return Data() ? Data()->m_layout.m_nLayoutOrigin : 0;
}

// ---- The commands' side ----

const CDiagramScene& CNetworkSetup::Scene()
{
    BindScene();
    return m_scene;
}

bool CNetworkSetup::RunCommand(UINT id, const ContextTarget& target)
{
    if (!HasCommand(id))
        return false;
    m_context = target;
    OnCmdMsg(id, nullptr);
    m_context = ContextTarget();
    return true;
}

void CNetworkSetup::ResetPaneLayout()
{
    PlaceControlPane();
    m_windows.PlaceGroupPane();
}

// The picture is the same enabled or not, with the focus or without: a run's start and
// end, which disable the view (taking its focus) and enable it, draw nothing again.
void CNetworkSetup::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        return;
    CDiagramSetup::changeEvent(event);
}

void CNetworkSetup::focusInEvent(QFocusEvent* /*event*/) {}

void CNetworkSetup::focusOutEvent(QFocusEvent* /*event*/) {}

IMPLEMENT_VIEW(CNetworkSetup)
