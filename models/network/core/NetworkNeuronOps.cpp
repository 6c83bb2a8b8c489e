// The network's operations behind the layout editor's neuron commands: arranging the
// neurons on the grid, zapping, automatic colours, the neuron matrix, and which results
// trace shows a neuron.
#include "models/network/core/NetworkNeuronOps.h"

#include "models/network/core/NetworkData.h"

#include "modelbase/AppState.h"
#include "modelbase/DocumentBase.h"
#include "platform/CFormat.h"
#include "platform/Ui.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The first eight are the classic set; the others go round the colour wheel by the golden
// angle, in three bands of saturation and value, so that neighbours in ID order differ.
std::array<COLORREF, kAutoColours> MakeAutoColours()
{
    std::array<COLORREF, kAutoColours> table = {0xB81AFF, 0x00D3FF, 0xF68300, 0x468C00,
                                                0x3D60A7, 0x69004F, 0xF6FF00, 0x8C7B3D};
    constexpr double kGoldenAngle = 137.50776405003785;
    constexpr double kSaturation[] = {0.95, 0.6, 0.8};
    constexpr double kValue[] = {0.9, 0.75, 0.55};
    for (int i = 8; i < kAutoColours; ++i) {
        // h is the hue in sixths of the wheel, from 0 to below 6. Entry 8 starts at 15 degrees, h
        // = 0.25, and entry 9 is at about 152.5 degrees, h = 2.54.
        const double h = std::fmod((i - 8) * kGoldenAngle + 15.0, 360.0) / 60.0;
        // Saturation changes with every entry and value with every third, so the nine pairs of
        // them recur every nine entries.
        const double s = kSaturation[i % 3];
        const double v = kValue[(i / 3) % 3];
        // c is the distance between the strongest and the weakest component, x the middle one, and
        // m the amount added to all three. Entry 8 has s = 0.8 and v = 0.55, so c = 0.44, x = 0.11
        // and m = 0.11, which gives RGB(140, 56, 28).
        const double c = v * s;
        const double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
        const double m = v - c;
        double r = 0, g = 0, b = 0;
        switch (int(h)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        // Only the last sixth, 5, is left for this case, since h stays below 6.
        default:
            r = c, b = x;
            break;
        }
        // A component plus m lies between 0 and v, which is at most 0.9, so the byte needs no
        // clamping.
        const auto byte = [m](double value) { return int(std::lround((value + m) * 255.0)); };
        table[size_t(i)] = RGB(byte(r), byte(g), byte(b));
    }
    return table;
}

} // namespace

QString NetworkMatrixRefusal(const NetworkMatrixShape& shape)
{
    // The product is taken in 64 bits: 100000 x 100000 would overflow an int and could slip under
    // the limit.
    const std::int64_t count = std::int64_t(shape.rows) * shape.columns;
    // The sides are tested on their own because two negative ones would give a positive count.
    if (shape.rows < 1 || shape.columns < 1)
        return QStringLiteral("A matrix needs at least one row and one column.");
    if (count > kMaxMatrixNeurons)
        return FormatC("A matrix of %d x %d neurons is too large: a circuit may hold at most %d neurons.", shape.rows,
                       shape.columns, kMaxMatrixNeurons);
    return {};
}

COLORREF NetworkAutoColour(int i)
{
    static const std::array<COLORREF, kAutoColours> kTable = MakeAutoColours();
    // The remainder of a negative i is negative, so the size is added and the remainder taken
    // again: -1 gives -1, then 127.
    return kTable[size_t(((i % kAutoColours) + kAutoColours) % kAutoColours)];
}

CNetworkConnexion* NetworkEditing::AddConnexion(int source, int target, int kind, int type, double delay)
{
    auto cx = std::make_unique<CNetworkConnexion>(source, target, kind, type, delay);
    ApplyRandomStrength(*cx);
    // The address is taken before the move empties cx. The list then owns the connexion, and the
    // caller only borrows it.
    CNetworkConnexion* added = cx.get();
    m_circuit.m_cxList.Add(std::move(cx));
    return added;
}

