#include "models/network/editor/NetworkActivity.h"

#include "models/network/core/NetworkData.h"
#include "models/network/editor/NetworkGroupView.h"
#include "models/network/editor/NetworkPainters.h"
#include "models/network/editor/NetworkSetupWindows.h"
#include "platform/BackingImage.h"
#include "platform/Gdi.h"
#include "views/BaseView.h"
#include "views/ViewItem.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The lights take at most about this share of the time: a frame that took t waits
// kQuietFactor * t before the next.
constexpr int kQuietFactor = 8;

// Copies r (device pixels, clipped to both images) between images of the same format.
void CopyPixels(const QImage& from, QImage& to, CRect r)
{
    if (from.size() != to.size() || from.format() != to.format())
        return;
    r.IntersectRect(r, CRect(0, 0, to.width(), to.height()));
    if (r.IsRectEmpty())
        return;
    const size_t bytes = size_t(r.Width()) * 4;
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(to.scanLine(y) + size_t(r.left) * 4, from.constScanLine(y) + size_t(r.left) * 4, bytes);
}

bool Meets(const CRect& a, const CRect& b)
{
    CRect in;
    return in.IntersectRect(a, b) != 0;
}

// Whether the connexions' symbols show the Hebbian memory (not their types' colours, nor
// a question mark).
bool MemoryShown(const CNetworkData& data)
{
    return !data.m_layout.m_bColourByType && data.m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowConnexions];
}

} // namespace

CNetworkActivity::CNetworkActivity(CBaseView& view, CBackingImage& backing, CNetworkSetupWindows& windows)
    : m_view(view), m_backing(backing), m_windows(windows)
{
    m_timer.setInterval(kRefreshMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Frame(); });
}

CNetworkActivity::~CNetworkActivity()
{
    if (m_pWatched && m_pWatched == Data())
        Data()->m_runControl.SetStepWatcher(nullptr);
}

CNetworkData* CNetworkActivity::Data() const
{
    return dynamic_cast<CNetworkData*>(m_view.GetData());
}

int CNetworkActivity::RefreshMs() const
{
    // Never more often than the screen shows a new picture.
    const QScreen* screen = m_view.screen() ? m_view.screen() : QGuiApplication::primaryScreen();
    const double hz = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
    return std::max(kRefreshMs, int(std::ceil(1000.0 / hz)));
}

void CNetworkActivity::Start()
{
    CNetworkData* data = Data();
    if (!data)
        return;
    // A run still watched ends first: its lights index the connexions it watched.
    if (m_pWatched)
        Stop();
    m_spiked.assign(size_t(data->m_circuit.NeuronCount()), 0);
    m_neuronLit.assign(size_t(data->m_circuit.NeuronCount()), 0);
    m_bAnySpike = false;
    data->m_runControl.SetStepWatcher(this);
    // The picture as it stands has no lights: it is kept when the first light is painted.
    m_bUnlitKept = false;
    m_pWatched = data;
    WatchVisibleArea();
    m_timer.start(RefreshMs());
}

void CNetworkActivity::Stop()
{
    // Data that has gone since (a file read) went with its watcher.
    CNetworkData* data = Data();
    const bool same = data && data == m_pWatched;
    if (same)
        data->m_runControl.SetStepWatcher(nullptr);
    m_timer.stop();
    if (CNetworkGroupPane* pane = m_windows.GroupPane())
        pane->View()->EndActivity();
    // New data is drawn anew, as is a changed circuit; the watched data's lights go out,
    // over the shades of what the connexions learned up to the last step.
    if (same && CircuitChanged(data->m_circuit)) {
        m_backing.ForgetAsIs();
        m_view.update();
    } else if (same) {
        m_bShadesDue = data->m_runState.UpdateHebbianDisplays() || m_bShadesDue;
        const bool drawAll = !data->m_layout.m_bNeuronDrawing;
        if (m_bShadesDue)
            ShowChangedShades(*data, m_view.isVisible() && !drawAll);
        m_backing.RepaintAsIs(LightsOut());
    }
    m_pWatched = nullptr;
    m_shownCx.clear();
    m_shownCxIndex.clear();
    ForgetLights();
    m_watchedCx.Clear();
    // The picture's copy keeps its memory for the next run.
    m_bUnlitKept = false;
}

