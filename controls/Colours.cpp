/*
 * Turns an activity value into a colour, either through the five bands of the heat scale or by
 * varying the lightness of a base colour.
 */
#include "controls/Colours.h"

#include "platform/Ui.h"

#include <QColor>
#include <algorithm>
#include <cmath>

namespace {

COLORREF HeatScale(double a)
{
    if (a < 0)
        return RGB(0, 0, 0);
    // Five bands of 256 steps make 1280: a = 0.5 gives 640, band 2, step 128, hence RGB(255, 0,
    // 127).
    const double scaled = std::trunc(a * 1280);
    // Written as a negation so that NaN also ends up white and never reaches the conversion to
    // int.
    if (!(scaled < 1280))
        return RGB(255, 255, 255);
    const int n = int(scaled);
    return HeatBandColour(n / 256, n % 256);
}

} // namespace

COLORREF HeatBandColour(int band, int f)
{
    // Step 255 of a band equals step 0 of the next, so the scale has no jumps.
    switch (band) {
    case 0:
        return RGB(0, 0, f);
    case 1:
        return RGB(f, 0, 255);
    case 2:
        return RGB(255, 0, 255 - f);
    case 3:
        return RGB(255, f, 0);
    default:
        return RGB(255, 255, f);
    }
}

COLORREF WithLightness(COLORREF base, double lightness)
{
    float hue = 0, saturation = 0, ignored = 0;
    QColor(GetRValue(base), GetGValue(base), GetBValue(base)).getHslF(&hue, &saturation, &ignored);
    // fromHslF accepts only 0 to 1, hence the clamp; a grey has hue -1, which it takes too.
    const QColor shaded = QColor::fromHslF(hue, saturation, float(std::clamp(lightness, 0.0, 1.0)));
    return RGB(shaded.red(), shaded.green(), shaded.blue());
}

COLORREF ShadeColour(bool useLightness, COLORREF base, double a)
{
    if (useLightness)
        return WithLightness(base, (a * 211 + 30) / 255);
    return HeatScale(a);
}

COLORREF PickColour(COLORREF current)
{
    COLORREF colour = current;
    return Ui::Get().ChooseColour(colour) ? colour : current;
}
