// What the analysis windows that a results view owns share: the view deletes them, so
// Close, Enter, Escape and the window's close box ask the view to close them, once the
// present event is done.
#pragma once

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QWidget>
#include <functional>
#include <utility>

template <class Window> class CViewOwnedWindow : public Window {
public:
    // close is the view's operation that closes this window.
    CViewOwnedWindow(QWidget* view, std::function<void()> close) : Window(view), m_view(view), m_close(std::move(close))
    {
        this->setWindowFlag(Qt::Window);
    }

protected:
    void AskViewToClose()
    {
        if (m_view)
            QMetaObject::invokeMethod(m_view, m_close, Qt::QueuedConnection);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
            AskViewToClose();
        else
            Window::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        AskViewToClose();
    }

private:
    QWidget* m_view; // the owner; not owned
    std::function<void()> m_close;
};
