// The markers on the network layout beside the neuron they belong to, joined to it by a
// short line: a numbered box for an external stimulus (CNetworkStimUI, showing one of
// the network's stimuli) and a lettered disc for a neuromodulator release site
// (CNetworkNeuromodUI). Each keeps its neuron and its direction from it (about 3 pixels),
// and sits a fixed distance outside the neuron's outline (or its group's box).
#pragma once

#include "modelbase/AddIn.h"

class CNetworkNeuron;
class CStim;
class NetworkCircuit;

// The point at distance d from c towards a, each coordinate rounded half away from zero;
// straight along an axis when a shares c's x, and to the right of c when a = c.
CPoint MarkerPointToward(CPoint c, CPoint a, double d);

class CNeuromodStimUIbase : public CAddIn {
    DECLARE_SERIAL(CNeuromodStimUIbase)
public:
    static constexpr std::int32_t kVersion = 0;
    static constexpr int kStimSize = 20;
    static constexpr int kNeuromodSize = 14;

    CNeuromodStimUIbase() = default;
    CNeuromodStimUIbase(CNetworkNeuron* neuron, int dx, int dy) : m_pNeuron(neuron), m_offset(dx, dy) {}
    void Serialize(CArchive& ar) override;

    // The line from the drawn element's centre to the marker's anchor, for a marker of
    // the given size (its distance outside the outline).
    void GetAnchorPoints(CPoint out[2], int size) const;
    // Keeps only the direction from the drawn element towards (px, py).
    void SetPos(int px, int py) override;

    CNetworkNeuron* m_pNeuron = nullptr; // not owned
    CPoint m_offset;
    // The circuit the marker belongs to (not owned), whose groups it is drawn around;
    // null: around the neuron alone.
    const NetworkCircuit* m_pCircuit = nullptr;

protected:
    // The neuron's index or position (storing) and the neuron of the circuit read
    // (loading).
    void SerializeNeuronAndOffset(CArchive& ar, const NetworkCircuit& circuit, int neuronIndex);
};

class CNetworkStimUI : public CNeuromodStimUIbase {
    DECLARE_SERIAL(CNetworkStimUI)
public:
    static constexpr std::int32_t kVersion = 1;

    CNetworkStimUI() = default;
    CNetworkStimUI(CNetworkNeuron* neuron, CStim* stim, int dx, int dy)
        : CNeuromodStimUIbase(neuron, dx, dy), m_pStim(stim)
    {
    }
    void Serialize(CArchive& ar) override;
    CRect GetRect() const override;
    // The index of the marker's stimulus in its circuit (-1 outside one), and whether it
    // is the stimulus selected.
    int StimIndex() const;
    bool StimIsCurrent() const;
    // The start of the marker's line (the centre of the neuron, or of its group) and the
    // marker's point, kStimSize outside the outline.
    void GetMarkerPoint(CPoint out[2]) const { GetAnchorPoints(out, kStimSize); }

    CStim* m_pStim = nullptr; // not owned: the network's
};

class CNetworkNeuromodUI : public CNeuromodStimUIbase {
    DECLARE_SERIAL(CNetworkNeuromodUI)
public:
    static constexpr std::int32_t kVersion = 0;

    CNetworkNeuromodUI() = default;
    // Neuron, offset and modulator of the other; the CAddIn part at its defaults.
    explicit CNetworkNeuromodUI(const CNetworkNeuromodUI* other)
        : CNeuromodStimUIbase(other->m_pNeuron, other->m_offset.x, other->m_offset.y), m_nModulator(other->m_nModulator)
    {
    }
    void Serialize(CArchive& ar) override;
    // The circuit clipboard form: the neuron as a position in the copied circuit
    // (storing), or that position plus firstNeuron (loading).
    void SerializeFields(CArchive& ar, const NetworkCircuit& circuit, int neuronPosition, int firstNeuron);
    CRect GetRect() const override;

    std::int32_t m_nModulator = 0;
};
