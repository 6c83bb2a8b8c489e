/*
 * Rounds numbers to tidy values and picks how many decimals to show them with.
 */
#include "controls/Rounding.h"

#include <cmath>

// Takes the first series value not below x: 0.03 gives 0.05. Anything under 0.0001, negatives
// included, gives 0.0001; above 1000000 x comes back unchanged.
double RoundUpTo125(double x)
{
    static const double series[] = {0.0001, 0.0002, 0.0005, 0.001, 0.002, 0.005,  0.01,   0.02,   0.05,   0.1, 0.2,
                                    0.5,    1,      2,      5,     10,    20,     50,     100,    200,    500, 1000,
                                    2000,   5000,   10000,  20000, 50000, 100000, 200000, 500000, 1000000};
    for (double s : series) {
        if (!(x > s))
            return s == x ? x : s;
    }
    return x;
}

// Scales |x| into 0.1 to 1, rounds half up at n digits and scales back: 1234 with n = 2 becomes
// 0.1234, then 12, then 1200. The sign is set apart, so negatives mirror positives.
float RoundToSignificantDigits(int n, float x)
{
    if (x == 0.0f || std::isnan(x))
        return x;
    const float sign = x < 0 ? -1.0f : 1.0f;
    const float e = std::floor(std::log10(std::fabs(x)));
    const float scale = std::pow(10.0f, e + 1.0f);
    const float m = std::fabs(x) / scale;
    const float digits = std::trunc((m * std::pow(10.0f, float(n + 1)) + 5.0f) / 10.0f);
    return sign * scale * digits / std::pow(10.0f, float(n));
}

// Below 1 this keeps two significant digits: 0.05 has exponent -2 and gets 3 places, shown as
// 0.050.
int DecimalPlacesFor(double x)
{
    if (x == 0 || std::isnan(x))
        return 0;
    const double a = std::fabs(x);
    if (a >= 1)
        return a < 10 ? 2 : a < 100 ? 1 : 0;
    return 1 - int(std::lround(std::floor(std::log10(a))));
}
