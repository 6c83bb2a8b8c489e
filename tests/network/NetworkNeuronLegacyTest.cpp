// Neurons of the older file layout: read field by field and converted to a neuron with
// one Ca channel, then given the values the old files kept for the whole network.
#include "NetworkTestSupport.h"

#include "modelbase/ArchiveState.h"
#include "models/network/core/NetworkNeuron.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>

namespace networktest {
namespace {

struct OldNeuron {
    double caConductance = 0;
    double inverseSlope = 0.25; // stored as 1 / slope
    double initialV = -65;
    std::int32_t zapped = 1;
    std::int32_t poisson = 1; // type b's distribution
};

// The old layout: the layout element's old part (x 40, y 80 in dialog units, a word),
// the marker in the one-byte string form, then the neuron's fields.
QByteArray OldNeuronBytes(const OldNeuron& o)
{
    QByteArray b = Hex("00002042 0000a042 d2040000") + Hex("0e") + QByteArray("Network Neuron");
    b += I32s({o.zapped});
    for (int i = 0; i < 26; ++i)
        b += i == 1 ? F64s({20}) + I32s({o.poisson}) : F64s({0}) + I32s({0});
    b += F64s({1.0, 0.5, o.initialV, 4.0, 2.0, -45, 0.2, 8, 0.3, 4}); // tonic ... AHP time constant
    b += F64s({o.caConductance, -30, o.inverseSlope, 6, -50, -5, 20});
    b += Hex("06") + QByteArray("cell A") + I32s({0x0000FF, 1234});
    return b;
}

using NetworkNeuronLegacyTest = MembraneTest;

TEST_F(NetworkNeuronLegacyTest, ReadsTheOldFields)
{
    CNetworkNeuron n;
    {
        const CArchiveVersionGuard guard(1, true);
        LoadArchive(n, OldNeuronBytes({}));
    }
    EXPECT_EQ(n.x, 80); // 40 * 8 / 4
    EXPECT_EQ(n.y, 160);
    EXPECT_EQ(n.name, "cell A");
    EXPECT_EQ(n.m_bZapped, 1);
    EXPECT_EQ(n.m_dSpontInterval[1], 20);
    EXPECT_EQ(n.m_nSpontDist[1], 1);
    EXPECT_EQ(n.m_dSpontInterval[0], 0);
    EXPECT_NEAR(n.m_dTonicCurrent, 0.07853981634, 1e-15);
    EXPECT_EQ(n.m_dMembraneNoise, 0.5);
    EXPECT_EQ(n.m_dNeuronFactor, 4);
    EXPECT_EQ(n.m_fillColour, 0x0000FFu);
    // The initial potential is the leak equilibrium and V too.
    EXPECT_EQ(n.m_dInitialV, -65);
    EXPECT_EQ(n.m_dV, -65);
    EXPECT_EQ(n.m_dWorking[CBaseNeuron::kLeakE], -65);
    EXPECT_EQ(n.m_dMean[CBaseNeuron::kLeakE], -65);
    EXPECT_EQ(n.m_dWorking[CBaseNeuron::kThreshold], -45);
    EXPECT_EQ(n.m_dMean[CBaseNeuron::kThreshold], -45);
    EXPECT_EQ(n.m_dWorking[CBaseNeuron::kAhpG], 0.3);
    EXPECT_EQ(n.m_dWorking[CBaseNeuron::kLeakG], 1.0);
    EXPECT_EQ(n.m_dWorking[CBaseNeuron::kCapacitance], 2.0);
    EXPECT_EQ(n.m_dMean[CBaseNeuron::kCapacitance], 2.0);
    EXPECT_EQ(n.m_dRelAccommodation, 0.2);
    EXPECT_EQ(n.m_dAccommodationTau, 8);
    EXPECT_EQ(n.m_dAhpTau, 4);
    const double legacy[8] = {2.0, 0, -30, 4, 6, -50, -5, 20};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(n.m_dLegacy[i], legacy[i]) << i;
}

TEST_F(NetworkNeuronLegacyTest, OneCaChannelWithTheOldGates)
{
    CNetworkNeuron n;
    {
        const CArchiveVersionGuard guard(1, true);
        LoadArchive(n, OldNeuronBytes({.caConductance = 1.5}));
    }
    ASSERT_EQ(n.ChannelCount(), 1);
    CVoltDepChan& ca = n.Channel(0);
    EXPECT_EQ(ca.m_strDescription, "Ca channel");
    EXPECT_EQ(ca.m_dMaxCond, 1.5);
    EXPECT_EQ(ca.m_dMeanMaxCond, 1.5);
    // A Ca conductance starts the neuron at -40 mV.
    EXPECT_EQ(n.m_dInitialV, -40);
    EXPECT_EQ(n.m_dV, -40);
    EXPECT_EQ(n.m_dWorking[CBaseNeuron::kLeakE], -65);
    ASSERT_EQ(ca.GateCount(), 2);
    const CChanGate& act = ca.Gate(0);
    EXPECT_EQ(act.m_strDescription, "activation");
    EXPECT_EQ(act.m_nForm, 3);
    EXPECT_EQ(act.m_dVmid, -30);
    EXPECT_EQ(act.m_dSmid, 4);
    EXPECT_EQ(act.m_dTauMax, 3);
    EXPECT_EQ(act.m_strInfEqn, "1 / (1 + 0.5 * exp(-4.000000 * (v - -30.000000)))");
    const CChanGate& inact = ca.Gate(1);
    EXPECT_EQ(inact.m_strDescription, "inactivation");
    EXPECT_EQ(inact.m_nForm, 6);
    EXPECT_EQ(inact.m_dVmid, -50);
    EXPECT_EQ(inact.m_dSmid, -5);
    EXPECT_EQ(inact.m_dTauMax, 10);
    EXPECT_EQ(inact.m_strTauEqn,
              "(1 / (1 + (0.5 * exp(5.000000 * (v - -50.000000))))) * sqrt(0.5 * exp(5.000000 * (v - "
              "-50.000000))) * 10.000000");
    // The equations compile: at v = mid the tau expression is tau sqrt(0.5) / 1.5.
    CChanGate& g = ca.Gate(1);
    g.SetSteadyState(-50, 1, 1);
    EXPECT_NEAR(g.m_dTau, 10 * std::sqrt(0.5) / 1.5, 1e-12);

    NetworkLegacyValues network;
    network.refractory = 3;
    network.spikePeak = 20;
    network.spikeStrength = 5;
    network.ahpEquilibrium = -80;
    network.caEquilibrium = 120;
    n.ApplyLegacyNetworkValues(network);
    EXPECT_EQ(n.m_dRefractory, 3);
    EXPECT_EQ(n.m_dSpikePeak, 20);
    EXPECT_EQ(n.m_dSpikeStrength, 5);
    EXPECT_EQ(n.m_dAhpEquilibrium, -80);
    EXPECT_EQ(ca.m_dEquilibrium, 120);
}

TEST_F(NetworkNeuronLegacyTest, NoConductanceKeepsTheOldPotentialAndAZeroSlopeStaysFinite)
{
    CNetworkNeuron n;
    {
        const CArchiveVersionGuard guard(1, true);
        LoadArchive(n, OldNeuronBytes({.inverseSlope = 0}));
    }
    EXPECT_EQ(n.m_dV, -65);
    EXPECT_EQ(n.m_dLegacy[3], 0);
    EXPECT_EQ(n.Channel(0).Gate(0).m_dSmid, 0);
}

TEST_F(NetworkNeuronLegacyTest, ASlopeWhoseReciprocalOverflowsIsTakenAsNoSlope)
{
    // 1e-310 is finite, its reciprocal is not: the gate's equation would read "inf", which
    // does not compile, and the neuron would store differently once read back.
    CNetworkNeuron n;
    {
        const CArchiveVersionGuard guard(1, true);
        LoadArchive(n, OldNeuronBytes({.inverseSlope = 1e-310}));
    }
    EXPECT_EQ(n.m_dLegacy[3], 0);
    EXPECT_EQ(n.Channel(0).Gate(0).m_dSmid, 0);
    EXPECT_FALSE(n.Channel(0).Gate(0).m_strInfEqn.contains(QStringLiteral("inf")));
}

TEST_F(NetworkNeuronLegacyTest, RefusesShortAndNotANumberFields)
{
    const QByteArray bytes = OldNeuronBytes({});
    const CArchiveVersionGuard guard(1, true);
    for (qsizetype cut : {qsizetype(4), qsizetype(40), bytes.size() - 1}) {
        CNetworkNeuron n;
        CArchive ar(bytes.left(cut));
        EXPECT_THROW(n.Serialize(ar), CArchiveException) << cut;
    }
    QByteArray nan = OldNeuronBytes({.initialV = std::numeric_limits<double>::quiet_NaN()});
    CNetworkNeuron n;
    CArchive ar(nan);
    try {
        n.Serialize(ar);
        ADD_FAILURE() << "read a potential that is not a number";
    } catch (const CArchiveException& e) {
        EXPECT_TRUE(e.UserMessage().contains("initial membrane potential")) << e.UserMessage().toStdString();
    }
}

// The old layout's switches are 0 or 1 as the present one's: another value would be
// saved into a file that is refused.
TEST_F(NetworkNeuronLegacyTest, SwitchesOtherThanZeroOrOneAreRefusedByName)
{
    const struct {
        OldNeuron old;
        const char* message;
    } cases[] = {
        {{.zapped = 2}, "2 for the zapped switch"},
        {{.poisson = -1}, "-1 for the Poisson distribution switch"},
        {{.zapped = 0, .poisson = 2146959360}, "2146959360 for the Poisson distribution switch"},
    };
    const CArchiveVersionGuard guard(1, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        CNetworkNeuron n;
        CArchive ar(OldNeuronBytes(c.old));
        try {
            n.Serialize(ar);
            ADD_FAILURE() << "read";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.UserMessage(), QStringLiteral("The file holds %1, which must lie between 0 and 1. The file "
                                                      "cannot be read.")
                                           .arg(QLatin1String(c.message)));
        }
    }
}

// The old layout's fields from the tonic input on, each 8 bytes: the byte where field k starts.
qsizetype OldFieldAt(int k)
{
    return 12 + 1 + 14 + 4 + 26 * 12 + 8 * k;
}

// A converted value the present reader would refuse is refused as it is read, with the
// message the present reader gives: a file that opens also opens once saved.
TEST_F(NetworkNeuronLegacyTest, ValuesBeyondTheEditsAreRefusedByName)
{
    const struct {
        int field;
        double value;
        const char* message;
    } cases[] = {
        // Converted from a density over the old 50 µm sphere.
        {0, 1e5, "7853.98 for the tonic current, which must lie between -1000 and 1000"},
        {1, -1, "-1 for the membrane noise, which must lie between 0 and 500"},
        {2, 600, "600 for the initial membrane potential, which must lie between -500 and 500"},
        {4, 0, "0 for the capacitance, which must lie between 0.0001 and 1000"},
        {4, 5000, "5000 for the capacitance, which must lie between 0.0001 and 1000"},
        {5, 200, "200 for the threshold, which must lie between -100 and 100"},
        {6, 2, "2 for the relative accommodation, which must lie between 0 and 1"},
        {7, 0, "0 for the accommodation time constant, which must lie between 1 and 1000"},
        {8, -1, "-1 for the AHP conductance, which must lie between 0 and 100"},
        {9, 0, "0 for the AHP time constant, which must lie between 1 and 100"},
        {10, 2e6, "2e+06 for the maximum conductance of a channel, which must lie between 0 and 1e+06"},
    };
    const CArchiveVersionGuard guard(1, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        QByteArray bytes = OldNeuronBytes({});
        bytes.replace(OldFieldAt(c.field), 8, F64s({c.value}));
        CNetworkNeuron n;
        CArchive ar(bytes);
        try {
            n.Serialize(ar);
            ADD_FAILURE() << "read";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.UserMessage().toStdString(),
                      "The file holds " + std::string(c.message) + ". The file cannot be read.");
        }
    }
    // At the limits, each loads.
    for (const auto& [field, value] :
         std::initializer_list<std::pair<int, double>>{{4, 1e-4}, {4, 1000}, {9, 1}, {9, 100}}) {
        QByteArray bytes = OldNeuronBytes({});
        bytes.replace(OldFieldAt(field), 8, F64s({value}));
        CNetworkNeuron n;
        LoadArchive(n, bytes);
    }
}

