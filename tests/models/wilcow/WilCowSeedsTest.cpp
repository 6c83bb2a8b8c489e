// The Wilson-Cowan fuzz target's seeds, each read as the target reads it: a block that
// loads, once saved, reads again to its end and stores the same bytes. A file whose time
// constant's edit topped out below the lowest time constant loaded with that edit's lower
// limit raised above its upper one, and its save was refused.
#include "WilCowTestSupport.h"

#include "SeedSupport.h"
#include "modelbase/ArchiveState.h"

using namespace wctest;

namespace {

using WilCowSeedsTest = WilCowTest;

TEST_F(WilCowSeedsTest, WhatLoadsOpensAgainOnceSaved)
{
    for (const char* seed : {"default", "tau-edit-top-below-its-floor"}) {
        SCOPED_TRACE(seed);
        CWilCowData d;
        try {
            const CArchiveVersionGuard guard;
            Load(d, testsupport::FuzzSeed("wilcow_archive", QLatin1String(seed)));
        } catch (const CArchiveException& e) {
            ADD_FAILURE() << "refused: " << e.UserMessage().toStdString();
            continue;
        }
        for (int part = 0; part < 2; ++part) {
            const CNumericSpinProps& tau = d.m_unitProps[6 * part + 1];
            EXPECT_GE(tau.m_dMin, kWilCowMinTau);
            EXPECT_LE(tau.m_dMin, tau.m_dMax);
        }
        CWilCowData back;
        testsupport::OpensAgainAsSaved(Store(d), back, [](CWilCowData& w) { return Store(w); });
    }
}

} // namespace
