// The application: command line, start-up, the model switch with its menu and title,
// "Reset", the idle-time run loop and exit.
#include "AppTestSupport.h"

#include "app/NotesPane.h"
#include "app/NotesView.h"
#include "app/RestorePoints.h"
#include "graphs/MeasureGrid.h"
#include "membrane/BaseNeuron.h"
#include "membrane/MembraneSettings.h"
#include "membrane/UserEquations.h"
#include "models/goldman/GoldmanData.h"
#include "models/goldman/GoldmanResults.h"
#include "models/network/core/NetworkData.h"
#include "platform/Controls.h"
#include "platform/IdleDriver.h"
#include "platform/Menu.h"
#include "platform/Random.h"
#include "resources/CommandIds.h"
#include "resources/Menus.h"
#include "scope/ScopeData.h"
#include "scope/ScopeView.h"
#include "views/BaseResults.h"
#include "views/BaseView.h"
#include "views/ModelMenus.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QUrl>
#include <algorithm>
#include <functional>

using namespace apptest;

namespace {

class ApplicationTest : public AppTest {
protected:
    // The menu item of a command after its update handler ran, as before the menu opens.
    QAction* MenuItem(UINT id)
    {
        QAction* action = FindMenuAction(Frame()->menuBar(), id);
        if (!action)
            return nullptr;
        auto* menu = qobject_cast<QMenu*>(action->parent());
        if (menu)
            UpdateMenuActions(menu, [this](UINT cmd, CCmdUI* ui) { return Frame()->RouteCmd(cmd, ui); });
        return action;
    }
};

// ---- Command line ----

TEST(CommandLine, ASwitchPicksTheModelByItsFirstCharacter)
{
    const struct {
        const char* param;
        int model;
    } cases[] = {{"1", 0},  {"2", 4},    {"3", 1},  {"4", 2},  {"5", 3},   {"6", 5},
                 {"5x", 3}, {"6543", 5}, {"7", -1}, {"0", -1}, {"x1", -1}, {"", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param);
        CAxonettaCommandLineInfo info;
        info.ParseParam(QString::fromLatin1(c.param), true, true);
        EXPECT_EQ(info.m_nModel, c.model);
        EXPECT_TRUE(info.m_bCommandLineParams);
        EXPECT_TRUE(info.m_strFileName.isEmpty());
    }
}

TEST(CommandLine, SwitchesAndAFileName)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("f.kvtm"));
    WriteFile(file, "x");
    CAxonettaCommandLineInfo info;
    info.ParseCommandLine({QStringLiteral("/5x"), file});
    EXPECT_EQ(info.m_nModel, 3);
    EXPECT_EQ(info.m_strFileName, file);

    // A path that names no file yet is still a file to open (and to report), not a switch.
    const QString missing = dir.filePath(QStringLiteral("sub/missing.kvtm"));
    CAxonettaCommandLineInfo absent;
    absent.ParseCommandLine({missing});
    EXPECT_EQ(absent.m_strFileName, missing);
    EXPECT_EQ(absent.m_nModel, -1);

    CAxonettaCommandLineInfo none;
    none.ParseCommandLine({});
    EXPECT_FALSE(none.m_bCommandLineParams);
    EXPECT_EQ(none.m_nModel, -1);
}

// ---- Start-up ----

TEST_F(ApplicationTest, StartsTheChosenModel)
{
    const char* const titles[] = {" Hodgkin-Huxley model - ",     " Goldman model - ", " Membrane Patch model - ",
                                  " Passive Conduction model - ", " Network model - ", " Advanced HH model - ",
                                  " Wilson-Cowan model - "};
    const int models[] = {0, 4, 1, 2, 3, 5, 6};
    for (int number = 1; number <= 7; ++number) {
        SCOPED_TRACE(number);
        ASSERT_TRUE(Start(number));
        EXPECT_EQ(ModelIndex, models[number - 1]);
        EXPECT_EQ(WindowTitle(),
                  QStringLiteral("Axonetta") + QString::fromLatin1(titles[number - 1]) + QStringLiteral("Default"));
        app.reset();
    }
}

TEST_F(ApplicationTest, TheHodgkinHuxleySetupSettingsAreOfferedUnlessLocked)
{
    ASSERT_TRUE(Start(1));
    const struct {
        UINT id;
        const char* text;
    } items[] = {{CBaseSetup::ID_CONFIGURE_VIEW, "&Configure view..."}, {CBaseSetup::ID_SET_PUZZLE, "&Set puzzle"}};
    for (const auto& item : items) {
        QAction* action = MenuItem(item.id);
        ASSERT_NE(action, nullptr) << item.text;
        EXPECT_EQ(action->text(), QString::fromUtf8(item.text));
        EXPECT_TRUE(action->isEnabled()) << item.text;
    }
    // The puzzle's configuration lock takes "Configure view" away, not the puzzle.
    app->GetSetupView()->GetData()->m_bLockSetup = 1;
    EXPECT_FALSE(MenuItem(CBaseSetup::ID_CONFIGURE_VIEW)->isEnabled());
    EXPECT_TRUE(MenuItem(CBaseSetup::ID_SET_PUZZLE)->isEnabled());
}

