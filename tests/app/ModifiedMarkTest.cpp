// Work is not lost silently: every kind of edit marks the document changed and a run
// does not; every way of leaving a changed document asks to save it first.
#include "AppTestSupport.h"

#include "app/NotesPane.h"
#include "app/NotesView.h"
#include "controls/NumericEditWithSpin.h"
#include "modelbase/AppState.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "models/wilcow/WilCowData.h"
#include "models/wilcow/WilCowSetup.h"
#include "resources/CommandIds.h"
#include "views/BaseView.h"

#include <QCheckBox>
#include <QTest>
#include <functional>
#include <vector>

using namespace apptest;

namespace {

// The chooser's number of each model.
constexpr int kChooser[kModelCount] = {1, 3, 4, 5, 2, 6, 7};

class ModifiedMarkTest : public AppTest {
protected:
    bool StartModel(int model)
    {
        if (!Start(kChooser[model]))
            return false;
        QCoreApplication::processEvents();
        ui.messages.clear();
        return !Doc()->IsModified();
    }
    void Route(UINT id) { Frame()->RouteCmd(id, nullptr); }
    QWidget* Setup() const { return app->GetSetupView(); }
    void ClickSetup(QPoint at)
    {
        QTest::mouseClick(Setup(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }

    // A click on the spin of the first value the setup view shows that takes it; false
    // when the view shows none.
    bool SpinAValue()
    {
        for (CNumericEditWithSpin* edit : Setup()->findChildren<CNumericEditWithSpin*>()) {
            QWidget* spin = edit->GetSpin();
            if (!edit->isVisible() || !edit->isEnabled() || !spin || !spin->isVisible())
                continue;
            const double before = edit->Value();
            for (int y : {2, spin->height() - 2}) {
                QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, y));
                QCoreApplication::processEvents();
                if (edit->Value() != before)
                    return true;
            }
        }
        return false;
    }
    int Neurons() const { return static_cast<CNetworkData*>(Data())->m_circuit.NeuronCount(); }
    int Units() const { return static_cast<CWilCowData*>(Data())->UnitCount(); }
    // A flags dialog with its first box turned over, confirmed.
    void ScriptFlagsChange()
    {
        ui.ScriptDialog([](CDialog& d) {
            const QList<QCheckBox*> boxes = d.findChildren<QCheckBox*>();
            if (!boxes.isEmpty())
                boxes.front()->click();
            d.ClickButton(IDOK);
            return IDOK;
        });
    }
    // The teacher's circuit: a neuron added to the network by a click.
    void AddNeuron()
    {
        const int before = Neurons();
        Route(ID_NET_ADD_NEURON);
        ClickSetup(QPoint(420, 300));
        ASSERT_EQ(Neurons(), before + 1);
    }
};

TEST_F(ModifiedMarkTest, AValueSpunOnTheSetupViewOfEveryModelMarksTheDocument)
{
    std::vector<int> spun;
    for (int model = 0; model < kModelCount; ++model) {
        SCOPED_TRACE(model);
        ASSERT_TRUE(StartModel(model));
        if (!SpinAValue())
            continue;
        spun.push_back(model);
        EXPECT_TRUE(Doc()->IsModified());
    }
    // The network and Wilson-Cowan models take their values in their circuits' dialogs.
    EXPECT_EQ(spun, (std::vector<int>{0, 1, 2, 4, 5}));
}

TEST_F(ModifiedMarkTest, EveryKindOfEditMarksTheDocument)
{
    const struct {
        const char* name;
        int model;
        std::function<void()> edit;
    } cases[] = {
        {"a neuron added to the network", 3, [this] { AddNeuron(); }},
        {"a unit added to the Wilson-Cowan circuit", 6,
         [this] {
             const int before = Units();
             Route(CWilCowSetup::ID_WC_ADD_UNIT_E);
             ClickSetup(QPoint(420, 300));
             EXPECT_EQ(Units(), before + 1);
         }},
        {"the view configured", 0,
         [this] {
             ScriptFlagsChange();
             Route(CBaseSetup::ID_CONFIGURE_VIEW);
         }},
        {"a puzzle set", 0,
         [this] {
             // No password yet: the offer of one is declined.
             ui.ScriptDialog([](CDialog&) { return IDCANCEL; });
             ScriptFlagsChange();
             Route(CBaseSetup::ID_SET_PUZZLE);
         }},
        {"notes typed", 2,
         [this] {
             CNotesView* view = Frame()->NotesPane()->GetView();
             view->moveCursor(QTextCursor::End);
             QTest::keyClicks(view, QStringLiteral(" mine"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StartModel(c.model));
        c.edit();
        EXPECT_TRUE(Doc()->IsModified());
    }
}

TEST_F(ModifiedMarkTest, ARunOfAnyModelLeavesTheDocumentUnmarked)
{
    for (int model = 0; model < kModelCount; ++model) {
        SCOPED_TRACE(model);
        ASSERT_TRUE(StartModel(model));
        ui.AnswerAllMessages(IDOK); // what a model tells at the end of its run
        Doc()->Run().Start();
        for (int i = 0; i < 2000 && RunState == RUN_RUNNING; ++i)
            if (!Doc()->Run().IdleStep())
                break;
        Doc()->Run().End();
        QCoreApplication::processEvents();
        EXPECT_FALSE(Doc()->IsModified());
        // A run over a file leaves it as unmarked as it was.
        ASSERT_TRUE(Doc()->DoSave(Path(QStringLiteral("run.kvtm"))));
        Doc()->Run().Start();
        Doc()->Run().End();
        EXPECT_FALSE(Doc()->IsModified());
    }
}

// Each way of leaving a changed circuit asks: Cancel keeps it all, No lets it go, Yes saves
// it first, and a save the user cancels leaves nothing.
TEST_F(ModifiedMarkTest, EveryWayOutOfAChangedCircuitAsksFirst)
{
    enum Way { Close, Switch, Open, New, Reset };
    const struct {
        Way way;
        const char* name;
    } ways[] = {{Close, "close"}, {Switch, "model switch"}, {Open, "File Open"}, {New, "File New"}, {Reset, "Reset"}};
    enum Answer { Cancel, No, Yes, YesThenCancelTheSave };
    const QString other = Path(QStringLiteral("other.kvtm"));
    const QString saved = Path(QStringLiteral("lesson.kvtm"));
    for (const auto& w : ways) {
        for (Answer answer : {Cancel, No, Yes, YesThenCancelTheSave}) {
            SCOPED_TRACE(testing::Message() << w.name << " answered " << answer);
            QFile::remove(saved);
            ASSERT_TRUE(StartModel(0));
            ASSERT_TRUE(Doc()->DoSave(other));
            ASSERT_TRUE(StartModel(3));
            const int defaults = Neurons();
            AddNeuron();
            ui.messages.clear();
            ui.ExpectMessage(QStringLiteral("Save changes to Default?"),
                             answer == Cancel ? IDCANCEL : (answer == No ? IDNO : IDYES));
            // File Open asks for its file before it asks about the changes.
            if (w.way == Open)
                ui.AnswerFile(other);
            if (answer == Yes)
                ui.AnswerFile(saved);
            if (answer == YesThenCancelTheSave)
                ui.AnswerFile(QString());
            bool closed = false;
            switch (w.way) {
            case Close:
                closed = Frame()->close();
                break;
            case Switch:
                Route(GetModelInfo(0).commandId);
                break;
            case Open:
                Route(ID_FILE_OPEN);
                break;
            case New:
                Route(ID_FILE_NEW);
                break;
            case Reset:
                Route(ID_RESET);
                break;
            }
            FlushDeletes();
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].Buttons(), UINT(MB_YESNOCANCEL));
            const bool left = answer == No || answer == Yes;
            EXPECT_EQ(QFileInfo::exists(saved), answer == Yes);
            if (!left) {
                // Everything as it was, still marked.
                EXPECT_FALSE(closed);
                EXPECT_EQ(ModelIndex, 3);
                EXPECT_EQ(Neurons(), defaults + 1);
                EXPECT_TRUE(Doc()->IsModified());
                EXPECT_EQ(Doc()->GetTitle(), QStringLiteral("Default"));
                continue;
            }
            switch (w.way) {
            case Close:
                EXPECT_TRUE(closed);
                break;
            case Switch:
                EXPECT_EQ(ModelIndex, 0);
                break;
            case Open:
                EXPECT_EQ(Doc()->GetPathName(), other);
                EXPECT_EQ(ModelIndex, 0);
                break;
            case New:
                EXPECT_EQ(Doc()->GetTitle(), QStringLiteral("Default"));
                EXPECT_EQ(Neurons(), defaults);
                break;
            case Reset:
                EXPECT_EQ(Neurons(), defaults);
                break;
            }
            if (w.way != Close) {
                EXPECT_FALSE(Doc()->IsModified());
            }
            if (answer == Yes) {
                // The file saved holds the circuit.
                ASSERT_TRUE(StartModel(0));
                ASSERT_TRUE(AppTest::Open(saved));
                EXPECT_EQ(Neurons(), defaults + 1);
            }
        }
    }
}

TEST_F(ModifiedMarkTest, SavingOpeningAndRestartingClearTheMark)
{
    const QString path = Path(QStringLiteral("lesson.kvtm"));
    ASSERT_TRUE(StartModel(3));
    AddNeuron();
    ASSERT_TRUE(Doc()->DoSave(path));
    EXPECT_FALSE(Doc()->IsModified());
    AddNeuron();
    ui.ExpectMessage(QStringLiteral("Save changes to lesson.kvtm?"), IDNO);
    ASSERT_TRUE(Open(path));
    EXPECT_FALSE(Doc()->IsModified());
    AddNeuron();
    ui.ExpectMessage(QStringLiteral("Save changes to lesson.kvtm?"), IDNO);
    Route(ID_RESET);
    EXPECT_FALSE(Doc()->IsModified());
}

// A restore point holds work that no file holds: the state read back is marked.
TEST_F(ModifiedMarkTest, RestoringAPointMarksTheDocument)
{
    ASSERT_TRUE(StartModel(3));
    AddNeuron();
    const int edited = Neurons();
    Route(ID_RESTORE_POINT_SAVE);
    ui.ExpectMessage(QStringLiteral("Save changes to Default?"), IDNO);
    Route(ID_RESET);
    ASSERT_FALSE(Doc()->IsModified());
    ui.ScriptDialog([](CDialog& d) {
        d.ClickButton(IDOK);
        return IDOK;
    });
    Route(ID_RESTORE_POINT_VIEW);
    FlushDeletes();
    EXPECT_EQ(Neurons(), edited);
    EXPECT_TRUE(Doc()->IsModified());
}

} // namespace
