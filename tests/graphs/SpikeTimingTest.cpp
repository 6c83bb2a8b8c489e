// Threshold events and the timing measures against trains whose values are worked out by
// hand: frequency, interval, duration, duty cycle, averages and medians per sweep, phase
// and latency, sweeps laid end to end, and the merging of close events.
#include "graphs/SpikeTiming.h"

#include <cfloat>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Events = TimingEvents;

// A train on dt 0.1 ms: samples 0-4 above (no event), events [100,120), [350,370),
// [700,720), [1200,1220), and a pulse from 1490 still open at the end (1500 samples).
std::vector<float> Train(std::vector<std::pair<int, int>> pulses = {{100, 120}, {350, 370}, {700, 720}, {1200, 1220}})
{
    // The base of -10 and the pulses at 20 lie on either side of the threshold of 0 used with this
    // train.
    std::vector<float> v(1500, -10.0f);
    for (int i = 0; i < 5; ++i)
        v[size_t(i)] = 10.0f;
    // Added to whatever pulses the caller gives, so each train ends above threshold. The ranges
    // are half open and are not checked here: they must lie within 0 to 1500.
    pulses.push_back({1490, 1500});
    for (auto [a, b] : pulses)
        for (int i = a; i < b; ++i)
            v[size_t(i)] = 20.0f;
    return v;
}

// A step of 0.1 ms, times left in ms by the divisor of 1, and 1500 samples filling the 150 ms
// sweep.
const TimingScale kScale{0.1, 1, 150.0, 1500};

// Measures one sweep. The callback ignores the sweep index and detects events in the given samples
// at threshold 0, so a test names just the measure and how it is shown.
TimingPoints Single(int parameter, int show, const std::vector<float>& samples, TimingScale scale = kScale)
{
    TimingPoints points;
    MeasureSingle(
        scale, parameter, show, 0, 1, [&](int) { return DetectThresholdEvents(samples, scale.samplesRecorded, 0.0f); },
        points);
    return points;
}

void ExpectPoints(const TimingPoints& p, const std::vector<double>& x, const std::vector<double>& y, double tol)
{
    // The sizes are asserted before the loop indexes both vectors. A failed ASSERT leaves this
    // helper only; the calling test goes on.
    ASSERT_EQ(p.x.size(), x.size());
    ASSERT_EQ(p.y.size(), y.size());
    for (size_t i = 0; i < x.size(); ++i) {
        EXPECT_NEAR(p.x[i], x[i], 1e-9) << i;
        EXPECT_NEAR(p.y[i], y[i], tol) << i;
    }
}

