// The popup that shows a tooltip's balloon: it takes no input and no focus, and its
// picture comes from the tooltip.
#pragma once

#include "tooltip/RichToolTip.h"

#include <QPainter>
#include <QWidget>

class CBalloonWindow : public QWidget {
public:
    CBalloonWindow(CRichToolTip* tip, QWidget* parent)
        : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                              Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
          m_pTip(tip)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_NoSystemBackground);
        setObjectName(QStringLiteral("RichToolTipBalloon"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, m_pTip->RenderBalloon(m_pTip->GetTransparency()));
    }

private:
    CRichToolTip* m_pTip; // not owned: the tooltip owns this window
};
