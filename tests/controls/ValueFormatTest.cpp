// Formats are checked before every use, whatever their source.
#include "controls/ValueFormat.h"

#include <gtest/gtest.h>

TEST(ValueFormat, RecognizesOnlyOneConversionOfTheValuesKind)
{
    struct Case {
        const char* format;
        ValueKind kind;
        bool recognized;
    };
    const Case cases[] = {
        {"%lf", ValueKind::Double, true},
        {"%8.2lf", ValueKind::Double, true},
        {"%.3e", ValueKind::Double, true},
        {"%g mV", ValueKind::Double, true},
        {"%-+#010.4G", ValueKind::Double, true},
        {"%lf%%", ValueKind::Double, true},
        {"%d", ValueKind::Double, false}, // an int conversion of a double
        {"%s", ValueKind::Double, false},
        {"%n", ValueKind::Double, false},
        {"%*lf", ValueKind::Double, false},
        {"%.*lf", ValueKind::Double, false},
        {"%lf %lf", ValueKind::Double, false},
        {"%Lf", ValueKind::Double, false},    // long double would read past the argument
        {"mV %lf", ValueKind::Double, false}, // prints, but does not read back as 3
        {"", ValueKind::Double, false},
        {"100%", ValueKind::Double, false},
        {"%999lf", ValueKind::Double, false}, // a field no edit can show
        {"%.100lf", ValueKind::Double, false},
        {"%6666666666666666666666lf", ValueKind::Double, false}, // more digits than an int holds
        {"%.6666666666666666666666lf", ValueKind::Double, false},
        {"%99999999999999999999d", ValueKind::Int, false},
        {"%d", ValueKind::Int, true},
        {"%5i", ValueKind::Int, true},
        {"%+d", ValueKind::Int, true},
        {"%ld", ValueKind::Int, false},
        {"%x", ValueKind::Int, false}, // prints 3, but any other value would not read back
        {"%lf", ValueKind::Int, false},
        {"%f", ValueKind::Float, true},
        {"%6.1f", ValueKind::Float, true},
        {"%d", ValueKind::Float, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFormatRecognized(QString::fromLatin1(c.format), c.kind), c.recognized) << c.format;
}

TEST(ValueFormat, AnUnrecognizedFormatFallsBackToTheDefault)
{
    EXPECT_EQ(FormatValue(QStringLiteral("%8.2lf"), 3.14159), QStringLiteral("    3.14"));
    EXPECT_EQ(FormatValue(QStringLiteral("%s"), 2.5), QStringLiteral("2.500000"));
    EXPECT_EQ(FormatValue(QStringLiteral("%n"), 7), QStringLiteral("7"));
    EXPECT_EQ(FormatValue(QStringLiteral("%03d"), 7), QStringLiteral("007"));
    EXPECT_EQ(FormatValue(QStringLiteral("%d"), 0.5, ValueKind::Float), QStringLiteral("0.500000"));
}

TEST(ValueFormat, WideValuesNeedNoFixedBuffer)
{
    // The largest double in "%lf" is 309 digits and 7 more characters.
    EXPECT_EQ(FormatValue(QStringLiteral("%lf"), 1.7976931348623157e308).size(), 316);
    EXPECT_EQ(FormatValue(QStringLiteral("%99.60lf"), -1.7976931348623157e308).size(), 1 + 309 + 1 + 60);
}
