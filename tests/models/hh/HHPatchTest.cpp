// The stochastic patch channels with a seeded generator: over a long run the mean
// number of open channels is the channel count times the steady-state open probability
// (m^3 h for Na, n^4 for K), drugs silence their traces, scorpion toxin holds the h
// gates, and the gate arrays follow the run.
#include "HHTestSupport.h"

#include <cmath>
#include <memory>

namespace {

using namespace hhtest;

class HHPatchTest : public HHTest {};

// Voltage clamp held at vm for the whole sweep, with the patch traces shown.
void HoldWithPatches(CHHData& data, double vm, int channels, double duration)
{
    data.m_nClampMode = CHHData::VOLTAGE_CLAMP;
    data.m_dHoldPot = vm;
    data.m_dClampDelay = 2 * duration;
    data.m_dSweepDuration = duration;
    data.m_nPatchChannels = channels;
    for (int mode = 0; mode < 2; ++mode) {
        for (int t = HH_NA_OPEN; t <= HH_K_PATCH_I; ++t)
            data.m_bTraceSelected[mode][t] = 1;
        for (int a = 5; a <= 8; ++a)
            data.m_bAxisShown[mode][a] = 1;
    }
    // Nine times faster gates (26.3 degrees) give more independent samples per run; the
    // steady states do not change.
    data.m_dTemperature = 26.3;
}

struct Means {
    double naOpen = 0, kOpen = 0, mGates = 0, hGates = 0, nGates = 0;
};

Means RunMeans(CHHData& data)
{
    Means sum;
    EXPECT_TRUE(data.PrepareRun(0));
    const int channels = data.m_nPatchChannels;
    int steps = 0;
    while (data.m_nSampleIndex < data.m_nSamplesPerSweep) {
        data.Step(0);
        sum.naOpen += data.m_dValue[HH_NA_OPEN];
        sum.kOpen += data.m_dValue[HH_K_OPEN];
        for (int c = 0; c < channels; ++c) {
            const std::int32_t* na = &data.m_naGates[size_t(c) * 4];
            sum.mGates += na[0] + na[1] + na[2];
            sum.hGates += na[3];
            for (int j = 0; j < 4; ++j)
                sum.nGates += data.m_kGates[size_t(c) * 4 + size_t(j)];
        }
        ++steps;
        data.AdvanceSample();
    }
    return {sum.naOpen / steps, sum.kOpen / steps, sum.mGates / (3.0 * channels * steps),
            sum.hGates / (double(channels) * steps), sum.nGates / (4.0 * channels * steps)};
}

TEST_F(HHPatchTest, LongRunMeansAgreeWithTheSteadyStates)
{
    // At -50 mV: m = 0.369217, h = 0.0873844, m^3 h = 0.00439823; n = 0.619053,
    // n^4 = 0.146863 (alpha / (alpha + beta) of the rate formulas).
    CHHData data;
    HoldWithPatches(data, -50, 1000, 100);
    Means mean = RunMeans(data);
    // Gate fractions average 3000 (m) or 1000 gates per step: tight.
    EXPECT_NEAR(mean.mGates, 0.369217, 0.005);
    EXPECT_NEAR(mean.hGates, 0.0873844, 0.005);
    EXPECT_NEAR(mean.nGates, 0.619053, 0.01);
    // About 4.4 of 1000 Na channels are open at a time, slowly changing: 10 %.
    EXPECT_NEAR(mean.naOpen, 1000 * 0.00439823, 0.10 * 1000 * 0.00439823);
    EXPECT_NEAR(mean.kOpen, 1000 * 0.146863, 0.04 * 1000 * 0.146863);

    // At 0 mV: n = 0.920276, n^4 = 0.717252; m = 0.982326, h = 0.00214791.
    CHHData depolarised;
    HoldWithPatches(depolarised, 0, 200, 100);
    mean = RunMeans(depolarised);
    EXPECT_NEAR(mean.kOpen, 200 * 0.717252, 0.03 * 200 * 0.717252);
    EXPECT_NEAR(mean.mGates, 0.982326, 0.005);
    EXPECT_NEAR(mean.hGates, 0.00214791, 0.001);
}

TEST_F(HHPatchTest, PatchCurrentsFollowTheOpenChannels)
{
    CHHData data;
    HoldWithPatches(data, -50, 100, 5);
    ASSERT_TRUE(data.PrepareRun(0));
    double kSeen = 0;
    while (data.m_nSampleIndex < data.m_nSamplesPerSweep) {
        data.Step(0);
        const double vm = data.m_dValue[HH_VOLT];
        // gamma x open x (Vm - E), in pA with gamma in nS: 8 pS and 12 pS.
        EXPECT_NEAR(data.m_dValue[HH_NA_PATCH_I], 0.008 * data.m_dValue[HH_NA_OPEN] * (vm - data.m_dValue[HH_NA_EQUIL]),
                    1e-9);
        EXPECT_NEAR(data.m_dValue[HH_K_PATCH_I], 0.012 * data.m_dValue[HH_K_OPEN] * (vm - data.m_dValue[HH_K_EQUIL]),
                    1e-9);
        kSeen += data.m_dValue[HH_K_OPEN];
        data.AdvanceSample();
    }
    EXPECT_GT(kSeen, 0);
}

TEST_F(HHPatchTest, DrugsZeroTheirTraces)
{
    struct Case {
        const char* drug;
        std::int32_t CHHData::*flag;
        int silenced[3];
        int alive;
    };
    const Case cases[] = {
        {"TTX", &CHHData::m_bTTX, {HH_G_NA, HH_NA_OPEN, HH_NA_PATCH_I}, HH_K_OPEN},
        {"TEA", &CHHData::m_bTEA, {HH_G_K, HH_K_OPEN, HH_K_PATCH_I}, HH_NA_OPEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drug);
        CHHData data;
        HoldWithPatches(data, -50, 200, 20);
        data.m_nClampMode = CHHData::CURRENT_CLAMP;
        data.m_dTemperature = 6;
        data.*c.flag = 1;
        const std::vector<Values> run = RecordSweep(data);
        ASSERT_EQ(run.size(), 2001u);
        double alive = 0;
        for (const Values& v : run) {
            for (int t : c.silenced)
                ASSERT_EQ(v[size_t(t)], 0.0) << t;
            alive += v[size_t(c.alive)];
        }
        EXPECT_GT(alive, 0);
        for (int t : c.silenced)
            EXPECT_EQ(data.Trace(t)->GetSweep(0), CDatTrace::Sweep(run.size(), 0.0f)) << t;
    }
}

TEST_F(HHPatchTest, ScorpionToxinHoldsTheHGates)
{
    CHHData data;
    HoldWithPatches(data, 0, 300, 5);
    data.m_bScorpToxin = 1;
    ASSERT_TRUE(data.PrepareRun(0));
    std::vector<std::int32_t> h;
    for (int c = 0; c < 300; ++c)
        h.push_back(data.m_naGates[size_t(c) * 4 + 3]);
    // Started at h = 0.99999: all open, or very nearly.
    EXPECT_GE(std::count(h.begin(), h.end(), 1), 299);
    data.RunSweep();
    for (int c = 0; c < 300; ++c)
        ASSERT_EQ(data.m_naGates[size_t(c) * 4 + 3], h[size_t(c)]) << c;
    // Without the toxin the h gates close at 0 mV.
    CHHData plain;
    HoldWithPatches(plain, 0, 300, 5);
    ASSERT_TRUE(plain.PrepareRun(0));
    plain.RunSweep();
    int open = 0;
    for (int c = 0; c < 300; ++c)
        open += plain.m_naGates[size_t(c) * 4 + 3];
    EXPECT_LT(open, 30);
}

TEST_F(HHPatchTest, TheCartoonAloneStepsOneChannelOfEachKind)
{
    CHHData data; // patch traces hidden
    data.m_nClampMode = CHHData::VOLTAGE_CLAMP;
    data.m_dTemperature = 26.3;
    ASSERT_TRUE(data.PrepareRun(1));
    EXPECT_EQ(data.m_bNaPatchActive, 0);
    EXPECT_EQ(data.m_bKPatchActive, 0);
    int kChanges = 0;
    int naChanges = 0;
    std::vector<std::int32_t> k = data.m_kGates;
    std::vector<std::int32_t> na = data.m_naGates;
    while (data.m_nSampleIndex < data.m_nSamplesPerSweep) {
        data.Step(1);
        kChanges += data.m_kGates != k;
        naChanges += data.m_naGates != na;
        k = data.m_kGates;
        na = data.m_naGates;
        data.AdvanceSample();
    }
    EXPECT_GT(kChanges, 10);
    EXPECT_GT(naChanges, 10);
    // Without the cartoon nothing moves.
    CHHData still;
    ASSERT_TRUE(still.PrepareRun(0));
    still.RunSweep();
    EXPECT_EQ(still.m_kGates, std::vector<std::int32_t>(4, 0));
}

TEST_F(HHPatchTest, GateArraysFollowTheRun)
{
    auto data = std::make_unique<CHHData>();
    HoldWithPatches(*data, -50, 1000, 1);
    ASSERT_TRUE(data->PrepareRun(0));
    EXPECT_EQ(data->m_naGates.size(), 4000u);
    EXPECT_EQ(data->m_kGates.size(), 4000u);
    for (int i = 0; i < 10; ++i)
        data->Step(0);
    // A count raised while paused is not reached past the arrays; one lowered is used.
    data->m_nPatchChannels = 100000;
    data->Step(0);
    EXPECT_LE(data->m_dValue[HH_K_OPEN], 1000);
    data->m_nPatchChannels = 0;
    data->Step(0);
    EXPECT_EQ(data->m_dValue[HH_K_OPEN], 0);

    // A new run starts with arrays of its own count.
    data->m_nPatchChannels = 3;
    ASSERT_TRUE(data->PrepareRun(0));
    EXPECT_EQ(data->m_naGates.size(), 12u);
    // The end of the sweep frees them, and a count below 1 still keeps the one channel
    // the cartoon draws.
    data->FreePatchArrays();
    EXPECT_EQ(data->m_naGates.capacity(), 0u);
    EXPECT_EQ(data->m_kGates.capacity(), 0u);
    data->Step(1); // after the sweep: nothing to step, nothing reached
    data->m_nPatchChannels = 0;
    ASSERT_TRUE(data->PrepareRun(1));
    EXPECT_EQ(data->m_kGates.size(), 4u);
    // A paused run abandoned with its data (a model switch, a file load) leaves nothing
    // behind: the leak checker of the test build would report it.
    data->Step(1);
    data.reset();
}

} // namespace
