// Small value types of the grid: cell ids and ranges, the records sent to the grid's
// parent, and the numbers (notification codes, text formats, scroll codes) they carry.
#pragma once

#include "platform/Gdi.h"
#include "platform/Types.h"

#include <QString>

class QWidget;

// Window messages the grid sends or answers.
// A row height or column width as drawn: 0 or less hides the row or column.
constexpr int ShownExtent(int size)
{
    return size > 0 ? size : 0;
}

constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT BN_CLICKED = 0;
// A left press in the grid: wParam points at the pressed CCellID, lParam 0.
constexpr UINT WM_GRID_LBUTTONDOWN = 0x0400 + 34;

// Notification codes (list-view numbers), carried in GridNMHDR::code.
constexpr int NM_CLICK = -2;
constexpr int NM_DBLCLK = -3;
constexpr int NM_RCLICK = -5;
constexpr int LVN_ITEMCHANGING = -100;
constexpr int LVN_ITEMCHANGED = -101;
constexpr int LVN_BEGINDRAG = -109;
constexpr int LVN_ODCACHEHINT = -113;
constexpr int LVN_BEGINLABELEDITW = -175;
constexpr int LVN_ENDLABELEDITW = -176;
constexpr int LVN_GETDISPINFOW = -177;

// Text format flags of a cell (DT_ flags) and cell fonts (LOGFONT): platform/Gdi.h.

// "Take the default cell's colour".
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// Scroll requests of OnHScroll and OnVScroll.
enum : UINT {
    SB_LINEUP = 0,
    SB_LINELEFT = 0,
    SB_LINEDOWN = 1,
    SB_LINERIGHT = 1,
    SB_PAGEUP = 2,
    SB_PAGELEFT = 2,
    SB_PAGEDOWN = 3,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_LEFT = 6,
    SB_BOTTOM = 7,
    SB_RIGHT = 7,
    SB_ENDSCROLL = 8,
};

// The first character of an edit started by a click or by F2 rather than by a key.
constexpr UINT EDIT_START_CLICK = 0x01;

// Bits of a cell's state.
enum : DWORD {
    CELL_FOCUSED = 0x01,
    CELL_SELECTED = 0x02,
    CELL_DROPHILITED = 0x04,
    CELL_READONLY = 0x08,
    CELL_FIXED = 0x10,
    CELL_FIXEDROW = 0x20,
    CELL_FIXEDCOL = 0x40,
    CELL_MODIFIED = 0x80,
};

// A cell's row and column; (-1, -1) is no cell.
struct CCellID {
    int row = -1;
    int col = -1;
    constexpr CCellID() = default;
    constexpr CCellID(int r, int c) : row(r), col(c) {}
    constexpr bool operator==(const CCellID&) const = default;
    // Whether both parts are non-negative; the grid checks them against its counts.
    constexpr bool IsValid() const { return row >= 0 && col >= 0; }
};

// An inclusive range of cells; all -1 is no range.
struct CCellBlock {
    int minRow = -1;
    int minCol = -1;
    int maxRow = -1;
    int maxCol = -1;
    constexpr CCellBlock() = default;
    constexpr CCellBlock(int r0, int c0, int r1, int c1) : minRow(r0), minCol(c0), maxRow(r1), maxCol(c1) {}
    constexpr bool operator==(const CCellBlock&) const = default;
    constexpr bool IsValid() const { return minRow >= 0 && minCol >= 0 && minRow <= maxRow && minCol <= maxCol; }
    constexpr bool InRange(int row, int col) const
    {
        return IsValid() && row >= minRow && row <= maxRow && col >= minCol && col <= maxCol;
    }
    constexpr bool InRange(const CCellID& id) const { return InRange(id.row, id.col); }
    constexpr CCellID GetTopLeft() const { return CCellID(minRow, minCol); }
};

// Header of every record sent to the parent.
struct GridNMHDR {
    QWidget* hwndFrom = nullptr;
    UINT idFrom = 0;
    int code = 0;
};

struct GridNotify {
    GridNMHDR hdr;
    int row = -1;
    int col = -1;
};

// One cell's attributes, as a supplier in virtual mode fills them and as the in-place
// editor reports the end of an edit.
struct GridItem {
    int row = -1;
    int col = -1;
    UINT mask = 0;
    DWORD state = 0;
    UINT format = 0;
    int image = -1;
    COLORREF backClr = CLR_DEFAULT;
    COLORREF textClr = CLR_DEFAULT;
    LPARAM lParam = 0;
    LOGFONT font;
    UINT margin = 0;
    QString text;
};

struct GridDispInfo {
    GridNMHDR hdr;
    GridItem item;
};

struct GridCacheHint {
    GridNMHDR hdr;
    CCellBlock range;
};
