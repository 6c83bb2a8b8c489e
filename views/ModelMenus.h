// The menu items that belong to one model alone. Each model's library contributes its
// own, so that the shared menus name no model.
#pragma once

#include <vector>

struct MenuItem;

// Adds items to the model's Options menu, after its configuration and puzzle. Returns
// true, so that a model's library can register from a static initialiser.
bool RegisterModelOptionItems(int model, std::vector<MenuItem> items);
// What the model registered; empty for a model that registered nothing.
const std::vector<MenuItem>& ModelOptionItems(int model);

// Adds menus of the model's own, which come after "View" (one named as a menu of the bar,
// "View", adds its items to that menu instead), and items of its File menu, which come
// before the recent files. Return true, as above.
bool RegisterModelPopups(int model, std::vector<MenuItem> popups);
const std::vector<MenuItem>& ModelPopups(int model);
bool RegisterModelFileItems(int model, std::vector<MenuItem> items);
const std::vector<MenuItem>& ModelFileItems(int model);
