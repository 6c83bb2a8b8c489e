// An object array with class tags, elements of any class the program registers (add-in
// lists, bitmaps, model data), in the current or the older layout. What reads is stored
// and must read back to the same bytes.
#include "FuzzSupport.h"

#include "modelbase/ArchiveState.h"
#include "platform/Archive.h"
#include "platform/ObArray.h"

namespace {
using Objects = std::vector<std::unique_ptr<CObject>>;

QByteArray Store(const Objects& items)
{
    CArchive out;
    WriteObArray(out, items);
    return out.Buffer();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the layout, as the file version does.
    const CArchiveVersionGuard version(data[0] & 1 ? 1 : kCurrentFileVersion);
    Objects items;
    try {
        CArchive in(fuzz::Bytes(data + 1, size - 1));
        ReadObArray(in, items);
    } catch (const CArchiveException&) {
        return 0;
    }
    const CArchiveVersionGuard current;
    const QByteArray stored = Store(items);
    Objects back;
    try {
        CArchive in(stored);
        ReadObArray(in, back);
    } catch (const CArchiveException&) {
        fuzz::Fail("a stored object array does not read back");
    }
    fuzz::Check(Store(back) == stored, "an object array stored twice differs");
    return 0;
}
