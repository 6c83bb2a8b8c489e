// The passive cable: its derived constants and unit response against values worked out
// apart from the program (cable_reference.py beside this file, from the textbook forms
// with Python's math.erfc), the superposition of the two pulses, sweeps run step by step
// and whole, the distance display's sweep, and runs refused for their memory.
#include "CableTestSupport.h"

#include <cmath>
#include <limits>
#include <set>

using namespace cabletest;

namespace {

struct Cable {
    double diameter, Ri, Rm, Cm;
};
constexpr Cable kDefault{20.0, 0.1, 10.0, 1.0};
constexpr Cable kOther{5.0, 0.2, 20.0, 2.0};

void Set(CCableData& data, const Cable& c)
{
    data.m_diameter = c.diameter;
    data.m_Ri = c.Ri;
    data.m_Rm = c.Rm;
    data.m_Cm = c.Cm;
    data.ComputeCableConstants();
}

// Relative agreement, with an absolute floor for values that underflow.
void ExpectClose(double actual, double expected, double relative, double floor = 1e-300)
{
    EXPECT_NEAR(actual, expected, std::max(std::fabs(expected) * relative, floor));
}

class CableDataTest : public CableTest {};

TEST_F(CableDataTest, DerivedConstantsFollowTheTextbookForms)
{
    // tau = Rm Cm; lambda = sqrt(Rm d / 4 Ri); input resistance = Ri lambda / (2 pi a^2),
    // half of a semi-infinite cable's because the current flows both ways.
    const struct {
        Cable cable;
        double tau, lambda, input;
    } cases[] = {
        {{20.0, 0.1, 10.0, 1.0}, 10, 2.2360679774997898, 3.5588127170858859},
        {{5.0, 0.2, 20.0, 2.0}, 40, 1.1180339887498949, 56.941003473374174},
        {{0.5, 4.0, 50.0, 0.5}, 24.999999999999996, 0.125, 12732.39544735163},
        {{1000.0, 0.01, 0.01, 100.0}, 1, 1.5811388300841898, 0.00010065842420897407},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cable.diameter);
        CCableData data;
        Set(data, c.cable);
        ExpectClose(data.m_timeConstant, c.tau, 1e-12);
        ExpectClose(data.m_lengthConstant, c.lambda, 1e-12);
        ExpectClose(data.m_inputResistance, c.input, 1e-12);
    }
    // A new data object has them at its defaults: 3.5588 MOhm, 10 ms, 2.2361 mm.
    CCableData fresh;
    EXPECT_NEAR(fresh.m_inputResistance, 3.5588, 5e-5);
    EXPECT_NEAR(fresh.m_timeConstant, 10.0, 1e-12);
    EXPECT_NEAR(fresh.m_lengthConstant, 2.2361, 5e-5);
}

