// The network's run: preparation, the step of each synapse kind against values worked out
// by hand for two neurons, a ring, the timed drugs and the drug model.
#include "NetworkTestSupport.h"

#include "membrane/Stim.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/core/NetworkRun.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace networktest {
namespace {

// A 50 µm sphere: area 7853.98 µm², so 0.0785398 µS per mS/cm²; C = 0.0785398 nF.
const double kArea = std::numbers::pi * 50 * 50 * 1e-8 * 1000;
constexpr double kDt = 0.25;

class NetworkRunTest : public MembraneTest {
protected:
    NetworkRunTest()
    {
        net.m_dStep = kDt;
        for (int i = 0; i < 2; ++i)
            net.m_editing.AddNeuron(100 + 100 * i, 100);
        // Type a: a plain single-exponential synapse without facilitation.
        CNetworkSpikingSynapse& a = net.m_types.m_spikingTypes[0];
        a.m_dMaxG = 0.1;
        a.m_bDoubleExp = 0;
        a.m_dDecayTau = 3;
        a.m_dRelFacil = 1.0;
        a.m_bVoltDep = 0;
        a.m_bHebbian = 0;
    }

    // Neuron 0 fires once at the first step: a strong tonic current, a refractory period
    // longer than any test.
    void FireOnceAtFirstStep()
    {
        net.m_circuit.Neuron(0)->m_dTonicCurrent = 50;
        net.m_circuit.Neuron(0)->m_dRefractory = 1e6;
    }

    // Steps n times; the post-synaptic record of type a after each.
    std::vector<double> Record(int n, int neuron = 1)
    {
        std::vector<double> g;
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(net.m_runControl.Step());
            g.push_back(net.m_runControl.NeuronConductance(neuron, 0).g);
        }
        return g;
    }

    CNetworkData net;
    const double decay = std::exp(-kDt / 3);
};

TEST_F(NetworkRunTest, TraceKindsDrawOnTheirAxes)
{
    const int axes[16] = {16, 16, 16, 18, 18, 18, 19, 19, 17, 21, 22, 18, 18, 18, 19, 18};
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(NetworkRunControl::TraceKindToAxis(k), axes[k]) << k;
    EXPECT_EQ(NetworkRunControl::TraceKindToAxis(16), -1);
    EXPECT_EQ(NetworkRunControl::TraceKindToAxis(-1), -1);
}

// A neuron that has not run (one just loaded or added) has every record at 0.
TEST_F(NetworkRunTest, ANeuronThatHasNotRunShowsNoConductance)
{
    const SynapticConductance& g = net.m_runControl.NeuronConductance(1, 3);
    EXPECT_EQ(g.g, 0.0);
    EXPECT_EQ(g.dualExp, 0);
    FireOnceAtFirstStep();
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    net.m_editing.AddNeuron(300, 100);
    EXPECT_EQ(net.m_runControl.NeuronConductance(2, 0).g, 0.0);
}

TEST_F(NetworkRunTest, StepNumbersRoundHalfAwayFromZero)
{
    EXPECT_EQ(NetworkStepNumber(-1.25, 0.5), -3);
    EXPECT_EQ(NetworkStepNumber(1.25, 0.5), 3);
    EXPECT_EQ(NetworkStepNumber(0.2, 0.5), 0);
    EXPECT_EQ(NetworkStepNumber(1e300, 1e-300), INT32_MAX);
}

TEST_F(NetworkRunTest, VisibleTracesAreCountedByAxis)
{
    net.m_traceChoice.m_traceKinds[0].neurons = {0, 1};
    net.m_traceChoice.m_traceKinds[3].neurons = {1};
    net.m_traceChoice.m_traceKinds[3].extra = 1; // the monitored neuron's trace of kind 3, on axis 18
    net.m_traceChoice.m_channelCurrents = {0, 1, 2};
    net.m_runState.m_monitorLists[1] = {0, 1};
    EXPECT_EQ(net.m_runControl.CountVisibleTraces(), 0);
    net.m_axes[0].m_bVisible = 1;
    EXPECT_EQ(net.m_runControl.CountVisibleTraces(), 2);
    net.m_axes[3].m_bVisible = 1;
    EXPECT_EQ(net.m_runControl.CountVisibleTraces(), 3);
    net.m_axes[18].m_bVisible = 1;
    EXPECT_EQ(net.m_runControl.CountVisibleTraces(), 3 + 1 + 3);
    net.m_axes[24].m_bVisible = 1;
    EXPECT_EQ(net.m_runControl.CountVisibleTraces(), 9);
}

TEST_F(NetworkRunTest, RefusalsBeforeARun)
{
    const QString none = QStringLiteral("There are no visible traces. Click the Traces button to adjust.");
    EXPECT_EQ(net.m_runControl.RunRefusal(0), none);
    net.m_traceChoice.m_traceKinds[0].neurons = {0};
    net.m_axes[0].m_bVisible = 1;
    EXPECT_EQ(net.m_runControl.RunRefusal(0), QString());
    // The raster has a row per listed neuron: none listed, nothing to draw.
    net.m_traceChoice.m_displayList.clear();
    EXPECT_EQ(net.m_runControl.RunRefusal(1), none);
    net.m_traceChoice.m_displayList = {1};
    EXPECT_EQ(net.m_runControl.RunRefusal(1), QString());
    for (double dt : {0.0, -0.5}) {
        net.m_dStep = dt;
        EXPECT_TRUE(net.m_runControl.RunRefusal(0).contains(QStringLiteral("must be more than 0"))) << dt;
        EXPECT_FALSE(net.m_runControl.PrepareRun(false));
    }
}

