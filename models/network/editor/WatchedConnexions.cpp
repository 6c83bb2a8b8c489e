#include "models/network/editor/WatchedConnexions.h"

#include <algorithm>
#include <bit>

void CWatchedConnexions::Watch(std::vector<const CNetworkConnexion*> watched)
{
    m_watched = std::move(watched);
    const size_t tableSize = std::bit_ceil(std::max<size_t>(16, 2 * m_watched.size()));
    m_shift = unsigned(64 - std::countr_zero(tableSize));
    m_slots.assign(tableSize, Slot());
    for (size_t i = 0; i < m_watched.size(); ++i) {
        size_t s = SlotOf(m_watched[i]);
        while (m_slots[s].cx && m_slots[s].cx != m_watched[i])
            s = (s + 1) & (tableSize - 1);
        m_slots[s] = {m_watched[i], std::int32_t(i)};
    }
    // A bit per about eight watched connexions' worth of addresses, small enough to stay
    // in the cache.
    const size_t maybeBits = std::bit_ceil(std::max<size_t>(64, 8 * m_watched.size()));
    m_maybeShift = unsigned(64 - std::countr_zero(maybeBits));
    m_maybe.assign(maybeBits / 64, 0);
    for (const CNetworkConnexion* cx : m_watched) {
        const size_t bit = MaybeBit(cx);
        m_maybe[bit / 64] |= std::uint64_t(1) << (bit % 64);
    }
    m_marked.assign(m_watched.size(), 0);
    m_reached.clear();
    m_reached.reserve(m_watched.size());
}

namespace {

// Fibonacci hashing of the address: its low bits are the allocator's alignment.
std::uint64_t Hash(const CNetworkConnexion* cx)
{
    return std::uint64_t(reinterpret_cast<std::uintptr_t>(cx)) * 0x9E3779B97F4A7C15ull;
}

} // namespace

size_t CWatchedConnexions::SlotOf(const CNetworkConnexion* cx) const
{
    return size_t(Hash(cx) >> m_shift);
}

size_t CWatchedConnexions::MaybeBit(const CNetworkConnexion* cx) const
{
    return size_t(Hash(cx) >> m_maybeShift);
}

int CWatchedConnexions::IndexOf(const CNetworkConnexion* cx) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t s = SlotOf(cx);; s = (s + 1) & mask) {
        const Slot& slot = m_slots[s];
        if (slot.cx == cx)
            return slot.index;
        if (!slot.cx)
            return -1;
    }
}

void CWatchedConnexions::Arrived(std::span<const CNetworkConnexion* const> arrived)
{
    if (m_watched.empty())
        return;
    for (const CNetworkConnexion* cx : arrived) {
        // Most arrivals lie outside the view: one bit tells most of them apart.
        const size_t bit = MaybeBit(cx);
        if (!((m_maybe[bit / 64] >> (bit % 64)) & 1))
            continue;
        const int i = IndexOf(cx);
        if (i >= 0 && !m_marked[size_t(i)]) {
            m_marked[size_t(i)] = 1;
            m_reached.push_back(i); // within the capacity of one per watched connexion
        }
    }
}

void CWatchedConnexions::TakeReached()
{
    for (const std::int32_t i : m_reached)
        m_marked[size_t(i)] = 0;
    m_reached.clear();
}
