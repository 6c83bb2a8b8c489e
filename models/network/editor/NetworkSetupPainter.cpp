// The setup view's circuit: the layout's frame, the scene's layers, the connexions' layer
// and the compartment links.
#include "models/network/editor/NetworkSetupPainter.h"

#include "controls/Dib.h"
#include "controls/Geometry.h"
#include "models/network/core/NetworkData.h"
#include "models/network/editor/NetworkCxHits.h"
#include "models/network/editor/NetworkGroupTracker.h"
#include "models/network/editor/NetworkPainters.h"
#include "platform/Gdi.h"
#include "views/DiagramScene.h"
#include "views/ViewItem.h"

#include <QFontMetrics>
#include <QHashFunctions>
#include <QPainter>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

void CNetworkSetupPainter::Draw(CDC& dc, CNetworkData* data, const Frame& frame)
{
    ++m_counts.draws;
    dc.FillSolidRect(CRect(0, 0, frame.size.width(), frame.size.height()), frame.background);
    if (!data)
        return;
    data->m_editing.FillLayoutDisplay();
    const CPoint origin = dc.SetViewportOrg(-frame.scroll.x, -frame.scroll.y);
    const CRect& layout = frame.layout;
    dc.Rectangle(layout);
    m_layoutBox.x = layout.right;
    m_layoutBox.y = layout.bottom;
    m_layoutBox.Draw(dc, 0);
    const CRect clip = dc.GetClipBox();
    frame.scene.Draw(dc, clip, 0, 0);
    DrawLayoutBitmap(dc, *data);
    DiagramGrid& grid = frame.grid;
    grid.margin = data->m_layout.m_nLayoutOrigin;
    grid.spacing = data->m_layout.m_nGridSpacing;
    if (data->m_layout.m_bShowGrid)
        grid.Draw(dc, layout);
    else
        CountGridLines(grid, layout);
    data->m_layout.m_nGridColumns = grid.linesX;
    data->m_layout.m_nGridRows = grid.linesY;
    dc.SetBkMode(TRANSPARENT);
    frame.scene.Draw(dc, clip, 1, 5);
    if (data->m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowConnexions]) {
        // The lanes of a crowded neuron at the layout's edge reach past it: its symbols stay
        // inside the frame, off whatever lies beside the layout.
        dc.IntersectClipRect(layout);
        CRect inside;
        inside.IntersectRect(clip, layout);
        DrawConnexions(dc, *data, frame, inside);
        CRect device = clip;
        device.OffsetRect(-frame.scroll.x, -frame.scroll.y);
        dc.SelectClipRect(device);
    }
    DrawCompartmentLinks(dc, *data);
    DrawGroupTracker(dc, *data, frame.trackedGroup);
    dc.SetViewportOrg(origin.x, origin.y);
}

// The picture an older file kept on its layout, at (margin + 5, margin + 5): as it is
// when its stored display size lies within 2 pixels of its own, else stretched to that
// size (a size that is not positive leaves it as it is). Decoded once, not per paint.
void CNetworkSetupPainter::DrawLayoutBitmap(CDC& dc, const CNetworkData& data)
{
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
    const int at = data.m_layout.m_nLayoutOrigin + 5;
    dc.DrawImage(at, at, m_bitmapShown);
}

void CNetworkSetupPainter::CountGridLines(DiagramGrid& grid, const CRect& layout)
{
    const int s = grid.spacing;
    grid.linesX = s > 0 ? std::max(0, (layout.Width() - 1) / s) : 0;
    grid.linesY = s > 0 ? std::max(0, (layout.Height() - 1) / s) : 0;
}

namespace {

// A 64-bit digest of a sequence of integers (FNV-1a over whole values).
struct Digest {
    std::uint64_t value = 0xcbf29ce484222325ull;
    void Add(std::int64_t v) { value = (value ^ std::uint64_t(v)) * 0x100000001b3ull; }
    void AddReal(double v) { Add(std::bit_cast<std::int64_t>(v)); }
};

// Makes the image of the size, transparent, unless it has that size: false when it cannot.
bool SizeLayer(QImage& image, QSize size)
{
    if (image.size() == size)
        return true;
    image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return false;
    image.fill(Qt::transparent);
    return true;
}

// Makes r (device pixels, within the image) transparent.
void ClearPixels(QImage& image, CRect r)
{
    r.IntersectRect(r, CRect(0, 0, image.width(), image.height()));
    for (int y = r.top; y < r.bottom; ++y)
        std::memset(image.scanLine(y) + size_t(r.left) * 4, 0, size_t(r.Width()) * 4);
}

} // namespace

