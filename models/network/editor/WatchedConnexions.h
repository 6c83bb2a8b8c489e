// The connexions whose lights a view shows while a run goes on (those in its visible area),
// found from the pointers a step reports without reading the connexions themselves: a
// table made when the run starts or the area changes, and per connexion whether a spike
// reached it since the last frame. Marking a step's arrivals allocates nothing, and each
// connexion is listed once however many steps reach it between two frames.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class CNetworkConnexion;

class CWatchedConnexions {
public:
    // Watches these connexions (index i is watched[i]); none reached.
    void Watch(std::vector<const CNetworkConnexion*> watched);
    void Clear() { Watch({}); }
    int Count() const { return int(m_watched.size()); }
    const CNetworkConnexion* At(int i) const { return m_watched[size_t(i)]; }

    // A step's arrivals: the watched ones among them are marked, each listed once.
    void Arrived(std::span<const CNetworkConnexion* const> arrived);
    // The watched connexions reached since the last TakeReached, each once.
    const std::vector<std::int32_t>& Reached() const { return m_reached; }
    bool WasReached(int i) const { return m_marked[size_t(i)] != 0; }
    // Forgets the reached ones for the next frame.
    void TakeReached();

    // The index of a watched connexion, or -1.
    int IndexOf(const CNetworkConnexion* cx) const;

private:
    struct Slot {
        const CNetworkConnexion* cx = nullptr;
        std::int32_t index = -1;
    };
    size_t SlotOf(const CNetworkConnexion* cx) const;
    size_t MaybeBit(const CNetworkConnexion* cx) const;

    std::vector<const CNetworkConnexion*> m_watched;
    std::vector<Slot> m_slots; // open addressing, at most half full
    unsigned m_shift = 63;
    // A bit per hashed address of some watched connexion: clear, the address is not watched.
    std::vector<std::uint64_t> m_maybe;
    unsigned m_maybeShift = 58;
    std::vector<std::uint8_t> m_marked;
    std::vector<std::int32_t> m_reached;
};
