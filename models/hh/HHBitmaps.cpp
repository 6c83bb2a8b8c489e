/*
 * Draws the setup form's pictures in code with QPainter, with no image resource to load. HHBitmap
 * maps an id to one of two painters, and the four drug ids share one of them, told apart by two
 * flags. Each call paints a new pixmap and no state is kept between calls.
 */
#include "models/hh/HHBitmaps.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

namespace {

constexpr int kDrugWidth = 56;
constexpr int kDrugHeight = 28;

// A pipette lying across the button, bulb at the left; when applied the glass holds the
// drug and a drop hangs from the tip.
QPixmap DrugPicture(bool applied, bool focus)
{
    QPixmap pixmap(kDrugWidth, kDrugHeight);
    pixmap.fill(QColor(236, 236, 236));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    // The half-pixel inset centres the 1-wide pen on whole pixels, so the straight edges stay
    // sharp.
    p.drawRoundedRect(QRectF(0.5, 0.5, kDrugWidth - 1, kDrugHeight - 1), 3, 3);

    const QColor drug(40, 90, 220);
    // Bulb.
    p.setBrush(applied ? QColor(200, 40, 40) : QColor(150, 150, 150));
    p.drawEllipse(QRectF(4, 7, 14, 12));
    // Glass, narrowing to the tip.
    QPolygonF glass;
    glass << QPointF(16, 10) << QPointF(40, 10) << QPointF(48, 13) << QPointF(40, 16) << QPointF(16, 16);
    p.setBrush(applied ? drug.lighter(150) : QColor(255, 255, 255));
    p.drawPolygon(glass);
    if (applied) {
        // The drop about to fall from the tip.
        QPainterPath drop;
        drop.moveTo(49, 15);
        // Two curves mirrored about x = 49 run down to y = 24 and back, closing the drop.
        drop.cubicTo(53, 20, 53, 24, 49, 24);
        drop.cubicTo(45, 24, 45, 20, 49, 15);
        p.setBrush(drug);
        p.setPen(Qt::NoPen);
        p.drawPath(drop);
    }
    if (focus) {
        p.setRenderHint(QPainter::Antialiasing, false);
        // Without this the last fill colour would cover the picture inside the frame.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(2, 2, kDrugWidth - 5, kDrugHeight - 5);
    }
    return pixmap;
}

QPixmap ThermometerPicture()
{
    constexpr int w = 24;
    constexpr int h = 100;
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor mercury(210, 30, 30);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(8, 2, 8, h - 16), 4, 4);
    p.setBrush(mercury);
    p.drawEllipse(QRectF(4, h - 21, 16, 16));
    p.setPen(Qt::NoPen);
    // Spans y = 45 to 88, running into the bulb that starts at 79; drawn after it and without a
    // pen, it hides the outlines between them.
    p.drawRect(QRectF(10, h * 0.45, 4, h * 0.55 - 12));
    p.setPen(QPen(Qt::black, 1));
    // Ticks run from y = 10 to 74; 10, 26, 42, 58 and 74 are the long ones.
    for (int y = 10; y < h - 24; y += 8)
        p.drawLine(QPointF(16, y), QPointF(y % 16 == 10 ? 21 : 19, y));
    return pixmap;
}

} // namespace

QPixmap HHBitmap(int id)
{
    switch (id) {
    case IDB_DRUG_ON:
        return DrugPicture(true, false);
    case IDB_DRUG_ON_FOCUS:
        return DrugPicture(true, true);
    case IDB_DRUG_OFF:
        return DrugPicture(false, false);
    case IDB_DRUG_OFF_FOCUS:
        return DrugPicture(false, true);
    case IDB_THERMOMETER:
        return ThermometerPicture();
    default:
        return {};
    }
}
