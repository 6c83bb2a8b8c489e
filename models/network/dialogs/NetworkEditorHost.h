#pragma once

#include "models/network/core/NetworkEdit.h"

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
    // After every committed edit (before one that deletes: NetworkEdit::kDeleting), what it
    // changed, passed on to the network's run as it is (NetworkRunControl::Edited), which
    // takes it at its next step (connexions changed only while a run is going on or
    // paused: otherwise the next run's preparation takes them). Of what the circuit shows (the circuit, a type,
    // neurons, connexions): the view rebuilds its tooltips, repaints the circuit and marks the document changed. After
    // an edit of a type, neurons, connexions or the drugs the automatic re-run starts a run when it applies.
    virtual void Edited(const NetworkEdit& edit);
    // A modeless dialog is closing: the view forgets it, so that its command opens a new one.
    virtual void DialogClosed(QWidget* dialog) = 0;
    // A neuron read from the neuron file the user picks ("Load Neuron"); null when the user
    // cancels or the file cannot be read (the reader has said why).
    virtual std::unique_ptr<CNetworkNeuron> LoadNeuronFile();
    // The timed-application window when it is open (the view keeps it), else null.
    virtual CNetworkDrugTimeStrength* TimedDrugWindow();

protected:
    // The edit to the network's run; true when the automatic re-run follows it.
    bool TellNetwork(const NetworkEdit& edit);
};
