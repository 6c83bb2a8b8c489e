// Tables: their extent in the text, their attributes, and their layout in two passes
// (the measure pass finds column widths and row heights, the draw pass stretches and
// draws). Also the attributes of pictures and the fills of backgrounds.
#include "tooltip/HtmlDrawer.h"

#include "platform/AppServices.h"

#include <QImage>
#include <algorithm>
#include <climits>

namespace {

// A rowspan is held to this column limit too. Both spans are cut again later, to the columns and
// rows the table has left.
constexpr int kMaxSpan = CHtmlDrawer::kMaxTableColumns;

// The position just past the opening tag at pos (the end when it has no ">").
int PastTag(const QString& s, int pos)
{
    const qsizetype close = s.indexOf(QLatin1Char('>'), pos);
    return close < 0 ? int(s.size()) : int(close) + 1;
}

// The parameters of the tag at pos.
QString TagParameters(const QString& s, int pos)
{
    // ReadTextUntilTag also yields the text ahead of the tag, which is of no use here and is
    // dropped along with the tag's name.
    QString text;
    QString tag;
    CHtmlDrawer::ReadTextUntilTag(s, pos, text, tag);
    QString name;
    QString parameters;
    CHtmlDrawer::SplitTagName(tag, name, parameters);
    return parameters;
}

// The next tag of that name at or after pos that does not lie in a table nested in s,
// or -1.
int FindOutsideTables(const QString& s, int pos, const QString& name)
{
    // A candidate tag counts when no table opens before it. Otherwise the search jumps behind that
    // table's end and starts again. pos must lie outside nested tables, and when s is itself a
    // table, behind its own opening tag, or the whole table would be skipped as a nested one.
    while (pos < s.size()) {
        int at = pos;
        if (!CHtmlDrawer::FindTag(s, at, name))
            return -1;
        int table = pos;
        if (!CHtmlDrawer::FindTag(s, table, QStringLiteral("table")) || table > at)
            return at;
        // table now stands on the closing tag, or at the end of s when the table is not closed.
        // One more character steps off it, and in the second case also ends the loop.
        CHtmlDrawer::FindTableEnd(s, table);
        pos = table + 1;
    }
    return -1;
}

// The extent of the row that starts at start: up to its "</tr", or the next row.
int RowEnd(const QString& s, int start)
{
    // The 3 characters of "<tr" are stepped over so that the row does not find itself as the next
    // row.
    const int close = FindOutsideTables(s, start + 3, QStringLiteral("/tr"));
    const int next = FindOutsideTables(s, start + 3, QStringLiteral("tr"));
    if (close < 0)
        return next < 0 ? int(s.size()) : next;
    // A row left open ends where the next one starts. In "<tr><td>a<tr><td>b</tr>" the first row
    // finds close at 18 and next at 9, so it ends at 9.
    return next >= 0 && next < close ? next : close;
}

// Widens span sizes from first until together they reach need: equally, the remainder
// to the last of them (columns) or to the first (rows).
void ShareDeficit(std::vector<int>& sizes, std::size_t first, std::size_t span, int need, bool remainderToLast)
{
    // Sizes 10 and 20 that need 41 lack 11: both gain 5, and the odd 1 goes to the last (15, 26)
    // or to the first (16, 25). Sizes can grow here but not shrink, so what an earlier cell needed
    // stays satisfied. span must be at least 1, since it divides the deficit.
    int sum = 0;
    for (std::size_t k = first; k < first + span; ++k)
        sum += sizes[k];
    if (sum >= need)
        return;
    const int deficit = need - sum;
    for (std::size_t k = first; k < first + span; ++k)
        sizes[k] += deficit / int(span);
    sizes[remainderToLast ? first + span - 1 : first] += deficit % int(span);
}

} // namespace

