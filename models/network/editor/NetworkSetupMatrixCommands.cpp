// The setup view's commands on the connexions as a whole: the connection matrices, which
// synapse types' connexions are shown, straight lines, deleting connexions click by click,
// and the random connexion strength.
#include "models/network/dialogs/NetworkCxMatrixDlg.h"
#include "models/network/dialogs/RandomPartialBlock.h"
#include "models/network/editor/NetworkSetup.h"
#include "models/network/editor/NetworkSetupIds.h"

#include "platform/Commands.h"

namespace {
// Connexions were made or deleted: every view hears of it (the activity marks of the run
// that pointed at them go), this one repaints with new tooltips.
void MatrixCircuitEdited(CNetworkSetup& view)
{
    if (view.GetDocument())
        view.GetDocument()->UpdateAllViews(HINT_NETWORK_CIRCUIT);
    view.CircuitChanged();
}
} // namespace

void CNetworkSetup::AddMatrixCommands()
{
    const auto rule = CommandRule();
    const auto onData = [this](void (CNetworkData::*edit)()) {
        return [this, edit] {
            if (CNetworkData* data = Data()) {
                (data->*edit)();
                MatrixCircuitEdited(*this);
            }
        };
    };
    AddCommand(
        ID_NET_DEFINE_MATRIX,
        [this] {
            if (CNetworkData* data = Data()) {
                CNetworkCxMatrixDlg dlg(*data, this);
                dlg.DoModal();
                // A matrix saved while switching stays, even after Cancel.
                MatrixCircuitEdited(*this);
            }
        },
        rule);
    AddCommand(ID_NET_RERANDOMIZE_MATRICES, onData(&CNetworkData::ReapplyMatrices), rule);
    AddCommand(
        ID_NET_MATRICES_EACH_RUN,
        [this] {
            if (CNetworkData* data = Data()) {
                data->m_bMatricesEachRun = data->m_bMatricesEachRun ? 0 : 1;
                SetDocumentModified();
            }
        },
        rule);
    AddCommand(ID_NET_DELETE_ALL_MATRICES, onData(&CNetworkData::DeleteAllMatrices), rule);
    AddCommand(ID_NET_HIDE_ALL_CX, onData(&CNetworkData::ToggleHideAllCx), rule);
    AddCommand(ID_NET_HIDE_ELECTRICAL_CX, onData(&CNetworkData::ToggleHideElectricalCx), rule);
    AddCommand(
        ID_NET_HIDE_SPECIFIC_CX, [this] { HideSpecificConnexions(); }, rule);
    AddCommand(ID_NET_STRAIGHTEN_ALL_CX, onData(&CNetworkData::StraightenAllCx), rule);
    AddCommand(
        ID_NET_MULTI_DELETE_CX, [this] { MultiDeleteConnexions(); }, rule);
    AddCommand(
        ID_NET_SPECIFY_RANDOM_STRENGTH,
        [this] {
            if (Data() && SpecifyNetworkRandomStrength(*Data(), this))
                SetDocumentModified();
        },
        rule);
}

void CNetworkSetup::HideSpecificConnexions()
{
    // The visibility window takes the chosen types over on OK.
    if (Data() && ShowHideSynapseTypes())
        CircuitChanged();
}

void CNetworkSetup::TakeShownConnexionTypes(const ShownCxTypes& shown)
{
    if (CNetworkData* data = Data()) {
        data->SetShownCxTypes(shown);
        CircuitChanged();
    }
}

// Each click deletes the connexion under it; a miss, Escape or the right button ends.
void CNetworkSetup::MultiDeleteConnexions()
{
    const CNetworkData* data = Data();
    if (!data || data->m_cxList.IsEmpty())
        return;
    PlaceAtNextClick([this](CPoint at, bool) {
        CNetworkData* data = Data();
        if (!data || !ConnexionsHit())
            return;
        int cx = HitTestConnexions(at);
        if (cx < 0)
            cx = HitTestConnexionSegment(at).cx;
        if (cx < 0)
            return;
        data->m_cxList.RemoveAt(cx);
        MatrixCircuitEdited(*this);
        MultiDeleteConnexions();
    });
}