TEST_F(CableDataTest, UnitResponseAgreesWithTheIndependentEvaluation)
{
    const struct {
        Cable cable;
        double x, t, u;
    } cases[] = {
        {kDefault, 0.0, 0.1, 0.40023445572643407},
        {kDefault, 0.0, 0.5, 0.88319185436148995},
        {kDefault, 0.0, 1.0, 1.2287838441337435},
        {kDefault, 0.0, 10.0, 2.9990142986478054},
        {kDefault, 0.0, 100.0, 3.5587851568699671},
        {kDefault, 0.5, 0.1, 0.024276432950802472},
        {kDefault, 0.5, 0.5, 0.30888192004177495},
        {kDefault, 0.5, 1.0, 0.59851285853241709},
        {kDefault, 0.5, 10.0, 2.2903845590767364},
        {kDefault, 0.5, 100.0, 2.8457040646727854},
        {kDefault, 1.0, 0.1, 0.00021246929180639048},
        {kDefault, 1.0, 0.5, 0.077196610164874807},
        {kDefault, 1.0, 1.0, 0.24895424861848051},
        {kDefault, 1.0, 10.0, 1.733303669433768},
        {kDefault, 1.0, 100.0, 2.2755034649082848},
        {kDefault, 2.5, 0.1, 1.6299487053301053e-16},
        {kDefault, 2.5, 0.5, 0.00010922997545467508},
        {kDefault, 2.5, 1.0, 0.00587057090963516},
        {kDefault, 2.5, 10.0, 0.70396097326330043},
        {kDefault, 2.5, 100.0, 1.1634270182991047},
        {kDefault, 4.0, 0.1, 4.4037123842466011e-38},
        {kDefault, 4.0, 0.5, 2.7657702500224436e-09},
        {kDefault, 4.0, 1.0, 2.0766402862121684e-05},
        {kDefault, 4.0, 10.0, 0.25415166862719235},
        {kDefault, 4.0, 100.0, 0.59483546049909553},
        {kOther, 0.0, 0.1, 3.2098769835408962},
        {kOther, 0.0, 0.5, 7.1536656066939823},
        {kOther, 0.0, 1.0, 10.074954743506263},
        {kOther, 0.0, 10.0, 29.637785350443515},
        {kOther, 0.0, 100.0, 55.497701712519735},
        {kOther, 0.5, 0.1, 1.5408319086729618e-10},
        {kOther, 0.5, 0.5, 0.012320170773907712},
        {kOther, 0.5, 1.0, 0.21200698514733995},
        {kOther, 0.5, 10.0, 11.255529035312097},
        {kOther, 0.5, 100.0, 34.987461682973425},
        {kOther, 1.0, 0.1, 3.5491724645828426e-37},
        {kOther, 1.0, 0.5, 2.2926908795855638e-08},
        {kOther, 1.0, 1.0, 0.00017786025299646165},
        {kOther, 1.0, 10.0, 3.3310991053345798},
        {kOther, 1.0, 100.0, 21.923510681964459},
        {kOther, 2.5, 0.1, 2.2762884547537826e-220},
        {kOther, 2.5, 0.5, 1.3003995037251663e-45},
        {kOther, 2.5, 1.0, 1.8572558226529284e-23},
        {kOther, 2.5, 10.0, 0.013783731938579964},
        {kOther, 2.5, 100.0, 5.1043322863021494},
        {kOther, 4.0, 0.5, 9.1147041498945284e-114},
        {kOther, 4.0, 1.0, 9.8428356574483353e-58},
        {kOther, 4.0, 10.0, 2.469535500118983e-06},
        {kOther, 4.0, 100.0, 1.046114881784898},
        // at the stimulus site and very early
        {kDefault, 0.0, 1e-06, 0.0012698726763556269},
        {kDefault, 0.0, 0.001, 0.040155562772322489},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cable.diameter << " um, x " << c.x << " mm, t " << c.t << " ms");
        CCableData data;
        Set(data, c.cable);
        // Tail values lose a few digits where the two terms nearly cancel.
        ExpectClose(data.UnitResponse(c.x, c.t), c.u, 1e-9);
        // The infinite cable is the same on both sides.
        EXPECT_EQ(data.UnitResponse(-c.x, c.t), data.UnitResponse(c.x, c.t));
    }
}

TEST_F(CableDataTest, AtTheStimulusSiteTheResponseIsErfAndTendsToTheInputResistance)
{
    CCableData data;
    for (double t : {0.01, 0.3, 7.0, 60.0}) {
        const double s = std::sqrt(t / data.m_timeConstant);
        ExpectClose(data.UnitResponse(0.0, t), data.m_ri * data.m_lambdaCm * std::erf(s) / 2e6, 1e-13);
    }
    ExpectClose(data.UnitResponse(0.0, 1e4), data.m_inputResistance, 1e-12);
    EXPECT_EQ(data.UnitResponse(1.0, 0.0), 0.0);
    EXPECT_EQ(data.UnitResponse(1.0, -1.0), 0.0);
}

