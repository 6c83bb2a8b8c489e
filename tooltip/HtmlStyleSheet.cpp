// The drawer's style sheet, its properties and value parsers, and the scanning primitives
// of the tag reader.
#include "tooltip/HtmlDrawer.h"

#include <QStringList>
#include <algorithm>
#include <climits>

namespace {

// Only the unaccented Latin letters count, unlike QChar::isLetter. ReadTextUntilTag relies on this
// to decide whether a "<" may open a tag.
bool IsAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The dot counts as a token character so that a class selector such as ".cpp-comment" keeps its
// dot when SkipToToken stops on it. Braces, semicolons, quotes and white space do not count, which
// lets the same function step over the punctuation between rules and properties.
bool IsTokenChar(QChar c)
{
    return IsAsciiLetter(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
}

// The leading whole number of the text, as atoi reads it (0 when there is none), kept
// far from overflow.
long long LeadingInt(const QString& s)
{
    int i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
        negative = s.at(i++) == QLatin1Char('-');
    long long n = 0;
    // The cap is applied after each digit, so n * 10 stays far inside 64 bits however long the
    // digit run is; "99999999999" gives INT_MAX.
    for (; i < s.size() && s.at(i).isDigit(); ++i)
        n = std::min<long long>(n * 10 + s.at(i).digitValue(), INT_MAX);
    return negative ? -n : n;
}

// The leading unsigned number, read in base 16 after "0x", base 8 after a leading 0,
// else base 10; capped at the largest 32-bit value.
unsigned long long LeadingUnsigned(const QString& s)
{
    int i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    int base = 10;
    // "0x1F" gives 31 and "010" gives 8. No sign is accepted here, so text starting with "-" or
    // "+" gives 0.
    if (i + 1 < s.size() && s.at(i) == QLatin1Char('0') &&
        (s.at(i + 1) == QLatin1Char('x') || s.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    } else if (i < s.size() && s.at(i) == QLatin1Char('0')) {
        // The zero itself is not skipped; the loop reads it as a digit worth nothing, so a lone
        // "0" still gives 0.
        base = 8;
    }
    unsigned long long n = 0;
    for (; i < s.size(); ++i) {
        // The 99 is above every base and so ends the number at any other character. The letters a
        // to f map to 10 to 15, which also ends a decimal or octal number there.
        const int digit = s.at(i).isDigit() ? s.at(i).digitValue()
                          : (s.at(i).toLower() >= QLatin1Char('a') && s.at(i).toLower() <= QLatin1Char('f'))
                              ? s.at(i).toLower().unicode() - 'a' + 10
                              : 99;
        if (digit >= base)
            break;
        n = std::min<unsigned long long>(n * base + digit, 0xFFFFFFFFull);
    }
    return n;
}

// Takes the wide type so that callers can multiply first and narrow last; negative results become
// 0.
int ClampLength(long long v)
{
    return int(std::clamp<long long>(v, 0, CHtmlDrawer::kMaxLength));
}

} // namespace

QString CHtmlDrawer::DefaultStyleSheet()
{
    // The percentage sizes are stored as text and resolve against the style that is current when
    // the rule is applied, so "small" inside 12 becomes 9.
    static const char* const kRules[] = {
        "body {font-size: 10pt; color:black; font-family:Verdana}",
        "p {font-size: 10pt; color:black; font-family:Verdana; font-weight:bold}",
        "h1 {font-size: 14pt; color:black; font-family:Verdana; font-weight:bold}",
        "h2 {font-size: 13pt; color:#ff9900; font-family:Verdana; font-weight:bold}",
        "h3 {font-size: 12pt; color:#ff9900; font-family:Arial; font-weight:bold}",
        "h4 {font-size: 10pt; color:black; font-family:Verdana; font-weight:bold}",
        "h5 {font-size: 9pt; color:#ff9900; font-family:Verdana; font-weight:bold}",
        "h6 {font-size: 65%; color:#626262; font-family:Verdana; font-weight:normal}",
        "pre {font-size: 9pt; font-family:\"Courier\"; background-color:#fbedbb}",
        "code {color:#990000; font-family:Arial}",
        "a:link {text-decoration:none; color:blue}",
        "a:hover {text-decoration:underline; color:blue}",
        "sub {font-size:65%; vertical-align:bottom}",
        "sup {font-size:65%; vertical-align:top}",
        "big {font-size:125%}",
        "small {font-size:75%}",
        ".cpp-comment {color:green; font-style:italic}",
    };
    QString text;
    for (const char* rule : kRules)
        text += QString::fromLatin1(rule) + QStringLiteral("\r\n");
    return text;
}

void CHtmlDrawer::SetDefaultStyleSheet()
{
    const QString text = DefaultStyleSheet();
    // The pointer passed is never null, so the call back into SetStyleSheet cannot come round here
    // again.
    SetStyleSheet(&text);
}

// A null pointer selects the default sheet, while an empty string leaves a sheet with no rules.
// The old rules are dropped first, so nothing from the previous sheet survives. If a selector
// appears twice, the later rule wins.
void CHtmlDrawer::SetStyleSheet(const QString* text)
{
    m_styleSheet.clear();
    if (!text) {
        SetDefaultStyleSheet();
        return;
    }
    m_styleSheetText = *text;
    const QString& s = m_styleSheetText;
    int pos = 0;
    while (pos < s.size()) {
        if (!SkipToToken(s, pos))
            break;
        const int start = pos;
        // The selector ends at the first space or brace, so "a:link" stays whole. Whatever stands
        // between that space and the brace is passed over by the next scan.
        if (ScanToAny(s, pos, QStringLiteral(" {")).isNull())
            break;
        const QString selector = s.mid(start, pos - start);
        if (ScanToAny(s, pos, QStringLiteral("{")).isNull())
            break;
        const int open = pos;
        const int close = int(s.indexOf(QLatin1Char('}'), open + 1));
        // A rule without its closing brace ends the parse; the rules stored before it are kept.
        if (close < 0)
            break;
        // The position rests on the closing brace, which is no token character, so the next
        // SkipToToken moves past it. For "h1 {x:1}" the braces are at 3 and 7 and the body is the
        // three characters from 4.
        pos = close;
        if (!selector.isEmpty() && close > open + 1)
            SetStyle(selector, s.mid(open + 1, close - open - 1));
    }
}

// Replaces the selector's whole property text and merges nothing. Keys are lower-cased here and in
// both lookups, so all three must change together. The text stays unparsed until
// ApplyStyleProperties.
void CHtmlDrawer::SetStyle(const QString& selector, const QString& properties)
{
    m_styleSheet[selector.toLower()] = properties;
}

QString CHtmlDrawer::GetStyle(const QString& selector) const
{
    // An empty result can mean either an unknown selector or one that was stored with empty
    // properties.
    const auto it = m_styleSheet.find(selector.toLower());
    return it == m_styleSheet.end() ? QString() : it->second;
}

void CHtmlDrawer::ApplyNamedStyle(const QString& name, HtmlStyle& style) const
{
    const auto it = m_styleSheet.find(name.toLower());
    if (it != m_styleSheet.end())
        ApplyStyleProperties(it->second, style);
}

// Properties act in the order written, each on the style as the earlier ones left it, so relative
// sizes depend on what the caller passes in. Unknown names are skipped, because ReadProperty has
// already moved past them.
void CHtmlDrawer::ApplyStyleProperties(const QString& properties, HtmlStyle& style) const
{
    // Lower-casing once lets the keyword tests below be plain comparisons; font face names reach
    // the style in lower case as well.
    const QString s = properties.toLower();
    const bool enabled = m_bEnabled != 0;
    int pos = 0;
    QString name;
    QString value;
    while (ReadProperty(s, pos, name, value)) {
        if (name == QLatin1String("font-size")) {
            // The last argument lets bare numbers 1 to 7 select from the HTML font size table.
            style.fontSize = ParseSize(value, style.fontSize, true);
        } else if (name == QLatin1String("font-family")) {
            if (!value.isEmpty())
                style.face = value;
        } else if (name == QLatin1String("font-style")) {
            // An empty value resets the property to its default, while an unknown word leaves it
            // alone. The other keyword properties mostly follow the same pattern.
            if (value.isEmpty() || value == QLatin1String("normal"))
                style.italic = 0;
            else if (value == QLatin1String("italic") || value == QLatin1String("oblique"))
                style.italic = 1;
        } else if (name == QLatin1String("font-weight")) {
            style.weight = ParseFontWeight(value, style.weight);
        } else if (name == QLatin1String("text-align")) {
            style.horizontalAlign = ParseTextAlign(value, style.horizontalAlign);
        } else if (name == QLatin1String("text-transform")) {
            if (value.isEmpty() || value == QLatin1String("none"))
                style.textTransform = 0;
            else if (value == QLatin1String("uppercase"))
                style.textTransform = 1;
            else if (value == QLatin1String("lowercase"))
                style.textTransform = 2;
            else if (value == QLatin1String("capitalize"))
                style.textTransform = 3;
        } else if (name == QLatin1String("color")) {
            // While the drawer is disabled the value is not even parsed: the disabled colour
            // replaces whatever the sheet asks for.
            style.textColour = enabled ? ParseColor(value, style.textColour) : m_disabledColour;
        } else if (name == QLatin1String("background-color")) {
            if (value.isEmpty() || value == QLatin1String("transparent") || !enabled) {
                // 1 and 2 are the GDI modes TRANSPARENT and OPAQUE. A disabled drawer paints no
                // style background, and backgroundColour keeps its old value.
                style.backgroundMode = 1;
            } else {
                style.backgroundMode = 2;
                style.backgroundColour = ParseColor(value, style.backgroundColour);
            }
        } else if (name == QLatin1String("text-decoration")) {
            ParseTextDecoration(value, style);
        } else if (name == QLatin1String("vertical-align")) {
            style.verticalAlign = ParseVerticalAlign(value, style.verticalAlign);
        } else if (name == QLatin1String("border-color")) {
            // Both edges get one colour. An unreadable value falls back to borderLight, so the
            // dark edge then takes that as well.
            style.borderLight = style.borderDark = enabled ? ParseColor(value, style.borderLight) : m_disabledColour;
        } else if (name == QLatin1String("border-width") || name == QLatin1String("size")) {
            // "thin" and "thick" scale the width already set, so a width of 4 becomes 3 or 5;
            // "medium" keeps it.
            if (value == QLatin1String("thin"))
                SetBorderWidth(style, MulDiv(75, style.borderWidth, 100));
            else if (value == QLatin1String("thick"))
                SetBorderWidth(style, MulDiv(125, style.borderWidth, 100));
            else
                SetBorderWidth(style, value == QLatin1String("medium") ? style.borderWidth
                                                                       : ParseSize(value, style.borderWidth));
        } else if (name == QLatin1String("border-style")) {
            SetBorderStyle(style, ParseBorderStyle(value, style.borderStyle));
        } else if (name == QLatin1String("margin")) {
            style.cellPadding = ParseSize(value, style.cellPadding);
        } else if (name == QLatin1String("padding")) {
            style.cellSpacing = ParseSize(value, style.cellSpacing);
        }
    }
}

// Keeps width and style in step: a zero width clears the style, and a non-zero width without a
// style becomes solid (1).
void CHtmlDrawer::SetBorderWidth(HtmlStyle& style, int width)
{
    style.borderWidth = width;
    if (width == 0)
        style.borderStyle = 0;
    else if (style.borderStyle == 0)
        style.borderStyle = 1;
}

void CHtmlDrawer::SetBorderStyle(HtmlStyle& style, int borderStyle)
{
    // Style 0 leaves the width in place, so a later visible style gets it back; a visible style
    // with no width gets a width of 1.
    style.borderStyle = borderStyle;
    if (borderStyle != 0 && style.borderWidth == 0)
        style.borderWidth = 1;
}

int CHtmlDrawer::ParseSize(const QString& value, int current, bool fontSize) const
{
    if (value.isEmpty())
        return current;
    // Percentages scale the current value: "75%" of 12 gives 9.
    if (value.endsWith(QLatin1Char('%')))
        return ClampLength(MulDiv(current, int(LeadingInt(value.chopped(1))), 100));
    QString rest = value;
    if (rest.startsWith(QLatin1Char('+')) || rest.startsWith(QLatin1Char('-')))
        rest.remove(0, 1);
    // Only whole numbers are read, so "1.5em" counts as 1 em. The cap keeps the unit products
    // below within range before ClampLength narrows them.
    const long long n = std::min<long long>(LeadingInt(rest), 100000);
    // Without a device context the conversion assumes 96 dots per inch, where "10pt" gives 10 * 96
    // / 72 = 13, the fraction being dropped.
    const long long d = m_pDC ? m_pDC->GetDeviceCaps(LOGPIXELSY) : 96;
    const QString unit = rest.right(2);
    if (unit == QLatin1String("px"))
        return ClampLength(n);
    if (unit == QLatin1String("ex"))
        return ClampLength(n * (m_pDC ? m_pDC->GetTextAdvance(QStringLiteral("x")).cy : m_tm.tmHeight));
    if (unit == QLatin1String("em"))
        return ClampLength(n * m_tm.tmHeight);
    if (unit == QLatin1String("in"))
        return ClampLength(n * d);
    if (unit == QLatin1String("cm"))
        return ClampLength((long long)(double(n) * double(d) / 2.54));
    if (unit == QLatin1String("mm"))
        return ClampLength((long long)(double(n) * double(d) / 25.4));
    if (unit == QLatin1String("pt"))
        return ClampLength(n * d / 72);
    if (unit == QLatin1String("pc"))
        return ClampLength(n * d / 6);
    // Without a known unit the number is read again by the base-aware reader, so "0x10" gives 16.
    // For fonts "3" picks 12 from the table, while "8" is already outside it and stays 8.
    const unsigned long long number = LeadingUnsigned(rest);
    if (fontSize && number >= 1 && number <= 7) {
        static constexpr int kSizes[] = {8, 10, 12, 14, 18, 24, 36};
        return kSizes[number - 1];
    }
    return ClampLength((long long)number);
}

COLORREF CHtmlDrawer::ParseColor(const QString& value, COLORREF current) const
{
    if (value.isEmpty())
        return current;
    if (value.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        // Only the full six-digit form is accepted; "#fff" leaves the current colour.
        const uint rgb = value.size() == 7 ? value.mid(1).toUInt(&ok, 16) : 0;
        if (!ok)
            return current;
        // A COLORREF holds red in its lowest byte, the reverse of the HTML order, so the parts
        // must be taken out and reassembled: "#ff9900" becomes red 255, green 153, blue 0.
        return RGB(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb & 0xFF));
    }
    // A plain number is taken as a COLORREF without swapping, so "255" is pure red. The mask drops
    // the top byte.
    if (value.at(0).isDigit())
        return COLORREF(LeadingUnsigned(value) & 0xFFFFFF);
    return LookupNamedColor(value, current);
}

int CHtmlDrawer::ParseFontWeight(const QString& value, int current)
{
    Q_UNUSED(current);
    if (value.isEmpty() || value == QLatin1String("normal"))
        return 400;
    if (value == QLatin1String("bold"))
        return 700;
    if (value == QLatin1String("bolder"))
        return 900;
    if (value == QLatin1String("lighter"))
        return 100;
    // "1200" is held to 1000. A word not listed above has no digits and gives 0, not the current
    // weight.
    return int(std::clamp<long long>(LeadingInt(value), 0, 1000));
}

int CHtmlDrawer::ParseTextAlign(const QString& value, int current)
{
    if (value.isEmpty() || value == QLatin1String("left"))
        return 0;
    if (value == QLatin1String("center"))
        return 1;
    if (value == QLatin1String("right"))
        return 2;
    return current;
}

// The codes are 0 top, 1 middle, 2 bottom and 3 baseline. An empty value means baseline, while an
// unknown word keeps the current setting.
int CHtmlDrawer::ParseVerticalAlign(const QString& value, int current)
{
    if (value.isEmpty() || value == QLatin1String("baseline"))
        return 3;
    if (value == QLatin1String("middle") || value == QLatin1String("vcenter"))
        return 1;
    if (value == QLatin1String("top"))
        return 0;
    if (value == QLatin1String("bottom"))
        return 2;
    return current;
}

int CHtmlDrawer::ParseBorderStyle(const QString& value, int current)
{
    if (value.isEmpty() || value == QLatin1String("none"))
        return 0;
    if (value == QLatin1String("solid"))
        return 1;
    if (value == QLatin1String("dashed"))
        return 2;
    if (value == QLatin1String("dotted"))
        return 3;
    if (value == QLatin1String("double"))
        return 6;
    return current;
}

void CHtmlDrawer::ParseTextDecoration(const QString& value, HtmlStyle& style)
{
    const QStringList words =
        value.isEmpty()
            ? QStringList{QStringLiteral("none")}
            : QString(value).replace(QLatin1Char(','), QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Words act in order and add to what the style already has: "underline" keeps an inherited
    // strikeout, while "none underline" clears all three first.
    for (const QString& word : words) {
        if (word == QLatin1String("none"))
            style.underline = style.strikeout = style.overline = 0;
        else if (word == QLatin1String("underline"))
            style.underline = 1;
        else if (word == QLatin1String("line-through"))
            style.strikeout = 1;
        else if (word == QLatin1String("overline"))
            style.overline = 1;
    }
}

// Leaves the position on the token character itself; on false it stands at the end of the text.
bool CHtmlDrawer::SkipToToken(const QString& s, int& pos)
{
    while (pos < s.size() && !IsTokenChar(s.at(pos)))
        ++pos;
    return pos < s.size();
}

// Stops on the character found without consuming it, and callers rely on this to cut the text
// before it. A null character means the end was reached.
QChar CHtmlDrawer::ScanToAny(const QString& s, int& pos, const QString& set)
{
    while (pos < s.size() && !set.contains(s.at(pos)))
        ++pos;
    return pos < s.size() ? s.at(pos) : QChar();
}

QChar CHtmlDrawer::SkipAnyOf(const QString& s, int& pos, const QString& set)
{
    while (pos < s.size() && set.contains(s.at(pos)))
        ++pos;
    return pos < s.size() ? s.at(pos) : QChar();
}

// Each call takes at least one character for the name, so a loop over it always ends. The position
// may rest on the ";", which the next SkipToToken passes. "font-size: 10pt; color:black" yields
// "font-size" with "10pt" first.
bool CHtmlDrawer::ReadProperty(const QString& s, int& pos, QString& name, QString& value)
{
    if (!SkipToToken(s, pos))
        return false;
    const int start = pos;
    ScanToAny(s, pos, QStringLiteral(" :"));
    name = s.mid(start, pos - start);
    value = ReadPropertyValue(s, pos, QStringLiteral(";"));
    return true;
}

QString CHtmlDrawer::ReadPropertyValue(const QString& s, int& pos, const QString& terminators)
{
    // A separate index looks ahead for the colon, so a name without one leaves the position just
    // after the name and the next word is read as a name of its own.
    int p = pos;
    SkipAnyOf(s, p, QStringLiteral(" "));
    if (p >= s.size() || s.at(p) != QLatin1Char(':'))
        return {};
    ++p;
    SkipAnyOf(s, p, QStringLiteral(" "));
    pos = p;
    if (p >= s.size())
        return {};
    if (s.at(p) == QLatin1Char('"')) {
        const qsizetype close = s.indexOf(QLatin1Char('"'), p + 1);
        if (close < 0)
            return {};
        // A quoted value may contain the terminators. It is returned without its quotes, and the
        // position moves past the closing one.
        pos = int(close) + 1;
        return s.mid(p + 1, close - p - 1);
    }
    ScanToAny(s, pos, terminators);
    return s.mid(p, pos - p);
}

// Returns the text before the next tag and the tag without its brackets. An empty tag does not
// mean the end, since the "<<" case returns early too; callers have to test the position.
void CHtmlDrawer::ReadTextUntilTag(const QString& s, int& pos, QString& text, QString& tag)
{
    text.clear();
    tag.clear();
    while (pos < s.size()) {
        const qsizetype open = s.indexOf(QLatin1Char('<'), pos);
        if (open < 0) {
            text += QStringView(s).mid(pos);
            pos = int(s.size());
            return;
        }
        text += QStringView(s).mid(pos, open - pos);
        const QChar next = open + 1 < s.size() ? s.at(open + 1) : QChar();
        // "<<" is the escape for a literal "<": "a<<b" returns "a<" now and "b" on the next call.
        if (next == QLatin1Char('<')) {
            text += QLatin1Char('<');
            pos = int(open) + 2;
            return;
        }
        // A "<" that starts no tag ("x <1", "a < b", "a <b" with no ">" before the next
        // "<") is shown as it stands.
        const qsizetype close = s.indexOf(QLatin1Char('>'), open + 1);
        const qsizetype again = s.indexOf(QLatin1Char('<'), open + 1);
        if (close < 0 || (again >= 0 && again < close) ||
            !(IsAsciiLetter(next) || next == QLatin1Char('/') || next == QLatin1Char('!'))) {
            // The loop goes on after the literal "<", so "x <1 <b>" still comes back as one text,
            // "x <1 ", with the tag "b".
            text += QLatin1Char('<');
            pos = int(open) + 1;
            continue;
        }
        tag = s.mid(open + 1, close - open - 1);
        pos = int(close) + 1;
        return;
    }
}

void CHtmlDrawer::SplitTagName(const QString& tag, QString& name, QString& parameters)
{
    int pos = 0;
    // "=" also ends the name and stays in the parameters: "font=red" splits into "font" and
    // "=red". A tag with neither character is all name.
    if (ScanToAny(tag, pos, QStringLiteral(" =")).isNull()) {
        name = tag;
        parameters.clear();
        return;
    }
    name = tag.left(pos);
    // The tag is still read after name has been assigned, so name must not be the same string as
    // tag.
    SkipAnyOf(tag, pos, QStringLiteral(" "));
    parameters = tag.mid(pos);
}

// An empty name on return tells the caller that no parameters are left. "size=3 color='red'"
// yields size with 3, then color with red.
void CHtmlDrawer::ReadTagParameter(const QString& s, int& pos, QString& name, QString& value)
{
    name.clear();
    value.clear();
    if (!SkipToToken(s, pos))
        return;
    const int start = pos;
    ScanToAny(s, pos, QStringLiteral(" ="));
    name = s.mid(start, pos - start);
    // Looking ahead with a copy leaves the position after the name when no "=" follows, so in
    // "nowrap width=5" the next call finds width.
    int p = pos;
    SkipAnyOf(s, p, QStringLiteral(" "));
    if (p >= s.size() || s.at(p) != QLatin1Char('='))
        return;
    SkipAnyOf(s, p, QStringLiteral(" ="));
    if (p >= s.size()) {
        pos = p;
        return;
    }
    const QChar quote = s.at(p);
    if (quote == QLatin1Char('\'') || quote == QLatin1Char('"')) {
        qsizetype close = s.indexOf(quote, p + 1);
        // An unclosed quote takes the rest of the text as its value. The min below keeps the
        // position from passing the end, where there is no quote to step over.
        if (close < 0)
            close = s.size();
        value = s.mid(p + 1, close - p - 1);
        pos = int(std::min<qsizetype>(close + 1, s.size()));
        return;
    }
    qsizetype end = s.indexOf(QLatin1Char(' '), p);
    if (end < 0)
        end = s.size();
    value = s.mid(p, end - p);
    pos = int(std::min<qsizetype>(end + 1, s.size()));
}

// On success the position is at the "<"; on failure it is unchanged. The match is case-sensitive
// and tests a bare prefix, so "b" also stops at "<br".
bool CHtmlDrawer::FindTag(const QString& s, int& pos, const QString& name)
{
    const QString needle = QLatin1Char('<') + name;
    qsizetype at = pos;
    while ((at = s.indexOf(needle, at)) >= 0) {
        // A "<" right after another is taken as the "<<" escape and not as a tag: in "<<b <b>" the
        // match is at 4, not at 1.
        if (at == 0 || s.at(at - 1) != QLatin1Char('<')) {
            pos = int(at);
            return true;
        }
        ++at;
    }
    return false;
}

int CHtmlDrawer::CountChar(const QString& s, QChar c)
{
    return int(s.count(c));
}
