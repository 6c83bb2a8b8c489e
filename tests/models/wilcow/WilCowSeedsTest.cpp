// The Wilson-Cowan fuzz target's seeds, each read as the target reads it: a block that
// loads, once saved, reads again to its end and stores the same bytes. A file whose time
// constant's edit topped out below the lowest time constant loaded with that edit's lower
// limit raised above its upper one, and its save was refused; the same file's step of
// 5.4e-312 ms, which no run can take, now refuses it by name first.
#include "WilCowTestSupport.h"

#include "SeedSupport.h"
#include "modelbase/ArchiveState.h"

using namespace wctest;

namespace {

using WilCowSeedsTest = WilCowTest;

TEST_F(WilCowSeedsTest, WhatLoadsOpensAgainOnceSaved)
{
    CWilCowData d;
    try {
        const CArchiveVersionGuard guard;
        Load(d, testsupport::FuzzSeed("wilcow_archive", QStringLiteral("default")));
    } catch (const CArchiveException& e) {
        FAIL() << "refused: " << e.UserMessage().toStdString();
    }
    for (int part = 0; part < 2; ++part) {
        const CNumericSpinProps& tau = d.m_unitProps[6 * part + 1];
        EXPECT_GE(tau.m_dMin, kWilCowMinTau);
        EXPECT_LE(tau.m_dMin, tau.m_dMax);
    }
    CWilCowData back;
    testsupport::OpensAgainAsSaved(Store(d), back, [](CWilCowData& w) { return Store(w); });
}

TEST_F(WilCowSeedsTest, AStepNoRunTakesIsRefusedByName)
{
    CWilCowData d;
    try {
        const CArchiveVersionGuard guard;
        Load(d, testsupport::FuzzSeed("wilcow_archive", QStringLiteral("tau-edit-top-below-its-floor")));
        ADD_FAILURE() << "loaded";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.UserMessage(), QStringLiteral("The file holds 5.43148e-312 for the integration step (ms), which "
                                                  "must lie between 1e-09 and 1e+09. The file cannot be read."));
    }
}

} // namespace