// The result 0 stands for "no resource": text that is no number, a negative number and one above
// 0xFFFF all give it.
int CHtmlDrawer::ParseResourceId(const QString& value)
{
    bool ok = false;
    // Base 0 reads the number as C does: "16" and "0x10" both give 16, and a leading 0 means
    // octal, so "010" gives 8.
    const uint id = value.trimmed().toUInt(&ok, 0);
    return ok && id <= 0xFFFF ? int(id) : 0;
}

// Adds up the sizes, a spacing before, between and after them, one extra pixel between neighbours,
// and the border on both sides. Widths 30 and 50 with spacing 2 and a plain border of 1 give 3 +
// 32 + 52 + 2 = 89. RenderTableRow places cells by the same sum, so the two must change together.
int CHtmlDrawer::TableExtent(const std::vector<int>& sizes, int spacing, int borderStyle, int borderWidth)
{
    long long extent = spacing - 1 + (long long)sizes.size();
    for (const int size : sizes)
        extent += size + spacing;
    // With no columns and no spacing the sum is -1, hence the floor at 0. Border style 6 takes
    // three border widths on either side, which matches the inset in RenderTable.
    extent = std::max<long long>(extent, 0) + (borderStyle == 6 ? 6LL : 2LL) * borderWidth;
    // The sum is kept in 64 bits and cut to 16777216, so that huge sizes in the markup cannot
    // overflow the int returned.
    return int(std::min<long long>(extent, 1 << 24));
}

// Expects pos on "<table" and leaves it on the matching "</table", not behind it. In
// "<table><table></table></table>" the opening at 7 raises depth to 2, the closing at 14 lowers it
// to 1, and the closing at 22 ends the search with pos at 22.
void CHtmlDrawer::FindTableEnd(const QString& s, int& pos)
{
    // Each search moves forward only, so that a text of many unclosed tables costs one
    // pass.
    int depth = 1;
    int openFrom = pos + 7;
    int closeFrom = pos + 7;
    // -1 lies before any starting point, so the first call of next does a real search.
    int open = -1;
    int close = -1;
    const auto next = [&s](int& found, int from, const QString& name) {
        // A tag found earlier at or beyond from is still the next one and is kept. INT_MAX records
        // that no further tag of that name exists, so the rest of the text is not scanned again.
        if (found == INT_MAX || found >= from)
            return;
        found = from;
        if (!FindTag(s, found, name))
            found = INT_MAX;
    };
    while (depth > 0) {
        next(open, openFrom, QStringLiteral("table"));
        next(close, closeFrom, QStringLiteral("/table"));
        // With closings exhausted, close is INT_MAX and any opening still left counts as nested.
        // Once both are INT_MAX the comparison fails and the loop breaks off.
        if (open < close) {
            ++depth;
            openFrom = open + 7;
        } else if (close != INT_MAX) {
            --depth;
            closeFrom = close + 8;
            if (depth == 0) {
                pos = close;
                return;
            }
        } else {
            break;
        }
    }
    // A table that is never closed runs to the end of the text.
    pos = int(s.size());
}

// Expects pos on "<td" and leaves it on the "</td" that belongs to it, or at the end of s. Unlike
// a row, a cell is not ended by the start of the next one.
void CHtmlDrawer::FindCellEnd(const QString& s, int& pos)
{
    int close = pos + 4;
    if (!FindTag(s, close, QStringLiteral("/td")))
        close = int(s.size());
    int from = pos + 4;
    // Tables inside the cell hold "</td"s of their own: the cell ends after them.
    for (;;) {
        int table = from;
        // A table that opens behind the closing tag belongs to a later cell and does not matter.
        if (!FindTag(s, table, QStringLiteral("table")) || table > close)
            break;
        FindTableEnd(s, table);
        from = table + 1;
        // The "</td" found so far lies inside the nested table, so the search is repeated from
        // behind that table.
        if (close < from) {
            close = from;
            if (!FindTag(s, close, QStringLiteral("/td")))
                close = int(s.size());
        }
        if (from >= s.size())
            break;
    }
    pos = std::min(close, int(s.size()));
}

