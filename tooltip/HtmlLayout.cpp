// Laying the text out in lines, measuring and drawing it: text pieces, styled tags,
// line breaks, tabs, rules, strings and pictures.
#include "tooltip/HtmlDrawer.h"

#include "platform/AppServices.h"

#include <QImage>
#include <algorithm>

namespace {

// The count written after "br=" or "t=": 1 when there is none.
int RepeatCount(const QString& parameters)
{
    if (parameters.isEmpty())
        return 1;
    bool ok = false;
    int digits = 0;
    const QString number = parameters.mid(1).trimmed();
    while (digits < number.size() && number.at(digits).isDigit())
        ++digits;
    // At most nine digits are converted, so the value fits an int, and it is then cut to
    // kMaxRepeat: "=250" gives 100. Without digits the conversion fails and the result is 0, which
    // BreakLine raises to 1 but the tab code takes as it is.
    const int n = number.left(std::min(digits, 9)).toInt(&ok);
    return ok ? std::min(n, CHtmlDrawer::kMaxRepeat) : 0;
}

QString Transformed(const QString& text, int transform)
{
    switch (transform) {
    case 1:
        return text.toUpper();
    case 2:
        return text.toLower();
    case 3: {
        // Lowering the text first loses capitals inside a word: "NASA file" becomes "Nasa File".
        // Only a to z are raised; other letters stay in lower case.
        QString s = text.toLower();
        for (qsizetype i = 0; i < s.size(); ++i)
            if ((i == 0 || s.at(i - 1) == QLatin1Char(' ')) && s.at(i) >= QLatin1Char('a') &&
                s.at(i) <= QLatin1Char('z'))
                s[i] = s.at(i).toUpper();
        return s;
    }
    default:
        return text;
    }
}

} // namespace

// Walks the whole text once. Both passes must meet lines and animated pictures in the same order,
// because the draw pass finds the measured records by running number alone.
void CHtmlDrawer::RenderDocument(CSize& size, CRect rect)
{
    size = CSize(0, 0);
    if (!m_pDC)
        return;
    // The links found belong to the last drawing only: a repaint does not add them twice.
    m_hotAreas.clear();
    // A draw pass keeps these: StartLine reads m_lines, and Image takes the current frame from
    // m_animations.
    if (Measuring()) {
        m_lines.clear();
        m_animations.clear();
    }
    // m_nLink and m_nAnimation are raised before they are used, so the first link and the first
    // animation are number 0. m_nHotLink starts at -2, which no link number matches.
    m_nLine = 0;
    m_nTable = -1;
    m_nTableDepth = 0;
    m_nLink = -1;
    m_nAnimation = -1;
    m_styles.clear();
    m_style = HtmlStyle();
    ApplyNamedStyle(QStringLiteral("body"), m_style);

    CDC& dc = *m_pDC;
    // The previous pass put the caller's font back and the DC may be another one, so
    // ApplyStyleToDC must not skip its first selection because m_font happens to match.
    m_bFontSelected = false;
    const QFont oldFont = dc.GetCurrentFont();
    const int oldMode = dc.GetBkMode();
    const COLORREF oldText = dc.GetTextColor();
    const COLORREF oldBack = dc.SetBkColor(m_style.backgroundColour);
    ApplyStyleToDC();
    RenderBlocks(size, m_prepared, rect);
    dc.SetBkMode(oldMode);
    dc.SetBkColor(oldBack);
    dc.SetTextColor(oldText);
    dc.SelectObject(oldFont);
    dc.SetTextJustification(0, 0);
    // Tags left open in the text still have entries on the stack here.
    m_styles.clear();
}

