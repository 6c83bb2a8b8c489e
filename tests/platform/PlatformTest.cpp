// The desktop stand-ins: values, messages, commands, menus, dialogs and data exchange,
// the scripted Ui, settings, random sources and number formatting.
#include "platform/CFormat.h"
#include "platform/Commands.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Menu.h"
#include "platform/Messages.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/ScriptedUi.h"
#include "platform/Types.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(Values, ColorrefHoldsRedInTheLowByte)
{
    EXPECT_EQ(RGB(255, 0, 0), 0x000000FFu);
    // Three different bytes pin the order: red 0x12 goes to bits 0 to 7, green 0x34 to bits 8 to
    // 15, blue 0x56 to bits 16 to 23. A swap of two channels would change the number.
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x00563412u);
    EXPECT_EQ(GetRValue(0x00563412u), 0x12);
    EXPECT_EQ(GetGValue(0x00563412u), 0x34);
    EXPECT_EQ(GetBValue(0x00563412u), 0x56);
}

TEST(Values, RectKeepsRightAndBottomOutside)
{
    const CRect r(10, 20, 30, 60);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 40);
    // The top left corner belongs to the rectangle, while x 30 and y 60 are already outside. That
    // is why the width is simply 30 - 10 = 20 and the height 60 - 20 = 40.
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(30, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(10, 60)));
    // QRect is built from a position and a size, so the corner (30, 60) turns into 20 x 40 and has
    // to be added back on the way home.
    EXPECT_EQ(r.ToQRect(), QRect(10, 20, 20, 40));
    EXPECT_EQ(CRect::From(r.ToQRect()), r);

    CRect i;
    EXPECT_TRUE(i.IntersectRect(r, CRect(25, 0, 50, 30)));
    // The larger of the lefts and tops, max(10, 25) and max(20, 0), with the smaller of the rights
    // and bottoms, min(30, 50) and min(60, 30).
    EXPECT_EQ(i, CRect(25, 20, 30, 30));
    EXPECT_FALSE(i.IntersectRect(r, CRect(30, 0, 50, 30))); // touching edges do not overlap
    // The failed call must clear the result; otherwise the rectangle of the previous overlap would
    // still be in it.
    EXPECT_TRUE(i.IsRectEmpty());
}

namespace {
// Keeps a log of what arrives, so a test can tell by its length whether a message has been
// delivered yet.
class Receiver : public QObject, public CMessageTarget {
public:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        log.push_back({message, wParam, lParam});
        // A result that depends on the argument shows that SendMessage hands back the handler's
        // own value: 1201 comes back as 1202.
        return LRESULT(wParam + 1);
    }
    struct Call {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Call> log;
};
} // namespace

TEST(Messages, SendCallsAtOncePostQueues)
{
    Receiver r;
    EXPECT_EQ(SendMessage(&r, WM_USER + 16, 1201, 0), 1202);
    ASSERT_EQ(r.log.size(), 1u);
    EXPECT_EQ(r.log[0].message, WM_USER + 16);

    PostMessage(&r, WM_USER + 14, 1, 1144);
    EXPECT_EQ(r.log.size(), 1u); // not yet
    // Runs the events waiting in this thread. The posted message is delivered here, after
    // PostMessage has long returned.
    QCoreApplication::processEvents();
    ASSERT_EQ(r.log.size(), 2u);
    EXPECT_EQ(r.log[1].message, WM_USER + 14);
    EXPECT_EQ(r.log[1].lParam, 1144);
}

TEST(Messages, PostToAGoneTargetIsDropped)
{
    // Made with new so that it can be destroyed between the posting and the delivery.
    auto* r = new Receiver;
    PostMessage(r, WM_USER + 18);
    delete r;
    QCoreApplication::processEvents(); // must not touch the deleted target
    // There is no value to compare: the test passes by getting past the event loop without a
    // crash.
    SUCCEED();
}

namespace {
// Knows two commands that share one run counter: 100 has an update handler that reports the fields
// below, 101 has none.
class Target : public CCmdTarget {
public:
    Target()
    {
        // Both handlers capture this and read the fields when they are called, so a test can
        // change enabled or checked later and see it at the next update.
        AddCommand(
            100, [this] { ++runs; },
            [this](CCmdUI* ui) {
                ui->Enable(enabled);
                ui->SetCheck(checked);
            });
        AddCommand(101, [this] { ++runs; });
    }
    int runs = 0;
    bool enabled = true;
    int checked = 0;
};
} // namespace

