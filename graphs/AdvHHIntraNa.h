// Intracellular sodium and the Na/K exchange pump of a neuron, modeless: the
// concentrations, the flux scale, the pump's law (linear, sigmoid or a user equation) and
// time constant, with the equilibrium potential, the flux factor and the pump's largest
// current, and a graph of the steady pump current against [Na]int below "Show graph".
// Apply takes a snapshot, Revert and Cancel put it back. The dialog knows only the
// neuron: its owner hears of changes and of the closing through the callbacks.
#pragma once

#include "controls/ShrinkingDlg.h"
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
        IDC_VARIABLE_E = 1179,
        IDC_APPLY = 1003,
        IDC_REVERT = 1454,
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
        IDC_EQUILIBRIUM = 1675,
        IDC_FLUX_FACTOR = 1676,
        IDC_MAX_CURRENT = 1677,
        IDC_AUTOSCALE_Y = 1164,
        IDC_READ_X = 1101,
        IDC_READ_Y = 1102,
        IDC_COPY = 1268,
    };

    CAdvHHIntraNa(CBaseNeuron& neuron, QWidget* parent = nullptr);
    ~CAdvHHIntraNa() override;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The edits bound again (the pump law chooses two of them), with labels and enables.
    void Rebind();
    void EnableControls();
    // The derived displays again (a new diameter), then the curve.
    void ShowValues();
    void RedrawCurve();
    QString CurveAsText() const;
    const CXYGraph& Graph() const { return *m_pGraph; }
    void OnApply();
    void OnRevert();

    std::function<void()> m_onChange; // a value changed: the owner's re-run rule
    std::function<void()> m_onClose;

    int m_bAutoscaleY = 1;

private:
    struct Snapshot {
        std::int32_t variable = 0, type = 0;
        double naOut = 0, initial = 0, flux = 0, pumpMax = 0, mid = 0, invSens = 0, turnOn = 0, saturation = 0, tau = 0;
        QString equation;
    };
    Snapshot Take() const;
    void Build();
    void OnPumpType();
    void OnEquationEdited();
    void Changed();

    CBaseNeuron& m_neuron; // not owned
    CParamEdits m_edits;
    Snapshot m_snapshot;
    int m_bVariable = 0;
    CXYGraph* m_pGraph = nullptr;
    QMenu* m_pCopyMenu = nullptr;
    double m_x[kPoints] = {};
    double m_y[kPoints] = {};
};
