// printf-style formats of numeric edits. A format comes from the program, from a
// parameter file or from the user, so it is checked before every use: one conversion of
// the value's kind, no '*', no %n or %s; formatting never uses a fixed buffer.
#pragma once

#include <QString>

enum class ValueKind { Int, Float, Double };

// The grammar: text, then %[flags][width][.precision] and d or i (ints), or an
// optional l and f, F, e, E, g or G (floats and doubles), then text; "%%" is text.
bool IsValueFormat(const QString& format, ValueKind kind);
// The grammar, and the value 3 printed with it reads back as 3.
bool IsFormatRecognized(const QString& format, ValueKind kind);

// The value through the format, or through the kind's default ("%d", "%f", "%lf")
// when the format is not recognized for the kind.
QString FormatValue(const QString& format, int value);
QString FormatValue(const QString& format, double value, ValueKind kind = ValueKind::Double);

// Reads a number as scanf does with "%d" or "%lf": leading blanks, then the number.
bool ScanValue(const QString& text, int& value);
bool ScanValue(const QString& text, double& value);