TEST_F(ApplicationTest, ResultsViewsOpenTheMeasurementGrid)
{
    ASSERT_TRUE(Start(1));
    CBaseResults* view = app->GetResultsView();
    ASSERT_NE(view, nullptr);
    view->OnMeasure();
    EXPECT_NE(dynamic_cast<CMeasureGrid*>(view->MeasureWindow()), nullptr);
    EXPECT_EQ(view->m_measureCursors.GetSize(), 1);
    view->OnMeasure();
    EXPECT_EQ(view->MeasureWindow(), nullptr);
}

TEST_F(ApplicationTest, AKeyInTheChooserPicksItsModelAndAnyOtherKeyHodgkinHuxley)
{
    const struct {
        int key;
        int model;
    } cases[] = {{Qt::Key_1, 0}, {Qt::Key_2, 4}, {Qt::Key_3, 1}, {Qt::Key_4, 2}, {Qt::Key_5, 3},
                 {Qt::Key_6, 5}, {Qt::Key_7, 6}, {Qt::Key_8, 0}, {Qt::Key_A, 0}, {Qt::Key_Escape, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ModelIndex = 3;
        app.reset();
        ui.ScriptDialog([&](CDialog& d) {
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
            QCoreApplication::sendEvent(&d, &press);
            return IDCANCEL;
        });
        app = std::make_unique<CAxonettaApp>();
        ASSERT_TRUE(app->InitInstance({}));
        EXPECT_EQ(ModelIndex, c.model);
        EXPECT_TRUE(ui.messages.empty());
    }
}

TEST_F(ApplicationTest, ASwitchShowsTheInformationFormPresetToItsModel)
{
    bool labelsShown = true;
    bool continueShown = false;
    int preset = -1;
    ui.ScriptDialog([&](CDialog& d) {
        labelsShown = d.GetDlgItem(CAboutDlg::ModelButtonId(1))->isVisibleTo(&d);
        continueShown = d.GetDlgItem(CAboutDlg::IDC_CONTINUE)->isVisibleTo(&d);
        preset = static_cast<CAboutDlg&>(d).m_nModel;
        d.ClickButton(CAboutDlg::IDC_CONTINUE);
        return IDOK;
    });
    app = std::make_unique<CAxonettaApp>();
    ASSERT_TRUE(app->InitInstance({QStringLiteral("/5")}));
    EXPECT_FALSE(labelsShown);
    EXPECT_TRUE(continueShown);
    EXPECT_EQ(preset, 3);
    EXPECT_EQ(ModelIndex, 3);
    EXPECT_NE(dynamic_cast<CNetworkData*>(Data()), nullptr);
}

TEST_F(ApplicationTest, CancellingTheChooserAsksWhetherToQuit)
{
    const QString question =
        QStringLiteral("Do you really want to quit? (If not, in future choose a model from the list.)");
    for (int answer : {IDYES, IDNO}) {
        SCOPED_TRACE(answer);
        ModelIndex = 3;
        ui.messages.clear();
        ui.ScriptDialog([](CDialog& d) {
            d.ClickButton(IDCANCEL);
            return IDCANCEL;
        });
        ui.AnswerMessage(answer);
        app = std::make_unique<CAxonettaApp>();
        const bool started = app->InitInstance({});
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, question);
        EXPECT_EQ(ui.messages[0].Buttons(), UINT(MB_YESNO));
        EXPECT_EQ(ui.messages[0].Icon(), UINT(MB_ICONQUESTION));
        EXPECT_EQ(started, answer == IDNO);
        if (started) {
            EXPECT_EQ(ModelIndex, 0);
        }
        app.reset();
    }
}

// The notes pane shows a file's notes from their first line whichever way the file came:
// on the command line, read before the window first shows, or by File > Open into a shown
// window. The notes run longer than the pane, so a view left at their end shows it.
TEST_F(ApplicationTest, AFilesNotesShowFromTheirFirstLineHoweverTheFileIsOpened)
{
    Envelope e;
    e.model = 3;
    e.notes = "{\\rtf1 {\\b First line}\\par ";
    for (int line = 2; line <= 40; ++line)
        e.notes += "line " + QByteArray::number(line) + "\\par ";
    e.notes += "last line}";
    const QString file = Path(QStringLiteral("net.kvtm"));
    WriteFile(file, e.Bytes());

    for (const bool commandLine : {true, false}) {
        SCOPED_TRACE(commandLine ? "command line" : "File Open");
        app.reset();
        FlushDeletes();
        ui.ScriptDialog([](CDialog& d) {
            d.ClickButton(CAboutDlg::IDC_CONTINUE);
            return IDOK;
        });
        app = std::make_unique<CAxonettaApp>();
        ASSERT_TRUE(app->InitInstance(commandLine ? QStringList{file} : QStringList{}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame()));
        if (!commandLine)
            app->OpenDocumentFile(file);
        FlushDeletes();
        QCoreApplication::processEvents();

        EXPECT_EQ(Notes(), NotesReadFrom(e.notes));
        CNotesView* view = Frame()->NotesPane()->GetView();
        ASSERT_TRUE(view->isVisible());
        ASSERT_GT(view->verticalScrollBar()->maximum(), 0); // the notes overflow the pane
        EXPECT_EQ(view->verticalScrollBar()->value(), 0);
        EXPECT_EQ(view->cursorForPosition(QPoint(0, 0)).block().text(), QStringLiteral("First line"));
    }
}

