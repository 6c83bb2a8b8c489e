// Writes a QTextDocument as RTF in the style of a rich-edit control: a font table, a
// colour table, then the paragraphs with their character runs. The reader reads back
// everything written here.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QStringList>

class QTextBlock;
class QTextCharFormat;
class QTextDocument;

class CRtfWriter {
public:
    QByteArray Write(const QTextDocument& doc);

private:
    struct CharState {
        int font = -1;
        int halfPoints = -1;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        int colour = 0;
        int offset = 0;
    };

    void CollectTables(const QTextDocument& doc);
    int FontIndex(const QTextCharFormat& format) const;
    int ColourIndex(const QTextCharFormat& format) const;
    void WriteHeader();
    void WriteParagraph(const QTextBlock& block);
    void WriteCharFormat(const QTextCharFormat& format);
    void WriteText(const QString& text);
    void Word(const char* word, int param);
    void Word(const char* word);

    QByteArray m_out;
    QStringList m_fonts;
    QList<QColor> m_colours;
    CharState m_state;
    bool m_delimit = false; // a control word was just written
};
