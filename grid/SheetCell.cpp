/*
 * Paints, prints and measures grid cells, and opens the editor for their text. The base class does
 * the drawing through getters; CSheetCell stores the values and, where one is unset, asks the
 * default cell that the grid gives for its kind of row and column. CSheetDefaultCell therefore
 * carries real values for format, font and margin. Rectangles come in with right and bottom inside
 * the cell, and the drawing code adds one wherever a helper expects them just outside.
 */
#include "grid/SheetCell.h"

#include "grid/CellEdit.h"
#include "grid/SheetCtrl.h"
#include "grid/SheetText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

IMPLEMENT_DYNAMIC(CSheetCellBase, CObject)
IMPLEMENT_SERIAL(CSheetCell, CSheetCellBase, 1)
IMPLEMENT_SERIAL(CSheetDefaultCell, CSheetCell, 1)

// Fills a rectangle whose right and bottom lie just outside it.
static void FillRect(QPainter& dc, const CRect& rect, COLORREF colour)
{
    if (!rect.IsRectEmpty())
        dc.fillRect(rect.ToQRect(), ToQColor(colour));
}

// A one-pixel frame just inside the rectangle.
static void FrameRect(QPainter& dc, const CRect& rect, COLORREF colour)
{
    if (rect.IsRectEmpty())
        return;
    const QColor c = ToQColor(colour);
    dc.fillRect(QRect(rect.left, rect.top, rect.Width(), 1), c);
    dc.fillRect(QRect(rect.left, rect.bottom - 1, rect.Width(), 1), c);
    dc.fillRect(QRect(rect.left, rect.top, 1, rect.Height()), c);
    dc.fillRect(QRect(rect.right - 1, rect.top, 1, rect.Height()), c);
}

// A horizontal or vertical line that leaves out its last point.
static void Line(QPainter& dc, int x0, int y0, int x1, int y1, COLORREF colour)
{
    // From 4 to 10 this fills pixels 4 to 9; from 10 to 4 it fills 5 to 10, so the end point is
    // left out in either direction. A slanted or zero-length line draws nothing.
    const QColor c = ToQColor(colour);
    if (y0 == y1 && x0 != x1)
        dc.fillRect(QRect(std::min(x0, x1 + 1), y0, std::abs(x1 - x0), 1), c);
    else if (x0 == x1 && y0 != y1)
        dc.fillRect(QRect(x0, std::min(y0, y1 + 1), 1, std::abs(y1 - y0)), c);
}

// Null when the cell has no grid, so callers test the result before they fall back on it.
CSheetDefaultCell* CSheetCellBase::GetDefaultCell() const
{
    CSheetCtrl* grid = GetGrid();
    if (!grid)
        return nullptr;
    return grid->GetDefaultCell(IsFixedRow(), IsFixedCol());
}

// Copies through the setters, so a derived cell can react to each value. The margin has to follow
// the font, because SetFont of a default cell works out a margin of its own and would overwrite
// the copied one.
void CSheetCellBase::Assign(const CSheetCellBase& src)
{
    if (&src == this)
        return;
    SetGrid(src.GetGrid());
    SetText(src.GetText());
    SetImage(src.GetImage());
    SetData(src.GetData());
    SetState(src.GetState());
    SetFormat(src.GetFormat());
    SetTextClr(src.GetTextClr());
    SetBackClr(src.GetBackClr());
    // Null keeps the copy on the default font instead of freezing the present one as its own.
    SetFont(src.IsDefaultFont() ? nullptr : src.GetFont());
    SetMargin(src.GetMargin());
}

// Returns -1 when there is no grid, no image list or no valid index. A result of 0 or more
// therefore also tells callers that they may index the image list with GetImage.
int CSheetCellBase::ImageWidth() const
{
    CSheetCtrl* grid = GetGrid();
    const QList<QPixmap>* images = grid ? grid->GetImageList() : nullptr;
    const int image = GetImage();
    if (!images || image < 0 || image >= images->size())
        return -1;
    return (*images)[image].width();
}