TEST_F(NetworkRunTest, CounterIsMinusOneBeforeAndZeroInTheFirstStep)
{
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    EXPECT_EQ(net.m_nStepCount, -1);
    EXPECT_EQ(net.m_runControl.RunTime(), 0);
    net.m_runControl.Step();
    EXPECT_EQ(net.m_nStepCount, 0);
    EXPECT_DOUBLE_EQ(net.m_runControl.RunTime(), kDt);
    net.m_runControl.Step(true); // settling leaves time and counter
    EXPECT_EQ(net.m_nStepCount, 0);
    EXPECT_DOUBLE_EQ(net.m_runControl.RunTime(), kDt);
}

// A spike detected in step s arrives in the first later step at which the delay, less
// dt at each step, has fallen below 0.
TEST_F(NetworkRunTest, SpikesArriveAfterTheirDelay)
{
    FireOnceAtFirstStep();
    net.m_editing.AddConnexion(0, 1);
    const struct {
        double delay;
        int arrival; // 1-based step of arrival
    } cases[] = {{0.0, 2}, {0.1, 2}, {0.25, 3}, {0.3, 3}, {1.0, 6}};
    for (const auto& c : cases) {
        net.m_circuit.m_cxList.At(0)->m_dDelay = c.delay;
        ASSERT_TRUE(net.m_runControl.PrepareRun(false));
        const std::vector<double> g = Record(c.arrival + 1);
        EXPECT_EQ(g[size_t(c.arrival) - 2], 0.0) << c.delay;
        // Added before the neuron's step, then decayed once by it.
        EXPECT_NEAR(g[size_t(c.arrival) - 1], kArea * 0.1 * decay, 1e-15) << c.delay;
        EXPECT_NEAR(g[size_t(c.arrival)], kArea * 0.1 * decay * decay, 1e-15) << c.delay;
    }
}

// The step records what it changed for the views to show: the neurons that spiked and
// the connexions a spike arrived at, step by step, whether the step goes through the
// packed records or (with a zapped neuron in the circuit) through the objects.
TEST_F(NetworkRunTest, TheStepRecordsTheNeuronsThatSpikedAndTheConnexionsThatCarriedOne)
{
    FireOnceAtFirstStep();
    CNetworkConnexion* soon = net.m_editing.AddConnexion(0, 1);
    soon->m_dDelay = 0.25; // arrives in step 3
    CNetworkConnexion* late = net.m_editing.AddConnexion(0, 1);
    late->m_dDelay = 1.0; // arrives in step 6
    net.m_editing.AddConnexion(1, 0);
    for (const bool objects : {false, true}) {
        SCOPED_TRACE(objects ? "through the objects" : "through the records");
        if (objects)
            net.m_editing.AddNeuron(300, 100)->m_bZapped = 1;
        ASSERT_TRUE(net.m_runControl.PrepareRun(false));
        for (int step = 1; step <= 7; ++step) {
            SCOPED_TRACE(step);
            ASSERT_TRUE(net.m_runControl.Step());
            const std::vector<std::int32_t> spikers(net.m_runControl.StepSpikers().begin(),
                                                    net.m_runControl.StepSpikers().end());
            EXPECT_EQ(spikers, step == 1 ? std::vector<std::int32_t>{0} : std::vector<std::int32_t>{});
            for (int n = 0; n < net.m_circuit.NeuronCount(); ++n)
                EXPECT_EQ(net.m_runControl.SpikedInStep(n), std::ranges::find(spikers, n) != spikers.end()) << n;
            const std::vector<const CNetworkConnexion*> active(net.m_runControl.StepActiveConnexions().begin(),
                                                               net.m_runControl.StepActiveConnexions().end());
            const std::vector<const CNetworkConnexion*> expected =
                step == 3 ? std::vector<const CNetworkConnexion*>{soon}
                          : (step == 6 ? std::vector<const CNetworkConnexion*>{late}
                                       : std::vector<const CNetworkConnexion*>{});
            EXPECT_EQ(active, expected);
        }
    }
}

TEST_F(NetworkRunTest, TwoSpikesDueTogetherArriveInConsecutiveStepsWithFacilitation)
{
    CNetworkSpikingSynapse& a = net.m_types.m_spikingTypes[0];
    a.m_dRelFacil = 1.5;
    a.m_dFacilTau = 100;
    net.m_editing.AddConnexion(0, 1);
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    CNetworkConnexion& cx = *net.m_circuit.m_cxList.At(0);
    cx.m_spikeQueue = {1, 1}; // both due in the first step
    const std::vector<double> g = Record(3);
    const double base = kArea * 0.1;
    const double second = base * (1 + 0.5 * std::exp(-kDt / 100));
    EXPECT_NEAR(g[0], base * decay, 1e-15);
    EXPECT_NEAR(g[1], (base * decay + second) * decay, 1e-15);
    EXPECT_TRUE(net.m_runControl.StepActiveConnexions().empty()); // nothing left to arrive
    Record(4);
    EXPECT_TRUE(net.m_runControl.StepActiveConnexions().empty());
}

