/*
 * Moves the channels and gates of HH-type neurons between their objects and contiguous records,
 * and does the stepping that the header's inline templates leave out of line. Loading appends a
 * neuron's channels and gates to shared arrays; the neuron's record keeps only first indices and
 * counts, so wherever the arrays are walked one gate cursor has to advance in step with the
 * channels. Rates and decay are held once per standard form in the neuron's record and shared by
 * its gates. While records are in use they hold the current values, which reach the objects by
 * mirroring or at write-back.
 */
#include "models/network/core/HHNeuronStep.h"

#include "membrane/InlineExp4.h"

#include <immintrin.h>

#include <limits>

namespace {
[[gnu::target("avx2,fma"), gnu::always_inline]] inline __m256d All(double c)
{
    return _mm256_set1_pd(c);
}

// The exponential of (v + shift) / scale.
[[gnu::target("avx2,fma"), gnu::always_inline]] inline __m256d ExpOf(__m256d v, double shift, double scale)
{
    return InlineExp4(_mm256_div_pd(_mm256_add_pd(v, All(shift)), All(scale)));
}

// The potential moved off a rate's removable singularity at, as StandardRatesOf moves it.
[[gnu::target("avx2,fma"), gnu::always_inline]] inline __m256d MovedOff(__m256d v, double at, double moved)
{
    // Only an exact match is moved. At -45 the kHHm alpha would be 0 / 0; at -44.999 it is -0.0001
    // / (exp(-0.0001) - 1), about 1.00005. A NaN compares unequal and passes through, to be caught
    // when the gate's value is tested.
    return _mm256_blendv_pd(v, All(moved), _mm256_cmp_pd(v, All(at), _CMP_EQ_OQ));
}

// CChanGate::StandardRatesOf of four potentials.
[[gnu::target("avx2,fma"), gnu::always_inline]] inline void StandardRates4(std::int32_t form, __m256d v, __m256d& alpha,
                                                                           __m256d& beta)
{
    switch (form) {
    case CChanGate::kHHm:
        // v itself is replaced, so beta below is taken at the moved potential too.
        v = MovedOff(v, -45, -44.999);
        alpha = _mm256_div_pd(_mm256_mul_pd(All(-0.1), _mm256_add_pd(v, All(45))),
                              _mm256_sub_pd(ExpOf(v, 45, -10), All(1)));
        beta = _mm256_mul_pd(All(4), ExpOf(v, 70, -18));
        break;
    case CChanGate::kHHh:
        alpha = _mm256_mul_pd(All(0.07), ExpOf(v, 70, -20));
        beta = _mm256_div_pd(All(1), _mm256_add_pd(ExpOf(v, 40, -10), All(1)));
        break;
    default:
        v = MovedOff(v, -60, -59.999);
        alpha = _mm256_div_pd(_mm256_mul_pd(All(-0.01), _mm256_add_pd(v, All(60))),
                              _mm256_sub_pd(ExpOf(v, 60, -10), All(1)));
        beta = _mm256_mul_pd(All(0.125), ExpOf(v, 70, -80));
        break;
    }
}

// A channel whose records step it: no GHK current, nothing carried into the ion pools,
// every gate of a standard form stepped as such.
bool IsRecordChannel(const CVoltDepChan& channel)
{
    if (channel.m_bUseGHK || channel.m_bCarriesCaOrNa)
        return false;
    for (const auto& gate : channel.m_gates)
        if (!gate->StepsStandard())
            return false;
    // A channel without gates qualifies as well: its product of gates stays 1 in StepHHChannels.
    return true;
}
} // namespace

void HHRunRecords::Reserve(const std::vector<CNetworkNeuron*>& list, bool integrateAndFire)
{
    size_t hh = 0, channelCount = 0, gateCount = 0;
    for (const CNetworkNeuron* n : list) {
        if ((n->m_bIntegrateAndFire != 0) != integrateAndFire)
            continue;
        ++hh;
        channelCount += n->m_channels.size();
        // Gates of object channels are counted too, though they get no gate records, so the room
        // reserved is an upper bound.
        for (const auto& channel : n->m_channels)
            gateCount += channel->m_gates.size();
    }
    neurons.reserve(hh);
    channels.reserve(channelCount);
    gates.reserve(gateCount);
}

