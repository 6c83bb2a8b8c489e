/*
 * Turns a document into RTF in two passes over its blocks. The first gathers the faces and colours
 * in use into tables; the second writes text that refers to those tables by index, so both must
 * pick the same formats. Character formatting is written as differences from the last state, which
 * runs on from one paragraph to the next. A shared flag records that the output ends in a control
 * word, so that the next text is set off from it by a blank.
 */
#include "app/RtfWriter.h"

#include "app/RtfFormat.h"
#include "platform/Archive.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <cmath>

namespace {

// Other list styles, numbered ones included, are written as plain paragraphs.
bool IsBullet(const QTextBlock& block)
{
    return block.textList() && block.textList()->format().style() == QTextListFormat::ListDisc;
}

// Text the reader keeps; a run of control characters only writes nothing, not even its
// format, so that the notes read back as they were written.
bool HasText(const QString& text)
{
    return std::any_of(text.begin(), text.end(), RtfFormat::IsTextCharacter);
}

bool HasText(const QTextBlock& block)
{
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (HasText(it.fragment().text()))
            return true;
    return false;
}

// Half-points, as the size and offset words count.
int HalfPoints(int twips)
{
    // A half-point is 10 twips, so 240 twips (12 point) give 24. Halves round away from zero: 25
    // gives 3 and -25 gives -3.
    return int(std::lround(twips / 10.0));
}
} // namespace

QByteArray CRtfWriter::Write(const QTextDocument& doc)
{
    m_out.clear();
    m_state = CharState{};
    CollectTables(doc);
    WriteHeader();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        WriteParagraph(block);
    m_out += "\r\n}\r\n";
    return m_out;
}

void CRtfWriter::CollectTables(const QTextDocument& doc)
{
    // The default face takes index 0, which \deff0 in the header and the fallback in FontIndex
    // rely on.
    m_fonts = QStringList{QString::fromLatin1(RtfFormat::kDefaultFace)};
    m_colours.clear();
    auto collect = [this](const QTextCharFormat& format) {
        const QString face = RtfFormat::FaceName(format);
        if (!face.isEmpty() && !m_fonts.contains(face))
            m_fonts.append(face);
        if (format.foreground().style() != Qt::NoBrush) {
            // QColor compares the colour model too, so one colour given as HSV and as RGB would
            // take two entries without this. ColourIndex must convert the same way.
            const QColor colour = format.foreground().color().toRgb();
            if (!m_colours.contains(colour))
                m_colours.append(colour);
        }
    };
    // Only the formats written: the block's own for a paragraph without text.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (!HasText(block))
            collect(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (HasText(it.fragment().text()))
                collect(it.fragment().charFormat());
    }
}

int CRtfWriter::FontIndex(const QTextCharFormat& format) const
{
    return std::max(int(m_fonts.indexOf(RtfFormat::FaceName(format))), 0);
}

int CRtfWriter::ColourIndex(const QTextCharFormat& format) const
{
    if (format.foreground().style() == Qt::NoBrush)
        return 0;
    // Entry 0 is the automatic colour, so table position 0 becomes 1; a colour not found (-1)
    // becomes 0.
    return int(m_colours.indexOf(format.foreground().color().toRgb())) + 1;
}

void CRtfWriter::WriteHeader()
{
    m_out += "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i) {
        m_out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0";
        // The raw append above ended in a control word. With this set, a face Arial at index 1
        // becomes {\f1\fnil\fcharset0 Arial;}.
        m_delimit = true;
        WriteText(m_fonts[i]);
        m_out += ";}";
    }
    m_out += "}\r\n";
    if (!m_colours.isEmpty()) {
        // The lone semicolon is the empty entry 0, which ColourIndex counts on.
        m_out += "{\\colortbl ;";
        for (const QColor& c : std::as_const(m_colours))
            m_out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                     QByteArray::number(c.blue()) + ";";
        m_out += "}\r\n";
    }
    m_out += "\\viewkind4\\uc1";
}

