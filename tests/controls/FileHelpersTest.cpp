// Text and data files through the file dialogs.
#include "controls/FileHelpers.h"

#include "platform/ScriptedUi.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks the helpers that ask for a file name and then read or write the file, with a ScriptedUi
// standing in for the file dialog and the message boxes. Answers are queued before each call, and
// an empty path plays the user cancelling. The requests the dialog received are recorded, so their
// filter, extension and flags can be compared. A result of 1 means success and 0 means cancelled
// or failed.
TEST(SaveTextToFile, AsksWithTheTextFilterAndWrites)
{
    ScriptedUi ui;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    ui.AnswerFile(path);
    EXPECT_EQ(SaveTextToFile(QStringLiteral("a\t1\nb\t2\n")), 1);
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    EXPECT_TRUE(ui.fileRequests[0].save);
    EXPECT_TRUE(ui.fileRequests[0].overwritePrompt);
    EXPECT_EQ(ui.fileRequests[0].defaultExt, QStringLiteral("txt"));
    EXPECT_EQ(ui.fileRequests[0].filter, QStringLiteral("text (.txt)|*.txt|all files|*.*||"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("a\t1\nb\t2\n"));
    ui.AnswerFile(QString());
    EXPECT_EQ(SaveTextToFile(QStringLiteral("x")), 0); // cancelled
}

TEST(BrowseTextFileForRead, MissingFileIsReported)
{
    ScriptedUi ui;
    QFile file;
    // The directory does not exist either, so opening the file must fail even though the dialog
    // returned a path.
    ui.AnswerFile(QStringLiteral("/nonexistent/x.txt"));
    ui.AnswerMessage(IDOK);
    EXPECT_EQ(BrowseTextFileForRead(file, QStringLiteral("Load")), 0);
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("The specified file could not be opened."));
    EXPECT_TRUE(ui.fileRequests[0].mustExist);
}

TEST(OpenTempDataFile, PrivateUniqueFile)
{
    ScriptedUi ui;
    QFile a, b;
    ASSERT_EQ(OpenTempDataFile(a, false, {}, {}, {}, {}), 1);
    ASSERT_EQ(OpenTempDataFile(b, false, {}, {}, {}, {}), 1);
    EXPECT_NE(a.fileName(), b.fileName());
    EXPECT_TRUE(QFileInfo(a.fileName()).fileName().startsWith(QStringLiteral("dat")));
    // The mask keeps only the read rights of the group and of others, and neither may be set.
    EXPECT_EQ(a.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    EXPECT_EQ(a.write("xy"), 2);
    // Writing left the position at 2, so without going back to the start the read would return
    // nothing.
    a.seek(0);
    EXPECT_EQ(a.readAll(), QByteArray("xy"));
    a.remove();
    b.remove();
}

TEST(BrowseForFile, NothingWrittenUnlessWhollyWritten)
{
    ScriptedUi ui;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.dat"));
    ui.AnswerFile(path);
    ui.AnswerMessage(IDOK);
    // The callback writes all three bytes but still returns false. Its result decides, so no file
    // may appear at the chosen path, not even a partial one.
    EXPECT_EQ(BrowseForFile(QStringLiteral("data|*.dat||"), QStringLiteral("dat"),
                            [](QIODevice& out) { return out.write("abc") == 3 && false; }),
              0);
    EXPECT_FALSE(QFile::exists(path));
    ui.AnswerFile(QString());
    EXPECT_EQ(BrowseForFile(QStringLiteral("data|*.dat||"), QStringLiteral("dat"), [](QIODevice&) { return true; }),
              0); // cancelled
}

} // namespace
