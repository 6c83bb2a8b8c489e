// Basic value types of the program: Windows-style integer names, colours and the
// point/size/rectangle triple with right and bottom exclusive.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <cstdint>
#include <utility>

class QColor;

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using BOOL = int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// 0x00BBGGRR, red in the low byte.
using COLORREF = std::uint32_t;

// Each channel is cut to its low byte, not clamped: 256 becomes 0. RGB(255, 128, 0) gives
// 0x000080FF, and the top byte stays 0.
constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF(BYTE(r)) | (COLORREF(BYTE(g)) << 8) | (COLORREF(BYTE(b)) << 16);
}
constexpr BYTE GetRValue(COLORREF c)
{
    return BYTE(c);
}
constexpr BYTE GetGValue(COLORREF c)
{
    // The shift brings green to the low byte and the cast drops blue above it: 0x000080FF >> 8 is
    // 0x80, so 128.
    return BYTE(c >> 8);
}
constexpr BYTE GetBValue(COLORREF c)
{
    return BYTE(c >> 16);
}

struct CSize {
    int cx = 0;
    int cy = 0;
    constexpr CSize() = default;
    constexpr CSize(int x, int y) : cx(x), cy(y) {}
    constexpr bool operator==(const CSize&) const = default;
    QSize ToQSize() const { return QSize(cx, cy); }
    static CSize From(const QSize& s) { return CSize(s.width(), s.height()); }
};

struct CPoint {
    int x = 0;
    int y = 0;
    constexpr CPoint() = default;
    constexpr CPoint(int px, int py) : x(px), y(py) {}
    constexpr bool operator==(const CPoint&) const = default;
    constexpr CPoint operator+(CSize s) const { return CPoint(x + s.cx, y + s.cy); }
    constexpr CPoint operator-(CSize s) const { return CPoint(x - s.cx, y - s.cy); }
    // The distance between two points is a size and may be negative: (4, 3) - (10, 8) gives (-6,
    // -5).
    constexpr CSize operator-(CPoint p) const { return CSize(x - p.x, y - p.y); }
    void Offset(int dx, int dy)
    {
        x += dx;
        y += dy;
    }
    QPoint ToQPoint() const { return QPoint(x, y); }
    static CPoint From(const QPoint& p) { return CPoint(p.x(), p.y()); }
};

// right and bottom lie just outside the rectangle, as the hit-tests of the views expect.
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    // The size is added in full, since right and bottom are exclusive: (10, 20) with size (5, 5)
    // ends at (15, 25).
    constexpr CRect(CPoint tl, CSize s) : left(tl.x), top(tl.y), right(tl.x + s.cx), bottom(tl.y + s.cy) {}
    constexpr bool operator==(const CRect&) const = default;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return CSize(Width(), Height()); }
    constexpr CPoint TopLeft() const { return CPoint(left, top); }
    constexpr CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division rounds toward zero, so edges 0 and 3 give 1, while -3 and 0 give -1.
    constexpr CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // Reversed edges count as empty too; call NormalizeRect first where a rectangle may have been
    // dragged out backwards.
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    // With left 0 and right 10, x = 9 is inside and x = 10 is not, so a point on the border of two
    // adjoining rectangles belongs to just one.
    constexpr bool PtInRect(CPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRectEmpty() { left = top = right = bottom = 0; }
    void OffsetRect(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Moves both sides, so the width changes by twice dx: left 10 and right 20 inflated by 2
    // become 8 and 22. A negative amount beyond half the width leaves left greater than right.
    void InflateRect(int dx, int dy)
    {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void NormalizeRect();
    bool IntersectRect(const CRect& a, const CRect& b);
    void UnionRect(const CRect& a, const CRect& b);

    // Qt's QRect keeps right() and bottom() inside; convert explicitly.
    QRect ToQRect() const { return QRect(left, top, Width(), Height()); }
    // Adds the width to left because QRect::right() is one less: a QRect at 0 with width 10 has
    // right() 9, but needs right = 10 here.
    static CRect From(const QRect& r) { return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }
};

inline void CRect::NormalizeRect()
{
    // The axes are handled separately, so a rectangle reversed in one direction keeps its other
    // edges.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

inline bool CRect::IntersectRect(const CRect& a, const CRect& b)
{
    // Worked out in a local first, so a or b may be this very rectangle.
    CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom));
    // Rectangles that merely touch do not intersect: 0..10 and 10..20 give left 10 and right 10.
    // The result is then all zeros, not the leftover edges.
    if (r.IsRectEmpty()) {
        SetRectEmpty();
        return false;
    }
    *this = r;
    return true;
}

inline void CRect::UnionRect(const CRect& a, const CRect& b)
{
    // Without the tests for empty input, a zero rectangle would drag the result to the origin:
    // joined with (50, 50, 60, 60) it would give (0, 0, 60, 60). If both are empty, b is copied as
    // it is.
    if (a.IsRectEmpty()) {
        *this = b;
        return;
    }
    if (b.IsRectEmpty()) {
        *this = a;
        return;
    }
    *this = CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom));
}

// The smallest rectangle holding both; an empty one adds nothing.
inline CRect Union(const CRect& a, const CRect& b)
{
    CRect r;
    r.UnionRect(a, b);
    return r;
}

QColor ToQColor(COLORREF c);
COLORREF FromQColor(const QColor& c);
