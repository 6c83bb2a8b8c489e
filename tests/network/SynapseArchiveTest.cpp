// The synapse types' archives against fixtures put together from the layout tables, in
// every version, the older layout, and one type's transfer by the clipboard.
#include "NetworkTestSupport.h"

#include "models/network/core/SynapseTables.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <cfloat>
#include <cmath>
#include <memory>

namespace networktest {
namespace {

// Builds synapse archives by hand, field by field, and compares them with what the types store or
// with the members a type holds after loading them. Each builder joins a head, a version number
// and the fields that version has, so a test can alter one value while the bytes around it stay
// known. Loading picks its layout from the version in the archive, or takes the older layout while
// a CArchiveVersionGuard of 1 is in scope. Storing writes the newest version, so an older archive
// is judged by the members it gives or by what it becomes when stored again. The last tests pass
// whole types through ReadSynapseType and the clipboard.
class SynapseArchiveTest : public MembraneTest {};

// The uneven spacing in "-45- v" must stay: the text is part of the stored bytes, which are
// compared exactly.
const char* const kSpikingEqn = "g * (1 + 4 / (1 + exp((-45- v) / 3)))";

// One spiking type's values in the order the archive holds them, with the class defaults, so that
// SpikingArchive(2) with no changes equals a new type's stored bytes. A test changes just the
// fields it is about. Reordering members does no harm to the builder, which names them, but a
// changed default breaks the exact comparison.
struct SpikingFields {
    double equilibrium = -10, maxG = 0.1;
    std::int32_t doubleExp = 0;
    double decay = 3, rise = 0.3, facil = 1.5, facilTau = 100;
    std::int32_t voltDep = 0;
    // The 0 for legacy is what storing writes, whatever the member holds: a new type's own
    // multiplier is 5, yet it too is stored as 0.
    double legacy = 0, saturation = -30, threshold = -65;
    // 0 is the linear law, 1 the sigmoid and 2 the user equation. In versions 0 and 1, loading
    // turns both 0 and 1 into 2.
    std::int32_t function = 0;
    const char* equation = kSpikingEqn;
    std::int32_t hebbian = 0;
    double maxAug = 20, learnInc = 0.1, learnWindow = 20;
    std::int32_t forget = 1;
    double forgetWindow = 10000, augFactor = 1, mid = -45, slope = 3, na = 0, ca = 0;
    double firstStep = 1; // the first record's step, so that a test sees which were read
};

// Later versions only append, so version 0 is the part up to the augmentation factor, version 1
// adds spin records and version 2 adds the sigmoid's values, two fractions and their records. A
// version above 2 gives the version 2 body under a higher number, which is all the refusal tests
// need.
QByteArray SpikingArchive(int version, const SpikingFields& f = {})
{
    QByteArray b = SynapseHead("Network Spiking Synapse") + I32s({version});
    b += F64s({f.equilibrium, f.maxG}) + I32s({f.doubleExp}) + F64s({f.decay, f.rise, f.facil, f.facilTau}) +
         I32s({f.voltDep});
    b += F64s({f.legacy, f.saturation, f.threshold}) + I32s({f.function}) + S(f.equation);
    b += I32s({f.hebbian}) + F64s({f.maxAug, f.learnInc, f.learnWindow}) + I32s({f.forget}) +
         F64s({f.forgetWindow, f.augFactor});
    // A record is given as step, maximum, minimum and, where it is not the usual one, the number
    // format. The order of the records is the order of the type's m_spin array, so firstStep
    // arrives in m_spin[0].
    if (version >= 1)
        b += Spin(f.firstStep, 500, -500) + Spin(0.1, 100, 0) + Spin(1, 1000, 0.1) + Spin(0.01, 0.999, 0.001) +
             Spin(0.1, 10, 0) + Spin(1, 1000, 0.1) + Spin(1, 1000, 1) + Spin(1, 500, -500) + Spin(1, 500, -500) +
             Spin(1, 100, 1) + Spin(0.1, 1000, 0.01) + Spin(1, 1000, 1) + Spin(10, 1e7, 0) + Spin(1, 1000, 1);
    // These values are absent below version 2, so a type loading version 0 or 1 keeps the midpoint
    // it had before.
    if (version >= 2)
        b += F64s({f.mid, f.slope}) + Spin(1, 500, -500) + Spin(1, 500, DBL_MIN) + F64s({f.na, f.ca}) +
             Spin(0.1, 1, 0, "%.2lf") + Spin(0.1, 1, 0, "%.2lf");
    return b;
}

// The same scheme up to version 4, with each version's block following the one before. The three
// parameters are the ones that the conversions between versions depend on; the rest are the class
// defaults.
QByteArray NonSpikingArchive(int version, double maxG = 0.5, std::int32_t transfer = 0, std::int32_t model = 0)
{
    QByteArray b = SynapseHead("Network Non-Spiking Synapses") + I32s({version});
    b += F64s({-10, maxG, -65, -20}) + I32s({transfer}) + S("g / (1 + exp((-40 - v) / 5))");
    if (version >= 1)
        b += Spin(1, 500, -500) + Spin(0.1, 1000, 0) + Spin(1, 500, -500) + Spin(1, 500, -500);
    // The first field of this block is the model, so a model given with version 0 or 1 is left out
    // of the bytes.
    if (version >= 2) {
        b += I32s({model}) + F64s({5}) + Spin(1, 10000, 0) + F64s({1}) + Spin(0.1, 10000, 0) + F64s({-40, 5}) +
             Spin(1, 500, -500) + Spin(1, 500, 0);
        b += I32s({0, 0}) + F64s({-65, -20, -40, 5}) + S("1/(1 + 0.05 * exp(-0.08 * v))") + Spin(1, 500, -500) +
             Spin(1, 500, -500) + Spin(1, 500, -500) + Spin(1, 500, DBL_MIN);
        b += F64s({0, 0}) + Spin(0.1, 1, 0, "%.2lf") + Spin(0.1, 1, 0, "%.2lf");
    }
    if (version >= 3)
        b += I32s({0}) + F64s({100, 150}) + Spin(1, 10000, 0) + Spin(1, 10000, 0) + F64s({100, 5}) + Spin(1, 10000, 1) +
             Spin(1, 1000, 0);
    // The binding slope is stored from version 4 on. For a version 2 or 3 archive with model 1,
    // loading derives it as half of the maximum conductance instead.
    if (version >= 4)
        b += F64s({0.25}) + Spin(0.1, 1000, 0, "%.2lf");
    return b;
}

// The couplings are in microsiemens, while their spin records from version 1 on are in
// nanosiemens, hence 0.01 beside a maximum of 10000.
QByteArray ElectricalArchive(int version, std::int32_t transfer = 0,
                             const char* equation = "1 + 9 / (1 + exp((15 - v) / 4))")
{
    QByteArray b = SynapseHead("Network Electrical Synapse") + I32s({version}) + I32s({0}) +
                   F64s({0.001, 0.01, 0, 30}) + I32s({transfer}) + S(equation);
    if (version >= 1)
        b += Spin(1, 10000, 0) + Spin(1, 10000, 0) + Spin(1, 500, -500) + Spin(1, 500, -500);
    if (version >= 2)
        b += F64s({15, 4}) + Spin(1, 500, -500) + Spin(1, 500, DBL_MIN);
    return b;
}

// Kept apart from the head because the older layout has the same body, version number included,
// after a different common part. The version changes only its own number, not the fields that
// follow.
QByteArray NeuromodBody(int version, double base = 1.5, const char* electrical = "")
{
    return I32s({version}) + F64s({base, 5}) + I32s({0}) + F64s({3, 0.3}) + S("") + S("") + S("") + S(electrical) +
           Spin(0.2, 100, 0) + Spin(0.2, 100, 2) + Spin(1, 100000, 0.1) + Spin(0.1, 0.999, 0.001);
}

QByteArray NeuromodArchive(int version, double base = 1.5, const char* electrical = "")
{
    return SynapseHead("Network Neuromod Synapse") + NeuromodBody(version, base, electrical);
}

// Equal hex text means that each field, its order and its width agree, and a mismatch shows where
// the bytes part. The length is checked as a number too, since the fixture and the expected size
// are worked out separately.
TEST_F(SynapseArchiveTest, DefaultTypesStoreTheirLayoutsExactly)
{
    CNetworkSpikingSynapse s;
    EXPECT_EQ(ToHex(Stored(s)), ToHex(SpikingArchive(2)));
    EXPECT_EQ(Stored(s).size(), 1110);
    CNetworkNonSpikingSynapse n;
    EXPECT_EQ(ToHex(Stored(n)), ToHex(NonSpikingArchive(4)));
    CNetworkElectricalSynapse e;
    EXPECT_EQ(ToHex(Stored(e)), ToHex(ElectricalArchive(2)));
    CNetworkNeuromodSynapse m;
    EXPECT_EQ(ToHex(Stored(m)), ToHex(NeuromodArchive(1)));
}

// Pins the common part without the help of the builders, so that a mistake shared by a builder and
// the type cannot hide.
TEST_F(SynapseArchiveTest, TheCommonPartInBytes)
{
    CNetworkElectricalSynapse e;
    e.m_strDescription = QStringLiteral("ab");
    e.m_colour = 0x00010203;
    e.m_nTypeIndex = 25;
    // A string is FF FE FF, its length in characters and then two bytes for each: 0F is the 15 of
    // "Network Synapse". Four zero bytes of version follow, then "ab", the colour 0x00010203 with
    // its low byte first, and the index 25 as 19 00 00 00.
    const QByteArray head = Hex("FF FE FF 0F 4E 00 65 00 74 00 77 00 6F 00 72 00 6B 00 20 00 53 00 79 00 6E 00 61 00"
                                "70 00 73 00 65 00 00 00 00 00 FF FE FF 02 61 00 62 00 03 02 01 00 19 00 00 00");
    EXPECT_EQ(ToHex(Stored(e).left(head.size())), ToHex(head));
}

// In version 2 a nonzero multiplier is read but converts nothing: the dependency stays linear.
// Storing again writes 0, so the result equals the archive of an untouched type.
TEST_F(SynapseArchiveTest, TheLegacyMultiplierIsStoredAsZeroAndReadBack)
{
    SpikingFields f;
    f.legacy = 7;
    CNetworkSpikingSynapse s;
    LoadArchive(s, SpikingArchive(2, f));
    EXPECT_EQ(s.m_dLegacyMultiplier, 7);
    EXPECT_EQ(s.m_nDepFunction, 0);
    EXPECT_EQ(ToHex(Stored(s)), ToHex(SpikingArchive(2)));
}

// The linear law in use now runs from 0 to g, but the one of versions 0 and 1 runs from g to g
// times the multiplier. Only an equation can keep the old behaviour, so loading writes one from
// the multiplier, threshold and saturation.
TEST_F(SynapseArchiveTest, SpikingVersionOneConvertsTheLinearDependencyToAnEquation)
{
    SpikingFields f;
    f.legacy = 5;
    f.firstStep = 2;
    CNetworkSpikingSynapse s;
    s.m_dMidPoint = -20; // kept, not in the archive
    LoadArchive(s, SpikingArchive(1, f));
    EXPECT_EQ(s.m_nDepFunction, 2);
    // The divisor 35 is the saturation less the threshold, -30 + 65. At -47.5 mV the ramp gives 1
    // + (5 - 1) * 17.5 / 35 = 3, which the evaluation below confirms, so the text was compiled as
    // well as stored.
    EXPECT_EQ(s.m_strEquation, "v < -65? g : (v >= -30 ? g * 5 : g +  (g * 5 - g) * (v - -65)/35)");
    EXPECT_EQ(s.m_spin[0].m_dStep, 2);
    EXPECT_EQ(s.m_dMidPoint, -20);
    double g = 1;
    s.ApplyVoltageDependence(g, -47.5);
    EXPECT_NEAR(g, 3, 1e-12); // halfway to 5 times
    // A sigmoid of version 0 becomes the user equation too, keeping its text.
    f.function = 1;
    f.equation = "g * 3";
    CNetworkSpikingSynapse t;
    // Version 0 has no spin records, so firstStep, still 2 in the fields, never reaches the
    // archive and the type keeps its own step of 1.
    LoadArchive(t, SpikingArchive(0, f));
    EXPECT_EQ(t.m_nDepFunction, 2);
    EXPECT_EQ(t.m_strEquation, "g * 3");
    EXPECT_EQ(t.m_spin[0].m_dStep, 1);
}

// Each type is given a version one above its highest. The message must name the function, the
// number found and the highest that can be read, so that a user can tell a newer file from a
// damaged one.
TEST_F(SynapseArchiveTest, ATooNewTypeIsRefusedNamingItsFunction)
{
    struct Case {
        QByteArray bytes;
        std::unique_ptr<CObject> type;
        const char* function;
        int stored, highest;
    };
    // The bytes after the number are those of the newest known version: the number alone has to
    // cause the refusal.
    Case cases[] = {
        {SpikingArchive(3), std::make_unique<CNetworkSpikingSynapse>(), "CNetworkSpikingSynapse::Serialize", 3, 2},
        {NonSpikingArchive(5), std::make_unique<CNetworkNonSpikingSynapse>(), "CNetworkNonSpikingSynapse::Serialize", 5,
         4},
        {ElectricalArchive(3), std::make_unique<CNetworkElectricalSynapse>(), "CNetworkElectricalSynapse::Serialize", 3,
         2},
        {NeuromodArchive(2), std::make_unique<CNetworkNeuromodSynapse>(), "CNetworkNeuromodSynapse::Serialize", 2, 1}};
    for (Case& c : cases) {
        const QString expected = QStringLiteral("In function %1 the archive version number stored in the file is %2 "
                                                "but the maximum that this version of Axonetta can read is %3.")
                                     .arg(QString::fromLatin1(c.function))
                                     .arg(c.stored)
                                     .arg(c.highest);
        try {
            CArchive ar(c.bytes);
            c.type->Serialize(ar);
            ADD_FAILURE() << c.function;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::tooNewVersion);
            EXPECT_TRUE(e.UserMessage().startsWith(expected)) << e.UserMessage().toStdString();
        }
    }
    // The common part's own version.
    QByteArray common = ElectricalArchive(2);
    // Byte 34 is the low byte of the common part's version: 4 bytes of string prefix and 30 of
    // text come before it. A head written longer or shorter would move it.
    common[34] = 1;
    CNetworkElectricalSynapse e;
    CArchive ar(common);
    EXPECT_THROW(e.Serialize(ar), CArchiveException);
}

// A spiking type in the older layout, with its three switches.
QByteArray OldSpikingArchive(std::int32_t voltDep = 1, std::int32_t hebbian = 1, std::int32_t forget = 0)
{
    // No version number follows either name, and there are no rise time, equation or spin records.
    // The switches are parameters so that each can be spoiled on its own.
    return S("Network Synapse") + S("old") + I32s({0x00FF00, 3}) + S("Network Spiking Synapse") +
           F64s({-20, 0.3, 4, 2, 50}) + I32s({voltDep}) + F64s({4, -25, -60}) + I32s({hebbian}) + F64s({2, 0.5, 30}) +
           I32s({forget}) + F64s({500, 2});
}

TEST_F(SynapseArchiveTest, OlderSpikingLayoutReadsWithoutVersions)
{
    // The guard has to outlive the load: it is what makes the type read the older layout, since
    // these bytes hold no version to go by.
    const CArchiveVersionGuard guard(1);
    CNetworkSpikingSynapse s;
    LoadArchive(s, OldSpikingArchive());
    EXPECT_EQ(s.m_strDescription, "old");
    EXPECT_EQ(s.m_colour, 0x00FF00u);
    EXPECT_EQ(s.m_nTypeIndex, 3);
    EXPECT_EQ(s.m_dEquilibrium, -20);
    EXPECT_EQ(s.m_dMaxG, 0.3);
    EXPECT_EQ(s.m_dDecayTau, 4);
    EXPECT_EQ(s.m_dRelFacil, 2);
    EXPECT_EQ(s.m_dFacilTau, 50);
    EXPECT_EQ(s.m_bVoltDep, 1);
    EXPECT_EQ(s.m_dLegacyMultiplier, 4);
    EXPECT_EQ(s.m_dSaturation, -25);
    EXPECT_EQ(s.m_dThreshold, -60);
    EXPECT_EQ(s.m_bHebbian, 1);
    // The older layout holds the maximum augmentation as an amount, and loading divides it by the
    // learning increment to get the number of steps.
    EXPECT_EQ(s.m_dMaxAug, 4); // 2 / 0.5
    EXPECT_EQ(s.m_dLearnInc, 0.5);
    EXPECT_EQ(s.m_dLearnWindow, 30);
    EXPECT_EQ(s.m_bAllowForget, 0);
    EXPECT_EQ(s.m_dForgetWindow, 500);
    EXPECT_EQ(s.m_dAugFactor, 2);
    EXPECT_EQ(s.m_nDepFunction, 2);
    EXPECT_EQ(s.m_strEquation, "v < -60? g : (v >= -25 ? g * 4 : g +  (g * 4 - g) * (v - -60)/35)");
    EXPECT_EQ(s.m_bDoubleExp, 0);
    // Not in the older layout, so this and the double exponential switch keep the class defaults.
    EXPECT_EQ(s.m_dRiseFraction, 0.3);
}

// A switch is 0 or 1 in every version and in the older layout; another value refuses the
// type, naming the switch and the value.
TEST_F(SynapseArchiveTest, ASpikingSwitchOtherThanZeroOrOneIsRefused)
{
    // Applies one change to a default set of fields, so that each case differs from a readable
    // archive in a single switch and no other field can be the cause of the refusal.
    const auto fields = [](auto spoil) {
        SpikingFields f;
        spoil(f);
        return f;
    };
    // The four switches are spread over versions 0 to 2. The older layout has no double
    // exponential switch, so its cases cover the remaining three.
    const struct {
        int version; // -1: the older layout
        QByteArray body;
        const char* message;
    } cases[] = {
        {2, SpikingArchive(2, fields([](SpikingFields& f) { f.doubleExp = 2; })),
         "The file holds 2 for the double exponential switch, which must lie between 0 and 1."},
        {1, SpikingArchive(1, fields([](SpikingFields& f) { f.voltDep = -1; })),
         "The file holds -1 for the voltage dependent switch, which must lie between 0 and 1."},
        {0, SpikingArchive(0, fields([](SpikingFields& f) { f.hebbian = 2146959360; })),
         "The file holds 2146959360 for the Hebbian switch, which must lie between 0 and 1."},
        {2, SpikingArchive(2, fields([](SpikingFields& f) { f.forget = 2; })),
         "The file holds 2 for the allow forgetting switch, which must lie between 0 and 1."},
        {-1, OldSpikingArchive(2, 1, 0),
         "The file holds 2 for the voltage dependent switch, which must lie between 0 and 1."},
        {-1, OldSpikingArchive(1, -1, 0), "The file holds -1 for the Hebbian switch, which must lie between 0 and 1."},
        {-1, OldSpikingArchive(1, 1, 2146959360),
         "The file holds 2146959360 for the allow forgetting switch, which must lie between 0 and 1."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The guard is made anew for each case, as the older and the current layouts alternate by
        // case and not by test.
        const CArchiveVersionGuard guard(c.version < 0 ? 1 : kCurrentFileVersion);
        CNetworkSpikingSynapse s;
        try {
            CArchive ar(c.body);
            s.Serialize(ar);
            ADD_FAILURE() << "read";
        } catch (const CArchiveException& e) {
            EXPECT_TRUE(e.UserMessage().startsWith(QString::fromUtf8(c.message))) << e.UserMessage().toStdString();
        }
    }
}

TEST_F(SynapseArchiveTest, OlderLayoutsOfTheOtherKinds)
{
    const CArchiveVersionGuard guard(1);
    // The older common part: name, description, colour and index, with no version between the name
    // and the description.
    const QByteArray common = S("Network Synapse") + S("") + I32s({0, 1});
    CNetworkNonSpikingSynapse n;
    LoadArchive(n, common + S("Network Non-Spiking Synapses") + F64s({-70, 0.7, -50, -30}));
    EXPECT_EQ(n.m_dEquilibrium, -70);
    EXPECT_EQ(n.m_dMaxG, 0.7);
    EXPECT_EQ(n.m_dPreThreshold, -50);
    EXPECT_EQ(n.m_dPreSaturation, -30);
    // The class default is kept here; half of the maximum conductance would have been 0.35.
    EXPECT_EQ(n.m_dBindingSlope, 0.25);
    CNetworkElectricalSynapse e;
    LoadArchive(e, common + S("Network Electrical Synapse") + F64s({0.002, 0.02, 5, 25}));
    EXPECT_EQ(e.m_dLowCoupling, 0.002);
    EXPECT_EQ(e.m_dNormalCoupling, 0.02);
    EXPECT_EQ(e.m_dTurnOnThreshold, 5);
    EXPECT_EQ(e.m_dTurnOnSaturation, 25);
    // The neuromodulator has no older layout of its own: its version follows the marker.
    CNetworkNeuromodSynapse m;
    LoadArchive(m, common + S("Network Neuromod Synapse") + NeuromodBody(1, 2.5));
    EXPECT_EQ(m.m_dBaseMultiplier, 2.5);
}

// One case for each version from 0 to 4. Below version 2 a sigmoid becomes the user equation, as
// with the spiking type; from version 2 on the function number is taken as it is.
TEST_F(SynapseArchiveTest, NonSpikingVersionConversions)
{
    CNetworkNonSpikingSynapse a;
    LoadArchive(a, NonSpikingArchive(1, 0.5, 1));
    EXPECT_EQ(a.m_nTransferFunction, 2);
    EXPECT_EQ(a.m_strTransferEqn, "g / (1 + exp((-40 - v) / 5))");
    EXPECT_EQ(a.m_dBindingSlope, 0.25);
    CNetworkNonSpikingSynapse b;
    // With model 1 in version 2 the stored 0.5 is not used: the maximum becomes 100 and the
    // binding slope half of that.
    LoadArchive(b, NonSpikingArchive(2, 0.5, 1, 1));
    EXPECT_EQ(b.m_nTransferFunction, 1);
    EXPECT_EQ(b.m_dMaxG, 100);
    EXPECT_EQ(b.m_dBindingSlope, 50);
    CNetworkNonSpikingSynapse c;
    LoadArchive(c, NonSpikingArchive(3, 0.8, 0, 1));
    // Version 3 keeps its stored maximum, and the binding slope is again half: 0.8 / 2 = 0.4.
    EXPECT_EQ(c.m_dMaxG, 0.8);
    EXPECT_EQ(c.m_dBindingSlope, 0.4);
    CNetworkNonSpikingSynapse d;
    // Set to a value found in no archive, so that the 0.25 below can only have come from the
    // version 4 field. The clearance of 9 further down works the other way: version 0 has no such
    // field and must not touch it.
    d.m_dBindingSlope = 3;
    LoadArchive(d, NonSpikingArchive(4, 0.8, 0, 1));
    EXPECT_EQ(d.m_dBindingSlope, 0.25);
    CNetworkNonSpikingSynapse z;
    z.m_dClearance = 9;
    LoadArchive(z, NonSpikingArchive(0, 0.5, 1));
    EXPECT_EQ(z.m_nTransferFunction, 2);
    EXPECT_EQ(z.m_dClearance, 9);
}

TEST_F(SynapseArchiveTest, ElectricalVersionOneSigmoidBecomesTheEquation)
{
    CNetworkElectricalSynapse e;
    LoadArchive(e, ElectricalArchive(1, 1, "2 + v"));
    EXPECT_EQ(e.m_nTransferFunction, 2);
    EXPECT_EQ(e.m_strEquation, "2 + v");
    EXPECT_EQ(e.m_dMidPoint, 15);
    EXPECT_EQ(e.m_dSlope, 4);
    // A type that does not rectify returns its normal coupling whatever the voltage, so the
    // equation is evaluated only with this switch on. It gives 2 + 3 = 5 nS, returned as 0.005 µS.
    e.m_bRectifying = 1;
    EXPECT_NEAR(e.GetCoupling(3), 0.005, 1e-15);
    CNetworkElectricalSynapse f;
    LoadArchive(f, ElectricalArchive(2, 1));
    EXPECT_EQ(f.m_nTransferFunction, 1);
}

// Storing either gives version 1, so equal bytes show that no field was read differently.
TEST_F(SynapseArchiveTest, NeuromodulatorVersionsZeroAndOneReadAlike)
{
    CNetworkNeuromodSynapse a;
    LoadArchive(a, NeuromodArchive(0, 2.5, "ab"));
    CNetworkNeuromodSynapse b;
    LoadArchive(b, NeuromodArchive(1, 2.5, "ab"));
    EXPECT_EQ(a.m_dBaseMultiplier, 2.5);
    EXPECT_EQ(a.m_strElectricalTargets, "ab");
    EXPECT_EQ(Stored(a), Stored(b));
}

// A file's values outside what the edits allow would divide by zero or give NaN.
TEST_F(SynapseArchiveTest, LoadedValuesAreBroughtWithinTheEditsLimits)
{
    SpikingFields f;
    f.rise = 1.0;
    f.slope = 0;
    f.maxG = std::nan("");
    f.decay = 0;
    f.na = 2;
    CNetworkSpikingSynapse s;
    LoadArchive(s, SpikingArchive(2, f));
    // Each out-of-range value goes to the nearer limit: a rise of 1 to 0.999, which keeps the two
    // time constants apart, and a slope of 0 to the smallest positive normal double. NaN has no
    // nearer limit and becomes the minimum.
    EXPECT_EQ(s.m_dRiseFraction, 0.999);
    EXPECT_EQ(s.m_dInvSlope, DBL_MIN);
    EXPECT_EQ(s.m_dMaxG, 0);
    EXPECT_EQ(s.m_dDecayTau, 0.1);
    EXPECT_EQ(s.m_dFracNa, 1);
    CNetworkNeuromodSynapse m;
    LoadArchive(m, NeuromodArchive(1, -2));
    EXPECT_EQ(m.m_dBaseMultiplier, 0);
    // With a base below 1 the multiplier is the base raised to the concentration: 0 to the power
    // 0.5 is 0, where the unlimited -2 would give NaN.
    m.InitForRun(0.5);
    m.m_dReleased = 0.5;
    m.UpdateMultiplier();
    EXPECT_EQ(m.m_dMultiplier, 0);
    CNetworkElectricalSynapse e;
    QByteArray b = ElectricalArchive(2);
    b.replace(F64s({0.001, 0.01}), F64s({-1, 50})); // 50 µS is beyond the 10000 nS edit
    LoadArchive(e, b);
    EXPECT_EQ(e.m_dLowCoupling, 0);
    EXPECT_EQ(e.m_dNormalCoupling, 10);
}

// ReadSynapseType returns 1 on success and 0 on failure, and the entry changes only on success.
// The whole stored form is compared, so a partly loaded type would show even in a field that the
// test does not name.
TEST_F(SynapseArchiveTest, ADamagedOrTooNewTypeLeavesTheEntryAsItWas)
{
    CNetworkSpikingSynapse s;
    s.m_strDescription = QStringLiteral("keep");
    s.m_dMaxG = 0.7;
    const QByteArray before = Stored(s);
    ui.ExpectMessage(QStringLiteral("In function CNetworkSpikingSynapse::Serialize the archive version number stored "
                                    "in the file is 3 but the maximum that this version of Axonetta can read is "
                                    "2.\nThis probably means that the file was stored with a more recent version of "
                                    "Axonetta than the one you are using.\nPlease check for updates."));
    EXPECT_EQ(ReadSynapseType(SpikingArchive(3), s), 0);
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(Stored(s), before);
    ui.AnswerMessage(IDOK);
    // The first 700 of 1110 bytes: the fields before the cut can be read, so this case would catch
    // an entry filled in as the reading goes on. It must not end the program either, hence the
    // check on exits.
    EXPECT_EQ(ReadSynapseType(SpikingArchive(2).left(700), s), 0);
    EXPECT_EQ(Stored(s), before);
    EXPECT_TRUE(ui.exits.empty());
    SpikingFields f;
    f.maxG = 0.25;
    EXPECT_EQ(ReadSynapseType(SpikingArchive(2, f), s), 1);
    EXPECT_EQ(s.m_dMaxG, 0.25);
    // A successful read replaces everything, the description too: the archive's is empty and
    // "keep" is lost.
    EXPECT_EQ(s.m_strDescription, "");
}

// The source is changed in two fields first, so that the pasted values cannot be mistaken for the
// defaults that the target entry already had.
TEST_F(SynapseArchiveTest, ATypeCopiedOntoAnotherByTheClipboard)
{
    SynapseTypeTables t;
    auto& a = t.m_spikingTypes[0];
    a.m_colour = 0x00804020;
    a.m_dDecayTau = 7;
    ASSERT_EQ(CopySynapseTypeToClipboard(nullptr, a), 1);
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat("AxonettaSpikingSynClipboard"));
    ASSERT_EQ(PasteSynapseTypeFromClipboard(nullptr, t.m_spikingTypes[2]), 1);
    const auto& c = t.m_spikingTypes[2];
    EXPECT_EQ(c.m_strDescription, "nicotinic ACh");
    EXPECT_EQ(c.m_colour, 0x00804020u);
    EXPECT_EQ(c.m_dDecayTau, 7);
    EXPECT_EQ(c.m_dEquilibrium, -10);
    // The index comes along with the type: entry 2 now says 0. Code that needs an entry's position
    // after a paste cannot take it from this member.
    EXPECT_EQ(c.m_nTypeIndex, 0);
    // Another kind's paste does not take it.
    ui.AnswerAllMessages(IDOK);
    const QByteArray before = Stored(t.m_nonSpikingTypes[2]);
    EXPECT_EQ(PasteSynapseTypeFromClipboard(nullptr, t.m_nonSpikingTypes[2]), 0);
    EXPECT_EQ(Stored(t.m_nonSpikingTypes[2]), before);
}

// The format name is what keeps one kind from being pasted onto another, so each copy is checked
// for its own. The pastes between them go to entries that differ from the source in the field
// examined.
TEST_F(SynapseArchiveTest, EachKindHasItsOwnClipboardFormat)
{
    SynapseTypeTables t;
    const auto formats = [] { return QApplication::clipboard()->mimeData()->formats(); };
    ASSERT_EQ(CopySynapseTypeToClipboard(nullptr, t.m_spikingTypes[1]), 1);
    EXPECT_TRUE(formats().contains("AxonettaSpikingSynClipboard"));
    ASSERT_EQ(CopySynapseTypeToClipboard(nullptr, t.m_nonSpikingTypes[1]), 1);
    EXPECT_TRUE(formats().contains("AxonettaNonSpikingSynClipboard"));
    ASSERT_EQ(CopySynapseTypeToClipboard(nullptr, t.m_electricalTypes[1]), 1);
    EXPECT_TRUE(formats().contains("AxonettaElecSynClipboard"));
    ASSERT_EQ(PasteSynapseTypeFromClipboard(nullptr, t.m_electricalTypes[4]), 1);
    EXPECT_EQ(t.m_electricalTypes[4].m_bRectifying, 1);
    t.m_neuromodTypes[1].m_strSpikingTargets = QStringLiteral("ab");
    ASSERT_EQ(CopySynapseTypeToClipboard(nullptr, t.m_neuromodTypes[1]), 1);
    EXPECT_TRUE(formats().contains("AxonettaNeuromodSynClipboard"));
    ASSERT_EQ(PasteSynapseTypeFromClipboard(nullptr, t.m_neuromodTypes[0]), 1);
    EXPECT_EQ(t.m_neuromodTypes[0].m_strSpikingTargets, "ab");
}

} // namespace
} // namespace networktest
