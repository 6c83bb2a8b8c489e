// The patch simulation: the exact draws of a seeded run, the alternation of the dwell
// lists, the ends of runs, and the statistics of each scheme against the dwell-time
// distributions of its Q matrix.
#include "models/patch/PatchRun.h"

#include "modelbase/AppState.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int N = 5;
using Matrix = std::array<std::array<double, N>, N>;

// Runs to the end in fast mode; returns the steps taken.
long RunToEnd(CPatchData& d, CPatchRun& run, IPatchRunDisplay* display = nullptr, long maxSteps = 100000000)
{
    run.Start(d);
    long steps = 0;
    while (run.Step(display) && steps < maxSteps)
        ++steps;
    run.Finish();
    return steps;
}

class PatchRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramState();
        RandomEngine().seed(20261213);
    }
};

// The draws: the first dwell, then for each transition the exit and the next dwell, each
// u a 53-bit canonical number from two outputs of the engine; a dwell is -ln(u) / rate.
TEST_F(PatchRun, ASeededRunDrawsItsDwellsAndExitsInOrder)
{
    CPatchData d;
    d.m_bFastMode = 1;
    d.m_nOpenLimit = 100;
    RandomEngine().seed(7);
    CPatchRun run;
    RunToEnd(d, run);

    std::mt19937 engine(7);
    std::vector<double> u;
    for (int i = 0; i < 4 * 100 + 1; ++i)
        u.push_back(std::generate_canonical<double, 53>(engine));
    ASSERT_EQ(d.m_closedDwells.size(), 100u);
    ASSERT_EQ(d.m_openDwells.size(), 100u);
    for (size_t k = 0; k < 100; ++k) {
        EXPECT_EQ(d.m_closedDwells[k], -std::log(u[4 * k]) / 0.25) << k;
        EXPECT_EQ(d.m_openDwells[k], -std::log(u[4 * k + 2]) / 1.0) << k;
    }
    EXPECT_EQ(run.m_nOpenings, 100);
    EXPECT_EQ(run.m_nTransitions, 200);
    // The shut sojourn in progress at the end is not part of the elapsed time.
    double sum = 0.0;
    for (size_t k = 0; k < 100; ++k)
        sum += d.m_closedDwells[k] + d.m_openDwells[k];
    EXPECT_NEAR(run.m_dElapsed, sum, 1e-9 * sum);
}

struct Recorder : IPatchRunDisplay {
    long samples = 0;
    long hops = 0;
    std::vector<int> states;
    std::vector<std::pair<bool, double>> sojourns;
    void OnSample(int, int) override { ++samples; }
    void OnLigandHop() override { ++hops; }
    void OnSojourn(bool open, double ms) override { sojourns.emplace_back(open, ms); }
    void OnTransition(int state) override { states.push_back(state); }
};

TEST_F(PatchRun, AnimatedAndFastRunsOfOneSeedGiveTheSameLists)
{
    CPatchData fast;
    CPatchData animated;
    for (CPatchData* d : {&fast, &animated}) {
        d->m_nModelType = PatchParams::AGONIST;
        d->m_nOpenLimit = 100;
    }
    fast.m_bFastMode = 1;
    CPatchRun a;
    CPatchRun b;
    Recorder r;
    RandomEngine().seed(11);
    RunToEnd(fast, a);
    RandomEngine().seed(11);
    const long steps = RunToEnd(animated, b, &r);
    EXPECT_EQ(fast.m_openDwells, animated.m_openDwells);
    EXPECT_EQ(fast.m_closedDwells, animated.m_closedDwells);
    // One sample per step; the steps cover the elapsed time at the sample interval.
    EXPECT_EQ(r.samples, steps);
    EXPECT_NEAR(double(steps) * 0.01, b.m_dElapsed, 0.01 * double(b.m_nTransitions) + 10.0);
    EXPECT_GT(r.hops, 0);
    // The displays hear every sojourn in order, and every change of state.
    ASSERT_EQ(r.sojourns.size(), animated.m_openDwells.size() + animated.m_closedDwells.size());
    EXPECT_EQ(r.sojourns[0], std::make_pair(false, animated.m_closedDwells[0]));
    EXPECT_EQ(r.sojourns[1], std::make_pair(true, animated.m_openDwells[0]));
    EXPECT_EQ(long(r.states.size()), b.m_nTransitions);
}

