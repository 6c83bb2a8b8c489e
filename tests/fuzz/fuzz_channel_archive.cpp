// A channel archive as a .kvtm-chn file or a channel clipboard block may hold it, with its
// gates: a channel that loads stores again and reads back to the same bytes.
#include "FuzzSupport.h"

#include "membrane/BaseNeuron.h"
#include "platform/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GateLookupTables = 0;
    std::unique_ptr<CVoltDepChan> channel;
    try {
        channel = ReadChannelArchive(fuzz::Bytes(data, size));
    } catch (const CArchiveException&) {
        return 0;
    }
    CArchive out;
    channel->Serialize(out);
    std::unique_ptr<CVoltDepChan> again;
    try {
        again = ReadChannelArchive(out.Buffer());
    } catch (const CArchiveException&) {
        fuzz::Fail("a stored channel does not read back");
    }
    CArchive twice;
    again->Serialize(twice);
    fuzz::Check(twice.Buffer() == out.Buffer(), "a channel read back stores other bytes");
    GateLookupTables = 0;
    return 0;
}
