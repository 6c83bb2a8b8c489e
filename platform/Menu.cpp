/*
 * Builds Qt menus and toolbar buttons from plain tables and ties them to commands through an id
 * kept in each action's data. A triggered menu item calls the router with its id and a null
 * CCmdUI. Before a menu opens, the router is asked about each of its commands, and the answer goes
 * onto the action through ApplyCmdUI. Toolbar actions get their id here but no connection, so
 * whoever receives them arranges both running and updating.
 */
#include "platform/Menu.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

MenuItem Separator()
{
    return MenuItem{};
}

MenuItem MenuCommand(UINT id, const char* text)
{
    return MenuItem{id, QString::fromUtf8(text), {}, {}};
}

MenuItem MenuPopup(const char* text, std::vector<MenuItem> items)
{
    return MenuItem{0, QString::fromUtf8(text), std::move(items), {}};
}

void SetCommandId(QAction* action, UINT id)
{
    action->setData(id);
}

UINT CommandId(const QAction* action)
{
    return action->data().toUInt();
}

void ApplyCmdUI(QAction* action, const CCmdUI& ui, bool known)
{
    action->setEnabled(known && ui.m_bEnabled);
    // Must precede setChecked, which Qt ignores on an action that is not checkable. Any non-zero
    // m_nCheck shows as checked.
    action->setCheckable(ui.m_nCheck != 0 || action->isCheckable());
    action->setChecked(ui.m_nCheck != 0);
    action->setVisible(ui.m_bVisible);
    if (!ui.m_bTextSet)
        return;
    const auto shownIn = action->associatedObjects();
    for (QObject* place : shownIn)
        if (qobject_cast<QMenu*>(place)) {
            action->setText(ui.m_strText);
            return;
        }
}

void SetCommandPrompt(QAction* action, const QString& prompt)
{
    // "Open a file\nOpen" gives the status tip "Open a file" and the tooltip "Open".
    const qsizetype newline = prompt.indexOf(QLatin1Char('\n'));
    action->setStatusTip(newline < 0 ? prompt : prompt.left(newline));
    action->setToolTip(newline < 0 ? prompt : prompt.mid(newline + 1));
}

QAction* AddToolbarCommand(QToolBar* toolbar, UINT id, const QIcon& icon, const QString& prompt)
{
    QAction* action = toolbar->addAction(icon, QString());
    SetCommandPrompt(action, prompt);
    // Needs the prompt set first, since the text is taken from the resulting tooltip.
    action->setText(action->toolTip());
    SetCommandId(action, id);
    return action;
}

std::vector<QAction*> AddToolbarCommands(QToolBar* toolbar, std::span<const ToolbarButton> buttons)
{
    // Separators are left out, so positions differ from the table's: ids 5, 0, 7 return two
    // actions, and 7 is at index 1.
    std::vector<QAction*> actions;
    for (const ToolbarButton& b : buttons) {
        if (b.id == 0)
            toolbar->addSeparator();
        else
            actions.push_back(AddToolbarCommand(toolbar, b.id,
                                                QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(b.icon))),
                                                QString::fromUtf8(b.prompt)));
    }
    return actions;
}

void UpdateCommandAction(QAction* action, const CommandRouter& router)
{
    // Separators and sub-menu titles carry no data, which reads back as 0.
    const UINT id = CommandId(action);
    if (id == 0)
        return;
    CCmdUI ui(id);
    const bool known = router(id, &ui);
    ApplyCmdUI(action, ui, known);
}

