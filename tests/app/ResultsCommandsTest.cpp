// The results view's commands as a user reaches them: the Results pane's toolbar buttons
// found by their tooltips and the View menu's items found by their texts, each triggered
// and its effect on the scope checked.
#include "AppFixture.h"
#include "TestSupport.h"
#include "scope/VantrellLayout.h"

#include "app/MainFrame.h"
#include "app/ResultsPane.h"
#include "modelbase/AppState.h"
#include "models/advhh/AdvHHData.h"
#include "models/advhh/AdvHHResults.h"
#include "models/hh/HHResults.h"
#include "models/wilcow/WilCowData.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "platform/Ui.h"
#include "scope/ScopeData.h"
#include "scope/ScopeView.h"
#include "scope/VertAxis.h"

#include <QAbstractButton>
#include <QAction>
#include <QByteArray>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>

namespace {
// Menu texts carry '&' in front of the mnemonic letter, so it is taken out before comparing. Every
// '&' goes, so a path names an item without any ampersand. The text is passed by value because
// remove() edits in place.
QString Plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// The item at the end of a path of menu texts ("View", "Cursors", "Vertical", "Add"), with
// the update handlers run as they are when a menu opens.
QAction* MenuItemAt(CMainFrame* frame, const QStringList& path)
{
    // The walk starts at the menu bar's own items, so the first element of a path is the title of
    // a top-level menu.
    QList<QAction*> actions = frame->menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& text : path) {
        // Cleared at each level, so that a text missing further down gives null and not the
        // parent's action found one step earlier.
        found = nullptr;
        // The search does not stop at a match: if two items of one menu share a text, the last one
        // is returned.
        for (QAction* a : actions)
            if (!a->isSeparator() && Plain(a->text()) == text)
                found = a;
        if (!found)
            return nullptr;
        // The handlers run before the items are read, so enabled states, check marks and items
        // filled in on opening are current. This also happens when the path ends on a submenu. An
        // item without a submenu leaves the list as it is, so a path must go on only through items
        // that open one.
        if (QMenu* menu = found->menu()) {
            emit menu->aboutToShow();
            actions = menu->actions();
        }
    }
    return found;
}

// Finds a button by its exact tooltip, or returns null. The update handlers run first, so
// isEnabled() on the result reflects the state at the time of this call; after a change of state
// the button has to be asked for again.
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
    // Both pointers are borrowed from the application. They stay null when the model's results
    // view is not a CScopeView or its data is not a CScopeData, so a test checks data before it
    // relies on it.
    CScopeView* view = nullptr;
    CScopeData* data = nullptr;
    // Model 0 is taken to be the one the application starts with, so it needs no switch. The view
    // and its data are fetched after the switch, so that they belong to the chosen model.
    explicit ScopeApp(int model = 0)
    {
        if (model != 0)
            app.SwitchModel(model, QStringLiteral("default"));
        view = dynamic_cast<CScopeView*>(app.GetResultsView());
        data = view ? dynamic_cast<CScopeData*>(view->GetData()) : nullptr;
    }
    // Clicks the Start button as a user does and expects the run to be over when click() returns.
    // It needs non-null view and data. A failing ASSERT here leaves only this helper; the calling
    // test goes on.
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
    // Checked before the run, since the sweep below is what makes the paging buttons available.
    EXPECT_FALSE(f.Button("Shift page earlier")->isEnabled()) << "nothing recorded yet";
    f.RunWholeSweep();
    // The cases below rest on this end: the go-to-end and complete-recording rows stop at 10.
    ASSERT_NEAR(f.data->m_dRecordedEnd, 10.0, 1e-9);
    // Each row gives the window before and after. A page is the window's width: 3 to 13 would go
    // back to -7 and is stopped at 0, keeping the width of 10. A part page is a quarter of it, so
    // 4 to 14 moves by 2.5 to 1.5 to 11.5. Paging later may pass the recorded end. Compressing
    // doubles the width and expanding halves it, both with the start held: 2 to 6 becomes 2 to 10
    // or 2 to 4. An empty status means that the button has no status tip.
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
        // The window is set afresh for each row, so no row depends on the result of the one
        // before.
        f.data->m_dWindowStart = c.start0;
        f.data->m_dWindowEnd = c.end0;
        // Asked for only after the window is set, so that the enabled state checked below is
        // worked out for this window.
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
    // With no axis selected the gain button has nothing to act on and must answer with the message
    // registered next. The registration comes before the trigger because the message appears while
    // trigger() runs.
    f.Button("Deselect all axes")->trigger();
    f.ui.ExpectMessage(QStringLiteral("You must select at least one vertical axis (by clicking on it) before you can "
                                      "change the gain or position with a toolbar button."));
    f.Button("Increase gain of selected axes  (cntrl-click for all)")->trigger();

    f.Button("Select all axes")->trigger();
    // Covers the axes in use, up to m_nAxisCount, and not only the one whose limits are followed
    // below.
    for (int i = 0; i < f.data->m_nAxisCount; ++i)
        EXPECT_EQ(f.data->m_axes[i].m_bHighlighted, 1) << i;
    // A round span makes the steps easy to follow: ten percent of 100 is 10.
    axis.m_dBottom = 0;
    axis.m_dTop = 100;
    // The steps build on each other, so their order matters. Gain up takes a tenth of the span off
    // each end: 0 to 100 becomes 10 to 90. Gain down adds a tenth of the new span of 80, giving 2
    // to 98, so it does not exactly undo gain up. A shift is a fifth of the span of 96, which is
    // 19.2; moving the traces up lowers both limits, and moving them down restores them. Tooltips
    // are matched exactly, including the single space before the bracket in the "up" text.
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
        // Unlike most of the timebase buttons, these carry a tooltip but no status tip.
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