TEST_F(CableDataTest, FarAlongTheCableTheResponseIsZeroNotANumber)
{
    // 0.5 um gives a space constant of 0.125 mm with the textbook values above: a 1000 mm
    // cable reaches 8000 space constants, where e^X alone overflows.
    CCableData data;
    Set(data, {0.5, 4.0, 50.0, 0.5});
    for (double x : {50.0, 88.0, 100.0, 500.0, 1000.0, 1e6, 1e300}) {
        for (double t : {1e-6, 0.1, 1.0, 100.0, 1e4, 1e7}) {
            SCOPED_TRACE(testing::Message() << "x " << x << " t " << t);
            const double u = data.UnitResponse(x, t);
            EXPECT_TRUE(std::isfinite(u));
            EXPECT_GE(u, 0.0);
            EXPECT_LT(u, 1e-150); // 2 Rin e^-400 at 50 mm, the nearest
        }
    }

    // A whole run along such a cable: every profile point and electrode stays finite.
    data.m_cableLength = 1000.0;
    for (int i = 0; i < CCableData::kElectrodes; ++i)
        data.m_electrodePos[i] = 200.0 * (i + 1);
    data.m_dSweepDuration = 10.0;
    ASSERT_TRUE(data.PrepareRun());
    bool finite = true;
    while (true) {
        const bool more = data.Step();
        for (float v : data.m_profile)
            finite = finite && std::isfinite(v);
        if (!more)
            break;
    }
    EXPECT_TRUE(finite);
    for (int i = 0; i < CCableData::kTraces; ++i)
        for (float v : data.Trace(i)->m_sweeps.back())
            ASSERT_TRUE(std::isfinite(v)) << i;
}

TEST_F(CableDataTest, NoValueAnEditAcceptsGivesAValueThatIsNotANumberInARun)
{
    for (const ParamRow<CCableData>& row : CCableData::ParamTable()) {
        for (double limit : {row.minimum, row.maximum}) {
            SCOPED_TRACE(testing::Message() << row.name << " " << limit);
            CCableData data;
            row.value(data) = limit;
            data.ComputeCableConstants();
            ASSERT_TRUE(data.PrepareRun());
            data.RunSweep();
            for (int i = 0; i < CCableData::kTraces; ++i)
                for (float v : data.Trace(i)->m_sweeps.back())
                    ASSERT_TRUE(std::isfinite(v)) << i;
            for (float v : data.m_profile)
                ASSERT_TRUE(std::isfinite(v));
            for (double v : {data.m_inputResistance, data.m_lengthConstant, data.m_timeConstant})
                EXPECT_TRUE(std::isfinite(v)) << v;
        }
    }
}

TEST_F(CableDataTest, ACableWithoutResistanceOrCapacitanceGivesNoResponse)
{
    // Only a spin range widened by the teacher lets such a value in; nothing divides by it.
    for (Cable c : {Cable{0.0, 0.1, 10.0, 1.0}, Cable{20.0, 0.0, 10.0, 1.0}, Cable{20.0, 0.1, 0.0, 1.0},
                    Cable{20.0, 0.1, 10.0, 0.0}}) {
        CCableData data;
        Set(data, c);
        EXPECT_EQ(data.UnitResponse(0.0, 1.0), 0.0);
        data.m_dSweepDuration = 2.0;
        ASSERT_TRUE(data.PrepareRun());
        data.RunSweep();
        for (float v : data.Trace(0)->m_sweeps.back())
            EXPECT_EQ(v, 0.0f);
    }
}

// ---- Superposition ----

