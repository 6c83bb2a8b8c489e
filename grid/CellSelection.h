// The selected cells of a grid: a bit per cell, rows of bits side by side in one block
// that grows as cells are added, so that selecting every cell of a large grid costs a
// bit per cell, not an entry of a hash set.
#pragma once

#include "grid/SheetTypes.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

class CCellSelection {
public:
    bool Contains(int row, int col) const;
    bool Contains(const CCellID& cell) const { return Contains(cell.row, cell.col); }
    // Both ignore cells with a negative part.
    void Insert(int row, int col);
    void Erase(int row, int col);
    // Makes room for the cells up to (row, col), so that adding a block grows nothing.
    void Reserve(int row, int col);
    std::size_t Size() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    void Clear();
    // The smallest block holding every cell; an inverted block (rowEnd, colEnd, -1, -1) when
    // there is none.
    CCellBlock Bounds(int rowEnd, int colEnd) const;

    // Calls f(CCellID) for each cell, row by row, columns ascending; f must leave the
    // selection alone.
    template <class F> void ForEach(F&& f) const
    {
        for (std::size_t i = 0; i < m_words.size(); ++i)
            for (std::uint64_t bits = m_words[i]; bits; bits &= bits - 1)
                f(CCellID(int(i / m_stride), int(i % m_stride * 64 + std::size_t(std::countr_zero(bits)))));
    }

private:
    std::size_t Rows() const { return m_stride ? m_words.size() / m_stride : 0; }
    // Widens every row to words words.
    void Widen(std::size_t words);

    std::vector<std::uint64_t> m_words; // row r: words r * m_stride on; bit c % 64 of word c / 64
    std::size_t m_stride = 0;           // words in a row
    std::size_t m_count = 0;
};
