// The neuron window's "Voltage-dependent channels" group: the list of the neuron's
// channels, the channel set's changes, channel files and the clipboard, and the child
// windows (the channel editor, the calcium and sodium windows, the tonic input window).
#include "controls/ColorListBox.h"
#include "controls/FileHelpers.h"
#include "graphs/AdvHHIntraNa.h"
#include "graphs/VoltDepChanProps.h"
#include "membrane/AdvHHIntraCa.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/dialogs/NetworkEditorHost.h"
#include "models/network/dialogs/NetworkNeuronProps.h"
#include "models/network/dialogs/NetworkTonicInputSub.h"
#include "platform/Controls.h"

#include <QAbstractButton>
#include <QSignalBlocker>

namespace {

using ND = CNetworkNeuronProps;

void SetChecked(QWidget* dlg, int id, bool checked)
{
    GetDlgItemAs<QAbstractButton>(dlg, id)->setChecked(checked);
}

// A child window that may be closing itself from one of its own handlers goes later.
template <class Dialog> void Dispose(Dialog*& dialog)
{
    if (!dialog)
        return;
    dialog->hide();
    dialog->deleteLater();
    dialog = nullptr;
}

} // namespace

void CNetworkNeuronProps::ConnectChannelControls()
{
    AddCommand(IDC_ADD_CHANNEL, [this] { OnAddChannel(); });
    AddCommand(IDC_DELETE_CHANNEL, [this] { OnDeleteChannel(); });
    AddCommand(IDC_DELETE_ALL_CHANNELS, [this] { OnDeleteAllChannels(); });
    AddCommand(IDC_BLOCK, [this] { OnBlock(); });
    AddCommand(IDC_LOAD_CHANNEL, [this] { OnLoadChannel(); });
    AddCommand(IDC_SAVE_CHANNEL, [this] { OnSaveChannel(); });
    AddCommand(IDC_COPY_CHANNEL, [this] { OnCopyChannel(); });
    AddCommand(IDC_PASTE_CHANNEL, [this] { OnPasteChannel(); });
    AddCommand(IDC_CHANNEL_PROPS, [this] { OnChannelProps(); });
    AddCommand(IDC_CA_CONTROL, [this] { OnCalcium(); });
    AddCommand(IDC_NA_CONTROL, [this] { OnSodium(); });
    connect(m_pChannels, &QListWidget::currentRowChanged, this, [this] { OnChannelSelected(); });
    connect(m_pChannels, &QListWidget::itemDoubleClicked, this, [this] { OnChannelDoubleClicked(); });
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

int CNetworkNeuronProps::SelectedChannel() const
{
    const int row = m_pChannels->currentRow();
    return row >= 0 && row < Neuron().ChannelCount() ? row : -1;
}

void CNetworkNeuronProps::SelectChannelRow(int row)
{
    const QSignalBlocker quiet(m_pChannels);
    m_pChannels->setCurrentRow(row);
    UpdateBlockCheck();
}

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
    const QSignalBlocker quiet(m_pChannels);
    m_pChannels->clear();
    bool activation = false;
    const CNetworkNeuron& n = Neuron();
    for (int i = 0; i < n.ChannelCount(); ++i) {
        const CVoltDepChan& channel = *n.m_channels[size_t(i)];
        QString entry = QStringLiteral("%1: ").arg(i + 1);
        if (channel.m_bBlocked)
            entry += QStringLiteral("[blocked] ");
        entry += channel.m_strDescription;
        if (channel.m_bRequiresActivation) {
            entry += QStringLiteral(" *");
            activation = true;
        }
        m_pChannels->AddString(entry, channel.m_colour);
    }
    GetDlgItem(IDC_NEEDS_ACTIVATION)->setVisible(activation);
}

void CNetworkNeuronProps::UpdateBlockCheck()
{
    const int row = SelectedChannel();
    SetChecked(this, IDC_BLOCK, row >= 0 && Neuron().m_channels[size_t(row)]->m_bBlocked != 0);
}

void CNetworkNeuronProps::ClearChannelTraces()
{
    CNetworkData& net = Network();
    if (net.m_nMonitoredNeuron != m_nNeuron)
        return;
    const bool any = !net.m_channelCurrents.empty() || !net.m_channelConductances.empty() || !net.m_gateTraces.empty();
    net.m_channelCurrents.clear();
    net.m_channelConductances.clear();
    net.m_gateTraces.clear();
    if (any)
        m_host.CircuitChanged();
}