// Counts the rows up to kMaxTableRows and takes as the column count the largest sum of colspans in
// one row. A row with a colspan of 2 and a plain cell gives 3; a second row with one cell leaves
// it at 3. The measure pass sizes its grid with this.
void CHtmlDrawer::GetTableSize(const QString& table, int& columns, int& rows) const
{
    columns = 0;
    rows = 0;
    int pos = PastTag(table, 0);
    while (rows < kMaxTableRows) {
        const int row = FindOutsideTables(table, pos, QStringLiteral("tr"));
        if (row < 0)
            break;
        ++rows;
        const QString text = table.mid(row, RowEnd(table, row) - row);
        int count = 0;
        int cell = PastTag(text, 0);
        while ((cell = FindOutsideTables(text, cell, QStringLiteral("td"))) >= 0) {
            // Just the colspan is wanted. The parser needs a style to write to, so it gets one
            // that is thrown away.
            HtmlStyle scratch;
            count += ParseTableAttributes(TagParameters(text, cell), scratch, false).colSpan;
            // cell moves to the end of this cell, where the next search starts. At the end of the
            // row that search returns -1 and the loop stops.
            FindCellEnd(text, cell);
        }
        columns = std::max(columns, std::min(count, int(kMaxTableColumns)));
        pos = row + int(text.size());
    }
}

// Applies attributes in the order they are written on top of the values already in style, so what
// a tag does not mention keeps its inherited value. Padding, spacing and the background picture
// are accepted on the table tag alone. The spans are returned apart from the style, since they
// describe one cell and must not be inherited.
HtmlSpan CHtmlDrawer::ParseTableAttributes(const QString& parameters, HtmlStyle& style, bool table) const
{
    HtmlSpan span;
    const bool enabled = m_bEnabled != 0;
    ForEachParameter(parameters, [&](const QString& key, const QString& value) {
        if (table && key == QLatin1String("cellpadding")) {
            style.cellPadding = ParseSize(value, style.cellPadding);
        } else if (table && key == QLatin1String("cellspacing")) {
            style.cellSpacing = ParseSize(value, style.cellSpacing);
        } else if (table && key == QLatin1String("background")) {
            style.backgroundImage = value;
        } else if (key == QLatin1String("rowspan")) {
            span.rowSpan = std::clamp(ParseSize(value, span.rowSpan), 1, kMaxSpan);
        } else if (key == QLatin1String("colspan")) {
            span.colSpan = std::clamp(ParseSize(value, span.colSpan), 1, kMaxSpan);
        } else if (key == QLatin1String("border")) {
            SetBorderWidth(style, ParseSize(value, style.borderWidth));
        } else if (key == QLatin1String("borderstyle")) {
            SetBorderStyle(style, ParseBorderStyle(value, style.borderStyle));
        } else if (key == QLatin1String("bordercolor")) {
            // A disabled drawer puts its one disabled colour in place of the border colours and,
            // further down, ignores the fills altogether.
            style.borderLight = style.borderDark = enabled ? ParseColor(value, style.borderLight) : m_disabledColour;
        } else if (key == QLatin1String("bordercolorlight")) {
            style.borderLight = enabled ? ParseColor(value, style.borderLight) : m_disabledColour;
        } else if (key == QLatin1String("bordercolordark")) {
            style.borderDark = enabled ? ParseColor(value, style.borderDark) : m_disabledColour;
        } else if (key == QLatin1String("bgcolor")) {
            if (enabled) {
                style.backgroundColour = ParseColor(value, style.backgroundColour);
                // A colour without an effect means a plain fill. An effect that is already set
                // stays, and a "bgeffect" written later still replaces this one.
                if (style.backgroundEffect < 0)
                    style.backgroundEffect = FILL_SOLID;
            }
        } else if (key == QLatin1String("bgmidcolor")) {
            if (enabled)
                style.backgroundMid = ParseColor(value, style.backgroundMid);
        } else if (key == QLatin1String("bgendcolor")) {
            if (enabled)
                style.backgroundEnd = ParseColor(value, style.backgroundEnd);
        } else if (key == QLatin1String("bgeffect")) {
            if (enabled)
                style.backgroundEffect = ParseFillEffect(value, style.backgroundEffect);
        } else if (key == QLatin1String("align")) {
            style.horizontalAlign = ParseTextAlign(value, style.horizontalAlign);
        } else if (key == QLatin1String("valign")) {
            style.verticalAlign = ParseVerticalAlign(value, style.verticalAlign);
        } else if (key == QLatin1String("width")) {
            style.width = ParseSize(value, style.width);
        } else if (key == QLatin1String("height")) {
            style.height = ParseSize(value, style.height);
        }
    });
    // Style and width are brought into agreement: if either is 0 there is no border, and both
    // become 0. The later code can then test either one. A width above 1 survives just on a table
    // with style 1; "border=3" on a cell ends up as 1.
    if (style.borderStyle == 0 || style.borderWidth == 0) {
        style.borderStyle = 0;
        style.borderWidth = 0;
    } else if (style.borderStyle != 1 || !table) {
        style.borderWidth = 1;
    }
    return span;
}

