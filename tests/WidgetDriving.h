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

// A left click on the widget's centre that comes through the window system, as a user's
// does: a window that a modal one blocks does not take it.
inline void ClickAsUser(QWidget* widget)
{
    QWidget* top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, widget->rect().center()));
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
