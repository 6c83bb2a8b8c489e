// The Goldman model's data: its potentials against values worked out apart from the code,
// the histories, the ratio slider, the chart's ranges and the stored block against
// hand-written bytes.
#include "TestSupport.h"

#include "modelbase/ArchiveState.h"
#include "models/goldman/GoldmanData.h"
#include "platform/Archive.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <utility>
#include <vector>

using namespace testsupport;

namespace {

// Checks CGoldmanData by setting its public fields, calling one operation and comparing the
// results. Setting a field recomputes nothing, so a test calls Calculate before it reads
// potentials, or leaves it out to keep planted ones. The archive tests join hex pieces into a
// block, overwrite single fields at byte offsets counted from its start, and read it through
// CArchive while a CArchiveVersionGuard selects the layout. Block and OlderBlock supply those
// bytes, and Loaded reads them into a model filled with marker values, which shows what was read
// and what was kept.
constexpr double kTol = 1e-9; // mV and mM

// A double as the block stores it.
QByteArray StoredDouble(double v)
{
    // The eight bytes must exist before qToLittleEndian writes into them. The result has the
    // file's byte order on any host: 1.0 becomes six zero bytes, then F0 3F.
    QByteArray b(8, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// ---- Calculate ----

// Expected values from tests/models/goldman/goldman_reference.py, which evaluates the Nernst and
// GHK equations on their own (python3 tests/models/goldman/goldman_reference.py).
struct PotentialCase {
    const char* name;
    double temperature;
    double KOut, PNa;
    // Either switch takes chloride out of the membrane potential: clPassive at 1 lets it follow
    // Vm, showCl at 0 leaves it out of the sum.
    int clPassive, showCl;
    // Expected results, in mV except ClIn, which is in mM. ClIn is an output here because passive
    // chloride computes it.
    double EK, ENa, ECl, Vm, ClIn;
};

// As a check by hand, the first row has kT = 293.16 * 0.0861733 = 25.2626 mV, and 25.2626 * ln(4 /
// 140) = -89.817 for EK. The passive and hidden rows share Vm = -67.2518, since neither counts
// chloride. They differ in ECl: passive pulls it to Vm by moving ClIn to 7.678, hidden keeps ClIn
// at 4 and so ECl at -83.725.
const PotentialCase kPotentialCases[] = {
    {"defaults", 20, 4, 0.04, 0, 1, -89.817244177633, 67.555878653470, -83.724869825281, -70.621337179007, 4},
    {"passive chloride", 20, 4, 0.04, 1, 1, -89.817244177633, 67.555878653470, -67.251829842588, -67.251829842588,
     7.678062678063},
    {"chloride hidden", 20, 4, 0.04, 0, 0, -89.817244177633, 67.555878653470, -83.724869825281, -67.251829842588, 4},
    {"at 0 C", 0, 4, 0.04, 0, 1, -83.689720355990, 62.947072632630, -78.012980766386, -65.803399044268, 4},
    {"at 37 C", 37, 4, 0.04, 0, 1, -95.025639426029, 71.473363771184, -88.579975525341, -74.716584593535, 4},
    {"at 37 C passive, K 20 out, PNa 0.5", 37, 20, 0.5, 1, 1, -52.009354072106, 71.473363771184, -12.014691424701,
     -12.014691424701, 70.172413793103},
};

TEST(GoldmanCalculate, GivesTheNernstAndGhkPotentials)
{
    for (const PotentialCase& c : kPotentialCases) {
        SCOPED_TRACE(c.name);
        // A new model for each row, because a passive row overwrites m_ClIn and would pass it on
        // to the next.
        CGoldmanData d;
        d.m_temperature = c.temperature;
        d.m_KOut = c.KOut;
        d.m_PNa = c.PNa;
        d.m_clPassive = c.clPassive;
        d.m_showCl = c.showCl;
        d.Calculate();
        EXPECT_NEAR(d.m_EK, c.EK, kTol);
        EXPECT_NEAR(d.m_ENa, c.ENa, kTol);
        EXPECT_NEAR(d.m_ECl, c.ECl, kTol);
        EXPECT_NEAR(d.m_Vm, c.Vm, kTol);
        EXPECT_NEAR(d.m_ClIn, c.ClIn, kTol);
    }
}

TEST(GoldmanCalculate, TheConstructorStartsAtTheDefaultPotentials)
{
    // Being const, the model cannot be recalculated here, so the potentials must come from the
    // constructor itself.
    const CGoldmanData d;
    EXPECT_NEAR(d.m_EK, -89.817244177633, kTol);
    EXPECT_NEAR(d.m_ENa, 67.555878653470, kTol);
    EXPECT_NEAR(d.m_ECl, -83.724869825281, kTol);
    EXPECT_NEAR(d.m_Vm, -70.621337179007, kTol);
}

TEST(GoldmanCalculate, OnlyPotassiumLeavesNaAndClAsTheyWere)
{
    CGoldmanData d;
    // Values that no calculation here would produce, so any write to these three fields shows.
    d.m_ENa = 11.0;
    d.m_ECl = 12.0;
    d.m_ClIn = 13.0;
    d.m_onlyK = 1;
    // Passive chloride alone would rewrite m_ClIn and m_ECl. Setting it as well shows that "only
    // potassium" takes precedence.
    d.m_clPassive = 1;
    d.Calculate();
    EXPECT_NEAR(d.m_EK, -89.817244177633, kTol);
    // Compared exactly: with potassium alone the membrane potential must be the very same double
    // as EK, not a second result close to it.
    EXPECT_EQ(d.m_Vm, d.m_EK);
    EXPECT_EQ(d.m_ENa, 11.0);
    EXPECT_EQ(d.m_ECl, 12.0);
    EXPECT_EQ(d.m_ClIn, 13.0);
}

TEST(GoldmanCalculate, PassiveChlorideIsAtEquilibriumAndItsPermeabilityHasNoEffect)
{
    CGoldmanData d;
    d.m_clPassive = 1;
    d.Calculate();
    const double vm = d.m_Vm;
    // kT in mV, about 25.2626 at 20 degrees. The offset must be the model's 273.16: with 273.15
    // the result would move by about 0.002 mV, far more than kTol allows.
    const double kT = (20.0 + 273.16) * 0.08617333261986357;
    // Chloride carries a negative charge, so its ratio is inside over outside, the reverse of that
    // for K and Na.
    EXPECT_NEAR(kT * std::log(d.m_ClIn / d.m_ClOut), vm, kTol);
    // An exact match after this change shows that the permeability does not enter the passive
    // calculation at all, rather than having a small effect.
    d.m_PCl = 7.0;
    d.Calculate();
    EXPECT_EQ(d.m_Vm, vm);
}

TEST(GoldmanCalculate, NoPermeabilityOrEmptyConcentrationGivesNoNaNOrInfinity)
{
    // Each row takes away something the formulas divide by. With all permeabilities 0 both GHK
    // sums are 0, so their ratio is 0 / 0; passive chloride would then carry that into m_ClIn.
    // With KIn at 0 and only K permeable, the Nernst ratio and the GHK ratio both divide by 0.
    struct Case {
        const char* name;
        double PK, PNa, PCl, KIn;
        int passive;
    } const cases[] = {
        {"all permeabilities 0", 0, 0, 0, 140, 0},
        {"all permeabilities 0, passive", 0, 0, 0, 140, 1},
        {"K inside 0 (edited spin limits)", 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGoldmanData d;
        d.m_PK = c.PK;
        d.m_PNa = c.PNa;
        d.m_PCl = c.PCl;
        d.m_KIn = c.KIn;
        d.m_clPassive = c.passive;
        d.Calculate();
        for (double v : {d.m_Vm, d.m_EK, d.m_ENa, d.m_ECl, d.m_ClIn})
            EXPECT_TRUE(std::isfinite(v)) << v;
        // The automatic range is worked out from the potentials, so a bad one could spread to the
        // chart.
        d.RecalcAutoRange();
        EXPECT_TRUE(std::isfinite(d.m_autoMax) && std::isfinite(d.m_autoMin));
    }
    // With no ion able to cross, no potential builds up.
    CGoldmanData d;
    d.m_PK = d.m_PNa = d.m_PCl = 0.0;
    d.Calculate();
    EXPECT_EQ(d.m_Vm, 0.0);
}

TEST(GoldmanCalculate, SumsThatOverflowGiveNoNaN)
{
    // A file's huge Na values overflow both GHK sums (found by the fuzzer).
    CGoldmanData d;
    d.m_clPassive = 1;
    d.m_PK = 0.0;
    // The product of permeability and concentration is 1.44e322, beyond the largest double of
    // about 1.8e308. Both sums become infinite and their ratio is not a number, which must end as
    // Vm = 0.
    d.m_NaIn = d.m_NaOut = d.m_PNa = 1.2e161;
    d.m_ClOut = 1e300;
    d.Calculate();
    EXPECT_EQ(d.m_Vm, 0.0);
    // At Vm = 0 the passive distribution is even, so the inside concentration equals the outside
    // one.
    EXPECT_EQ(d.m_ClIn, 1e300);
    // Now just the outside sum overflows: the inside one is 1.2e161. The ratio is infinite, so Vm
    // may be infinite too and is tested just for NaN, while m_ClIn has to stay finite.
    d.m_NaIn = 1.0;
    d.Calculate();
    for (double v : {d.m_Vm, d.m_ECl, d.m_ClIn})
        EXPECT_FALSE(std::isnan(v)) << v;
    EXPECT_TRUE(std::isfinite(d.m_ClIn)); // so that it can be stored and read again
    d.m_ClOut = -1e300;                   // a negative concentration from a file
    d.Calculate();
    EXPECT_TRUE(std::isfinite(d.m_ClIn));
}

// ---- Histories ----

TEST(GoldmanHistories, HoldThousandValuesNewestLast)
{
    CGoldmanData d;
    for (auto* h : {&d.m_noiseHistory, &d.m_VmHistory, &d.m_ENaHistory, &d.m_EKHistory, &d.m_EClHistory})
        ASSERT_EQ(h->size(), 1000u);
    // The constructor fills the history with the starting potential, so even the oldest entry is a
    // drawable value. The cast matches the float storage, without which the comparison would fail
    // on rounding.
    EXPECT_EQ(d.m_VmHistory.front(), float(d.m_Vm));
    EXPECT_EQ(d.m_noiseHistory.back(), 0.0f);

    // With noise off each step records 0 as its noise, which the all-zero check and the DrawnVm
    // check below depend on.
    d.m_noiseOn = 0;
    // One step more than the history holds, so that a value pushed by the loop itself is dropped
    // and not just the initial fill. The potentials are set directly, without Calculate, because
    // IdleStep records whatever the fields hold. All values used are exact as floats, so they can
    // be compared with EXPECT_EQ.
    for (int i = 0; i < 1001; ++i) {
        d.m_Vm = i;
        d.m_ENa = i + 0.25;
        d.m_EK = -i;
        d.m_ECl = i * 2;
        d.IdleStep();
    }
    for (auto* h : {&d.m_noiseHistory, &d.m_VmHistory, &d.m_ENaHistory, &d.m_EKHistory, &d.m_EClHistory})
        ASSERT_EQ(h->size(), 1000u);
    // The 1001st step dropped step 0's value: the oldest is step 1's, the newest step 1000's.
    EXPECT_EQ(d.m_VmHistory[0], 1.0f);
    EXPECT_EQ(d.m_VmHistory[999], 1000.0f);
    EXPECT_EQ(d.m_ENaHistory[999], 1000.25f);
    EXPECT_EQ(d.m_EKHistory[999], -1000.0f);
    EXPECT_EQ(d.m_EClHistory[0], 2.0f);
    EXPECT_TRUE(std::all_of(d.m_noiseHistory.begin(), d.m_noiseHistory.end(), [](float v) { return v == 0.0f; }));
    EXPECT_EQ(d.DrawnVm(999), 1000.0f);
}

TEST(GoldmanHistories, NoiseIsKeptApartAndAddedOnlyToTheDrawnTrace)
{
    // Seeded before the model is built and stepped, so that each run of the test draws the same
    // noise.
    RandomEngine().seed(7);
    CGoldmanData d;
    // m_noiseOn is not set, so the test also relies on a new model having its noise on.
    d.m_noiseSD = 2.0;
    // As many steps as the history is long: the zeros it starts with are all pushed out and cannot
    // pull the measured SD down.
    for (int i = 0; i < 1000; ++i)
        d.IdleStep();
    const float vm = float(d.m_Vm);
    // What measurements and exports read is the exact potential, every one of them.
    EXPECT_TRUE(std::all_of(d.m_VmHistory.begin(), d.m_VmHistory.end(), [vm](float v) { return v == vm; }));
    double sum = 0, sum2 = 0;
    for (float n : d.m_noiseHistory) {
        sum += n;
        sum2 += double(n) * n;
    }
    // The SD as the root of the mean square less the squared mean. Its standard error is about 2 /
    // sqrt(2000) = 0.045, so the tolerance of 0.2 is more than four of them.
    const double sd = std::sqrt(sum2 / 1000 - (sum / 1000) * (sum / 1000));
    // The sample SD of 1000 normal draws is within 10 % of the true one with overwhelming odds.
    EXPECT_NEAR(sd, 2.0, 0.2);
    for (int i : {0, 500, 999})
        EXPECT_EQ(d.DrawnVm(i), vm + d.m_noiseHistory[i]);
}

// ---- Ratio slider ----

TEST(GoldmanSlider, MapsRatiosToPositionsAndBack)
{
    // The position is 1000 times the base-10 logarithm of the ratio, rounded: log10(0.04) =
    // -1.39794 gives -1398. Ratios above 1000 stop at 3000. Anything below 0.001 goes to -3001,
    // one step past the scale: 0.0009 would be -3046 by the formula. NaN has its own row because
    // converting it to an int is undefined in C++, so it cannot go through the formula.
    struct Case {
        double ratio;
        int pos;
    } const cases[] = {
        {1.0, 0},
        {0.04, -1398},
        {1000.0, 3000},
        {5000.0, 3000},
        {0.001, -3000},
        {0.0009, -3001},
        {1e-5, -3001},
        {9.9e-6, -3001},
        {0.0, -3001},
        {std::numeric_limits<double>::quiet_NaN(), -3001},
        {std::numeric_limits<double>::infinity(), 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(CGoldmanData::SliderPosFromRatio(c.ratio), c.pos);
    }
    // The extra position stands for exactly 0, not for 10 to the power -3.001, so the slider can
    // switch a permeability off completely.
    EXPECT_EQ(CGoldmanData::RatioFromSliderPos(-3001), 0.0);
    EXPECT_NEAR(CGoldmanData::RatioFromSliderPos(-3000), 0.001, 1e-15);
    EXPECT_NEAR(CGoldmanData::RatioFromSliderPos(0), 1.0, 1e-15);
    // Going to a position and back is not exact: 0.04 becomes -1398, which gives about 0.039994.
    EXPECT_NEAR(CGoldmanData::RatioFromSliderPos(-1398), std::pow(10.0, -1.398), 1e-15);
    // The tolerance is wider here because neighbouring doubles near 1000 are already about 1e-13
    // apart.
    EXPECT_NEAR(CGoldmanData::RatioFromSliderPos(3000), 1000.0, 1e-9);
}

TEST(GoldmanSlider, TheLeftEndSetsNoNaPermeabilityAndRatioThousandSetsThousandTimesPK)
{
    CGoldmanData d;
    // Not 1, so that a ratio stored directly as the permeability would show: 1000 * 0.5 must give
    // 500.
    d.m_PK = 0.5;
    // Starts from the slider's own end, so the test covers the whole path from position to ratio
    // to permeability.
    ASSERT_TRUE(d.ApplyNaKRatio(CGoldmanData::RatioFromSliderPos(CGoldmanData::kSliderMin)));
    EXPECT_EQ(d.m_PNa, 0.0);
    EXPECT_EQ(d.RatioSliderPos(), CGoldmanData::kSliderMin);
    ASSERT_TRUE(d.ApplyNaKRatio(1000.0));
    EXPECT_EQ(d.m_PNa, 500.0);
    EXPECT_EQ(d.RatioSliderPos(), 3000);
    // The potentials follow the new permeability.
    CGoldmanData e;
    // A second model gets the same permeabilities by hand and an explicit Calculate. Equal
    // potentials show that ApplyNaKRatio recalculates by itself.
    e.m_PK = 0.5;
    e.m_PNa = 500.0;
    e.Calculate();
    EXPECT_EQ(d.m_Vm, e.m_Vm);
}

TEST(GoldmanSlider, WithNoKPermeabilityTheSliderStandsAtItsEndAndDerivesNothing)
{
    CGoldmanData d;
    d.m_PK = 0.0;
    d.m_PNa = 0.3;
    d.Calculate();
    // The ratio 0.3 / 0 is infinite, so both the slider and NaKRatio are held at their upper
    // limits.
    EXPECT_EQ(d.RatioSliderPos(), CGoldmanData::kSliderMax);
    EXPECT_EQ(d.NaKRatio(), CGoldmanData::kMaxRatio);
    const double vm = d.m_Vm;
    // Any ratio times a PK of 0 is 0, which would wipe out the user's 0.3. The call therefore
    // returns false and changes neither the permeability nor the potential.
    EXPECT_FALSE(d.ApplyNaKRatio(2.0));
    EXPECT_EQ(d.m_PNa, 0.3);
    EXPECT_EQ(d.m_Vm, vm);
    // Now the ratio is 0 / 0. It must end at the same place as the infinite one, not as NaN.
    d.m_PNa = 0.0;
    EXPECT_EQ(d.RatioSliderPos(), CGoldmanData::kSliderMax);
    EXPECT_TRUE(std::isfinite(d.NaKRatio()));
}

// ---- Chart ranges ----

TEST(GoldmanRange, AutomaticRangeIsAtLeastHundredEachWayAndRoundsUp)
{
    // The range never shrinks below -100 to 100, and an end that must grow goes to a round number:
    // -150 gives -200, and 250 gives 500, not 300. The two ends are independent, so potentials all
    // on one side leave the other at its 100. A NaN or an infinite potential is passed over, as
    // the last two rows show, and does not stretch the range.
    struct Case {
        const char* name;
        double Vm, ENa, EK, ECl;
        double autoMin, autoMax;
    } const cases[] = {
        {"inside +-100", -70, 67, -89, -83, -100, 100},
        {"every potential negative", -150, -120, -130, -140, -200, 100},
        {"every potential positive", 120, 250, 101, 110, -100, 500},
        {"not numbers", std::nan(""), std::nan(""), -89, std::nan(""), -100, 100},
        {"infinite", -std::numeric_limits<double>::infinity(), 50, 50, 50, -100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGoldmanData d;
        d.m_Vm = c.Vm;
        d.m_ENa = c.ENa;
        d.m_EK = c.EK;
        d.m_ECl = c.ECl;
        // Called directly, because Calculate would replace the potentials planted above.
        d.RecalcAutoRange();
        EXPECT_EQ(d.m_autoMin, c.autoMin);
        EXPECT_EQ(d.m_autoMax, c.autoMax);
    }
}

TEST(GoldmanCalculate, NoValueAnEditAcceptsGivesAPotentialThatIsNotANumber)
{
    // Taking the limits from the parameter table means that a parameter added to it is tested
    // without a change here.
    for (const ParamRow<CGoldmanData>& row : CGoldmanData::ParamTable()) {
        for (double limit : {row.minimum, row.maximum}) {
            for (int passive : {0, 1}) {
                SCOPED_TRACE(testing::Message() << row.name << " " << limit << " passive " << passive);
                CGoldmanData d;
                d.m_clPassive = passive;
                // The table's limits are in the units of the edit, and value(d) refers to the
                // stored field, so the limit is divided by the scale. The K permeability is shown
                // as 100 times its stored value: its limit of 100000 stores 1000.
                row.value(d) = limit / row.scale;
                d.Calculate();
                d.IdleStep();
                for (double e : {d.m_Vm, d.m_EK, d.m_ENa, d.m_ECl, d.m_ClIn})
                    EXPECT_TRUE(std::isfinite(e)) << e;
            }
        }
    }
}

TEST(GoldmanRange, ATypedTopNotAboveTheBottomIsRefused)
{
    CGoldmanData d;
    // A known good range first, so that each refusal can be seen to leave both ends as they were.
    ASSERT_TRUE(d.SetAxisRange(50, -150));
    // Equal ends, reversed ends and a NaN. Every ordered comparison with NaN is false, so a test
    // for "top <= bottom" alone would let the last pair through.
    const std::pair<double, double> refused[] = {{10.0, 10.0}, {-20.0, 10.0}, {std::nan(""), 0.0}};
    for (auto [top, bottom] : refused) {
        EXPECT_FALSE(d.SetAxisRange(top, bottom));
        EXPECT_EQ(d.m_axisTop, 50);
        EXPECT_EQ(d.m_axisBottom, -150);
    }
}

// ---- The stored block ----

// Fields 3 to 36: Cl passive 1; Cl in 5, out 100, P 0.5; K in 150, out 5, P 2; E(Na) 999
// (recomputed on reading); Na in 12, out 140, P 0.25; 30 degrees; then the 21 switches in
// their stored order, off and on in turn from "only K" off, and the reserved flag 31.
const char* const kParamsHex = "01 00 00 00"
                               "00 00 00 00 00 00 14 40" // m_ClIn 5
                               "00 00 00 00 00 00 59 40" // m_ClOut 100
                               "00 00 00 00 00 00 E0 3F" // m_PCl 0.5
                               "00 00 00 00 00 C0 62 40" // m_KIn 150
                               "00 00 00 00 00 00 14 40" // m_KOut 5
                               "00 00 00 00 00 00 00 40" // m_PK 2
                               "00 00 00 00 00 38 8F 40" // m_ENa 999
                               "00 00 00 00 00 00 28 40" // m_NaIn 12
                               "00 00 00 00 00 80 61 40" // m_NaOut 140
                               "00 00 00 00 00 00 D0 3F" // m_PNa 0.25
                               "00 00 00 00 00 00 3E 40" // m_temperature 30
                               "00 00 00 00"             // m_onlyK
                               "01 00 00 00"             // m_showPerm
                               "00 00 00 00"             // m_showCl
                               "01 00 00 00"             // m_showTemperature
                               "00 00 00 00"             // m_showRatioSlider
                               "01 00 00 00"             // m_offerClDistribution
                               "00 00 00 00"             // m_puzzleShowECl
                               "01 00 00 00"             // m_puzzleShowClIn
                               "00 00 00 00"             // m_puzzleShowClOut
                               "01 00 00 00"             // m_puzzleShowPCl
                               "00 00 00 00"             // m_puzzleShowEK
                               "01 00 00 00"             // m_puzzleShowKIn
                               "00 00 00 00"             // m_puzzleShowKOut
                               "01 00 00 00"             // m_puzzleShowPK
                               "00 00 00 00"             // m_puzzleShowVm
                               "01 00 00 00"             // m_puzzleShowENa
                               "00 00 00 00"             // m_puzzleShowNaIn
                               "01 00 00 00"             // m_puzzleShowNaOut
                               "00 00 00 00"             // m_puzzleShowPNa
                               "01 00 00 00"             // m_puzzleShowClDistribution
                               "00 00 00 00"             // m_puzzleShowTemperature
                               "1F 00 00 00";            // m_reservedFlag

// Ten spin records: step 1 ... 10 (so the order shows), maximum 100, minimum 0, format
// "%g", accelerated step 5, delay 5.
#define SPIN(stepHighBytes)                                                                                            \
    "00 00 00 00 00 00 " stepHighBytes "00 00 00 00 00 00 59 40"                                                       \
    "00 00 00 00 00 00 00 00"                                                                                          \
    "FF FE FF 02 25 00 67 00"                                                                                          \
    "05 00 00 00 05 00 00 00"
// Each argument is the top two bytes of the step, whose other six bytes are 0: F0 3F makes 1.0, 00
// 40 makes 2.0, and so on to 24 40 for 10.0.
const char* const kSpinHex = SPIN("F0 3F") SPIN("00 40") SPIN("08 40") SPIN("10 40") SPIN("14 40") SPIN("18 40")
    SPIN("1C 40") SPIN("20 40") SPIN("22 40") SPIN("24 40");
#undef SPIN

// Fields 38 to 41: autoscale 0, top 50, bottom -150, slow-down 3.
const char* const kVersion1Hex = "00 00 00 00"
                                 "00 00 00 00 00 00 49 40"
                                 "00 00 00 00 00 C0 62 C0"
                                 "03 00 00 00";

// The common block, version 2: auto-run 0, slow-down enabled 1, locks 0 0, slow-down 4,
// layout 200 x 200, setup lock 1, no spin permission, no tutorial, four empty lists.
const char* const kCommonHex = "02 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 04 00 00 00"
                               "C8 00 00 00 C8 00 00 00 01 00 00 00 00 00 00 00 FF FE FF 00"
                               "00 00 00 00 00 00 D2 04 00 00 00 00 00 00 00 00 D2 04 00 00"
                               "00 00 00 00 00 00 D2 04 00 00 00 00 00 00 00 00 D2 04 00 00"
                               "D2 04 00 00";

// Builds the block of a given version. The same four bytes open and close it, and each later
// version just adds a piece before the closing ones. Fixed offsets used by the tests follow from
// this order: the version is at 4, the passive switch at 8, the first double at 12 and the first
// of the 21 switches at 12 + 11 * 8 = 100.
QByteArray Block(int version)
{
    QByteArray b = Hex("D2 04 00 00") + I32(version) + Hex(kParamsHex) + Hex(kSpinHex);
    if (version >= 1)
        b += Hex(kVersion1Hex);
    if (version >= 2)
        b += Hex(kCommonHex);
    return b + Hex("D2 04 00 00");
}

// Loads into a model whose unstored and later fields are set apart from the defaults.
struct Loaded {
    CGoldmanData d;
    // The markers go in before the read, so a field that keeps its marker was not read, and one
    // that lost it was. AtEnd shows that the reader took exactly the bytes of the block. An
    // exception from Serialize leaves the constructor, so tests that expect a failure use CArchive
    // directly.
    explicit Loaded(const QByteArray& bytes)
    {
        d.m_autoscaleY = 7;
        d.m_axisTop = 77;
        d.m_axisBottom = -77;
        d.m_nSlowDown = 9;
        d.m_colourVm = RGB(1, 2, 3);
        d.m_noiseSD = 0.25;
        // Becomes the newest entry, where a reload that rebuilt or stepped the history would
        // displace it.
        d.m_VmHistory.push_back(42.0f);
        CArchive ar(bytes);
        d.Serialize(ar);
        EXPECT_TRUE(ar.AtEnd());
    }
};

// Holds for a block of any version from Block, since the parameters come before the pieces that
// depend on it.
void ExpectFixtureParameters(const CGoldmanData& d)
{
    EXPECT_EQ(d.m_clPassive, 1);
    EXPECT_EQ(d.m_ClOut, 100.0);
    EXPECT_EQ(d.m_PCl, 0.5);
    EXPECT_EQ(d.m_KIn, 150.0);
    EXPECT_EQ(d.m_KOut, 5.0);
    EXPECT_EQ(d.m_PK, 2.0);
    EXPECT_EQ(d.m_NaIn, 12.0);
    EXPECT_EQ(d.m_NaOut, 140.0);
    EXPECT_EQ(d.m_PNa, 0.25);
    EXPECT_EQ(d.m_temperature, 30.0);
    // Recalculated, whatever E(Na) the file held; passive, so Cl in follows the potential.
    CGoldmanData e;
    // Gets the same inputs as the fixture except Cl in and its permeability: passive chloride
    // computes the first and ignores the second. The same calculation on the same numbers gives
    // the same doubles, so the comparisons below are exact.
    e.m_clPassive = 1;
    e.m_KIn = 150;
    e.m_KOut = 5;
    e.m_PK = 2;
    e.m_NaIn = 12;
    e.m_NaOut = 140;
    e.m_PNa = 0.25;
    e.m_ClOut = 100;
    e.m_temperature = 30;
    e.Calculate();
    EXPECT_EQ(d.m_Vm, e.m_Vm);
    EXPECT_EQ(d.m_EK, e.m_EK);
    EXPECT_EQ(d.m_ClIn, e.m_ClIn);
    // The stored 999 gives way to the Nernst potential, about 64.18 mV for 140 outside and 12
    // inside at 30 degrees.
    EXPECT_NE(d.m_ENa, 999.0);
    // The colours, noise settings and histories are not stored and stay.
    EXPECT_EQ(d.m_colourVm, RGB(1, 2, 3));
    EXPECT_EQ(d.m_noiseSD, 0.25);
    EXPECT_EQ(d.m_VmHistory.back(), 42.0f);
}

void ExpectFixtureFlags(const CGoldmanData& d)
{
    // Listed in stored order, which is what lets the loop below derive each expected value from
    // the index. A new switch has to be entered at its place in the block.
    const std::int32_t* const flags[] = {&d.m_onlyK,
                                         &d.m_showPerm,
                                         &d.m_showCl,
                                         &d.m_showTemperature,
                                         &d.m_showRatioSlider,
                                         &d.m_offerClDistribution,
                                         &d.m_puzzleShowECl,
                                         &d.m_puzzleShowClIn,
                                         &d.m_puzzleShowClOut,
                                         &d.m_puzzleShowPCl,
                                         &d.m_puzzleShowEK,
                                         &d.m_puzzleShowKIn,
                                         &d.m_puzzleShowKOut,
                                         &d.m_puzzleShowPK,
                                         &d.m_puzzleShowVm,
                                         &d.m_puzzleShowENa,
                                         &d.m_puzzleShowNaIn,
                                         &d.m_puzzleShowNaOut,
                                         &d.m_puzzleShowPNa,
                                         &d.m_puzzleShowClDistribution,
                                         &d.m_puzzleShowTemperature,
                                         &d.m_reservedFlag};
    // The switches alternate from 0, so a flag's value is its index modulo 2, and a read that
    // slipped by one field would turn them all over. The last entry is no switch and holds 0x1F,
    // which is 31.
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(*flags[i], i == 21 ? 31 : i % 2) << "flag " << i;
    for (int i = 0; i < CGoldmanData::SpinCount; ++i) {
        // The steps run from 1 to 10 in the block, so a record read into the wrong slot shows
        // here.
        EXPECT_EQ(d.m_spinProps[i].m_dStep, i + 1.0);
        EXPECT_EQ(d.m_spinProps[i].m_dMax, 100.0);
        EXPECT_EQ(d.m_spinProps[i].m_strFormat, QStringLiteral("%g"));
    }
}

TEST(GoldmanArchive, ReadsVersionTwo)
{
    // Must be in place before Serialize runs, since the file version it sets decides between this
    // layout and the older one.
    CArchiveVersionGuard guard;
    Loaded l(Block(2));
    ExpectFixtureParameters(l.d);
    ExpectFixtureFlags(l.d);
    EXPECT_EQ(l.d.m_autoscaleY, 0);
    EXPECT_EQ(l.d.m_axisTop, 50.0);
    EXPECT_EQ(l.d.m_axisBottom, -150.0);
    EXPECT_EQ(l.d.m_nSlowDown, 4); // the common block's, read after the model's own
    EXPECT_EQ(l.d.m_nLayoutWidth, 200);
    EXPECT_EQ(l.d.m_bLockSetup, 1);
}

TEST(GoldmanArchive, WritesVersionTwoByteForByte)
{
    CArchiveVersionGuard guard;
    Loaded l(Block(2));
    // Values that are not stored must not show in the bytes.
    l.d.m_ENa = 999.0;
    // Loading with passive chloride replaced the fixture's 5 by a computed concentration. It is
    // put back, as is E(Na), so that the bytes can match.
    l.d.m_ClIn = 5.0;
    // Loading left 4 here, from the common block. Storing writes this one field in both places, so
    // both now hold 3.
    l.d.m_nSlowDown = 3;
    CArchive out;
    l.d.Serialize(out);
    // The slow-down level is written twice, in the model's fields and in the common block.
    QByteArray expected = Block(2);
    // The layout width is part of the pattern because QByteArray::replace changes every match, and
    // four bytes holding 4 are too short to single out the slow-down level.
    expected.replace(Hex("04 00 00 00 C8 00 00 00"), Hex("03 00 00 00 C8 00 00 00"));
    EXPECT_EQ(ToHex(out.Buffer()), ToHex(expected));
}

TEST(GoldmanArchive, VersionOneHasNoCommonBlockAndVersionZeroNoAxis)
{
    CArchiveVersionGuard guard;
    {
        Loaded l(Block(1));
        ExpectFixtureParameters(l.d);
        ExpectFixtureFlags(l.d);
        EXPECT_EQ(l.d.m_axisTop, 50.0);
        // With no common block to follow, the level from the model's own fields stands: 3, where
        // version 2 ends with 4.
        EXPECT_EQ(l.d.m_nSlowDown, 3);
        EXPECT_EQ(l.d.m_nLayoutWidth, 200); // untouched default
    }
    {
        Loaded l(Block(0));
        ExpectFixtureParameters(l.d);
        ExpectFixtureFlags(l.d);
        // Version 0 ends after the spin records, so these four fields still hold the markers set
        // by Loaded.
        EXPECT_EQ(l.d.m_autoscaleY, 7);
        EXPECT_EQ(l.d.m_axisTop, 77.0);
        EXPECT_EQ(l.d.m_axisBottom, -77.0);
        EXPECT_EQ(l.d.m_nSlowDown, 9);
    }
}

// The older layout of the same parameters, its puzzle switches on and off in turn.
QByteArray OlderBlock()
{
    // Takes the first 92 bytes of the fixture: the passive switch and eleven doubles, which both
    // layouts share. No version number follows the opening bytes here, so these fields start at 4
    // and not at 8, and the first display switch lies at 100, after one ignored value.
    return Hex("D2 04 00 00") + Hex(kParamsHex).left(4 + 11 * 8) +
           Hex("63 00 00 00"                                     // ignored
               "00 00 00 00"                                     // m_showCl
               "00 00 00 00"                                     // m_showTemperature
               "63 00 00 00"                                     // ignored
               "01 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00" // ECl ClIn ClOut PCl
               "01 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00" // EK KIn KOut PK
               "01 00 00 00"                                     // Vm
               "00 00 00 00 01 00 00 00 00 00 00 00 01 00 00 00" // ENa NaIn NaOut PNa
               "00 00 00 00"                                     // temperature
               "2E 00 00 00"                                     // reserved
               "D2 04 00 00");
}

TEST(GoldmanArchive, ReadsTheOlderLayout)
{
    CArchiveVersionGuard guard(1); // file version 1: the older layouts
    CGoldmanData d;
    d.m_nSlowDown = 9;
    CArchive ar(OlderBlock());
    d.Serialize(ar);
    EXPECT_TRUE(ar.AtEnd());
    EXPECT_EQ(d.m_KIn, 150.0);
    EXPECT_EQ(d.m_temperature, 30.0);
    EXPECT_EQ(d.m_showCl, 0);
    EXPECT_EQ(d.m_showTemperature, 0);
    // The puzzle switches alternate from 1 here, the opposite of the newer fixture. A read that
    // slipped by one field would give the wrong value for each of those checked.
    EXPECT_EQ(d.m_puzzleShowClIn, 0);
    EXPECT_EQ(d.m_puzzleShowPK, 0);
    EXPECT_EQ(d.m_puzzleShowENa, 0);
    EXPECT_EQ(d.m_puzzleShowNaIn, 1);
    EXPECT_EQ(d.m_puzzleShowTemperature, 0);
    EXPECT_EQ(d.m_reservedFlag, 0x2E);
    // Not in the older layout: kept.
    EXPECT_EQ(d.m_onlyK, 0);
    EXPECT_EQ(d.m_puzzleShowClDistribution, 1);
    EXPECT_EQ(d.m_nSlowDown, 9);
    // The older layout has no spin records, so the model's own limit of 40 stays, where the newer
    // fixture would bring 100.
    EXPECT_EQ(d.m_spinProps[CGoldmanData::SpinTemperature].m_dMax, 40.0);
    EXPECT_NE(d.m_ENa, 999.0);
}

TEST(GoldmanArchive, AnOnlyPotassiumBlockGetsTheNernstPotentialsOfItsConcentrations)
{
    // The file's E(Na) of 999 is not kept even where Calculate leaves Na and Cl alone.
    // Expected: kT = (30 + 273.16) k/e; E(Na) = kT ln(140 / 12), E(Cl) = kT ln(5 / 100),
    // E(K) = Vm = kT ln(5 / 150), worked out in Python.
    CArchiveVersionGuard guard;
    QByteArray bytes = Block(2);
    // The offset passes the opening bytes, the version, the passive switch and eleven doubles, and
    // comes to 100.
    bytes.replace(4 + 4 + 4 + 11 * 8, 4, I32(1)); // m_onlyK
    Loaded l(bytes);
    EXPECT_EQ(l.d.m_onlyK, 1);
    EXPECT_NEAR(l.d.m_ENa, 64.180520817291, kTol);
    EXPECT_NEAR(l.d.m_ECl, -78.261431153039, kTol);
    EXPECT_NEAR(l.d.m_EK, -88.853926324686, kTol);
    EXPECT_EQ(l.d.m_Vm, l.d.m_EK);
    // The fixture is also passive, but "only potassium" comes first, so the stored concentration
    // is kept and not computed from Vm.
    EXPECT_EQ(l.d.m_ClIn, 5.0);
}

TEST(GoldmanArchive, ATooNewVersionFailsTheLoadWithTheCommonMessage)
{
    CArchiveVersionGuard guard;
    QByteArray bytes = Block(2);
    // One above the highest version the model reads, which is the smallest number that must be
    // refused.
    bytes.replace(4, 4, I32(3));
    CGoldmanData d;
    CArchive ar(bytes);
    try {
        d.Serialize(ar);
        // FAIL records the failure and returns; it does not throw, so the handler below does not
        // catch it.
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::tooNewVersion);
        const QString text = e.UserMessage();
        // Just the start is compared, as further text may follow it in the message.
        EXPECT_TRUE(text.startsWith(QStringLiteral("In function CGoldmanData::Serialize the archive version number "
                                                   "stored in the file is 3 but the maximum that this version of "
                                                   "Axonetta can read is 2.")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("cannot recover")));
    }
}

TEST(GoldmanArchive, DamagedBlocksFailTheLoad)
{
    CArchiveVersionGuard guard;
    struct Case {
        const char* name;
        QByteArray bytes;
        CArchiveException::Cause cause;
    };
    QByteArray negative = Block(0);
    negative.replace(4, 4, I32(-1));
    QByteArray nanTemperature = Block(1);
    // Offset 92 is the temperature, the last of the eleven doubles. F8 7F in the top two bytes
    // makes a quiet NaN.
    nanTemperature.replace(4 + 4 + 4 + 10 * 8, 8, Hex("00 00 00 00 00 00 F8 7F"));
    // Passive chloride computes the inside concentration, but not under "only potassium":
    // the loaded one stays.
    QByteArray nanClInside = Block(2);
    // Offset 12 is the inside chloride. On its own a NaN there would be replaced by the passive
    // calculation, so the next line also sets "only potassium", under which it would remain in the
    // model.
    nanClInside.replace(4 + 4 + 4, 8, Hex("00 00 00 00 00 00 F8 7F"));
    nanClInside.replace(4 + 4 + 4 + 11 * 8, 4, I32(1));
    // Chopping five bytes takes the four closing bytes and the last one of the common block, so
    // the reader runs out in the middle of a value.
    const Case cases[] = {
        {"negative version", negative, CArchiveException::badValue},
        {"temperature not a number", nanTemperature, CArchiveException::badValue},
        {"passive Cl inside not a number, only K", nanClInside, CArchiveException::badValue},
        {"cut short", Block(2).chopped(5), CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGoldmanData d;
        CArchive ar(c.bytes);
        try {
            d.Serialize(ar);
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
        }
    }
}

TEST(GoldmanArchive, AValueBeyondItsEditsLimitsIsRefusedByName)
{
    // The fixture's records allow 0 to 100; the edits' own limits hold.
    CArchiveVersionGuard guard;
    const struct {
        const char* name;
        // The doubles start at 12, so index 4 is the outside K, 5 its permeability and 10 the
        // temperature.
        int offset; // of the double in the block
        // As stored, while the message gives the value in the units of the edit: -0.5 for the
        // permeability is reported as -50.
        double value;
        const char* message; // null: read
    } cases[] = {
        {"a temperature of 3000", 4 + 4 + 4 + 10 * 8, 3000,
         "The file holds 3000 for the temperature, which must lie between 0 and 40. The file cannot be read."},
        {"no outside K", 4 + 4 + 4 + 4 * 8, 0,
         "The file holds 0 for the extracellular K concentration, which must lie between 0.01 and 9999. The file "
         "cannot be read."},
        {"a negative K permeability", 4 + 4 + 4 + 5 * 8, -0.5,
         "The file holds -50 for the K permeability, which must lie between 0 and 100000. The file cannot be read."},
        // Passive chloride computes the inside concentration, which then need not be typable.
        {"a passive inside Cl beyond its edit", 4 + 4 + 4, 20000, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = Block(2);
        bytes.replace(c.offset, 8, StoredDouble(c.value));
        CGoldmanData d;
        CArchive ar(bytes);
        try {
            d.Serialize(ar);
            // Reached when the block was read, which is right just for the case without a message.
            EXPECT_EQ(c.message, nullptr);
        } catch (const CArchiveException& e) {
            // A refusal of the readable case stops the test here and prints the message it got.
            ASSERT_NE(c.message, nullptr) << e.UserMessage().toStdString();
            EXPECT_EQ(e.UserMessage(), QString::fromLatin1(c.message));
        }
    }
}

TEST(GoldmanArchive, ASwitchOtherThanZeroOrOneIsRefusedByName)
{
    // No edit sets a switch to anything but 0 or 1: another value is refused, not kept to be saved.
    const char* const options[] = {"only potassium switch", "permeabilities switch",
                                   "chloride switch",       "temperature switch",
                                   "ratio slider switch",   "chloride distribution offered switch"};
    // In stored order, as the index of a name gives the offset of its switch.
    const char* const puzzles[] = {
        "Cl equilibrium puzzle switch",  "intracellular Cl puzzle switch", "extracellular Cl puzzle switch",
        "Cl permeability puzzle switch", "K equilibrium puzzle switch",    "intracellular K puzzle switch",
        "extracellular K puzzle switch", "K permeability puzzle switch",   "membrane puzzle switch",
        "Na equilibrium puzzle switch",  "intracellular Na puzzle switch", "extracellular Na puzzle switch",
        "Na permeability puzzle switch", "Cl distribution puzzle switch",  "temperature puzzle switch"};
    // The index in puzzles of the switch that the older layout lacks. The one after it therefore
    // lies four bytes earlier there.
    constexpr int kClDistribution = 13;
    const char* const passive = "passive chloride distribution switch";
    struct Case {
        bool older;
        int offset;
        const char* name;
    };
    // The first field after the spin records: 8 bytes of opening and version, 180 of parameters
    // and ten records of 40 make 588.
    const int autoscale = 8 + int(Hex(kParamsHex).size() + Hex(kSpinHex).size());
    std::vector<Case> cases = {{false, 8, passive},
                               {false, autoscale, "autoscale Y switch"},
                               {true, 4, passive},
                               {true, 100, "chloride switch"},
                               {true, 104, "temperature switch"}};
    // Six display switches follow the eleven doubles, at 100 to 120.
    for (int k = 0; k < 6; ++k)
        cases.push_back({false, 100 + 4 * k, options[k]});
    // In the newer layout the puzzle switches run from 124 to 180. In the older one they start at
    // 112 and skip index 13, so index 14 is found at 112 + 4 * 13 = 164.
    for (int k = 0; k < 15; ++k) {
        cases.push_back({false, 124 + 4 * k, puzzles[k]});
        if (k != kClDistribution) // not in the older layout
            cases.push_back({true, 112 + 4 * (k < kClDistribution ? k : k - 1), puzzles[k]});
    }
    // The first two lie just outside 0 and 1 on either side. The texts are given apart, so the
    // message is not compared with a number formatted by the test itself.
    const std::pair<std::int32_t, const char*> values[] = {{2, "2"}, {-1, "-1"}, {2146959360, "2146959360"}};
    for (const Case& c : cases) {
        for (const auto& [value, text] : values) {
            SCOPED_TRACE(testing::Message() << c.name << (c.older ? " older " : " ") << value);
            // Built again for each value, so that one changed switch is the only fault in the
            // block and the message can name no other.
            QByteArray bytes = c.older ? OlderBlock() : Block(2);
            bytes.replace(c.offset, 4, I32(value));
            // Made inside the loop because the two layouts alternate between cases and each needs
            // its own file version in force.
            CArchiveVersionGuard guard(c.older ? 1 : kCurrentFileVersion);
            CGoldmanData d;
            CArchive ar(bytes);
            EXPECT_EQ(MessageOf([&] { d.Serialize(ar); }),
                      QStringLiteral("The file holds %1 for the %2, which must lie between 0 and 1. The file cannot "
                                     "be read.")
                          .arg(QLatin1String(text), QLatin1String(c.name)));
        }
    }
}

TEST(GoldmanArchive, ADrawnRangeFromAFileThatCannotBeDrawnKeepsTheOneInUse)
{
    CArchiveVersionGuard guard;
    QByteArray bytes = Block(1);
    const QByteArray bottom = Hex("00 00 00 00 00 C0 62 C0");
    // Equal ends cannot be drawn. Unlike a bad switch this does not fail the load: the rest is
    // read, and both ends keep the values they had, not just the one at fault.
    bytes.replace(bytes.indexOf(bottom), 8, Hex("00 00 00 00 00 00 49 40")); // bottom 50 = top
    Loaded l(bytes);
    EXPECT_EQ(l.d.m_axisTop, 77.0);
    EXPECT_EQ(l.d.m_axisBottom, -77.0);
}

TEST(GoldmanArchive, StoringThenLoadingRestoresEveryStoredField)
{
    CArchiveVersionGuard guard;
    CGoldmanData a;
    // Values away from the defaults, spread over the parameters, switches, spin records, axis and
    // common block, so that a piece left unread would come back as its default.
    a.m_KOut = 8;
    a.m_PCl = 0.1;
    a.m_puzzleShowVm = 0;
    a.m_showRatioSlider = 0;
    a.m_spinProps[CGoldmanData::SpinPCl].m_dStep = 3;
    a.m_autoscaleY = 0;
    a.SetAxisRange(30, -20);
    a.m_nSlowDown = 2;
    a.m_bLockImages = 1;
    // Loading recalculates the potentials, so the source must be up to date as well, or its Vm
    // would still be that of the default concentrations.
    a.Calculate();
    CArchive out;
    a.Serialize(out);
    CGoldmanData b;
    CArchive in(out.Buffer());
    b.Serialize(in);
    CArchive again;
    b.Serialize(again);
    // Storing the copy again and comparing the bytes covers the stored fields without naming them.
    // The checks that follow look at the copy itself, since equal bytes alone do not show that the
    // values reached the right members.
    EXPECT_EQ(ToHex(again.Buffer()), ToHex(out.Buffer()));
    EXPECT_EQ(b.m_Vm, a.m_Vm);
    EXPECT_EQ(b.m_axisBottom, -20.0);
    EXPECT_EQ(b.m_bLockImages, 1);
}

} // namespace
