// Intracellular calcium of a neuron, modeless: the extracellular concentration (shared by
// every neuron), the initial and minimum intracellular concentrations, the flux scale and
// the sequestration time constant, with the equilibrium potential and the flux factor
// they give. Apply takes a snapshot, Revert and Cancel put it back. The dialog knows only
// the neuron: its owner hears of changes and of the closing through the callbacks.
#pragma once

#include "controls/ExTooltipDialog.h"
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
        IDC_VARIABLE_E = 1179,
        IDC_APPLY = 1003,
        IDC_REVERT = 1454,
        IDC_CA_OUT = 1668,
        IDC_CA_INITIAL = 1666,
        IDC_EQUILIBRIUM = 1675,
        IDC_FLUX_FACTOR = 1958,
    };

    CAdvHHIntraCa(CBaseNeuron& neuron, QWidget* parent = nullptr);
    ~CAdvHHIntraCa() override;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The displays again (a new diameter), and the extracellular edit with them.
    void ShowValues();
    void ShowEquilibriumPotential();
    void OnApply();
    void OnRevert();

    std::function<void()> m_onChange;       // a value changed: the owner's re-run rule
    std::function<void()> m_onCaOutChanged; // the shared extracellular value changed
    std::function<void()> m_onClose;

private:
    struct Snapshot {
        std::int32_t variable = 0;
        double caOut = 0, initial = 0, flux = 0, seqTau = 0, minimum = 0;
    };
    Snapshot Take() const;
    void Changed();

    CBaseNeuron& m_neuron; // not owned
    CParamEdits m_edits;
    Snapshot m_snapshot;
    int m_bVariable = 0;
};