// The strength of each run starts at A·gmax·r: a run does not inherit the last one's
// facilitation, and the random factor enters once.
TEST_F(NetworkRunTest, EveryRunStartsAtTheScaledTypeStrength)
{
    net.m_types.m_spikingTypes[0].m_dRelFacil = 1.5;
    net.m_editing.AddConnexion(0, 1);
    CNetworkConnexion& cx = *net.m_circuit.m_cxList.At(0);
    net.m_params.m_bUseRandomStrength = 1;
    cx.m_dRandomFactor = 0.5;
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(net.m_runControl.PrepareRun(false));
        EXPECT_NEAR(cx.m_dFacilitated, kArea * 0.1 * 0.5, 1e-15);
        cx.m_spikeQueue = {1, 2, 3};
        const std::vector<double> g = Record(3);
        EXPECT_NEAR(g[0], kArea * 0.1 * 0.5 * decay, 1e-15) << run;
        net.m_runControl.ClearSpikeQueues(); // the end of the run gives the facilitation back
        EXPECT_GT(cx.m_dFacilitated, kArea * 0.1 * 0.5);
    }
}

// Neuron 0 releases modulator a, which multiplies spiking type a by 1 + 0.5·c (below its
// knee); its spike reaches neuron 1 one step later, when c has decayed once.
TEST_F(NetworkRunTest, ReleasedNeuromodulatorScalesTheSynapseOnce)
{
    FireOnceAtFirstStep();
    net.m_editing.AddConnexion(0, 1);
    auto marker = std::make_unique<CNetworkNeuromodUI>();
    marker->m_pNeuron = net.m_circuit.Neuron(0);
    marker->m_nModulator = 0;
    net.m_circuit.m_neuromodMarkers.Add(std::move(marker));
    CNetworkNeuromodSynapse& mod = net.m_types.m_neuromodTypes[0];
    mod.m_dBaseMultiplier = 1.5;
    mod.m_dMaxMultiplier = 5;
    mod.m_bDoubleExp = 0;
    mod.m_dDecayTau = 3;
    mod.m_strSpikingTargets = QStringLiteral("a");
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    EXPECT_EQ(net.m_editing.GetNeuromodTypesInUse(), (std::vector<int>{0}));
    const std::vector<double> g = Record(2);
    EXPECT_EQ(g[0], 0.0);
    EXPECT_DOUBLE_EQ(mod.m_dMultiplier, 1 + 0.5 * decay);
    EXPECT_NEAR(g[1], kArea * 0.1 * (1 + 0.5 * decay) * decay, 1e-15);
}

// A connexion's type settings are read from its type as it stands at the run: set after
// the connexion was drawn, the facilitation makes a second spike, one step after the
// first, (1 + 0.7 e^(-dt / 20)) times as strong.
TEST_F(NetworkRunTest, ANewConnexionTakesItsTypesSettings)
{
    CNetworkConnexion& cx = *net.m_editing.AddConnexion(0, 1);
    CNetworkSpikingSynapse& a = net.m_types.m_spikingTypes[0];
    a.m_dRelFacil = 1.7;
    a.m_dFacilTau = 20;
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    cx.m_spikeQueue = {1};
    const std::vector<double> one = Record(2);
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    cx.m_spikeQueue = {1, 2};
    const std::vector<double> two = Record(2);
    ASSERT_GT(one[0], 0.0);
    EXPECT_EQ(two[0], one[0]);
    EXPECT_NEAR((two[1] - one[1]) / one[0], 1 + 0.7 * std::exp(-kDt / 20), 1e-12);
}

TEST_F(NetworkRunTest, CadmiumConsumesSpikesWithoutTransmittingOrFacilitating)
{
    net.m_types.m_spikingTypes[0].m_dRelFacil = 1.5;
    net.m_editing.AddConnexion(0, 1);
    net.m_params.m_cd.applied = 1;
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    CNetworkConnexion& cx = *net.m_circuit.m_cxList.At(0);
    cx.m_spikeQueue = {1};
    const std::vector<double> g = Record(1);
    EXPECT_EQ(g[0], 0.0);
    EXPECT_EQ(net.m_runControl.StepActiveConnexions().size(), 1u); // consumed in the first step
    Record(3);
    EXPECT_TRUE(net.m_runControl.StepActiveConnexions().empty());
    net.m_runControl.ClearSpikeQueues();
    EXPECT_EQ(cx.m_dFacilitated, cx.m_dLearnedCond);
}

