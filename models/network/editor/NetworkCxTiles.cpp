/*
 * Divides the client into square tiles and keeps for each an ascending list of the connexions
 * drawn there. Reset comes first, then Append in list order; after an edit, Remove takes the old
 * picture out and Insert puts the new one in. They all find their tiles through ForEachTile, so
 * the same picture at the same size and scroll gives the same tiles.
 */
#include "models/network/editor/NetworkCxTiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void CNetworkCxTiles::Reset(QSize client, CPoint scroll)
{
    m_client = client;
    m_scroll = scroll;
    // Rounds up so that a partial tile counts: a width of 100 gives 131 / 32 = 4 columns, the last
    // only 4 pixels wide.
    m_nColumns = std::max(0, (client.width() + kTile - 1) / kTile);
    m_nRows = std::max(0, (client.height() + kTile - 1) / kTile);
    m_lists.resize(size_t(m_nColumns) * size_t(m_nRows));
    for (std::vector<std::int32_t>& list : m_lists)
        list.clear();
    m_bValid = true;
}

CRect CNetworkCxTiles::TileRect(int tile) const
{
    const int column = tile % m_nColumns, row = tile / m_nColumns;
    return CRect(column * kTile, row * kTile, std::min((column + 1) * kTile, m_client.width()),
                 std::min((row + 1) * kTile, m_client.height()));
}

// Along the line's longer axis a tile's width at a time; across it, the line's exact
// place at both ends of that stretch, widened by a pixel for the rounding of its pixels.
template <class Visit> void CNetworkCxTiles::ForSegment(CPoint a, CPoint b, Visit& visit) const
{
    // Taken in 64 bits so that the differences of far coordinates cannot overflow.
    const std::int64_t ax = std::int64_t(a.x) - m_scroll.x, ay = std::int64_t(a.y) - m_scroll.y;
    const std::int64_t bx = std::int64_t(b.x) - m_scroll.x, by = std::int64_t(b.y) - m_scroll.y;
    // Also keeps the slope below from dividing by zero, as the longer axis then has some length.
    if (ax == bx && ay == by)
        return; // no pixel
    const bool xMajor = std::llabs(bx - ax) >= std::llabs(by - ay);
    const std::int64_t major0 = xMajor ? ax : ay, major1 = xMajor ? bx : by;
    const std::int64_t minor0 = xMajor ? ay : ax, minor1 = xMajor ? by : bx;
    const std::int64_t majorSize = xMajor ? m_client.width() : m_client.height();
    const std::int64_t minorSize = xMajor ? m_client.height() : m_client.width();
    const std::int64_t lo = std::max<std::int64_t>(std::min(major0, major1), 0);
    const std::int64_t hi = std::min<std::int64_t>(std::max(major0, major1), majorSize - 1);
    const double slope = double(minor1 - minor0) / double(major1 - major0);
    for (std::int64_t band = lo / kTile; band * kTile <= hi; ++band) {
        // From (0, 0) to (64, 32), unscrolled, the second band runs from 32 to 63 and the line
        // across it from 16 to 31.5; widened to 15 and 33, that meets rows 0 and 1.
        const std::int64_t from = std::max(lo, band * kTile), to = std::min(hi, band * kTile + kTile - 1);
        const double at0 = double(minor0) + slope * double(from - major0);
        const double at1 = double(minor0) + slope * double(to - major0);
        const std::int64_t first = std::max<std::int64_t>(std::int64_t(std::floor(std::min(at0, at1))) - 1, 0);
        const std::int64_t last =
            std::min<std::int64_t>(std::int64_t(std::ceil(std::max(at0, at1))) + 1, minorSize - 1);
        // The test of first against last matters beyond the far edge: first 105 and last 99 would
        // otherwise visit tile 3, which starts at 96.
        for (std::int64_t across = first / kTile; first <= last && across * kTile <= last; ++across)
            visit(xMajor ? int(across) * m_nColumns + int(band) : int(band) * m_nColumns + int(across));
    }
}

template <class Visit> void CNetworkCxTiles::ForArea(CRect r, Visit& visit) const
{
    r.OffsetRect(-m_scroll.x, -m_scroll.y);
    if (!r.IntersectRect(r, CRect(0, 0, m_client.width(), m_client.height())))
        return;
    // Right and bottom are exclusive, so an area ending at 64 stops in column 1.
    for (int row = r.top / kTile; row <= (r.bottom - 1) / kTile; ++row)
        for (int column = r.left / kTile; column <= (r.right - 1) / kTile; ++column)
            visit(row * m_nColumns + column);
}

template <class Visit> void CNetworkCxTiles::ForEachTile(const Picture& picture, Visit&& visit) const
{
    for (size_t s = 1; s < picture.points; ++s)
        ForSegment(picture.path[s - 1], picture.path[s], visit);
    ForArea(picture.symbol, visit);
}

void CNetworkCxTiles::Append(int i, const Picture& picture)
{
    // A connexion's visits to a tile come together while it is appended.
    ForEachTile(picture, [this, i](int t) {
        std::vector<std::int32_t>& list = m_lists[size_t(t)];
        // Comparing with the last entry is enough only while indices arrive in rising order, which
        // also leaves the lists sorted for the searches in Insert and Remove.
        if (list.empty() || list.back() != i)
            list.push_back(i);
    });
}

void CNetworkCxTiles::Insert(int i, const Picture& picture)
{
    ForEachTile(picture, [this, i](int t) {
        std::vector<std::int32_t>& list = m_lists[size_t(t)];
        const auto at = std::lower_bound(list.begin(), list.end(), i);
        if (at == list.end() || *at != i)
            list.insert(at, i);
    });
}

// Needs the picture the connexion was entered with: with another, its index would stay behind in
// tiles the new picture misses. A tile without the index is left as it is.
void CNetworkCxTiles::Remove(int i, const Picture& picture)
{
    ForEachTile(picture, [this, i](int t) {
        std::vector<std::int32_t>& list = m_lists[size_t(t)];
        const auto at = std::lower_bound(list.begin(), list.end(), i);
        if (at != list.end() && *at == i)
            list.erase(at);
    });
}

void CNetworkCxTiles::Mark(const Picture& picture, std::vector<std::uint8_t>& marked) const
{
    // Only sets entries, so calls for several pictures add up in one array.
    ForEachTile(picture, [&marked](int t) { marked[size_t(t)] = 1; });
}
