// The connexion symbols already placed on the layout while its connexions are laid out in
// list order: a connexion whose symbol would cover one of them moves one lane further out.
// The placed anchors are kept in a hash of symbol-sized cells, cleared before every layout.
// An element (neuron or group) round which no lane was free within kMaxLanes is crowded:
// its later connexions end on its outline without looking, so that laying out M
// connexions costs O(M) however densely they end (a million among ten thousand neurons
// would otherwise walk hundreds of lanes each).
//
// A layout kept up to date by parts lays out a connexion again as the one at its index in
// the list (LayOutAs): only what connexions up to that index took counts, and what it
// takes is its own, so that its result is the one a layout of the whole list would give.
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <unordered_map>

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
        m_index = 0;
    }
    void Reserve(size_t n) { m_taken.reserve(n); }
    // The connexion laid out next is the one at this index of the list.
    void LayOutAs(std::int32_t index) { m_index = index; }

    bool IsTaken(CPoint p) const
    {
        const CPoint cell = Cell(p);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const auto [first, last] = m_taken.equal_range(Key(CPoint(cell.x + dx, cell.y + dy)));
                for (auto it = first; it != last; ++it)
                    if (it->second.index <= m_index && Covers(it->second.at, p))
                        return true;
            }
        return false;
    }
    // lane: the lane of the element the anchor lies on.
    void Take(CPoint p, int lane)
    {
        m_taken.emplace(Key(Cell(p)), Anchor{p, m_index});
        m_nLastLane = lane;
    }
    // Gives back the anchor the connexion at `index` took at p.
    void Free(CPoint p, std::int32_t index)
    {
        const auto [first, last] = m_taken.equal_range(Key(Cell(p)));
        for (auto it = first; it != last; ++it)
            if (it->second.index == index && it->second.at == p) {
                m_taken.erase(it);
                return;
            }
    }
    std::size_t TakenCount() const { return m_taken.size(); }
    // Calls f(index) for every connexion after `after` whose anchor p would cover.
    template <typename F> void ForEachCoveredAfter(CPoint p, std::int32_t after, F f) const
    {
        ForEachNear(p, [&f, after](const Anchor& a) {
            if (a.index > after)
                f(a.index);
        });
    }

    bool IsCrowded(const void* element) const
    {
        const auto it = m_crowded.find(element);
        return it != m_crowded.end() && it->second <= m_index;
    }
    void MarkCrowded(const void* element)
    {
        m_crowded[element] = m_index;
        m_nLastLane = kMaxLanes;
    }
    // The connexion that found the element crowded first, -1 for none.
    std::int32_t CrowdedBy(const void* element) const
    {
        const auto it = m_crowded.find(element);
        return it == m_crowded.end() ? -1 : it->second;
    }
    void Uncrowd(const void* element) { m_crowded.erase(element); }
    // The lane taken by the last Take, or kMaxLanes after MarkCrowded.
    int LastLane() const { return m_nLastLane; }

private:
    struct Anchor {
        CPoint at;
        std::int32_t index;
    };
    static bool Covers(CPoint a, CPoint b)
    {
        const std::int64_t dx = a.x - b.x, dy = a.y - b.y;
        return dx * dx + dy * dy < std::int64_t(kSymbolSide) * kSymbolSide;
    }
    template <typename F> void ForEachNear(CPoint p, F f) const
    {
        const CPoint cell = Cell(p);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const auto [first, last] = m_taken.equal_range(Key(CPoint(cell.x + dx, cell.y + dy)));
                for (auto it = first; it != last; ++it)
                    if (Covers(it->second.at, p))
                        f(it->second);
            }
    }
    static int Floor(int v) { return v >= 0 ? v / kSymbolSide : -((-v + kSymbolSide - 1) / kSymbolSide); }
    static CPoint Cell(CPoint p) { return CPoint(Floor(p.x), Floor(p.y)); }
    static std::uint64_t Key(CPoint p) { return (std::uint64_t(std::uint32_t(p.x)) << 32) | std::uint32_t(p.y); }
    std::unordered_multimap<std::uint64_t, Anchor> m_taken;
    std::unordered_map<const void*, std::int32_t> m_crowded; // each by the connexion that found it so
    std::int32_t m_index = 0;
    int m_nLastLane = 0;
};
