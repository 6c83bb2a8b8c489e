// printf-style formats from files and from the "Spin Control Properties" dialog: checked
// before use for each kind of value, then used.
#include "FuzzSupport.h"

#include "controls/ValueFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString format = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (ValueKind kind : {ValueKind::Int, ValueKind::Float, ValueKind::Double})
        (void)IsFormatRecognized(format, kind);
    (void)FormatValue(format, -2147483647 - 1);
    (void)FormatValue(format, -1.7976931348623157e308);
    (void)FormatValue(format, 0.5, ValueKind::Float);
    double back = 0;
    (void)ScanValue(format, back);
    int backInt = 0;
    (void)ScanValue(format, backInt);
    return 0;
}
