// The setup view's "Experimental Control" pane: made and docked with the view, taken out
// of the frame with it, put back by "Reset Window Layout"; and the stimuli the layout adds
// from the pane's settings.
#include "controls/Geometry.h"
#include "membrane/Stim.h"
#include "models/network/editor/NetworkControl.h"
#include "models/network/editor/NetworkSetup.h"

#include <QMainWindow>

CNetworkControlPane* CNetworkSetup::ControlPane() const
{
    return m_pControlPane.data();
}

CNetworkControlDlg* CNetworkSetup::ControlDlg() const
{
    return m_pControlPane ? m_pControlPane->Dialog() : nullptr;
}

void CNetworkSetup::CreateControlPane()
{
    auto* frame = qobject_cast<QMainWindow*>(window());
    m_pControlPane = new CNetworkControlPane(GetDocument(), this, frame);
    if (!frame)
        return;
    frame->addDockWidget(Qt::LeftDockWidgetArea, m_pControlPane);
    m_pControlPane->show();
}

// The next view's pane would otherwise dock beside this one until this view is deleted.
void CNetworkSetup::RemoveControlPane()
{
    if (!m_pControlPane)
        return;
    if (auto* frame = qobject_cast<QMainWindow*>(m_pControlPane->parentWidget()))
        frame->removeDockWidget(m_pControlPane);
    m_pControlPane->hide();
}

void CNetworkSetup::PlaceControlPane()
{
    auto* frame = m_pControlPane ? qobject_cast<QMainWindow*>(m_pControlPane->parentWidget()) : nullptr;
    if (!frame)
        return;
    m_pControlPane->setFloating(false);
    frame->addDockWidget(Qt::LeftDockWidgetArea, m_pControlPane);
    m_pControlPane->show();
    frame->resizeDocks({m_pControlPane}, {m_pControlPane->TemplateWidth()}, Qt::Horizontal);
}

void CNetworkSetup::AddStimulusToNeuron(int neuron, int dx, int dy)
{
    CNetworkData* data = Data();
    if (!data || neuron < 0 || neuron >= data->NeuronCount())
        return;
    CNetworkControlDlg* panel = ControlDlg();
    const int selected = data->m_nSelectedStim;
    if (selected >= 0 && selected < int(data->m_stimuli.size())) {
        CStim* stim = data->m_stimuli[size_t(selected)].get();
        data->AddStimUI(neuron, stim, dx, dy);
        if (panel)
            panel->ShowStimulusTargets(stim);
    } else {
        data->AddStimulus(neuron, stimpanel::MakeStim(panel ? panel->GetStimulusSettings() : StimSettings{}), dx, dy);
        if (panel)
            panel->RefreshStimuli();
    }
    if (panel)
        panel->EnableDeleteButtons();
    AfterCircuitEdit();
}

void CNetworkSetup::AddStimulusTowards(int neuron, CPoint towards)
{
    const CPoint centre = Data()->Neuron(neuron)->GetCentre();
    const CPoint at = PointAtDistance(centre, towards, 3.0);
    AddStimulusToNeuron(neuron, at.x - centre.x, at.y - centre.y);
    if (GetDocument())
        GetDocument()->UpdateAllViews(HINT_NETWORK_CIRCUIT);
}

// A line drawn from the neuron: the marker goes where the button was released.
void CNetworkSetup::AddStimulusByDrawing()
{
    ArmPick(DiagramMode::Line, L_NEURONS, [this](const DiagramPick& pick) {
        const CNetworkData* data = Data();
        if (data && pick.from && pick.from.index < data->NeuronCount())
            AddStimulusTowards(pick.from.index, pick.release);
    });
}
