// The neuron's passive membrane properties, modeless: five edits bound to the neuron's
// fields and the size-dependent values derived from them. Apply takes a snapshot, Revert
// and Cancel put it back. The owner hears of each change and of the dialog's closing.
#pragma once

#include "controls/ExTooltipDialog.h"
#include "views/ParamEdits.h"

#include <functional>

class CBaseNeuron;

// The values derived from the diameter (µm), the specific leak conductance (mS/cm²) and
// the specific capacitance (µF/cm²) of a spherical cell.
struct PassiveDerived {
    double leakG_nS = 0;
    double cap_pF = 0;
    double resistance_MOhm = 0;
    double tau_ms = 0;
};
PassiveDerived ComputePassiveDerived(double diameter, double specificLeakG, double specificCap);

class CAdvHHPassive : public CExTooltipDialog {
    Q_OBJECT
public:
    enum { IDD = 57897 };
    enum Control {
        IDC_APPLY = 1003,
        IDC_REVERT = 1454,
        IDC_LEAK_G_ABS = 1062,
        IDC_RESISTANCE = 1063,
        IDC_CAP_ABS = 1200,
        IDC_TAU = 1203,
    };

    // showDerived: the puzzle lets the derived values show.
    CAdvHHPassive(CBaseNeuron& neuron, bool showDerived, QWidget* parent = nullptr);
    ~CAdvHHPassive() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void ShowDerivedValues();
    void OnApply();
    void OnRevert();
    // Whether a value differs from the last Apply (or from the opening).
    bool ChangedSinceApply() const;

    // A value changed (the owner's re-run rule); the dialog closed (the owner forgets it).
    std::function<void()> m_onChange;
    std::function<void()> m_onClose;

private:
    void TakeSnapshot();

    CBaseNeuron& m_neuron; // the model's; not owned
    bool m_bShowDerived;
    CParamEdits m_edits;
    double m_snapshot[5] = {};
};
