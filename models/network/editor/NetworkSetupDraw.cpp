// The setup view's picture: its layers, painted in the order of the layout (images, the
// grid, markers, neurons, groups, annotations, connexions, compartment links), its
// tooltips built for the item under the pointer, and the connexion hit tests on the
// paths of the last paint.
#include "models/network/editor/NetworkSetup.h"

#include "models/network/editor/NetworkCxHits.h"
#include "models/network/editor/NetworkGroupTracker.h"

#include "controls/Dib.h"
#include "controls/Geometry.h"
#include "modelbase/AppState.h"
#include "models/network/editor/NetworkPainters.h"
#include "platform/Gdi.h"
#include "tooltip/RichToolTip.h"
#include "views/ViewItem.h"

#include <QElapsedTimer>
#include <QHashFunctions>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

// ---- The layers ----

void CNetworkSetup::BindScene()
{
    CNetworkData* data = Data();
    if (data == m_pBound)
        return;
    m_pBound = data;
    m_scene.ClearLayers();
    if (data)
        AddLayers(data);
}

void CNetworkSetup::AddLayers(CNetworkData* data)
{
    const auto layer = [](CAddInList* list, int role, int depth, bool items) {
        DiagramLayer l;
        l.list = list;
        l.role = role;
        l.depth = depth;
        l.selectable = l.dragged = items;
        return l;
    };
    // Markers: stimulus boxes when shown, neuromodulator discs with the connexions.
    DiagramLayer stim = layer(&data->m_stimMarkers, L_STIM, 2, false);
    stim.shown = [data] { return data->m_bShowStimBox != 0; };
    stim.draw = [](CDC& dc, CAddIn& item, int) { PaintStimMarker(dc, static_cast<CNetworkStimUI&>(item)); };
    DiagramLayer neuromod = layer(&data->m_neuromodMarkers, L_NEUROMOD, 2, false);
    neuromod.shown = [data] { return data->m_bPuzzle[NetworkLayoutSettings::kAllowConnexions] != 0; };
    neuromod.hits = [data](const CAddIn& item, CPoint pt) { return ConnexionsHit(*data) && item.HitTest(pt.x, pt.y); };
    neuromod.draw = [data](CDC& dc, CAddIn& item, int) {
        auto& marker = static_cast<CNetworkNeuromodUI&>(item);
        const int m = std::clamp(int(marker.m_nModulator), 0, SynapseTypeTables::kCount - 1);
        PaintNeuromodMarker(dc, marker, data->m_neuromodTypes[size_t(m)].m_colour);
    };
    // A neuron in a group is drawn, hit and selected through its group.
    DiagramLayer neurons = layer(&data->m_neurons, L_NEURONS, 3, true);
    neurons.hits = [](const CAddIn& item, CPoint pt) { return item.tag < 0 && item.HitTest(pt.x, pt.y); };
    neurons.draw = [this](CDC& dc, CAddIn& item, int i) {
        if (item.tag < 0)
            PaintNeuron(dc, static_cast<CNetworkNeuron&>(item), i);
    };
    DiagramLayer groups = layer(&data->m_groups, L_GROUPS, 4, true);
    groups.draw = [data](CDC& dc, CAddIn& item, int) {
        PaintGroup(dc, static_cast<CNetworkGroup&>(item), data->LayoutDisplay());
    };
    // Connexions are painted with their lanes (DrawConnexions), and hit in list order.
    DiagramLayer nodes = layer(&data->m_cxList, L_CX_NODES, 100, false);
    nodes.firstFromStart = true;
    nodes.shown = [data] { return ConnexionsHit(*data); };
    nodes.hits = [data](const CAddIn& item, CPoint pt) {
        const auto& cx = static_cast<const CNetworkConnexion&>(item);
        NetworkCxHit hit;
        return ConnexionShown(*data, cx) && SegmentHit(cx, pt, hit) && hit.onNode && !hit.atEnd;
    };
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
    DiagramLayer notes = layer(AnnotationList(), L_NOTES, 5, true);
    notes.locked = [data] { return data->m_bLockAnnotations != 0; };
    DiagramLayer images = layer(ImageList(), L_IMAGES, 0, true);
    images.locked = [data] { return data->m_bLockImages != 0; };
    for (DiagramLayer* l : {&stim, &neuromod, &neurons, &groups, &nodes, &segments, &notes, &images, &symbols})
        m_scene.AddLayer(std::move(*l));
}

