// What the analysis windows that a results view owns share: they stay above the main
// window (tool windows of the view's window) and open beside the view; the view deletes
// them, so Close, Enter, Escape and the window's close box ask the view to close them, once
// the present event is done.
#pragma once

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QShowEvent>
#include <QWidget>
#include <functional>
#include <utility>

// Moves window beside anchor on anchor's screen: to its left when there is room there,
// else to its right, else as near as the screen allows; top edges level.
void PlaceBeside(QWidget* window, const QWidget* anchor);

template <class Window> class CViewOwnedWindow : public Window {
public:
    // close is the view's operation that closes this window.
    CViewOwnedWindow(QWidget* view, std::function<void()> close) : Window(view), m_view(view), m_close(std::move(close))
    {
        this->setWindowFlag(Qt::Tool);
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
    void showEvent(QShowEvent* event) override
    {
        if (!m_bPlaced && m_view && m_view->isVisible())
            PlaceBeside(this, m_view);
        m_bPlaced = true;
        Window::showEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        AskViewToClose();
    }

private:
    QWidget* m_view; // the owner; not owned
    std::function<void()> m_close;
    bool m_bPlaced = false;
};
