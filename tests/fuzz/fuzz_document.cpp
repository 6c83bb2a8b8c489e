// A parameter file as File Open reads it; what loads is saved again and must load again.
#include "FuzzSupport.h"

#include "app/AxonettaDoc.h"
#include "modelbase/AppState.h"
#include "platform/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ModelIndex = 0; // each input starts as the program does
    CAxonettaDoc doc;
    try {
        doc.LoadFromBytes(fuzz::Bytes(data, size), QString());
    } catch (const CArchiveException&) {
        return 0;
    }
    const QByteArray saved = doc.StoreToBytes();
    CAxonettaDoc again;
    try {
        again.LoadFromBytes(saved, QString());
    } catch (const CArchiveException&) {
        fuzz::Fail("a saved document does not load");
    }
    fuzz::Check(again.StoreToBytes() == saved, "a document saved twice differs");
    return 0;
}
