// The connexion symbols already placed on the layout while its connexions are laid out in
// list order: a connexion whose symbol would cover one of them moves one lane further out.
// The placed anchors are kept in a hash of symbol-sized cells, cleared before every layout,
// so that laying out M connexions costs O(M).
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <unordered_map>

class ConnexionLanes {
public:
    // A symbol is drawn in a square of this side round its anchor; two anchors nearer than
    // this cover each other.
    static constexpr int kSymbolSide = 18;

    void Clear() { m_taken.clear(); }
    void Reserve(size_t n) { m_taken.reserve(n); }
    bool IsTaken(CPoint p) const
    {
        const CPoint cell = Cell(p);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const auto [first, last] = m_taken.equal_range(Key(CPoint(cell.x + dx, cell.y + dy)));
                for (auto it = first; it != last; ++it)
                    if (Covers(it->second, p))
                        return true;
            }
        return false;
    }
    void Take(CPoint p) { m_taken.emplace(Key(Cell(p)), p); }

private:
    static bool Covers(CPoint a, CPoint b)
    {
        const std::int64_t dx = a.x - b.x, dy = a.y - b.y;
        return dx * dx + dy * dy < std::int64_t(kSymbolSide) * kSymbolSide;
    }
    static int Floor(int v) { return v >= 0 ? v / kSymbolSide : -((-v + kSymbolSide - 1) / kSymbolSide); }
    static CPoint Cell(CPoint p) { return CPoint(Floor(p.x), Floor(p.y)); }
    static std::uint64_t Key(CPoint p) { return (std::uint64_t(std::uint32_t(p.x)) << 32) | std::uint32_t(p.y); }
    std::unordered_multimap<std::uint64_t, CPoint> m_taken;
};
