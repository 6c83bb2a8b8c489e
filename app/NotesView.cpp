/*
 * Edits the document's notes as rich text, applies formats to the selection, and finds and opens
 * links. The character commands look up the present formats through SelectionFormats, work out new
 * values in twips and merge just the changed properties back with MergeFormat. The highlighter and
 * LinkAt share one pattern, so the text drawn as a link is also the text that reacts to the mouse.
 * A click runs from mousePressEvent, which stores the position, to mouseReleaseEvent, which
 * compares it and calls OpenLink. The text itself belongs to the document object, not to the view.
 */
#include "app/NotesView.h"

#include "app/AxonettaDoc.h"
#include "app/RtfFormat.h"
#include "app/RtfReader.h"
#include "platform/SafeLink.h"
#include "platform/Ui.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

namespace {
const char* const kSupportAddress = "https://www.axonetta.org/support";

const QRegularExpression& LinkPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:https?://|ftp://|file://|mailto:|www\.)[^\s<>"]*[^\s<>".,;:!?')\]])"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Shows detected links underlined in blue without changing the text or its undo history.
class CLinkHighlighter : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString& text) override
    {
        auto it = LinkPattern().globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            QTextCharFormat link = format(int(m.capturedStart()));
            link.setForeground(QColor(0, 0, 255));
            link.setFontUnderline(true);
            setFormat(int(m.capturedStart()), int(m.capturedLength()), link);
        }
    }
};

bool IsBold(const QTextCharFormat& f)
{
    // Semi-bold text counts as bold too, so toggling it gives Normal.
    return f.fontWeight() >= QFont::DemiBold;
}
} // namespace

// Works as a toggle that needs no stored height, because the offset of a subscript is a fifth of
// its base height. From height 240 and offset 0 it gives offset -48 and height 160; called again,
// -5 * -48 restores 240 and the offset returns to 0. Whole points are multiples of 20 twips, so
// they come back without rounding loss.
void SubscriptOf(int& offset, int& height)
{
    if (offset < 0) {
        height = -5 * offset;
        offset = 0;
        return;
    }
    // A superscript is turned straight into a subscript of the same base: offset 120 stands for a
    // base of 240.
    const int base = offset > 0 ? 2 * offset : height;
    offset = -(base / 5);
    height = base * 2 / 3;
}

// The mirror of SubscriptOf, with half the base height as offset: 240 becomes offset 120 and
// height 160, and a second call doubles 120 to get 240 back.
void SuperscriptOf(int& offset, int& height)
{
    if (offset > 0) {
        height = 2 * offset;
        offset = 0;
        return;
    }
    // A subscript's offset is a fifth of its base, negated, so -48 stands for 240.
    const int base = offset == 0 ? height : -5 * offset;
    offset = base / 2;
    height = base * 2 / 3;
}

// Reads the RTF into a temporary document and takes its text. White space is cut at both ends, so
// notes made of blank paragraphs give an empty string.
QString RtfToPlainText(const QByteArray& rtf)
{
    QTextDocument doc;
    CRtfReader(&doc).Read(rtf);
    return doc.toPlainText().trimmed();
}

QString CNotesView::StartText()
{
    return QStringLiteral(
               "\r\nFor Help getting started, click in main window above and press F1.\r\nSupport website: ") +
           QString::fromLatin1(kSupportAddress);
}

CNotesView::CNotesView(CAxonettaDoc* doc, QWidget* parent) : QTextEdit(parent), m_pDoc(doc)
{
    setObjectName(QStringLiteral("NotesView"));
    setDocument(doc->NotesDocument());
    setAcceptRichText(true);
    // Without tracking, move events come only while a button is held, and the pointer would not
    // change over a link.
    setMouseTracking(true);
    // The text document becomes the highlighter's parent and deletes it, so no pointer is kept
    // here.
    new CLinkHighlighter(document());
    // Notes put in whole (a model's own, a file's, a notes file) are read from their start:
    // the reader's insertions carry the caret to their end, and the first show of the view
    // would scroll there when the notes came before it, as on a command-line open.
    connect(doc, &CAxonettaDoc::NotesChanged, this, [this] { moveCursor(QTextCursor::Start); });
    // Notes already in the document are left alone. setPlainText also clears the undo history, so
    // undo cannot take the start text away.
    if (document()->isEmpty()) {
        QString text = StartText();
        text.remove(QLatin1Char('\r'));
        setPlainText(text);
    }
}