TEST(Commands, RoutedToTheFirstTargetThatKnowsThem)
{
    Target view;
    Target doc;
    view.enabled = false;
    // 100 is known by the view, which wins even when it disables it.
    CCmdUI ui(100);
    // With a CCmdUI the route asks for the command's state. The answer is true because a handler
    // was found, even though the command turns out to be disabled.
    EXPECT_TRUE(RouteCommand({&view, &doc}, 100, &ui));
    EXPECT_FALSE(ui.m_bEnabled);
    // A null CCmdUI means run the command. The null entry in the list is skipped, so 101 reaches
    // doc, and its count of 1 also shows that the earlier query for 100 ran nothing there.
    EXPECT_TRUE(RouteCommand({nullptr, &doc}, 101, nullptr));
    EXPECT_EQ(doc.runs, 1);
    EXPECT_FALSE(RouteCommand({&view, &doc}, 999, nullptr));
    // A handler without an update handler is simply enabled.
    CCmdUI plain(101);
    // Set to false beforehand, so that the true checked below must come from OnCmdMsg and not from
    // the constructor.
    plain.m_bEnabled = false;
    EXPECT_TRUE(view.OnCmdMsg(101, &plain));
    EXPECT_TRUE(plain.m_bEnabled);
}

TEST(Menus, BuiltFromItemsWithShortcutsAndUpdateState)
{
    Target target;
    target.checked = 1;
    // One function serves both purposes: with a CCmdUI it fills in the state, with null it runs
    // the command. A false result tells the menu code that nobody handles the id.
    CommandRouter router = [&](UINT id, CCmdUI* ui) { return target.OnCmdMsg(id, ui); };
    // A menu item holds its id, its text, its child items and its help text. The part of the text
    // after the tab is the shortcut; the help text is split at the line break into status tip and
    // tool tip.
    MenuDef def{335,
                {MenuItem{0,
                          QStringLiteral("&File"),
                          {MenuItem{100, QStringLiteral("&Open...\tCtrl+O"), {}, QStringLiteral("Opens\nOpen")},
                           Separator(), MenuItem{555, QStringLiteral("Nobody"), {}, {}}},
                          {}}}};
    QMenuBar bar;
    BuildMenuBar(&bar, def, router);
    QAction* open = FindMenuAction(&bar, 100);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), QStringLiteral("&Open..."));
    EXPECT_EQ(open->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    // UpdateMenuActions has not been called yet, so the tick has to be there as soon as the bar is
    // built.
    EXPECT_TRUE(open->isChecked());
    EXPECT_EQ(open->statusTip(), QStringLiteral("Opens"));
    EXPECT_EQ(open->toolTip(), QStringLiteral("Open"));
    EXPECT_FALSE(FindMenuAction(&bar, 555)->isEnabled()); // nobody handles it

    target.enabled = false;
    // The action's parent is the popup menu that holds it, which is what UpdateMenuActions takes.
    // The router is asked again and now finds enabled false.
    UpdateMenuActions(qobject_cast<QMenu*>(open->parent()), router);
    EXPECT_FALSE(open->isEnabled());
    // It has to be enabled again before the trigger, because a disabled QAction ignores trigger().
    target.enabled = true;
    UpdateMenuActions(qobject_cast<QMenu*>(open->parent()), router);
    open->trigger();
    // Exactly one run: neither building the menu nor the two updates may execute the command.
    EXPECT_EQ(target.runs, 1);
}

