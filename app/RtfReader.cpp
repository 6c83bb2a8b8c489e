/*
 * Parses RTF into a QTextDocument in one pass. Read sends braces to PushGroup and PopGroup,
 * backslashes to Control and other bytes to Byte; Control splits off a word and its number for
 * Word, which acts according to the current destination, m_dest. Characters of the RTF meet in
 * Text, which gathers those of equal format in m_run until Flush inserts them. Groups save and
 * restore character state but not paragraph state, which takes effect when EndParagraph or Finish
 * applies it. Malformed input sets m_error and reading goes on, so the text found is kept.
 */
#include "app/RtfReader.h"

#include "app/RtfFormat.h"
#include "platform/Archive.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <array>

namespace {
// Longest control word in letters; a longer one is cut to this length and marks the input as
// faulty.
constexpr int kMaxWord = 32;
constexpr int kMaxTwips = 31680; // 22 inches
// Ten twips to the half point, so heights and explicit offsets stay within 32760 twips.
constexpr int kMaxHalfPoints = 3276;
// Further tab stops of a paragraph are ignored.
constexpr int kMaxTabs = 64;
// A text document marks every paragraph of a list changed whenever one joins it, so one
// long list takes time quadratic in its length to build. A long run of bullets becomes
// lists of this many paragraphs, which look and save as one.
constexpr int kMaxListItems = 100;

// Groups whose content is never text of the notes.
constexpr std::array<std::string_view, 34> kSkipped = {
    "stylesheet", "info",         "pict",
    "object",     "objdata",      "header",
    "footer",     "headerl",      "headerr",
    "headerf",    "footerl",      "footerr",
    "footerf",    "footnote",     "pntext",
    "listtext",   "listtable",    "listoverridetable",
    "revtbl",     "rsidtbl",      "shp",
    "shpinst",    "shptxt",       "nonshppict",
    "shppict",    "themedata",    "colorschememapping",
    "datastore",  "latentstyles", "fldinst",
    "generator",  "xmlnstbl",     "filetbl",
    "result",
};

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Returns -1 for a character that is not a hexadecimal digit, which Control takes as a malformed
// escape.
int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int Clamp(int value, int low, int high)
{
    return std::min(std::max(value, low), high);
}
} // namespace

CRtfReader::CRtfReader(QTextDocument* doc) : m_doc(doc) {}

// Returns true only when the outermost group closed and no error was met. Plain text is loaded too
// but returns false, with m_bEndedInsideGroup false, so a caller can tell it from RTF that was cut
// off.
bool CRtfReader::Read(const QByteArray& rtf)
{
    // Loading is not an edit: undo is off while the text is built, and the document ends up
    // unmodified with its former undo setting.
    const bool undo = m_doc->isUndoRedoEnabled();
    m_doc->setUndoRedoEnabled(false);
    m_doc->clear();
    m_cursor = QTextCursor(m_doc);
    // Borrowed from rtf, which has to stay unchanged until parsing ends.
    m_data = rtf.constData();
    m_size = rtf.size();
    m_colours.clear();
    m_chr = CharState{};
    m_runState = m_chr;
    m_paragraphPending = false;
    m_list = nullptr;

    bool complete = false;
    const bool group = rtf.trimmed().startsWith('{');
    if (!group) {
        ReadPlainText(rtf);
    } else {
        qsizetype pos = 0;
        while (pos < m_size && !complete) {
            const char c = m_data[pos];
            if (c == '{') {
                PushGroup();
                ++pos;
            } else if (c == '}') {
                PopGroup();
                ++pos;
                // The brace that closes the outermost group ends the reading; bytes after it are
                // ignored.
                complete = m_started && m_stack.empty() && m_overflow == 0;
            } else if (c == '\\') {
                pos = Control(pos);
            } else {
                // Raw line breaks in RTF are only layout of the source; paragraphs come from
                // control words.
                if (c != '\r' && c != '\n' && c != '\0')
                    Byte(static_cast<unsigned char>(c));
                ++pos;
            }
        }
        // Runs for cut-off input as well, so the last run of text is not lost.
        Finish();
    }
    m_doc->setUndoRedoEnabled(undo);
    m_doc->setModified(false);
    m_bEndedInsideGroup = group && !complete;
    return complete && !m_error;
}

