#pragma once

#include <cstdint>
#include <memory>

class CNetworkData;
class CNetworkNeuron;
class CNetworkDrugTimeStrength;
class QWidget;
class SynapseTypeTables;

// What an edit in the editor or a network dialog changed, as it tells the editor
// (CNetworkEditorHost::Edited).
struct EditorEdit {
    enum What : std::int32_t {
        kCircuit, // what the circuit shows
        kType,    // synapse type `letter` (0-25; -1 for the whole table) of the table `kind` (SynapseTypeTables::Kind)
        kNeurons, // neuron properties
        kDrugs,   // the drugs' strengths or timed application; captions: of an "Auto" switch
    };
    What what = kCircuit;
    int kind = -1, letter = -1;
    bool captions = false;
    static EditorEdit Type(int kind, int letter) { return {kType, kind, letter, false}; }
    static EditorEdit Drugs(bool captions) { return {kDrugs, -1, -1, captions}; }
};

// What a network dialog asks of the editor that opened it. The dialogs lie below the editor,
// so they reach the setup view only through this; the view implements it and passes itself
// when it opens a dialog.
class CNetworkEditorHost {
public:
    virtual ~CNetworkEditorHost();

    // The network the dialog edits (the document's; the dialog never owns it).
    virtual CNetworkData& Network() = 0;
    // The network's four synapse-type tables, which the type windows edit.
    virtual SynapseTypeTables& SynapseTypes();
    // After every committed edit, what it changed. Of what the circuit shows (all but the
    // drugs): the view rebuilds its tooltips, repaints the circuit and marks the document
    // changed. Of a type, the neurons or the drugs: a running or paused network takes the
    // new values at its next step (by default through the network's Edited, which also
    // gives the connexions ending on a resized neuron their new area), and the automatic
    // re-run starts a run when it applies.
    virtual void Edited(const EditorEdit& edit);
    // A modeless dialog is closing: the view forgets it, so that its command opens a new one.
    virtual void DialogClosed(QWidget* dialog) = 0;
    // A neuron read from the neuron file the user picks ("Load Neuron"); null when the user
    // cancels or the file cannot be read (the reader has said why).
    virtual std::unique_ptr<CNetworkNeuron> LoadNeuronFile();
    // The timed-application window when it is open (the view keeps it), else null.
    virtual CNetworkDrugTimeStrength* TimedDrugWindow();

protected:
    // A type's, the neurons' or the drugs' edit to the network (false for another edit).
    bool TellNetwork(const EditorEdit& edit);
};
