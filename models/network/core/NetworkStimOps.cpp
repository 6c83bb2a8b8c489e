// What the experimental control pane changes in the network: a stimulus's targets, a
// stimulus edited while a run goes on, and the drugs applied by hand.
#include "models/network/core/NetworkData.h"

#include "membrane/Stim.h"

#include <algorithm>

void NetworkEditing::SetStimulusTargets(const std::vector<int>& neurons, CStim* stim)
{
    if (!stim || m_circuit.GetStimIndex(stim) < 0)
        return;
    // The new markers first, so that the stimulus does not go with its last old one.
    const std::vector<int> had = GetStimulusTargets(stim);
    for (int n : neurons)
        if (!std::binary_search(had.begin(), had.end(), n))
            AddStimUI(n, stim, 0, -2);
    for (int i = m_circuit.m_stimMarkers.GetSize() - 1; i >= 0; --i) {
        const CNetworkStimUI* marker = m_circuit.StimMarker(i);
        if (marker->m_pStim != stim)
            continue;
        const int n = m_circuit.GetNeuronIndex(marker->m_pNeuron);
        if (std::find(neurons.begin(), neurons.end(), n) == neurons.end())
            RemoveStimMarker(i);
    }
}

void NetworkEditing::DeleteStimulus(const CStim* stim)
{
    for (int i = m_circuit.m_stimMarkers.GetSize() - 1; i >= 0 && m_circuit.GetStimIndex(stim) >= 0; --i)
        if (m_circuit.StimMarker(i)->m_pStim == stim)
            RemoveStimMarker(i);
}

void NetworkRunControl::StimulusEdited(CStim& stim)
{
    stim.RunEdited();
    // A run under way reads a newly chosen sample file from its next step on.
    if (DrugRunInProgress() && stim.trigger.kind == CEventTrigger::kSampleFile && !stim.fileName.isEmpty())
        stim.fileSlot = OpenStimulusFile(stim.fileName);
}

void NetworkRunControl::ApplyDrugByHand(int slot, bool on)
{
    const std::int32_t flag = on ? 1 : 0;
    const bool running = DrugRunInProgress();
    if (slot == NetworkRunState::kTtxSlot) {
        m_params.m_ttx.applied = flag;
    } else if (slot == NetworkRunState::kCdSlot) {
        m_params.m_cd.applied = flag;
    } else if (slot >= 0 && slot < NetworkParams::kDrugs) {
        if (m_params.m_drugs[slot].applied == flag)
            return;
        m_params.m_drugs[slot].applied = flag;
        // A run takes the change as an application or a removal; the next run's
        // preparation takes the flags as they are.
        if (running)
            (on ? m_runState.m_bSwitchedOn : m_runState.m_bSwitchedOff)[slot] = 1;
    } else {
        return;
    }
    if (running)
        ResolveDrugBlockLists();
}

bool NetworkRunControl::StimIndexCurrent() const
{
    if (m_runState.m_stimValues.size() != m_circuit.m_stimuli.size() ||
        m_runState.m_markerStim.size() != size_t(m_circuit.m_stimMarkers.GetSize()))
        return false;
    for (size_t m = 0; m < m_runState.m_markerStim.size(); ++m) {
        const int s = m_runState.m_markerStim[m];
        const CStim* stim = m_circuit.StimMarker(int(m))->m_pStim;
        if (s >= 0 ? m_circuit.m_stimuli[size_t(s)].get() != stim : m_circuit.GetStimIndex(stim) >= 0)
            return false;
    }
    return true;
}
