/*
 * Keeps the connexions' paths in step with the data while redoing as little as it can. Update
 * compares the data with the states kept from the last layout and either lays out the whole list
 * or works through a queue of marked connexions, lowest index first. Laying one out again may mark
 * later ones through the shared lanes, so one rising pass settles them all. What changed is
 * gathered with the old paths until ChangesPainted is called.
 */
#include "models/network/editor/NetworkCxLayout.h"

#include "models/network/core/NetworkData.h"
#include "models/network/editor/NetworkCxHits.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace {

// A 64-bit digest of a sequence of integers (FNV-1a over whole values).
struct Digest {
    std::uint64_t value = 0xcbf29ce484222325ull;
    void Add(std::int64_t v) { value = (value ^ std::uint64_t(v)) * 0x100000001b3ull; }
    void Add(CPoint p)
    {
        Add(p.x);
        Add(p.y);
    }
    // Hashes the bits of the real, so that a change in the fraction alone still alters the digest.
    void AddReal(double v) { Add(std::bit_cast<std::int64_t>(v)); }
};

// Digests what the path depends on apart from the places of the elements, which FindChanges
// compares separately. Being shown is part of it, since a hidden connexion gets no path.
std::uint64_t ShapeOf(const CNetworkData& data, const CNetworkConnexion& cx)
{
    Digest d;
    d.Add(ConnexionShown(data, cx));
    d.Add(cx.m_nSource);
    d.Add(cx.m_nTarget);
    d.Add(cx.m_loopOffset);
    d.Add(std::int64_t(cx.m_nodes.size()));
    for (const CPoint& node : cx.m_nodes)
        d.Add(node);
    return d.value;
}

std::uint32_t LookOf(const CNetworkConnexion& cx)
{
    Digest d;
    d.Add(cx.selected);
    d.Add(cx.m_nKind);
    d.Add(cx.m_nType);
    d.AddReal(cx.m_dGain);
    d.AddReal(cx.m_dHebbDisplay);
    return std::uint32_t(d.value ^ (d.value >> 32));
}

// Every layout of the whole list tells its progress this often.
constexpr int kProgressEvery = 4096;

} // namespace

// Numbers the elements with neurons first and groups after: with 10 neurons, neuron 4 with tag -1
// is element 4, and with tag 2 it is element 12. Gives -1 for a neuron or tag out of range.
int CNetworkCxLayout::ElementOf(const CNetworkData& data, int neuron) const
{
    if (neuron < 0 || neuron >= data.m_circuit.NeuronCount())
        return -1;
    const int tag = data.m_circuit.Neuron(neuron)->tag;
    if (tag >= data.m_circuit.m_groups.GetSize())
        return -1;
    return tag >= 0 ? data.m_circuit.NeuronCount() + tag : neuron;
}

const void* CNetworkCxLayout::ElementPointer(const CNetworkData& data, int e) const
{
    const int n = data.m_circuit.NeuronCount();
    return e < n ? static_cast<const void*>(data.m_circuit.Neuron(e)) : data.m_circuit.Group(e - n);
}

CRect CNetworkCxLayout::ElementRect(const CNetworkData& data, int e) const
{
    const int n = data.m_circuit.NeuronCount();
    return e < n ? data.m_circuit.Neuron(e)->GetDrawRect() : data.m_circuit.Group(e - n)->GetDrawRect();
}

bool CNetworkCxLayout::WholeDue(const CNetworkData& data) const
{
    // The sizes must agree before FindChanges runs, as it indexes the kept states by the data's
    // counts.
    return &data != m_pData || m_bEndMissing || size_t(data.m_circuit.NeuronCount()) != m_neurons.size() ||
           size_t(data.m_circuit.m_groups.GetSize()) != m_groups.size() ||
           size_t(data.m_circuit.m_cxList.GetSize()) != m_cx.size();
}

