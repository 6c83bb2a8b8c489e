/*
 * Exercises the model chooser in its two forms: the start-up form, which offers seven models, and
 * the information form, which offers "Continue" for a model already given. Where a dialog runs
 * modally, a handler is queued on a ScriptedUi first; DoModal then runs it, and the test reads the
 * result and m_nModel afterwards. The handlers return -1, yet DoModal gives 0, IDOK or IDCANCEL,
 * so the outcome comes from what the handler did to the dialog. The last test takes the same paths
 * through InitInstance and reads the global ModelIndex.
 */
#include "app/AboutDlg.h"
#include "app/AxonettaApp.h"
#include "modelbase/AppState.h"
#include "platform/Controls.h"
#include "platform/ScriptedUi.h"
#include "tooltip/RichToolTip.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Runs the chooser as the program does and presses one key in it.
std::pair<int, int> PressKey(bool startup, int preset, int key)
{
    ScriptedUi ui;
    CAboutDlg dlg(startup, preset);
    // Queued before DoModal, which blocks until the dialog ends: a key sent after that call would
    // come too late.
    ui.ScriptDialog([key](CDialog& d) {
        QTest::keyClick(&d, Qt::Key(key));
        return -1;
    });
    const int result = dlg.DoModal();
    return {result, dlg.m_nModel};
}
} // namespace

TEST(AboutDlg, EveryKeyChoosesByTheChooserNumbering)
{
    struct Case {
        int key;
        int model;
    };
    // The number on the key is not the model index: key 2 gives model 4 and key 3 gives model 1.
    // Keys outside 1 to 7 stand here with 0, the start-up form's default.
    const Case cases[] = {
        {Qt::Key_1, 0},      {Qt::Key_2, 4},   {Qt::Key_3, 1}, {Qt::Key_4, 2},     {Qt::Key_5, 3},
        {Qt::Key_6, 5},      {Qt::Key_7, 6},   {Qt::Key_8, 0}, {Qt::Key_0, 0},     {Qt::Key_Return, 0},
        {Qt::Key_Escape, 0}, {Qt::Key_Tab, 0}, {Qt::Key_A, 0}, {Qt::Key_Space, 0},
    };
    for (bool startup : {true, false}) {
        for (const Case& c : cases) {
            // The preset is 3 rather than 0, so that falling back to the default and keeping the
            // preset give different results.
            const auto [result, model] = PressKey(startup, 3, c.key);
            EXPECT_EQ(result, 0) << c.key; // neither OK nor Cancel
            // The information form (a model or file named on the command line) shows only
            // "Continue": a key that names no model continues with the preset one.
            const bool number = c.key >= Qt::Key_1 && c.key <= Qt::Key_7;
            // The condition reads as (startup || number). Key 8 gives 0 at start-up but 3 in the
            // information form, while key 2 gives 4 in both.
            EXPECT_EQ(model, startup || number ? c.model : 3) << c.key << " startup " << startup;
        }
    }
}

TEST(AboutDlg, LabelsChooseTheirModels)
{
    ScriptedUi ui;
    for (int number = 1; number <= 7; ++number) {
        CAboutDlg dlg(true, 0);
        ui.ScriptDialog([number](CDialog& d) {
            d.ClickButton(CAboutDlg::ModelButtonId(number));
            return -1;
        });
        // A click on a label ends the dialog with IDOK, unlike a number key, which ends it with 0.
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nModel, ModelFromChooserNumber(number));
    }
    // This dialog is never run: its texts and tooltips can be read as soon as it is constructed.
    CAboutDlg dlg(true, 0);
    EXPECT_EQ(dlg.GetDlgItemText(1180), QStringLiteral("7: Wilson Cowan"));
    EXPECT_EQ(ToolTipText(GetDlgItem(&dlg, 1178)), QStringLiteral("Select Neuron/Synapse model at startup"));
}

