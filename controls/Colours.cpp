#include "controls/Colours.h"

#include "platform/Ui.h"

#include <algorithm>
#include <cmath>

namespace {

struct Hls {
    double h = 0; // degrees
    double l = 0;
    double s = 0;
};

Hls ToHls(COLORREF c)
{
    const double r = GetRValue(c) / 255.0, g = GetGValue(c) / 255.0, b = GetBValue(c) / 255.0;
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    Hls out;
    out.l = (hi + lo) / 2;
    const double delta = hi - lo;
    if (delta == 0)
        return out;
    out.s = delta / (1 - std::fabs(2 * out.l - 1));
    double h = hi == r ? std::fmod((g - b) / delta, 6.0) : hi == g ? (b - r) / delta + 2 : (r - g) / delta + 4;
    out.h = h * 60 < 0 ? h * 60 + 360 : h * 60;
    return out;
}

COLORREF FromHls(const Hls& c)
{
    const double chroma = (1 - std::fabs(2 * c.l - 1)) * c.s;
    const double hp = c.h / 60;
    const double x = chroma * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    switch (int(hp) % 6) {
    case 0:
        r = chroma;
        g = x;
        break;
    case 1:
        r = x;
        g = chroma;
        break;
    case 2:
        g = chroma;
        b = x;
        break;
    case 3:
        g = x;
        b = chroma;
        break;
    case 4:
        r = x;
        b = chroma;
        break;
    default:
        r = chroma;
        b = x;
        break;
    }
    const double m = c.l - chroma / 2;
    const auto byte = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return RGB(byte(r + m), byte(g + m), byte(b + m));
}

COLORREF HeatScale(double a)
{
    if (a < 0)
        return RGB(0, 0, 0);
    const double scaled = std::trunc(a * 1280);
    if (!(scaled < 1280))
        return RGB(255, 255, 255);
    const int n = int(scaled);
    return HeatBandColour(n / 256, n % 256);
}

} // namespace

COLORREF HeatBandColour(int band, int f)
{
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
    Hls hls = ToHls(base);
    hls.l = std::clamp(lightness, 0.0, 1.0);
    return FromHls(hls);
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