bool CNetworkSetupPainter::LayOutConnexions(CNetworkData& data, const CNetworkCxLayout::Progress& progress)
{
    data.m_editing.FillLayoutDisplay();
    // The progress lets the program breathe: a paint meanwhile shows the layer as it was.
    m_bLayingOut = true;
    const bool done = m_layout.Update(data, progress);
    m_bLayingOut = false;
    return done;
}

std::uint64_t CNetworkSetupPainter::LookDigest(const CNetworkData& data, const CDC& dc, QSize size)
{
    Digest look;
    look.Add(data.m_layout.m_bColourByType);
    for (const auto& type : data.m_types.m_spikingTypes)
        look.Add(std::int64_t(type.m_colour));
    look.AddReal(data.m_layout.m_dHebbDisplayLow);
    look.AddReal(data.m_layout.m_dHebbDisplayHigh);
    look.Add(data.m_layout.m_bSingleColour);
    look.Add(std::int64_t(data.m_layout.m_crShadeBase));
    look.Add(size.width());
    look.Add(size.height());
    look.Add(std::int64_t(qHash(dc.GetCurrentFont().key())));
    look.Add(std::int64_t(dc.GetTextColor()));
    return look.value;
}

// The connexions are laid out in list order, again only where what the layout reads has
// changed since. They are painted into a layer of the whole client, painted again on the
// tiles where they changed, whole when they all look different or the view changed size,
// and in the strips a scroll uncovers; the layer is laid over the picture.
void CNetworkSetupPainter::DrawConnexions(CDC& dc, CNetworkData& data, const Frame& frame, const CRect& clip)
{
    if (m_bLayingOut) {
        if (!m_cxLayer.isNull())
            dc.DrawImage(frame.scroll.x, frame.scroll.y, m_cxLayer);
        return;
    }
    // What a layout done before the paint changed is painted with what this one changes.
    m_layout.Update(data);
    const std::uint64_t look = LookDigest(data, dc, frame.size);
    const CPoint scroll = frame.scroll;
    if (m_layout.WholeChanged() || look != m_look || m_cxLayer.size() != frame.size) {
        m_nSymbolReach = SymbolReach(dc);
        m_tiles.Invalidate();
        PaintConnexionLayer(data, dc, frame, {CRect(0, 0, frame.size.width(), frame.size.height())});
        ++m_counts.wholeLayers;
    } else {
        if (scroll != m_cxLayerScroll) {
            m_tiles.Invalidate();
            ScrollConnexionLayer(data, dc, frame);
        }
        if (!m_layout.Changes().empty())
            PaintChangedTiles(data, dc, frame);
    }
    m_layout.ChangesPainted();
    m_look = look;
    m_cxLayerScroll = scroll;
    if (m_cxLayer.isNull()) {
        ConnexionsIn(clip, m_which);
        PaintConnexions(data, dc, clip, m_which);
        return;
    }
    dc.DrawImage(scroll.x, scroll.y, m_cxLayer);
}

int CNetworkSetupPainter::SymbolReach(const CDC& dc)
{
    // The letter is centred 3 pixels below the symbol's centre, on its baseline.
    const QFontMetrics metrics(dc.GetCurrentFont());
    int reach = 0;
    for (char c = 'a'; c <= 'z'; ++c) {
        const QRect ink = metrics.boundingRect(QChar(c));
        reach = std::max(
            {reach, std::abs(ink.left()), std::abs(ink.right()), std::abs(ink.top() + 3), std::abs(ink.bottom() + 3)});
    }
    // Its square reaches 9 pixels from the centre, its wide pen two more.
    return std::max(2, reach + 2 - 9);
}

CRect CNetworkSetupPainter::SymbolBox(CPoint anchor) const
{
    CRect box(anchor.x - 9, anchor.y - 9, anchor.x + 9, anchor.y + 9);
    box.InflateRect(m_nSymbolReach, m_nSymbolReach);
    return box;
}

