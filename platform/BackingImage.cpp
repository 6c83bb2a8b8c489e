#include "platform/BackingImage.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {
// An 8K screen's pixels, and then some.
constexpr qint64 kMostPixels = 8192LL * 8192;
// About a quarter of a second of refreshes with nothing drawn: the live drawing has
// paused, and the flush timer rests until it draws again.
constexpr int kQuietFlushesBeforeRest = 15;
} // namespace

class CBackingImage::CLiveDC : public CDC {
public:
    CLiveDC(QImage& image, CBackingImage& owner) : CDC(image), m_owner(owner) {}

protected:
    void OnFirstDirty() override { m_owner.ScheduleFlush(); }

private:
    CBackingImage& m_owner;
};

CBackingImage::CBackingImage(QWidget* view) : QObject(view), m_pView(view), m_flushTimer(this)
{
    // It runs while live drawing goes on: a timer started for every screen refresh
    // would allocate its registration each time, in the model's step. It rests when the
    // drawing has stopped for a while (a paused run), so that an idle view costs nothing.
    m_flushTimer.setSingleShot(false);
    m_flushTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_flushTimer, &QTimer::timeout, this, &CBackingImage::FlushLive);
    Resize(view->size());
}

CBackingImage::~CBackingImage() = default;

void CBackingImage::Resize(const QSize& size)
{
    const QSize wanted(std::max(1, size.width()), std::max(1, size.height()));
    if (m_image.size() == wanted)
        return;
    // Beyond any screen (a damaged stored window size), or with no memory for that size,
    // the view keeps the picture it has and shows what it covers: the allocation would
    // only fail or take gigabytes.
    if (qint64(wanted.width()) * wanted.height() > kMostPixels)
        return;
    QImage resized(wanted, QImage::Format_RGB32);
    if (resized.isNull())
        return;
    resized.fill(Qt::white);
    if (m_live)
        m_live->EndPainting();
    {
        QPainter p(&resized);
        p.drawImage(0, 0, m_image);
    }
    m_image = resized;
    if (m_live)
        m_live->SetImage(m_image);
    m_liveRect = m_asIsRect = CRect();
    m_bRedraw = true;
    m_pView->update();
}

CDC* CBackingImage::BeginLive(CPoint origin, const CRect& clip)
{
    EndLive();
    m_live = std::make_unique<CLiveDC>(m_image, *this);
    m_live->SelectClipRect(clip);
    m_live->SetViewportOrg(origin.x, origin.y);
    ScheduleFlush();
    return m_live.get();
}

void CBackingImage::EndLive()
{
    if (!m_live)
        return;
    FlushLive();
    m_flushTimer.stop();
    m_live.reset();
}

CDC* CBackingImage::LiveDC() const
{
    return m_live.get();
}

void CBackingImage::ScheduleFlush()
{
    m_quietFlushes = 0;
    if (m_flushTimer.isActive())
        return;
    const QScreen* screen = m_pView->screen() ? m_pView->screen() : QGuiApplication::primaryScreen();
    const double hz = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
    m_flushTimer.start(std::max(1, int(std::floor(1000.0 / hz))));
}

void CBackingImage::FlushLive()
{
    if (!m_live)
        return;
    const CRect dirty = m_live->TakeDirtyRect();
    if (dirty.IsRectEmpty()) {
        if (++m_quietFlushes >= kQuietFlushesBeforeRest)
            m_flushTimer.stop();
        return;
    }
    m_quietFlushes = 0;
    m_liveRect.UnionRect(m_liveRect, dirty);
    m_pView->update(dirty.ToQRect());
}

void CBackingImage::RepaintAsIs(const CRect& rect)
{
    if (rect.IsRectEmpty())
        return;
    if (!m_bRedraw)
        m_asIsRect.UnionRect(m_asIsRect, rect);
    m_pView->update(rect.ToQRect());
}

void CBackingImage::Paint(QPainter& painter, const QRegion& exposed)
{
    const auto within = [](const CRect& area, const CRect& asked) {
        CRect in;
        return in.IntersectRect(area, asked) && in == area;
    };
    for (const QRect& rect : exposed) {
        const CRect area = CRect::From(rect);
        if ((m_bRedraw || (!within(area, m_liveRect) && !within(area, m_asIsRect))) && m_renderer) {
            if (m_live)
                m_live->EndPainting();
            CDC dc(m_image);
            dc.SelectClipRect(area);
            m_renderer(dc);
        }
        painter.drawImage(rect, m_image, rect);
    }
    m_liveRect = m_asIsRect = CRect();
    m_bRedraw = false;
}
