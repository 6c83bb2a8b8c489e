// A curve as the graph windows copy and save it as text: a header line, then one
// "x<tab>y" line a point.
#pragma once

#include <QString>

QString CurveAsText(const QString& header, const double* x, const double* y, int count);
