// The model's defaults: which traces a fresh object shows in each clamp mode, and the
// axis scales it reverts to.
#include "HHTestSupport.h"

#include "models/hh/HHNotes.h"

#include <cstring>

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

TEST_F(HHDataTest, APuzzleFlagOrAHiddenAxisHidesASelectedTrace)
{
    CHHData data;
    data.m_bPuzzleTrace[HH_I_NA] = 0;
    EXPECT_FALSE(data.IsTraceVisible(HH_I_NA));
    data.m_bTraceSelected[CHHData::CURRENT_CLAMP][HH_M] = 1; // on axis 4, hidden by default
    EXPECT_FALSE(data.IsTraceVisible(HH_M));
    data.m_bAxisShown[CHHData::CURRENT_CLAMP][4] = 1;
    EXPECT_TRUE(data.IsTraceVisible(HH_M));
    // Voltage clamp keeps its own choice.
    data.m_nClampMode = CHHData::VOLTAGE_CLAMP;
    EXPECT_FALSE(data.IsTraceVisible(HH_M));
    EXPECT_FALSE(data.IsTraceVisible(HH_STIM));
}

TEST_F(HHDataTest, ClampModesKeepTheirOwnScales)
{
    CHHData data;
    EXPECT_EQ(data.m_axes[0].m_dTop, 40);
    EXPECT_EQ(data.m_axes[0].m_dBottom, -80);
    EXPECT_EQ(data.m_axes[1].m_bVisible, 1);
    data.m_nClampMode = CHHData::VOLTAGE_CLAMP;
    data.ApplyClampAxes();
    EXPECT_EQ(data.m_axes[0].m_dTop, 20);
    EXPECT_EQ(data.m_axes[2].m_dTop, 1500);
    EXPECT_EQ(data.m_axes[3].m_dTop, 80);
    EXPECT_EQ(data.m_axes[1].m_bVisible, 0);

    // The user changes the voltage axis in voltage clamp; reverting gives the defaults
    // of both modes back.
    data.m_axes[0].SetRange(60, -120);
    data.StoreClampAxes();
    data.ResetAxesToDefaults();
    EXPECT_EQ(data.m_axes[0].m_dTop, 20);
    EXPECT_EQ(data.m_axes[0].m_dBottom, -100);
    data.m_nClampMode = CHHData::CURRENT_CLAMP;
    data.ApplyClampAxes();
    EXPECT_EQ(data.m_axes[0].m_dTop, 40);
    EXPECT_EQ(data.m_axes[0].m_dBottom, -80);
}

TEST_F(HHDataTest, TheDefaultNotesAreWellFormedRichText)
{
    // The notes reader stops at the first unbalanced group; characters beyond ASCII must
    // come as escapes.
    const char* rtf = kHHNotesRtf;
    EXPECT_EQ(std::strncmp(rtf, "{\\rtf1", 6), 0);
    int depth = 0;
    for (const char* c = rtf; *c; ++c) {
        ASSERT_LT(static_cast<unsigned char>(*c), 0x80) << c - rtf;
        if (*c == '\\' && c[1]) {
            ++c;
            continue;
        }
        depth += *c == '{' ? 1 : *c == '}' ? -1 : 0;
        ASSERT_GE(depth, 0) << c - rtf;
        if (depth == 0) {
            EXPECT_EQ(c[1], '\0') << "text after the closing brace";
        }
    }
    EXPECT_EQ(depth, 0);
}

} // namespace
