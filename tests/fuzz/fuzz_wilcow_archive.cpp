// Feeds the Wilson-Cowan model's file block with arbitrary bytes. Nothing may crash or
// hang; a block that reads is written back and read again to the same bytes, and a short
// run from it, settling included, records no sample that is not a number.
#include "FuzzSupport.h"

#include "membrane/Stim.h"
#include "modelbase/ArchiveState.h"
#include "models/wilcow/WilCowData.h"
#include "platform/Archive.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

QByteArray Store(CWilCowData& data)
{
    CArchive out;
    data.Serialize(out);
    return out.Buffer();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CWilCowData wc;
    {
        CArchiveVersionGuard guard;
        CArchive in(fuzz::Bytes(data, size));
        try {
            wc.Serialize(in);
        } catch (const CArchiveException&) {
            return 0;
        }
    }
    const QByteArray stored = Store(wc);
    CWilCowData again;
    {
        CArchiveVersionGuard guard;
        CArchive in(stored);
        try {
            again.Serialize(in);
        } catch (const CArchiveException& e) {
            fuzz::Fail("a block written from a read one does not read", e.UserMessage());
        }
        fuzz::Check(in.AtEnd(), "a written block reads back to its end");
    }
    fuzz::Check(Store(again) == stored, "a block read back is written the same");

    // A short run of a moderate model: the values a file may hold stay finite.
    if (wc.UnitCount() > 200 || !(wc.m_dStep >= 1e-3) || !(wc.m_dStep <= 10))
        return 0;
    for (const auto& stim : wc.m_stims)
        stim->trigger.kind = CEventTrigger::kSinglePulse; // no sample files or parser time
    wc.SetupTraces(true);
    wc.InitRun();
    wc.StartSweeps();
    for (int i = 0; i < 50; ++i)
        wc.Step(true);
    for (int i = 0; i < 500; ++i) {
        wc.Step(false);
        wc.AppendValues();
    }
    bool moderate = std::fabs(wc.m_dStimAmplitude) < 1e6;
    for (const auto& stim : wc.m_stims)
        moderate = moderate && std::fabs(stim->amplitude) < 1e6;
    for (int i = 0; i < wc.UnitCount() && moderate; ++i)
        for (double v : {wc.Unit(i).m_dTonic[0], wc.Unit(i).m_dTonic[1], wc.Unit(i).m_dThreshold[0],
                         wc.Unit(i).m_dThreshold[1], wc.Unit(i).m_dInit[0], wc.Unit(i).m_dInit[1]})
            moderate = moderate && std::fabs(v) < 1e6;
    if (!moderate)
        return 0;
    for (const auto& trace : wc.m_traces)
        for (const auto& sweep : trace->m_sweeps)
            for (float v : sweep)
                fuzz::Check(!std::isnan(v), "a recorded sample is not a number");
    return 0;
}
