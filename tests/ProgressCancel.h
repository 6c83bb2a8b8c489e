// Presses Cancel in the progress window of a long loop as soon as it shows: a timer that
// fires whenever the loop lets the program breathe.
#pragma once

#include "tests/WidgetDriving.h"

#include "controls/InterruptProg.h"
#include "platform/Controls.h"

#include <QApplication>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>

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

// Clicks Cancel in the progress window through the window system, as a user does, once its
// bar shows `percent` or more; a timer that fires whenever the work lets the program
// breathe. It notes the bar's value at the click and the highest value shown.
class ClickProgressCancelAt {
public:
    explicit ClickProgressCancelAt(int percent)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, percent] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* p = qobject_cast<CInterruptProg*>(w);
                if (!p || !p->isVisible())
                    continue;
                const int shown = GetDlgItemAs<QProgressBar>(p, CInterruptProg::IDC_PROGRESS)->value();
                m_nMostShown = std::max(m_nMostShown, shown);
                if (m_nClickedAt < 0 && shown >= percent) {
                    m_nClickedAt = shown;
                    ClickAsUser(p->GetDlgItem(IDCANCEL));
                }
            }
        });
        m_timer.start(0);
    }
    // The bar's value when Cancel was clicked, -1 when it never was.
    int ClickedAt() const { return m_nClickedAt; }
    int MostShown() const { return m_nMostShown; }

private:
    QTimer m_timer;
    int m_nClickedAt = -1;
    int m_nMostShown = -1;
};
