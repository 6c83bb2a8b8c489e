// The older-layout network fuzz target's seeds, each read as the target reads it: a block
// that converts opens again, once saved, to the same bytes. A channel's equilibrium
// potential of 4.8e160 converted and gave a save that the program refused.
#include "NetworkTestSupport.h"
#include "SeedSupport.h"

#include "modelbase/ArchiveState.h"
#include "models/network/core/NetworkData.h"

#include <QDir>
#include <QString>
#include <QStringList>

namespace networktest {
namespace {

using NetworkLegacySeedsTest = MembraneTest;

QByteArray StoredNetwork(CNetworkData& n)
{
    CArchive out;
    n.Serialize(out);
    return out.Buffer();
}

TEST_F(NetworkLegacySeedsTest, WhatConvertsOpensAgainOnceSaved)
{
    const QDir seeds(QStringLiteral(AXONETTA_TESTS_DIR "/fuzz/corpus/network_legacy"));
    const QStringList names = seeds.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    // A seed's picture may be no bitmap at all: it is left out with a word, and the rest
    // converts.
    ui.AnswerAllMessages(IDOK);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        CNetworkData n;
        try {
            const CArchiveVersionGuard guard(1, true);
            CArchive ar(testsupport::FuzzSeed("network_legacy", name));
            n.Serialize(ar);
        } catch (const CArchiveException&) {
            continue;
        }
        CNetworkData back;
        testsupport::OpensAgainAsSaved(StoredNetwork(n), back, StoredNetwork);
    }
}

} // namespace
} // namespace networktest