int CHtmlDrawer::ParseFillEffect(const QString& value, int current) const
{
    if (value.isEmpty())
        return current;
    // The position in this list, less one, is the effect number: "transparent" gives -1, "solid" 0
    // and "metal" 15. The order must therefore not change. A negative effect means no fill to the
    // drawing code.
    static const char* const kNames[] = {"transparent", "solid",      "hgradient",  "vgradient", "hcgradient",
                                         "vcgradient",  "3hgradient", "3vgradient", "noise",     "diagshade",
                                         "hshade",      "vshade",     "hbump",      "vbump",     "softbump",
                                         "hardbump",    "metal"};
    for (int i = 0; i < int(std::size(kNames)); ++i)
        if (value == QLatin1String(kNames[i]))
            return i - 1;
    // Text that is none of the names is read as the effect's number.
    return ParseSize(value, current);
}

// Each known letter adds its flag, in any order, and other characters are ignored. A shadow needs
// an offset in at least one direction; m_bImageShadow then picks the soft or the hard kind.
UINT CHtmlDrawer::ParseImageStyle(const QString& value) const
{
    UINT style = 0;
    for (const QChar c : value) {
        if (c == QLatin1Char('g'))
            style |= IMAGE_GREY;
        else if (c == QLatin1Char('d'))
            style |= IMAGE_DARKER;
        else if (c == QLatin1Char('l'))
            style |= IMAGE_LIGHTER;
        else if (c == QLatin1Char('s') && (m_nShadowX != 0 || m_nShadowY != 0))
            style |= m_bImageShadow ? IMAGE_SOFT_SHADOW : IMAGE_HARD_SHADOW;
    }
    return style;
}