// Expects a grid, which Draw has checked. A header in the row or column of the focus cell looks
// sunken, the others raised. The caller's rectangle shrinks by one on each side, so that image and
// text stay clear of the edge.
void CSheetCellBase::DrawFixedEdge(QPainter& dc, CRect& rect, int row, int col)
{
    CSheetCtrl* grid = GetGrid();
    const CCellID focus = grid->GetFocusCell();
    // The focus cell may lie outside the grid, for instance with a negative row, and then must not
    // mark a header.
    const bool focusValid =
        focus.row >= 0 && focus.row < grid->GetRowCount() && focus.col >= 0 && focus.col < grid->GetColumnCount();
    if (grid->GetTrackFocusCell() && focusValid && (focus.row == row || focus.col == col)) {
        // Sunken inner edge over the whole cell.
        const CRect edge(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
        const COLORREF dark = SheetSysColor(SysColor::DarkShadow3D);
        const COLORREF light = SheetSysColor(SysColor::Highlight3D);
        Line(dc, edge.left, edge.top, edge.right, edge.top, dark);
        Line(dc, edge.left, edge.top, edge.left, edge.bottom, dark);
        Line(dc, edge.left, edge.bottom - 1, edge.right, edge.bottom - 1, light);
        Line(dc, edge.right - 1, edge.top, edge.right - 1, edge.bottom, light);
    } else {
        const COLORREF light = SheetSysColor(SysColor::Highlight3D);
        const COLORREF dark = SheetSysColor(SysColor::DarkShadow3D);
        Line(dc, rect.right, rect.top, rect.left, rect.top, light);
        Line(dc, rect.left, rect.top, rect.left, rect.bottom, light);
        Line(dc, rect.right, rect.top, rect.right, rect.bottom, dark);
        Line(dc, rect.right, rect.bottom, rect.left, rect.bottom, dark);
    }
    rect.DeflateRect(1, 1);
}

// Sizes the arrow from the height of an M in the font already set on dc, so the font must be
// chosen first. An M 14 high gives 10; in a rectangle 9 high that is cut to 5. Nothing is drawn
// when the arrow would fill the width or no size is left.
void CSheetCellBase::DrawSortArrow(QPainter& dc, CRect& rect, bool upright)
{
    CSheetCtrl* grid = GetGrid();
    int size = QFontMetrics(dc.font(), dc.device()).boundingRect(QStringLiteral("M")).height() - 4;
    if (size >= rect.Height())
        size = rect.Height() - 4;
    if (rect.left + size >= rect.right || size <= 0)
        return;
    const int top = rect.bottom - size - 2;
    const int left = upright ? (rect.left + rect.right - size) / 2 : rect.right - size;
    const bool ascending = grid->GetSortAscending();
    auto triangle = [&](int dx, int dy, COLORREF colour) {
        QPolygon shape;
        if (ascending)
            shape << QPoint(left + size / 2 + dx, top + dy) << QPoint(left + size + dx, top + size + dy)
                  << QPoint(left + dx, top + size + dy);
        else
            shape << QPoint(left + dx, top + dy) << QPoint(left + size + dx, top + dy)
                  << QPoint(left + size / 2 + dx, top + size + dy);
        dc.setPen(QPen(ToQColor(colour), 0));
        dc.setBrush(Qt::NoBrush);
        dc.drawPolygon(shape);
    };
    // The light copy, one pixel down and right, goes first so that the dark outline lies over it
    // and looks engraved.
    triangle(1, 1, SheetSysColor(SysColor::Highlight3D));
    triangle(0, 0, SheetSysColor(SysColor::Shadow3D));
    // Takes the arrow's width away from the text that follows. With upright text the arrow sits
    // centred at the bottom and the rectangle stays as it was.
    if (!upright)
        rect.right -= size;
}

// Paints in layers: background, focus frame, fixed edge, image, sort arrow, then text. The later
// steps use what the earlier ones leave of rect, so their order matters. All the checks that
// return FALSE come before save, which keeps save and restore paired.
BOOL CSheetCellBase::Draw(QPainter* dc, int row, int col, CRect rect, BOOL eraseBkgnd)
{
    CSheetCtrl* grid = GetGrid();
    CSheetDefaultCell* def = GetDefaultCell();
    if (!grid || !dc || rect.Width() <= 0 || rect.Height() <= 0 || !def)
        return FALSE;
    dc->save();

    COLORREF textClr = GetTextClr() == CLR_DEFAULT ? def->GetTextClr() : GetTextClr();
    COLORREF backClr = def->GetBackClr();
    if (GetBackClr() != CLR_DEFAULT) {
        backClr = GetBackClr();
        // A cell with its own background is filled even if the caller asked for no erasing.
        eraseBkgnd = TRUE;
    }
    const bool gridLines = grid->GetGridLines() != CSheetCtrl::GVL_NONE;

    if (!IsFocused() && !IsDropHighlighted()) {
        const CRect fill(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
        if (IsSelected()) {
            FillRect(*dc, fill, SheetSysColor(SysColor::Highlight));
            textClr = SheetSysColor(SysColor::HighlightText);
        } else if (eraseBkgnd) {
            FillRect(*dc, fill, backClr);
        }
    } else {
        // Right and bottom move outside for the fill and are back inside when this branch ends.
        // For a cell from 10 to 20 the fill reaches pixel 20; with grid lines the frame's right
        // side is at 19, which leaves the line at 20 free, and without them it is at 20.
        rect.right++;
        rect.bottom++;
        if (IsSelected()) {
            backClr = SheetSysColor(SysColor::Highlight);
            textClr = SheetSysColor(SysColor::HighlightText);
            FillRect(*dc, rect, backClr);
        } else if (eraseBkgnd) {
            FillRect(*dc, rect, backClr);
        }
        if (gridLines) {
            rect.right--;
            rect.bottom--;
        }
        // A focused cell is framed, not filled, so that its own look stays.
        if (grid->GetFrameFocusCell())
            FrameRect(*dc, rect, textClr);
        if (!gridLines) {
            rect.right--;
            rect.bottom--;
        }
    }
    dc->setPen(ToQColor(textClr));

    if (IsFixed() && gridLines)
        DrawFixedEdge(*dc, rect, row, col);

    const QFont font = GetFontObject();
    dc->setFont(font);

    const int margin = int(GetMargin());
    rect.DeflateRect(margin, margin);
    rect.right++;
    rect.bottom++;

    const int imageWidth = ImageWidth();
    if (imageWidth >= 0) {
        const QPixmap& image = (*grid->GetImageList())[GetImage()];
        // An image that does not fit whole is left out, yet GetTextRect still shifts the text by
        // its width.
        if (rect.left + image.width() <= rect.right && rect.top + image.height() <= rect.bottom)
            dc->drawPixmap(rect.left, rect.top, image);
    }

    const LOGFONT* lf = GetFont();
    // Escapement counts tenths of a degree, so 900 means text turned by 90 degrees, which needs
    // the upright arrow.
    const int escapement = lf ? lf->escapement : 0;
    if (row == 0 && col == grid->GetSortColumn())
        DrawSortArrow(*dc, rect, escapement == 900);

    GetTextRect(&rect);
    rect.right++;
    rect.bottom++;
    // Set again because DrawSortArrow changes the pen.
    dc->setPen(ToQColor(textClr));
    // DT_NOPREFIX keeps an ampersand in the text as a plain character instead of an underline
    // mark.
    DrawCellText(*dc, GetText(), rect, GetFormat() | DT_NOPREFIX, escapement);

    dc->restore();
    return TRUE;
}

// Moves the left side past the image: with left 10, an image 16 wide and a margin of 4, the text
// starts at 31. Without an image the rectangle is unchanged.
BOOL CSheetCellBase::GetTextRect(CRect* rect)
{
    const int imageWidth = ImageWidth();
    if (imageWidth >= 0)
        rect->left += imageWidth + 1 + int(GetMargin());
    return TRUE;
}

// Measures with the metrics of the painter's device, so a printer gives sizes in its own
// resolution; without a painter the default metrics serve. Empty text takes the default cell's
// size, or zero if there is no default cell.
CSize CSheetCellBase::GetTextExtent(const QString& text, QPainter* dc)
{
    CSheetDefaultCell* def = GetDefaultCell();
    if (text.isEmpty()) {
        if (!def)
            return CSize();
        return CSize(def->GetWidth(), def->GetHeight());
    }
    const QFont font = GetFontObject();
    const QPaintDevice* device = dc ? dc->device() : nullptr;
    const QFontMetrics metrics = device ? QFontMetrics(font, device) : QFontMetrics(font);
    const DWORD format = GetFormat();
    CSize size;
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
        // The widest line between explicit breaks sets the wrapping width, and the height of 1 <<
        // 20 is in effect unlimited, so the result holds the full text.
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        const QRect needed = metrics.boundingRect(QRect(0, 0, widest + 1, 1 << 20),
                                                  Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        size = CSize(needed.width(), needed.height());
    } else {
        size = CSize(metrics.horizontalAdvance(text), metrics.height());
    }
    const int margin = int(GetMargin());
    size.cx += 2 * margin;
    size.cy += 2 * margin;
    const LOGFONT* lf = GetFont();
    // Turned text swaps its sides. Text of 40 by 12 with margin 3 measures 46 by 18 upright and
    // becomes 18 by 58, the 46 gaining four more margins.
    if (lf && IsRotated(*lf))
        size = CSize(size.cy, size.cx + 4 * margin);
    return size;
}

// Puts the image beside the text: widths add up, while the taller one sets the height. A text
// extent of 46 by 18 with margin 3 and an image of 16 by 16 gives 66 by 23, and one more each way
// in a fixed cell.
CSize CSheetCellBase::GetCellExtent(QPainter* dc)
{
    const CSize size = GetTextExtent(GetText(), dc);
    CSize image;
    if (ImageWidth() >= 0) {
        const QPixmap& pixmap = (*GetGrid()->GetImageList())[GetImage()];
        const int margin = int(GetMargin());
        // The gap between image and text is added only if the text takes more than its two
        // margins.
        image.cx = pixmap.width() + (size.cx > 2 * margin ? margin : 0);
        image.cy = pixmap.height() + 2 * margin;
    }
    CSize result(size.cx + image.cx + 1, std::max(size.cy, image.cy) + 1);
    if (IsFixed()) {
        result.cx++;
        result.cy++;
    }
    return result;
}

// The base cell cannot be edited and says so with FALSE; CSheetCell supplies the real editor.
BOOL CSheetCellBase::Edit(int, int, CRect, CPoint, UINT, UINT)
{
    return FALSE;
}

BOOL CSheetCellBase::ValidateEdit(const QString&)
{
    return TRUE;
}

// Returns whether the background is to be filled; back is written only then, so it must not be
// used after false. Needs a grid and a default cell, which PrintCell has checked. Without shading
// the text is black and nothing is filled.
bool CSheetCellBase::PrintColours(COLORREF& text, COLORREF& back)
{
    CSheetCtrl* grid = GetGrid();
    CSheetDefaultCell* def = GetDefaultCell();
    text = RGB(0, 0, 0);
    if (!grid->GetShadedPrintOut())
        return false;
    const bool ownBack = GetBackClr() != CLR_DEFAULT;
    bool filled = false;
    if (IsFixed()) {
        back = ownBack ? GetBackClr() : def->GetBackClr();
        filled = true;
    } else if (ownBack && GetBackClr() != def->GetBackClr()) {
        // A background equal to the default one counts as none, so ordinary cells leave the paper
        // bare.
        back = GetBackClr();
        filled = true;
    }
    // The cell's own text colour counts only together with its own background; otherwise the
    // default colour is printed.
    text = ownBack && GetTextClr() != CLR_DEFAULT ? GetTextClr() : def->GetTextClr();
    return filled;
}

// Prints without the selection, focus frame and sort arrow that Draw shows on screen. Colours come
// from PrintColours, and the image is placed without a test of whether it fits.
BOOL CSheetCellBase::PrintCell(QPainter* dc, int, int, CRect rect)
{
    CSheetCtrl* grid = GetGrid();
    CSheetDefaultCell* def = GetDefaultCell();
    if (!grid || !dc || rect.Width() <= 0 || rect.Height() <= 0 || !def)
        return FALSE;
    dc->save();
    COLORREF textClr = 0;
    COLORREF backClr = 0;
    if (PrintColours(textClr, backClr))
        FillRect(*dc, CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1), backClr);

    // The raised edge is printed only with grid lines on, and the contents then move in by one.
    if (IsFixed() && grid->GetGridLines() != CSheetCtrl::GVL_NONE) {
        Line(*dc, rect.right, rect.top, rect.left, rect.top, SheetSysColor(SysColor::Highlight3D));
        Line(*dc, rect.left, rect.top, rect.left, rect.bottom, SheetSysColor(SysColor::Highlight3D));
        Line(*dc, rect.right, rect.top, rect.right, rect.bottom, SheetSysColor(SysColor::DarkShadow3D));
        Line(*dc, rect.right, rect.bottom, rect.left, rect.bottom, SheetSysColor(SysColor::DarkShadow3D));
        rect.DeflateRect(1, 1);
    }
    dc->setFont(GetFontObject());
    rect.DeflateRect(int(GetMargin()), 0);

    if (ImageWidth() >= 0) {
        const QPixmap& image = (*grid->GetImageList())[GetImage()];
        dc->drawPixmap(rect.left, rect.top, image);
        rect.left += image.width() + int(GetMargin());
    }
    dc->setPen(ToQColor(textClr));
    const LOGFONT* lf = GetFont();
    DrawCellText(*dc, GetText(), rect, GetFormat() | DT_NOPREFIX, lf ? lf->escapement : 0);
    dc->restore();
    return TRUE;
}

BOOL CSheetCellBase::OnSetCursor()
{
    if (CSheetCtrl* grid = GetGrid())
        grid->viewport()->setCursor(Qt::ArrowCursor);
    return TRUE;
}

// ---------------------------------------------------------------- CSheetCell

void CSheetCell::SetFont(const LOGFONT* font)
{
    // The font is copied, so the caller keeps its own record. Null drops the copy, and GetFont
    // then answers with the default cell's font.
    if (font) {
        if (!m_plfFont)
            m_plfFont = std::make_unique<LOGFONT>();
        *m_plfFont = *font;
    } else {
        m_plfFont.reset();
    }
}

// 0xFFFFFFFF marks a format that was not set. Zero is a valid format and is returned as it stands.
DWORD CSheetCell::GetFormat() const
{
    if (m_nFormat != 0xFFFFFFFF)
        return m_nFormat;
    const CSheetDefaultCell* def = GetDefaultCell();
    return def ? def->GetFormat() : 0;
}

const LOGFONT* CSheetCell::GetFont() const
{
    if (m_plfFont)
        return m_plfFont.get();
    const CSheetDefaultCell* def = GetDefaultCell();
    return def ? def->GetFont() : nullptr;
}

// Looks for the cell's own font, then the default cell's, and ends with the application font, so
// there is a usable font even without a grid.
QFont CSheetCell::GetFontObject() const
{
    if (m_plfFont)
        return FontFromLogFont(*m_plfFont);
    const CSheetDefaultCell* def = GetDefaultCell();
    return def ? def->GetFontObject() : QApplication::font();
}

QWidget* CSheetCell::GetEditWnd() const
{
    return m_pEditWnd.data();
}

// Follows the same rule as GetFormat: 0xFFFFFFFF means unset, while a margin of 0 is kept.
UINT CSheetCell::GetMargin() const
{
    if (m_nMargin != 0xFFFFFFFF)
        return m_nMargin;
    const CSheetDefaultCell* def = GetDefaultCell();
    return def ? def->GetMargin() : 0;
}

void CSheetCell::Reset()
{
    CSheetCellBase::Reset();
    m_strText.clear();
    m_lParam = 0;
    m_nImage = -1;
    // These markers, and CLR_DEFAULT for the colours, make the cell follow the default cell again.
    m_nFormat = 0xFFFFFFFF;
    m_crFgClr = CLR_DEFAULT;
    m_crBkClr = CLR_DEFAULT;
    m_plfFont.reset();
    m_nMargin = 0xFFFFFFFF;
    m_bEditing = FALSE;
    m_pGrid = nullptr;
    m_pEditWnd = nullptr;
}

BOOL CSheetCell::Edit(int row, int col, CRect rect, CPoint, UINT id, UINT ch)
{
    // While an editor is open, a further character goes into it instead of opening a second one.
    if (m_bEditing) {
        if (auto* edit = qobject_cast<CCellEdit*>(m_pEditWnd.data()))
            edit->TypeChar(ch);
        return TRUE;
    }
    const DWORD format = GetFormat();
    Qt::Alignment alignment = Qt::AlignLeft;
    if (format & DT_RIGHT)
        alignment = Qt::AlignRight;
    else if (format & DT_CENTER)
        alignment = Qt::AlignHCenter;
    // Set before the editor exists, because its constructor takes the focus and a call to Edit
    // arriving meanwhile must take the branch above.
    m_bEditing = TRUE;
    m_pEditWnd = new CCellEdit(GetGrid(), rect, alignment, id, row, col, GetText(), ch);
    return TRUE;
}

// Does nothing if the editor is gone, since the guarded pointer is then null. m_bEditing stays set
// here; OnEndEdit clears it.
void CSheetCell::EndEdit()
{
    if (auto* edit = qobject_cast<CCellEdit*>(m_pEditWnd.data()))
        edit->EndEdit();
}

// Lets the next Edit open a new editor. The old one is only forgotten, not deleted, as it deletes
// itself.
void CSheetCell::OnEndEdit()
{
    m_bEditing = FALSE;
    m_pEditWnd = nullptr;
}

// ---------------------------------------------------------------- CSheetDefaultCell

CSheetDefaultCell::CSheetDefaultCell()
{
    CSheetCell::SetFormat(DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    const LOGFONT message = MessageLogFont();
    SetFont(&message);
}

void CSheetDefaultCell::SetFont(const LOGFONT* font)
{
    // Null is ignored, so the font set by the constructor cannot be lost.
    if (!font)
        return;
    m_font = FontFromLogFont(*font);
    CSheetCell::SetFont(font);
    const QFontMetrics metrics(m_font);
    // Margin and default size follow the font, so a margin set earlier is replaced. The margin is
    // one space wide, and a line height of 16 gives a cell height of 24.
    SetMargin(UINT(metrics.horizontalAdvance(QLatin1Char(' '))));
    m_nWidth = metrics.horizontalAdvance(QStringLiteral(" XXXXXXXXXXXX "));
    m_nHeight = metrics.height() * 3 / 2;
}
