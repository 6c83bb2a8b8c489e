// The circuit's lists, and editing the circuit as a whole: deleting a neuron with
// everything that refers to it, the circuit archive of a selection (copy and paste,
// groups), and the stimuli as text.
#include "models/network/core/NetworkCircuit.h"

#include "models/network/core/NetworkData.h"

#include "controls/IDLists.h"
#include "membrane/MembraneSupport.h"
#include "membrane/Stim.h"
#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "platform/Archive.h"
#include "platform/Ui.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace {
// Removes n from an index list and closes the gap.
void CircuitRenumber(std::vector<std::int32_t>& list, int n)
{
    // Erasing comes first, so that the loop meets no entry equal to n. Removing 2 from 0, 2, 3
    // leaves 0, 3 and then 0, 2.
    std::erase(list, n);
    for (std::int32_t& v : list)
        if (v > n)
            --v;
}

// Shrinks a list back to its first size items.
void CircuitTruncate(CAddInList& list, int size)
{
    // Removes from the end, which undoes additions made at the end and leaves the first items in
    // place.
    while (list.GetSize() > size)
        list.RemoveAt(list.GetSize() - 1);
}
} // namespace

// Deletes the neuron and brings whatever names it by index or pointer into line with the shorter
// list. Returns false, with the circuit unchanged, for an index outside the list or when the user
// declines.
bool NetworkEditing::DeleteNeuron(int n)
{
    if (n < 0 || n >= m_circuit.NeuronCount())
        return false;
    // Asked before anything is changed, because the lists it looks through are renumbered below;
    // the answer is needed at the end.
    const bool shown = IsNeuronShown(n, true);
    if (!ConfirmDeletingShown(n))
        return false;
    // Announced while the neuron still exists, since the edit carries a pointer to it.
    m_runControl.Edited(NetworkEdit::Deleting(m_circuit.Neuron(n)));
    // A network keeps at least one neuron. Deleting the last one therefore clears everything, and
    // DeleteAll puts a new neuron in its place.
    if (m_circuit.NeuronCount() == 1) {
        DeleteAll();
        return true;
    }
    const CNetworkNeuron* neuron = m_circuit.Neuron(n);
    // Markers hold a pointer to the neuron, so they are found and removed while it is still there.
    // Counting down keeps a removal from shifting the ones not yet visited.
    for (int i = m_circuit.m_stimMarkers.GetSize() - 1; i >= 0; --i)
        if (m_circuit.StimMarker(i)->m_pNeuron == neuron)
            RemoveStimMarker(i);
    for (int i = m_circuit.m_neuromodMarkers.GetSize() - 1; i >= 0; --i)
        if (m_circuit.NeuromodMarker(i)->m_pNeuron == neuron)
            m_circuit.m_neuromodMarkers.RemoveAt(i);
    for (int i = m_circuit.m_cxList.GetSize() - 1; i >= 0; --i) {
        CNetworkConnexion* cx = m_circuit.m_cxList.At(i);
        // A connexion with either end on the neuron goes; the others have their ends moved down.
        // Deleting neuron 2 turns a connexion from 1 to 4 into one from 1 to 3.
        if (cx->m_nSource == n || cx->m_nTarget == n) {
            m_circuit.m_cxList.RemoveAt(i);
            continue;
        }
        cx->m_nSource -= cx->m_nSource > n ? 1 : 0;
        cx->m_nTarget -= cx->m_nTarget > n ? 1 : 0;
    }
    m_circuit.m_compartLinks.RemoveNeuronAndRenumber(n);
    for (CCxMatrix& matrix : m_circuit.m_matrices)
        matrix.RemoveNeuronAndRenumber(n);
    for (NetworkTraceKind& kind : m_traceChoice.m_traceKinds)
        CircuitRenumber(kind.neurons, n);
    CircuitRenumber(m_traceChoice.m_displayList, n);
    // The neuron itself goes after the markers, connexions, links and matrices that refer to it.
    m_circuit.m_neurons.RemoveAt(n);
    const int count = m_circuit.NeuronCount();
    // The followed neuron counts from 1, so it may equal the count. With 4 neurons and number 4
    // followed, any deletion leaves 3 and resets it to 1.
    if (m_traceChoice.m_nFollowedNeuron > count) {
        AfxMessageBox(QStringLiteral("A neuron selection (stimulus target, trigger or display) is no longer valid and "
                                     "the selection has been set to 1."),
                      MB_OK | MB_ICONEXCLAMATION);
        m_traceChoice.m_nFollowedNeuron = 1;
    }
    m_traceChoice.MonitoredNeuronDeleted(n);
    if (shown && m_scope.m_pDoc)
        m_scope.m_pDoc->UpdateAllViews(HINT_NETWORK_CIRCUIT);
    return true;
}

