/*
 * Tests the main window as a user meets it: menus, status bar, panes, focus-driven edit commands,
 * help, notes and stored layout. Most tests build an AppFixture and work on its application, frame
 * and scripted user interface; answers to dialogs and messages are queued before the command that
 * needs them. RouteCmd carries two kinds of traffic: with a null second argument it runs a
 * command, with a CCmdUI it asks for the command's state. Probe views stand in for real setup or
 * results views where a test must see what reaches a view. A few tests need no window and read the
 * menu tables or the size calculation directly.
 */
#include "AppFixture.h"
#include "TestSupport.h"

#include "app/AxonettaApp.h"
#include "app/AxonettaDoc.h"
#include "app/MainFrame.h"
#include "app/NotesPane.h"
#include "app/NotesView.h"
#include "controls/NumericEditWithSpin.h"
#include "controls/OneValueDlgs.h"
#include "membrane/UserEqnTrial.h"
#include "modelbase/AppState.h"
#include "modelbase/AxonettaData.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "platform/Registry.h"
#include "platform/ScriptedUi.h"
#include "resources/CommandIds.h"
#include "resources/Menus.h"
#include "tests/WidgetDriving.h"
#include "views/BaseResults.h"
#include "views/BaseView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWindow>
#include <gtest/gtest.h>

namespace {
// A view that records the private messages it gets and declares control 77 a text field.
template <class Base> class ProbeView : public Base {
public:
    // Message and wParam in order of arrival; lParam is not kept.
    std::vector<std::pair<UINT, WPARAM>> messages;
    int commandRuns = 0;
    // Starts false, so a button for command 5000 is disabled until a test sets this and the
    // command state is asked for again.
    bool enableCommand = false;
    // Registers command 5000 with a run handler and a state handler. Both capture this, so they
    // read the live members: a change to enableCommand shows at the next state query without
    // registering again.
    ProbeView()
    {
        this->AddCommand(
            5000, [this] { ++commandRuns; }, [this](CCmdUI* ui) { ui->Enable(enableCommand); });
    }
    // Records first, then forwards, so the base view still reacts as it would without the probe.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        messages.emplace_back(message, wParam);
        return Base::OnMessage(message, wParam, lParam);
    }
    // Answers without asking Base, so an edit with any other id counts as undeclared.
    // EditCommandsFollowTheFocus relies on this with ids 77 and 78.
    bool IsEditableControl(int id) const override { return id == 77; }
};
using ProbeSetup = ProbeView<CBaseSetup>;
using ProbeResults = ProbeView<CBaseResults>;

// The ampersands of the mnemonics stay in the titles, so the expected strings must hold them too.
QStringList MenuTitles(QMenuBar* bar)
{
    QStringList titles;
    for (QAction* a : bar->actions())
        titles << a->text();
    return titles;
}
} // namespace

TEST(MainFrame, EachModelHasItsMenuWithTheViewItems)
{
    AppFixture f;
    // Indexed by model number. The same numbers come back in the help topics: 335 for model 0 and
    // 384 for model 3.
    const int resources[] = {335, 482, 167, 384, 488, 501, 524};
    for (int model = 0; model < kModelCount; ++model) {
        f.frame->SetModelMenu(model);
        EXPECT_EQ(f.frame->m_nMenuResourceId, resources[model]);
        const QStringList titles = MenuTitles(f.frame->menuBar());
        // Four titles are checked at the front and two at the back; with fewer than six the two
        // ranges would overlap. Popups between them belong to the model and are not checked here.
        ASSERT_GE(titles.size(), 6);
        EXPECT_EQ(titles.mid(0, 4).join('|'), QStringLiteral("&File|Model|&Edit|&View"));
        EXPECT_EQ(titles.mid(titles.size() - 2).join('|'), QStringLiteral("Options|&Help"));
        QAction* reset = FindMenuAction(f.frame->menuBar(), ID_RESET_WINDOW_LAYOUT);
        QAction* calc = FindMenuAction(f.frame->menuBar(), ID_USER_EQN_CALC);
        ASSERT_TRUE(reset && calc);
        EXPECT_EQ(reset->text(), QStringLiteral("Reset Window Layout"));
        EXPECT_EQ(calc->text(), QStringLiteral("User equation calculator"));
        EXPECT_TRUE(calc->isEnabled()); // the frame makes the calculator
    }
}

