// Small pieces the gates, channels, neurons and stimuli share: the program's equality of
// doubles, equality of spin records, counts read from archives, and guarded arithmetic.
#pragma once

#include "controls/NumericSpinProps.h"

#include <QtGlobal>
#include <cfloat>
#include <cmath>
#include <cstdint>

class CArchive;

// The program's equality of doubles is IsNearlyEqual(a, b, 1e-7).
inline bool IsNearlyEqual(double a, double b, double tolerance)
{
    return std::fabs(a - b) < tolerance;
}
constexpr double kEqualityTolerance = 1e-7;

// Whether a value of a run can be kept as a trace sample, which is a float: a finite
// value within the float's range (not a number is not).
inline bool FitsSample(double v)
{
    return std::fabs(v) <= double(FLT_MAX);
}

// Doubles within 1e-7, integers and format exact.
inline bool SpinPropsEqual(const CNumericSpinProps& a, const CNumericSpinProps& b)
{
    return IsNearlyEqual(a.m_dStep, b.m_dStep, kEqualityTolerance) &&
           IsNearlyEqual(a.m_dMax, b.m_dMax, kEqualityTolerance) &&
           IsNearlyEqual(a.m_dMin, b.m_dMin, kEqualityTolerance) && a.m_strFormat == b.m_strFormat &&
           a.m_nAccelStep == b.m_nAccelStep && a.m_nAccelDelay == b.m_nAccelDelay;
}

inline bool SpinPropsEqual(const CNumericSpinPropsInt& a, const CNumericSpinPropsInt& b)
{
    return a.m_nStep == b.m_nStep && a.m_nMax == b.m_nMax && a.m_nMin == b.m_nMin && a.m_strFormat == b.m_strFormat &&
           a.m_nAccelStep == b.m_nAccelStep && a.m_nAccelDelay == b.m_nAccelDelay;
}

// An int32 element count, checked against the bytes left when each element takes at
// least minBytesEach bytes; a negative or impossible count fails the load, naming what
// it counts.
std::int32_t ReadElementCount(CArchive& ar, qsizetype minBytesEach, const char* what);

// x to the power n by squaring; exponents below 1 give 1. The gates' usual exponents
// take the products the squaring loop would, written out.
inline double IntPower(double x, std::int32_t n)
{
    switch (n) {
    case 1:
        return x;
    case 2:
        return x * x;
    case 3:
        return x * (x * x);
    case 4: {
        const double x2 = x * x;
        return x2 * x2;
    }
    default:
        break;
    }
    double result = 1.0;
    for (; n > 0; n >>= 1) {
        if (n & 1)
            result *= x;
        x *= x;
    }
    return result;
}

// num / den for the argument of an exponential: 0 / 0 gives the limit 0 (exp gives 1),
// a zero divisor otherwise gives the infinity of the limit.
inline double ExpArgument(double num, double den)
{
    return num == 0 ? 0.0 : num / den;
}