// Empties the circuit and leaves one new neuron, with the results set up to show it. Markers are
// removed before the stimuli and neurons they point at.
void NetworkEditing::DeleteAll()
{
    m_runControl.Edited({NetworkEdit::kClearing});
    m_traceChoice.ResetMonitoredNeurons();
    m_circuit.m_stimMarkers.RemoveAll();
    m_circuit.m_stimuli.clear();
    m_circuit.m_nSelectedStim = -1;
    m_circuit.m_neuromodMarkers.RemoveAll();
    m_circuit.m_cxList.RemoveAll();
    m_circuit.m_compartLinks.m_links.clear();
    m_circuit.m_compartLinks.m_conductances.clear();
    m_circuit.m_matrices.clear(); // their lists name neurons that are gone
    m_circuit.m_groups.RemoveAll();
    m_circuit.m_neurons.RemoveAll();
    // One spacing from the origin is the first grid line, the place SnapToGrid gives for the first
    // cell.
    const int node = m_layout.m_nLayoutOrigin + m_layout.m_nGridSpacing;
    AddNeuron(node, node);
    m_traceChoice.m_nFollowedNeuron = 1;
    // The results show the one neuron left: its potential on the first axis, and no
    // axis stays with an empty neuron list and the label of a neuron gone.
    for (int k = 0; k < NetworkTraceChoice::kTraceKinds; ++k) {
        m_traceChoice.m_traceKinds[k].neurons.clear();
        m_traceChoice.m_traceKinds[k].lead = 0;
        m_scope.m_axes[k].m_bVisible = 0;
    }
    // The lists name the new neuron by index 0, whereas the followed neuron above and the caption
    // number it 1.
    m_traceChoice.m_traceKinds[0].neurons = {0};
    m_traceChoice.m_displayList = {0};
    m_scope.m_axes[0].m_bVisible = 1;
    m_scope.m_axes[0].m_strCaption = QStringLiteral("N1");
}

// Answers according to the display mode: the display list in mode 1, an index range with both ends
// included in mode 2, and otherwise the neuron lists of the visible axes.
bool NetworkEditing::IsNeuronShown(int n, bool allLists) const
{
    switch (m_scope.m_nDisplayMode) {
    case 1:
        return std::ranges::find(m_traceChoice.m_displayList, n) != m_traceChoice.m_displayList.end();
    case 2:
        return m_traceChoice.m_indexRange.size() >= 2 && n >= m_traceChoice.m_indexRange[0] &&
               n <= m_traceChoice.m_indexRange[1];
    default:
        for (int k = 0; k < NetworkTraceChoice::kTraceKinds; ++k) {
            const NetworkTraceKind& kind = m_traceChoice.m_traceKinds[k];
            // Kind k is drawn on axis k, so a hidden axis shows none of its neurons. Without
            // allLists, kinds with a lead set are passed over as well.
            if (!m_scope.m_axes[k].m_bVisible || (!allLists && kind.lead))
                continue;
            if (std::ranges::find(kind.neurons, n) != kind.neurons.end())
                return true;
        }
        return false;
    }
}

CPoint NetworkEditing::SnapToGrid(int x, int y) const
{
    // At least 1, because it divides below.
    const int s = std::max(1, int(m_layout.m_nGridSpacing));
    const int o = m_layout.m_nLayoutOrigin;
    // The first cell snaps to the first line after the origin, never to the origin.
    const auto snap = [s, o](int v, int lines) {
        // Calculated in 64 bits, so that subtracting the origin cannot overflow for coordinates
        // near the limits of an int; the result is clamped before it is narrowed again.
        const std::int64_t d = std::int64_t(v) - o;
        const std::int64_t q = d / s;
        const std::int64_t r = d % s;
        std::int64_t offset = q * s;
        // With origin 10 and spacing 20, 45 lies 35 from the origin, which is one line and 15
        // over, and goes up to 50. 40 is exactly halfway and goes down to 30, and 12 is in the
        // first cell and also goes to 30. At or beyond the last line nothing is rounded up.
        if (q < lines && (r > s / 2 || q == 0))
            offset += s;
        return int(std::clamp<std::int64_t>(offset + o, INT32_MIN, INT32_MAX));
    };
    return CPoint(snap(x, m_layout.m_nGridColumns), snap(y, m_layout.m_nGridRows));
}

