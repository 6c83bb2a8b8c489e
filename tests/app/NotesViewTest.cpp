/*
 * Drives the notes editor through a live window, toolbar and document, then checks both the
 * character formats in the Qt text document and the RTF that the notes store. A typical test loads
 * RTF into the document, selects a range by character position, sends a command id to the pane and
 * reads the result back. Dialogs, message boxes, file pickers and opened links go through a
 * scripted user interface, so an answer has to be queued before the command that asks for it.
 * Heights, offsets and indents are in twips, twenty to the point, while RTF sizes are in
 * half-points.
 */
#include "app/NotesView.h"
#include "app/AxonettaDoc.h"
#include "app/ColourDlg.h"
#include "app/FormatToolbar.h"
#include "app/NotesPane.h"
#include "app/RtfFormat.h"
#include "platform/ScriptedUi.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace {
// A document with its notes shown in a pane of a shown window, as in the program.
struct NotesFixture {
    // Members are built in this order and destroyed in reverse. The scripted answers therefore
    // exist before the document and window and outlast both, and the window with its child widgets
    // goes while the document is still there.
    ScriptedUi ui;
    CAxonettaDoc doc;
    QMainWindow window;
    // A child of the window, which deletes it; the window member must stay declared above this
    // one.
    CNotesPane* pane = new CNotesPane(&window);
    CNotesView* view = new CNotesView(&doc);
    NotesFixture()
    {
        // The pane is docked and given its view before the window is shown, so the view can take
        // the focus at the end. Key clicks and the focus check in the Tab test need that focus in
        // an active window.
        window.addDockWidget(Qt::BottomDockWidgetArea, pane);
        pane->SetView(view);
        window.resize(800, 300);
        window.show();
        window.activateWindow();
        view->setFocus();
        (void)QTest::qWaitForWindowActive(&window);
    }
    void SetText(const char* rtf) { doc.SetNotesRtf(rtf); }
    // Positions lie between characters, so this selects from "from" up to but not including "to".
    // Equal values leave a bare caret, which is enough for the paragraph commands. The cursor is a
    // copy and has no effect on the view until it is set back.
    void Select(int from, int to)
    {
        QTextCursor c = view->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        view->setTextCursor(c);
    }
    // A cursor reports the format of the character before it, so the character at pos is read from
    // pos + 1. For example, FormatAt(0) puts the cursor at 1 and gets the format of the first
    // character. The cursor is a separate one, so the selection in the view stays as it was.
    QTextCharFormat FormatAt(int pos) const
    {
        QTextCursor c(view->document());
        c.setPosition(pos + 1);
        return c.charFormat();
    }
    // The toolbar is refreshed first because an action keeps its old state until the next update;
    // without that the answer could describe an earlier selection.
    bool Checked(unsigned id)
    {
        pane->UpdateCmdUI();
        return pane->Toolbar()->Action(id)->isChecked();
    }
    bool Enabled(unsigned id)
    {
        pane->UpdateCmdUI();
        return pane->Toolbar()->Action(id)->isEnabled();
    }
    // The null second argument makes this a request to carry out the command, not one to update
    // its button.
    void Run(unsigned id) { pane->OnCmdMsg(id, nullptr); }
};
} // namespace

// Worked by hand from the rule: two thirds and a fifth or a half of the base height,
// truncated toward zero.
TEST(NotesView, SubAndSuperscriptArithmetic)
{
    struct Case {
        int offset, height;
        bool super;
        int newOffset, newHeight;
    };
    // The first row: half of 200 is 100 and two thirds is 133.3, cut to 133. The second row must
    // give back exactly 200, although 133 * 3 / 2 in whole numbers is only 199. Going from one
    // kind to the other starts from the same base: 100 and 133 become -40 and 133, a fifth of 200
    // downward. With 233, a fifth is 46.6 and becomes -46, not -47, which tells truncation toward
    // zero from rounding down.
    const Case cases[] = {
        {0, 200, true, 100, 133},   {100, 133, true, 0, 200},    {0, 200, false, -40, 133}, {-40, 133, false, 0, 200},
        {-40, 133, true, 100, 133}, {100, 133, false, -40, 133}, {0, 233, false, -46, 155}, {0, 233, true, 116, 155},
        {0, 250, true, 125, 166},   {-50, 166, true, 125, 166},
    };
    for (const Case& c : cases) {
        // Both values are changed in place through references, so each run works on copies and the
        // starting values stay available for the failure text.
        int offset = c.offset;
        int height = c.height;
        (c.super ? SuperscriptOf : SubscriptOf)(offset, height);
        EXPECT_EQ(offset, c.newOffset) << c.offset << " " << c.height << " " << c.super;
        EXPECT_EQ(height, c.newHeight) << c.offset << " " << c.height << " " << c.super;
    }
}

