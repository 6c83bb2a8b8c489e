// "Neuromodulator ID": the type letter (a to z) and the source neuron of a neuromodulator
// output marker. The caller fills both before DoModal and reads them back after OK.
#pragma once

#include "controls/ExTooltipDialog.h"

class CAlphaEditWithSpin;
class CNeuronEditID;

class CNeuromodID : public CExTooltipDialog {
    Q_OBJECT
public:
    enum Control {
        IDD = 58136,
        IDC_LETTER = 2211,
        IDC_LETTER_SPIN = 2212,
        IDC_NEURON = 2213,
        IDC_NEURON_SPIN = 2214,
    };

    explicit CNeuromodID(QWidget* parent = nullptr);
    ~CNeuromodID() override;

    bool OnInitDialog() override;
    void OnOK() override;
    CAlphaEditWithSpin& LetterEdit() const { return *m_pLetter; }
    CNeuronEditID& NeuronEdit() const { return *m_pNeuron; }

    int m_nNeuron = 0;    // the source neuron, 0-based
    int m_nModulator = 0; // the type, 0 (a) to 25 (z)

private:
    CAlphaEditWithSpin* m_pLetter = nullptr;
    CNeuronEditID* m_pNeuron = nullptr;
};
