// A synapse-type table pasted as text. Whatever the text, the paste names a kind or
// refuses, and every table it leaves copies as text and pastes back unchanged.
#include "FuzzSupport.h"

#include "models/network/core/SynapseTables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SynapseTypeTables t;
    const int kind = t.PasteSynapseTypesFromText(QString::fromUtf8(fuzz::Bytes(data, size)));
    fuzz::Check(kind >= -1 && kind <= 3, "the paste named no kind");
    for (int k = 0; k < 4; ++k) {
        const QString text = t.CopySynapseTypesAsText(k);
        SynapseTypeTables back;
        back.PasteSynapseTypesFromText(text);
        fuzz::Check(back.CopySynapseTypesAsText(k) == text, "a table copied and pasted back differs");
    }
    return 0;
}
