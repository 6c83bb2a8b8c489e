/*
 * Lets Qt handle the close first and reports the pane's id only when the close was accepted.
 */
#include "app/DockPane.h"

#include <QCloseEvent>

CDockPane::CDockPane(int id, const QString& title, QWidget* parent) : QDockWidget(title, parent), m_nId(id)
{
    setAllowedAreas(Qt::AllDockWidgetAreas);
}

void CDockPane::closeEvent(QCloseEvent* event)
{
    QDockWidget::closeEvent(event);
    if (event->isAccepted())
        emit ClosedByUser(m_nId);
}
