/*
 * Numbers are formatted by Qt, which ignores the locale, but read back by strtod, which obeys it,
 * so UseCLocaleForNumbers has to run before ScanDouble.
 */
#include "platform/CFormat.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void UseCLocaleForNumbers()
{
    std::setlocale(LC_NUMERIC, "C");
}

QString FormatC(const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    QString text = QString::vasprintf(format, ap);
    va_end(ap);
    return text;
}

bool ScanDouble(const QString& text, double& value, qsizetype* consumed)
{
    const QByteArray bytes = text.toLatin1(); // one byte for each character
    char* end = nullptr;
    const double v = std::strtod(bytes.constData(), &end);
    if (end == bytes.constData())
        return false;
    value = v;
    // The byte offset therefore also indexes text: "2.5 mm" gives 3.
    if (consumed)
        *consumed = end - bytes.constData();
    return true;
}

bool ScanInt(const QString& text, int& value)
{
    const QByteArray bytes = text.toLatin1();
    char* end = nullptr;
    const long v = std::strtol(bytes.constData(), &end, 10);
    // Where long has 64 bits, 3000000000 parses but is refused here, leaving value untouched.
    if (end == bytes.constData() || v > 2147483647L || v < -2147483647L - 1)
        return false;
    value = int(v);
    return true;
}