// ---- Painting ----

void CNetworkSetup::OnDraw(CDC& dc)
{
    QElapsedTimer took;
    took.start();
    const CRect client = dc.GetClipBox();
    DrawCircuit(dc);
    // A watched run's lights go over the picture, which is kept without them.
    m_activity.PaintOver(dc, client, took.elapsed());
}

void CNetworkSetup::DrawCircuit(CDC& dc)
{
    dc.FillSolidRect(CRect(0, 0, width(), height()), FromQColor(palette().color(QPalette::Window)));
    CNetworkData* data = Data();
    if (!data)
        return;
    BindScene();
    data->FillLayoutDisplay();
    const CPoint scroll = GetScrollPosition();
    const CPoint origin = dc.SetViewportOrg(-scroll.x, -scroll.y);
    const CRect layout = GetLayoutRect();
    dc.Rectangle(layout);
    m_layoutBox.x = layout.right;
    m_layoutBox.y = layout.bottom;
    m_layoutBox.Draw(dc, 0);
    const CRect clip = dc.GetClipBox();
    m_scene.Draw(dc, clip, 0, 0);
    DrawLayoutBitmap(dc);
    m_grid.margin = data->m_nLayoutOrigin;
    m_grid.spacing = data->m_nGridSpacing;
    if (data->m_bShowGrid)
        m_grid.Draw(dc, layout);
    else
        CountGridLines(layout);
    data->m_nGridColumns = m_grid.linesX;
    data->m_nGridRows = m_grid.linesY;
    dc.SetBkMode(TRANSPARENT);
    m_scene.Draw(dc, clip, 1, 5);
    if (data->m_bPuzzle[NetworkLayoutSettings::kAllowConnexions])
        DrawConnexions(dc, clip);
    DrawCompartmentLinks(dc);
    DrawGroupTracker(dc, *data, m_nTrackedGroup);
    dc.SetViewportOrg(origin.x, origin.y);
}

