// An off-screen drawing surface: everything is drawn into its own image, which the
// owner copies to the screen in one piece.
#pragma once

#include <QImage>
#include <QPainter>

class CBufferDC {
public:
    explicit CBufferDC(const QSize& size, const QColor& background = Qt::white)
        : m_image(size, QImage::Format_ARGB32_Premultiplied)
    {
        m_image.fill(background);
        m_painter.begin(&m_image);
    }
    QPainter& Painter() { return m_painter; }
    // Ends drawing and gives the image.
    const QImage& Finish()
    {
        if (m_painter.isActive())
            m_painter.end();
        return m_image;
    }

private:
    QImage m_image;
    QPainter m_painter;
};
