// The setup view's options: the view configuration, the puzzle behind the password, the
// synapse types whose connexions are drawn, and the group pane with its place on "Reset
// Window Layout".
#include "models/network/dialogs/NetworkConfigureDlg.h"
#include "models/network/dialogs/NetworkHideSynDlg.h"
#include "models/network/dialogs/NetworkPuzzleDlg.h"
#include "models/network/editor/NetworkGroupView.h"
#include "models/network/editor/NetworkSetup.h"
#include "models/network/editor/NetworkSetupIds.h"

#include <QMainWindow>
#include <algorithm>

void CNetworkSetup::AddConfigCommands()
{
    const auto rule = CommandRule();
    AddCommand(
        ID_NET_CONFIGURE_VIEW, [this] { ConfigureView(); }, rule);
    AddCommand(ID_NET_SET_PUZZLE, [this] { SetPuzzle(); });
    // From a group's context menu: that group's circuit.
    AddCommand(
        ID_NET_VIEW_GROUP_CIRCUIT,
        [this] {
            const ContextTarget context = TakeContext();
            if (context.group >= 0)
                ShowGroupCircuit(context.group);
            else
                ToggleGroupPane();
        },
        rule);
}

void CNetworkSetup::ConfigureView()
{
    CNetworkData* data = Data();
    if (!data)
        return;
    CNetworkConfigSetup dlg(*data, this);
    if (!RunFlagsDialog(dlg, GetDocument()))
        return;
    RebuildTooltips();
    update();
}

void CNetworkSetup::SetPuzzle()
{
    CNetworkData* data = Data();
    if (!data || !WarnNoPuzzlePassword())
        return;
    CNetworkHideShow dlg(*data, this);
    if (RunFlagsDialog(dlg, GetDocument()))
        update();
}

bool CNetworkSetup::ShowHideSynapseTypes()
{
    CNetworkData* data = Data();
    if (!data)
        return false;
    CNetworkHideSyn dlg(this);
    for (int k = 0; k < CNetworkHideSyn::kKinds; ++k)
        std::copy_n(data->m_bCxVisible[k], CNetworkHideSyn::kLetters, dlg.m_bShow[k]);
    if (dlg.DoModal() != IDOK)
        return false;
    for (int k = 0; k < CNetworkHideSyn::kKinds; ++k)
        std::copy_n(dlg.m_bShow[k], CNetworkHideSyn::kLetters, data->m_bCxVisible[k]);
    SetDocumentModified();
    RebuildTooltips();
    update();
    return true;
}

// ---- The group pane ----

CNetworkGroupPane* CNetworkSetup::GroupPane() const
{
    return m_pGroupPane.data();
}

void CNetworkSetup::RebuildGroupCircuit()
{
    if (m_pGroupPane)
        m_pGroupPane->View()->RebuildGroupCircuit();
}

void CNetworkSetup::ToggleGroupPane()
{
    if (m_pGroupPane) {
        CloseGroupPane();
        return;
    }
    auto* frame = qobject_cast<QMainWindow*>(window());
    auto* pane = new CNetworkGroupPane(GetDocument(), frame ? static_cast<QWidget*>(frame) : this);
    m_pGroupPane = pane;
    // Closed by its caption button: forgotten at once, deleted once its close is over.
    connect(pane, &CNetworkGroupPane::ClosedByUser, this, [this, pane] {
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

// The group view shows the selected group: this one becomes the only selected group, and
// the pane opens on it.
void CNetworkSetup::ShowGroupCircuit(int g)
{
    CNetworkData* data = Data();
    if (!data || g < 0 || g >= data->m_groups.GetSize())
        return;
    for (int i = 0; i < data->m_groups.GetSize(); ++i)
        data->Group(i)->selected = i == g ? 1 : 0;
    update();
    if (m_pGroupPane)
        RebuildGroupCircuit();
    else
        ToggleGroupPane();
}

void CNetworkSetup::CloseGroupPane()
{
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
void CNetworkSetup::PlaceGroupPane()
{
    if (!m_pGroupPane)
        return;
    m_pGroupPane->setFloating(true);
    m_pGroupPane->resize(CNetworkGroupPane::kFloatSize, CNetworkGroupPane::kFloatSize);
    m_pGroupPane->move(mapToGlobal(QPoint(0, 0)));
    m_pGroupPane->show();
}

void CNetworkSetup::ResetPaneLayout()
{
    PlaceControlPane();
    PlaceGroupPane();
}
