// The setup view's options: the view configuration, the puzzle behind the password, and
// the group pane with its place on "Reset
// Window Layout".
#include "models/network/dialogs/NetworkConfigureDlg.h"
#include "models/network/dialogs/NetworkPuzzleDlg.h"
#include "models/network/editor/NetworkGroupView.h"
#include "models/network/editor/NetworkSetup.h"
#include "models/network/editor/NetworkSetupIds.h"

#include <QMainWindow>
#include <algorithm>
#include <memory>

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
    RunConfigure([this] { return std::make_unique<CNetworkConfigSetup>(*Data(), this); });
}

void CNetworkSetup::SetPuzzle()
{
    RunPuzzle([this] { return std::make_unique<CNetworkHideShow>(*Data(), this); });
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

bool CNetworkSetup::IsGroupCircuitShown()
{
    CCmdUI pane(ID_NET_VIEW_GROUP_CIRCUIT);
    OnCmdMsg(ID_NET_VIEW_GROUP_CIRCUIT, &pane);
    return pane.m_nCheck != 0;
}

// The group view shows the selected group: this one becomes the only selected group, and
// the pane opens on it; none closes the pane.
void CNetworkSetup::ShowGroupCircuit(int g)
{
    if (g < 0) {
        CloseGroupPane();
        return;
    }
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