// Returns the positions of links with at least one end among the given neurons, in ascending
// order. A caller that needs both ends inside must test that itself, as SerializeSelectedCircuit
// does.
std::vector<int> NetworkEditing::GetCompartLinksTouching(const std::vector<int>& neurons) const
{
    std::vector<int> touching;
    const auto& links = m_circuit.m_compartLinks.m_links;
    for (size_t i = 0; i < links.size(); ++i)
        if (std::ranges::find(neurons, links[i].first) != neurons.end() ||
            std::ranges::find(neurons, links[i].second) != neurons.end())
            touching.push_back(int(i));
    return touching;
}

NetworkCircuit::~NetworkCircuit()
{
    // Markers point at neurons and stimuli: they go first.
    m_stimMarkers.RemoveAll();
    m_neuromodMarkers.RemoveAll();
}

int NetworkCircuit::GetStimIndex(const CStim* stim) const
{
    for (size_t i = 0; i < m_stimuli.size(); ++i)
        if (m_stimuli[i].get() == stim)
            return int(i);
    // DropOrphanMarkers relies on this -1 to recognise a marker whose stimulus is gone.
    return -1;
}

std::vector<int> NetworkCircuit::GetNeuronsInGroup(int group) const
{
    std::vector<int> members;
    for (int i = 0; i < NeuronCount(); ++i)
        if (Neuron(i)->tag == group)
            members.push_back(i);
    return members;
}

const CNetworkGroup* NetworkCircuit::GroupOf(const CNetworkNeuron& neuron) const
{
    // A negative tag is a neuron without a group and gives null. A tag beyond the list is an error
    // in the caller's data and throws, as no group could be returned for it.
    if (neuron.tag < 0)
        return nullptr;
    if (neuron.tag >= m_groups.GetSize())
        throw std::invalid_argument("group of a neuron outside the group list");
    return Group(neuron.tag);
}

CNetworkGroup* NetworkCircuit::AddGroup(std::unique_ptr<CNetworkGroup> group)
{
    // The circuit takes ownership, and the plain pointer is fetched before the move, after which
    // the unique_ptr is empty. The group must not be null.
    group->m_pCircuit = this;
    CNetworkGroup* added = group.get();
    m_groups.Add(std::move(group));
    return added;
}

// Gives groups and markers their pointer back to this circuit. Needed after reading, both by the
// network file and by a pasted selection; elements that have it already receive the same value.
void NetworkCircuit::AttachLayoutElements()
{
    for (int i = 0; i < m_groups.GetSize(); ++i)
        Group(i)->m_pCircuit = this;
    for (int i = 0; i < m_stimMarkers.GetSize(); ++i)
        StimMarker(i)->m_pCircuit = this;
    for (int i = 0; i < m_neuromodMarkers.GetSize(); ++i)
        NeuromodMarker(i)->m_pCircuit = this;
}

void NetworkEditing::SerializeGroupContents(CArchive& ar, CNetworkGroup& group, int groupId)
{
    // Named with its class so that just the common part is exchanged; the group's own fields
    // follow explicitly.
    group.CAddIn::Serialize(ar);
    if (ar.IsStoring()) {
        ar << std::int32_t(group.m_colour) << group.m_nWidth << group.m_nHeight;
        const int index = m_circuit.m_groups.IndexOf(&group);
        // A group that is not in the circuit's list has no members to find, so it is stored with
        // an empty selection.
        SerializeSelectedCircuit(ar, index < 0 ? std::vector<int>{} : m_circuit.GetNeuronsInGroup(index), groupId);
        return;
    }
    group.m_colour = COLORREF(ar.ReadInt());
    ar >> group.m_nWidth >> group.m_nHeight;
    // The selection is not used on reading; groupId becomes the tag of the neurons read.
    SerializeSelectedCircuit(ar, {}, groupId);
}

