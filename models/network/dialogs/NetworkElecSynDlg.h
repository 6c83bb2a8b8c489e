// "Electrical Synapse Types": the network's 26 electrical synapse types, each a fixed or
// rectifying coupling, with a graph of the coupling against the junctional potential.
#pragma once

#include "models/network/dialogs/SynapseTypeDlg.h"

class CNetworkElecSynDlg : public CSynapseTypeDlgOf<CNetworkElectricalSynapse, &SynapseTypeTables::m_electricalTypes> {
public:
    enum Control {
        IDC_NORMAL = 1228,
        IDC_NORMAL_SPIN = 1109,
        IDC_LOW = 1229,
        IDC_LOW_SPIN = 1110,
        IDC_FIRST = 1449, // threshold (linear) or mid-point
        IDC_FIRST_SPIN = 1116,
        IDC_SECOND = 1450, // saturation (linear) or inverse slope
        IDC_SECOND_SPIN = 1117,
        IDC_RECTIFYING = 1179,
        IDC_EQUATION_TYPE = 1900,
        IDC_EQUATION_TYPE_LABEL = 1902,
        IDC_EQUATION = 1906,
        IDC_EQUATION_LABEL = 1907,
        IDC_LOW_LABEL = 1895,
        IDC_FIRST_LABEL = 1896,
        IDC_SECOND_LABEL = 1897,
    };

    explicit CNetworkElecSynDlg(CNetworkEditorHost& host, QWidget* parent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    void OnEquationEdited();

private:
    QWidget* BuildPanel();
    void ShowType() override;
    void EnableControls();
    void OnValueChanged(int id) override;
    void AddOwnTooltips() override;
    void SetGraphXRange() override;
    void PrepareGraph() override;
    double GraphY(double x) override;
    QString GraphHeader() const override;
};