TEST(ThresholdEvents, DetectionRules)
{
    struct Case {
        const char* what;
        std::vector<float> samples;
        // May be greater than the number of stored samples. In the fourth case the samples past
        // index 2 read 0, below the threshold of 1, and that closes the event as [1,3).
        int length;
        float threshold;
        // Half-open ranges: the first sample at or above the threshold, then the first one below
        // it again. In the first case samples 0 and 1 have no rise before them, so the only event
        // is [3,4).
        Events expected;
    };
    const Case cases[] = {
        {"an opening stretch above is skipped", {5, 5, 0, 5, 0}, 5, 1, {{3, 4}}},
        {"a sample at the threshold is above", {0, 1, 1, 0.999f}, 4, 1, {{1, 3}}},
        {"an event open at the end is dropped", {0, 2, 0, 2, 2}, 5, 1, {{1, 2}}},
        {"samples beyond those stored read 0", {0, 2, 2}, 6, 1, {{1, 3}}},
        {"a trace that never drops below has none", {3, 3, 3}, 3, 1, {}},
        {"a length of 0 reads nothing", {0, 2, 0}, 0, 1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectThresholdEvents(c.samples, c.length, c.threshold), c.expected) << c.what;
}

TEST(ThresholdEvents, TheTrainsEvents)
{
    // Neither the five high samples at the start nor the pulse still open at 1490 appears.
    const Events expected{{100, 120}, {350, 370}, {700, 720}, {1200, 1220}};
    EXPECT_EQ(DetectThresholdEvents(Train(), 1500, 0.0f), expected);
}

TEST(ThresholdEvents, StoredSpikesAreOneSampleLong)
{
    const std::int32_t spikes[] = {5, 9, 40};
    EXPECT_EQ(SpikeEvents(spikes), (Events{{5, 6}, {9, 10}, {40, 41}}));
}

TEST(ThresholdEvents, AdaptiveTimesGoOntoTheGrid)
{
    // dt 0.5: times 0.26 -> 1, 0.74 -> 1 (so the second event merges into the first),
    // 1.25 -> 3 (a half goes away from zero), 2.0 -> 4.
    const float times[] = {0.0f, 0.26f, 0.5f, 0.74f, 1.25f, 1.5f, 2.0f};
    // These are indices into times. The first two events both start at 1 on the grid, and the
    // second ends at 3, so they join as [1,3). The third, 1.5 to 2.0, becomes [3,4): it touches
    // that end but stays separate.
    Events events{{1, 2}, {3, 4}, {5, 6}};
    MapEventsToGrid(events, times, 0.5);
    EXPECT_EQ(events, (Events{{1, 3}, {3, 4}}));
}

TEST(MinimumGap, MergesChainsWithTheGrowingEnd)
{
    struct Case {
        const char* what;
        Events events;
        // In samples. Two events merge when the next start minus the current end is less than
        // this; an equal distance keeps them apart.
        int gap;
        Events expected;
    };
    // The third case shows the growing end: 12 - 10 = 2 merges and moves the end to 13, then 14 -
    // 13 = 1 merges too. Measured from the old end, 14 - 10 = 4 would not.
    const Case cases[] = {
        {"10 and 14 merge, 30 stays", {{10, 12}, {14, 16}, {30, 32}}, 3, {{10, 16}, {30, 32}}},
        {"gap 0 merges nothing", {{10, 12}, {13, 16}}, 0, {{10, 12}, {13, 16}}},
        {"the test uses the end as merged", {{0, 10}, {12, 13}, {14, 15}}, 3, {{0, 15}}},
        {"an event inside keeps the longer end", {{0, 20}, {5, 8}, {22, 25}}, 3, {{0, 25}}},
        {"one event stays", {{4, 5}}, 100, {{4, 5}}},
    };
    for (const Case& c : cases) {
        Events events = c.events;
        MergeCloseEvents(events, c.gap);
        EXPECT_EQ(events, c.expected) << c.what;
    }
}

TEST(MinimumGap, SamplesFromMillisecondsAreBounded)
{
    // The quotient is rounded, not truncated: 0.6 / 0.1 comes out just under 6 in double precision
    // and would otherwise give 5.
    EXPECT_EQ(MinimumGapSamples(0.6, 0.1, 1500), 6);
    EXPECT_EQ(MinimumGapSamples(1.25, 0.5, 1500), 3); // half away from zero
    EXPECT_EQ(MinimumGapSamples(0.0, 0.1, 1500), 0);
    // A negative gap counts as 0, which merges nothing.
    EXPECT_EQ(MinimumGapSamples(-3.0, 0.1, 1500), 0);
    // The largest gap the edit takes stays within the sweep: end + gap cannot overflow.
    EXPECT_EQ(MinimumGapSamples(FLT_MAX, 0.01, 1500), 1500);
    // The distance is 1400 - 1 = 1399 samples, so even the capped gap of 1500 joins two events at
    // opposite ends of the sweep.
    Events events{{0, 1}, {1400, 1499}};
    MergeCloseEvents(events, MinimumGapSamples(FLT_MAX, 0.01, 1500));
    EXPECT_EQ(events, (Events{{0, 1499}}));
}

TEST(MinimumGap, AnExtraPulseMergesFromSixSamplesOn)
{
    const std::vector<float> train = Train({{100, 120}, {125, 130}, {350, 370}});
    Events events = DetectThresholdEvents(train, 1500, 0.0f);
    // The extra pulse starts 125 - 120 = 5 samples after the first ends. A gap of 5 is not more
    // than that, so the events are unchanged and can be used again for the gap of 6.
    MergeCloseEvents(events, MinimumGapSamples(0.5, 0.1, 1500));
    EXPECT_EQ(events.size(), 3u);
    MergeCloseEvents(events, MinimumGapSamples(0.6, 0.1, 1500));
    EXPECT_EQ(events, (Events{{100, 130}, {350, 370}}));
}

TEST(Median, OddAndEvenCounts)
{
    // The input need not be sorted.
    EXPECT_EQ(MedianOf({1, 5, 2}), 2.0);
    // An even count takes the mean of the middle two: (2 + 3) / 2.
    EXPECT_EQ(MedianOf({1, 2, 3, 10}), 2.5);
    EXPECT_EQ(MedianOf({7}), 7.0);
    // An empty list gives 0, which looks like a real median of 0, so a caller that must tell them
    // apart has to check the count.
    EXPECT_EQ(MedianOf({}), 0.0);
}

TEST(SingleTraceMeasures, EveryMeasureOfTheTrain)
{
    const std::vector<float> train = Train();
    // Intervals 25, 35 and 50 ms, durations 2 ms each; x at the starts 10, 35, 70, 120.
    ExpectPoints(Single(kTimingFrequency, kTimingShowAll, train), {10, 35, 70}, {40.0, 1000.0 / 35, 20.0}, 1e-9);
    // Intervals run from start to start: (350 - 100) x 0.1 = 25 ms. The last event has no
    // successor, so four events give three points.
    ExpectPoints(Single(kTimingInterval, kTimingShowAll, train), {10, 35, 70}, {25, 35, 50}, 1e-9);
    // A duration needs no following event, so the last one has a point as well.
    ExpectPoints(Single(kTimingDuration, kTimingShowAll, train), {10, 35, 70, 120}, {2, 2, 2, 2}, 1e-9);
    // Duration as a percentage of the interval that follows: 100 x 2 / 25 = 8.
    ExpectPoints(Single(kTimingDutyCycle, kTimingShowAll, train), {10, 35, 70}, {8, 200.0 / 35, 4}, 1e-9);
    // Counts the events found, not the three points drawn from them.
    EXPECT_EQ(Single(kTimingFrequency, kTimingShowAll, train).count1, 4);
}

TEST(SingleTraceMeasures, AverageAndMedianAtTheMiddleOfTheSweep)
{
    const std::vector<float> train = Train();
    // The middle is taken from the last sample's index, 1499, not from the sweep length, which
    // would give 75.
    const double middle = 1499 * 0.1 * 0.5; // 74.95 ms
    // The mean of the three frequencies, (40 + 28.571 + 20) / 3. Inverting the mean interval of
    // 36.67 ms would give about 27.27 instead.
    ExpectPoints(Single(kTimingFrequency, kTimingShowAverage, train), {middle}, {29.523809523809526}, 1e-9);
    ExpectPoints(Single(kTimingFrequency, kTimingShowMedian, train), {middle}, {28.571428571428573}, 1e-9);
}

TEST(SingleTraceMeasures, OneEventGivesNoFrequencyButADuration)
{
    // Train adds its open pulse at 1490, but that never closes, so one event remains and there is
    // no interval.
    const std::vector<float> one = Train({{100, 130}});
    EXPECT_TRUE(Single(kTimingFrequency, kTimingShowAll, one).x.empty());
    EXPECT_TRUE(Single(kTimingFrequency, kTimingShowAverage, one).x.empty()); // no mean of nothing
    ExpectPoints(Single(kTimingDuration, kTimingShowAll, one), {10}, {3}, 1e-9);
}

TEST(SingleTraceMeasures, SecondsDivideTimesButNotFrequencies)
{
    const std::vector<float> train = Train();
    TimingScale seconds = kScale;
    // The divisor turns times on both axes into seconds, 25 ms to 0.025. A frequency stays in
    // events per second, and only its x changes.
    seconds.divisor = 1000;
    ExpectPoints(Single(kTimingInterval, kTimingShowAll, train, seconds), {0.010, 0.035, 0.070}, {0.025, 0.035, 0.050},
                 1e-12);
    ExpectPoints(Single(kTimingFrequency, kTimingShowAll, train, seconds), {0.010, 0.035, 0.070},
                 {40.0, 1000.0 / 35, 20.0}, 1e-9);
}

TEST(SingleTraceMeasures, ConcatenatedSweepsAreOffsetEvenPastAnEmptySweep)
{
    // Sweep 0 has two events, sweep 1 none, sweep 2 two; the sweep lasts 150 ms.
    const std::vector<Events> sweeps{{{100, 110}, {300, 310}}, {}, {{200, 220}, {600, 620}}};
    TimingPoints points;
    MeasureSingle(
        kScale, kTimingInterval, kTimingShowAll, 0, 3, [&](int s) { return sweeps[size_t(s)]; }, points);
    // Sweep 2 begins at 2 x 150 = 300 ms and its first event is 20 ms in. No interval joins the
    // last event of sweep 0 to the first of sweep 2.
    ExpectPoints(points, {10, 300 + 20}, {20, 40}, 1e-9);
    EXPECT_EQ(points.count1, 4);

    TimingPoints means;
    MeasureSingle(
        kScale, kTimingInterval, kTimingShowAverage, 0, 3, [&](int s) { return sweeps[size_t(s)]; }, means);
    // The empty sweep gives no mean, but it still moves the next one along by 150 ms.
    ExpectPoints(means, {74.95, 300 + 74.95}, {20, 40}, 1e-9);
}

TEST(SingleTraceMeasures, TheOffsetIsASingleFloat)
{
    // 1/3 s in single precision, added sweep by sweep as the original float.
    TimingScale scale{0.1, 1000, 1000.0 / 3.0, 10};
    const std::vector<Events> sweeps{{}, {}, {{0, 1}}};
    TimingPoints points;
    MeasureSingle(
        scale, kTimingDuration, kTimingShowAll, 0, 3, [&](int s) { return sweeps[size_t(s)]; }, points);
    const float offset = float(1.0 / 3.0) + float(1.0 / 3.0);
    ASSERT_EQ(points.x.size(), 1u);
    // The event starts at sample 0, so x is the offset alone. The comparison is exact because a
    // sum kept in double precision would differ slightly and should fail.
    EXPECT_EQ(points.x[0], double(offset));
}

TEST(PairMeasures, PhaseAndLatencyInTheFirstTracesCycles)
{
    struct Case {
        const char* what;
        // Each interval between successive n1 starts is a cycle, and n2 events are placed within
        // it.
        Events n1, n2;
        int parameter;
        std::vector<double> x, y;
    };
    // In the third case the cycle runs from 30 to 130. The event at 10 comes before it; 40 and 60
    // fall 10 and 30 samples into its 100, giving phases of 10 and 30 percent at their own times,
    // 4 and 6 ms.
    const Case cases[] = {
        {"N2 halfway; after the last N1 nothing",
         {{0, 1}, {100, 101}, {200, 201}},
         {{50, 51}, {150, 151}, {250, 251}},
         kTimingPhase,
         {5, 15},
         {50, 50}},
        {"latency in ms",
         {{0, 1}, {100, 101}, {200, 201}},
         {{50, 51}, {150, 151}, {250, 251}},
         kTimingLatency,
         {5, 15},
         {5, 5}},
        {"N2 before the first N1 is skipped; two in one cycle",
         {{30, 31}, {130, 131}},
         {{10, 11}, {40, 41}, {60, 61}},
         kTimingPhase,
         {4, 6},
         {10, 30}},
        {"no N2 events, no points", {{0, 1}, {100, 101}}, {}, kTimingPhase, {}, {}},
    };
    for (const Case& c : cases) {
        TimingPoints points;
        MeasurePair(
            kScale, c.parameter, kTimingShowAll, 0, 1, [&](int) { return c.n1; }, [&](int) { return c.n2; }, points);
        // ExpectPoints reports only an index, so this adds the name of the case to its failures.
        SCOPED_TRACE(c.what);
        ExpectPoints(points, c.x, c.y, 1e-9);
        EXPECT_EQ(points.count1, int(c.n1.size()));
        // Includes events that gave no point: three in the third case, of which two are plotted.
        EXPECT_EQ(points.count2, int(c.n2.size()));
    }
}

TEST(PairMeasures, MedianPerSweep)
{
    const Events n1{{0, 1}, {100, 101}, {200, 201}, {300, 301}};
    // The phases are 10, 30 and 90 percent in successive cycles. The median is 30, where a mean
    // would be about 43.3.
    const Events n2{{10, 11}, {130, 131}, {290, 291}};
    TimingPoints points;
    MeasurePair(
        kScale, kTimingPhase, kTimingShowMedian, 0, 1, [&](int) { return n1; }, [&](int) { return n2; }, points);
    ExpectPoints(points, {74.95}, {30}, 1e-9);
}

} // namespace
