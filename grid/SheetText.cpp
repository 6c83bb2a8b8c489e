/*
 * Translates between the grid's LOGFONT records, DT_ flags and system colour roles and their Qt
 * counterparts, and draws and measures cell text with them. DrawCellText either measures into the
 * caller's rectangle or draws, turning the painter first for vertical text; both routes take their
 * alignment from QtFlags. The painter must already carry the font, since the turning angle is
 * passed separately and is not part of the QFont. The last converted font is held in static
 * variables without a lock, so the conversion belongs on one thread.
 */
#include "grid/SheetText.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

COLORREF SheetSysColor(SysColor role)
{
    const QPalette palette = QApplication::palette();
    switch (role) {
    // Text and Base are the palette's pair for entry fields and item views, which suits cells
    // better than the colours of a plain window.
    case SysColor::WindowText:
        return FromQColor(palette.color(QPalette::Text));
    case SysColor::Window:
        return FromQColor(palette.color(QPalette::Base));
    case SysColor::Face3D:
        return FromQColor(palette.color(QPalette::Button));
    case SysColor::Shadow3D:
        return FromQColor(palette.color(QPalette::Dark));
    case SysColor::Highlight3D:
        return FromQColor(palette.color(QPalette::Light));
    case SysColor::DarkShadow3D:
        return FromQColor(palette.color(QPalette::Shadow));
    case SysColor::Highlight:
        return FromQColor(palette.color(QPalette::Highlight));
    case SysColor::HighlightText:
        return FromQColor(palette.color(QPalette::HighlightedText));
    case SysColor::InfoBk:
        return FromQColor(palette.color(QPalette::ToolTipBase));
    case SysColor::InfoText:
        return FromQColor(palette.color(QPalette::ToolTipText));
    }
    return 0;
}

static QFont MakeFont(const LOGFONT& lf)
{
    // Starting from the application's font means that an empty face name keeps its family and a
    // height of 0 its size.
    QFont font = QApplication::font();
    if (!lf.faceName.isEmpty())
        font.setFamily(lf.faceName);
    // A weight of 0 or less means unspecified and becomes 400, the normal weight; the clamp keeps
    // the rest within the range Qt accepts.
    font.setWeight(QFont::Weight(std::clamp(lf.weight > 0 ? lf.weight : 400, 1, 1000)));
    font.setItalic(lf.italic);
    font.setUnderline(lf.underline);
    font.setStrikeOut(lf.strikeOut);
    if (lf.height < 0) {
        font.setPixelSize(-lf.height);
    } else if (lf.height > 0) {
        // A positive height is the whole character cell: shrink the em so that ascent
        // and descent together come to it.
        font.setPixelSize(lf.height);
        const int cell = QFontMetrics(font).height();
        // With a height of 20 and a measured cell of 24, the em becomes 400 / 24 = 16 pixels.
        if (cell > lf.height)
            font.setPixelSize(std::max(1, lf.height * lf.height / cell));
    }
    return font;
}

QFont FontFromLogFont(const LOGFONT& lf)
{
    static LOGFONT lastRecord;
    static QFont lastFont;
    static bool made = false;
    // The flag is needed for the first call: a default record would equal the initial lastRecord
    // and return a font that MakeFont never built.
    if (!made || !(lastRecord == lf)) {
        lastFont = MakeFont(lf);
        lastRecord = lf;
        made = true;
    }
    return lastFont;
}

LOGFONT LogFontFromFont(const QFont& font)
{
    LOGFONT lf;
    lf.faceName = font.family();
    // Qt reports a pixel size of -1 for a font set in points. Points are then converted at 96 per
    // inch, so 9 points give -12; the minimum of 1 keeps the height from becoming 0, which would
    // mean unspecified.
    if (font.pixelSize() > 0)
        lf.height = -font.pixelSize();
    else
        lf.height = -std::max(1, int(font.pointSizeF() * 96.0 / 72.0 + 0.5));
    lf.weight = font.weight();
    lf.italic = font.italic();
    lf.underline = font.underline();
    lf.strikeOut = font.strikeOut();
    return lf;
}

LOGFONT MessageLogFont()
{
    return LogFontFromFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

static int QtFlags(UINT format)
{
    int flags = 0;
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    // Vertical alignment counts only for single-line text; other text starts at the top, and only
    // there can it wrap.
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        if (format & DT_VCENTER)
            flags |= Qt::AlignVCenter;
        else if (format & DT_BOTTOM)
            flags |= Qt::AlignBottom;
        else
            flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
        if (format & DT_WORDBREAK)
            flags |= Qt::TextWordWrap;
    }
    return flags;
}

// Draws in a rectangle given in the painter's current (possibly turned) coordinates.
static void DrawUnrotated(QPainter& painter, const QString& text, const QRect& rect, UINT format)
{
    // Measured for the painter's own device, so that the ellipsis falls where the text really ends
    // on a screen or a printer.
    const QFontMetrics metrics(painter.font(), painter.device());
    QString shown = text;
    if ((format & DT_END_ELLIPSIS) && (format & DT_SINGLELINE))
        shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, QtFlags(format), shown);
}

void DrawCellText(QPainter& painter, const QString& text, CRect& rect, UINT format, int escapement)
{
    // Only quarter turns are supported; any other angle is drawn level.
    const bool turned = escapement == 900 || escapement == -900;
    if (format & DT_CALCRECT) {
        const QFontMetrics metrics(painter.font(), painter.device());
        // Turned text runs along the height of the rectangle, so it wraps there, and the measured
        // sides are swapped below: a text 80 long and 15 high needs a rectangle 15 wide and 80
        // high.
        const int wrapWidth = turned ? rect.Height() : rect.Width();
        const QRect needed =
            (format & DT_WORDBREAK) && !(format & DT_SINGLELINE)
                ? metrics.boundingRect(QRect(0, 0, std::max(1, wrapWidth), 1 << 20), QtFlags(format), text)
                : metrics.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), QtFlags(format), text);
        rect.right = rect.left + (turned ? needed.height() : needed.width());
        rect.bottom = rect.top + (turned ? needed.width() : needed.height());
        return;
    }
    // Comes after the measuring branch, because an empty rectangle is a valid starting point for
    // measuring.
    if (rect.IsRectEmpty() || text.isEmpty())
        return;
    if (!turned) {
        DrawUnrotated(painter, text, rect.ToQRect(), format);
        return;
    }
    // Turned text: lay it out in a rectangle with width and height swapped.
    painter.save();
    // For 900 the origin moves to the bottom-left corner, so that x runs up and y to the right;
    // for -900 it is the top-right corner, with x running down and y to the left.
    if (escapement == 900) {
        painter.translate(rect.left, rect.bottom);
        painter.rotate(-90);
    } else {
        painter.translate(rect.right, rect.top);
        painter.rotate(90);
    }
    DrawUnrotated(painter, text, QRect(0, 0, rect.Height(), rect.Width()), format);
    painter.restore();
}

// The height is that of a line in the font whatever the text, so an empty text still gives a full
// line height with a width of 0.
CSize TextExtent(const QFont& font, const QString& text, const QPaintDevice* device)
{
    const QFontMetrics metrics = device ? QFontMetrics(font, device) : QFontMetrics(font);
    return CSize(metrics.horizontalAdvance(text), metrics.height());
}