void CHtmlDrawer::ParseImageAttributes(const QString& parameters, HtmlImageAttributes& a) const
{
    ForEachParameter(parameters, [&](const QString& key, const QString& value) {
        if (key == QLatin1String("index")) {
            a.index = ParseSize(value, a.index);
        } else if (key == QLatin1String("idres")) {
            a.resourceId = ParseResourceId(value);
        } else if (key == QLatin1String("iddll")) {
            a.moduleResourceId = ParseResourceId(value);
        } else if (key == QLatin1String("handle")) {
            a.handle = ParseResourceId(value);
        } else if (key == QLatin1String("file")) {
            // An empty value does not erase a file name set before; the same goes for "srcdll"
            // below.
            if (!value.isEmpty())
                a.file = value;
        } else if (key == QLatin1String("srcdll")) {
            if (!value.isEmpty())
                a.sourceModule = value;
        } else if (key == QLatin1String("mask")) {
            a.maskColour = ParseColor(value, a.maskColour);
            a.useMask = 1;
        } else if (key == QLatin1String("style")) {
            // This sets the hot style as well, so that a picture looks the same under the mouse
            // unless told otherwise. A "hotstyle" takes effect when it is written after "style";
            // written before, it is overwritten here.
            a.style = a.hotStyle = ParseImageStyle(value);
        } else if (key == QLatin1String("hotstyle")) {
            a.hotStyle = ParseImageStyle(value);
        } else if (key == QLatin1String("cx")) {
            a.cellWidth = ParseSize(value, a.cellWidth);
        } else if (key == QLatin1String("cy")) {
            a.cellHeight = ParseSize(value, a.cellHeight);
        } else if (key == QLatin1String("width")) {
            // Whether the number is a percentage is taken from the raw text, and a value without
            // "%" clears the flag again.
            a.widthIsPercent = value.endsWith(QLatin1Char('%')) ? 1 : 0;
            a.width = ParseSize(value, a.width);
        } else if (key == QLatin1String("height")) {
            a.heightIsPercent = value.endsWith(QLatin1Char('%')) ? 1 : 0;
            a.height = ParseSize(value, a.height);
        } else if (key == QLatin1String("speed")) {
            a.speed = ParseSize(value, a.speed);
        }
    });
}

void CHtmlDrawer::DrawBackgroundImage(CDC& dc, const CRect& rect, const QString& specification)
{
    // The word "idres" alone has five characters, so anything shorter than six cannot name a
    // picture as well.
    if (specification.size() < 6)
        return;
    int pos = 0;
    QString kind;
    QString value;
    // Only the program's own pictures: a background never loads a file.
    if (!ReadProperty(specification, pos, kind, value) || kind != QLatin1String("idres"))
        return;
    const int id = ParseResourceId(value);
    // An id of 0 leaves the picture null, and nothing is drawn.
    const QImage picture = id ? IAppServices::Get().ResourceBitmap(id) : QImage();
    if (!picture.isNull())
        CDrawManager::TileBlt(dc, rect.left, rect.top, rect.Width(), rect.Height(), picture);
}

