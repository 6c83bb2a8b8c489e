// The "Copy" split button of the graph windows: its menu copies or saves the graph as an
// image or as text by sending the window one of four commands.
#pragma once

#include "platform/Types.h"

#include <functional>

class QMenu;
class QToolButton;
class QWidget;

enum GraphCopyCommand : UINT {
    ID_GRAPH_COPY_IMAGE = 32931,
    ID_GRAPH_COPY_TEXT = 32933,
    ID_GRAPH_SAVE_IMAGE = 33138,
    ID_GRAPH_SAVE_TEXT = 33140,
};

// A button with control id `id` on `window`, its menu's commands given to `onCommand`;
// the menu is returned through `menu` when it is not null.
QToolButton* CreateGraphCopyButton(QWidget* window, int id, std::function<void(UINT)> onCommand, QMenu** menu);
