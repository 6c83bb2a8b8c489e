// Drives the application's idle handler from a zero-interval timer. While the handler
// asks for more idle time it is called again, several times within one event-loop turn
// for up to a few milliseconds, so that fast model steps are not paced by the loop.
//
// The handler runs only at the main loop's own level, never inside a nested loop: a
// modal dialog, a message box, a mouse-capture loop or code that pumps events itself.
// Code holds pointers into the model's data across such loops and dialogs edit that data
// in place, so a run pauses while one is up and goes on, count and all, when it ends.
// A paused driver keeps no timer: the event loop's own waking tells it when to look
// again, so a dialog left open costs nothing.
#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <functional>

class CIdleDriver : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(long count)>;
    // The main level is the event loop running when the driver is made, or, when none
    // runs yet, the application's loop about to start; events processed outside any
    // loop (before it starts) count as the main level too.
    explicit CIdleDriver(Handler handler, QObject* parent = nullptr);

    // Restarts idle processing at count 0 (after user input, or when a run starts).
    void Wake();
    // Goes on with idle processing at the count where it stopped: a run that rested until
    // its next frame asks for no more than its step (count 0 is the work after input).
    // Called from the main level, the first turn runs at once.
    void Continue();
    // True while idle processing goes on, paused in a nested loop or not.
    bool IsActive() const { return m_timer.isActive() || m_paused || m_turnPosted; }
    // Budget of one turn in microseconds (0: one call per turn).
    void SetTurnBudget(int microseconds) { m_budgetUs = microseconds; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    static QEvent::Type TurnEventType();
    void RunTurn();
    // False while idle processing goes on already; else stops watching input.
    bool Resume();
    bool AtMainLevel() const;
    void Stop();
    void Pause();
    void EndPause();
    void ResumeAtMainLevel();

    Handler m_handler;
    QTimer m_timer;
    long m_count = 0;
    int m_budgetUs = 3000;
    int m_mainLevel = 1;
    bool m_inTurn = false;
    bool m_paused = false;
    bool m_turnPosted = false; // a wake's first turn waits in the event queue
};

// Code that pumps events itself (a long loop keeping the windows alive) does it through
// one of these, so that the idle handler knows to wait: from a slot of the main loop such
// a pump looks to Qt like the main loop's own turn.
class CEventPump {
public:
    CEventPump();
    ~CEventPump();
    CEventPump(const CEventPump&) = delete;
    CEventPump& operator=(const CEventPump&) = delete;

    // Processes the events waiting, then returns.
    void Pump();
    // True while any pump is alive.
    static bool Active();
};
