// The neuron core: geometry, run constants, Nernst potentials at 294 K, the ion pools
// and pump, random variation. Values from a short Python script (R = 8.314462618,
// T = 294 K, F = 96485.33212331) or by hand.
#include "MembraneTestSupport.h"

#include "membrane/BaseNeuron.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cmath>

using namespace membranetest;

namespace {

class NeuronTest : public MembraneTest {
protected:
    // One step as the owning model runs it: the step's ion currents start at 0.
    static int Step(CBaseNeuron& n, double dt)
    {
        n.m_dCaCurrent = 0;
        n.m_dNaCurrent = 0;
        double ge = 0, i = 0, g = 0;
        const int ok = n.SumChannelCurrents(&ge, &i, &g, dt);
        n.UpdateIonConcentrations(dt);
        return ok;
    }
};

} // namespace

TEST_F(NeuronTest, AreaVolumeAndRunConstants)
{
    CBaseNeuron n;
    // sphere of 50 µm: 4 pi 25², 4/3 pi 25³
    EXPECT_NEAR(n.CalcSurfaceArea(), 7853.981633974483, 1e-9);
    EXPECT_NEAR(n.CalcVolume(), 65449.84694978735, 1e-8);
    n.m_bCylinder = 1; // pi d L, pi (d/2)² L with L = 100
    EXPECT_NEAR(n.CalcSurfaceArea(), 15707.963267948966, 1e-9);
    EXPECT_NEAR(n.CalcVolume(), 196349.54084936206, 1e-8);
    n.m_bCylinder = 0;

    ASSERT_EQ(n.PrepareRun(-65), 1);
    const double area = 0.07853981633974483; // µm² * 1e-8 * 1000
    EXPECT_NEAR(n.m_dTotalLeakG, area * 0.3, 1e-15);
    EXPECT_NEAR(n.m_dTotalCap, area * 1.0, 1e-15);
    EXPECT_NEAR(n.m_dTotalPumpMax, area * 0.4, 1e-15);
    // 1e6 / (V F) * 0.5 * 25 and 1e6 / (V F) * 1
    EXPECT_NEAR(n.m_dCaFlux, 0.0019794296967977575, 1e-17);
    EXPECT_NEAR(n.m_dNaFlux, 0.0001583543757438206, 1e-18);
    EXPECT_NEAR(n.m_dNaFlux3, 3 * 0.0001583543757438206, 1e-18);
    EXPECT_EQ(n.m_dInvSeqTau, 1.0 / 500);
    // RT/2F ln(3 mM / 100 nM) and RT/F ln(450 / 50)
    EXPECT_NEAR(n.m_dECa, 130.58845056845485, 1e-10);
    EXPECT_NEAR(n.m_dENa, 55.666596316939966, 1e-10);
    EXPECT_NEAR(n.m_dLeakCurrent, (-65 + 60) * area * 0.3, 1e-15);
    EXPECT_NEAR(n.m_dLeakGxE, area * 0.3 * -60, 1e-15);
    EXPECT_EQ(n.m_dV, -65);
    EXPECT_EQ(n.m_dCa, 100);
    EXPECT_EQ(n.m_dNa, 50);
    EXPECT_EQ(n.m_dPumpLinearRange, 80);
}

TEST_F(NeuronTest, ANeuronWithoutChannelsHasOnlyItsLeak)
{
    CBaseNeuron n;
    ECaVariable = 1;
    ENaVariable = 1;
    EXPECT_EQ(n.CarriesCa(), 0);
    EXPECT_EQ(n.CarriesNa(), 0);
    ASSERT_EQ(n.PrepareRun(-70), 1);
    EXPECT_EQ(n.m_bTrackCa, 0);
    EXPECT_EQ(n.m_bTrackNa, 0);
    EXPECT_EQ(n.m_dTotalCurrent, n.m_dLeakCurrent);
    const double eCa = n.m_dECa;
    double ge = 0, i = 0, g = 0;
    ASSERT_EQ(n.SumChannelCurrents(&ge, &i, &g, 0.01), 1);
    EXPECT_EQ(ge + i + g, 0.0);
    n.UpdateIonConcentrations(0.01);
    EXPECT_EQ(n.m_dECa, eCa);
    EXPECT_EQ(n.m_dCa, 100);
}

