// Intracellular calcium of a neuron, modeless: the extracellular concentration (shared by
// every neuron), the initial and minimum intracellular concentrations, the flux scale and
// the sequestration time constant, with the equilibrium potential and the flux factor
// they give. Apply takes a snapshot, Revert and Cancel put it back. In network mode the
// dialog edits the neuron the network's neuron dialog shows, also its Ca charge per
// integrate-and-fire spike, and only closes. The dialog knows only the neurons: its owner
// hears of changes and of the closing through the callbacks.
#pragma once

#include "controls/ExTooltipDialog.h"
#include "membrane/IonDialogForm.h"
#include "views/ParamEdits.h"

#include <cstdint>
#include <functional>

class CBaseNeuron;

// E Ca (mV) for the concentrations: extracellular in mM, intracellular in nM.
double CalciumEquilibrium(double extracellular_mM, double intracellular_nM);

class CAdvHHIntraCa : public CExTooltipDialog {
    Q_OBJECT
public:
    enum { IDD = 504 };
    enum Control {
        IDC_VARIABLE_E = IonDialogIds::IDC_VARIABLE_E,
        IDC_APPLY = IonDialogIds::IDC_APPLY,
        IDC_REVERT = IonDialogIds::IDC_REVERT,
        IDC_CA_OUT = 1668,
        IDC_CA_INITIAL = 1666,
        IDC_EQUILIBRIUM = IonDialogIds::IDC_EQUILIBRIUM,
        IDC_FLUX_FACTOR = 1958,
        IDC_CHARGE = IonDialogIds::IDC_CHARGE,
        IDC_CHARGE_LABEL = IonDialogIds::IDC_CHARGE_LABEL,
    };

    // The neurons' edited one must exist (NewIonDialog checks it).
    CAdvHHIntraCa(const CIonDialogNeurons& neurons, QWidget* parent = nullptr);
    ~CAdvHHIntraCa() override;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The displays again (a new diameter), and the extracellular edit with them.
    void ShowValues();
    void ShowEquilibriumPotential();
    // Bound to the neuron the owner edits now, which network mode may have changed; false,
    // and the dialog as it was, when that neuron's index is outside the network.
    bool Rebind();
    void EnableControls();
    bool IsNetworkMode() const { return m_neurons.IsNetwork(); }
    CBaseNeuron& Neuron() const { return *m_pNeuron; }
    void OnApply();
    void OnRevert();

    std::function<void()> m_onChange;       // a value changed: the owner's re-run rule
    std::function<void()> m_onCaOutChanged; // the shared extracellular value changed
    std::function<void()> m_onIonsChanged;  // a concentration changed: ion potentials follow
    std::function<void()> m_onClose;

private:
    struct Snapshot {
        std::int32_t variable = 0;
        double caOut = 0, initial = 0, flux = 0, seqTau = 0, minimum = 0, charge = 0;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take() const;
    void Changed();

    CIonDialogNeurons m_neurons;
    CBaseNeuron* m_pNeuron; // not owned
    CParamEdits m_edits;
    Snapshot m_snapshot;
    int m_bVariable = 0;
};
