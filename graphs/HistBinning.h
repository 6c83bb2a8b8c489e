// Counting values into the bins of a histogram, and the X limits that fit the values:
// what the owner of a histogram graph does when the graph asks it to rebin.
#pragma once

#include <span>

// Where the values went: above the range (at or past the upper limit), below it, in it.
struct BinCounts {
    int above = 0;
    int below = 0;
    int inRange = 0;
};

// Counts values into bins of equal width over [lower, upper); the bins are zeroed first.
// A value just below the upper limit lands in the last bin; values that are not numbers
// are not counted.
BinCounts BinValues(std::span<const double> values, double lower, double upper, std::span<float> bins);

// X limits for the values: the largest plus its magnitude / 500 taken up to three
// significant digits, the smallest taken down to three; limits closer than 1e-7 are
// 1 apart. False, leaving the limits, when there is no finite value.
bool AutoScaleLimits(std::span<const double> values, double& lower, double& upper);
