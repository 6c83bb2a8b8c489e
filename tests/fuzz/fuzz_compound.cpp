// A parameter file in a compound file, as File Open unwraps it: any bytes with the
// signature are refused or give a stream no longer than the file.
#include "FuzzSupport.h"

#include "platform/Archive.h"
#include "platform/CompoundFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    if (!IsCompoundFile(bytes))
        return 0;
    try {
        const QByteArray contents = ReadCompoundStream(bytes, "Contents");
        fuzz::Check(contents.size() <= bytes.size(), "a stream longer than its file");
    } catch (const CArchiveException& e) {
        fuzz::Check(!e.UserMessage().isEmpty(), "a refusal without a message");
    }
    return 0;
}
