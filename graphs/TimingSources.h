// What the timing analysis reads of the model whose results it analyses, beyond the
// scope data: one interface per model that opens it, implemented by that model's data.
// The window is given exactly one of them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The network model.
class INetworkTimingSource {
public:
    virtual ~INetworkTimingSource() = default;
    virtual int NeuronCount() const = 0;
    // The results trace showing the membrane potential of a neuron (0-based, below the
    // count), or -1.
    virtual int FindNeuronTrace(int neuron) const = 0;
    // Whether the neuron is shown on the results screen in the present display mode.
    virtual bool IsNeuronShown(int neuron, bool flag) const = 0;
    // The neurons the spike display shows (0-based), in display order.
    virtual const std::vector<int>& ShownNeurons() const = 0;
    // The stored sweeps of spikes, and the spike sample indices of the neuron at a place
    // of the shown list in one of them (empty beyond what was stored).
    virtual int SpikeSweepCount() const = 0;
    virtual std::span<const std::int32_t> StoredSpikes(int sweep, int place) const = 0;
};

// The advanced Hodgkin-Huxley model.
class IAdvHHTimingSource {
public:
    virtual ~IAdvHHTimingSource() = default;
    virtual bool AdaptiveStep() const = 0;
    // Each stored sample's time (ms) in a sweep run with the adaptive step.
    virtual std::span<const float> SampleTimes(int sweep) const = 0;
    // Whether the membrane potential (trace 0) is shown.
    virtual bool MembranePotentialShown() const = 0;
};

// The Wilson-Cowan model.
class IWilCowTimingSource {
public:
    virtual ~IWilCowTimingSource() = default;
    virtual int UnitCount() const = 0;
    // The results trace of a unit's excitatory or inhibitory component, or -1.
    virtual int FindTraceIndex(int unit, bool excitatory) const = 0;
};

// The window's one source; not owned.
struct CTimingSources {
    INetworkTimingSource* network = nullptr;
    IAdvHHTimingSource* advHH = nullptr;
    IWilCowTimingSource* wilCow = nullptr;
};
