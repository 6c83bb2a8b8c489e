// An axis's scale as pixel rows of the trace area, taken once for the many points of a
// drawing: the rows of values, halves away from zero; far values (and NaN) are clamped
// well outside any view.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

struct CPixelScale {
    static constexpr double kFarPixel = 1 << 24; // no view is that tall
    double bottom = 0.0;
    double pixelsPerUnit = 0.0;
    std::int64_t bottomRow = 0;

    int ToPixel(float v) const
    {
        const double shift = (double(v) - bottom) * pixelsPerUnit;
        if (!(std::fabs(shift) < kFarPixel)) {
            const double y = double(bottomRow) - shift;
            return y < 0 ? -int(kFarPixel) : int(kFarPixel); // not a number: far below
        }
        // The conversion truncates; the rest is whole rows.
        const std::int64_t y = bottomRow - int(shift + (shift >= 0 ? 0.5 : -0.5));
        if (!(std::llabs(y) < std::int64_t(kFarPixel)))
            return y < 0 ? -int(kFarPixel) : int(kFarPixel);
        return int(y);
    }
};
