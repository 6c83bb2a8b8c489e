// Saving a file read in the older format writes the current format beside it.
#include "AppTestSupport.h"

#include "app/NotesPane.h"
#include "app/NotesView.h"
#include "modelbase/AppState.h"
#include "resources/CommandIds.h"

#include <QDir>
#include <QTest>

using namespace apptest;

namespace {

// An older-format Advanced HH file with one add-in at (20, 12) and images locked.
QByteArray OlderFormatFile()
{
    // The notes come last, as bare RTF text straight after the binary part; once the file is
    // loaded, the tests expect them in the pane as the text "old".
    return NarrowString("Axonetta v 4.2") +
           Hex("03 00 00 00  05 00 00 00  00 00 00 00  00 00 00 00  D2 04 00 00  00 00 00 00  D2 04 00 00"
               "00 00 00 00  02 00 00 00"
               "01 00  FF FF 01 00 06 00 43 41 64 64 49 6E  00 00 20 41  00 00 C0 40  D2 04 00 00"
               "D2 04 00 00  D2 04 00 00  03 65 6E 64") +
           "{\\rtf1 old}";
}

// Its one helper goes through the frame's command routing, so the choice of the file name and the
// questions to the user are part of each test.
class SaveTest : public AppTest {
protected:
    // Sends the Save command instead of calling the document's DoSave with a path, because the
    // path that Save picks is what these tests check.
    void Save() { Frame()->RouteCmd(ID_FILE_SAVE, nullptr); }
};

// Loads the older file, saves it, checks the new file's first and last bytes, then opens that file
// and compares it with what was loaded.
TEST_F(SaveTest, AnOlderFileIsSavedInTheCurrentFormatBesideIt)
{
    ASSERT_TRUE(Start(1));
    ASSERT_TRUE(OpenBytes(QStringLiteral("cell.kvt"), OlderFormatFile()));
    // Taken before the save, so that it can be compared both with the tail of the written file and
    // with the notes read back from it.
    const QByteArray notes = Doc()->GetNotesRtf();
    Save();
    EXPECT_TRUE(ui.messages.empty()) << ui.LastMessage().toStdString();
    EXPECT_EQ(ReadFile(Path(QStringLiteral("cell.kvt"))), OlderFormatFile());
    EXPECT_EQ(Doc()->GetPathName(), Path(QStringLiteral("cell.kvtm")));
    EXPECT_EQ(WindowTitle(), QStringLiteral("Axonetta Advanced HH model - cell.kvtm"));

    const QByteArray saved = ReadFile(Path(QStringLiteral("cell.kvtm")));
    ASSERT_FALSE(saved.isEmpty());
    // The 40 bytes are the version text and one int32: 16 characters at two bytes each make 32,
    // the number takes 4, and the other 4 are the text's prefix.
    EXPECT_EQ(saved.left(40), WideString(QStringLiteral("Axonetta v 5.7.1")) + I32(8));
    // The notes follow the end marker directly and run to the end of the file, so nothing may be
    // written after them.
    EXPECT_TRUE(saved.endsWith(WideString(QStringLiteral("endCheck")) + notes));

    // It reads back as the same model and data.
    ASSERT_TRUE(Start(1));
    // The program was just started with model 1, so the model index 5 and the add-in checked below
    // have to come from the saved file.
    ASSERT_TRUE(Open(Path(QStringLiteral("cell.kvtm"))));
    EXPECT_EQ(ModelIndex, 5);
    EXPECT_EQ(OldFile, 0);
    EXPECT_EQ(Data()->m_bLockImages, 1);
    ASSERT_EQ(Data()->m_addIns.GetSize(), 1);
    EXPECT_EQ(Data()->m_addIns.GetAt(0)->x, 20);
    EXPECT_EQ(Data()->m_addIns.GetAt(0)->y, 12);
    EXPECT_EQ(NotesText(), QStringLiteral("old"));
    EXPECT_EQ(Doc()->GetNotesRtf().toStdString(), notes.toStdString());
}

// A file of the current format whose name ends in capitals (copied from a memory stick or
// an older system) is saved in place: Save must not leave the opened file as it was and
// write a second one beside it; nor does Save As change the name the user typed.
TEST_F(SaveTest, ACurrentFileWithItsExtensionInCapitalsIsSavedInPlace)
{
    // The fixture is only read; its bytes are opened under another name in the test's own
    // directory, so saving can't change the original.
    const QByteArray file = ReadFile(QStringLiteral(AXONETTA_TESTS_DIR "/runner/wilcow-default.kvtm"));
    ASSERT_FALSE(file.isEmpty());
    for (const QString& name : {QStringLiteral("LAB.KVTM"), QStringLiteral("Lab.Kvtm")}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(Start(1));
        ASSERT_TRUE(OpenBytes(name, file));
        Doc()->SetNotesRtf("{\\rtf1 changed}");
        // Set by hand because the notes were changed through the document and not typed; without
        // it the check that Save clears the flag would prove little.
        Doc()->SetModifiedFlag(true);
        Save();
        EXPECT_TRUE(ui.messages.empty()) << ui.LastMessage().toStdString();
        EXPECT_EQ(Doc()->GetPathName(), Path(name));
        EXPECT_FALSE(Doc()->IsModified());
        EXPECT_TRUE(ReadFile(Path(name)).contains("changed"));
        // QDir matches name filters without regard to case unless told otherwise, so "*.kvtm"
        // finds LAB.KVTM as well as a lower-case file written beside it.
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.kvtm")}, QDir::Files, QDir::Name), QStringList{name})
            << "no second file beside it";

        const QString copy = Path(QStringLiteral("COPY.KVTM"));
        // The answer is queued before the command is sent, since the file dialog is asked for
        // while the command runs.
        ui.AnswerFile(copy);
        Frame()->RouteCmd(ID_FILE_SAVE_AS, nullptr);
        ASSERT_EQ(ui.fileRequests.size(), 1u);
        EXPECT_EQ(ui.fileRequests[0].initialPath, Path(name));
        EXPECT_EQ(Doc()->GetPathName(), copy);
        EXPECT_TRUE(ReadFile(copy).contains("changed"));
        // Both files must go before the next round: its listing expects exactly one file, and a
        // leftover COPY.KVTM would match the filter too.
        QFile::remove(copy);
        QFile::remove(Path(name));
        // The next round again expects exactly one file request.
        ui.fileRequests.clear();
    }
}

// Puts a foreign cell.kvtm where Save wants to write, then answers No and Yes in turn. No must
// leave that file and the document's path alone; the older cell.kvt stays as it was in both cases.
TEST_F(SaveTest, ADifferentFileOfThatNameIsReplacedOnlyWhenTheUserSaysSo)
{
    const QByteArray other = "other program's file";
    const struct {
        int answer;
        bool replaced;
    } cases[] = {{IDNO, false}, {IDYES, true}};
    // The order matters: the Yes round comes last and leaves a converted cell.kvtm behind, which
    // the check after the loop relies on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(Start(1));
        ui.messages.clear();
        WriteFile(Path(QStringLiteral("cell.kvtm")), other);
        ASSERT_TRUE(OpenBytes(QStringLiteral("cell.kvt"), OlderFormatFile()));
        ui.AnswerMessage(c.answer);
        Save();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text,
                  QStringLiteral("The file \"cell.kvtm\" already exists.\nDo you want to replace it?"));
        EXPECT_EQ(ui.messages[0].Buttons(), UINT(MB_YESNO));
        // Compares two truths: after No the file still equals the foreign bytes (true, true),
        // after Yes it doesn't (false, false).
        EXPECT_EQ(ReadFile(Path(QStringLiteral("cell.kvtm"))) == other, !c.replaced);
        EXPECT_EQ(Doc()->GetPathName(), Path(c.replaced ? QStringLiteral("cell.kvtm") : QStringLiteral("cell.kvt")));
        EXPECT_EQ(ReadFile(Path(QStringLiteral("cell.kvt"))), OlderFormatFile());
    }

    // The same contents again: nothing to ask.
    ASSERT_TRUE(Start(1));
    ui.messages.clear();
    // The cell.kvtm of the Yes round was made from these same bytes, so saving them again would
    // write what is already there. No answer is queued for a question.
    ASSERT_TRUE(OpenBytes(QStringLiteral("cell.kvt"), OlderFormatFile()));
    Save();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Doc()->GetPathName(), Path(QStringLiteral("cell.kvtm")));
}

} // namespace