TEST_F(CableDataTest, TheDefaultSweepHoldsTheTwoPulses)
{
    CCableData data;
    ASSERT_TRUE(data.PrepareRun());
    EXPECT_EQ(data.m_nSamplesPerSweep, 1001);
    EXPECT_EQ(data.m_nSampleIndex, 1);
    EXPECT_DOUBLE_EQ(data.m_dRecordedEnd, 0.1);
    EXPECT_EQ(std::vector<int>(data.m_pulseStep, data.m_pulseStep + 4), (std::vector<int>{50, 550, 800, 850}));
    for (int i = 0; i < CCableData::kTraces; ++i) {
        ASSERT_EQ(data.Trace(i)->GetSweepCount(), 1);
        EXPECT_EQ(data.Trace(i)->m_sweeps[0], std::vector<float>{0.0f}) << "every sweep starts with 0 at t = 0";
    }
    data.RunSweep();
    EXPECT_DOUBLE_EQ(data.m_dRecordedEnd, 100.0);

    // Electrodes E1, E2 and E5 at 0, 1 and 4 mm against the reference: step n, value.
    const struct {
        int trace;
        int n;
        double v;
    } cases[] = {
        {0, 1, 0},
        {0, 50, 0},
        {0, 51, 0.40023445572643407},
        {0, 100, 2.429564046438367},
        {0, 550, 3.5532417436227517},
        {0, 551, 3.1530674587952729},
        {0, 700, 0.2952142827348756},
        {0, 850, 2.4802505645070561},
        {0, 900, 0.59832500579991121},
        {0, 1000, 0.14395745131307036},
        {1, 51, 0.00021246929180639048},
        {1, 100, 1.2037449885731326},
        {1, 550, 2.2700076433031433},
        {1, 551, 2.2698547467936869},
        {1, 700, 0.28836082031694676},
        {1, 850, 1.2537571748270211},
        {1, 900, 0.55809606090846731},
        {1, 1000, 0.13999864174183596},
        {4, 51, 4.4037123842466011e-38},
        {4, 100, 0.071644728824219239},
        {4, 550, 0.5900057188270772},
        {4, 551, 0.59005700126371907},
        {4, 700, 0.20370447036338823},
        {4, 850, 0.1125823004822667},
        {4, 900, 0.20644213172657938},
        {4, 1000, 0.092499605637882232},
    };
    for (const auto& c : cases) {
        const CDatTrace::Sweep& s = data.Trace(c.trace)->m_sweeps[0];
        ASSERT_EQ(s.size(), 1001u);
        // Samples are single precision.
        SCOPED_TRACE(testing::Message() << "trace " << c.trace << " step " << c.n);
        ExpectClose(s[size_t(c.n)], c.v, 1e-6, 1e-44);
    }
    // The running profile at the last step: points 0 and 10 lie on electrodes E1 and E2.
    // It is summed in single precision from terms of up to 3.6 mV: 2e-6 mV apart at most.
    ExpectClose(data.m_profile[0], 0.14395745131307036, 0, 2e-6);
    ExpectClose(data.m_profile[10], 0.13999864174183596, 0, 2e-6);
    // The current rises one step after each onset, with the first response.
    const CDatTrace::Sweep& stim = data.Trace(CCableData::kStimTrace)->m_sweeps[0];
    for (int n = 0; n <= 1000; ++n) {
        const float expected = (n > 50 && n <= 550) || (n > 800 && n <= 850) ? 1.0f : 0.0f;
        ASSERT_EQ(stim[size_t(n)], expected) << n;
    }
}

// The samples of trace i after a whole sweep with the pulses given.
CDatTrace::Sweep SweepWith(double amp1, double delay1, double dur1, double amp2, double delay2, double dur2,
                           int trace = 1)
{
    CCableData data;
    data.m_stimAmp[0] = amp1;
    data.m_stimDelay[0] = delay1;
    data.m_stimDuration[0] = dur1;
    data.m_stimAmp[1] = amp2;
    data.m_stimDelay[1] = delay2;
    data.m_stimDuration[1] = dur2;
    EXPECT_TRUE(data.PrepareRun());
    data.RunSweep();
    return data.Trace(trace)->m_sweeps.back();
}

TEST_F(CableDataTest, OverlappingPulsesAdd)
{
    // 2 nA from 10 ms for 40 ms and -0.5 nA from 30 ms for 30 ms, at 1 mm.
    const CDatTrace::Sweep both = SweepWith(2.0, 10.0, 40.0, -0.5, 30.0, 30.0);
    const struct {
        int n;
        double v;
    } reference[] = {
        {150, 2.4074899771462652}, {300, 4.2331923316336759},    {350, 3.7715602160851116},
        {450, 3.5006878663754302}, {600, -0.039239330443267439}, {700, 0.051233877526427718},
    };
    for (const auto& r : reference) {
        SCOPED_TRACE(r.n);
        ExpectClose(both[size_t(r.n)], r.v, 1e-6);
    }

    const CDatTrace::Sweep first = SweepWith(2.0, 10.0, 40.0, 0.0, 30.0, 30.0);
    const CDatTrace::Sweep second = SweepWith(0.0, 10.0, 40.0, -0.5, 30.0, 30.0);
    ASSERT_EQ(both.size(), first.size());
    for (size_t n = 0; n < both.size(); ++n)
        ASSERT_NEAR(both[n], first[n] + second[n], 2e-6) << n; // three roundings to float
    // The current adds too: 1.5 nA while both are on.
    const CDatTrace::Sweep stim = SweepWith(2.0, 10.0, 40.0, -0.5, 30.0, 30.0, CCableData::kStimTrace);
    EXPECT_EQ(stim[200], 2.0f);
    EXPECT_EQ(stim[400], 1.5f);
    EXPECT_EQ(stim[550], -0.5f);
}

