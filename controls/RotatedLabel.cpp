#include "controls/RotatedLabel.h"

#include <QPainter>

CRotatedLabel::CRotatedLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setAlignment(Qt::AlignCenter);
}

QSize CRotatedLabel::sizeHint() const
{
    return QLabel::sizeHint().transposed();
}

QSize CRotatedLabel::minimumSizeHint() const
{
    return QLabel::minimumSizeHint().transposed();
}

void CRotatedLabel::paintEvent(QPaintEvent* /*event*/)
{
    // The background, when filled, is filled before this.
    QPainter painter(this);
    painter.translate(0, height());
    painter.rotate(-90);
    // In the turned frame the label's height runs along x.
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(QRect(0, 0, height(), width()), int(alignment()), text());
}
