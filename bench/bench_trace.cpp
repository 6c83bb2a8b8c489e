// Trace drawing: appending a sample during a run (time and heap allocations per sample,
// 25 traces drawn live into a backing image; the sweep reserved for the whole run, or
// only the 1000 samples a new sweep reserves, so that it grows) and a whole repaint of
// 10 traces x 20 sweeps x 100,000 samples into a 1000-pixel-wide frame, against two
// yardsticks: drawing every sample, and a bare loop that reads every sample once.
#include "BenchSignal.h"
#include "platform/BackingImage.h"
#include "platform/Gdi.h"
#include "scope/DatTrace.h"
#include "scope/ScopeDisplay.h"
#include "scope/VertAxis.h"

#include <QApplication>
#include <QWidget>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {
// Atomic, because operator new can be called from several threads at once. The constant initial
// value is in place before any dynamic initialisation, so allocations made by other static objects
// find it ready.
std::atomic<long> g_allocations{0};
} // namespace

// Replaces the global operator new for the whole program; the default array form calls it too.
// Memory taken straight from malloc is not counted, and the count only rises, so a cost is the
// difference of two readings.
void* operator new(std::size_t n)
{
    // Counts the request before it is known to succeed.
    ++g_allocations;
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // return a non-null pointer even for size 0.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// Has to pair with the malloc above: replacing only one of the two would hand memory to the wrong
// allocator.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

constexpr int kFrameWidth = 1000;
constexpr int kFrameHeight = 400;

// Sets the window and the value range first and then calls Layout, which is passed only the width
// and height.
void SetAxis(CVertAxis& axis)
{
    axis.m_rcWindow = CRect(0, 0, 60, kFrameHeight);
    axis.m_dBottom = -90.0;
    axis.m_dTop = 40.0;
    axis.Layout(60, kFrameHeight);
}

void BM_LiveAppend(benchmark::State& state)
{
    const int traces = int(state.range(0));
    const bool wholeRunReserved = state.range(1) != 0;
    constexpr int kSteps = 100000;
    QWidget view;
    view.resize(kFrameWidth + 20, kFrameHeight + 20);
    CBackingImage backing(&view);
    CVertAxis axis;
    SetAxis(axis);
    // All samples are computed beforehand, so the timed loop only reads them and the cost of
    // Sample stays out of the result.
    std::vector<std::vector<float>> values(static_cast<size_t>(traces), std::vector<float>(kSteps));
    for (int i = 0; i < traces; ++i)
        for (int k = 0; k < kSteps; ++k)
            values[size_t(i)][size_t(k)] = Sample(i, 0, k);
    long allocations = 0;
    CScopeDisplay display;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<CDatTrace>> all;
        for (int i = 0; i < traces; ++i) {
            all.push_back(std::make_unique<CDatTrace>());
            all.back()->m_pAxis = &axis;
            all.back()->m_crColour = RGB(0, 0, 128);
            if (wholeRunReserved) {
                // Done before the allocation count is read and while the timer is paused, so this
                // reservation appears in neither figure.
                all.back()->AddSweep(kSteps); // as a run of known length can
                all.back()->m_sweeps.back().push_back(values[size_t(i)][0]);
            }
        }
        display.LiveDrawDC = backing.BeginLive(CPoint(10, 10), CRect(10, 10, 10 + kFrameWidth, 10 + kFrameHeight));
        // 1000 pixels for 100,000 samples is 0.01 pixel per sample, so 100 successive samples
        // share one column.
        display.PixelsPerSample = double(kFrameWidth) / kSteps;
        // Read after the set-up, so that making the traces and the live device context is left out
        // of the count.
        const long before = g_allocations;
        state.ResumeTiming();
        // Here the sweep is started inside the measured span, so its storage and later growth
        // count towards the run.
        if (!wholeRunReserved)
            for (int i = 0; i < traces; ++i)
                all[size_t(i)]->StartSweep(values[size_t(i)][0]);
        // Starts at 1 because both ways of starting a sweep have already stored sample 0.
        for (int k = 1; k < kSteps; ++k) {
            // Set once per step and shared by all traces. The fraction is cut off: sample 250
            // gives 2.5 and falls in column 2.
            display.LiveDrawX = int(k * display.PixelsPerSample);
            for (int i = 0; i < traces; ++i)
                all[size_t(i)]->AddPointAndDraw(values[size_t(i)][size_t(k)], display);
        }
        state.PauseTiming();
        // Read before EndLive, so nothing that call allocates is added.
        allocations += g_allocations - before;
        backing.EndLive();
        // Cleared so that the display does not keep a device context whose live drawing has ended.
        display.LiveDrawDC = nullptr;
        state.ResumeTiming();
    }
    // Sample 0 is not among those appended by the loop, so 25 traces make 25 x 99,999 = 2,499,975
    // samples per iteration.
    const double samples = double(state.iterations()) * traces * (kSteps - 1);
    state.SetItemsProcessed(int64_t(samples));
    state.counters["allocs_per_sample"] = double(allocations) / samples;
    // A run's own allocations: the repaint timer's first start, and without the whole
    // run reserved each sweep's storage and its growth.
    state.counters["allocs_per_run"] = double(allocations) / double(state.iterations());
}