TEST_F(CableDataTest, APulseShorterThanHalfASampleContributesNothing)
{
    // 0.04 ms at a 0.1 ms interval rounds to no step: its on and off terms cancel.
    for (int trace : {0, 1, 4, CCableData::kStimTrace}) {
        const CDatTrace::Sweep s = SweepWith(0.0, 5.0, 50.0, 5.0, 20.0, 0.04, trace);
        for (float v : s)
            ASSERT_EQ(v, 0.0f) << trace;
    }
    // 0.06 ms rounds to one step and is seen.
    const CDatTrace::Sweep longer = SweepWith(0.0, 5.0, 50.0, 5.0, 20.0, 0.06, 0);
    EXPECT_GT(longer[201], 0.0f);
}

TEST_F(CableDataTest, PulsesOutsideTheSweepIndexNoBufferWrongly)
{
    // A negative start (a spin range widened by the teacher) is a pulse that began before
    // the sweep; one beyond it never comes.
    const CDatTrace::Sweep early = SweepWith(1.0, -3.0, 5.0, 1.0, 500.0, 5.0, 0);
    ASSERT_EQ(early.size(), 1001u);
    EXPECT_GT(early[5], 0.0f);
    CCableData data;
    data.m_stimDelay[0] = -3.0;
    data.m_stimDuration[0] = -2.0;
    data.m_stimDelay[1] = 1e12;
    ASSERT_TRUE(data.PrepareRun());
    EXPECT_EQ(std::vector<int>(data.m_pulseStep, data.m_pulseStep + 4), (std::vector<int>{0, 0, 1001, 1001}));
    data.RunSweep();
    for (float v : data.Trace(0)->m_sweeps.back())
        EXPECT_EQ(v, 0.0f);
}

// ---- Progressive and whole sweeps ----

TEST_F(CableDataTest, StepByStepWithPausesGivesTheWholeSweepsSamples)
{
    CCableData whole;
    ASSERT_TRUE(whole.PrepareRun());
    whole.RunSweep();

    // Stepped one sampling interval at a time, drawn as a running view draws, with two
    // pauses in which the user edits the cable (the setup view then recomputes the
    // constants): the sweep under way keeps the values it started with.
    CCableData stepped;
    ASSERT_TRUE(stepped.PrepareRun());
    QImage image = WhiteImage(400, 300);
    CDC dc(image);
    int steps = 0;
    bool more = true;
    while (more) {
        if (steps == 300 || steps == 777) {
            stepped.m_Rm = 40.0;
            stepped.m_electrodePos[1] = 3.5;
            stepped.m_cableLength = 9.0;
            stepped.ComputeCableConstants();
        }
        more = stepped.Step();
        if (steps % 2) // the results view draws every other step
            for (int i = 0; i < CCableData::kTraces; ++i)
                stepped.Trace(i)->DrawNewest(dc, steps % 400);
        ++steps;
    }
    EXPECT_EQ(steps, 1000);
    EXPECT_FALSE(stepped.Step()) << "nothing after the last step";
    EXPECT_EQ(stepped.m_nSampleIndex, 1001);
    for (int i = 0; i < CCableData::kTraces; ++i)
        EXPECT_EQ(stepped.Trace(i)->m_sweeps.back(), whole.Trace(i)->m_sweeps.back()) << i;
    EXPECT_EQ(stepped.m_profile, whole.m_profile);
    EXPECT_DOUBLE_EQ(stepped.m_dRecordedEnd, whole.m_dRecordedEnd);
}

