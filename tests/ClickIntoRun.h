// A click on a results view's button (End, Pause) posted while its run goes on through the
// idle loop, timed from the post: for the tests of a click's latency and the benchmarks
// that measure it. It needs no test framework.
#pragma once

#include "modelbase/DocumentBase.h"
#include "modelbase/RunController.h"
#include "platform/IdleDriver.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QObject>
#include <QPointF>
#include <QTimer>
#include <functional>

struct ClickTiming {
    bool clicked = false; // the button's handler ran before the run ended
    double stoppedMs = 0; // from the click posted to the button's handler done
    double settledMs = 0; // to the events it left, the windows' repaints among them, done
};

// A left press and release at the button's centre, as the window system delivers them;
// stamped with the time they were made (the monotonic clock in ms), when given.
inline void PostClick(QAbstractButton* button, quint64 madeAtMs = 0)
{
    const QPointF at(button->rect().center());
    const QPointF global(button->mapToGlobal(at));
    auto* press = new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    auto* release =
        new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    press->setTimestamp(madeAtMs);
    release->setTimestamp(madeAtMs);
    QCoreApplication::postEvent(button, press);
    QCoreApplication::postEvent(button, release);
}

// Starts the document's run with start, posts a click on the button afterMs into it and
// steps the run from the idle loop until the button's handler has run, or the run has
// ended first (clicked false). The run is left as the click left it.
inline ClickTiming ClickIntoRun(CDocumentBase& doc, QAbstractButton* button, int afterMs,
                                const std::function<void()>& start)
{
    ClickTiming timing;
    QElapsedTimer sincePost;
    QEventLoop loop;
    const auto elapsedMs = [&] { return double(sincePost.nsecsElapsed()) * 1e-6; };
    // Made after the view's own connexion, so it runs once the view has handled the click.
    const QMetaObject::Connection handled = QObject::connect(button, &QAbstractButton::clicked, &loop, [&] {
        timing.stoppedMs = elapsedMs();
        timing.clicked = true;
        QTimer::singleShot(0, &loop, [&] { loop.exit(); });
    });
    QTimer::singleShot(afterMs, &loop, [&] {
        sincePost.start();
        PostClick(button);
    });
    CIdleDriver driver([&](long) {
        if (doc.Run().IdleStep())
            return true;
        if (!timing.clicked)
            loop.exit();
        return false;
    });
    start();
    driver.Wake();
    loop.exec();
    QObject::disconnect(handled);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    if (sincePost.isValid())
        timing.settledMs = elapsedMs();
    return timing;
}
