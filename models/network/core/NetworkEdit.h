// What an edit of the network changed, as the editor, its dialogs and the circuit's own
// edits tell it: one notice for all of them. The editor and the dialogs give it to their
// host (CNetworkEditorHost::Edited), which passes it on as it is to the run
// (NetworkRunControl::Edited); the circuit's edits give it to the run themselves.
#pragma once

#include <cstdint>

class CNetworkConnexion;
class CNetworkNeuron;
class CStim;

struct NetworkEdit {
    enum What : std::int32_t {
        // Only what the circuit shows (places, names, looks, neurons or stimuli added): a
        // run takes nothing from it.
        kCircuit,
        // Synapse type `type` (0-25; -1: every one) of the table `kind` (NetworkCxKind), or
        // the delay of one of its connexions: its connexions take its new values, their
        // spikes in transit, facilitation and learned conductances kept.
        kType,
        // Neurons' properties: each takes the values that follow from them, its state
        // kept; the connexions ending on a neuron of a new size take the new area.
        kNeurons,
        // Connexions drawn, deleted or changed in place (their ends, type or gain): taken
        // anew, with their spikes in transit and facilitation.
        kConnexions,
        // Connexion `cx` changed in place by its window (CNetworkConnexion::SettingsEdited):
        // as kConnexions, and its forgetting starts afresh.
        kConnexionSettings,
        // The strengths or the timed application of the drug slots, TTX or Cd: an applied
        // modulator's type takes its new amount; a switch that the new times have passed
        // is made at the next step. `captions`: an "Auto" switch changed.
        kDrugs,
        // Stimulus `stim`: its next step takes the new values (a new sample file opened).
        kStimulus,
        // Told before the edit, not after: neurons or connexions are about to be deleted,
        // or neurons to move in the list. The run keeps what it holds of each apart from
        // its object, so that nothing made later at a deleted one's address is taken for
        // it; `neuron`, when set, is about to be deleted, and the run lets go of it.
        kDeleting,
        // Told before every neuron and connexion is deleted: the run lets go of them all.
        kClearing,
    };
    What what = kCircuit;
    int kind = -1, type = -1;
    bool captions = false;
    CStim* stim = nullptr;
    CNetworkConnexion* cx = nullptr;
    const CNetworkNeuron* neuron = nullptr;

    static NetworkEdit Type(int kind, int type) { return {kType, kind, type, false, nullptr, nullptr, nullptr}; }
    static NetworkEdit Drugs(bool captions) { return {kDrugs, -1, -1, captions, nullptr, nullptr, nullptr}; }
    static NetworkEdit Stimulus(CStim& stim) { return {kStimulus, -1, -1, false, &stim, nullptr, nullptr}; }
    static NetworkEdit ConnexionSettings(CNetworkConnexion& cx)
    {
        return {kConnexionSettings, -1, -1, false, nullptr, &cx, nullptr};
    }
    static NetworkEdit Deleting(const CNetworkNeuron* neuron = nullptr)
    {
        return {kDeleting, -1, -1, false, nullptr, nullptr, neuron};
    }
};
