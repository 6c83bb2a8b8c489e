// Editing a Wilson-Cowan circuit: what the setup view's drags, duplication and
// renumbering do to the units, connexions and markers, kept consistent with each other.
#include "models/wilcow/WilCowData.h"

#include "controls/Geometry.h"

#include <algorithm>
#include <map>
#include <stdexcept>

// Hit test shared by the two drop handlers. It returns the index of the topmost unit under the
// point, negative for none, and writes the part only on a hit, so a caller must give its variable
// a value first.
int CWilCowData::UnitPartAt(CPoint pt, int* part) const
{
    const int i = m_units.TopMostAt(pt);
    if (i >= 0 && part)
        *part = Unit(i).PartAt(pt);
    return i;
}

CWilCowData::MarkerDrop CWilCowData::DropMarker(int index, CPoint pt, bool copy)
{
    // A reference into the stored marker, so the assignments further down change the circuit
    // directly.
    CWilCowStim& marker = Marker(index);
    int part = WC_E;
    const int unit = UnitPartAt(pt, &part);
    const bool ownUnit = unit >= 0 && &Unit(unit) == marker.m_pUnit;
    const bool ownPart = ownUnit && FlagOfPart(part) == marker.m_nPartFlag;
    // Over empty space or over the part it already sits on, a marker keeps its owner and is only
    // repositioned. A copy makes no marker here: it is Refused on the marker's own part and
    // Nothing over empty space.
    if (unit < 0 || ownPart) {
        if (copy)
            return ownPart ? MarkerDrop::Refused : MarkerDrop::Nothing;
        marker.SetPos(pt.x, pt.y);
        return MarkerDrop::Turned;
    }
    if (copy) {
        NewStimAddIn(unit, FlagOfPart(part), marker.m_pStim, marker.m_nDx, marker.m_nDy);
        return MarkerDrop::Copied;
    }
    // Only the owner and the part change. The offsets m_nDx and m_nDy stay as they were, just as
    // they are passed on to a copy.
    marker.m_pUnit = &Unit(unit);
    marker.m_nPartFlag = FlagOfPart(part);
    return MarkerDrop::Moved;
}

bool CWilCowData::DropConnexionEnd(int index, CPoint pt, bool copy)
{
    CWilCowCx& cx = Cx(index);
    int part = WC_E;
    const int unit = UnitPartAt(pt, &part);
    // Dropping the end where it already is counts as no change, so the rule check below is not run
    // for it.
    if (unit < 0 || (unit == cx.m_nTarget && part == cx.m_nTargetPart))
        return false;
    // The candidate connexion is built first and judged by CheckNewConnection, so a refused drop
    // leaves the existing one untouched. When moving, the candidate is then discarded and the
    // existing connexion is altered in place, which keeps its other settings.
    auto moved = std::make_unique<CWilCowCx>(cx.m_nSource, unit, cx.m_nSourcePart, part, cx.m_nWeightType);
    if (!CheckNewConnection(*moved))
        return false;
    if (copy) {
        AddConnection(std::move(moved));
        return true;
    }
    cx.m_nTarget = unit;
    cx.m_nTargetPart = part;
    return true;
}

std::vector<int> CWilCowData::DuplicateUnits(const std::vector<int>& units, CSize offset)
{
    // Maps each duplicated unit's old index to the index of its copy. With units 0 to 2 and unit 1
    // duplicated, it holds 1 -> 3, so connexion 0 -> 1 gains a copy 0 -> 3 and a self-connexion 1
    // -> 1 gains 3 -> 3.
    std::map<int, int> copyOf;
    std::vector<int> copies;
    for (int i : units) {
        if (copyOf.contains(i))
            continue;
        auto unit = std::make_unique<CWilCowUnit>(Unit(i));
        unit->Offset(offset.cx, offset.cy);
        unit->selected = 0;
        AddUnit(std::move(unit));
        copyOf[i] = UnitCount() - 1;
        copies.push_back(UnitCount() - 1);
    }
    const auto mapped = [&copyOf](int i) {
        const auto it = copyOf.find(i);
        return it == copyOf.end() ? i : it->second;
    };
    // The count is fixed before the loop because the loop appends to the same list, and the copies
    // must not be copied again.
    const int existing = m_cxs.GetSize();
    for (int c = 0; c < existing; ++c) {
        const CWilCowCx& cx = Cx(c);
        if (!copyOf.contains(cx.m_nSource) && !copyOf.contains(cx.m_nTarget))
            continue;
        auto copy = std::make_unique<CWilCowCx>(mapped(cx.m_nSource), mapped(cx.m_nTarget), cx.m_nSourcePart,
                                                cx.m_nTargetPart, cx.m_nWeightType);
        SetOwner(*copy);
        m_cxs.Add(std::move(copy)); // a copied end is new, so no copy can be a duplicate
    }
    return copies;
}

void CWilCowData::MoveUnitTo(int from, int to)
{
    // Checked before anything is changed, so a bad index leaves the circuit as it was.
    if (from < 0 || from >= UnitCount() || to < 0 || to >= UnitCount())
        throw std::invalid_argument("unit index");
    // The units without `from`, with it put back at `to`, give each old index its new one.
    std::vector<int> order;
    for (int i = 0; i < UnitCount(); ++i)
        if (i != from)
            order.push_back(i);
    // The list is one short here, so the largest valid `to` is its end, where insert is still
    // allowed. For four units with from 0 and to 2, order becomes 1, 2, 0, 3 and newIndex becomes
    // 2, 0, 1, 3.
    order.insert(order.begin() + to, from);
    std::vector<int> newIndex(order.size());
    for (size_t n = 0; n < order.size(); ++n)
        newIndex[size_t(order[n])] = int(n);
    // Everything that names a unit by index is renumbered with the same table. Markers hold a unit
    // pointer instead, so they do not appear here.
    for (const auto& item : m_cxs) {
        auto& cx = static_cast<CWilCowCx&>(*item);
        cx.m_nSource = newIndex[size_t(cx.m_nSource)];
        cx.m_nTarget = newIndex[size_t(cx.m_nTarget)];
    }
    for (auto& lists : m_traceLists)
        for (WilCowTraceList& list : lists)
            for (std::int32_t& u : list.units)
                u = newIndex[size_t(u)];
    for (CQueuedStimulus& q : m_pending)
        q.target = newIndex[size_t(q.target)];
    // The manual target is the one index tested first; one that names no unit is left as it is.
    if (m_nStimTarget >= 0 && m_nStimTarget < UnitCount())
        m_nStimTarget = newIndex[size_t(m_nStimTarget)];
    m_units.MoveItem(from, to);
    // The stored states are dropped, not reordered, and the traces are rebuilt from the lists
    // renumbered above.
    m_unitStates.clear();
    m_state.clear();
    SetupTraces(true);
}

void CWilCowData::DeleteConnexion(int index)
{
    m_cxs.RemoveAt(index);
}

void CWilCowData::DeleteAllConnexions()
{
    m_cxs.RemoveAll();
}