// The picture an older file kept on its layout, at (margin + 5, margin + 5): as it is
// when its stored display size lies within 2 pixels of its own, else stretched to that
// size (a size that is not positive leaves it as it is). Decoded once, not per paint.
void CNetworkSetup::DrawLayoutBitmap(CDC& dc)
{
    const CNetworkData& data = *Data();
    if (!data.m_pLayoutBitmap || data.m_pLayoutBitmap->IsEmpty())
        return;
    if (m_bitmapBytes != data.m_pLayoutBitmap->Bytes()) {
        m_bitmapBytes = data.m_pLayoutBitmap->Bytes();
        m_bitmap = data.m_pLayoutBitmap->ToImage();
        m_bitmapShown = QImage();
    }
    if (m_bitmap.isNull())
        return;
    const CPoint display = data.m_layoutBitmapPos;
    const bool asItIs = (std::abs(display.x - m_bitmap.width()) < 2 && std::abs(display.y - m_bitmap.height()) < 2) ||
                        display.x <= 0 || display.y <= 0;
    const QSize wanted = asItIs ? m_bitmap.size() : QSize(display.x, display.y);
    if (m_bitmapShown.size() != wanted)
        m_bitmapShown = asItIs ? m_bitmap : m_bitmap.scaled(wanted, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const int at = data.m_nLayoutOrigin + 5;
    dc.DrawImage(at, at, m_bitmapShown);
}

void CNetworkSetup::CountGridLines(const CRect& layout)
{
    const int s = m_grid.spacing;
    m_grid.linesX = s > 0 ? std::max(0, (layout.Width() - 1) / s) : 0;
    m_grid.linesY = s > 0 ? std::max(0, (layout.Height() - 1) / s) : 0;
}

namespace {

// A 64-bit digest of a sequence of integers (FNV-1a over whole values).
struct Digest {
    std::uint64_t value = 0xcbf29ce484222325ull;
    void Add(std::int64_t v) { value = (value ^ std::uint64_t(v)) * 0x100000001b3ull; }
    void Add(const CRect& r)
    {
        Add(r.left);
        Add(r.top);
        Add(r.right);
        Add(r.bottom);
    }
    void Add(CPoint p)
    {
        Add(p.x);
        Add(p.y);
    }
    void AddReal(double v) { Add(std::bit_cast<std::int64_t>(v)); }
};

// Makes r (device pixels, within the image) transparent.
void ClearPixels(QImage& image, CRect r)
{
    r.IntersectRect(r, CRect(0, 0, image.width(), image.height()));
    for (int y = r.top; y < r.bottom; ++y)
        std::memset(image.scanLine(y) + size_t(r.left) * 4, 0, size_t(r.Width()) * 4);
}

} // namespace

CNetworkSetup::CxDigests CNetworkSetup::CxDigest() const
{
    const CNetworkData& data = *Data();
    Digest layout, look;
    layout.Add(std::int64_t(reinterpret_cast<std::uintptr_t>(&data)));
    layout.Add(data.NeuronCount());
    for (int i = 0; i < data.NeuronCount(); ++i) {
        const CNetworkNeuron& neuron = *data.Neuron(i);
        layout.Add(neuron.GetDrawRect());
        layout.Add(neuron.tag);
        layout.Add(neuron.m_bCylinder);
    }
    layout.Add(data.m_groups.GetSize());
    for (int g = 0; g < data.m_groups.GetSize(); ++g)
        layout.Add(data.Group(g)->GetDrawRect());
    layout.Add(data.m_cxList.GetSize());
    for (int i = 0; i < data.m_cxList.GetSize(); ++i) {
        const CNetworkConnexion& cx = *data.m_cxList.At(i);
        if (!ConnexionShown(data, cx)) {
            layout.Add(-1);
            continue;
        }
        layout.Add(cx.m_path.empty());
        layout.Add(cx.m_nSource);
        layout.Add(cx.m_nTarget);
        layout.Add(cx.m_loopOffset);
        layout.Add(std::int64_t(cx.m_nodes.size()));
        for (const CPoint& node : cx.m_nodes)
            layout.Add(node);
        look.Add(cx.selected);
        look.Add(cx.m_nKind);
        look.Add(cx.m_nType);
        look.AddReal(cx.m_dGain);
        look.AddReal(cx.m_dHebbDisplay);
    }
    // How the symbols are filled.
    look.Add(data.m_bColourByType);
    for (const auto& type : data.m_spikingTypes)
        look.Add(std::int64_t(type.m_colour));
    look.AddReal(data.m_dHebbDisplayLow);
    look.AddReal(data.m_dHebbDisplayHigh);
    look.Add(data.m_bSingleColour);
    look.Add(std::int64_t(data.m_crShadeBase));
    look.Add(std::int64_t(layout.value));
    return {layout.value, look.value};
}

// Every shown connexion is laid out in list order (its lane depends on those before it),
// again only when what the layout reads has changed since. They are painted into a layer
// of the whole client, painted again only when they look different or the view scrolled
// or changed size, and the layer is laid over the picture.
void CNetworkSetup::DrawConnexions(CDC& dc, const CRect& clip)
{
    CxDigests digest = CxDigest();
    // The digest counts whether each path is there, so that connexions made anew (a file
    // read into data at the same address) are laid out.
    if (digest.layout != m_cxDigest.layout) {
        LayOutConnexions();
        digest = CxDigest();
    }
    Digest look;
    look.Add(std::int64_t(digest.look));
    look.Add(width());
    look.Add(height());
    look.Add(std::int64_t(qHash(dc.GetCurrentFont().key())));
    look.Add(std::int64_t(dc.GetTextColor()));
    digest.look = look.value;
    const CPoint scroll = GetScrollPosition();
    if (digest.look != m_cxDigest.look || m_cxLayer.size() != size())
        PaintConnexionLayer(dc, {CRect(0, 0, width(), height())});
    else if (scroll != m_cxLayerScroll)
        ScrollConnexionLayer(dc, scroll);
    m_cxDigest = digest;
    m_cxLayerScroll = scroll;
    if (m_cxLayer.isNull()) {
        PaintConnexions(dc, clip);
        return;
    }
    dc.DrawImage(scroll.x, scroll.y, m_cxLayer);
}

// The layer's picture moves with the scroll; only the strips it uncovers are painted.
void CNetworkSetup::ScrollConnexionLayer(const CDC& like, CPoint scroll)
{
    const int dx = m_cxLayerScroll.x - scroll.x;
    const int dy = m_cxLayerScroll.y - scroll.y;
    const int w = width(), h = height();
    if (std::abs(dx) >= w || std::abs(dy) >= h) {
        PaintConnexionLayer(like, {CRect(0, 0, w, h)});
        return;
    }
    QImage moved(m_cxLayer.size(), m_cxLayer.format());
    if (moved.isNull()) {
        PaintConnexionLayer(like, {CRect(0, 0, w, h)});
        return;
    }
    moved.fill(Qt::transparent);
    {
        QPainter p(&moved);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(dx, dy), m_cxLayer);
    }
    m_cxLayer = std::move(moved);
    const CRect rows = dy > 0 ? CRect(0, 0, w, dy) : CRect(0, h + dy, w, h);
    const CRect columns = dx > 0 ? CRect(0, 0, dx, h) : CRect(w + dx, 0, w, h);
    PaintConnexionLayer(like, {rows, columns});
}

