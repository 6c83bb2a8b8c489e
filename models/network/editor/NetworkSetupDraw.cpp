// The setup view's picture: its scene's layers, the circuit painted by its painter with a
// run's lights over it, and its tooltips built for the item under the pointer.
#include "models/network/editor/NetworkSetup.h"

#include "models/network/editor/NetworkCxHits.h"

#include "controls/Dib.h"
#include "controls/Geometry.h"
#include "modelbase/AppState.h"
#include "models/network/editor/NetworkPainters.h"
#include "platform/Gdi.h"
#include "tooltip/RichToolTip.h"
#include "views/ViewItem.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <algorithm>

// ---- The layers ----

namespace {

// The scene's layers over the network's lists and the view's notes and images, in hit
// order, with the painters of their items.
void AddLayers(CDiagramScene& scene, CNetworkData* data, CAddInList* notesList, CAddInList* imagesList)
{
    using enum INetworkSetupView::Layer;
    // The items flag sets selectable and dragged together, so a layer either offers both or
    // neither; the marker and connexion layers pass false.
    const auto layer = [](CAddInList* list, int role, int depth, bool items) {
        DiagramLayer l;
        l.list = list;
        l.role = role;
        l.depth = depth;
        l.selectable = l.dragged = items;
        return l;
    };
    // Markers: stimulus boxes when shown, neuromodulator discs with the connexions.
    DiagramLayer stim = layer(&data->m_circuit.m_stimMarkers, L_STIM, 2, false);
    // The lambdas keep the data pointer and read the setting when called, so a changed switch
    // counts without the layers being built again.
    stim.shown = [data] { return data->m_layout.m_bShowStimBox != 0; };
    stim.draw = [](CDC& dc, CAddIn& item, int) { PaintStimMarker(dc, static_cast<CNetworkStimUI&>(item)); };
    DiagramLayer neuromod = layer(&data->m_circuit.m_neuromodMarkers, L_NEUROMOD, 2, false);
    neuromod.shown = [data] { return data->m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowConnexions] != 0; };
    // Tighter than shown: a marker that is drawn still takes no hit unless ConnexionsHit agrees.
    neuromod.hits = [data](const CAddIn& item, CPoint pt) { return ConnexionsHit(*data) && item.HitTest(pt.x, pt.y); };
    neuromod.draw = [data](CDC& dc, CAddIn& item, int) {
        auto& marker = static_cast<CNetworkNeuromodUI&>(item);
        // An out-of-range modulator takes the nearest table entry instead of indexing outside it:
        // -1 becomes 0, kCount becomes kCount - 1.
        const int m = std::clamp(int(marker.m_nModulator), 0, SynapseTypeTables::kCount - 1);
        PaintNeuromodMarker(dc, marker, data->m_types.m_neuromodTypes[size_t(m)].m_colour);
    };
    // A neuron in a group is drawn, hit and selected through its group.
    DiagramLayer neurons = layer(&data->m_circuit.m_neurons, L_NEURONS, 3, true);
    // A negative tag marks a neuron in no group. The draw lambda makes the same test, so a neuron
    // that is not painted cannot be hit either.
    neurons.hits = [](const CAddIn& item, CPoint pt) { return item.tag < 0 && item.HitTest(pt.x, pt.y); };
    neurons.draw = [](CDC& dc, CAddIn& item, int i) {
        if (item.tag < 0)
            PaintNeuron(dc, static_cast<CNetworkNeuron&>(item), i);
    };
    DiagramLayer groups = layer(&data->m_circuit.m_groups, L_GROUPS, 4, true);
    groups.draw = [data](CDC& dc, CAddIn& item, int) {
        PaintGroup(dc, static_cast<CNetworkGroup&>(item), data->m_editing.LayoutDisplay());
    };
    // Connexions are painted with their lanes (DrawConnexions), and hit in list order.
    DiagramLayer nodes = layer(&data->m_circuit.m_cxList, L_CX_NODES, 100, false);
    nodes.firstFromStart = true;
    nodes.shown = [data] { return ConnexionsHit(*data); };
    nodes.hits = [data](const CAddIn& item, CPoint pt) {
        const auto& cx = static_cast<const CNetworkConnexion&>(item);
        NetworkCxHit hit;
        // SegmentHit must run before the hit fields are read, since it fills them. A node at
        // either end is refused here, and such a point is left to the segments layer, which
        // accepts any SegmentHit.
        return ConnexionShown(*data, cx) && SegmentHit(cx, pt, hit) && hit.onNode && !hit.atEnd;
    };
    // Copied once nodes is complete, so list, depth, shown and the search direction carry over and
    // only what differs is set below.
    DiagramLayer segments = nodes;
    segments.role = L_CX_SEGMENTS;
    segments.hits = [data](const CAddIn& item, CPoint pt) {
        const auto& cx = static_cast<const CNetworkConnexion&>(item);
        NetworkCxHit hit;
        return ConnexionShown(*data, cx) && SegmentHit(cx, pt, hit);
    };
    // The end symbols, top-most last, for the double click; a press takes a connexion
    // through its line.
    DiagramLayer symbols = nodes;
    symbols.role = L_CX_SYMBOLS;
    symbols.firstFromStart = false;
    symbols.hits = [data](const CAddIn& item, CPoint pt) {
        return SymbolHit(*data, static_cast<const CNetworkConnexion&>(item), pt);
    };
    DiagramLayer notes = layer(notesList, L_NOTES, 5, true);
    notes.locked = [data] { return data->m_bLockAnnotations != 0; };
    DiagramLayer images = layer(imagesList, L_IMAGES, 0, true);
    images.locked = [data] { return data->m_bLockImages != 0; };
    // Nodes must come before segments: a point on an inner node passes both tests, and the segment
    // would otherwise claim it. Each layer is moved into the scene, so none of the locals may be
    // used afterwards.
    for (DiagramLayer* l : {&stim, &neuromod, &neurons, &groups, &nodes, &segments, &notes, &images, &symbols})
        scene.AddLayer(std::move(*l));
}

} // namespace

