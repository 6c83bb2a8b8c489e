/*
 * Opens, locks and closes the network editor's dialogs and the floating group pane, and carries
 * edits made in the dialogs back to the view. The dialogs and the pane are held in QPointers that
 * double as open flags: a toggle closes the window when its pointer is set and creates one when it
 * is null. A dialog is created with this object as host, stored, initialised, locked to the run
 * state and then shown. It leaves through DialogClosed, which defers the deletion, while
 * CloseGroupPane deletes the pane at once.
 */
#include "models/network/editor/NetworkSetupWindows.h"

#include "controls/RunLock.h"
#include "controls/SizeNorm.h"
#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "modelbase/RunController.h"
#include "models/network/core/NetworkData.h"
#include "models/network/dialogs/NetworkDrugTimeStrength.h"
#include "models/network/dialogs/NetworkDrugs.h"
#include "models/network/dialogs/NetworkElecSynDlg.h"
#include "models/network/dialogs/NetworkNeuromodDlg.h"
#include "models/network/dialogs/NetworkNeuronProps.h"
#include "models/network/dialogs/NetworkNonSpikingSynDlg.h"
#include "models/network/dialogs/NetworkSpikingSynDlg.h"
#include "models/network/editor/NetworkGroupView.h"
#include "models/network/editor/NetworkSetupView.h"

#include <QMainWindow>
#include <QWidget>
#include <QWindow>

namespace {
// A paused run is not idle, so the neuron and timed drug windows open locked during a pause too.
bool IdleRunState()
{
    return RunState == RUN_NONE || RunState == RUN_STOPPED;
}
} // namespace

CNetworkSetupWindows::CNetworkSetupWindows(INetworkSetupView& view, QWidget& parent) : m_view(view), m_parent(parent) {}

CNetworkSetupWindows::~CNetworkSetupWindows()
{
    // Deleted directly, not through DialogClosed: deleteLater would let the dialogs outlive the
    // host they were given. Entries already closed are null, and deleting null does nothing.
    for (auto& dlg : m_typeDlgs)
        delete dlg.data();
    delete m_neuronProps.data();
    delete m_drugTiming.data();
    CloseGroupPane();
}

// ---- The dialogs' host ----

CNetworkData& CNetworkSetupWindows::Network()
{
    // Dereferenced without a test, so a circuit must exist. The methods that open dialogs
    // therefore check Circuit() first.
    return *m_view.Circuit();
}

void CNetworkSetupWindows::Edited(const NetworkEdit& edit)
{
    // The answer is kept until the end, so that an automatic run starts only after the tooltips,
    // group pane and picture have been refreshed. Without a circuit, no run follows.
    const bool run = m_view.Circuit() && TellNetwork(edit);
    // Other kinds of edit leave the document unmarked and the picture as it is, but can still
    // start a run.
    const bool shown = edit.what == NetworkEdit::kCircuit || edit.what == NetworkEdit::kType ||
                       edit.what == NetworkEdit::kNeurons || edit.what == NetworkEdit::kConnexions ||
                       edit.what == NetworkEdit::kConnexionSettings;
    if (shown) {
        m_view.MarkModified();
        m_view.RebuildTooltips();
        RebuildGroupCircuit();
        m_view.Repaint();
    }
    if (run && m_view.Document())
        m_view.Document()->Run().RunIfAutoRun();
}

