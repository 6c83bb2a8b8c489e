// The menus of the seven models.
#pragma once

#include "platform/Menu.h"

// The menu of a model (0 to 6).
const MenuDef& ModelMenu(int model);
