// The title tip: a borderless pop-up that shows the whole text of a grid cell whose
// text is clipped, laid exactly over the cell's text, while the pointer stays over the
// cell. It never takes the focus or the mouse: the grid keeps receiving both and hides
// the tip when the pointer leaves the cell or a key is pressed.
#pragma once

#include "grid/SheetTypes.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

class CCellTip : public QWidget {
    Q_OBJECT
public:
    CCellTip();

    // Remembers the grid the tip serves; true once done.
    virtual BOOL Create(QWidget* parent);
    // Rectangles are in the parent's client coordinates; titleRect may be null (then the
    // text rectangle is the title rectangle). font null is the parent's font.
    void Show(const QString& text, const CRect* titleRect, const LOGFONT* font, COLORREF textColour,
              COLORREF backColour, CRect textRect);
    void Hide();
    // The area, in the parent's client coordinates, in which the pointer keeps the tip.
    const CRect& GetTitleRect() const { return m_rectTitle; }
    const QString& GetShownText() const { return m_shownText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> m_pParentWnd;
    CRect m_rectTitle;
    QString m_shownText;
    QFont m_font;
    COLORREF m_textColour = CLR_DEFAULT;
    COLORREF m_backColour = CLR_DEFAULT;
    BOOL m_bCreated = FALSE;
};
