// The connexion symbols already placed on the layout while its connexions are laid out in
// list order: a connexion whose symbol would cover one of them moves one lane further out.
// The placed anchors are kept in a hash of symbol-sized cells, cleared before every layout.
// An element (neuron or group) round which no lane was free within kMaxLanes is crowded:
// its later connexions end on its outline without looking, so that laying out M
// connexions costs O(M) however densely they end (a million among ten thousand neurons
// would otherwise walk hundreds of lanes each).
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

class ConnexionLanes {
public:
    // A symbol is drawn in a square of this side round its anchor; two anchors nearer than
    // this cover each other.
    static constexpr int kSymbolSide = 18;
    // A connexion's end moves no further out than this many lanes.
    static constexpr int kMaxLanes = 24;

    void Clear()
    {
        m_taken.clear();
        m_crowded.clear();
    }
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
    bool IsCrowded(const void* element) const { return m_crowded.contains(element); }
    void MarkCrowded(const void* element) { m_crowded.insert(element); }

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
    std::unordered_set<const void*> m_crowded;
};
