/*
 * Paints a push button by hand from stored colours instead of leaving it to the style. The
 * constructor takes the starting colours from the palette; paintEvent then lays down face, border,
 * label and focus frame in that order, each over the last. PickButtonColour lets the user replace
 * the face colour.
 */
#include "controls/ClrButton.h"

#include "platform/Ui.h"

#include <QPainter>

CClrButton::CClrButton(QWidget* parent) : QPushButton(parent)
{
    const QPalette p = palette();
    m_text = FromQColor(p.color(QPalette::ButtonText));
    m_face = FromQColor(p.color(QPalette::Button));
    m_disabledFace = m_face;
    m_light = FromQColor(p.color(QPalette::Midlight));
    m_highlight = FromQColor(p.color(QPalette::Light));
    m_shadow = FromQColor(p.color(QPalette::Mid));
    m_darkShadow = FromQColor(p.color(QPalette::Shadow));
}

void CClrButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    const bool pressed = isDown();
    p.fillRect(r, ToQColor(isEnabled() ? m_face : m_disabledFace));

    const auto line = [&p](COLORREF c, int x1, int y1, int x2, int y2) {
        p.setPen(QPen(ToQColor(c), 1));
        p.drawLine(x1, y1, x2, y2);
    };
    // QRect's right() and bottom() are the last pixels; drawRect adds one.
    QRect f = r;
    if (pressed) {
        p.setPen(QPen(ToQColor(m_shadow), 1));
        p.drawRect(f.adjusted(0, 0, -1, -1));
    } else {
        if (hasFocus() || isDefault()) {
            p.setPen(QPen(Qt::black, 1));
            p.drawRect(f.adjusted(0, 0, -1, -1));
            // Shrinks the frame so that the raised edges are drawn inside the black outline and
            // not over it.
            f.adjust(1, 1, -1, -1);
        }
        // Raised: highlight top and left, dark shadow bottom and right, inner light and shadow.
        line(m_highlight, f.left(), f.top(), f.right(), f.top());
        line(m_highlight, f.left(), f.top(), f.left(), f.bottom());
        // Drawn after the highlight lines, so the dark colour wins the shared bottom-left and
        // top-right corners.
        line(m_darkShadow, f.left(), f.bottom(), f.right(), f.bottom());
        line(m_darkShadow, f.right(), f.top(), f.right(), f.bottom());
        const QRect in = f.adjusted(1, 1, -1, -1);
        line(m_light, in.left(), in.top(), in.right(), in.top());
        line(m_light, in.left(), in.top(), in.left(), in.bottom());
        line(m_shadow, in.left(), in.bottom(), in.right(), in.bottom());
        line(m_shadow, in.right(), in.top(), in.right(), in.bottom());
    }

    const QString label = text().left(511);
    // The label sits one pixel up and left at rest and one down and right when pressed, a jump of
    // two pixels.
    const QRect textRect = pressed ? r.translated(1, 1) : r.translated(-1, -1);
    if (isEnabled()) {
        p.setPen(ToQColor(m_text));
        p.drawText(textRect, Qt::AlignCenter, label);
    } else {
        // The light copy goes first, offset by one pixel, so that the shadow copy covers it and
        // the label looks engraved.
        p.setPen(ToQColor(m_highlight));
        p.drawText(textRect.translated(1, 1), Qt::AlignCenter, label);
        p.setPen(ToQColor(m_shadow));
        p.drawText(textRect, Qt::AlignCenter, label);
    }
    if (hasFocus()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // The far sides take 5 because drawRect adds one: a 40-pixel width gives columns 4 to 35,
        // leaving four pixels on each side.
        p.drawRect(r.adjusted(4, 4, -5, -5));
    }
}

bool PickButtonColour(CClrButton* button, COLORREF& colour)
{
    // The dialog works on a copy, so cancelling leaves the caller's colour alone. Choosing the
    // same colour also returns false, so true means a real change.
    COLORREF chosen = colour;
    if (!Ui::Get().ChooseColour(chosen) || chosen == colour)
        return false;
    colour = chosen;
    button->SetFaceColour(colour);
    return true;
}
