// "Synaptic Connection": one connexion's ends, kind, type, delay and strength factors,
// or the settings of a chain of connexions (its first source and last target neuron),
// before the setup view makes or changes them. The caller fills the fields, runs the
// dialog and takes the fields back on OK; the network gives the type names, the number
// of neurons, the delay's limits and whether the gain modulator is shown.
#pragma once

#include "controls/ExTooltipDialog.h"
#include "controls/NumericSpinProps.h"

#include <cstdint>

class CEditID;
class CNetworkData;
class CNumericEditWithSpin;

class CNetworkEditCx : public CExTooltipDialog {
    Q_OBJECT
public:
    enum {
        IDD = 58140,
        IDC_FROM_LABEL = 58141,
        IDC_FROM,
        IDC_FROM_SPIN,
        IDC_TO_LABEL,
        IDC_TO,
        IDC_TO_SPIN,
        IDC_SPIKING, // the three kinds' radios, in kind order
        IDC_NONSPIKING,
        IDC_ELECTRICAL,
        IDC_TYPE_LIST,
        IDC_DELAY,
        IDC_DELAY_SPIN,
        IDC_RANDOM_LABEL,
        IDC_RANDOM,
        IDC_GAIN_LABEL,
        IDC_GAIN,
    };
    // The network (not owned) outlives the dialog; its delay record limits the delay.
    explicit CNetworkEditCx(CNetworkData& network, QWidget* parent = nullptr);
    ~CNetworkEditCx() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The fields, with their defaults.
    double m_dDelay = 0.0; // ms
    int m_nFrom = 0;       // source, or first source of a chain (0-based)
    int m_nTo = 0;         // target, or last target of a chain
    int m_nType = 0;       // 0-25
    int m_nKind = 0;       // NetworkCxKind
    std::int32_t m_bChain = 0;
    double m_dRandomFactor = 1.0;
    double m_dGain = 1.0;
    std::int32_t m_bShowRandom = 0;

private:
    // The type list of the kind in the radios, the current type selected, and the delay
    // edit enabled for the spiking kind only.
    void ShowKind();
    void FillTypeList();

    CNetworkData& m_network;
    CEditID* m_pFrom = nullptr; // children of the dialog
    CEditID* m_pTo = nullptr;
    CNumericEditWithSpin* m_pDelay = nullptr;
};
