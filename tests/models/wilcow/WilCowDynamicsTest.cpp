// The Wilson-Cowan step: the derivative and the classic Runge-Kutta step against values
// worked out apart from the program (wilcow_reference.py), the coupling of every kind of
// connexion, the stimuli, manual stimuli and settling.
#include "WilCowTestSupport.h"

#include <cmath>

using namespace wctest;

namespace {

// Checks the model's numerical step by integrating small circuits at fixed step sizes and
// comparing the activities with stored reference numbers. A test first sets initial levels, inputs
// and connexions, then calls InitRun to begin a run from them. Each Step then moves the model on
// by m_dStep and leaves its results in m_dAct, m_dStimIn and m_dDrive of the units. Tolerances
// widen with the number of steps, while exact comparison is kept for units that do identical
// arithmetic and for values that must not move. The later tests cover stimuli, the queue of manual
// stimuli and settling.
class WilCowDynamicsTest : public WilCowTest {
protected:
    // A model of one default unit started from E = I = 0.2.
    static void OneUnit(CWilCowData& d) { d.Unit(0).m_dInit[WC_I] = 0.2; }
    // InitRun puts the model back at time zero and at its initial levels, so a second call on the
    // same model starts afresh instead of going on. Set m_dInit, tonic inputs and connexions
    // before calling.
    static void Steps(CWilCowData& d, int n, double dt)
    {
        d.m_dStep = dt;
        d.InitRun();
        for (int i = 0; i < n; ++i)
            d.Step(false);
    }
};

TEST_F(WilCowDynamicsTest, DefaultUnitHasTheWorkedOffsetsAndDerivatives)
{
    CWilCowData d;
    OneUnit(d);
    d.InitRun();
    const WilCowUnitState& s = d.m_unitStates[0];
    // To the 7 significant digits of the hand working.
    EXPECT_NEAR(s.offset[WC_E], 0.005486299, 1e-9);
    EXPECT_NEAR(s.offset[WC_I], 0.0006108794, 1e-10);
    // Each ceiling is one less the offset: 1 - 0.005486299 = 0.9945137 for E.
    EXPECT_NEAR(s.ceiling[WC_E], 0.9945137, 1e-7);
    EXPECT_NEAR(s.ceiling[WC_I], 0.9993891, 1e-7);
    double dxdt[2] = {};
    // No step has been taken, so the state is still the one InitRun set, E = I = 0.2. Both
    // derivatives are negative there: each part begins by falling.
    d.WilCowDerivatives(d.m_state.data(), dxdt);
    EXPECT_NEAR(dxdt[0], -0.01317495, 1e-8);
    EXPECT_NEAR(dxdt[1], -0.01815248, 1e-8);
}

TEST_F(WilCowDynamicsTest, StepsMatchTheReferenceIntegration)
{
    // Reference: the classic step of wilcow_reference.py, to 1e-12.
    CWilCowData d;
    Steps(d, 1, 0.05);
    EXPECT_NEAR(d.Unit(0).m_dAct[WC_E], 0.20054891818006385, 1e-12);
    EXPECT_NEAR(d.Unit(0).m_dAct[WC_I], 0.10994239145663362, 1e-12);
    // This run begins again from the initial levels, which is why the time checked below is 4000 *
    // 0.05 = 200 and not 200.05.
    Steps(d, 4000, 0.05);
    EXPECT_NEAR(d.Unit(0).m_dAct[WC_E], 0.25301986688908773, 1e-10);
    EXPECT_NEAR(d.Unit(0).m_dAct[WC_I], 0.14204175421977464, 1e-10);
    EXPECT_NEAR(d.m_dTime, 200.0, 1e-9);
}

TEST_F(WilCowDynamicsTest, IdenticalUnconnectedCopiesEvolveAlike)
{
    CWilCowData d;
    for (int i = 0; i < 4; ++i)
        d.AddUnit(NewUnit(100 + 100 * i, 200)).m_dInit[WC_I] = 0.11;
    Steps(d, 4000, 0.05);
    EXPECT_NEAR(d.Unit(4).m_dAct[WC_E], 0.25301986688908773, 1e-10);
    // Equality is exact because every copy goes through the same operations in the same order. A
    // unit reading a neighbour's state, or a part at the wrong index, would show here.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(d.Unit(i).m_dAct[WC_E], d.Unit(0).m_dAct[WC_E]);
        EXPECT_EQ(d.Unit(i).m_dAct[WC_I], d.Unit(0).m_dAct[WC_I]);
    }
}