// The Options menu of each model: the settings of a built setup view, the model's own
// items, and the run switches of the models that draw on the scope. Every model whose
// results are a scope of traces exports them in Vantrell format from its File menu.
TEST(MainFrame, EachModelsMenusHoldItsOwnItems)
{
    const struct {
        int model;
        const char* options;
        bool vantrell;
    } cases[] = {
        {0, "&Configure view...|&Set puzzle|Run on change|Progressive display|Phase plot|-|", true},
        {1, "&Configure view...|&Set puzzle|Sample rate|Run on change|-|", false},
        {2, "&Configure view...|&Set puzzle|Edit colour map|Integration|Run on change|Progressive display|-|", true},
        {3,
         "&Configure view...|&Set puzzle|Surface scaling helper|-|Phase plot|Timing|Average|Settling time|Same "
         "scale|Integration|Progressive display|-|",
         true},
        {4, "&Configure view...|&Set puzzle|-|", false},
        {5,
         "Phase plot|Timing|Settling time|Integration|Progressive display|-|&Configure view...|&Set puzzle|Surface "
         "scaling helper|-|",
         true},
        {6, "Phase plot|Timing|Settling time|Same scale|Progressive display|-|&Configure view...|&Set puzzle|-|", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        const MenuDef& def = ModelMenu(c.model);
        QString options;
        // The Options popup is found by position, second from the end, with Help after it. Each
        // item adds its text and a bar, a separator adds "-|", so an item in the wrong place
        // changes the string as surely as a missing one.
        for (const MenuItem& item : def.popups[def.popups.size() - 2].items)
            options += (item.IsSeparator() ? QStringLiteral("-") : item.text) + QLatin1Char('|');
        // These two items end the Options menu of every model, so they are added here once and
        // left out of the table.
        EXPECT_EQ(options,
                  QString::fromUtf8(c.options) + QStringLiteral("Set/change &password...|Save Layout on Exit|"));
        // Stays empty when the first popup has no export item, which is what models 1 and 4 must
        // give.
        QStringList vantrell;
        for (const MenuItem& item : def.popups[0].items)
            if (item.text == QStringLiteral("Export in Vantrell format"))
                for (const MenuItem& sub : item.items)
                    vantrell << sub.text;
        const QStringList exports = {QStringLiteral("Save Results to file"),
                                     QStringLiteral("Copy Results to clipboard")};
        EXPECT_EQ(vantrell, c.vantrell ? exports : QStringList());
    }
}

// Every model whose results view is a scope offers its cursors and trace labels in "View",
// with the same items as the Hodgkin-Huxley model's.
TEST(MainFrame, EveryScopeModelsViewMenuHoldsCursorsAndTraceIds)
{
    // The explicit reference return type matters: without it the lambda would return a copy of the
    // popup. Ampersands are removed before the comparison, so "&View" matches.
    const auto viewPopup = [](int model) -> const MenuItem& {
        const MenuDef& def = ModelMenu(model);
        for (const MenuItem& popup : def.popups)
            if (QString(popup.text).remove(u'&') == QStringLiteral("View"))
                return popup;
        // Reached only when a model has no View popup; a reference must still be returned.
        return def.popups.front();
    };
    // Gives an empty list when the popup has no item of that name, so a missing submenu shows up
    // as a failed comparison.
    const auto subItems = [](const MenuItem& popup, const QString& name) {
        QStringList texts;
        for (const MenuItem& item : popup.items)
            if (item.text == name)
                for (const MenuItem& sub : item.items)
                    texts << (sub.IsSeparator() ? QStringLiteral("-") : sub.text);
        return texts;
    };
    const QStringList cursors = subItems(viewPopup(0), QStringLiteral("Cursors"));
    // Model 0 is the reference for the others. Were its list empty, models without any cursor
    // items would compare equal and pass.
    ASSERT_FALSE(cursors.isEmpty());
    // Models 1 and 4 are left out; they are also the two without a Vantrell export in the table
    // above.
    for (int model : {2, 3, 5, 6}) {
        SCOPED_TRACE(model);
        EXPECT_EQ(subItems(viewPopup(model), QStringLiteral("Cursors")), cursors);
        EXPECT_EQ(subItems(viewPopup(model), QStringLiteral("Trace ID")),
                  (QStringList{QStringLiteral("Show"), QStringLiteral("Align"), QStringLiteral("Reset Positions")}));
    }
}

// Replaces the frame's maker function to show that the command depends on it: with no maker and no
// window it is disabled, with a maker it is enabled. The first run creates the window and checks
// the item, the second takes the window away.
TEST(MainFrame, TheCalculatorCommandTogglesItsWindowOnceThereIsOne)
{
    AppFixture f;
    EXPECT_TRUE(f.Enabled(ID_USER_EQN_CALC));
    f.frame->m_newUserEqnCalc = nullptr;
    EXPECT_FALSE(f.Enabled(ID_USER_EQN_CALC));
    f.frame->m_newUserEqnCalc = [](QWidget* parent) { return new QWidget(parent, Qt::Tool); };
    EXPECT_TRUE(f.Enabled(ID_USER_EQN_CALC));
    f.frame->RouteCmd(ID_USER_EQN_CALC, nullptr);
    ASSERT_TRUE(f.frame->UserEqnCalc());
    CCmdUI ui(ID_USER_EQN_CALC);
    f.frame->RouteCmd(ID_USER_EQN_CALC, &ui);
    EXPECT_EQ(ui.m_nCheck, 1);
    f.frame->RouteCmd(ID_USER_EQN_CALC, nullptr);
    EXPECT_FALSE(f.frame->UserEqnCalc());
}

TEST(MainFrame, TheCalculatorCommandOpensTheUserEquationCalculator)
{
    AppFixture f;
    f.frame->RouteCmd(ID_USER_EQN_CALC, nullptr);
    auto* calc = qobject_cast<CUserEqnTrial*>(f.frame->UserEqnCalc());
    ASSERT_TRUE(calc);
    EXPECT_TRUE(calc->isVisible());
    EXPECT_EQ(calc->windowTitle(), QStringLiteral("User Equation Calculator"));
    calc->ClickButton(IDOK); // closing deletes it, and the frame forgets it
    // No event loop is running here, so the deferred deletion has to be delivered by hand before
    // the frame's pointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f.frame->UserEqnCalc());
}

TEST(MainFrame, TheSlowDownBoxSetsTheLevelAndAsksAboveTen)
{
    AppFixture f;
    QComboBox* box = f.frame->SlowDownBox();
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    // Indexes 0 to 10 equal the level they stand for; index 11 is the entry that asks for a
    // number.
    EXPECT_EQ(items.join('|').toStdString(), "0|1|2|3|4|5|6|7|8|9|10|> 10");
    const auto labels = f.frame->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](QLabel* l) { return l->text() == QStringLiteral("Slow down: "); }));
    CAxonettaData* data = f.app.GetDocument()->m_pData.get();
    // Setting the index from code does not emit activated, so the test emits it. The emission in
    // turn does not move the box, which is why the index is set separately where it matters.
    emit box->activated(3);
    EXPECT_EQ(data->m_nSlowDown, 3);
    // Queues the next dialog's answer and must be called before the signal that opens the dialog.
    // The value is captured by copy because the script runs after this lambda has returned.
    auto answer = [&f](int value) {
        f.ui.ScriptDialog([value](CDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Slow Down"));
            auto& dlg = static_cast<CSlowDownOnly&>(d);
            EXPECT_EQ(dlg.m_Props.m_nMax, 1000);
            EXPECT_EQ(dlg.m_Props.m_nMin, 0);
            ShowActive(&d);
            TypeAndLeave(GetDlgItemAs<QLineEdit>(&d, CSlowDownOnly::IDC_LEVEL), QString::number(value));
            d.ClickButton(IDOK);
            return -1;
        });
    };
    // 25 has no entry of its own, so the level becomes 25 while the box stays on index 11.
    answer(25);
    box->setCurrentIndex(11);
    emit box->activated(11);
    EXPECT_EQ(data->m_nSlowDown, 25);
    EXPECT_EQ(box->currentIndex(), 11);
    // 7 does have an entry, so a number typed in the dialog moves the box from index 11 to index
    // 7.
    answer(7);
    emit box->activated(11);
    EXPECT_EQ(data->m_nSlowDown, 7);
    EXPECT_EQ(box->currentIndex(), 7);
    // Puts the box on "> 10" as a user's choice would; otherwise it would already show 7 and the
    // check after the cancel would prove nothing.
    box->setCurrentIndex(11);
    f.ui.ScriptDialog([](CDialog& d) {
        d.ClickButton(IDCANCEL);
        return -1;
    });
    emit box->activated(11); // cancelled: the box shows the level again
    EXPECT_EQ(data->m_nSlowDown, 7);
    EXPECT_EQ(box->currentIndex(), 7);
}