// Ties the scene's layers to the current circuit. It runs at each paint that has a circuit, so it
// returns at once while the circuit is the same object. On a change the old layers go first,
// because their lambdas hold the previous circuit's pointer.
void CNetworkSetup::BindScene()
{
    CNetworkData* data = Data();
    if (data == m_pBound)
        return;
    m_pBound = data;
    m_scene.ClearLayers();
    if (data)
        AddLayers(m_scene, data, AnnotationList(), ImageList());
}

// ---- Painting ----

void CNetworkSetup::OnDraw(CDC& dc)
{
    // Started before binding and drawing, so the time handed to PaintOver covers both.
    QElapsedTimer took;
    took.start();
    const CRect client = dc.GetClipBox();
    CNetworkData* data = Data();
    if (data)
        BindScene();
    // Designated initialisers must follow the order in which the struct declares its members.
    m_painter.Draw(dc, data,
                   {.scene = m_scene,
                    .grid = m_grid,
                    .size = size(),
                    .scroll = GetScrollPosition(),
                    .layout = GetLayoutRect(),
                    .background = FromQColor(palette().color(QPalette::Window)),
                    .trackedGroup = m_nTrackedGroup});
    // A watched run's lights go over the picture, which is kept without them.
    m_activity.PaintOver(dc, client, took.elapsed());
}

// ---- Tooltips ----

