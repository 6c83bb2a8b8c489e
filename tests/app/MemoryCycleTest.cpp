// One process opening, running, saving and reopening every model's file, cycle after cycle,
// as a class does all day: whatever a cycle makes, the next one gives back, so the heap
// stays flat however long the program runs.
#include "AppTestSupport.h"
#include "tests/LiveHeap.h"

#include "modelbase/AppState.h"
#include "resources/CommandIds.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <vector>

using namespace apptest;

namespace {

// The default file of each model, in the chooser's order.
const char* const kModelFiles[] = {"hh-default.kvtm",    "goldman-default.kvtm", "patch-default.kvtm",
                                   "cable-default.kvtm", "network-default.kvtm", "advhh-default.kvtm",
                                   "wilcow-default.kvtm"};

class MemoryCycleTest : public AppTest {
protected:
    // Runs the active model's sweep to its end, as the idle loop does; the model that runs
    // until the user ends it (Goldman) is ended after a few idle calls.
    void RunToEnd()
    {
        Doc()->Run().Start();
        for (int calls = 0; RunState == RUN_RUNNING && (ModelIndex != 1 || calls < 20); ++calls)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (Doc()->Run().IsActive())
            Doc()->Run().End();
        ASSERT_EQ(RunState, RUN_STOPPED);
    }

    // Open, Start, Save As and reopen, for every model.
    void Cycle()
    {
        for (const char* name : kModelFiles) {
            SCOPED_TRACE(name);
            const QString original = QStringLiteral(AXONETTA_TESTS_DIR "/fuzz/corpus/document/") + QLatin1String(name);
            const QString saved = Path(QLatin1String(name));
            ASSERT_TRUE(Open(original));
            RunToEnd();
            ui.AnswerFile(saved);
            Frame()->RouteCmd(ID_FILE_SAVE_AS, nullptr);
            ASSERT_EQ(Doc()->GetPathName(), saved);
            ASSERT_TRUE(Open(saved));
            FlushDeletes();
            ui.fileRequests.clear();
            ui.messages.clear();
            ui.dialogsShown.clear();
        }
    }
};

TEST_F(MemoryCycleTest, TheHeapStaysFlatOverManyCycles)
{
    ASSERT_TRUE(Start(1));
    // The first cycles fill what is made once (fonts, glyph and icon caches).
    for (int i = 0; i < 3; ++i)
        Cycle();
    // The heap after each further cycle; the least of a few readings, at the start and at
    // the end, so that a passing peak (a deferred deletion, a growing buffer) does not count.
    constexpr int kCycles = 10;
    constexpr int kReadings = 3;
    std::vector<long long> heap;
    QStringList readings;
    for (int i = 0; i < kCycles; ++i) {
        Cycle();
        if (HasFatalFailure())
            return;
        heap.push_back(static_cast<long long>(LiveHeapBytes()));
        readings << QString::number(heap.back());
    }
    const long long first = *std::min_element(heap.begin(), heap.begin() + kReadings);
    const long long last = *std::min_element(heap.end() - kReadings, heap.end());
    // A kept pane, view or icon costs kilobytes a cycle; a cycle's own rounding, bytes.
    constexpr long long kBound = 1024LL * (kCycles - kReadings);
    EXPECT_LT(last - first, kBound) << "the heap grew by " << last - first << " bytes over " << kCycles - kReadings
                                    << " cycles: " << readings.join(u' ').toStdString();
}

} // namespace
