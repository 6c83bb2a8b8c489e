// Notes as RTF: any block reads, and notes saved, loaded and saved again keep their bytes.
#include "FuzzSupport.h"

#include "app/RtfReader.h"
#include "app/RtfWriter.h"

#include <QTextDocument>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QTextDocument first;
    CRtfReader(&first).Read(fuzz::Bytes(data, size));
    const QByteArray saved = CRtfWriter().Write(first);
    QTextDocument second;
    fuzz::Check(CRtfReader(&second).Read(saved), "saved notes are not well-formed");
    fuzz::Check(CRtfWriter().Write(second) == saved, "notes saved again differ");
    return 0;
}