bool NetworkEditing::ArrangeNeurons(const CRect& layout)
{
    // A spacing below 1 would put every neuron on the same spot.
    const int s = std::max(1, int(m_layout.m_nGridSpacing));
    int x = layout.left + s;
    int y = layout.top + s;
    for (int i = 0; i < m_circuit.NeuronCount(); ++i) {
        // The row is tested before a neuron is placed. In a 100 x 100 layout with spacing 30,
        // places 30, 60 and 90 each way hold nine neurons and a tenth returns false. Those already
        // moved stay where they were put.
        if (y >= layout.bottom)
            return false;
        m_circuit.Neuron(i)->MoveCentreTo(x, y);
        x += s;
        if (x >= layout.right) {
            x = layout.left + s;
            y += s;
        }
    }
    return true;
}

std::vector<int> NetworkEditing::GetSelectedNeuronsAndGroupMembers() const
{
    std::vector<int> neurons = m_circuit.GetSelectedNeurons();
    for (int g : m_circuit.GetSelectedGroups())
        for (int n : m_circuit.GetNeuronsInGroup(g))
            neurons.push_back(n);
    // std::unique removes only neighbouring duplicates, so the sort must come first. Duplicates
    // arise when a neuron is selected and also belongs to a selected group.
    std::ranges::sort(neurons);
    neurons.erase(std::unique(neurons.begin(), neurons.end()), neurons.end());
    return neurons;
}

std::vector<int> NetworkCircuit::SetZapped(const std::vector<int>& neurons, bool zapped)
{
    std::vector<int> changed;
    for (int n : neurons) {
        if (n < 0 || n >= NeuronCount())
            continue;
        CNetworkNeuron& neuron = *Neuron(n);
        // Only real changes are reported, so a neuron listed twice appears once in the result and
        // one already in the wanted state not at all.
        if ((neuron.m_bZapped != 0) == zapped)
            continue;
        neuron.m_bZapped = zapped ? 1 : 0;
        changed.push_back(n);
    }
    return changed;
}

void NetworkCircuit::AutoColourNeurons()
{
    for (int i = 0; i < NeuronCount(); ++i) {
        Neuron(i)->m_fillColour = NetworkAutoColour(i);
        Neuron(i)->m_secondColour = NetworkAutoColour(i);
    }
}