// Stores the selected neurons with the links, connexions and neuromodulator markers that lie
// wholly among them, numbered by place in the selection. Reading appends them behind the present
// neurons and shifts the numbers by the old count, so the same data fit a network of any size
// below the limit.
void NetworkEditing::SerializeSelectedCircuit(CArchive& ar, const std::vector<int>& selection, int groupId)
{
    if (ar.IsStoring()) {
        std::map<int, int> position;
        ar << std::int32_t(selection.size());
        for (int s : selection) {
            if (s < 0 || s >= m_circuit.NeuronCount())
                throw std::invalid_argument("selected neuron outside the neuron list");
            m_circuit.Neuron(s)->Serialize(ar);
            // The right side is evaluated before the entry is made, so the first neuron gets 0:
            // selecting 4 and 7 maps them to 0 and 1. The selection must name a neuron once, since
            // a repeat would add to the stored neurons but not to the map.
            position[s] = int(position.size());
        }
        std::vector<CCompartLinks::Link> links;
        for (int i : GetCompartLinksTouching(selection)) {
            const auto [a, b] = m_circuit.m_compartLinks.m_links[size_t(i)];
            // Touching is not enough: a link that leaves the selection has no number for its outer
            // end and is left out.
            if (position.contains(a) && position.contains(b))
                links.emplace_back(position[a], position[b]);
        }
        ar << std::int32_t(links.size());
        for (const auto& [a, b] : links)
            ar << a << b;
        std::vector<std::unique_ptr<CNetworkConnexion>> copies;
        for (int i = 0; i < m_circuit.m_cxList.GetSize(); ++i) {
            const CNetworkConnexion* cx = m_circuit.m_cxList.At(i);
            if (!position.contains(cx->m_nSource) || !position.contains(cx->m_nTarget))
                continue;
            // Renumbering is done on a copy, so the circuit's own connexion keeps its indices. The
            // copies are collected first because their count is written ahead of them.
            auto copy = std::make_unique<CNetworkConnexion>(*cx);
            copy->m_nSource = position[cx->m_nSource];
            copy->m_nTarget = position[cx->m_nTarget];
            copies.push_back(std::move(copy));
        }
        ar << std::int32_t(copies.size());
        for (const auto& copy : copies)
            copy->SerializeForCopy(ar);
        std::vector<int> markers;
        for (int i = 0; i < m_circuit.m_neuromodMarkers.GetSize(); ++i)
            if (position.contains(m_circuit.GetNeuronIndex(m_circuit.NeuromodMarker(i)->m_pNeuron)))
                markers.push_back(i);
        ar << std::int32_t(markers.size());
        for (int i : markers) {
            CNetworkNeuromodUI copy(m_circuit.NeuromodMarker(i));
            copy.SerializeFields(ar, m_circuit,
                                 position[m_circuit.GetNeuronIndex(m_circuit.NeuromodMarker(i)->m_pNeuron)], 0);
        }
        return;
    }
    // The sizes before reading. The first serves as the shift for the new indices, and together
    // with the saved links they let the catch below take back a partial paste.
    const int offset = m_circuit.NeuronCount();
    const int cxCount = m_circuit.m_cxList.GetSize();
    const int markerCount = m_circuit.m_neuromodMarkers.GetSize();
    const std::vector<CCompartLinks::Link> oldLinks = m_circuit.m_compartLinks.m_links;
    try {
        const std::int32_t n = ReadElementCount(ar, 64, "count of neurons");
        if (offset + n > kMaxNeurons)
            throw CArchiveException::BadCount("count of neurons", n);
        for (int i = 0; i < n; ++i) {
            auto neuron = std::make_unique<CNetworkNeuron>(CNetworkNeuron::ReadOver{});
            neuron->Serialize(ar);
            // Overrides whatever group the neuron had where it was copied, as that number means
            // nothing in this circuit.
            neuron->tag = groupId;
            m_circuit.m_neurons.Add(std::move(neuron));
        }
        const std::int32_t links = ReadElementCount(ar, 8, "count of compartment links");
        for (int i = 0; i < links; ++i) {
            const std::int32_t a = ar.ReadInt();
            const std::int32_t b = ar.ReadInt();
            // Tested as stored, before the shift, so a link cannot reach a neuron outside the
            // pasted ones. With 5 neurons present, a stored link 0 to 2 then becomes 5 to 7.
            if (a < 0 || a >= n || b < 0 || b >= n)
                throw CArchiveException::OutOfRange("neuron of a compartment link", std::max(a, b) + 1, 1, n);
            m_circuit.m_compartLinks.m_links.emplace_back(a + offset, b + offset);
        }
        const std::int32_t cxs = ReadElementCount(ar, 60, "count of connexions");
        for (int i = 0; i < cxs; ++i) {
            auto cx = std::make_unique<CNetworkConnexion>(CNetworkConnexion::ReadOver{});
            cx->SerializeForCopy(ar);
            // Must precede the shift too: the stored ends count from 0 within the n neurons read.
            cx->CheckLoaded(n);
            cx->m_nSource += offset;
            cx->m_nTarget += offset;
            m_circuit.m_cxList.Add(std::move(cx));
        }
        const std::int32_t markers = ReadElementCount(ar, 40, "count of neuromodulator markers");
        for (int i = 0; i < markers; ++i) {
            auto marker = std::make_unique<CNetworkNeuromodUI>();
            marker->SerializeFields(ar, m_circuit, 0, offset);
            if (marker->m_nModulator < 0 || marker->m_nModulator >= SynapseTypeTables::kCount)
                throw CArchiveException::OutOfRange("neuromodulator of a marker", marker->m_nModulator, 0,
                                                    SynapseTypeTables::kCount - 1);
            // The marker has to sit on a neuron just added. A smaller index is one that was there
            // before, and a neuron not found gives a negative index, which is refused as well.
            if (m_circuit.GetNeuronIndex(marker->m_pNeuron) < offset)
                throw CArchiveException::OutOfRange("neuron of a marker",
                                                    m_circuit.GetNeuronIndex(marker->m_pNeuron) - offset + 1, 1, n);
            m_circuit.m_neuromodMarkers.Add(std::move(marker));
        }
        m_circuit.AttachLayoutElements();
    } catch (...) {
        // Takes off what was added, the markers before the neurons they point at, and passes the
        // exception on. Neurons and connexions that were there before keep their places.
        CircuitTruncate(m_circuit.m_neuromodMarkers, markerCount);
        CircuitTruncate(m_circuit.m_cxList, cxCount);
        m_circuit.m_compartLinks.m_links = oldLinks;
        CircuitTruncate(m_circuit.m_neurons, offset);
        throw;
    }
}

