/*
 * Keeps the models' menu items in one table indexed by menu place and model, which the public
 * functions fill and read through shared helpers. Repeated registrations add to the list in order
 * instead of replacing it. A model number outside 0 to kModelCount - 1 is refused on registration
 * and reads as an empty list.
 */
#include "views/ModelMenus.h"

#include "modelbase/AppState.h"
#include "platform/Menu.h"

#include <array>

namespace {
// PLACES counts the entries before it and sizes the table, so it has to stay last.
enum MenuPlace { OPTION_ITEMS, POPUPS, FILE_ITEMS, PLACES };

std::array<std::vector<MenuItem>, kModelCount>& Registered(MenuPlace place)
{
    // A local static is built on the first call, so registering from another file's static
    // initialiser works whatever the order of initialisation.
    static std::array<std::array<std::vector<MenuItem>, kModelCount>, PLACES> items;
    return items[place];
}

const std::vector<MenuItem> kNone;

bool Register(MenuPlace place, int model, std::vector<MenuItem> items)
{
    if (model < 0 || model >= kModelCount)
        return false;
    auto& own = Registered(place)[size_t(model)];
    own.insert(own.end(), items.begin(), items.end());
    return true;
}

const std::vector<MenuItem>& Items(MenuPlace place, int model)
{
    return model >= 0 && model < kModelCount ? Registered(place)[size_t(model)] : kNone;
}
} // namespace

bool RegisterModelOptionItems(int model, std::vector<MenuItem> items)
{
    return Register(OPTION_ITEMS, model, std::move(items));
}

const std::vector<MenuItem>& ModelOptionItems(int model)
{
    return Items(OPTION_ITEMS, model);
}

bool RegisterModelPopups(int model, std::vector<MenuItem> popups)
{
    return Register(POPUPS, model, std::move(popups));
}

const std::vector<MenuItem>& ModelPopups(int model)
{
    return Items(POPUPS, model);
}

bool RegisterModelFileItems(int model, std::vector<MenuItem> items)
{
    return Register(FILE_ITEMS, model, std::move(items));
}

const std::vector<MenuItem>& ModelFileItems(int model)
{
    return Items(FILE_ITEMS, model);
}
