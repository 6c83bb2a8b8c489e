/*
 * Drives a document's restore points through its command handler, with a scripted user interface
 * answering the dialogs and messages. A save command writes the model data and notes to a
 * temporary file and adds its path to the document's list; the view command shows that list in a
 * dialog and loads the chosen file back. Each saved state carries its own level number in both
 * data and notes, so a test can tell which point came back. Replies must be queued before the
 * command that needs them, because the command runs the dialog or message itself.
 */
#include "app/RestorePoints.h"
#include "app/AxonettaDoc.h"
#include "app/NotesView.h"
#include "modelbase/AxonettaData.h"
#include "platform/Controls.h"
#include "platform/ScriptedServices.h"
#include "platform/ScriptedUi.h"
#include "resources/CommandIds.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
struct RestoreFixture {
    // Declared before the document, so it is there when the document is built and still there when
    // the document is destroyed.
    ScriptedUi ui;
    CAxonettaDoc doc;
    RestoreFixture() { doc.CreateModelData(0); }
    // The level marks the point twice: level 2 gives a slow-down of 2 and the notes "notes 2", so
    // a restore that missed either part would show.
    void SavePointWithLevel(int level)
    {
        doc.m_pData->m_nSlowDown = level;
        doc.SetNotesRtf(QStringLiteral("{\\rtf1 notes %1}").arg(level).toLatin1());
        doc.OnCmdMsg(ID_RESTORE_POINT_SAVE, nullptr);
    }
    // Passing a CCmdUI asks for the command's state; the same call with a null pointer, as in the
    // save above, carries the command out.
    bool Enabled(unsigned id)
    {
        CCmdUI ui(id);
        doc.OnCmdMsg(id, &ui);
        return ui.m_bEnabled;
    }
    // Picks a row in the dialog and restores, with or without clearing later points.
    void Restore(int row, bool clearLater, QStringList* shown = nullptr)
    {
        // The script captures by copy, but shown is a pointer, so the texts still reach the
        // caller's list.
        ui.ScriptDialog([=](CDialog& dlg) {
            auto* list = GetDlgItemAs<QListWidget>(&dlg, CRestorePointSelect::IDC_LIST);
            if (shown)
                for (int i = 0; i < list->count(); ++i)
                    *shown << list->item(i)->text();
            // Read before the script picks its own row, so it records the dialog's initial
            // selection. With three points, shown gets four entries: three labels, then the row
            // number.
            if (shown)
                *shown << QString::number(list->currentRow());
            list->setCurrentRow(row);
            GetDlgItemAs<QCheckBox>(&dlg, CRestorePointSelect::IDC_CLEAR_LATER)->setChecked(clearLater);
            dlg.ClickButton(IDOK);
            return IDOK;
        });
        doc.OnCmdMsg(ID_RESTORE_POINT_VIEW, nullptr);
    }
};
} // namespace

TEST(RestorePoints, TimeLabelFormat)
{
    // Day, month and time parts carry no leading zeros: 5 March at 09:07:05 gives 5/3 and 9:7:5.
    EXPECT_EQ(FormatTimeLabel(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 5))).toStdString(),
              "date: 5/3/2024\ttime: 9:7:5");
    EXPECT_EQ(FormatTimeLabel(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58))).toStdString(),
              "date: 31/12/1999\ttime: 23:59:58");
}

