// A Goldman file is read into new data, which then takes the place of the old: what files
// do not store (colours, noise, histories) comes from the model it replaces.
#include "TestSupport.h"

#include "modelbase/AxonettaData.h"
#include "models/goldman/GoldmanData.h"

#include <gtest/gtest.h>

namespace {

TEST(GoldmanLoad, KeepsTheColoursNoiseAndHistoriesOfTheGoldmanModelItReplaces)
{
    CGoldmanData before;
    before.m_colourVm = RGB(1, 2, 3);
    before.m_colourEK = RGB(4, 5, 6);
    before.m_colourENa = RGB(7, 8, 9);
    before.m_colourECl = RGB(10, 11, 12);
    before.m_noiseOn = 0;
    before.m_noiseSD = 2.5;
    before.m_Vm = -12.0;
    before.IdleStep();

    CGoldmanData loaded;
    loaded.m_KOut = 20.0;
    loaded.Calculate();
    loaded.KeepUnstoredFrom(&before);
    EXPECT_EQ(loaded.m_colourVm, RGB(1, 2, 3));
    EXPECT_EQ(loaded.m_colourEK, RGB(4, 5, 6));
    EXPECT_EQ(loaded.m_colourENa, RGB(7, 8, 9));
    EXPECT_EQ(loaded.m_colourECl, RGB(10, 11, 12));
    EXPECT_EQ(loaded.m_noiseOn, 0);
    EXPECT_EQ(loaded.m_noiseSD, 2.5);
    ASSERT_EQ(loaded.m_VmHistory.size(), size_t(CGoldmanData::kHistoryLength));
    EXPECT_EQ(loaded.m_VmHistory.back(), -12.0f);
    EXPECT_EQ(loaded.m_VmHistory.front(), before.m_VmHistory.front());
    // The loaded potentials themselves are the file's.
    EXPECT_NE(loaded.m_EK, before.m_EK);
}

TEST(GoldmanLoad, AfterAnotherModelTheHistoriesStartAtTheLoadedPotentials)
{
    CAxonettaData other;
    CGoldmanData loaded;
    loaded.m_KOut = 20.0; // E(K) no longer the default's
    loaded.Calculate();
    loaded.KeepUnstoredFrom(&other);
    for (const auto* h : {&loaded.m_VmHistory, &loaded.m_EKHistory, &loaded.m_ENaHistory, &loaded.m_EClHistory})
        ASSERT_EQ(h->size(), size_t(CGoldmanData::kHistoryLength));
    EXPECT_EQ(loaded.m_EKHistory.front(), float(loaded.m_EK));
    EXPECT_EQ(loaded.m_EKHistory.back(), float(loaded.m_EK));
    EXPECT_EQ(loaded.m_VmHistory.front(), float(loaded.m_Vm));
    loaded.KeepUnstoredFrom(nullptr);
    EXPECT_EQ(loaded.m_VmHistory.front(), float(loaded.m_Vm));
}

} // namespace
