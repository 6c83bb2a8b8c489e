// Duplicating and deleting the selection, and giving neurons new places in the list.
#include "models/network/core/NetworkSelection.h"

#include "models/network/core/NetworkData.h"

#include <algorithm>
#include <stdexcept>

namespace {
// What a duplication copies and where the copies go.
struct Duplication {
    NetworkEditing& net;
    CSize by;
    int neuronsBefore;
    int markersBefore;
    std::vector<int> copyOf; // per neuron before the copy: its copy's index, or -1

    // A copy of neuron i, moved, not selected, in group `group`, with copies of the
    // neuromodulator markers it releases from.
    void CopyNeuron(int i, int group)
    {
        const CNetworkNeuron* original = net.m_circuit.Neuron(i);
        auto copy = std::make_unique<CNetworkNeuron>(*original);
        copy->Offset(by.cx, by.cy);
        copy->selected = 0;
        copy->tag = group;
        CNetworkNeuron* added = copy.get();
        net.m_circuit.m_neurons.Add(std::move(copy));
        copyOf[size_t(i)] = net.m_circuit.NeuronCount() - 1;
        for (int k = 0; k < markersBefore; ++k) {
            const CNetworkNeuromodUI* marker = net.m_circuit.NeuromodMarker(k);
            if (marker->m_pNeuron != original)
                continue;
            auto markerCopy = std::make_unique<CNetworkNeuromodUI>(marker);
            markerCopy->m_pNeuron = added;
            markerCopy->m_pCircuit = &net.m_circuit;
            net.m_circuit.m_neuromodMarkers.Add(std::move(markerCopy));
        }
    }

    // A copy of group g, moved, with copies of its neurons in it.
    void CopyGroup(int g)
    {
        auto copy = std::make_unique<CNetworkGroup>(*net.m_circuit.Group(g));
        copy->x += by.cx;
        copy->y += by.cy;
        copy->selected = 0;
        net.m_circuit.AddGroup(std::move(copy));
        const int group = net.m_circuit.m_groups.GetSize() - 1;
        for (int n : net.m_circuit.GetNeuronsInGroup(g))
            if (n < neuronsBefore)
                CopyNeuron(n, group);
    }

    // Each connexion with a copied end gets a copy: between the two copies (its angle
    // nodes kept), or from or to the copied end with the other end as it was (a straight
    // line).
    void CopyConnexions(int connexionsBefore)
    {
        for (int i = 0; i < connexionsBefore; ++i) {
            const CNetworkConnexion* cx = net.m_circuit.m_cxList.At(i);
            const int source = copyOf[size_t(cx->m_nSource)];
            const int target = copyOf[size_t(cx->m_nTarget)];
            if (source < 0 && target < 0)
                continue;
            auto copy = std::make_unique<CNetworkConnexion>(cx);
            copy->m_nSource = source < 0 ? cx->m_nSource : source;
            copy->m_nTarget = target < 0 ? cx->m_nTarget : target;
            if (source < 0 || target < 0)
                copy->m_nodes.clear();
            else
                copy->Offset(by.cx, by.cy);
            copy->selected = 0;
            net.ApplyRandomStrength(*copy);
            net.m_circuit.m_cxList.Add(std::move(copy));
        }
    }

    // The copied neurons are compartments of one cell as their originals are.
    void CopyCompartLinks()
    {
        std::vector<int> chain(2);
        const std::vector<CCompartLinks::Link> links = net.m_circuit.m_compartLinks.m_links;
        for (const auto& [a, b] : links) {
            if (a < 0 || b < 0 || a >= neuronsBefore || b >= neuronsBefore)
                continue;
            chain = {copyOf[size_t(a)], copyOf[size_t(b)]};
            if (chain[0] >= 0 && chain[1] >= 0)
                net.m_circuit.m_compartLinks.Assign(chain);
        }
    }
};

// The first selected item of the list (of those a duplicate copies only), or null.
const CAddIn* FirstSelected(const CAddInList& list, bool copiedOnly)
{
    for (const auto& item : list)
        if (item->selected && (!copiedOnly || item->Duplicate()))
            return item.get();
    return nullptr;
}

// The neuron's index through a move of the neuron at `from` to the place `to`.
int MovedIndex(int i, int from, int to)
{
    if (i == from)
        return to;
    if (from < to && i > from && i <= to)
        return i - 1;
    if (from > to && i >= to && i < from)
        return i + 1;
    return i;
}

void MoveIndices(std::vector<std::int32_t>& list, int from, int to)
{
    for (std::int32_t& n : list)
        n = MovedIndex(n, from, to);
}

// The links renumbered and sorted again, each keeping its conductance (a paused run goes
// on with them).
void MoveLinkIndices(CCompartLinks& links, int from, int to)
{
    const size_t n = links.m_links.size();
    std::vector<std::pair<CCompartLinks::Link, double>> moved(n);
    for (size_t i = 0; i < n; ++i) {
        const auto [a, b] = links.m_links[i];
        moved[i] = {{MovedIndex(a, from, to), MovedIndex(b, from, to)},
                    i < links.m_conductances.size() ? links.m_conductances[i] : 0.0};
    }
    std::sort(moved.begin(), moved.end(), [](const auto& p, const auto& q) { return p.first < q.first; });
    const bool withConductances = links.m_conductances.size() == n;
    for (size_t i = 0; i < n; ++i) {
        links.m_links[i] = moved[i].first;
        if (withConductances)
            links.m_conductances[i] = moved[i].second;
    }
}
} // namespace