TEST_F(NetworkRunTest, AZappedNeuronNeitherSendsNorReceives)
{
    FireOnceAtFirstStep();
    net.m_editing.AddConnexion(0, 1);
    CNetworkConnexion& cx = *net.m_circuit.m_cxList.At(0);
    net.m_circuit.Neuron(0)->m_bZapped = 1;
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    Record(3);
    EXPECT_TRUE(cx.m_spikeQueue.empty());
    EXPECT_FALSE(net.m_runControl.SpikedInStep(0));
    EXPECT_EQ(net.m_runControl.DisplayedPotential(0), 0.0);

    // A spike in transit to a zapped neuron waits while it is zapped: due in the second
    // step, zapped for four, it arrives in the sixth.
    net.m_circuit.Neuron(0)->m_bZapped = 0;
    net.m_circuit.Neuron(0)->m_dTonicCurrent = 0;
    net.m_circuit.Neuron(1)->m_bZapped = 1;
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    cx.m_spikeQueue = {2};
    Record(4);
    EXPECT_EQ(cx.m_spikeQueue.size(), 1u);
    EXPECT_EQ(net.m_runControl.NeuronConductance(1, 0).g, 0.0);
    net.m_circuit.Neuron(1)->m_bZapped = 0;
    const std::vector<double> g = Record(2);
    EXPECT_EQ(g[0], 0.0);
    EXPECT_NEAR(g[1], kArea * 0.1 * decay, 1e-15);
}

// Two passive neurons at -40 and -60 mV (leak 0.2 mS/cm² at -60 mV) joined by a gap
// junction of 0.01 µS: 0.2 nA flows in the first step.
TEST_F(NetworkRunTest, ElectricalCouplingMovesBothPotentials)
{
    for (int i = 0; i < 2; ++i)
        net.m_circuit.Neuron(i)->m_bIntegrateAndFire = 0;
    net.m_circuit.Neuron(0)->m_dInitialV = -40;
    net.m_circuit.m_cxList.Add(std::make_unique<CNetworkConnexion>(0, 1, CX_ELECTRICAL, 0, 0.0));
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    net.m_runControl.Step();
    const double gL = 0.2 * kArea;
    const double f = std::exp(-0.2 * kDt / 1.0); // gL·dt/C, C = 1 µF/cm²
    const double i = 0.01 * 20;
    EXPECT_NEAR(net.m_circuit.Neuron(0)->m_dV, (-60 * gL - i) / gL * (1 - f) + f * -40, 1e-12);
    EXPECT_NEAR(net.m_circuit.Neuron(1)->m_dV, (-60 * gL + i) / gL * (1 - f) + f * -60, 1e-12);
}

TEST_F(NetworkRunTest, ElectricalStrengthAndNeuromodulatorApplyOnce)
{
    for (int i = 0; i < 2; ++i)
        net.m_circuit.Neuron(i)->m_bIntegrateAndFire = 0;
    net.m_circuit.Neuron(0)->m_dInitialV = -40;
    net.m_circuit.m_cxList.Add(std::make_unique<CNetworkConnexion>(0, 1, CX_ELECTRICAL, 0, 0.0));
    net.m_params.m_bUseRandomStrength = 1;
    net.m_circuit.m_cxList.At(0)->m_dRandomFactor = 0.5;
    net.m_circuit.m_cxList.At(0)->m_dGain = 3;
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    net.m_runControl.Step();
    const double gL = 0.2 * kArea;
    const double f = std::exp(-0.2 * kDt);
    const double i = 0.01 * 0.5 * 3 * 20;
    EXPECT_NEAR(net.m_circuit.Neuron(1)->m_dV, (-60 * gL + i) / gL * (1 - f) + f * -60, 1e-12);
}

// A graded synapse of type a: linear from -65 to -20 mV, 0.5 mS/cm² at saturation,
// reversal -10 mV; the pre-synaptic neuron at -42.5 mV gives half of it.
TEST_F(NetworkRunTest, DirectGradedSynapseDepolarisesThePostSynapticNeuron)
{
    for (int i = 0; i < 2; ++i)
        net.m_circuit.Neuron(i)->m_bIntegrateAndFire = 0;
    CNetworkNonSpikingSynapse& type = net.m_types.m_nonSpikingTypes[0];
    type.m_dMaxG = 0.5;
    type.m_dPreThreshold = -65;
    type.m_dPreSaturation = -20;
    type.m_nTransferFunction = 0;
    type.m_nModelType = 0;
    type.m_bVoltDep = 0;
    type.m_dEquilibrium = -10;
    net.m_circuit.Neuron(0)->m_dInitialV = -42.5;
    net.m_circuit.m_cxList.Add(std::make_unique<CNetworkConnexion>(0, 1, CX_NONSPIKING, 0, 0.0));
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    net.m_runControl.Step();
    const double gL = 0.2 * kArea;
    const double gs = kArea * 0.5 * 0.5;
    const double f = std::exp(-0.2 * kDt);
    // The graded current is explicit: V∞ = (EL·gL - (V - Es)·gs) / gL.
    const double expected = (-60 * gL - (-60 + 10) * gs) / gL * (1 - f) + f * -60;
    EXPECT_NEAR(net.m_circuit.Neuron(1)->m_dV, expected, 1e-12);
}

