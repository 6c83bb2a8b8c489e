// The 3-D phase plane's frame: a trajectory of 10^5 points in time colours drawn as a
// line strip at 640 x 480 by the OpenGL scatter graph (scene and read-back), turned
// between frames and, for comparison, with the scene changed as well; beside the
// yardstick of a plain QPainter drawing of the same projected points; the arrays of a
// scene change alone; and the autorotation timer on that scene for two seconds, then hidden for one:
// ticks, frames and CPU. Each on a trajectory of 160 turns and of 10.
// Needs a display with OpenGL:   tests/xvfb-test.sh build-bench/bench/bench_gl3d
#include "CpuTime.h"

#include "controls/Colours.h"
#include "graphs/GLScatterGraph.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

constexpr int kPoints = 100000;

// A limit cycle climbing in time, coloured from dark blue to orange as the phase plot
// does. With 160 turns its segments are about a pixel long; with 10, a fraction of one.
struct Trajectory {
    std::vector<float> x, y, z;
    std::vector<COLORREF> colours;
    explicit Trajectory(int turns) : x(kPoints), y(kPoints), z(kPoints), colours(kPoints)
    {
        for (int i = 0; i < kPoints; ++i) {
            const double t = 2 * 3.14159265358979 * turns * i / kPoints;
            x[size_t(i)] = float(-65 + 50 * std::sin(t));
            y[size_t(i)] = float(100 * std::cos(t) * std::sin(0.1 * t));
            z[size_t(i)] = float(i * 0.01);
            colours[size_t(i)] = ShadeColour(false, 0, 0.15 + 0.6 * i / kPoints);
        }
    }
};

// Bounds that hold the whole trajectory.
AxisBounds TrajectoryBounds()
{
    AxisBounds bounds;
    bounds.min[0] = -115;
    bounds.max[0] = -15;
    bounds.min[1] = -100;
    bounds.max[1] = 100;
    bounds.min[2] = 0;
    bounds.max[2] = float(kPoints * 0.01);
    return bounds;
}

struct Scene {
    Trajectory data;
    CGLScatterGraph graph;
    explicit Scene(int turns) : data(turns)
    {
        graph.m_bDrawLines = 1;
        graph.m_bDrawPoints = 0;
        graph.SetData(kPoints, data.x.data(), data.y.data(), data.z.data(), data.colours.data());
        graph.resize(640, 480);
    }
};

