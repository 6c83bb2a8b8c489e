// The model's defaults: which traces a fresh object shows in each clamp mode, and the
// axis scales it reverts to.
#include "HHTestSupport.h"

namespace {

using namespace hhtest;

class HHDataTest : public HHTest {};

std::vector<int> Visible(const CHHData& data)
{
    std::vector<int> shown;
    for (int i = 0; i < CHHData::kTraces; ++i)
        if (data.IsTraceVisible(i))
            shown.push_back(i);
    return shown;
}

TEST_F(HHDataTest, AFreshObjectShowsTheDefaultTracesOfEachMode)
{
    CHHData data;
    EXPECT_EQ(Visible(data), (std::vector<int>{0, 3, 4, 5, 8, 9}));
    data.m_nClampMode = CHHData::VOLTAGE_CLAMP;
    EXPECT_EQ(Visible(data), (std::vector<int>{0, 4, 5, 8, 9}));
}

} // namespace
