/*
 * Colours, formats and flashes a text label, and opens its text when it serves as a link. The
 * timer calls OnTimer, which toggles the flash state; text mode then swaps the shown text, while
 * background mode repaints and leaves the choice of colour to paintEvent. The full text stays in
 * m_strText, because the text held by QLabel may be blank in mid-flash.
 */
#include "controls/Label.h"

#include "platform/Ui.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

CLabel::CLabel(QWidget* parent) : QLabel(parent), m_timer(new QTimer(this))
{
    m_crText = FromQColor(palette().color(QPalette::WindowText));
    m_crBk = FromQColor(palette().color(QPalette::Button));
    m_crFlash = m_crBk;
    connect(m_timer, &QTimer::timeout, this, &CLabel::OnTimer);
}

void CLabel::SetText(const QString& text)
{
    m_strText = text;
    setText(text);
}

void CLabel::SetTextColour(COLORREF c)
{
    m_crText = c;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ToQColor(c));
    setPalette(pal);
}

void CLabel::SetBkColour(COLORREF c)
{
    m_crBk = c;
    update();
}

void CLabel::SetFlashColour(COLORREF c)
{
    m_crFlash = c;
    update();
}

void CLabel::SetFontBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

void CLabel::SetFontSize(int points)
{
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
}

void CLabel::Flash(int mode, int intervalMs)
{
    m_nFlashMode = mode;
    // Every call starts again from state 0 with the full text, so stopping during the blank half
    // of a text flash does not leave the label empty.
    m_bFlashState = 0;
    setText(m_strText);
    if (mode == FlashNone)
        m_timer->stop();
    else
        m_timer->start(intervalMs);
    update();
}

void CLabel::SetLink(bool link)
{
    m_bLink = link;
    if (link)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void CLabel::OnTimer()
{
    m_bFlashState = !m_bFlashState;
    if (m_nFlashMode == FlashText)
        setText(m_bFlashState ? QString() : m_strText);
    else if (m_nFlashMode == FlashBackground)
        repaint();
}

void CLabel::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && m_bLink && !m_strText.isEmpty())
        Ui::Get().ShellOpen(m_strText);
    QLabel::mousePressEvent(e);
}

void CLabel::paintEvent(QPaintEvent* e)
{
    {
        // This painter must be gone before QLabel paints, since a widget takes only one active
        // painter at a time; hence the inner block.
        QPainter p(this);
        // The flash colour shows while a background flash is in its off state.
        const bool flashing = m_nFlashMode == FlashBackground && !m_bFlashState;
        p.fillRect(rect(), ToQColor(flashing ? m_crFlash : m_crBk));
    }
    QLabel::paintEvent(e);
}
