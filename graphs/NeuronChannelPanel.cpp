/*
 * Shows the channels of the neuron that the owner's callback returns, changes them, and keeps the
 * list, its buttons and the editor in step. A row number is the channel's index in m_channels, and
 * the Block button, saving, copying and the editor all address a channel by it. DeleteSelected,
 * DeleteAll, Load and Paste change the channel set and return whether they did; refilling the list
 * and selecting a row afterwards is left to the caller. The child windows report back through
 * callbacks that capture the panel, so it must outlive them.
 */
#include "graphs/NeuronChannelPanel.h"

#include "controls/ColorListBox.h"
#include "controls/FileHelpers.h"
#include "graphs/AdvHHIntraNa.h"
#include "graphs/VoltDepChanProps.h"
#include "membrane/AdvHHIntraCa.h"
#include "membrane/BaseNeuron.h"
#include "platform/Controls.h"

#include <QAbstractButton>
#include <QSignalBlocker>
#include <utility>

namespace {

// A child window that may be closing itself from one of its own handlers goes later.
template <class Dialog> void Dispose(Dialog*& dialog)
{
    if (!dialog)
        return;
    dialog->hide();
    dialog->deleteLater();
    // The reference is to the panel's own member, so the window counts as closed at once although
    // the object lives until the event loop deletes it.
    dialog = nullptr;
}

} // namespace

CNeuronChannelPanel::CNeuronChannelPanel(Controls controls, Owner owner)
    : m_controls(controls), m_owner(std::move(owner))
{
}

void CNeuronChannelPanel::SetChecked(int id, bool checked) const
{
    if (auto* button = id ? GetDlgItemAs<QAbstractButton>(m_controls.window, id) : nullptr)
        button->setChecked(checked);
}

int CNeuronChannelPanel::SelectedChannel() const
{
    const CBaseNeuron* n = Neuron();
    const int row = m_controls.list->currentRow();
    // The list can lag behind the neuron until it is refilled, so the row is checked against the
    // channels too: row 2 yields -1 once only two channels are left.
    return n && row >= 0 && row < n->ChannelCount() ? row : -1;
}

void CNeuronChannelPanel::FillList()
{
    CColorListBox* list = m_controls.list;
    // Clearing and refilling move the current row; the window must not take that for a selection
    // by the user.
    const QSignalBlocker quiet(list);
    list->clear();
    bool activation = false;
    if (const CBaseNeuron* n = Neuron()) {
        for (int i = 0; i < n->ChannelCount(); ++i) {
            const CVoltDepChan& channel = *n->m_channels[size_t(i)];
            // A blocked second channel described as "K" that needs activation reads "2: [blocked]
            // K *" when the window has a note.
            QString entry = QStringLiteral("%1: ").arg(i + 1);
            if (channel.m_bBlocked)
                entry += QStringLiteral("[blocked] ");
            entry += channel.m_strDescription;
            if (m_controls.activationNoteId && channel.m_bRequiresActivation) {
                entry += QStringLiteral(" *");
                activation = true;
            }
            list->AddString(entry, channel.m_colour);
        }
    }
    // Refilling drops the selection, so a caller that wants to keep the row reads it beforehand
    // and selects it again.
    list->setCurrentRow(-1);
    if (QWidget* note =
            m_controls.activationNoteId ? GetDlgItem(m_controls.window, m_controls.activationNoteId) : nullptr)
        note->setVisible(activation);
}

void CNeuronChannelPanel::SelectRow(int row)
{
    // With signals blocked the selection handler does not run, so the Block button is updated here
    // and the editor is not told. The editor's own selectRow callback can therefore come through
    // here without being sent back to itself.
    const QSignalBlocker quiet(m_controls.list);
    m_controls.list->setCurrentRow(row);
    UpdateBlockCheck();
}

void CNeuronChannelPanel::UpdateBlockCheck()
{
    const int row = SelectedChannel();
    // A row of 0 or more implies a neuron, so Neuron() is dereferenced only after that test.
    SetChecked(m_controls.blockId, row >= 0 && Neuron()->Channel(row).m_bBlocked != 0);
}

void CNeuronChannelPanel::RefreshList()
{
    const int row = SelectedChannel();
    FillList();
    SelectRow(row);
}