TEST_F(ApplicationTest, AFileOnTheCommandLineIsOpenedLastAndBringsItsModel)
{
    Envelope e;
    e.model = 3;
    WriteFile(Path(QStringLiteral("net.kvtm")), e.Bytes());
    ui.ScriptDialog([](CDialog& d) {
        d.ClickButton(CAboutDlg::IDC_CONTINUE);
        return IDOK;
    });
    app = std::make_unique<CAxonettaApp>();
    ASSERT_TRUE(app->InitInstance({QStringLiteral("/2"), Path(QStringLiteral("net.kvtm"))}));
    EXPECT_EQ(ModelIndex, 3);
    EXPECT_NE(dynamic_cast<CNetworkData*>(Data()), nullptr);
    EXPECT_EQ(NotesText(), QStringLiteral("file notes"));
    EXPECT_EQ(Notes(), NotesReadFrom(e.notes));
    EXPECT_EQ(WindowTitle(), QStringLiteral("Axonetta Network model - net.kvtm"));
}

TEST_F(ApplicationTest, AMissingFileOnTheCommandLineIsReportedAndTheChosenModelStays)
{
    const QString missing = Path(QStringLiteral("gone/net.kvtm"));
    ui.AnswerMessage(IDOK);
    ASSERT_TRUE(Start(2, {missing}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Unable to open the file \"") + missing));
    EXPECT_EQ(ModelIndex, 4);
    EXPECT_TRUE(Doc()->GetPathName().isEmpty());
    EXPECT_EQ(WindowTitle(), QStringLiteral("Axonetta Goldman model - Default"));
}

