// The Wilson-Cowan fuzz target's seeds, each read as the target reads it: a block that
// loads, once saved, reads again to its end and stores the same bytes. A file whose time
// constant's edit topped out below the lowest time constant loaded with that edit's lower
// limit raised above its upper one, and its save was refused.
#include "WilCowTestSupport.h"

#include "modelbase/ArchiveState.h"

#include <QFile>
#include <QString>

using namespace wctest;

namespace {

using WilCowSeedsTest = WilCowTest;

QByteArray Seed(const char* name)
{
    QFile f(QStringLiteral(AXONETTA_TESTS_DIR "/fuzz/corpus/wilcow_archive/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

TEST_F(WilCowSeedsTest, WhatLoadsOpensAgainOnceSaved)
{
    for (const char* seed : {"default", "tau-edit-top-below-its-floor"}) {
        SCOPED_TRACE(seed);
        CWilCowData d;
        try {
            const CArchiveVersionGuard guard;
            Load(d, Seed(seed));
        } catch (const CArchiveException& e) {
            ADD_FAILURE() << "refused: " << e.UserMessage().toStdString();
            continue;
        }
        for (int part = 0; part < 2; ++part) {
            const CNumericSpinProps& tau = d.m_unitProps[6 * part + 1];
            EXPECT_GE(tau.m_dMin, kWilCowMinTau);
            EXPECT_LE(tau.m_dMin, tau.m_dMax);
        }
        const QByteArray saved = Store(d);
        CWilCowData back;
        try {
            const CArchiveVersionGuard guard;
            CArchive in(saved);
            back.Serialize(in);
            EXPECT_TRUE(in.AtEnd());
        } catch (const CArchiveException& e) {
            ADD_FAILURE() << "the save is refused: " << e.UserMessage().toStdString();
            continue;
        }
        EXPECT_EQ(Store(back), saved);
    }
}

} // namespace
