// Feeds the Hodgkin-Huxley model's file block with arbitrary bytes. The first byte
// chooses the layout: 0 the current one, 1 the older one of a first file version, 2
// the older one with per-trace puzzle flags. Nothing may crash or hang; a block that
// reads is written and read back, and a short run of it prepares and steps with every
// patch trace shown and the gate cartoon open.
#include "FuzzSupport.h"

#include "modelbase/ArchiveState.h"
#include "models/hh/HHData.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

void ShortRun(CHHData& data)
{
    for (int mode = 0; mode < 2; ++mode)
        for (int t = HH_NA_OPEN; t <= HH_K_PATCH_I; ++t)
            data.m_bTraceSelected[mode][t] = 1;
    data.m_dSweepDuration = std::min(data.m_dSweepDuration, 100 * data.m_dStep);
    if (!data.PrepareRun(1))
        return;
    for (int k = 0; k < 100 && data.m_nSampleIndex < data.m_nSamplesPerSweep; ++k) {
        data.Step(1);
        data.AppendValues();
        data.AdvanceSample();
    }
    data.FreePatchArrays();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int layout = data[0] % 3;
    const std::int32_t fileVersion = layout == 0 ? kCurrentFileVersion : layout == 1 ? 1 : 3;
    CHHData hh;
    try {
        CArchiveVersionGuard guard(fileVersion, layout == 2);
        CArchive in(fuzz::Bytes(data + 1, size - 1));
        hh.Serialize(in);
    } catch (const CArchiveException&) {
        return 0;
    }
    fuzz::Check(hh.m_nPatchChannels >= 1 && hh.m_nPatchChannels <= CHHData::ParamTable()[CHHData::kCountRow].maximum,
                "channel count");
    fuzz::Check(hh.m_nClampMode == 0 || hh.m_nClampMode == 1, "clamp mode");
    fuzz::Check(hh.m_dWindowEnd > hh.m_dWindowStart, "display window");

    CArchive out;
    hh.Serialize(out);
    CHHData again;
    try {
        CArchive in(out.Buffer());
        again.Serialize(in);
        fuzz::Check(in.AtEnd(), "the block written is read to its end");
    } catch (const CArchiveException&) {
        fuzz::Fail("a block written after a read does not read back");
    }
    ShortRun(hh);
    return 0;
}
