// Real input for the picture programs that run on an X server: waiting with the event
// loop going, and mouse clicks and keys sent through xdotool.
#pragma once

#include <gtest/gtest.h>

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

inline void ClickOn(QWidget* widget)
{
    ClickAt(widget->mapToGlobal(widget->rect().center()));
}
