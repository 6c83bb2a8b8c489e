/*
 * Shows a pop-up over a cell when its text is wider than the room it has. Create must name the
 * parent before Show does anything; Show then measures the text, stores what paintEvent needs and
 * places the window in screen coordinates. A visible tip ignores another Show, so Hide has to come
 * before the next cell's tip.
 */
#include "grid/CellTip.h"

#include "grid/SheetText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

CCellTip::CCellTip()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput)
{
    setObjectName(QStringLiteral("CellTip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

BOOL CCellTip::Create(QWidget* parent)
{
    if (m_bCreated)
        return TRUE;
    m_pParentWnd = parent;
    m_bCreated = parent != nullptr;
    return m_bCreated;
}

void CCellTip::Show(const QString& text, const CRect* titleRect, const LOGFONT* font, COLORREF textColour,
                    COLORREF backColour, CRect textRect)
{
    if (!m_bCreated || !m_pParentWnd)
        return;
    if (textRect.IsRectEmpty() || isVisible())
        return;
    // Stored ahead of the later checks, so GetTitleRect changes even when no tip appears.
    m_rectTitle = titleRect ? *titleRect : textRect;
    m_rectTitle.right++;
    m_rectTitle.bottom++;
    if (!QApplication::focusWidget())
        return;

    m_shownText = QLatin1Char(' ') + text + QLatin1Char(' ');
    m_font = font ? FontFromLogFont(*font) : m_pParentWnd->font();
    // In a cell from 10 to 60, a text 45 wide ends at 55 and needs no tip; one 70 wide would reach
    // 80 and gets one.
    const int width = QFontMetrics(m_font).horizontalAdvance(m_shownText);
    if (textRect.left + width <= textRect.right)
        return; // the whole text shows in the cell
    m_textColour = textColour;
    m_backColour = backColour;
    const QPoint topLeft = m_pParentWnd->mapToGlobal(QPoint(textRect.left, textRect.top));
    setGeometry(topLeft.x(), topLeft.y(), width, textRect.Height());
    show();
    update();
}

void CCellTip::Hide()
{
    if (isVisible())
        hide();
}

void CCellTip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor back = m_backColour != CLR_DEFAULT ? ToQColor(m_backColour) : palette().color(QPalette::ToolTipBase);
    painter.fillRect(rect(), back);
    painter.setPen(m_textColour != CLR_DEFAULT ? ToQColor(m_textColour) : palette().color(QPalette::ToolTipText));
    painter.setFont(m_font);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_shownText);
    painter.setPen(palette().color(QPalette::ToolTipText));
    // drawRect with a thin pen covers one pixel more than the width and height given, hence the
    // shrinking by one.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
