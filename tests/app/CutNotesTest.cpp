// A file cut inside its notes: the notes are its last item, so nothing but their own
// unclosed group shows the cut. The values open, the user is told and chooses what
// happens to what is left of the notes, and the document stays marked changed.
#include "AppTestSupport.h"

#include "modelbase/AppState.h"
#include "resources/CommandIds.h"

using namespace apptest;

namespace {

const QString kCutNotesMessage =
    QStringLiteral("The notes of this file are cut short: the file ends before they do.\nThe model's values are "
                   "whole and have been opened.\n\nDo you want to keep what is left of the notes? Choose No to "
                   "discard them.");

QByteArray DefaultFile(const char* name)
{
    return ReadFile(QStringLiteral(AXONETTA_TESTS_DIR "/runner/%1").arg(QLatin1String(name)));
}

// Where the notes begin: just after the closing string.
qsizetype NotesStart(const QByteArray& file)
{
    const QByteArray endCheck = WideString(QStringLiteral("endCheck"));
    const qsizetype at = file.lastIndexOf(endCheck);
    return at < 0 ? -1 : at + endCheck.size();
}

struct ModelFile {
    int chooser; // the chooser's number of a model other than the file's, to start on
    int model;
    const char* name;
};
const ModelFile kFiles[] = {
    {2, 0, "hh-default.kvtm"},      {1, 1, "patch-default.kvtm"},   {1, 2, "cable-default.kvtm"},
    {1, 3, "network-default.kvtm"}, {1, 4, "goldman-default.kvtm"}, {1, 5, "advhh-default.kvtm"},
    {1, 6, "wilcow-default.kvtm"},
};

class CutNotesTest : public AppTest {
protected:
    // The file as the program writes it again: the values, and the notes as it writes them.
    QByteArray Stored() { return Doc()->StoreToBytes(); }
};

TEST_F(CutNotesTest, AWholeFileOpensWithoutAWordAndUnchanged)
{
    for (const ModelFile& f : kFiles) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(Start(f.chooser));
        const QByteArray whole = DefaultFile(f.name);
        ASSERT_GT(NotesStart(whole), 100);
        ASSERT_TRUE(OpenBytes(QStringLiteral("whole.kvtm"), whole));
        EXPECT_TRUE(ui.messages.empty()) << ui.LastMessage().toStdString();
        EXPECT_EQ(ModelIndex, f.model);
        EXPECT_FALSE(Doc()->IsModified());
        EXPECT_FALSE(NotesText().isEmpty());
    }
}

// Every model's file, cut where its notes begin, inside their header, in the middle and
// just before their closing brace; the user keeps what is left or discards it.
TEST_F(CutNotesTest, EveryModelsFileCutInsideItsNotesOpensItsValuesAndSaysSo)
{
    for (const ModelFile& f : kFiles) {
        const QByteArray whole = DefaultFile(f.name);
        const qsizetype start = NotesStart(whole);
        ASSERT_GT(start, 100) << f.name;
        const qsizetype closing = whole.lastIndexOf('}') - start;
        ASSERT_GT(closing, 20) << f.name;

        // The values as the whole file gives them, written again.
        ASSERT_TRUE(Start(f.chooser));
        ASSERT_TRUE(OpenBytes(QStringLiteral("whole.kvtm"), whole));
        const QByteArray values = Stored().left(start);

        for (qsizetype inNotes : {qsizetype(0), qsizetype(1), qsizetype(6), closing / 2, closing}) {
            for (int answer : {IDYES, IDNO}) {
                const QByteArray cut = whole.left(start + inNotes);
                SCOPED_TRACE(testing::Message() << f.name << " cut at " << cut.size() << " answered " << answer);
                ASSERT_TRUE(Start(f.chooser));
                ui.messages.clear();
                ui.ExpectMessage(kCutNotesMessage, answer);
                ASSERT_TRUE(OpenBytes(QStringLiteral("cut.kvtm"), cut));
                ASSERT_EQ(ui.messages.size(), 1u);
                EXPECT_EQ(ui.messages[0].Buttons(), UINT(MB_YESNO));
                EXPECT_EQ(ModelIndex, f.model);
                EXPECT_EQ(Stored().left(start), values);
                if (answer == IDYES)
                    EXPECT_EQ(Notes(), NotesReadFrom(cut.mid(start)));
                else
                    EXPECT_EQ(NotesText(), QString());
                // Seen or not, the cut file is not a saved one: leaving asks.
                EXPECT_TRUE(Doc()->IsModified());
                ui.ExpectMessage(QStringLiteral("Save changes to cut.kvtm?"), IDCANCEL);
                EXPECT_FALSE(Frame()->close());
                EXPECT_EQ(ui.messages.size(), 2u);
            }
        }
    }
}

// Saved after the question, the file is whole again and opens without one: cut where
// the file was (inside the notes' font table, before any text) and in the middle
// of their text.
TEST_F(CutNotesTest, TheNotesKeptAreSavedWholeAndOpenAgainQuietly)
{
    const QByteArray whole = DefaultFile("cable-default.kvtm");
    const qsizetype start = NotesStart(whole);
    ASSERT_LT(start, 1986);
    for (qsizetype cut : {qsizetype(1986), (start + whole.size()) / 2}) {
        SCOPED_TRACE(cut);
        ASSERT_TRUE(Start(1));
        ui.messages.clear();
        ui.ExpectMessage(kCutNotesMessage, IDYES);
        ASSERT_TRUE(OpenBytes(QStringLiteral("cut.kvtm"), whole.left(cut)));
        const QStringList kept = Notes();
        EXPECT_EQ(NotesText().isEmpty(), cut == 1986);
        Frame()->RouteCmd(ID_FILE_SAVE, nullptr);
        EXPECT_FALSE(Doc()->IsModified());

        ASSERT_TRUE(Start(1));
        ui.messages.clear();
        ASSERT_TRUE(Open(Path(QStringLiteral("cut.kvtm"))));
        EXPECT_TRUE(ui.messages.empty()) << ui.LastMessage().toStdString();
        EXPECT_EQ(Notes(), kept);
        EXPECT_FALSE(Doc()->IsModified());
    }
}

} // namespace
