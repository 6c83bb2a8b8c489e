// A toolbar item that shows text only, never disabled and outside command routing.
#pragma once

#include <QWidgetAction>

class CToolBarLabel : public QWidgetAction {
    Q_OBJECT
public:
    explicit CToolBarLabel(const QString& text, QObject* parent = nullptr);

protected:
    QWidget* createWidget(QWidget* parent) override;
};
