// "Non-Spiking Chemical Synapse Types": the network's 26 graded chemical synapse types. The
// pre-synaptic potential or [Ca] sets the post-synaptic conductance directly, or through a
// transmitter stage; a post-synaptic voltage-dependent block may scale it. Graphs of the
// transfer function (or its stages) and of the block.
#pragma once

#include "models/network/dialogs/SynapseTypeDlg.h"

class CNetworkNonSpikingSynDlg
    : public CSynapseTypeDlgOf<CNetworkNonSpikingSynapse, &SynapseTypeTables::m_nonSpikingTypes> {
public:
    enum Control {
        IDC_CLEARANCE = 1230,
        IDC_MAX_RELEASE = 1231,
        IDC_BINDING_SLOPE = 1232,
        IDC_CONTROL_FIRST = 1238,  // threshold or mid-point of the control factor
        IDC_CONTROL_SECOND = 1239, // saturation or inverse slope
        IDC_MEM_POT = 1694,        // "[Caᵢₙ]" follows
        IDC_DIRECT = 1886,         // "Multi stage" follows
        IDC_TRANSFER_TYPE = 1899,
        IDC_TRANSFER_TYPE_LABEL = 1901,
        IDC_BLOCK_TYPE = 1900,
        IDC_BLOCK_TYPE_LABEL = 1902,
        IDC_TRANSFER_EQUATION = 1452,
        IDC_TRANSFER_EQUATION_LABEL = 1892,
        IDC_BLOCK_EQUATION = 1453,
        IDC_BLOCK_EQUATION_LABEL = 1898,
        IDC_CONTROL_FIRST_LABEL = 1890,
        IDC_CONTROL_SECOND_LABEL = 1891,
        IDC_CLEARANCE_LABEL = 1894,
        IDC_MAX_RELEASE_LABEL = 1895,
        IDC_BINDING_SLOPE_LABEL = 1903,
        IDC_TRANSFER_GRAPH = 1258, // "Voltage dependency" follows
        IDC_STEADY_STATE = 1985,   // "Release rate", "[Transmitter]", "Cond v [Transmitter]" follow
    };

    explicit CNetworkNonSpikingSynDlg(CNetworkEditorHost& host, QWidget* parent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    int OnExpandChanged() override;
    void OnTransferEquationEdited();
    void OnBlockEquationEdited();

    int m_nGraphKind = 0; // steady-state conductance, release rate, [transmitter], cond v [transmitter]

private:
    QWidget* BuildPanel();
    QWidget* BuildGraphChoice();
    void TypeChanged() override;
    void ShowType() override;
    void EnableControls();
    void OnValueChanged(int id) override;
    void AddOwnTooltips() override;
    void SetGraphXRange() override;
    void PrepareGraph() override;
    double GraphY(double x) override;
    QString GraphHeader() const override;
    void UpdateCarrierIons();
};
