// The Wilson-Cowan setup view's connexions edited through their dialogs: added by picking
// two unit parts, edited by a double click or a command, and the weights' window.
#include "models/wilcow/WilCowSetup.h"

#include "modelbase/AppState.h"
#include "modelbase/RunController.h"
#include "models/wilcow/WilCowCxDialogs.h"
#include "models/wilcow/WilCowData.h"
#include "models/wilcow/WilCowUnitProps.h"
#include "platform/AppServices.h"

#include <QMouseEvent>

namespace {
const QString kWcEscToCancel = QStringLiteral("ESC to cancel.");

// Decides whether an edit changed anything. The owner is not compared.
bool WcSameConnexion(const CWilCowCx& a, const CWilCowCx& b)
{
    return a.x == b.x && a.y == b.y && a.m_nSource == b.m_nSource && a.m_nTarget == b.m_nTarget &&
           a.m_nSourcePart == b.m_nSourcePart && a.m_nTargetPart == b.m_nTargetPart &&
           a.m_nWeightType == b.m_nWeightType;
}
} // namespace

void CWilCowSetup::AddConnexionCommands()
{
    const auto idle = [] { return RunState == RUN_NONE || RunState == RUN_STOPPED; };
    const auto canAdd = [this, idle] {
        return Data() && Data()->m_bAllowChangeCircuit && idle() && Data()->UnitCount() >= 2;
    };
    const auto anyCx = [this, idle] {
        return Data() && Data()->m_bAllowChangeCircuit && idle() && Data()->m_cxs.GetSize() > 0;
    };
    AddCommand(
        ID_WC_WEIGHTS, [this] { ToggleWeights(); },
        [this](CCmdUI* ui) {
            ui->Enable(Data() && Data()->m_bAllowCxWeights);
            ui->SetCheck(m_pWeights != nullptr);
        });
    AddCommand(
        ID_WC_ADD_CX, [this] { AddConnexion(); }, [canAdd](CCmdUI* ui) { ui->Enable(canAdd()); });
    AddCommand(
        ID_WC_MULTI_ADD_CX, [this] { MultiAddConnexions(); }, [canAdd](CCmdUI* ui) { ui->Enable(canAdd()); });
    AddCommand(
        ID_WC_CX_PROPS, [this] { PickItem(Data()->m_cxs, [this](int i) { EditConnexion(i); }); },
        [anyCx](CCmdUI* ui) { ui->Enable(anyCx()); });
    // The hit is taken and cleared before the dialog opens, so it can't serve a second command.
    // Its index is checked as the list may have become shorter since the hit.
    AddCommand(ID_WC_CTX_EDIT_CX, [this] {
        const int i = m_nHit;
        m_nHit = -1;
        if (Data() && i >= 0 && i < Data()->m_cxs.GetSize())
            EditConnexion(i);
    });
}

// Arms one pick of two clicks. With repeat set, it arms the next from inside the callback, even if
// the pick made no connexion or its dialog was cancelled. Only giving up the pick, or losing the
// circuit, ends the chain.
void CWilCowSetup::AddConnexion(bool repeat)
{
    std::function<void()> cancelled;
    if (repeat)
        cancelled = [] { IAppServices::Get().SetStatusText(0, QString()); };
    ArmPick(
        DiagramMode::ConnectClicks, WC_LAYER_UNITS,
        [this, repeat](const DiagramPick& pick) {
            ConnexionPicked(pick);
            if (repeat && Data())
                AddConnexion(true);
        },
        cancelled);
}

void CWilCowSetup::ConnexionPicked(const DiagramPick& pick)
{
    CWilCowData* data = Data();
    if (!data || !pick.from || !pick.to)
        return;
    // WC_E is the value that stands for an end where UnitPartAt sets no part.
    int sourcePart = WC_E, targetPart = WC_E;
    data->UnitPartAt(pick.press, &sourcePart);
    data->UnitPartAt(pick.release, &targetPart);
    auto cx = std::make_unique<CWilCowCx>(pick.from.index, pick.to.index, sourcePart, targetPart, 0);
    cx->m_pOwner = data;
    // A pick that ends on the same unit still opens the dialog, where the ends can change.
    if (data->CheckNewConnection(*cx) == 0)
        return;
    // The dialog works on a connexion that is not yet in the circuit, so on Cancel it is simply
    // dropped. As its ends may have been changed there, AddConnection can still refuse it, and
    // then nothing is reported as changed.
    CWilCowCxPropsDlg dlg(*cx, *data, this);
    if (dlg.DoModal() != IDOK)
        return;
    if (data->AddConnection(std::move(cx)))
        CircuitChanged();
}

// One connexion after another until a pick is given up.
void CWilCowSetup::MultiAddConnexions()
{
    IAppServices::Get().SetStatusText(0, kWcEscToCancel);
    AddConnexion(true);
}

// The dialog edits the connexion in place, and the copy taken before serves both to detect a
// change and to restore it. True is returned only for a change that was kept.
bool CWilCowSetup::EditConnexion(int index)
{
    CWilCowData* data = Data();
    CWilCowCx& cx = data->Cx(index);
    const CWilCowCx before = cx;
    CWilCowCxPropsDlg dlg(cx, *data, this);
    if (dlg.DoModal() != IDOK || WcSameConnexion(before, cx))
        return false;
    // Edited into a copy of another connexion: refused as a new one would be.
    if (data->CheckNewConnection(cx, index) == 0) {
        cx = before;
        return false;
    }
    CircuitChanged();
    return true;
}

// Gives -1 while connexions are hidden or may not be edited, and also when the hit at this point
// belongs to another layer, such as a unit.
int CWilCowSetup::EditableConnexionAt(CPoint client)
{
    const CWilCowData* data = Data();
    if (!data || !data->m_bShowCx || !data->m_bAllowChangeCircuit || !data->m_bAllowCxWeights)
        return -1;
    const DiagramHit hit = CircuitHitAt(client);
    return hit.layer == WC_LAYER_CXS ? hit.index : -1;
}

// ---- The weights' window ----

void CWilCowSetup::ToggleWeights()
{
    if (m_pWeights || !Data()) {
        CloseWeights();
        return;
    }
    m_pWeights = new CWilCowCxWtDlg(*Data(), this);
    // Weights leave the circuit's structure alone, so this does less than CircuitChanged. The unit
    // properties window shows weights too and must be refreshed if it is open.
    m_pWeights->m_onChange = [this] {
        SetDocumentModified();
        if (m_pUnitProps)
            m_pUnitProps->ShowWeightValues();
        if (GetDocument())
            GetDocument()->Run().RunIfAutoRun();
    };
    m_pWeights->m_onClose = [this] { CloseWeights(); };
    // The window is modeless, so InitDialog is called by hand, after both callbacks are in place.
    m_pWeights->InitDialog();
    m_pWeights->show();
}

void CWilCowSetup::CloseWeights()
{
    if (!m_pWeights)
        return;
    // It may be closing itself from one of its own handlers.
    m_pWeights->hide();
    // The object lives on until control is back in the event loop, while the pointer is cleared at
    // once, so that the menu tick and the next toggle already see the window as closed.
    m_pWeights->deleteLater();
    m_pWeights = nullptr;
}
