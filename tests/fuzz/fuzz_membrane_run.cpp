// A neuron, a channel and a stimulus as files may hold them, loaded and then run together
// for a few steps of the advanced HH neuron in current clamp: whatever loads runs, and
// every step either gives values a trace can hold or stops the run.
// The input: the neuron archive's length (u16, little-endian), the channel archive's
// length (u16), the neuron archive, the channel archive, then the stimulus archive.
#include "FuzzSupport.h"

#include "membrane/BaseNeuron.h"
#include "membrane/MembraneSupport.h"
#include "membrane/Stim.h"
#include "models/advhh/SingleNeuron.h"
#include "platform/Archive.h"

#include <QtEndian>
#include <memory>

namespace {

constexpr double kStep = 0.01; // ms
constexpr int kSteps = 200;

// What a trace of the run may record.
bool StepFitsTraces(CSingleNeuron& neuron)
{
    if (!FitsSample(neuron.m_dV) || !FitsSample(neuron.m_dTotalCurrent) || !FitsSample(neuron.m_dLeakCurrent) ||
        !FitsSample(neuron.m_dCa) || !FitsSample(neuron.m_dNa) || !FitsSample(neuron.m_dPumpCurrent) ||
        !FitsSample(neuron.m_dECa) || !FitsSample(neuron.m_dENa))
        return false;
    for (int c = 0; c < neuron.ChannelCount(); ++c) {
        CVoltDepChan& channel = neuron.Channel(c);
        if (!FitsSample(channel.m_dCurrent) || !FitsSample(channel.m_dConductance))
            return false;
        for (int g = 0; g < channel.GateCount(); ++g)
            if (!FitsSample(channel.Gate(g).m_dValue))
                return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const std::size_t neuronSize = qFromLittleEndian<std::uint16_t>(data);
    const std::size_t channelSize = qFromLittleEndian<std::uint16_t>(data + 2);
    if (4 + neuronSize + channelSize > size)
        return 0;
    const std::uint8_t* neuronBytes = data + 4;
    const std::uint8_t* channelBytes = neuronBytes + neuronSize;
    const std::uint8_t* stimBytes = channelBytes + channelSize;

    GateLookupTables = 0;
    ECaVariable = ENaVariable = 0;
    CSingleNeuron neuron;
    CStim stim;
    try {
        ReadNeuronArchive(fuzz::Bytes(neuronBytes, neuronSize), neuron);
        neuron.m_channels.push_back(ReadChannelArchive(fuzz::Bytes(channelBytes, channelSize)));
        CArchive ar(fuzz::Bytes(stimBytes, size - 4 - neuronSize - channelSize));
        stim.Serialize(ar);
    } catch (const CArchiveException&) {
        GateLookupTables = 0;
        return 0;
    }
    // A sample file is read by its owner before a run; few channels keep the runs quick.
    if (stim.trigger.kind == CEventTrigger::kSampleFile || neuron.ChannelCount() > 4)
        return 0;
    GateLookupTables = 0;
    stim.PrepareRun();
    stim.trigger.nextTime = stim.trigger.start;
    stim.pulseDuration = stim.duration - 1e-7;
    if (!neuron.PrepareRun(false, neuron.m_dInitialV))
        return 0;
    for (int k = 1; k <= kSteps; ++k) {
        const double t = k * kStep;
        double current = 0;
        try {
            current = stim.GetValue(t);
        } catch (const mu::ParserError&) {
            break;
        }
        if (!neuron.Step(false, true, current, t, kStep))
            break;
        fuzz::Check(StepFitsTraces(neuron), "a step that went on gave a value no trace can hold");
    }
    return 0;
}
