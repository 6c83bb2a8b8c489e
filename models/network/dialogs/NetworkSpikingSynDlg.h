// "Spiking Chemical Synapse Types": the network's 26 spiking chemical synapse types (time
// course, facilitation, post-synaptic voltage dependence, Hebbian learning, the ions that
// carry the current), with a graph of the conductance against time or against the
// post-synaptic potential.
//
// The window does not look at the results view's "Retain Hebb memory": what a run has
// learned is kept by each connexion, and an edit of a type leaves it as it is, so there
// is nothing to protect by refusing to close.
#pragma once

#include "models/network/dialogs/SynapseTypeDlg.h"

class CNetworkSpikingSynDlg : public CSynapseTypeDlgOf<CNetworkSpikingSynapse, &SynapseTypeTables::m_spikingTypes> {
public:
    enum Control {
        IDC_DECAY = 1230,
        IDC_FACILITATION = 1231,
        IDC_FACIL_DECAY = 1232,
        IDC_RISE = 1447,
        IDC_MAX_AUG = 1238,
        IDC_LEARN_INC = 1239,
        IDC_LEARN_WINDOW = 1240,
        IDC_FORGET_WINDOW = 1241,
        IDC_AUG_FACTOR = 1242,
        IDC_SINGLE_EXP = 1272, // "2 Exponential" follows
        IDC_HEBBIAN = 1236,
        IDC_FORGETTING = 1237,
        IDC_EQUATION_TYPE = 1900,
        IDC_EQUATION_TYPE_LABEL = 1902,
        IDC_EQUATION = 1906,
        IDC_EQUATION_LABEL = 1907,
        IDC_MAX_AUG_LABEL = 1908,
        IDC_LEARN_INC_LABEL = 1909,
        IDC_LEARN_WINDOW_LABEL = 1910,
        IDC_FORGET_WINDOW_LABEL = 1911,
        IDC_AUG_FACTOR_LABEL = 1912,
        IDC_PROFILE_GRAPH = 1677, // "Voltage-dependency" follows
    };

    explicit CNetworkSpikingSynDlg(CNetworkEditorHost& host, QWidget* parent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    int OnExpandChanged() override;
    void OnEquationEdited();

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
    // A shape, block or learning option checked: the controls it governs follow.
    void OnOption(bool redraw);
};
