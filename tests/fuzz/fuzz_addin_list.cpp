// Feeds the add-in list's reader (the four lists of every parameter file: annotations,
// datum lines and cursors, trace labels, pictures) with arbitrary bytes. The first byte
// chooses the older layout (odd) or the current one. A list that reads is drawn, hit,
// dragged and stored again. Nothing may crash, hang or leave a half-read list.
#include "FuzzSupport.h"

#include "modelbase/AddIn.h"
#include "modelbase/ArchiveState.h"
#include "platform/Archive.h"
#include "platform/Gdi.h"
#include "scope/DatumLine.h"
#include "views/ViewItem.h"

#include <QImage>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    CScopeDisplay display;
    display.ScopeFrame = CRect(20, 10, 420, 310);
    CArchiveVersionGuard guard((data[0] & 1) ? 1 : kCurrentFileVersion);
    CAddInList list;
    CArchive in(fuzz::Bytes(data + 1, size - 1));
    try {
        list.Serialize(in);
    } catch (const CArchiveException&) {
        if (list.GetSize() != 0)
            fuzz::Fail("a failed read left items in the list");
        return 0;
    }
    LendDisplay(list, &display);
    QImage image(440, 320, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        CDC dc(image);
        DrawItems(dc, list);
    }
    ItemAt(list, CPoint(100, 100), CPoint());
    if (auto drag = BeginItemDrag(list, CPoint(100, 100), CRect(0, 0, 440, 320), CPoint()))
        drag->Drop(CPoint(150, 120));
    list.AlignSelectedTops();
    CArchive out;
    list.Serialize(out);
    return 0;
}
