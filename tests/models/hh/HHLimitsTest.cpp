// The limits of the Hodgkin-Huxley edits against the integration scheme: no value an edit
// accepts gives a value that is not a number in a run, and the capacitance edit stops where
// the forward-Euler step of the membrane potential is stable.
#include "HHTestSupport.h"

#include <cmath>

namespace {

using namespace hhtest;

class HHLimitsTest : public HHTest {};

struct SweepResult {
    int nonFinite = -1;   // the first sample with a value that is not finite, or -1
    double stability = 0; // the largest step x (gNa + gK + gLeak) / capacitance
};

// A sweep sample by sample, as the results view runs it.
SweepResult Sweep(CHHData& d)
{
    SweepResult run;
    if (!d.PrepareRun(0))
        return run;
    for (int k = 1;; ++k) {
        d.Step(0);
        for (double v : d.m_dValue)
            if (!std::isfinite(v) && run.nonFinite < 0)
                run.nonFinite = k;
        const double g = d.m_dValue[HH_G_NA] + d.m_dValue[HH_G_K] + d.m_dGLeak;
        run.stability = std::max(run.stability, d.m_dStep * g / d.m_dCapacitance);
        if (!d.AdvanceSample())
            return run;
    }
}

TEST_F(HHLimitsTest, NoValueAnEditAcceptsGivesANonFiniteValueInARun)
{
    for (const ParamRow<CHHData>& row : CHHData::ParamTable()) {
        for (double limit : {row.minimum, row.maximum}) {
            for (int mode : {CHHData::CURRENT_CLAMP, CHHData::VOLTAGE_CLAMP}) {
                SCOPED_TRACE(testing::Message() << row.name << " " << limit << " mode " << mode);
                CHHData d;
                d.m_nClampMode = mode;
                if (row.intValue)
                    row.intValue(d) = int(limit);
                else
                    row.value(d) = limit;
                EXPECT_EQ(Sweep(d).nonFinite, -1);
            }
        }
    }
}

// Forward Euler moves the potential by step x conductance / capacitance of its distance
// from equilibrium: beyond 2 the step overshoots further each time. With the other values
// at their defaults the peak conductance of the spike is about 42 mS/cm², so at the step
// of 0.01 ms the capacitance must stay above 0.21 µF/cm²; the edit stops at 0.25 (at 0.17
// the potential oscillates, at 0.015 it runs to infinity).
TEST_F(HHLimitsTest, TheCapacitanceEditStopsWhereTheStepIsStable)
{
    const double minimum = CHHData::ParamTable()[HP_CAPACITANCE].minimum;
    EXPECT_EQ(minimum, 0.25);
    CHHData d;
    d.m_dCapacitance = minimum;
    d.m_dSweepDuration = 50;
    const SweepResult stable = Sweep(d);
    EXPECT_EQ(stable.nonFinite, -1);
    EXPECT_LT(stable.stability, 2.0);

    CHHData below;
    below.m_dCapacitance = 0.015;
    EXPECT_NE(Sweep(below).nonFinite, -1);
}

} // namespace
