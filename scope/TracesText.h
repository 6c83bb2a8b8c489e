// The displayed part of the traces as tab-separated text: a header line, then for each
// completed sweep (headed "Sweep: n" when there are several) one row per sample of the
// time window with the time and the value of every included trace. Numbers are written
// in the C locale whatever the user's. The text is handed out in pieces, so a file can
// be written without holding the whole of it.
#pragma once

#include "scope/DatTrace.h"

#include <QByteArray>
#include <QStringList>
#include <functional>
#include <vector>

struct CTracesText {
    QStringList headings; // each followed by a tab on the header line
    double windowStart = 0.0;
    double windowEnd = 0.0;
    double step = 0.0;
    int sweepCount = 0;                   // completed sweeps
    std::vector<const CDatTrace*> traces; // the included ones, in order; not owned
};

// The first and last sample index of the window: its ends over the step, to the nearest
// integer (halves away from zero).
int TextFirstRow(const CTracesText& text);
int TextLastRow(const CTracesText& text);
// Whether any sweep has a sample row inside the window.
bool HasTextRows(const CTracesText& text);

// The longest "%f" text of a double: a sign, 309 digits, the point and six decimals.
constexpr int kLongestFixed = 320;
// Writes v as "%f" writes it in the C locale (six decimals) at out, without the general
// printf path; at most kLongestFixed bytes. Returns the end.
char* WriteFixed(char* out, double v);

// Hands the UTF-8 text to sink in pieces of about 1 MB; stops when sink returns false.
// False when sink refused a piece.
bool WriteTracesText(const CTracesText& text, const std::function<bool(const QByteArray&)>& sink);
