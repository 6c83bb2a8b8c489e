// Rich-text measures in twips, as the notes keep them: character height and vertical
// offset (sub- and superscript), paragraph indents and tab stops. Qt keeps points and
// pixels, so the exact twips of the offset travel in a property of their own.
#pragma once

#include <QList>
#include <QString>

class QTextBlockFormat;
class QTextCharFormat;

namespace RtfFormat {
constexpr int kDefaultHeight = 200; // 10 point
constexpr const char* kDefaultFace = "Arial";
constexpr int kTwipsPerPixel = 15; // at 96 pixels per inch

int CharHeight(const QTextCharFormat& format); // twips
void SetCharHeight(QTextCharFormat& format, int twips);
int CharOffset(const QTextCharFormat& format); // twips, above the baseline when positive
void SetCharOffset(QTextCharFormat& format, int twips);
QString FaceName(const QTextCharFormat& format);
void SetFaceName(QTextCharFormat& format, const QString& face);

int StartIndent(const QTextBlockFormat& format); // twips
void SetStartIndent(QTextBlockFormat& format, int twips);
int FirstLineIndent(const QTextBlockFormat& format);
void SetFirstLineIndent(QTextBlockFormat& format, int twips);
int RightIndent(const QTextBlockFormat& format);
void SetRightIndent(QTextBlockFormat& format, int twips);
QList<int> TabStops(const QTextBlockFormat& format); // twips, ascending
void SetTabStops(QTextBlockFormat& format, const QList<int>& twips);

// Whether notes keep the character as text: not a control character other than the tab,
// nor one a text document takes for a paragraph or frame boundary. What the reader drops
// the writer never writes, so notes read the same after every save.
bool IsTextCharacter(QChar ch);
} // namespace RtfFormat