void CNetworkActivity::ForgetLights()
{
    m_shownNeurons.clear();
    m_shownCx.clear();
    m_shownCxIndex.clear();
    std::fill(m_neuronLit.begin(), m_neuronLit.end(), 0);
    m_cxLit.assign(size_t(m_watchedCx.Count()), 0);
}

void CNetworkActivity::Forget()
{
    // The connexions marked may be gone: the next frame watches the area anew.
    m_shownCx.clear();
    m_shownCxIndex.clear();
    m_watchedCx.Clear();
    m_cxLit.clear();
    m_bWatchStale = true;
}

bool CNetworkActivity::CircuitChanged(const NetworkCircuit& circuit) const
{
    return circuit.m_neurons.Changes() != m_neuronChanges || circuit.m_cxList.Changes() != m_cxChanges;
}

// The connexions in the visible area, and those the group pane shows.
void CNetworkActivity::WatchVisibleArea()
{
    const CNetworkData* data = Data();
    m_watchedArea = m_view.GetVisibleLayoutRect();
    m_bWatchStale = false;
    std::vector<std::uint8_t> member;
    CNetworkGroupPane* pane = m_windows.GroupPane();
    if (data && pane) {
        member.assign(size_t(data->m_circuit.NeuronCount()), 0);
        for (const int n : pane->View()->Members())
            if (n >= 0 && size_t(n) < member.size())
                member[size_t(n)] = 1;
    }
    const auto isMember = [&member](int n) { return n >= 0 && size_t(n) < member.size() && member[size_t(n)]; };
    std::vector<const CNetworkConnexion*> watched;
    if (data) {
        m_neuronChanges = data->m_circuit.m_neurons.Changes();
        m_cxChanges = data->m_circuit.m_cxList.Changes();
        if (m_spiked.size() != size_t(data->m_circuit.NeuronCount())) {
            m_spiked.assign(size_t(data->m_circuit.NeuronCount()), 0);
            m_neuronLit.assign(size_t(data->m_circuit.NeuronCount()), 0);
        }
        for (const auto& item : data->m_circuit.m_cxList) {
            const auto* cx = static_cast<const CNetworkConnexion*>(item.get());
            if (InWatchedArea(*cx) || isMember(cx->m_nSource) || isMember(cx->m_nTarget))
                watched.push_back(cx);
        }
    }
    m_watchedCx.Watch(std::move(watched));
    m_cxLit.assign(size_t(m_watchedCx.Count()), 0);
    m_cxShade.assign(size_t(m_watchedCx.Count()), kNoShade);
    m_bShadesDue = true;
    m_frameCx.reserve(size_t(m_watchedCx.Count()));
}

bool CNetworkActivity::InWatchedArea(const CNetworkConnexion& cx) const
{
    return !cx.m_path.empty() && Meets(cx.GetRect(), m_watchedArea);
}

void CNetworkActivity::StepDone(const NetworkCircuit& circuit, std::span<const std::int32_t> spikers,
                                std::span<const CNetworkConnexion* const> arrived)
{
    for (const std::int32_t n : spikers)
        if (size_t(n) < m_spiked.size()) {
            m_spiked[size_t(n)] = 1;
            m_bAnySpike = true;
        }
    // A connexion's address may be a new one's once the list changed: none is marked
    // until the next frame watches anew.
    if (CircuitChanged(circuit))
        m_bWatchStale = true;
    if (!m_bWatchStale)
        m_watchedCx.Arrived(arrived);
}

