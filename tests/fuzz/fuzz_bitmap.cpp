// A bitmap record of a parameter file: read, decoded for drawing, stored and read back.
#include "FuzzSupport.h"

#include "controls/Dib.h"
#include "platform/Archive.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CDib dib;
    try {
        CArchive in(fuzz::Bytes(data, size));
        dib.Serialize(in);
    } catch (const CArchiveException&) {
        return 0;
    }
    (void)dib.ToImage();
    CArchive out;
    dib.Serialize(out);
    CDib back;
    CArchive in(out.Buffer());
    back.Serialize(in);
    fuzz::Check(back.Bytes() == dib.Bytes(), "a stored bitmap reads back different");
    return 0;
}
