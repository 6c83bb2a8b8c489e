// The network setup view's own windows: the four synapse-type windows, the neuron window
// (with its tonic input), the timed drug window, the drug definitions, the surface scaling
// helper and the group pane. It hosts the dialogs it opens (NetworkEditorHost.h) over the
// view's narrow interface, so that no window code lives in the view; the view owns it.
#pragma once

#include "models/network/dialogs/NetworkEditorHost.h"

#include <QPointer>

class CNetworkGroupPane;
class CNetworkNeuronProps;
class CSizeNorm;
class CSynapseTypeDlg;
class INetworkSetupView;
class QWidget;

class CNetworkSetupWindows : public CNetworkEditorHost {
public:
    // The view gives the circuit and its repaints; `parent` is the windows' parent, at whose
    // top-left corner the group pane floats.
    CNetworkSetupWindows(INetworkSetupView& view, QWidget& parent);
    ~CNetworkSetupWindows() override;
    CNetworkSetupWindows(const CNetworkSetupWindows&) = delete;
    CNetworkSetupWindows& operator=(const CNetworkSetupWindows&) = delete;

    // The dialogs' host.
    CNetworkData& Network() override;
    void Edited(const NetworkEdit& edit) override;
    void DialogClosed(QWidget* dialog) override;
    CNetworkDrugTimeStrength* TimedDrugWindow() override;

    // Opens the type window of the kind (SynapseTypeTables::Kind), or closes it when open.
    void OpenSynapseTypeDialog(int kind);
    CSynapseTypeDlg* TypeDialog(int kind) const;
    // The neuron window opened on a neuron (shown on it when open), toggled from the menu
    // (on the first neuron), opened at its tonic input; null when closed.
    void OpenNeuronProps(int neuron);
    void ToggleNeuronProps();
    void OpenTonicInput(int neuron);
    CNetworkNeuronProps* NeuronProps() const;
    // The timed drug window toggled; the drug definitions.
    void ToggleDrugTiming();
    void DefineDrugs();
    // The surface scaling helper opened, or closed when open; null when closed.
    void ToggleSurfaceScaling();
    CSizeNorm* SurfaceScalingHelper() const { return m_pSizeNorm; }
    // The highest neuron ID the ID edits accept.
    void ShowMaxId(int count);

    // The group pane toggled; shown on group g, the only group selected then (-1: closed);
    // null when closed; its circuit gathered again after an edit that may change a group or
    // its members; floated again at the view's top-left corner ("Reset Window Layout").
    void ToggleGroupPane();
    void ShowGroupCircuit(int g);
    CNetworkGroupPane* GroupPane() const;
    void RebuildGroupCircuit();
    void PlaceGroupPane();
    void CloseGroupPane();

    // The windows edit the data they were opened on, and only while no run goes on;
    // locked, they still close. New or read data closes them.
    void EnableAll(bool enabled);
    void CloseAll();

private:
    INetworkSetupView& m_view;
    QWidget& m_parent;
    QPointer<CSynapseTypeDlg> m_typeDlgs[4];
    QPointer<CNetworkNeuronProps> m_neuronProps;
    QPointer<CNetworkDrugTimeStrength> m_drugTiming;
    QPointer<CNetworkGroupPane> m_pGroupPane; // owned; null once closed
    CSizeNorm* m_pSizeNorm = nullptr;         // "Surface scaling helper"; cleared when it closes
};
