// Scroll bars for a setup view whose form is larger than the view: each bar shows when
// the form does not fit its direction (taking room from the other), scrolls the view's
// form; the wheel turns the vertical one (else the horizontal one), Shift + wheel or a
// sideways wheel the horizontal one.
#pragma once

#include "platform/Types.h"

#include <QObject>
#include <functional>

class CBaseView;
class QScrollBar;
class QWheelEvent;

class CFormScrollBars : public QObject {
    Q_OBJECT
public:
    // Bars on view; onScrolled runs after each scroll (tooltip areas move with the form).
    explicit CFormScrollBars(CBaseView* view, std::function<void()> onScrolled = {});

    // The bars for a form of that size in pixels; the view calls it when it resizes.
    void Update(CSize form);
    // True when a bar took the wheel.
    bool Wheel(QWheelEvent* event);
    QScrollBar* Horizontal() const { return m_pHorizontal; }
    QScrollBar* Vertical() const { return m_pVertical; }

private:
    void Place();

    CBaseView* m_pView;                  // the owner; not owned
    QScrollBar* m_pHorizontal = nullptr; // children of the view
    QScrollBar* m_pVertical = nullptr;
    std::function<void()> m_onScrolled;
};