CNetworkCxTiles::Picture CNetworkSetupPainter::PictureOf(const CNetworkConnexion& cx) const
{
    if (cx.m_path.empty())
        return {};
    return {cx.m_path.data(), cx.m_path.size(), SymbolBox(CPoint(cx.x, cx.y))};
}

// The layer's picture moves with the scroll; only the strips it uncovers are painted.
void CNetworkSetupPainter::ScrollConnexionLayer(const CNetworkData& data, const CDC& like, const Frame& frame)
{
    const int dx = m_cxLayerScroll.x - frame.scroll.x;
    const int dy = m_cxLayerScroll.y - frame.scroll.y;
    const int w = frame.size.width(), h = frame.size.height();
    if (std::abs(dx) >= w || std::abs(dy) >= h) {
        PaintConnexionLayer(data, like, frame, {CRect(0, 0, w, h)});
        return;
    }
    QImage moved(m_cxLayer.size(), m_cxLayer.format());
    if (moved.isNull()) {
        PaintConnexionLayer(data, like, frame, {CRect(0, 0, w, h)});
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
    PaintConnexionLayer(data, like, frame, {rows, columns});
}

void CNetworkSetupPainter::PrepareLayerDC(CDC& dc, const CDC& like, const Frame& frame)
{
    dc.SelectObject(like.GetCurrentFont());
    dc.SetTextColor(like.GetTextColor());
    dc.SetBkMode(TRANSPARENT);
    dc.SetViewportOrg(-frame.scroll.x, -frame.scroll.y);
}

// Drawn as dc would draw them (its font and text colour) into the parts of the layer
// (device coordinates) on their transparent background, each clipped to its part: a
// line's pixels are the same clipped or not. A new layer when the view's size changed.
void CNetworkSetupPainter::PaintConnexionLayer(const CNetworkData& data, const CDC& like, const Frame& frame,
                                               const std::vector<CRect>& parts)
{
    if (!SizeLayer(m_cxLayer, frame.size))
        return;
    for (const CRect& part : parts)
        ClearPixels(m_cxLayer, part);
    CDC dc(m_cxLayer);
    PrepareLayerDC(dc, like, frame);
    for (const CRect& part : parts) {
        if (part.IsRectEmpty())
            continue;
        dc.SelectClipRect(part);
        const CRect area = Shifted(part, frame.scroll);
        ConnexionsIn(area, m_which);
        PaintConnexions(data, dc, area, m_which);
    }
}

void CNetworkSetupPainter::IndexTiles(const CNetworkData& data, const Frame& frame)
{
    m_tiles.Reset(frame.size, frame.scroll);
    const CRect client(0, 0, frame.size.width(), frame.size.height());
    ConnexionsIn(Shifted(client, frame.scroll), m_which);
    for (int i : m_which)
        m_tiles.Append(i, PictureOf(*data.m_circuit.m_cxList.At(i)));
}

void CNetworkSetupPainter::PaintChangedTiles(const CNetworkData& data, const CDC& like, const Frame& frame)
{
    const std::vector<CNetworkCxLayout::Change>& changes = m_layout.Changes();
    const auto was = [this](const CNetworkCxLayout::Change& change) {
        const CNetworkCxTiles::Picture none;
        return change.points == 0
                   ? none
                   : CNetworkCxTiles::Picture{m_layout.WasPath(change), change.points, SymbolBox(change.symbol)};
    };
    const auto now = [this, &data](int i) { return PictureOf(*data.m_circuit.m_cxList.At(i)); };
    if (!m_tiles.ValidFor(frame.size, frame.scroll)) {
        IndexTiles(data, frame);
    } else {
        for (const CNetworkCxLayout::Change& change : changes)
            m_tiles.Remove(change.index, was(change));
        for (const CNetworkCxLayout::Change& change : changes)
            m_tiles.Insert(change.index, now(change.index));
    }
    m_marked.assign(size_t(m_tiles.TileCount()), 0);
    for (const CNetworkCxLayout::Change& change : changes) {
        m_tiles.Mark(was(change), m_marked);
        m_tiles.Mark(now(change.index), m_marked);
    }
    const std::vector<CRect> areas = MarkedAreas();
    for (const CRect& area : areas)
        ClearPixels(m_cxLayer, area);
    CDC dc(m_cxLayer);
    PrepareLayerDC(dc, like, frame);
    for (const CRect& area : areas) {
        // The connexions of its tiles, each once, so that a symbol across tiles is drawn once.
        m_which.clear();
        for (int row = area.top / CNetworkCxTiles::kTile; row * CNetworkCxTiles::kTile < area.bottom; ++row)
            for (int column = area.left / CNetworkCxTiles::kTile; column * CNetworkCxTiles::kTile < area.right;
                 ++column) {
                const std::vector<std::int32_t>& listed = m_tiles.At(m_tiles.TileAt(column, row));
                m_which.insert(m_which.end(), listed.begin(), listed.end());
                ++m_counts.tiles;
            }
        std::sort(m_which.begin(), m_which.end());
        m_which.erase(std::unique(m_which.begin(), m_which.end()), m_which.end());
        dc.SelectClipRect(area);
        PaintConnexions(data, dc, Shifted(area, frame.scroll), m_which);
    }
}

// The marked tiles as rectangles: each row's runs, a run joined to the one of the same
// columns above.
std::vector<CRect> CNetworkSetupPainter::MarkedAreas() const
{
    std::vector<CRect> areas;
    const int columns = m_tiles.Columns();
    for (int row = 0; row < m_tiles.Rows(); ++row)
        for (int c = 0; c < columns;) {
            if (!m_marked[size_t(m_tiles.TileAt(c, row))]) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < columns && m_marked[size_t(m_tiles.TileAt(c, row))])
                ++c;
            const CRect run =
                Union(m_tiles.TileRect(m_tiles.TileAt(first, row)), m_tiles.TileRect(m_tiles.TileAt(c - 1, row)));
            const auto above = std::find_if(areas.begin(), areas.end(), [&run](const CRect& a) {
                return a.left == run.left && a.right == run.right && a.bottom == run.top;
            });
            if (above != areas.end())
                above->bottom = run.bottom;
            else
                areas.push_back(run);
        }
    return areas;
}

