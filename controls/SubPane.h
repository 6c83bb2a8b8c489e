// A dockable pane that hosts one child window and keeps it filling the pane.
#pragma once

#include <QDockWidget>
#include <QPointer>

class CSubPane : public QDockWidget {
    Q_OBJECT
public:
    explicit CSubPane(const QString& title, QWidget* parent = nullptr);
    // The hosted window is placed in the pane; its owner keeps it.
    void SetHostedWindow(QWidget* child);
    QWidget* HostedWindow() const { return m_pHosted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fit();
    QWidget* m_client;
    QPointer<QWidget> m_pHosted; // not owned
};
