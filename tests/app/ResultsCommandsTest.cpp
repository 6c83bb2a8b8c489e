// The results view's commands as a user reaches them: the Results pane's toolbar buttons
// found by their tooltips and the View menu's items found by their texts, each triggered
// and its effect on the scope checked.
#include "AppFixture.h"
#include "TestSupport.h"

#include "app/MainFrame.h"
#include "app/ResultsPane.h"
#include "modelbase/AppState.h"
#include "models/hh/HHResults.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "scope/ScopeData.h"
#include "scope/ScopeView.h"
#include "scope/VertAxis.h"

#include <QAbstractButton>
#include <QAction>
#include <QByteArray>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace {
QString Plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// The item at the end of a path of menu texts ("View", "Cursors", "Vertical", "Add"), with
// the update handlers run as they are when a menu opens.
QAction* MenuItemAt(CMainFrame* frame, const QStringList& path)
{
    QList<QAction*> actions = frame->menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& text : path) {
        found = nullptr;
        for (QAction* a : actions)
            if (!a->isSeparator() && Plain(a->text()) == text)
                found = a;
        if (!found)
            return nullptr;
        if (QMenu* menu = found->menu()) {
            emit menu->aboutToShow();
            actions = menu->actions();
        }
    }
    return found;
}

QAction* ToolbarButton(CResultsPane* pane, const QString& tooltip)
{
    pane->UpdateCmdUI();
    for (QAction* a : pane->Toolbar()->actions())
        if (a->toolTip() == tooltip)
            return a;
    return nullptr;
}

// The application on a scope model with one whole sweep recorded.
struct ScopeApp : AppFixture {
    CScopeView* view = nullptr;
    CScopeData* data = nullptr;
    explicit ScopeApp(int model = 0)
    {
        if (model != 0)
            app.SwitchModel(model, QStringLiteral("default"));
        view = dynamic_cast<CScopeView*>(app.GetResultsView());
        data = view ? dynamic_cast<CScopeData*>(view->GetData()) : nullptr;
    }
    void RunWholeSweep()
    {
        data->m_bProgressive = 0;
        static_cast<QAbstractButton*>(GetDlgItem(view, CScopeView::IDC_START))->click();
        ASSERT_EQ(RunState, RUN_STOPPED);
    }
    QAction* Button(const char* tooltip) { return ToolbarButton(frame->ResultsPane(), QString::fromUtf8(tooltip)); }
};
} // namespace

TEST(ResultsCommands, TheToolbarPagesAndStretchesTheTimeWindow)
{
    ScopeApp f;
    ASSERT_TRUE(f.data);
    EXPECT_FALSE(f.Button("Shift page earlier")->isEnabled()) << "nothing recorded yet";
    f.RunWholeSweep();
    ASSERT_NEAR(f.data->m_dRecordedEnd, 10.0, 1e-9);
    const struct {
        const char* tooltip;
        const char* status;
        double start0, end0, start, end;
    } cases[] = {
        {"Shift page earlier", "Shift page earlier", 3, 13, 0, 10},
        {"Shift part page earlier", "Shift part page earlier", 4, 14, 1.5, 11.5},
        {"Shift part page later", "Shift part page later", 0, 10, 2.5, 12.5},
        {"Shift page later", "Shift page later", 0, 10, 10, 20},
        {"Go to start", "Go to the start", 7, 12, 0, 5},
        {"Go to end", "Go to the end", 0, 4, 6, 10},
        {"Show complete recording", "Show complete recording", 2, 3, 0, 10},
        {"Compress timebase", "", 2, 6, 2, 10},
        {"Expand timebase", "Expand timebase", 2, 6, 2, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tooltip);
        f.data->m_dWindowStart = c.start0;
        f.data->m_dWindowEnd = c.end0;
        QAction* button = f.Button(c.tooltip);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->statusTip(), QString::fromUtf8(c.status));
        EXPECT_TRUE(button->isEnabled());
        button->trigger();
        EXPECT_NEAR(f.data->m_dWindowStart, c.start, 1e-9);
        EXPECT_NEAR(f.data->m_dWindowEnd, c.end, 1e-9);
    }
}

