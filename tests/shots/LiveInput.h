// Real input for the picture programs that run on an X server: waiting with the event
// loop going, and mouse clicks and keys sent through xdotool.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QWidget>

inline void Wait(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

inline void Xdotool(const QStringList& args)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0) << args.join(QLatin1Char(' ')).toStdString();
    Wait(250);
}

inline void ClickAt(QPoint global)
{
    Xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
             QStringLiteral("click"), QStringLiteral("1")});
}

// A check box on its box, other controls in their middle.
inline void ClickOn(QWidget* widget)
{
    const QRect r = widget->rect();
    const bool box = qobject_cast<QCheckBox*>(widget) != nullptr;
    ClickAt(widget->mapToGlobal(box ? QPoint(8, r.center().y()) : r.center()));
}
