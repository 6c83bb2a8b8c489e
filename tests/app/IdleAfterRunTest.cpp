// Once a run has ended the program waits for the user: no timer of its own goes on
// waking it, whichever model ran and however long its window stays shown.
#include "AppTestSupport.h"

#include "modelbase/AppState.h"
#include "platform/IdleDriver.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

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

class IdleAfterRunTest : public AppTest {};

TEST_F(IdleAfterRunTest, NoTimerRunsOnceARunHasEnded)
{
    const struct {
        int chooser;
        const char* model;
        bool endedByUser;     // a model that runs until the user ends it
        const char* checkBox; // ticked before the run: a window that draws while it runs
    } cases[] = {
        {1, "Hodgkin-Huxley", false, nullptr},
        {1, "Hodgkin-Huxley with its gates cartoon", false, "Gates cartoon"},
        {2, "Goldman", true, nullptr},
        {3, "membrane patch", false, nullptr},
        {4, "passive conduction", false, nullptr},
        {5, "network", false, nullptr},
        {6, "advanced HH", false, nullptr},
        {7, "Wilson-Cowan", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        ASSERT_TRUE(Start(c.chooser));
        QTest::qWait(50);
        if (c.checkBox) {
            QCheckBox* box = nullptr;
            for (QCheckBox* b : Frame()->findChildren<QCheckBox*>())
                if (b->text() == QString::fromLatin1(c.checkBox))
                    box = b;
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
        while (RunState == RUN_RUNNING && clock.elapsed() < (c.endedByUser ? 300 : 120000))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (c.endedByUser)
            Doc()->Run().End();
        ASSERT_EQ(RunState, RUN_STOPPED);
        // What the end itself asked for (a last repaint) is done within a few frames.
        QTest::qWait(100);
        EXPECT_FALSE(app->GetIdleDriver()->IsActive());
        EXPECT_EQ(RegisteredTimers({app->GetIdleDriver()}), QStringList());
        WakeupRecorder recorder;
        QTest::qWait(300);
        EXPECT_EQ(recorder.wakeups, QStringList());
        app.reset();
    }
}

} // namespace
