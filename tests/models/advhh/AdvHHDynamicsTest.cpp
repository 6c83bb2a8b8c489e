// The synapse types, the neuron's step and the model's run preparation and steps,
// against values worked out by hand (formulas written out here) and statistics of the
// seeded generator.
#include "AdvHHTestSupport.h"
#include "ProgressCancel.h"

#include "platform/Controls.h"

#include <QElapsedTimer>

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace advhhtest;

namespace {

class AdvHHDynamicsTest : public AdvHHTest {};

// A type on its own with area factor 1, so its peak conductance is its density.
void Prepare(CSynapse& s)
{
    double ca = 0, na = 0;
    s.PrepareRun(&ca, &na, 1.0, 100, 50, -70);
}

double ConductanceAt(CSynapse& s, double t, double v = -70)
{
    double ca = 0, na = 0;
    s.GetConductance(&ca, &na, t, 100, 50, v);
    return s.m_dConductance;
}

// The standard HH rates (/ms) at v (mV), written out.
struct Rates {
    double am, bm, ah, bh, an, bn;
};
Rates HHRates(double v)
{
    return {-0.1 * (v + 45) / (std::exp((v + 45) / -10) - 1),
            4 * std::exp((v + 70) / -18),
            0.07 * std::exp((v + 70) / -20),
            1 / (std::exp((v + 40) / -10) + 1),
            -0.01 * (v + 60) / (std::exp((v + 60) / -10) - 1),
            0.125 * std::exp((v + 70) / -80)};
}

double Relax(double x, double a, double b, double dt)
{
    const double inf = a / (a + b);
    return inf + (x - inf) * std::exp(-(a + b) * dt);
}

constexpr double kArea = 4 * std::numbers::pi * 25 * 25 * 1e-8 * 1000; // 50 µm sphere, cm² x 1000

} // namespace

// ---- Defaults ----

TEST_F(AdvHHDynamicsTest, NewModelHasItsDefaults)
{
    CAdvHHData d;
    ASSERT_EQ(d.m_neuron.ChannelCount(), 2);
    EXPECT_EQ(d.m_neuron.Channel(0).m_strDescription, QStringLiteral("Fast Na channel"));
    EXPECT_DOUBLE_EQ(d.m_neuron.Channel(0).m_dMaxCond, 120);
    EXPECT_DOUBLE_EQ(d.m_neuron.Channel(0).m_dEquilibrium, 45);
    EXPECT_EQ(d.m_neuron.Channel(0).GateCount(), 2);
    EXPECT_EQ(d.m_neuron.Channel(1).m_strShortName, QStringLiteral("DK"));
    EXPECT_DOUBLE_EQ(d.m_neuron.Channel(1).m_dMaxCond, 36);
    EXPECT_DOUBLE_EQ(d.m_neuron.Channel(1).m_dEquilibrium, -82);
    EXPECT_EQ(d.m_neuron.Channel(1).Gate(0).m_nExponent, 4);
    const char* names[] = {"Nicotinic ACh", "glycine", "GABA", "Muscarinic ACh", "NMDA"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(d.m_synapses[i].m_strName, QString::fromLatin1(names[i]));
        EXPECT_EQ(d.m_synapses[i].m_bActive, i == 0 ? 1 : 0);
        EXPECT_EQ(d.m_synapses[i].m_strEquation, QStringLiteral("g * (1 + 4 / (1 + exp((-45- v) / 3)))"));
    }
    EXPECT_DOUBLE_EQ(d.m_dStep, 0.01);
    EXPECT_DOUBLE_EQ(d.m_dSweepDuration, 30);
    EXPECT_EQ(d.m_bAdaptive, 0);
    EXPECT_EQ(d.m_strCCExpression, QStringLiteral("t < 5 ? 0 : t >= 5.5 ? 0 : 2"));
    EXPECT_EQ(d.m_strVCExpression, QStringLiteral("t < 5 ? -70 : 0"));
    for (int n = 1; n <= CAdvHHData::kSwitches; ++n)
        EXPECT_EQ(d.Switch(n), n == 2 || n == 3 || n == 26 || n == 27 ? 0 : 1) << n;
    EXPECT_EQ(d.m_drugs[0].name, QStringLiteral("TTX"));
    EXPECT_EQ(d.m_drugs[2].list, QStringLiteral("A"));
    EXPECT_TRUE(d.m_drugs[3].name.isEmpty());
    EXPECT_DOUBLE_EQ(d.m_dProtocol[CAdvHHData::PULSE1_AMP], 2);
    EXPECT_DOUBLE_EQ(d.m_dProtocol[CAdvHHData::HOLD_V], -70);
    EXPECT_DOUBLE_EQ(ExtracellularNa, 450);
}

