// Pixel arithmetic both Goldman views share.
#pragma once

#include <cmath>

namespace goldman {

// The nearest pixel, halves away from zero; values beyond any screen (or not numbers)
// are held far outside it, so that no conversion overflows.
inline int NearestPixel(double v)
{
    constexpr double kFar = 1e6;
    if (std::isnan(v))
        return 0;
    if (v > kFar)
        return int(kFar);
    if (v < -kFar)
        return -int(kFar);
    return int(v < 0 ? v - 0.5 : v + 0.5);
}

// Where v lies on a span of pixels from lo (at pixel 0) to hi (at pixel span); an empty
// or inverted range puts everything at 0.
inline int PixelOnSpan(double v, double lo, double hi, int span)
{
    if (!(hi > lo))
        return 0;
    return NearestPixel(span * (v - lo) / (hi - lo));
}

} // namespace goldman