void CRtfWriter::WriteParagraph(const QTextBlock& block)
{
    const QTextBlockFormat format = block.blockFormat();
    m_out += "\r\n";
    // Resets the paragraph properties only. The character state goes on, which is why m_state is
    // not reset here.
    Word("pard");
    if (IsBullet(block)) {
        // The first group is the literal bullet for readers that do not know \pn. Its \f0 ends
        // with the group, so m_state still holds afterwards.
        m_out += "{\\pntext\\f0\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb\\'B7}}";
        // The output now ends in a brace, after which a blank would be read as text.
        m_delimit = false;
    }
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        Word("qc");
    else if (align & Qt::AlignRight)
        Word("qr");
    else if (align & Qt::AlignJustify)
        Word("qj");
    if (const int fi = RtfFormat::FirstLineIndent(format))
        Word("fi", fi);
    if (const int li = RtfFormat::StartIndent(format))
        Word("li", li);
    if (const int ri = RtfFormat::RightIndent(format))
        Word("ri", ri);
    for (int tab : RtfFormat::TabStops(format))
        Word("tx", tab);
    if (!HasText(block))
        WriteCharFormat(block.charFormat());
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (!HasText(it.fragment().text()))
            continue;
        WriteCharFormat(it.fragment().charFormat());
        WriteText(it.fragment().text());
    }
    Word("par");
}

void CRtfWriter::WriteCharFormat(const QTextCharFormat& format)
{
    CharState next;
    next.font = FontIndex(format);
    next.halfPoints = HalfPoints(RtfFormat::CharHeight(format));
    next.bold = format.fontWeight() >= QFont::DemiBold;
    next.italic = format.fontItalic();
    next.underline = format.fontUnderline();
    next.colour = ColourIndex(format);
    next.offset = HalfPoints(RtfFormat::CharOffset(format));
    // m_state begins with font -1, which FontIndex never returns, so the first format of a
    // document names its font.
    if (next.font != m_state.font)
        Word("f", next.font);
    if (next.halfPoints != m_state.halfPoints)
        Word("fs", next.halfPoints);
    if (next.bold != m_state.bold)
        next.bold ? Word("b") : Word("b", 0);
    if (next.italic != m_state.italic)
        next.italic ? Word("i") : Word("i", 0);
    if (next.underline != m_state.underline)
        Word(next.underline ? "ul" : "ulnone");
    if (next.colour != m_state.colour)
        Word("cf", next.colour);
    if (next.offset != m_state.offset) {
        if (next.offset > 0)
            Word("up", next.offset);
        else if (next.offset < 0)
            Word("dn", -next.offset);
        else
            Word("up", 0);
    }
    m_state = next;
}

void CRtfWriter::WriteText(const QString& text)
{
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == '\t') {
            Word("tab");
            continue;
        }
        if (u == QChar::LineSeparator) {
            Word("line");
            continue;
        }
        if (!RtfFormat::IsTextCharacter(ch))
            continue;
        // A control word ends at the blank written before the text that follows it.
        if (m_delimit)
            m_out += ' ';
        m_delimit = false;
        if (u == '\\' || u == '{' || u == '}') {
            m_out += '\\';
            m_out += char(u);
        } else if (u < 0x7F) {
            m_out += char(u);
        } else if (u == 0x00A0) {
            m_out += "\\~";
        } else {
            const QByteArray ansi = EncodeWindows1252(QString(ch));
            // A real question mark is below 0x7F and never gets here, so this result means that
            // Windows-1252 lacks the character.
            if (ansi != "?") {
                m_out += "\\'" + QByteArray::number(static_cast<unsigned char>(ansi[0]), 16);
            } else {
                m_out += "\\u" + QByteArray::number(int(std::int16_t(u))) + '?';
            }
        }
    }
}

void CRtfWriter::Word(const char* word, int param)
{
    Word(word);
    m_out += QByteArray::number(param);
}

void CRtfWriter::Word(const char* word)
{
    m_out += '\\';
    m_out += word;
    // Without the blank this calls for, \fs24 followed by the text 5 would read as \fs245.
    m_delimit = true;
}