TEST_F(NeuronTest, ChannelSumsFeedTheImplicitUpdate)
{
    CBaseNeuron n;
    n.AddFastNaChannel();
    ASSERT_EQ(n.PrepareRun(-65), 1);
    double ge = 0, i = 0, g = 0;
    ASSERT_EQ(n.SumChannelCurrents(&ge, &i, &g, 0.01), 1);
    const CVoltDepChan& na = n.Channel(0);
    EXPECT_EQ(g, na.m_dConductance);
    EXPECT_EQ(i, na.m_dCurrent);
    EXPECT_NEAR(ge, 45 * na.m_dConductance, 1e-15);
    EXPECT_GT(g, 0.0);
    // A failing gate stops the sum at once.
    n.Channel(0).Gate(0).m_nForm = CChanGate::kUserInfTau;
    n.Channel(0).Gate(0).m_strInfEqn = QStringLiteral("0/0");
    n.Channel(0).Gate(0).CompileEquations();
    ui.AnswerMessage(IDOK); // not a number in the step
    ui.AnswerMessage(IDOK); // and at run start
    EXPECT_EQ(n.SumChannelCurrents(&ge, &i, &g, 0.01), 0);
    EXPECT_EQ(n.PrepareRun(-65), 0);
}

TEST_F(NeuronTest, NaIsFlooredAndCaStaysPositiveBeforeItsLogarithm)
{
    CBaseNeuron n;
    CVoltDepChan* channel = n.AddFastNaChannel();
    channel->m_dFractionNa = 0.5;
    channel->m_dFractionCa = 0.5;
    ECaVariable = 1;
    ENaVariable = 1;
    ASSERT_EQ(n.PrepareRun(-65), 1);
    ASSERT_EQ(n.m_bTrackCa, 1);
    ASSERT_EQ(n.m_bTrackNa, 1);
    // Large outward currents would empty both pools in one step.
    n.m_dCaCurrent = 1e9;
    n.m_dNaCurrent = 1e9;
    n.UpdateIonConcentrations(0.1);
    EXPECT_EQ(n.m_dNa, 0.1);
    EXPECT_GT(n.m_dCa, 0.0);
    EXPECT_TRUE(std::isfinite(n.m_dECa));
    EXPECT_NEAR(n.m_dENa, 25.334959790239893 * std::log(450 / 0.1), 1e-9);
}

TEST_F(NeuronTest, CaFollowsItsCurrentAndSequestration)
{
    CBaseNeuron n;
    n.AddFastNaChannel()->m_dFractionCa = 0.5;
    ECaVariable = 1;
    ASSERT_EQ(n.PrepareRun(-65), 1);
    ASSERT_EQ(n.m_bVaryECa, 1);
    n.m_dCaCurrent = -2.0;
    n.UpdateIonConcentrations(0.1);
    // Ca += dt (-CaFlux I - (Ca - Ca min) / tau)
    const double ca = 100 + 0.1 * (0.0019794296967977575 * 2.0 - (100 - 0.1) / 500);
    EXPECT_NEAR(n.m_dCa, ca, 1e-12);
    EXPECT_NEAR(n.m_dECa, 12.667479895119946 * std::log(3e6 / ca), 1e-10);
}

TEST_F(NeuronTest, PumpForms)
{
    CBaseNeuron n;
    ASSERT_EQ(n.PrepareRun(-65), 1);
    const double full = 0.07853981633974483 * 0.4;
    struct Case {
        int type;
        double na, pump;
    };
    const Case cases[] = {
        {0, 10.0, 0.0},                  // at the turn-on: nothing
        {0, 50.0, 0.015707963267948967}, // full (50 - 10) / 80
        {0, 90.0, full},                 // at the saturation: full
        {0, 95.0, full},
        {1, 10.0, 4.0863099234579784e-07}, // full / (1 + exp((14.5 - Na) / 0.4))
        {1, 14.5, full / 2},
        {1, 50.0, 0.031415926535897934},
        {7, 50.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.na));
        n.m_nPumpType = c.type;
        n.m_dNa = c.na;
        EXPECT_NEAR(n.CalcNaPumpCurrent(), c.pump, 1e-15);
    }
    // User: the equation, times the block factors and the scale; it reads n, Na and m.
    n.m_nPumpType = 2;
    n.m_strPumpEqn = QStringLiteral("m*n/100");
    n.CompilePumpEquation();
    n.m_dNa = 50;
    EXPECT_NEAR(n.CalcNaPumpCurrent(), full * 0.5, 1e-15);
    const double block = 0.5;
    n.m_pumpBlockFactors.push_back(&block);
    EXPECT_NEAR(n.CalcNaPumpCurrent(), full * 0.25, 1e-15);
    // A rejected equation leaves the compiled one in force.
    n.m_strPumpEqn = QStringLiteral("m*");
    ui.AnswerMessage(IDOK);
    n.CompilePumpEquation();
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_NEAR(n.CalcNaPumpCurrent(), full * 0.25, 1e-15);
    // No pump maximum, no pump.
    n.m_dTotalPumpMax = 0;
    EXPECT_EQ(n.CalcNaPumpCurrent(), 0.0);
}

