// The setup view's connexions laid out in list order (each one's lane depends on the
// anchors of those before it) and kept so from one paint to the next. An edit that moves
// elements or bends connexions lays out again only the connexions whose result it can
// change: the edited ones, then, in list order, any whose lanes met an anchor that left
// or came, or whose element became crowded or not, so that every path is the one a layout
// of the whole list gives. Any other change (connexions or neurons added, removed or
// re-targeted, a group's members, another network) lays out the whole list.
#pragma once

#include "models/network/core/NetworkLanes.h"
#include "platform/Types.h"

#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

class CNetworkConnexion;
class CNetworkData;

class CNetworkCxLayout {
public:
    // Told how many connexions of all are laid out; false stops the layout.
    using Progress = std::function<bool(std::int64_t done, std::int64_t total)>;
    // At most this share of the connexions (or this many) is laid out again by parts;
    // more goes whole.
    static constexpr int kPartsShare = 4;
    static constexpr int kPartsAlways = 256;
    // More changed connexions than this waiting for a paint are taken as a whole change.
    static constexpr size_t kMostChanges = 1 << 16;

    // The paths brought up to date with the data; false when progress stopped a layout of
    // the whole list, whose connexions from there on are left with no path.
    bool Update(CNetworkData& data, const Progress& progress = {});
    // What changed since ChangesPainted: every connexion (a layout of the whole list), or
    // the connexions whose path, symbol or look changed, each with its path and symbol's
    // place as they were painted (the connexion holds them as they are).
    struct Change {
        int index;
        CPoint symbol;
        std::uint32_t first; // its path in WasPath
        std::uint32_t points;
    };
    bool WholeChanged() const { return m_bWholeChanged; }
    const std::vector<Change>& Changes() const { return m_changes; }
    const CPoint* WasPath(const Change& change) const { return m_wasPoints.data() + change.first; }
    void ChangesPainted()
    {
        m_bWholeChanged = false;
        m_changes.clear();
        m_wasPoints.clear();
    }
    // Each connexion's bounds as laid out, empty without a path: in list order.
    const std::vector<CRect>& Bounds() const { return m_bounds; }

private:
    struct NeuronState {
        CRect rect;
        std::int32_t tag = -1;
        std::int32_t cylinder = 0;
        bool operator==(const NeuronState&) const = default;
    };
    struct CxState {
        const CNetworkConnexion* cx = nullptr;
        std::uint64_t shape = 0; // what its own path reads: ends, shown, bends, loop
        std::uint32_t look = 0;  // how its symbol looks
        std::int32_t source = 0; // the elements its ends are drawn on
        std::int32_t target = 0;
        bool taken = false; // its anchor holds a lane
    };

    // Whether the list's length or its data differ from the layout kept.
    bool WholeDue(const CNetworkData& data) const;
    bool LayOutWhole(CNetworkData& data, const Progress& progress);
    // Compares the data with the states kept: false when it must be laid out whole.
    bool FindChanges(const CNetworkData& data);
    void LayOutParts(CNetworkData& data);
    void LayOut(CNetworkData& data, int i);
    void Relayout(CNetworkData& data, int k);
    // Connexions after k that end on element e, or whose lanes may have met an anchor at p.
    void MarkEndingOnAfter(int e, int k);
    void MarkLanesNearAfter(const CNetworkData& data, CPoint p, int k);
    void Mark(int i);
    int ElementOf(const CNetworkData& data, int neuron) const;
    const void* ElementPointer(const CNetworkData& data, int e) const;
    CRect ElementRect(const CNetworkData& data, int e) const;
    void KeepElements(const CNetworkData& data);
    void Changed(int i, const std::vector<CPoint>& path, CPoint symbol);
    void IndexTargets();

    const CNetworkData* m_pData = nullptr; // the data laid out, none before the first or after a stop
    bool m_bEndMissing = false;            // a connexion's end names no neuron: no layout by parts
    ConnexionLanes m_lanes;
    std::vector<NeuronState> m_neurons;
    std::vector<CRect> m_groups;
    std::vector<CxState> m_cx;
    std::vector<CRect> m_bounds;
    std::vector<std::uint8_t> m_lane;  // per element, the furthest lane any of its connexions looked at
    std::vector<std::uint8_t> m_moved; // per element, moved since the last update
    std::vector<std::int32_t> m_targetStart, m_byTarget; // the connexions ending on each element, in order
    std::vector<std::uint8_t> m_marked;                  // per connexion, to be laid out again
    std::priority_queue<int, std::vector<int>, std::greater<int>> m_due;
    std::vector<CRect> m_reach; // per element, where its lanes looked (for this pass)
    std::vector<Change> m_changes;
    std::vector<CPoint> m_wasPoints;
    bool m_bWholeChanged = false;
    std::vector<CPoint> m_oldPath;
};