void CNetworkNeuronProps::OnChannelSelected()
{
    const int row = SelectedChannel();
    UpdateBlockCheck();
    if (row >= 0 && m_pChanProps)
        m_pChanProps->SelectChannel(row);
}

void CNetworkNeuronProps::OnChannelDoubleClicked()
{
    if (Neuron().ChannelCount() > 0 && !m_pChanProps)
        OpenChannelEditor(std::max(0, SelectedChannel()));
}

// Added, loaded or pasted: the new last channel is the selected one.
void CNetworkNeuronProps::AfterChannelAdded()
{
    FillChannelList();
    const int last = Neuron().ChannelCount() - 1;
    SelectChannelRow(last);
    if (m_pChanProps)
        m_pChanProps->SelectChannel(last);
    EnableControls();
    Edited();
}

void CNetworkNeuronProps::OnAddChannel()
{
    if (!ChannelsChangeable(true))
        return;
    Neuron().AddFastNaChannel();
    AfterChannelAdded();
}

void CNetworkNeuronProps::OnDeleteChannel()
{
    if (!ChannelsChangeable(true))
        return;
    const int row = SelectedChannel();
    if (row < 0) {
        AfxMessageBox(QStringLiteral("Select the channel to delete"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    CloseChannelEditor();
    CNetworkNeuron& n = Neuron();
    if (n.ChannelCount() == 1)
        CloseCalcium();
    n.m_channels.erase(n.m_channels.begin() + row);
    FillChannelList();
    UpdateBlockCheck();
    EnableControls();
    ClearChannelTraces();
    Edited();
}

void CNetworkNeuronProps::OnDeleteAllChannels()
{
    if (!ChannelsChangeable(true))
        return;
    CloseChannelEditor();
    CloseCalcium();
    Neuron().DeleteAllChannels();
    FillChannelList();
    UpdateBlockCheck();
    EnableControls();
    ClearChannelTraces();
    Edited();
}

void CNetworkNeuronProps::OnBlock()
{
    const int row = SelectedChannel();
    if (row < 0) {
        AfxMessageBox(QStringLiteral("Select the channel to block"), MB_OK | MB_ICONINFORMATION);
        SetChecked(this, IDC_BLOCK, false);
        return;
    }
    Neuron().m_channels[size_t(row)]->m_bBlocked = GetDlgItemAs<QAbstractButton>(this, IDC_BLOCK)->isChecked() ? 1 : 0;
    FillChannelList();
    SelectChannelRow(row);
    if (m_pChanProps)
        m_pChanProps->RefreshFromChannel();
    Edited();
}

void CNetworkNeuronProps::OnLoadChannel()
{
    if (!ChannelsChangeable(true))
        return;
    const QString path = AskOpenFileName(QStringLiteral("Load Voltage-Dependent Channel"),
                                         QStringLiteral("channel (.kvtm-chn)|*.kvtm-chn||"));
    if (path.isEmpty())
        return;
    if (std::unique_ptr<CVoltDepChan> channel = LoadChannelFromFile(path)) {
        Neuron().m_channels.push_back(std::move(channel));
        AfterChannelAdded();
    }
}

void CNetworkNeuronProps::OnSaveChannel()
{
    const int row = SelectedChannel();
    if (row < 0) {
        AfxMessageBox(QStringLiteral("Select the channel to save by clicking it."), MB_OK | MB_ICONINFORMATION);
        return;
    }
    SaveChannelToFile(*Neuron().m_channels[size_t(row)]);
}

void CNetworkNeuronProps::OnCopyChannel()
{
    const int row = SelectedChannel();
    if (row < 0) {
        AfxMessageBox(QStringLiteral("Select the channel to copy by clicking it."), MB_OK | MB_ICONINFORMATION);
        return;
    }
    CopyChannelToClipboard(this, *Neuron().m_channels[size_t(row)]);
}

void CNetworkNeuronProps::OnPasteChannel()
{
    if (!ChannelsChangeable(true))
        return;
    if (std::unique_ptr<CVoltDepChan> channel = PasteChannelFromClipboard(this)) {
        Neuron().m_channels.push_back(std::move(channel));
        AfterChannelAdded();
    }
}

void CNetworkNeuronProps::OnChannelProps()
{
    if (m_pChanProps || Neuron().ChannelCount() == 0) {
        CloseChannelEditor();
        return;
    }
    int row = SelectedChannel();
    if (row < 0) {
        row = 0;
        SelectChannelRow(0);
    }
    OpenChannelEditor(row);
}

void CNetworkNeuronProps::OpenChannelEditor(int row)
{
    CVoltDepChanProps::Owner owner;
    owner.refreshList = [this] {
        const int selected = SelectedChannel();
        FillChannelList();
        SelectChannelRow(selected);
    };
    owner.selectRow = [this](int r) { SelectChannelRow(r); };
    owner.runOnChange = [this] { Edited(); };
    owner.gatesChanged = [this] { ClearChannelTraces(); };
    owner.canChangeChannels = [this] { return ChannelsChangeable(false); };
    owner.close = [this] { CloseChannelEditor(); };
    m_pChanProps = new CVoltDepChanProps(Neuron(), true, std::move(owner), this);
    m_pChanProps->InitDialog();
    SelectChannelRow(row);
    m_pChanProps->SelectChannel(row);
    m_pChanProps->show();
    SetChecked(this, IDC_CHANNEL_PROPS, true);
}

void CNetworkNeuronProps::FollowNeuronWithEditor()
{
    // The editor is bound to one neuron: a new one (or a new channel set) opens a new editor.
    if (!m_pChanProps)
        return;
    CloseChannelEditor();
    if (Neuron().ChannelCount() > 0)
        OpenChannelEditor(0);
}

void CNetworkNeuronProps::RefreshChannelEditorIons()
{
    const CVoltDepChan* channel = m_pChanProps ? m_pChanProps->GetChannel(m_pChanProps->GetChannelIndex()) : nullptr;
    if (channel && (channel->m_dFractionCa > 0 || channel->m_dFractionNa > 0))
        m_pChanProps->RefreshFromChannel();
}

namespace {
// The ion windows' neurons: the one this window shows, in its network.
CIonDialogNeurons IonNeurons(CNetworkEditorHost& host, const CNetworkNeuronProps& dlg)
{
    return {[&host] { return host.Network().NeuronCount(); },
            [&host](int i) -> CBaseNeuron* { return host.Network().Neuron(i); }, [&dlg] { return dlg.EditedIndex(); }};
}
} // namespace

void CNetworkNeuronProps::OnCalcium()
{
    if (m_pCalcium) {
        CloseCalcium();
        return;
    }
    m_pCalcium = NewIonDialog<CAdvHHIntraCa>(IonNeurons(m_host, *this), this);
    if (!m_pCalcium) {
        SetChecked(this, IDC_CA_CONTROL, false);
        return;
    }
    m_pCalcium->m_onChange = [this] { Edited(); };
    m_pCalcium->m_onIonsChanged = [this] { RefreshChannelEditorIons(); };
    m_pCalcium->m_onClose = [this] { CloseCalcium(); };
    m_pCalcium->InitDialog();
    m_pCalcium->show();
    SetChecked(this, IDC_CA_CONTROL, true);
}

void CNetworkNeuronProps::OnSodium()
{
    if (m_pSodium) {
        CloseSodium();
        return;
    }
    m_pSodium = NewIonDialog<CAdvHHIntraNa>(IonNeurons(m_host, *this), this);
    if (!m_pSodium) {
        SetChecked(this, IDC_NA_CONTROL, false);
        return;
    }
    m_pSodium->m_onChange = [this] { Edited(); };
    m_pSodium->m_onIonsChanged = [this] { RefreshChannelEditorIons(); };
    m_pSodium->m_onClose = [this] { CloseSodium(); };
    m_pSodium->InitDialog();
    m_pSodium->show();
    SetChecked(this, IDC_NA_CONTROL, true);
}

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
    SetChecked(this, IDC_TONIC_INPUT, true);
}

void CNetworkNeuronProps::EditTonicInput()
{
    if (!m_pTonic)
        OnTonicInput();
}

void CNetworkNeuronProps::TonicInputClosed()
{
    CloseTonicInput();
}

void CNetworkNeuronProps::CloseChannelEditor()
{
    Dispose(m_pChanProps);
    SetChecked(this, IDC_CHANNEL_PROPS, false);
}

void CNetworkNeuronProps::CloseCalcium()
{
    Dispose(m_pCalcium);
    SetChecked(this, IDC_CA_CONTROL, false);
}

void CNetworkNeuronProps::CloseSodium()
{
    Dispose(m_pSodium);
    SetChecked(this, IDC_NA_CONTROL, false);
}

void CNetworkNeuronProps::CloseTonicInput()
{
    Dispose(m_pTonic);
    SetChecked(this, IDC_TONIC_INPUT, false);
}

void CNetworkNeuronProps::CloseChildren()
{
    CloseChannelEditor();
    CloseCalcium();
    CloseSodium();
    CloseTonicInput();
}
