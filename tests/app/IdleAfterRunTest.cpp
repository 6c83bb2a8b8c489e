// Once a run has ended the program waits for the user: no timer of its own goes on
// waking it, whichever model ran and however long its window stays shown.
#include "AppTestSupport.h"

#include "modelbase/AppState.h"
#include "models/goldman/GoldmanData.h"
#include "platform/IdleDriver.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>

using namespace apptest;

namespace {

QString Describe(const QObject* object)
{
    QString text = QString::fromLatin1(object->metaObject()->className());
    if (const auto* timer = qobject_cast<const QTimer*>(object))
        text += QStringLiteral(" of %1 ms").arg(timer->interval());
    for (const QObject* p = object->parent(); p; p = p->parent())
        text += QStringLiteral(" in ") + QString::fromLatin1(p->metaObject()->className());
    return text;
}

// The timer events and queued calls that reach any object of the program while it lives.
class WakeupRecorder : public QObject {
public:
    WakeupRecorder() { QCoreApplication::instance()->installEventFilter(this); }
    ~WakeupRecorder() override { QCoreApplication::instance()->removeEventFilter(this); }
    QStringList wakeups;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer || event->type() == QEvent::MetaCall)
            wakeups << Describe(watched);
        return false;
    }
};

// Every timer registered for the program's windows, their children and the application's
// own objects, whatever started it (a QTimer, a QBasicTimer, startTimer).
QStringList RegisteredTimers(const QList<QObject*>& extra)
{
    QList<QObject*> objects = extra;
    objects << QCoreApplication::instance() << QCoreApplication::instance()->findChildren<QObject*>();
    for (QWidget* top : QApplication::topLevelWidgets())
        objects << top << top->findChildren<QObject*>();
    QStringList timers;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (QObject* object : objects)
        for (const auto& timer : dispatcher->registeredTimers(object))
            timers << Describe(object) + QStringLiteral(" every %1 ms").arg(timer.interval);
    return timers;
}

// The wake-ups of 300 ms, the first such spell without any or the last within two seconds:
// what a change asked for (a last repaint, a control's animation) is done within a few
// frames, which a loaded machine may stretch. A timer left running wakes every spell.
QStringList WakeupsOfAQuietSpell()
{
    QStringList wakeups;
    QElapsedTimer quiet;
    quiet.start();
    do {
        WakeupRecorder recorder;
        QTest::qWait(300);
        wakeups = recorder.wakeups;
    } while (!wakeups.isEmpty() && quiet.elapsed() < 2000);
    return wakeups;
}

class IdleAfterRunTest : public AppTest {};

QCheckBox* CheckBoxNamed(QWidget* window, const char* text)
{
    for (QCheckBox* box : window->findChildren<QCheckBox*>())
        if (box->text() == QString::fromLatin1(text))
            return box;
    return nullptr;
}

// How a run comes to rest: at the end of its sweep, or by the user's End or Pause.
enum class RunEnd { Itself, End, Pause };

TEST_F(IdleAfterRunTest, NoTimerRunsOnceARunHasEnded)
{
    const struct {
        int chooser;
        const char* model;
        RunEnd end;
        const char* checkBox; // ticked before the run: a window that draws while it runs
    } cases[] = {
        {1, "Hodgkin-Huxley", RunEnd::Itself, nullptr},
        {1, "Hodgkin-Huxley with its gates cartoon", RunEnd::Itself, "Gates cartoon"},
        {2, "Goldman", RunEnd::End, nullptr},
        // Goldman runs whenever it is shown: paused, its window stays shown and idle.
        {2, "Goldman paused", RunEnd::Pause, nullptr},
        {3, "membrane patch", RunEnd::Itself, nullptr},
        {4, "passive conduction", RunEnd::Itself, nullptr},
        {5, "network", RunEnd::Itself, nullptr},
        {6, "advanced HH", RunEnd::Itself, nullptr},
        {7, "Wilson-Cowan", RunEnd::Itself, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        ASSERT_TRUE(Start(c.chooser));
        QTest::qWait(50);
        if (c.checkBox) {
            QCheckBox* box = CheckBoxNamed(Frame(), c.checkBox);
            ASSERT_NE(box, nullptr);
            box->click();
            ASSERT_TRUE(box->isChecked());
        }
        if (RunState != RUN_RUNNING)
            Doc()->Run().Start();
        ASSERT_EQ(RunState, RUN_RUNNING);
        // A few frames of live drawing, then the run's end, by itself or by the user.
        QElapsedTimer clock;
        clock.start();
        while (RunState == RUN_RUNNING && clock.elapsed() < (c.end == RunEnd::Itself ? 120000 : 300))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (c.end == RunEnd::End)
            Doc()->Run().End();
        if (c.end == RunEnd::Pause) {
            QCheckBox* pause = CheckBoxNamed(Frame(), "Pause");
            ASSERT_NE(pause, nullptr);
            pause->click();
        }
        ASSERT_EQ(RunState, c.end == RunEnd::Pause ? RUN_PAUSED : RUN_STOPPED);
        // What the end itself asked for is done; then nothing wakes the program.
        QTest::qWait(100);
        EXPECT_EQ(WakeupsOfAQuietSpell(), QStringList());
        EXPECT_FALSE(app->GetIdleDriver()->IsActive());
        EXPECT_EQ(RegisteredTimers({app->GetIdleDriver()}), QStringList());
        app.reset();
    }
}

// Goldman runs whenever it is shown; with Noise unticked its chart comes to rest once
// every trace holds only its present value, and then nothing wakes the program either.
// Ticking Noise sets it going again.
TEST_F(IdleAfterRunTest, AStillGoldmanChartWakesNothing)
{
    ASSERT_TRUE(Start(2));
    ASSERT_EQ(RunState, RUN_RUNNING);
    QCheckBox* noise = CheckBoxNamed(Frame(), "Noise");
    ASSERT_NE(noise, nullptr);
    if (noise->isChecked())
        noise->click();
    auto* data = dynamic_cast<CGoldmanData*>(Doc()->m_pData.get());
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->m_noiseOn, 0);
    // The noise drawn so far would take a thousand steps to scroll out.
    std::fill(data->m_noiseHistory.begin(), data->m_noiseHistory.end(), 0.0f);
    EXPECT_EQ(WakeupsOfAQuietSpell(), QStringList());
    EXPECT_EQ(RunState, RUN_RUNNING);
    EXPECT_FALSE(app->GetIdleDriver()->IsActive());
    EXPECT_EQ(RegisteredTimers({app->GetIdleDriver()}), QStringList());

    noise->click();
    ASSERT_EQ(data->m_noiseOn, 1);
    EXPECT_NE(WakeupsOfAQuietSpell(), QStringList());
    app.reset();
}

} // namespace