// Both passes go through here. The measure pass appends an entry to m_tables and returns the
// natural size; the draw pass reads that entry back and returns the size after stretching. The two
// are linked by the running number alone, so both must meet the same tables in the same order,
// with m_nTable at -1 before the first one.
void CHtmlDrawer::RenderTable(CSize& size, const QString& table, const CRect& rect)
{
    size = CSize(0, 0);
    // Tables nested deeper than any sensible markup are left out.
    if (m_nTableDepth >= kMaxTableDepth)
        return;
    // The depth check comes before the count, so a table left out uses no number in either pass
    // and the numbering stays in step.
    const int index = ++m_nTable;
    if (Measuring()) {
        int columns = 0;
        int rows = 0;
        GetTableSize(table, columns, rows);
        HtmlTableInfo info;
        info.cells.assign(std::size_t(rows), std::vector<HtmlCell>(std::size_t(columns)));
        info.columnWidths.assign(std::size_t(columns), 0);
        info.rowHeights.assign(std::size_t(rows), 0);
        info.fixedColumns.assign(std::size_t(columns), 0);
        m_tables.push_back(std::move(info));
    }
    if (index < 0 || std::size_t(index) >= m_tables.size())
        return;
    ++m_nTableDepth;
    // This has to be a copy: tables nested in the cells append to m_tables while the rows are
    // rendered, which may move its entries. Measuring stores the copy back at the end. Drawing
    // discards it, so the stretched widths do not leak into the measured ones.
    HtmlTableInfo info = m_tables[std::size_t(index)];

    m_style.name = QStringLiteral("table");
    // The early returns all lie above this push, so the pop and the depth count at the end are
    // reached whenever the push was made.
    PushPopStyle(false);
    ApplyNamedStyle(QStringLiteral("table"), m_style);
    ParseTableAttributes(TagParameters(table, 0), m_style, true);
    ApplyStyleToDC();
    // Rows and cells change m_style as they are rendered; the border and spacing needed after them
    // come from this copy.
    const HtmlStyle style = m_style;
    const int spacing = style.cellSpacing;

    CRect inner = rect;
    CRect tableRect;
    if (!Measuring()) {
        int width = TableExtent(info.columnWidths, spacing, style.borderStyle, style.borderWidth);
        const int height = TableExtent(info.rowHeights, spacing, style.borderStyle, style.borderWidth);
        // Columns without a width of their own share what the rectangle has to spare.
        if (width < rect.Width()) {
            int spare = rect.Width() - width;
            // When the columns all have a width of their own this is 0; the table then keeps its
            // width, and the alignment below places it.
            int free = int(std::count(info.fixedColumns.begin(), info.fixedColumns.end(), 0));
            for (std::size_t c = 0; c < info.columnWidths.size() && free > 0; ++c) {
                if (info.fixedColumns[c])
                    continue;
                // Dividing by the columns still waiting spends the rounding too: 10 spare pixels
                // over 3 columns go out as 3, 3 and 4.
                const int share = spare / free--;
                info.columnWidths[c] += share;
                spare -= share;
                width += share;
            }
        }
        int left = rect.left;
        if (width < rect.Width()) {
            if (style.horizontalAlign == 1)
                left += (rect.Width() - width) / 2;
            else if (style.horizontalAlign == 2)
                left = rect.right - width;
        }
        tableRect = CRect(left, rect.top, left + width, rect.top + height);
        // A fill effect takes precedence; the picture is used just when no effect is set.
        if (style.backgroundEffect < 0 && !style.backgroundImage.isEmpty())
            DrawBackgroundImage(*m_pDC, tableRect, style.backgroundImage);
        else if (style.backgroundEffect >= 0)
            m_drawManager.FillEffect(*m_pDC, style.backgroundEffect, tableRect, style.backgroundColour,
                                     style.backgroundMid, style.backgroundEnd, 5, 0);
        if (style.borderWidth > 0) {
            const COLORREF light = m_bEnabled ? style.borderLight : m_disabledColour;
            const COLORREF dark = m_bEnabled ? style.borderDark : m_disabledColour;
            CDrawManager::DrawRectangle(*m_pDC, tableRect, light, dark, style.borderStyle, style.borderWidth);
        }
        // The rows start inside the border, whose thickness per side is half of what TableExtent
        // adds for it.
        const int inset = style.borderStyle == 6 ? 3 * style.borderWidth : style.borderWidth;
        inner = tableRect;
        inner.DeflateRect(inset, inset);
    }

    int pos = PastTag(table, 0);
    // The row count was limited when measuring, so rows beyond kMaxTableRows are not rendered in
    // either pass.
    for (std::size_t r = 0; r < info.rowHeights.size(); ++r) {
        const int row = FindOutsideTables(table, pos, QStringLiteral("tr"));
        if (row < 0)
            break;
        const int end = RowEnd(table, row);
        RenderTableRow(table.mid(row, end - row), inner, info, int(r));
        pos = end;
    }

    if (Measuring()) {
        const std::size_t rows = info.rowHeights.size();
        const std::size_t columns = info.columnWidths.size();
        // Narrow spans go first, so that single cells settle the columns and a wide cell adds just
        // what is still missing. With columns of 30 and 50, a cell over both that needs 100 raises
        // them to 40 and 60. Covered places carry a span of -1 and match no round.
        for (std::size_t span = 1; span <= columns; ++span)
            for (std::size_t r = 0; r < rows; ++r)
                for (std::size_t c = 0; c + span <= columns; ++c) {
                    const HtmlCell& cell = info.cells[r][c];
                    if (cell.colSpan != int(span))
                        continue;
                    // A cell with a width of its own fixes each column it covers, which exempts
                    // them from stretching in the draw pass.
                    if (cell.fixed)
                        std::fill_n(info.fixedColumns.begin() + std::ptrdiff_t(c), span, 1);
                    ShareDeficit(info.columnWidths, c, span, cell.cellWidth, true);
                }
        // Heights follow the same scheme, with the remainder going to the first row of the span.
        for (std::size_t span = 1; span <= rows; ++span)
            for (std::size_t r = 0; r + span <= rows; ++r)
                for (std::size_t c = 0; c < columns; ++c)
                    if (info.cells[r][c].rowSpan == int(span))
                        ShareDeficit(info.rowHeights, r, span, info.cells[r][c].cellHeight, false);
        size = CSize(TableExtent(info.columnWidths, spacing, style.borderStyle, style.borderWidth),
                     TableExtent(info.rowHeights, spacing, style.borderStyle, style.borderWidth));
        m_tables[std::size_t(index)] = std::move(info);
    } else {
        size = tableRect.Size();
    }
    m_style.name = QStringLiteral("table");
    if (PushPopStyle(true))
        ApplyStyleToDC();
    --m_nTableDepth;
}

