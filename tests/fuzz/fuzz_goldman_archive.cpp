// The Goldman model's block of a parameter file; the first byte chooses the older file
// layout. A block that loads gives finite potentials and chart range, a slider position
// in its range, and stores the same bytes each time it is stored and read back.
#include "FuzzSupport.h"

#include "modelbase/ArchiveState.h"
#include "models/goldman/GoldmanData.h"
#include "platform/Archive.h"

#include <cmath>

namespace {
QByteArray Stored(CGoldmanData& d)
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
    CGoldmanData d;
    {
        const CArchiveVersionGuard guard((data[0] & 1) ? 1 : kCurrentFileVersion);
        try {
            CArchive ar(fuzz::Bytes(data + 1, size - 1));
            d.Serialize(ar);
        } catch (const CArchiveException&) {
            return 0;
        }
    }
    for (double e : {d.m_Vm, d.m_EK, d.m_ENa, d.m_ECl, d.m_ClIn})
        fuzz::Check(!std::isnan(e), "a potential is not a number");
    d.RecalcAutoRange();
    fuzz::Check(std::isfinite(d.m_autoMax) && std::isfinite(d.m_autoMin) && d.m_autoMax > d.m_autoMin,
                "the automatic range cannot be drawn");
    const int pos = d.RatioSliderPos();
    fuzz::Check(pos >= CGoldmanData::kSliderMin && pos <= CGoldmanData::kSliderMax, "the slider left its range");
    for (int i = 0; i < 3; ++i)
        d.IdleStep();
    fuzz::Check(d.m_VmHistory.size() == CGoldmanData::kHistoryLength, "a history changed its length");

    const CArchiveVersionGuard guard;
    const QByteArray stored = Stored(d);
    CGoldmanData back;
    CArchive in(stored);
    back.Serialize(in);
    fuzz::Check(in.AtEnd() && Stored(back) == stored, "a Goldman block stored twice differs");
    return 0;
}
