// Saves on a full disk: the document, its notes and its restore points keep the old file
// whole, say why, and a document that was not saved is not shown as saved.
#include "AppTestSupport.h"
#include "FileSizeLimit.h"

#include "app/AxonettaDoc.h"
#include "resources/CommandIds.h"

#include <QTemporaryDir>
#include <QTextDocument>

using namespace apptest;

namespace {

class FullDiskSaveTest : public AppTest {
protected:
    // Changed notes, short or longer than the writer's buffer on their own.
    void ChangeNotes(bool large)
    {
        Doc()->NotesDocument()->setPlainText(QStringLiteral("The squid axon fires. ").repeated(large ? 1000 : 3));
        Doc()->NotesDocument()->setModified(true);
    }
    bool Saved() const { return !Doc()->NotesDocument()->isModified(); }

    // 1 when the document now stands for the file at path, 0 when the save failed and
    // left the document unsaved under its old name and title, 3 for anything between.
    int DocumentOutcome(const QString& path, const QString& pathBefore, const QString& titleBefore) const
    {
        if (Saved())
            return Doc()->GetPathName() == path ? 1 : 3;
        return Doc()->GetPathName() == pathBefore && WindowTitle() == titleBefore ? 0 : 3;
    }
    int SaveDocument(UINT command, const QString& path, bool large)
    {
        ChangeNotes(large);
        if (command == ID_FILE_SAVE) {
            Doc()->SetPathName(path);
            app->UpdateTitle();
        }
        const QString pathBefore = Doc()->GetPathName();
        const QString titleBefore = WindowTitle();
        Frame()->RouteCmd(command, nullptr);
        return DocumentOutcome(path, pathBefore, titleBefore);
    }
};

TEST_F(FullDiskSaveTest, SaveSaveAsAndTheNotesKeepTheOldFile)
{
    ASSERT_TRUE(Start(1));
    const struct {
        const char* name;
        bool asksFile;
        UINT command;
    } writers[] = {
        {"save.kvtm", false, ID_FILE_SAVE},
        {"save as.kvtm", true, ID_FILE_SAVE_AS},
        {"notes.rtf", true, ID_SAVE_NOTES},
    };
    for (const auto& writer : writers) {
        for (const bool large : {false, true}) {
            ExpectFullDiskKeepsOldFile(dir.path(), QString::fromLatin1(writer.name), large, writer.asksFile,
                                       [&](const QString& path) {
                                           if (writer.command != ID_SAVE_NOTES)
                                               return SaveDocument(writer.command, path, large);
                                           ChangeNotes(large);
                                           Frame()->RouteCmd(writer.command, nullptr);
                                           return kNoResult;
                                       });
        }
    }
}

TEST_F(FullDiskSaveTest, ARestorePointThatCannotBeWrittenIsNeitherKeptNorListed)
{
    ASSERT_TRUE(Start(1));
    QTemporaryDir temp;
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large);
        ChangeNotes(large);
        ASSERT_EQ(Doc()->StoreToBytes().size() > kWriteBufferSize, large);
        const LimitedSave limited = SaveWithFileSizeLimit({}, [&] {
            qputenv("TMPDIR", temp.path().toLocal8Bit());
            Frame()->RouteCmd(ID_RESTORE_POINT_SAVE, nullptr);
            return int(Doc()->m_restorePoints.size());
        });
        EXPECT_EQ(limited.result, 0);
        ASSERT_EQ(limited.messages.size(), 1u);
        // The file was made: what failed is the write, and the system says why.
        EXPECT_TRUE(limited.messages[0].startsWith(
            QStringLiteral("Unable to write the restore point to the temporary file %1/kvt").arg(temp.path())));
        EXPECT_TRUE(
            limited.messages[0].endsWith(QStringLiteral(".tmp.\nNo restore point has been saved.\nFile too large")));
        EXPECT_EQ(FolderSnapshot(temp.path()), QString());
    }
}

} // namespace
