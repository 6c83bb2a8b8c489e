// Feeds the neuron archive reader (the whole of a .kvtm-nrn file, and the neuron record
// inside parameter files) with arbitrary bytes, with its channels and gates. A neuron
// that loads must store again and read back to the same bytes, and prepare and step a
// run without crashing.
#include "FuzzSupport.h"

#include "membrane/BaseNeuron.h"
#include "platform/Archive.h"
#include "platform/ScriptedUi.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApplication("fuzz_neuron_archive");
    ScriptedUi ui;
    GateLookupTables = 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CBaseNeuron neuron;
    try {
        ReadNeuronArchive(bytes, neuron);
    } catch (const CArchiveException&) {
        return 0;
    }
    CArchive out;
    neuron.Serialize(out);
    CBaseNeuron again;
    try {
        ReadNeuronArchive(out.Buffer(), again);
    } catch (const CArchiveException&) {
        std::abort(); // what was written must read back
    }
    CArchive twice;
    again.Serialize(twice);
    if (twice.Buffer() != out.Buffer())
        std::abort();
    // Run with what the file holds, but with small totals so the tables stay quick.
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
    return 0;
}
