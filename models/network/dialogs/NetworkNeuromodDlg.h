// "Neuromodulator": the network's 26 neuromodulator types, each released by a spike with a
// single- or double-exponential profile, multiplying what it targets by a factor that
// grows with its concentration. Graphs of the release profile and of the multiplier
// against concentration; both are computed on a copy of the type, so that a redraw during
// a run leaves the type's running concentration alone.
#pragma once

#include "models/network/dialogs/SynapseTypeDlg.h"

class CNetworkNeuromodDlg : public CSynapseTypeDlgOf<CNetworkNeuromodSynapse, &SynapseTypeTables::m_neuromodTypes> {
public:
    enum Control {
        IDC_BASE = 1228,
        IDC_MAX = 1229,
        IDC_DECAY = 1230,
        IDC_RISE = 1447,
        IDC_ACTUAL = 1231,
        IDC_SINGLE_EXP = 1272, // "2 Exponential" follows
        IDC_CHANNEL_TARGETS = 1921,
        IDC_SPIKING_TARGETS = 1922,
        IDC_NON_SPIKING_TARGETS = 1923,
        IDC_ELECTRICAL_TARGETS = 1924,
        IDC_PROFILE_GRAPH = 1677, // "Modulation multiplier vs concentration" follows
    };

    explicit CNetworkNeuromodDlg(CNetworkEditorHost& host, QWidget* parent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;

private:
    QWidget* BuildPanel();
    QWidget* BuildGraphChoice();
    void ShowType() override;
    void EnableControls();
    void OnValueChanged(int id) override;
    void OnTargetsEdited(int id);
    void AddOwnTooltips() override;
    void SetGraphXRange() override;
    void PrepareGraph() override;
    double GraphY(double x) override;
    QString GraphHeader() const override;
    QString& Targets(int id);

    CNetworkNeuromodSynapse m_curve; // the current type prepared as for a run
};