// States 4 and 5 open: a transition between them extends the opening; the lists still
// alternate, beginning with the level of state 1, and add up to the elapsed time.
TEST_F(PatchRun, SojournsOfALevelRunAcrossItsStatesAndTheListsAlternate)
{
    CPatchData d;
    d.m_nModelType = PatchParams::GENERAL;
    d.m_generalOpen[3] = 1;
    d.m_bFastMode = 1;
    d.m_nOpenLimit = 2000;
    CPatchRun run;
    Recorder r;
    RunToEnd(d, run, &r);
    ASSERT_EQ(r.sojourns.size(), d.m_openDwells.size() + d.m_closedDwells.size());
    for (size_t k = 0; k < r.sojourns.size(); ++k)
        ASSERT_EQ(r.sojourns[k].first, k % 2 == 1) << k;
    EXPECT_EQ(d.m_openDwells.size(), 2000u);
    EXPECT_EQ(d.m_closedDwells.size(), 2000u);
    // Openings hold several states' stays: far more transitions than sojourns.
    EXPECT_GT(run.m_nTransitions, long(1.2 * double(r.sojourns.size())));

    // The same scheme starting open: the open list comes first.
    d.m_generalOpen[0] = 1;
    d.m_generalOpen[3] = 0;
    Recorder startsOpen;
    RunToEnd(d, run, &startsOpen);
    EXPECT_EQ(run.FirstLevel(), 1);
    EXPECT_TRUE(startsOpen.sojourns.front().first);
    // Ended at the limit after an opening: one shut sojourn fewer, and its own mean.
    EXPECT_EQ(d.m_closedDwells.size(), 1999u);
    double closedSum = 0.0;
    for (double v : d.m_closedDwells)
        closedSum += v;
    EXPECT_DOUBLE_EQ(run.m_dMeanClosed, closedSum / 1999.0);
}

// A channel that can no longer reach the other level ends the run instead of spinning.
TEST_F(PatchRun, ARunEndsWhenTheOtherLevelCannotBeReached)
{
    CPatchData d;
    d.m_nModelType = PatchParams::AGONIST;
    d.m_agonistConc = 0.0; // the agonist never binds
    CPatchRun run;
    for (int fast : {1, 0}) {
        d.m_bFastMode = fast;
        EXPECT_EQ(RunToEnd(d, run, nullptr, 1000), 0) << fast;
        EXPECT_EQ(run.m_nOpenings, 0);
        EXPECT_TRUE(d.m_closedDwells.empty());
    }

    // State 5 (open) leads only to state 4, which has no exit: the run ends after the
    // last opening, short of the limit.
    d.m_nModelType = PatchParams::GENERAL;
    d.m_bFastMode = 1;
    std::fill(std::begin(d.m_generalRates), std::end(d.m_generalRates), 0.0);
    d.m_generalRates[3] = 500.0;  // 1 to 5
    d.m_generalRates[16] = 500.0; // 5 to 1
    d.m_generalRates[19] = 50.0;  // 5 to 4
    d.m_nOpenLimit = 100000;
    RunToEnd(d, run, nullptr, 10000000);
    EXPECT_EQ(run.m_nCurrentState, 3);
    EXPECT_GT(run.m_nOpenings, 0);
    EXPECT_LT(run.m_nOpenings, 100000);
    EXPECT_EQ(d.m_closedDwells.size(), d.m_openDwells.size());
}

// ---- Statistics against the Q matrix ----

// The generator of a scheme, per ms, written from the scheme's table of transitions.
struct Chain {
    int n = 0;
    Matrix q{};
    std::array<int, N> open{};
    void Rate(int from, int to, double perSecond)
    {
        q[size_t(from - 1)][size_t(to - 1)] = perSecond / 1000.0;
        q[size_t(from - 1)][size_t(from - 1)] -= perSecond / 1000.0;
    }
};

// Solves a x = b for a small system by Gaussian elimination with pivoting.
std::vector<double> Solve(std::vector<std::vector<double>> a, std::vector<double> b)
{
    const size_t n = b.size();
    for (size_t c = 0; c < n; ++c) {
        size_t p = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c]))
                p = r;
        std::swap(a[c], a[p]);
        std::swap(b[c], b[p]);
        for (size_t r = 0; r < n; ++r) {
            if (r == c)
                continue;
            const double f = a[r][c] / a[c][c];
            for (size_t k = c; k < n; ++k)
                a[r][k] -= f * a[c][k];
            b[r] -= f * b[c];
        }
    }
    for (size_t i = 0; i < n; ++i)
        b[i] /= a[i][i];
    return b;
}