// With the second argument 1 the scene changes before each frame as well: the arrays
// made and the buffers filled every time, as every frame once paid.
void BM_GLLineStripFrame(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    if (!scene.graph.HasGL()) {
        state.SkipWithError(scene.graph.GLProblem().toStdString().c_str());
        return;
    }
    const bool newScene = state.range(1) != 0;
    const double cpuBefore = CpuSeconds();
    for (auto _ : state) {
        scene.graph.m_fAngleY += 1.0f;
        if (newScene)
            scene.graph.TraceChanged();
        benchmark::DoNotOptimize(scene.graph.GrabFrame());
    }
    // The renderer's own threads rasterise: the process's time is the frame's whole cost.
    state.counters["process_cpu_ms"] = 1e3 * (CpuSeconds() - cpuBefore) / double(state.iterations());
}
BENCHMARK(BM_GLLineStripFrame)
    ->Args({160, 0})
    ->Args({10, 0})
    ->Args({160, 1})
    ->Args({10, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The yardstick: the same points, rotated and projected the same way, drawn with
// QPainter as polylines of one colour each.
void BM_QPainterLineStripFrame(benchmark::State& state)
{
    const Trajectory data(int(state.range(0)));
    const AxisBounds bounds = TrajectoryBounds();
    ScatterPoints points{kPoints, data.x.data(), data.y.data(), data.z.data(), data.colours.data()};
    ScatterGeometry geometry;
    QImage image(640, 480, QImage::Format_RGB32);
    std::vector<QPointF> line;
    line.reserve(kPoints);
    float angleY = -15;
    for (auto _ : state) {
        angleY += 1.0f;
        BuildScatterGeometry(points, bounds, geometry);
        // Orthographic: window x and y are affine in the vertex.
        const GLMatrix m = SceneProjection(false, 640.0 / 480.0) * SceneRotation(10, angleY);
        image.fill(Qt::black);
        QPainter painter(&image);
        COLORREF colour = data.colours[0];
        line.clear();
        for (int i = 0; i < kPoints; ++i) {
            const float* v = &geometry.vertices[size_t(i) * 3];
            const double ndcX = m.At(0, 0) * v[0] + m.At(0, 1) * v[1] + m.At(0, 2) * v[2] + m.At(0, 3);
            const double ndcY = m.At(1, 0) * v[0] + m.At(1, 1) * v[1] + m.At(1, 2) * v[2] + m.At(1, 3);
            line.emplace_back((ndcX + 1) * 320, (1 - ndcY) * 240);
            if (data.colours[size_t(i)] != colour || i == kPoints - 1) {
                painter.setPen(ToQColor(colour));
                painter.drawPolyline(line.data(), int(line.size()));
                line.erase(line.begin(), line.end() - 1);
                colour = data.colours[size_t(i)];
            }
        }
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_QPainterLineStripFrame)->Arg(160)->Arg(10)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The arrays of a scene change alone, which a turned frame no longer pays for:
// normalising, hiding and colouring the points, and their indices; with the second
// argument 1 the lines simplified as the graph does at 640 x 480 (orthographic).
void BM_SceneArrays(benchmark::State& state)
{
    const Trajectory data(int(state.range(0)));
    const AxisBounds bounds = TrajectoryBounds();
    ScatterPoints points{kPoints, data.x.data(), data.y.data(), data.z.data(), data.colours.data()};
    ScatterGeometry geometry;
    SceneIndices indices;
    const float tolerance = state.range(1) ? float(0.25 / ScenePixelsPerUnit(false, 640, 480)) : 0.0f;
    for (auto _ : state) {
        BuildScatterGeometry(points, bounds, geometry);
        BuildSceneIndices(geometry, indices, tolerance);
        benchmark::DoNotOptimize(indices.lines.data());
    }
    state.counters["segments"] = double(indices.lines.size() / 2);
}
BENCHMARK(BM_SceneArrays)->Args({160, 0})->Args({10, 0})->Args({160, 1})->Args({10, 1})->Unit(benchmark::kMicrosecond);

void RunEventLoop(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The shown window turning about Y on its 20 ms timer for two seconds, then hidden for one.
void BM_Autorotation(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    scene.graph.show();
    scene.graph.m_nRotationMode = ROTATE_AUTO_Y;
    double ticks = 0, frames = 0, cpu = 0, wall = 0, hiddenCpu = 0;
    for (auto _ : state) {
        const float startY = scene.graph.m_fAngleY;
        const int startFrames = scene.graph.FramesDrawn();
        const double cpuBefore = CpuSeconds();
        QElapsedTimer clock;
        clock.start();
        scene.graph.SetRotationTimer();
        RunEventLoop(2000);
        scene.graph.hide();
        wall += clock.nsecsElapsed() * 1e-9;
        cpu += CpuSeconds() - cpuBefore;
        ticks += std::round(std::fabs(scene.graph.m_fAngleY - startY) / std::fabs(scene.graph.m_fStep));
        frames += scene.graph.FramesDrawn() - startFrames;
        const double hiddenBefore = CpuSeconds();
        RunEventLoop(1000);
        hiddenCpu += CpuSeconds() - hiddenBefore;
        scene.graph.KillRotationTimer();
        scene.graph.show();
    }
    state.counters["ticks/s"] = ticks / wall;
    state.counters["frames/s"] = frames / wall;
    state.counters["CPU %"] = 100.0 * cpu / wall;
    state.counters["hidden CPU %"] = 100.0 * hiddenCpu / double(state.iterations());
}
BENCHMARK(BM_Autorotation)->Arg(160)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
