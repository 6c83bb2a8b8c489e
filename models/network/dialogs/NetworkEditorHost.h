#pragma once

#include <memory>

class CNetworkData;
class CNetworkNeuron;
class CNetworkDrugTimeStrength;
class QWidget;
class SynapseTypeTables;

// What a network dialog asks of the editor that opened it. The dialogs lie below the editor,
// so they reach the setup view only through this; the setup view's windows implement it and
// pass themselves when they open a dialog.
class CNetworkEditorHost {
public:
    virtual ~CNetworkEditorHost();

    // The network the dialog edits (the document's; the dialog never owns it).
    virtual CNetworkData& Network() = 0;
    // The network's four synapse-type tables, which the type windows edit.
    virtual SynapseTypeTables& SynapseTypes();
    // After an edit that changes what the circuit shows: the view rebuilds its tooltips,
    // repaints the circuit and marks the document changed.
    virtual void CircuitChanged() = 0;
    // A modeless dialog is closing: the view forgets it, so that its command opens a new one.
    virtual void DialogClosed(QWidget* dialog) = 0;
    // After every committed change of the synapse type `letter` (0-25; -1 for the whole
    // table) of the table `kind` (SynapseTypeTables::Kind): a running or paused network takes the type's new values at
    // its next step, and the automatic re-run starts a run when it applies.
    virtual void TypesEdited(int kind, int letter);
    // After every committed change of neuron properties: a running or paused network takes
    // them at its next step (by default the network's NeuronsEdited, which also gives the
    // connexions ending on a resized neuron their new area), and the automatic re-run
    // starts a run when it applies.
    virtual void NeuronsEdited();
    // A neuron read from the neuron file the user picks ("Load Neuron"); null when the user
    // cancels or the file cannot be read (the reader has said why).
    virtual std::unique_ptr<CNetworkNeuron> LoadNeuronFile();
    // After an edit of the drugs' strengths or timed application (captions: of an "Auto"
    // switch, which the experimental control pane shows on its drug buttons): a running
    // network takes them at its next step, and the automatic re-run follows.
    virtual void DrugsEdited(bool captions);
    // The timed-application window when it is open (the view keeps it), else null.
    virtual CNetworkDrugTimeStrength* TimedDrugWindow();
};
