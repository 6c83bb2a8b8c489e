// The neuron window's "Voltage-dependent channels" group: the shared channel panel over the
// neuron shown, what follows its changes here, and the tonic input window.
#include "controls/ColorListBox.h"
#include "graphs/NeuronChannelPanel.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/dialogs/NetworkEditorHost.h"
#include "models/network/dialogs/NetworkNeuronProps.h"
#include "models/network/dialogs/NetworkTonicInputSub.h"
#include "platform/Controls.h"

#include <QAbstractButton>
#include <algorithm>

// Makes the panel from control ids and callbacks, then routes the group's buttons to it.
// m_pChannels must already exist, so BuildChannelBox has to run first. The accessors and the Close
// methods below dereference m_channelPanel without a check, so they may be called only after this.
void CNetworkNeuronProps::ConnectChannelControls()
{
    CNeuronChannelPanel::Controls controls;
    controls.window = this;
    controls.list = m_pChannels;
    controls.blockId = IDC_BLOCK;
    controls.editorId = IDC_CHANNEL_PROPS;
    controls.calciumId = IDC_CA_CONTROL;
    controls.sodiumId = IDC_NA_CONTROL;
    controls.activationNoteId = IDC_NEEDS_ACTIVATION;
    CNeuronChannelPanel::Owner owner;
    // A callback instead of a pointer: Neuron() is evaluated at each call, so the panel follows
    // the window when it shows another neuron.
    owner.neuron = [this]() -> CBaseNeuron* { return &Neuron(); };
    // The ion windows may follow the window to another neuron of the network.
    owner.ionNeurons = [this] {
        // Capturing host by reference binds to the host object itself, not to this local name, so
        // the inner lambdas stay valid after this one returns. The index lambda captures the
        // window and so needs it alive.
        CNetworkEditorHost& host = m_host;
        return CIonDialogNeurons([&host] { return host.Network().m_circuit.NeuronCount(); },
                                 [&host](int i) -> CBaseNeuron* { return host.Network().m_circuit.Neuron(i); },
                                 [this] { return EditedIndex(); });
    };
    owner.network = true;
    // Gives the panel the same run-state rule that OnAddChannel applies; tell decides whether a
    // refusal is shown to the user.
    owner.canChange = [this](bool tell) { return ChannelsChangeable(tell); };
    owner.edited = [this] { Edited(); };
    owner.gatesChanged = [this] { ClearChannelTraces(); };
    m_channelPanel = std::make_unique<CNeuronChannelPanel>(controls, std::move(owner));

    AddCommand(IDC_ADD_CHANNEL, [this] { OnAddChannel(); });
    // Delete, load and paste can come to nothing. The follow-up steps run only when the panel
    // returns true, so the neuron isn't marked as edited for no change.
    AddCommand(IDC_DELETE_CHANNEL, [this] {
        if (m_channelPanel->DeleteSelected())
            AfterChannelDeleted();
    });
    AddCommand(IDC_DELETE_ALL_CHANNELS, [this] {
        if (m_channelPanel->DeleteAll())
            AfterChannelDeleted();
    });
    AddCommand(IDC_BLOCK, [this] { m_channelPanel->Block(); });
    AddCommand(IDC_LOAD_CHANNEL, [this] {
        if (m_channelPanel->Load())
            AfterChannelAdded();
    });
    AddCommand(IDC_SAVE_CHANNEL, [this] { m_channelPanel->Save(); });
    AddCommand(IDC_COPY_CHANNEL, [this] {
        m_channelPanel->Copy(QStringLiteral("Select the channel to copy by clicking it."), MB_ICONINFORMATION);
    });
    AddCommand(IDC_PASTE_CHANNEL, [this] {
        if (m_channelPanel->Paste())
            AfterChannelAdded();
    });
    AddCommand(IDC_CHANNEL_PROPS, [this] { m_channelPanel->ToggleEditor(); });
    AddCommand(IDC_CA_CONTROL, [this] { m_channelPanel->ToggleCalcium(); });
    AddCommand(IDC_NA_CONTROL, [this] { m_channelPanel->ToggleSodium(); });
    // Qt emits this signal for selection changes made in code as well as for clicks, so
    // SelectLastChannel can reach this handler too.
    connect(m_pChannels, &QListWidget::currentRowChanged, this, [this] { m_channelPanel->OnSelectionChanged(); });
    // A double click only opens the editor, while the IDC_CHANNEL_PROPS box toggles it. A negative
    // selection is raised to channel 0, which exists because the count was checked first.
    connect(m_pChannels, &QListWidget::itemDoubleClicked, this, [this] {
        if (Neuron().ChannelCount() > 0 && !ChannelEditor())
            m_channelPanel->OpenEditor(std::max(0, m_channelPanel->SelectedChannel()));
    });
}