void CHtmlDrawer::RenderBlocks(CSize& size, const QString& text, CRect rect)
{
    // Blocks stack: the widest one sets the width and the heights add up. A flow of 80 by 20
    // followed by a table of 120 by 50 gives 120 by 70. The size is added to, not reset, so the
    // caller passes a zeroed one.
    const auto add = [&](const CSize& piece) {
        size.cx = std::max(size.cx, piece.cx);
        size.cy += piece.cy;
        rect.top += piece.cy;
    };
    int pos = 0;
    while (pos < text.size()) {
        // FindTag advances a copy, so pos still marks the start of the text ahead of the table.
        int table = pos;
        const bool found = FindTag(text, table, QStringLiteral("table"));
        const int flowEnd = found ? table : int(text.size());
        if (flowEnd > pos) {
            CSize piece;
            RenderFlow(piece, text.mid(pos, flowEnd - pos), rect);
            add(piece);
        }
        if (!found)
            break;
        int end = table;
        FindTableEnd(text, end);
        const qsizetype close = text.indexOf(QLatin1Char('>'), end);
        // Reading resumes after the ">" of the closing tag. When there is none, the rest counts as
        // consumed and the loop ends.
        pos = close < 0 ? int(text.size()) : int(close) + 1;
        CSize piece;
        RenderTable(piece, text.mid(table, end - table), rect);
        add(piece);
    }
}

void CHtmlDrawer::RenderFlow(CSize& size, const QString& text, const CRect& rect)
{
    // The added tag lays the body style over the current one at the start of each flow. Its
    // closing tag takes that back only if no style opened inside the flow is still open.
    const QString body = QStringLiteral("<body>") + text + QStringLiteral("</body>");
    m_output = rect;
    m_flowSize = CSize(0, 0);
    const int firstLine = m_nLine;
    int x = StartLine(rect.left);
    int y = rect.top;
    m_nLineStartX = x;
    int pos = 0;
    QString piece;
    QString tag;
    while (pos < body.size()) {
        ReadTextUntilTag(body, pos, piece, tag);
        // The case is changed before TextPiece in both passes, since capitals differ in width and
        // the drawing must match the measurement.
        if (!piece.isEmpty())
            TextPiece(Transformed(piece, m_style.textTransform), x, y);
        if (tag.isEmpty())
            continue;
        QString name;
        QString parameters;
        SplitTagName(tag, name, parameters);
        const bool closing = name.startsWith(QLatin1Char('/'));
        if (closing)
            name.remove(0, 1);
        const auto it = m_tags.find(name);
        if (it == m_tags.end())
            continue;
        // Must be set before StyledTag: an opening tag saves the style under this name, and a
        // closing tag compares it with the name on top of the stack.
        m_style.name = it->second.className;
        if (!it->second.className.isEmpty())
            StyledTag(name, parameters, closing);
        else if (!closing)
            ObjectTag(it->second.id, parameters, x, y);
    }
    // Closes a last line that no break has ended. The comparison uses m_nLineStartX, not
    // rect.left, because StartLine may have shifted a centred or right-aligned line. A text that
    // ends in a break gets no extra line.
    if (x != m_nLineStartX) {
        m_line.wrapped = 0;
        BreakLine(1, x, y);
    }
    m_pDC->SetTextJustification(0, 0);
    // The height follows from y in both passes, but BreakLine widens m_flowSize only while
    // measuring.
    size = CSize(m_flowSize.cx, y - rect.top);
    // Rules sized in percent are settled once the width of the flow is known. A line of 51 pixels
    // with a 100% rule in a flow 200 wide needs 51 + 200, so the flow grows to 251.
    for (std::size_t i = std::size_t(std::max(firstLine, 0)); i < m_lines.size() && int(i) < m_nLine; ++i)
        if (m_lines[i].percentWidth != 0)
            size.cx = std::max(size.cx, m_lines[i].width + MulDiv(size.cx, m_lines[i].percentWidth, 100));
}

