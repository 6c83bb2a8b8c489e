// The blocks a network's neurons and connexions are kept in.
#include "models/network/core/ItemPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <vector>

namespace {

constexpr std::size_t kSize = 200;
constexpr std::size_t kAlign = 64;
constexpr int kPerBlock = 4;

bool Aligned(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p) % kAlign == 0;
}

// Ten blocks' worth of places: each aligned, none overlapping another (each keeps the
// pattern written into it), however they are given back; the blocks follow the places
// held, with one empty block kept and no more.
TEST(ItemPool, PlacesAreAlignedApartAndTheirBlocksFreedOnceEmpty)
{
    ItemPool pool(kSize, kAlign, kPerBlock);
    std::vector<unsigned char*> places;
    for (int i = 0; i < 10 * kPerBlock; ++i) {
        auto* p = static_cast<unsigned char*>(pool.Take(kSize));
        ASSERT_TRUE(Aligned(p));
        std::memset(p, i, kSize);
        places.push_back(p);
    }
    EXPECT_EQ(pool.BlockCount(), 10);
    EXPECT_EQ(std::set<unsigned char*>(places.begin(), places.end()).size(), places.size());
    for (size_t i = 0; i < places.size(); ++i)
        ASSERT_TRUE(std::all_of(places[i], places[i] + kSize, [i](unsigned char c) { return c == i; }));

    std::shuffle(places.begin(), places.end(), std::mt19937(7));
    for (size_t i = 0; i < places.size() / 2; ++i)
        pool.Give(places[i], kSize);
    places.erase(places.begin(), places.begin() + std::ptrdiff_t(places.size() / 2));
    // The places given back are handed out again before any new block is made.
    const int held = pool.BlockCount();
    const int free = held * kPerBlock - int(places.size());
    for (int i = 0; i < free; ++i)
        places.push_back(static_cast<unsigned char*>(pool.Take(kSize)));
    EXPECT_EQ(pool.BlockCount(), held);
    places.push_back(static_cast<unsigned char*>(pool.Take(kSize)));
    EXPECT_EQ(pool.BlockCount(), held + 1);
    EXPECT_EQ(std::set<unsigned char*>(places.begin(), places.end()).size(), places.size());

    for (unsigned char* p : places)
        pool.Give(p, kSize);
    EXPECT_EQ(pool.BlockCount(), 1); // the empty block kept
    // Taking from it again, and giving back, makes and frees nothing.
    void* again = pool.Take(kSize);
    EXPECT_TRUE(Aligned(again));
    EXPECT_EQ(pool.BlockCount(), 1);
    pool.Give(again, kSize);
    EXPECT_EQ(pool.BlockCount(), 1);
}

// Places given back in the order they were taken, or the reverse (a network freed whole):
// a block goes once its last place is back, bar the one empty block kept, and the places
// still held keep what was written in them.
TEST(ItemPool, GivenBackInOrderOrReversedEachBlockGoesWithItsLastPlace)
{
    constexpr int kBlocks = 3;
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "in order");
        ItemPool pool(kSize, kAlign, kPerBlock);
        std::vector<unsigned char*> places;
        for (int i = 0; i < kBlocks * kPerBlock; ++i) {
            places.push_back(static_cast<unsigned char*>(pool.Take(kSize)));
            std::memset(places.back(), i + 1, kSize);
        }
        if (reversed)
            std::reverse(places.begin(), places.end());
        for (size_t given = 1; given <= places.size(); ++given) {
            pool.Give(places[given - 1], kSize);
            const int emptied = int(given) / kPerBlock;
            const int live = kBlocks - emptied;
            EXPECT_EQ(pool.BlockCount(), live + std::min(emptied, 1)) << given << " given";
            for (size_t k = given; k < places.size(); ++k) {
                const unsigned char mark = places[k][0];
                ASSERT_TRUE(std::all_of(places[k], places[k] + kSize, [mark](unsigned char c) { return c == mark; }));
            }
        }
        EXPECT_EQ(pool.BlockCount(), 1);
    }
}

// Takes and gives interleaved at random, as a network's editing does: every place held
// keeps what was written in it (no place is handed out twice, and no free place's link
// is written into one held), no block is kept without a place held bar one, and once all
// are back one empty block is left.
TEST(ItemPool, InterleavedTakesAndGivesKeepEveryPlaceApart)
{
    ItemPool pool(kSize, kAlign, kPerBlock);
    std::mt19937 random(11);
    std::vector<std::pair<unsigned char*, unsigned char>> held;
    unsigned char mark = 0;
    for (int step = 0; step < 4000; ++step) {
        // More takes than gives in the first half, more gives in the second.
        const bool take = held.empty() || random() % 100 < (step < 2000 ? 60u : 35u);
        if (take) {
            auto* p = static_cast<unsigned char*>(pool.Take(kSize));
            ASSERT_TRUE(Aligned(p));
            std::memset(p, ++mark, kSize);
            held.emplace_back(p, mark);
        } else {
            const size_t i = random() % held.size();
            const auto [p, m] = held[i];
            ASSERT_TRUE(std::all_of(p, p + kSize, [m](unsigned char c) { return c == m; })) << "step " << step;
            pool.Give(p, kSize);
            held[i] = held.back();
            held.pop_back();
        }
        ASSERT_LE(pool.BlockCount(), int(held.size()) + 1) << "step " << step;
    }
    for (const auto& [p, m] : held)
        ASSERT_TRUE(std::all_of(p, p + kSize, [m](unsigned char c) { return c == m; }));
    for (const auto& [p, m] : held)
        pool.Give(p, kSize);
    EXPECT_EQ(pool.BlockCount(), 1);
}

// Another size (a derived class) comes from the general allocator, aligned all the same.
TEST(ItemPool, AnotherSizeIsNotTakenFromTheBlocks)
{
    ItemPool pool(kSize, kAlign, kPerBlock);
    void* p = pool.Take(kSize + 8);
    EXPECT_TRUE(Aligned(p));
    EXPECT_EQ(pool.BlockCount(), 0);
    std::memset(p, 1, kSize + 8);
    pool.Give(p, kSize + 8);
    pool.Give(nullptr, kSize);
    EXPECT_EQ(pool.BlockCount(), 0);
}

} // namespace