// The list opened and an item clicked with the mouse, as a user does: the press and the
// release go through the event loop to the list's popup.
TEST(MainFrame, AClickOnAnItemOfTheSlowDownListSetsTheLevel)
{
    AppFixture f;
    QComboBox* box = f.frame->SlowDownBox();
    CAxonettaData* data = f.app.GetDocument()->m_pData.get();
    ASSERT_TRUE(box->isEnabled());
    for (const int item : {4, 9, 0}) {
        SCOPED_TRACE(item);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
        // The popup of a combo box ignores a mouse release that comes within the double-click
        // interval of its opening, so a click sent sooner would not choose the item.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(list->isVisible());
        const QRect r = list->visualRect(list->model()->index(item, 0));
        QWidget* viewport = list->viewport();
        // The list is as wide as its items: a click at an item's middle lands on it.
        EXPECT_GE(viewport->width(), list->sizeHintForColumn(0));
        // visualRect is in viewport coordinates, while the events below go to the popup's window,
        // so the point is mapped from one to the other.
        const QPoint at = viewport->mapTo(viewport->window(), r.center());
        QWindow* popup = viewport->window()->windowHandle();
        QTest::mouseMove(popup, at);
        QTest::mousePress(popup, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(popup, Qt::LeftButton, Qt::NoModifier, at);
        QTest::qWait(50);
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(box->currentIndex(), item);
        EXPECT_EQ(data->m_nSlowDown, item);
    }
}

// The widths are measured in each label's own font, so the test holds whatever font is installed.
// The upper bound of 30 pixels catches a pane that merely takes the spare room.
TEST(MainFrame, TheStatusBarPanesFitTheirDummyTexts)
{
    AppFixture f;
    QLabel* one = f.frame->StatusPane(1);
    QLabel* two = f.frame->StatusPane(2);
    ASSERT_TRUE(one && two);
    const int w1 = one->fontMetrics().horizontalAdvance(
        QStringLiteral("This is some dummy text which should set the pane to an OK size."));
    const int w2 = two->fontMetrics().horizontalAdvance(QStringLiteral("some more dummy text"));
    EXPECT_GE(one->width(), w1);
    EXPECT_LT(one->width(), w1 + 30);
    EXPECT_GE(two->width(), w2);
    EXPECT_LT(two->width(), w2 + 30);
    f.frame->SetPaneText(2, QStringLiteral("El T"));
    EXPECT_EQ(two->text(), QStringLiteral("El T"));
}

// A setup form wider and taller than the room the panes leave it scrolls; the window does
// not grow past the screen for it.
TEST(MainFrame, ASetupFormLargerThanItsRoomScrolls)
{
    AppFixture f;
    auto* setup = new ProbeSetup;
    setup->setMinimumSize(2000, 1500);
    f.frame->SetSetupView(setup);
    QTest::qWait(10);
    // The form's minimum width must stay inside the scroller; if it reached the frame's layout,
    // the window could not be made narrower than 2000 pixels.
    EXPECT_LT(f.frame->minimumSizeHint().width(), 2000);
    EXPECT_LE(f.frame->width(), f.frame->screen()->availableGeometry().width());
    auto* scroller = f.frame->findChild<QScrollArea*>(QStringLiteral("MainScroller"));
    ASSERT_TRUE(scroller);
    QScrollBar* across = scroller->horizontalScrollBar();
    ASSERT_TRUE(across->isVisible());
    ASSERT_TRUE(scroller->verticalScrollBar()->isVisible());
    across->setValue(across->maximum());
    // Scrolled fully to the right, the form's right edge meets the viewport's right edge, so no
    // part of its width is out of reach.
    EXPECT_EQ(setup->mapTo(scroller->viewport(), QPoint(setup->width(), 0)).x(), scroller->viewport()->width());
}

TEST(MainFrame, ResetWindowLayoutBringsTheClosedResultsPaneBack)
{
    AppFixture f;
    CResultsPane* results = f.frame->ResultsPane();
    CNotesPane* notes = f.frame->NotesPane();
    results->close();
    EXPECT_TRUE(results->isHidden());
    // Moves the window off the default size as well, so the reset has both a size and a closed
    // pane to restore.
    f.frame->resize(900, 600);
    f.frame->RouteCmd(ID_RESET_WINDOW_LAYOUT, nullptr);
    QTest::qWait(50);
    // The test screen is smaller than 1390 × 810: the window fills it, frame and all, and
    // the panes keep their shares (600 of 1390, 120 of 810).
    const QRect available = f.frame->screen()->availableGeometry();
    // A precondition of the checks below: on a larger screen the window would keep its default
    // size and not fill the available area.
    ASSERT_LT(available.width(), 1390);
    ASSERT_LT(available.height(), 810);
    EXPECT_EQ(f.frame->frameGeometry(), available);
    EXPECT_FALSE(results->isHidden());
    EXPECT_EQ(f.frame->dockWidgetArea(results), Qt::RightDockWidgetArea);
    EXPECT_EQ(f.frame->dockWidgetArea(notes), Qt::BottomDockWidgetArea);
    // The share is of the window's width without its frame. At a width of 1000 the pane should be
    // 600 * 1000 / 1390 = 431 pixels, give or take 8.
    EXPECT_NEAR(results->width(), 600 * f.frame->width() / 1390, 8);
    EXPECT_NEAR(notes->height(), 120 * f.frame->height() / 810, 8);
}

TEST(MainFrame, TheDefaultSizeIsKeptWhereItFitsAndFittedToTheScreenWhereNot)
{
    // Left, top, right and bottom of the window's frame: together 16 pixels across and 48 down. A
    // screen area of 1406 x 858 thus leaves exactly 1390 x 810.
    const QMargins frame(8, 40, 8, 8);
    const struct {
        const char* screen;
        QRect available;
        QSize size;
    } cases[] = {
        {"1920 x 1080, a 40-pixel panel", QRect(0, 0, 1920, 1040), QSize(1390, 810)},
        {"just room", QRect(0, 0, 1406, 858), QSize(1390, 810)},
        {"one pixel short each way", QRect(0, 0, 1405, 857), QSize(1389, 809)},
        {"1366 x 768 laptop, a 32-pixel panel", QRect(0, 32, 1366, 736), QSize(1350, 688)},
        {"1920 x 1080 at 200 %, a 20-pixel panel", QRect(0, 0, 960, 520), QSize(944, 472)},
        {"second screen to the right", QRect(1920, 0, 1280, 1024), QSize(1264, 810)},
    };
    // Each direction is fitted on its own. On the second screen 1280 - 16 = 1264 cuts the width,
    // while 1024 - 48 = 976 leaves the height at 810. Where the area starts does not change the
    // size.
    for (const auto& c : cases)
        EXPECT_EQ(FitWindowSize(QSize(1390, 810), c.available, frame), c.size) << c.screen;
}

TEST(MainFrame, ClosingAPaneTellsBothViews)
{
    AppFixture f;
    auto* setup = new ProbeSetup;
    auto* results = new ProbeResults;
    f.frame->SetSetupView(setup);
    f.frame->ResultsPane()->SetView(results, f.app.GetDocument());
    f.frame->NotesPane()->close();
    QTest::qWait(10);
    // The whole list is compared, so each view must have received this one message and no other,
    // not even while being put in place.
    const std::vector<std::pair<UINT, WPARAM>> expected = {{0x0411u, 327u}};
    EXPECT_EQ(setup->messages, expected);
    EXPECT_EQ(results->messages, expected);
    f.frame->ResultsPane()->close();
    QTest::qWait(10);
    // Only the last message is compared, because the one for the notes pane is still in the list.
    EXPECT_EQ(setup->messages.back(), std::make_pair(0x0411u, WPARAM(329)));
    EXPECT_EQ(results->messages.back(), std::make_pair(0x0411u, WPARAM(329)));
    EXPECT_TRUE(f.frame->ResultsPane()->isHidden());
}

TEST(MainFrame, TheResultsPaneHidesItsToolbarForPatchAndGoldman)
{
    AppFixture f;
    for (int model = 0; model < kModelCount; ++model) {
        f.app.SwitchModel(model, QStringLiteral("default"));
        // The toolbar is hidden for models 1 and 4 only. Switching in sequence also checks that it
        // comes back for the models after them.
        EXPECT_EQ(f.frame->ResultsPane()->Toolbar()->isHidden(), model == 1 || model == 4) << model;
        EXPECT_EQ(f.frame->ResultsPane()->GetView(), f.app.GetResultsView());
    }
    f.app.SwitchModel(0, QStringLiteral("default"));
}

TEST(MainFrame, TheResultsPaneOffersCommandsToItsViewFirst)
{
    AppFixture f;
    auto* results = new ProbeResults;
    CResultsPane* pane = f.frame->ResultsPane();
    pane->SetView(results, f.app.GetDocument());
    // Command 5000 is known to the probe view alone, so the button can be enabled or run only if
    // the pane passes the command on to its view.
    QAction* button = pane->Toolbar()->AddCommandButton(5000, QIcon(), QStringLiteral("probe"));
    pane->UpdateCmdUI();
    // The button's state follows the view only when UpdateCmdUI runs, hence the second call after
    // the flag changes.
    EXPECT_FALSE(button->isEnabled());
    results->enableCommand = true;
    pane->UpdateCmdUI();
    EXPECT_TRUE(button->isEnabled());
    button->trigger();
    EXPECT_EQ(results->commandRuns, 1);
    // From the menus, while the focus is in the pane.
    results->setFocusPolicy(Qt::StrongFocus);
    results->setFocus();
    // This time the command starts at the frame and reaches the view through the focus. The count
    // going from 1 to 2 shows that the view ran it.
    EXPECT_TRUE(f.frame->RouteCmd(5000, nullptr));
    EXPECT_EQ(results->commandRuns, 2);
}

// Moves the focus from a declared text field to an undeclared edit and then to the notes, checking
// which edit commands are offered and what they act on. The steps build on each other through the
// field's text, its undo history and the clipboard, so their order matters.
TEST(MainFrame, EditCommandsFollowTheFocus)
{
    AppFixture f;
    auto* setup = new ProbeSetup;
    auto* field = new QLineEdit(QStringLiteral("hello"), setup);
    SetDlgCtrlID(field, 77);
    auto* other = new QLineEdit(QStringLiteral("other"), setup);
    other->move(0, 40);
    SetDlgCtrlID(other, 78);
    f.frame->SetSetupView(setup);
    QClipboard* clipboard = QGuiApplication::clipboard();

    // A text field with a selection: everything, on the field.
    field->setFocus();
    // Selects the first four letters, "hell", leaving "o" after the cut.
    field->setSelection(0, 4);
    EXPECT_TRUE(f.Enabled(ID_EDIT_COPY));
    EXPECT_TRUE(f.Enabled(ID_EDIT_CUT));
    EXPECT_TRUE(f.Enabled(ID_EDIT_PASTE));
    EXPECT_FALSE(f.Enabled(ID_EDIT_UNDO));
    f.frame->RouteCmd(ID_EDIT_COPY, nullptr);
    EXPECT_EQ(clipboard->text(), QStringLiteral("hell"));
    f.frame->RouteCmd(ID_EDIT_CUT, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("o"));
    EXPECT_TRUE(f.Enabled(ID_EDIT_UNDO));
    // The cut left the cursor at the start, so pasting "hell" before "o" gives "hello" again.
    f.frame->RouteCmd(ID_EDIT_PASTE, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("hello"));
    f.frame->RouteCmd(ID_EDIT_UNDO, nullptr);
    // One undo takes back the paste alone; the cut before it stands.
    EXPECT_EQ(field->text(), QStringLiteral("o"));

    // A text field without a selection: no copy or cut.
    field->deselect();
    EXPECT_FALSE(f.Enabled(ID_EDIT_COPY));
    EXPECT_FALSE(f.Enabled(ID_EDIT_CUT));
    EXPECT_TRUE(f.Enabled(ID_EDIT_PASTE));

    // An edit its view does not declare: Copy copies the view's picture; no paste.
    other->setFocus();
    other->selectAll();
    // Emptied first, so the image found below can only come from this Copy.
    clipboard->clear();
    EXPECT_TRUE(f.Enabled(ID_EDIT_COPY));
    EXPECT_FALSE(f.Enabled(ID_EDIT_CUT));
    EXPECT_FALSE(f.Enabled(ID_EDIT_PASTE));
    f.frame->RouteCmd(ID_EDIT_COPY, nullptr);
    EXPECT_TRUE(clipboard->mimeData()->hasImage());

    // The notes: Copy copies their selection; they are not a text field for Paste.
    CNotesView* notes = f.frame->NotesPane()->GetView();
    f.app.GetDocument()->SetNotesRtf("{\\rtf1 some notes}");
    notes->setFocus();
    notes->selectAll();
    EXPECT_TRUE(f.Enabled(ID_EDIT_COPY));
    EXPECT_FALSE(f.Enabled(ID_EDIT_PASTE));
    f.frame->RouteCmd(ID_EDIT_COPY, nullptr);
    EXPECT_EQ(clipboard->text(), QStringLiteral("some notes"));
}

TEST(MainFrame, F1AsksForTheActiveModelsTopic)
{
    AppFixture f;
    // Topic 128 is replaced by the active model's menu resource number, 335 for model 0; another
    // topic, such as 129, passes unchanged.
    EXPECT_EQ(f.frame->HelpTopic(0x20000 + 128), 0x20000u + 335);
    EXPECT_EQ(f.frame->HelpTopic(0x20000 + 129), 0x20000u + 129);
    f.app.SwitchModel(3, QStringLiteral("default"));
    EXPECT_EQ(f.frame->HelpTopic(0x20000 + 128), 0x20000u + 384);

    QTemporaryDir dir;
    // HelpFilePath returns a reference to a shared path, so what is assigned here outlives the
    // frame. It is put back at the end for the tests that follow.
    const QString saved = CMainFrame::HelpFilePath();
    CMainFrame::HelpFilePath() = dir.filePath(QStringLiteral("missing.html"));
    f.ui.AnswerMessage(IDOK);
    QTest::keyClick(f.frame, Qt::Key_F1);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    // Plainly, without the internal topic number.
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("No help is installed for Axonetta on this computer."));
    EXPECT_EQ(f.ui.messages[0].Icon(), UINT(MB_ICONINFORMATION));
    EXPECT_TRUE(f.ui.opened.isEmpty());

    CMainFrame::HelpFilePath() = dir.filePath(QStringLiteral("help.html"));
    QFile help(CMainFrame::HelpFilePath());
    // An empty file is enough: the frame hands the path over to be opened and does not need any
    // content in it.
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    f.frame->RouteCmd(ID_HELP, nullptr);
    ASSERT_EQ(f.ui.opened.size(), 1);
    // 0x20180 is 0x20000 + 384, the topic of model 3, which is still active.
    EXPECT_TRUE(f.ui.opened[0].endsWith(QLatin1String("help.html#0x20180")));
    CMainFrame::HelpFilePath() = saved;
    f.app.SwitchModel(0, QStringLiteral("default"));
}

