// A live run of the network results view: 20 neurons with the two Hodgkin-Huxley channels
// (Na and K), each driving the next ten through the default spiking synapse, shown at the
// default display ("Neuron vs Time", one manual sweep of 250 ms, the first two neurons'
// potentials and a stimulus drawn as the run goes) on the offscreen platform, driven by the
// real idle loop. It reports how many times faster than real time the run goes
// (x_real_time: simulated ms per wall-clock ms), and the allocations made while stepping.
// The same sweep run whole (progressive display off) is beside it.
#include "BenchViewRun.h"

#include "membrane/ChanGate.h"
#include "membrane/VoltDepChan.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkResults.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kNeurons = 20;
constexpr int kFanOut = 10;
constexpr double kDt = 0.05;

std::unique_ptr<CNetworkData> HHNetwork()
{
    auto data = std::make_unique<CNetworkData>();
    data->CreateDefaultNetwork();
    while (data->NeuronCount() < kNeurons)
        data->AddNeuron(60 + 40 * (data->NeuronCount() % 10), 300 + 40 * (data->NeuronCount() / 10));
    for (int i = 0; i < kNeurons; ++i) {
        CNetworkNeuron& n = *data->Neuron(i);
        n.m_bIntegrateAndFire = 0;
        n.m_channels.clear();
        n.AddFastNaChannel();
        CVoltDepChan* k = n.AddFastNaChannel();
        k->DeleteGates();
        k->m_dEquilibrium = -77;
        k->m_dMeanMaxCond = k->m_dMaxCond = 36;
        k->AddGate()->SetStandardHHn();
        n.m_dTonicCurrent = 0.2;
    }
    data->m_cxList.RemoveAll();
    for (int i = 0; i < kNeurons; ++i)
        for (int j = 1; j <= kFanOut; ++j)
            data->AddConnexion(i, (i + j) % kNeurons);
    data->m_dStep = kDt;
    data->m_nSlowDown = 0;
    return data;
}

struct NetworkViewFixture : BenchViewFixture<CNetworkData, CNetworkResults> {
    NetworkViewFixture() : BenchViewFixture(HHNetwork()) {}
};

void ReportRealTime(benchmark::State& state, const CNetworkData& data)
{
    // Simulated ms per wall-clock ms: the rate of sweeps times the sweep's length.
    state.counters["x_real_time"] =
        benchmark::Counter(double(state.iterations()) * data.m_dSweepDuration / 1000.0, benchmark::Counter::kIsRate);
    state.counters["ns_per_step"] = benchmark::Counter(double(state.iterations()) * (data.m_nSamplesPerSweep - 1),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_NetworkLiveRun(benchmark::State& state)
{
    NetworkViewFixture f;
    RunProgressiveSweeps(state, f.doc, f.view);
    ReportRealTime(state, f.Data());
}
BENCHMARK(BM_NetworkLiveRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NetworkWholeRun(benchmark::State& state)
{
    NetworkViewFixture f;
    f.Data().m_bProgressive = 0;
    RunWholeSweeps(state, f.view);
    ReportRealTime(state, f.Data());
}
BENCHMARK(BM_NetworkWholeRun)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