void CNetworkNeuronProps::AddChannelTooltips()
{
    const std::pair<int, const char*> tips[] = {
        {IDC_CHANNEL_LIST, "Shows list of voltage-dependent channels in the neuron"},
        {IDC_ADD_CHANNEL, "Add a voltage-dependent channel to the neuron"},
        {IDC_DELETE_CHANNEL, "Delet the selected voltage-dependent channel from the neuron"},
        {IDC_DELETE_ALL_CHANNELS, "Delete all voltage-dependent channels from the neuron"},
        {IDC_BLOCK, "Block the selected voltage-dependent channel"},
        {IDC_LOAD_CHANNEL, "Load a voltage-dependent channel into the neuron from file"},
        {IDC_SAVE_CHANNEL, "Save the selected voltage-dependent channel to file"},
        {IDC_COPY_CHANNEL, "Copy the selected voltage-dependent channel to the clipboard (Axonetta specific)"},
        {IDC_PASTE_CHANNEL, "Paste a voltage-dependent channel into the neuron (Axonetta specific)"},
        {IDC_CHANNEL_PROPS, "Show/edit properties of selected voltage-dependent channel"},
        {IDC_CA_CONTROL, "Show/edit factors associated with intracellular calcium concentration"},
        {IDC_NA_CONTROL, "Show/edit factors associated with intracellular sodium concentration"},
    };
    for (const auto& [id, text] : tips)
        AddTooltip(id, QString::fromUtf8(text));
}

CVoltDepChanProps* CNetworkNeuronProps::ChannelEditor() const
{
    return m_channelPanel->Editor();
}

CAdvHHIntraCa* CNetworkNeuronProps::CalciumDialog() const
{
    return m_channelPanel->Calcium();
}

CAdvHHIntraNa* CNetworkNeuronProps::SodiumDialog() const
{
    return m_channelPanel->Sodium();
}

// A paused run refuses changes just as a running one does; every other state allows them. Pass
// tell as false to ask without a message box.
bool CNetworkNeuronProps::ChannelsChangeable(bool tell) const
{
    if (RunState != RUN_RUNNING && RunState != RUN_PAUSED)
        return true;
    if (tell)
        AfxMessageBox(QStringLiteral("You cannot change neuron properties while a simulation is running.\nPlease "
                                     "wait until finished or End and try again."),
                      MB_OK | MB_ICONWARNING);
    return false;
}

void CNetworkNeuronProps::FillChannelList()
{
    m_channelPanel->FillList();
}

void CNetworkNeuronProps::UpdateBlockCheck()
{
    m_channelPanel->UpdateBlockCheck();
}

// The trace choice belongs to one monitored neuron. When the window shows a different one, its
// choices have nothing to do with this edit and are kept.
void CNetworkNeuronProps::ClearChannelTraces()
{
    CNetworkData& net = Network();
    if (net.m_traceChoice.m_nMonitoredNeuron != m_nNeuron)
        return;
    // Must be worked out before the clearing, after which it would always be false. It keeps the
    // host from being told of a circuit edit when no trace was chosen.
    const bool any = !net.m_traceChoice.m_channelCurrents.empty() || !net.m_traceChoice.m_channelConductances.empty() ||
                     !net.m_traceChoice.m_gateTraces.empty();
    net.m_traceChoice.m_channelCurrents.clear();
    net.m_traceChoice.m_channelConductances.clear();
    net.m_traceChoice.m_gateTraces.clear();
    if (any)
        m_host.Edited({NetworkEdit::kCircuit});
}

