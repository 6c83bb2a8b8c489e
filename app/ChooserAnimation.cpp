#include "app/ChooserAnimation.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>
#include <cmath>

namespace {
constexpr int kPeriod = 90; // frames from one impulse to the next
constexpr int kFrameMs = 40;
constexpr double kSpeed = 6.0; // pixels per frame along the axon
} // namespace

CChooserAnimation::CChooserAnimation(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(sizeHint());
}

// A quick rise, a slower fall with an undershoot, then rest.
double CChooserAnimation::Potential(double t)
{
    if (t < 0)
        return 0;
    if (t < 3)
        return t / 3;
    if (t < 12)
        return 1 - 1.2 * (t - 3) / 9;
    if (t < 30)
        return -0.2 * (1 - (t - 12) / 18);
    return 0;
}

void CChooserAnimation::Advance()
{
    m_frame = (m_frame + 1) % (kPeriod * 4);
    update();
}

void CChooserAnimation::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        Advance();
}

void CChooserAnimation::showEvent(QShowEvent*)
{
    m_timer.start(kFrameMs, this);
}

void CChooserAnimation::hideEvent(QHideEvent*)
{
    m_timer.stop();
}

void CChooserAnimation::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::black);
    const int w = width();
    const int axonY = height() / 4;
    const int left = 20;
    const int right = w - 20;

    // The axon with its cell body; the impulse glows where it is.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 70, 110));
    p.drawEllipse(QPoint(left, axonY), 14, 14);
    p.drawRoundedRect(QRectF(left, axonY - 5, right - left, 10), 5, 5);
    const int phase = m_frame % kPeriod;
    const double front = left + phase * kSpeed;
    for (int x = left; x < right; x += 2) {
        const double v = Potential((front - x) / kSpeed);
        if (v <= 0.05)
            continue;
        p.setBrush(QColor(255, 255, 0, int(220 * v)));
        p.drawEllipse(QPointF(x, axonY), 5, 5);
    }

    // The recording electrode and its scope trace.
    const int probe = left + (right - left) * 2 / 3;
    p.setPen(QPen(QColor(200, 200, 200), 1));
    p.drawLine(probe, axonY - 28, probe, axonY - 6);
    const QRect scope(left, height() / 2, right - left, height() / 2 - 10);
    p.setPen(QPen(QColor(0, 90, 0), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(scope);
    QPainterPath trace;
    const double rest = scope.bottom() - scope.height() * 0.25;
    const double gain = scope.height() * 0.65;
    for (int x = 0; x <= scope.width(); ++x) {
        // The scope shows the last frames, newest on the right.
        const double frames = m_frame - (scope.width() - x) / 2.0;
        double t = std::fmod(frames - (probe - left) / kSpeed, kPeriod);
        if (t < 0)
            t += kPeriod;
        const QPointF point(scope.left() + x, rest - gain * Potential(t));
        if (x == 0)
            trace.moveTo(point);
        else
            trace.lineTo(point);
    }
    p.setPen(QPen(QColor(0, 255, 0), 2));
    p.drawPath(trace);
}
