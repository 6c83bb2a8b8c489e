// The network setup view's commands on the connexions as a whole: the connection
// matrices, which synapse types' connexions are shown, straight lines, deleting
// connexions click by click, and the random connexion strength.
#include "models/network/editor/NetworkMatrixCommands.h"

#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "models/network/core/NetworkData.h"
#include "models/network/dialogs/NetworkCxMatrixDlg.h"
#include "models/network/dialogs/NetworkHideSynDlg.h"
#include "models/network/dialogs/RandomPartialBlock.h"
#include "models/network/editor/NetworkCxHits.h"
#include "models/network/editor/NetworkSetupIds.h"

#include <algorithm>
#include <functional>

namespace {
// Laying out one connexion costs about as much as drawing so many source-target pairs of a
// matrix: the share of the define's progress bar that the layout takes.
constexpr std::int64_t kLayoutPairsPerConnexion = 150;

// Connexions were made or deleted: every view hears of it (the activity marks of the run
// that pointed at them go), this one repaints with new tooltips.
void MatrixCircuitEdited(INetworkSetupView& view)
{
    if (view.Document())
        view.Document()->UpdateAllViews(HINT_NETWORK_CIRCUIT);
    view.Edited({EditorEdit::kCircuit});
}

// A run in progress (or paused) goes on with the connexions as they are after an edit;
// without one, the next Start prepares them as they are, and nothing is made for the run
// now (a million connexions' run values take seconds).
void RunTakesConnexions(CNetworkData& data)
{
    if (RunState == RUN_RUNNING || RunState == RUN_PAUSED)
        data.m_runControl.Edited({NetworkEdit::kConnexions});
}

// An edit that makes or deletes connexions, during a run (or a pause) too: the objects
// first take what the run holds (so that a connexion made at a deleted one's address is not
// taken for it).
void EditConnexions(INetworkSetupView& view, const std::function<void(CNetworkData&)>& edit)
{
    CNetworkData* data = view.Circuit();
    if (!data)
        return;
    data->m_runState.GiveBackConnexions();
    edit(*data);
    RunTakesConnexions(*data);
    MatrixCircuitEdited(view);
}

// Each click deletes the connexion under it; a miss, Escape or the right button ends.
void MultiDeleteConnexions(INetworkSetupView& view)
{
    const CNetworkData* data = view.Circuit();
    if (!data || data->m_circuit.m_cxList.IsEmpty())
        return;
    view.PlaceAtNextClick([&view](CPoint at, bool) {
        CNetworkData* data = view.Circuit();
        const int cx = data ? ConnexionAt(*data, at) : -1;
        if (cx < 0)
            return;
        EditConnexions(view, [cx](CNetworkData& d) { d.m_circuit.m_cxList.RemoveAt(cx); });
        MultiDeleteConnexions(view);
    });
}

// The view lays the new connexions out in the making's progress window, so that a cancel
// there takes the matrix back too. A matrix saved while switching stays, even after
// Cancel; a cancelled making changes nothing.
void DefineMatrix(INetworkSetupView& view, CNetworkData& data)
{
    data.m_runState.GiveBackConnexions();
    CNetworkCxMatrixDlg dlg(data, view.DialogParent());
    dlg.SetAfterMaking(
        {[&view](const CCxMatrix::Progress& told) { return view.LayOutConnexions(told); }, kLayoutPairsPerConnexion});
    dlg.DoModal();
    if (dlg.ChangedNetwork()) {
        RunTakesConnexions(data);
        MatrixCircuitEdited(view);
    } else {
        view.Repaint();
    }
}
} // namespace

void AddMatrixCommands(INetworkSetupView& view)
{
    // A callable rather than a member pointer: most of these edits live in the circuit's
    // parts, and a call through a pointer to a base's member fails the sanitiser's check.
    const auto onData = [&view](void (*edit)(CNetworkData&)) {
        return [&view, edit] {
            if (CNetworkData* data = view.Circuit()) {
                edit(*data);
                MatrixCircuitEdited(view);
            }
        };
    };
    view.OfferCommand(ID_NET_DEFINE_MATRIX, [&view] {
        if (CNetworkData* data = view.Circuit())
            DefineMatrix(view, *data);
    });
    view.OfferCommand(ID_NET_RERANDOMIZE_MATRICES,
                      [&view] { EditConnexions(view, [](CNetworkData& d) { d.ReapplyMatrices(); }); });
    view.OfferCommand(ID_NET_MATRICES_EACH_RUN, [&view] {
        if (CNetworkData* data = view.Circuit()) {
            data->m_circuit.m_bMatricesEachRun = data->m_circuit.m_bMatricesEachRun ? 0 : 1;
            view.MarkModified();
        }
    });
    view.OfferCommand(ID_NET_DELETE_ALL_MATRICES,
                      [&view] { EditConnexions(view, [](CNetworkData& d) { d.DeleteAllMatrices(); }); });
    view.OfferCommand(ID_NET_HIDE_ALL_CX, onData([](CNetworkData& d) { d.m_layout.ToggleHideAllCx(); }));
    view.OfferCommand(ID_NET_HIDE_ELECTRICAL_CX, onData([](CNetworkData& d) { d.m_layout.ToggleHideElectricalCx(); }));
    // The visibility window takes the chosen types over on OK.
    view.OfferCommand(ID_NET_HIDE_SPECIFIC_CX, [&view] {
        if (view.Circuit() && ShowHideSynapseTypes(view))
            view.Edited({EditorEdit::kCircuit});
    });
    view.OfferCommand(ID_NET_STRAIGHTEN_ALL_CX, onData([](CNetworkData& d) { d.m_circuit.StraightenAllCx(); }));
    view.OfferCommand(ID_NET_MULTI_DELETE_CX, [&view] { MultiDeleteConnexions(view); });
    view.OfferCommand(ID_NET_SPECIFY_RANDOM_STRENGTH, [&view] {
        if (view.Circuit() && SpecifyNetworkRandomStrength(*view.Circuit(), view.DialogParent()))
            view.MarkModified();
    });
}

bool ShowHideSynapseTypes(INetworkSetupView& view)
{
    CNetworkData* data = view.Circuit();
    if (!data)
        return false;
    CNetworkHideSyn dlg(view.DialogParent());
    for (int k = 0; k < CNetworkHideSyn::kKinds; ++k)
        std::copy_n(data->m_layout.m_bCxVisible[k], CNetworkHideSyn::kLetters, dlg.m_bShow[k]);
    if (dlg.DoModal() != IDOK)
        return false;
    for (int k = 0; k < CNetworkHideSyn::kKinds; ++k)
        std::copy_n(dlg.m_bShow[k], CNetworkHideSyn::kLetters, data->m_layout.m_bCxVisible[k]);
    view.MarkModified();
    view.RebuildTooltips();
    view.Repaint();
    return true;
}

void TakeShownConnexionTypes(INetworkSetupView& view, const ShownCxTypes& shown)
{
    if (CNetworkData* data = view.Circuit()) {
        data->m_layout.SetShownCxTypes(shown);
        view.Edited({EditorEdit::kCircuit});
    }
}