bool CNetworkCxLayout::Update(CNetworkData& data, const Progress& progress)
{
    // FindChanges may give up halfway with changes recorded and connexions marked; ChangesPainted
    // drops the former and LayOutWhole the latter.
    if (WholeDue(data) || !FindChanges(data)) {
        ChangesPainted();
        m_bWholeChanged = true;
        return LayOutWhole(data, progress);
    }
    if (!m_due.empty())
        LayOutParts(data);
    KeepElements(data);
    return true;
}

void CNetworkCxLayout::Changed(int i, const std::vector<CPoint>& path, CPoint symbol)
{
    if (m_bWholeChanged)
        return;
    if (m_changes.size() >= kMostChanges) {
        ChangesPainted();
        m_bWholeChanged = true;
        return;
    }
    // The old paths lie end to end in one array, so the start is read before the points go in:
    // after 7 stored points, a path of 3 gets first 7, and the next one starts at 10.
    m_changes.push_back({i, symbol, std::uint32_t(m_wasPoints.size()), std::uint32_t(path.size())});
    m_wasPoints.insert(m_wasPoints.end(), path.begin(), path.end());
}

bool CNetworkCxLayout::FindChanges(const CNetworkData& data)
{
    const int n = data.m_circuit.NeuronCount();
    m_moved.assign(m_lane.size(), 0);
    for (int i = 0; i < n; ++i) {
        const CNetworkNeuron& neuron = *data.m_circuit.Neuron(i);
        const NeuronState now{neuron.GetDrawRect(), neuron.tag, neuron.m_bCylinder};
        const NeuronState& was = m_neurons[size_t(i)];
        if (now.tag != was.tag || now.cylinder != was.cylinder)
            return false;
        m_moved[size_t(i)] = now.rect != was.rect;
    }
    for (int g = 0; g < data.m_circuit.m_groups.GetSize(); ++g)
        m_moved[size_t(n + g)] = data.m_circuit.Group(g)->GetDrawRect() != m_groups[size_t(g)];
    int marked = 0;
    const int count = data.m_circuit.m_cxList.GetSize();
    for (int i = 0; i < count; ++i) {
        const CNetworkConnexion& cx = *data.m_circuit.m_cxList.At(i);
        CxState& state = m_cx[size_t(i)];
        // A connexion made anew where a removed one lay has no path yet.
        if (state.cx != &cx || m_bounds[size_t(i)].IsRectEmpty() != cx.m_path.empty())
            return false;
        // A new look alone moves nothing, so the connexion is recorded for painting but not marked
        // for layout.
        if (const std::uint32_t look = LookOf(cx); look != state.look) {
            state.look = look;
            Changed(i, cx.m_path, CPoint(cx.x, cx.y));
        }
        // Both element numbers are valid indices here, because a connexion with a missing end
        // makes WholeDue choose the whole layout.
        bool edited = m_moved[size_t(state.source)] || m_moved[size_t(state.target)];
        if (ShapeOf(data, cx) != state.shape) {
            // Another end is another layout's order of lanes.
            if (ElementOf(data, cx.m_nSource) != state.source || ElementOf(data, cx.m_nTarget) != state.target)
                return false;
            edited = true;
        }
        if (edited) {
            Mark(i);
            // With 400 connexions the limit is 256, with 2000 it is 500, so the 501st edited one
            // sends the list to a whole layout. Those marked later by Relayout are not counted.
            if (++marked > std::max(count / kPartsShare, kPartsAlways))
                return false;
        }
    }
    return true;
}

