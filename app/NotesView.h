// The notes of the document, shown in the "Notes" pane.
#pragma once

#include <QTextEdit>

class CAxonettaDoc;

class CNotesView : public QTextEdit {
    Q_OBJECT
public:
    explicit CNotesView(CAxonettaDoc* doc, QWidget* parent = nullptr);
    void ShowNotes();

private:
    CAxonettaDoc* m_pDoc;   // not owned
};

// The readable text of RTF: paragraphs and characters, without formatting.
QString RtfToPlainText(const QByteArray& rtf);
