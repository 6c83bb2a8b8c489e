/*
 * Converts between twips and the units of Qt's text formats, as pairs of getters and setters.
 * Block measures are stored in pixels and rounded back to whole twips. Character offset is kept
 * twice: exactly in a private property, which the getter reads, and as a percentage of the font
 * height, which Qt draws; both character setters refresh that percentage.
 */
#include "app/RtfFormat.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextOption>
#include <cmath>

namespace RtfFormat {
namespace {
constexpr int kOffsetProperty = QTextFormat::UserProperty + 1;

int PixelsToTwips(qreal pixels)
{
    // Rounding to nearest makes the trip exact: 100 twips become 6.67 pixels and come back as 100.
    return int(std::lround(pixels * kTwipsPerPixel));
}

qreal TwipsToPixels(int twips)
{
    return qreal(twips) / kTwipsPerPixel;
}

// Qt raises the text by a percentage of the (already reduced) font height.
void ShowOffset(QTextCharFormat& format)
{
    // For example, an offset of 100 twips at a height of 200 gives 50 percent.
    const int offset = CharOffset(format);
    const int height = CharHeight(format);
    // Set even when zero, so that merging it into a raised run lowers it again.
    format.setBaselineOffset(height > 0 ? 100.0 * offset / height : 0.0);
}
} // namespace

int CharHeight(const QTextCharFormat& format)
{
    // An unset size reads as 0 and counts as the default height; 10.5 points give 210 twips.
    const qreal points = format.fontPointSize();
    return points > 0 ? int(std::lround(points * 20)) : kDefaultHeight;
}

void SetCharHeight(QTextCharFormat& format, int twips)
{
    // At least one twip, since a size of zero would read back as unset.
    format.setFontPointSize(std::max(twips, 1) / 20.0);
    ShowOffset(format);
}

int CharOffset(const QTextCharFormat& format)
{
    return format.intProperty(kOffsetProperty);
}

void SetCharOffset(QTextCharFormat& format, int twips)
{
    // The property must be set first, because ShowOffset reads it.
    format.setProperty(kOffsetProperty, twips);
    ShowOffset(format);
}

QString FaceName(const QTextCharFormat& format)
{
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.front();
}

void SetFaceName(QTextCharFormat& format, const QString& face)
{
    format.setFontFamilies(QStringList{face});
}

int StartIndent(const QTextBlockFormat& format)
{
    return PixelsToTwips(format.leftMargin());
}

void SetStartIndent(QTextBlockFormat& format, int twips)
{
    format.setLeftMargin(TwipsToPixels(twips));
}

int FirstLineIndent(const QTextBlockFormat& format)
{
    // Negative for a hanging indent: -360 twips are -24 pixels.
    return PixelsToTwips(format.textIndent());
}

void SetFirstLineIndent(QTextBlockFormat& format, int twips)
{
    format.setTextIndent(TwipsToPixels(twips));
}

int RightIndent(const QTextBlockFormat& format)
{
    return PixelsToTwips(format.rightMargin());
}

void SetRightIndent(QTextBlockFormat& format, int twips)
{
    format.setRightMargin(TwipsToPixels(twips));
}

QList<int> TabStops(const QTextBlockFormat& format)
{
    QList<int> stops;
    // Only positions are returned, in stored order; the kind of tab is not.
    for (const QTextOption::Tab& tab : format.tabPositions())
        stops.append(PixelsToTwips(tab.position));
    return stops;
}

void SetTabStops(QTextBlockFormat& format, const QList<int>& twips)
{
    QList<QTextOption::Tab> tabs;
    for (int t : twips)
        tabs.append(QTextOption::Tab(TwipsToPixels(t), QTextOption::LeftTab));
    format.setTabPositions(tabs);
}

bool IsTextCharacter(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 0x20)
        return u == '\t';
    // The line separator passes, so a break inside a paragraph is kept.
    return u != QChar::ParagraphSeparator && u != 0xFDD0 && u != 0xFDD1; // the last two: frame markers
}

} // namespace RtfFormat