void CNeuronChannelPanel::OnSelectionChanged()
{
    const int row = SelectedChannel();
    UpdateBlockCheck();
    if (row >= 0 && m_pEditor)
        m_pEditor->SelectChannel(row);
}

void CNeuronChannelPanel::SelectLastChannel()
{
    // Without a neuron or channels this is -1, which clears the selection and leaves the editor
    // alone; with three channels it is 2.
    const int last = Neuron() ? Neuron()->ChannelCount() - 1 : -1;
    SelectRow(last);
    if (m_pEditor && last >= 0)
        m_pEditor->SelectChannel(last);
}

void CNeuronChannelPanel::Block()
{
    const int row = SelectedChannel();
    if (row < 0) {
        AfxMessageBox(QStringLiteral("Select the channel to block"), MB_OK | MB_ICONINFORMATION);
        // The click has already flipped the button, so it is put back when there is no channel to
        // apply it to.
        SetChecked(m_controls.blockId, false);
        return;
    }
    auto* button = GetDlgItemAs<QAbstractButton>(m_controls.window, m_controls.blockId);
    Neuron()->Channel(row).m_bBlocked = button->isChecked() ? 1 : 0;
    // The "[blocked]" mark is part of the row's text, so the list is rebuilt and the row selected
    // again before the owner hears of the edit.
    FillList();
    SelectRow(row);
    if (m_pEditor)
        m_pEditor->RefreshFromChannel();
    m_owner.edited();
}

