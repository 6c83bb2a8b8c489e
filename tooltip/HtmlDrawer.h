// Turns a text in the tooltips' small HTML dialect into pixels: a measure pass lays the
// text out and returns its size, a draw pass draws it into a rectangle and records where
// its links lie. Tags, entities, colour names and a small style sheet; lines with
// alignment, tabs and rules; tables with spans, borders and fills; pictures of the
// program's own resources.
//
// Texts may come from parameter files, so the reader is defensive: pictures come only
// from the program's resources (never files, libraries or handles), links open only
// through the safe-link check, and the length, nesting, spans, table sizes and picture
// sizes are capped.
#pragma once

#include "platform/Gdi.h"
#include "platform/Types.h"
#include "tooltip/DrawManager.h"

#include <QString>
#include <map>
#include <vector>

class QObject;

// The tags of the dialect; a tag with a class name changes the style until its closing
// tag, one without draws or moves something.
enum HtmlTag : int {
    TAG_BOLD = 1,
    TAG_ITALIC,
    TAG_UNDERLINE,
    TAG_STRIKEOUT,
    TAG_FONT,
    TAG_RULE,
    TAG_BREAK,
    TAG_TAB,
    TAG_LEFT,
    TAG_CENTER,
    TAG_RIGHT,
    TAG_JUSTIFY,
    TAG_BASELINE,
    TAG_TOP,
    TAG_VCENTER,
    TAG_BOTTOM,
    TAG_BITMAP,
    TAG_ICON,
    TAG_IMAGE_LIST,
    TAG_STRING,
    TAG_NAMED_STYLE, // body, h1 to h6, code, pre, big, small, sub, sup
    TAG_SPAN,
    TAG_LINK,
};

// The state a tag changes and its closing tag restores.
struct HtmlStyle {
    QString name; // the class name of the tag that pushed this state
    int fontSize = 16;
    int weight = 400;
    int italic = 0;
    int underline = 0;
    int strikeout = 0;
    int overline = 0;
    QString face = QStringLiteral("Verdana");
    COLORREF textColour = 0;
    COLORREF backgroundColour = 0xFFFFFF;
    COLORREF borderLight = 0;
    COLORREF borderDark = 0;
    COLORREF backgroundMid = 0xFFFFFF;
    COLORREF backgroundEnd = 0xFFFFFF;
    int backgroundMode = 1;    // 1 transparent, 2 opaque
    int backgroundEffect = -1; // FillEffect; -1 none
    QString backgroundImage;
    int horizontalAlign = 0; // 0 left, 1 center, 2 right, 3 justify
    int verticalAlign = 3;   // 0 top, 1 middle, 2 bottom, 3 baseline
    int borderStyle = 0;     // 0 none, 1 solid, 2 dashed, 3 dotted, 6 double
    int borderWidth = 0;
    int width = 0;
    int height = 0;
    int textTransform = 0; // 0 none, 1 upper case, 2 lower case, 3 capitalised
    int cellPadding = 2;
    int cellSpacing = 0;
    int linkKind = 0; // 0 none, 1 href, 2 msg
    QString linkText;
};

struct HtmlLineInfo {
    int width = 0;
    int height = 0; // the largest ascent while measuring, then ascent + descent
    int descent = 0;
    int percentWidth = 0; // the percentages of the rules of the line
    int horizontalAlign = 0;
    int spaces = 0;
    int wrapped = 0;
};

struct HtmlHotArea {
    CRect rect;
    int kind = 0; // 1 href, 2 msg
    int link = 0; // running number of the link
    QString text;
};

struct HtmlNotifyTarget {
    QObject* window = nullptr; // not owned
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

struct HtmlImageAnimation {
    int frame = 0;
    int frameCount = 0;
    int ticks = 0;
    int ticksPerFrame = 0;
};

struct HtmlCell {
    int colSpan = 0; // -1 when another cell's span covers this one
    int rowSpan = 0;
    int contentWidth = 0;
    int contentHeight = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    int fixed = 0; // the cell has a width of its own
};

struct HtmlTableInfo {
    std::vector<std::vector<HtmlCell>> cells; // rows of cells
    std::vector<int> columnWidths;
    std::vector<int> rowHeights;
    std::vector<int> fixedColumns;
};

struct HtmlImageAttributes {
    int index = 0;
    int resourceId = 0;
    int moduleResourceId = 0;
    int handle = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    int width = 0;
    int height = 0;
    int speed = 0;
    UINT style = 0;
    UINT hotStyle = 0;
    int useMask = 0;
    COLORREF maskColour = 0;
    int widthIsPercent = 0;
    int heightIsPercent = 0;
    QString file;
    QString sourceModule;
};

struct HtmlSpan {
    int colSpan = 1;
    int rowSpan = 1;
};

class CHtmlDrawer {
public:
    // Limits on what a text may ask for.
    static constexpr int kMaxTextLength = 16384;
    static constexpr int kMaxStyleDepth = 64;
    static constexpr int kMaxTableDepth = 8;
    static constexpr int kMaxTableRows = 256;
    static constexpr int kMaxTableColumns = 64;
    static constexpr int kMaxLength = 4096; // pixels of any size read from a text
    static constexpr int kMaxFontSize = 256;
    static constexpr int kMaxImageSize = 1024;
    static constexpr int kMaxRepeat = 100; // line breaks or tab stops of one tag

