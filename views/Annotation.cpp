/*
 * Keeps a piece of text with its font, colour and alignment, measures it, draws it and stores it
 * in an archive. The measured width and height drive the rectangle, the size and the margins, so
 * whatever changes the text, font or format has to be followed by Measure, as SetFont and both
 * loading paths do. Loading accepts two record layouts, and the extent is computed again rather
 * than stored.
 */
#include "views/Annotation.h"

#include "modelbase/ArchiveState.h"
#include "platform/Archive.h"

#include <QImage>

IMPLEMENT_SERIAL(CAnnotation, CViewItem, 1)

namespace {

// The LOGFONT's five int32 and eight bytes; the face name follows in one of two forms.
void WriteFontHead(CArchive& ar, const LOGFONT& lf)
{
    // The order and width of these fields are the file format; ReadFontHead must take them back in
    // the same sequence.
    ar << lf.lfHeight << lf.lfWidth << lf.lfEscapement << lf.lfOrientation << lf.lfWeight;
    ar << lf.lfItalic << lf.lfUnderline << lf.lfStrikeOut << lf.lfCharSet << lf.lfOutPrecision << lf.lfClipPrecision
       << lf.lfQuality << lf.lfPitchAndFamily;
}

void ReadFontHead(CArchive& ar, LOGFONT& lf)
{
    ar >> lf.lfHeight >> lf.lfWidth >> lf.lfEscapement >> lf.lfOrientation >> lf.lfWeight;
    ar >> lf.lfItalic >> lf.lfUnderline >> lf.lfStrikeOut >> lf.lfCharSet >> lf.lfOutPrecision >> lf.lfClipPrecision >>
        lf.lfQuality >> lf.lfPitchAndFamily;
}

} // namespace

CAnnotation::CAnnotation(const QString& text, const LOGFONT& lf, COLORREF colour, UINT fmt)
{
    SetFont(text, lf, colour, fmt);
}

void CAnnotation::SetFont(const QString& text, const LOGFONT& lf, COLORREF colour, UINT fmt)
{
    format = fmt;
    name = text;
    font = lf;
    textColour = colour;
    Measure();
}

void CAnnotation::Measure()
{
    // Measuring needs no surface of any size: DT_CALCRECT draws nothing.
    QImage scratch(1, 1, QImage::Format_RGB32);
    CDC dc(scratch);
    dc.SelectObject(FontFromLogFont(font));
    CRect r(x, y, x, y);
    dc.DrawText(name, r, format | DT_CALCRECT);
    width = r.Width();
    height = r.Height();
}

void CAnnotation::GetMargins(int& top, int& bottom, int& left, int& right) const
{
    // The margins reach up and to both sides from a point at the bottom centre. Halving drops the
    // odd pixel: a width of 81 gives 40 and 40.
    top = height;
    bottom = 0;
    left = width / 2;
    right = width / 2;
}

void CAnnotation::Draw(CDC& dc, int)
{
    const int mode = dc.SetBkMode(TRANSPARENT);
    const QFont oldFont = dc.SelectObject(FontFromLogFont(font));
    const COLORREF oldColour = dc.SetTextColor(textColour);
    CRect r = GetRect();
    // DT_CALCRECT is masked out because with it DrawText would only measure and leave the note
    // invisible.
    dc.DrawText(name, r, format & ~UINT(DT_CALCRECT));
    if (selected) {
        const CPen oldPen = dc.SelectObject(CPen::Stock(BLACK_PEN));
        const CBrush oldBrush = dc.SelectObject(CBrush::Stock(HOLLOW_BRUSH));
        dc.Rectangle(GetRect());
        dc.SelectObject(oldPen);
        dc.SelectObject(oldBrush);
    }
    dc.SetTextColor(oldColour);
    dc.SelectObject(oldFont);
    dc.SetBkMode(mode);
}

void CAnnotation::Serialize(CArchive& ar)
{
    CAddIn::Serialize(ar);
    if (ar.IsStoring()) {
        ar << QStringLiteral("Annotation") << std::int32_t(0) << std::int32_t(textColour) << std::uint32_t(format);
        WriteFontHead(ar, font);
        for (char16_t c : font.lfFaceName)
            ar << std::uint16_t(c);
        ar << std::int32_t(1234);
        return;
    }
    QString marker;
    ar >> marker;
    if (IsOldLayout()) {
        // The older record: colour, text, the font with a one-byte face name; the
        // alignment keeps its value.
        textColour = COLORREF(ar.ReadInt());
        ar >> name;
        ReadFontHead(ar, font);
        // The face name fills 32 bytes whatever its length; only the part before the first NUL is
        // kept.
        font.SetFaceName(DecodeWindows1252(ar.ReadBytes(32)).section(QChar(0), 0, 0));
        ar.ReadInt();
        Measure();
        return;
    }
    CArchive::CheckVersion(ar.ReadInt(), 0, "CAnnotation::Serialize");
    textColour = COLORREF(ar.ReadInt());
    ar >> format;
    ReadFontHead(ar, font);
    for (char16_t& c : font.lfFaceName) {
        std::uint16_t unit = 0;
        ar >> unit;
        c = char16_t(unit);
    }
    // The closing number is read only to leave the archive at the end of this record.
    ar.ReadInt();
    Measure();
}