// Qt treats a key bound to two actions of one window as ambiguous and triggers neither, so a
// command that appears in two menus may bind its key once.
TEST(MenuTest, AShortcutOfACommandInTwoMenusIsBoundOnce)
{
    int runs = 0;
    // Claims every id as handled, but counts just the real runs of 200; a call with a CCmdUI is a
    // question about state.
    CommandRouter router = [&runs](UINT id, CCmdUI* ui) {
        if (!ui && id == 200)
            ++runs;
        return true;
    };
    const MenuItem item{200, QStringLiteral("Delete Selection\tDEL"), {}, {}};
    const MenuDef def{
        0, {MenuItem{0, QStringLiteral("Neuron"), {item}, {}}, MenuItem{0, QStringLiteral("Group"), {item}, {}}}};
    QMenuBar bar;
    BuildMenuBar(&bar, def, router);
    const QList<QAction*> menus = bar.actions();
    ASSERT_EQ(menus.size(), 2);
    QAction* first = menus[0]->menu()->actions().at(0);
    QAction* second = menus[1]->menu()->actions().at(0);
    EXPECT_EQ(first->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(first->text(), QStringLiteral("Delete Selection"));
    // The second shows the key after a tab, as a menu shows a shortcut, without binding it.
    EXPECT_TRUE(second->shortcut().isEmpty());
    // The native spelling of the key differs between platforms, so the expected text is built by
    // Qt instead of being written out.
    EXPECT_EQ(second->text(),
              QStringLiteral("Delete Selection\t") + QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText));
    // Without a bound key the second entry still has to run the same command when chosen.
    second->trigger();
    EXPECT_EQ(runs, 1);
    // A shortcut after two tabs is the shortcut all the same.
    QMenuBar other;
    BuildMenuBar(
        &other,
        MenuDef{
            0, {MenuItem{0, QStringLiteral("Neuron"), {MenuItem{201, QStringLiteral("Group\t\tCtrl+G"), {}, {}}}, {}}}},
        router);
    EXPECT_EQ(other.actions().at(0)->menu()->actions().at(0)->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
}

namespace {
// A dialog with three text fields, a check box and an OK button, each tied to a member through its
// control id. The members are the values before the dialog and, after a good OK, the values the
// user left.
class TestDialog : public CDialog {
public:
    TestDialog() : CDialog(500)
    {
        setWindowTitle(QStringLiteral("Test"));
        auto* layout = new QVBoxLayout(this);
        for (int id : {1001, 1002, 1003}) {
            auto* edit = new QLineEdit(this);
            // The id is the link between widget and member: DoDataExchange finds the field by this
            // number, so both places have to agree.
            SetDlgCtrlID(edit, id);
            layout->addWidget(edit);
        }
        auto* check = new QCheckBox(QStringLiteral("Check"), this);
        SetDlgCtrlID(check, 1004);
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        SetDlgCtrlID(ok, IDOK);
        layout->addWidget(check);
        layout->addWidget(ok);
    }
    // The same list of calls runs in both directions, filling the controls at the start and
    // reading them back at the end; pDX carries the direction.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 1001, m_text);
        DDX_Text(pDX, 1002, m_count);
        // Takes no control id, so it must stay directly behind the DDX_Text that has just
        // transferred m_count.
        DDV_MinMaxInt(pDX, m_count, 1, 12);
        DDX_Text(pDX, 1003, m_value);
        DDX_Check(pDX, 1004, m_check);
    }
    QString m_text = QStringLiteral("abc");
    int m_count = 3;
    double m_value = 0.25;
    int m_check = 1;
};
} // namespace

TEST(Dialogs, FieldsGoInOnInitAndComeBackOnOK)
{
    ScriptedUi ui;
    TestDialog dlg;
    // The script is queued here and runs inside DoModal, in place of a user. By then the members
    // have been copied into the controls, which the first two checks rely on.
    ui.ScriptDialog([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(1001), QStringLiteral("abc"));
        EXPECT_EQ(d.GetDlgItemText(1003), QStringLiteral("0.25"));
        d.SetDlgItemText(1002, QStringLiteral("12"));
        d.SetDlgItemText(1003, QStringLiteral("-1.5e3"));
        static_cast<QCheckBox*>(d.GetDlgItem(1004))->setChecked(false);
        // The click reads the fields back into the members and ends the dialog.
        d.ClickButton(IDOK);
        // The dialog has already ended with the button's id, so DoModal returns IDOK and not this
        // -1.
        return -1;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_count, 12);
    EXPECT_DOUBLE_EQ(dlg.m_value, -1500.0);
    EXPECT_EQ(dlg.m_check, 0);
    EXPECT_EQ(ui.dialogsShown, QStringList{QStringLiteral("Test")});
}