TEST_F(NetworkRunTest, MultiStageGradedSynapseBindsItsTransmitter)
{
    CNetworkNonSpikingSynapse& type = net.m_types.m_nonSpikingTypes[0];
    type.m_dMaxG = 0.5;
    type.m_dPreThreshold = -65;
    type.m_dPreSaturation = -20;
    type.m_nTransferFunction = 0;
    type.m_nModelType = 1;
    type.m_dMaxRelease = 1;
    type.m_dClearance = 5;
    type.m_dBindingSlope = 0.25;
    net.m_circuit.Neuron(0)->m_bIntegrateAndFire = 0;
    net.m_circuit.Neuron(0)->m_dInitialV = -20; // saturated release, held there
    net.m_circuit.Neuron(0)->m_dTonicCurrent = 0.2 * kArea * 40;
    net.m_circuit.m_cxList.Add(std::make_unique<CNetworkConnexion>(0, 1, CX_NONSPIKING, 0, 0.0));
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    CNetworkConnexion& cx = *net.m_circuit.m_cxList.At(0);
    const double release = kArea * 1 / 1000;
    const double gain = 1 - std::exp(-kDt / 5);
    double level = 0;
    for (int step = 0; step < 3; ++step) {
        ASSERT_NEAR(net.m_circuit.Neuron(0)->m_dV, -20, 1e-9);
        net.m_runControl.Step();
        net.m_runControl.Current(); // the run's transmitter, which the next step takes again
        level = level * std::exp(-kDt / 5) + release * gain * 5;
        EXPECT_NEAR(cx.m_dTransmitter, level, 1e-12 * level) << step;
    }
    const double top = kArea * 0.5;
    double transmitter = cx.m_dTransmitter;
    EXPECT_NEAR(net.m_runControl.ConnexionRunValues(cx).GradedConductance(type, cx.m_dGain, -20, 0, -60, transmitter),
                2 * top / (1 + std::exp(-(level * std::exp(-kDt / 5) + release * gain * 5) / (kArea * 0.25))) - top,
                1e-12);
}

// Four neurons in a ring, each firing once: the activity goes round, each hop as long
// as the others, and never longer than the delay allows.
TEST_F(NetworkRunTest, ActivityTravelsRoundARing)
{
    net.m_editing.AddNeuron(300, 100);
    net.m_editing.AddNeuron(400, 100);
    net.m_types.m_spikingTypes[0].m_dMaxG = 20;
    for (int i = 0; i < 4; ++i) {
        net.m_circuit.Neuron(i)->m_dRefractory = 1e6;
        CNetworkConnexion* cx = net.m_editing.AddConnexion(i, (i + 1) % 4);
        cx->m_dDelay = 1.0;
    }
    net.m_circuit.Neuron(0)->m_dTonicCurrent = 50;
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    std::vector<int> spikes(4, -1);
    for (int step = 0; step < 400; ++step) {
        ASSERT_TRUE(net.m_runControl.Step());
        for (int i = 0; i < 4; ++i)
            if (net.m_runControl.SpikedInStep(i)) {
                EXPECT_EQ(spikes[size_t(i)], -1) << "neuron " << i << " fired twice";
                spikes[size_t(i)] = net.m_nStepCount;
            }
    }
    EXPECT_EQ(spikes[0], 0);
    ASSERT_GT(spikes[3], 0);
    const int hop = spikes[1] - spikes[0];
    EXPECT_GE(hop, 5); // 1 ms at 0.25 ms arrives in the fifth step after the spike
    EXPECT_EQ(spikes[2] - spikes[1], hop);
    EXPECT_EQ(spikes[3] - spikes[2], hop);
}

TEST_F(NetworkRunTest, CompartmentLinksJoinThePairAndLetItLeakTogether)
{
    // Two default 50 µm spheres: 1e6 / (2 · 12732 Ω) = 39.3 µS, 500 times the leak.
    for (int i = 0; i < 2; ++i)
        net.m_circuit.Neuron(i)->m_bIntegrateAndFire = 0;
    net.m_circuit.Neuron(0)->m_dInitialV = -20;
    net.m_circuit.m_compartLinks.Assign({0, 1});
    net.m_dStep = 0.5;
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    ASSERT_EQ(net.m_circuit.m_compartLinks.m_conductances.size(), 1u);
    const double r = (50.0 / 20000) * 100 / (std::numbers::pi * 0.0025 * 0.0025);
    EXPECT_NEAR(net.m_circuit.m_compartLinks.m_conductances[0], 1e6 / (2 * r), 1e-9);
    // 39.3 µS against 0.08 nF: one step of 0.5 ms joins them, and together they leak as
    // one cell does: their mean, 20 mV above rest, relaxes with tau = C/gL = 5 ms (the
    // leak step is exact for each neuron; the mean is what the link keeps).
    for (int step = 1; step <= 20; ++step) {
        ASSERT_TRUE(net.m_runControl.Step());
        EXPECT_NEAR(net.m_circuit.Neuron(0)->m_dV, net.m_circuit.Neuron(1)->m_dV, 1e-6) << step;
        EXPECT_NEAR(net.m_circuit.Neuron(0)->m_dV, -60 + 20 * std::exp(-step * 0.5 / 5), 1e-9) << step;
    }
}

