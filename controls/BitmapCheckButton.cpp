/*
 * Draws a check button wholly from pixmaps: a click or a focus change updates a flag, then
 * LoadBitmaps resizes to the matching pixmap and repaints. The state lives in m_bChecked, so code
 * that sets that field directly must call LoadBitmaps itself.
 */
#include "controls/BitmapCheckButton.h"

#include <QPainter>

CBitmapCheckButton::CBitmapCheckButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Connected first, so slots attached to clicked later already see the new state.
    connect(this, &QAbstractButton::clicked, this, [this] {
        m_bChecked = !m_bChecked;
        LoadBitmaps();
    });
}

void CBitmapCheckButton::SetBitmaps(const QPixmap& checked, const QPixmap& unchecked, const QPixmap& checkedFocus,
                                    const QPixmap& uncheckedFocus)
{
    m_bitmaps[0] = checked;
    m_bitmaps[1] = unchecked;
    m_bitmaps[2] = checkedFocus;
    m_bitmaps[3] = uncheckedFocus;
    LoadBitmaps();
}

const QPixmap& CBitmapCheckButton::CurrentBitmap() const
{
    // Unchecked adds 1 and focus adds 2, so unchecked with focus picks index 3.
    return m_bitmaps[(m_bChecked ? 0 : 1) + (m_bFocus ? 2 : 0)];
}

void CBitmapCheckButton::LoadBitmaps()
{
    if (!CurrentBitmap().isNull())
        resize(CurrentBitmap().size());
    update();
}

void CBitmapCheckButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, CurrentBitmap());
}

void CBitmapCheckButton::focusInEvent(QFocusEvent* e)
{
    QAbstractButton::focusInEvent(e);
    m_bFocus = 1;
    LoadBitmaps();
}

void CBitmapCheckButton::focusOutEvent(QFocusEvent* e)
{
    QAbstractButton::focusOutEvent(e);
    m_bFocus = 0;
    LoadBitmaps();
}

QSize CBitmapCheckButton::sizeHint() const
{
    return CurrentBitmap().isNull() ? QSize(16, 16) : CurrentBitmap().size();
}