// The sojourns of one level: the entry probabilities phi (equilibrium), the mean, the
// second moment and the survival phi exp(Q_AA t) 1 of the phase-type distribution.
struct Level {
    std::vector<int> states;
    std::vector<double> phi;
    std::vector<std::vector<double>> qaa;
    double mean = 0.0;
    double second = 0.0;

    double Survival(double t) const
    {
        // exp(Q_AA t) by scaling and squaring of a Taylor series.
        const size_t m = states.size();
        int squarings = 0;
        double norm = 0.0;
        for (const auto& row : qaa)
            for (double v : row)
                norm = std::max(norm, std::fabs(v) * t);
        while (norm > 0.5) {
            norm /= 2;
            ++squarings;
        }
        const double h = t / std::pow(2.0, squarings);
        std::vector<std::vector<double>> e(m, std::vector<double>(m, 0.0));
        std::vector<std::vector<double>> term(m, std::vector<double>(m, 0.0));
        for (size_t i = 0; i < m; ++i)
            e[i][i] = term[i][i] = 1.0;
        auto multiply = [m](const auto& x, const auto& y) {
            std::vector<std::vector<double>> r(m, std::vector<double>(m, 0.0));
            for (size_t i = 0; i < m; ++i)
                for (size_t k = 0; k < m; ++k)
                    for (size_t j = 0; j < m; ++j)
                        r[i][j] += x[i][k] * y[k][j];
            return r;
        };
        for (int k = 1; k < 25; ++k) {
            term = multiply(term, qaa);
            for (auto& row : term)
                for (double& v : row)
                    v *= h / k;
            for (size_t i = 0; i < m; ++i)
                for (size_t j = 0; j < m; ++j)
                    e[i][j] += term[i][j];
        }
        for (int s = 0; s < squarings; ++s)
            e = multiply(e, e);
        double survival = 0.0;
        for (size_t i = 0; i < m; ++i)
            for (size_t j = 0; j < m; ++j)
                survival += phi[i] * e[i][j];
        return survival;
    }
};

Level LevelOf(const Chain& c, int open)
{
    // Equilibrium p Q = 0 with sum p = 1: the transposed system, one equation replaced.
    std::vector<std::vector<double>> a(size_t(c.n), std::vector<double>(size_t(c.n)));
    std::vector<double> b(size_t(c.n), 0.0);
    for (int i = 0; i < c.n; ++i)
        for (int j = 0; j < c.n; ++j)
            a[size_t(i)][size_t(j)] = c.q[size_t(j)][size_t(i)];
    for (int j = 0; j < c.n; ++j)
        a[0][size_t(j)] = 1.0;
    b[0] = 1.0;
    const std::vector<double> p = Solve(a, b);

    Level level;
    for (int i = 0; i < c.n; ++i)
        if (c.open[size_t(i)] == open)
            level.states.push_back(i);
    const size_t m = level.states.size();
    double total = 0.0;
    for (int s : level.states) {
        double in = 0.0; // the flow into s from the other level
        for (int i = 0; i < c.n; ++i)
            if (c.open[size_t(i)] != open)
                in += p[size_t(i)] * c.q[size_t(i)][size_t(s)];
        level.phi.push_back(in);
        total += in;
    }
    for (double& v : level.phi)
        v /= total;
    level.qaa.assign(m, std::vector<double>(m));
    std::vector<std::vector<double>> minusQ(m, std::vector<double>(m));
    for (size_t i = 0; i < m; ++i)
        for (size_t j = 0; j < m; ++j) {
            level.qaa[i][j] = c.q[size_t(level.states[i])][size_t(level.states[j])];
            minusQ[i][j] = -level.qaa[i][j];
        }
    // Mean phi M 1 and second moment 2 phi M M 1, M = (-Q_AA)^-1.
    const std::vector<double> m1 = Solve(minusQ, std::vector<double>(m, 1.0));
    const std::vector<double> m2 = Solve(minusQ, m1);
    for (size_t i = 0; i < m; ++i) {
        level.mean += level.phi[i] * m1[i];
        level.second += 2.0 * level.phi[i] * m2[i];
    }
    return level;
}

