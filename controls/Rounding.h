// Rounding of axis maxima and label values.
#pragma once

// The smallest of 0.0001, 0.0002, 0.0005, 0.001 ... 1000000 not below x; x above
// 1000000 unchanged.
double RoundUpTo125(double x);
// x to n significant digits, halves away from zero, in single precision.
float RoundToSignificantDigits(int n, float x);
// Decimals for a label of step x.
int DecimalPlacesFor(double x);
