// Feeds the add-in list's reader (the four lists of every parameter file: annotations,
// datum lines and cursors, trace labels, pictures) with arbitrary bytes. The first byte
// chooses the older layout (odd) or the current one. A list that reads is drawn, hit,
// dragged and stored again. Nothing may crash, hang or leave a half-read list.
#include "FuzzApplication.h"
#include "app/base/AddIn.h"
#include "app/base/ArchiveState.h"
#include "platform/Archive.h"
#include "platform/Gdi.h"
#include "scope/ScopeDisplay.h"

#include <QImage>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApplication("fuzz_addin_list");
    if (size < 1)
        return 0;
    ScopeFrame = CRect(20, 10, 420, 310);
    CArchiveVersionGuard guard((data[0] & 1) ? 1 : kCurrentFileVersion);
    CAddInList list;
    CArchive in(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    try {
        list.Serialize(in);
    } catch (const CArchiveException&) {
        if (list.GetSize() != 0)
            __builtin_trap(); // a failed read leaves the list empty
        return 0;
    }
    QImage image(440, 320, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        CDC dc(image);
        list.DrawAll(dc);
    }
    int index = -1;
    list.HitTest(index, 100, 100, 0, 0);
    if (auto drag = list.BeginDragSelection(100, 100, CRect(0, 0, 440, 320), 0, 0))
        drag->Drop(CPoint(150, 120));
    list.AlignSelectedTops();
    CArchive out;
    list.Serialize(out);
    return 0;
}

// How it is built (clang only), once the fuzz targets have their CMake home:
//   if(AXONETTA_FUZZ)
//     add_executable(fuzz_addin_list tests/fuzz/fuzz_addin_list.cpp)
//     target_compile_options(fuzz_addin_list PRIVATE -fsanitize=fuzzer,address,undefined)
//     target_link_options(fuzz_addin_list PRIVATE -fsanitize=fuzzer,address,undefined)
//     axonetta_link(fuzz_addin_list axonetta_scope)
//   endif()
// and run as: LSAN_OPTIONS=suppressions=tests/lsan.supp fuzz_addin_list -max_len=8192 corpus/
