// "Define Drugs and/or Light (optogenetics)": the names of the network's ten agents, the
// channels and synapse types each acts on, and whether it blocks, activates or modulates
// them. Modal, on copies of the ten slots' definitions; OK takes them back only when every
// row passes its checks.
#pragma once

#include "controls/ExTooltipDialog.h"
#include "models/network/core/NetworkParams.h"

#include <array>

class CNetworkEditorHost;
class CNetworkData;

class CNetworkDrugs : public CExTooltipDialog {
    Q_OBJECT
public:
    static constexpr int kRows = NetworkParams::kDrugs;
    using Definitions = std::array<NetworkDrugDefinition, kRows>;
    // The first control of each column; row i's is first + i (the action radios: first +
    // 4 i, then Activate and Modulate: a gap ends each row's set).
    enum Control {
        IDD = 2300,
        IDC_NAME = 2310,
        IDC_CHANNELS = 2320,
        IDC_SPIKING = 2330,
        IDC_NONSPIKING = 2340,
        IDC_ELECTRICAL = 2350,
        IDC_ACTION = 2360,
        IDC_TYPE = 2400,
        IDC_TYPE_SPIN = 2410,
    };

    explicit CNetworkDrugs(CNetworkEditorHost& host, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Modulating rows show their neuromodulator type's description and targets, read
    // only; the other rows are written freely.
    void RefreshRows();
    // The definitions as OK left them.
    const Definitions& Edited() const { return m_rows; }

private:
    void Build();
    void AddTooltips();
    // The action chosen in row i, as its radios show it.
    int ShownAction(int i) const;
    // The check of row i against the rows above it: empty when it passes.
    QString RowFault(int i) const;

    CNetworkData& m_network; // the document's; not owned
    Definitions m_rows;
};

// Opens the drug dialog on the host's network; on OK the network takes the definitions
// (NetworkRunControl::DefineDrugs), an open timed-application window shows the new effects and
// the user hears of characters in the type lists that name no type. True on OK.
bool DefineNetworkDrugs(CNetworkEditorHost& host, QWidget* parent = nullptr);