// Three units of each kind joined by every kind of connexion (reference circuit).
void Circuit(CWilCowData& d)
{
    CWilCowUnit& u0 = d.Unit(0);
    u0.m_dInit[WC_I] = 0.2;
    CWilCowUnit& u1 = d.AddUnit(NewUnit(100, 200, WC_KIND_E));
    u1.m_dInit[WC_E] = 0.3;
    u1.m_dInit[WC_I] = 0.5;
    CWilCowUnit& u2 = d.AddUnit(NewUnit(100, 300, WC_KIND_I));
    u2.m_dInit[WC_E] = 0.4;
    u2.m_dInit[WC_I] = 0.1;
    u2.m_dTonic[WC_E] = 0.0;
    u2.m_dTonic[WC_I] = 0.5;
    // The arguments are source, target, source part, target part and weight type. Together the
    // five cover all four pairings of E and I, and each has its own weight type, so a mixed-up
    // weight or part changes the reference values.
    d.AddConnection(std::make_unique<CWilCowCx>(0, 1, WC_E, WC_E, 0));
    d.AddConnection(std::make_unique<CWilCowCx>(1, 2, WC_E, WC_I, 1));
    d.AddConnection(std::make_unique<CWilCowCx>(2, 0, WC_I, WC_E, 2));
    d.AddConnection(std::make_unique<CWilCowCx>(2, 0, WC_I, WC_I, 3));
    d.AddConnection(std::make_unique<CWilCowCx>(0, 2, WC_E, WC_I, 4));
}

TEST_F(WilCowDynamicsTest, EveryKindOfConnexionCouplesAtEachStagesPoint)
{
    const struct {
        int steps;
        double expected[6];
        double tolerance;
    } cases[] = {
        {1, {0.1977258988409205, 0.1978781261108351, 0.3048183835676202, 0.5, 0.4, 0.10986124616705896}, 1e-13},
        {50, {0.10613035002178504, 0.10931895438604614, 0.4395102431020329, 0.5, 0.4, 0.38500394762590656}, 1e-11},
    };
    for (const auto& c : cases) {
        CWilCowData d;
        Circuit(d);
        Steps(d, c.steps, 0.1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(d.Unit(i).m_dAct[WC_E], c.expected[2 * i], c.tolerance) << c.steps << " steps, unit " << i;
            EXPECT_NEAR(d.Unit(i).m_dAct[WC_I], c.expected[2 * i + 1], c.tolerance) << c.steps << " steps, unit " << i;
        }
        // The part a unit lacks keeps its initial value.
        EXPECT_EQ(d.Unit(1).m_dAct[WC_I], 0.5);
        EXPECT_EQ(d.Unit(2).m_dAct[WC_E], 0.4);
    }
}

// With no activity and no input both derivatives must be zero, so the response to zero input has
// to vanish. The tolerance of 1e-15 leaves room for rounding and no more.
TEST_F(WilCowDynamicsTest, UnitAtRestWithoutInputStaysThere)
{
    CWilCowData d;
    CWilCowUnit& u = d.Unit(0);
    u.m_dInit[WC_E] = u.m_dInit[WC_I] = 0.0;
    u.m_dTonic[WC_E] = u.m_dTonic[WC_I] = 0.0;
    Steps(d, 100, 0.1);
    EXPECT_NEAR(u.m_dAct[WC_E], 0.0, 1e-15);
    EXPECT_NEAR(u.m_dAct[WC_I], 0.0, 1e-15);
}

