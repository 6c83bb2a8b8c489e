// Connections > Matrix > Define connections (1-10000 to 1-10000 at 1 %, about a million
// connexions, through the dialog's OK) and Delete all, again and again on one view of the
// matrix builder's 100 x 100 sheet, each followed by the view's paint. After each cycle:
// the process's resident memory and the bytes the heap holds in use. Goal: flat within
// 10 % after the second cycle. Without a run, and with the run paused (the edits taken by
// the run). The allocator is left as the program has it. --side=N: an N x N sheet.
#include "BenchNetworkSetup.h"

#include "modelbase/AppState.h"
#include "models/network/dialogs/NetworkCxMatrixDlg.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "platform/Random.h"
#include "platform/ScriptedUi.h"

#include <QApplication>
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

int g_side = 100;
constexpr int kProbability = 1;
constexpr int kCycles = 5;
constexpr QSize kViewSize(480, 510);

double ResidentMB()
{
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / double(1 << 20);
}

// In use, mapped blocks included.
double HeapInUseMB()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / double(1 << 20);
}

// The define as the user makes it: the dialog's lists and probability, then OK.
void DefineThroughTheDialog(ScriptedUi& ui, CNetworkSetup& view)
{
    ui.ScriptDialog([](CDialog& dialog) {
        auto& matrix = static_cast<CNetworkCxMatrixDlg&>(dialog);
        matrix.m_strSource = matrix.m_strTarget = QStringLiteral("1-%1").arg(g_side * g_side);
        matrix.m_nProbability = kProbability;
        matrix.UpdateData(false);
        matrix.ClickButton(IDOK);
        return IDOK;
    });
    view.OnCmdMsg(ID_NET_DEFINE_MATRIX, nullptr);
    view.repaint();
}

// Argument 1: with the run paused (the edits taken by the run), 0: without a run.
void DefineDeleteCycles(benchmark::State& state)
{
    RunState = state.range(0) ? RUN_PAUSED : RUN_NONE;
    for (auto _ : state) {
        ScriptedUi ui;
        ShownSetup shown(NeuronSheet(g_side), kViewSize);
        RandomEngine().seed(1);
        for (int cycle = 1; cycle <= kCycles; ++cycle) {
            DefineThroughTheDialog(ui, shown.view);
            state.counters["connexions"] = double(shown.Data().m_circuit.m_cxList.GetSize());
            state.counters["rss_defined_mb_" + std::to_string(cycle)] = ResidentMB();
            shown.view.OnCmdMsg(ID_NET_DELETE_ALL_MATRICES, nullptr);
            shown.view.repaint();
            QCoreApplication::processEvents();
            state.counters["rss_mb_" + std::to_string(cycle)] = ResidentMB();
            state.counters["heap_mb_" + std::to_string(cycle)] = HeapInUseMB();
        }
    }
    RunState = RUN_NONE;
}

} // namespace

BENCHMARK(DefineDeleteCycles)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--side=", 7) == 0)
            g_side = std::atoi(argv[i] + 7);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
