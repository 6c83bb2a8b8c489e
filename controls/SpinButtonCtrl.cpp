/*
 * Draws and runs a pair of up and down buttons. A press steps once and starts a timer that repeats
 * the step while the left button is held, with an increment that depends on the time held. Each
 * step is first offered to OnDeltaPos; unless that returns true, the control moves its own
 * position, which SetPos keeps within the range.
 */
#include "controls/SpinButtonCtrl.h"

#include "platform/AppServices.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <algorithm>

namespace {
// A held button steps at once, again after 400 ms and then every 60 ms, since OnRepeat shortens
// the interval.
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 60;

qint64 Now()
{
    return IAppServices::Get().TickCount();
}
} // namespace

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* parent)
    : QWidget(parent), m_accel{{0, 1}, {5, 5}}, m_pRepeat(new QTimer(this))
{
    setFocusPolicy(Qt::ClickFocus);
    // The right button is ours (released, it opens the spin's properties): the context
    // menu the press brings on X11 must not pass to the edit holding the spin, whose
    // menu would take the release.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    connect(m_pRepeat, &QTimer::timeout, this, &CSpinButtonCtrl::OnRepeat);
}

void CSpinButtonCtrl::SetRange(int lower, int upper)
{
    m_nLower = lower;
    m_nUpper = upper;
    SetPos(m_nPos);
}

void CSpinButtonCtrl::SetPos(int pos)
{
    // The range may be reversed, as in 100 to 0, and std::clamp needs its bounds in order.
    m_nPos = std::clamp(pos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
}

// Entries must come in rising order of seconds, as CurrentIncrement keeps the last one reached. An
// empty table is ignored, because front() there needs an entry.
void CSpinButtonCtrl::SetAccel(const std::vector<Accel>& table)
{
    if (!table.empty())
        m_accel = table;
}

std::vector<CSpinButtonCtrl::Accel> CSpinButtonCtrl::GetAccel(size_t count) const
{
    std::vector<Accel> out(m_accel.begin(), m_accel.begin() + qsizetype(std::min(count, m_accel.size())));
    while (out.size() < count)
        out.push_back(out.empty() ? Accel{0, 1} : out.back());
    return out;
}

QSize CSpinButtonCtrl::sizeHint() const
{
    return {style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 2, 22};
}

int CSpinButtonCtrl::CurrentIncrement() const
{
    if (m_nHeld == 0)
        return m_accel.front().increment;
    // Whole seconds: with the default table 4.9 s counts as 4 and steps by 1, and from 5 s on the
    // step is 5.
    const qint64 heldSeconds = (Now() - m_nHeldSince) / 1000;
    int increment = m_accel.front().increment;
    for (const Accel& a : m_accel)
        if (heldSeconds >= a.seconds)
            increment = a.increment;
    return increment;
}

void CSpinButtonCtrl::Step(int direction)
{
    // Towards the upper end of the range; with the reversed default that is downwards.
    const int towardsUpper = m_nUpper >= m_nLower ? 1 : -1;
    const int delta = direction * towardsUpper * CurrentIncrement();
    // A handler that destroys this control must return true, because SetPos works on its members.
    if (!OnDeltaPos(delta))
        SetPos(m_nPos + delta);
}

void CSpinButtonCtrl::OnRepeat()
{
    m_pRepeat->setInterval(kRepeatMs);
    if (m_nHeld != 0)
        Step(m_nHeld);
}

void CSpinButtonCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_nHeld = event->position().y() < height() / 2.0 ? 1 : -1;
    m_nHeldSince = Now();
    update();
    // Step may destroy the control, or run an event loop in which the button is released. The
    // timer must start in neither case, or it would repeat with nothing held.
    QPointer<CSpinButtonCtrl> self(this);
    Step(m_nHeld);
    if (self && m_nHeld != 0)
        m_pRepeat->start(kFirstRepeatMs);
}

void CSpinButtonCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        if (rect().contains(event->position().toPoint()))
            OnRightButtonUp();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_nHeld = 0;
        m_pRepeat->stop();
        update();
    }
    QWidget::mouseReleaseEvent(event);
}

void CSpinButtonCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int half = height() / 2;
    const QRect up(0, 0, width(), half);
    // The lower half takes the odd pixel: height 23 splits into 11 and 12.
    const QRect down(0, half, width(), height() - half);
    for (int arrow : {1, -1}) {
        QStyleOption opt;
        opt.initFrom(this);
        opt.rect = arrow > 0 ? up : down;
        opt.state |= (m_nHeld == arrow) ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &opt, &painter, this);
        opt.rect = opt.rect.adjusted(3, 2, -3, -2);
        style()->drawPrimitive(arrow > 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &opt, &painter,
                               this);
    }
}