// ---- Character formats ----

QList<QTextCharFormat> CNotesView::SelectionFormats() const
{
    // Gives one format for each run of text the selection touches, in text order. The list is not
    // empty on any path, which lets callers take front() untested. Without a selection it holds
    // the format the next typed character will get.
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return {currentCharFormat()};
    QList<QTextCharFormat> formats;
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Both ranges exclude their end. With a selection from 5 to 8, a run at 0 of length 5
            // is left out, as 0 + 5 > 5 is false, and a run at 5 is taken.
            if (f.position() < end && f.position() + f.length() > start)
                formats.append(f.charFormat());
        }
    }
    // A selection that covers nothing but empty paragraphs has no runs of text.
    if (formats.isEmpty())
        formats.append(currentCharFormat());
    return formats;
}

// Takes the first run as the reference and compares all runs with it. The offset is not compared;
// it is simply that of the first run.
CNotesView::SelectionFormat CNotesView::GetSelectionFormat() const
{
    const QList<QTextCharFormat> formats = SelectionFormats();
    const QTextCharFormat& first = formats.front();
    SelectionFormat s;
    s.face = RtfFormat::FaceName(first);
    // A run without a face of its own is drawn in the document's default font, so that name is
    // reported.
    if (s.face.isEmpty())
        s.face = document()->defaultFont().family();
    s.height = RtfFormat::CharHeight(first);
    s.offset = RtfFormat::CharOffset(first);
    s.bold = IsBold(first);
    s.italic = first.fontItalic();
    s.underline = first.fontUnderline();
    for (const QTextCharFormat& f : formats) {
        QString face = RtfFormat::FaceName(f);
        if (face.isEmpty())
            face = document()->defaultFont().family();
        // Once mixed, the result stays mixed, because the loop puts no face or height back: runs
        // in faces A, B, A still give an empty face.
        if (face != s.face)
            s.face.clear();
        if (RtfFormat::CharHeight(f) != s.height)
            s.height = -1;
        s.boldMixed = s.boldMixed || IsBold(f) != s.bold;
        s.italicMixed = s.italicMixed || f.fontItalic() != s.italic;
        s.underlineMixed = s.underlineMixed || f.fontUnderline() != s.underline;
    }
    return s;
}

// Properties not set in format keep their value in each run. Without a selection the change
// applies to the text typed next.
void CNotesView::MergeFormat(const QTextCharFormat& format)
{
    mergeCurrentCharFormat(format);
}

// A consistent selection flips the effect; a mixed one gets it set.
void CNotesView::ToggleEffect(Effect effect)
{
    const SelectionFormat s = GetSelectionFormat();
    QTextCharFormat f;
    switch (effect) {
    case kBold:
        // For a bold word followed by a plain one, the first call makes both bold and the second,
        // now finding them alike, makes both normal.
        f.setFontWeight(s.boldMixed || !s.bold ? QFont::Bold : QFont::Normal);
        break;
    case kItalic:
        f.setFontItalic(s.italicMixed || !s.italic);
        break;
    case kUnderline:
        f.setFontUnderline(s.underlineMixed || !s.underline);
        break;
    }
    MergeFormat(f);
}

void CNotesView::ToggleBold()
{
    ToggleEffect(kBold);
}

void CNotesView::ToggleItalic()
{
    ToggleEffect(kItalic);
}

void CNotesView::ToggleUnderline()
{
    ToggleEffect(kUnderline);
}