// Sets up m_line for line m_nLine and returns the x where it begins. Drawing works on a copy of
// the measured record, so TextPiece can count its width down and a repaint still finds the
// original numbers.
int CHtmlDrawer::StartLine(int x)
{
    if (Measuring()) {
        m_line = HtmlLineInfo();
        m_line.horizontalAlign = m_style.horizontalAlign;
        return x;
    }
    m_line = m_nLine >= 0 && std::size_t(m_nLine) < m_lines.size() ? m_lines[std::size_t(m_nLine)] : HtmlLineInfo();
    const int available = m_output.Width();
    if (m_line.percentWidth != 0)
        m_line.width += MulDiv(available, m_line.percentWidth, 100);
    // Only a line marked as wrapped is justified: 200 available and 185 measured leave 15 pixels
    // to spread over its spaces. Other lines set 0, which also clears what the line before left.
    const bool justify = m_line.horizontalAlign == 3 && m_line.wrapped;
    m_nJustifyExtra = justify ? available - m_line.width : 0;
    m_nJustifySpaces = justify ? m_line.spaces : 0;
    m_pDC->SetTextJustification(m_nJustifyExtra, m_nJustifySpaces);
    // With 200 available and a line of 80, a centred line starts 60 pixels in and a right-aligned
    // one 120.
    if (m_line.horizontalAlign == 1)
        return m_output.left + (available - m_line.width) / 2;
    if (m_line.horizontalAlign == 2)
        return m_output.left + available - m_line.width;
    return x;
}

// The order of steps matters: the record is stored under the old m_nLine and y moves by the old
// line's height before StartLine replaces m_line with that of the next line.
void CHtmlDrawer::BreakLine(int count, int& x, int& y)
{
    if (Measuring()) {
        // A line with neither text nor objects would have no height, so a blank line takes the
        // height of the current font.
        if (m_line.height == 0)
            m_line.height = m_tm.tmHeight;
        m_flowSize.cx = std::max(m_flowSize.cx, x - m_output.left);
        m_line.width = x - m_output.left;
        // Until now height held only the largest ascent. With 15 above the baseline and 4 below,
        // the stored line is 19 high.
        m_line.height += m_line.descent;
        if (std::size_t(m_nLine) >= m_lines.size())
            m_lines.resize(std::size_t(m_nLine) + 1);
        m_lines[std::size_t(m_nLine)] = m_line;
    }
    ++m_nLine;
    // Several breaks move y by multiples of this line's height but use up one line record: three
    // breaks on a line of 16 move 48. A count of 0 still moves one line.
    y += m_line.height * std::clamp(count, 1, kMaxRepeat);
    x = StartLine(m_output.left);
    m_nLineStartX = x;
}

int CHtmlDrawer::AlignTextInLine(int y, int height)
{
    if (Measuring()) {
        // Ascent and descent are collected separately, so fonts of different sizes on one line can
        // share a baseline.
        m_line.descent = std::max(m_line.descent, height - m_tm.tmAscent);
        m_line.height = std::max(m_line.height, m_tm.tmAscent);
        return y;
    }
    const int lineHeight = m_line.height;
    switch (m_style.verticalAlign) {
    case 0:
        return y;
    case 1:
        return y + (lineHeight - m_tm.tmHeight) / 2;
    case 2:
        return y + lineHeight - m_tm.tmAscent;
    default:
        return y + lineHeight - m_line.descent - m_tm.tmAscent;
    }
}

int CHtmlDrawer::AlignObjectInLine(int y, int height)
{
    if (Measuring()) {
        // An object counts as ascent only, since by default it stands on the baseline; BreakLine
        // adds the descent of the text below it.
        m_line.height = std::max(m_line.height, height);
        return y;
    }
    switch (m_style.verticalAlign) {
    case 0:
        return y;
    case 1:
        return y + (m_line.height - height) / 2;
    case 2:
        return y + m_line.height - height;
    default:
        return y + m_line.height - m_line.descent - height;
    }
}

bool CHtmlDrawer::PushPopStyle(bool closing)
{
    if (!closing) {
        m_styles.push_back(m_style);
        return true;
    }
    bool restored = false;
    // Only the innermost open tag can be closed. In b, i, /b the name "bold" meets "italic" on
    // top, so nothing is restored and bold lasts until a /b arrives with its own entry on top.
    if (!m_styles.empty() && m_styles.back().name == m_style.name) {
        m_style = m_styles.back();
        m_styles.pop_back();
        restored = true;
    }
    m_style.name.clear();
    return restored;
}

