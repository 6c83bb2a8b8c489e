// The grid's set of selected cells: bits by row, across the 64-column words.
#include "grid/CellSelection.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(CellSelection, HoldsCellsAcrossWordsAndVisitsThemInRowOrder)
{
    CCellSelection s;
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.Bounds(10, 200), CCellBlock(10, 200, -1, -1));
    const CCellID cells[] = {{7, 64}, {2, 63}, {7, 0}, {2, 130}, {2, 63}, {-1, 3}, {4, -2}};
    for (const CCellID& c : cells)
        s.Insert(c.row, c.col);
    EXPECT_EQ(s.Size(), 4u); // the repeat and the negative ones are not kept
    EXPECT_TRUE(s.Contains(2, 63));
    EXPECT_TRUE(s.Contains(CCellID(7, 64)));
    EXPECT_FALSE(s.Contains(7, 63));
    EXPECT_FALSE(s.Contains(3, 0));
    EXPECT_FALSE(s.Contains(200, 0));
    EXPECT_FALSE(s.Contains(2, 1000));
    EXPECT_EQ(s.Bounds(10, 200), CCellBlock(2, 0, 7, 130));

    std::vector<CCellID> seen;
    s.ForEach([&seen](const CCellID& c) { seen.push_back(c); });
    EXPECT_EQ(seen, (std::vector<CCellID>{{2, 63}, {2, 130}, {7, 0}, {7, 64}}));

    s.Erase(2, 130);
    s.Erase(2, 130);
    s.Erase(9, 9);
    EXPECT_EQ(s.Size(), 3u);
    EXPECT_EQ(s.Bounds(10, 200), CCellBlock(2, 0, 7, 64));
    s.Clear();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_FALSE(s.Contains(7, 0));
}

} // namespace
