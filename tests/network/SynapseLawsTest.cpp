// The synapse types' defaults and conductance laws, against values worked out by hand.
#include "NetworkTestSupport.h"

#include "models/network/core/SynapseTables.h"

#include <cfloat>
#include <cmath>

namespace networktest {
namespace {

// Evaluates the synapse types' conductance laws at chosen potentials and concentrations and
// compares them with results worked out from the formulas. A test sets the members that select a
// law, calls it directly and needs no simulation around it. Values derived from other members are
// refreshed by ExpDecay or InitForRun, which therefore come after a change and before the
// evaluation. Other tests cover the default tables, copying, equation compiling and the inputs at
// which a formula would divide by zero.
class SynapseLawsTest : public MembraneTest {};

constexpr double kTol = 1e-12;

// The tables have 26 entries for each kind, and the index of each equals its position. The first
// few are named and adjusted; the others must be plain class defaults with an empty description.
TEST_F(SynapseLawsTest, NewTablesHoldTheNamedEntriesAndClassDefaultsElsewhere)
{
    const SynapseTypeTables t;
    const char* spiking[] = {"nicotinic ACh", "hyperpolarizing IPSP", "depolarizing IPSP", "NMDA type",
                             "Hebbian ACh type"};
    const char* nonSpiking[] = {"nicotinic ACh type", "hyperpolarising IPSP", "depolarising IPSP"};
    // Counts the empty descriptions by kind. The totals are 26 less the named entries: 5 spiking,
    // 3 non-spiking, 2 electrical and no neuromodulator.
    int unnamed[4] = {};
    for (int i = 0; i < 26; ++i) {
        const size_t k = size_t(i);
        EXPECT_EQ(t.m_spikingTypes[k].m_nTypeIndex, i);
        EXPECT_EQ(t.m_nonSpikingTypes[k].m_nTypeIndex, i);
        EXPECT_EQ(t.m_electricalTypes[k].m_nTypeIndex, i);
        EXPECT_EQ(t.m_spikingTypes[k].m_strDescription, i < 5 ? QString::fromLatin1(spiking[i]) : QString());
        EXPECT_EQ(t.m_nonSpikingTypes[k].m_strDescription, i < 3 ? QString::fromLatin1(nonSpiking[i]) : QString());
        unnamed[0] += t.m_spikingTypes[k].m_strDescription.isEmpty();
        unnamed[1] += t.m_nonSpikingTypes[k].m_strDescription.isEmpty();
        unnamed[2] += t.m_electricalTypes[k].m_strDescription.isEmpty();
        unnamed[3] += t.m_neuromodTypes[k].m_strDescription.isEmpty();
        EXPECT_EQ(t.m_spikingTypes[k].m_colour, 0x00FFFF00u);
    }
    EXPECT_EQ(unnamed[0], 21);
    EXPECT_EQ(unnamed[1], 23);
    EXPECT_EQ(unnamed[2], 24);
    EXPECT_EQ(unnamed[3], 26);
    EXPECT_EQ(t.m_electricalTypes[0].m_strDescription, "non-rectifying synapse");
    EXPECT_EQ(t.m_electricalTypes[1].m_strDescription, "rectifying synapse");
    EXPECT_EQ(t.m_electricalTypes[1].m_bRectifying, 1);
    EXPECT_EQ(t.m_electricalTypes[0].m_bRectifying, 0);

    const auto& s = t.m_spikingTypes;
    // Class defaults on entry a, then what b to e change.
    EXPECT_EQ(s[0].m_dEquilibrium, -10);
    EXPECT_EQ(s[0].m_dMaxG, 0.1);
    EXPECT_EQ(s[0].m_dDecayTau, 3);
    EXPECT_EQ(s[0].m_dRiseFraction, 0.3);
    EXPECT_EQ(s[0].m_dRelFacil, 1.5);
    EXPECT_EQ(s[0].m_dFacilTau, 100);
    EXPECT_EQ(s[0].m_dLegacyMultiplier, 5);
    EXPECT_EQ(s[0].m_dSaturation, -30);
    EXPECT_EQ(s[0].m_dThreshold, -65);
    EXPECT_EQ(s[0].m_strEquation, "g * (1 + 4 / (1 + exp((-45- v) / 3)))");
    EXPECT_EQ(s[0].m_dMaxAug, 20);
    EXPECT_EQ(s[0].m_dLearnInc, 0.1);
    EXPECT_EQ(s[0].m_dLearnWindow, 20);
    EXPECT_EQ(s[0].m_bAllowForget, 1);
    EXPECT_EQ(s[0].m_dForgetWindow, 10000);
    EXPECT_EQ(s[0].m_dAugFactor, 1);
    EXPECT_EQ(s[0].m_dMidPoint, -45);
    EXPECT_EQ(s[0].m_dInvSlope, 3);
    EXPECT_EQ(s[1].m_dEquilibrium, -70);
    EXPECT_EQ(s[1].m_dDecayTau, 10);
    EXPECT_EQ(s[1].m_dRelFacil, 1.5);
    EXPECT_EQ(s[2].m_dEquilibrium, -55);
    EXPECT_EQ(s[2].m_dRelFacil, 1.0);
    EXPECT_EQ(s[3].m_dDecayTau, 50);
    EXPECT_EQ(s[3].m_dFacilTau, 1.0);
    EXPECT_EQ(s[3].m_bVoltDep, 1);
    EXPECT_EQ(s[3].m_dEquilibrium, -10);
    EXPECT_EQ(s[4].m_dMaxG, 0.02);
    EXPECT_EQ(s[4].m_bHebbian, 1);
    // The first unnamed entry: the changes made to the entries before it must not carry over.
    EXPECT_EQ(s[5].m_dEquilibrium, -10);

    const auto& n = t.m_nonSpikingTypes;
    EXPECT_EQ(n[0].m_dMaxG, 0.5);
    EXPECT_EQ(n[0].m_strTransferEqn, "g / (1 + exp((-40 - v) / 5))");
    EXPECT_EQ(n[0].m_strVoltDepEqn, "1/(1 + 0.05 * exp(-0.08 * v))");
    EXPECT_EQ(n[0].m_dBindingSlope, 0.25);
    EXPECT_EQ(n[1].m_dEquilibrium, -70);
    EXPECT_EQ(n[1].m_dPreThreshold, -55);
    EXPECT_EQ(n[1].m_dPreSaturation, -40);
    EXPECT_EQ(n[2].m_dEquilibrium, -55);
    EXPECT_EQ(n[2].m_dPreThreshold, -60);
    EXPECT_EQ(n[2].m_dPreSaturation, -40);

    EXPECT_EQ(t.m_neuromodTypes[0].m_dBaseMultiplier, 1.5);
    EXPECT_EQ(t.m_neuromodTypes[0].m_dMaxMultiplier, 5);
}

// The function scales g in place, so g has to be set again before each call. Starting from 1 makes
// the result equal to the factor itself.
TEST_F(SynapseLawsTest, SpikingVoltageDependenceAtTheExamplePotentials)
{
    CNetworkSpikingSynapse s;
    // Function 0 is a ramp from -65 to -30 mV, flat outside: at -47.5 it gives 17.5 / 35 = 0.5.
    // Function 1 is a sigmoid with midpoint -45 and divisor 3, so -42 is one unit above the
    // middle. Function 2 evaluates the equation.
    struct Case {
        int function;
        double v, expected;
    } cases[] = {
        {0, -70, 0},
        {0, -65, 0},
        {0, -47.5, 0.5},
        {0, -30, 1},
        {0, 0, 1},
        {1, -45, 0.5},
        {1, -42, 1 / (1 + std::exp(-1.0))},
        {2, -45, 3}, // 1 + 4 / (1 + 1)
        {7, -90, 1}, // an unknown function changes nothing
    };
    for (const Case& c : cases) {
        s.m_nDepFunction = c.function;
        double g = 1;
        s.ApplyVoltageDependence(g, c.v);
        EXPECT_NEAR(g, c.expected, kTol) << "function " << c.function << " at " << c.v;
    }
    s.m_nDepFunction = 2;
    double g = 0.4;
    // An equation sets g outright and is not a factor applied afterwards: with g = 0.4 it gives
    // 0.4 * 3 = 1.2.
    s.ApplyVoltageDependence(g, -45);
    EXPECT_NEAR(g, 1.2, kTol);
}

// The scale is 1 + (F - 1) * tau / 15 for facilitation, and F = 1 leaves it at exactly 1. The
// decay is the factor for one step of 0.5, exp(-0.5 / 100).
TEST_F(SynapseLawsTest, FacilitationScaleAndDecay)
{
    CNetworkSpikingSynapse s;
    s.ExpDecay(0.5);
    EXPECT_NEAR(s.m_dFacilScale, 1 + 0.5 * 100 / 15, kTol); // 4.333...
    EXPECT_NEAR(s.m_dFacilDecay, std::exp(-0.005), kTol);
    s.m_dRelFacil = 1;
    s.ExpDecay(0.5);
    EXPECT_EQ(s.m_dFacilScale, 1);
    // Depression: the larger of two negatives, F - 1 itself when tau is above 15.
    s.m_dRelFacil = 0.5;
    s.m_dFacilTau = 30;
    // The two candidates are -0.5 * 30 / 15 = -1 and -0.5. Taking the larger gives 1 - 0.5 = 0.5,
    // where the other would bring the scale down to 0.
    s.ExpDecay(0.5);
    EXPECT_NEAR(s.m_dFacilScale, 0.5, kTol);
}

TEST_F(SynapseLawsTest, NonSpikingTransferAndBlock)
{
    CNetworkNonSpikingSynapse n;
    // The dependency chooses what drives the ramp or sigmoid: 0 the potential, 1 the calcium
    // concentration. At 125 the calcium ramp from 100 to 150 is half way, giving 0.25, whereas the
    // voltage ramp at the same -40 mV would give about 0.28.
    struct Case {
        int transfer, dependency;
        double v, ca, expected;
    } cases[] = {
        {0, 0, -65, 0, 0},      {0, 0, -42.5, 0, 0.25}, {0, 0, -20, 0, 0.5},
        {0, 0, 10, 0, 0.5},     {1, 0, -40, 0, 0.25},   {1, 0, -35, 0, 0.5 / (1 + std::exp(-1.0))},
        {2, 0, -40, 0, 0.25},                           // g / (1 + exp(0))
        {0, 1, -40, 125, 0.25},                         // [Ca] 100 to 150
        {0, 1, -40, 100, 0},    {1, 1, -40, 100, 0.25}, // [Ca] mid point 100
    };
    for (const Case& c : cases) {
        n.m_nTransferFunction = c.transfer;
        n.m_nDependency = c.dependency;
        EXPECT_NEAR(n.PreSynapticFactor(c.v, c.ca, n.m_dMaxG), c.expected, kTol)
            << c.transfer << " " << c.dependency << " " << c.v;
    }
    // These are factors between 0 and 1, with no conductance in them. Function 2 at -25 mV has the
    // exponent -0.08 * -25 = 2. An unknown function gives 0 here, which shuts the synapse off,
    // unlike the spiking law, where it leaves g unchanged.
    struct Post {
        int function;
        double v, expected;
    } posts[] = {{0, -65, 0},   {0, -42.5, 0.5},  {0, -20, 1},
                 {1, -40, 0.5}, {2, 0, 1 / 1.05}, {2, -25, 1 / (1 + 0.05 * std::exp(2.0))},
                 {5, 0, 0}};
    for (const Post& p : posts) {
        n.m_nPostFunction = p.function;
        EXPECT_NEAR(n.PostSynapticFactor(p.v), p.expected, kTol) << p.function << " " << p.v;
    }
}

TEST_F(SynapseLawsTest, ElectricalCouplingInMicrosiemens)
{
    CNetworkElectricalSynapse e;
    // Without rectification the potential has no effect and the normal coupling is returned
    // exactly, so equality is tested without a tolerance.
    for (double v : {-100.0, 0.0, 15.0, 100.0})
        EXPECT_EQ(e.GetCoupling(v), 0.01);
    e.m_bRectifying = 1;
    // The ramp goes from 0.001 at 0 mV to 0.01 at 30 mV: half way it is 0.001 + 0.009 / 2 =
    // 0.0055. The equation works in nanosiemens, so its 1 + 9 / 2 = 5.5 at 15 mV is divided by
    // 1000 to give the same coupling.
    struct Case {
        int transfer;
        double v, expected;
    } cases[] = {
        {0, -5, 0.001},
        {0, 0, 0.001},
        {0, 15, 0.0055},
        {0, 30, 0.01},
        {0, 31, 0.01},
        {1, 15, 0.0055},
        {1, 19, 0.001 + 0.009 / (1 + std::exp(-1.0))},
        {2, 15, 0.0055},
        {2, 23, (1 + 9 / (1 + std::exp(-2.0))) / 1000},
    };
    for (const Case& c : cases) {
        e.m_nTransferFunction = c.transfer;
        EXPECT_NEAR(e.GetCoupling(c.v), c.expected, kTol) << c.transfer << " " << c.v;
    }
}

// With base 1.5 and maximum 5 the multiplier rises by 0.5 per unit of concentration until it is 1
// below the maximum. That knee is at 3 / 0.5 = 6, and from there a tanh carries it towards 5
// without passing it.
TEST_F(SynapseLawsTest, NeuromodulatorKneeAndTanhBranch)
{
    CNetworkNeuromodSynapse m;
    m.InitForRun(0.5);
    EXPECT_NEAR(m.m_dUpSlope, 0.5, kTol);
    EXPECT_NEAR(m.m_dKnee, 6, kTol);
    EXPECT_NEAR(m.m_dKneeOffset, 3, kTol);
    // At 5e-7 the straight line would give 1 + 2.5e-7, well outside the tolerance, so a
    // concentration this small must count as none. At 10 the tanh has the argument 0.5 * (10 - 6)
    // = 2.
    struct Case {
        double c, expected;
    } cases[] = {{0, 1}, {5e-7, 1}, {2, 2}, {6, 4}, {10, std::tanh(2.0) + 4}};
    for (const Case& c : cases) {
        m.m_dReleased = c.c;
        m.UpdateMultiplier();
        EXPECT_NEAR(m.m_dMultiplier, c.expected, kTol) << c.c;
        EXPECT_EQ(m.m_dTotal, c.c);
    }
    // Relies on the concentration of 10 left by the last case, and checks it against a plain
    // number instead of the same tanh call.
    EXPECT_NEAR(m.m_dMultiplier, 4.964027580075817, 1e-12);
    // Released and applied add.
    m.m_dReleased = 1;
    m.m_dApplied = 1;
    m.UpdateMultiplier();
    EXPECT_NEAR(m.m_dMultiplier, 2, kTol);

    m.m_dBaseMultiplier = 0.5;
    // The slope and knee come from the base multiplier, so InitForRun is called again after
    // changing it. The applied 1 is still set and adds to the released 2 only if it is part of the
    // total at the update.
    m.InitForRun(0.5);
    m.m_dReleased = 2;
    m.UpdateMultiplier();
    EXPECT_NEAR(m.m_dMultiplier, 0.25, kTol);
}

// InitForRun writes the 0.99 back into the type itself, so the change outlasts the run. From then
// on the law for a base below 1 applies, a power of the concentration, and the text leaves out the
// maximum.
TEST_F(SynapseLawsTest, ABaseMultiplierOfOneBecomesPointNineNineAtARun)
{
    CNetworkNeuromodSynapse m;
    m.m_dBaseMultiplier = 1;
    m.InitForRun(0.5);
    EXPECT_EQ(m.m_dBaseMultiplier, 0.99);
    m.m_dReleased = 3;
    m.UpdateMultiplier();
    EXPECT_NEAR(m.m_dMultiplier, std::pow(0.99, 3), kTol);
    QString text;
    m.ToText(text);
    EXPECT_FALSE(text.contains("Maximum multiplier"));
}

// The difference of the two exponentials never reaches 1 by itself: here its peak, at about 5.16,
// is about 0.418. The norm is the inverse, about 2.39, and brings the peak to 1.
TEST_F(SynapseLawsTest, DualExponentialPeaksAtOne)
{
    // tau 10, rise 3: t_peak = ln(10/3) * 30 / 7.
    const DualExponential d = MakeDualExponential(10, 0.3, 0.5);
    const double tp = std::log(10.0 / 3.0) * 30 / 7;
    EXPECT_NEAR(d.peakNorm, 1 / (std::exp(-tp / 10) - std::exp(-tp / 3)), kTol);
    EXPECT_NEAR(d.riseFactor, std::exp(-0.5 / 3), kTol);
    EXPECT_NEAR(d.decayFactor, std::exp(-0.05), kTol);
}

// Values a file or a typed edit may hold at the edges of what the laws divide by.
TEST_F(SynapseLawsTest, EveryLawStaysFiniteAtItsDegenerateValues)
{
    // A rise fraction of 1 makes both time constants equal, so their difference, which the peak
    // time divides by, is zero. The tiny fraction tests the other end, where the rise exponential
    // vanishes within a step.
    for (double rise : {0.999, 1.0, 1e-300}) {
        const DualExponential d = MakeDualExponential(3, rise, 0.5);
        EXPECT_TRUE(std::isfinite(d.peakNorm) && std::isfinite(d.riseFactor)) << rise;
    }
    CNetworkSpikingSynapse s;
    s.m_nDepFunction = 1;
    s.m_dInvSlope = 0;
    // Around the midpoint with a zero slope the exponent would be infinite on either side and 0 /
    // 0 in the middle, so the middle value is the one most likely to give NaN.
    for (double v : {-46.0, -45.0, -44.0}) {
        double g = 1;
        s.ApplyVoltageDependence(g, v);
        EXPECT_TRUE(std::isfinite(g)) << v;
    }
    s.m_nDepFunction = 0;
    // A ramp of no width becomes a step, and at the step itself the spiking law counts the
    // potential as saturated, so g is kept.
    s.m_dThreshold = s.m_dSaturation = -50;
    double g = 1;
    s.ApplyVoltageDependence(g, -50);
    EXPECT_EQ(g, 1);

    CNetworkNonSpikingSynapse n;
    n.m_dPreInvSlope = 0;
    n.m_dCaInvSlope = 0;
    n.m_nTransferFunction = 1;
    EXPECT_EQ(n.PreSynapticFactor(-40, 0, 1), 0.5);
    n.m_nDependency = 1;
    EXPECT_EQ(n.PreSynapticFactor(-40, 100, 1), 0.5);
    n.m_nTransferFunction = 0;
    n.m_dCaThreshold = n.m_dCaSaturation = 100;
    // Here the same tie goes the other way: at equal limits the calcium counts as not above the
    // threshold and gives 0. The electrical law below likewise returns its low coupling.
    EXPECT_EQ(n.PreSynapticFactor(-40, 100, 1), 0);

    CNetworkElectricalSynapse e;
    e.m_bRectifying = 1;
    e.m_dTurnOnThreshold = e.m_dTurnOnSaturation = 10;
    EXPECT_EQ(e.GetCoupling(10), e.m_dLowCoupling);
    e.m_nTransferFunction = 1;
    e.m_dSlope = 0;
    EXPECT_TRUE(std::isfinite(e.GetCoupling(15)));
}

// The run's drug factor and the legacy multiplier start from the class defaults in the copy, 1 and
// 5, while spin settings and the type index are carried over.
TEST_F(SynapseLawsTest, ACopyTakesEverythingButTheLegacyMultiplierAndTheRunValues)
{
    CNetworkSpikingSynapse a;
    a.m_strDescription = QStringLiteral("mine");
    a.m_colour = 0x123456;
    a.m_nTypeIndex = 7;
    a.m_dLegacyMultiplier = 9;
    a.m_strEquation = QStringLiteral("g * 2");
    a.m_nDepFunction = 2;
    a.m_spin[CNetworkSpikingSynapse::SpinMaxG].m_dStep = 0.25;
    a.m_dDrugFactor = 0.5;
    CNetworkSpikingSynapse b;
    b = a;
    EXPECT_EQ(b.m_strDescription, "mine");
    EXPECT_EQ(b.m_colour, 0x123456u);
    EXPECT_EQ(b.m_nTypeIndex, 7);
    EXPECT_EQ(b.m_dLegacyMultiplier, 5);
    EXPECT_EQ(b.m_dDrugFactor, 1);
    EXPECT_EQ(b.m_spin[CNetworkSpikingSynapse::SpinMaxG].m_dStep, 0.25);
    // The copy evaluates its own equation with its own variables.
    double g = 3;
    // Gives 3 * 2 = 6 only if both the chosen function and the equation were copied and g is bound
    // to this call's variable, not to the source's.
    b.ApplyVoltageDependence(g, 0);
    EXPECT_EQ(g, 6);
    const CNetworkSpikingSynapse c(a);
    EXPECT_EQ(c.m_strEquation, "g * 2");
}

// A type's parser is made when first needed: whatever the order of equations given, the
// one evaluated is the last accepted, and a bad one is refused when given.
TEST_F(SynapseLawsTest, EachEquationEvaluatedIsTheLastOneAccepted)
{
    CNetworkSpikingSynapse s;
    s.m_nDepFunction = 2;
    const QString standard = s.m_strEquation;
    const auto at = [&s](double v) {
        double g = 1;
        s.ApplyVoltageDependence(g, v);
        return g;
    };
    // A bad first equation: the message, and the default still holds (3 at -45 mV).
    ui.AnswerMessage(IDOK);
    // The name w is not a variable of this equation, so compiling fails and shows a message. The
    // equation evaluated afterwards must still be the default one.
    s.m_strEquation = QStringLiteral("g * w");
    s.CompileVoltDepEquation();
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_NEAR(at(-45), 3, kTol);
    s.m_strEquation = QStringLiteral("g * 2 + v");
    s.CompileVoltDepEquation();
    // 1 * 2 + 1 = 3, where the default equation would give about 5 at 1 mV, so the same result as
    // before still proves a change. Likewise the check after the return to the default would give
    // -43 with this equation.
    EXPECT_NEAR(at(1), 3, kTol);
    s.m_strEquation = standard;
    s.CompileVoltDepEquation();
    EXPECT_NEAR(at(-45), 3, kTol);

    CNetworkNonSpikingSynapse n;
    n.m_nTransferFunction = 2;
    n.m_nPostFunction = 2;
    n.m_strTransferEqn = QStringLiteral("g * Ca + v");
    n.CompileTransferEquation();
    // The arguments are potential, calcium and conductance: 3 * 2 + 1 = 7. An equation can use the
    // calcium even though the dependency is left at its default of 0.
    EXPECT_NEAR(n.PreSynapticFactor(1, 2, 3), 7, kTol);
    // 1 / (1 + 0.05 e^0) at 0 mV, from the default block equation never given before.
    EXPECT_NEAR(n.PostSynapticFactor(0), 1 / 1.05, kTol);
    CNetworkNonSpikingSynapse copy;
    copy = n;
    EXPECT_NEAR(copy.PreSynapticFactor(1, 2, 3), 7, kTol);
    // Assigning a fresh type must discard the compiled equation as well as its text, since the old
    // one would give 1 * 0 - 40 = -40 below. The function number is reset too and has to be set
    // again.
    n = CNetworkNonSpikingSynapse();
    n.m_nTransferFunction = 2;
    EXPECT_NEAR(n.PreSynapticFactor(-40, 0, 1), 0.5, kTol); // g / (1 + e^0)
}

// Checks records by their named positions, so a shifted enumerator or record shows up. The inverse
// slope's minimum is positive and not 0 because the sigmoid divides by it.
TEST_F(SynapseLawsTest, SpinRecordsHoldTheTablesLimits)
{
    const CNetworkSpikingSynapse s;
    EXPECT_EQ(s.m_spin[CNetworkSpikingSynapse::SpinInvSlope].m_dMin, DBL_MIN);
    EXPECT_EQ(s.m_spin[CNetworkSpikingSynapse::SpinForgetWindow].m_dMax, 1e7);
    EXPECT_EQ(s.m_spin[CNetworkSpikingSynapse::SpinFracCa].m_strFormat, "%.2lf");
    EXPECT_EQ(s.m_spin[CNetworkSpikingSynapse::SpinEquilibrium].m_strFormat, "%lg");
    const CNetworkNonSpikingSynapse n;
    EXPECT_EQ(n.m_spin[CNetworkNonSpikingSynapse::SpinCaMid].m_dMin, 1);
    EXPECT_EQ(n.m_spin[CNetworkNonSpikingSynapse::SpinBindingSlope].m_strFormat, "%.2lf");
    const CNetworkElectricalSynapse e;
    EXPECT_EQ(e.m_spin[CNetworkElectricalSynapse::SpinNormal].m_dMax, 10000); // nS
    const CNetworkNeuromodSynapse m;
    EXPECT_EQ(m.m_spin[CNetworkNeuromodSynapse::SpinDecayTau].m_dMax, 100000);
}

} // namespace
} // namespace networktest