TEST(MainFrame, EachModelPutsItsOwnNotesIn)
{
    AppFixture f;
    // The patch, Goldman, advanced HH and Wilson-Cowan help open with their "Help" heading, the
    // model's section after it.
    const char* titles[] = {
        "Hodgkin-Huxley model", "Help", "Passive conduction model", "Network model", "Help", "Help", "Help"};
    for (int model = 0; model < kModelCount; ++model) {
        f.app.SwitchModel(model, QStringLiteral("default"));
        const QString text = f.frame->NotesPane()->GetView()->toPlainText();
        EXPECT_TRUE(text.startsWith(QLatin1String(titles[model]))) << text.toStdString();
    }
    f.app.SwitchModel(0, QStringLiteral("default"));
}

TEST(MainFrame, NotesTravelAtTheEndOfTheParameterFile)
{
    AppFixture f;
    CAxonettaDoc* doc = f.app.GetDocument();
    doc->SetNotesRtf("{\\rtf1 {\\b Keep} me\\par}");
    const QByteArray file = doc->StoreToBytes();
    EXPECT_TRUE(file.endsWith(doc->GetNotesRtf()));
    // Overwrites the notes after storing, so the text checked at the end must have come from the
    // stored bytes.
    doc->SetNotesRtf("{\\rtf1 other}");
    doc->LoadFromBytes(file, QDir::tempPath());
    EXPECT_EQ(f.frame->NotesPane()->GetView()->toPlainText(), QStringLiteral("Keep me"));
}

