// The anchors already taken on the layout while its connexions are laid out in list
// order: a connexion whose anchor is taken moves one lane further out. A hash of the
// points, cleared before every layout, so that laying out M connexions costs O(M).
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <unordered_set>

class ConnexionLanes {
public:
    void Clear() { m_taken.clear(); }
    void Reserve(size_t n) { m_taken.reserve(n); }
    bool IsTaken(CPoint p) const { return m_taken.count(Key(p)) != 0; }
    void Take(CPoint p) { m_taken.insert(Key(p)); }

private:
    static std::uint64_t Key(CPoint p) { return (std::uint64_t(std::uint32_t(p.x)) << 32) | std::uint32_t(p.y); }
    std::unordered_set<std::uint64_t> m_taken;
};
