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
    m_marked.assign(m_watched.size(), 0);
    m_reached.clear();
    m_reached.reserve(m_watched.size());
}

size_t CWatchedConnexions::SlotOf(const CNetworkConnexion* cx) const
{
    // Fibonacci hashing of the address: its low bits are the allocator's alignment.
    return size_t((std::uint64_t(reinterpret_cast<std::uintptr_t>(cx)) * 0x9E3779B97F4A7C15ull) >> m_shift);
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