void CHtmlDrawer::ApplyStyleToDC()
{
    CDC& dc = *m_pDC;
    dc.SetBkMode(m_style.backgroundMode == 2 ? OPAQUE : TRANSPARENT);
    dc.SetTextColor(m_style.textColour);
    dc.SetBkColor(m_style.backgroundColour);
    LOGFONT lf;
    // A size read from a text is held between 0 and 256 before a font is made from it.
    lf.lfHeight = std::clamp(m_style.fontSize, 0, kMaxFontSize);
    lf.lfWeight = m_style.weight;
    lf.lfItalic = BYTE(m_style.italic != 0);
    lf.lfUnderline = BYTE(m_style.underline != 0);
    lf.lfStrikeOut = BYTE(m_style.strikeout != 0);
    lf.lfCharSet = 1; // the default character set
    lf.SetFaceName(m_style.face);
    // Most tags change no font: the one selected stays, with its metrics.
    if (m_bFontSelected && lf == m_font)
        return;
    m_font = lf;
    m_bFontSelected = true;
    dc.SelectObject(FontFromLogFont(lf));
    // TextPiece and BreakLine work from these metrics, so they must be read after the new font is
    // selected.
    m_tm = dc.GetTextMetrics();
}

// Called once for each piece of text or picture drawn, so a link broken up by other tags yields
// several areas with the same link number. Outside a link it does nothing.
void CHtmlDrawer::AddHotArea(const CRect& rect)
{
    if (m_style.linkKind != 0)
        m_hotAreas.push_back({rect, m_style.linkKind, m_nLink, m_style.linkText});
}

bool CHtmlDrawer::InHotLink() const
{
    return m_style.linkKind != 0 && m_nLink == m_nHotLink;
}

void CHtmlDrawer::TextPiece(QString piece, int& x, int y)
{
    CDC& dc = *m_pDC;
    // The piece is first sized without justification, so that its extent can be compared with the
    // widths found while measuring.
    dc.SetTextJustification(0, 0);
    CSize extent = dc.GetTextAdvance(piece);
    const int top = AlignTextInLine(y, extent.cy);
    if (Measuring()) {
        // Each piece overwrites the alignment, so the last one on a line decides where the whole
        // line is placed.
        m_line.horizontalAlign = m_style.horizontalAlign;
        m_line.spaces += CountChar(piece, QLatin1Char(' '));
        x += extent.cx;
        return;
    }
    // The last piece of a line gives up its trailing spaces, which justification would
    // otherwise widen.
    if (m_line.width == extent.cx && piece.endsWith(QLatin1Char(' '))) {
        while (piece.endsWith(QLatin1Char(' ')))
            piece.chop(1);
        m_nJustifySpaces = CountChar(piece, QLatin1Char(' '));
        const int trimmed = dc.GetTextAdvance(piece).cx;
        m_line.width -= extent.cx - trimmed;
        extent.cx = trimmed;
    }
    // m_line.width is the measured width not yet drawn. On a line of two pieces, 60 and 40 wide,
    // it falls from 100 to 40, and the test above then recognises the second piece as the last.
    m_line.width -= extent.cx;
    if (m_nJustifyExtra != 0) {
        dc.SetTextJustification(m_nJustifyExtra, m_nJustifySpaces);
        // The advance is taken again with the widened spaces, so the hot area, the overline and
        // the next x match what is drawn.
        extent = dc.GetTextAdvance(piece);
    }
    AddHotArea(CRect(x, top, x + extent.cx, top + extent.cy));
    dc.TextOut(x, top, piece);
    m_nJustifySpaces -= CountChar(piece, QLatin1Char(' '));
    if (m_style.overline) {
        const CPen old = dc.SelectObject(CPen(PS_SOLID, m_style.weight > 699 ? 2 : 1, m_style.textColour));
        dc.MoveTo(x, top);
        dc.LineTo(x + extent.cx, top);
        dc.SelectObject(old);
    }
    x += extent.cx;
}

