// Scroll bars for a view whose form or layout is larger than the view: each bar shows when
// the form does not fit its direction (taking room from the other) and scrolls the view;
// they follow the view's size, and take its wheel: the wheel turns the vertical one (else
// the horizontal one), Shift + wheel or a sideways wheel the horizontal one.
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
    // Bars on view over the size in pixels that form gives; onScrolled runs after each
    // scroll (tooltip areas move with the form).
    CFormScrollBars(CBaseView* view, std::function<CSize()> form, std::function<void()> onScrolled = {});

    // The bars for the form's present size; the owner calls it when that size changes.
    void Update();
    // True when a bar took the wheel.
    bool Wheel(QWheelEvent* event);
    QScrollBar* Horizontal() const { return m_pHorizontal; }
    QScrollBar* Vertical() const { return m_pVertical; }
    // The view's client less the bars shown.
    CRect Client() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();

    CBaseView* m_pView;                  // the owner; not owned
    QScrollBar* m_pHorizontal = nullptr; // children of the view
    QScrollBar* m_pVertical = nullptr;
    std::function<CSize()> m_form;
    std::function<void()> m_onScrolled;
};
