// The cost of dispatching one event while tooltip dialogs are alive: a dialog watches
// only its own widgets, so an event of another window costs the same with 0 or 50 open.
#include "controls/ExTooltipDialog.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// The dialogs stay alive (not shown) for the whole measurement, each with one edit.
std::vector<std::unique_ptr<CExTooltipDialog>> MakeDialogs(int count)
{
    std::vector<std::unique_ptr<CExTooltipDialog>> dialogs;
    for (int i = 0; i < count; ++i) {
        auto dialog = std::make_unique<CExTooltipDialog>(100 + i);
        new QLineEdit(dialog.get());
        dialogs.push_back(std::move(dialog));
    }
    return dialogs;
}

void Dispatch(benchmark::State& state, QObject* receiver)
{
    QEvent event(QEvent::User);
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoreApplication::sendEvent(receiver, &event));
    state.SetItemsProcessed(state.iterations());
}

// An event for a widget of another window (the main window's views, say).
void BM_EventOfAnotherWindow(benchmark::State& state)
{
    const auto dialogs = MakeDialogs(int(state.range(0)));
    QWidget window;
    QWidget control(&window);
    Dispatch(state, &control);
}

// An event for a control of one of the dialogs: its own hook sees it.
void BM_EventOfADialogControl(benchmark::State& state)
{
    auto dialogs = MakeDialogs(int(state.range(0)) + 1);
    Dispatch(state, dialogs.back()->findChild<QLineEdit*>());
}

} // namespace

// The argument is the number of tooltip dialogs alive (besides the one watched).
BENCHMARK(BM_EventOfAnotherWindow)->Arg(0)->Arg(50);
BENCHMARK(BM_EventOfADialogControl)->Arg(0)->Arg(50);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
