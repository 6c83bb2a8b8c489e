// Pixels from doubles, and numbers typed into edits.
//
// Reads a number typed into an edit, within the limits the edit takes; outside them, or
// not a number, the user is told the limits and nothing is taken.
#pragma once

#include <cmath>

class QLineEdit;

// A pixel from a double: the nearest integer, halves away from zero.
inline int Nint(double v)
{
    return int(std::lround(v));
}

bool ReadEditValue(QLineEdit* edit, int minimum, int maximum, int& value);
bool ReadEditValue(QLineEdit* edit, double minimum, double maximum, double& value);