TEST_F(ApplicationTest, AFileDroppedOnTheWindowIsOpened)
{
    Envelope e;
    e.model = 3;
    WriteFile(Path(QStringLiteral("net.kvtm")), e.Bytes());
    ASSERT_TRUE(Start(1));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(Path(QStringLiteral("net.kvtm")))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Straight to the window: without a drag in progress the application routes no drops.
    QObject* window = Frame();
    enter.ignore();
    window->event(&enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    window->event(&drop);
    EXPECT_EQ(ModelIndex, 3);
    EXPECT_EQ(NotesText(), QStringLiteral("file notes"));
    EXPECT_EQ(WindowTitle(), QStringLiteral("Axonetta Network model - net.kvtm"));
}

// ---- Model switch ----

TEST_F(ApplicationTest, TheModelMenuSwitchesEverything)
{
    const struct {
        UINT command;
        const char* dataClass;
        int menuResource;
        const char* title;
    } models[] = {
        {ID_MODEL_HH, "CHHData", 335, "Axonetta Hodgkin-Huxley model - Default"},
        {ID_MODEL_PATCH, "CPatchData", 482, "Axonetta Membrane Patch model - Default"},
        {ID_MODEL_CABLE, "CCableData", 167, "Axonetta Passive Conduction model - Default"},
        {ID_MODEL_NETWORK, "CNetworkData", 384, "Axonetta Network model - Default"},
        {ID_MODEL_GOLDMAN, "CGoldmanData", 488, "Axonetta Goldman model - Default"},
        {ID_MODEL_ADVHH, "CAdvHHData", 501, "Axonetta Advanced HH model - Default"},
        {ID_MODEL_WILCOW, "CWilCowData", 524, "Axonetta Wilson-Cowan model - Default"},
    };
    ASSERT_TRUE(Start(7));
    for (int m : {4, 0, 3, 1, 5, 2, 6}) {
        SCOPED_TRACE(m);
        Data()->m_nLayoutWidth = 999;
        QPointer<CBaseSetup> oldSetup = app->GetSetupView();
        QPointer<CBaseResults> oldResults = app->GetResultsView();
        const QString oldTypes = QString::fromLatin1(typeid(*oldSetup).name()) + typeid(*oldResults).name();

        // The old model's readout and elapsed time do not stay on the status bar.
        Frame()->SetPaneText(1, QStringLiteral("old readout"));
        Frame()->SetPaneText(2, QStringLiteral("old elapsed"));

        QAction* item = MenuItem(models[m].command);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        FlushDeletes();

        EXPECT_NE(Frame()->StatusPane(1)->text(), QStringLiteral("old readout"));
        EXPECT_NE(Frame()->StatusPane(2)->text(), QStringLiteral("old elapsed"));
        EXPECT_EQ(ModelIndex, m);
        EXPECT_STREQ(Data()->GetRuntimeClass()->m_lpszClassName, models[m].dataClass);
        // New data's layout; the network's default circuit grows its layout to hold it.
        EXPECT_EQ(Data()->m_nLayoutWidth, m == 3 ? 450 : 200);
        EXPECT_TRUE(oldSetup.isNull());
        EXPECT_TRUE(oldResults.isNull());
        ASSERT_NE(app->GetSetupView(), nullptr);
        ASSERT_NE(app->GetResultsView(), nullptr);
        EXPECT_NE(QString::fromLatin1(typeid(*app->GetSetupView()).name()) + typeid(*app->GetResultsView()).name(),
                  oldTypes);
        EXPECT_EQ(Frame()->SetupView(), app->GetSetupView());
        EXPECT_EQ(Frame()->ResultsPane()->GetView(), app->GetResultsView());
        EXPECT_EQ(app->GetResultsView()->parentWidget(), Frame()->ResultsPane()->widget());
        EXPECT_EQ(Frame()->m_nMenuResourceId, models[m].menuResource);
        // The old model's menus are gone, not kept behind the new ones.
        int menus = 0;
        for (QMenu* menu : Frame()->menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
            menus += menu->title().isEmpty() ? 0 : 1; // the bar's own overflow menu has no title
        EXPECT_EQ(menus, int(ModelMenu(m).popups.size()));
        // Nine shared menus, and those a model has of its own (one named "Edit", "View" or
        // "Options" adds to that menu).
        int own = 0;
        for (const auto& popup : ModelPopups(m))
            own += popup.text == QStringLiteral("Edit") || popup.text == QStringLiteral("View") ||
                           popup.text == QStringLiteral("Options")
                       ? 0
                       : 1;
        EXPECT_EQ(menus, 9 + own);
        EXPECT_EQ(WindowTitle(), QString::fromLatin1(models[m].title));
        for (int other = 0; other < kModelCount; ++other) {
            QAction* action = MenuItem(models[other].command);
            ASSERT_NE(action, nullptr);
            EXPECT_EQ(action->isEnabled(), other != m) << other;
            EXPECT_EQ(action->isChecked(), other == m) << other;
        }
    }
}

TEST_F(ApplicationTest, ResetRestartsTheActiveModelFromDefaults)
{
    ASSERT_TRUE(Start(5));
    Envelope e;
    e.model = 3;
    CNetworkData stored;
    stored.CreateDefaultNetwork();
    stored.m_nSlowDown = 4;
    CArchive block;
    stored.Serialize(block);
    e.data = block.Buffer();
    ASSERT_TRUE(OpenBytes(QStringLiteral("net.kvtm"), e.Bytes()));
    ASSERT_EQ(Data()->m_nSlowDown, 4);
    QPointer<CBaseSetup> oldSetup = app->GetSetupView();

    MenuItem(ID_RESET)->trigger();
    FlushDeletes();

    EXPECT_EQ(ModelIndex, 3);
    EXPECT_NE(dynamic_cast<CNetworkData*>(Data()), nullptr);
    EXPECT_EQ(Data()->m_nSlowDown, 0);
    EXPECT_EQ(Frame()->SlowDownBox()->currentIndex(), 0);
    EXPECT_TRUE(oldSetup.isNull());
    EXPECT_EQ(Doc()->GetTitle(), QStringLiteral("Default"));
    EXPECT_TRUE(Doc()->GetPathName().isEmpty());
    EXPECT_EQ(WindowTitle(), QStringLiteral("Axonetta Network model - Default"));
}

// File > New gives the active model as a fresh start of the program gives it, whatever the
// document held before: the same file bytes (data, notes, no password, no tutorial link),
// the same title, and the neurons' shared environment at its start.
TEST_F(ApplicationTest, NewGivesEachModelAsAFreshStartGivesIt)
{
    // A new neuron's varied properties are drawn at random: both starts draw from the same
    // seed, given as the chooser closes and the model is built.
    const auto reseed = [] {
        SeedRandomDraws(12345u);
        CrtSrand(12345u);
    };
    for (int number = 1; number <= 7; ++number) {
        SCOPED_TRACE(number);
        app.reset();
        FlushDeletes();
        ui.ScriptDialog([number, reseed](CDialog& d) {
            d.ClickButton(CAboutDlg::ModelButtonId(number));
            reseed();
            return IDOK;
        });
        app = std::make_unique<CAxonettaApp>();
        ASSERT_TRUE(app->InitInstance({}));
        ui.dialogsShown.clear();
        const QByteArray fresh = Doc()->StoreToBytes();
        const QString freshTitle = WindowTitle();
        const MembraneSettings freshMembrane = MembraneSettings::Current();

        Data()->m_nSlowDown = 4;
        Data()->m_bLockSetup = 1;
        if (auto* network = dynamic_cast<CNetworkData*>(Data()))
            network->m_circuit.Neuron(0)->m_dDiameter = 77;
        Doc()->m_hash = QByteArray(CAxonettaDoc::kHashLength, 'x');
        Doc()->m_strTutorialLink = QStringLiteral("https://example.org/lesson");
        Doc()->SetNotesRtf("{\\rtf1 changed notes}");
        Doc()->SetPathName(QStringLiteral("/tmp/lesson.kvtm"));
        const bool neurons = ModelIndex == 3 || ModelIndex == 5; // the models whose neurons share it
        if (neurons) {
            ExtracellularNa = 500;
            ECaVariable = 1;
        }
        ASSERT_NE(Doc()->StoreToBytes(), fresh);

        reseed();
        ASSERT_TRUE(Doc()->OnNewDocument());
        FlushDeletes();
        EXPECT_EQ(Doc()->StoreToBytes(), fresh);
        EXPECT_EQ(WindowTitle(), freshTitle);
        EXPECT_TRUE(Doc()->GetPathName().isEmpty());
        if (neurons) {
            EXPECT_TRUE(MembraneSettings::Current() == freshMembrane);
        }
    }
}

// Every kind of model switch, then a restart, leaves the setup view shown where it was:
// the docked panes never take the main area's room.
class LayoutTest : public ApplicationTest {
protected:
    struct Place {
        bool visible;
        QRect setup;   // in the frame's coordinates
        QRect results; // the Results pane
        QSize frame;
    };
    Place Now()
    {
        QWidget* setup = app->GetSetupView();
        QWidget* results = Frame()->ResultsPane();
        return {setup->isVisible(), QRect(setup->mapTo(Frame(), QPoint(0, 0)), setup->size()),
                QRect(results->mapTo(Frame(), QPoint(0, 0)), results->size()), Frame()->size()};
    }
    void Settle()
    {
        FlushDeletes();
        QCoreApplication::processEvents();
        if (Frame()->layout())
            Frame()->layout()->activate();
        QCoreApplication::processEvents();
    }
    // Starts the program with the layout stored as if by an earlier run.
    bool StartWithStoredLayout(const QByteArray& state, const QByteArray& geometry)
    {
        CSettingsKey key;
        key.Open(QString());
        key.SetBytes(QStringLiteral("Workspace/State"), state);
        key.SetBytes(QStringLiteral("Workspace/Geometry"), geometry);
        return Start(1);
    }
    void ExpectInPlace(const Place& before)
    {
        Settle();
        const Place now = Now();
        EXPECT_TRUE(now.visible);
        // A model's experimental control pane docked on the left moves only the left edge.
        EXPECT_EQ(now.setup.right(), before.setup.right());
        EXPECT_EQ(now.setup.top(), before.setup.top());
        EXPECT_EQ(now.setup.bottom(), before.setup.bottom());
        EXPECT_EQ(now.results, before.results);
        EXPECT_EQ(now.frame, before.frame);
        EXPECT_GT(now.setup.width(), 100);
        EXPECT_GT(now.setup.height(), 100);
    }
};

TEST_F(LayoutTest, EveryKindOfModelSwitchKeepsTheSetupViewInItsPlace)
{
    Envelope e;
    e.model = 3;
    WriteFile(Path(QStringLiteral("net.kvtm")), e.Bytes());
    ASSERT_TRUE(Start(1));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame()));
    Settle();
    const Place start = Now();
    ASSERT_TRUE(start.visible);

    const struct {
        const char* name;
        std::function<void()> run;
    } switches[] = {
        {"Model menu", [&] { MenuItem(ID_MODEL_GOLDMAN)->trigger(); }},
        {"File Open", [&] { app->OpenDocumentFile(Path(QStringLiteral("net.kvtm"))); }},
        {"Reset", [&] { MenuItem(ID_RESET)->trigger(); }},
        {"restore point",
         [&] {
             Frame()->RouteCmd(ID_RESTORE_POINT_SAVE, nullptr);
             MenuItem(ID_MODEL_HH)->trigger();
             ui.ScriptDialog([](CDialog& d) {
                 GetDlgItemAs<QListWidget>(&d, CRestorePointSelect::IDC_LIST)->setCurrentRow(0);
                 d.ClickButton(IDOK);
                 return IDOK;
             });
             Frame()->RouteCmd(ID_RESTORE_POINT_VIEW, nullptr);
         }},
        // The point read back is held by no file: leaving it asks first.
        {"recent file",
         [&] {
             ui.ExpectMessage(QStringLiteral("Save changes to Default?"), IDNO);
             Frame()->RouteCmd(ID_FILE_MRU_FILE1, nullptr);
         }},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.name);
        QPointer<CBaseSetup> old = app->GetSetupView();
        s.run();
        Settle();
        EXPECT_TRUE(old.isNull());
        ExpectInPlace(start);
    }
    ASSERT_EQ(ui.messages.size(), 1u);
}