// Drawn as dc would draw them (its font and text colour) into the parts of the layer
// (device coordinates) on their transparent background; a new layer when the view's size
// changed.
void CNetworkSetup::PaintConnexionLayer(const CDC& like, std::initializer_list<CRect> parts)
{
    if (m_cxLayer.size() != size()) {
        m_cxLayer = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        if (m_cxLayer.isNull())
            return;
        m_cxLayer.fill(Qt::transparent);
    }
    CDC dc(m_cxLayer);
    dc.SelectObject(like.GetCurrentFont());
    dc.SetTextColor(like.GetTextColor());
    dc.SetBkMode(TRANSPARENT);
    const CPoint scroll = GetScrollPosition();
    dc.SetViewportOrg(-scroll.x, -scroll.y);
    for (const CRect& part : parts) {
        if (part.IsRectEmpty())
            continue;
        ClearPixels(m_cxLayer, part);
        dc.SelectClipRect(part);
        PaintConnexions(dc, dc.GetClipBox());
    }
}

void CNetworkSetup::PaintConnexions(CDC& dc, const CRect& clip)
{
    const CNetworkData& data = *Data();
    const CPen oldPen = dc.SelectObject(CPen(PS_SOLID, 1, RGB(0, 0, 0)));
    CRect meet;
    for (int i = 0; i < data.m_cxList.GetSize(); ++i) {
        const CNetworkConnexion& cx = *data.m_cxList.At(i);
        if (cx.m_path.empty() || !meet.IntersectRect(cx.PathBounds(), clip))
            continue;
        dc.Polyline(cx.m_path.data(), int(cx.m_path.size()));
        PaintConnexionSymbol(dc, cx, data, false);
    }
    dc.SelectObject(oldPen);
}

void CNetworkSetup::LayOutConnexions()
{
    CNetworkData& data = *Data();
    m_lanes.Clear();
    m_lanes.Reserve(size_t(data.m_cxList.GetSize()));
    for (int i = 0; i < data.m_cxList.GetSize(); ++i) {
        CNetworkConnexion& cx = *data.m_cxList.At(i);
        if (!ConnexionShown(data, cx) || !cx.LayoutPath(data, m_lanes, false))
            cx.m_path.clear();
    }
}

// ---- Compartment links ----

namespace {

struct LinkEnd {
    const CNetworkNeuron* neuron;
    bool Sphere() const { return !neuron->m_bCylinder; }
    // A cylinder's two ends: right then left, or top then bottom when upright.
    void Ends(CPoint out[2]) const
    {
        const CRect r = neuron->GetDrawRect();
        const int cx = (r.left + r.right) / 2;
        const int cy = (r.top + r.bottom) / 2;
        if (neuron->m_nCompartment) {
            out[0] = CPoint(cx, r.top);
            out[1] = CPoint(cx, r.bottom - 1);
        } else {
            out[0] = CPoint(r.right - 1, cy);
            out[1] = CPoint(r.left, cy);
        }
    }
};

double Distance(CPoint a, CPoint b)
{
    return std::hypot(double(b.x - a.x), double(b.y - a.y));
}

} // namespace

