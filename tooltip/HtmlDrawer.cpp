// The drawer's vocabulary (tags, entities, colour names), preparing a text, links.
#include "tooltip/HtmlDrawer.h"

#include "platform/AppServices.h"
#include "platform/SafeLink.h"
#include "platform/SysColors.h"
#include "platform/Ui.h"

namespace {

// Fills the lookup tables for tags, entities and colours, prepares a raw text for the layout, runs
// the measure and draw passes, and handles the links a drawing leaves behind. The constructor
// fills the tables from the constant rows below. MeasureHtml must run first: it stores the
// prepared text and the layout records, which DrawHtml reuses without being given the text again.
// Drawing records the link rectangles in m_hotAreas, and HitTestHotAreas searches those.
struct NamedColour {
    const char* name;
    std::uint32_t rgb; // 0xRRGGBB
};

// The extended colour keywords, spelt gray except lightgrey; darkseagreen is #8FBC8B.
constexpr NamedColour kColours[] = {
    {"aliceblue", 0xF0F8FF},
    {"antiquewhite", 0xFAEBD7},
    {"aqua", 0x00FFFF},
    {"aquamarine", 0x7FFFD4},
    {"azure", 0xF0FFFF},
    {"beige", 0xF5F5DC},
    {"bisque", 0xFFE4C4},
    {"black", 0x000000},
    {"blanchedalmond", 0xFFEBCD},
    {"blue", 0x0000FF},
    {"blueviolet", 0x8A2BE2},
    {"brown", 0xA52A2A},
    {"burlywood", 0xDEB887},
    {"cadetblue", 0x5F9EA0},
    {"chartreuse", 0x7FFF00},
    {"chocolate", 0xD2691E},
    {"coral", 0xFF7F50},
    {"cornflowerblue", 0x6495ED},
    {"cornsilk", 0xFFF8DC},
    {"crimson", 0xDC143C},
    {"cyan", 0x00FFFF},
    {"darkblue", 0x00008B},
    {"darkcyan", 0x008B8B},
    {"darkgoldenrod", 0xB8860B},
    {"darkgray", 0xA9A9A9},
    {"darkgreen", 0x006400},
    {"darkkhaki", 0xBDB76B},
    {"darkmagenta", 0x8B008B},
    {"darkolivegreen", 0x556B2F},
    {"darkorange", 0xFF8C00},
    {"darkorchid", 0x9932CC},
    {"darkred", 0x8B0000},
    {"darksalmon", 0xE9967A},
    {"darkseagreen", 0x8FBC8B},
    {"darkslateblue", 0x483D8B},
    {"darkslategray", 0x2F4F4F},
    {"darkturquoise", 0x00CED1},
    {"darkviolet", 0x9400D3},
    {"deeppink", 0xFF1493},
    {"deepskyblue", 0x00BFFF},
    {"dimgray", 0x696969},
    {"dodgerblue", 0x1E90FF},
    {"firebrick", 0xB22222},
    {"floralwhite", 0xFFFAF0},
    {"forestgreen", 0x228B22},
    {"fuchsia", 0xFF00FF},
    {"gainsboro", 0xDCDCDC},
    {"ghostwhite", 0xF8F8FF},
    {"gold", 0xFFD700},
    {"goldenrod", 0xDAA520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xADFF2F},
    {"honeydew", 0xF0FFF0},
    {"hotpink", 0xFF69B4},
    {"indianred", 0xCD5C5C},
    {"indigo", 0x4B0082},
    {"ivory", 0xFFFFF0},
    {"khaki", 0xF0E68C},
    {"lavender", 0xE6E6FA},
    {"lavenderblush", 0xFFF0F5},
    {"lawngreen", 0x7CFC00},
    {"lemonchiffon", 0xFFFACD},
    {"lightblue", 0xADD8E6},
    {"lightcoral", 0xF08080},
    {"lightcyan", 0xE0FFFF},
    {"lightgoldenrodyellow", 0xFAFAD2},
    {"lightgreen", 0x90EE90},
    {"lightgrey", 0xD3D3D3},
    {"lightpink", 0xFFB6C1},
    {"lightsalmon", 0xFFA07A},
    {"lightseagreen", 0x20B2AA},
    {"lightskyblue", 0x87CEFA},
    {"lightslategray", 0x778899},
    {"lightsteelblue", 0xB0C4DE},
    {"lightyellow", 0xFFFFE0},
    {"lime", 0x00FF00},
    {"limegreen", 0x32CD32},
    {"linen", 0xFAF0E6},
    {"magenta", 0xFF00FF},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66CDAA},
    {"mediumblue", 0x0000CD},
    {"mediumorchid", 0xBA55D3},
    {"mediumpurple", 0x9370DB},
    {"mediumseagreen", 0x3CB371},
    {"mediumslateblue", 0x7B68EE},
    {"mediumspringgreen", 0x00FA9A},
    {"mediumturquoise", 0x48D1CC},
    {"mediumvioletred", 0xC71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xF5FFFA},
    {"mistyrose", 0xFFE4E1},
    {"moccasin", 0xFFE4B5},
    {"navajowhite", 0xFFDEAD},
    {"navy", 0x000080},
    {"oldlace", 0xFDF5E6},
    {"olive", 0x808000},
    {"olivedrab", 0x6B8E23},
    {"orange", 0xFFA500},
    {"orangered", 0xFF4500},
    {"orchid", 0xDA70D6},
    {"palegoldenrod", 0xEEE8AA},
    {"palegreen", 0x98FB98},
    {"paleturquoise", 0xAFEEEE},
    {"palevioletred", 0xDB7093},
    {"papayawhip", 0xFFEFD5},
    {"peachpuff", 0xFFDAB9},
    {"peru", 0xCD853F},
    {"pink", 0xFFC0CB},
    {"plum", 0xDDA0DD},
    {"powderblue", 0xB0E0E6},
    {"purple", 0x800080},
    {"red", 0xFF0000},
    {"rosybrown", 0xBC8F8F},
    {"royalblue", 0x4169E1},
    {"saddlebrown", 0x8B4513},
    {"salmon", 0xFA8072},
    {"sandybrown", 0xF4A460},
    {"seagreen", 0x2E8B57},
    {"seashell", 0xFFF5EE},
    {"sienna", 0xA0522D},
    {"silver", 0xC0C0C0},
    {"skyblue", 0x87CEEB},
    {"slateblue", 0x6A5ACD},
    {"slategray", 0x708090},
    {"snow", 0xFFFAFA},
    {"springgreen", 0x00FF7F},
    {"steelblue", 0x4682B4},
    {"tan", 0xD2B48C},
    {"teal", 0x008080},
    {"thistle", 0xD8BFD8},
    {"tomato", 0xFF6347},
    {"turquoise", 0x40E0D0},
    {"violet", 0xEE82EE},
    {"wheat", 0xF5DEB3},
    {"white", 0xFFFFFF},
    {"whitesmoke", 0xF5F5F5},
    {"yellow", 0xFFFF00},
    {"yellowgreen", 0x9ACD32},
};

