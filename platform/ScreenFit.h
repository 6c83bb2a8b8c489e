// Keeps a window inside the free area of its screen: a window asked to be larger than that
// area takes the room there is and scrolls its content (its child widgets) with scroll
// bars of its own; given a size that fits again, it drops the bars. While it scrolls, a
// dialog's row of OK / Cancel buttons stays in a strip at the window's foot, out of the
// scrolled part, so that the buttons are always in reach.
#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <vector>

class QAbstractScrollArea;
class QScrollBar;
class QWheelEvent;
class QWidget;

class CScreenFit : public QObject {
    Q_OBJECT
public:
    explicit CScreenFit(QWidget* window);

    // The window is being shown.
    void Shown();
    // The window took a new size: from the program (content) or from the user or the desktop.
    void Resized(QSize size, bool spontaneous);
    // True when the wheel scrolled the content.
    bool Wheel(const QWheelEvent* event);

    bool IsScrolling() const { return m_bScrolling; }
    // The size the window's content asks for (with the foot strip when the buttons are in one).
    QSize ContentSize() const { return QSize(m_content.width(), Extent()); }
    // The strip at the window's foot that holds the button row while scrolling; null before.
    QWidget* Foot() const { return m_pFoot; }
    QPoint ScrollPosition() const { return m_pos; }
    QScrollBar* Horizontal() const { return m_pHorizontal; }
    QScrollBar* Vertical() const { return m_pVertical; }

private:
    void Fit(bool forContent = false);
    void UpdateBars();
    void ScrollTo(QPoint pos);
    void PlaceBars();
    void KeepOnScreen();
    // Moves the dialog's button row into the foot strip, or back where its layout put it.
    void PullOutButtons();
    void PutBackButtons();
    int FootHeight() const;
    int Extent() const;
    int ScrolledHeight() const;

    QWidget* m_pWindow;                  // the owner; not owned
    QScrollBar* m_pHorizontal = nullptr; // children of the window
    QScrollBar* m_pVertical = nullptr;
    QWidget* m_pFoot = nullptr; // a child of the window, made on first need
    struct MovedButton {
        QPointer<QWidget> control;
        QWidget* parent;
        QRect geometry; // in the parent
        QPoint inWindow;
        bool hidden;
    };
    std::vector<MovedButton> m_buttons;
    QRect m_row; // the button row in the window's unscrolled coordinates
    QSize m_content;
    QPoint m_pos;
    bool m_bScrolling = false;
    bool m_bFitting = false;
};

// The frame the desktop draws around a top-level window: as shown, or, before the window
// shows one, room for a title bar and borders.
QMargins WindowFrameMargins(const QWidget* window);
// The pixels a wheel event scrolls across and down; Shift turns a vertical wheel sideways.
QPoint WheelScrollPixels(const QWheelEvent* event);
// Makes Shift + wheel scroll area across, as it scrolls the program's own forms.
void ScrollAcrossWithShift(QAbstractScrollArea* area);
// Marks a child as part of the window's frame (scroll bars, size boxes): scrolling the
// content leaves it in place.
void MarkWindowFurniture(QWidget* child);
bool IsWindowFurniture(const QWidget* child);
// Moves every child of window that is content (not furniture, not a window) by offset.
void MoveContent(QWidget* window, QPoint offset);
// Keeps a laid-out window's children where the layout put them, so that the window can be
// resized or scrolled freely.
void FreezeLayout(QWidget* window);