// Draws each button's icon at 16 by 16 and puts the pixel bytes in a set. Equal pictures fall
// together there, so the set is as large as the number of buttons only if no two look the same.
TEST(ResultsCommands, EveryToolbarButtonHasAPictureOfItsOwn)
{
    ScopeApp f;
    QSet<QByteArray> pictures;
    int buttons = 0;
    for (QAction* a : f.frame->ResultsPane()->Toolbar()->actions()) {
        // A separator has no icon and would fail the null check below.
        if (a->isSeparator())
            continue;
        ++buttons;
        SCOPED_TRACE(a->toolTip().toStdString());
        const QImage image = a->icon().pixmap(QSize(16, 16)).toImage();
        ASSERT_FALSE(image.isNull());
        // The QByteArray copies the pixels, so the entry stays valid after the image is gone at
        // the end of the pass.
        pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    // The exact count means that adding or removing a button has to be matched here.
    EXPECT_EQ(buttons, 19);
    EXPECT_EQ(pictures.size(), buttons);
}

TEST(ResultsCommands, TheCursorsMenuOfEachScopeModelAddsAndDeletesCursors)
{
    for (int model : {0, 2}) {
        SCOPED_TRACE(model);
        // A new application for each model, so that cursors and menu settings of one do not carry
        // over to the next.
        ScopeApp f(model);
        ASSERT_TRUE(f.data);
        const QStringList cursors = {QStringLiteral("View"), QStringLiteral("Cursors")};
        QAction* deleteAll = MenuItemAt(f.frame, cursors + QStringList{QStringLiteral("Delete all")});
        ASSERT_TRUE(deleteAll);
        EXPECT_FALSE(deleteAll->isEnabled()) << "no cursors yet";

        // One cursor of each kind, counted in separate lists, shows that each Add reaches its own
        // list and leaves the other alone.
        MenuItemAt(f.frame, cursors + QStringList{QStringLiteral("Vertical"), QStringLiteral("Add")})->trigger();
        MenuItemAt(f.frame, cursors + QStringList{QStringLiteral("Horizontal"), QStringLiteral("Add")})->trigger();
        EXPECT_EQ(f.data->m_vertDatumLines.GetSize(), 1);
        EXPECT_EQ(f.data->m_horzDatumLines.GetSize(), 1);

        QAction* couple =
            MenuItemAt(f.frame, cursors + QStringList{QStringLiteral("Vertical"), QStringLiteral("Couple")});
        couple->trigger();
        // Looked up again after the trigger, because the check mark is brought up to date when the
        // menu opens and not necessarily by the trigger itself.
        couple = MenuItemAt(f.frame, cursors + QStringList{QStringLiteral("Vertical"), QStringLiteral("Couple")});
        EXPECT_TRUE(couple->isChecked());

        // Starts out checked. It is switched off, checked through a fresh lookup, and then
        // switched on again.
        QAction* showTime = MenuItemAt(f.frame, cursors + QStringList{QStringLiteral("Show time")});
        EXPECT_TRUE(showTime->isChecked());
        showTime->trigger();
        EXPECT_FALSE(MenuItemAt(f.frame, cursors + QStringList{QStringLiteral("Show time")})->isChecked());
        MenuItemAt(f.frame, cursors + QStringList{QStringLiteral("Show time")})->trigger();

        // Only the presence of these items is checked; none of them is triggered.
        for (const char* item :
             {"Reset time position", "Reset value position", "copy mouse position values", "vert cursor add pt",
              "vert cursor del pt", "horz cursor add pt", "horz cursor del pt", "Couple cursors", "Uncouple cursors"})
            EXPECT_TRUE(MenuItemAt(f.frame, cursors + QStringList{QString::fromUtf8(item)})) << item;

        // The second lookup runs the update handlers with cursors present, which turns the item
        // disabled at the start into an enabled one. One trigger must empty both lists.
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
    // The original position is kept before the label is moved by 40, so the reset is measured
    // against the place the model gave it.
    const int x = view->m_traceLabels.GetAt(3)->x;
    view->m_traceLabels.GetAt(3)->x = x + 40;
    QAction* reset = MenuItemAt(f.frame, traceId + QStringList{QStringLiteral("Reset Positions")});
    ASSERT_TRUE(reset);
    ASSERT_TRUE(reset->isEnabled());
    reset->trigger();
    EXPECT_EQ(view->m_traceLabels.GetAt(3)->x, x);
    EXPECT_TRUE(MenuItemAt(f.frame, traceId + QStringList{QStringLiteral("Align")}));
    QAction* show = MenuItemAt(f.frame, traceId + QStringList{QStringLiteral("Show")});
    // The test does not assume whether labels are shown at first; it only requires that one
    // trigger turns the mark over.
    const bool shown = show->isChecked();
    show->trigger();
    EXPECT_NE(MenuItemAt(f.frame, traceId + QStringList{QStringLiteral("Show")})->isChecked(), shown);

    CVertAxis& axis = f.data->m_axes[0];
    // The limit the model starts with serves as the default value: it is raised by 500 and the
    // menu item must bring it back.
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
    // isHidden() tells whether the label itself was hidden, so the check also holds while the
    // window around it is not shown.
    EXPECT_FALSE(label->isHidden());
}

// At the first-start size every control of a results view's bar lies within the Results
// pane: a row wider than the pane hides its last controls past the pane's edge.
TEST(ResultsCommands, EveryModelsResultsBarFitsTheResultsPaneAtFirstStart)
{
    AppFixture f;
    const int paneWidth = CMainFrame::kResultsWidth - 4; // less the bar's margin on the right
    // One application goes through the models in turn. Model 0 is switched to like the others
    // here, so each pass starts from a default setup.
    for (int model = 0; model < 7; ++model) {
        SCOPED_TRACE(model);
        f.app.SwitchModel(model, QStringLiteral("default"));
        auto* view = dynamic_cast<CScopeView*>(f.app.GetResultsView());
        if (!view)
            continue; // a results view of its own, without the scope's bar
        // The bar has no identifier in use here; it is reached as the parent of the Start button.
        QWidget* bar = GetDlgItem(view, CScopeView::IDC_START)->parentWidget();
        // Uses the size hint, the width the controls ask for, because the actual width could fit
        // the pane while squeezing them. The next check then requires the bar really to have that
        // width.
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
    // Each row gets an application of its own. The check is for presence alone, so an item that is
    // disabled passes too.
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
    // The factor is the number of milliseconds in the chosen unit: 1000 for seconds and 1 for
    // milliseconds.
    EXPECT_EQ(f.data->m_nTimeUnitFactor, 1000);
    QAction* ms =
        MenuItemAt(f.frame, {QStringLiteral("View"), QStringLiteral("Time units"), QStringLiteral("milliseconds")});
    // The lookup came after the change of unit, so this shows that the choice of seconds took the
    // mark off the other item.
    EXPECT_FALSE(ms->isChecked());
    ms->trigger();
    EXPECT_EQ(f.data->m_nTimeUnitFactor, 1);
    EXPECT_TRUE(
        MenuItemAt(f.frame, {QStringLiteral("View"), QStringLiteral("Time units"), QStringLiteral("milliseconds")})
            ->isChecked());
}

namespace {
namespace vl = vantrelllayout;

const QStringList kVantrellMenu = {QStringLiteral("File"), QStringLiteral("Export in Vantrell format")};

// The model's results cut down to two traces, each named as the model names it, then
// given one sweep of three samples at 0.01 ms, shown from 0 to 10 ms; the first axis
// runs from -100 to 50. Returns the channel records the file must hold.
QByteArray TwoTraceRecording(ScopeApp& f, int model)
{
    CScopeData& d = *f.data;
    QByteArray records;
    if (model == 5) {
        auto& adv = static_cast<CAdvHHData&>(d);
        // With the channels deleted and the first synapse's trace flags cleared, only the voltage
        // and the stimulus remain to be drawn. The update that follows makes the view take up the
        // reduced set, so it has to come after these changes.
        adv.m_neuron.DeleteAllChannels();
        std::fill(std::begin(adv.m_synapses[0].m_bTraceFlags), std::end(adv.m_synapses[0].m_bTraceFlags), 0);
        f.view->OnUpdate(ADVHH_HINT_GENERAL);
        // The stimulus has an axis of its own, whose limits of 1 and 0 must agree with the second
        // record: a record takes the top first, then the bottom.
        d.m_axes[CAdvHHData::AXIS_STIM].m_dTop = 1;
        d.m_axes[CAdvHHData::AXIS_STIM].m_dBottom = 0;
        records = vl::ChannelRecord("00 00 00 00 00 00 49 40", "00 00 00 00 00 00 59 C0", 0,
                                    QStringLiteral("Voltage (mV)"), QStringLiteral("Vm (mV)"), "FF 00 00 00") +
                  vl::ChannelRecord(vl::kDoubleOne, vl::kDoubleZero, 1, QStringLiteral("Stim (nA)"),
                                    QStringLiteral("Stim (nA)"), "00 FF 00 00");
    } else {
        // The first unit's E and I activities on the first axis.
        auto& wc = static_cast<CWilCowData&>(d);
        // Hides every axis but the first and empties its lists. On the first axis each list keeps
        // unit 0, which the names count from one as E1 and I1. Both traces share that axis, so
        // both records carry the same limits.
        for (int a = 0; a < CWilCowData::kWCAxes; ++a) {
            wc.m_axes[a].m_bVisible = a == 0;
            for (auto& lists : wc.m_traceLists)
                lists[a] = WilCowTraceList{0, a == 0 ? std::vector<std::int32_t>{0} : std::vector<std::int32_t>{}};
        }
        f.view->OnUpdate(WC_HINT_UNITS);
        records = vl::ChannelRecord("00 00 00 00 00 00 49 40", "00 00 00 00 00 00 59 C0", 0, QStringLiteral("WC E1"),
                                    QStringLiteral("Ax 1"), "00 C0 00 00") +
                  vl::ChannelRecord("00 00 00 00 00 00 49 40", "00 00 00 00 00 00 59 C0", 1, QStringLiteral("WC I1"),
                                    QStringLiteral("Ax 1"), "C0 00 00 00");
    }
    // The samples below are put into traces 0 and 1 by number, so these must be exactly the
    // visible ones.
    EXPECT_EQ(d.GetVisibleTraces(), (std::vector<int>{0, 1}));
    // Set after the view's update, so that the update cannot replace the limits the records were
    // built with.
    d.m_axes[d.GetTraceAxisIndex(0)].m_dTop = 50;
    d.m_axes[d.GetTraceAxisIndex(0)].m_dBottom = -100;
    d.Trace(0)->m_sweeps = {{1.0f, -65.0f, 2.5f}};
    d.Trace(1)->m_sweeps = {{0.5f, 0.5f, 1.0f}};
    d.m_dStep = 0.01;
    d.m_dWindowStart = 0;
    d.m_dWindowEnd = 10;
    // One completed sweep and a stopped state make the hand-made samples pass for a finished
    // recording, without running the model.
    f.view->m_nCompletedSweeps = 1;
    RunState = RUN_STOPPED;
    f.ui.now = 1709726400; // 2024-03-06 12:00 UTC
    return records + vl::BlankRecords(2);
}

QByteArray ClipboardVantrellBlock()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // Gives an empty array both when the clipboard has no data and when it lacks this format, so
    // an empty result means that no block was put there.
    return mime ? mime->data(QStringLiteral("AxonettaForVantrellClipboard")) : QByteArray();
}
} // namespace

// The advanced HH and Wilson-Cowan results reach the Vantrell writer from the File menu:
// offered once a run has stopped, the file holds the recording byte for byte as the
// layout gives it, and the clipboard the same bytes after their count.
TEST(ResultsCommands, TheAdvancedHHAndWilsonCowanExportInVantrellFormatFromTheFileMenu)
{
    for (int model : {5, 6}) {
        SCOPED_TRACE(model);
        ScopeApp f(model);
        ASSERT_TRUE(f.data);
        // RunState is shared by the whole program and not owned by the fixture, so it is set here
        // before the disabled state is checked, and put back at the end of each pass.
        RunState = RUN_NONE;
        for (const char* item : {"Save Results to file", "Copy Results to clipboard"}) {
            QAction* action = MenuItemAt(f.frame, kVantrellMenu + QStringList{QString::fromUtf8(item)});
            ASSERT_TRUE(action) << item;
            EXPECT_FALSE(action->isEnabled()) << item << " before a run has stopped";
        }
        // Must follow the check above, because it sets the stopped state that enables the items.
        const QByteArray records = TwoTraceRecording(f, model);
        // The expected bytes are put together in file order: the head with the step, the counts
        // for each trace, the samples of one trace followed by those of the other, and the tail
        // with the channel records.
        QByteArray expected = vl::Hex("27 00") + vl::Hex(vl::kStep001) + vl::Hex("02 00 00 00");
        expected += vl::Hex("01 00  03 00 00 00   01 00  03 00 00 00");
        expected += vl::Hex("00 00 80 3F  00 00 82 C2  00 00 20 40"); // 1, -65, 2.5
        expected += vl::Hex("00 00 00 3F  00 00 00 3F  00 00 80 3F"); // 0.5, 0.5, 1
        expected += vl::Tail(vl::kZero, records, vl::Hex(vl::kZero));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("results.vntl-dat"));
        // The answer is given before the trigger, since the file is asked for while trigger()
        // runs.
        f.ui.AnswerFile(path);
        QAction* save = MenuItemAt(f.frame, kVantrellMenu + QStringList{QStringLiteral("Save Results to file")});
        ASSERT_TRUE(save->isEnabled());
        save->trigger();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        // The sizes are compared first, so a wrong length ends the test with two numbers and not
        // with two long hex texts.
        ASSERT_EQ(written.size(), expected.size());
        EXPECT_EQ(vl::ToHex(written), vl::ToHex(expected));

        QAction* copy = MenuItemAt(f.frame, kVantrellMenu + QStringList{QStringLiteral("Copy Results to clipboard")});
        ASSERT_TRUE(copy->isEnabled());
        copy->trigger();
        // The count in front covers the block alone and not its own four bytes.
        EXPECT_EQ(ClipboardVantrellBlock(), vl::I32(std::int32_t(expected.size())) + expected);
        RunState = RUN_NONE;
    }
}

// Results of an adaptive step lie at irregular times: both menu items refuse them with
// the message, ask for no file and leave the clipboard as it was.
TEST(ResultsCommands, TheAdvancedHHMenuRefusesAdaptiveResultsTheVantrellFormat)
{
    ScopeApp f(5);
    ASSERT_TRUE(f.data);
    TwoTraceRecording(f, 5);
    // Three times for the three samples, at unequal distances of 0.5 and 1.5. They are added after
    // the recording is made, which on its own would be exported.
    static_cast<CAdvHHData&>(*f.data).m_sampleTimes = {{0.0f, 0.5f, 2.0f}};
    // A known text on the clipboard shows afterwards whether a refused copy touched it.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    for (const char* item : {"Save Results to file", "Copy Results to clipboard"}) {
        SCOPED_TRACE(item);
        QAction* action = MenuItemAt(f.frame, kVantrellMenu + QStringList{QString::fromUtf8(item)});
        ASSERT_TRUE(action);
        // The items stay enabled for such results; the refusal comes only when they are triggered,
        // with one message for each trigger.
        ASSERT_TRUE(action->isEnabled());
        f.ui.ExpectMessage(QStringLiteral("Only results acquired with a fixed integration step size can be saved in "
                                          "Vantrell format. Change Speed options and re-run."));
        action->trigger();
        ASSERT_FALSE(f.ui.messages.empty());
        EXPECT_EQ(f.ui.messages.back().Icon(), UINT(MB_ICONEXCLAMATION));
    }
    EXPECT_TRUE(f.ui.fileRequests.empty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_TRUE(ClipboardVantrellBlock().isEmpty());
    RunState = RUN_NONE;
}