// The values are worked out from the first run and given to the whole selection: runs of 240 and
// 400 twips both end at height 160 and offset -48.
void CNotesView::Subscript()
{
    const QTextCharFormat first = SelectionFormats().front();
    int offset = RtfFormat::CharOffset(first);
    int height = RtfFormat::CharHeight(first);
    SubscriptOf(offset, height);
    QTextCharFormat f;
    RtfFormat::SetCharHeight(f, height);
    RtfFormat::SetCharOffset(f, offset);
    MergeFormat(f);
}

void CNotesView::Superscript()
{
    const QTextCharFormat first = SelectionFormats().front();
    int offset = RtfFormat::CharOffset(first);
    int height = RtfFormat::CharHeight(first);
    SuperscriptOf(offset, height);
    QTextCharFormat f;
    RtfFormat::SetCharHeight(f, height);
    RtfFormat::SetCharOffset(f, offset);
    MergeFormat(f);
}

void CNotesView::SetFaceName(const QString& face)
{
    QTextCharFormat f;
    RtfFormat::SetFaceName(f, face);
    MergeFormat(f);
}

void CNotesView::SetHeight(int twips)
{
    // The offset stays as it is; its shown position follows the new height.
    const QTextCharFormat first = SelectionFormats().front();
    QTextCharFormat f;
    RtfFormat::SetCharHeight(f, twips);
    RtfFormat::SetCharOffset(f, RtfFormat::CharOffset(first));
    MergeFormat(f);
}

QColor CNotesView::SelectionColour() const
{
    const QTextCharFormat first = SelectionFormats().front();
    // No brush means the run has no colour of its own and is drawn in the palette's text colour.
    if (first.foreground().style() == Qt::NoBrush)
        return palette().color(QPalette::Text);
    return first.foreground().color();
}

void CNotesView::SetColour(const QColor& colour)
{
    QTextCharFormat f;
    f.setForeground(colour);
    MergeFormat(f);
}

// ---- Paragraph formats ----

bool CNotesView::IsBullet() const
{
    // The caret's paragraph decides, even when the selection spans several. A numbered list does
    // not count as bulleted.
    const QTextList* list = textCursor().currentList();
    return list && list->format().style() == QTextListFormat::ListDisc;
}

void CNotesView::ToggleBullet()
{
    QTextCursor cursor = textCursor();
    // The edit block makes the change to all paragraphs a single undo step.
    cursor.beginEditBlock();
    if (IsBullet()) {
        const QTextDocument* doc = document();
        // The end is included, unlike in SelectionFormats: with no selection and the caret at the
        // start of a paragraph, position and selectionEnd are equal, and "<" would skip that
        // paragraph.
        for (QTextBlock block = doc->findBlock(cursor.selectionStart());
             block.isValid() && block.position() <= cursor.selectionEnd(); block = block.next()) {
            if (QTextList* list = block.textList())
                list->remove(block);
        }
    } else {
        QTextListFormat bullets;
        bullets.setStyle(QTextListFormat::ListDisc);
        bullets.setIndent(1);
        cursor.createList(bullets);
    }
    cursor.endEditBlock();
}

Qt::Alignment CNotesView::ParagraphAlignment() const
{
    // Anything other than centred or right, such as justified text, is reported as left.
    const Qt::Alignment a = textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        return Qt::AlignHCenter;
    if (a & Qt::AlignRight)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

void CNotesView::SetParagraphAlignment(Qt::Alignment align)
{
    setAlignment(align);
}

int CNotesView::ParagraphIndent() const
{
    return RtfFormat::StartIndent(textCursor().blockFormat());
}

void CNotesView::ChangeIndent(int deltaTwips)
{
    QTextCursor cursor = textCursor();
    QTextBlockFormat f;
    // The indent is measured at the caret's paragraph, and the result goes to every selected one.
    // It stops at zero: 500 twips with a delta of -720 gives 0, not -220.
    RtfFormat::SetStartIndent(f, std::max(ParagraphIndent() + deltaTwips, 0));
    cursor.mergeBlockFormat(f);
}

// ---- Links ----

QString CNotesView::LinkAt(const QPoint& pos) const
{
    const QTextCursor cursor = cursorForPosition(pos);
    // The nearest position is not enough: the point must lie on the character.
    const QRect caret = cursorRect(cursor);
    // Allows one caret height above or below the caret's centre: with a caret 16 pixels high
    // centred on y 100, 84 to 116 passes. A click in the empty space below the last line finds no
    // link.
    if (std::abs(caret.center().y() - pos.y()) > caret.height())
        return {};
    const QTextBlock block = cursor.block();
    // Match positions count from the start of the block, so the cursor position must do so too.
    const int at = cursor.position() - block.position();
    auto it = LinkPattern().globalMatch(block.text());
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // The end is included because a click on the right half of the last character puts the
        // cursor behind it.
        if (at >= m.capturedStart() && at <= m.capturedEnd())
            return m.captured();
    }
    return {};
}