// Places the cells of one row on the table's grid. While measuring it records spans and sizes in
// table; while drawing it turns the recorded sizes into rectangles. c is the grid column, which
// runs ahead of the number of "td" tags when spans cover places.
void CHtmlDrawer::RenderTableRow(const QString& row, const CRect& inner, HtmlTableInfo& table, int r)
{
    m_style.name = QStringLiteral("tr");
    PushPopStyle(false);
    ApplyNamedStyle(QStringLiteral("tr"), m_style);
    ParseTableAttributes(TagParameters(row, 0), m_style, false);
    ApplyStyleToDC();
    const int spacing = m_style.cellSpacing;
    const int columns = int(table.columnWidths.size());
    const int rows = int(table.rowHeights.size());
    std::vector<HtmlCell>& cells = table.cells[std::size_t(r)];
    int c = 0;
    int pos = PastTag(row, 0);
    while ((pos = FindOutsideTables(row, pos, QStringLiteral("td"))) >= 0) {
        // A negative span marks a place covered by a cell above or to the left, so the next "td"
        // belongs further right. The marks are set while measuring and serve the draw pass as
        // well.
        while (c < columns && cells[std::size_t(c)].colSpan < 0)
            ++c;
        if (c >= columns)
            break;
        int end = pos;
        FindCellEnd(row, end);
        HtmlCell& record = cells[std::size_t(c)];
        CRect cellRect = inner;
        if (!Measuring()) {
            const int colSpan = std::clamp(record.colSpan, 1, columns - c);
            const int rowSpan = std::clamp(record.rowSpan, 1, rows - r);
            // With inner.left at 10, spacing 2 and a first column of 30, column 0 starts at 12 and
            // column 1 at 12 + 30 + 1 + 2 = 45.
            int left = inner.left + spacing;
            for (int k = 0; k < c; ++k)
                left += table.columnWidths[std::size_t(k)] + 1 + spacing;
            // A spanning cell also takes in the gaps it bridges: over columns of 30 and 50 with
            // spacing 2 it is 3 + 80 = 83 wide.
            int width = (spacing + 1) * (colSpan - 1);
            for (int k = c; k < c + colSpan; ++k)
                width += table.columnWidths[std::size_t(k)];
            int top = inner.top + spacing;
            for (int k = 0; k < r; ++k)
                top += table.rowHeights[std::size_t(k)] + 1 + spacing;
            int height = (spacing + 1) * (rowSpan - 1);
            for (int k = r; k < r + rowSpan; ++k)
                height += table.rowHeights[std::size_t(k)];
            cellRect = CRect(left, top, left + width, top + height);
        }
        RenderTableCell(row.mid(pos, end - pos), cellRect, record);
        if (Measuring()) {
            // A span reaches no further than the table, and covers its whole block.
            record.colSpan = std::clamp(record.colSpan, 1, columns - c);
            record.rowSpan = std::clamp(record.rowSpan, 1, rows - r);
            // RenderTableCell has just stored the spans as written. The marks must be set before
            // the next cell is placed, or that cell would land inside this block.
            for (int rr = r; rr < r + record.rowSpan; ++rr)
                for (int cc = c; cc < c + record.colSpan; ++cc)
                    if (rr != r || cc != c)
                        table.cells[std::size_t(rr)][std::size_t(cc)].colSpan =
                            table.cells[std::size_t(rr)][std::size_t(cc)].rowSpan = -1;
        }
        c += std::max(record.colSpan, 1);
        pos = std::max(end, pos + 1);
    }
    m_style.name = QStringLiteral("tr");
    if (PushPopStyle(true))
        ApplyStyleToDC();
}