TEST(ResultsCommands, TheToolbarSelectsAxesAndChangesTheirGain)
{
    ScopeApp f;
    ASSERT_TRUE(f.data);
    CVertAxis& axis = f.data->m_axes[0];
    ASSERT_TRUE(axis.m_bVisible);
    f.Button("Deselect all axes")->trigger();
    f.ui.ExpectMessage(QStringLiteral("You must select at least one vertical axis (by clicking on it) before you can "
                                      "change the gain or position with a toolbar button."));
    f.Button("Increase gain of selected axes  (cntrl-click for all)")->trigger();

    f.Button("Select all axes")->trigger();
    for (int i = 0; i < f.data->m_nAxisCount; ++i)
        EXPECT_EQ(f.data->m_axes[i].m_bHighlighted, 1) << i;
    axis.m_dBottom = 0;
    axis.m_dTop = 100;
    const struct {
        const char* tooltip;
        double bottom, top;
    } steps[] = {
        {"Increase gain of selected axes  (cntrl-click for all)", 10, 90},
        {"Decrease gain of selected axes  (cntrl-click for all)", 2, 98},
        {"Shift traces on selected axes up (cntrl-click for all)", 2 - 19.2, 98 - 19.2},
        {"Shift traces on selected axes down  (cntrl-click for all)", 2, 98},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.tooltip);
        QAction* button = f.Button(s.tooltip);
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->statusTip().isEmpty());
        button->trigger();
        EXPECT_NEAR(axis.m_dBottom, s.bottom, 1e-9);
        EXPECT_NEAR(axis.m_dTop, s.top, 1e-9);
    }
    // Autoscale and the drag-box zoom wait for a recording.
    EXPECT_FALSE(f.Button("Autoscale selected axes  (cntrl-click for all)")->isEnabled());
    EXPECT_FALSE(f.Button("Drag vertical box on screen to expand local axis scales to match box")->isEnabled());
    f.RunWholeSweep();
    EXPECT_TRUE(f.Button("Autoscale selected axes  (cntrl-click for all)")->isEnabled());
    EXPECT_TRUE(f.Button("Drag vertical box on screen to expand local axis scales to match box")->isEnabled());
}

TEST(ResultsCommands, EveryToolbarButtonHasAPictureOfItsOwn)
{
    ScopeApp f;
    QSet<QByteArray> pictures;
    int buttons = 0;
    for (QAction* a : f.frame->ResultsPane()->Toolbar()->actions()) {
        if (a->isSeparator())
            continue;
        ++buttons;
        SCOPED_TRACE(a->toolTip().toStdString());
        const QImage image = a->icon().pixmap(QSize(16, 16)).toImage();
        ASSERT_FALSE(image.isNull());
        pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(buttons, 19);
    EXPECT_EQ(pictures.size(), buttons);
}

TEST(ResultsCommands, TheCursorsMenuOfEachScopeModelAddsAndDeletesCursors)
{
    for (int model : {0, 2}) {
        SCOPED_TRACE(model);
        ScopeApp f(model);
        ASSERT_TRUE(f.data);
        const QStringList cursors = {QStringLiteral("View"), QStringLiteral("Cursors")};
        QAction* deleteAll = MenuItemAt(f.frame, cursors + QStringList{QStringLiteral("Delete all")});
        ASSERT_TRUE(deleteAll);
        EXPECT_FALSE(deleteAll->isEnabled()) << "no cursors yet";

        MenuItemAt(f.frame, cursors + QStringList{QStringLiteral("Vertical"), QStringLiteral("Add")})->trigger();
        MenuItemAt(f.frame, cursors + QStringList{QStringLiteral("Horizontal"), QStringLiteral("Add")})->trigger();
        EXPECT_EQ(f.data->m_vertDatumLines.GetSize(), 1);
        EXPECT_EQ(f.data->m_horzDatumLines.GetSize(), 1);

        QAction* couple =
            MenuItemAt(f.frame, cursors + QStringList{QStringLiteral("Vertical"), QStringLiteral("Couple")});
        couple->trigger();
        couple = MenuItemAt(f.frame, cursors + QStringList{QStringLiteral("Vertical"), QStringLiteral("Couple")});
        EXPECT_TRUE(couple->isChecked());

        QAction* showTime = MenuItemAt(f.frame, cursors + QStringList{QStringLiteral("Show time")});
        EXPECT_TRUE(showTime->isChecked());
        showTime->trigger();
        EXPECT_FALSE(MenuItemAt(f.frame, cursors + QStringList{QStringLiteral("Show time")})->isChecked());
        MenuItemAt(f.frame, cursors + QStringList{QStringLiteral("Show time")})->trigger();

        for (const char* item :
             {"Reset time position", "Reset value position", "copy mouse position values", "vert cursor add pt",
              "vert cursor del pt", "horz cursor add pt", "horz cursor del pt", "Couple cursors", "Uncouple cursors"})
            EXPECT_TRUE(MenuItemAt(f.frame, cursors + QStringList{QString::fromUtf8(item)})) << item;

        deleteAll = MenuItemAt(f.frame, cursors + QStringList{QStringLiteral("Delete all")});
        EXPECT_TRUE(deleteAll->isEnabled());
        deleteAll->trigger();
        EXPECT_EQ(f.data->m_vertDatumLines.GetSize(), 0);
        EXPECT_EQ(f.data->m_horzDatumLines.GetSize(), 0);
    }
}

TEST(ResultsCommands, TheTraceLabelsAndScalesItemsOfTheViewMenu)
{
    ScopeApp f;
    auto* view = dynamic_cast<CHHResults*>(f.view);
    ASSERT_TRUE(view);
    const QStringList traceId = {QStringLiteral("View"), QStringLiteral("Trace ID")};
    const int x = view->m_traceLabels.GetAt(3)->x;
    view->m_traceLabels.GetAt(3)->x = x + 40;
    QAction* reset = MenuItemAt(f.frame, traceId + QStringList{QStringLiteral("Reset Positions")});
    ASSERT_TRUE(reset);
    ASSERT_TRUE(reset->isEnabled());
    reset->trigger();
    EXPECT_EQ(view->m_traceLabels.GetAt(3)->x, x);
    EXPECT_TRUE(MenuItemAt(f.frame, traceId + QStringList{QStringLiteral("Align")}));
    QAction* show = MenuItemAt(f.frame, traceId + QStringList{QStringLiteral("Show")});
    const bool shown = show->isChecked();
    show->trigger();
    EXPECT_NE(MenuItemAt(f.frame, traceId + QStringList{QStringLiteral("Show")})->isChecked(), shown);

    CVertAxis& axis = f.data->m_axes[0];
    const double top = axis.m_dTop;
    axis.m_dTop = top + 500;
    MenuItemAt(f.frame, {QStringLiteral("View"), QStringLiteral("Revert vertical scales to default values")})
        ->trigger();
    EXPECT_DOUBLE_EQ(f.data->m_axes[0].m_dTop, top);
}

TEST(ResultsCommands, TheHHResultsBarNamesItsRunCount)
{
    ScopeApp f;
    auto* label = qobject_cast<QLabel*>(GetDlgItem(f.view, CHHResults::IDC_AUTO_RUN_COUNT));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("Auto run count"));
    EXPECT_FALSE(label->isHidden());
}