TEST(Dialogs, ValidationFailureKeepsTheDialogOpenAndNamesTheRange)
{
    ScriptedUi ui;
    TestDialog dlg;
    // The script tries two bad values in turn, each refused with a message of its own, and then
    // cancels.
    ui.ScriptDialog([&ui](CDialog& d) {
        d.SetDlgItemText(1002, QStringLiteral("13"));
        // The answer has to be queued before the click, since the message box opens while
        // ClickButton is still running.
        ui.AnswerMessage(IDOK);
        d.ClickButton(IDOK);
        EXPECT_FALSE(d.HasEnded());
        // Text that is no number at all fails in the conversion, before the range 1 to 12 matters,
        // and so gets the shorter message.
        d.SetDlgItemText(1002, QStringLiteral("x"));
        ui.AnswerMessage(IDOK);
        d.ClickButton(IDOK);
        EXPECT_FALSE(d.HasEnded());
        // Cancelling must work although field 1002 still holds "x", so it does not go through the
        // validation.
        d.ClickButton(IDCANCEL);
        return -1;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Please enter an integer between 1 and 12."));
    EXPECT_EQ(ui.messages[0].Icon(), UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(ui.messages[1].text, QStringLiteral("Please enter an integer."));
}

namespace {
// One text field bound to a float. It is not run modally: the test calls UpdateData itself, with
// false to fill the field and with true to read it.
class FloatDialog : public CDialog {
public:
    FloatDialog() : CDialog(501)
    {
        auto* edit = new QLineEdit(this);
        SetDlgCtrlID(edit, 1001);
    }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1001, m_value); }
    float m_value = 0.0f;
};
} // namespace

TEST(Dialogs, AFloatShowsTheDigitsItHoldsAndComesBackExactWhenLeftAlone)
{
    ScriptedUi ui;
    FloatDialog dlg;
    // The texts show up to six significant digits: 1.2345678 becomes 1.23457, and 3.0e38, close to
    // the largest float, switches to an exponent.
    for (const auto& [value, shown] : std::initializer_list<std::pair<float, const char*>>{
             {123.46f, "123.46"}, {1.2345678f, "1.23457"}, {-0.001f, "-0.001"}, {3.0e38f, "3e+38"}}) {
        dlg.m_value = value;
        dlg.UpdateData(false);
        EXPECT_EQ(dlg.GetDlgItemText(1001), QString::fromLatin1(shown));
        // Cleared so that the value must come back through the exchange. Parsing "1.23457" would
        // yield a different float from 1.2345678f, so reading the text alone is not enough.
        dlg.m_value = 0.0f;
        ASSERT_TRUE(dlg.UpdateData(true));
        EXPECT_EQ(dlg.m_value, value); // bit for bit, though the text shows fewer digits
    }
    // Once the text has been changed, it is the new text that counts.
    dlg.SetDlgItemText(1001, QStringLiteral("2.5"));
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_value, 2.5f);
    // Beyond the largest float: refused, not infinity.
    ui.ExpectMessage(QStringLiteral("Please enter a number."));
    // A double could hold 1e39, but a float ends near 3.4e38, so the check has to be made against
    // the float range. The member keeps its old 2.5.
    dlg.SetDlgItemText(1001, QStringLiteral("1e39"));
    EXPECT_FALSE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_value, 2.5f);
}

