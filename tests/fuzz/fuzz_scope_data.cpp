// Feeds the scope data's reader (the scrolling form, which holds the scope part, its
// axis records and cursor lists) and then a recorded trace's reader with arbitrary
// bytes. The first byte chooses the file's layout: 0 the current one, 1 the older one,
// 2 an older network file (no axis count). Nothing may crash or hang; a read that
// succeeds leaves counts a run can start from or refuse.
#include "FuzzSupport.h"

#include "modelbase/AppState.h"
#include "modelbase/ArchiveState.h"
#include "platform/Archive.h"
#include "scope/DatTrace.h"
#include "scope/ScopeDisplay.h"
#include "scope/ScrollingScopeData.h"

#include <QImage>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int layout = data[0] % 3;
    CArchiveVersionGuard guard(layout == 1 ? 1 : layout == 2 ? 6 : kCurrentFileVersion);
    ModelIndex = layout == 2 ? 3 : 0;
    CArchive in(fuzz::Bytes(data + 1, size - 1));
    CScrollingScopeData scope;
    scope.m_nAxisCount = 25;
    try {
        scope.Serialize(in);
        scope.ResetRun();
        scope.AllocateTraces(2);
        scope.CheckMemoryEstimate();
        CDatTrace trace;
        trace.Serialize(in);
        trace.m_pAxis = &scope.m_axes[0];
        QImage image(300, 200, QImage::Format_RGB32);
        CDC dc(image);
        CScopeDisplay display;
        display.ScopeFrame = CRect(0, 0, 300, 200);
        trace.Draw(dc, display, 0, 1 << 20, 0);
    } catch (const CArchiveException&) {
    }
    ModelIndex = 0;
    return 0;
}