void CRtfReader::ReadPlainText(const QByteArray& text)
{
    QString decoded = DecodeWindows1252(text);
    // Only line feeds are left to separate lines, and insertText turns each into a new paragraph.
    decoded.remove(QLatin1Char('\r'));
    decoded.remove(QChar(0));
    m_cursor.insertText(decoded, FormatOf(m_chr));
}

// ---- Lexing ----

qsizetype CRtfReader::Control(qsizetype pos)
{
    // A lone backslash at the end has nothing to escape. The group is still open, so Read reports
    // the text as incomplete.
    if (pos + 1 >= m_size)
        return m_size;
    const char c = m_data[pos + 1];
    if (!IsLetter(c)) {
        // The star mark holds only until the next control symbol or word; another symbol in
        // between cancels it.
        m_starred = m_starred && c == '*';
        switch (c) {
        case '\\':
        case '{':
        case '}':
            Byte(static_cast<unsigned char>(c));
            break;
        case '~':
            Text(QChar(0x00A0));
            break;
        case '_':
            Text(QChar(0x2011));
            break;
        case '*':
            m_starred = true;
            break;
        case '\r':
        case '\n':
            // A backslash before a line break means a paragraph mark. With a CR LF pair, the LF
            // left over is skipped by Read.
            Word("par", false, 0);
            break;
        case '\'': {
            // Two hexadecimal digits give one byte: e9 is 14 * 16 + 9 = 233, an e with an acute
            // accent in Windows-1252.
            const int high = pos + 2 < m_size ? HexValue(m_data[pos + 2]) : -1;
            const int low = pos + 3 < m_size ? HexValue(m_data[pos + 3]) : -1;
            if (pos + 3 >= m_size)
                return m_size; // cut off
            if (high < 0 || low < 0) {
                m_error = true;
                // Only the backslash and apostrophe are dropped; the characters after them are
                // read as ordinary text.
                return pos + 2;
            }
            Byte(static_cast<unsigned char>(high * 16 + low));
            return pos + 4;
        }
        default:
            break; // optional hyphen, index sub-entry, formula ...
        }
        return pos + 2;
    }

    qsizetype end = pos + 1;
    while (end < m_size && IsLetter(m_data[end]))
        ++end;
    if (end - pos - 1 > kMaxWord)
        m_error = true;
    const std::string_view word(m_data + pos + 1, size_t(std::min<qsizetype>(end - pos - 1, kMaxWord)));
    bool negative = false;
    // A hyphen is a sign only when a digit follows; otherwise it stays in the input as text.
    if (end < m_size && m_data[end] == '-' && end + 1 < m_size && IsDigit(m_data[end + 1])) {
        negative = true;
        ++end;
    }
    bool hasParam = false;
    long long value = 0;
    while (end < m_size && IsDigit(m_data[end])) {
        hasParam = true;
        // The cap keeps a long row of digits from overflowing; the clamp below then brings the
        // value into int range.
        value = std::min(value * 10 + (m_data[end] - '0'), 1LL << 40);
        ++end;
    }
    // A word cut off by the end of the block is not taken: its number may be cut too.
    if (end >= m_size || (m_data[end] == '-' && end + 1 >= m_size)) {
        m_error = true;
        return m_size;
    }
    // A single space ends the word and belongs to it; a second space is text.
    if (m_data[end] == ' ')
        ++end;
    value = std::clamp(negative ? -value : value, -2147483647LL, 2147483647LL);
    if (word == "bin") {
        // Binary data: its bytes are skipped whatever they hold.
        const qsizetype count = std::clamp<qsizetype>(qsizetype(value), 0, m_size - end);
        return end + count;
    }
    Word(word, hasParam, int(value));
    return end;
}

void CRtfReader::PushGroup()
{
    // Groups beyond the depth limit are only counted, so their closing braces still match. Byte
    // and Word ignore what they are given until the count is back to zero.
    if (m_stack.size() >= size_t(kMaxDepth) || m_overflow > 0) {
        ++m_overflow;
        m_error = true;
        return;
    }
    m_started = true;
    // The state is copied, not reset: an inner group starts with the formatting and destination of
    // the outer one.
    m_stack.push_back(Group{m_chr, m_dest, m_uc});
    m_groupStart = true;
    m_starred = false;
    m_skipChars = 0;
}

