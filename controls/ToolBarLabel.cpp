/*
 * Makes a separate label for each toolbar, with the text the action has at that moment.
 */
#include "controls/ToolBarLabel.h"

#include <QLabel>

CToolBarLabel::CToolBarLabel(const QString& text, QObject* parent) : QWidgetAction(parent)
{
    setText(text);
}

QWidget* CToolBarLabel::createWidget(QWidget* parent)
{
    auto* label = new QLabel(text(), parent);
    label->setContentsMargins(4, 0, 4, 0);
    return label;
}
