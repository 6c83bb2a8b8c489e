// Layout elements a connexion can start from or end on (the group here; the neuron
// answers the same two questions), and the group: a rounded box that gathers neurons
// (each neuron's tag holds the index of its group, or -1) of the circuit it belongs to.
#pragma once

#include "modelbase/AddIn.h"

class NetworkCircuit;

class CNetworkConnectable : public CAddIn {
    DECLARE_SERIAL(CNetworkConnectable)
public:
    // Where a connexion aimed at target meets the outline; (-1, -1) in the base.
    virtual CPoint GetConnectPoint(CPoint target) const;
    virtual CPoint GetConnectPointForLane(CPoint target, int lane) const;
    // Position, the two spare words and the name alike.
    bool IsSameAs(const CNetworkConnectable& other) const;
};

class CNetworkGroup : public CNetworkConnectable {
    DECLARE_SERIAL(CNetworkGroup)
public:
    static constexpr std::int32_t kVersion = 0;

    CNetworkGroup();
    void Serialize(CArchive& ar) override;

    CSize GetSize() const override { return CSize(m_nWidth, m_nHeight); }
    // Each side is rounded to the nearest multiple of snap, the layout's GroupSnap (half
    // the grid spacing with snap to grid); 0: as given.
    void SetSize(int width, int height, int snap);
    CRect GetRect() const override { return GetDrawRect(); }
    // The box around the group's neurons; the box itself outside a circuit or without
    // neurons.
    CRect GetDrawRect() const override;
    void GetMargins(int& top, int& bottom, int& left, int& right) const override;
    // Moves the box and every neuron of the group.
    void Offset(int dx, int dy) override;
    CPoint GetConnectPoint(CPoint target) const override;
    CPoint GetConnectPointForLane(CPoint target, int lane) const override;

    COLORREF m_colour = 16761024;
    std::int32_t m_nWidth = 100;
    std::int32_t m_nHeight = 50;
    NetworkCircuit* m_pCircuit = nullptr; // not owned: the circuit the group belongs to
};

// The groups of a network: its archive is that of CAddInList.
class CNetworkGroupList : public CAddInList {
    DECLARE_SERIAL(CNetworkGroupList)
};