namespace {

// Adds typed notes to the fixture. The tests work on a current-format cell.kvtm, so a plain save
// has no need of a new name.
class ChangedNotesTest : public SaveTest {
protected:
    // Types through key events at the end of the text, so "file notes" becomes "file notes mine".
    // Messages up to then are dropped, which makes the first one recorded afterwards the question
    // under test.
    void TypeNotes(const QString& text)
    {
        CNotesView* view = Frame()->NotesPane()->GetView();
        view->moveCursor(QTextCursor::End);
        QTest::keyClicks(view, text);
        ui.messages.clear();
    }
    // The file name is fixed, so cell.kvtm has to be the open document whenever this text is
    // expected.
    QString AskText() const { return QStringLiteral("Save changes to cell.kvtm?"); }
};

TEST_F(ChangedNotesTest, ClosingTheWindowOffersToSaveThemAndCancelKeepsEverything)
{
    ASSERT_TRUE(Start(1));
    WriteFile(Path(QStringLiteral("cell.kvtm")), Envelope().Bytes());
    ASSERT_TRUE(Open(Path(QStringLiteral("cell.kvtm"))));
    TypeNotes(QStringLiteral(" mine"));
    ui.AnswerMessage(IDCANCEL);
    // QWidget::close returns false when the window refuses the close event, which is how Cancel
    // shows here.
    EXPECT_FALSE(Frame()->close());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, AskText());
    EXPECT_EQ(ui.messages[0].Buttons(), UINT(MB_YESNOCANCEL));
    EXPECT_EQ(NotesText(), QStringLiteral("file notes mine"));
}

