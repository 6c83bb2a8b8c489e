/*
 * Converts packed colours to opaque QColor values and back, dropping any alpha.
 */
#include "platform/Types.h"

#include <QColor>

QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

COLORREF FromQColor(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return RGB(rgb.red(), rgb.green(), rgb.blue());
}