void CHtmlDrawer::StyledTag(const QString& name, const QString& parameters, bool closing)
{
    // A text nesting deeper than any sensible markup leaves the style as it is.
    if (!closing && int(m_styles.size()) >= kMaxStyleDepth)
        return;
    // A closing tag that matches nothing ends here, with the style and the DC unchanged.
    if (!PushPopStyle(closing))
        return;
    if (closing) {
        ApplyStyleToDC();
        return;
    }
    HtmlStyle& s = m_style;
    // The result is used unchecked: RenderFlow has already found this name in m_tags.
    const auto it = m_tags.find(name);
    switch (it->second.id) {
    case TAG_BOLD:
        // Doubles the weight up to a limit: 400 becomes 800, and a second bold inside it stops at
        // 900.
        s.weight = std::min(s.weight * 2, 900);
        break;
    case TAG_ITALIC:
        // Toggles instead of setting, so an i tag inside italic text turns it upright. Underline
        // and strikeout work the same way.
        s.italic ^= 1;
        break;
    case TAG_UNDERLINE:
        s.underline ^= 1;
        break;
    case TAG_STRIKEOUT:
        s.strikeout ^= 1;
        break;
    case TAG_LEFT:
    case TAG_CENTER:
    case TAG_RIGHT:
    case TAG_JUSTIFY:
        // Relies on the order of the four enumerators: center minus left is 1 and justify minus
        // left is 3, the codes that horizontalAlign uses.
        s.horizontalAlign = it->second.id - TAG_LEFT;
        break;
    case TAG_TOP:
        s.verticalAlign = 0;
        break;
    case TAG_VCENTER:
        s.verticalAlign = 1;
        break;
    case TAG_BOTTOM:
        s.verticalAlign = 2;
        break;
    case TAG_BASELINE:
        s.verticalAlign = 3;
        break;
    case TAG_NAMED_STYLE:
        ApplyNamedStyle(name, s);
        break;
    default: {
        if (it->second.id == TAG_LINK) {
            // A link with neither href nor msg still counts as one, of kind 2 with an empty text,
            // instead of inheriting those of a link around it.
            s.linkKind = 2;
            s.linkText.clear();
        }
        ForEachParameter(parameters, [&](const QString& key, const QString& value) {
            if (it->second.id == TAG_SPAN && key == QLatin1String("class")) {
                // The sheet is asked for the class with a dot in front: class "note" looks up
                // ".note".
                ApplyNamedStyle(QLatin1Char('.') + value, s);
            } else if (it->second.id == TAG_LINK && (key == QLatin1String("href") || key == QLatin1String("msg"))) {
                s.linkKind = key == QLatin1String("href") ? 1 : 2;
                s.linkText = value;
            } else if (it->second.id == TAG_FONT) {
                FontAttribute(key, value, s);
            }
        });
        if (it->second.id == TAG_LINK) {
            // Links are numbered in reading order, and the one equal to m_nHotLink gets the hover
            // style. The style comes after the attributes and may therefore change the font and
            // the width.
            ++m_nLink;
            ApplyNamedStyle(m_nLink == m_nHotLink ? QStringLiteral("a:hover") : QStringLiteral("a:link"), s);
        }
        break;
    }
    }
    ApplyStyleToDC();
}

void CHtmlDrawer::FontAttribute(const QString& key, const QString& value, HtmlStyle& s) const
{
    if (key == QLatin1String("face")) {
        if (!value.isEmpty())
            s.face = value;
    } else if (key == QLatin1String("size")) {
        s.fontSize = ParseSize(value, s.fontSize, true);
    } else if (key == QLatin1String("color")) {
        s.textColour = m_bEnabled ? ParseColor(value, s.textColour) : m_disabledColour;
    } else if (key == QLatin1String("weight")) {
        s.weight = ParseFontWeight(value, s.weight);
    } else if (key == QLatin1String("bkgnd")) {
        if (value.isEmpty() || value == QLatin1String("transparent")) {
            s.backgroundMode = 1;
        } else {
            s.backgroundMode = 2;
            s.backgroundColour = ParseColor(value, s.backgroundColour);
        }
    } else if (key == QLatin1String("style")) {
        // Flag letters; "-" makes the next letter clear its flag, "+" cancels that.
        bool clear = false;
        // With "b-iu" bold is switched on, italic off and underline on again, because a letter
        // that was used ends the "-". An unknown letter does not end it, so "-xb" clears bold.
        for (const QChar c : value) {
            const char letter = c.toLatin1();
            if (letter == '-' || letter == '+') {
                clear = letter == '-';
                continue;
            }
            const int on = clear ? 0 : 1;
            bool used = true;
            switch (letter) {
            case 'b':
                s.weight = on ? 700 : 400;
                break;
            case 'i':
                s.italic = on;
                break;
            case 'u':
                s.underline = on;
                break;
            case 's':
                s.strikeout = on;
                break;
            case 'o':
                s.overline = on;
                break;
            default:
                used = false;
                break;
            }
            if (used)
                clear = false;
        }
    }
}