// Holds an index instead of a colour because the value depends on the system's settings:
// FillTables asks GetSysColor for it at run time.
struct SystemColour {
    const char* name;
    int index;
};

constexpr SystemColour kSystemColours[] = {
    {"activeborder", COLOR_ACTIVEBORDER},
    {"activecaption", COLOR_ACTIVECAPTION},
    {"appworkspace", COLOR_APPWORKSPACE},
    {"background", COLOR_BACKGROUND},
    {"buttonface", COLOR_BTNFACE},
    {"buttonhighlight", COLOR_BTNHIGHLIGHT},
    {"buttonshadow", COLOR_BTNSHADOW},
    {"buttontext", COLOR_BTNTEXT},
    {"captiontext", COLOR_CAPTIONTEXT},
    {"graytext", COLOR_GRAYTEXT},
    {"highlight", COLOR_HIGHLIGHT},
    {"highlighttext", COLOR_HIGHLIGHTTEXT},
    {"inactiveborder", COLOR_INACTIVEBORDER},
    {"inactivecaption", COLOR_INACTIVECAPTION},
    {"inactivecaptiontext", COLOR_INACTIVECAPTIONTEXT},
    {"infobackground", COLOR_INFOBK},
    {"infotext", COLOR_INFOTEXT},
    {"menu", COLOR_MENU},
    {"menutext", COLOR_MENUTEXT},
    {"scrollbar", COLOR_SCROLLBAR},
    {"threeddarkshadow", COLOR_3DDKSHADOW},
    {"threedface", COLOR_3DFACE},
    {"threedhighlight", COLOR_3DHIGHLIGHT},
    {"threedlightshadow", COLOR_3DLIGHT},
    {"threedshadow", COLOR_3DSHADOW},
    {"window", COLOR_WINDOW},
    {"windowframe", COLOR_WINDOWFRAME},
    {"windowtext", COLOR_WINDOWTEXT},
};

// The class name does two jobs: RenderFlow treats a row with an empty one as an object, and
// PushPopStyle pairs a closing tag with its opening tag by this name, not by the tag's spelling.
struct TagRow {
    const char* tag;
    int id;
    const char* className; // empty for an object
};

