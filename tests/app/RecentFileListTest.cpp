// The recent-file entries of the File menu: newest first, ten at most, kept across runs.
#include "AppTestSupport.h"

#include "app/MainFrame.h"
#include "platform/Menu.h"
#include "resources/CommandIds.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {
using namespace apptest;
class RecentFilesTest : public AppTest {
protected:
    // The visible recent-file entries as the File menu shows them.
    QStringList Entries() const
    {
        QAction* first = FindMenuAction(Frame()->menuBar(), ID_FILE_MRU_FILE1);
        auto* menu = qobject_cast<QMenu*>(first->parent());
        // The texts and visibility are set only by an update, so one is sent through the frame
        // first. A non-null second argument asks for the state of a command and does not run it.
        UpdateMenuActions(menu, [this](UINT id, CCmdUI* ui) { return Frame()->RouteCmd(id, ui); });
        QStringList texts;
        // The ten entries have consecutive ids. Hidden ones are left out, and a disabled one is
        // put in parentheses so that tests can tell it apart.
        for (UINT i = 0; i < 10; ++i) {
            QAction* a = FindMenuAction(Frame()->menuBar(), ID_FILE_MRU_FILE1 + i);
            if (a->isVisible())
                texts << (a->isEnabled() ? a->text() : QStringLiteral("(") + a->text() + QStringLiteral(")"));
        }
        return texts;
    }
};
} // namespace

TEST_F(RecentFilesTest, OpenedFilesComeFirstAndReopenFromTheMenu)
{
    ASSERT_TRUE(Start(1));
    // An empty list still shows one entry, a disabled placeholder.
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("(Recent File)")});

    // The two files hold different models, so the model index tells later which of them was
    // opened.
    Envelope cable;
    cable.model = 2;
    Envelope network;
    network.model = 3;
    ASSERT_TRUE(OpenBytes(QStringLiteral("a&b.kvtm"), cable.Bytes()));
    ASSERT_TRUE(OpenBytes(QStringLiteral("net.kvtm"), network.Bytes()));
    // The ampersand in the name is doubled so that the menu shows it; the single one before the
    // number marks the shortcut key.
    EXPECT_EQ(Entries(), (QStringList{QStringLiteral("&1 net.kvtm"), QStringLiteral("&2 a&&b.kvtm")}));

    // Choosing the second entry opens it and puts it first.
    Frame()->RouteCmd(ID_FILE_MRU_FILE1 + 1, nullptr);
    EXPECT_EQ(ModelIndex, 2);
    // The reopened file moves to the front and is not listed twice.
    EXPECT_EQ(Entries(), (QStringList{QStringLiteral("&1 a&&b.kvtm"), QStringLiteral("&2 net.kvtm")}));

    // The list is there again at the next start.
    ASSERT_TRUE(Start(1));
    EXPECT_EQ(Entries(), (QStringList{QStringLiteral("&1 a&&b.kvtm"), QStringLiteral("&2 net.kvtm")}));
}

TEST_F(RecentFilesTest, AFileThatHasGoneLeavesTheList)
{
    ASSERT_TRUE(Start(1));
    ASSERT_TRUE(OpenBytes(QStringLiteral("gone.kvtm"), Envelope().Bytes()));
    // Removed only after it was opened, so the list still names it when it is chosen.
    ASSERT_TRUE(QFile::remove(Path(QStringLiteral("gone.kvtm"))));
    ui.AnswerMessage(IDOK);
    Frame()->RouteCmd(ID_FILE_MRU_FILE1, nullptr);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_TRUE(ui.LastMessage().contains(QStringLiteral("gone.kvtm")));
    // With its only file gone, the list is back to the placeholder.
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("(Recent File)")});
}

TEST_F(RecentFilesTest, KeepsTenAtMost)
{
    ASSERT_TRUE(Start(1));
    for (int i = 1; i <= 12; ++i)
        ASSERT_TRUE(OpenBytes(QStringLiteral("f%1.kvtm").arg(i), Envelope().Bytes()));
    const QStringList entries = Entries();
    // Twelve files are opened and the two oldest drop out, so f12 is first and f3 last. The tenth
    // entry has its shortcut on the 0 of "10".
    ASSERT_EQ(entries.size(), 10);
    EXPECT_EQ(entries.first(), QStringLiteral("&1 f12.kvtm"));
    EXPECT_EQ(entries.last(), QStringLiteral("1&0 f3.kvtm"));
}

TEST_F(RecentFilesTest, SavedFilesComeFirstAsOpenedOnesDo)
{
    ASSERT_TRUE(Start(1));
    ASSERT_TRUE(OpenBytes(QStringLiteral("opened.kvtm"), Envelope().Bytes()));
    // The path is queued before the command, which asks for it at once. The new name joins the
    // list ahead of the opened file, which keeps its own entry.
    ui.AnswerFile(Path(QStringLiteral("saved as.kvtm")));
    Frame()->RouteCmd(ID_FILE_SAVE_AS, nullptr);
    ASSERT_TRUE(QFile::exists(Path(QStringLiteral("saved as.kvtm"))));
    EXPECT_EQ(Entries(), (QStringList{QStringLiteral("&1 saved as.kvtm"), QStringLiteral("&2 opened.kvtm")}));

    // So does the first Save of a document that has no file yet.
    Frame()->RouteCmd(ID_RESET, nullptr);
    // After the reset the document has no path, so a plain Save asks for one too.
    ui.AnswerFile(Path(QStringLiteral("new.kvtm")));
    Frame()->RouteCmd(ID_FILE_SAVE, nullptr);
    const QStringList all = {QStringLiteral("&1 new.kvtm"), QStringLiteral("&2 saved as.kvtm"),
                             QStringLiteral("&3 opened.kvtm")};
    EXPECT_EQ(Entries(), all);

    // The list is there again at the next start.
    ASSERT_TRUE(Start(1));
    // The same three entries in the same order show that saved files are kept across a restart as
    // well.
    EXPECT_EQ(Entries(), all);
}
