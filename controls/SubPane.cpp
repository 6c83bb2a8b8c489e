/*
 * Keeps the hosted window as large as the pane's inner widget, refitting it when it is set and
 * whenever an event filter sees that widget resized.
 */
#include "controls/SubPane.h"

#include <QEvent>

CSubPane::CSubPane(const QString& title, QWidget* parent) : QDockWidget(title, parent), m_client(new QWidget(this))
{
    setWidget(m_client);
    m_client->installEventFilter(this);
}

void CSubPane::SetHostedWindow(QWidget* child)
{
    m_pHosted = child;
    if (child) {
        child->setParent(m_client);
        // Changing the parent hides a widget, so it must be shown again.
        child->show();
    }
    Fit();
}

bool CSubPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        Fit();
    return QDockWidget::eventFilter(watched, event);
}

void CSubPane::Fit()
{
    if (m_pHosted && !(window()->windowState() & Qt::WindowMinimized))
        m_pHosted->setGeometry(m_client->rect());
}