void CNotesView::OpenLink(const QString& text)
{
    // The test is made on the very address that is handed to the shell, while the message quotes
    // the text as the user sees it in the notes.
    const QString address = LinkAddress(text);
    if (IsSafeToOpen(address)) {
        Ui::Get().ShellOpen(address);
        return;
    }
    AfxMessageBox(QStringLiteral("The link \"%1\" is not opened: only web addresses and documents that are not "
                                 "programs can be opened from the notes.")
                      .arg(text),
                  MB_OK | MB_ICONEXCLAMATION);
}

// ---- Keys and mouse ----

void CNotesView::keyPressEvent(QKeyEvent* event)
{
    // Tab goes into the text at the start of the selection, replacing nothing.
    if (event->key() == Qt::Key_Tab && !(event->modifiers() & ~Qt::KeypadModifier)) {
        // A cursor of its own has no selection, so the insertion leaves the view's selected text
        // in place.
        QTextCursor at(document());
        at.setPosition(textCursor().selectionStart());
        at.insertText(QStringLiteral("\t"));
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void CNotesView::mousePressEvent(QMouseEvent* event)
{
    m_pressPos = event->position().toPoint();
    QTextEdit::mousePressEvent(event);
}

void CNotesView::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class goes first, so that hasSelection below sees the selection as the release
    // leaves it.
    QTextEdit::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    // The distance is the sum of both directions: a move of (2, 1) is still a click, (2, 2) is
    // not. A drag that selected text opens nothing.
    if (event->button() != Qt::LeftButton || (pos - m_pressPos).manhattanLength() > 3 || textCursor().hasSelection())
        return;
    const QString link = LinkAt(pos);
    if (!link.isEmpty())
        OpenLink(link);
}

void CNotesView::mouseMoveEvent(QMouseEvent* event)
{
    QTextEdit::mouseMoveEvent(event);
    // Set on the viewport, as that is the widget under the mouse in a scroll area.
    viewport()->setCursor(LinkAt(event->position().toPoint()).isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
}

// The enabled states are taken at this moment, so a new menu is needed for each showing. The key
// names behind the tabs are display text and bind no keys.
QMenu* CNotesView::CreateEditPopup(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const bool selection = textCursor().hasSelection();
    QAction* cut = menu->addAction(QStringLiteral("Cu&t\tCtrl+X"), this, &QTextEdit::cut);
    QAction* copyAction = menu->addAction(QStringLiteral("&Copy\tCtrl+C"), this, &QTextEdit::copy);
    QAction* paste = menu->addAction(QStringLiteral("&Paste\tCtrl+V"), this, &QTextEdit::paste);
    menu->addAction(QStringLiteral("Select A&ll\tCtrl+A"), this, &QTextEdit::selectAll);
    cut->setEnabled(selection && !isReadOnly());
    copyAction->setEnabled(selection);
    paste->setEnabled(canPaste());
    return menu;
}

void CNotesView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreateEditPopup(this);
    // popup returns at once, so the menu has to delete itself on closing; otherwise one more would
    // stay with the view after each right click.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