bool CNetworkCxLayout::LayOutWhole(CNetworkData& data, const Progress& progress)
{
    // Stays null until the layout is complete, so that one stopped by progress is done again in
    // whole at the next Update.
    m_pData = nullptr;
    m_bEndMissing = false;
    m_due = {};
    const int count = data.m_circuit.m_cxList.GetSize();
    m_lanes.Clear();
    m_lanes.Reserve(size_t(count));
    m_lane.assign(size_t(data.m_circuit.NeuronCount() + data.m_circuit.m_groups.GetSize()), 0);
    m_marked.assign(size_t(count), 0);
    m_cx.assign(size_t(count), CxState());
    m_bounds.assign(size_t(count), CRect());
    for (int i = 0; i < count; ++i) {
        // Progress is asked at 0, 4096, 8192 and so on. On a stop, the paths not yet reached are
        // cleared so that none stays from an earlier layout.
        if (progress && i % kProgressEvery == 0 && !progress(i, count)) {
            for (int j = i; j < count; ++j)
                data.m_circuit.m_cxList.At(j)->m_path.clear();
            m_cx.clear();
            return false;
        }
        const CNetworkConnexion& cx = *data.m_circuit.m_cxList.At(i);
        CxState& state = m_cx[size_t(i)];
        state.cx = &cx;
        state.source = ElementOf(data, cx.m_nSource);
        state.target = ElementOf(data, cx.m_nTarget);
        m_bEndMissing = m_bEndMissing || state.source < 0 || state.target < 0;
        state.look = LookOf(cx);
        LayOut(data, i);
    }
    // Needs the targets of all connexions, so it comes after the loop.
    IndexTargets();
    KeepElements(data);
    m_pData = &data;
    return true;
}

// Lays out connexion i as the whole list's layout would, what it reads kept.
void CNetworkCxLayout::LayOut(CNetworkData& data, int i)
{
    CNetworkConnexion& cx = *data.m_circuit.m_cxList.At(i);
    CxState& state = m_cx[size_t(i)];
    state.shape = ShapeOf(data, cx);
    m_lanes.LayOutAs(i);
    // The count before and after tells whether this connexion took a lane; a hidden one never
    // reaches LayoutPath and takes none.
    const size_t taken = m_lanes.TakenCount();
    if (!ConnexionShown(data, cx) || !cx.LayoutPath(data.m_circuit, m_lanes, false))
        cx.m_path.clear();
    state.taken = m_lanes.TakenCount() > taken;
    if (state.target >= 0 && (state.taken || m_lanes.CrowdedBy(ElementPointer(data, state.target)) == i)) {
        std::uint8_t& lane = m_lane[size_t(state.target)];
        // The maximum is kept, never lowered by a part layout, so the reach worked out from it
        // does not shrink when a connexion moves to a nearer lane.
        lane = std::uint8_t(std::max(int(lane), m_lanes.LastLane()));
    }
    // An empty rectangle stands for no path; FindChanges relies on the two agreeing.
    m_bounds[size_t(i)] = cx.m_path.empty() ? CRect() : cx.PathBounds();
}

void CNetworkCxLayout::KeepElements(const CNetworkData& data)
{
    m_neurons.resize(size_t(data.m_circuit.NeuronCount()));
    for (int i = 0; i < data.m_circuit.NeuronCount(); ++i) {
        const CNetworkNeuron& neuron = *data.m_circuit.Neuron(i);
        m_neurons[size_t(i)] = {neuron.GetDrawRect(), neuron.tag, neuron.m_bCylinder};
    }
    m_groups.resize(size_t(data.m_circuit.m_groups.GetSize()));
    for (int g = 0; g < data.m_circuit.m_groups.GetSize(); ++g)
        m_groups[size_t(g)] = data.m_circuit.Group(g)->GetDrawRect();
}

// A counting sort of the connexions by target element. Targets 2, 0, 2 over three elements give
// starts 0, 1, 1, 3 and the list 1, 0, 2: element 0 has connexion 1, element 2 has 0 and 2. Going
// through the list in order keeps each element's part ascending, which the search in
// MarkEndingOnAfter needs.
void CNetworkCxLayout::IndexTargets()
{
    m_targetStart.assign(m_lane.size() + 1, 0);
    for (const CxState& state : m_cx)
        if (state.target >= 0)
            ++m_targetStart[size_t(state.target) + 1];
    for (size_t e = 1; e < m_targetStart.size(); ++e)
        m_targetStart[e] += m_targetStart[e - 1];
    m_byTarget.resize(size_t(m_targetStart.back()));
    std::vector<std::int32_t> next(m_targetStart.begin(), m_targetStart.end() - 1);
    for (size_t i = 0; i < m_cx.size(); ++i)
        if (m_cx[i].target >= 0)
            m_byTarget[size_t(next[size_t(m_cx[i].target)]++)] = std::int32_t(i);
}

