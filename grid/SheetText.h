// Text and colour helpers of the grid: fonts from LOGFONT records, the desktop's
// colours, and text drawn and measured with the cells' format flags.
#pragma once

#include "grid/SheetTypes.h"

#include <QFont>

class QPainter;
class QPaintDevice;

enum class SysColor {
    WindowText,
    Window,
    Face3D,
    Shadow3D,
    Highlight3D,
    DarkShadow3D,
    Highlight,
    HighlightText,
    InfoBk,
    InfoText,
};

// The colour the desktop's palette gives the role.
COLORREF SheetSysColor(SysColor role);

// A font made from the record; the last conversion is kept, as most cells share a font.
QFont FontFromLogFont(const LOGFONT& lf);
// The record of a font; the height becomes the em height in pixels (negative).
LOGFONT LogFontFromFont(const QFont& font);
// The font the desktop uses for messages, as the default cells start with.
LOGFONT MessageLogFont();
inline bool IsRotated(const LOGFONT& lf)
{
    return lf.escapement == 900 || lf.escapement == -900;
}

// Draws text into rect (right and bottom exclusive) as the format flags say, in the
// painter's font and pen. With DT_CALCRECT nothing is drawn: rect keeps its top-left
// corner and takes the size the text needs, wrapping at its width with DT_WORDBREAK.
// escapement 900 turns the text to read upward, -900 downward.
void DrawCellText(QPainter& painter, const QString& text, CRect& rect, UINT format, int escapement = 0);

// The width and height of a single run of text in the font, on the device (the screen when null).
CSize TextExtent(const QFont& font, const QString& text, const QPaintDevice* device = nullptr);
