// Threshold events of recorded traces and the timing measures made of them: frequency,
// interval, duration and duty cycle of one trace's events, phase and latency of a second
// trace's events within the first's cycles. Pure functions over samples and events; the
// timing analysis window feeds them from the scope data.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// One event: the first sample at or above the threshold and the first below it again.
struct TimingEvent {
    std::int32_t start = 0;
    std::int32_t end = 0;
    bool operator==(const TimingEvent&) const = default;
};
using TimingEvents = std::vector<TimingEvent>;

enum TimingParameter {
    kTimingFrequency,
    kTimingInterval,
    kTimingDuration,
    kTimingDutyCycle,
    kTimingPhase,
    kTimingLatency
};
enum TimingShow { kTimingShowAll, kTimingShowAverage, kTimingShowMedian };

inline bool IsPairMeasure(int parameter)
{
    return parameter == kTimingPhase || parameter == kTimingLatency;
}

// The events among the first `length` samples; samples beyond those stored read as 0.
// A stretch at or above the threshold at the start is no event, nor is one still open
// at the end.
TimingEvents DetectThresholdEvents(std::span<const float> samples, int length, float threshold);

// Stored spike sample indices as events of one sample each.
TimingEvents SpikeEvents(std::span<const std::int32_t> spikes);

// Event indices moved onto the fixed step grid from the samples' own times (ms), halves
// away from zero; an index without a time stays. Events that then start together are
// one event, so that no interval is zero.
void MapEventsToGrid(TimingEvents& events, std::span<const float> times, double step);

// The minimum gap in samples, held between 0 and the sweep's length (a longer gap merges
// no more).
int MinimumGapSamples(double gapMs, double step, int length);

// Merges every event that starts less than `gap` samples after the end of the event
// before it (as merged so far) into that event, in one pass.
void MergeCloseEvents(TimingEvents& events, int gap);

// The middle value, or the mean of the two middle values; 0 for no values.
double MedianOf(std::vector<double> values);

// The time base the measures need: step (ms), time divisor (1 ms, 1000 s), sweep
// length (ms) and samples recorded per sweep.
struct TimingScale {
    double step = 0.01;
    int divisor = 1;
    double runLength = 10.0;
    int samplesRecorded = 1001;
};

// The points of a measure against time and the event counts of the sweeps measured.
struct TimingPoints {
    std::vector<double> x, y;
    int count1 = 0;
    int count2 = 0;
};

// The events of one sweep of a trace.
using SweepEventSource = std::function<TimingEvents(int sweep)>;

// Frequency, interval, duration or duty cycle of the events of sweeps first .. end - 1,
// appended to out: every value, or one mean or median per sweep (a sweep with no value
// gives no point). Sweeps after the first are offset by one sweep length each.
void MeasureSingle(const TimingScale& scale, int parameter, int show, int first, int end,
                   const SweepEventSource& events, TimingPoints& out);
// Phase or latency of the second trace's events in the first trace's cycles.
void MeasurePair(const TimingScale& scale, int parameter, int show, int first, int end, const SweepEventSource& events1,
                 const SweepEventSource& events2, TimingPoints& out);