// The window may be closing itself: it goes when its handler has returned.
void CNetworkSetupWindows::DialogClosed(QWidget* dialog)
{
    // Clearing the pointer at once lets a toggle open a new window before the event loop has
    // deleted the old one. It also makes a second call for the same dialog find no match and do
    // nothing.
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

CNetworkDrugTimeStrength* CNetworkSetupWindows::TimedDrugWindow()
{
    return m_drugTiming.data();
}

// ---- The type windows ----

CSynapseTypeDlg* CNetworkSetupWindows::TypeDialog(int kind) const
{
    return kind >= 0 && kind < 4 ? m_typeDlgs[kind].data() : nullptr;
}

void CNetworkSetupWindows::OpenSynapseTypeDialog(int kind)
{
    if (kind < 0 || kind >= 4 || !m_view.Circuit())
        return;
    if (m_typeDlgs[kind]) {
        DialogClosed(m_typeDlgs[kind]);
        return;
    }
    CSynapseTypeDlg* dlg = nullptr;
    switch (kind) {
    case SynapseTypeTables::KindSpiking:
        dlg = new CNetworkSpikingSynDlg(*this, &m_parent);
        break;
    case SynapseTypeTables::KindNonSpiking:
        dlg = new CNetworkNonSpikingSynDlg(*this, &m_parent);
        break;
    case SynapseTypeTables::KindElectrical:
        dlg = new CNetworkElecSynDlg(*this, &m_parent);
        break;
    // Takes whichever kind within 0 to 3 the three cases above leave.
    default:
        dlg = new CNetworkNeuromodDlg(*this, &m_parent);
        break;
    }
    // Stored before InitDialog, so that TypeDialog and DialogClosed can already find the window
    // while it initialises.
    m_typeDlgs[kind] = dlg;
    dlg->InitDialog();
    // EnableAll reaches only windows that are already open, so one opened during a run has to be
    // locked here.
    LockForRun(*dlg, RunState == RUN_RUNNING || RunState == RUN_PAUSED);
    dlg->show();
}

// ---- The neuron window, the drugs and the surface scaling helper ----

namespace {
void FocusFirstField(QWidget* window)
{
    // The focus chain is a ring: the walk ends when it returns to the window, leaving the focus
    // alone if no field qualifies.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (w->window() == window && w->isEnabled() && w->isVisibleTo(window) && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
} // namespace

void CNetworkSetupWindows::OpenNeuronProps(int neuron)
{
    CNetworkData* data = m_view.Circuit();
    // With five neurons, 0 to 4 pass. In an empty circuit even 0 is refused, so ToggleNeuronProps
    // then opens nothing.
    if (!data || neuron < 0 || neuron >= data->m_circuit.NeuronCount())
        return;
    if (m_neuronProps) {
        m_neuronProps->SelectNeuron(neuron);
        m_neuronProps->raise();
        // The keyboard goes with it, to the first field, as on its first opening.
        // Qt counts a dialog active with its owner and would not ask the desktop for it.
        m_neuronProps->activateWindow();
        if (QWindow* handle = m_neuronProps->windowHandle())
            handle->requestActivate();
        FocusFirstField(m_neuronProps);
        return;
    }
    auto* dlg = new CNetworkNeuronProps(*this, neuron, &m_parent);
    m_neuronProps = dlg;
    dlg->InitDialog();
    LockForRun(*dlg, !IdleRunState());
    dlg->show();
}

void CNetworkSetupWindows::ToggleNeuronProps()
{
    if (m_neuronProps)
        DialogClosed(m_neuronProps);
    else
        OpenNeuronProps(0);
}

void CNetworkSetupWindows::OpenTonicInput(int neuron)
{
    if (!m_neuronProps)
        OpenNeuronProps(neuron);
    // Tested again because OpenNeuronProps may have refused the neuron and left the pointer null.
    if (m_neuronProps)
        m_neuronProps->EditTonicInput();
}

CNetworkNeuronProps* CNetworkSetupWindows::NeuronProps() const
{
    return m_neuronProps.data();
}

void CNetworkSetupWindows::ToggleDrugTiming()
{
    if (m_drugTiming) {
        DialogClosed(m_drugTiming);
        return;
    }
    // Checked only after the closing branch, so an open window can still be closed when the view
    // has no circuit.
    if (!m_view.Circuit())
        return;
    auto* dlg = new CNetworkDrugTimeStrength(*this, &m_parent);
    m_drugTiming = dlg;
    dlg->InitDialog();
    LockForRun(*dlg, !IdleRunState());
    dlg->show();
}

void CNetworkSetupWindows::DefineDrugs()
{
    if (m_view.Circuit() && DefineNetworkDrugs(*this, &m_parent))
        m_view.MarkModified();
}

void CNetworkSetupWindows::ToggleSurfaceScaling()
{
    constexpr double kSurfaceScalingDiameter = 50.0;
    if (m_pSizeNorm) {
        m_pSizeNorm->OnCancel();
        return;
    }
    // The helper gets the address of this pointer so that it can clear it on closing, which is why
    // the cancel branch above does not reset it.
    m_pSizeNorm = new CSizeNorm(&m_pSizeNorm, &m_parent);
    m_pSizeNorm->Open();
    m_pSizeNorm->SetCellValues(kSurfaceScalingDiameter);
}

void CNetworkSetupWindows::ShowMaxId(int count)
{
    // Stored even when no neuron window is open to be told.
    ActiveObjectCount = count;
    if (CNetworkNeuronProps* props = NeuronProps())
        props->ShowMaxId(count);
}

// ---- The group pane ----

CNetworkGroupPane* CNetworkSetupWindows::GroupPane() const
{
    return m_pGroupPane.data();
}

void CNetworkSetupWindows::RebuildGroupCircuit()
{
    // Does nothing without a pane, so Edited can call it after every shown edit.
    if (m_pGroupPane)
        m_pGroupPane->View()->RebuildGroupCircuit();
}

void CNetworkSetupWindows::ToggleGroupPane()
{
    if (m_pGroupPane) {
        CloseGroupPane();
        return;
    }
    // Without a main window on top, the pane becomes a child of the view's widget and is floated
    // without being docked first.
    auto* frame = qobject_cast<QMainWindow*>(m_parent.window());
    auto* pane = new CNetworkGroupPane(m_view.Document(), frame ? static_cast<QWidget*>(frame) : &m_parent);
    m_pGroupPane = pane;
    // Closed by its caption button: forgotten at once, deleted once its close is over.
    QObject::connect(pane, &CNetworkGroupPane::ClosedByUser, &m_parent, [this, pane] {
        // A pane opened since then must not be forgotten in place of the one being closed.
        if (m_pGroupPane == pane)
            m_pGroupPane = nullptr;
        if (auto* owner = qobject_cast<QMainWindow*>(pane->parentWidget()))
            owner->removeDockWidget(pane);
        pane->deleteLater();
    });
    if (frame)
        frame->addDockWidget(Qt::RightDockWidgetArea, pane);
    PlaceGroupPane();
}

void CNetworkSetupWindows::ShowGroupCircuit(int g)
{
    if (g < 0) {
        CloseGroupPane();
        return;
    }
    CNetworkData* data = m_view.Circuit();
    // With three groups, 2 is accepted, 3 is ignored with the pane left as it was, and -1 has
    // already closed it above.
    if (!data || g >= data->m_circuit.m_groups.GetSize())
        return;
    // Neither call below takes g, so the selection carries the choice to the pane and must be set
    // first. For g = 1 of three groups the flags become 0, 1, 0.
    for (int i = 0; i < data->m_circuit.m_groups.GetSize(); ++i)
        data->m_circuit.Group(i)->selected = i == g ? 1 : 0;
    m_view.Repaint();
    if (m_pGroupPane)
        RebuildGroupCircuit();
    else
        ToggleGroupPane();
}

void CNetworkSetupWindows::CloseGroupPane()
{
    // The member is cleared before the pane is hidden and deleted, so that anything called
    // meanwhile sees the pane as closed.
    CNetworkGroupPane* pane = m_pGroupPane.data();
    m_pGroupPane = nullptr;
    if (!pane)
        return;
    pane->hide();
    if (auto* frame = qobject_cast<QMainWindow*>(pane->parentWidget()))
        frame->removeDockWidget(pane);
    delete pane;
}

// Floated as a small window at the view's top-left corner, out of any tab group.
void CNetworkSetupWindows::PlaceGroupPane()
{
    if (!m_pGroupPane)
        return;
    // Floating comes first because move takes screen coordinates only for a top-level window, and
    // mapToGlobal supplies those.
    m_pGroupPane->setFloating(true);
    m_pGroupPane->resize(CNetworkGroupPane::kFloatSize, CNetworkGroupPane::kFloatSize);
    m_pGroupPane->move(m_parent.mapToGlobal(QPoint(0, 0)));
    m_pGroupPane->show();
}

// ---- A run, new data ----

void CNetworkSetupWindows::EnableAll(bool enabled)
{
    // LockForRun takes the opposite sense: EnableAll(false) passes true and locks.
    for (auto& dlg : m_typeDlgs)
        if (dlg)
            LockForRun(*dlg, !enabled);
    if (m_neuronProps)
        LockForRun(*m_neuronProps, !enabled);
    if (m_drugTiming)
        LockForRun(*m_drugTiming, !enabled);
}

void CNetworkSetupWindows::CloseAll()
{
    // DialogClosed only nulls the matching entry, so the array keeps its four slots and the loop
    // stays valid.
    for (auto& dlg : m_typeDlgs)
        if (dlg)
            DialogClosed(dlg);
    if (m_neuronProps)
        DialogClosed(m_neuronProps);
    if (m_drugTiming)
        DialogClosed(m_drugTiming);
}
