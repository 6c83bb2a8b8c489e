// The network setup view's connexion commands: drawn one at a time or in a row, made as
// a chain, edited and deleted through a click or the context menu, all deleted, and the
// random strength's switches. A connexion is drawn by pressing on one neuron and
// releasing on another; one is picked by a click on its symbol.
#include "models/network/editor/NetworkCxCommands.h"

#include "modelbase/DocumentBase.h"
#include "modelbase/RunController.h"
#include "models/network/core/NetworkData.h"
#include "models/network/dialogs/NetworkEditCx.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "platform/AppServices.h"
#include "platform/Ui.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace {
const QString kCxHebbQuestion = QStringLiteral(
    "You are not allowed to add or delete connexions with Retain Hebb memory selected or after Randomize Hebb "
    "memory(in Memory menu of Results view).\nContinue Edit and loose memory(OK) or retain memory and loose "
    "Edit(Cancel)?");
const QString kCxDeleteAllQuestion = QStringLiteral("Are you sure you want to delete all connexions?");
const QString kCxEscToCancel = QStringLiteral("ESC to cancel.");
const QString kCxDragHint = QStringLiteral("Drag from the source neuron to the target neuron.");

// Asked when the connexions hold a retained or randomised memory that an edit spoils;
// OK lets the memory go.
bool HebbMemoryGuard(INetworkSetupView& view, bool* asked = nullptr)
{
    CNetworkData* data = view.Circuit();
    if (asked)
        *asked = false;
    if (!data || !data->HebbMemoryFlags().Held())
        return data != nullptr;
    if (asked)
        *asked = true;
    if (AfxMessageBox(kCxHebbQuestion, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return false;
    data->HebbMemoryFlags().Release();
    return true;
}

void ConnexionsChanged(INetworkSetupView& view, const NetworkEdit& edit = {NetworkEdit::kConnexions})
{
    if (view.Document())
        view.Document()->UpdateAllViews(HINT_NETWORK_CIRCUIT);
    view.AfterCircuitEdit();
    if (view.Circuit())
        view.Edited(edit);
}

bool ConnexionDrawn(INetworkSetupView& view, const DiagramPick& pick);

// A press on a neuron drawn on the layout, released on another (or on the same one for a
// connexion onto itself). A neuron inside a group is not drawn here and cannot be taken.
void DrawConnexion(INetworkSetupView& view, bool repeat)
{
    if (!view.Circuit())
        return;
    const auto ended = [repeat] {
        IAppServices::Get().SetStatusText(0, QString());
        if (repeat)
            IAppServices::Get().SetStatusText(1, QString());
    };
    IAppServices::Get().SetStatusText(0, kCxDragHint);
    view.ArmPick(
        DiagramMode::Connect, INetworkSetupView::kNeuronLayer,
        [&view, repeat, ended](const DiagramPick& pick) {
            // A click that never left its neuron is no connexion: wait for the drag.
            const bool stray = pick.from && pick.to && pick.from.index == pick.to.index && !pick.leftFrom;
            if (stray || (ConnexionDrawn(view, pick) && repeat))
                DrawConnexion(view, repeat);
            else
                ended();
        },
        ended);
}

// A connexion whose dialog is cancelled is taken back: the circuit stays as it was.
bool ConnexionDrawn(INetworkSetupView& view, const DiagramPick& pick)
{
    CNetworkData* data = view.Circuit();
    const int n = data ? data->m_circuit.NeuronCount() : 0;
    if (!pick.from || !pick.to || pick.from.index >= n || pick.to.index >= n)
        return false;
    CNetworkConnexion* added = data->m_editing.AddConnexion(pick.from.index, pick.to.index);
    if (!EditConnexion(view, data->m_circuit.m_cxList.GetSize() - 1)) {
        if (const int i = data->m_circuit.m_cxList.IndexOf(added); i >= 0)
            data->m_circuit.m_cxList.RemoveAt(i);
        view.Repaint();
    }
    return true;
}

void AddConnexionByDrawing(INetworkSetupView& view)
{
    if (!HebbMemoryGuard(view))
        return;
    view.Circuit()->HebbMemoryFlags().MarkStale();
    DrawConnexion(view, false);
}

void MultiAddConnexions(INetworkSetupView& view)
{
    if (!HebbMemoryGuard(view))
        return;
    view.Circuit()->HebbMemoryFlags().MarkStale();
    IAppServices::Get().SetStatusText(1, kCxEscToCancel);
    DrawConnexion(view, true);
}

void ChainConnexions(INetworkSetupView& view)
{
    if (!HebbMemoryGuard(view))
        return;
    CNetworkData* data = view.Circuit();
    data->HebbMemoryFlags().MarkStale();
    CNetworkEditCx dlg(*data, view.DialogParent());
    dlg.m_bChain = 1;
    dlg.m_nFrom = 0;
    dlg.m_nTo = 1;
    if (dlg.DoModal() != IDOK)
        return;
    bool asked = false;
    if (!HebbMemoryGuard(view, &asked))
        return;
    if (asked)
        data->HebbMemoryFlags().MarkStale();
    data->m_editing.SetConnexionDefaults(dlg.m_nKind, dlg.m_nType, dlg.m_dDelay);
    data->m_editing.AddChain(dlg.m_nFrom, dlg.m_nTo);
    ConnexionsChanged(view);
}

void DeleteConnexion(INetworkSetupView& view, int index)
{
    CNetworkData* data = view.Circuit();
    if (!data || index < 0 || index >= data->m_circuit.m_cxList.GetSize())
        return;
    data->m_circuit.m_cxList.RemoveAt(index);
    ConnexionsChanged(view);
}

void DeleteAllConnexions(INetworkSetupView& view)
{
    CNetworkData* data = view.Circuit();
    if (!data || AfxMessageBox(kCxDeleteAllQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    data->m_circuit.DeleteAllConnexions();
    ConnexionsChanged(view);
}
} // namespace

void AddCxCommands(INetworkSetupView& view)
{
    view.OfferCommand(ID_NET_ADD_CX, [&view] { AddConnexionByDrawing(view); });
    view.OfferCommand(ID_NET_MULTI_ADD_CX, [&view] { MultiAddConnexions(view); });
    view.OfferCommand(ID_NET_CHAIN_CX, [&view] { ChainConnexions(view); });
    view.OfferCommand(ID_NET_CX_PROPERTIES,
                      [&view] { view.PickConnexion([&view](int i) { EditConnexion(view, i); }); });
    view.OfferCommand(ID_NET_DELETE_CX, [&view] { view.PickConnexion([&view](int i) { DeleteConnexion(view, i); }); });
    view.OfferCommand(ID_NET_DELETE_ALL_CX, [&view] { DeleteAllConnexions(view); });
    // From the context menu: its connexion; without one, a click picks it.
    const auto contextCx = [&view](std::function<void(int)> act) {
        const NetworkContextTarget target = view.TakeContext();
        if (target.set)
            act(target.cx);
        else
            view.PickConnexion(std::move(act));
    };
    view.OfferCommand(
        ID_NET_CTX_EDIT_CX, [&view, contextCx] { contextCx([&view](int i) { EditConnexion(view, i); }); }, false);
    view.OfferCommand(
        ID_NET_CTX_DELETE_CX, [&view, contextCx] { contextCx([&view](int i) { DeleteConnexion(view, i); }); }, false);
    const std::pair<UINT, std::int32_t NetworkParams::*> switches[] = {
        {ID_NET_USE_RANDOM_STRENGTH, &NetworkParams::m_bUseRandomStrength},
        {ID_NET_STRENGTH_EACH_RUN, &NetworkParams::m_bStrengthEachRun}};
    for (const auto& entry : switches)
        view.OfferCommand(entry.first, [&view, flag = entry.second] {
            if (CNetworkData* data = view.Circuit()) {
                data->m_params.*flag = data->m_params.*flag ? 0 : 1;
                view.MarkModified();
            }
        });
}

bool EditConnexion(INetworkSetupView& view, int index)
{
    CNetworkData* data = view.Circuit();
    if (!data || index < 0 || index >= data->m_circuit.m_cxList.GetSize())
        return false;
    CNetworkConnexion* cx = data->m_circuit.m_cxList.At(index);
    CNetworkEditCx dlg(*data, view.DialogParent());
    dlg.m_nFrom = cx->m_nSource;
    dlg.m_nTo = cx->m_nTarget;
    dlg.m_nKind = cx->m_nKind;
    dlg.m_nType = cx->m_nType;
    dlg.m_dDelay = cx->m_dDelay;
    dlg.m_dRandomFactor = cx->m_dRandomFactor;
    dlg.m_dGain = cx->m_dGain;
    dlg.m_bShowRandom = data->m_params.m_bUseRandomStrength;
    if (dlg.DoModal() != IDOK)
        return false;
    bool asked = false;
    if (!HebbMemoryGuard(view, &asked))
        return false;
    if (asked)
        data->HebbMemoryFlags().MarkStale();
    // The dialog's ends are neurons of the list: its ID edits allow no other.
    if (data->m_circuit.m_cxList.IndexOf(cx) < 0 || dlg.m_nFrom < 0 || dlg.m_nFrom >= data->m_circuit.NeuronCount() ||
        dlg.m_nTo < 0 || dlg.m_nTo >= data->m_circuit.NeuronCount())
        return false;
    cx->m_nSource = dlg.m_nFrom;
    cx->m_nTarget = dlg.m_nTo;
    data->m_editing.SetConnexionDefaults(dlg.m_nKind, dlg.m_nType, dlg.m_dDelay);
    const bool retyped =
        cx->m_nKind != data->m_editing.m_nDefaultCxKind || cx->m_nType != data->m_editing.m_nDefaultCxType;
    cx->m_nKind = data->m_editing.m_nDefaultCxKind;
    cx->m_nType = data->m_editing.m_nDefaultCxType;
    cx->m_dDelay = data->m_editing.m_dDefaultCxDelay;
    cx->SettingsEdited(retyped);
    cx->m_dRandomFactor = dlg.m_dRandomFactor;
    cx->m_dGain = dlg.m_dGain;
    ConnexionsChanged(view, NetworkEdit::ConnexionSettings(*cx));
    return true;
}
