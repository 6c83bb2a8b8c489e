// A model's results view shown as the Results pane shows it, on a document of its own,
// and its progressive runs through the real idle loop. It counts allocations with the
// wrappers of CountAllocations.h, so it is included by one file of a program.
#pragma once

#include "BenchDocument.h"
#include "CountAllocations.h"
#include "CpuTime.h"

#include "platform/AppServices.h"
#include "platform/IdleDriver.h"
#include "platform/Messages.h"
#include "scope/ScopeView.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <memory>

template <class TData, class TView> struct BenchViewFixture {
    explicit BenchViewFixture(std::unique_ptr<TData> data = std::make_unique<TData>()) : doc(std::move(data))
    {
        view.SetDocument(&doc);
        view.resize(900, 600);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        QCoreApplication::processEvents();
    }
    TData& Data() { return static_cast<TData&>(*doc.m_pData); }
    BenchDocument doc;
    TView view;
};

// Whole sweeps (progressive display off), each timed from Start to its end and cleared
// outside the timing. Returns the main thread's processor seconds in the sweeps.
inline double RunWholeSweeps(benchmark::State& state, CScopeView& view)
{
    double mainThread = 0;
    for (auto _ : state) {
        const double started = ThreadCpuSeconds();
        view.OnStart();
        mainThread += ThreadCpuSeconds() - started;
        state.PauseTiming();
        view.ClearResults();
        state.ResumeTiming();
    }
    return mainThread;
}

// Wakes one idle driver when a run starts, as the program wakes its own.
class WakeIdleDriver : public IAppServices {
public:
    explicit WakeIdleDriver(CIdleDriver& driver) : m_driver(driver), m_previous(IAppServices::Install(this)) {}
    ~WakeIdleDriver() override { IAppServices::Install(m_previous); }
    void WakeIdle() override { m_driver.Wake(); }

private:
    CIdleDriver& m_driver;
    IAppServices* m_previous;
};

// One progressive sweep from Start through the real idle loop, returning at its end;
// step, when given, wraps each idle step. Start wakes the driver as it wakes the
// program's.
template <class Step> void RunProgressiveSweep(CDocumentBase& doc, CScopeView& view, Step step)
{
    CIdleDriver driver([&](long) {
        if (step([&] { return doc.Run().IdleStep(); }))
            return true;
        QCoreApplication::exit(0); // quit() would first ask the open windows to close
        return false;
    });
    const WakeIdleDriver wakes(driver);
    view.OnStart();
    driver.Wake(); // a refused run ends at the first idle step
    QCoreApplication::exec();
}

// The events still waiting, the repaints among them: what it takes for the sweep to be
// on the screen.
inline void SettleEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Progressive sweeps from a cleared view, each timed from Start to its end. Counters:
// allocations_per_sweep, those of the idle steps while the run goes on (a step draws too);
// allocations_at_end, those of the step that ends the run (it tidies up and tells the
// views).
inline void RunProgressiveSweeps(benchmark::State& state, CDocumentBase& doc, CScopeView& view)
{
    long going = 0;
    long atEnd = 0;
    for (auto _ : state) {
        state.PauseTiming();
        view.ClearResults();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        RunProgressiveSweep(doc, view, [&](auto idleStep) {
            g_allocations = 0;
            g_counting = true;
            const bool more = idleStep();
            g_counting = false;
            (more ? going : atEnd) += g_allocations;
            return more;
        });
    }
    state.counters["allocations_per_sweep"] = double(going) / double(state.iterations());
    state.counters["allocations_at_end"] = double(atEnd) / double(state.iterations());
}