TEST_F(CableDataTest, HiddenTracesAndSwitchedOffElectrodesRecordNothingNew)
{
    CCableData data;
    data.m_electrodeOn[2] = 0;
    data.m_axes[CCableData::kStimAxis].m_bVisible = 0;
    ASSERT_TRUE(data.PrepareRun());
    data.RunSweep();
    EXPECT_EQ(data.Trace(0)->m_sweeps[0].size(), 1001u);
    EXPECT_EQ(data.Trace(2)->m_sweeps[0].size(), 1u);
    EXPECT_EQ(data.Trace(CCableData::kStimTrace)->m_sweeps[0].size(), 1u);
    EXPECT_EQ(data.m_current[2], 0.0);
    EXPECT_EQ(data.m_current[CCableData::kStimTrace], 0.0);
    // The profile point at the switched-off electrode is computed all the same.
    CCableData allOn;
    ASSERT_TRUE(allOn.PrepareRun());
    allOn.RunSweep();
    EXPECT_EQ(data.m_profile, allOn.m_profile);
    // A second sweep goes beside the first.
    ASSERT_TRUE(data.PrepareRun());
    data.RunSweep();
    EXPECT_EQ(data.Trace(0)->GetSweepCount(), 2);
    EXPECT_EQ(data.Trace(0)->m_sweeps[0], data.Trace(0)->m_sweeps[1]);
}

TEST_F(CableDataTest, NothingIsSolvedOutsideAPreparedSweep)
{
    CCableData data;
    data.Solve();
    EXPECT_FALSE(data.Step());
    data.StoreSweep();
    EXPECT_EQ(data.m_auxTrace.GetSweepCount(), 0);
    ASSERT_TRUE(data.PrepareRun());
    data.RunSweep();
    data.StoreSweep();
    EXPECT_EQ(data.m_unitRespPool.capacity(), 0u) << "the buffers are freed at the end of the sweep";
    for (const double* unit : data.m_electrodeUnitResp)
        EXPECT_EQ(unit, nullptr);
    for (const double* unit : data.m_profileUnitResp)
        EXPECT_EQ(unit, nullptr);
    data.Solve();
    EXPECT_FALSE(data.Step());
}

// ---- Voltage against distance ----

TEST_F(CableDataTest, TheDistanceSweepIsTheLastProfileAboutTheStimulusSite)
{
    CCableData data;
    data.m_nDisplayMode = CCableData::kDistanceMode;
    data.m_distMaxTime = 1.0;
    data.m_stimDelay[0] = 0.0;
    data.m_stimAmp[1] = 0.0;
    ASSERT_TRUE(data.PrepareRun());
    EXPECT_EQ(data.m_nSamplesPerSweep, 10) << "the whole part of 1 / 0.1, no +1";
    int steps = 0;
    while (data.Step())
        ++steps;
    EXPECT_EQ(steps + 1, 9) << "steps 1 to 9";
    EXPECT_DOUBLE_EQ(data.m_dRecordedEnd, 0.9);
    for (int i = 0; i < CCableData::kTraces; ++i)
        EXPECT_EQ(data.Trace(i)->GetSweepCount(), 0) << "no trace records in this mode";

    // The profile at 0.9 ms, point k at k * 5 / 50 mm; single precision.
    const struct {
        int k;
        double v;
    } reference[] = {
        {0, 1.1695210907378673}, {1, 1.0175949425430735}, {10, 0.21396583572165367}, {49, 6.0447812251183616e-08}};
    ASSERT_EQ(data.m_profile.size(), 50u);
    for (const auto& r : reference) {
        SCOPED_TRACE(r.k);
        ExpectClose(data.m_profile[size_t(r.k)], r.v, 1e-6);
    }

    data.StoreSweep();
    ASSERT_EQ(data.m_auxTrace.GetSweepCount(), 1);
    EXPECT_EQ(data.m_auxTrace.m_nCurrentSweep, 0);
    const CDatTrace::Sweep& sweep = data.m_auxTrace.m_sweeps[0];
    ASSERT_EQ(sweep.size(), 99u);
    EXPECT_EQ(sweep[49], data.m_profile[0]);
    EXPECT_EQ(sweep[0], data.m_profile[49]);
    for (int d = 1; d <= 49; ++d)
        ASSERT_EQ(sweep[size_t(49 - d)], sweep[size_t(49 + d)]) << d;

    data.m_symmetric = 0;
    ASSERT_TRUE(data.PrepareRun());
    data.RunSweep();
    data.StoreSweep();
    ASSERT_EQ(data.m_auxTrace.GetSweepCount(), 2);
    EXPECT_EQ(data.m_auxTrace.m_nCurrentSweep, 1);
    EXPECT_EQ(data.m_auxTrace.m_sweeps[1], data.m_profile);
}