TEST_F(LayoutTest, TheSetupViewIsInItsPlaceAfterARestart)
{
    ASSERT_TRUE(Start(1));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame()));
    Settle();
    const Place start = Now();
    MenuItem(ID_MODEL_NETWORK)->trigger();
    Settle();
    ASSERT_TRUE(app->m_bSaveLayout);
    app->ExitInstance();

    ASSERT_TRUE(Start(1));
    ASSERT_FALSE(Frame()->m_bResetLayout); // the stored layout was taken
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame()));
    ExpectInPlace(start);
}

TEST_F(LayoutTest, ALayoutSavedBeforeTheMainAreaKeptItsPlaceIsNotTaken)
{
    ASSERT_TRUE(Start(1));
    CSettingsKey key;
    key.Open(QString());
    key.SetBytes(QStringLiteral("Workspace/State"), Frame()->saveState());
    key.SetBytes(QStringLiteral("Workspace/Geometry"), Frame()->saveGeometry());
    ASSERT_TRUE(Start(1));
    EXPECT_TRUE(Frame()->m_bResetLayout);
}

// Found by fuzzing: Qt takes a stored state's dock area as an index into its four areas
// unchecked, so a 26-byte state crashed the start. A stored state that is not the
// frame's own is dropped for the default layout.
TEST_F(LayoutTest, ADamagedStoredStateGivesTheDefaultLayout)
{
    ASSERT_TRUE(Start(1));
    const QByteArray geometry = Frame()->saveGeometry();
    const QByteArray good = Frame()->saveState(1);
    // "NotesPane" as Qt writes a name: its byte count, then UTF-16 big-endian.
    const QByteArray notes = Hex("00000012 004E 006F 0074 0065 0073 0050 0061 006E 0065");
    const QByteArray otherName = Hex("00000012 004E 006F 0074 0065 0073 0050 0061 006E 0066");
    // Marker FF and version 1, then the dock areas (FD): one area ...
    const QByteArray head = Hex("000000FF 00000001 FD 00000001");
    // ... the bottom one (3), 800 x 211, a horizontal sequence (FC, 1) of one pane (FB).
    const QByteArray bottom = Hex("00000003 00000320 000000D3 FC 01 00000001 FB");
    // Shown and docked: position 0, size 211, two lengths Qt does not use.
    const QByteArray docked = Hex("01 00000000 000000D3 00000000 00000000");
    // The central widget's size and the four corners' areas.
    const QByteArray tail = Hex("00000320 00000162 00000001 00000002 00000004 00000008");
    struct Case {
        const char* name;
        QByteArray state;
    };
    const Case cases[] = {
        {"the fuzzed one: dock area 268435456", Hex("000000FF 00000001 FD 00000001 10000000 00000320 000000D3 FC")},
        {"dock area 4", head + Hex("00000004 00000320 000000D3 FC 01 00000001 FB") + notes + docked + tail},
        {"a pane the frame has not", head + bottom + otherName + docked + tail},
        {"a pane 60000 pixels long", head + bottom + notes + Hex("01 00000000 0000EA60 00000000 00000000") + tail},
        {"a floating pane of 60000 x 60000",
         head + bottom + notes + Hex("03 00000000 00000000 0000EA60 0000EA60") + tail},
        {"a corner in no area", head + bottom + notes + docked + tail.left(tail.size() - 1) + Hex("10")},
        {"version 2", Hex("000000FF 00000002") + good.mid(8)},
        {"the frame's own state cut short", good.left(good.size() - 3)},
        {"the frame's own state and a byte more", good + Hex("00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StartWithStoredLayout(c.state, geometry));
        EXPECT_TRUE(Frame()->m_bResetLayout);
        EXPECT_FALSE(Frame()->ResultsPane()->isFloating());
        EXPECT_FALSE(Frame()->ResultsPane()->isHidden());
    }
    // The frame's own state, and the same written by hand, are taken.
    for (const QByteArray& state : {good, head + bottom + notes + docked + tail}) {
        ASSERT_TRUE(StartWithStoredLayout(state, geometry));
        EXPECT_FALSE(Frame()->m_bResetLayout);
    }
}

// A stored window of 60000 x 60000 pixels made memory grow without bound as its image
// was filled: a stored size is fitted to the screen, maximized or not.
TEST_F(LayoutTest, AStoredSizeBeyondTheScreenIsFittedToIt)
{
    ASSERT_TRUE(Start(1));
    const QByteArray state = Frame()->saveState(1);
    const QRect available = Frame()->screen()->availableGeometry();
    for (const char* maximized : {"00", "01"}) {
        SCOPED_TRACE(maximized);
        // Qt's geometry record: magic, version 3.0, the frame and the normal rectangles
        // (left, top, right, bottom), screen 0, maximized or not, not full screen, the
        // screen's width (800), the geometry.
        const QByteArray geometry = Hex("01D9D0CB 0003 0000  00000000 00000000 0000EA5F 0000EA5F"
                                        "00000000 00000000 0000EA5F 0000EA5F  00000000") +
                                    Hex(maximized) + Hex("00 00000320  00000000 00000000 0000EA5F 0000EA5F");
        ASSERT_TRUE(StartWithStoredLayout(state, geometry));
        EXPECT_FALSE(Frame()->m_bResetLayout);
        EXPECT_LE(Frame()->normalGeometry().width(), available.width());
        EXPECT_LE(Frame()->normalGeometry().height(), available.height());
        EXPECT_LE(Frame()->width(), available.width());
        EXPECT_LE(Frame()->height(), available.height());
    }
}

// ---- Run loop ----

TEST_F(ApplicationTest, AStepRunsOnlyWhileRunning)
{
    ASSERT_TRUE(Start(2));
    auto* data = static_cast<CGoldmanData*>(Data());
    auto* view = static_cast<CGoldmanResults*>(app->GetResultsView());
    data->m_Vm = 12.5; // a value no step has appended yet
    for (int state : {RUN_NONE, RUN_PAUSED, RUN_STOPPED}) {
        SCOPED_TRACE(state);
        RunState = state;
        EXPECT_FALSE(app->OnIdle(1));
        EXPECT_EQ(RunState, state);
    }
    EXPECT_EQ(std::count(data->m_VmHistory.begin(), data->m_VmHistory.end(), 12.5f), 0);
    EXPECT_EQ(view->m_nRedraws, 0);
}

// The Goldman model takes one step, and its chart one new point, per displayed frame,
// and wants no idle time in between: the 1000-point history takes many seconds to fill,
// and the processor rests between frames.
TEST_F(ApplicationTest, TheGoldmanModelStepsOncePerDisplayedFrameAndRestsBetween)
{
    ASSERT_TRUE(Start(2));
    auto* data = static_cast<CGoldmanData*>(Data());
    auto* view = static_cast<CGoldmanResults*>(app->GetResultsView());
    data->m_Vm = 12.5; // a value no step has appended yet
    RunState = RUN_RUNNING;
    const long before = view->m_nSteps;
    EXPECT_FALSE(app->OnIdle(1)); // a step, then nothing wanted until the next frame
    EXPECT_EQ(view->m_nSteps, before + 1);
    EXPECT_FALSE(app->OnIdle(2)); // asked again at once: no step
    EXPECT_FALSE(app->OnIdle(3));
    EXPECT_EQ(view->m_nSteps, before + 1);
    EXPECT_EQ(std::count(data->m_VmHistory.begin(), data->m_VmHistory.end(), 12.5f), 1);
    EXPECT_EQ(RunState, RUN_RUNNING);

    // The event loop until ten more steps: the frame's timer brings each next one, never
    // more than one a frame however idle the loop is.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double hz = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
    QElapsedTimer clock;
    clock.start();
    while (view->m_nSteps - before - 1 < 10 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double frames = double(clock.elapsed()) * hz / 1000.0;
    const long steps = view->m_nSteps - before - 1;
    EXPECT_EQ(steps, 10); // it goes on by itself
    EXPECT_LE(steps, long(frames) + 1);
    EXPECT_EQ(RunState, RUN_RUNNING);
}

TEST_F(ApplicationTest, TheMenuReachesTheCommandsOfEitherView)
{
    ASSERT_TRUE(Start(2));
    for (QWidget* focus : {static_cast<QWidget*>(app->GetResultsView()), static_cast<QWidget*>(app->GetSetupView())}) {
        focus->setFocus();
        ui.dialogsShown.clear();
        ui.ScriptDialog([](CDialog&) { return IDCANCEL; });
        EXPECT_TRUE(Frame()->RouteCmd(CBaseSetup::ID_CONFIGURE_VIEW, nullptr));
        EXPECT_EQ(ui.dialogsShown, QStringList{QStringLiteral("Configure")});
        QGuiApplication::clipboard()->clear();
        EXPECT_TRUE(Frame()->RouteCmd(CGoldmanResults::ID_COPY_RESULTS_TEXT, nullptr));
        EXPECT_EQ(QGuiApplication::clipboard()->text(),
                  static_cast<CGoldmanResults*>(app->GetResultsView())->BuildResultsText());
    }
}

TEST_F(ApplicationTest, TheLoopStopsWhenTheStepEndsTheRun)
{
    for (int number : {1, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE(number);
        ASSERT_TRUE(Start(number));
        QCoreApplication::processEvents();
        RunState = RUN_RUNNING;
        app->WakeIdle();
        for (int i = 0; i < 100 && app->GetIdleDriver()->IsActive(); ++i)
            QCoreApplication::processEvents();
        EXPECT_FALSE(app->GetIdleDriver()->IsActive());
        EXPECT_EQ(RunState, RUN_STOPPED);
        app.reset();
    }
}

// ---- Exit ----

TEST_F(ApplicationTest, ExitAsksAboutOwnClipboardDataOfSixFormats)
{
    const struct {
        ClipboardFormat format;
        bool asked;
    } cases[] = {
        {CF_NEURON, true},        {CF_VOLTDEPCHAN, true},  {CF_SPIKINGSYN, true},
        {CF_NONSPIKINGSYN, true}, {CF_ELECSYN, true},      {CF_FORVANTRELL, true},
        {CF_CIRCUIT, false},      {CF_NEUROMODSYN, false}, {CF_GROUP, false},
    };
    const QString question = QStringLiteral(
        "You have placed Axonetta-specific data on the clipboard.\r\nDo you want to clear the clipboard?");
    ASSERT_TRUE(Start(1));
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const auto& c : cases) {
        for (int answer : {IDNO, IDYES}) {
            SCOPED_TRACE(ClipboardFormatName(c.format).toStdString() + (answer == IDYES ? " yes" : " no"));
            auto* mime = new QMimeData;
            mime->setData(ClipboardMimeType(c.format), QByteArray("\x04\x00\x00\x00"
                                                                  "abcd",
                                                                  8));
            clipboard->setMimeData(mime);
            ui.messages.clear();
            if (c.asked)
                ui.AnswerMessage(answer);
            app->ExitInstance();
            const bool kept = clipboard->mimeData() && clipboard->mimeData()->hasFormat(ClipboardMimeType(c.format));
            if (c.asked) {
                ASSERT_EQ(ui.messages.size(), 1u);
                EXPECT_EQ(ui.messages[0].text, question);
                EXPECT_EQ(ui.messages[0].Buttons(), UINT(MB_YESNO));
                EXPECT_EQ(kept, answer == IDNO);
            } else {
                EXPECT_TRUE(ui.messages.empty());
                EXPECT_TRUE(kept);
            }
        }
    }
    clipboard->clear();
}

TEST_F(ApplicationTest, SaveLayoutIsWrittenOnlyWhereTheSettingsKeyExists)
{
    for (bool keyExists : {false, true}) {
        for (bool saveLayout : {false, true}) {
            SCOPED_TRACE(std::to_string(keyExists) + std::to_string(saveLayout));
            ResetProgramGlobals();
            if (keyExists)
                CSettingsKey().Create(QStringLiteral("Settings"));
            ASSERT_TRUE(Start(1));
            app->m_bSaveLayout = saveLayout;
            app->ExitInstance();
            CSettingsKey key;
            EXPECT_EQ(key.Open(QStringLiteral("Settings")), keyExists);
            DWORD value = 7;
            EXPECT_EQ(key.QueryDWORD(QStringLiteral("SaveLayout"), value), keyExists);
            EXPECT_EQ(value, keyExists ? DWORD(saveLayout) : 7u);
            app.reset();

            // The next start takes the stored choice.
            ASSERT_TRUE(Start(1));
            EXPECT_EQ(app->m_bSaveLayout, keyExists ? saveLayout : true);
            app.reset();
        }
    }
}

TEST_F(ApplicationTest, WithoutSaveLayoutTheNextStartUsesTheDefaultLayout)
{
    for (bool saveLayout : {true, false}) {
        SCOPED_TRACE(saveLayout);
        ResetProgramGlobals();
        ASSERT_TRUE(Start(1));
        EXPECT_TRUE(Frame()->m_bResetLayout); // nothing stored yet
        app->m_bSaveLayout = saveLayout;
        app->ExitInstance();
        app.reset();
        ASSERT_TRUE(Start(1));
        EXPECT_EQ(Frame()->m_bResetLayout, !saveLayout);
        app.reset();
    }
}

} // namespace

namespace {

TEST_F(ApplicationTest, TheFileMenuSavesThePictureOfTheSetupView)
{
    ASSERT_TRUE(Start(1));
    QAction* save = MenuItem(CBaseSetup::ID_SAVE_SETUP_IMAGE);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), QStringLiteral("Save Setup (image) to file"));
    const QString file = Path(QStringLiteral("setup.png"));
    ui.AnswerFile(file);
    save->trigger();
    const QImage saved(file);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), app->GetSetupView()->size());
}

