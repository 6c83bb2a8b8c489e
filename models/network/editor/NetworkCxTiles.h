// Which connexions' pictures meet each tile of the setup view's client, in list order:
// after an edit only the tiles the changed connexions met or meet are painted again, and
// in each only the connexions that meet it. The tiles lie on the client at one scroll
// position and size; another needs the index built again.
#pragma once

#include "platform/Types.h"

#include <QSize>
#include <cstddef>
#include <cstdint>
#include <vector>

class CNetworkCxTiles {
public:
    static constexpr int kTile = 32;

    // What a connexion draws, in layout coordinates: its path and the box its symbol
    // may colour (none when it draws no symbol).
    struct Picture {
        const CPoint* path = nullptr;
        size_t points = 0;
        CRect symbol;
    };

    // An empty index of the client at that size and scroll.
    void Reset(QSize client, CPoint scroll);
    void Invalidate() { m_bValid = false; }
    bool ValidFor(QSize client, CPoint scroll) const { return m_bValid && client == m_client && scroll == m_scroll; }
    // Connexion i's tiles: Append while the index is built in list order, Insert and
    // Remove after.
    void Append(int i, const Picture& picture);
    void Insert(int i, const Picture& picture);
    void Remove(int i, const Picture& picture);
    // Sets marked[t] for the tiles the picture meets; marked has TileCount() entries.
    void Mark(const Picture& picture, std::vector<std::uint8_t>& marked) const;

    int TileCount() const { return int(m_lists.size()); }
    int Columns() const { return m_nColumns; }
    int Rows() const { return m_nRows; }
    int TileAt(int column, int row) const { return row * m_nColumns + column; }
    const std::vector<std::int32_t>& At(int tile) const { return m_lists[size_t(tile)]; }
    // The tile's client pixels.
    CRect TileRect(int tile) const;

private:
    // Calls visit(t) for every tile the picture may colour, some more than once.
    template <class Visit> void ForEachTile(const Picture& picture, Visit&& visit) const;
    template <class Visit> void ForSegment(CPoint a, CPoint b, Visit& visit) const;
    template <class Visit> void ForArea(CRect r, Visit& visit) const;

    std::vector<std::vector<std::int32_t>> m_lists;
    QSize m_client;
    CPoint m_scroll;
    int m_nColumns = 0;
    int m_nRows = 0;
    bool m_bValid = false;
};