void LoadHHNeuron(CNetworkNeuron& n, std::uint32_t inputTypes, size_t i, bool mirror, NeuronRecords& r,
                  HHRunRecords& records)
{
    LoadNeuronRecord(n, inputTypes, i, r);
    r.record[i].hh = LoadChannelRecords(n, mirror, records);
    r.hhNeurons.push_back(std::uint32_t(i));
    // StepHHChannels looks at a channel's object flag only when the record has neuronInputs.
    // Without this bit such a channel would be stepped from its record, as if it had no gates.
    if (records.neurons.back().objectChannels)
        r.record[i].neuronInputs |= NeuronRecord::kObjectChannels;
}

std::int32_t LoadChannelRecords(CNetworkNeuron& n, bool mirror, HHRunRecords& records)
{
    HHNeuronRun h;
    h.firstChannel = std::uint32_t(records.channels.size());
    h.channels = std::uint32_t(n.m_channels.size());
    h.firstGate = std::uint32_t(records.gates.size());
    h.mirror = mirror ? 1 : 0;
    // A neuron without channels never spikes: no potential reaches an infinite level.
    h.triggerLevel = n.m_channels.empty() ? std::numeric_limits<double>::infinity() : n.m_dSynTriggerLevel;
    for (const auto& channel : n.m_channels) {
        HHChannelRun c;
        c.channel = channel.get();
        c.totalConductance = channel->m_dTotalConductance;
        c.unblocked = channel->m_dUnblockedFraction;
        c.equilibrium = channel->m_dEquilibrium;
        // Points into the channel's own vector: the factors are read afresh at each step, but the
        // vector must not reallocate while the records are in use.
        c.modulators = channel->m_modulationFactors.data();
        c.modulatorCount = std::int32_t(channel->m_modulationFactors.size());
        c.blocked = channel->m_bBlocked;
        c.object = IsRecordChannel(*channel) ? 0 : 1;
        // A record channel has standard gates only, so this count equals the number of gate
        // records pushed below. The gate cursors rely on that.
        c.gates = c.object ? 0 : std::int32_t(channel->m_gates.size());
        c.conductance = channel->m_dConductance;
        c.current = channel->m_dCurrent;
        records.channels.push_back(c);
        h.objectChannels |= c.object;
        for (const auto& gate : channel->m_gates) {
            if (!gate->StepsStandard())
                continue;
            if (!c.object)
                records.gates.push_back({gate->m_dValue, gate->m_nForm, gate->m_nExponent, gate.get()});
            // Gates of object channels set their bits too, as StepChannelThroughObject takes its
            // rates from h. Two kHHm gates and one kHHh gate set two bits, so the exponentials are
            // worked out for two forms, not three gates.
            h.forms |= 1u << gate->m_nForm;
            // Starting values, so that a write-back before any step returns the gates' rates and
            // not zeros. Among several gates of one form, the last one's stay.
            h.alpha[gate->m_nForm] = gate->m_dAlpha;
            h.beta[gate->m_nForm] = gate->m_dBeta;
            h.decay[gate->m_nForm] = gate->m_dDecay;
        }
    }
    records.neurons.push_back(h);
    return std::int32_t(records.neurons.size() - 1);
}

// Expects the rates in h to be worked out for this step already. The sums come in holding the
// totals of the channels before this one, so the order of the additions is the same as with
// records alone.
bool StepChannelThroughObject(const HHNeuronRun& h, CVoltDepChan& channel, CNetworkNeuron& n, double dt,
                              double (&sums)[3])
{
    for (const auto& gate : channel.m_gates) {
        if (!gate->StepsStandard())
            continue;
        const int f = gate->m_nForm;
        if (h.forms >> f & 1) { // the record's rates of the form, as the neuron shares them
            gate->m_dAlpha = h.alpha[f];
            gate->m_dBeta = h.beta[f];
            gate->m_dDecay = h.decay[f];
        } else {
            // Without the form's bit h holds no rates for this gate, so it works out its own at
            // n.m_dV, with no other gate passed in to take them from.
            const CChanGate* none[CChanGate::kHHn + 1] = {};
            gate->StandardKinetics(dt, n.m_dV, none);
        }
    }
    return StepChannel(channel, n, dt, sums[0], sums[1], sums[2]) != 0;
}

namespace {
// The object in the list, if it is still there.
template <class T> T* Present(const std::vector<std::unique_ptr<T>>& list, const T* object)
{
    // Compares addresses and never reads through object, which may point to something already
    // deleted.
    for (const auto& item : list)
        if (item.get() == object)
            return item.get();
    return nullptr;
}
} // namespace