// Holds 10 x 20 x 100,000 = 20 million samples, about 80 MB as floats. The traces point to the
// axis inside this object, so it must stay where it was built; being declared before them, the
// axis also outlives them.
class RepaintFixture {
public:
    RepaintFixture() : image(kFrameWidth, kFrameHeight, QImage::Format_RGB32)
    {
        SetAxis(axis);
        for (int i = 0; i < 10; ++i) {
            traces.push_back(std::make_unique<CDatTrace>());
            CDatTrace& t = *traces.back();
            t.m_pAxis = &axis;
            t.m_crColour = RGB(20 * i, 0, 128);
            for (int s = 0; s < 20; ++s) {
                t.AddSweep(100000);
                for (int k = 0; k < 100000; ++k)
                    t.m_sweeps.back().push_back(Sample(i, s, k));
            }
        }
        display.PixelsPerSample = double(kFrameWidth) / 100000;
    }
    CScopeDisplay display;
    CVertAxis axis;
    std::vector<std::unique_ptr<CDatTrace>> traces;
    QImage image;
};

void BM_WholeRepaint(benchmark::State& state)
{
    RepaintFixture f;
    for (auto _ : state) {
        f.image.fill(Qt::white);
        CDC dc(f.image);
        for (const auto& t : f.traces)
            t->Draw(dc, f.display, 0, 100000, -1);
        benchmark::DoNotOptimize(f.image.bits());
    }
    // The same 20 million per iteration as in both yardsticks, so the items per second compare
    // directly.
    state.SetItemsProcessed(state.iterations() * 10 * 20 * 100000);
}

// Yardstick: every sample read once, its sweep's extremes kept (no drawing).
void BM_ReadEverySample(benchmark::State& state)
{
    RepaintFixture f;
    for (auto _ : state) {
        // The extremes are summed and passed to DoNotOptimize so that the compiler cannot drop the
        // reading loop as unused.
        float lo = 0;
        float hi = 0;
        for (const auto& t : f.traces) {
            for (const auto& s : t->m_sweeps) {
                // Needs a sweep with at least one sample, which the fixture guarantees.
                float sweepLo = s[0];
                float sweepHi = s[0];
                for (float v : s) {
                    sweepLo = v < sweepLo ? v : sweepLo;
                    sweepHi = v > sweepHi ? v : sweepHi;
                }
                lo += sweepLo;
                hi += sweepHi;
            }
        }
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
    }
    state.SetItemsProcessed(state.iterations() * 10 * 20 * 100000);
}

// Yardstick: the same picture with a line to every sample (the same-pixel test only).
void BM_WholeRepaintEverySample(benchmark::State& state)
{
    RepaintFixture f;
    for (auto _ : state) {
        f.image.fill(Qt::white);
        CDC dc(f.image);
        for (const auto& t : f.traces) {
            dc.SelectObject(CPen(PS_SOLID, 1, t->GetColour()));
            for (const auto& s : t->m_sweeps) {
                // The line starts at the first sample in column 0, so the loop below begins with
                // the second.
                CPoint prev(0, f.axis.ValueToPixel(s[0]));
                dc.MoveTo(prev);
                for (size_t k = 1; k < s.size(); ++k) {
                    // Rounds to the nearest column, unlike the live drawing above: sample 149
                    // gives 1.49 and column 1, sample 151 gives column 2.
                    const CPoint p(int(std::round(double(k) * f.display.PixelsPerSample)), f.axis.ValueToPixel(s[k]));
                    // Compares with the last point drawn only. Samples that alternate between two
                    // rows of one column still get a line each.
                    if (p == prev)
                        continue;
                    dc.LineTo(p);
                    prev = p;
                }
            }
        }
        benchmark::DoNotOptimize(f.image.bits());
    }
    state.SetItemsProcessed(state.iterations() * 10 * 20 * 100000);
}

} // namespace

// The last two cases differ only in the reservation, so their difference is the cost of letting
// the sweeps grow.
BENCHMARK(BM_LiveAppend)
    ->ArgNames({"traces", "whole_run_reserved"})
    ->Args({1, 1})
    ->Args({25, 1})
    ->Args({25, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEverySample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeRepaintEverySample)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Has to be set before the QApplication is constructed, as that is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