// Appends a tab-separated table to the text, one row for each stimulus. Each row has twelve cells,
// and a column that does not apply to the type keeps its dash, so the columns stay aligned.
void NetworkEditing::CopyStimuliAsText(QString& text) const
{
    static const char* const kTypeNames[] = {"Single pulse", "Gauss pulses", "Poisson pulses",
                                             "Sine wave",    "User eqn",     "File"};
    text += QStringLiteral("EXTERNAL STIMULI\n\n");
    text += QStringLiteral("Target(s)\tType\tAmp\tDur\tDelay\tInterval\tSD\tBurst dur\tPeriod\tOffset\tEqn\tFile\n");
    const QString dash = QStringLiteral("-");
    auto number = [](double v) { return QString::asprintf("%lf", v); };
    for (const auto& stim : m_circuit.m_stimuli) {
        const CEventTrigger& trig = stim->trigger;
        const int type = trig.kind;
        QString cells[12];
        std::fill(std::begin(cells), std::end(cells), dash);
        cells[0] = FormatIDList(GetStimulusTargets(stim.get()));
        // A type outside the table gives an empty name instead of an index past its end.
        cells[1] = type >= 0 && type <= 5 ? QString::fromLatin1(kTypeNames[type]) : QString();
        // The tests follow the order of kTypeNames. A sine wave, type 3, fills amplitude, delay,
        // period and offset, and the burst duration if bursts are on; its duration, interval and
        // SD stay dashes.
        if (type <= 3) {
            cells[2] = number(stim->amplitude);
            cells[4] = number(trig.start);
        }
        if (type <= 2)
            cells[3] = number(stim->duration);
        if (type == 1 || type == 2)
            cells[5] = number(trig.interval);
        if (type == 1)
            cells[6] = number(trig.intervalSD);
        if (type >= 1 && type <= 3 && trig.burst)
            cells[7] = number(trig.burstDuration);
        if (type == 3) {
            cells[8] = number(stim->period);
            cells[9] = number(stim->offset);
        }
        if (type == 4)
            cells[10] = stim->equation;
        if (type == 5)
            cells[11] = stim->fileName;
        QStringList row(std::begin(cells), std::end(cells));
        text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
}
