#include "platform/IdleDriver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

CIdleDriver::CIdleDriver(Handler handler, QObject* parent) : QObject(parent), m_handler(std::move(handler))
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &CIdleDriver::RunTurn);
    // User input is what restarts idle processing on the desktop.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

void CIdleDriver::Wake()
{
    m_count = 0;
    if (!m_timer.isActive())
        m_timer.start();
}

bool CIdleDriver::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::Shortcut:
    case QEvent::WindowActivate:
        if (!m_timer.isActive())
            Wake();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CIdleDriver::RunTurn()
{
    QElapsedTimer clock;
    clock.start();
    const qint64 budgetNs = qint64(m_budgetUs) * 1000;
    for (;;) {
        if (!m_handler(m_count++)) {
            m_timer.stop();
            return;
        }
        // A slow step (a throttled run sleeps) must still let events through at once.
        if (clock.nsecsElapsed() >= budgetNs)
            return;
    }
}
