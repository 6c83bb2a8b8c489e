// Feeds the stimulus reader (and the event trigger inside it) with arbitrary bytes; the
// first byte chooses the older file layout. A stimulus that loads must give finite-or-
// not values without crashing for a while of simulated time.
#include "FuzzSupport.h"

#include "app/base/ArchiveState.h"
#include "membrane/Stim.h"
#include "platform/Archive.h"
#include "platform/ScriptedUi.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApplication("fuzz_stim_archive");
    if (size < 1)
        return 0;
    ScriptedUi ui;
    const CArchiveVersionGuard guard((data[0] & 1) ? 1 : kCurrentFileVersion);
    CStim stim;
    try {
        CArchive ar(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
        stim.Serialize(ar);
    } catch (const CArchiveException&) {
        return 0;
    }
    stim.trigger.nextTime = stim.trigger.start;
    stim.pulseDuration = stim.duration - 1e-7;
    stim.pulseActive = 0;
    for (int k = 0; k < 200; ++k)
        (void)stim.GetValue(k * 0.5);
    return 0;
}