void CNetworkActivity::Frame()
{
    CNetworkData* data = Data();
    if (!data || data != m_pWatched) {
        Stop();
        return;
    }
    QElapsedTimer took;
    took.start();
    // The circuit changed under the run: the connexions lit may be gone, so they are
    // forgotten unread and the picture is drawn anew.
    if (CircuitChanged(data->m_circuit)) {
        Forget();
        m_backing.ForgetAsIs();
        m_view.update();
    }
    // Scrolled or resized: the lights shown go out, and the new area is watched.
    if (m_bWatchStale || m_view.GetVisibleLayoutRect() != m_watchedArea) {
        m_backing.RepaintAsIs(LightsOut());
        ForgetLights();
        WatchVisibleArea();
    }
    // What the connexions have learned so far shades their symbols (taken as the run ends
    // or pauses when the symbols show their types).
    if (MemoryShown(*data))
        m_bShadesDue = data->m_runState.UpdateHebbianDisplays() || m_bShadesDue;
    m_frameCx.clear();
    for (const std::int32_t i : m_watchedCx.Reached())
        m_frameCx.push_back(m_watchedCx.At(i));
    // The group view's members are drawn there alone.
    if (CNetworkGroupPane* pane = m_windows.GroupPane())
        pane->View()->ShowActivity(m_spiked, m_frameCx);
    // Neurons coloured by their potential change at every step: the circuit is drawn
    // again, lights and all.
    const bool drawAll = !data->m_layout.m_bNeuronDrawing;
    if (m_view.isVisible() && !drawAll)
        PaintChangedLights(*data);
    else
        TakeLightsWithoutPainting(*data);
    if (m_bShadesDue)
        ShowChangedShades(*data, m_view.isVisible() && !drawAll);
    if (drawAll)
        m_view.update();
    const qint64 spent = took.elapsed() + (drawAll ? m_nLastDrawMs : 0);
    m_timer.setInterval(std::max(RefreshMs(), int(spent * kQuietFactor)));
}

// The marks become the lights of this frame; a hidden view or one drawn whole paints
// them with the circuit.
void CNetworkActivity::TakeLightsWithoutPainting(const CNetworkData& data)
{
    m_shownNeurons.clear();
    m_shownCx.clear();
    m_shownCxIndex.clear();
    std::fill(m_neuronLit.begin(), m_neuronLit.end(), 0);
    std::fill(m_cxLit.begin(), m_cxLit.end(), 0);
    if (std::exchange(m_bAnySpike, false))
        for (size_t n = 0; n < m_spiked.size(); ++n)
            if (std::exchange(m_spiked[n], 0) && int(n) < data.m_circuit.NeuronCount() &&
                data.m_circuit.Neuron(int(n))->tag < 0 &&
                Meets(data.m_circuit.Neuron(int(n))->GetRect(), m_watchedArea)) {
                m_shownNeurons.push_back(int(n));
                m_neuronLit[n] = 1;
            }
    for (const std::int32_t i : m_watchedCx.Reached())
        if (InWatchedArea(*m_watchedCx.At(i))) {
            m_shownCx.push_back(m_watchedCx.At(i));
            m_shownCxIndex.push_back(i);
            m_cxLit[size_t(i)] = 1;
        }
    m_watchedCx.TakeReached();
}