QString CNetworkSetup::TooltipTextAt(CPoint pt, CRect* over) const
{
    // The first match wins, in the order neuromodulator marker, neuron, group, connexion. The
    // point is in layout coordinates, and so is the rectangle handed back.
    const CNetworkData* data = Data();
    if (!data)
        return {};
    // Writes the rectangle only on a match, and only if the caller asked for it.
    const auto found = [over](const CRect& r, QString text) {
        if (over)
            *over = r;
        return text;
    };
    if (ConnexionsHit(*data))
        if (const int m = data->m_editing.HitTestNeuromodMarkers(pt); m >= 0) {
            const CNetworkNeuromodUI& marker = *data->m_circuit.NeuromodMarker(m);
            // The same clamp as in the marker's painter, so the text and the disc's colour come
            // from the same type.
            const int type = std::clamp(int(marker.m_nModulator), 0, SynapseTypeTables::kCount - 1);
            return found(marker.GetRect(), QStringLiteral("Neuromodulator output: ") +
                                               data->m_types.m_neuromodTypes[size_t(type)].m_strDescription);
        }
    // Searched from the end, so the later of two overlapping neurons answers. The number shown is
    // one-based: index 0 reads "1: " and then the name.
    if (!data->m_layout.m_bShowDescription)
        for (int i = data->m_circuit.NeuronCount() - 1; i >= 0; --i) {
            const CNetworkNeuron& neuron = *data->m_circuit.Neuron(i);
            if (neuron.tag < 0 && neuron.HitTest(pt.x, pt.y))
                return found(neuron.GetRect(), QString::asprintf("%d: ", i + 1) + neuron.name);
        }
    // The index test comes first so that Group is not called with a negative index. An unnamed
    // group falls through to the connexions.
    if (const int g = data->m_circuit.m_groups.TopMostAt(pt);
        g >= 0 && !ShowGroupDescription && !data->m_circuit.Group(g)->name.isEmpty())
        return found(data->m_circuit.Group(g)->GetRect(), data->m_circuit.Group(g)->name);
    const int c = HitTestConnexions(*data, pt);
    if (c < 0)
        return {};
    const CNetworkConnexion& cx = *data->m_circuit.m_cxList.At(c);
    // The type number picks a row in the table of the connexion's own kind, so it means nothing
    // without m_nKind.
    const size_t t = size_t(cx.m_nType);
    QString text;
    switch (cx.m_nKind) {
    case CX_SPIKING:
        text = QString::asprintf("spiking chemical synapse\n%s\ndelay = %lg ms",
                                 qUtf8Printable(data->m_types.m_spikingTypes[t].m_strDescription), cx.m_dDelay);
        break;
    case CX_NONSPIKING:
        text = QString::asprintf("non-spiking chemical synapse\n%s",
                                 qUtf8Printable(data->m_types.m_nonSpikingTypes[t].m_strDescription));
        break;
    // Any kind other than the two chemical ones is described as electrical.
    default:
        text = QString::asprintf("electrical synapse\n%s",
                                 qUtf8Printable(data->m_types.m_electricalTypes[t].m_strDescription));
        break;
    }
    // A gain of exactly 1 is left out; 0.5 adds the line "gain modulator = 0.5".
    if (cx.m_dGain != 1.0)
        text += QString::asprintf("\ngain modulator = %lg", cx.m_dGain);
    return found(cx.GetRect(), text);
}

// The tooltip window holds one tool: the item under the pointer, built when the pointer
// comes to it.
void CNetworkSetup::ShowTooltipAt(CPoint client)
{
    CRect over;
    const QString text = TooltipTextAt(ToLayout(client), &over);
    // Text alone is not enough: two connexions of the same type can read alike, and only the
    // rectangle tells that the pointer has moved to the other.
    if (text == m_tipText && over == m_tipRect)
        return;
    // Must come before the two assignments below, because it clears the remembered text and
    // rectangle.
    RebuildTooltips();
    m_tipText = text;
    m_tipRect = over;
    if (text.isEmpty())
        return;
    // The tool's rectangle is in client coordinates, so the scroll position is taken off: a left
    // edge at 150 with a scroll of 100 lands at 50.
    const CPoint s = GetScrollPosition();
    const QRect r = Shifted(over, CPoint(-s.x, -s.y)).ToQRect();
    AddToolTip(this, text, &r);
}

// Drops the tool and forgets what it showed, so the next ShowTooltipAt over an item builds it
// afresh even if its text and place are unchanged. The group keys call it after their command for
// that reason.
void CNetworkSetup::RebuildTooltips()
{
    // With no tooltip window there is nothing to remove, but the remembered item is still cleared.
    if (CRichToolTip* tip = CRichToolTip::Of(this))
        tip->RemoveAllTools();
    m_tipText.clear();
    m_tipRect = CRect();
}
