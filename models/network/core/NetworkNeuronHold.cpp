// What the neurons' side of the network's run holds of the records' state across an edit,
// and the records' state given back to the neurons' objects (NetworkNeuronRun.h).
#include "models/network/core/NetworkNeuronRun.h"

#include "models/network/core/NetworkCircuit.h"

#include <algorithm>
#include <iterator>
#include <span>

const SynapticConductance& NetworkNeuronRun::NeuronConductance(int n, int t) const
{
    // The newest state wins: a live record first, then the hold, then the object. A record has an
    // input only for the types in its inputTypes, so the bit is tested before Input is called, and
    // the size is tested before the record is indexed.
    if (m_bPlainLive && size_t(n) < m_records.record.size() && m_records.record[size_t(n)].neuron &&
        (m_records.record[size_t(n)].inputTypes & (1u << t)))
        return m_records.Input(size_t(n), t);
    static const SynapticConductance kNone; // of a neuron that has not run
    const CNetworkNeuron& neuron = *m_circuit.Neuron(n);
    if (!m_neuronHeld.empty())
        if (const HeldNeuron* held = HeldState(neuron))
            return held->cond[t];
    // The result is a reference, so the empty conductance has to be a static that outlives the
    // call.
    return neuron.HasTypeRun() ? neuron.m_cond[t] : kNone;
}

void NetworkNeuronRun::ReceiveSpike(size_t target, int type, double g)
{
    CNetworkNeuron& neuron = *m_stepNeurons[target];
    // AddSpikeInput comes here when no record took the spike. A held neuron must get it in the
    // hold, because the next records are made from there and would miss a spike put into the
    // object.
    if (HeldNeuron* held = m_neuronHeld.empty() ? nullptr : HeldState(neuron)) {
        held->cond[type].Add(g);
        held->condTypes |= 1u << type;
        return;
    }
    neuron.ReceiveSpike(type, g);
}

const NetworkNeuronRun::HeldNeuron* NetworkNeuronRun::HeldState(const CNetworkNeuron& neuron) const
{
    // The binary search relies on m_neuronHeld staying sorted by address. The pointer returned
    // points into that vector, so it lasts only until an entry is added or erased.
    const auto found = std::lower_bound(m_neuronHeld.begin(), m_neuronHeld.end(), &neuron,
                                        [](const HeldNeuron& h, const CNetworkNeuron* n) { return h.neuron < n; });
    return found != m_neuronHeld.end() && found->neuron == &neuron ? &*found : nullptr;
}

void NetworkNeuronRun::ForgetNeuron(const CNetworkNeuron& neuron)
{
    // Erasing one entry keeps the others in order, so no new sort is needed.
    if (HeldNeuron* held = HeldState(neuron))
        m_neuronHeld.erase(m_neuronHeld.begin() + (held - m_neuronHeld.data()));
}

void NetworkNeuronRun::Capture(CNetworkNeuron& n, HeldNeuron& held)
{
    held.neuron = &n;
    // Without a type run there is nothing to copy, and a new entry keeps its zeroed countdowns and
    // strengths.
    if (n.HasTypeRun()) {
        std::copy(n.m_cond.begin(), n.m_cond.end(), held.cond);
        std::copy(n.m_dCountdown.begin(), n.m_dCountdown.end(), held.countdown);
        std::copy(n.m_dStrength.begin(), n.m_dStrength.end(), held.strength);
    }
    held.condTypes = n.m_nCondTypes;
    held.noiseCurrent = n.m_dOU;
    std::copy(std::begin(n.m_dNoiseY), std::end(n.m_dNoiseY), held.noiseY);
    // Channels and gates are left empty here; HoldRecordChannels adds the ones that the record
    // steps.
    held.channels.clear();
    held.gates.clear();
}

const HHRunRecords* NetworkNeuronRun::ChannelRecords(const NeuronRecord& r, size_t& index) const
{
    // With neither kind of record the index is a converted negative number, so callers must test
    // the returned pointer before using it.
    index = size_t(r.hh >= 0 ? r.hh : r.channelRun);
    return r.hh >= 0 ? &m_hhRun : r.channelRun >= 0 ? &m_plainChannels : nullptr;
}

