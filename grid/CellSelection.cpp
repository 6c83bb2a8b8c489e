/*
 * Keeps a growing bit matrix in one vector and answers membership, count and extent from it. A
 * cell's word is its row times m_stride plus its column's word, so a column beyond the stride
 * makes Widen lay out the rows afresh, while a new row just lengthens the vector. m_count follows
 * the bits as they change, which spares a scan for the size.
 */
#include "grid/CellSelection.h"

#include <algorithm>

bool CCellSelection::Contains(int row, int col) const
{
    if (row < 0 || col < 0 || std::size_t(row) >= Rows() || std::size_t(col) / 64 >= m_stride)
        return false;
    return (m_words[std::size_t(row) * m_stride + std::size_t(col) / 64] >> (col % 64) & 1) != 0;
}

void CCellSelection::Widen(std::size_t words)
{
    std::vector<std::uint64_t> wider(Rows() * words);
    for (std::size_t row = 0; row < Rows(); ++row)
        std::copy_n(m_words.begin() + std::ptrdiff_t(row * m_stride), m_stride,
                    wider.begin() + std::ptrdiff_t(row * words));
    m_words.swap(wider);
    m_stride = words;
}

void CCellSelection::Insert(int row, int col)
{
    if (row < 0 || col < 0)
        return;
    // Widening comes first: an empty selection has stride 0, and the row test and resize need the
    // final stride. Inserting (2, 70) first gives stride 2 and six words, with the cell at word 5,
    // bit 6.
    if (std::size_t(col) / 64 >= m_stride)
        Widen(std::size_t(col) / 64 + 1);
    if (std::size_t(row) >= Rows())
        m_words.resize((std::size_t(row) + 1) * m_stride);
    std::uint64_t& word = m_words[std::size_t(row) * m_stride + std::size_t(col) / 64];
    const std::uint64_t bit = std::uint64_t(1) << (col % 64);
    // Tested before the bit is set, so a cell inserted twice counts once.
    m_count += (word & bit) == 0;
    word |= bit;
}

void CCellSelection::Reserve(int row, int col)
{
    if (row < 0 || col < 0)
        return;
    if (std::size_t(col) / 64 >= m_stride)
        Widen(std::size_t(col) / 64 + 1);
    m_words.reserve((std::size_t(row) + 1) * m_stride);
}

void CCellSelection::Erase(int row, int col)
{
    if (!Contains(row, col))
        return;
    m_words[std::size_t(row) * m_stride + std::size_t(col) / 64] &= ~(std::uint64_t(1) << (col % 64));
    --m_count;
}

void CCellSelection::Clear()
{
    m_words.clear();
    m_stride = 0;
    m_count = 0;
}

CCellBlock CCellSelection::Bounds(int rowEnd, int colEnd) const
{
    CCellBlock bounds(rowEnd, colEnd, -1, -1);
    for (std::size_t row = 0; row < Rows(); ++row) {
        const auto first = m_words.begin() + std::ptrdiff_t(row * m_stride);
        const auto last = first + std::ptrdiff_t(m_stride);
        const auto lowest = std::find_if(first, last, [](std::uint64_t w) { return w != 0; });
        if (lowest == last)
            continue;
        auto highest = last - 1;
        while (*highest == 0)
            --highest;
        bounds.minRow = std::min(bounds.minRow, int(row));
        bounds.maxRow = int(row);
        // With column 70 alone in a row, word 1 holds bit 6: the lowest is 64 + 6 and the highest
        // 64 + 63 - 57, both 70.
        bounds.minCol = std::min(bounds.minCol, int(lowest - first) * 64 + std::countr_zero(*lowest));
        bounds.maxCol = std::max(bounds.maxCol, int(highest - first) * 64 + 63 - std::countl_zero(*highest));
    }
    return bounds;
}
