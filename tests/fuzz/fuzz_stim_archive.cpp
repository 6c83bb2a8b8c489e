// A stimulus record with its event trigger, as a network or Wilson-Cowan parameter file
// holds it; the first byte chooses the older file layout. A stimulus that loads gives
// its values for a while of simulated time.
#include "FuzzSupport.h"

#include "membrane/Stim.h"
#include "modelbase/ArchiveState.h"
#include "platform/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const CArchiveVersionGuard guard((data[0] & 1) ? 1 : kCurrentFileVersion);
    CStim stim;
    try {
        CArchive ar(fuzz::Bytes(data + 1, size - 1));
        stim.Serialize(ar);
    } catch (const CArchiveException&) {
        return 0;
    }
    fuzz::Check(stim.trigger.kind >= 0 && stim.trigger.kind < CEventTrigger::kKindCount, "an unknown kind loaded");
    stim.trigger.nextTime = stim.trigger.start;
    stim.pulseDuration = stim.duration - 1e-7;
    stim.pulseActive = 0;
    for (int k = 0; k < 200; ++k)
        (void)stim.GetValue(k * 0.5);
    return 0;
}
