// An 8-bit paletted bitmap for drawing in memory, rows padded to 4 bytes.
#pragma once

#include <QImage>

class CToolTipDib {
public:
    // w x h pixels with a 256-entry palette (grey ramp until set).
    bool Create(int width, int height);
    void Clear();
    int RowLength() const { return m_nRowLength; }
    int ImageSize() const { return m_nRowLength * m_image.height(); }
    QImage& Image() { return m_image; }
    const QImage& Image() const { return m_image; }
    bool IsNull() const { return m_image.isNull(); }

    static int RowLengthFor(int width) { return (width * 8 + 31) / 32 * 4; }

private:
    QImage m_image;
    int m_nRowLength = 0;
};
