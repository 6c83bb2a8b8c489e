// A check button shown as one of four bitmaps: checked or not, with or without focus.
#pragma once

#include <QAbstractButton>
#include <QPixmap>

class CBitmapCheckButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CBitmapCheckButton(QWidget* parent = nullptr);

    // checked, unchecked, checked with focus, unchecked with focus
    void SetBitmaps(const QPixmap& checked, const QPixmap& unchecked, const QPixmap& checkedFocus,
                    const QPixmap& uncheckedFocus);
    // Shows the bitmap of the current state and sizes the button to it.
    void LoadBitmaps();
    const QPixmap& CurrentBitmap() const;

    int m_bChecked = 0;
    int m_bFocus = 0;

protected:
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    QSize sizeHint() const override;

private:
    QPixmap m_bitmaps[4];
};
