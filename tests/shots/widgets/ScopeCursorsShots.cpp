// Pictures of the real scope view after a run, with cursors and their readouts, and of its
// right-click menu, for looking at.
#include "scope/ScopeViewFixture.h"
#include "shots/ShotsFolder.h"

#include <QDir>
#include <QMenu>

using namespace scopetest;
using namespace viewtest;

namespace {

// Runs a sweep in the scope view, adds cursors by command and by position, and saves the view,
// then fills and saves its context menu. The run must have stopped before cursors are added. The
// empty SetUp keeps the base fixture's from running, and ShotPath makes the folder first because
// saving a picture does not create one.
class ScopeCursorsShot : public ScopeViewTest {
protected:
    void SetUp() override {}
    static QString ShotPath(const char* name)
    {
        const QString dir = ShotsFolder();
        QDir().mkpath(dir);
        return QDir(dir).filePath(QString::fromLatin1(name));
    }
};

TEST_F(ScopeCursorsShot, CursorsAndTheContextMenu)
{
    view.resize(900, 520);
    QCoreApplication::processEvents();
    RunSweep();
    ASSERT_EQ(RunState, RUN_STOPPED);
    view.OnCmdMsg(CScopeView::ID_VERT_CURSOR_ADD, nullptr);
    view.AddVertCursor(view.m_rcFrame.left + 120);
    view.OnCmdMsg(CScopeView::ID_HORZ_CURSOR_ADD, nullptr);
    view.update();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.grab().save(ShotPath("scope-cursors.png")));

    // One pixel right of the cursor added at left + 120.
    view.m_ptClick = CPoint(view.m_rcFrame.left + 121, view.m_rcFrame.top + 30);
    QMenu menu;
    bool any = view.AddCopyMenuItems(&menu, false);
    // The call stands before || so that it runs even when any is already true.
    any = view.AddCursorMenuItems(&menu, any) || any;
    any = view.AddAnnotationMenuItems(&menu, any) || any;
    view.AddImageMenuItems(&menu, any);
    menu.adjustSize();
    EXPECT_TRUE(menu.grab().save(ShotPath("scope-context-menu.png")));
}

} // namespace