// A symbol may colour a little beyond the bounds.
void CNetworkSetupPainter::ConnexionsIn(const CRect& area, std::vector<int>& which) const
{
    which.clear();
    CRect wider = area;
    wider.InflateRect(m_nSymbolReach, m_nSymbolReach);
    const std::vector<CRect>& bounds = m_layout.Bounds();
    CRect meet;
    for (size_t i = 0; i < bounds.size(); ++i)
        if (meet.IntersectRect(bounds[i], wider))
            which.push_back(int(i));
}

void CNetworkSetupPainter::PaintConnexions(const CNetworkData& data, CDC& dc, const CRect& clip,
                                           const std::vector<int>& which)
{
    const std::vector<CRect>& bounds = m_layout.Bounds();
    const CPen oldPen = dc.SelectObject(CPen(PS_SOLID, 1, RGB(0, 0, 0)));
    CRect wider = clip;
    wider.InflateRect(m_nSymbolReach, m_nSymbolReach);
    CRect meet;
    for (int i : which) {
        if (!meet.IntersectRect(bounds[size_t(i)], wider))
            continue;
        const CNetworkConnexion& cx = *data.m_circuit.m_cxList.At(i);
        if (cx.m_path.empty())
            continue;
        dc.Polyline(cx.m_path.data(), int(cx.m_path.size()));
        ++m_counts.lines;
        if (meet.IntersectRect(SymbolBox(CPoint(cx.x, cx.y)), clip))
            PaintConnexionSymbol(dc, cx, data, false);
    }
    dc.SelectObject(oldPen);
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

void CNetworkSetupPainter::DrawCompartmentLinks(CDC& dc, const CNetworkData& data)
{
    const int n = data.m_circuit.NeuronCount();
    for (const auto& [a, b] : data.m_circuit.m_compartLinks.m_links) {
        if (a < 0 || b < 0 || a >= n || b >= n || data.m_circuit.Neuron(a)->tag >= 0)
            continue;
        CPoint from, to;
        if (CompartmentLinkLine(*data.m_circuit.Neuron(a), *data.m_circuit.Neuron(b), from, to)) {
            dc.MoveTo(from);
            dc.LineTo(to);
        }
    }
}
