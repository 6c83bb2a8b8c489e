// A neuron clipboard block (a u32 length, then the neuron archive) as another program
// may have left it: the paste reads the neuron or refuses the block with a message.
#include "FuzzSupport.h"

#include "membrane/BaseNeuron.h"
#include "modelbase/AppState.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GateLookupTables = 0;
    auto* mime = new QMimeData;
    mime->setData(ClipboardMimeType(CF_NEURON), fuzz::Bytes(data, size));
    QGuiApplication::clipboard()->setMimeData(mime); // the clipboard owns it
    CBaseNeuron neuron;
    PasteNeuronFromClipboard(nullptr, neuron);
    GateLookupTables = 0;
    return 0;
}