namespace {
void AddItems(QMenu* menu, const std::vector<MenuItem>& items, const CommandRouter& router)
{
    for (const MenuItem& item : items) {
        if (item.IsSeparator()) {
            menu->addSeparator();
        } else if (item.IsPopup() && item.text.isEmpty()) {
            AddItems(menu, item.items, router); // a group shown in place
        } else if (item.IsPopup()) {
            // A sub-menu refreshes itself when it opens; UpdateMenuActions does not descend into
            // it.
            menu->addMenu(BuildPopup(item, router, menu));
        } else {
            // In "&Open...\tCtrl+O" the tab is at 8: the text is the first 8 characters, the
            // shortcut starts at 9.
            const qsizetype tab = item.text.indexOf(QLatin1Char('\t'));
            auto* action = menu->addAction(tab < 0 ? item.text : item.text.left(tab));
            if (tab >= 0)
                action->setShortcut(QKeySequence(item.text.mid(tab + 1).trimmed(), QKeySequence::PortableText));
            SetCommandId(action, item.id);
            if (!item.prompt.isEmpty())
                SetCommandPrompt(action, item.prompt);
            const UINT id = item.id;
            // The router is captured by copy, as the menu outlives this call; the connection ends
            // with the menu.
            QObject::connect(action, &QAction::triggered, menu, [router, id] { router(id, nullptr); });
        }
    }
}
} // namespace

QMenu* BuildPopup(const MenuItem& popup, const CommandRouter& router, QWidget* parent)
{
    auto* menu = new QMenu(popup.text, parent);
    AddItems(menu, popup.items, router);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, router] { UpdateMenuActions(menu, router); });
    // Also done at once, because a shortcut can fire before the menu is ever opened, and a
    // disabled action ignores it.
    UpdateMenuActions(menu, router);
    return menu;
}

namespace {
// A command shown in two menus shows its shortcut in both, but binds it once: two actions
// of one window with one shortcut make it ambiguous, and neither would run.
void UnbindRepeatedShortcuts(const QList<QAction*>& actions, QList<QKeySequence>& bound)
{
    // Depth first in bar order, with one list shared by all levels: the first action met keeps the
    // binding.
    for (QAction* action : actions) {
        if (auto* menu = action->menu<QMenu*>()) {
            UnbindRepeatedShortcuts(menu->actions(), bound);
            continue;
        }
        const QKeySequence shortcut = action->shortcut();
        if (shortcut.isEmpty())
            continue;
        if (!bound.contains(shortcut)) {
            bound.append(shortcut);
            continue;
        }
        // Qt draws text after a tab in the shortcut column, so the key stays visible though
        // unbound.
        action->setShortcut(QKeySequence());
        action->setText(action->text() + u'\t' + shortcut.toString(QKeySequence::NativeText));
    }
}
} // namespace

void BuildMenuBar(QMenuBar* bar, const MenuDef& def, const CommandRouter& router)
{
    // The old menus go as well, once the command that may be running from one of them
    // has returned.
    const auto old = bar->actions();
    bar->clear();
    // Clearing the bar only detaches the menus. Those parented to the bar are deleted here; others
    // stay with their owners.
    for (QAction* action : old)
        if (auto* menu = action->menu<QMenu*>(); menu && menu->parent() == bar)
            menu->deleteLater();
    for (const MenuItem& popup : def.popups)
        bar->addMenu(BuildPopup(popup, router, bar));
    // Runs once all popups are in place, since a repeat may sit in another menu.
    QList<QKeySequence> bound;
    UnbindRepeatedShortcuts(bar->actions(), bound);
}

void UpdateMenuActions(QMenu* menu, const CommandRouter& router)
{
    const auto actions = menu->actions();
    for (QAction* action : actions)
        UpdateCommandAction(action, router);
}

namespace {
// Searches the menus as the bar shows them (not menus waiting for deletion).
QAction* FindIn(const QList<QAction*>& actions, UINT id)
{
    // The first match in depth-first order wins; id 0 finds nothing.
    for (QAction* action : actions) {
        if (auto* menu = action->menu<QMenu*>()) {
            if (QAction* found = FindIn(menu->actions(), id))
                return found;
            continue;
        }
        if (id != 0 && CommandId(action) == id)
            return action;
    }
    return nullptr;
}
} // namespace

QAction* FindMenuAction(QMenuBar* bar, UINT id)
{
    return FindIn(bar->actions(), id);
}
