/*
 * Turns sampled traces or stored spike indices into events, and events into points of a measure
 * against time. Events start out as sample indices, can be moved onto a uniform grid and merged
 * when close, and reach the measures through a callback asked sweep by sweep. Both measures run
 * through ForEachSweep, which carries the time offset and cuts a sweep down to one point when a
 * mean or median is wanted. Indices become times only at the end, multiplied by the step and
 * divided by the divisor.
 */
#include "graphs/SpikeTiming.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The clamp comes before the cast because converting a double outside int's range is undefined.
// With a step of 0.01, a time of 0.126 gives 12.6 and so index 13.
int GridIndex(double time, double step)
{
    const double index = std::round(time / step); // halves away from zero
    return int(std::clamp(index, double(INT32_MIN), double(INT32_MAX)));
}

// One sweep's points.
struct SweepValues {
    std::vector<double> x, y;
    void Add(double at, double value)
    {
        x.push_back(at);
        y.push_back(value);
    }
};

// Runs sweepPoints for the sweeps first .. end - 1 with each sweep's time offset (one
// sweep length after the one before, single precision as stored), and keeps each
// sweep's points as they are or their mean or median at the middle of the sweep.
template <class SweepPoints>
void ForEachSweep(const TimingScale& scale, int show, int first, int end, TimingPoints& out, SweepPoints sweepPoints)
{
    // The offset counts from the first sweep asked for, not from sweep 0: sweeps 3 to 5 of 10 ms
    // each start at 0, 10 and 20.
    float offset = 0.0f;
    SweepValues values;
    for (int s = first; s < end; ++s, offset += float(scale.runLength / scale.divisor)) {
        values.x.clear();
        values.y.clear();
        sweepPoints(s, offset, values);
        if (show == kTimingShowAll) {
            out.x.insert(out.x.end(), values.x.begin(), values.x.end());
            out.y.insert(out.y.end(), values.y.begin(), values.y.end());
        } else if (!values.y.empty()) { // nothing to average: no point
            const std::vector<double>& ys = values.y;
            // n samples span n - 1 steps: 1001 samples at 0.01 ms cover 10 ms, so the point lies
            // at 5 ms plus the offset.
            out.x.push_back((scale.samplesRecorded - 1) * scale.step * 0.5 / scale.divisor + offset);
            out.y.push_back(show == kTimingShowMedian ? MedianOf(ys)
                                                      : std::accumulate(ys.begin(), ys.end(), 0.0) / double(ys.size()));
        }
    }
}

} // namespace

TimingEvents DetectThresholdEvents(std::span<const float> samples, int length, float threshold)
{
    TimingEvents events;
    // A negative length is raised to 0 first, as the cast to size_t would turn it into a huge
    // count.
    const int stored = int(std::min<size_t>(samples.size(), size_t(std::max(length, 0))));
    const float* v = samples.data();
    int i = 0;
    while (i < stored && v[i] >= threshold)
        ++i;
    // The samples beyond those stored all read 0: after an opening stretch that reaches
    // them, there is nothing more to cross.
    if (i == stored)
        return events;
    bool above = false;
    std::int32_t start = 0;
    for (; i < stored; ++i) {
        if ((v[i] >= threshold) == above)
            continue;
        // Each change of side toggles the state: with threshold 1 the samples 0, 2, 3, 0 open an
        // event at 1 and close it at 3.
        above = !above;
        if (above)
            start = i;
        else
            events.push_back({start, i});
    }
    // Past them at most one crossing, where the zeros begin; one that opens an event never ends.
    if (stored < length && above && !(0.0f >= threshold))
        events.push_back({start, stored});
    return events;
}

TimingEvents SpikeEvents(std::span<const std::int32_t> spikes)
{
    TimingEvents events;
    events.reserve(spikes.size());
    // The last representable index gets an event of zero length, since adding 1 would overflow.
    for (std::int32_t t : spikes)
        events.push_back({t, t == INT32_MAX ? t : t + 1});
    return events;
}

void MapEventsToGrid(TimingEvents& events, std::span<const float> times, double step)
{
    // Written as a negation so that a NaN step is refused too.
    if (!(step > 0))
        return;
    const auto map = [&](std::int32_t& index) {
        if (index >= 0 && size_t(index) < times.size())
            index = GridIndex(times[size_t(index)], step);
    };
    // Compacts in place: kept never passes the event being read, and e is a copy, so no unread
    // event is overwritten.
    size_t kept = 0;
    for (TimingEvent e : events) {
        map(e.start);
        map(e.end);
        if (kept > 0 && e.start <= events[kept - 1].start)
            events[kept - 1].end = std::max(events[kept - 1].end, e.end);
        else
            events[kept++] = e;
    }
    events.resize(kept);
}

