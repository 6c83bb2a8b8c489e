#include "views/ModelMenus.h"

#include "modelbase/AppState.h"
#include "platform/Menu.h"

#include <array>

namespace {
std::array<std::vector<MenuItem>, kModelCount>& OptionItems()
{
    static std::array<std::vector<MenuItem>, kModelCount> items;
    return items;
}

const std::vector<MenuItem> kNone;
} // namespace

bool RegisterModelOptionItems(int model, std::vector<MenuItem> items)
{
    if (model < 0 || model >= kModelCount)
        return false;
    auto& own = OptionItems()[size_t(model)];
    own.insert(own.end(), items.begin(), items.end());
    return true;
}

const std::vector<MenuItem>& ModelOptionItems(int model)
{
    return model >= 0 && model < kModelCount ? OptionItems()[size_t(model)] : kNone;
}