TEST(NotesView, SuperscriptTwiceRestoresAndTheButtonsFollow)
{
    NotesFixture f;
    // \fs24 is 24 half-points, that is 12 points or 240 twips. The selection below covers only the
    // "2".
    f.SetText("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 x2 end}");
    f.Select(1, 2);
    f.Run(ID_CHAR_SUPERSCRIPT);
    // Half of 240 is the offset and two thirds of it the height.
    EXPECT_EQ(RtfFormat::CharOffset(f.FormatAt(1)), 120);
    EXPECT_EQ(RtfFormat::CharHeight(f.FormatAt(1)), 160);
    EXPECT_TRUE(f.Checked(ID_CHAR_SUPERSCRIPT));
    EXPECT_FALSE(f.Checked(ID_CHAR_SUBSCRIPT));
    f.Run(ID_CHAR_SUBSCRIPT); // from superscript: a subscript of the starting height
    // A fifth of 240, downward. Had the reduced height of 160 been taken as the base, the offset
    // would be -32 and the height 106.
    EXPECT_EQ(RtfFormat::CharOffset(f.FormatAt(1)), -48);
    EXPECT_EQ(RtfFormat::CharHeight(f.FormatAt(1)), 160);
    EXPECT_TRUE(f.Checked(ID_CHAR_SUBSCRIPT));
    // The run is a subscript already, so the same command now takes it back to the base line and
    // full height.
    f.Run(ID_CHAR_SUBSCRIPT);
    EXPECT_EQ(RtfFormat::CharOffset(f.FormatAt(1)), 0);
    EXPECT_EQ(RtfFormat::CharHeight(f.FormatAt(1)), 240);
    // The neighbours are untouched, and the result is what the notes store.
    EXPECT_EQ(RtfFormat::CharHeight(f.FormatAt(0)), 240);
    f.Run(ID_CHAR_SUPERSCRIPT);
    EXPECT_TRUE(f.doc.GetNotesRtf().contains("\\up12 2"));
}

TEST(NotesView, BoldOnAMixedSelectionSetsItAndOnAConsistentOneFlipsIt)
{
    NotesFixture f;
    // The first two characters are plain and the last two bold, so the button must show unchecked
    // for the whole range.
    f.SetText("{\\rtf1 ab{\\b cd}}");
    f.Select(0, 4);
    EXPECT_FALSE(f.Checked(ID_CHAR_BOLD));
    f.Run(ID_CHAR_BOLD);
    for (int i = 0; i < 4; ++i)
        EXPECT_GE(f.FormatAt(i).fontWeight(), QFont::Bold) << i;
    EXPECT_TRUE(f.Checked(ID_CHAR_BOLD));
    // Now all four characters are bold, so the same command clears them.
    f.Run(ID_CHAR_BOLD);
    for (int i = 0; i < 4; ++i)
        EXPECT_LT(f.FormatAt(i).fontWeight(), QFont::DemiBold) << i;
}

