// printf- and scanf-style text in the C locale, whatever the user's locale.
#pragma once

#include <QString>

// Call once at start-up after the application object exists (Qt sets the C library's
// locale from the environment, and a decimal comma would break every text format).
void UseCLocaleForNumbers();

// QString::asprintf is locale-independent; this is the one place the program formats.
QString FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Reads a double the way "%lf" does: leading blanks, then the longest number. False
// when no number starts the text; consumed, when given, receives the characters read.
bool ScanDouble(const QString& text, double& value, qsizetype* consumed = nullptr);
bool ScanInt(const QString& text, int& value);