TEST_F(NetworkRunTest, ManualStimuliActForTheirDuration)
{
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    net.m_pending.push_back(CQueuedStimulus{1, 0, 0.5, 0.6});
    net.m_runControl.Step();
    EXPECT_TRUE(net.m_circuit.Neuron(1)->m_bStimulated);
    EXPECT_EQ(net.m_pending.size(), 1u);
    net.m_runControl.Step();
    EXPECT_EQ(net.m_pending.size(), 1u);
    net.m_runControl.Step();
    EXPECT_TRUE(net.m_pending.empty());
    net.m_runControl.Step();
    EXPECT_FALSE(net.m_circuit.Neuron(1)->m_bStimulated);
}

TEST_F(NetworkRunTest, OneSampleFileServesTwoStimuli)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("samples.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1.5\nx\n2.5\n");
    file.close();
    for (int i = 0; i < 2; ++i) {
        auto stim = std::make_unique<CStim>();
        stim->trigger.kind = CEventTrigger::kSampleFile;
        stim->fileName = path;
        net.m_editing.AddStimulus(i, std::move(stim), 0, -3);
    }
    ASSERT_TRUE(net.m_runControl.PrepareRun(true));
    EXPECT_EQ(StimulusFileCount(), 1);
    const double expected[] = {1.5, 0.0, 2.5, 0.0};
    for (double e : expected) {
        net.m_runControl.Step();
        EXPECT_EQ(net.m_circuit.Neuron(0)->m_display.externalCurrent, e);
        EXPECT_EQ(net.m_circuit.Neuron(1)->m_display.externalCurrent, e);
    }
    net.m_runControl.ClearSpikeQueues();
    EXPECT_EQ(StimulusFileCount(), 0);

    net.m_circuit.m_stimuli[1]->fileName = dir.filePath(QStringLiteral("missing.txt"));
    ui.ExpectMessage(QStringLiteral("Unable to open stimulus file %1. Stimulus will be 0.")
                         .arg(dir.filePath(QStringLiteral("missing.txt"))));
    ASSERT_TRUE(net.m_runControl.PrepareRun(true));
    net.m_runControl.Step();
    EXPECT_EQ(net.m_circuit.Neuron(1)->m_display.externalCurrent, 0.0);
    net.m_runControl.ClearSpikeQueues();
}

// ---- Timed drugs ----

TEST_F(NetworkRunTest, TimedSlotsSwitchAtTheirSteps)
{
    NetworkDrug& drug = net.m_params.m_drugs[0];
    drug.timed = 1;
    drug.onTime = kDt; // the second step
    drug.duration = 2 * kDt;
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    std::vector<int> applied;
    for (int i = 0; i < 5; ++i) {
        net.m_runControl.Step();
        applied.push_back(drug.applied);
    }
    EXPECT_EQ(applied, (std::vector<int>{0, 1, 1, 0, 0}));
    EXPECT_EQ(net.m_types.m_spikingTypes[0].m_dDrugFactor, 1.0); // α BT blocks a while applied only
}

TEST_F(NetworkRunTest, ASlotOnAndOffInOneStepAndRepeats)
{
    NetworkDrug& drug = net.m_params.m_drugs[0];
    drug.timed = 1;
    drug.onTime = 0;
    drug.duration = 0;
    drug.repeat = 1;
    drug.repeatGap = 2 * kDt;
    net.m_runState.m_monitorTrace.StartSweep();
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    std::vector<int> applied;
    for (int i = 0; i < 5; ++i) {
        net.m_runControl.Step();
        applied.push_back(drug.applied);
    }
    EXPECT_EQ(applied, (std::vector<int>{0, 0, 0, 0, 0}));

    drug.duration = kDt;
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    applied.clear();
    for (int i = 0; i < 7; ++i) {
        net.m_runControl.Step();
        applied.push_back(drug.applied);
    }
    // On at 0, off at 1, on again at 1 + 2, off at 4, on at 6.
    EXPECT_EQ(applied, (std::vector<int>{1, 0, 0, 1, 0, 0, 1}));
    net.m_runControl.ClearSpikeQueues();
    const std::vector<std::int32_t>& changes = net.m_runState.m_monitorTrace.m_sweeps[0];
    EXPECT_EQ(changes, (std::vector<std::int32_t>{0, 1, 3, 4, 6, 6}));
}