bool NetworkEditing::DuplicateSelection(CPoint at)
{
    NetworkEditing& net = *this;
    const CAddIn* reference = FirstSelected(net.m_circuit.m_neurons, false);
    reference = reference ? reference : FirstSelected(net.m_circuit.m_groups, false);
    reference = reference ? reference : FirstSelected(net.m_scope.m_addIns, true);
    if (!reference)
        return false;
    m_runControl.Current(); // during a run, the copies take what the originals have learned so far
    Duplication copy{net, CSize(at.x - reference->x, at.y - reference->y), net.m_circuit.NeuronCount(),
                     net.m_circuit.m_neuromodMarkers.GetSize(),
                     std::vector<int>(size_t(net.m_circuit.NeuronCount()), -1)};
    const int connexionsBefore = net.m_circuit.m_cxList.GetSize();
    const int groupsBefore = net.m_circuit.m_groups.GetSize();
    for (int i = 0; i < copy.neuronsBefore; ++i)
        if (net.m_circuit.Neuron(i)->selected && !m_circuit.GoesWithGroup(i))
            copy.CopyNeuron(i, net.m_circuit.Neuron(i)->tag);
    for (int g = 0; g < groupsBefore; ++g)
        if (net.m_circuit.Group(g)->selected)
            copy.CopyGroup(g);
    copy.CopyConnexions(connexionsBefore);
    copy.CopyCompartLinks();
    SnapAllToGrid();
    if (!net.m_scope.m_bLockAnnotations) {
        const int annotations = net.m_scope.m_addIns.GetSize();
        for (int i = 0; i < annotations; ++i) {
            const CAddIn* note = net.m_scope.m_addIns.GetAt(i);
            std::unique_ptr<CAddIn> noteCopy = note->selected ? note->Duplicate() : nullptr;
            if (!noteCopy)
                continue;
            noteCopy->Offset(copy.by.cx, copy.by.cy);
            noteCopy->selected = 0;
            net.m_scope.m_addIns.Add(std::move(noteCopy));
        }
    }
    return true;
}

bool NetworkEditing::DeleteSelection()
{
    NetworkEditing& net = *this;
    for (int g = net.m_circuit.m_groups.GetSize() - 1; g >= 0; --g) {
        if (!net.m_circuit.Group(g)->selected)
            continue;
        // Its neurons leave it for the deletion below; a refused deletion leaves them
        // outside any group rather than in the group that takes this one's place.
        for (const auto& item : net.m_circuit.m_neurons) {
            if (item->tag == g) {
                item->selected = 1;
                item->tag = -1;
            } else if (item->tag > g) {
                --item->tag;
            }
        }
        net.m_circuit.m_groups.RemoveAt(g);
    }
    for (int i = net.m_circuit.NeuronCount() - 1; i >= 0; --i)
        if (i < net.m_circuit.NeuronCount() && net.m_circuit.Neuron(i)->selected && !net.DeleteNeuron(i))
            return false;
    for (CAddInList* list : {&net.m_scope.m_addIns, &net.m_scope.m_addInsExtra})
        for (int i = list->GetSize() - 1; i >= 0; --i)
            if (list->GetAt(i)->selected)
                list->RemoveAt(i);
    return true;
}

void NetworkEditing::MoveNeuron(int from, int to)
{
    const int count = m_circuit.NeuronCount();
    if (from < 0 || from >= count || to < 0 || to >= count)
        throw std::invalid_argument("neuron index outside the neuron list");
    if (from == to)
        return;
    m_runControl.Edited(NetworkEdit::Deleting()); // while the run's records follow the old order
    for (const auto& item : m_circuit.m_cxList) {
        auto* cx = static_cast<CNetworkConnexion*>(item.get());
        cx->m_nSource = MovedIndex(cx->m_nSource, from, to);
        cx->m_nTarget = MovedIndex(cx->m_nTarget, from, to);
    }
    MoveLinkIndices(m_circuit.m_compartLinks, from, to);
    for (CCxMatrix& matrix : m_circuit.m_matrices) {
        MoveIndices(matrix.m_pre, from, to);
        MoveIndices(matrix.m_post, from, to);
    }
    for (NetworkTraceKind& kind : m_traceChoice.m_traceKinds)
        MoveIndices(kind.neurons, from, to);
    MoveIndices(m_traceChoice.m_displayList, from, to);
    m_traceChoice.m_nMonitoredNeuron = MovedIndex(m_traceChoice.m_nMonitoredNeuron, from, to);
    for (std::int32_t& n : m_traceChoice.m_nMonitored)
        n = MovedIndex(n, from, to);
    if (m_traceChoice.m_nFollowedNeuron >= 1 && m_traceChoice.m_nFollowedNeuron <= count)
        m_traceChoice.m_nFollowedNeuron = MovedIndex(m_traceChoice.m_nFollowedNeuron - 1, from, to) + 1;
    m_circuit.m_neurons.MoveItem(from, to);
}

bool CNetworkRenumber::Click(int n, bool ctrl)
{
    if (Done())
        return false;
    if (n < 0 || n >= m_network.m_circuit.NeuronCount()) {
        m_bEnded = true;
        return false;
    }
    if (ctrl) {
        m_nNext = n + 1;
    } else {
        m_network.m_editing.MoveNeuron(n, m_nNext);
        ++m_nNext;
    }
    return !Done();
}

bool CNetworkRenumber::Done() const
{
    return m_bEnded || m_nNext >= m_network.m_circuit.NeuronCount();
}
