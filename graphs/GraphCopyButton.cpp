/*
 * Builds a tool button whose menu entries pass their command number to the caller's callback.
 */
#include "graphs/GraphCopyButton.h"

#include "platform/Controls.h"

#include <QMenu>
#include <QToolButton>
#include <initializer_list>
#include <utility>

QToolButton* CreateGraphCopyButton(QWidget* window, int id, std::function<void(UINT)> onCommand, QMenu** menu)
{
    auto* copy = NewControl<QToolButton>(window, id);
    copy->setText(QStringLiteral("Copy"));
    auto* items = new QMenu(window);
    for (const auto& [command, text] :
         std::initializer_list<std::pair<UINT, const char*>>{{ID_GRAPH_COPY_IMAGE, "Copy image"},
                                                             {ID_GRAPH_COPY_TEXT, "Copy text"},
                                                             {0u, ""},
                                                             {ID_GRAPH_SAVE_IMAGE, "Save image"},
                                                             {ID_GRAPH_SAVE_TEXT, "Save text"}}) {
        // Command 0 is no command but marks the place of the separator.
        if (command == 0) {
            items->addSeparator();
            continue;
        }
        // Each action holds its own copy of the callback, which therefore outlives this call;
        // `window` as context ends the connection when it is destroyed.
        QObject::connect(items->addAction(QString::fromLatin1(text)), &QAction::triggered, window,
                         [onCommand, command = command] { onCommand(command); });
    }
    copy->setMenu(items);
    // Only the arrow opens the menu; a click on "Copy" itself is left to the caller to connect.
    copy->setPopupMode(QToolButton::MenuButtonPopup);
    if (menu)
        *menu = items;
    return copy;
}