// The slots, TTX and Cd switch each at its own steps, TTX repeating after a gap of 3.
TEST_F(NetworkRunTest, TimedSlotsTtxAndCdSwitchEachAtItsSteps)
{
    NetworkDrug& drug = net.m_params.m_drugs[0];
    drug.timed = 1;
    drug.onTime = 3 * kDt;
    drug.duration = 2 * kDt;
    net.m_params.m_ttx.timed = 1;
    net.m_params.m_ttx.onTime = kDt;
    net.m_params.m_ttx.duration = kDt;
    net.m_params.m_ttx.repeat = 1;
    net.m_params.m_ttx.repeatGap = 3 * kDt;
    net.m_params.m_cd.timed = 1;
    net.m_params.m_cd.onTime = 5 * kDt;
    net.m_params.m_cd.duration = kDt;
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    std::vector<int> slot, ttx, cd;
    for (int i = 0; i < 10; ++i) {
        net.m_runControl.Step();
        slot.push_back(drug.applied);
        ttx.push_back(net.m_params.m_ttx.applied);
        cd.push_back(net.m_params.m_cd.applied);
    }
    EXPECT_EQ(slot, (std::vector<int>{0, 0, 0, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ttx, (std::vector<int>{0, 1, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(cd, (std::vector<int>{0, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
}

// ---- Drug model ----

class NetworkDrugTest : public NetworkRunTest {
protected:
    NetworkDrugTest()
    {
        for (NetworkDrug& d : net.m_params.m_drugs) {
            d = NetworkDrug();
            d.name.clear();
        }
    }
    NetworkDrug& Slot(int i, const char* name, int action, double strength)
    {
        NetworkDrug& d = net.m_params.m_drugs[i];
        d.name = QString::fromLatin1(name);
        d.action = action;
        d.strength = strength;
        d.applied = 1;
        return d;
    }
    CVoltDepChan& AddChannel(const char* name, int requiresActivation = 0)
    {
        CVoltDepChan* c = net.m_circuit.Neuron(0)->AddFastNaChannel();
        c->m_strShortName = QString::fromLatin1(name);
        c->m_bRequiresActivation = requiresActivation;
        return *c;
    }
};

TEST_F(NetworkDrugTest, BlocksMultiplyAndActivationsCombine)
{
    CVoltDepChan& k = AddChannel("K");
    CVoltDepChan& act = AddChannel("Act", 1);
    CVoltDepChan& idle = AddChannel("Idle", 1);
    Slot(0, "one", NetworkDrug::kBlock, 0.5).channels = QStringLiteral("K");
    Slot(1, "two", NetworkDrug::kBlock, 0.5).channels = QStringLiteral("K");
    Slot(2, "three", NetworkDrug::kActivate, 0.5).channels = QStringLiteral("Act");
    Slot(3, "four", NetworkDrug::kActivate, 0.5).channels = QStringLiteral("Act Other");
    net.m_runControl.ResolveDrugBlockLists();
    EXPECT_DOUBLE_EQ(k.m_dUnblockedFraction, 0.25);
    EXPECT_DOUBLE_EQ(act.m_dUnblockedFraction, 0.75);
    EXPECT_EQ(idle.m_dUnblockedFraction, 0.0);
    EXPECT_EQ(net.m_runState.m_bDrugActive, 1);
}

TEST_F(NetworkDrugTest, ThePumpBlockIsSetNotMultiplied)
{
    Slot(0, "one", NetworkDrug::kBlock, 0.3).channels = QStringLiteral("Pmp");
    net.m_runControl.ResolveDrugBlockLists();
    EXPECT_DOUBLE_EQ(net.m_circuit.Neuron(1)->m_dPumpScale, 0.7);
    Slot(1, "two", NetworkDrug::kBlock, 0.5).channels = QStringLiteral("Pmp");
    net.m_runControl.ResolveDrugBlockLists();
    EXPECT_DOUBLE_EQ(net.m_circuit.Neuron(1)->m_dPumpScale, 0.5);
}

TEST_F(NetworkDrugTest, TtxAndCdBlockByNamePart)
{
    CVoltDepChan& nap = AddChannel("NaP");
    CVoltDepChan& cat = AddChannel("CaT");
    net.m_params.m_ttx.applied = 1;
    net.m_runControl.ResolveDrugBlockLists();
    EXPECT_EQ(nap.m_dUnblockedFraction, 0.0);
    EXPECT_EQ(cat.m_dUnblockedFraction, 1.0);
    net.m_params.m_cd.applied = 1;
    net.m_runControl.ResolveDrugBlockLists();
    EXPECT_EQ(cat.m_dUnblockedFraction, 0.0);
}

TEST_F(NetworkDrugTest, LettersAreReadLooselyAndOddCharactersReported)
{
    NetworkDrug& d = Slot(0, "mix", NetworkDrug::kBlock, 0.5);
    d.spiking = QStringLiteral("a B,c");
    d.electrical = QStringLiteral("z");
    net.m_runControl.ResolveDrugBlockLists();
    for (int t : {0, 1, 2})
        EXPECT_EQ(net.m_types.m_spikingTypes[size_t(t)].m_dDrugFactor, 0.5) << t;
    EXPECT_EQ(net.m_types.m_spikingTypes[3].m_dDrugFactor, 1.0);
    EXPECT_EQ(net.m_types.m_electricalTypes[25].m_dDrugFactor, 0.5);
    EXPECT_EQ(NetworkRunControl::IllegalLetters(d), QStringLiteral(","));
    EXPECT_EQ(NetworkRunControl::SynapseLetterToIndex(QLatin1Char('Z')), 25);
    EXPECT_EQ(NetworkRunControl::SynapseLetterToIndex(QLatin1Char(' ')), -1);
    // Said when the list is loaded or edited, not while running.
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    net.m_runControl.Step();
    EXPECT_EQ(Notices(), 0);
    ui.ScriptDialog([](CDialog&) { return IDOK; });
    net.m_runControl.ShowIllegalDrugLetters();
    EXPECT_EQ(Notices(), 1);
}

TEST_F(NetworkDrugTest, StrengthsOutsideZeroToOneAreClamped)
{
    CVoltDepChan& k = AddChannel("K");
    Slot(0, "strong", NetworkDrug::kBlock, 1.5).channels = QStringLiteral("K");
    net.m_params.m_drugs[0].spiking = QStringLiteral("a");
    Slot(1, "negative", NetworkDrug::kBlock, -2).spiking = QStringLiteral("b");
    net.m_runControl.ResolveDrugBlockLists();
    EXPECT_EQ(k.m_dUnblockedFraction, 0.0);
    EXPECT_EQ(net.m_types.m_spikingTypes[0].m_dDrugFactor, 0.0);
    EXPECT_EQ(net.m_types.m_spikingTypes[1].m_dDrugFactor, 1.0);
}

// An activated type transmits A_s·B_s of its strength; the neurons it ends on get the
// activation a_s·B_s as a tonic input, once.
TEST_F(NetworkDrugTest, ActivatedTypesGiveTonicInput)
{
    net.m_editing.AddConnexion(0, 1);
    Slot(0, "agonist", NetworkDrug::kActivate, 0.4).spiking = QStringLiteral("a");
    Slot(1, "antagonist", NetworkDrug::kBlock, 0.5).spiking = QStringLiteral("a");
    net.m_runControl.ResolveDrugBlockLists();
    EXPECT_DOUBLE_EQ(net.m_types.m_spikingTypes[0].m_dDrugFactor, 0.6 * 0.5);
    EXPECT_DOUBLE_EQ(net.m_circuit.Neuron(1)->m_dTonicSpiking[0], 0.4 * 0.5);
    EXPECT_EQ(net.m_circuit.Neuron(1)->m_bTonicSpiking, 1);
    EXPECT_EQ(net.m_circuit.Neuron(0)->m_bTonicSpiking, 0);
    // A spontaneous input of the type adds to it, up to 1.
    net.m_circuit.Neuron(1)->m_dSpontInterval[0] = 10;
    net.m_runControl.ResolveDrugBlockLists();
    EXPECT_DOUBLE_EQ(net.m_circuit.Neuron(1)->m_dTonicSpiking[0], 0.4);
    net.m_params.m_drugs[0].applied = 0;
    net.m_runControl.ResolveDrugBlockLists();
    EXPECT_EQ(net.m_circuit.Neuron(1)->m_bTonicSpiking, 0);
}

TEST_F(NetworkDrugTest, AModulatingSlotRaisesItsModulatorsBaseline)
{
    NetworkDrug& d = Slot(0, "5-HT", NetworkDrug::kModulate, 2.0);
    d.modulator = 3;
    net.m_types.m_neuromodTypes[3].m_dBaseMultiplier = 1.5;
    net.m_types.m_neuromodTypes[3].m_dMaxMultiplier = 5;
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    // 1 + (1.5 - 1)·2 below the knee.
    EXPECT_DOUBLE_EQ(net.m_types.m_neuromodTypes[3].m_dMultiplier, 2.0);
    net.m_runControl.Step();
    EXPECT_DOUBLE_EQ(net.m_types.m_neuromodTypes[3].m_dMultiplier, 2.0);
}

// A slot that becomes a timed modulating drug during the run, of a modulator no marker or
// drug used as the run was prepared: switched on at its step, its modulator is applied,
// and its multiplier follows the type's base as the user edits it (base^c below 1).
TEST_F(NetworkDrugTest, AModulatorFirstNamedDuringARunFollowsItsType)
{
    NetworkDrug& d = net.m_params.m_drugs[5];
    d.timed = 1;
    d.onTime = 2 * kDt;
    d.duration = 100 * kDt;
    CNetworkNeuromodSynapse& type = net.m_types.m_neuromodTypes[7];
    type.m_dBaseMultiplier = 0.5;
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    EXPECT_TRUE(net.m_editing.GetNeuromodTypesInUse().empty());
    net.m_runControl.Step();
    d.name = QStringLiteral("DA");
    d.action = NetworkDrug::kModulate;
    d.modulator = 7;
    d.strength = 1.0;
    net.m_runControl.Step();
    EXPECT_EQ(type.m_dMultiplier, 1.0);
    net.m_runControl.Step(); // the third step: switched on
    EXPECT_EQ(d.applied, 1);
    EXPECT_DOUBLE_EQ(type.m_dMultiplier, 0.5);
    type.m_dBaseMultiplier = 0.25;
    net.m_runControl.Step();
    EXPECT_DOUBLE_EQ(type.m_dMultiplier, 0.25);
}

// A user equation is made ready when the run is prepared, so that its first evaluation in a
// step builds nothing; a type that uses no equation still makes no parser.
TEST_F(NetworkRunTest, RunPreparationMakesTheUserEquationsTheRunEvaluates)
{
    net.m_types.m_spikingTypes[0].m_nDepFunction = 2;
    ASSERT_FALSE(net.m_types.m_spikingTypes[0].EquationReady());
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    EXPECT_TRUE(net.m_types.m_spikingTypes[0].EquationReady());
    EXPECT_FALSE(net.m_types.m_spikingTypes[1].EquationReady());
}

} // namespace
} // namespace networktest