void CNetworkActivity::PaintChangedLights(const CNetworkData& data)
{
    const CPoint scroll = m_view.GetScrollPosition();
    const auto client = [&scroll](const CRect& layout) { return Shifted(layout, CPoint(-scroll.x, -scroll.y)); };
    const auto neuronRect = [&data](int n) { return data.m_circuit.Neuron(n)->GetRect(); };
    const auto lightOn = [&](int n) {
        return m_spiked[size_t(n)] && data.m_circuit.Neuron(n)->tag < 0 && Meets(neuronRect(n), m_watchedArea);
    };
    QImage& picture = m_backing.Image();
    CRect dirty;
    CRect restored; // where lights went out, in layout coordinates
    // Out: lit last frame and not reached since.
    const auto goOut = [&](const CRect& layout) {
        KeepUnlit(picture);
        CopyPixels(m_unlit, picture, client(layout));
        restored = Union(restored, layout);
        dirty = Union(dirty, client(layout));
    };
    m_keptNeurons.clear();
    for (const int n : m_shownNeurons) {
        if (n < data.m_circuit.NeuronCount() && lightOn(n)) {
            m_keptNeurons.push_back(n);
            continue;
        }
        if (n < data.m_circuit.NeuronCount())
            goOut(neuronRect(n));
        if (size_t(n) < m_neuronLit.size())
            m_neuronLit[size_t(n)] = 0;
    }
    m_keptCx.clear();
    for (const std::int32_t i : m_shownCxIndex) {
        if (m_watchedCx.WasReached(i)) {
            m_keptCx.push_back(i);
            continue;
        }
        goOut(m_watchedCx.At(i)->GetRect());
        m_cxLit[size_t(i)] = 0;
    }
    // On: reached since the last frame and not lit; a light kept is painted again only
    // where a light going out took part of it.
    m_shownNeurons.clear();
    m_paintNeurons.clear();
    if (std::exchange(m_bAnySpike, false))
        for (size_t n = 0; n < m_spiked.size(); ++n) {
            if (!m_spiked[n])
                continue;
            if (int(n) < data.m_circuit.NeuronCount() && !m_neuronLit[n] && lightOn(int(n))) {
                m_neuronLit[n] = 1;
                m_paintNeurons.push_back(int(n));
            }
            m_spiked[n] = 0;
        }
    for (const int n : m_keptNeurons) {
        m_shownNeurons.push_back(n);
        if (Meets(neuronRect(n), restored))
            m_paintNeurons.push_back(n);
    }
    m_shownNeurons.insert(m_shownNeurons.end(), m_paintNeurons.begin(), m_paintNeurons.end());
    std::sort(m_shownNeurons.begin(), m_shownNeurons.end());
    m_shownNeurons.erase(std::unique(m_shownNeurons.begin(), m_shownNeurons.end()), m_shownNeurons.end());
    m_paintCx.clear();
    for (const std::int32_t i : m_watchedCx.Reached())
        if (!m_cxLit[size_t(i)] && InWatchedArea(*m_watchedCx.At(i))) {
            m_cxLit[size_t(i)] = 1;
            m_paintCx.push_back(m_watchedCx.At(i));
        }
    for (const std::int32_t i : m_keptCx)
        if (Meets(m_watchedCx.At(i)->GetRect(), restored))
            m_paintCx.push_back(m_watchedCx.At(i));
    m_watchedCx.TakeReached();
    m_shownCx.clear();
    m_shownCxIndex.clear();
    for (int i = 0; i < m_watchedCx.Count(); ++i)
        if (m_cxLit[size_t(i)]) {
            m_shownCx.push_back(m_watchedCx.At(i));
            m_shownCxIndex.push_back(i);
        }
    if (!m_paintNeurons.empty() || !m_paintCx.empty()) {
        KeepUnlit(picture);
        CDC dc(picture);
        dc.SetViewportOrg(-scroll.x, -scroll.y);
        PaintLights(dc, m_paintNeurons, m_paintCx);
    }
    for (const int n : m_paintNeurons)
        dirty = Union(dirty, client(neuronRect(n)));
    for (const CNetworkConnexion* cx : m_paintCx)
        dirty = Union(dirty, client(cx->GetRect()));
    m_backing.RepaintAsIs(dirty);
}

void CNetworkActivity::PaintLights(CDC& dc, const std::vector<int>& neurons,
                                   const std::vector<const CNetworkConnexion*>& connexions)
{
    const CNetworkData* data = Data();
    if (!data)
        return;
    for (const int n : neurons)
        if (n < data->m_circuit.NeuronCount())
            FlashNeuron(dc, *data->m_circuit.Neuron(n));
    if (connexions.empty())
        return;
    const CPen oldPen = dc.SelectObject(CPen(PS_SOLID, 1, RGB(0, 0, 0)));
    for (const CNetworkConnexion* cx : connexions)
        PaintConnexionSymbol(dc, *cx, *data, false, true);
    dc.SelectObject(oldPen);
}

bool CNetworkActivity::HebbianShade(const CNetworkData& data, const CNetworkConnexion& cx) const
{
    return cx.m_nKind == CX_SPIKING && cx.m_nType >= 0 && cx.m_nType < SynapseTypeTables::kCount &&
           data.m_types.m_spikingTypes[size_t(cx.m_nType)].m_bHebbian;
}