int MinimumGapSamples(double gapMs, double step, int length)
{
    if (!(step > 0) || !(gapMs > 0))
        return 0;
    const double gap = std::round(gapMs / step);
    // The minimum is taken in double, so a huge gap is cut to the length before the cast. A gap of
    // 0.5 ms at 0.01 ms gives 50.
    return int(std::min(gap, double(std::max(length, 0))));
}

void MergeCloseEvents(TimingEvents& events, int gap)
{
    if (gap == 0 || events.size() < 2)
        return;
    size_t kept = 0;
    for (size_t i = 0; i < events.size();) {
        TimingEvent merged = events[i];
        size_t j = i + 1;
        // The sum is formed in 64 bits because end + gap can pass the 32-bit range. With gap 5,
        // {10,12} and {16,18} merge to {10,18}, since 16 < 17; an event at 30 stays apart, since
        // 30 is not below 23.
        while (j < events.size() && std::int64_t(events[j].start) < std::int64_t(merged.end) + gap) {
            merged.end = std::max(merged.end, events[j].end);
            ++j;
        }
        events[kept++] = merged;
        i = j;
    }
    events.resize(kept);
}

// Taken by value because sorting reorders it. The values 10, 1, 3, 2 give (2 + 3) / 2 = 2.5.
double MedianOf(std::vector<double> values)
{
    const size_t n = values.size();
    if (n == 0)
        return 0.0;
    std::sort(values.begin(), values.end());
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

void MeasureSingle(const TimingScale& scale, int parameter, int show, int first, int end,
                   const SweepEventSource& events, TimingPoints& out)
{
    const double dt = scale.step, D = scale.divisor;
    ForEachSweep(scale, show, first, end, out, [&](int s, float offset, SweepValues& values) {
        const TimingEvents e = events(s);
        out.count1 += int(e.size());
        // A duration needs only its own event; the other measures need the next start, so the last
        // event gives no point. The empty test keeps size() - 1 from wrapping round.
        const size_t points = parameter == kTimingDuration ? e.size() : e.empty() ? 0 : e.size() - 1;
        for (size_t k = 0; k < points; ++k) {
            const double duration = double(e[k].end) - double(e[k].start);
            double y = duration * dt / D;
            if (parameter != kTimingDuration) {
                const double period = double(e[k + 1].start) - double(e[k].start);
                if (!(period > 0))
                    continue; // spikes out of order: no such cycle
                // A period of 500 samples at 0.01 ms is 5 ms, hence 200 per second whatever the
                // divisor.
                y = parameter == kTimingFrequency  ? 1000.0 / (period * dt)
                    : parameter == kTimingInterval ? period * dt / D
                                                   : duration * dt * 100.0 / (period * dt);
            }
            values.Add(e[k].start * dt / D + offset, y);
        }
    });
}

void MeasurePair(const TimingScale& scale, int parameter, int show, int first, int end, const SweepEventSource& events1,
                 const SweepEventSource& events2, TimingPoints& out)
{
    const double dt = scale.step, D = scale.divisor;
    ForEachSweep(scale, show, first, end, out, [&](int s, float offset, SweepValues& values) {
        const TimingEvents e1 = events1(s);
        const TimingEvents e2 = events2(s);
        out.count1 += int(e1.size());
        out.count2 += int(e2.size());
        if (e1.empty() || e2.empty())
            return;
        size_t j = 0;
        while (j < e2.size() && e2[j].start < e1[0].start)
            ++j;
        for (size_t k = 0; k + 1 < e1.size(); ++k) {
            const double period = double(e1[k + 1].start) - double(e1[k].start);
            if (!(period > 0))
                continue;
            // j carries on from cycle to cycle, so an event of the second trace is used at most
            // once; this relies on both lists being in start order. For a cycle from 100 to 300,
            // an event at 150 has phase 25 and a latency of 50 samples.
            for (; j < e2.size() && e2[j].start < e1[k + 1].start; ++j) {
                const double d = double(e2[j].start) - double(e1[k].start);
                values.Add(e2[j].start * dt / D + offset, parameter == kTimingPhase ? d * 100.0 / period : d * dt / D);
            }
        }
    });
}
