// The setup view's "Experimental Control" pane, docked by views/DiagramSetup.h.
#include "models/network/editor/NetworkControl.h"
#include "models/network/editor/NetworkSetup.h"

CNetworkControlPane* CNetworkSetup::ControlPane() const
{
    // The cast is unchecked and relies on the pane being the CNetworkControlPane that
    // NewControlPane makes. A null pointer stays null, which ControlDlg tests for.
    return static_cast<CNetworkControlPane*>(m_pControlPane.data());
}

CNetworkControlDlg* CNetworkSetup::ControlDlg() const
{
    return ControlPane() ? ControlPane()->Dialog() : nullptr;
}

CFormPane* CNetworkSetup::NewControlPane(QWidget* frame)
{
    return new CNetworkControlPane(GetDocument(), this, frame);
}