bool CNeuronChannelPanel::DeleteSelected()
{
    CBaseNeuron* n = Neuron();
    if (!n || !m_owner.canChange(true))
        return false;
    const int row = SelectedChannel();
    if (row < 0) {
        AfxMessageBox(QStringLiteral("Select the channel to delete"), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // The editor goes before the erase because it addresses channels by row, and later rows move
    // down: after row 1 is erased, the former row 2 is row 1.
    CloseEditor();
    n->m_channels.erase(n->m_channels.begin() + row);
    return true;
}

bool CNeuronChannelPanel::DeleteAll()
{
    CBaseNeuron* n = Neuron();
    if (!n || !m_owner.canChange(true))
        return false;
    CloseEditor();
    n->DeleteAllChannels();
    return true;
}

bool CNeuronChannelPanel::Append(std::unique_ptr<CVoltDepChan> channel)
{
    // Null means that nothing was loaded or pasted; false then tells the caller that the set is
    // unchanged. Otherwise the neuron takes ownership. Callers check beforehand that there is a
    // neuron.
    if (!channel)
        return false;
    Neuron()->m_channels.push_back(std::move(channel));
    return true;
}

bool CNeuronChannelPanel::Load()
{
    if (!Neuron() || !m_owner.canChange(true))
        return false;
    const QString path = AskOpenFileName(QStringLiteral("Load Voltage-Dependent Channel"),
                                         QStringLiteral("channel (.kvtm-chn)|*.kvtm-chn||"));
    // An empty path, as from a cancelled dialog, stops here before any file is read.
    return !path.isEmpty() && Append(LoadChannelFromFile(path));
}

bool CNeuronChannelPanel::Paste()
{
    if (!Neuron() || !m_owner.canChange(true))
        return false;
    return Append(PasteChannelFromClipboard(m_controls.window));
}

void CNeuronChannelPanel::Save() const
{
    const int row = SelectedChannel();
    if (!Neuron())
        return;
    if (row < 0) {
        AfxMessageBox(QStringLiteral("Select the channel to save by clicking it."), MB_OK | MB_ICONINFORMATION);
        return;
    }
    SaveChannelToFile(Neuron()->Channel(row));
}

void CNeuronChannelPanel::Copy(const QString& refusal, UINT icon) const
{
    const int row = SelectedChannel();
    if (!Neuron())
        return;
    if (row < 0) {
        AfxMessageBox(refusal, MB_OK | icon);
        return;
    }
    CopyChannelToClipboard(m_controls.window, Neuron()->Channel(row));
}

void CNeuronChannelPanel::ToggleEditor()
{
    if (m_pEditor || !Neuron() || Neuron()->ChannelCount() == 0) {
        // This also covers a click with nothing to edit: no window is open then, but the button
        // the click checked is cleared again.
        CloseEditor();
        return;
    }
    const int row = SelectedChannel();
    OpenEditor(row < 0 ? 0 : row);
}

void CNeuronChannelPanel::OpenEditor(int row)
{
    // Needs a neuron and no open editor, since m_pEditor is overwritten; ToggleEditor sees to
    // both.
    CVoltDepChanProps::Owner owner;
    owner.refreshList = [this] { RefreshList(); };
    owner.selectRow = [this](int r) { SelectRow(r); };
    owner.runOnChange = [this] { m_owner.edited(); };
    owner.gatesChanged = [this] { m_owner.gatesChanged(); };
    // Passing false asks without telling the user why a change is refused, unlike the panel's own
    // commands, which pass true.
    owner.canChangeChannels = [this] { return m_owner.canChange(false); };
    owner.close = [this] { CloseEditor(); };
    m_pEditor = new CVoltDepChanProps(*Neuron(), m_owner.network, std::move(owner), m_controls.window);
    m_pEditor->InitDialog();
    SelectRow(row);
    m_pEditor->SelectChannel(row);
    m_pEditor->show();
    SetChecked(m_controls.editorId, true);
}

void CNeuronChannelPanel::CloseEditor()
{
    Dispose(m_pEditor);
    SetChecked(m_controls.editorId, false);
}

CIonDialogNeurons CNeuronChannelPanel::IonNeurons() const
{
    // Without an owner callback the ion window works on the edited neuron alone, which must then
    // exist.
    return m_owner.ionNeurons ? m_owner.ionNeurons() : CIonDialogNeurons(*Neuron());
}

CAdvHHIntraCa* CNeuronChannelPanel::ToggleCalcium()
{
    if (m_pCalcium || !Neuron()) {
        CloseCalcium();
        return nullptr;
    }
    m_pCalcium = NewIonDialog<CAdvHHIntraCa>(IonNeurons(), m_controls.window);
    // No window was made, so the button must not stay checked.
    if (!m_pCalcium) {
        SetChecked(m_controls.calciumId, false);
        return nullptr;
    }
    m_pCalcium->m_onChange = [this] { m_owner.edited(); };
    // New concentrations can change the potentials an open editor shows, so it is refreshed as
    // well.
    m_pCalcium->m_onIonsChanged = [this] { RefreshEditorIons(); };
    m_pCalcium->m_onClose = [this] { CloseCalcium(); };
    m_pCalcium->InitDialog();
    m_pCalcium->show();
    SetChecked(m_controls.calciumId, true);
    return m_pCalcium;
}

CAdvHHIntraNa* CNeuronChannelPanel::ToggleSodium()
{
    if (m_pSodium || !Neuron()) {
        CloseSodium();
        return nullptr;
    }
    // Runs as for calcium: a second toggle closes, and a window that could not be made clears the
    // button.
    m_pSodium = NewIonDialog<CAdvHHIntraNa>(IonNeurons(), m_controls.window);
    if (!m_pSodium) {
        SetChecked(m_controls.sodiumId, false);
        return nullptr;
    }
    m_pSodium->m_onChange = [this] { m_owner.edited(); };
    m_pSodium->m_onIonsChanged = [this] { RefreshEditorIons(); };
    m_pSodium->m_onClose = [this] { CloseSodium(); };
    m_pSodium->InitDialog();
    m_pSodium->show();
    SetChecked(m_controls.sodiumId, true);
    return m_pSodium;
}

void CNeuronChannelPanel::CloseCalcium()
{
    Dispose(m_pCalcium);
    SetChecked(m_controls.calciumId, false);
}

void CNeuronChannelPanel::CloseSodium()
{
    Dispose(m_pSodium);
    SetChecked(m_controls.sodiumId, false);
}

void CNeuronChannelPanel::RefreshEditorIons()
{
    // A channel that Ca or Na carries shows potentials of the neuron's concentrations.
    const CVoltDepChan* channel = m_pEditor ? m_pEditor->GetChannel(m_pEditor->GetChannelIndex()) : nullptr;
    // A channel with both fractions at 0 is not redrawn.
    if (channel && (channel->m_dFractionCa > 0 || channel->m_dFractionNa > 0))
        m_pEditor->RefreshFromChannel();
}