TEST_F(ApplicationTest, TheAnnotationMenuReachesTheViewsAndFollowsTheLocks)
{
    ASSERT_TRUE(Start(1));
    AddInClickMode = CLICK_NONE;
    QAction* add = MenuItem(CBaseView::ID_ANNOTATION_ADD);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->text(), QStringLiteral("Add"));
    EXPECT_TRUE(add->isEnabled());
    add->trigger();
    EXPECT_EQ(AddInClickMode, CLICK_ADD_ANNOTATION);
    AddInClickMode = CLICK_NONE;

    MenuItem(CBaseView::ID_ANNOTATION_LOCK)->trigger();
    EXPECT_EQ(Data()->m_bLockAnnotations, 1);
    EXPECT_FALSE(MenuItem(CBaseView::ID_ANNOTATION_ADD)->isEnabled());
    EXPECT_TRUE(MenuItem(CBaseView::ID_ANNOTATION_LOCK)->isChecked());
    Data()->m_strTutorialURL.clear();
    QAction* open = MenuItem(CBaseView::ID_TUTORIAL_OPEN);
    EXPECT_EQ(open->text(), QStringLiteral("Open tutorial"));
    EXPECT_FALSE(open->isEnabled()); // no link to open
}

} // namespace

namespace {

// A run's sweeps saved with the parameters come back when the file is opened from another
// model, which makes the results view anew for it.
TEST_F(ApplicationTest, AReopenedFileShowsTheSweepsItWasSavedWith)
{
    const int chooser[7] = {1, 3, 4, 5, 2, 6, 7}; // the chooser's number of each model
    for (int model = 0; model < 7; ++model) {
        SCOPED_TRACE(model);
        ASSERT_TRUE(Start(chooser[model]));
        auto* view = dynamic_cast<CScopeView*>(app->GetResultsView());
        if (!view)
            continue; // a results view of its own, which keeps no sweeps
        view->OnStart();
        for (int i = 0; i < 10000000 && RunState == RUN_RUNNING; ++i)
            if (!Doc()->Run().IdleStep())
                break;
        auto sweeps = [this] {
            auto* data = dynamic_cast<CScopeData*>(Data());
            std::vector<CDatTrace::Sweep> all;
            for (const auto& trace : data->m_traces)
                all.insert(all.end(), trace->m_sweeps.begin(), trace->m_sweeps.end());
            return all;
        };
        const auto saved = sweeps();
        ASSERT_FALSE(saved.empty());
        const QString path = Path(QStringLiteral("model%1.kvtm").arg(model));
        ASSERT_TRUE(Doc()->DoSave(path));

        ASSERT_TRUE(Start(model == 0 ? 2 : 1));
        ASSERT_TRUE(Open(path));
        FlushDeletes();
        EXPECT_EQ(sweeps(), saved);
        EXPECT_EQ(RunState, RUN_STOPPED);
    }
}

} // namespace
