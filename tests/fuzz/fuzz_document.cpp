// A parameter file as File Open reads it. What loads is saved, and the saved bytes load again
// to the same state: the document as it stores itself and the program-wide values a file sets.
#include "FuzzSupport.h"

#include "app/AxonettaDoc.h"
#include "app/ProgramState.h"
#include "membrane/MembraneSettings.h"
#include "modelbase/AppState.h"
#include "platform/Archive.h"

namespace {
struct State {
    QByteArray stored;
    std::int32_t model;
    std::int32_t objects;
    MembraneSettings membrane;
    bool operator==(const State&) const = default;
};

State StateOf(CAxonettaDoc& doc)
{
    return {doc.StoreToBytes(), ModelIndex, ActiveObjectCount, MembraneSettings::Current()};
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Each input starts as the program does, whatever the one before loaded.
    static const ProgramState start = ProgramState::Current();
    start.Restore();
    CAxonettaDoc doc;
    try {
        doc.LoadFromBytes(fuzz::Bytes(data, size), QString());
    } catch (const CArchiveException&) {
        return 0;
    }
    const State loaded = StateOf(doc);
    CAxonettaDoc again;
    try {
        again.LoadFromBytes(loaded.stored, QString());
    } catch (const CArchiveException& e) {
        fuzz::Fail("a saved document does not load", e.UserMessage());
    }
    fuzz::Check(StateOf(again) == loaded, "a saved document loads to another state");
    return 0;
}