void NetworkNeuronRun::HoldRecordChannels(const NeuronRecord& r, HeldNeuron& held) const
{
    size_t index = 0;
    const HHRunRecords* records = ChannelRecords(r, index);
    if (!records)
        return;
    const HHNeuronRun& h = records->neurons[index];
    // The gates of successive channels lie end to end from firstGate, so this one pointer runs on
    // from channel to channel. A channel with an object set is passed over without moving it.
    const HHGateRun* gate = records->gates.data() + h.firstGate;
    for (std::uint32_t k = 0; k < h.channels; ++k) {
        const HHChannelRun& c = records->channels[h.firstChannel + k];
        if (c.object)
            continue;
        // Each channel may be held only once: Exchange swaps per entry, and a second entry would
        // swap the same object twice and mix up the two states. The same goes for the gates below.
        // What is added is the object's present state, and the swaps in HoldNeurons then replace
        // it with the record's.
        if (std::none_of(held.channels.begin(), held.channels.end(),
                         [&c](const HeldNeuron::Channel& x) { return x.channel == c.channel; }))
            held.channels.push_back({c.channel, c.channel->m_dConductance, c.channel->m_dCurrent});
        for (const HHGateRun* const last = gate + c.gates; gate != last; ++gate)
            if (std::none_of(held.gates.begin(), held.gates.end(),
                             [gate](const HeldNeuron::Gate& x) { return x.gate == gate->gate; }))
                held.gates.push_back({gate->gate, gate->gate->m_dValue, gate->gate->m_dAlpha, gate->gate->m_dBeta,
                                      gate->gate->m_dDecay});
    }
}

void NetworkNeuronRun::KeepRecordChannels(const NeuronRecord& r, HeldNeuron& held) const
{
    size_t index = 0;
    const HHRunRecords* records = ChannelRecords(r, index);
    // A neuron without channel records steps no channel from them, so nothing of that kind stays
    // held.
    if (!records) {
        held.channels.clear();
        held.gates.clear();
        return;
    }
    const HHNeuronRun& h = records->neurons[index];
    const auto channels = std::span(records->channels).subspan(h.firstChannel, h.channels);
    // An entry survives only if the record still lists its channel and steps it without an object.
    std::erase_if(held.channels, [&channels](const HeldNeuron::Channel& x) {
        return std::none_of(channels.begin(), channels.end(),
                            [&x](const HHChannelRun& c) { return !c.object && c.channel == x.channel; });
    });
    // The neuron's gates are counted over its channels so that the span below ends before the next
    // neuron's gates.
    size_t gates = 0;
    for (const HHChannelRun& c : channels)
        gates += size_t(c.gates);
    const auto recordGates = std::span(records->gates).subspan(h.firstGate, gates);
    std::erase_if(held.gates, [&recordGates](const HeldNeuron::Gate& x) {
        return std::none_of(recordGates.begin(), recordGates.end(),
                            [&x](const HHGateRun& g) { return g.gate == x.gate; });
    });
}

void NetworkNeuronRun::Exchange(CNetworkNeuron& n, HeldNeuron& held)
{
    // Swapping makes this its own inverse: a second call puts both sides back, apart from what was
    // changed in between. HoldNeurons and OnHeldNeurons both depend on that.
    if (n.HasTypeRun()) {
        std::swap_ranges(n.m_cond.begin(), n.m_cond.end(), held.cond);
        std::swap_ranges(n.m_dCountdown.begin(), n.m_dCountdown.end(), held.countdown);
        std::swap_ranges(n.m_dStrength.begin(), n.m_dStrength.end(), held.strength);
    }
    std::swap(n.m_nCondTypes, held.condTypes);
    std::swap(n.m_dOU, held.noiseCurrent);
    std::swap_ranges(std::begin(n.m_dNoiseY), std::end(n.m_dNoiseY), held.noiseY);
    // The channels and gates by their objects: an edit may have taken some away, or
    // added some (which keep their own values).
    for (HeldNeuron::Channel& c : held.channels)
        for (const auto& channel : n.m_channels)
            if (channel.get() == c.channel) {
                std::swap(c.conductance, channel->m_dConductance);
                std::swap(c.current, channel->m_dCurrent);
            }
    // A held gate does not say which channel it belongs to, so all the neuron's channels are
    // searched. The held pointer is only compared, and an entry without a match keeps its values.
    for (HeldNeuron::Gate& g : held.gates)
        for (const auto& channel : n.m_channels)
            for (const auto& gate : channel->m_gates)
                if (gate.get() == g.gate) {
                    std::swap(g.value, gate->m_dValue);
                    std::swap(g.alpha, gate->m_dAlpha);
                    std::swap(g.beta, gate->m_dBeta);
                    std::swap(g.decay, gate->m_dDecay);
                }
}

template <class F> void NetworkNeuronRun::EachListedRecord(F&& each)
{
    // After the list changed, only the records of neurons still in it.
    const CAddInList& list = m_circuit.m_neurons;
    std::vector<const CAddIn*> present;
    // An unchanged count means that every record's neuron is still listed, which spares building
    // and sorting the addresses.
    if (list.Changes() != m_nPlainNeuronChanges) {
        for (const auto& item : list)
            present.push_back(item.get());
        std::sort(present.begin(), present.end());
    }
    // An empty present has two meanings, told apart by the change count: the list is unchanged and
    // every neuron passes, or it changed and is now empty and none does. Records without a neuron
    // are skipped.
    for (size_t i = 0; i < m_records.record.size(); ++i)
        if (CNetworkNeuron* neuron = m_records.record[i].neuron;
            neuron &&
            (present.empty() ? list.Changes() == m_nPlainNeuronChanges
                             : std::binary_search(present.begin(), present.end(), static_cast<const CAddIn*>(neuron))))
            each(i, *neuron);
}

