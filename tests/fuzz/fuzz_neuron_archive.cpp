// A neuron archive as a .kvtm-nrn file or a parameter file may hold it, with its
// channels and gates: a neuron that loads stores again and reads back to the same bytes,
// and prepares and steps a run.
#include "FuzzSupport.h"

#include "membrane/BaseNeuron.h"
#include "platform/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GateLookupTables = 0;
    CBaseNeuron neuron;
    try {
        ReadNeuronArchive(fuzz::Bytes(data, size), neuron);
    } catch (const CArchiveException&) {
        return 0;
    }
    CArchive out;
    neuron.Serialize(out);
    CBaseNeuron again;
    try {
        ReadNeuronArchive(out.Buffer(), again);
    } catch (const CArchiveException&) {
        fuzz::Fail("a stored neuron does not read back");
    }
    CArchive twice;
    again.Serialize(twice);
    fuzz::Check(twice.Buffer() == out.Buffer(), "a neuron read back stores other bytes");
    // A short run with what the file holds (few channels, so that table builds stay quick).
    if (neuron.ChannelCount() <= 4 && neuron.PrepareRun(-65)) {
        for (int step = 0; step < 20; ++step) {
            neuron.m_dCaCurrent = 0;
            neuron.m_dNaCurrent = 0;
            double ge = 0, i = 0, g = 0;
            if (!neuron.SumChannelCurrents(&ge, &i, &g, 0.01))
                break;
            neuron.UpdateIonConcentrations(0.01);
        }
    }
    GateLookupTables = 0;
    return 0;
}