TEST_F(WilCowDynamicsTest, EachKindOfStimulusMatchesTheReference)
{
    const auto withStim = [](std::unique_ptr<CStim> stim, int partFlag, int steps) {
        auto d = std::make_unique<CWilCowData>();
        d->Unit(0).m_dInit[WC_I] = 0.2;
        d->AddStim(0, partFlag, std::move(stim), 0, -2);
        Steps(*d, steps, 0.1);
        return std::make_pair(d->Unit(0).m_dAct[WC_E], d->Unit(0).m_dAct[WC_I]);
    };
    auto sine = Pulse(1.0, 0.0, 5.0, CEventTrigger::kSine);
    sine->period = 20.0;
    sine->offset = 0.5;
    auto equation = Pulse(0.0, 0.0, 5.0, CEventTrigger::kEquation);
    // The equation gives 1.5 only between 2 and 4. Its case runs 60 steps of 0.1, to time 6, so
    // the input both comes on and goes off within the run.
    equation->SetEquation(QStringLiteral("t > 2 && t < 4 ? 1.5 : 0"));
    const struct {
        const char* what;
        std::pair<double, double> got;
        double e, i;
    } cases[] = {
        {"single pulse", withStim(Pulse(2.5, 1.0, 2.0), 1, 40), 0.30186460917077945, 0.22560076201211812},
        {"sine", withStim(std::move(sine), 0, 100), 0.08357401381972737, 0.12371126751021502},
        {"equation", withStim(std::move(equation), 1, 60), 0.27603583047871694, 0.20171193105912627},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.got.first, c.e, 1e-11) << c.what;
        EXPECT_NEAR(c.got.second, c.i, 1e-11) << c.what;
    }
}

TEST_F(WilCowDynamicsTest, SharedPulseTrainGivesEveryMarkerTheSameValue)
{
    // A Poisson train drawn once per step: two markers of it on two identical units keep
    // them identical, however the intervals fall.
    CWilCowData d;
    d.Unit(0).m_dInit[WC_I] = 0.2;
    d.AddUnit(NewUnit(100, 200));
    auto train = Pulse(3.0, 0.0, 0.5, CEventTrigger::kPoissonTrain);
    train->trigger.interval = 2.0;
    CWilCowStim* m = d.AddStim(0, 1, std::move(train), 0, -2);
    // Adds a second marker for the same stimulus object instead of a second train. Two trains
    // would draw their intervals separately and the units would drift apart.
    d.NewStimAddIn(1, 1, m->m_pStim, 0, -2);
    d.m_dStep = 0.1;
    d.InitRun();
    int pulses = 0;
    for (int i = 0; i < 2000; ++i) {
        d.Step(false);
        ASSERT_EQ(d.Unit(0).m_dStimIn[WC_E], d.Unit(1).m_dStimIn[WC_E]) << "step " << i;
        // Counts steps with input, not pulses, so a pulse lasting several steps is counted several
        // times. The check at the end keeps the test from passing on a train that never fired.
        pulses += d.Unit(0).m_dStimIn[WC_E] != 0;
    }
    EXPECT_EQ(d.Unit(0).m_dAct[WC_E], d.Unit(1).m_dAct[WC_E]);
    EXPECT_GT(pulses, 100) << "the train ran";
}

