// A run's activity on the setup view. Each step marks the neurons that spiked and the
// connexions a spike reached (no drawing, no allocation: the marks are sized when the
// run starts); a timer repaints what was marked at most once per screen refresh, and
// what it lit last time goes back to normal at the next.
#include "models/network/editor/NetworkSetup.h"

#include "modelbase/AppState.h"
#include "models/network/editor/NetworkGroupView.h"

#include <algorithm>

void CNetworkSetup::StartActivity()
{
    CNetworkData* data = Data();
    if (!data)
        return;
    m_spiked.assign(size_t(data->NeuronCount()), 0);
    m_reached.clear();
    m_reached.reserve(size_t(data->m_cxList.GetSize()));
    m_bReachedOverflow = m_bAnySpike = false;
    data->SetStepWatcher(this);
    m_pWatched = data;
    m_activityTimer.start();
}

void CNetworkSetup::StopActivity()
{
    // Data that has gone since (a file read) went with its watcher.
    if (CNetworkData* data = Data(); data && data == m_pWatched)
        data->SetStepWatcher(nullptr);
    m_pWatched = nullptr;
    m_activityTimer.stop();
    if (m_pGroupPane)
        m_pGroupPane->View()->EndActivity();
    if (!m_shownNeurons.empty() || !m_shownCx.empty())
        update();
    m_shownNeurons.clear();
    m_shownCx.clear();
    m_reached.clear();
}

void CNetworkSetup::StepDone(const CNetworkData& network)
{
    for (const std::int32_t n : network.StepSpikers())
        if (size_t(n) < m_spiked.size()) {
            m_spiked[size_t(n)] = 1;
            m_bAnySpike = true;
        }
    for (const CNetworkConnexion* cx : network.StepActiveConnexions()) {
        if (m_reached.size() == m_reached.capacity()) {
            m_bReachedOverflow = true;
            break;
        }
        m_reached.push_back(cx);
    }
}

void CNetworkSetup::RepaintActivity()
{
    CNetworkData* data = Data();
    if (!data)
        return;
    // The group view's members are drawn there alone.
    if (m_pGroupPane)
        m_pGroupPane->View()->ShowActivity(m_spiked, m_reached);
    CRect dirty;
    for (int n : m_shownNeurons)
        if (n < data->NeuronCount())
            dirty = Union(dirty, data->Neuron(n)->GetRect());
    for (const CNetworkConnexion* cx : m_shownCx)
        dirty = Union(dirty, cx->GetRect());
    m_shownNeurons.clear();
    m_shownCx.clear();
    if (m_bAnySpike)
        for (size_t n = 0; n < m_spiked.size(); ++n)
            if (std::exchange(m_spiked[n], 0) && int(n) < data->NeuronCount() && data->Neuron(int(n))->tag < 0) {
                m_shownNeurons.push_back(int(n));
                dirty = Union(dirty, data->Neuron(int(n))->GetRect());
            }
    m_bAnySpike = false;
    for (const CNetworkConnexion* cx : m_reached)
        if (!cx->m_path.empty()) {
            m_shownCx.push_back(cx);
            dirty = Union(dirty, cx->GetRect());
        }
    m_reached.clear();
    std::sort(m_shownNeurons.begin(), m_shownNeurons.end());
    // Neurons coloured by their potential change at every step.
    if (!data->m_bNeuronDrawing)
        for (int n = 0; n < data->NeuronCount(); ++n)
            if (data->Neuron(n)->tag < 0)
                dirty = Union(dirty, data->Neuron(n)->GetRect());
    if (std::exchange(m_bReachedOverflow, false))
        update();
    else if (!dirty.IsRectEmpty())
        InvalidateLayoutRect(dirty);
}