// Runs each of the six commands with each of the three answers, 18 rounds in all. Cancel keeps the
// notes, No drops them, and Yes writes them to cell.kvtm before they are replaced.
TEST_F(ChangedNotesTest, EveryCommandThatReplacesThemAsksFirstAndYesSavesThem)
{
    // 0 opens another file directly; File > Open is answered with the other file; the
    // second recent file is the other one, opened before; a model switch goes to Goldman.
    const UINT goldman = GetModelInfo(4).commandId;
    const UINT commands[] = {ID_FILE_NEW, 0, ID_FILE_OPEN, ID_FILE_MRU_FILE1 + 1, ID_RESET, goldman};
    const struct {
        int answer;
        bool replaced;
        bool saved;
    } answers[] = {{IDCANCEL, false, false}, {IDNO, true, false}, {IDYES, true, true}};
    for (const UINT command : commands) {
        for (const auto& c : answers) {
            SCOPED_TRACE(testing::Message() << command << " " << c.answer);
            ASSERT_TRUE(Start(1));
            // Both files are written afresh in each round, because a Yes round leaves "mine" in
            // cell.kvtm and the next check for unsaved notes would then fail.
            WriteFile(Path(QStringLiteral("cell.kvtm")), Envelope().Bytes());
            WriteFile(Path(QStringLiteral("other.kvtm")), Envelope().Bytes());
            ASSERT_TRUE(Open(Path(QStringLiteral("other.kvtm"))));
            ASSERT_TRUE(Open(Path(QStringLiteral("cell.kvtm"))));
            TypeNotes(QStringLiteral(" mine"));
            ui.AnswerMessage(c.answer);
            // Only File > Open asks for a name; the other commands already know what to load.
            if (command == ID_FILE_OPEN)
                ui.AnswerFile(Path(QStringLiteral("other.kvtm")));
            if (command)
                Frame()->RouteCmd(command, nullptr);
            else
                app->OpenDocumentFile(Path(QStringLiteral("other.kvtm")));
            FlushDeletes();
            // Only the first message is checked, so a command may show further ones after the
            // question.
            ASSERT_FALSE(ui.messages.empty());
            EXPECT_EQ(ui.messages[0].text, AskText());
            EXPECT_EQ(NotesText() == QStringLiteral("file notes mine"), !c.replaced);
            // Looks at the file on disk: "mine" may be there only after Yes.
            EXPECT_EQ(ReadFile(Path(QStringLiteral("cell.kvtm"))).contains("mine"), c.saved);
            // Cancel leaves the model as it was.
            EXPECT_EQ(ModelIndex, command == goldman && c.replaced ? 4 : 0);
        }
    }
}

} // namespace

