// Intracellular sodium and the Na/K exchange pump of a neuron, modeless: the
// concentrations, the flux scale, the pump's law (linear, sigmoid or a user equation) and
// time constant, with the equilibrium potential, the flux factor and the pump's largest
// current, and a graph of the steady pump current against [Na]int below "Show graph".
// Apply takes a snapshot, Revert and Cancel put it back. In network mode the dialog edits
// the neuron the network's neuron dialog shows, also its Na charge per integrate-and-fire
// spike, and only closes. The dialog knows only the neurons: its owner hears of changes
// and of the closing through the callbacks.
#pragma once

#include "controls/ShrinkingDlg.h"
#include "graphs/GraphReadout.h"
#include "membrane/IonDialogForm.h"
#include "views/ParamEdits.h"

#include <QString>
#include <cstdint>
#include <functional>

class CBaseNeuron;
class CXYGraph;
class QMenu;

// E Na (mV) for the concentrations, both in mM; 0 for a concentration that is not above 0.
double SodiumEquilibrium(double extracellular_mM, double intracellular_mM);

class CAdvHHIntraNa : public CShrinkingDlg {
    Q_OBJECT
public:
    enum { IDD = 506, kPoints = 100 };
    enum Control {
        IDC_VARIABLE_E = IonDialogIds::IDC_VARIABLE_E,
        IDC_APPLY = IonDialogIds::IDC_APPLY,
        IDC_REVERT = IonDialogIds::IDC_REVERT,
        IDC_NA_OUT = 1674,
        IDC_NA_INITIAL = 1668,
        IDC_FLUX_SCALE = 1669,
        IDC_PUMP_MAX = 1670,
        IDC_PUMP_FIRST = 1671,  // mid-activation, or the linear turn-on level
        IDC_PUMP_SECOND = 1672, // inverse sensitivity, or the linear saturation level
        IDC_PUMP_TAU = 1678,
        IDC_EQUATION = 1673,
        IDC_EQUATION_LABEL = 1922,
        IDC_FIRST_LABEL = 1920,
        IDC_SECOND_LABEL = 1921,
        IDC_PUMP_TYPE = 1923,
        IDC_EQUILIBRIUM = IonDialogIds::IDC_EQUILIBRIUM,
        IDC_FLUX_FACTOR = 1676,
        IDC_MAX_CURRENT = 1677,
        IDC_AUTOSCALE_Y = 1164,
        IDC_READ_X = 1101,
        IDC_READ_Y = 1102,
        IDC_COPY = 1268,
        IDC_CHARGE = IonDialogIds::IDC_CHARGE,
        IDC_CHARGE_LABEL = IonDialogIds::IDC_CHARGE_LABEL,
    };

    // The neurons' edited one must exist (NewIonDialog checks it).
    CAdvHHIntraNa(const CIonDialogNeurons& neurons, QWidget* parent = nullptr);
    ~CAdvHHIntraNa() override;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Bound to the neuron the owner edits now, which network mode may have changed, with
    // its pump law; false, and the dialog as it was, when that neuron's index is outside
    // the network.
    bool Rebind();
    void EnableControls();
    // The derived displays again (a new diameter), then the curve.
    void ShowValues();
    void RedrawCurve();
    QString CurveAsText() const;
    const CXYGraph& Graph() const { return *m_pGraph; }
    bool IsNetworkMode() const { return m_neurons.IsNetwork(); }
    CBaseNeuron& Neuron() const { return *m_pNeuron; }
    void OnApply();
    void OnRevert();

    std::function<void()> m_onChange;      // a value changed: the owner's re-run rule
    std::function<void()> m_onIonsChanged; // a concentration changed: ion potentials follow
    std::function<void()> m_onClose;

    int m_bAutoscaleY = 1;

private:
    struct Snapshot {
        std::int32_t variable = 0, type = 0;
        double naOut = 0, initial = 0, flux = 0, pumpMax = 0, mid = 0, invSens = 0, turnOn = 0, saturation = 0, tau = 0,
               charge = 0;
        QString equation;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take() const;
    void Build();
    // The edits bound again (the pump law chooses two of them), with labels and enables.
    void BindForPumpLaw();
    void OnPumpType();
    void OnEquationEdited();
    void Changed();

    CIonDialogNeurons m_neurons;
    CBaseNeuron* m_pNeuron; // not owned
    CParamEdits m_edits;
    Snapshot m_snapshot;
    int m_bVariable = 0;
    CXYGraph* m_pGraph = nullptr;
    QMenu* m_pCopyMenu = nullptr;
    CGraphReadout m_readout{this, IDC_READ_X, IDC_READ_Y};
    double m_x[kPoints] = {};
    double m_y[kPoints] = {};
};