void NetworkNeuronRun::WriteBackRecord(size_t i, CNetworkNeuron& neuron)
{
    WriteBackNeuronInputs(m_records, i);
    if (const NeuronRecord& r = m_records.record[i]; r.hh >= 0)
        WriteBackChannelRecords(neuron, size_t(r.hh), m_hhRun);
    else if (r.channelRun >= 0)
        WriteBackChannelRecords(neuron, size_t(r.channelRun), m_plainChannels);
}

void NetworkNeuronRun::HoldNeurons()
{
    if (!m_bPlainLive)
        return;
    // The flag goes down first, but the records themselves stay readable and are still used below.
    // From here on, spikes go through ReceiveSpike instead.
    m_bPlainLive = false;
    DropDeletedHeld();
    // What the run holds of a neuron is taken from its object the first time; later, it
    // stays what the edits since left it, which the record then made its state from.
    const auto byNeuron = [](const HeldNeuron& h, const CNetworkNeuron* n) { return h.neuron < n; };
    const auto first = m_neuronHeld.begin();
    const auto last = m_neuronHeld.end();
    // New entries are gathered apart, since adding them to m_neuronHeld during the loop would
    // invalidate first and last and break the order being searched.
    std::vector<HeldNeuron> added;
    EachListedRecord([&](size_t, CNetworkNeuron& neuron) {
        const auto found = std::lower_bound(first, last, &neuron, byNeuron);
        if (found == last || found->neuron != &neuron)
            Capture(neuron, added.emplace_back());
    });
    std::move(added.begin(), added.end(), std::back_inserter(m_neuronHeld));
    // HeldState in the next pass searches by address, so the order must be restored before it.
    std::sort(m_neuronHeld.begin(), m_neuronHeld.end(),
              [](const HeldNeuron& x, const HeldNeuron& y) { return x.neuron < y.neuron; });
    // Each record's state given back to its object, which holds the run's for the while
    // and then its own again.
    EachListedRecord([this](size_t i, CNetworkNeuron& neuron) {
        // This is not null, because the first pass made an entry for every neuron that this pass
        // visits.
        HeldNeuron& h = *HeldState(neuron);
        HoldRecordChannels(m_records.record[i], h); // those it did not hold yet
        // Say the object has 2, the hold 5 and the record 7. The first exchange puts 5 into the
        // object and 2 into the hold, the write-back makes the object's value 7, and the second
        // exchange leaves 2 in the object and 7 in the hold. State that the record does not write
        // thus stays as the hold had it.
        Exchange(neuron, h);
        WriteBackRecord(i, neuron);
        Exchange(neuron, h);
    });
}

void NetworkNeuronRun::DropDeletedHeld()
{
    // A neuron deleted otherwise than through ForgetNeuron (the whole list replaced) is
    // held no longer.
    const CAddInList& list = m_circuit.m_neurons;
    if (!m_neuronHeld.empty() && list.Changes() != m_nHeldNeuronChanges) {
        std::vector<const CAddIn*> present;
        for (const auto& item : list)
            present.push_back(item.get());
        std::sort(present.begin(), present.end());
        // Only addresses are compared, as the neuron behind an entry may be gone. The remaining
        // entries keep their order.
        std::erase_if(m_neuronHeld, [&present](const HeldNeuron& h) {
            return !std::binary_search(present.begin(), present.end(), static_cast<const CAddIn*>(h.neuron));
        });
    }
    // The count is noted even when nothing was held, so entries added later are checked only
    // against later changes.
    m_nHeldNeuronChanges = list.Changes();
}

void NetworkNeuronRun::ExchangeHeldNeurons()
{
    // Exchange goes through each held pointer, so entries of deleted neurons must be gone first.
    DropDeletedHeld();
    for (HeldNeuron& held : m_neuronHeld)
        Exchange(*held.neuron, held);
}

void NetworkNeuronRun::WriteBackNeurons()
{
    // Nothing held since an edit: each record's state straight into its object, holding
    // nothing first, so that a run's end copies no neuron twice.
    if (m_bPlainLive && m_neuronHeld.empty()) {
        m_bPlainLive = false;
        EachListedRecord([this](size_t i, CNetworkNeuron& neuron) { WriteBackRecord(i, neuron); });
        return;
    }
    // Live records are first merged into the hold; with none live this does nothing. The exchange
    // then moves the held state into the objects.
    HoldNeurons();
    ExchangeHeldNeurons();
    // After the exchange the hold has only the objects' former values, which are dropped here.
    m_neuronHeld.clear();
}