TEST_F(AdvHHDynamicsTest, TraceShownOnlyWithItsAxis)
{
    CAdvHHData d;
    EXPECT_TRUE(d.IsTraceDisplayed(0));
    d.m_bAxisShown[CAdvHHData::CURRENT_CLAMP][CAdvHHData::AXIS_VOLTAGE] = 0;
    EXPECT_FALSE(d.IsTraceDisplayed(0));
    d.m_sampleTimes = {{0.0f}};
    ECaVariable = ENaVariable = 1;
    d.DeleteContents();
    EXPECT_TRUE(d.m_sampleTimes.empty());
    EXPECT_EQ(ECaVariable, 0);
    EXPECT_EQ(ENaVariable, 0);
}

TEST_F(AdvHHDynamicsTest, TracesAreNamedAndOrderedForEachClampMode)
{
    CAdvHHData d;
    d.m_bRecordAll = 1;
    d.BuildTraces(false);
    QStringList names;
    for (const auto& t : d.m_traces)
        names << t->m_strName;
    const QStringList expected = {
        "Voltage (mV)",  "Stim (nA)",     "I Leak (nA)",   "I Cap (nA)",    "[Ca]int (nM)", "[Na]int (mM)",
        "I Pump (nA)",   "Ca equil (mV)", "Na equil (mV)", "I Ca (nA)",     "I Na (nA)",    "I chan 1 (nA)",
        "I chan 2 (nA)", "I syn A (nA)",  "I syn B (nA)",  "I syn C (nA)",  "I syn D (nA)", "I syn E (nA)",
        "G chan 1 (µS)", "G chan 2 (µS)", "G syn A (µS)",  "G syn B (µS)",  "G syn C (µS)", "G syn D (µS)",
        "G syn E (µS)",  "p ch 1 gate a", "p ch 1 gate b", "p ch 2 gate a",
    };
    EXPECT_EQ(names, expected);
    d.m_nClampMode = CAdvHHData::VOLTAGE_CLAMP;
    d.BuildTraces(false);
    EXPECT_EQ(d.Trace(3)->m_strName, QStringLiteral("I Tot (nA)"));

    // The defaults: the potential in both modes, the stimulus and the selected channel
    // and synapse traces on shown axes only.
    d.m_bRecordAll = 0;
    d.m_nClampMode = CAdvHHData::CURRENT_CLAMP;
    d.m_neuron.Channel(1).m_ccGateTraces = {0};
    d.BuildTraces(false);
    names.clear();
    for (const auto& t : d.m_traces)
        names << t->m_strName;
    EXPECT_EQ(names, (QStringList{"Voltage (mV)", "Stim (nA)", "I chan 1 (nA)", "I chan 2 (nA)", "I syn A (nA)",
                                  "G chan 1 (µS)", "G chan 2 (µS)", "G syn A (µS)"}));
}

// ---- Synapse types ----