TEST_F(CableDataTest, ADistanceRunOfOneSampleSolvesNothing)
{
    // 1 ms at a 1 ms interval is one sample: step 1 has no place in the sweep.
    CCableData data;
    data.m_nDisplayMode = CCableData::kDistanceMode;
    data.m_distMaxTime = 1.0;
    data.m_dStep = 1.0;
    ASSERT_TRUE(data.PrepareRun());
    EXPECT_EQ(data.m_nSamplesPerSweep, 1);
    EXPECT_FALSE(data.Step());
    EXPECT_EQ(data.m_profile, std::vector<float>(50, 0.0f));
    data.StoreSweep();
    EXPECT_EQ(data.m_auxTrace.m_sweeps.back(), std::vector<float>(99, 0.0f));
}

// ---- Memory ----

TEST_F(CableDataTest, ARunThatWouldPassTheMemoryLimitIsRefusedBeforeAnythingIsAllocated)
{
    // Voltage-time runs hold 4 bytes per sample of six traces and 8 per sample of 55
    // unit-response buffers: 464 bytes a sample. At 1/1024 ms a sweep of 1683.7265625 ms
    // has 1,724,137 samples, 799,999,568 bytes; one sample more passes 800,000,000.
    CCableData data;
    data.m_dStep = 1.0 / 1024;
    data.m_dSweepDuration = 1683.7265625;
    EXPECT_EQ(data.EstimateRunBytes(), 799999568u);
    data.m_dSweepDuration = 1683.7275390625;
    EXPECT_EQ(data.EstimateRunBytes(), 800000032u);
    ui.ExpectMessage(kMemoryText);
    EXPECT_FALSE(data.PrepareRun());
    for (int i = 0; i < CCableData::kTraces; ++i)
        EXPECT_EQ(data.Trace(i)->GetSweepCount(), 0);
    EXPECT_EQ(data.m_unitRespPool.capacity(), 0u);
    EXPECT_EQ(data.m_profile.capacity(), 0u);
    EXPECT_FALSE(data.Step());

    // Samples already on record count as well: 200 of them are 800 bytes more.
    data.m_dSweepDuration = 1683.7265625;
    data.Trace(3)->m_sweeps.assign(1, CDatTrace::Sweep(200));
    ui.ExpectMessage(kMemoryText);
    EXPECT_FALSE(data.PrepareRun());
    EXPECT_EQ(data.Trace(0)->GetSweepCount(), 0);

    // Distance runs: 8 bytes per sample of 50 buffers, and the stored profile.
    CCableData distance;
    distance.m_nDisplayMode = CCableData::kDistanceMode;
    distance.m_distMaxTime = 9999.0;
    distance.m_dStep = 1.0 / 1024;
    EXPECT_EQ(distance.EstimateRunBytes(), 4u * 99 + 8u * 10238976 * 50);
    ui.ExpectMessage(kMemoryText);
    EXPECT_FALSE(distance.PrepareRun());
    EXPECT_EQ(distance.m_profile.capacity(), 0u);
}

// ---- Display ----

