// The notes of the document, edited as rich text in the "Notes" pane. The view shows the
// document's own text; the formatting commands of the pane act on its selection.
#pragma once

#include <QTextEdit>

class CAxonettaDoc;
class QMenu;

class CNotesView : public QTextEdit {
    Q_OBJECT
public:
    explicit CNotesView(CAxonettaDoc* doc, QWidget* parent = nullptr);

    // The start text, until a model puts its own notes in.
    static QString StartText();

    // The character format of the selection as the toolbar shows it.
    struct SelectionFormat {
        QString face;    // empty when the selection mixes faces
        int height = -1; // twips; -1 when mixed
        int offset = 0;  // twips, of the selection's first character
        bool bold = false, boldMixed = false;
        bool italic = false, italicMixed = false;
        bool underline = false, underlineMixed = false;
    };
    SelectionFormat GetSelectionFormat() const;

    void ToggleBold();
    void ToggleItalic();
    void ToggleUnderline();
    void Subscript();
    void Superscript();
    void SetFaceName(const QString& face);
    void SetHeight(int twips);
    void SetColour(const QColor& colour);
    QColor SelectionColour() const; // the automatic colour shows as the text colour

    bool IsBullet() const;
    void ToggleBullet();
    Qt::Alignment ParagraphAlignment() const;
    void SetParagraphAlignment(Qt::Alignment align);
    int ParagraphIndent() const; // twips
    void ChangeIndent(int deltaTwips);

    // A detected link (web address, mail or file link) at a point of the view, or empty.
    QString LinkAt(const QPoint& pos) const;
    // Opens a link with the shell when it is a web address or a document; says so otherwise.
    static void OpenLink(const QString& text);

    // The "Edit" pop-up of the view.
    QMenu* CreateEditPopup(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void MergeFormat(const QTextCharFormat& format);
    enum Effect { kBold, kItalic, kUnderline };
    void ToggleEffect(Effect effect);
    QList<QTextCharFormat> SelectionFormats() const;

    CAxonettaDoc* m_pDoc; // not owned
    QPoint m_pressPos;
};

// Sub- and superscript on a character's vertical offset and height (twips).
void SubscriptOf(int& offset, int& height);
void SuperscriptOf(int& offset, int& height);

// The readable text of RTF: paragraphs and characters, without formatting.
QString RtfToPlainText(const QByteArray& rtf);