TEST_F(NeuronTest, TheEquationZeroPumpsNothingAndAnotherTakesItsPlace)
{
    CBaseNeuron n;
    ASSERT_EQ(n.PrepareRun(-65), 1);
    n.m_nPumpType = 2;
    n.m_dNa = 50;
    EXPECT_EQ(n.CalcNaPumpCurrent(), 0.0); // the default equation "0"
    n.m_strPumpEqn = QStringLiteral("m");
    n.CompilePumpEquation();
    EXPECT_NEAR(n.CalcNaPumpCurrent(), n.m_dTotalPumpMax, 1e-15);
    n.m_strPumpEqn = QStringLiteral(" 0 ");
    n.CompilePumpEquation();
    EXPECT_EQ(n.CalcNaPumpCurrent(), 0.0);
    // Read from a file, the equation is compiled with the neuron.
    CBaseNeuron read;
    n.m_strPumpEqn = QStringLiteral("2*m");
    CArchive out;
    n.Serialize(out);
    CArchive in(out.Buffer());
    read.Serialize(in);
    ASSERT_EQ(read.PrepareRun(-65), 1);
    read.m_dNa = 50;
    EXPECT_NEAR(read.CalcNaPumpCurrent(), 2 * read.m_dTotalPumpMax, 1e-15);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(NeuronTest, PumpTimeConstant)
{
    CBaseNeuron n;
    n.AddFastNaChannel()->m_dFractionNa = 1;
    ASSERT_EQ(n.PrepareRun(-65), 1);
    n.m_dNaCurrent = 0;
    n.UpdateIonConcentrations(0.1); // time constant 0: the target at once
    const double target = 0.07853981633974483 * 0.4 * (50 - 10) / 80;
    EXPECT_NEAR(n.m_dPumpCurrent, target, 1e-15);

    n.m_dPumpTau = 1000;
    n.m_dPumpCurrent = 0;
    n.m_dNa = 50;
    n.m_dNaCurrent = 0;
    n.UpdateIonConcentrations(0.1); // P += (P* - P) dt / tau
    EXPECT_NEAR(n.m_dPumpCurrent, target * 0.1 / 1000, 1e-18);
    EXPECT_NEAR(n.m_dNa, 50 - 0.1 * 3 * 0.0001583543757438206 * n.m_dPumpCurrent, 1e-12);
}

TEST_F(NeuronTest, VariationIsClampedAndMeansAreTakenWithoutRandomisation)
{
    CBaseNeuron n;
    n.AddFastNaChannel();
    for (double& cv : n.m_dVariation)
        cv = 0;
    n.ApplyRandomVariation();
    for (int i = 0; i < CBaseNeuron::kVariedCount; ++i)
        EXPECT_EQ(n.m_dVaried[i], n.m_dMean[i]) << i;

    n.m_dVariation[CBaseNeuron::kLeakG] = 1e6;
    n.m_dVariation[CBaseNeuron::kThreshold] = 1e6;
    bool leakAtBound = false;
    for (int k = 0; k < 50; ++k) {
        n.ApplyRandomVariation();
        const double g = n.m_dVaried[CBaseNeuron::kLeakG];
        EXPECT_TRUE(g == 1000 || g == 1e-6) << g;
        leakAtBound = leakAtBound || g == 1e-6;
        const double threshold = n.m_dVaried[CBaseNeuron::kThreshold];
        EXPECT_TRUE(threshold == 100 || threshold == -100) << threshold;
    }
    EXPECT_TRUE(leakAtBound);

    for (std::int32_t& vary : n.m_bVary)
        vary = 1;
    n.Channel(0).m_bVaryCond = 1;
    n.Channel(0).m_dVariedMaxCond = 99;
    EXPECT_EQ(n.HasVariedParameters(), 1);
    EXPECT_EQ(n.SelectWorkingValues(0), 0);
    for (int i = 0; i < CBaseNeuron::kVariedCount; ++i)
        EXPECT_EQ(n.m_dWorking[i], n.m_dMean[i]) << i;
    EXPECT_EQ(n.Channel(0).m_dMaxCond, 120.0);
    EXPECT_EQ(n.SelectWorkingValues(1), 1);
    EXPECT_EQ(n.m_dWorking[CBaseNeuron::kLeakG], n.m_dVaried[CBaseNeuron::kLeakG]);
    EXPECT_EQ(n.Channel(0).m_dMaxCond, 99.0);
}

TEST_F(NeuronTest, CopiesCompareAsTheSame)
{
    CBaseNeuron a;
    a.AddFastNaChannel();
    a.m_dDiameter = 30;
    a.m_nPumpType = 2;
    a.m_strPumpEqn = QStringLiteral("m");
    a.CompilePumpEquation();
    CBaseNeuron b;
    b.CopyFrom(a);
    EXPECT_TRUE(b.IsSameAs(a));
    EXPECT_EQ(b.ChannelCount(), 1);
    EXPECT_EQ(b.Channel(0).GateCount(), 2);
    b.m_dDiameter += 1e-8;
    EXPECT_TRUE(b.IsSameAs(a));
    b.m_dDiameter += 1e-6;
    EXPECT_FALSE(b.IsSameAs(a));
}

TEST_F(NeuronTest, SetDefaultsGivesWhatANewNeuronStartsWith)
{
    // A new neuron takes its defaults from its members' initial values, a reset from
    // SetDefaults: the two must agree, stored records and run state included.
    CBaseNeuron fresh;
    CBaseNeuron reset;
    reset.m_dDiameter = 20;
    reset.m_dMean[CBaseNeuron::kLeakG] = 3;
    reset.m_nPumpType = 2;
    reset.m_strPumpEqn = QStringLiteral("v");
    reset.EditRecords().m_spinProps[3].m_dStep = 9;
    reset.EditRecords().m_spinCa[1].m_strFormat = QStringLiteral("%g");
    reset.EditRecords().m_spinOU[1][2].m_nAccelDelay = 1;
    reset.m_dCa = 3;
    reset.m_dNa = 4;
    reset.m_bTrackCa = 0;
    reset.m_bTrackNa = 0;
    reset.m_dECa = 1;
    reset.m_dENa = 2;
    reset.m_dPumpLinearRange = 5;
    reset.SetDefaults();
    EXPECT_TRUE(reset.IsSameAs(fresh));
    // The varied values are random draws of each neuron.
    std::copy(std::begin(fresh.m_dVaried), std::end(fresh.m_dVaried), reset.m_dVaried);
    CArchive a;
    CArchive b;
    fresh.Serialize(a);
    reset.Serialize(b);
    EXPECT_TRUE(a.Buffer() == b.Buffer());
    for (const CBaseNeuron* n : {&fresh, &reset}) {
        EXPECT_EQ(n->m_dCa, 100);
        EXPECT_EQ(n->m_dNa, 50);
        EXPECT_EQ(n->m_bTrackCa, 1);
        EXPECT_EQ(n->m_bTrackNa, 1);
        EXPECT_EQ(n->m_dECa, 0);
        EXPECT_EQ(n->m_dENa, 0);
        EXPECT_EQ(n->m_dPumpLinearRange, -1);
    }
}

TEST_F(NeuronTest, RunsStepAfterStepWithoutImpossibleValues)
{
    CBaseNeuron n;
    CVoltDepChan* na = n.AddFastNaChannel();
    na->m_dFractionNa = 1;
    na->m_dFractionCa = 0;
    CVoltDepChan* ca = n.AddFastNaChannel();
    ca->m_dFractionCa = 1;
    ca->m_bUseGHK = 1;
    ca->m_nGHKValency = 2;
    ECaVariable = 1;
    ENaVariable = 1;
    ASSERT_EQ(n.PrepareRun(-65), 1);
    for (int k = 0; k < 2000; ++k) {
        n.m_dV = -65 + 60 * std::sin(k * 0.01);
        ASSERT_EQ(Step(n, 0.01), 1);
    }
    for (double v : {n.m_dCa, n.m_dNa, n.m_dECa, n.m_dENa, n.m_dPumpCurrent, n.m_dGHKCurrent})
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_TRUE(ui.messages.empty());
}