// Rows that share a class name can close one another: em and i both carry "italic". h1 and h2
// share only an id, so they cannot.
constexpr TagRow kTagRows[] = {
    {"b", TAG_BOLD, "bold"},
    {"i", TAG_ITALIC, "italic"},
    {"em", TAG_ITALIC, "italic"},
    {"u", TAG_UNDERLINE, "underline"},
    {"s", TAG_STRIKEOUT, "strikeout"},
    {"strike", TAG_STRIKEOUT, "strikeout"},
    {"font", TAG_FONT, "font"},
    {"hr", TAG_RULE, ""},
    {"br", TAG_BREAK, ""},
    {"t", TAG_TAB, ""},
    {"left", TAG_LEFT, "left"},
    {"center", TAG_CENTER, "center"},
    {"right", TAG_RIGHT, "right"},
    {"justify", TAG_JUSTIFY, "justify"},
    {"baseline", TAG_BASELINE, "baseline"},
    {"top", TAG_TOP, "top"},
    {"vcenter", TAG_VCENTER, "vcenter"},
    {"middle", TAG_VCENTER, "vcenter"},
    {"bottom", TAG_BOTTOM, "bottom"},
    {"bmp", TAG_BITMAP, ""},
    {"icon", TAG_ICON, ""},
    {"ilst", TAG_IMAGE_LIST, ""},
    {"string", TAG_STRING, ""},
    {"body", TAG_NAMED_STYLE, "body"},
    {"h1", TAG_NAMED_STYLE, "h1"},
    {"h2", TAG_NAMED_STYLE, "h2"},
    {"h3", TAG_NAMED_STYLE, "h3"},
    {"h4", TAG_NAMED_STYLE, "h4"},
    {"h5", TAG_NAMED_STYLE, "h5"},
    {"h6", TAG_NAMED_STYLE, "h6"},
    {"code", TAG_NAMED_STYLE, "code"},
    {"pre", TAG_NAMED_STYLE, "pre"},
    {"big", TAG_NAMED_STYLE, "big"},
    {"small", TAG_NAMED_STYLE, "small"},
    {"sub", TAG_NAMED_STYLE, "sub"},
    {"sup", TAG_NAMED_STYLE, "sup"},
    {"span", TAG_SPAN, "span"},
    {"a", TAG_LINK, "link"},
};

} // namespace

CHtmlDrawer::CHtmlDrawer()
{
    FillTables();
    SetImageShadowDefaults();
    m_nTabWidth = 32;
    SetDefaultStyleSheet();
    m_bEnabled = 1;
    m_disabledColour = GetSysColor(COLOR_BTNSHADOW);
}

CHtmlDrawer::~CHtmlDrawer() = default;

void CHtmlDrawer::FillTables()
{
    for (const TagRow& row : kTagRows)
        SetTagInfo(QString::fromLatin1(row.tag), row.id, QString::fromLatin1(row.className));
    // Prepare substitutes these before any tag is read, so a single "<" made from &lt; would look
    // just like the start of a tag. The doubled form keeps the two distinguishable.
    const std::pair<const char*, QString> entities[] = {
        {"&amp;", QStringLiteral("&")},      {"&bull;", QString(QChar(0x2022))}, {"&copy;", QString(QChar(0x00A9))},
        {"&euro;", QString(QChar(0x20AC))},  {"&gt;", QStringLiteral(">")},      {"&iquest;", QString(QChar(0x00BF))},
        {"&lt;", QStringLiteral("<<")},      {"&nbsp;", QStringLiteral(" ")},    {"&para;", QString(QChar(0x00B6))},
        {"&pound;", QString(QChar(0x00A3))}, {"&quot;", QStringLiteral("\"")},   {"&reg;", QString(QChar(0x00AE))},
        {"&trade;", QString(QChar(0x2122))},
    };
    for (const auto& [entity, replacement] : entities)
        SetEntity(QString::fromLatin1(entity), replacement);
    // The rows hold 0xRRGGBB, but a COLORREF keeps red in its lowest byte. Coral, 0xFF7F50,
    // becomes RGB(255, 127, 80), which is 0x507FFF; storing the row value directly would swap red
    // and blue.
    for (const NamedColour& c : kColours)
        SetNamedColor(QString::fromLatin1(c.name),
                      RGB(int(c.rgb >> 16) & 0xFF, int(c.rgb >> 8) & 0xFF, int(c.rgb & 0xFF)));
    // GetSysColor already returns a COLORREF, so nothing is reordered here. The values are copied
    // at this moment, and a later change of the system colours does not reach m_colours by itself.
    for (const SystemColour& c : kSystemColours)
        SetNamedColor(QString::fromLatin1(c.name), GetSysColor(c.index));
}

