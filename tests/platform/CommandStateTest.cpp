// The state an update handler sets, shown the same way on menu items and toolbar buttons.
#include "platform/Menu.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {
// Fake command handler whose fields are the state it reports. A test changes a field, runs an
// update, and looks at what the actions show. The same object serves the menu item and the toolbar
// button, so a difference between the two comes from UpdateCommandAction and not from the handler.
struct Handler {
    bool known = true;
    bool enabled = true;
    int check = 0;
    bool visible = true;
    QString text; // set when not empty
    int runs = 0;

    CommandRouter Router()
    {
        // The lambda holds this, not copies of the fields, so it reads them when it runs, and the
        // Handler must outlive the router.
        return [this](UINT, CCmdUI* ui) {
            // Counted before the known test, so a call that ends in false counts too.
            ++runs;
            if (!known)
                return false;
            ui->Enable(enabled);
            ui->SetCheck(check);
            ui->Show(visible);
            if (!text.isEmpty())
                ui->SetText(text);
            return true;
        };
    }
};

// Both actions get the id 500, so one Update drives them from the same handler state.
struct Actions : ::testing::Test {
    QMenu menu;
    QToolBar toolbar;
    QAction* item = menu.addAction(QStringLiteral("&Item"));
    QAction* button = toolbar.addAction(QStringLiteral("Button tip"));
    Handler handler;
    Actions()
    {
        SetCommandId(item, 500);
        SetCommandId(button, 500);
    }
    void Update()
    {
        const CommandRouter router = handler.Router();
        UpdateCommandAction(item, router);
        UpdateCommandAction(button, router);
    }
};
} // namespace

TEST_F(Actions, EnabledOnlyWhenKnownAndNotDisabled)
{
    Update();
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(button->isEnabled());
    handler.enabled = false;
    Update();
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    handler.enabled = true;
    // enabled is back to true, so only the router's false can grey the actions here.
    handler.known = false; // nobody handles the command
    Update();
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(Actions, CheckedOnBothAndCheckableOnceChecked)
{
    Update();
    EXPECT_FALSE(item->isCheckable());
    EXPECT_FALSE(button->isCheckable());
    handler.check = 1;
    Update();
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(button->isChecked());
    handler.check = 0;
    Update();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(button->isChecked());
    // Unchecking does not take checkability away again; before the first check it was false.
    EXPECT_TRUE(button->isCheckable());
}

TEST_F(Actions, TextChangesMenuItemsButNotToolbarButtons)
{
    handler.text = QStringLiteral("&Undo typing");
    Update();
    EXPECT_EQ(item->text(), QStringLiteral("&Undo typing"));
    EXPECT_EQ(button->text(), QStringLiteral("Button tip"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Button tip"));
}

TEST_F(Actions, HiddenWhenTheHandlerSaysSo)
{
    handler.visible = false;
    Update();
    EXPECT_FALSE(item->isVisible());
    EXPECT_FALSE(button->isVisible());
    handler.visible = true;
    Update();
    EXPECT_TRUE(item->isVisible());
}

TEST_F(Actions, ActionsWithoutCommandAreLeftAlone)
{
    QAction* plain = menu.addAction(QStringLiteral("Plain"));
    // Disabled first because the handler would enable it: an update that reached the handler would
    // show in isEnabled as well as in runs.
    plain->setEnabled(false);
    handler.runs = 0;
    UpdateCommandAction(plain, handler.Router());
    EXPECT_EQ(handler.runs, 0);
    EXPECT_FALSE(plain->isEnabled());
    EXPECT_EQ(CommandId(plain), 0u);
    EXPECT_EQ(CommandId(item), 500u);
}