    CHtmlDrawer();
    virtual ~CHtmlDrawer();
    CHtmlDrawer(const CHtmlDrawer&) = delete;
    CHtmlDrawer& operator=(const CHtmlDrawer&) = delete;

    // Prepares the text and measures it on the device context: the content size, (0, 0)
    // for an empty text. The DC must outlive the draw pass that follows.
    void MeasureHtml(CDC& dc, const QString& text, CSize& size);
    // Draws the text last measured into the rectangle.
    void DrawHtml(CDC& dc, const CRect& rect);
    // Renders the prepared text in the current pass.
    void RenderDocument(CSize& size, CRect rect);

    // The link under a point (edges included): its index among the hot areas, or -1.
    int HitTestHotAreas(CPoint point) const;
    // Opens an href link when it is a web page or a document; never a program.
    bool OpenLink(const QString& link) const;
    COLORREF LookupNamedColor(const QString& name, COLORREF fallback) const;
    // The second line-feed separated field of a string resource.
    QString LoadToolTipPart(int id) const;

    void SetEntity(const QString& entity, const QString& replacement) { m_entities[entity] = replacement; }
    void SetTagInfo(const QString& tag, int id, const QString& className) { m_tags[tag] = {id, className}; }
    void SetNamedColor(const QString& name, COLORREF colour) { m_colours[name] = colour; }

    // Style sheet: null installs the default one.
    void SetStyleSheet(const QString* text);
    void SetDefaultStyleSheet();
    static QString DefaultStyleSheet();
    const QString& GetStyleSheet() const { return m_styleSheetText; }
    void SetStyle(const QString& selector, const QString& properties);
    QString GetStyle(const QString& selector) const;
    void ApplyNamedStyle(const QString& name, HtmlStyle& style) const;
    void ApplyStyleProperties(const QString& properties, HtmlStyle& style) const;

    // Value parsers: the current value when the text is not understood.
    int ParseSize(const QString& value, int current, bool fontSize = false) const;
    COLORREF ParseColor(const QString& value, COLORREF current) const;
    static int ParseFontWeight(const QString& value, int current);
    static int ParseTextAlign(const QString& value, int current);
    static int ParseVerticalAlign(const QString& value, int current);
    static int ParseBorderStyle(const QString& value, int current);
    static void ParseTextDecoration(const QString& value, HtmlStyle& style);

    // Scanning primitives of the reader; each advances pos.
    static bool SkipToToken(const QString& s, int& pos);
    static QChar ScanToAny(const QString& s, int& pos, const QString& set);
    static QChar SkipAnyOf(const QString& s, int& pos, const QString& set);
    static QString ReadPropertyValue(const QString& s, int& pos, const QString& terminators);
    // The next "name: value" of a property string; false at its end.
    static bool ReadProperty(const QString& s, int& pos, QString& name, QString& value);
    static void ReadTextUntilTag(const QString& s, int& pos, QString& text, QString& tag);
    static void SplitTagName(const QString& tag, QString& name, QString& parameters);
    static void ReadTagParameter(const QString& s, int& pos, QString& name, QString& value);
    // Calls f(name, value) for each parameter of a tag, in order.
    template <class F> static void ForEachParameter(const QString& parameters, F&& f)
    {
        int pos = 0;
        QString name;
        QString value;
        while (pos < parameters.size()) {
            ReadTagParameter(parameters, pos, name, value);
            if (name.isEmpty())
                break;
            f(name, value);
        }
    }
    static bool FindTag(const QString& s, int& pos, const QString& name);

    // Table, picture and fill attributes.
    void GetTableSize(const QString& table, int& columns, int& rows) const;
    static void FindTableEnd(const QString& s, int& pos);
    static void FindCellEnd(const QString& s, int& pos);
    HtmlSpan ParseTableAttributes(const QString& parameters, HtmlStyle& style, bool table) const;
    void ParseImageAttributes(const QString& parameters, HtmlImageAttributes& attributes) const;
    UINT ParseImageStyle(const QString& value) const;
    int ParseFillEffect(const QString& value, int current) const;
    void DrawBackgroundImage(CDC& dc, const CRect& rect, const QString& specification);
    void SetImageShadowDefaults();
    static int CountChar(const QString& s, QChar c);
    // A table's outer extent from its column widths (or row heights).
    static int TableExtent(const std::vector<int>& sizes, int spacing, int borderStyle, int borderWidth);