void CRtfReader::PopGroup()
{
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    if (m_stack.empty()) {
        m_error = true;
        return;
    }
    // Before the destination is restored, because a font name may end with its group instead of a
    // semicolon. After a semicolon the name is already empty and this does nothing.
    if (m_dest == Dest::FontTable)
        CommitFontName();
    const Group& group = m_stack.back();
    // m_para is left alone, so a bullet set inside a pn group still applies to the paragraph
    // around it.
    m_chr = group.chr;
    m_dest = group.dest;
    m_uc = group.uc;
    m_stack.pop_back();
    m_groupStart = false;
    m_starred = false;
    m_skipChars = 0;
}

// ---- Control words ----

void CRtfReader::Word(std::string_view word, bool hasParam, int param)
{
    // The order of tests matters: a skipped group ignores even destination words, known
    // destinations win over the star rule, and only then do words get a meaning that depends on
    // the destination.
    if (m_overflow > 0)
        return;
    const bool first = m_groupStart;
    const bool starred = m_starred;
    m_groupStart = false;
    m_starred = false;
    // Any control word ends the skipping of fallback characters after a Unicode one.
    m_skipChars = 0;
    if (m_dest == Dest::Skip)
        return;
    if (Destination(word))
        return;
    if (starred && first && m_dest != Dest::Bullet) {
        m_dest = Dest::Skip; // an optional destination we do not know
        return;
    }
    // Characters by number, in the text and in font names alike.
    if (word == "u") {
        // The number is a signed 16-bit value, so codes above 32767 are written as negatives:
        // -4064 stands for 61472, or F020 in hexadecimal.
        const int code = param < 0 ? param + 65536 : param;
        if (hasParam && code > 0 && code < 65536) {
            Text(QChar(char16_t(code)));
            // The next m_uc characters are a substitute for readers without Unicode and are
            // dropped by Byte. With a count of 1, an escaped byte after the word is one such
            // character.
            m_skipChars = m_uc;
        }
        return;
    }
    if (word == "uc") {
        m_uc = Clamp(param, 0, 10);
        return;
    }
    switch (m_dest) {
    case Dest::FontTable:
        if (word == "f") {
            // A new font number ends the name before it, which must be stored under the old number
            // first.
            CommitFontName();
            m_fontNumber = param;
        }
        return;
    case Dest::ColourTable:
        if (word == "red")
            m_red = Clamp(param, 0, 255);
        else if (word == "green")
            m_green = Clamp(param, 0, 255);
        else if (word == "blue")
            m_blue = Clamp(param, 0, 255);
        else
            return;
        // Tells an entry with a colour, black included, from an empty one.
        m_colourSet = true;
        return;
    case Dest::Bullet:
        if (word == "pnlvlblt")
            m_para.bullet = true;
        return;
    case Dest::Skip:
        return;
    case Dest::Text:
        break;
    }
    if (word == "deff") {
        m_defaultFont = param;
        return;
    }
    if (!ParaWord(word, hasParam, param))
        CharWord(word, hasParam, param);
}

bool CRtfReader::Destination(std::string_view word)
{
    // Changes the destination of the current group; PopGroup brings back the previous one.
    if (word == "fonttbl")
        m_dest = Dest::FontTable;
    else if (word == "colortbl")
        m_dest = Dest::ColourTable;
    else if (word == "pn")
        m_dest = Dest::Bullet;
    else if (std::find(kSkipped.begin(), kSkipped.end(), word) != kSkipped.end())
        m_dest = Dest::Skip;
    else
        return false;
    return true;
}