void CHtmlDrawer::ObjectTag(int id, const QString& parameters, int& x, int& y)
{
    switch (id) {
    case TAG_BREAK:
        // A line ended by an explicit break is not stretched when it is justified.
        m_line.wrapped = 0;
        BreakLine(RepeatCount(parameters), x, y);
        break;
    case TAG_TAB: {
        const int w = std::max(m_nTabWidth, 1);
        int remaining = RepeatCount(parameters);
        const int offset = x - m_output.left;
        // Off a tab stop, the first step only reaches the next one. With stops every 32 pixels and
        // an offset of 40, two tabs go to 64 and then to 96.
        if (offset % w != 0) {
            x = m_output.left + (offset / w + 1) * w;
            remaining = std::max(remaining - 1, 0);
        }
        x += w * remaining;
        break;
    }
    case TAG_RULE:
        Rule(parameters, x, y);
        break;
    case TAG_STRING: {
        int resource = 0;
        ForEachParameter(parameters, [&](const QString& key, const QString& value) {
            if (key == QLatin1String("idres") || key == QLatin1String("iddll"))
                resource = ParseResourceId(value);
        });
        // The string goes to TextPiece as it is, so tags and entities inside it are shown
        // literally.
        const QString text = resource ? IAppServices::Get().ResourceString(resource).left(kMaxTextLength) : QString();
        if (!text.isEmpty())
            TextPiece(text, x, y);
        break;
    }
    case TAG_BITMAP:
    case TAG_ICON:
    case TAG_IMAGE_LIST:
        Image(id, parameters, x, y);
        break;
    default:
        break;
    }
}

void CHtmlDrawer::Rule(const QString& parameters, int& x, int y)
{
    // Works on a copy, so the properties of "hr" do not leak into the text that follows.
    HtmlStyle rule = m_style;
    rule.borderWidth = 1;
    ApplyNamedStyle(QStringLiteral("hr"), rule);
    int width = 100;
    bool percent = true;
    int thickness = rule.borderWidth;
    COLORREF colour = rule.textColour;
    ForEachParameter(parameters, [&](const QString& key, const QString& value) {
        if (key == QLatin1String("width")) {
            percent = value.endsWith(QLatin1Char('%'));
            width = percent ? std::clamp(ParseSize(value.chopped(1), 0), 0, 100) : ParseSize(value, width);
        } else if (key == QLatin1String("size")) {
            thickness = ParseSize(value, thickness);
        } else if (key == QLatin1String("color")) {
            colour = ParseColor(value, colour);
        }
    });
    // While measuring, the final width is unknown, so a percentage advances by 1 pixel and is
    // noted in percentWidth for RenderFlow to settle. That pixel also moves x off the line start,
    // so a line holding only a rule is still closed.
    const int advance = percent ? (Measuring() ? 1 : MulDiv(m_output.Width(), width, 100)) : width;
    if (Measuring()) {
        if (percent)
            m_line.percentWidth = std::min(m_line.percentWidth + width, 10000);
        m_line.height = std::max(m_line.height, thickness + 8);
        m_line.horizontalAlign = m_style.horizontalAlign;
    } else if (thickness > 0 && advance > 0) {
        CDC& dc = *m_pDC;
        const CPen old = dc.SelectObject(CPen(PS_SOLID, thickness, colour));
        const int middle = y + m_line.height / 2;
        dc.MoveTo(x, middle);
        dc.LineTo(x + advance, middle);
        dc.SelectObject(old);
    }
    x += advance;
}

