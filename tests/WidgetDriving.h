// Driving widgets as a user would, for tests of every folder.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>

// Shows the window as the active one, so that focus moves as it does for a user.
inline void ShowActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    (void)QTest::qWaitForWindowActive(window);
}

// Types text into the edit as a user would, replacing what it shows, then leaves it with Tab.
inline void TypeAndLeave(QLineEdit* edit, const QString& text)
{
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
    QCoreApplication::processEvents();
}
