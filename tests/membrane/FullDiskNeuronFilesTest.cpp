// Neuron and channel files saved on a full disk keep the old file whole and say why.
#include "FileSizeLimit.h"
#include "MembraneTestSupport.h"

#include "membrane/BaseNeuron.h"
#include "membrane/VoltDepChan.h"

#include <QTemporaryDir>

using namespace membranetest;
using namespace testsupport;

namespace {

class FullDiskNeuronFilesTest : public MembraneTest {};

// A description long enough makes a file larger than the writer's buffer.
std::unique_ptr<CVoltDepChan> Channel(bool large)
{
    auto channel = std::make_unique<CVoltDepChan>();
    channel->m_strDescription = QStringLiteral("Slow Na").repeated(large ? 2000 : 1);
    return channel;
}

TEST_F(FullDiskNeuronFilesTest, NeuronAndChannelFilesKeepTheOldFile)
{
    QTemporaryDir dir;
    for (const bool large : {false, true}) {
        ExpectFullDiskKeepsOldFile(dir.path(), QStringLiteral("cell.kvtm-nrn"), large, true, [large](const QString&) {
            CBaseNeuron neuron;
            neuron.m_channels.push_back(Channel(large));
            neuron.SaveToFile();
            return kNoResult;
        });
        ExpectFullDiskKeepsOldFile(dir.path(), QStringLiteral("na.kvtm-chn"), large, true, [large](const QString&) {
            SaveChannelToFile(*Channel(large));
            return kNoResult;
        });
    }
}

} // namespace