bool CompartmentLinkLine(const CNetworkNeuron& a, const CNetworkNeuron& b, CPoint& from, CPoint& to)
{
    const LinkEnd ea{&a}, eb{&b};
    if (ea.Sphere() && eb.Sphere()) {
        const CPoint ca = a.GetCentre(), cb = b.GetCentre();
        const double ra = a.GetRadius(), rb = b.GetRadius();
        if (ra + rb > Distance(ca, cb))
            return false;
        from = PointAtDistance(ca, cb, ra);
        to = PointAtDistance(cb, ca, rb);
        return true;
    }
    if (ea.Sphere() != eb.Sphere()) {
        const CNetworkNeuron& sphere = ea.Sphere() ? a : b;
        const LinkEnd cyl{ea.Sphere() ? &b : &a};
        CPoint ends[2];
        cyl.Ends(ends);
        const CPoint c = sphere.GetCentre();
        const double d0 = Distance(c, ends[0]), d1 = Distance(c, ends[1]);
        const CPoint nearer = d0 < d1 ? ends[0] : ends[1];
        if (sphere.GetRadius() > std::min(d0, d1))
            return false;
        from = PointAtDistance(c, nearer, sphere.GetRadius());
        to = nearer;
        return true;
    }
    CPoint endsA[2], endsB[2];
    ea.Ends(endsA);
    eb.Ends(endsB);
    double best = -1;
    for (const CPoint& p : endsA)
        for (const CPoint& q : endsB)
            if (const double d = Distance(p, q); best < 0 || d < best) {
                best = d;
                from = p;
                to = q;
            }
    const CRect ra = a.GetDrawRect(), rb = b.GetDrawRect();
    return !(ra.PtInRect(from) && ra.PtInRect(to)) && !(rb.PtInRect(from) && rb.PtInRect(to));
}

void CNetworkSetup::DrawCompartmentLinks(CDC& dc)
{
    const CNetworkData& data = *Data();
    const int n = data.NeuronCount();
    for (const auto& [a, b] : data.m_compartLinks.m_links) {
        if (a < 0 || b < 0 || a >= n || b >= n || data.Neuron(a)->tag >= 0)
            continue;
        CPoint from, to;
        if (CompartmentLinkLine(*data.Neuron(a), *data.Neuron(b), from, to)) {
            dc.MoveTo(from);
            dc.LineTo(to);
        }
    }
}

// ---- Tooltips ----

QString CNetworkSetup::TooltipTextAt(CPoint pt, CRect* over) const
{
    const CNetworkData* data = Data();
    if (!data)
        return {};
    const auto found = [over](const CRect& r, QString text) {
        if (over)
            *over = r;
        return text;
    };
    if (ConnexionsHit(*data))
        if (const int m = data->HitTestNeuromodMarkers(pt); m >= 0) {
            const CNetworkNeuromodUI& marker = *data->NeuromodMarker(m);
            const int type = std::clamp(int(marker.m_nModulator), 0, SynapseTypeTables::kCount - 1);
            return found(marker.GetRect(), QStringLiteral("Neuromodulator output: ") +
                                               data->m_neuromodTypes[size_t(type)].m_strDescription);
        }
    if (!data->m_bShowDescription)
        for (int i = data->NeuronCount() - 1; i >= 0; --i) {
            const CNetworkNeuron& neuron = *data->Neuron(i);
            if (neuron.tag < 0 && neuron.HitTest(pt.x, pt.y))
                return found(neuron.GetRect(), QString::asprintf("%d: ", i + 1) + neuron.name);
        }
    if (const int g = data->m_groups.TopMostAt(pt); g >= 0 && !ShowGroupDescription && !data->Group(g)->name.isEmpty())
        return found(data->Group(g)->GetRect(), data->Group(g)->name);
    const int c = HitTestConnexions(*data, pt);
    if (c < 0)
        return {};
    const CNetworkConnexion& cx = *data->m_cxList.At(c);
    const size_t t = size_t(cx.m_nType);
    QString text;
    switch (cx.m_nKind) {
    case CX_SPIKING:
        text = QString::asprintf("spiking chemical synapse\n%s\ndelay = %lg ms",
                                 qUtf8Printable(data->m_spikingTypes[t].m_strDescription), cx.m_dDelay);
        break;
    case CX_NONSPIKING:
        text = QString::asprintf("non-spiking chemical synapse\n%s",
                                 qUtf8Printable(data->m_nonSpikingTypes[t].m_strDescription));
        break;
    default:
        text = QString::asprintf("electrical synapse\n%s", qUtf8Printable(data->m_electricalTypes[t].m_strDescription));
        break;
    }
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
    if (text == m_tipText && over == m_tipRect)
        return;
    RebuildTooltips();
    m_tipText = text;
    m_tipRect = over;
    if (text.isEmpty())
        return;
    const CPoint s = GetScrollPosition();
    const QRect r = Shifted(over, CPoint(-s.x, -s.y)).ToQRect();
    AddToolTip(this, text, &r);
}

void CNetworkSetup::RebuildTooltips()
{
    if (CRichToolTip* tip = CRichToolTip::Of(this))
        tip->RemoveAllTools();
    m_tipText.clear();
    m_tipRect = CRect();
}