void WriteBackChannelRecords(CNetworkNeuron& n, size_t hIndex, const HHRunRecords& records)
{
    const HHNeuronRun& h = records.neurons[hIndex];
    const HHGateRun* gate = records.gates.data() + h.firstGate;
    for (std::uint32_t k = 0; k < h.channels; ++k) {
        const HHChannelRun& c = records.channels[h.firstChannel + k];
        const HHGateRun* const last = gate + c.gates;
        CVoltDepChan* channel = c.object ? nullptr : Present(n.m_channels, c.channel);
        if (!channel) {
            // The gates of a channel that is gone are still in the array and must be stepped over.
            // If the first channel had 3 gates and was deleted, the second one's begin at index 3,
            // not 0.
            gate = last;
            continue;
        }
        channel->m_dConductance = c.conductance;
        channel->m_dCurrent = c.current;
        for (; gate != last; ++gate) {
            if (CChanGate* object = Present(channel->m_gates, gate->gate)) {
                object->m_dValue = gate->value;
                object->m_dAlpha = h.alpha[gate->form];
                object->m_dBeta = h.beta[gate->form];
                object->m_dDecay = h.decay[gate->form];
            }
        }
    }
}

// Writes through the stored pointers without looking them up as WriteBackChannelRecords does, so
// every record channel and gate must still exist. Rates and decay are not mirrored; they go back
// at write-back. An object channel has no gate records, so skipping it leaves the cursor right.
void MirrorHHNeuron(const HHNeuronRun& h, const HHChannelRun* channels, const HHGateRun* gates)
{
    const HHGateRun* gate = gates + h.firstGate;
    for (const HHChannelRun* c = channels + h.firstChannel; c != channels + h.firstChannel + h.channels; ++c) {
        if (c->object)
            continue;
        c->channel->m_dConductance = c->conductance;
        c->channel->m_dCurrent = c->current;
        for (const HHGateRun* const last = gate + c->gates; gate != last; ++gate)
            gate->gate->m_dValue = gate->value;
    }
}

// Steps the channels alone and hands back their conductance and g·E; the summed current is not
// passed on. After a gate's failure in is left as it was, but gates earlier in the order have
// already moved.
bool StepPlainChannels(const NeuronRecord& r, HHRunRecords& records, CNetworkNeuron& n, double dt, RecordInput& in)
{
    HHNeuronRun& h = records.neurons[size_t(r.channelRun)];
    double ge = 0, current = 0, g = 0;
    if (!StepHHChannels<true>(h, records.channels.data(), records.gates.data(), n, r.v, dt, ge, current, g))
        return false;
    if (h.mirror)
        MirrorHHNeuron(h, records.channels.data(), records.gates.data());
    in = {.g = g, .ge = ge};
    return true;
}

// Needs a processor with AVX2 and FMA. The forms are read from h[0] alone: a form that only
// another neuron has would keep its old rates.
void StepStandardRatesFused4(HHNeuronRun* const (&h)[4], const double (&v)[4], double dt)
{
    const __m256d potential = _mm256_loadu_pd(v);
    // Each turn clears the lowest set bit: 101 in binary gives form 0, then 100 gives form 2, then
    // the loop ends.
    for (std::uint32_t bits = h[0]->forms; bits; bits &= bits - 1) {
        const int f = std::countr_zero(bits);
        __m256d alpha, beta;
        StandardRates4(f, potential, alpha, beta);
        // CChanGate::DecayOf: no rate at all, no decay.
        const __m256d sum = _mm256_add_pd(alpha, beta);
        // With dt 0.01 and alpha + beta 5, the decay is exp(-0.05), about 0.951.
        const __m256d decay = _mm256_blendv_pd(InlineExp4(_mm256_mul_pd(_mm256_set1_pd(-dt), sum)), _mm256_set1_pd(1.0),
                                               _mm256_cmp_pd(sum, _mm256_setzero_pd(), _CMP_EQ_OQ));
        // _mm256_store_pd faults on an address not aligned to 32 bytes; v is the caller's array,
        // hence the unaligned load above.
        alignas(32) double a[4], b[4], d[4];
        _mm256_store_pd(a, alpha);
        _mm256_store_pd(b, beta);
        _mm256_store_pd(d, decay);
        for (int j = 0; j < 4; ++j) {
            h[j]->alpha[f] = a[j];
            h[j]->beta[f] = b[j];
            h[j]->decay[f] = d[j];
        }
    }
}