// Three program runs in a row, each in its own scope so that one fixture is gone before the next
// starts. They share only the stored layout, which passes from each exit to the next start.
TEST(MainFrame, TheLayoutIsKeptWhenSaveLayoutOnExitIsSet)
{
    // Removes any layout stored earlier, so the first run starts from the defaults.
    ClearLayout();
    {
        AppFixture f(false);
        f.frame->NotesPane()->close();
        f.app.ExitInstance();
    }
    {
        AppFixture f(false);
        EXPECT_TRUE(f.frame->NotesPane()->isHidden());
        // With the option off, exit must also drop the layout kept by the first run; the third run
        // then finds the notes pane open again.
        f.app.m_bSaveLayout = false;
        f.app.ExitInstance();
    }
    {
        AppFixture f(false);
        EXPECT_FALSE(f.frame->NotesPane()->isHidden());
        EXPECT_TRUE(f.frame->m_bResetLayout);
        // The default size, fitted to the small test screen.
        const QRect available = f.frame->screen()->availableGeometry();
        EXPECT_EQ(f.frame->size(), FitWindowSize(QSize(1390, 810), available, QMargins(8, 40, 8, 8)));
    }
}

TEST(MainFrame, MakesTheSharedFontsOfTheApplication)
{
    AppFixture f;
    const CSharedFonts& fonts = f.app.m_fonts;
    EXPECT_EQ(fonts.segoeUi8.pointSize(), 8);
    EXPECT_EQ(fonts.msSansBold8.weight(), QFont::Bold);
    EXPECT_EQ(fonts.msSansSemiBold8.weight(), QFont::DemiBold);
    EXPECT_TRUE(fonts.msSansBoldItalic14.italic());
    EXPECT_EQ(fonts.msSansBoldItalic14.pointSize(), 14);
    EXPECT_EQ(fonts.symbol24.pointSize(), 24);
    // The views lay their fields out by both extents.
    EXPECT_GT(fonts.zeroExtent.width(), 0);
    // The width of eight zeros in the 8-point font; zeroExtent and zerosExtent share one height
    // and differ in width.
    EXPECT_EQ(fonts.zerosExtent.width(), QFontMetrics(fonts.segoeUi8).horizontalAdvance(QStringLiteral("00000000")));
    EXPECT_EQ(fonts.zerosExtent.height(), fonts.zeroExtent.height());
}

TEST(MainFrame, TheSharedCopyMenuOffersImageAndText)
{
    QStringList texts;
    for (const MenuItem& item : CopyPopupMenu().items)
        texts << item.text;
    // The comparison is of the full list, so order counts and a separator or a fifth item would
    // fail it.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Copy image"), QStringLiteral("Copy text"),
                                  QStringLiteral("Save image"), QStringLiteral("Save text")}));
}
