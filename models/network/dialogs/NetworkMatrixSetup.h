// The two small dialogs of the neuron commands: "Add Multiple Neurons" asks how many
// neurons to add; "Network Matrix" asks for the shape of a neuron matrix and the
// connexions between its neurons. Each only collects values, checked by the data
// exchange's range checks; the command acts on them.
#pragma once

#include "controls/ExTooltipDialog.h"
#include "models/network/core/NetworkNeuronOps.h"

class CNetworkData;
class QListWidget;

class CNetworkMultiAddNeuron : public CExTooltipDialog {
    Q_OBJECT
public:
    enum { IDD = 58101, IDC_COUNT = 1001 };
    explicit CNetworkMultiAddNeuron(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nCount = 5; // 1 to 1000
};

class CNetworkMatrixSetup : public CExTooltipDialog {
    Q_OBJECT
public:
    // The radios of one set have consecutive ids, in the order of their values.
    enum {
        IDD = 58102,
        IDC_ROWS = 1001,
        IDC_COLUMNS = 1002,
        IDC_ALIGN = 1003,
        IDC_NONE = 1010,
        IDC_CHAIN = 1011,
        IDC_RECIPROCAL = 1012,
        IDC_SPIKING = 1020,
        IDC_NONSPIKING = 1021,
        IDC_ELECTRICAL = 1022,
        IDC_TYPES = 1030,
        IDC_DELAY = 1031,
    };
    static constexpr int kMaxSide = 10000;
    static constexpr double kMaxDelay = 99999.0;

    CNetworkMatrixSetup(const CNetworkData& network, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The values as the command builds them.
    NetworkMatrixShape Shape() const;

    int m_nRows = 10;
    int m_nColumns = 10;
    double m_dDelay = 0.0;
    int m_nKind = 0;
    int m_nType = 0;
    int m_nCircuit = 0;
    int m_bAlign = 0;

private:
    // The 26 types of the kind chosen, the chosen one selected.
    void FillTypeList();
    // The kind radios and the type list need a circuit; the delay a spiking one.
    void EnableControls();
    void OnKindOrCircuit();

    const CNetworkData& m_network;
    QListWidget* m_pTypes = nullptr;
};
