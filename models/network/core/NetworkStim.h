// The older form of a network's external stimulus, as files before the stimulus list and
// its markers were kept apart hold it: a layout element attached to one neuron
// (CNetworkAddInToNeuron) carrying its own stimulus generator (CNetworkStim). A network
// read from such a file turns each into a stimulus and a marker (NetworkArchive.cpp).
#pragma once

#include "modelbase/AddIn.h"

#include <memory>

class CNetworkNeuron;
class CStim;

class CNetworkAddInToNeuron : public CAddIn {
    DECLARE_SERIAL(CNetworkAddInToNeuron)
public:
    static constexpr std::int32_t kVersion = 0;

    CNetworkAddInToNeuron() = default;
    void Serialize(CArchive& ar) override;
    // 20 x 16 pixels around the marker point.
    CRect GetRect() const override;
    // The start of the marker's line (the neuron's centre) and the marker point, 20
    // pixels outside the neuron's circle in the offset's direction (to the right for a
    // zero offset).
    void GetMarkerPoint(CPoint out[2]) const;

    CNetworkNeuron* m_pNeuron = nullptr; // not owned
    CPoint m_offset;                     // direction from the neuron's centre
};

class CNetworkStim : public CNetworkAddInToNeuron {
    DECLARE_SERIAL(CNetworkStim)
public:
    static constexpr std::int32_t kVersion = 0;

    CNetworkStim();
    ~CNetworkStim() override;
    void Serialize(CArchive& ar) override;
    // Hands the generator over; the element is left without one.
    std::unique_ptr<CStim> TakeStim();

private:
    std::unique_ptr<CStim> m_pStim;
};
