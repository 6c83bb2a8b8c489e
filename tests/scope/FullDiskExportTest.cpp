// The traces' text and Vantrell files saved on a full disk keep the old file whole and
// say why.
#include "FileSizeLimit.h"
#include "ScopeViewFixture.h"

#include <QTemporaryDir>

using namespace scopetest;
using namespace viewtest;

namespace {

class FullDiskExportTest : public ScopeViewTest {
protected:
    // Every trace holds one sweep of n samples; the run has stopped.
    void Record(int n)
    {
        for (int i = 0; i < WaveResults::kTraces; ++i) {
            Data().Trace(i)->m_sweeps.assign(1, CDatTrace::Sweep(size_t(n), float(i)));
            Data().Trace(i)->m_strName = QStringLiteral("T%1").arg(i);
        }
        view.m_nCompletedSweeps = 1;
        RunState = RUN_STOPPED;
    }

    QTemporaryDir dir;
};

TEST_F(FullDiskExportTest, TextAndVantrellFilesKeepTheOldFile)
{
    for (const bool large : {false, true}) {
        Record(large ? 2001 : 3);
        ExpectFullDiskKeepsOldFile(dir.path(), QStringLiteral("traces.txt"), large, false,
                                   [this](const QString& path) { return int(view.SaveTracesAsText(path)); });
    }
    // A Vantrell file's fixed blocks alone are larger than the writer's buffer.
    ExpectFullDiskKeepsOldFile(dir.path(), QStringLiteral("traces.vntl-dat"), true, true,
                               [this](const QString&) { return int(view.SaveAsVantrellFile()); });
}

} // namespace