// Checks the mean and the survival at half, one and two means. Each bound is 4.5
// standard errors: with 8 bounds per scheme and the four schemes, a correct program fails
// one with probability below 32 x 7e-6 = 2e-4. (In each scheme successive sojourns of a
// level begin in states independent of the past, so they are independent.)
void CheckLevel(const std::vector<double>& dwells, const Level& level, const char* what)
{
    const double n = double(dwells.size());
    double sum = 0.0;
    for (double v : dwells)
        sum += v;
    const double sd = std::sqrt(level.second - level.mean * level.mean);
    EXPECT_NEAR(sum / n, level.mean, 4.5 * sd / std::sqrt(n)) << what << " mean";
    for (double f : {0.5, 1.0, 2.0}) {
        const double t = f * level.mean;
        const double expected = level.Survival(t);
        double above = 0;
        for (double v : dwells)
            above += v > t ? 1 : 0;
        EXPECT_NEAR(above / n, expected, 4.5 * std::sqrt(expected * (1 - expected) / n)) << what << " at " << t;
    }
}

struct SchemeCase {
    const char* name;
    int type;
    Chain chain;
};

TEST_F(PatchRun, DwellTimesFollowThePhaseTypeDistributionsOfEachScheme)
{
    // The defaults of each scheme, from the table of transitions.
    Chain simple;
    simple.n = 2;
    simple.open = {0, 1};
    simple.Rate(1, 2, 250.0);
    simple.Rate(2, 1, 1000.0);
    Chain agonist;
    agonist.n = 3;
    agonist.open = {0, 0, 1};
    agonist.Rate(1, 2, 100.0 * 1.0);
    agonist.Rate(2, 1, 500.0);
    agonist.Rate(2, 3, 2000.0);
    agonist.Rate(3, 2, 2000.0);
    Chain antagonist;
    antagonist.n = 3;
    antagonist.open = {0, 1, 0};
    antagonist.Rate(1, 2, 500.0);
    antagonist.Rate(2, 1, 1000.0);
    antagonist.Rate(2, 3, 500.0 * 1.0);
    antagonist.Rate(3, 2, 100.0);
    Chain general;
    general.n = 5;
    general.open = {0, 0, 0, 0, 1};
    for (int i = 1; i <= 5; ++i)
        for (int k = 1; k <= 5; ++k)
            if (i != k)
                general.Rate(i, k, 1000.0);
    const SchemeCase cases[] = {{"simple", PatchParams::SIMPLE, simple},
                                {"agonist", PatchParams::AGONIST, agonist},
                                {"antagonist", PatchParams::ANTAGONIST, antagonist},
                                {"general", PatchParams::GENERAL, general}};
    // The worked means: simple 1 / alpha = 1 ms open, 1 / beta = 4 ms shut; agonist
    // open 1 / alpha = 0.5 ms, shut from state 2: m2 = 1/2.5 + 0.2 (10 + m2) = 3 ms.
    EXPECT_NEAR(LevelOf(simple, 1).mean, 1.0, 1e-12);
    EXPECT_NEAR(LevelOf(simple, 0).mean, 4.0, 1e-12);
    EXPECT_NEAR(LevelOf(agonist, 1).mean, 0.5, 1e-12);
    EXPECT_NEAR(LevelOf(agonist, 0).mean, 3.0, 1e-12);
    EXPECT_NEAR(LevelOf(simple, 0).Survival(4.0), std::exp(-1.0), 1e-12);

    for (const SchemeCase& c : cases) {
        CPatchData d;
        d.m_nModelType = c.type;
        d.m_bFastMode = 1;
        d.m_nOpenLimit = 20000;
        CPatchRun run;
        RunToEnd(d, run);
        ASSERT_EQ(d.m_openDwells.size(), 20000u) << c.name;
        // The first shut sojourn begins in state 1, not at equilibrium: left out.
        const std::vector<double> closed(d.m_closedDwells.begin() + 1, d.m_closedDwells.end());
        CheckLevel(d.m_openDwells, LevelOf(c.chain, 1), c.name);
        CheckLevel(closed, LevelOf(c.chain, 0), c.name);
        EXPECT_NEAR(run.m_dMeanOpen, LevelOf(c.chain, 1).mean, 0.1 * LevelOf(c.chain, 1).mean) << c.name;
        const double fraction = LevelOf(c.chain, 1).mean / (LevelOf(c.chain, 1).mean + LevelOf(c.chain, 0).mean);
        EXPECT_NEAR(run.FractionOpen(), fraction, 0.05 * fraction) << c.name;
    }
}

} // namespace
