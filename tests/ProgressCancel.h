// Presses Cancel in the progress window of a long loop as soon as it shows: a timer that
// fires whenever the loop lets the program breathe.
#pragma once

#include "controls/InterruptProg.h"

#include <QApplication>
#include <QTimer>

class CancelProgressWhenShown {
public:
    CancelProgressWhenShown()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<CInterruptProg*>(w); p && p->isVisible()) {
                    m_bShown = true;
                    p->ClickButton(IDCANCEL);
                }
        });
        m_timer.start(0);
    }
    // Whether a progress window showed.
    bool Shown() const { return m_bShown; }

private:
    QTimer m_timer;
    bool m_bShown = false;
};
