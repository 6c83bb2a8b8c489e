// Feeds the grid's readers of outside text (a paste from the clipboard and a drop of
// text) with arbitrary bytes. The first five bytes choose the target cell (signed, so
// that targets outside the grid come too), the hidden rows and columns and the flags;
// the rest is the text. The grid must neither crash nor change its shape.
#include "FuzzSupport.h"

#include "grid/SheetCtrl.h"

#include <QMimeData>
#include <cstddef>
#include <cstdint>

namespace {

constexpr int kRows = 7;
constexpr int kCols = 5;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    const int row = int8_t(data[0]) % 10;
    const int col = int8_t(data[1]) % 8;
    const uint8_t hiddenRows = data[2];
    const uint8_t hiddenCols = data[3];
    const uint8_t flags = data[4];
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 5), qsizetype(size - 5));

    CSheetCtrl grid(kRows, kCols, 1, 1);
    grid.resize(300, 200);
    for (int r = 0; r < kRows; ++r)
        if (hiddenRows & (1u << r))
            grid.SetRowHeight(r, (flags & 0x10) ? -3 : 0);
    for (int c = 0; c < kCols; ++c)
        if (hiddenCols & (1u << c))
            grid.SetColumnWidth(c, 0);
    grid.SetEditable((flags & 0x01) == 0);
    if (flags & 0x02)
        grid.SetItemState(2, 2, grid.GetItemState(2, 2) | CELL_READONLY);

    QMimeData mime;
    mime.setText(text);
    grid.PasteTextToGrid(row, col, &mime, (flags & 0x04) != 0);

    // The same text dropped on the cell under a point chosen by the target bytes.
    grid.EnableDragAndDrop(TRUE);
    grid.SetDragRowMode(FALSE);
    const CPoint point(col * 37 + 5, row * 19 + 5);
    grid.OnDragEnter(&mime, (flags & 0x08) ? Qt::ControlModifier : Qt::NoModifier, point);
    if (grid.OnDragOver(&mime, Qt::NoModifier, point) != Qt::IgnoreAction)
        grid.OnDrop(&mime, Qt::MoveAction, point);

    // What was pasted must copy out again, and the shape must not have changed.
    grid.OnEditSelectAll();
    grid.CopyTextFromGrid();
    fuzz::Check(grid.GetRowCount() == kRows && grid.GetColumnCount() == kCols, "the grid keeps its shape");
    return 0;
}
