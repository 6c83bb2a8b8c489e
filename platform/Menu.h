// Menus described as data: each item a command id with its text ("&Open...\tCtrl+O":
// the part after the tab is the shortcut). Built into Qt menus whose actions route the
// command and whose update handlers run before a menu opens.
#pragma once

#include "platform/Commands.h"

#include <QString>
#include <functional>
#include <span>
#include <vector>

class QMenu;
class QMenuBar;
class QAction;
class QIcon;
class QToolBar;
class QWidget;

struct MenuItem {
    UINT id = 0; // 0 with an empty sub-list is a separator
    QString text;
    std::vector<MenuItem> items; // a sub-menu when not empty (shown in place without text)
    QString prompt;              // "status-bar text\ntooltip", either part may be missing
    bool IsSeparator() const { return id == 0 && items.empty() && text.isEmpty(); }
    bool IsPopup() const { return !items.empty(); }
};

struct MenuDef {
    int resourceId = 0;
    std::vector<MenuItem> popups; // the top-level menus
};

MenuItem Separator();
// A command's item and a sub-menu, with the texts as written (UTF-8).
MenuItem MenuCommand(UINT id, const char* text);
MenuItem MenuPopup(const char* text, std::vector<MenuItem> items);

// Runs a command (pCmdUI null) or its update handler; true when someone knows it.
using CommandRouter = std::function<bool(UINT id, CCmdUI* pCmdUI)>;

// The command id an action carries (its QAction::data), in menus and toolbars alike;
// 0 for an action without a command.
void SetCommandId(QAction* action, UINT id);
UINT CommandId(const QAction* action);

// Gives the action a command prompt "status-bar text\ntooltip"; a prompt without a line
// feed is both.
void SetCommandPrompt(QAction* action, const QString& prompt);
// A toolbar button of a command: its picture, its prompt, its tooltip as its text.
QAction* AddToolbarCommand(QToolBar* toolbar, UINT id, const QIcon& icon, const QString& prompt);

// A row of a toolbar's table; id 0 is a separator.
struct ToolbarButton {
    UINT id;
    const char* icon; // a picture of the program's resources, ":/icons/<icon>.png"
    const char* prompt;
};
// Adds the table's buttons in order and returns their actions.
std::vector<QAction*> AddToolbarCommands(QToolBar* toolbar, std::span<const ToolbarButton> buttons);

// Shows an update handler's answer on the action: enabled when someone knows the command
// and did not disable it; checked or not (an action becomes checkable once checked);
// shown or hidden; and, in a menu, the new text (a toolbar button keeps its tooltip).
void ApplyCmdUI(QAction* action, const CCmdUI& ui, bool known);
// Asks the router for the state of the action's command and applies it; an action
// without a command is left alone. Menus before they open and toolbars on idle use it.
void UpdateCommandAction(QAction* action, const CommandRouter& router);

// Fills bar from def. A command that nobody handles is disabled, as the desktop
// framework does.
void BuildMenuBar(QMenuBar* bar, const MenuDef& def, const CommandRouter& router);
QMenu* BuildPopup(const MenuItem& popup, const CommandRouter& router, QWidget* parent);
// Runs the update handlers of the menu's actions (done before it opens).
void UpdateMenuActions(QMenu* menu, const CommandRouter& router);
// Finds the action of a command id anywhere in the bar.
QAction* FindMenuAction(QMenuBar* bar, UINT id);