TEST(NotesView, TheAcceleratorsActOnTheSelection)
{
    NotesFixture f;
    f.SetText("{\\rtf1 word}");
    f.Select(0, 4);
    // The keys go to the view itself and not through the pane's command handler. The three formats
    // must add up on the same text, none replacing another.
    QTest::keyClick(f.view, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(f.view, Qt::Key_U, Qt::ControlModifier);
    QTest::keyClick(f.view, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(f.FormatAt(1).fontItalic());
    EXPECT_TRUE(f.FormatAt(1).fontUnderline());
    EXPECT_GE(f.FormatAt(1).fontWeight(), QFont::Bold);
}

TEST(NotesView, MixedFacesShowABlankAndChoosingTheBlankChangesNothing)
{
    NotesFixture f;
    // "ab" is Arial at 20 half-points, 10 points; "cd" is Courier New at 27 half-points, 13.5
    // points. Face and size both differ across the full selection.
    f.SetText("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\f0\\fs20 ab\\f1\\fs27 cd}");
    QComboBox* names = f.pane->Toolbar()->NameBox();
    QComboBox* sizes = f.pane->Toolbar()->SizeBox();
    f.Select(0, 4);
    f.pane->UpdateCmdUI();
    EXPECT_EQ(names->currentText(), QStringLiteral(" "));
    EXPECT_EQ(sizes->currentText(), QStringLiteral(" "));
    // Qt emits this signal only when the user picks an entry, not when code changes the current
    // one, so the test emits it by hand.
    emit names->activated(names->findText(QStringLiteral(" ")));
    EXPECT_EQ(RtfFormat::FaceName(f.FormatAt(0)), QStringLiteral("Arial"));
    EXPECT_EQ(RtfFormat::FaceName(f.FormatAt(3)), QStringLiteral("Courier New"));
    // One run: its face and its size ("%2d" of the height, an entry the list lacked).
    f.Select(2, 4);
    f.pane->UpdateCmdUI();
    EXPECT_EQ(names->currentText(), QStringLiteral("Courier New"));
    // 27 half-points are 270 twips, and 270 / 20 is 13 with the fraction dropped.
    EXPECT_EQ(sizes->currentText(), QStringLiteral("13"));
    f.Select(0, 1);
    f.pane->UpdateCmdUI();
    EXPECT_EQ(sizes->currentText(), QStringLiteral("10"));
    // Choosing a size sets twenty times it in twips.
    f.Select(0, 4);
    // The entry is found with its leading space, since sizes of one digit are padded to two
    // places. Eight points make 160 twips, and both runs must take them although their sizes
    // differed before.
    emit sizes->activated(sizes->findText(QStringLiteral(" 8")));
    EXPECT_EQ(RtfFormat::CharHeight(f.FormatAt(3)), 160);
    EXPECT_EQ(RtfFormat::CharHeight(f.FormatAt(0)), 160);
}

TEST(NotesView, TheSizeBoxListsTheSizesInNumericOrder)
{
    NotesFixture f;
    QComboBox* sizes = f.pane->Toolbar()->SizeBox();
    QStringList items;
    for (int i = 0; i < sizes->count(); ++i)
        items << sizes->itemText(i);
    // The blank entry comes first and stands for a mixed selection. A new fixture is needed here,
    // because showing a size such as 13 can add an entry to the box.
    EXPECT_EQ(items.join('|').toStdString(), " | 8| 9|10|11|12|14|16|18|20|22|24|26|28|36|48|72");
}

TEST(NotesView, IndentOutdentBulletAndAlignment)
{
    NotesFixture f;
    f.SetText("{\\rtf1 para}");
    // A caret without a selection: the paragraph commands below must act on the paragraph that
    // holds it.
    f.Select(1, 1);
    EXPECT_FALSE(f.Enabled(ID_PARA_OUTDENT));
    f.Run(ID_PARA_INDENT);
    f.Run(ID_PARA_INDENT);
    // Two steps make 1440 twips, one inch.
    EXPECT_EQ(f.view->ParagraphIndent(), 1440);
    EXPECT_TRUE(f.Enabled(ID_PARA_OUTDENT));
    // Outdent shows as checked as well as enabled while there is an indent to take away.
    EXPECT_TRUE(f.Checked(ID_PARA_OUTDENT));
    f.Run(ID_PARA_OUTDENT);
    f.Run(ID_PARA_OUTDENT);
    EXPECT_EQ(f.view->ParagraphIndent(), 0);
    EXPECT_FALSE(f.Enabled(ID_PARA_OUTDENT));

    f.Run(ID_PARA_BULLET);
    EXPECT_TRUE(f.Checked(ID_PARA_BULLET));
    // \pnlvlblt is the RTF control word for a bulleted paragraph, so the bullet has reached the
    // stored notes and not only the view.
    EXPECT_TRUE(f.doc.GetNotesRtf().contains("\\pnlvlblt"));
    f.Run(ID_PARA_BULLET);
    EXPECT_FALSE(f.Checked(ID_PARA_BULLET));

    // A paragraph without an alignment of its own counts as left aligned. The three alignments
    // exclude each other.
    EXPECT_TRUE(f.Checked(ID_PARA_LEFT));
    f.Run(ID_PARA_CENTER);
    EXPECT_TRUE(f.Checked(ID_PARA_CENTER));
    EXPECT_FALSE(f.Checked(ID_PARA_LEFT));
    f.Run(ID_PARA_RIGHT);
    EXPECT_TRUE(f.Checked(ID_PARA_RIGHT));
    EXPECT_TRUE(f.doc.GetNotesRtf().contains("\\qr"));
}

TEST(NotesView, TabGoesIntoTheTextAndCanBeUndone)
{
    NotesFixture f;
    f.SetText("{\\rtf1 abc}");
    // "bc" is selected, yet the result is "a\tbc": Tab goes in before the selection and does not
    // replace it. It must not move the focus to another widget either, and a single undo takes it
    // out again.
    f.Select(1, 3);
    QTest::keyClick(f.view, Qt::Key_Tab);
    EXPECT_EQ(f.view->toPlainText(), QStringLiteral("a\tbc"));
    EXPECT_TRUE(f.view->hasFocus());
    EXPECT_TRUE(f.Enabled(ID_NOTES_UNDO));
    f.Run(ID_NOTES_UNDO);
    EXPECT_EQ(f.view->toPlainText(), QStringLiteral("abc"));
}

TEST(NotesView, ColourComesFromTheDialogAndCancelKeepsTheOldOne)
{
    NotesFixture f;
    // The empty first entry of the colour table is index 0, the default colour, so \cf1 picks the
    // blue one.
    f.SetText("{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}\\cf1 blue}");
    f.Select(0, 4);
    // The script runs when the command opens its dialog. It first checks that the dialog starts
    // with the colour of the selection; a dialog of another type would make the reference cast
    // throw.
    f.ui.ScriptDialog([](CDialog& dlg) {
        auto& colour = dynamic_cast<CColourDlg&>(dlg);
        EXPECT_EQ(colour.m_colour, QColor(0, 0, 255));
        colour.SetCurrentColour(QColor(0, 128, 0));
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    f.Run(ID_CHAR_COLOR);
    EXPECT_EQ(f.FormatAt(0).foreground().color(), QColor(0, 128, 0));
    // Cancel must leave the green set by the first round, not go back to the blue of the loaded
    // text.
    f.ui.ScriptDialog([](CDialog& dlg) {
        dlg.ClickButton(IDCANCEL);
        return IDCANCEL;
    });
    f.Run(ID_CHAR_COLOR);
    EXPECT_EQ(f.FormatAt(2).foreground().color(), QColor(0, 128, 0));
}

TEST(NotesView, LinksOpenOnlyWebAddressesAndDocuments)
{
    ScriptedUi ui;
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("guide.pdf"));
    const QString program = dir.filePath(QStringLiteral("run.sh"));
    for (const QString& path : {document, program}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // The execute permission is what sets this file apart as a program, besides its extension; its
    // content is the same single byte as in the document.
    QFile(program).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    const QString documentLink = QUrl::fromLocalFile(document).toString();
    struct Case {
        QString link;
        QString opened; // empty: refused with a message
    };
    const Case cases[] = {
        {QStringLiteral("https://example.org/a"), QStringLiteral("https://example.org/a")},
        {QStringLiteral("www.example.org"), QStringLiteral("http://www.example.org")},
        {documentLink, documentLink},
        {QUrl::fromLocalFile(program).toString(), QString()},
        {QStringLiteral("file:///bin/ls"), QString()},
        {QStringLiteral("mailto:someone@example.org"), QString()},
    };
    for (const Case& c : cases) {
        // One scripted interface serves all cases, so the records of the previous link are dropped
        // before the next is tried.
        ui.opened.clear();
        ui.messages.clear();
        if (c.opened.isEmpty())
            ui.AnswerMessage(IDOK);
        CNotesView::OpenLink(c.link);
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(ui.opened.isEmpty()) << c.link.toStdString();
            // This has to stop the test on failure, since the next line reads the first message.
            ASSERT_EQ(ui.messages.size(), 1u) << c.link.toStdString();
            EXPECT_TRUE(ui.messages[0].text.contains(c.link));
        } else {
            EXPECT_EQ(ui.opened, QStringList{c.opened}) << c.link.toStdString();
            EXPECT_TRUE(ui.messages.empty());
        }
    }
}

TEST(NotesView, ClickingADetectedLinkOpensIt)
{
    NotesFixture f;
    f.SetText("{\\rtf1 See https://example.org/page for more}");
    // The rectangle is asked for a cursor of its own, so the caret in the view does not move. "See
    // " takes positions 0 to 3 and the address starts at 4, so position 10 lies inside it. The
    // rectangle is in viewport coordinates, which is why the click goes to the viewport.
    const QRect at = f.view->cursorRect([&] {
        QTextCursor c(f.view->document());
        c.setPosition(10);
        return c;
    }());
    EXPECT_EQ(f.view->LinkAt(at.center()), QStringLiteral("https://example.org/page"));
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, at.center());
    EXPECT_EQ(f.ui.opened, QStringList{QStringLiteral("https://example.org/page")});
    // Notes stored hold the text, not a link of their own.
    EXPECT_FALSE(f.doc.GetNotesRtf().contains("HYPERLINK"));
}

TEST(NotesView, TheEditPopupOffersTheFourCommands)
{
    NotesFixture f;
    f.SetText("{\\rtf1 text}");
    f.Select(0, 2);
    // Created without a parent, so the menu belongs to the test and the pointer deletes it.
    std::unique_ptr<QMenu> menu(f.view->CreateEditPopup(nullptr));
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << a->text();
    EXPECT_EQ(texts.join('|').toStdString(), "Cu&t\tCtrl+X|&Copy\tCtrl+C|&Paste\tCtrl+V|Select A&ll\tCtrl+A");
    // The fourth action is Select All. Only "te" was selected before, so finding "text" afterwards
    // shows that the action worked.
    menu->actions()[3]->trigger();
    EXPECT_EQ(f.view->textCursor().selectedText(), QStringLiteral("text"));
}

TEST(NotesView, TheViewShowsAndEditsTheDocumentsNotes)
{
    NotesFixture f;
    f.SetText("{\\rtf1 {\\b Title}\\par body}");
    EXPECT_EQ(f.view->toPlainText(), QStringLiteral("Title\nbody"));
    // The caret is moved to the end first, because typed keys go in where it stands and the check
    // looks at the end of the stored text.
    QTextCursor end = f.view->textCursor();
    end.movePosition(QTextCursor::End);
    f.view->setTextCursor(end);
    QTest::keyClicks(f.view, QStringLiteral(" more"));
    EXPECT_TRUE(RtfToPlainText(f.doc.GetNotesRtf()).endsWith(QStringLiteral("body more")));
}

TEST(NotesView, NotesFilesLoadAndSave)
{
    NotesFixture f;
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.rtf"));
    QFile file(in);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi {\\i from a file}\\par}");
    // Closing writes out the buffered bytes, so the load that follows reads the complete file.
    file.close();
    f.ui.AnswerFile(in);
    f.doc.OnCmdMsg(32879, nullptr); // Load Notes from RTF file
    // The closing \par does not show up as an empty last line.
    EXPECT_EQ(f.view->toPlainText(), QStringLiteral("from a file"));
    EXPECT_TRUE(f.FormatAt(0).fontItalic());
    ASSERT_EQ(f.ui.fileRequests.size(), 1u);
    // The filter is a list of description and pattern pairs separated by bars, closed by a double
    // bar.
    EXPECT_EQ(f.ui.fileRequests[0].filter, QStringLiteral("notes (*.rtf)|*.rtf||"));

    const QString out = dir.filePath(QStringLiteral("out.rtf"));
    f.ui.AnswerFile(out);
    f.doc.OnCmdMsg(32880, nullptr); // Save Notes as RTF file
    ASSERT_EQ(f.ui.fileRequests.size(), 2u);
    // The suggested name has no extension; the default extension checked below is passed
    // separately.
    EXPECT_EQ(f.ui.fileRequests[1].initialPath, QStringLiteral("Axonetta notes"));
    EXPECT_EQ(f.ui.fileRequests[1].defaultExt, QStringLiteral("rtf"));
    QFile saved(out);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.startsWith("{\\rtf1"));
    EXPECT_EQ(RtfToPlainText(bytes), QStringLiteral("from a file"));
}

