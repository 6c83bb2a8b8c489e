// The setup view's connexion commands: drawn one at a time or in a row, made as a chain,
// edited and deleted through a click or the context menu, all deleted, and the random
// strength's switches. A connexion is drawn by pressing on one neuron and releasing on
// another; one is picked by a click on its symbol.
#include "models/network/dialogs/NetworkEditCx.h"
#include "models/network/editor/NetworkSetup.h"
#include "models/network/editor/NetworkSetupIds.h"

#include "modelbase/RunController.h"
#include "platform/AppServices.h"
#include "platform/Ui.h"

namespace {
const QString kCxHebbQuestion = QStringLiteral(
    "You are not allowed to add or delete connexions with Retain Hebb memory selected or after Randomize Hebb "
    "memory(in Memory menu of Results view).\nContinue Edit and loose memory(OK) or retain memory and loose "
    "Edit(Cancel)?");
const QString kCxDeleteAllQuestion = QStringLiteral("Are you sure you want to delete all connexions?");
const QString kCxEscToCancel = QStringLiteral("ESC to cancel.");
const QString kCxDragHint = QStringLiteral("Drag from the source neuron to the target neuron.");
} // namespace

void CNetworkSetup::AddCxCommands()
{
    const auto rule = CommandRule();
    AddCommand(
        ID_NET_ADD_CX, [this] { AddConnexionByDrawing(); }, rule);
    AddCommand(
        ID_NET_MULTI_ADD_CX, [this] { MultiAddConnexions(); }, rule);
    AddCommand(
        ID_NET_CHAIN_CX, [this] { ChainConnexions(); }, rule);
    AddCommand(
        ID_NET_CX_PROPERTIES, [this] { PickConnexion([this](int i) { EditConnexion(i); }); }, rule);
    AddCommand(
        ID_NET_DELETE_CX, [this] { PickConnexion([this](int i) { DeleteConnexion(i); }); }, rule);
    AddCommand(
        ID_NET_DELETE_ALL_CX, [this] { DeleteAllConnexions(); }, rule);
    // From the context menu: its connexion; without one, a click picks it.
    const auto contextCx = [this](std::function<void(int)> act) {
        const ContextTarget target = TakeContext();
        if (target.set)
            act(target.cx);
        else
            PickConnexion(std::move(act));
    };
    AddCommand(ID_NET_CTX_EDIT_CX, [this, contextCx] { contextCx([this](int i) { EditConnexion(i); }); });
    AddCommand(ID_NET_CTX_DELETE_CX, [this, contextCx] { contextCx([this](int i) { DeleteConnexion(i); }); });
    const std::pair<UINT, std::int32_t NetworkParams::*> switches[] = {
        {ID_NET_USE_RANDOM_STRENGTH, &NetworkParams::m_bUseRandomStrength},
        {ID_NET_STRENGTH_EACH_RUN, &NetworkParams::m_bStrengthEachRun}};
    for (const auto& entry : switches)
        AddCommand(
            entry.first,
            [this, flag = entry.second] {
                if (CNetworkData* data = Data()) {
                    data->*flag = data->*flag ? 0 : 1;
                    SetDocumentModified();
                }
            },
            rule);
}

