/*
 * Fills the shown-type table and the palettes of a new settings object, which have no initialisers
 * in the class, and derives the group snap distance from the grid.
 */
#include "models/network/core/NetworkLayoutSettings.h"

#include "models/network/core/NetworkSynapse.h"

#include <algorithm>
#include <iterator>

static_assert(NetworkLayoutSettings::kTypeLetters == CNetworkSynapse::kTypeCount);

namespace {
constexpr COLORREF kNetPalette[NetworkLayoutSettings::kPaletteColours] = {
    0x000000, 0x000080, 0x008000, 0x800000, 0x008080, 0x808000, 0x800080,
    0x808080, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF};
} // namespace

NetworkLayoutSettings::NetworkLayoutSettings()
{
    for (auto& kind : m_bCxVisible)
        std::fill(std::begin(kind), std::end(kind), 1);
    for (auto& palette : m_crPalettes)
        std::copy(std::begin(kNetPalette), std::end(kNetPalette), palette);
}

// A spacing of 50 gives a snap of 25, and an odd spacing of 25 gives 12.
int NetworkLayoutSettings::GroupSnap() const
{
    // The spacing is kept within 10 to 200, so the half is never 0.
    return m_bSnapToGrid ? std::max(1, m_nGridSpacing / 2) : 0;
}