TEST(RestorePoints, SavedPointsAreListedAndReadableByTheUserOnly)
{
    RestoreFixture f;
    EXPECT_FALSE(f.Enabled(ID_RESTORE_POINT_VIEW));
    EXPECT_FALSE(f.Enabled(ID_RESTORE_POINT_CLEAR));
    for (int level = 1; level <= 3; ++level)
        f.SavePointWithLevel(level);
    ASSERT_EQ(f.doc.m_restorePoints.size(), 3);
    for (const QString& path : f.doc.m_restorePoints) {
        const QFileInfo info(path);
        EXPECT_TRUE(info.isFile());
        EXPECT_TRUE(info.fileName().startsWith(QLatin1String("kvt")));
        EXPECT_EQ(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The mask drops the file type bits and keeps the permissions; 0600 is reading and writing
        // for the owner alone.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << path.toStdString();
    }
    EXPECT_TRUE(f.Enabled(ID_RESTORE_POINT_VIEW));
    EXPECT_TRUE(f.Enabled(ID_RESTORE_POINT_CLEAR));
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(RestorePoints, RestoringTheSecondOfThreeWithClearingDropsTheThird)
{
    RestoreFixture f;
    for (int level = 1; level <= 3; ++level)
        f.SavePointWithLevel(level);
    const QStringList files = f.doc.m_restorePoints;
    // Gives the document a path, so that the empty path expected after the restore proves it was
    // dropped.
    f.doc.SetPathName(QDir::temp().filePath(QStringLiteral("experiment.kvtm")));
    QStringList labels;
    // The labels must be taken now, as the restore deletes the third file.
    for (const QString& path : files)
        labels << FormatFileTimeLabel(path);
    QStringList shown;
    // Rows count from 0, so row 1 is the second point and only index 2 is later. The restored
    // point itself stays in the list with its file.
    f.Restore(1, true, &shown);
    ASSERT_EQ(shown.size(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(shown[i], QStringLiteral("%1\t").arg(i + 1) + labels[i]);
    EXPECT_TRUE(shown[0].contains(QLatin1String("\tdate: ")));
    EXPECT_EQ(shown[3], QStringLiteral("2")); // the newest was selected
    EXPECT_EQ(f.doc.m_pData->m_nSlowDown, 2);
    EXPECT_EQ(RtfToPlainText(f.doc.GetNotesRtf()), QStringLiteral("notes 2"));
    EXPECT_EQ(f.doc.m_restorePoints, files.mid(0, 2));
    EXPECT_FALSE(QFile::exists(files[2]));
    EXPECT_TRUE(QFile::exists(files[1]));
    EXPECT_TRUE(f.doc.GetPathName().isEmpty());
    EXPECT_EQ(f.doc.GetTitle(), QStringLiteral("Default"));
}

TEST(RestorePoints, RestoringWithoutClearingKeepsAllPoints)
{
    RestoreFixture f;
    for (int level = 1; level <= 3; ++level)
        f.SavePointWithLevel(level);
    const QStringList files = f.doc.m_restorePoints;
    f.Restore(0, false);
    EXPECT_EQ(f.doc.m_pData->m_nSlowDown, 1);
    EXPECT_EQ(f.doc.m_restorePoints, files);
}

TEST(RestorePoints, APointDeletedOutsideIsReportedAndStays)
{
    RestoreFixture f;
    f.SavePointWithLevel(4);
    f.SavePointWithLevel(5);
    const QString gone = f.doc.m_restorePoints[0];
    QFile::remove(gone);
    f.ui.AnswerMessage(IDOK);
    // Clearing is requested, yet a failed restore must drop no point: both stay listed, and the
    // data keeps level 5 from the last save.
    f.Restore(0, true);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("Unable to open temporary restore point file %1. \nCheck that you "
                                                    "have read access to this folder and that you have not deleted "
                                                    "the file by cleaning temporary files.")
                                         .arg(gone));
    EXPECT_EQ(f.ui.messages[0].Icon(), UINT(MB_ICONSTOP));
    EXPECT_EQ(f.doc.m_restorePoints.size(), 2);
    EXPECT_EQ(f.doc.m_pData->m_nSlowDown, 5);
}

TEST(RestorePoints, ACutPointIsReportedAndTheSlowDownBoxKeepsTheActiveLevel)
{
    RestoreFixture f;
    ScriptedServices services;
    f.SavePointWithLevel(5);
    // Envelope 96 bytes, the data's version and eight ints, then cut.
    const QString path = f.doc.m_restorePoints[0];
    // Version and eight ints are nine values of 4 bytes, 36 in all; the 2 further bytes end the
    // file in the middle of the next value.
    ASSERT_TRUE(QFile::resize(path, 96 + 36 + 2));
    // Differs from the stored 5, so a partly applied read would be noticed.
    f.doc.m_pData->m_nSlowDown = 2;
    f.ui.AnswerMessage(IDOK);
    f.Restore(0, false);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.doc.m_pData->m_nSlowDown, 2);
    // The level of the cut point was never shown.
    EXPECT_EQ(std::count(services.slowDownLevels.begin(), services.slowDownLevels.end(), 5), 0);
    EXPECT_EQ(f.doc.m_restorePoints.size(), 1);
}

TEST(RestorePoints, ClearAndDestructionDeleteTheFiles)
{
    QStringList files;
    {
        RestoreFixture f;
        f.SavePointWithLevel(1);
        f.SavePointWithLevel(2);
        // A copy of the paths, held outside the inner block so they can be checked once the
        // document is gone.
        files = f.doc.m_restorePoints;
        f.doc.OnCmdMsg(ID_RESTORE_POINT_CLEAR, nullptr);
        EXPECT_TRUE(f.doc.m_restorePoints.isEmpty());
        for (const QString& path : files)
            EXPECT_FALSE(QFile::exists(path));
        EXPECT_FALSE(f.Enabled(ID_RESTORE_POINT_VIEW));
        // Saving works again after a clear; this file is left for the document's destructor to
        // delete.
        f.SavePointWithLevel(3);
        files = f.doc.m_restorePoints;
    }
    EXPECT_FALSE(QFile::exists(files[0]));
}

TEST(RestorePoints, NoTemporaryFolderSavesNothing)
{
    RestoreFixture f;
    const QByteArray old = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/nonexistent/folder/for/axonetta");
    f.ui.AnswerMessage(IDOK);
    f.ui.AnswerMessage(IDOK);
    f.SavePointWithLevel(1);
    // Put back before the checks, because a failing ASSERT returns at once and would leave later
    // tests with the bad folder.
    qputenv("TMPDIR", old);
    // qgetenv gives an empty result for an unset variable too, and qputenv would leave it set but
    // empty, so it is removed.
    if (old.isEmpty())
        qunsetenv("TMPDIR");
    EXPECT_TRUE(f.doc.m_restorePoints.isEmpty());
    ASSERT_EQ(f.ui.messages.size(), 2u);
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("Couldn't find path to temporary directory"));
    EXPECT_TRUE(f.ui.messages[1].text.startsWith(QLatin1String("Unable to access temporary  folder")));
    EXPECT_TRUE(f.ui.messages[1].text.endsWith(QLatin1String("\nNo restore point has been saved.")));
}