TEST(ScriptedUiTest, RecordsAndAnswersInOrder)
{
    ScriptedUi ui;
    ui.AnswerMessage(IDYES);
    ui.AnswerMessage(IDNO);
    ui.AnswerMessage(IDOK);
    EXPECT_EQ(AfxMessageBox(QStringLiteral("first"), MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(AfxMessageBox(QStringLiteral("second"), MB_YESNO | MB_ICONQUESTION), IDNO);
    // Called without flags, the box takes its default style, whose icon is checked below.
    EXPECT_EQ(AfxMessageBox(QStringLiteral("third")), IDOK);
    ASSERT_EQ(ui.messages.size(), 3u);
    // Buttons() and Icon() each pick their part out of the combined flags, here MB_YESNO without
    // the question mark icon.
    EXPECT_EQ(ui.messages[0].Buttons(), UINT(MB_YESNO));
    EXPECT_EQ(ui.messages[2].Icon(), UINT(MB_ICONEXCLAMATION));
    {
        // While it lives, the inner script takes over the message boxes; its destructor puts the
        // outer one back. The box shown here is therefore missing from the outer count: three
        // before plus one after make 4.
        ScriptedUi inner;
        inner.AnswerMessage(IDOK);
        AfxMessageBox(QStringLiteral("inner"));
        EXPECT_EQ(inner.messages.size(), 1u);
    }
    ui.AnswerMessage(IDOK);
    AfxMessageBox(QStringLiteral("outer again"));
    EXPECT_EQ(ui.messages.size(), 4u); // the outer script is back in place
}

TEST(ScriptedUiTest, AWindowNobodyScriptedFailsTheTestAndIsRefused)
{
    ScriptedUi ui;
    // The macro wants exactly one failure, with this text in it. That one comes from the script,
    // so the EXPECT_EQ inside has to hold: an unscripted yes/no box is answered with No, a plain
    // one with OK.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(AfxMessageBox(QStringLiteral("second"), MB_YESNO | MB_ICONQUESTION), IDNO),
                            "unscripted message box: second");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(AfxMessageBox(QStringLiteral("third")), IDOK), "unscripted message box: third");
    // Boxes nobody scripted are recorded all the same.
    EXPECT_EQ(ui.messages.size(), 2u);

    FileDialogRequest request;
    request.filter = QStringLiteral("data|*.dat||");
    // The refusal of a file dialog is an empty path, as if the user had cancelled; the filter in
    // the failure text tells which dialog it was.
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(Ui::Get().FileDialog(request).isEmpty()),
                            "unscripted file dialog: data|*.dat||");

    TestDialog dlg;
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(dlg.DoModal(), IDCANCEL), "unscripted dialog: Test");
}

TEST(ScriptedUiTest, AnAnswerLeftUnusedFailsTheTestAtTheEnd)
{
    using Script = std::function<void(ScriptedUi&)>;
    const std::pair<Script, const char*> leftovers[] = {
        {[](ScriptedUi& ui) { ui.AnswerMessage(IDYES); }, "1 scripted message box answer(s) left unused"},
        {[](ScriptedUi& ui) { ui.AnswerFile(QStringLiteral("a.dat")); },
         "1 scripted file dialog answer(s) left unused"},
        {[](ScriptedUi& ui) { ui.ScriptDialog([](CDialog&) { return IDOK; }); },
         "1 scripted dialog script(s) left unused"},
        {[](ScriptedUi& ui) { ui.AnswerColour(RGB(1, 2, 3)); }, "1 scripted colour answer(s) left unused"},
    };
    // The leftovers are reported by the destructor of ScriptedUi. Creating it inside this function
    // makes it die within the macro below, which then catches the failure.
    const auto leaveUnused = [](const Script& script) {
        ScriptedUi ui;
        script(ui);
    };
    for (const auto& [script, failure] : leftovers)
        EXPECT_NONFATAL_FAILURE(leaveUnused(script), failure);
}

TEST(ScriptedUiTest, AnExpectedMessageMustShowItsText)
{
    ScriptedUi ui;
    ui.ExpectMessage(QStringLiteral("Save changes?"), IDYES);
    EXPECT_EQ(AfxMessageBox(QStringLiteral("Save changes?"), MB_YESNO), IDYES);
    // No answer is given, so the box returns IDOK. The mismatch below still uses up the entry;
    // otherwise the destructor would add a failure for an unused answer at the end of the test.
    ui.ExpectMessage(QStringLiteral("Save changes?"));
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(AfxMessageBox(QStringLiteral("Quit?")), IDOK),
                            "message box \"Quit?\" where \"Save changes?\" was expected");
}

