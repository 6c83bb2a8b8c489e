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

LOGFONT MessageLogFont()
{
    return LogFontFromFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

// Cells never show the & prefix.
static int QtFlags(UINT format)
{
    return QtTextFlags(format | DT_NOPREFIX);
}

// Draws in a rectangle given in the painter's current (possibly turned) coordinates.
static void DrawUnrotated(QPainter& painter, const QString& text, const QRect& rect, UINT format)
{
    const QFontMetrics metrics(painter.font(), painter.device());
    QString shown = text;
    if ((format & DT_END_ELLIPSIS) && (format & DT_SINGLELINE))
        shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, QtFlags(format), shown);
}

void DrawCellText(QPainter& painter, const QString& text, CRect& rect, UINT format, int escapement)
{
    const bool turned = escapement == 900 || escapement == -900;
    if (format & DT_CALCRECT) {
        const QFontMetrics metrics(painter.font(), painter.device());
        const int wrapWidth = turned ? rect.Height() : rect.Width();
        const QRect needed =
            (format & DT_WORDBREAK) && !(format & DT_SINGLELINE)
                ? metrics.boundingRect(QRect(0, 0, std::max(1, wrapWidth), 1 << 20), QtFlags(format), text)
                : metrics.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), QtFlags(format), text);
        rect.right = rect.left + (turned ? needed.height() : needed.width());
        rect.bottom = rect.top + (turned ? needed.width() : needed.height());
        return;
    }
    if (rect.IsRectEmpty() || text.isEmpty())
        return;
    if (!turned) {
        DrawUnrotated(painter, text, rect.ToQRect(), format);
        return;
    }
    // Turned text: lay it out in a rectangle with width and height swapped.
    painter.save();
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

CSize TextExtent(const QFont& font, const QString& text, const QPaintDevice* device)
{
    const QFontMetrics metrics = device ? QFontMetrics(font, device) : QFontMetrics(font);
    return CSize(metrics.horizontalAdvance(text), metrics.height());
}