namespace {

class SpinPermissionTest : public AppTest {};

// Stored data with an empty tutorial address: the spin permission is the tenth int32.
QByteArray StoredData(int spinPermission)
{
    // The fields around the permission are spelled out too, so a change to another stored default
    // fails the test as well.
    return Hex("02 00 00 00  00 00 00 00  01 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00"
               "C8 00 00 00  C8 00 00 00  00 00 00 00") +
           I32(spinPermission) + Hex("FF FE FF 00") + Hex(kEmptyListHex) + Hex(kEmptyListHex) + Hex(kEmptyListHex) +
           Hex(kEmptyListHex) + Hex("D2 04 00 00");
}

} // namespace

// Stores a new document for each case and looks for the permission in its bytes. The notice is
// expected only when the setting is on, and the permission is stored as 1 only if the user then
// presses OK.
TEST_F(SpinPermissionTest, StoringAFileAsksBeforeTheSpinPermissionGoesIntoIt)
{
    struct Case {
        int allow;
        int button; // the notice's button, 0 when no notice is expected
        int stored;
    };
    const Case cases[] = {{0, 0, 0}, {1, IDCANCEL, 0}, {1, IDOK, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        CNotifyNoShowAgain::ClearSuppressed();
        ui.dialogsShown.clear();
        m_bAllowEditAllSpin = c.allow;
        QString caption;
        QString text;
        QString noButton;
        if (c.button != 0)
            ui.ScriptDialog([&](CDialog& d) {
                caption = d.windowTitle();
                text = d.GetDlgItemText(CNotifyNoShowAgain::IDC_TEXT);
                noButton = d.GetDlgItemText(IDCANCEL);
                d.ClickButton(c.button);
                return c.button;
            });
        CAxonettaDoc doc;
        doc.CreateModelData(0);
        // The expected bytes hold an empty address, so a default one would make the comparison
        // fail.
        doc.m_pData->m_strTutorialURL.clear();
        const QByteArray bytes = doc.StoreToBytes();
        EXPECT_TRUE(bytes.contains(StoredData(c.stored))) << ToHex(bytes);
        if (c.button == 0) {
            EXPECT_TRUE(ui.dialogsShown.isEmpty());
            continue;
        }
        EXPECT_EQ(ui.dialogsShown.size(), 1);
        EXPECT_EQ(caption, QStringLiteral("Information"));
        EXPECT_EQ(text, QStringLiteral("Do you want to allow full edit of spin button controls in re-loaded "
                                       "file?\n(Suggest for development only.)"));
        // The notice's Cancel button is labelled "No", so IDCANCEL in the cases means that the
        // user declined.
        EXPECT_EQ(noButton, QStringLiteral("No"));
    }
}
