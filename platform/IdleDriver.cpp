#include "platform/IdleDriver.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <algorithm>

namespace {
int g_pumps = 0;

int LoopLevel()
{
    return QThread::currentThread()->loopLevel();
}
} // namespace

CEventPump::CEventPump()
{
    ++g_pumps;
}

CEventPump::~CEventPump()
{
    --g_pumps;
}

void CEventPump::Pump()
{
    QCoreApplication::processEvents();
}

bool CEventPump::Active()
{
    return g_pumps > 0;
}

CIdleDriver::CIdleDriver(Handler handler, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)), m_mainLevel(std::max(LoopLevel(), 1))
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &CIdleDriver::RunTurn);
    Stop();
}

void CIdleDriver::Wake()
{
    m_count = 0;
    // Woken by input or by a command, the turns wait for the loop: the caller goes on
    // first (a key's filter, a button's handler). The first turn then comes before the
    // repaints the caller asked for (they are posted at a lower priority): the controls
    // a run changes as it starts are painted with its first steps, not on their own
    // before them, and a sweep shorter than a turn paints them once.
    if (Resume()) {
        m_turnPosted = true;
        QCoreApplication::postEvent(this, new QEvent(TurnEventType()));
    }
}

QEvent::Type CIdleDriver::TurnEventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool CIdleDriver::event(QEvent* event)
{
    if (event->type() != TurnEventType())
        return QObject::event(event);
    // A driver stopped since the wake has nothing left to do.
    if (m_turnPosted) {
        RunTurn();
        m_turnPosted = false;
    }
    return true;
}

void CIdleDriver::Continue()
{
    if (!Resume())
        return;
    // From a turn of the main loop (a run's frame timer) the turn runs at once: a zero
    // timer would cost another pass of the loop, and its registration, every frame.
    if (AtMainLevel())
        RunTurn();
    else
        m_timer.start();
}

bool CIdleDriver::Resume()
{
    if (IsActive())
        return false;
    // Input matters only while the driver sleeps: one filter for the whole program, and
    // none at all while a run goes on.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    return true;
}

void CIdleDriver::Pause()
{
    m_timer.stop();
    m_paused = true;
    // Every loop wakes and waits for reasons of its own; the first time the main loop
    // does, the nested one has ended.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CIdleDriver::ResumeAtMainLevel,
                Qt::UniqueConnection);
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, &CIdleDriver::ResumeAtMainLevel,
                Qt::UniqueConnection);
    }
}

void CIdleDriver::EndPause()
{
    if (!m_paused)
        return;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->disconnect(this);
    m_paused = false;
}

void CIdleDriver::ResumeAtMainLevel()
{
    if (!m_paused || !AtMainLevel())
        return;
    EndPause();
    m_timer.start();
}

void CIdleDriver::Stop()
{
    m_timer.stop();
    m_turnPosted = false;
    EndPause();
    // User input is what restarts idle processing on the desktop.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

bool CIdleDriver::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::Shortcut:
    case QEvent::WindowActivate:
        if (!IsActive())
            Wake();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// Every nested loop that runs through QEventLoop::exec (dialogs, message boxes, menus,
// the mouse-capture loops) raises the thread's loop level above the main level. A pump
// of processEvents does not: one inside our own handler shows as a turn within a turn,
// and one anywhere else holds a CEventPump.
bool CIdleDriver::AtMainLevel() const
{
    return LoopLevel() <= m_mainLevel && !m_inTurn && !CEventPump::Active();
}

void CIdleDriver::RunTurn()
{
    if (!AtMainLevel()) {
        Pause();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    const qint64 budgetNs = qint64(m_budgetUs) * 1000;
    m_inTurn = true;
    bool more = true;
    // A slow step (a throttled run sleeps) must still let events through at once.
    do
        more = m_handler(m_count++);
    while (more && clock.nsecsElapsed() < budgetNs);
    m_inTurn = false;
    if (!more)
        Stop();
    else if (!m_timer.isActive())
        m_timer.start();
}
