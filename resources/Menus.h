// The menus of the seven models.
#pragma once

#include "platform/Menu.h"

// The menu of a model (0 to 6).
const MenuDef& ModelMenu(int model);

// The pop-up that views with copy buttons show: "Copy image", "Copy text", "Save image",
// "Save text".
const MenuItem& CopyPopupMenu();
