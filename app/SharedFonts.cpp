/*
 * Makes each shared font through one helper, then measures the field extents with the finished
 * small font.
 */
#include "app/SharedFonts.h"

#include <QFontMetrics>

namespace {
QFont MakeFont(const char* family, int points, int weight, bool italic = false)
{
    QFont font(QString::fromLatin1(family), points, weight, italic);
    // Steers Qt towards a sans serif face when the named family is not installed.
    font.setStyleHint(QFont::SansSerif);
    return font;
}
} // namespace

CSharedFonts CSharedFonts::Create()
{
    CSharedFonts f;
    f.segoeUi8 = MakeFont("Segoe UI", 8, 400);
    f.msSansBold8 = MakeFont("Ms Sans Serif", 8, 700);
    f.msSansSemiBold8 = MakeFont("Ms Sans Serif", 8, 600);
    f.msSansBoldItalic10 = MakeFont("Ms Sans Serif", 10, 700, true);
    f.msSansBoldItalic14 = MakeFont("Ms Sans Serif", 14, 700, true);
    // Greek letters are written as Unicode characters, which any face here has.
    f.symbol10 = MakeFont("Symbol", 10, 400);
    f.symbol24 = MakeFont("Symbol", 24, 400);
    // Needs segoeUi8 to be set already, and a QGuiApplication to exist, as font metrics do.
    const QFontMetrics metrics(f.segoeUi8);
    f.zerosExtent = QSize(metrics.horizontalAdvance(QStringLiteral("00000000")), metrics.height());
    f.zeroExtent = QSize(metrics.horizontalAdvance(QStringLiteral("0")), metrics.height());
    return f;
}
