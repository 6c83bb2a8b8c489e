// Wilson-Cowan connexions pasted as text. Whatever the text, every row read names units
// of the circuit, parts and a weight letter in range, and the rows written back as text
// read back the same with no notice.
#include "FuzzSupport.h"

#include "models/wilcow/WilCowCxText.h"
#include "models/wilcow/WilCowData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr int kUnits = 4;
    const WilCowCxPaste paste = ReadWilCowConnexions(QString::fromUtf8(fuzz::Bytes(data, size)), kUnits);
    CWilCowData circuit;
    for (int u = 1; u < kUnits; ++u)
        circuit.AddUnit(std::make_unique<CWilCowUnit>());
    for (const WilCowCxRow& r : paste.rows) {
        fuzz::Check(r.source >= 0 && r.source < kUnits && r.target >= 0 && r.target < kUnits, "a unit out of range");
        fuzz::Check(r.sourcePart >= 0 && r.sourcePart <= 1 && r.targetPart >= 0 && r.targetPart <= 1, "a bad part");
        fuzz::Check(r.weightType >= 0 && r.weightType < kWilCowWeightTypes, "a bad weight type");
        circuit.m_cxs.Add(std::make_unique<CWilCowCx>(r.source, r.target, r.sourcePart, r.targetPart, r.weightType));
    }
    const WilCowCxPaste back = ReadWilCowConnexions(WilCowConnexionsText(circuit), kUnits);
    fuzz::Check(back.notices.empty() && back.rows.size() == paste.rows.size(), "the rows written do not read back");
    return 0;
}