bool NetworkEditing::ConfirmDeletingShown(int n)
{
    bool shown = false;
    // A negative n asks about every neuron, otherwise only n is looked at. The search stops at the
    // first one shown.
    for (int i = n < 0 ? 0 : n; i < (n < 0 ? m_circuit.NeuronCount() : n + 1) && !shown; ++i)
        shown = IsNeuronShown(i, true);
    if (RunState == RUN_NONE || !shown)
        return true;
    if (AfxMessageBox(QStringLiteral("You cannot delete a neuron showing on the Results screen. Clear screen?"),
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // The views are told to clear only after a yes, and only when there is a document.
    if (m_scope.m_pDoc)
        m_scope.m_pDoc->UpdateAllViews(HINT_NETWORK_CLEAR_RESULTS);
    return true;
}

bool NetworkEditing::BuildMatrix(const NetworkMatrixShape& shape, const CRect& layout, bool askFirst)
{
    // A shape that cannot be built is turned down before the user is asked anything, and both
    // tests come before the old circuit is deleted.
    if (!NetworkMatrixRefusal(shape).isEmpty() || (askFirst && !ConfirmDeletingShown(-1)))
        return false;
    DeleteAll();
    m_circuit.m_neurons.RemoveAll();
    const int rows = shape.rows, columns = shape.columns;
    // Neurons nearer than their own size cover each other and cannot be told apart or
    // picked: a step is never less than a neuron and a gap (on the grid, a whole number of
    // grid steps), and the caller grows the layout to hold the matrix.
    CNetworkNeuron* first = AddNeuron(layout.left, layout.top);
    // The size is known only from a real neuron, so the first is made at the corner, measured, and
    // moved to its place once the steps are known.
    const CSize size = first->GetDrawSize();
    const int least = std::max(size.cx, size.cy) + kMatrixGap;
    int dx = m_layout.m_nGridSpacing, dy = m_layout.m_nGridSpacing;
    if (shape.alignOnGrid) {
        // This rounds up to whole grid steps: with a spacing of 20 and a least distance of 50, 69
        // / 20 = 3 steps, so 60.
        dx = dy = dx * ((least + dx - 1) / dx);
    } else {
        // Dividing by one more than the count leaves a margin at both ends: a width of 1100 with
        // 10 columns gives 100, unless the least distance is larger.
        dx = std::max(least, layout.Width() / (columns + 1));
        dy = std::max(least, layout.Height() / (rows + 1));
        // These steps need not fall on the grid, so showing it and snapping to it are turned off.
        m_layout.m_bShowGrid = 0;
        m_layout.m_bSnapToGrid = 0;
    }
    first->MoveCentreTo(layout.left + dx, layout.top + dy);
    // The first row starts at column 1 because its first neuron exists already. Adding row by row
    // gives the neuron at (r, c) the index r * columns + c, which the wiring below relies on.
    for (int r = 0; r < rows; ++r)
        for (int c = r == 0 ? 1 : 0; c < columns; ++c)
            AddNeuron(layout.left + (c + 1) * dx, layout.top + (r + 1) * dy);
    const auto join = [this, &shape](int a, int b) { AddConnexion(a, b, shape.kind, shape.type, shape.delay); };
    if (shape.circuit == NetworkMatrixShape::Chain) {
        // The chain follows the index across row ends: with three columns, neuron 2 is joined to
        // neuron 3, the first of the next row.
        for (int i = 1; i < m_circuit.NeuronCount(); ++i)
            join(i - 1, i);
    } else if (shape.circuit == NetworkMatrixShape::Reciprocal) {
        // One junction that does not rectify couples both ways.
        const bool reverse =
            !(shape.kind == CX_ELECTRICAL && shape.type >= 0 && shape.type < SynapseTypeTables::kCount &&
              !m_types.m_electricalTypes[size_t(shape.type)].m_bRectifying);
        const auto pair = [&join, reverse](int a, int b) {
            join(a, b);
            if (reverse)
                join(b, a);
        };
        // The last column has no neighbour to the right and the last row none below. A 2 x 3
        // matrix has 4 pairs along rows and 3 along columns, so 14 connexions when both directions
        // are made.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c + 1 < columns; ++c)
                pair(r * columns + c, r * columns + c + 1);
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r + 1 < rows; ++r)
                pair(r * columns + c, (r + 1) * columns + c);
    }
    // The range counts from 1, so it now covers the whole new matrix.
    m_traceChoice.m_indexRange = {1, m_circuit.NeuronCount()};
    return true;
}

// The order of the results' traces: the neuron lists of the shown axes first, each
// listed neuron once per list, then the monitored kinds, the potential first of them.
int NetworkEditing::FindNeuronTrace(int n) const
{
    if (n < 0 || n >= m_circuit.NeuronCount())
        return -1;
    int trace = 0;
    for (int axis = 0; axis < NetworkTraceChoice::kTraceKinds; ++axis) {
        // A hidden axis has no traces, so its list must not move the count on.
        if (!m_scope.m_axes[axis].m_bVisible)
            continue;
        const NetworkTraceKind& list = m_traceChoice.m_traceKinds[axis];
        for (int listed : list.neurons) {
            // A listed neuron that does not qualify still takes up a trace and is counted. With
            // {4, 7} on one visible axis and {9} on the next, neuron 9 is trace 2.
            if (listed == n && !list.lead && !m_traceChoice.m_nResultsOption)
                return trace;
            ++trace;
        }
    }
    const int monitored =
        m_traceChoice.m_bSeparateMonitored ? m_traceChoice.m_nMonitored[0] : m_traceChoice.m_nMonitoredNeuron;
    // By now trace has counted every listed neuron on the visible axes, which makes it the index
    // of the monitored potential. The axis can be negative, so that is tested before it is used as
    // an index.
    const int potentialAxis = NetworkRunControl::TraceKindToAxis(0);
    if (m_traceChoice.m_traceKinds[0].extra && potentialAxis >= 0 && m_scope.m_axes[potentialAxis].m_bVisible &&
        monitored == n)
        return trace;
    return -1;
}