bool CRtfReader::ParaWord(std::string_view word, bool hasParam, int param)
{
    const int twips = Clamp(param, -kMaxTwips, kMaxTwips);
    // Table rows become paragraphs and, further down, cells are parted by tabs.
    if (word == "par" || word == "sect" || word == "page" || word == "row")
        EndParagraph();
    else if (word == "pard")
        m_para = ParaState{};
    else if (word == "ql")
        m_para.align = 0;
    else if (word == "qc")
        m_para.align = 1;
    else if (word == "qr")
        m_para.align = 2;
    else if (word == "qj")
        m_para.align = 3;
    else if (word == "li")
        m_para.startIndent = twips;
    else if (word == "fi")
        m_para.firstLine = twips;
    else if (word == "ri")
        m_para.rightIndent = twips;
    else if (word == "tx") {
        // Stops are kept in the order read; ApplyParagraph sorts them.
        if (m_para.tabs.size() < kMaxTabs && hasParam)
            m_para.tabs.append(Clamp(param, 0, kMaxTwips));
    } else if (word == "ls")
        m_para.bullet = param > 0;
    else if (word == "line")
        Text(QChar(QChar::LineSeparator));
    else if (word == "tab" || word == "cell")
        Text(QLatin1Char('\t'));
    else
        return false;
    return true;
}

void CRtfReader::CharWord(std::string_view word, bool hasParam, int param)
{
    // A word without a number switches on, and a zero switches off: b is bold, b0 is not.
    const bool on = !hasParam || param != 0;
    CharState& c = m_chr;
    if (word == "plain") {
        c = CharState{};
    } else if (word == "b") {
        c.bold = on;
    } else if (word == "i") {
        c.italic = on;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "uldash") {
        c.underline = on;
    } else if (word == "ulnone") {
        c.underline = false;
    } else if (word == "f") {
        c.font = param;
    } else if (word == "fs") {
        if (hasParam && param > 0)
            c.halfPoints = std::min(param, kMaxHalfPoints);
    } else if (word == "cf") {
        c.colour = param;
    } else if (word == "up") {
        // The number is in half points: the default of 6 gives 60 twips, which is 3 points.
        c.offset = (hasParam ? Clamp(param, 0, kMaxHalfPoints) : 6) * 10;
    } else if (word == "dn") {
        c.offset = -(hasParam ? Clamp(param, 0, kMaxHalfPoints) : 6) * 10;
    } else if (word == "super") {
        // Half the height up, or a fifth down for sub: at 20 half points, 100 twips up or 40 down.
        // The offset is fixed here; a later fs does not change it.
        c.offset = c.halfPoints * 10 / 2;
    } else if (word == "sub") {
        c.offset = -(c.halfPoints * 10 / 5);
    } else if (word == "nosupersub") {
        c.offset = 0;
    } else if (word == "bullet") {
        Text(QChar(0x2022));
    } else if (word == "emdash") {
        Text(QChar(0x2014));
    } else if (word == "endash") {
        Text(QChar(0x2013));
    } else if (word == "lquote") {
        Text(QChar(0x2018));
    } else if (word == "rquote") {
        Text(QChar(0x2019));
    } else if (word == "ldblquote") {
        Text(QChar(0x201C));
    } else if (word == "rdblquote") {
        Text(QChar(0x201D));
    } else if (word == "emspace" || word == "enspace" || word == "qmspace") {
        Text(QLatin1Char(' '));
    }
}

// ---- Text ----

void CRtfReader::Byte(unsigned char byte)
{
    if (m_overflow > 0)
        return;
    m_groupStart = false;
    // Counts bytes and escaped characters alike, since both arrive here.
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }
    if (byte < 0x80)
        Text(QLatin1Char(char(byte)));
    else
        Text(DecodeWindows1252(QByteArray(1, char(byte))).front());
}

void CRtfReader::Text(QChar ch)
{
    // Keeps out characters that insertText would treat as a paragraph or frame boundary.
    if (!RtfFormat::IsTextCharacter(ch))
        return;
    switch (m_dest) {
    case Dest::FontTable:
        if (ch == QLatin1Char(';'))
            CommitFontName();
        else if (ch != QLatin1Char('\t') && ch != QChar::LineSeparator) // a name has no tabs or breaks
            m_fontName += ch;
        return;
    case Dest::ColourTable:
        if (ch == QLatin1Char(';')) {
            // An empty entry is stored as an invalid colour so that later ones keep their numbers:
            // in a table starting with a semicolon, the first real colour is number 1.
            m_colours.append(m_colourSet ? QColor(m_red, m_green, m_blue) : QColor());
            m_red = m_green = m_blue = 0;
            m_colourSet = false;
        }
        return;
    case Dest::Bullet:
    case Dest::Skip:
        return;
    case Dest::Text:
        break;
    }
    // Compared with the state of the run, not with the last control word, so formatting that
    // changes and changes back before any text does not split the run.
    if (!(m_chr == m_runState))
        Flush();
    m_runState = m_chr;
    m_run += ch;
}

