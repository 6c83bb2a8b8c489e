// A run's activity on the setup view. Each step marks the neurons that spiked and the
// connexions a spike reached (no drawing, no allocation: the marks are sized when the
// run starts); a timer lights what was marked at most once per screen refresh, and what
// it lit last time goes back to normal at the next. The lights are painted over the
// picture, and go out by copying back the picture drawn without them: the circuit is not
// drawn again, so that a light costs the same in a circuit of any size. Lights that take
// long to paint come less often, so that they never take much of the run's time.
#include "models/network/editor/NetworkSetup.h"

#include "modelbase/AppState.h"
#include "models/network/editor/NetworkGroupView.h"
#include "models/network/editor/NetworkPainters.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstring>

namespace {

// The lights take at most about this share of the time: a repaint that took t waits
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

} // namespace

void CNetworkSetup::StartActivity()
{
    CNetworkData* data = Data();
    if (!data)
        return;
    m_spiked.assign(size_t(data->NeuronCount()), 0);
    m_reached.clear();
    m_reached.reserve(size_t(data->m_cxList.GetSize()));
    m_bReachedOverflow = m_bAnySpike = false;
    data->SetStepWatcher(this);
    // The picture without lights is kept from the next paint on.
    if (!m_pWatched)
        update();
    m_pWatched = data;
    m_activityTimer.start(kActivityRefreshMs);
}

void CNetworkSetup::StopActivity()
{
    // Data that has gone since (a file read) went with its watcher.
    CNetworkData* data = Data();
    const bool same = data && data == m_pWatched;
    if (same)
        data->SetStepWatcher(nullptr);
    m_activityTimer.stop();
    if (CNetworkGroupPane* pane = m_windows.GroupPane())
        pane->View()->EndActivity();
    // New data is drawn anew; the watched data's lights go out.
    if (same)
        m_backing.RepaintAsIs(LightsOut());
    m_pWatched = nullptr;
    m_shownNeurons.clear();
    m_shownCx.clear();
    m_reached.clear();
    m_unlit = QImage();
}

void CNetworkSetup::StepDone(const CNetworkData& network)
{
    for (const std::int32_t n : network.StepSpikers())
        if (size_t(n) < m_spiked.size()) {
            m_spiked[size_t(n)] = 1;
            m_bAnySpike = true;
        }
    for (const CNetworkConnexion* cx : network.StepActiveConnexions()) {
        if (m_reached.size() == m_reached.capacity()) {
            m_bReachedOverflow = true;
            break;
        }
        m_reached.push_back(cx);
    }
}

void CNetworkSetup::RepaintActivity()
{
    CNetworkData* data = Data();
    if (!data)
        return;
    QElapsedTimer took;
    took.start();
    // The group view's members are drawn there alone.
    if (CNetworkGroupPane* pane = m_windows.GroupPane())
        pane->View()->ShowActivity(m_spiked, m_reached);
    CRect dirty = LightsOut();
    m_shownNeurons.clear();
    m_shownCx.clear();
    if (m_bAnySpike)
        for (size_t n = 0; n < m_spiked.size(); ++n)
            if (std::exchange(m_spiked[n], 0) && int(n) < data->NeuronCount() && data->Neuron(int(n))->tag < 0)
                m_shownNeurons.push_back(int(n));
    m_bAnySpike = false;
    for (const CNetworkConnexion* cx : m_reached)
        if (!cx->m_path.empty())
            m_shownCx.push_back(cx);
    m_reached.clear();
    // Neurons coloured by their potential change at every step: the circuit is drawn
    // again where they lie, lights and all.
    if (!data->m_bNeuronDrawing || std::exchange(m_bReachedOverflow, false)) {
        update();
        return;
    }
    const CPoint scroll = GetScrollPosition();
    if (!m_shownNeurons.empty() || !m_shownCx.empty()) {
        CDC dc(m_backing.Image());
        dc.SetViewportOrg(-scroll.x, -scroll.y);
        PaintLights(dc);
    }
    for (int n : m_shownNeurons)
        dirty = Union(dirty, Shifted(data->Neuron(n)->GetRect(), CPoint(-scroll.x, -scroll.y)));
    for (const CNetworkConnexion* cx : m_shownCx)
        dirty = Union(dirty, Shifted(cx->GetRect(), CPoint(-scroll.x, -scroll.y)));
    m_backing.RepaintAsIs(dirty);
    m_activityTimer.setInterval(std::max(kActivityRefreshMs, int(took.elapsed() * kQuietFactor)));
}

void CNetworkSetup::PaintLights(CDC& dc)
{
    const CNetworkData* data = Data();
    if (!data)
        return;
    for (int n : m_shownNeurons)
        if (n < data->NeuronCount())
            FlashNeuron(dc, *data->Neuron(n));
    if (m_shownCx.empty())
        return;
    const CPen oldPen = dc.SelectObject(CPen(PS_SOLID, 1, RGB(0, 0, 0)));
    for (const CNetworkConnexion* cx : m_shownCx)
        PaintConnexionSymbol(dc, *cx, *data, false, true);
    dc.SelectObject(oldPen);
}

CRect CNetworkSetup::LightsOut()
{
    const CNetworkData* data = Data();
    QImage& picture = m_backing.Image();
    const CPoint scroll = GetScrollPosition();
    CRect out;
    const auto restore = [&](const CRect& layout) {
        const CRect client = Shifted(layout, CPoint(-scroll.x, -scroll.y));
        CopyPixels(m_unlit, picture, client);
        out = Union(out, client);
    };
    for (int n : m_shownNeurons)
        if (data && n < data->NeuronCount())
            restore(data->Neuron(n)->GetRect());
    for (const CNetworkConnexion* cx : m_shownCx)
        restore(cx->GetRect());
    return out;
}

void CNetworkSetup::KeepUnlit(CDC& dc, const CRect& client)
{
    QImage* picture = dc.GetImage();
    if (!picture)
        return;
    if (m_unlit.size() != picture->size() || m_unlit.format() != picture->format())
        m_unlit = QImage(picture->size(), picture->format());
    CopyPixels(*picture, m_unlit, client);
}