TEST(ScriptedUiTest, AnsweringAllMessagesTakesQueuedAnswersFirst)
{
    ScriptedUi ui;
    // The standing answer is set first and the queued one after it, yet the queued one is taken
    // first. The standing answer then serves any number of boxes.
    ui.AnswerAllMessages(IDCANCEL);
    ui.AnswerMessage(IDYES);
    EXPECT_EQ(AfxMessageBox(QStringLiteral("a"), MB_YESNO), IDYES);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(AfxMessageBox(QStringLiteral("b"), MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(ui.messages.size(), 6u);
}

TEST(FileFilters, ConvertedToQtFormShowingEachPatternOnce)
{
    // A filter is a row of label|patterns pairs closed by extra bars. Qt wants "label (patterns)"
    // joined by ";;". The patterns are appended unless the label's last brackets already hold the
    // same set: "notes (*.rtf)" stays as it is, "v5 (*.kvtm)" with *.kvtm;*.kvt gets a second
    // pair.
    const struct {
        const char* filter;
        const char* qt;
    } cases[] = {
        {"All Axonetta files |*.kvtm;*.kvt|Axonetta v5 (*.kvtm)|*.kvtm|||",
         "All Axonetta files (*.kvtm *.kvt);;Axonetta v5 (*.kvtm)"},
        {"notes (*.rtf)|*.rtf||", "notes (*.rtf)"},
        {"Axonetta files (*.kvtm)|*.kvtm||", "Axonetta files (*.kvtm)"},
        // The same patterns in another order or with other separators are shown already.
        {"both (*.a *.b)|*.b;*.a||", "both (*.a *.b)"},
        // Brackets that are not the patterns (Qt reads the last brackets as patterns).
        {"text (.txt)|*.txt|all files|*.*||", "text (.txt) (*.txt);;all files (*.*)"},
        {"v5 (*.kvtm)|*.kvtm;*.kvt||", "v5 (*.kvtm) (*.kvtm *.kvt)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertFileFilter(QString::fromLatin1(c.filter)).toStdString(), c.qt) << c.filter;
}

TEST(FileDialogs, StartInTheLastFolderWhenTheRequestNamesNone)
{
    // A real folder is needed, because the last folder is used just when it exists. It is deleted
    // with this object.
    QTemporaryDir last;
    const QString folder = last.path();
    // The last folder is put in front of a bare file name or stands in for an empty one. A path
    // that names a folder, absolute or relative, is left alone.
    const struct {
        QString initial;
        QString lastFolder;
        QString start;
    } cases[] = {
        {QStringLiteral("Default.kvtm"), folder, folder + QStringLiteral("/Default.kvtm")},
        {QString(), folder, folder},
        {QStringLiteral("/elsewhere/a.kvtm"), folder, QStringLiteral("/elsewhere/a.kvtm")},
        {QStringLiteral("sub/a.kvtm"), folder, QStringLiteral("sub/a.kvtm")},
        {QStringLiteral("Default.kvtm"), QString(), QStringLiteral("Default.kvtm")},
        // A folder that has gone is not offered.
        {QStringLiteral("Default.kvtm"), folder + QStringLiteral("/gone"), QStringLiteral("Default.kvtm")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileDialogStartPath(c.initial, c.lastFolder).toStdString(), c.start.toStdString())
            << c.initial.toStdString() << " " << c.lastFolder.toStdString();
}

// The desktop's own dialog, answered by a timer: it starts where the last file was chosen
// and shows each type once.
TEST(FileDialogs, TheDesktopDialogStartsWhereTheLastFileWasChosen)
{
    QTemporaryDir first;
    const QString chosen = first.filePath(QStringLiteral("a.kvtm"));
    // Creates the file empty, since the request below asks for one that exists. The temporary
    // QFile closes it at once.
    QFile(chosen).open(QIODevice::WriteOnly);
    struct Seen {
        QString folder;
        QStringList filters;
    };
    // Has to be called before FileDialog, which blocks: the timer fires in the dialog's own event
    // loop. The Seen object is held by pointer and must outlive the timer, while the pick is
    // copied.
    auto answer = [](Seen* seen, QString pick) {
        QTimer::singleShot(0, [seen, pick] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Taken before the dialog is answered, while it still shows its starting folder.
            seen->folder = dialog->directory().absolutePath();
            seen->filters = dialog->nameFilters();
            if (pick.isEmpty()) {
                dialog->reject();
            } else {
                dialog->selectFile(pick);
                // accept() is protected in QFileDialog but public in QDialog. The call is virtual,
                // so the file dialog's own version runs.
                static_cast<QDialog*>(dialog)->accept(); // as the Open button does
            }
        });
    };
    FileDialogRequest request;
    request.mustExist = true;
    request.filter = QStringLiteral("Axonetta files (*.kvtm)|*.kvtm||");
    DesktopUi desktop;
    Seen seen;
    answer(&seen, chosen);
    EXPECT_EQ(desktop.FileDialog(request), chosen);
    EXPECT_EQ(seen.filters, QStringList{QStringLiteral("Axonetta files (*.kvtm)")});
    // Choosing a file stores its folder, and the save dialog below depends on that.
    EXPECT_EQ(LastFileDialogFolder(), first.path());

    FileDialogRequest save;
    save.save = true;
    save.initialPath = QStringLiteral("Default.kvtm");
    // An empty pick makes the timer cancel the dialog, which gives an empty path.
    answer(&seen, QString());
    EXPECT_EQ(desktop.FileDialog(save), QString());
    EXPECT_EQ(seen.folder, first.path());
}

TEST(Settings, OpenNeverCreatesAKey)
{
    CSettingsKey key;
    EXPECT_FALSE(key.Open(QStringLiteral("NotThere")));
    key.SetDWORD(QStringLiteral("Value"), 1); // ignored on a key that is not open
    // A fresh object looks at the store again: neither the failed Open nor the ignored write may
    // have made the key.
    CSettingsKey again;
    EXPECT_FALSE(again.Open(QStringLiteral("NotThere")));

    CSettingsKey created;
    created.Create(QStringLiteral("Made"));
    created.SetDWORD(QStringLiteral("SaveLayout"), 0);
    CSettingsKey reopened;
    ASSERT_TRUE(reopened.Open(QStringLiteral("Made")));
    // Starts at 7 so that a query that wrote nothing could not pass for the stored 0.
    DWORD value = 7;
    EXPECT_TRUE(reopened.QueryDWORD(QStringLiteral("SaveLayout"), value));
    EXPECT_EQ(value, 0u);
}

TEST(RandomSources, CRuntimeSequenceAndRange)
{
    // The historical generator's first values for seed 1.
    CrtSrand(1);
    // Every CrtRand call moves on the state that CrtSrand set, so an additional call in between
    // would shift the whole list.
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int e : expected)
        EXPECT_EQ(CrtRand(), e);
    CrtSrand(12345);
    for (int i = 0; i < 100000; ++i) {
        const int v = CrtRand();
        // ASSERT stops at the first value out of range instead of reporting up to 100000 of them.
        // Both ends, 0 and CRT_RAND_MAX, are allowed.
        ASSERT_GE(v, 0);
        ASSERT_LE(v, CRT_RAND_MAX);
    }
    // RandomEngine() hands out the same engine each time, so the seed set here is in force in the
    // next line, where the second pair of brackets draws a number.
    RandomEngine().seed(5489u);
    EXPECT_EQ(RandomEngine()(), 3499211612u); // the engine's documented first output
}

TEST(Numbers, FormattedAndReadInTheCLocale)
{
    EXPECT_EQ(FormatC("%lf", 3.5), QStringLiteral("3.500000"));
    // The double nearest to -1.005 lies slightly closer to zero, so two decimals give -1.00. Those
    // five characters are padded to the width of 8.
    EXPECT_EQ(FormatC("%8.2lf|%d|%lg", -1.005, 42, 1e-7), QStringLiteral("   -1.00|42|1e-07"));
    double v = 0;
    qsizetype used = 0;
    EXPECT_TRUE(ScanDouble(QStringLiteral("  2.5e-3 mV"), v, &used));
    EXPECT_DOUBLE_EQ(v, 0.0025);
    EXPECT_EQ(used, 8); // two blanks and "2.5e-3"
    EXPECT_FALSE(ScanDouble(QStringLiteral("mV"), v));
    int n = 0;
    EXPECT_TRUE(ScanInt(QStringLiteral("-17"), n));
    EXPECT_EQ(n, -17);
    // The number is beyond the int range and must be refused, not cut down to the bits that fit.
    EXPECT_FALSE(ScanInt(QStringLiteral("99999999999"), n));
}

TEST(Controls, FoundByTheirIds)
{
    QWidget parent;
    // The parent owns the field and deletes it at the end of the test.
    auto* edit = new QLineEdit(&parent);
    SetDlgCtrlID(edit, 1441);
    EXPECT_EQ(GetDlgItem(&parent, 1441), edit);
    EXPECT_EQ(GetDlgCtrlID(edit), 1441);
    EXPECT_EQ(GetDlgItem(&parent, 1442), nullptr);
    // The id is right but the widget is a line edit, so the typed lookup gives null instead of a
    // wrong cast.
    EXPECT_EQ(GetDlgItemAs<QCheckBox>(&parent, 1441), nullptr);
    // A dialog unit is a quarter of the base width of 8 and an eighth of the base height of 16, so
    // both factors are 2.
    EXPECT_EQ(DluToPixelsX(4), 8);
    EXPECT_EQ(DluToPixelsY(8), 16);
}