void CNetworkCxLayout::Mark(int i)
{
    // The flag keeps a connexion from being queued twice while it waits.
    if (m_marked[size_t(i)])
        return;
    m_marked[size_t(i)] = 1;
    m_due.push(i);
}

void CNetworkCxLayout::MarkEndingOnAfter(int e, int k)
{
    const auto first = m_byTarget.begin() + m_targetStart[size_t(e)];
    const auto last = m_byTarget.begin() + m_targetStart[size_t(e) + 1];
    // Starts past k itself: with 3, 7 and 9 ending on the element and k at 7, only 9 is marked.
    for (auto it = std::upper_bound(first, last, k); it != last; ++it)
        Mark(*it);
}

// A lane looked at within a symbol's side of p may be free now. The lanes of an element
// lie round its outline, no further out than the furthest its connexions looked at.
void CNetworkCxLayout::MarkLanesNearAfter(const CNetworkData& data, CPoint p, int k)
{
    // Built at the first need in a pass and then reused; LayOutParts clears it because elements
    // may have moved since the last one.
    if (m_reach.empty()) {
        m_reach.resize(m_lane.size());
        for (size_t e = 0; e < m_lane.size(); ++e) {
            CRect r = ElementRect(data, int(e));
            // For a furthest lane of 2 this is 36 + 13 + 4, or 53, plus the symbol's side.
            const int out = 18 * m_lane[e] + 13 + ConnexionLanes::kSymbolSide + 4;
            r.InflateRect(out, out);
            m_reach[e] = r;
        }
    }
    for (size_t e = 0; e < m_reach.size(); ++e)
        if (m_reach[e].PtInRect(p))
            MarkEndingOnAfter(int(e), k);
}

// The marked connexions in list order: each laid out again in the lanes of those before
// it, the connexions after it that its change may reach marked in turn.
void CNetworkCxLayout::LayOutParts(CNetworkData& data)
{
    m_reach.clear();
    while (!m_due.empty()) {
        const int k = m_due.top();
        m_due.pop();
        m_marked[size_t(k)] = 0;
        Relayout(data, k);
    }
}

void CNetworkCxLayout::Relayout(CNetworkData& data, int k)
{
    CNetworkConnexion& cx = *data.m_circuit.m_cxList.At(k);
    CxState& state = m_cx[size_t(k)];
    // The old place and lane are noted first, since LayOut overwrites both.
    const CPoint was(cx.x, cx.y);
    const bool wasTaken = state.taken;
    const void* element = ElementPointer(data, state.target);
    // Its own old anchor must go before the new layout, or the connexion would find its former
    // lane occupied by itself.
    if (wasTaken)
        m_lanes.Free(was, k);
    // If this connexion had crowded the element, that is undone and the later ones ending there
    // are marked, since they were laid out with it crowded. The same check after the layout covers
    // an element crowded by this connexion now.
    if (m_lanes.CrowdedBy(element) == k) {
        m_lanes.Uncrowd(element);
        MarkEndingOnAfter(state.target, k);
    }
    m_oldPath = cx.m_path;
    LayOut(data, k);
    const CPoint now(cx.x, cx.y);
    // A place given up may suit later connexions that had passed it over; a place newly taken,
    // below, may push away those that cover it.
    if (wasTaken && (!state.taken || now != was))
        MarkLanesNearAfter(data, was, k);
    if (state.taken && (!wasTaken || now != was))
        m_lanes.ForEachCoveredAfter(now, k, [this](int j) { Mark(j); });
    if (m_lanes.CrowdedBy(element) == k)
        MarkEndingOnAfter(state.target, k);
    // A connexion laid out again with the same result is not recorded, so it causes no painting.
    if (cx.m_path != m_oldPath || now != was)
        Changed(k, m_oldPath, was);
}