TEST(AboutDlg, TheQuestionMarkExplainsAndTheCloseBoxCancels)
{
    ScriptedUi ui;
    CAboutDlg dlg(true, 2);
    ui.ScriptDialog([&ui](CDialog& d) {
        // The answer must be queued before the click, because the message box opens and is
        // answered within ClickButton.
        ui.AnswerMessage(IDOK);
        d.ClickButton(CAboutDlg::IDC_WHAT_TO_DO);
        EXPECT_FALSE(d.HasEnded());
        EXPECT_EQ(ui.messages.size(), 1u);
        d.show(); // the close box of the window on the screen
        d.close();
        return -1;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Stops here when no message came, since messages[0] below would then be out of range.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("To activate a specific model click the model label\nor press the "
                                                  "associated number key.\nPress any other key to activate the "
                                                  "default HH model."));
    EXPECT_EQ(ui.messages[0].Icon(), UINT(MB_ICONQUESTION));
}

// The chooser is the active window when "?" is clicked, so the message box is its child.
TEST(AboutDlg, AMessageBoxOverTheChooserKeepsTheNormalLook)
{
    CAboutDlg dlg(true, 0);
    dlg.show();
    QMessageBox box(&dlg);
    box.setText(QStringLiteral("To activate a specific model click the model label"));
    box.setStandardButtons(QMessageBox::Ok);
    box.show();
    // The reference colours come from a box without a parent, which can inherit nothing from the
    // chooser.
    const QPalette normal = QMessageBox().palette();
    for (QLabel* label : box.findChildren<QLabel*>()) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_EQ(label->palette().color(QPalette::WindowText), normal.color(QPalette::WindowText));
    }
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->palette().color(QPalette::Button), normal.color(QPalette::Button));
    EXPECT_EQ(ok->palette().color(QPalette::ButtonText), normal.color(QPalette::ButtonText));

    // The chooser itself keeps its own look.
    auto* title = static_cast<QLabel*>(dlg.GetDlgItem(CAboutDlg::IDC_TITLE));
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    auto* label = static_cast<QPushButton*>(dlg.GetDlgItem(CAboutDlg::ModelButtonId(1)));
    EXPECT_EQ(label->palette().color(QPalette::ButtonText), QColor(0, 255, 255));
}

TEST(AboutDlg, TheInformationFormContinuesWithThePresetModel)
{
    ScriptedUi ui;
    CAboutDlg dlg(false, 3);
    ui.ScriptDialog([](CDialog& d) {
        // isVisibleTo asks whether the control would show if the dialog did, so the answer does
        // not depend on the dialog being on the screen.
        EXPECT_TRUE(GetDlgItem(&d, CAboutDlg::IDC_CONTINUE)->isVisibleTo(&d));
        EXPECT_FALSE(GetDlgItem(&d, CAboutDlg::ModelButtonId(1))->isVisibleTo(&d));
        EXPECT_FALSE(GetDlgItem(&d, CAboutDlg::IDC_WHAT_TO_DO)->isVisibleTo(&d));
        d.ClickButton(CAboutDlg::IDC_CONTINUE);
        return -1;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nModel, 3);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("About Axonetta"));
    EXPECT_EQ(dlg.GetDlgItemText(CAboutDlg::IDC_VERSION), QStringLiteral("V 5.7.1"));
}

// Each block has its own ScriptedUi and application, and the application, declared second, is
// destroyed first. Handlers and answers are queued before InitInstance, which runs the chooser.
TEST(AboutDlg, StartUpTakesTheChoiceAndOnlyTheCloseBoxLeadsToTheQuitQuestion)
{
    {
        ScriptedUi ui;
        CAxonettaApp app;
        ui.ScriptDialog([](CDialog& d) {
            QTest::keyClick(&d, Qt::Key_7);
            return -1;
        });
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_EQ(ModelIndex, 6);
        EXPECT_TRUE(ui.messages.empty());
    }
    {
        ScriptedUi ui;
        CAxonettaApp app;
        ui.ScriptDialog([](CDialog& d) {
            // Escape counts as any other key that names no model: it starts model 0 and raises no
            // quit question.
            QTest::keyClick(&d, Qt::Key_Escape);
            return -1;
        });
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_EQ(ModelIndex, 0);
        EXPECT_TRUE(ui.messages.empty());
    }
    {
        ScriptedUi ui;
        CAxonettaApp app;
        ui.ScriptDialog([](CDialog& d) {
            d.show();
            d.close();
            return -1;
        });
        // Answering Yes makes InitInstance return false, so the program does not start.
        ui.AnswerMessage(IDYES);
        EXPECT_FALSE(app.InitInstance({}));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text,
                  QStringLiteral("Do you really want to quit? (If not, in future choose a model from the list.)"));
    }
    {
        // "/5" shows the information form; "Continue" starts the network model.
        ScriptedUi ui;
        CAxonettaApp app;
        ui.ScriptDialog([](CDialog& d) {
            d.ClickButton(CAboutDlg::IDC_CONTINUE);
            return -1;
        });
        ASSERT_TRUE(app.InitInstance({QStringLiteral("/5")}));
        EXPECT_EQ(ModelIndex, 3);
    }
    {
        // Enter, which dismisses the information form, keeps the model asked for too.
        ScriptedUi ui;
        CAxonettaApp app;
        ui.ScriptDialog([](CDialog& d) {
            QTest::keyClick(&d, Qt::Key_Return);
            return -1;
        });
        // A dash introduces the switch as a slash does, and its digit follows the chooser
        // numbering: 2 gives model 4.
        ASSERT_TRUE(app.InitInstance({QStringLiteral("-2")}));
        EXPECT_EQ(ModelIndex, 4);
    }
    // ModelIndex is global and the last block leaves it at 4, so it is put back for the tests that
    // run after this one in the same process.
    ModelIndex = 0;
}
