/*
 * Allocates and frees the indexed image; Create clears the old one first, so a failed call leaves
 * a null image and a row length of 0.
 */
#include "platform/ToolTipDib.h"

bool CToolTipDib::Create(int width, int height)
{
    Clear();
    if (width <= 0 || height <= 0)
        return false;
    m_image = QImage(width, height, QImage::Format_Indexed8);
    if (m_image.isNull())
        return false;
    QList<QRgb> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[i] = qRgb(i, i, i);
    m_image.setColorTable(palette);
    m_image.fill(0);
    // For width 5 this is (40 + 31) / 32 * 4 = 8 bytes.
    m_nRowLength = RowLengthFor(width);
    return true;
}

void CToolTipDib::Clear()
{
    m_image = QImage();
    m_nRowLength = 0;
}