// Measuring fills record with the cell's spans, content size and outer size. Drawing paints the
// background and border into rect and uses the recorded content height to align the content.
void CHtmlDrawer::RenderTableCell(const QString& cell, const CRect& rect, HtmlCell& record)
{
    if (Measuring())
        record.contentWidth = record.contentHeight = 0;
    m_style.name = QStringLiteral("td");
    PushPopStyle(false);
    ApplyNamedStyle(QStringLiteral("td"), m_style);
    // A width or height taken over from the table, the row or a named style would apply to each
    // cell, so just the cell's own attributes may set them.
    m_style.width = 0;
    m_style.height = 0;
    const HtmlSpan span = ParseTableAttributes(TagParameters(cell, 0), m_style, false);
    ApplyStyleToDC();
    const HtmlStyle style = m_style;
    const int inset = style.borderWidth + style.cellPadding;
    // While measuring there is no place yet: the content gets the requested width, or 0, and no
    // height.
    CRect content(rect.left, rect.top, rect.left + style.width, rect.top);
    if (Measuring()) {
        record.colSpan = span.colSpan;
        record.rowSpan = span.rowSpan;
        record.contentWidth = style.width;
        record.fixed = style.width > 0 ? 1 : 0;
    } else {
        if (style.backgroundEffect >= 0)
            m_drawManager.FillEffect(*m_pDC, style.backgroundEffect, rect, style.backgroundColour, style.backgroundMid,
                                     style.backgroundEnd, 5, 0);
        // The light and dark colours are swapped against the table's border, so cells get the
        // opposite relief.
        if (style.borderStyle != 0)
            CDrawManager::DrawRectangle(*m_pDC, rect, style.borderDark, style.borderLight, style.borderStyle, 1);
        content = rect;
        content.DeflateRect(inset, inset);
        // With content from 10 to 50 and a measured height of 20, the middle position moves the
        // top by 10 to 20, and the bottom position moves it to 30.
        if (style.verticalAlign == 1)
            content.top += (content.bottom - record.contentHeight - content.top) / 2;
        else if (style.verticalAlign == 2)
            content.top = content.bottom - record.contentHeight;
    }
    CSize blocks;
    RenderBlocks(blocks, cell.mid(PastTag(cell, 0)), content);
    if (Measuring()) {
        record.contentWidth = std::max(record.contentWidth, blocks.cx);
        record.contentHeight = blocks.cy;
        // The requested width is a minimum that wider content overrides. A width of 40 with
        // content of 55, border 1 and padding 3 gives 55 + 2 * 4 = 63.
        record.cellWidth = std::max(style.width, record.contentWidth) + 2 * inset;
        record.cellHeight = std::max(style.height, record.contentHeight) + 2 * inset;
    }
    m_style.name = QStringLiteral("td");
    if (PushPopStyle(true))
        ApplyStyleToDC();
}
