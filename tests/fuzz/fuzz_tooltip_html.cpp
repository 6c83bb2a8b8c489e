// Tooltip texts, which descriptions in parameter files reach: any text measures within
// bounds and draws, and records no more links than it has pieces.
#include "FuzzSupport.h"

#include "platform/Gdi.h"
#include "tooltip/HtmlDrawer.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    CHtmlDrawer drawer;
    QImage image(64, 48, QImage::Format_RGB32);
    CSize measured;
    {
        CDC dc(image);
        drawer.MeasureHtml(dc, text, measured);
    }
    fuzz::Check(measured.cx >= 0 && measured.cy >= 0 && measured.cx <= (1 << 25) && measured.cy <= (1 << 25),
                "the measured size is out of bounds");
    CDC dc(image);
    drawer.DrawHtml(dc, CRect(0, 0, 64, 48));
    fuzz::Check(drawer.GetHotAreas().size() <= std::size_t(CHtmlDrawer::kMaxTextLength) * 4,
                "more links than pieces of text");
    return 0;
}
