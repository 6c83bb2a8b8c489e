// Channel currents (ohmic with Ca and Na shares, GHK), variation, equality, legacy
// conversion, the channel archive against fixtures and the text block.
#include "ArchiveFixtures.h"
#include "MembraneTestSupport.h"

#include "membrane/BaseNeuron.h"
#include "membrane/VoltDepChan.h"

#include <cmath>

using namespace membranetest;

namespace {

// Groups the channel tests. Most follow one path: a channel, alone or added to a neuron, takes the
// voltage and ion potentials from that neuron in Compute, keeps its own conductance and current,
// and passes Ca, Na and GHK currents back to the neuron. The archive tests instead compare bytes
// with fixtures built field by field.
class ChannelTest : public MembraneTest {};

} // namespace

TEST_F(ChannelTest, ANewChannelHasNoGatesAndItsMeanConductance)
{
    CVoltDepChan channel;
    EXPECT_EQ(channel.GateCount(), 0);
    EXPECT_EQ(channel.m_dMeanMaxCond, 120.0);
    // The conductance in use starts out equal to the mean; variation can later set them apart.
    EXPECT_EQ(channel.m_dMaxCond, 120.0);
    EXPECT_EQ(channel.m_dEquilibrium, 45.0);
    EXPECT_EQ(channel.m_strDescription, QStringLiteral("Another fast Na channel"));
    EXPECT_EQ(channel.m_colour, RGB(255, 0, 0));
}

TEST_F(ChannelTest, OhmicCurrentSplitsBetweenCaNaAndTheChannelsOwnIon)
{
    // Worked by hand: g = 2.0 * 0.5^2 * 0.8 (unblocked) * 1.5 (modulation) = 0.6 µS.
    CBaseNeuron neuron;
    neuron.m_dV = -20;
    neuron.m_dECa = 120;
    neuron.m_dENa = 60;
    CVoltDepChan channel;
    CChanGate* gate = channel.AddGate();
    gate->m_nExponent = 2;
    // The gate's value is set directly, without running its kinetics. Compute raises it to the
    // exponent: 0.5 * 0.5 = 0.25.
    gate->m_dValue = 0.5;
    channel.m_dTotalConductance = 2.0;
    channel.m_dUnblockedFraction = 0.8;
    const double factor = 1.5;
    // The channel keeps the address, not the number, so the factor has to live as long as the
    // channel computes.
    channel.m_modulationFactors.push_back(&factor);
    channel.m_dEquilibrium = 50;

    // Own ion only: I = (V - E) g, result E g.
    EXPECT_NEAR(channel.Compute(neuron), 30.0, 1e-12);
    EXPECT_NEAR(channel.m_dConductance, 0.6, 1e-12);
    EXPECT_NEAR(channel.m_dCurrent, -42.0, 1e-12);

    // Ca 0.3 and Na 0.2: gCa = 0.18, gNa = 0.12, the rest 0.3.
    channel.m_dFractionCa = 0.3;
    channel.m_dFractionNa = 0.2;
    // The shares are set directly in this test, so the flag that goes with them is set by hand
    // too.
    channel.m_bCarriesCaOrNa = 1;
    // result 50 * 0.3 + 120 * 0.18 + 60 * 0.12; ICa = -140 * 0.18, INa = -80 * 0.12
    EXPECT_NEAR(channel.Compute(neuron), 43.8, 1e-12);
    EXPECT_NEAR(neuron.m_dCaCurrent, -25.2, 1e-12);
    EXPECT_NEAR(neuron.m_dNaCurrent, -9.6, 1e-12);
    // The channel's current is the total, with the own ion's part -70 * 0.3 = -21; the neuron gets
    // only the Ca and Na parts.
    EXPECT_NEAR(channel.m_dCurrent, -21.0 - 25.2 - 9.6, 1e-12);

    // Blocked: nothing, whatever the gates.
    channel.m_bBlocked = 1;
    EXPECT_EQ(channel.Compute(neuron), 0.0);
    EXPECT_EQ(channel.m_dConductance, 0.0);
    EXPECT_EQ(channel.m_dCurrent, 0.0);
}