TEST_F(CableDataTest, TraceVisibilityAndAxes)
{
    CCableData data;
    // The results view's voltage-time layout: axes 0 and 5 shown.
    for (int i = 0; i < CCableData::kTraces; ++i) {
        EXPECT_TRUE(data.IsTraceVisible(i)) << i;
        EXPECT_EQ(data.GetTraceAxisIndex(i), i == 5 ? 5 : 0) << i;
    }
    data.m_electrodeOn[3] = 0;
    EXPECT_FALSE(data.IsTraceVisible(3));
    data.m_oneElectrode = 1;
    data.m_electrodeOn[0] = 0;
    for (int i = 0; i < CCableData::kElectrodes; ++i)
        EXPECT_EQ(data.IsTraceVisible(i), i == 0) << "only E1, whatever is switched on";
    EXPECT_TRUE(data.IsTraceVisible(5));

    data.m_separateAxes = 1;
    data.m_electrodeOn[0] = 1;
    for (int i = 0; i < CCableData::kElectrodes; ++i)
        data.m_axes[i].m_bVisible = i != 1;
    for (int i = 0; i < CCableData::kTraces; ++i)
        EXPECT_EQ(data.GetTraceAxisIndex(i), i) << i;
    const bool expected[] = {true, false, true, false, true, true};
    for (int i = 0; i < CCableData::kTraces; ++i)
        EXPECT_EQ(data.IsTraceVisible(i), expected[i]) << i;
    data.m_axes[5].m_bVisible = 0;
    EXPECT_FALSE(data.IsTraceVisible(5));

    data.m_nDisplayMode = CCableData::kDistanceMode;
    for (int i = 0; i < CCableData::kTraces; ++i)
        EXPECT_FALSE(data.IsTraceVisible(i)) << i;
    EXPECT_FALSE(data.IsTraceVisible(6));
    EXPECT_EQ(data.GetTraceAxisIndex(6), -1);
    EXPECT_EQ(data.GetTraceAxisIndex(-1), -1);
}

TEST_F(CableDataTest, TracesNamesColoursAndDefaultScales)
{
    CCableData data;
    const char* names[] = {"E1", "E2", "E3", "E4", "E5", "stim"};
    ASSERT_EQ(data.m_traces.size(), 6u);
    std::set<COLORREF> colours;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(data.Trace(i)->m_strName, QString::fromLatin1(names[i]));
        // Each trace told apart from the others and from the white scope.
        EXPECT_NE(data.Trace(i)->m_crColour, RGB(255, 255, 255)) << i;
        colours.insert(data.Trace(i)->m_crColour);
        EXPECT_EQ(data.Trace(i)->m_bStepStyle, i == 5 ? 1 : 0);
    }
    EXPECT_EQ(colours.size(), 6u);
    // A colour chosen for a trace (as the trace dialog sets it) is kept by the file, and the
    // trace read back draws with it.
    data.m_traceColours[2] = RGB(10, 20, 30);
    data.Trace(2)->m_crColour = RGB(10, 20, 30);
    CArchive out;
    data.Serialize(out);
    CCableData copy;
    CArchive in(out.Buffer());
    copy.Serialize(in);
    EXPECT_EQ(copy.Trace(2)->m_crColour, RGB(10, 20, 30));
    EXPECT_EQ(data.m_auxTrace.m_crColour, COLORREF(0xFF0000));
    EXPECT_EQ(data.m_dStep, 0.1);
    EXPECT_EQ(data.m_dSweepDuration, 100.0);
    EXPECT_EQ(data.m_dWindowStart, 0.0);
    EXPECT_EQ(data.m_dWindowEnd, 100.0);
    EXPECT_EQ(data.m_nTimeUnitFactor, 1);

    for (int i = 0; i < 6; ++i)
        data.m_axes[i].SetRange(-7.0, -9.0);
    data.m_extraAxis.SetRange(30.0, 20.0);
    data.SetDefaultScales();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(data.m_axes[i].m_dTop, i == 5 ? 2.0 : 5.0) << i;
        EXPECT_EQ(data.m_axes[i].m_dBottom, 0.0) << i;
    }
    EXPECT_EQ(data.m_extraAxis.m_dTop, 5.0);
    EXPECT_EQ(data.m_extraAxis.m_dBottom, 0.0);
}

} // namespace