// At the first-start size every control of a results view's bar lies within the Results
// pane: a row wider than the pane hides its last controls past the pane's edge.
TEST(ResultsCommands, EveryModelsResultsBarFitsTheResultsPaneAtFirstStart)
{
    AppFixture f;
    const int paneWidth = CMainFrame::kResultsWidth - 4; // less the bar's margin on the right
    for (int model = 0; model < 7; ++model) {
        SCOPED_TRACE(model);
        f.app.SwitchModel(model, QStringLiteral("default"));
        auto* view = dynamic_cast<CScopeView*>(f.app.GetResultsView());
        if (!view)
            continue; // a results view of its own, without the scope's bar
        QWidget* bar = GetDlgItem(view, CScopeView::IDC_START)->parentWidget();
        EXPECT_LE(bar->x() + bar->sizeHint().width(), paneWidth);
        EXPECT_GE(bar->width(), bar->sizeHint().width()) << "a bar narrower than its controls clips the last";
        EXPECT_GE(GetDlgItem(view, CScopeView::IDC_SCOPE_AREA)->y(), bar->y() + bar->sizeHint().height())
            << "the scope begins under the bar";
    }
}

TEST(ResultsCommands, TheCableOffersItsIntegrationStep)
{
    ScopeApp f(2);
    QAction* integration = MenuItemAt(f.frame, {QStringLiteral("Options"), QStringLiteral("Integration")});
    ASSERT_TRUE(integration);
    EXPECT_TRUE(integration->isEnabled());
}

TEST(ResultsCommands, TheAdvancedHHAndWilsonCowanResultsCommandsAreInTheMenus)
{
    const struct {
        int model;
        QStringList path;
    } items[] = {
        {5, {"View", "Time units", "milliseconds"}},
        {5, {"View", "Time units", "seconds"}},
        {5, {"Options", "Phase plot"}},
        {5, {"Options", "Timing"}},
        {5, {"Options", "Settling time"}},
        {6, {"Options", "Phase plot"}},
        {6, {"Options", "Timing"}},
        {6, {"Options", "Settling time"}},
        {6, {"Options", "Same scale"}},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.path.join(QLatin1Char('>')).toStdString());
        ScopeApp f(item.model);
        EXPECT_TRUE(MenuItemAt(f.frame, item.path));
    }
}

TEST(ResultsCommands, TheAdvancedHHTimeUnitIsSetFromTheMenuAndCheckedThere)
{
    ScopeApp f(5);
    ASSERT_TRUE(f.data);
    MenuItemAt(f.frame, {QStringLiteral("View"), QStringLiteral("Time units"), QStringLiteral("seconds")})->trigger();
    EXPECT_EQ(f.data->m_nTimeUnitFactor, 1000);
    QAction* ms =
        MenuItemAt(f.frame, {QStringLiteral("View"), QStringLiteral("Time units"), QStringLiteral("milliseconds")});
    EXPECT_FALSE(ms->isChecked());
    ms->trigger();
    EXPECT_EQ(f.data->m_nTimeUnitFactor, 1);
    EXPECT_TRUE(
        MenuItemAt(f.frame, {QStringLiteral("View"), QStringLiteral("Time units"), QStringLiteral("milliseconds")})
            ->isChecked());
}