void CRtfReader::CommitFontName()
{
    const QString name = m_fontName.trimmed();
    // An empty name is not stored, so repeated calls can't erase a font; a later name for the same
    // number replaces the earlier.
    if (!name.isEmpty())
        m_fonts.insert(m_fontNumber, name);
    m_fontName.clear();
}

QTextCharFormat CRtfReader::FormatOf(const CharState& state) const
{
    QTextCharFormat format;
    // A negative number means no font was chosen. The lookup falls back to the document's default
    // font, and then to the built-in face.
    QString face = m_fonts.value(state.font < 0 ? m_defaultFont : state.font);
    if (face.isEmpty())
        face = m_fonts.value(m_defaultFont, QString::fromLatin1(RtfFormat::kDefaultFace));
    RtfFormat::SetFaceName(format, face);
    format.setFontWeight(state.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(state.italic);
    format.setFontUnderline(state.underline);
    // Entry 0, numbers outside the table and empty entries leave the text in the default colour.
    if (state.colour > 0 && state.colour < m_colours.size() && m_colours[state.colour].isValid())
        format.setForeground(m_colours[state.colour]);
    RtfFormat::SetCharHeight(format, state.halfPoints * 10);
    RtfFormat::SetCharOffset(format, state.offset);
    return format;
}

void CRtfReader::Flush()
{
    if (m_run.isEmpty())
        return;
    // The paragraph must be opened before the text goes in, or the text would join the paragraph
    // that has just ended.
    OpenPendingParagraph(m_runState);
    m_cursor.insertText(m_run, FormatOf(m_runState));
    m_run.clear();
}

// ---- Paragraphs ----

// A paragraph mark opens the next paragraph only when text or another mark follows, so
// the mark that closes the text makes no empty paragraph.
void CRtfReader::EndParagraph()
{
    Flush();
    // A paragraph still pending here is an empty one. For A, par, par, B, the second mark opens
    // the empty paragraph and B opens the third.
    OpenPendingParagraph(m_chr);
    ApplyParagraph();
    m_paragraphPending = true;
}

void CRtfReader::OpenPendingParagraph(const CharState& state)
{
    if (!m_paragraphPending)
        return;
    // A blank block format keeps the new paragraph from inheriting the indents and list of the one
    // before.
    m_cursor.insertBlock(QTextBlockFormat(), FormatOf(state));
    m_paragraphPending = false;
}

void CRtfReader::ApplyParagraph()
{
    static const Qt::Alignment kAlign[4] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    QTextBlockFormat format;
    // m_para.align indexes this table, so its values 0 to 3 must keep this order.
    format.setAlignment(kAlign[m_para.align]);
    RtfFormat::SetStartIndent(format, m_para.startIndent);
    RtfFormat::SetFirstLineIndent(format, m_para.firstLine);
    RtfFormat::SetRightIndent(format, m_para.rightIndent);
    QList<int> tabs = m_para.tabs;
    // The words may name the stops in any order, while TabStops promises them ascending.
    std::sort(tabs.begin(), tabs.end());
    RtfFormat::SetTabStops(format, tabs);
    m_cursor.setBlockFormat(format);
    // The length counts the paragraph's end, so 1 means empty. Such a paragraph has no text to
    // carry a font, and its height comes from this format.
    if (m_cursor.block().length() <= 1)
        m_cursor.setBlockCharFormat(FormatOf(m_chr));
    // Joining a list comes after setBlockFormat, which would replace the format that ties the
    // block to it. A paragraph without a bullet ends the list; 250 bullets in a row make lists of
    // 100, 100 and 50.
    if (!m_para.bullet) {
        m_list = nullptr;
    } else if (m_list && m_list->count() < kMaxListItems) {
        m_list->add(m_cursor.block());
    } else {
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListDisc);
        list.setIndent(1);
        m_list = m_cursor.createList(list);
    }
}

void CRtfReader::Finish()
{
    Flush();
    // Still pending means that the text ended with a paragraph mark and its last paragraph is
    // already formatted. Otherwise the last one had no mark and gets its format here.
    if (!m_paragraphPending)
        ApplyParagraph();
}
