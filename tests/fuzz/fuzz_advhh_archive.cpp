// Feeds the advanced HH model's file block, and one synapse type's record, with
// arbitrary bytes. The first byte chooses which. Nothing may crash or hang; a block that
// reads is written and read back, and a short run of it prepares and steps with every
// trace recorded, with the fixed and with the adaptive step.
#include "FuzzSupport.h"

#include "modelbase/ArchiveState.h"
#include "models/advhh/AdvHHData.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

void ShortRun(CAdvHHData& data, int adaptive)
{
    data.m_bRecordAll = 1;
    data.m_bAdaptive = adaptive;
    data.m_dSettling = std::min(data.m_dSettling, 10 * data.m_dStep);
    data.m_dSweepDuration = std::min(data.m_dSweepDuration, 100 * data.m_dStep);
    if (!data.BeginSweep())
        return;
    for (int k = 0; k < 100 && !data.SweepComplete(); ++k)
        if (!data.StepAndRecord())
            return;
}

void FuzzSynapse(const QByteArray& bytes)
{
    CSynapse s;
    try {
        CArchive in(bytes);
        s.Serialize(in);
    } catch (const CArchiveException&) {
        return;
    }
    double ca = 0, na = 0;
    s.m_bActive = 1;
    s.PrepareRun(&ca, &na, 1.0, 100, 50, -70);
    for (int k = 1; k <= 200; ++k) {
        const double g = s.GetConductance(&ca, &na, k * 0.5, 100, 50, -70);
        fuzz::Check(g == g && s.m_dConductance == s.m_dConductance, "a synapse's conductance is a number");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes = fuzz::Bytes(data + 1, size - 1);
    if (data[0] % 2 == 1) {
        FuzzSynapse(bytes);
        return 0;
    }
    CAdvHHData model;
    try {
        CArchiveVersionGuard guard;
        CArchive in(bytes);
        model.Serialize(in);
    } catch (const CArchiveException&) {
        return 0;
    }
    fuzz::Check(model.m_nClampMode == 0 || model.m_nClampMode == 1, "clamp mode");
    fuzz::Check(model.m_dStep >= 0.0001, "integration step");

    CArchive out;
    model.Serialize(out);
    CAdvHHData again;
    try {
        CArchiveVersionGuard guard;
        CArchive in(out.Buffer());
        again.Serialize(in);
        fuzz::Check(in.AtEnd(), "the block written is read to its end");
    } catch (const CArchiveException&) {
        fuzz::Fail("a block written after a read does not read back");
    }
    ShortRun(model, 0);
    ShortRun(again, 1);
    return 0;
}
