// Drives the application's idle handler from a zero-interval timer. While the handler
// asks for more idle time it is called again, several times within one event-loop turn
// for up to a few milliseconds, so that fast model steps are not paced by the loop.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class CIdleDriver : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(long count)>;
    explicit CIdleDriver(Handler handler, QObject* parent = nullptr);

    // Restarts idle processing at count 0 (after user input, or when a run starts).
    void Wake();
    bool IsActive() const { return m_timer.isActive(); }
    // Budget of one turn in microseconds (0: one call per turn).
    void SetTurnBudget(int microseconds) { m_budgetUs = microseconds; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RunTurn();

    Handler m_handler;
    QTimer m_timer;
    long m_count = 0;
    int m_budgetUs = 3000;
};