// Added, loaded or pasted: the new last channel is the selected one.
void CNetworkNeuronProps::AfterChannelAdded()
{
    // The refill comes first because the new channel has no row to select until then. Trace
    // choices are kept here: the new channel is the last one, so the earlier channels keep their
    // places.
    FillChannelList();
    m_channelPanel->SelectLastChannel();
    EnableControls();
    Edited();
}

// A neuron left without channels has no calcium window.
void CNetworkNeuronProps::AfterChannelDeleted()
{
    if (Neuron().ChannelCount() == 0)
        m_channelPanel->CloseCalcium();
    FillChannelList();
    UpdateBlockCheck();
    EnableControls();
    // Drops all the channel, conductance and gate traces chosen for this neuron, not just those of
    // the deleted channel, since a deletion changes which channels exist and where they stand.
    ClearChannelTraces();
    Edited();
}

void CNetworkNeuronProps::OnAddChannel()
{
    // This path changes the neuron directly instead of through the panel, so it has to make the
    // run-state check itself.
    if (!ChannelsChangeable(true))
        return;
    Neuron().AddFastNaChannel();
    AfterChannelAdded();
}

void CNetworkNeuronProps::CloseChannelEditor()
{
    m_channelPanel->CloseEditor();
}

void CNetworkNeuronProps::CloseCalcium()
{
    m_channelPanel->CloseCalcium();
}

void CNetworkNeuronProps::CloseSodium()
{
    m_channelPanel->CloseSodium();
}

void CNetworkNeuronProps::FollowNeuronWithEditor()
{
    // The editor is bound to one neuron: a new one (or a new channel set) opens a new editor.
    if (!ChannelEditor())
        return;
    // The old editor is closed even when the neuron has no channels, and then none replaces it.
    // The new editor starts at channel 0, whatever was selected before.
    CloseChannelEditor();
    if (Neuron().ChannelCount() > 0)
        m_channelPanel->OpenEditor(0);
}

// Works as a toggle: a second call closes the open window. m_pTonic is non-null exactly while this
// class counts the window as open.
void CNetworkNeuronProps::OnTonicInput()
{
    if (m_pTonic) {
        CloseTonicInput();
        return;
    }
    auto* tonic = new CNetworkTonicInputSub(m_host, Neuron(), this);
    connect(tonic, &CNetworkTonicInputSub::closed, this, [this] { TonicInputClosed(); });
    tonic->InitDialog();
    m_pTonic = tonic;
    m_pTonic->show();
    // Set in code because EditTonicInput can open the window without the user touching the box.
    GetDlgItemAs<QAbstractButton>(this, IDC_TONIC_INPUT)->setChecked(true);
}

// Opens the window if needed but never closes it, unlike a direct call to OnTonicInput.
void CNetworkNeuronProps::EditTonicInput()
{
    if (!m_pTonic)
        OnTonicInput();
}

void CNetworkNeuronProps::TonicInputClosed()
{
    CloseTonicInput();
}

void CNetworkNeuronProps::CloseTonicInput()
{
    if (m_pTonic) {
        // It may be closing itself from one of its own handlers.
        m_pTonic->hide();
        // Deletion waits for the event loop, so a handler of the window that is still running can
        // finish. Clearing m_pTonic at once lets the next OnTonicInput make a new window.
        m_pTonic->deleteLater();
        m_pTonic = nullptr;
    }
    // Outside the if, so the box ends up unchecked even when no window was open.
    GetDlgItemAs<QAbstractButton>(this, IDC_TONIC_INPUT)->setChecked(false);
}

void CNetworkNeuronProps::CloseChildren()
{
    CloseChannelEditor();
    CloseCalcium();
    CloseSodium();
    CloseTonicInput();
}