void CNetworkActivity::ShowChangedShades(const CNetworkData& data, bool paint)
{
    m_bShadesDue = false;
    if (!MemoryShown(data))
        return;
    m_shadeCx.clear();
    bool changed = false;
    for (int i = 0; i < m_watchedCx.Count(); ++i) {
        const CNetworkConnexion& cx = *m_watchedCx.At(i);
        if (!HebbianShade(data, cx))
            continue;
        const COLORREF fill = ConnexionSymbolFill(cx, data);
        if (fill == m_cxShade[size_t(i)])
            continue;
        changed = true;
        // A view not painted here is drawn whole, with the present shades.
        m_cxShade[size_t(i)] = fill;
        if (InWatchedArea(cx))
            m_shadeCx.push_back(i);
    }
    if (changed)
        if (CNetworkGroupPane* pane = m_windows.GroupPane())
            pane->View()->update();
    if (!paint || m_shadeCx.empty())
        return;
    QImage& picture = m_backing.Image();
    KeepUnlit(picture);
    const CPoint scroll = m_view.GetScrollPosition();
    CRect dirty;
    // The picture without lights takes every new shade; the picture those not lit now
    // (a lit one shows its new shade when its light goes out).
    for (QImage* image : {&m_unlit, &picture}) {
        CDC dc(*image);
        dc.SetViewportOrg(-scroll.x, -scroll.y);
        const CPen oldPen = dc.SelectObject(CPen(PS_SOLID, 1, RGB(0, 0, 0)));
        for (const std::int32_t i : m_shadeCx) {
            if (image == &picture && m_cxLit[size_t(i)])
                continue;
            const CNetworkConnexion& cx = *m_watchedCx.At(i);
            PaintConnexionSymbol(dc, cx, data, false);
            if (image == &picture)
                dirty = Union(dirty, Shifted(cx.GetRect(), CPoint(-scroll.x, -scroll.y)));
        }
        dc.SelectObject(oldPen);
    }
    m_backing.RepaintAsIs(dirty);
}

CRect CNetworkActivity::LightsOut()
{
    // No light was painted since the run started.
    if (!m_bUnlitKept)
        return CRect();
    const CNetworkData* data = Data();
    QImage& picture = m_backing.Image();
    const CPoint scroll = m_view.GetScrollPosition();
    CRect out;
    const auto restore = [&](const CRect& layout) {
        const CRect client = Shifted(layout, CPoint(-scroll.x, -scroll.y));
        CopyPixels(m_unlit, picture, client);
        out = Union(out, client);
    };
    for (int n : m_shownNeurons)
        if (data && n < data->m_circuit.NeuronCount())
            restore(data->m_circuit.Neuron(n)->GetRect());
    for (const CNetworkConnexion* cx : m_shownCx)
        restore(cx->GetRect());
    return out;
}

void CNetworkActivity::PaintOver(CDC& dc, const CRect& client, qint64 drawTookMs)
{
    m_nLastDrawMs = drawTookMs;
    if (!m_pWatched)
        return;
    QImage* picture = dc.GetImage();
    if (!picture)
        return;
    // Outside the part drawn, the picture has lights only once it was kept.
    if (m_bUnlitKept && m_unlit.size() == picture->size() && m_unlit.format() == picture->format())
        CopyPixels(*picture, m_unlit, client);
    else
        KeepUnlit(*picture);
    // The symbols drawn show the shades of the present values (of the connexions watched,
    // while they are still the circuit's).
    const CNetworkData* data = Data();
    if (data && (data != m_pWatched || CircuitChanged(data->m_circuit)))
        data = nullptr;
    const CPoint scroll = m_view.GetScrollPosition();
    for (int i = 0; data && i < m_watchedCx.Count() && size_t(i) < m_cxShade.size(); ++i)
        if (const CNetworkConnexion& cx = *m_watchedCx.At(i);
            HebbianShade(*data, cx) && Meets(Shifted(cx.GetRect(), CPoint(-scroll.x, -scroll.y)), client))
            m_cxShade[size_t(i)] = ConnexionSymbolFill(cx, *data);
    PaintLights(dc, m_shownNeurons, m_shownCx);
}

void CNetworkActivity::KeepUnlit(const QImage& picture)
{
    if (m_bUnlitKept)
        return;
    if (m_unlit.size() != picture.size() || m_unlit.format() != picture.format())
        m_unlit = QImage(picture.size(), picture.format());
    CopyPixels(picture, m_unlit, CRect(0, 0, picture.width(), picture.height()));
    m_bUnlitKept = true;
}
