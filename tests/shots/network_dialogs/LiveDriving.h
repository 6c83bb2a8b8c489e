// Driving the network's windows with real mouse clicks and key presses (xdotool) on the
// X server that scripts/network-dialog-shots.sh starts.
#pragma once

#include "shots/LiveInput.h"

#include <QAbstractItemView>
#include <QListWidget>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// A left click on the row of the list.
inline void ClickRow(QListWidget* list, int row)
{
    QWidget* viewport = list->viewport();
    ClickAt(viewport->mapToGlobal(list->visualItemRect(list->item(row)).center()));
}

// Clicks into the edit, selects what it shows, types text and leaves with the key.
inline void TypeInto(QWidget* edit, const QString& text, const char* leaveKey = "Tab")
{
    ClickOn(edit);
    Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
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
