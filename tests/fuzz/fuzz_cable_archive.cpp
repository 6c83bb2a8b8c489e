// Feeds the passive cable model's file block with arbitrary bytes. The first byte
// chooses the layout: even the current one, odd the older one. Nothing may crash or hang;
// a block that reads is written back and read again to the same bytes, and a short run
// from it records no sample that is not a number.
#include "FuzzSupport.h"

#include "modelbase/ArchiveState.h"
#include "models/cable/CableData.h"
#include "platform/Archive.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

QByteArray Store(CCableData& data)
{
    CArchive out;
    data.Serialize(out);
    return out.Buffer();
}

bool Moderate(const CCableData& data)
{
    return std::fabs(data.m_stimAmp[0]) <= 1e100 && std::fabs(data.m_stimAmp[1]) <= 1e100 &&
           !(data.m_inputResistance > 1e100);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const bool older = data[0] % 2 != 0;
    CCableData cable;
    {
        CArchiveVersionGuard guard(older ? 1 : kCurrentFileVersion);
        CArchive in(fuzz::Bytes(data + 1, size - 1));
        try {
            cable.Serialize(in);
        } catch (const CArchiveException&) {
            return 0;
        }
    }
    const QByteArray stored = Store(cable);
    CCableData again;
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

    // A short run, unless it would hold more than a few megabytes.
    if (cable.EstimateRunBytes() > (64u << 20) || !cable.PrepareRun())
        return 0;
    for (int i = 0; i < 2000 && cable.Step(); ++i)
        ;
    if (Moderate(cable)) {
        for (float v : cable.m_profile)
            fuzz::Check(!std::isnan(v), "a profile value is not a number");
        for (int i = 0; i < CCableData::kTraces; ++i)
            for (const auto& sweep : cable.Trace(i)->m_sweeps)
                for (float v : sweep)
                    fuzz::Check(!std::isnan(v), "a recorded sample is not a number");
    }
    cable.StoreSweep();
    return 0;
}
