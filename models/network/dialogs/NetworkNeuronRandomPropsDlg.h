// "Randomize Basic Neuron Properties": how five basic properties of network neurons and
// the maximal conductance of each of their channels vary at random around their nominal
// values. The settings are read from a source neuron and, on OK, given to it and to the
// neurons of a list, which may draw new values at once; OK also sets the network's "Use
// random parameters". Modal.
#pragma once

#include "controls/ExTooltipDialog.h"
#include "membrane/BaseNeuron.h"

#include <vector>

class CEditID;
class CEditListCtrl;
class CNetworkData;
class CNetworkEditorHost;
class CNumericEditWithSpin;

class CNetworkNeuronRandomPropsDlg : public CExTooltipDialog {
    Q_OBJECT
public:
    static constexpr int kParams = BaseNeuronParams::kVariedCount;
    // Row r's controls are first + r (the CV edits: first + 2 r, their spins one above).
    enum Control {
        IDD = 2890,
        IDC_SOURCE = 2900,
        IDC_SOURCE_SPIN = 2901,
        IDC_COUNT = 2902,
        IDC_APPLY_LIST = 2903,
        IDC_RANDOMIZE = 2904,
        IDC_SET_USE = 2905,
        IDC_USE = 2910,
        IDC_CV = 2920,
        IDC_NOMINAL = 2940,
        IDC_RANDOMIZED = 2950,
        IDC_CHANNELS = 2960,
    };
    // The columns of the channel list.
    enum Column { kColName, kColCV, kColNominal, kColRandomized };

    explicit CNetworkNeuronRandomPropsDlg(CNetworkEditorHost& host, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The source neuron (0-based) becomes another, as its ID edit reports it.
    void OnSourceChanged(int source);
    int Source() const { return m_nSource; }
    CEditListCtrl& ChannelList() const { return *m_pChannels; }

    QString m_strApplyList;
    int m_bRandomize = 1;
    int m_bSetUseRandom = 1;
    int m_bUse[kParams] = {};
    double m_dCV[kParams] = {5, 5, 5, 5, 5}; // percent

private:
    void Build();
    void AddTooltips();
    void ShowSource();
    bool HasPendingEdits();
    // A "% Coeff Var" cell was edited: the number it holds, kept in range.
    void OnCellEdited(int row, const QString& text);
    // The settings of the dialog into neuron n (0-based).
    void ApplyTo(int n);

    CNetworkEditorHost& m_host; // the editor that opened it; not owned
    CNetworkData& m_network;    // the document's; not owned
    CEditID* m_pSource = nullptr;
    CEditListCtrl* m_pChannels = nullptr;
    CNumericEditWithSpin* m_pCV[kParams] = {};
    int m_nSource = 0;
};
