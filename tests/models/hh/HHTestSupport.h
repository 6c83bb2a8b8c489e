// Shared set-up of the Hodgkin-Huxley tests: the program-wide state back at its start,
// a scripted Ui, and runs recorded sample by sample.
#pragma once

#include "scope/ScopeTestSupport.h"

#include "models/hh/HHData.h"
#include "platform/Random.h"

#include <array>
#include <vector>

namespace hhtest {

using namespace scopetest;

using Values = std::array<double, CHHData::kTraces>;

class HHTest : public ScopeTest {
protected:
    HHTest() { CrtSrand(1); }
    ~HHTest() override { CrtSrand(1); }
};

// Every sample of a sweep as the step leaves it in the data, sample 0 from the
// preparation; the stored traces get what a whole-sweep run appends.
inline std::vector<Values> RecordSweep(CHHData& data, int withCartoon = 0)
{
    std::vector<Values> samples;
    if (!data.PrepareRun(withCartoon))
        return samples;
    const auto take = [&] {
        Values v;
        std::copy(std::begin(data.m_dValue), std::end(data.m_dValue), v.begin());
        samples.push_back(v);
    };
    take();
    while (data.m_nSampleIndex < data.m_nSamplesPerSweep) {
        data.Step(withCartoon);
        data.AppendValues();
        take();
        data.AdvanceSample();
    }
    return samples;
}

} // namespace hhtest
