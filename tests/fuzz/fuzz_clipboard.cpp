// A private clipboard block as another program may have left it: pasting takes the
// counted bytes or nothing.
#include "FuzzSupport.h"

#include "controls/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString format = QStringLiteral("AxonettaNeuronClipboard");
    const QByteArray block = fuzz::Bytes(data, size);
    auto* mime = new QMimeData;
    mime->setData(format, block);
    QGuiApplication::clipboard()->setMimeData(mime); // the clipboard owns it
    QByteArray pasted;
    if (PasteMemFileFromClipboard(nullptr, pasted, format))
        fuzz::Check(block.size() >= 4 && block.mid(4).startsWith(pasted), "pasted bytes are not the block's");
    else
        fuzz::Check(pasted.isEmpty(), "a refused block left bytes behind");
    return 0;
}
