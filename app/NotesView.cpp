#include "app/NotesView.h"

#include "app/AxonettaDoc.h"

CNotesView::CNotesView(CAxonettaDoc* doc, QWidget* parent) : QTextEdit(parent), m_pDoc(doc)
{
    setReadOnly(true);
    connect(doc, &CAxonettaDoc::NotesChanged, this, &CNotesView::ShowNotes);
    ShowNotes();
}

void CNotesView::ShowNotes()
{
    setPlainText(RtfToPlainText(m_pDoc->GetNotesRtf()));
}

QString RtfToPlainText(const QByteArray& rtf)
{
    QString out;
    int depth = 0;
    int skipDepth = -1;   // inside a group that holds no text (font table, pictures ...)
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
            continue;
        }
        if (c == '}') {
            if (depth == skipDepth)
                skipDepth = -1;
            --depth;
            continue;
        }
        if (c == '\\') {
            qsizetype j = i + 1;
            if (j < rtf.size() && !std::isalpha(static_cast<unsigned char>(rtf[j]))) {
                if (rtf[j] == '*' && skipDepth < 0)
                    skipDepth = depth;
                else if (skipDepth < 0 && (rtf[j] == '\\' || rtf[j] == '{' || rtf[j] == '}'))
                    out += QLatin1Char(rtf[j]);
                i = j;
                continue;
            }
            while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
                ++j;
            const QByteArray word = rtf.mid(i + 1, j - i - 1);
            while (j < rtf.size() && (rtf[j] == '-' || std::isdigit(static_cast<unsigned char>(rtf[j]))))
                ++j;
            if (j < rtf.size() && rtf[j] == ' ')
                ++j;
            i = j - 1;
            if (skipDepth >= 0)
                continue;
            if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" || word == "pict")
                skipDepth = depth;
            else if (word == "par" || word == "line")
                out += QLatin1Char('\n');
            else if (word == "tab")
                out += QLatin1Char('\t');
            continue;
        }
        if (skipDepth >= 0 || c == '\r' || c == '\n')
            continue;
        out += QChar::fromLatin1(c);
    }
    return out.trimmed();
}
