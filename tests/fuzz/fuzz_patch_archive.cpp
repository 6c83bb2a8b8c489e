// The patch model's block of a parameter file; the first byte chooses the older file
// layout. A block that loads holds values its edits take and dwell lists no longer than
// a run can make, runs a few steps to an end, and stores the same bytes each time it is
// stored and read back.
#include "FuzzSupport.h"

#include "modelbase/ArchiveState.h"
#include "models/patch/PatchData.h"
#include "models/patch/PatchRun.h"
#include "platform/Archive.h"

#include <cmath>

namespace {
QByteArray Stored(CPatchData& d)
{
    CArchive out;
    d.Serialize(out);
    return out.Buffer();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    CPatchData d;
    {
        const CArchiveVersionGuard guard((data[0] & 1) ? 1 : kCurrentFileVersion);
        try {
            CArchive ar(fuzz::Bytes(data + 1, size - 1));
            d.Serialize(ar);
        } catch (const CArchiveException&) {
            return 0;
        }
    }
    fuzz::Check(d.m_nModelType >= 0 && d.m_nModelType <= 3, "a model type out of range");
    fuzz::Check(d.m_nOpenLimit >= PatchParams::kMinLimit && d.m_nOpenLimit <= PatchParams::kMaxLimit,
                "a limit out of range");
    fuzz::Check(d.m_dSampleInterval > 0.0 && d.m_openDwells.size() <= size_t(PatchParams::kMaxLimit) + 1,
                "an interval or a list no run can have");
    const PatchScheme scheme = d.BuildScheme();
    for (int s = 0; s < scheme.states; ++s)
        fuzz::Check(std::isfinite(scheme.total[s]) && scheme.total[s] >= 0.0, "an exit rate is not a rate");
    const CArchiveVersionGuard guard;
    const QByteArray stored = Stored(d);
    CPatchData back;
    CArchive in(stored);
    back.Serialize(in);
    fuzz::Check(in.AtEnd() && Stored(back) == stored, "a patch block stored twice differs");

    // A few steps of a run, fast and animated, never record a negative or NaN dwell.
    for (int fast : {1, 0}) {
        d.m_bFastMode = fast;
        CPatchRun run;
        run.Start(d);
        for (int i = 0; i < 200 && run.Step(nullptr); ++i) {
        }
        for (double v : d.m_openDwells)
            fuzz::Check(v >= 0.0, "a recorded dwell is negative or not a number");
    }

    return 0;
}
