/*
 * Lets a printf-style format reach asprintf only after two checks: a scan that admits exactly one
 * conversion of the value's kind, and a trial print of 3 that must read back as 3. A format that
 * fails either is replaced by the kind's default, so FormatValue gives text for any format string.
 * The scanning helpers share one index, passed by reference, which each moves past what it has
 * accepted.
 */
#include "controls/ValueFormat.h"

#include "platform/CFormat.h"

namespace {
// Widths and precisions beyond this only make text that no edit can show.
constexpr int kMaxField = 99;

bool IsFlag(QChar c)
{
    return c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'0';
}

// Reads up to two digits; false when a longer number follows (checked before the digit
// counts, so a long run of digits cannot overflow).
bool SkipNumber(const QString& f, qsizetype& i)
{
    // No digits at all is accepted too, so "%d" and "%.f" pass.
    int digits = 0;
    int value = 0;
    // isDigit also accepts the digits of other scripts, which printf does not know; hence the
    // ASCII test.
    while (i < f.size() && f[i].isDigit() && f[i].unicode() < 128) {
        if (++digits > 2)
            return false;
        value = value * 10 + (f[i].unicode() - '0');
        ++i;
    }
    return value <= kMaxField;
}

bool IsConversion(QChar c, ValueKind kind)
{
    if (kind == ValueKind::Int)
        return c == u'd' || c == u'i';
    return c == u'f' || c == u'F' || c == u'e' || c == u'E' || c == u'g' || c == u'G';
}

// Checks one conversion starting after its '%'.
bool ReadConversion(const QString& f, qsizetype& i, ValueKind kind)
{
    // "%-8.3lf" passes as flag '-', width 8, precision 3, 'l' and 'f'. The parts are taken in
    // printf's order, so anything out of place ends up at the conversion test and fails there.
    while (i < f.size() && IsFlag(f[i]))
        ++i;
    if (!SkipNumber(f, i))
        return false;
    if (i < f.size() && f[i] == u'.') {
        ++i;
        if (!SkipNumber(f, i))
            return false;
    }
    // Ints get no 'l': "%ld" would make asprintf read a long where an int was passed.
    if (kind != ValueKind::Int && i < f.size() && f[i] == u'l')
        ++i;
    if (i >= f.size() || !IsConversion(f[i], kind))
        return false;
    ++i;
    return true;
}

const char* DefaultFormat(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Int:
        return "%d";
    case ValueKind::Float:
        return "%f";
    case ValueKind::Double:
        break;
    }
    return "%lf";
}
// Only for formats that passed IsValueFormat.
QString Print(const QString& format, int value)
{
    return QString::asprintf(format.toUtf8().constData(), value);
}

QString Print(const QString& format, double value)
{
    return QString::asprintf(format.toUtf8().constData(), value);
}
} // namespace

bool IsValueFormat(const QString& format, ValueKind kind)
{
    int conversions = 0;
    for (qsizetype i = 0; i < format.size();) {
        if (format[i] != u'%') {
            ++i;
            continue;
        }
        ++i;
        // An escaped percent sign takes no argument and is not counted: "%d%%" holds one
        // conversion.
        if (i < format.size() && format[i] == u'%') {
            ++i;
            continue;
        }
        if (!ReadConversion(format, i, kind))
            return false;
        ++conversions;
    }
    // With no conversion the value would not appear; with two, asprintf would read an argument
    // that was not passed.
    return conversions == 1;
}

bool IsFormatRecognized(const QString& format, ValueKind kind)
{
    if (!IsValueFormat(format, kind))
        return false;
    if (kind == ValueKind::Int) {
        int back = 0;
        // Catches text that spoils reading back: "5%d" prints 53 and "x%d" does not start with a
        // number, while "%d mV" still reads as 3.
        return ScanValue(Print(format, 3), back) && back == 3;
    }
    double back = 0;
    // 3 is exact in binary and needs no decimals, so the plain comparison holds even for "%.0f".
    return ScanValue(Print(format, 3.0), back) && back == 3.0;
}

QString FormatValue(const QString& format, int value)
{
    if (!IsFormatRecognized(format, ValueKind::Int))
        return FormatC("%d", value);
    return Print(format, value);
}

QString FormatValue(const QString& format, double value, ValueKind kind)
{
    if (!IsFormatRecognized(format, kind))
        return QString::asprintf(DefaultFormat(kind), value);
    return Print(format, value);
}

bool ScanValue(const QString& text, int& value)
{
    return ScanInt(text, value);
}

bool ScanValue(const QString& text, double& value)
{
    return ScanDouble(text, value);
}
