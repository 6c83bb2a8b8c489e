// The watched connexions: a step's arrivals mark exactly the watched ones among them, each
// once between two frames, whatever else arrives.
#include "models/network/editor/WatchedConnexions.h"
#include "models/network/core/NetworkConnexion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// counts: how many connexions exist, how many of them (every stride-th) are watched.
struct WatchCase {
    int count;
    int stride;
};

class WatchedConnexionsTest : public testing::TestWithParam<WatchCase> {};

TEST_P(WatchedConnexionsTest, ArrivalsMarkEachWatchedConnexionOnceAndNoOther)
{
    const WatchCase c = GetParam();
    std::vector<std::unique_ptr<CNetworkConnexion>> all;
    std::vector<const CNetworkConnexion*> arrived, watched;
    for (int i = 0; i < c.count; ++i) {
        all.push_back(std::make_unique<CNetworkConnexion>());
        arrived.push_back(all.back().get());
        if (i % c.stride == 0)
            watched.push_back(all.back().get());
    }
    CWatchedConnexions table;
    table.Watch(watched);
    for (int i = 0; i < c.count; ++i)
        EXPECT_EQ(table.IndexOf(all[size_t(i)].get()), i % c.stride == 0 ? i / c.stride : -1) << i;

    // Two steps reach everything, the second in reverse order.
    table.Arrived(arrived);
    std::reverse(arrived.begin(), arrived.end());
    table.Arrived(arrived);
    std::vector<std::int32_t> reached = table.Reached();
    std::sort(reached.begin(), reached.end());
    std::vector<std::int32_t> every(watched.size());
    for (size_t i = 0; i < every.size(); ++i)
        every[i] = std::int32_t(i);
    EXPECT_EQ(reached, every);

    table.TakeReached();
    EXPECT_TRUE(table.Reached().empty());
    const size_t half = arrived.size() / 2;
    table.Arrived(std::span<const CNetworkConnexion* const>(arrived).first(half));
    const auto inHalf = [&](const CNetworkConnexion* cx) {
        return std::find(arrived.begin(), arrived.begin() + long(half), cx) != arrived.begin() + long(half);
    };
    EXPECT_EQ(table.Reached().size(), size_t(std::count_if(watched.begin(), watched.end(), inHalf)));
    for (const std::int32_t i : table.Reached())
        EXPECT_TRUE(inHalf(table.At(i)));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WatchedConnexionsTest,
                         testing::Values(WatchCase{1, 1}, WatchCase{100, 1}, WatchCase{5000, 7}, WatchCase{20000, 97}));

} // namespace