void CHtmlDrawer::SetImageShadowDefaults()
{
    m_bImageShadow = 1;
    m_nShadowX = 4;
    m_nShadowY = 4;
    m_nShadowDepthX = 7;
    m_nShadowDepthY = 7;
    m_nShadowDarkness = 50;
    // MulDiv rounds to the nearest integer: 255 * 50 / 100 is 127.5 and becomes 128, the same grey
    // as the member's initial value. A larger m_nShadowDarkness gives a lighter grey, and 100
    // gives white.
    const int grey = MulDiv(255, m_nShadowDarkness, 100);
    m_shadowColour = RGB(grey, grey, grey);
}

// Keys are compared exactly and the tables above are in lower case, so "Red" is not found. Black
// is a valid result with the value 0; only the caller's fallback marks a miss.
COLORREF CHtmlDrawer::LookupNamedColor(const QString& name, COLORREF fallback) const
{
    const auto it = m_colours.find(name);
    return it == m_colours.end() ? fallback : it->second;
}

// The result is an index into m_hotAreas, not a link number: a link made of several pieces has
// several areas, which share the number in their link field.
int CHtmlDrawer::HitTestHotAreas(CPoint point) const
{
    for (std::size_t i = 0; i < m_hotAreas.size(); ++i) {
        const CRect& r = m_hotAreas[i].rect;
        // Both far edges count as inside, so touching areas share an edge. The area drawn first
        // wins there, because the loop stops at the first match.
        if (point.x >= r.left && point.x <= r.right && point.y >= r.top && point.y <= r.bottom)
            return int(i);
    }
    return -1;
}

bool CHtmlDrawer::OpenLink(const QString& link) const
{
    // A text's link reaches the desktop only as a web page or a document, never as a
    // command line.
    const QString address = LinkAddress(link.trimmed());
    // This test must stay ahead of ShellOpen: an empty address or one the check refuses returns
    // false and never reaches the desktop.
    if (address.isEmpty() || !IsSafeToOpen(address))
        return false;
    return Ui::Get().ShellOpen(address);
}

QString CHtmlDrawer::LoadToolTipPart(int id) const
{
    if (id == 0)
        return {};
    const QString text = IAppServices::Get().ResourceString(id);
    const qsizetype first = text.indexOf(QLatin1Char('\n'));
    if (first < 0)
        return {};
    const qsizetype second = text.indexOf(QLatin1Char('\n'), first + 1);
    // For "Cut\nMove it\nEdit" first is 3 and second is 11, so 7 characters from index 4 give
    // "Move it". Without a second line feed the rest of the string is taken.
    return second < 0 ? text.mid(first + 1) : text.mid(first + 1, second - first - 1);
}

QString CHtmlDrawer::Prepare(const QString& text) const
{
    QString prepared = text.left(kMaxTextLength);
    for (const auto& [entity, replacement] : m_entities)
        prepared.replace(entity, replacement);
    // Carriage returns go in both modes, so a CR LF pair yields one break with no stray character
    // beside it.
    prepared.remove(QLatin1Char('\r'));
    if (m_bEscapes) {
        prepared.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        prepared.replace(QLatin1Char('\t'), QStringLiteral("<t>"));
    } else {
        prepared.remove(QLatin1Char('\n'));
        prepared.remove(QLatin1Char('\t'));
    }
    return prepared;
}

void CHtmlDrawer::MeasureHtml(CDC& dc, const QString& text, CSize& size)
{
    m_pDC = &dc;
    dc.SetTextJustification(0, 0);
    m_prepared = Prepare(text);
    size = CSize(0, 0);
    if (m_prepared.isEmpty())
        return;
    m_nPass = MEASURE;
    // Table records are dropped only for a new measurement. RenderDocument merely resets the
    // running table index, so a draw pass does not lose them there.
    m_tables.clear();
    RenderDocument(size, CRect(0, 0, m_nMaxWidth, 0));
    // Nothing with an extent was found, so the text is dropped and DrawHtml skips its pass.
    if (size == CSize(0, 0))
        m_prepared.clear();
    // A limit of 0 means none. The extra pixel is added after the cap: with a limit of 200,
    // content 250 wide is reported as 201.
    if (m_nMaxWidth > 0 && size.cx > m_nMaxWidth)
        size.cx = m_nMaxWidth;
    size.cx += 1;
    size.cy += 1;
}

// Relies on the line records of the preceding MeasureHtml and leaves them and m_prepared in place,
// so the same text can be repainted without measuring again.
void CHtmlDrawer::DrawHtml(CDC& dc, const CRect& rect)
{
    m_pDC = &dc;
    m_nPass = DRAW;
    CSize size;
    if (!m_prepared.isEmpty())
        RenderDocument(size, rect);
}
