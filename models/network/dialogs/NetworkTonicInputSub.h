// "Tonic Input": the steady and random inputs of the neuron the neuron properties window
// edits: membrane noise, a constant current with an optional Ornstein-Uhlenbeck variation,
// two conductances varying by Ornstein-Uhlenbeck processes, and the spontaneous input of
// each spiking synapse type. Modeless, a child of the properties window; it writes
// straight into the neuron, whose Apply and Revert cover these fields with the others.
// "Close" hides it and says so (closed), and the owner deletes it.
#pragma once

#include "controls/ExTooltipDialog.h"

class CNetworkEditorHost;
class CNetworkNeuron;
class CNumericEditWithSpin;
class QListWidget;

class CNetworkTonicInputSub : public CExTooltipDialog {
    Q_OBJECT
public:
    enum Control {
        IDD = 2790,
        IDC_TARGET = 2800,
        IDC_NOISE = 2801,
        IDC_CURRENT = 2803,
        IDC_OU_CURRENT = 2805,
        IDC_CURRENT_SD = 2806,
        IDC_CURRENT_TAU = 2808,
        IDC_ACTIVATE1 = 2810, // "Activate 2" follows
        // Conductance g's equilibrium, average, S.D. and time constant: IDC_COND + 8 g + 2 k
        // (their spins one above).
        IDC_COND = 2820,
        IDC_TYPES = 2850,
        IDC_FREQUENCY = 2851,
        IDC_REGULAR = 2853, // "Poisson" follows
        IDC_CLOSE = 2855,
    };

    CNetworkTonicInputSub(CNetworkEditorHost& host, CNetworkNeuron& neuron, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Another neuron to edit; FillSpontaneousInputList shows it.
    void SetNeuron(CNetworkNeuron& neuron) { m_pNeuron = &neuron; }
    // Everything again from the edited neuron (after a switch of neuron, or a Revert).
    void FillSpontaneousInputList();
    void SelectType(int type);
    int SelectedType() const { return m_nType; }

signals:
    void closed();

private:
    void Build();
    void AddTooltips();
    void BindEdits();
    void EnableControls();
    void ShowFrequency();
    void OnSwitch();
    void OnDistribution();
    void Edited();

    CNetworkEditorHost& m_host;
    CNetworkNeuron* m_pNeuron; // the owner's; not owned
    QListWidget* m_pTypes = nullptr;
    CNumericEditWithSpin* m_pEdits[12] = {};
    CNumericEditWithSpin* m_pFrequency = nullptr;
    double m_dFrequency = 0; // Hz, of the selected type
    int m_nType = 0;
};