TEST_F(ChannelTest, GhkCurrentIsFiniteAtZeroAndZeroAtItsReversal)
{
    // A sphere of 50 µm: P = area * 1e-8 * 1000 * 1.0; ci 0.1 µM, co 10 µM, z = 1;
    // I = (e ci - co) / (e - 1) P z F (zF/RT) V with e = exp(V zF/RT), RT/F from
    // R = 8.314462618, T = 294, F = 96485.33212331 (Python).
    CBaseNeuron neuron;
    CVoltDepChan* channel = neuron.AddFastNaChannel();
    // With no gates, nothing scales the permeability and the current is that of the formula alone.
    channel->DeleteGates();
    channel->m_bUseGHK = 1;
    ASSERT_EQ(neuron.PrepareRun(-50), 1);
    // RT/F is about 25.335 mV, times ln(10 / 0.1) = 4.605.
    EXPECT_NEAR(channel->m_dGHKEquilibrium, 116.67180148921987, 1e-9);
    EXPECT_NEAR(channel->m_dCurrent, -0.1734500900433262, 1e-12);
    // The conductance is derived from the current: I / (V - E) = -0.17345 / (-50 - 116.67).
    EXPECT_NEAR(channel->m_dConductance, 0.0010406684783721182, 1e-14);
    EXPECT_NEAR(neuron.m_dGHKCurrent, -0.1734500900433262, 1e-12);

    // At 0 mV the formula is 0/0 and its limit has to be used. At the reversal potential e is 100,
    // so 100 * 0.1 - 10 = 0; there I / (V - E) is 0/0 as well, and the conductance must still be
    // finite.
    const struct {
        double v, current;
    } cases[] = {{0.0, -0.0750200981220591}, {30.0, -0.03827430398185509}, {116.67180148921987, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        neuron.m_dV = c.v;
        // A GHK current has no E g part to return; it reaches the neuron through m_dGHKCurrent
        // instead.
        EXPECT_EQ(channel->Compute(neuron), 0.0);
        EXPECT_NEAR(channel->m_dCurrent, c.current, 1e-12);
        EXPECT_TRUE(std::isfinite(channel->m_dConductance));
    }

    // Valency 0 carries nothing (the limit as z goes to 0).
    channel->m_nGHKValency = 0;
    ASSERT_EQ(neuron.PrepareRun(-50), 1);
    EXPECT_EQ(channel->m_dCurrent, 0.0);
    EXPECT_EQ(channel->m_dConductance, 0.0);
}

TEST_F(ChannelTest, AGhkCaChannelFeedsTheCaPoolAndUsesECaWhenVariable)
{
    CBaseNeuron neuron;
    CVoltDepChan* channel = neuron.AddFastNaChannel();
    channel->DeleteGates();
    channel->m_bUseGHK = 1;
    channel->m_nGHKValency = 2;
    channel->m_dFractionCa = 1;
    ECaVariable = 1;
    ASSERT_EQ(neuron.PrepareRun(-50), 1);
    // RT/2F ln(3 mM / 100 nM), the same as the neuron's own E_Ca.
    EXPECT_NEAR(channel->m_dGHKEquilibrium, 130.58845056845485, 1e-9);
    // Cleared because preparing the run has already added to it; afterwards it holds this one
    // Compute.
    neuron.m_dCaCurrent = 0;
    neuron.m_dECa = 100; // a Ca potential that has moved
    channel->Compute(neuron);
    // With a Ca fraction of 1 the whole current enters the Ca pool.
    EXPECT_EQ(neuron.m_dCaCurrent, channel->m_dCurrent);
    // The driving force uses the moved potential of 100, not the 130.59 computed from the
    // channel's own concentrations.
    EXPECT_NEAR(channel->m_dConductance, channel->m_dCurrent / (-50 - 100), 1e-15);
}

TEST_F(ChannelTest, VariedConductanceStaysWithinItsRecord)
{
    CVoltDepChan channel;
    // So wide a variation that 200 draws are practically certain to hit both limits, which the
    // flags check.
    channel.m_dCondVariation = 1e4;
    bool low = false, high = false;
    for (int i = 0; i < 200; ++i) {
        channel.VaryConductance();
        EXPECT_GE(channel.m_dVariedMaxCond, 0.0);
        EXPECT_LE(channel.m_dVariedMaxCond, 1e6);
        low = low || channel.m_dVariedMaxCond == 0.0;
        high = high || channel.m_dVariedMaxCond == 1e6;
    }
    EXPECT_TRUE(low && high);
    channel.m_dCondVariation = 0;
    channel.VaryConductance();
    // Without variation the draw gives exactly the mean.
    EXPECT_EQ(channel.m_dVariedMaxCond, 120.0);
}

TEST_F(ChannelTest, ACopyTakesItsVariedConductanceOnlyInAVaryingNetwork)
{
    CVoltDepChan source;
    source.AddGate()->SetStandardHHn();
    source.m_bVaryCond = 1;
    source.m_dCondVariation = 0.5;
    const CVoltDepChan plain(source);
    // The switch is off, so the copy uses the mean although the channel itself asks for variation.
    EXPECT_EQ(plain.m_dMaxCond, 120.0);
    ASSERT_EQ(plain.GateCount(), 1);
    // The gates are compared by value.
    EXPECT_TRUE(*plain.m_gates[0] == *source.m_gates[0]);
    EXPECT_TRUE(plain.IsEqual(source));

    const std::int32_t on = 1;
    // The switch is a pointer, here to a local variable, so it must be cleared before the test
    // ends.
    NetworkVariationSwitch = &on;
    const CVoltDepChan varied(source);
    // The copy uses its varied conductance instead of the mean.
    EXPECT_EQ(varied.m_dMaxCond, varied.m_dVariedMaxCond);
    EXPECT_NE(varied.m_dMaxCond, 120.0);
    NetworkVariationSwitch = nullptr; // another model's data clears it: the mean
    const CVoltDepChan otherModel(source);
    EXPECT_EQ(otherModel.m_dMaxCond, 120.0);
}

TEST_F(ChannelTest, EqualityIgnoresTheVariation)
{
    CVoltDepChan a;
    CVoltDepChan b;
    b.m_dCondVariation = 0.2;
    b.m_bVaryCond = 1;
    EXPECT_TRUE(a.IsEqual(b));
    // A difference of one millionth in the mean already makes channels unequal.
    b.m_dMeanMaxCond += 1e-6;
    EXPECT_FALSE(a.IsEqual(b));
    CVoltDepChan c;
    c.m_vcGateTraces = {0};
    // The list of traced gates counts too, although neither channel has a gate.
    EXPECT_FALSE(a.IsEqual(c));
}

TEST_F(ChannelTest, ConvertsALegacyRecord)
{
    CLegacyChannelRecord r;
    r.description = QStringLiteral("Old K");
    r.shortName = QStringLiteral("K");
    r.caFlag = 1;
    r.conductance = 36;
    // Stored as enabled, but the channel holds the opposite: 0 here becomes m_bBlocked 1.
    r.enabled = 0;
    r.kineticType = 1; // HH-type alpha/beta
    r.activation.alphaType = 3;
    // The old variable x is renamed to v, but the x inside exp must stay, which a plain
    // replacement of the letter would not manage.
    r.activation.alphaEqn = QStringLiteral("0.1*exp(x/10)+x");
    r.activationExponent = 4;
    r.inactivationExponent = 1;
    // Ca dependence becomes a third gate, written as user equations with caK as the constant
    // 2.000000.
    r.caDependence = 2;
    r.caK = 2;
    r.vcGateTraces = 1;
    GateLookupTables = 1;
    CVoltDepChan channel;
    channel.ConvertFromLegacy(r);
    EXPECT_EQ(channel.m_dFractionCa, 1.0);
    EXPECT_EQ(channel.m_dMaxCond, 36.0);
    EXPECT_EQ(channel.m_dVariedMaxCond, 36.0);
    EXPECT_EQ(channel.m_bBlocked, 1);
    // Converting switches the lookup tables off for the whole program, not just this channel.
    EXPECT_EQ(GateLookupTables, 0);
    ASSERT_EQ(channel.GateCount(), 3);
    EXPECT_EQ(channel.Gate(0).m_strDescription, QStringLiteral("Activation"));
    EXPECT_EQ(channel.Gate(0).m_nForm, CChanGate::kHHTypeAlphaBeta);
    EXPECT_EQ(channel.Gate(0).m_nExponent, 4);
    EXPECT_EQ(channel.Gate(0).m_strAlphaEqn, QStringLiteral("0.1*exp(v/10)+v"));
    EXPECT_EQ(channel.Gate(1).m_strDescription, QStringLiteral("Inactivation"));
    EXPECT_EQ(channel.Gate(1).m_nForm, CChanGate::kHHTypeAlphaBeta);
    EXPECT_EQ(channel.Gate(2).m_strDescription, QStringLiteral("Ca activated"));
    EXPECT_EQ(channel.Gate(2).m_nForm, CChanGate::kUserInfTau);
    EXPECT_EQ(channel.Gate(2).m_strInfEqn, QStringLiteral("max(0, (2.000000 - c)/2.000000)"));
    EXPECT_EQ(channel.Gate(2).m_strTauEqn, QStringLiteral("0"));
    // The old record has one flag for all gates; it turns into a list naming each gate.
    EXPECT_EQ(channel.m_vcGateTraces, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_TRUE(channel.m_ccGateTraces.empty());
    ASSERT_EQ(channel.Gate(2).SetSteadyState(-70, 0.5, 1), 1);
    // (2 - 0.5) / 2 = 0.75, with 0.5 as the Ca concentration c.
    EXPECT_EQ(channel.Gate(2).m_dInf, 0.75);
}

TEST_F(ChannelTest, TheFastNaChannelIsStoredAsVersionEight)
{
    CBaseNeuron neuron;
    CVoltDepChan* channel = neuron.AddFastNaChannel();
    // Set by hand so that the varied conductance in the archive is a known value.
    channel->m_dVariedMaxCond = 120;
    CArchive ar;
    channel->Serialize(ar);
    ChannelFields fields;
    GateFields m;
    m.taumax = 5;
    GateFields h = HHhFields();
    h.taumax = 5;
    // The gates are archives of their own, version 4 inside a channel of version 8.
    fields.gates = {GateArchive(4, m), GateArchive(4, h)};
    // Compared as hex text, so a failure shows where the bytes differ.
    EXPECT_EQ(ToHex(ar.Buffer()), ToHex(ChannelArchive(8, fields)));
}

TEST_F(ChannelTest, OlderChannelArchives)
{
    const QByteArray gate = GateArchive(4, GateFields());
    {
        SCOPED_TRACE("version 5, ion code 2");
        ChannelFields f;
        f.ionCode = 2;
        f.gates = {gate};
        CVoltDepChan channel;
        LoadArchive(channel, ChannelArchive(5, f));
        // Before version 6 a single ion code stands in place of the fractions: 1 makes the channel
        // all Ca, 2 all Na.
        EXPECT_EQ(channel.m_dFractionNa, 1.0);
        EXPECT_EQ(channel.m_dFractionCa, 0.0);
        EXPECT_EQ(channel.m_dUnblockedFraction, 1.0);
    }
    {
        SCOPED_TRACE("version 4, old blocked flag");
        ChannelFields f;
        f.ionCode = 1;
        f.oldBlocked = 1;
        CVoltDepChan channel;
        LoadArchive(channel, ChannelArchive(4, f));
        // The flag of the older layout is turned into an unblocked fraction of 0.
        EXPECT_EQ(channel.m_dUnblockedFraction, 0.0);
        EXPECT_EQ(channel.m_dFractionCa, 1.0);
    }
    {
        SCOPED_TRACE("version 7, voltage-clamp gate traces");
        ChannelFields f;
        f.traceAll[0] = 1;
        f.gates = {gate, gate, gate};
        f.requiresActivation = 1;
        CVoltDepChan channel;
        LoadArchive(channel, ChannelArchive(7, f));
        // One flag for voltage clamp stands for each of the three gates; the current clamp flag is
        // off, so that list stays empty.
        EXPECT_EQ(channel.m_vcGateTraces, (std::vector<std::int32_t>{0, 1, 2}));
        EXPECT_TRUE(channel.m_ccGateTraces.empty());
        EXPECT_EQ(channel.m_bRequiresActivation, 1);
    }
    {
        SCOPED_TRACE("version 2: no variation, no GHK, no activation flag");
        ChannelFields f;
        f.meanCond = 80;
        f.requiresActivation = 1;
        CVoltDepChan channel;
        channel.m_bRequiresActivation = 1;
        LoadArchive(channel, ChannelArchive(2, f));
        EXPECT_EQ(channel.m_dMaxCond, 80.0);
        // Version 2 holds no varied value, so the mean of 80 fills it.
        EXPECT_EQ(channel.m_dVariedMaxCond, 80.0);
        // The flag was 1 before reading. A version without it clears it and does not keep the old
        // value.
        EXPECT_EQ(channel.m_bRequiresActivation, 0);
    }
    {
        SCOPED_TRACE("version 8 with no gates replaces the gates");
        ChannelFields f;
        f.vcTraces = {};
        f.useGHK = 1;
        f.valency = 2;
        CVoltDepChan channel;
        // This gate must be gone after the read, not be joined by those in the file.
        channel.AddGate();
        LoadArchive(channel, ChannelArchive(8, f));
        EXPECT_EQ(channel.GateCount(), 0);
        EXPECT_EQ(channel.m_bUseGHK, 1);
        EXPECT_EQ(channel.m_nGHKValency, 2);
    }
}

TEST_F(ChannelTest, EachVersionReadsWhatItHoldsAndKeepsTheRest)
{
    // One fixture per version from the layout table, every versioned item set apart from
    // the value the channel holds before reading.
    ChannelFields f;
    f.gates = {GateArchive(4, GateFields())};
    f.traceAll[0] = 1; // versions 0 to 7: every gate traced in voltage clamp
    f.vcTraces = {0};  // version 8: the same as a list
    f.ionCode = 1;     // versions 0 to 5: Ca
    f.fractionCa = 0.4;
    f.fractionNa = 0.6;
    f.meanCond = 80;
    f.variedCond = 77;
    f.variation = 0.3;
    f.vary = 1;
    f.oldBlocked = 1;
    f.unblocked = 0.25;
    f.useGHK = 1;
    f.permeability = 3;
    f.outer = 20;
    f.valency = 2;
    f.requiresActivation = 1;
    for (int version = 0; version <= 8; ++version) {
        SCOPED_TRACE(version);
        CVoltDepChan c;
        // These values differ from those in the fixture, so each check below can tell a value that
        // was read from one that was kept.
        c.m_dCondVariation = 0.9;
        c.m_spinEquilibrium.m_dStep = 9;
        c.m_spinFractionCa.m_dStep = 9;
        c.m_spinInner.m_dStep = 9;
        c.m_bRequiresActivation = 1;
        LoadArchive(c, ChannelArchive(version, f));
        EXPECT_EQ(c.m_vcGateTraces, std::vector<std::int32_t>{0});
        EXPECT_TRUE(c.m_ccGateTraces.empty());
        EXPECT_EQ(c.m_dFractionCa, version >= 6 ? 0.4 : 1.0);
        EXPECT_EQ(c.m_dFractionNa, version >= 6 ? 0.6 : 0.0);
        EXPECT_EQ(c.m_spinFractionCa.m_dStep, version >= 6 ? 0.1 : 9.0);
        EXPECT_EQ(c.m_dMeanMaxCond, 80.0);
        // The conductance in use takes the mean of 80 even where a varied 77 is stored.
        EXPECT_EQ(c.m_dMaxCond, 80.0);
        EXPECT_EQ(c.m_dVariedMaxCond, version >= 3 ? 77.0 : 80.0);
        // Before version 3 the 0.9 set above stays.
        EXPECT_EQ(c.m_dCondVariation, version >= 3 ? 0.3 : 0.9);
        EXPECT_EQ(c.m_bVaryCond, version >= 3 ? 1 : 0);
        // Up to version 4 the old blocked flag decides and gives 0; from version 5 the stored
        // fraction of 0.25 is used.
        EXPECT_EQ(c.m_dUnblockedFraction, version >= 5 ? 0.25 : 0.0);
        EXPECT_EQ(c.GateCount(), 1);
        EXPECT_EQ(c.m_spinEquilibrium.m_dStep, version >= 2 ? 1.0 : 9.0);
        EXPECT_EQ(c.m_bUseGHK, version >= 4 ? 1 : 0);
        EXPECT_EQ(c.m_dGHKPermeability, version >= 4 ? 3.0 : 1.0);
        EXPECT_EQ(c.m_dGHKOuter, version >= 4 ? 20.0 : 10.0);
        EXPECT_EQ(c.m_nGHKValency, version >= 4 ? 2 : 1);
        EXPECT_EQ(c.m_spinInner.m_dStep, version >= 4 ? 1.0 : 9.0);
        // Unlike the variation above, this one is set to 0 by versions that lack it.
        EXPECT_EQ(c.m_bRequiresActivation, version >= 7 ? 1 : 0);
    }
}

TEST_F(ChannelTest, RefusesBadCountsIndicesAndNewerVersions)
{
    const QByteArray gate = GateArchive(4, GateFields());
    CVoltDepChan channel;
    ChannelFields traced;
    traced.gates = {gate};
    traced.vcTraces = {0, 1}; // gate 1 does not exist
    EXPECT_EQ(CauseOf([&] { LoadArchive(channel, ChannelArchive(8, traced)); }), CArchiveException::badValue);
    ChannelFields counted;
    counted.gateCount = 100000;
    // The cause is a bad value and not the end of the file: the count itself is refused, before
    // any gate is looked for.
    EXPECT_EQ(CauseOf([&] { LoadArchive(channel, ChannelArchive(8, counted)); }), CArchiveException::badValue);
    counted.gateCount = -1;
    counted.gates = {};
    QByteArray negative = ChannelArchive(8, counted);
    // The fixture writes the true count of 0 here, so the negative one is patched into the bytes.
    // Searching for the count together with the spin record after it finds the right zero among
    // many.
    negative.replace(negative.indexOf(I32(0) + SpinRecord(1, 200, -200, "%lg")), 4, I32(-3));
    EXPECT_EQ(CauseOf([&] { LoadArchive(channel, negative); }), CArchiveException::badValue);
    ChannelFields list;
    list.vcTraces = std::vector<std::int32_t>(3, 0);
    QByteArray hugeList = ChannelArchive(8, list);
    // Overwrites the length at the head of the list with 2^30, far more entries than the bytes
    // that follow.
    hugeList.replace(hugeList.indexOf(IntList(list.vcTraces)), 4, I32(1 << 30));
    EXPECT_EQ(CauseOf([&] { LoadArchive(channel, hugeList); }), CArchiveException::badValue);
    EXPECT_EQ(CauseOf([&] { LoadArchive(channel, ChannelArchive(9, ChannelFields())); }),
              CArchiveException::tooNewVersion);
    // Cut off in the middle of the record, so the reader runs out of bytes.
    EXPECT_EQ(CauseOf([&] { LoadArchive(channel, ChannelArchive(8, ChannelFields()).left(60)); }),
              CArchiveException::endOfFile);
}

// Every switch of a channel, in the version that first holds it and the present one,
// refused by name. The older layouts' trace-all and blocked flags are converted on
// reading, never stored back: any non-zero value stands for on.
TEST_F(ChannelTest, SwitchesOtherThanZeroOrOneAreRefusedByName)
{
    // Each spoil function sets one switch to a value other than 0 or 1. The lambdas capture
    // nothing, so they fit a plain function pointer.
    const struct {
        void (*spoil)(ChannelFields&);
        int since;
        const char* value;
        const char* name; // none: the archive loads
    } cases[] = {
        {[](ChannelFields& f) { f.traceFlags[0] = 2; }, 0, "2", "channel trace"},
        {[](ChannelFields& f) { f.traceFlags[3] = -1; }, 0, "-1", "channel trace"},
        {[](ChannelFields& f) { f.vary = 2146959360; }, 3, "2146959360", "vary channel conductance"},
        {[](ChannelFields& f) { f.blocked = 2; }, 0, "2", "block channel"},
        {[](ChannelFields& f) { f.locked = -1; }, 0, "-1", "lock channel"},
        {[](ChannelFields& f) { f.useGHK = 2; }, 4, "2", "use GHK current"},
        {[](ChannelFields& f) { f.requiresActivation = 2; }, 7, "2", "requires activation"},
        {[](ChannelFields& f) {
             f.traceAll[1] = 5;
             f.oldBlocked = 2;
         },
         4, "", nullptr},
    };
    for (const auto& c : cases) {
        for (int version : {c.since, 8}) {
            SCOPED_TRACE(testing::Message() << (c.name ? c.name : "older flags") << " version " << version);
            // Fresh fields for each version, so nothing is spoiled but the switch under test.
            ChannelFields f;
            c.spoil(f);
            // Stays empty if the archive loads, which is what the case without a name expects.
            QString message;
            try {
                ReadChannelArchive(ChannelArchive(version, f));
            } catch (const CArchiveException& e) {
                message = e.UserMessage();
            }
            const QString expected = c.name ? SwitchRefusal(QLatin1String(c.value), c.name) : QString();
            EXPECT_EQ(message, expected);
        }
    }
}

TEST_F(ChannelTest, RoundTrip)
{
    CBaseNeuron neuron;
    CVoltDepChan* channel = neuron.AddFastNaChannel();
    channel->m_ccGateTraces = {1};
    channel->m_dFractionCa = 0.25;
    channel->m_bUseGHK = 1;
    // The loaded channel keeps its default limit, and the two still compare equal.
    channel->m_spinValency.m_nMax = 2; // not stored
    CArchive out;
    channel->Serialize(out);
    CVoltDepChan back;
    LoadArchive(back, out.Buffer());
    EXPECT_TRUE(back.IsEqual(*channel));
}

TEST_F(ChannelTest, TextBlock)
{
    CBaseNeuron neuron;
    CVoltDepChan* channel = neuron.AddFastNaChannel();
    channel->DeleteGates();
    channel->m_colour = RGB(10, 20, 30);
    channel->m_dFractionCa = 0.5;
    QString text;
    channel->WriteText(1, text);
    // The index passed in counts from 0 and the ID written counts from 1. The zero Na fraction and
    // the switches that are off get no line.
    EXPECT_EQ(text, QStringLiteral("Voltage-dependent channel: ID\t2\nVDC: Description\tAnother fast Na channel\n"
                                   "VDC: Short name\tNa\nVDC: Trace colour rgb\t10\t20\t30\n"
                                   "VDC: Equilibrium potential\t45.000000\nVDC: Maximum conductance\t120.000000\n"
                                   "VDC: Fraction Ca\t0.500000\n"));
    channel->m_bUseGHK = 1;
    channel->m_bRequiresActivation = 1;
    channel->AddGate();
    // WriteText adds to the string it is given, so the first block has to be removed.
    text.clear();
    channel->WriteText(0, text);
    EXPECT_TRUE(text.contains(QStringLiteral("VDC: Requires activation\ttrue\nVDC: Use GHK\ttrue\n"
                                             "VDC: GHK permeability\t1.000000\nVDC: GHK charge\t1\n"
                                             "VDC: GHK [in]\t0.100000\nVDC: GHK [out]\t10.000000\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("VDC Gate: ID\t1\n")));
}
