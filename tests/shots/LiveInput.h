// Real input for the picture programs that run on an X server: waiting with the event
// loop going, and mouse clicks and keys sent through xdotool.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QTest>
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

// A check box or radio button takes clicks on its box and text only: those are clicked
// near their left end, other controls in their middle.
inline void ClickOn(QWidget* widget)
{
    const QRect r = widget->rect();
    const auto* button = qobject_cast<QAbstractButton*>(widget);
    const bool box = button && button->isCheckable();
    ClickAt(widget->mapToGlobal(box ? QPoint(r.left() + 8, r.center().y()) : r.center()));
}

// A left click on the row of the list.
inline void ClickRow(QListWidget* list, int row)
{
    QWidget* viewport = list->viewport();
    ClickAt(viewport->mapToGlobal(list->visualItemRect(list->item(row)).center()));
}

// Clicks into the edit, selects what it shows, types text and leaves with the key (stays
// without one).
inline void TypeInto(QWidget* edit, const QString& text, const char* leaveKey = "Tab")
{
    ClickOn(edit);
    Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
    if (leaveKey)
        Xdotool({QStringLiteral("key"), QString::fromLatin1(leaveKey)});
}

// Presses a key (an xdotool key name such as Return or Escape) in the focused window.
inline void PressKey(const char* key)
{
    Xdotool({QStringLiteral("key"), QString::fromLatin1(key)});
}

// Clicks the cell of a table or list view.
inline void ClickCell(QAbstractItemView* view, const QModelIndex& index)
{
    ClickAt(view->viewport()->mapToGlobal(view->visualRect(index).center()));
}

// Shows the window at the top left of the screen and lets it be drawn.
inline void ShowLive(QWidget& window)
{
    window.show();
    window.move(10, 10);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    Wait(300);
}

// Saves a picture of the window, once it has finished drawing.
inline void ShootLive(QWidget& window, const QString& path)
{
    Wait(200);
    EXPECT_TRUE(window.grab().save(path));
}