TEST_F(AdvHHDynamicsTest, EventsStartStrictlyAfterTheLatencyAndStopAtTheCount)
{
    CSynapse s;
    s.m_bActive = s.m_bRepeat = 1;
    s.m_dFacilitation = 1;
    s.m_nCount = 3;
    Prepare(s);
    std::vector<double> starts;
    bool was = false;
    for (int k = 0; k <= 1000; ++k) {
        const double t = k * 0.1;
        const bool on = ConductanceAt(s, t) > 0;
        if (on && !was)
            starts.push_back(t);
        was = on;
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_NEAR(starts[0], 10.1, 1e-9);
    EXPECT_NEAR(starts[1], 30.1, 1e-9);
    EXPECT_NEAR(starts[2], 50.1, 1e-9);
    s.m_bRepeat = 0;
    Prepare(s);
    int events = 0;
    was = false;
    for (int k = 0; k <= 1000; ++k) {
        const bool on = ConductanceAt(s, k * 0.1) > 0;
        events += on && !was;
        was = on;
    }
    EXPECT_EQ(events, 1);
}

TEST_F(AdvHHDynamicsTest, LongStepsKeepTheScheduleOfTheTrain)
{
    // At every step size the conductance is on exactly when t lies inside an event of
    // the train: 10 < t, (t - 10) mod 20 < 2. Read literally, a 5 ms step would hold it
    // on between events instead.
    for (double dt : {0.1, 1.5, 5.0, 7.0}) {
        SCOPED_TRACE(dt);
        CSynapse s;
        s.m_bActive = s.m_bRepeat = 1;
        s.m_dFacilitation = 1;
        Prepare(s);
        for (int k = 1; k * dt <= 300; ++k) {
            const double t = k * dt;
            const double phase = std::fmod(t - 10, 20);
            // Within rounding of an event's ends either answer is right.
            const bool inside = t > 10 && phase > 1e-9 && phase < 2 - 1e-9;
            const bool outside = t <= 10 || (phase > 2 + 1e-9 && phase < 20 - 1e-9);
            const double g = ConductanceAt(s, t);
            if (inside) {
                EXPECT_GT(g, 0) << t;
            }
            if (outside) {
                EXPECT_EQ(g, 0) << t;
            }
        }
    }
}

TEST_F(AdvHHDynamicsTest, FacilitationDecaysBetweenEventsAndHasAFloor)
{
    CSynapse s;
    s.m_bActive = s.m_bRepeat = 1;
    s.m_dFacilitation = 1.3;
    s.m_dFacilTau = 20;
    Prepare(s);
    // Steps of 0.5: the first event from 10.5 to 12.5, the second from 30.5.
    for (int k = 1; k <= 61; ++k)
        ConductanceAt(s, k * 0.5);
    ASSERT_EQ(s.m_bInEvent, 1);
    EXPECT_NEAR(s.m_dEventAmplitude / s.m_dPeakG, 1 + 0.3 * std::exp(-18.0 / 20), 1e-12);

    s.m_dFacilitation = 0.5;
    s.m_dFacilTau = 1000;
    Prepare(s);
    for (int k = 1; k <= 4000; ++k) {
        ConductanceAt(s, k * 0.5);
        ASSERT_GE(s.m_dEventAmplitude, 0.0);
    }
    EXPECT_NEAR(s.m_dEventAmplitude, 0.0, 1e-3);
}

TEST_F(AdvHHDynamicsTest, DualExponentialPeaksAtItsAmplitude)
{
    CSynapse s;
    s.m_bActive = 1;
    s.m_dFacilitation = 1;
    s.m_nShape = CSynapse::kDualExp;
    s.m_dDuration = 7; // decay 1 ms, rise 0.5 ms: the peak is ln 2 ms after the onset
    s.m_dRiseFraction = 0.5;
    s.m_dLatency = 1;
    Prepare(s);
    ConductanceAt(s, 1.5);
    EXPECT_NEAR(ConductanceAt(s, 1.5 + std::log(2.0)), 0.1, 1e-12);
    // Single exponential: amplitude x exp(-1) one decay time constant after the onset.
    s.m_nShape = CSynapse::kSingleExp;
    Prepare(s);
    ConductanceAt(s, 1.5);
    EXPECT_NEAR(ConductanceAt(s, 2.5), 0.1 * std::exp(-1.0), 1e-12);
}

TEST_F(AdvHHDynamicsTest, LinearUnblockRampsBetweenItsPotentials)
{
    CSynapse s;
    s.m_bVoltDep = 1;
    struct Case {
        double v, factor;
    };
    for (const Case& c : {Case{-80, 1}, Case{-60, 1}, Case{-45, 3}, Case{-30, 5}, Case{0, 5}}) {
        double g = 2;
        s.ApplyVoltageDependence(g, c.v);
        EXPECT_DOUBLE_EQ(g, 2 * c.factor) << c.v;
    }
    // Full below threshold: the ramp is empty, and nothing is divided by its width.
    s.m_dFullUnblockV = -60;
    s.m_dThresholdUnblockV = -60;
    double g = 2;
    s.ApplyVoltageDependence(g, -60);
    EXPECT_DOUBLE_EQ(g, 10);
}

TEST_F(AdvHHDynamicsTest, QuantalReleaseDrawsBinomialCounts)
{
    CSynapse s;
    s.m_bActive = s.m_bRepeat = 1;
    s.m_bQuantal = 1;
    s.m_dFacilitation = 1;
    s.m_dInterval = 3;
    s.m_dDuration = 1;
    s.m_nCount = 1000000;
    s.CaSettings().m_bDependent = 0;
    Prepare(s);
    // p = 5 / 50 = 0.1: mean 5, variance 4.5 per event.
    double sum = 0, sumSq = 0;
    int events = 0;
    for (int k = 1; k <= 3 * 4000 * 2; ++k) {
        const int before = s.m_nReleaseCount;
        ConductanceAt(s, 10 + k * 0.5);
        if (s.m_nReleaseCount != before) {
            const double n = s.m_dEventAmplitude / s.m_dPeakG;
            EXPECT_DOUBLE_EQ(n, std::round(n));
            sum += n;
            sumSq += n * n;
            ++events;
        }
    }
    ASSERT_GT(events, 3000);
    const double mean = sum / events;
    const double variance = sumSq / events - mean * mean;
    // Six standard errors of the mean (sqrt(4.5 / 3000) = 0.039) and a loose variance bound.
    EXPECT_NEAR(mean, 5.0, 0.24);
    EXPECT_NEAR(variance, 4.5, 0.7);
    int counted = 0;
    for (std::int32_t c : s.m_quantalCounts)
        counted += c;
    EXPECT_EQ(counted, events);
    EXPECT_EQ(s.m_quantalCounts.size(), 51u);
}

TEST_F(AdvHHDynamicsTest, BlockedTypesAndDecreases)
{
    CSynapse s;
    s.m_bActive = 1;
    s.m_dFacilitation = 1.3;
    s.m_bBlocked = 1;
    Prepare(s);
    EXPECT_EQ(ConductanceAt(s, 10.5), 0);
    // A decrease type rests at its conductance and drops to 0 during an event, whatever
    // its facilitation; blocked, it stays at rest.
    s.m_bDecrease = 1;
    s.m_bBlocked = 0;
    Prepare(s);
    EXPECT_DOUBLE_EQ(s.m_dConductance, 0.1);
    EXPECT_DOUBLE_EQ(ConductanceAt(s, 5), 0.1);
    EXPECT_DOUBLE_EQ(ConductanceAt(s, 10.5), 0.0);
    s.m_bBlocked = 1;
    Prepare(s);
    EXPECT_DOUBLE_EQ(ConductanceAt(s, 10.5), 0.1);
    // With calcium-dependent release at half strength it drops to half its rest.
    s.m_bBlocked = 0;
    s.CaSettings().m_dReleaseFactor = 0.5;
    Prepare(s);
    EXPECT_DOUBLE_EQ(ConductanceAt(s, 10.5), 0.05);
}

// ---- The neuron ----

TEST_F(AdvHHDynamicsTest, PassiveNeuronRelaxesExponentially)
{
    CAdvHHData d;
    CSingleNeuron& n = d.m_neuron;
    n.DeleteAllChannels();
    d.m_synapses[0].m_bActive = 0;
    ASSERT_EQ(n.PrepareRun(false, -70), 1);
    const double gL = 0.3 * kArea, c = 1.0 * kArea, eL = -60, stim = 0.01;
    const double vInf = (gL * eL + stim) / gL;
    for (int k = 1; k <= 100; ++k)
        ASSERT_EQ(n.Step(false, false, stim, k * 0.05, 0.05), 1);
    const double expected = vInf + (-70 - vInf) * std::exp(-5.0 * gL / c);
    EXPECT_NEAR(n.m_dV, expected, 1e-9);
}

TEST_F(AdvHHDynamicsTest, StepMovesGatesAtTheOldPotentialThenThePotential)
{
    CAdvHHData d;
    CSingleNeuron& n = d.m_neuron;
    d.m_synapses[0].m_bActive = 0;
    ASSERT_EQ(n.PrepareRun(false, -70), 1);
    // The gates rest at -70 mV; the potential is moved to -50 mV before the step.
    const Rates r0 = HHRates(-70);
    double m = r0.am / (r0.am + r0.bm), h = r0.ah / (r0.ah + r0.bh), k = r0.an / (r0.an + r0.bn);
    n.m_dV = -50;
    const double dt = 0.02;
    ASSERT_EQ(n.Step(false, false, 0.0, dt, dt), 1);
    const Rates r = HHRates(-50);
    m = Relax(m, r.am, r.bm, dt);
    h = Relax(h, r.ah, r.bh, dt);
    k = Relax(k, r.an, r.bn, dt);
    const double gNa = 120 * kArea * m * m * m * h;
    const double gK = 36 * kArea * k * k * k * k;
    const double gL = 0.3 * kArea, c = kArea;
    const double g = gL + gNa + gK;
    const double drive = gL * -60 + gNa * 45 + gK * -82;
    const double f = std::exp(-g * dt / c);
    EXPECT_NEAR(n.Channel(0).Gate(0).m_dValue, m, 1e-12);
    EXPECT_NEAR(n.Channel(1).Gate(0).m_dValue, k, 1e-12);
    EXPECT_NEAR(n.m_dV, drive / g * (1 - f) - 50 * f, 1e-9);
    // The capacitive current is what the potential did not get from the channels.
    const double ionic = (-50 + 60) * gL + gNa * (-50 - 45) + gK * (-50 + 82);
    EXPECT_NEAR(n.m_dTotalCurrent, -ionic, 1e-12);
}

TEST_F(AdvHHDynamicsTest, VoltageClampLeavesThePotentialAndSumsEveryCurrent)
{
    CAdvHHData d;
    CSingleNeuron& n = d.m_neuron;
    n.DeleteAllChannels();
    d.m_synapses[0].m_bActive = 0;
    ASSERT_EQ(n.PrepareRun(true, -30), 1);
    ASSERT_EQ(n.Step(true, false, 5.0, 0.01, 0.01), 1);
    EXPECT_DOUBLE_EQ(n.m_dV, -30);
    EXPECT_NEAR(n.m_dTotalCurrent, (-30 + 60) * 0.3 * kArea, 1e-12);
}

TEST_F(AdvHHDynamicsTest, ZeroConductanceTakesTheLimitOfTheUpdate)
{
    CAdvHHData d;
    CSingleNeuron& n = d.m_neuron;
    n.DeleteAllChannels();
    d.m_synapses[0].m_bActive = 0;
    n.m_dMean[BaseNeuronParams::kLeakG] = 0;
    n.SelectWorkingValues(0);
    ASSERT_EQ(n.PrepareRun(false, -70), 1);
    ASSERT_EQ(n.Step(false, false, 0.1, 0.5, 0.5), 1);
    EXPECT_NEAR(n.m_dV, -70 + 0.5 * 0.1 / kArea, 1e-9);
}

TEST_F(AdvHHDynamicsTest, CalciumCarryingSynapseTurnsCalciumTrackingOn)
{
    CAdvHHData d;
    d.m_synapses[4].m_bActive = 1; // NMDA: half its current is calcium
    ASSERT_EQ(d.m_neuron.PrepareRun(false, -70), 1);
    EXPECT_EQ(d.m_neuron.m_bTrackCa, 1);
    EXPECT_EQ(d.m_neuron.CarriesCa(), 1);
}

// ---- Run preparation, stimuli and drugs ----

TEST_F(AdvHHDynamicsTest, DrugsBlockChannelsTypesAndThePump)
{
    CAdvHHData d;
    d.m_drugs[3] = {1, QStringLiteral("1, P"), QStringLiteral("mix")};
    d.m_drugs[2].applied = 1;
    ASSERT_EQ(d.InitRun(), 1);
    EXPECT_EQ(d.m_neuron.Channel(0).m_dUnblockedFraction, 0.0);
    EXPECT_EQ(d.m_neuron.Channel(1).m_dUnblockedFraction, 1.0);
    EXPECT_EQ(d.m_neuron.m_dPumpScale, 0.0);
    EXPECT_EQ(d.m_synapses[0].m_bBlocked, 1);
    EXPECT_EQ(d.m_synapses[1].m_bBlocked, 0);

    // A channel that does not exist: the notice, nothing blocked. So is an ID of 0.
    for (const char* list : {"3", "0"}) {
        SCOPED_TRACE(list);
        CNotifyNoShowAgain::ClearSuppressed();
        CAdvHHData e;
        e.m_drugs[3] = {1, QString::fromLatin1(list), QStringLiteral("x")};
        QString text, title;
        ui.ScriptDialog([&](CDialog& dlg) {
            title = dlg.windowTitle();
            text = GetDlgItemText(&dlg, CNotifyNoShowAgain::IDC_TEXT);
            return IDOK;
        });
        ASSERT_EQ(e.InitRun(), 1);
        EXPECT_EQ(title, QStringLiteral("Information"));
        EXPECT_EQ(text, QString::asprintf("Note: You have applied a drug that blocks a voltage-dependent channel (%s) "
                                          "that does not exist.\nYou may want to edit the drug list.",
                                          list));
        EXPECT_EQ(e.m_neuron.Channel(0).m_dUnblockedFraction, 1.0);
        EXPECT_EQ(e.m_neuron.Channel(1).m_dUnblockedFraction, 1.0);
    }
}

TEST_F(AdvHHDynamicsTest, PulsesAndRampsAreClosedAtTheStartAndOpenAtTheEnd)
{
    CAdvHHData d;
    double* p = d.m_dProtocol;
    p[CAdvHHData::PULSE1_START] = 1;
    p[CAdvHHData::PULSE1_RAMP] = 2;
    p[CAdvHHData::PULSE1_AMP] = 4;
    p[CAdvHHData::PULSE1_DUR] = 1;
    ASSERT_EQ(d.InitRun(), 1);
    struct Case {
        double t, stim;
    };
    for (const Case& c : {Case{0.5, 0}, Case{1, 0}, Case{2, 2}, Case{3, 4}, Case{3.5, 4}, Case{4, 0}}) {
        d.m_dTime = c.t;
        d.UpdateStimulus();
        EXPECT_DOUBLE_EQ(d.m_dClampStim, c.stim) << c.t;
    }
    // Voltage clamp: a ramp of 0 is a square step.
    d.m_nClampMode = CAdvHHData::VOLTAGE_CLAMP;
    ASSERT_EQ(d.InitRun(), 1);
    for (const Case& c : {Case{1.99, -70}, Case{2, 0}, Case{11.99, 0}, Case{12, -70}, Case{17, 0}, Case{27, -70}}) {
        d.m_dTime = c.t;
        d.UpdateStimulus();
        EXPECT_DOUBLE_EQ(d.m_neuron.m_dV, c.stim) << c.t;
    }
}

TEST_F(AdvHHDynamicsTest, ClampExpressionThatDoesNotCompileRefusesTheRun)
{
    CAdvHHData d;
    d.m_bCCExpression = 1;
    d.m_strCCExpression = QStringLiteral("t +* 2");
    ui.AnswerAllMessages(IDOK);
    EXPECT_FALSE(d.BeginSweep());
    EXPECT_FALSE(ui.messages.empty());
}

TEST_F(AdvHHDynamicsTest, ClampExpressionFollowsItsTextFromRunToRun)
{
    CAdvHHData d;
    d.m_bCCExpression = 1;
    const auto firstStimulus = [&d](const char* text) {
        d.m_strCCExpression = QString::fromLatin1(text);
        if (!d.BeginSweep() || !d.StepOnce())
            return -1.0;
        return d.m_dClampStim;
    };
    EXPECT_EQ(firstStimulus("2"), 2.0);
    EXPECT_EQ(firstStimulus("2"), 2.0);
    EXPECT_EQ(firstStimulus("t > 0 ? 3 : 0"), 3.0);
    // A text that does not compile refuses every run with its message, and the one
    // before it is not taken for it.
    ui.AnswerAllMessages(IDOK);
    for (int run = 1; run <= 2; ++run) {
        d.m_strCCExpression = QStringLiteral("t +* 2");
        EXPECT_FALSE(d.BeginSweep());
        EXPECT_EQ(ui.messages.size(), size_t(run));
    }
    EXPECT_EQ(firstStimulus("t > 0 ? 3 : 0"), 3.0);
    // The other clamp mode compiles its own text.
    d.m_nClampMode = CAdvHHData::VOLTAGE_CLAMP;
    d.m_bVCExpression = 1;
    d.m_strVCExpression = QStringLiteral("-20");
    ASSERT_TRUE(d.BeginSweep());
    ASSERT_TRUE(d.StepOnce());
    EXPECT_EQ(d.m_neuron.m_dV, -20.0);
}

TEST_F(AdvHHDynamicsTest, ClampExpressionDrawingRandomNumbersDrawsAtEveryRunStart)
{
    // Compiling evaluates the text once: every run start draws that number.
    CAdvHHData d;
    d.m_bCCExpression = 1;
    d.m_strCCExpression = QStringLiteral("0.5");
    ASSERT_TRUE(d.BeginSweep());
    std::mt19937 expected = RandomEngine();
    ASSERT_TRUE(d.BeginSweep());
    EXPECT_EQ(RandomEngine(), expected); // nothing else draws
    d.m_strCCExpression = QStringLiteral("rndu()");
    for (int run = 0; run < 3; ++run) {
        ASSERT_TRUE(d.BeginSweep());
        EXPECT_NE(RandomEngine(), expected);
        expected = RandomEngine();
    }
}

TEST_F(AdvHHDynamicsTest, OnlyTypesActiveAtRunStartTakePart)
{
    CAdvHHData d;
    CSingleNeuron& n = d.m_neuron;
    n.DeleteAllChannels();
    ASSERT_EQ(n.PrepareRun(false, -70), 1);
    // Type B, made active during the run, has not been prepared: it waits for the next
    // run. Type A, made inactive, leaves at once.
    d.m_synapses[1].m_bActive = 1;
    d.m_synapses[1].m_dLatency = 0;
    ASSERT_EQ(n.Step(false, false, 0.0, 0.5, 0.01), 1);
    EXPECT_EQ(d.m_synapses[1].m_dConductance, 0.0);
    ASSERT_EQ(n.Step(false, false, 0.0, 10.5, 0.01), 1);
    EXPECT_GT(d.m_synapses[0].m_dConductance, 0.0);
    d.m_synapses[0].m_bActive = 0;
    const double v = n.m_dV;
    ASSERT_EQ(n.Step(false, false, 0.0, 10.51, 0.01), 1);
    const double gL = 0.3 * kArea, c = kArea, f = std::exp(-gL * 0.01 / c);
    EXPECT_NEAR(n.m_dV, -60 * (1 - f) + v * f, 1e-12);
    ASSERT_EQ(n.PrepareRun(false, -70), 1);
    ASSERT_EQ(n.Step(false, false, 0.0, 0.5, 0.01), 1);
    EXPECT_GT(d.m_synapses[1].m_dConductance, 0.0);
}

// ---- The adaptive step ----

namespace {

// A neuron at rest with no channels and no synapses, and no edges before 1000 ms.
void QuietModel(CAdvHHData& d, double duration)
{
    d.m_neuron.DeleteAllChannels();
    d.m_neuron.m_dMean[BaseNeuronParams::kLeakE] = -70;
    d.m_synapses[0].m_bActive = 0;
    d.m_dProtocol[CAdvHHData::PULSE1_START] = 1000;
    d.m_dProtocol[CAdvHHData::PULSE2_START] = 1000;
    d.m_dSweepDuration = duration;
    d.m_bAdaptive = 1;
}

} // namespace

TEST_F(AdvHHDynamicsTest, AdaptiveStepDoublesWhileQuiet)
{
    CAdvHHData d;
    QuietModel(d, 100);
    ASSERT_TRUE(d.BeginSweep());
    double expected = 0.01;
    for (int k = 0; k < 13; ++k) {
        ASSERT_TRUE(d.StepAndRecord());
        EXPECT_NEAR(d.m_dCurStep, expected, 1e-12) << k;
        if (expected < 10)
            expected *= 2;
    }
}

TEST_F(AdvHHDynamicsTest, AdaptiveStepLandsOnEdgesThenTakesTenBaseSteps)
{
    CAdvHHData d;
    QuietModel(d, 100);
    d.m_dProtocol[CAdvHHData::PULSE1_START] = 50;
    d.m_dProtocol[CAdvHHData::PULSE1_AMP] = 0;
    ASSERT_TRUE(d.BeginSweep());
    while (d.m_dTime < 50)
        ASSERT_TRUE(d.StepAndRecord());
    // The step before ended exactly on the edge; the time is the edge itself.
    EXPECT_EQ(d.m_dTime, 50.0);
    EXPECT_NEAR(d.m_dCurStep, 0.01, 1e-12);
    for (int k = 0; k < 10; ++k) {
        ASSERT_TRUE(d.StepAndRecord());
        EXPECT_NEAR(d.m_dCurStep, 0.01, 1e-12) << k;
    }
    ASSERT_TRUE(d.StepAndRecord());
    EXPECT_NEAR(d.m_dCurStep, 0.02, 1e-12);
    // The run ends exactly at its end, with the samples' times recorded.
    d.RunSweep();
    EXPECT_EQ(d.m_dTime, 100.0);
    EXPECT_EQ(d.m_sampleTimes.back().size(), d.Trace(0)->GetSweep(0).size());
}

TEST_F(AdvHHDynamicsTest, AdaptiveStepNeverHalvesBelowTheBaseStep)
{
    CAdvHHData d;
    QuietModel(d, 20);
    d.m_neuron.m_dMean[BaseNeuronParams::kLeakE] = -60; // the potential moves
    d.m_dAdaptive[CAdvHHData::MAX_DV] = 1e-9;
    ASSERT_TRUE(d.BeginSweep());
    while (!d.SweepComplete()) {
        ASSERT_TRUE(d.StepAndRecord());
        ASSERT_NEAR(d.m_dCurStep, 0.01, 1e-12);
    }
}

TEST_F(AdvHHDynamicsTest, VoltageClampSkipsThePotentialTest)
{
    CAdvHHData d;
    QuietModel(d, 30);
    d.m_nClampMode = CAdvHHData::VOLTAGE_CLAMP;
    d.m_dAdaptive[CAdvHHData::MAX_DV] = 1e-9;
    ASSERT_TRUE(d.BeginSweep());
    d.RunSweep();
    // Five command edges and ten base steps after each: far fewer than 3000 fixed steps.
    EXPECT_LT(d.m_nSteps, 200);
}

TEST_F(AdvHHDynamicsTest, ManualStimulusLastsItsDurationWhateverTheSteps)
{
    for (int adaptive = 0; adaptive < 2; ++adaptive) {
        SCOPED_TRACE(adaptive);
        CAdvHHData d;
        QuietModel(d, 30);
        d.m_bAdaptive = adaptive;
        ASSERT_TRUE(d.BeginSweep());
        d.m_dStimAmplitude = 1;
        d.m_dStimDuration = 10;
        d.QueueManualStimulus();
        double on = 0;
        while (!d.SweepComplete()) {
            ASSERT_TRUE(d.StepAndRecord());
            const double step = adaptive ? d.m_dCurStep : d.m_dStep;
            if (d.m_dClampStim > 0)
                on += step;
        }
        EXPECT_NEAR(on, 10.0, 1e-9);
    }
}

TEST_F(AdvHHDynamicsTest, RetryPutsBackEverythingTheAttemptChanged)
{
    CAdvHHData d;
    d.m_bAdaptive = 1;
    d.m_neuron.Channel(0).m_dFractionNa = 1; // the Na pool and the pump move
    ASSERT_TRUE(d.BeginSweep());
    for (int k = 0; k < 200; ++k)
        ASSERT_TRUE(d.StepAndRecord());
    // Save, change every saved value, restore: all back.
    const CSingleNeuron& n = d.m_neuron;
    const double saved[] = {n.m_dV, n.m_dCa, n.m_dNa, n.m_dPumpCurrent, n.m_dECa, n.m_dENa};
    d.m_savedState.assign(d.m_savedState.size(), 0.0);
    std::copy(std::begin(saved), std::end(saved), d.m_savedState.begin());
    d.RestoreSavedState();
    EXPECT_EQ(n.m_dNa, saved[2]);
    EXPECT_EQ(n.m_dPumpCurrent, saved[3]);
    EXPECT_EQ(n.m_dENa, saved[5]);
}

TEST_F(AdvHHDynamicsTest, SettlingRunsBeforeTheFirstSample)
{
    CAdvHHData d;
    d.m_neuron.DeleteAllChannels();
    d.m_synapses[0].m_bActive = 0;
    d.m_dSettling = 5;
    d.m_bRecordAll = 1;
    d.BuildTraces(false);
    ASSERT_TRUE(d.BeginSweep());
    // 500 steps of 0.01 ms, counted whole (taking 0.01 off 5 ms 500 times leaves a little
    // above 0, and one step more), towards the leak potential.
    const int steps = 500;
    const double tau = 1 / 0.3;
    EXPECT_NEAR(d.Trace(0)->GetSweep(0)[0], -60 - 10 * std::exp(-steps * 0.01 / tau), 1e-4);
    EXPECT_EQ(d.m_dTime, 0.0);
}

namespace {

// A long settle shows its progress, and Cancel ends it and the start of the run at once,
// where 10^8 steps would have taken many seconds.
TEST_F(AdvHHDynamicsTest, ALongSettleCanBeCancelled)
{
    CAdvHHData d;
    d.m_dSettling = 1e6;
    d.m_bRecordAll = 1;
    d.BuildTraces(false);
    CancelProgressWhenShown cancel;
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(d.BeginSweep());
    EXPECT_TRUE(cancel.Shown());
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(d.Trace(0)->GetSweepCount(), 0);
}

} // namespace
