// Reads RTF text into a QTextDocument: paragraphs, fonts and sizes, bold, italic,
// underline, colours, sub- and superscript, bullets, alignment, indents and tabs.
// Everything else (pictures, embedded objects, style sheets ...) is skipped. A truncated
// or malformed block ends the read early; what was read until then stays in the document.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QTextCursor>
#include <string_view>
#include <vector>

class QTextDocument;
class QTextList;

class CRtfReader {
public:
    explicit CRtfReader(QTextDocument* doc);

    // Replaces the document's text and clears its undo history. False when the block
    // was not complete, well-formed RTF (a block that does not begin with a group is read as text).
    bool Read(const QByteArray& rtf);
    // Whether the last block read began a group that it never closed: the text was cut.
    bool EndedInsideGroup() const { return m_bEndedInsideGroup; }

    static constexpr int kMaxDepth = 256;

private:
    struct CharState {
        int font = -1; // -1: the default font
        int halfPoints = 24;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        int colour = 0; // 0: automatic
        int offset = 0; // twips
        bool operator==(const CharState&) const = default;
    };
    struct ParaState {
        int align = 0; // 0 left, 1 centre, 2 right, 3 justified
        int startIndent = 0;
        int firstLine = 0;
        int rightIndent = 0;
        QList<int> tabs;
        bool bullet = false;
    };
    enum class Dest { Text, FontTable, ColourTable, Bullet, Skip };
    struct Group {
        CharState chr;
        Dest dest;
        int uc;
    };

    qsizetype Control(qsizetype pos);
    void Word(std::string_view word, bool hasParam, int param);
    bool Destination(std::string_view word);
    void CharWord(std::string_view word, bool hasParam, int param);
    bool ParaWord(std::string_view word, bool hasParam, int param);
    void Byte(unsigned char byte);
    void Text(QChar ch);
    void PushGroup();
    void PopGroup();
    void CommitFontName();
    void Flush();
    void EndParagraph();
    void OpenPendingParagraph(const CharState& state);
    void ApplyParagraph();
    void Finish();
    QTextCharFormat FormatOf(const CharState& state) const;
    void ReadPlainText(const QByteArray& text);

    QTextDocument* m_doc; // not owned
    QTextCursor m_cursor;
    const char* m_data = nullptr;
    qsizetype m_size = 0;

    std::vector<Group> m_stack;
    int m_overflow = 0; // groups beyond the depth limit, skipped
    bool m_started = false;
    bool m_bEndedInsideGroup = false;
    bool m_error = false;
    bool m_groupStart = false;
    bool m_starred = false;
    CharState m_chr;
    Dest m_dest = Dest::Text;
    int m_uc = 1;
    int m_skipChars = 0;
    ParaState m_para;
    int m_defaultFont = 0;

    QMap<int, QString> m_fonts;
    int m_fontNumber = 0;
    QString m_fontName;
    QList<QColor> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourSet = false;

    QString m_run;
    CharState m_runState;
    bool m_paragraphPending = false; // a mark was read; its next paragraph is not yet open
    QTextList* m_list = nullptr;     // the list of the bullets just above, owned by the document
};