TEST_F(NetworkNeuronLegacyTest, NetworkWideValuesBeyondTheEditsAreRefusedByName)
{
    const NetworkLegacyValues fine{
        .refractory = 3, .spikePeak = 20, .spikeStrength = 5, .ahpEquilibrium = -80, .caEquilibrium = 120};
    EXPECT_NO_THROW(CNetworkNeuron::CheckLegacyNetworkValues(fine));
    const struct {
        void (*change)(NetworkLegacyValues&);
        const char* message;
    } cases[] = {
        {[](NetworkLegacyValues& v) { v.refractory = 0; },
         "0 for the refractory period, which must lie between 1 and 50"},
        {[](NetworkLegacyValues& v) { v.spikePeak = 60; }, "60 for the spike peak, which must lie between -30 and 50"},
        {[](NetworkLegacyValues& v) { v.spikeStrength = 0; },
         "0 for the spike strength, which must lie between 1 and 1000"},
        {[](NetworkLegacyValues& v) { v.ahpEquilibrium = 0; },
         "0 for the AHP potential, which must lie between -150 and -10"},
        {[](NetworkLegacyValues& v) { v.caEquilibrium = 250; },
         "250 for the equilibrium potential of a channel, which must lie between -200 and 200"},
    };
    for (const auto& c : cases) {
        NetworkLegacyValues v = fine;
        c.change(v);
        try {
            CNetworkNeuron::CheckLegacyNetworkValues(v);
            ADD_FAILURE() << c.message;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.UserMessage().toStdString(),
                      "The file holds " + std::string(c.message) + ". The file cannot be read.");
        }
    }
}

// What a converted neuron stores is the current layout, which reads back the same.
TEST_F(NetworkNeuronLegacyTest, AConvertedNeuronStoresTheCurrentLayout)
{
    CNetworkNeuron n;
    {
        const CArchiveVersionGuard guard(1, true);
        LoadArchive(n, OldNeuronBytes({.caConductance = 1.5}));
    }
    const QByteArray bytes = Stored(n);
    CNetworkNeuron back;
    LoadArchive(back, bytes);
    EXPECT_FALSE(n.IsDifferent(back));
    EXPECT_TRUE(n.IsSameProperties(back));
    EXPECT_EQ(back.m_dLegacy[3], 4);
}

} // namespace
} // namespace networktest