// Asked when the connexions hold a retained or randomised memory that an edit spoils;
// OK lets the memory go.
bool CNetworkSetup::HebbMemoryGuard(bool* asked)
{
    CNetworkData* data = Data();
    if (asked)
        *asked = false;
    if (!data || !data->HebbMemoryHeld())
        return data != nullptr;
    if (asked)
        *asked = true;
    if (AfxMessageBox(kCxHebbQuestion, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return false;
    data->ReleaseHebbMemory();
    return true;
}

bool CNetworkSetup::EditConnexion(int index)
{
    CNetworkData* data = Data();
    if (!data || index < 0 || index >= data->m_cxList.GetSize())
        return false;
    CNetworkConnexion* cx = data->m_cxList.At(index);
    CNetworkEditCx dlg(*data, this);
    dlg.m_nFrom = cx->m_nSource;
    dlg.m_nTo = cx->m_nTarget;
    dlg.m_nKind = cx->m_nKind;
    dlg.m_nType = cx->m_nType;
    dlg.m_dDelay = cx->m_dDelay;
    dlg.m_dRandomFactor = cx->m_dRandomFactor;
    dlg.m_dGain = cx->m_dGain;
    dlg.m_bShowRandom = data->m_bUseRandomStrength;
    if (dlg.DoModal() != IDOK)
        return false;
    bool asked = false;
    if (!HebbMemoryGuard(&asked))
        return false;
    if (asked)
        data->MarkHebbMemoryStale();
    // The dialog's ends are neurons of the list: its ID edits allow no other.
    if (data->m_cxList.IndexOf(cx) < 0 || dlg.m_nFrom < 0 || dlg.m_nFrom >= data->NeuronCount() || dlg.m_nTo < 0 ||
        dlg.m_nTo >= data->NeuronCount())
        return false;
    cx->m_nSource = dlg.m_nFrom;
    cx->m_nTarget = dlg.m_nTo;
    data->SetConnexionDefaults(dlg.m_nKind, dlg.m_nType, dlg.m_dDelay);
    cx->m_nKind = data->m_nDefaultCxKind;
    cx->m_nType = data->m_nDefaultCxType;
    cx->m_dDelay = data->m_dDefaultCxDelay;
    data->ApplySynapseTypeToCx(*cx);
    cx->m_dRandomFactor = dlg.m_dRandomFactor;
    cx->m_dGain = dlg.m_dGain;
    ConnexionsChanged();
    return true;
}

void CNetworkSetup::ConnexionsChanged()
{
    if (CNetworkData* data = Data())
        data->Edited({NetworkEdit::kConnexions});
    if (GetDocument())
        GetDocument()->UpdateAllViews(HINT_NETWORK_CIRCUIT);
    AfterCircuitEdit();
    if (GetDocument())
        GetDocument()->Run().RunIfAutoRun();
}

// A press on a neuron drawn on the layout, released on another (or on the same one for a
// connexion onto itself). A neuron inside a group is not drawn here and cannot be taken.
void CNetworkSetup::DrawConnexion(bool repeat)
{
    if (!Data())
        return;
    const auto ended = [repeat] {
        IAppServices::Get().SetStatusText(0, QString());
        if (repeat)
            IAppServices::Get().SetStatusText(1, QString());
    };
    IAppServices::Get().SetStatusText(0, kCxDragHint);
    ArmPick(
        DiagramMode::Connect, L_NEURONS,
        [this, repeat, ended](const DiagramPick& pick) {
            // A click that never left its neuron is no connexion: wait for the drag.
            const bool stray = pick.from && pick.to && pick.from.index == pick.to.index && !pick.leftFrom;
            if (stray || (ConnexionDrawn(pick) && repeat))
                DrawConnexion(repeat);
            else
                ended();
        },
        ended);
}

// A connexion whose dialog is cancelled is taken back: the circuit stays as it was.
bool CNetworkSetup::ConnexionDrawn(const DiagramPick& pick)
{
    CNetworkData* data = Data();
    const int n = data ? data->NeuronCount() : 0;
    if (!pick.from || !pick.to || pick.from.index >= n || pick.to.index >= n)
        return false;
    CNetworkConnexion* added = data->AddConnexion(pick.from.index, pick.to.index);
    if (!EditConnexion(data->m_cxList.GetSize() - 1)) {
        if (const int i = data->m_cxList.IndexOf(added); i >= 0)
            data->m_cxList.RemoveAt(i);
        update();
    }
    return true;
}

void CNetworkSetup::AddConnexionByDrawing()
{
    if (!HebbMemoryGuard())
        return;
    Data()->MarkHebbMemoryStale();
    DrawConnexion(false);
}

void CNetworkSetup::MultiAddConnexions()
{
    if (!HebbMemoryGuard())
        return;
    Data()->MarkHebbMemoryStale();
    IAppServices::Get().SetStatusText(1, kCxEscToCancel);
    DrawConnexion(true);
}

void CNetworkSetup::ChainConnexions()
{
    if (!HebbMemoryGuard())
        return;
    CNetworkData* data = Data();
    data->MarkHebbMemoryStale();
    CNetworkEditCx dlg(*data, this);
    dlg.m_bChain = 1;
    dlg.m_nFrom = 0;
    dlg.m_nTo = 1;
    if (dlg.DoModal() != IDOK)
        return;
    bool asked = false;
    if (!HebbMemoryGuard(&asked))
        return;
    if (asked)
        data->MarkHebbMemoryStale();
    data->SetConnexionDefaults(dlg.m_nKind, dlg.m_nType, dlg.m_dDelay);
    data->AddChain(dlg.m_nFrom, dlg.m_nTo);
    ConnexionsChanged();
}

// The connexion whose symbol takes the next left click; Escape, the right button or a
// click on no shown connexion gives none.
void CNetworkSetup::PickConnexion(std::function<void(int)> picked)
{
    if (!Data())
        return;
    ArmPick(DiagramMode::Pick, L_CX_SEGMENTS, [this, picked = std::move(picked)](const DiagramPick& pick) {
        if (const int i = Data() ? HitTestConnexions(pick.press) : -1; i >= 0)
            picked(i);
    });
}

void CNetworkSetup::DeleteConnexion(int index)
{
    CNetworkData* data = Data();
    if (!data || index < 0 || index >= data->m_cxList.GetSize())
        return;
    data->m_cxList.RemoveAt(index);
    ConnexionsChanged();
}

void CNetworkSetup::DeleteAllConnexions()
{
    CNetworkData* data = Data();
    if (!data || AfxMessageBox(kCxDeleteAllQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    data->DeleteAllConnexions();
    ConnexionsChanged();
}