// A file chosen by mistake (a picture, a program) is no notes file: the notes typed so far
// stay, unchanged and not marked, and the user is told why. Plain text is still read.
TEST(NotesView, LoadingAFileThatIsNeitherRtfNorTextKeepsTheNotes)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool taken;
    };
    // The explicit length of 4 keeps the zero bytes, where a constructor without it would stop
    // after the "h". Zero and escape bytes rule a file out, while tabs, line ends and a form feed
    // pass as text. Spaces before the opening brace do not stop a file from being RTF.
    const Case cases[] = {
        {"png", QByteArray::fromHex("89504E470D0A1A0A0000000D49484452000000C800000064"), false},
        {"utf16", QByteArray("h\0i\0", 4), false},
        {"escape", QByteArray("text\x1B[0m"), false},
        {"plain text", QByteArray("A line\r\n\tand a tab\f"), true},
        {"rtf", QByteArray("  {\\rtf1 rich}"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NotesFixture f;
        f.SetText("{\\rtf1 typed by the student}");
        // Cleared after the text is set, so that the flag checked below can only come from the
        // load.
        f.doc.SetModifiedFlag(false);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chosen.rtf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        f.ui.AnswerFile(path);
        if (!c.taken)
            f.ui.ExpectMessage(QStringLiteral("The file \"chosen.rtf\" holds neither RTF nor text. The notes are "
                                              "left as they were."));
        f.doc.OnCmdMsg(32879, nullptr); // Load Notes from RTF file
        // The text must be the old one exactly when the file was refused, and the modified flag
        // must agree with that.
        EXPECT_EQ(f.view->toPlainText() == QStringLiteral("typed by the student"), !c.taken);
        EXPECT_EQ(f.doc.IsModified(), c.taken);
        EXPECT_EQ(f.ui.messages.size(), c.taken ? 0u : 1u);
    }
}

namespace {
// Clipboard data that counts the questions asked of it.
class CountedMimeData : public QMimeData {
public:
    // The text makes this valid data to paste; the counter belongs to the caller.
    explicit CountedMimeData(int& asked) : m_asked(asked) { setText(QStringLiteral("pasted")); }
    bool hasFormat(const QString& type) const override
    {
        // Counting works in a const method because the member is a reference to an int outside the
        // object.
        ++m_asked;
        return QMimeData::hasFormat(type);
    }
    QStringList formats() const override
    {
        ++m_asked;
        return QMimeData::formats();
    }

private:
    // The int must outlive this object, which the clipboard owns once it is handed over.
    int& m_asked;
};
} // namespace

// Paste follows the clipboard, which is asked when it changes and not on every update of
// the toolbar (on X each question is a round trip to the server).
TEST(NotesView, PasteFollowsTheClipboardWithoutAskingItOnEveryUpdate)
{
    NotesFixture f;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard is shared by the whole process, so anything left by an earlier test is removed
    // first.
    clipboard->clear();
    EXPECT_FALSE(f.Enabled(ID_NOTES_PASTE));
    int asked = 0;
    clipboard->setMimeData(new CountedMimeData(asked));
    EXPECT_TRUE(f.Enabled(ID_NOTES_PASTE));
    // Questions asked because of the change itself are included here; only those added by the
    // twenty updates below count against the code.
    const int afterChange = asked;
    for (int i = 0; i < 20; ++i)
        f.pane->UpdateCmdUI();
    EXPECT_EQ(asked, afterChange);
    f.Run(ID_NOTES_PASTE);
    EXPECT_TRUE(f.view->toPlainText().contains(QStringLiteral("pasted")));
    // This also takes the counting object off the clipboard before the int it refers to goes out
    // of scope.
    clipboard->clear();
    EXPECT_FALSE(f.Enabled(ID_NOTES_PASTE));
}