    // What the tooltip window sets and reads.
    void SetMaxWidth(int width) { m_nMaxWidth = width; }
    int GetHotLink() const { return m_nHotLink; }
    void SetHotLink(int link) { m_nHotLink = link; }
    void SetHotLinkTarget(const HtmlNotifyTarget& target) { m_hotLinkTarget = target; }
    const HtmlNotifyTarget& GetHotLinkTarget() const { return m_hotLinkTarget; }
    const HtmlNotifyTarget& GetMessageTarget() const { return m_messageTarget; }
    const QString& GetPreparedText() const { return m_prepared; }
    const std::vector<HtmlHotArea>& GetHotAreas() const { return m_hotAreas; }
    std::vector<HtmlImageAnimation>& GetAnimations() { return m_animations; }
    const std::vector<HtmlLineInfo>& GetLines() const { return m_lines; }
    const std::vector<HtmlTableInfo>& GetTables() const { return m_tables; }
    CDrawManager& GetDrawManager() { return m_drawManager; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled ? 1 : 0; }

private:
    struct TagInfo {
        int id = 0;
        QString className;
    };
    enum Pass : int { DRAW = 0, MEASURE = 1 };

    void FillTables();
    QString Prepare(const QString& text) const;
    bool Measuring() const { return m_nPass == MEASURE; }

    // Flow of text and objects (HtmlLayout.cpp).
    void RenderFlow(CSize& size, const QString& text, const CRect& rect);
    int StartLine(int x);
    void BreakLine(int count, int& x, int& y);
    int AlignTextInLine(int y, int height);
    int AlignObjectInLine(int y, int height);
    bool PushPopStyle(bool closing);
    void ApplyStyleToDC();
    void AddHotArea(const CRect& rect);
    void TextPiece(QString piece, int& x, int y);
    void StyledTag(const QString& name, const QString& parameters, bool closing);
    void FontAttribute(const QString& key, const QString& value, HtmlStyle& style) const;
    void ObjectTag(int id, const QString& parameters, int& x, int& y);
    void Rule(const QString& parameters, int& x, int y);
    void Image(int id, const QString& parameters, int& x, int y);
    bool InHotLink() const;

    // Tables (HtmlTable.cpp).
    void RenderTable(CSize& size, const QString& table, const CRect& rect);
    void RenderTableRow(const QString& row, const CRect& inner, HtmlTableInfo& table, int r);
    void RenderTableCell(const QString& cell, const CRect& rect, HtmlCell& record);
    // Renders text that may hold tables: flows and tables in turn, top to bottom.
    void RenderBlocks(CSize& size, const QString& text, CRect rect);
    // A border's width and style, each keeping the other consistent (no width, no style).
    static void SetBorderWidth(HtmlStyle& style, int width);
    static void SetBorderStyle(HtmlStyle& style, int borderStyle);
    // A resource id written in a text (0 to 65535).
    static int ParseResourceId(const QString& value);

    std::vector<HtmlTableInfo> m_tables;
    int m_nTable = -1;
    int m_nTableDepth = 0;
    HtmlNotifyTarget m_hotLinkTarget;
    HtmlNotifyTarget m_messageTarget;
    HtmlStyle m_style;
    HtmlLineInfo m_line;
    CDrawManager m_drawManager;
    int m_bEnabled = 1;
    COLORREF m_disabledColour = 0;
    CRect m_output;
    CDC* m_pDC = nullptr; // not owned: the DC of the pass under way
    QString m_prepared;
    int m_nPass = MEASURE;
    int m_nTabWidth = 32;
    int m_nMaxWidth = 0; // 0: no wrapping
    int m_nLine = 0;
    int m_nHotLink = -2;
    int m_nLink = -1;
    int m_bEscapes = 1;
    int m_nAnimation = -1;
    // Picture shadows: enabled, offset, blur depth, darkness and colour.
    int m_bImageShadow = 1;
    int m_nShadowX = 4;
    int m_nShadowY = 4;
    int m_nShadowDepthX = 7;
    int m_nShadowDepthY = 7;
    BYTE m_nShadowDarkness = 50;
    COLORREF m_shadowColour = RGB(128, 128, 128);
    TEXTMETRIC m_tm;
    LOGFONT m_font; // the font selected into the DC, with m_tm its metrics
    bool m_bFontSelected = false;
    QString m_styleSheetText;
    std::vector<HtmlLineInfo> m_lines;
    std::vector<HtmlStyle> m_styles;
    std::vector<HtmlHotArea> m_hotAreas;
    std::vector<HtmlImageAnimation> m_animations;
    std::map<QString, COLORREF> m_colours;
    std::map<QString, QString> m_styleSheet;
    std::map<QString, QString> m_entities;
    std::map<QString, TagInfo> m_tags;

    // Per flow: where the line began, the size found so far and the line's justification.
    int m_nLineStartX = 0;
    CSize m_flowSize;
    int m_nJustifyExtra = 0;
    int m_nJustifySpaces = 0;
};
