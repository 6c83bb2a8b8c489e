// A dockable pane with its id. Closing it with its close button only hides it, and tells
// the frame, which passes the news on to the views.
#pragma once

#include <QDockWidget>

class CDockPane : public QDockWidget {
    Q_OBJECT
public:
    CDockPane(int id, const QString& title, QWidget* parent);
    int GetPaneId() const { return m_nId; }

signals:
    void ClosedByUser(int id);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int m_nId;
};