void CHtmlDrawer::Image(int id, const QString& parameters, int& x, int y)
{
    HtmlImageAttributes a;
    // Bitmaps and icons default to 100% of their base size. An image list keeps 0, which below
    // means that the cell size is derived from the picture.
    if (id != TAG_IMAGE_LIST) {
        a.width = a.height = 100;
        a.widthIsPercent = a.heightIsPercent = 1;
    }
    ParseImageAttributes(parameters, a);
    // Pictures come from the program's own resources only: a text from a file never
    // names a file, a library or a handle to load.
    const QImage picture = a.resourceId ? IAppServices::Get().ResourceBitmap(a.resourceId) : QImage();
    int width = 0;
    int height = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    int frame = a.index;
    int frames = 0;
    if (!picture.isNull()) {
        if (id == TAG_BITMAP || id == TAG_ICON) {
            // Percentages of an icon refer to 32 pixels whatever the picture's own size, so 50%
            // gives 16.
            const int baseWidth = id == TAG_ICON ? 32 : picture.width();
            const int baseHeight = id == TAG_ICON ? 32 : picture.height();
            width = a.widthIsPercent ? MulDiv(baseWidth, a.width, 100) : a.width;
            height = a.heightIsPercent ? MulDiv(baseHeight, a.height, 100) : a.height;
        } else {
            cellWidth = a.width;
            cellHeight = a.height;
            // Without a size the cell is a square on the shorter side: a strip of 64 by 16 has
            // cells of 16 and 4 frames. With one size given the cell is square too. Both sizes end
            // above zero, as the divisions below need.
            if (cellWidth <= 0 && cellHeight <= 0)
                cellWidth = cellHeight = std::min(picture.width(), picture.height());
            else if (cellWidth <= 0)
                cellWidth = cellHeight;
            else if (cellHeight <= 0)
                cellHeight = cellWidth;
            frames = (picture.width() / cellWidth) * (picture.height() / cellHeight);
            width = cellWidth;
            height = cellHeight;
            if (a.speed > 0) {
                if (Measuring())
                    m_animations.push_back({a.index, frames, 0, a.speed});
                // Counted in both passes, so that the draw pass reaches the record pushed while
                // measuring and shows its current frame instead of the index in the text.
                ++m_nAnimation;
                if (m_nAnimation >= 0 && std::size_t(m_nAnimation) < m_animations.size())
                    frame = m_animations[std::size_t(m_nAnimation)].frame;
            }
        }
    }
    width = std::clamp(width, 0, kMaxImageSize);
    height = std::clamp(height, 0, kMaxImageSize);
    // Either style reserves room for the shadow, so the layout does not shift when the link
    // becomes hot. A picture 16 wide with an offset of 4 takes 20.
    const bool shadowed = ((a.style | a.hotStyle) & (IMAGE_HARD_SHADOW | IMAGE_SOFT_SHADOW)) != 0;
    const int boxWidth = width + (shadowed && width ? m_nShadowX : 0);
    const int boxHeight = height + (shadowed && height ? m_nShadowY : 0);
    if (Measuring())
        m_line.horizontalAlign = m_style.horizontalAlign;
    const int top = AlignObjectInLine(y, boxHeight);
    if (!Measuring() && width > 0 && height > 0) {
        AddHotArea(CRect(x, top, x + boxWidth, top + boxHeight));
        ImageDrawing how;
        how.x = x;
        how.y = top;
        how.width = width;
        how.height = height;
        how.useTransparent = a.useMask != 0;
        how.transparent = a.maskColour;
        how.effect = InHotLink() ? a.hotStyle : a.style;
        how.shadow = m_bImageShadow != 0 && (how.effect & (IMAGE_HARD_SHADOW | IMAGE_SOFT_SHADOW));
        how.shadowX = m_nShadowX;
        how.shadowY = m_nShadowY;
        how.depthX = m_nShadowDepthX;
        how.depthY = m_nShadowDepthY;
        how.oneColour = m_shadowColour;
        if (id == TAG_BITMAP)
            m_drawManager.DrawBitmap(*m_pDC, how, picture);
        else if (id == TAG_ICON)
            m_drawManager.DrawIcon(*m_pDC, how, picture);
        else if (frame >= 0 && frame < frames)
            m_drawManager.DrawImageList(*m_pDC, how, picture, frame, cellWidth, cellHeight);
    }
    // A picture that was not found has no width and leaves x where it was.
    x += boxWidth;
}
