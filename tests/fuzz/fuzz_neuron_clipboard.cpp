// Feeds the neuron paste with an arbitrary clipboard block (a u32 length, then the
// neuron archive): the length must be checked against the block, and a bad block must
// fail the paste with a message.
#include "FuzzSupport.h"

#include "app/base/AppState.h"
#include "membrane/BaseNeuron.h"
#include "platform/ScriptedUi.h"

#include <QClipboard>
#include <QMimeData>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QApplication& app = FuzzApplication("fuzz_neuron_clipboard");
    ScriptedUi ui;
    GateLookupTables = 0;
    auto* mime = new QMimeData;
    mime->setData(ClipboardMimeType(CF_NEURON), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    app.clipboard()->setMimeData(mime);
    CBaseNeuron neuron;
    PasteNeuronFromClipboard(nullptr, neuron);
    return 0;
}