TEST_F(WilCowDynamicsTest, ManualStimulusActsForItsDurationInSteps)
{
    const struct {
        double duration;
        int low, high;
    } cases[] = {{1.0, 10, 11}, {0.0, 1, 1}, {0.25, 3, 3}};
    // With steps of 0.1, a duration of 0.25 covers the steps at 0, 0.1 and 0.2, so three. A
    // duration of 0 still acts for one step. For 1.0 either 10 or 11 is accepted, since sums of
    // 0.1 are not exact in binary.
    for (const auto& c : cases) {
        CWilCowData d;
        d.m_dStep = 0.1;
        d.InitRun();
        d.m_nStimTarget = 0;
        d.m_nStimSetting = WC_I;
        d.m_dStimAmplitude = -0.75;
        d.m_dStimDuration = c.duration;
        d.QueueManualStimulus();
        int acted = 0;
        // Thirty steps reach time 3, well past the longest duration, so an ended stimulus must
        // have left m_pending by the check below.
        for (int i = 0; i < 30; ++i) {
            d.Step(false);
            if (d.Unit(0).m_dStimIn[WC_I] != 0.0) {
                EXPECT_EQ(d.Unit(0).m_dStimIn[WC_I], -0.75);
                EXPECT_EQ(d.Unit(0).m_dDrive[WC_I], -0.75);
                ++acted;
            }
        }
        EXPECT_GE(acted, c.low) << c.duration;
        EXPECT_LE(acted, c.high) << c.duration;
        EXPECT_TRUE(d.m_pending.empty());
    }
}

TEST_F(WilCowDynamicsTest, SettlingStepsUseTonicInputsOnlyAndKeepTimeAtZero)
{
    CWilCowData d;
    d.AddStim(0, 1, Pulse(5.0, 0.0, 100.0), 0, -2);
    d.m_dStep = 0.05;
    d.InitRun();
    d.QueueManualStimulus();
    // The argument true makes this a settling step: activity moves, but the clock, the stimulus
    // marker and the queue do not.
    d.Step(true);
    EXPECT_EQ(d.m_dTime, 0.0);
    EXPECT_EQ(d.Unit(0).m_dStimIn[WC_E], 0.0);
    EXPECT_EQ(d.Unit(0).m_dDrive[WC_E], 1.7);
    EXPECT_EQ(d.m_pending.size(), 1u) << "a manual stimulus waits for the run";
    // Same value as the first run step without stimuli, so settling uses the same integration with
    // the tonic drive of 1.7.
    EXPECT_NEAR(d.Unit(0).m_dAct[WC_E], 0.20054891818006385, 1e-12) << "the default unit's first step";
}

TEST_F(WilCowDynamicsTest, QueuedManualStimulusFollowsItsUnit)
{
    CWilCowData d;
    d.AddUnit(NewUnit(100, 200));
    d.AddUnit(NewUnit(100, 300));
    d.m_nStimTarget = 2;
    d.QueueManualStimulus();
    // The target is taken when the stimulus is queued; changing m_nStimTarget afterwards leaves
    // the first entry at unit 2.
    d.m_nStimTarget = 0;
    d.QueueManualStimulus();
    ASSERT_EQ(d.DeleteUnit(1), 1);
    ASSERT_EQ(d.m_pending.size(), 2u);
    // Deleting unit 1 moves unit 2 down to index 1, and the queued target must follow or it would
    // act on the wrong unit.
    EXPECT_EQ(d.m_pending[0].target, 1);
    ASSERT_EQ(d.DeleteUnit(0), 1);
    ASSERT_EQ(d.m_pending.size(), 1u) << "the stimulus of the deleted unit is dropped";
    // Deleting unit 0 drops the second entry and shifts the first again, from 1 to 0.
    EXPECT_EQ(d.m_pending[0].target, 0);
}

TEST_F(WilCowDynamicsTest, NoTimeConstantTheEditsAllowGivesNaN)
{
    CWilCowData d;
    // The limits are found by position in m_unitProps, so a change in the order of that table
    // changes what is read here.
    const double least = d.m_unitProps[1].m_dMin;
    EXPECT_GT(least, 0.0);
    EXPECT_EQ(d.m_unitProps[7].m_dMin, least);
    CWilCowUnit& u = d.Unit(0);
    u.m_dTau[WC_E] = u.m_dTau[WC_I] = least;
    Steps(d, 200, 0.05);
    // Only finiteness is asked, not accuracy: the step of 0.05 is long beside the shortest time
    // constant allowed.
    EXPECT_TRUE(std::isfinite(u.m_dAct[WC_E]));
    EXPECT_TRUE(std::isfinite(u.m_dAct[WC_I]));
}

} // namespace
