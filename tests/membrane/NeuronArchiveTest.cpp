// The neuron archive against fixtures from its layout table, its older versions, the
// .kvtm-nrn file and the clipboard block, and the text reports.
#include "ArchiveFixtures.h"
#include "MembraneTestSupport.h"

#include "membrane/BaseNeuron.h"
#include "modelbase/AppState.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <utility>

using namespace membranetest;

namespace {

// Writes neuron and channel archives by hand as bytes, reads them into objects and compares the
// members, the program-wide values and the bytes saved again. NeuronFields and ChannelFields hold
// the values a fixture is built from, and NeuronArchiveBytes and ChannelArchive lay them out for a
// given version, so a test changes one field and sees where it arrives. Refused archives must
// leave the neuron and the program-wide settings as they were, which the tests check by marking
// them with values the file does not hold. Settings such as ECaVariable are shared by the program,
// so the base fixture resets them around each test, and loops over versions reset them again where
// needed.
class NeuronArchiveTest : public MembraneTest {
protected:
    // The varied values are random draws; fixtures hold the means.
    static void VariedAsMean(CBaseNeuron& n)
    {
        // Covers both places that hold draws: the neuron's own array of kVariedCount values and
        // the maximum conductance of each channel.
        std::copy_n(n.m_dMean, int(CBaseNeuron::kVariedCount), n.m_dVaried);
        for (const auto& channel : n.m_channels)
            channel->m_dVariedMaxCond = channel->m_dMeanMaxCond;
    }
};

} // namespace

TEST_F(NeuronArchiveTest, TheDefaultNeuronIsStoredAsVersionEight)
{
    // A fresh neuron has no channels, so the fixture's unchanged fields describe it completely.
    // Comparing hex text makes a differing byte readable in the failure message.
    CBaseNeuron n;
    VariedAsMean(n);
    CArchive ar;
    n.Serialize(ar);
    EXPECT_EQ(ToHex(ar.Buffer()), ToHex(NeuronArchiveBytes(8, NeuronFields())));
}

TEST_F(NeuronArchiveTest, AVersionEightArchiveLoadsItsFields)
{
    // The fields are set apart from the defaults, so a member that was not read shows up. Mean 2.0
    // and varied 2.2 also differ from each other, which would expose the two being swapped.
    NeuronFields f;
    f.diameter = 20;
    f.mean[0] = 2.0;
    f.varied[0] = 2.2;
    f.vary[0] = 1;
    f.mean[4] = 0.9;   // AHP conductance
    f.varied[3] = -45; // threshold
    f.channels = {ChannelArchive(8, ChannelFields())};
    f.pumpType = 2;
    f.pumpEqn = "m*Na/100";
    f.eNaVariable = 1;
    f.extNa = 145;
    f.extCa = 2;
    f.ouActive[1] = 1;
    f.cylinder = 1;
    f.length = 250;
    f.caPerSpike = 1;
    f.caCharge = 2.5;
    f.spinStep = 0.5;
    CBaseNeuron n;
    LoadArchive(n, NeuronArchiveBytes(8, f));
    EXPECT_EQ(n.m_dDiameter, 20);
    EXPECT_EQ(n.m_dMean[CBaseNeuron::kCapacitance], 2.0);
    // The working value follows the mean on loading, not the varied value: 2.0 here, although the
    // varied capacitance is 2.2.
    EXPECT_EQ(n.m_dWorking[CBaseNeuron::kCapacitance], 2.0);
    EXPECT_EQ(n.m_dVaried[CBaseNeuron::kCapacitance], 2.2);
    EXPECT_EQ(n.m_bVary[CBaseNeuron::kCapacitance], 1);
    EXPECT_EQ(n.m_dMean[CBaseNeuron::kAhpG], 0.9);
    EXPECT_EQ(n.m_dWorking[CBaseNeuron::kAhpG], 0.9);
    EXPECT_EQ(n.m_dVaried[CBaseNeuron::kThreshold], -45);
    EXPECT_EQ(n.ChannelCount(), 1);
    EXPECT_EQ(n.m_nPumpType, 2);
    EXPECT_EQ(n.m_strPumpEqn, QStringLiteral("m*Na/100"));
    EXPECT_EQ(ENaVariable, 1);
    EXPECT_EQ(ExtracellularNa, 145);
    EXPECT_EQ(ExtracellularCa, 2);
    EXPECT_EQ(n.m_OU[1].active, 1);
    EXPECT_EQ(n.m_bCylinder, 1);
    EXPECT_EQ(n.m_dLength, 250);
    EXPECT_EQ(n.m_bCaPerSpike, 1);
    EXPECT_EQ(n.m_dCaChargePerSpike, 2.5);
    // One spinStep goes into the fixture's spin records; the three checks sample the ordinary, the
    // charge and the calcium records.
    EXPECT_EQ(n.Records().m_spinProps[CBaseNeuron::kSpinPumpTau].m_dStep, 0.5);
    EXPECT_EQ(n.Records().m_spinCaCharge.m_dStep, 0.5);
    EXPECT_EQ(n.Records().m_spinCa[CBaseNeuron::kSpinCaMin].m_dStep, 0.5);
    // The pump equation was compiled: it reads the run's values.
    ASSERT_EQ(n.PrepareRun(-65), 1);
    // With sodium at its initial 50, m*Na/100 is m*0.5, where m is the total pump maximum. A text
    // that was stored but not compiled could not give this.
    EXPECT_NEAR(n.CalcNaPumpCurrent(), n.m_dTotalPumpMax * 0.5, 1e-15);
}

TEST_F(NeuronArchiveTest, ANeuronMadeToBeReadDrawsOnlyForAnArchiveWithoutVariedValues)
{
    // The file's mean of -42 and varied value of -45 both differ from the default -40, so the
    // checks below can tell which of the three the threshold came from.
    NeuronFields f;
    f.mean[3] = -42;
    f.varied[3] = -45; // the threshold's varied value, from version 2 on
    // Version 1 is the last without varied values, 2 the first with them and 8 the present one.
    for (int version : {1, 2, 8}) {
        SCOPED_TRACE(version);
        RandomEngine().seed(17);
        // A copy of the whole engine state: comparing it later shows whether even a single number
        // was drawn.
        const std::mt19937 before = RandomEngine();
        // The ReadOver constructor puts its draws off until the first read shows whether the file
        // makes them unnecessary.
        CBaseNeuron n(CBaseNeuron::ReadOver{});
        EXPECT_TRUE(RandomEngine() == before);
        LoadArchive(n, NeuronArchiveBytes(version, f));
        if (version >= 2) {
            // The file gives every varied value: nothing of the random sequence is taken.
            EXPECT_TRUE(RandomEngine() == before);
            EXPECT_EQ(n.m_dVaried[CBaseNeuron::kThreshold], -45);
        } else {
            // The threshold keeps a draw about the default mean, as a neuron made the usual
            // way would (five draws take the engine on at least twice).
            EXPECT_FALSE(RandomEngine() == before);
            EXPECT_NE(n.m_dVaried[CBaseNeuron::kThreshold], -40);
            // The tolerance is 40 * 0.05 * 6 = 12, six times the default variation about -40, so
            // the draw must lie between -52 and -28.
            EXPECT_NEAR(n.m_dVaried[CBaseNeuron::kThreshold], -40, 40 * 0.05 * 6);
        }
        // Only the first read of a neuron made to be read draws.
        const std::mt19937 afterFirst = RandomEngine();
        // This archive holds no varied values either, yet nothing is drawn: the draws put off by
        // the constructor are settled by the first read, whatever its version.
        LoadArchive(n, NeuronArchiveBytes(1, f));
        EXPECT_TRUE(RandomEngine() == afterFirst);
    }
}

TEST_F(NeuronArchiveTest, VersionOneHasNoVariedValues)
{
    NeuronFields f;
    f.mean[0] = 1.5;
    f.mean[3] = -42;
    f.varied[0] = 9; // not in a version-1 archive
    f.spinStep = 0.5;
    CBaseNeuron n;
    n.m_dVaried[CBaseNeuron::kThreshold] = -40;
    LoadArchive(n, NeuronArchiveBytes(1, f));
    // The 9 put in the fixture is not written at version 1, so the varied capacitance takes the
    // file's mean of 1.5 and its variation stays at the default 0.05.
    EXPECT_EQ(n.m_dVaried[CBaseNeuron::kCapacitance], 1.5);
    EXPECT_EQ(n.m_dVariation[CBaseNeuron::kCapacitance], 0.05);
    EXPECT_EQ(n.m_bVary[CBaseNeuron::kCapacitance], 0);
    EXPECT_EQ(n.m_dMean[CBaseNeuron::kThreshold], -42);
    EXPECT_EQ(n.Records().m_spinProps[CBaseNeuron::kSpinLeakG].m_dStep, 0.5);    // group A from version 1
    EXPECT_EQ(n.Records().m_spinProps[CBaseNeuron::kSpinGroupB].m_dStep, 5);     // group B from version 3
    EXPECT_EQ(n.Records().m_spinProps[CBaseNeuron::kSpinPumpTurnOn].m_dStep, 1); // group C from version 3
}

TEST_F(NeuronArchiveTest, EachVersionReadsWhatItHoldsAndKeepsTheRest)
{
    // One fixture per version from the layout table ("since"), every versioned item set
    // apart from the neuron's defaults.
    NeuronFields f;
    // A single set of fields serves the nine versions; the fixture leaves out whatever a version
    // does not hold. Every check below therefore expects the file's value from the version that
    // introduced it, and the kept or default value before.
    f.mean[0] = 2.0;
    f.varied[0] = 2.2;
    f.variation[0] = 0.2;
    f.vary[0] = 1;
    f.varied[3] = -45;
    f.spinStep = 0.5;
    f.pumpTurnOn = 20;
    f.eCaVariable = 1;
    f.extNa = 145;
    f.ouActive[0] = 1;
    f.pumpTau = 7;
    f.caFlux = 12.5;
    f.length = 250;
    f.cylinder = 1;
    f.naPerSpike = 1;
    f.naCharge = 2.5;
    // Before version 6 the factor is converted: 12.5 / (1e6 / (V F) 0.5) at d = 50 (Python).
    const double convertedCaFlux = 157873.755509251;
    for (int version = 0; version <= 8; ++version) {
        SCOPED_TRACE(version);
        // Program-wide values from the previous pass would otherwise pass for values of this one:
        // below version 5, the sodium outside must be the default 450.
        ResetMembraneState();
        CBaseNeuron n;
        // -33 is neither the default nor the file's -45, so finding it again proves that the read
        // left the threshold's varied value alone.
        n.m_dVaried[CBaseNeuron::kThreshold] = -33;
        LoadArchive(n, NeuronArchiveBytes(version, f));
        EXPECT_EQ(n.m_dMean[CBaseNeuron::kCapacitance], 2.0);
        EXPECT_EQ(n.m_dWorking[CBaseNeuron::kCapacitance], 2.0);
        // Below version 2 the capacitance and the threshold behave differently: the varied
        // capacitance is set to the mean just read, while the varied threshold keeps what the
        // neuron had.
        EXPECT_EQ(n.m_dVaried[CBaseNeuron::kCapacitance], version >= 2 ? 2.2 : 2.0);
        EXPECT_EQ(n.m_dVariation[CBaseNeuron::kCapacitance], version >= 2 ? 0.2 : 0.05);
        EXPECT_EQ(n.m_bVary[CBaseNeuron::kCapacitance], version >= 2 ? 1 : 0);
        EXPECT_EQ(n.m_dVaried[CBaseNeuron::kThreshold], version >= 2 ? -45.0 : -33.0);
        EXPECT_EQ(n.Records().m_spinProps[CBaseNeuron::kSpinLeakG].m_dStep, version >= 1 ? 0.5 : 0.1);
        EXPECT_EQ(n.Records().m_spinProps[CBaseNeuron::kSpinGroupB].m_dStep, version >= 3 ? 0.5 : 5.0);
        EXPECT_EQ(n.m_dPumpTurnOn, version >= 3 ? 20.0 : 10.0);
        EXPECT_EQ(ECaVariable, version >= 4 ? 1 : 0);
        EXPECT_EQ(ExtracellularNa, version >= 5 ? 145.0 : 450.0);
        EXPECT_EQ(n.m_OU[0].active, version >= 5 ? 1 : 0);
        EXPECT_EQ(n.m_dPumpTau, version >= 6 ? 7.0 : 0.0);
        // From version 6 the factor is copied and must match exactly; before that it comes out of
        // a calculation, hence the tolerance.
        if (version >= 6)
            EXPECT_EQ(n.m_dCaFluxFactor, 12.5);
        else
            EXPECT_NEAR(n.m_dCaFluxFactor, convertedCaFlux, 1e-6);
        // Below version 7 the length stays at its default of 100 and the cylinder switch stays
        // off.
        EXPECT_EQ(n.m_dLength, version >= 7 ? 250.0 : 100.0);
        EXPECT_EQ(n.m_bCylinder, version >= 7 ? 1 : 0);
        EXPECT_EQ(n.m_bNaPerSpike, version >= 8 ? 1 : 0);
        EXPECT_EQ(n.m_dNaChargePerSpike, version >= 8 ? 2.5 : 1.4);
    }
}

TEST_F(NeuronArchiveTest, VersionFiveConvertsTheCaFluxFactor)
{
    // factor = ((50 / d)² old) / (1e6 / (V F) 0.5) with d = 50 and old 12.5 (Python).
    NeuronFields f;
    f.caFlux = 12.5;
    CBaseNeuron n;
    LoadArchive(n, NeuronArchiveBytes(5, f));
    // At d = 50 the term (50 / d)² is 1, so this case checks the division alone: each unit of the
    // old factor becomes about 12630, and 12.5 becomes 157873.8.
    EXPECT_NEAR(n.m_dCaFluxFactor, 157873.755509251, 1e-6);
    // A diameter of 0, or one so large that the cell's volume overflows, is refused before
    // any conversion: the diameter's edit takes 1 to 10000.
    for (double diameter : {0.0, 1e300}) {
        // Both diameters sit at version 5, where the conversion would divide by a volume of zero
        // or by one that is not finite.
        f.diameter = diameter;
        CBaseNeuron refused;
        EXPECT_EQ(CauseOf([&] { ReadNeuronArchive(NeuronArchiveBytes(5, f), refused); }), CArchiveException::badValue);
    }
    // An old factor the conversion takes beyond what the factor's edit takes (1e-4 to 1e6),
    // or beyond any number, is refused: the neuron's save would not open again.
    for (const auto& [diameter, old] :
         {std::pair{1.0, 1e308}, std::pair{50.0, 0.0}, std::pair{50.0, 7.9e-9}, std::pair{50.0, 80.0}}) {
        // At diameter 50, 80 converts to about 1010392, above 1e6, and 7.9e-9 to about 9.978e-5,
        // below 1e-4; zero stays zero. At diameter 1 the term (50 / 1)² is 2500, which takes 1e308
        // past the largest double.
        f.diameter = diameter;
        f.caFlux = old;
        CBaseNeuron refused;
        EXPECT_EQ(CauseOf([&] { ReadNeuronArchive(NeuronArchiveBytes(5, f), refused); }), CArchiveException::badValue)
            << old;
    }
    // Just within: 7.92e-9 converts to 1.0003e-4, 79 to 997762.
    for (double old : {7.92e-9, 79.0}) {
        // The diameter is still 50 from the last refused pair, so the conversion is again a
        // multiplication by about 12630.
        f.caFlux = old;
        CBaseNeuron n;
        LoadArchive(n, NeuronArchiveBytes(5, f));
        // The neuron is saved in the present version, which stores the converted factor as it
        // stands. Exact equality after reading it back shows that it was neither refused nor
        // converted a second time.
        CArchive saved;
        n.Serialize(saved);
        CBaseNeuron back;
        LoadArchive(back, saved.Buffer());
        EXPECT_EQ(back.m_dCaFluxFactor, n.m_dCaFluxFactor);
    }
    // The loop above left 79 in the field.
    f.caFlux = 12.5;
    // From version 6 it is read as it stands.
    f.diameter = 50;
    CBaseNeuron six;
    LoadArchive(six, NeuronArchiveBytes(6, f));
    EXPECT_EQ(six.m_dCaFluxFactor, 12.5);
}

TEST_F(NeuronArchiveTest, ModelWideECaSettingFromOlderFiles)
{
    ChannelFields kindOne;
    // A channel of kind 1 is what switches the model-wide setting on when the archive is too old
    // to hold the setting itself.
    kindOne.kindCode = 1;
    NeuronFields f;
    f.channels = {ChannelArchive(8, kindOne)};
    {
        CBaseNeuron n;
        // Version 3 comes just before the setting's own item, so the channel decides.
        LoadArchive(n, NeuronArchiveBytes(3, f));
        EXPECT_EQ(ECaVariable, 1);
    }
    // Put on beforehand, so that the version 4 read has to clear it. The file's own item wins over
    // the same kind 1 channel that switched it on at version 3.
    ECaVariable = 1;
    {
        CBaseNeuron n;
        LoadArchive(n, NeuronArchiveBytes(4, f)); // its own item says off
        EXPECT_EQ(ECaVariable, 0);
    }
    f.channels = {ChannelArchive(8, ChannelFields())};
    {
        // The setting is 0 from the block before, and a channel of the default kind does not
        // switch it on.
        CBaseNeuron n;
        LoadArchive(n, NeuronArchiveBytes(3, f));
        EXPECT_EQ(ECaVariable, 0);
    }
}

TEST_F(NeuronArchiveTest, AFailedReadChangesNothingProgramWide)
{
    NeuronFields f;
    f.eCaVariable = 1;
    f.extNa = 100;
    QByteArray bytes = NeuronArchiveBytes(8, f);
    // A cut at the very end makes the read fail late. The settings of 1 and 100 held by the file
    // must not have reached the program by then, so they can be applied only once the whole
    // archive has been read.
    bytes.chop(10);
    CBaseNeuron n;
    EXPECT_EQ(CauseOf([&] { ReadNeuronArchive(bytes, n); }), CArchiveException::endOfFile);
    EXPECT_EQ(ECaVariable, 0);
    EXPECT_EQ(ExtracellularNa, 450);

    QByteArray newer = NeuronArchiveBytes(8, f);
    // The version is the four-byte integer right after the opening marker, so the marker's encoded
    // length is its offset. 9 is one above the newest version that can be read.
    newer.replace(WideString(QStringLiteral("start CBaseNeuron")).size(), 4, I32(9));
    try {
        ReadNeuronArchive(newer, n);
        ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::tooNewVersion);
        // The message has to say which object was too new and which version is the highest
        // readable, since the user sees nothing else.
        EXPECT_TRUE(e.UserMessage().contains(QStringLiteral("CBaseNeuron::Serialize")));
        EXPECT_TRUE(e.UserMessage().contains(QStringLiteral("can read is 8.")));
    }
    NeuronFields many;
    // With no channels, the bytes around the count are a trigger level of 0.0, a count of 0 and
    // then 100.0. Searching for the three together finds the place, and the offset of 8 steps over
    // the first double to the count.
    QByteArray counted = NeuronArchiveBytes(8, many);
    // the channel count follows the synapse trigger level
    counted.replace(counted.indexOf(F64(0.0) + I32(0) + F64(100.0)) + 8, 4, I32(1000000));
    // The cause is badValue and not endOfFile: the count itself is refused, rather than the reader
    // running out of bytes while looking for a million channels.
    EXPECT_EQ(CauseOf([&] { ReadNeuronArchive(counted, n); }), CArchiveException::badValue);
}

TEST_F(NeuronArchiveTest, ARefusedArchiveLeavesTheNeuronAsItWas)
{
    NeuronFields f;
    f.diameter = 20;
    f.caInitial = 250;
    // Two identical channels against the three the neuron holds, so a partly replaced list would
    // show in the count as well as in the values.
    f.channels = {ChannelArchive(8, ChannelFields()), ChannelArchive(8, ChannelFields())};
    const QByteArray whole = NeuronArchiveBytes(8, f);
    const QByteArray firstChannel = ChannelArchive(8, ChannelFields());
    // Cut inside the second channel, in the Ca block after the channels, and before the
    // closing marker.
    const qsizetype secondChannel = whole.indexOf(firstChannel) + firstChannel.size();
    // The first cut falls 40 bytes into the second channel, when one channel has already been
    // read; the second falls 12 bytes past both channels; the third loses just the last four
    // bytes, when everything before them has been read.
    for (qsizetype cut :
         {secondChannel + 40, whole.indexOf(firstChannel) + 2 * firstChannel.size() + 12, whole.size() - 4}) {
        SCOPED_TRACE(cut);
        CBaseNeuron n;
        // Marks on each kind of state a read replaces: plain values, a spin record and the channel
        // list. None of them equals the file's value.
        n.m_dDiameter = 77;
        n.m_dCaInitial = 120;
        n.EditRecords().m_spinLength.m_dMax = 5;
        // Equilibrium potentials 40, 41 and 42 identify the channels, so their order is checked as
        // well as their number.
        for (int i = 0; i < 3; ++i)
            n.AddFastNaChannel()->m_dEquilibrium = 40 + i;
        // The exact cause is left open because the cuts fall in different items; a generic one is
        // ruled out.
        EXPECT_NE(CauseOf([&] { ReadNeuronArchive(whole.left(cut), n); }), CArchiveException::generic);
        EXPECT_EQ(n.m_dDiameter, 77);
        EXPECT_EQ(n.m_dCaInitial, 120);
        EXPECT_EQ(n.Records().m_spinLength.m_dMax, 5);
        ASSERT_EQ(n.ChannelCount(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(n.Channel(i).m_dEquilibrium, 40 + i);
    }
}

TEST_F(NeuronArchiveTest, ValuesThatAreNotFiniteAreRefusedByName)
{
    // A neuron with such a value runs to nonsense, and never equals itself once read back
    // (the fuzzer's finding was a noise SD that is not a number).
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    // Each case spoils one field through a lambda without captures, which converts to the plain
    // function pointer in the table. The cases reach the plain values, the arrays, the noise
    // settings, the pump, the program-wide calcium and the charge.
    const struct {
        void (*spoil)(NeuronFields&, double);
        double value;
        const char* name;
    } cases[] = {
        {[](NeuronFields& f, double v) { f.diameter = v; }, nan, "diameter"},
        {[](NeuronFields& f, double v) { f.mean[2] = v; }, inf, "leak conductance"},
        {[](NeuronFields& f, double v) { f.variation[3] = v; }, nan, "threshold variation"},
        {[](NeuronFields& f, double v) { f.ouSD = v; }, nan, "noise current SD"},
        {[](NeuronFields& f, double v) { f.pumpSaturation = v; }, -inf, "pump saturation"},
        {[](NeuronFields& f, double v) { f.extCa = v; }, inf, "extracellular Ca"},
        {[](NeuronFields& f, double v) { f.ou[1][2] = v; }, nan, "noise conductance SD"},
        {[](NeuronFields& f, double v) { f.caCharge = v; }, nan, "Ca charge per spike"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NeuronFields f;
        // The file holds one channel and the neuron none, so the count of 0 checked at the end
        // shows that the channel was not handed over before the refusal.
        f.channels = {ChannelArchive(8, ChannelFields())};
        c.spoil(f, c.value);
        CBaseNeuron n;
        n.m_dDiameter = 77;
        const double extCa = ExtracellularCa;
        try {
            ReadNeuronArchive(NeuronArchiveBytes(8, f), n);
            ADD_FAILURE() << "read a value that is not finite";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badValue);
            // The field's name must appear in the message, so a refusal for some other reason does
            // not pass.
            EXPECT_TRUE(e.UserMessage().contains(QString::fromLatin1(c.name))) << e.UserMessage().toStdString();
        }
        EXPECT_EQ(n.m_dDiameter, 77);
        EXPECT_EQ(n.ChannelCount(), 0);
        EXPECT_EQ(ExtracellularCa, extCa);
    }
}

// Every switch of the neuron, in the version that first holds it and the present one,
// refused by name; the compartment option is no switch and loads as it stands.
TEST_F(NeuronArchiveTest, SwitchesOtherThanZeroOrOneAreRefusedByName)
{
    // The values lie on both sides of the permitted 0 and 1, so neither a test for negative
    // numbers nor one for large ones would be enough.
    const struct {
        void (*spoil)(NeuronFields&);
        int since;
        const char* value;
        const char* name; // none: the archive loads
    } cases[] = {
        {[](NeuronFields& f) { f.integrateAndFire = -1; }, 0, "-1", "integrate-and-fire"},
        {[](NeuronFields& f) { f.ouCurrent = 2; }, 0, "2", "noise current"},
        {[](NeuronFields& f) { f.vary[0] = 2; }, 2, "2", "vary capacitance"},
        {[](NeuronFields& f) { f.vary[1] = -1; }, 2, "-1", "vary leak potential"},
        {[](NeuronFields& f) { f.vary[2] = 2; }, 2, "2", "vary leak conductance"},
        {[](NeuronFields& f) { f.vary[3] = 2146959360; }, 2, "2146959360", "vary threshold"},
        {[](NeuronFields& f) { f.vary[4] = 2; }, 2, "2", "vary AHP conductance"},
        {[](NeuronFields& f) { f.eCaVariable = 2; }, 4, "2", "variable Ca equilibrium potential"},
        {[](NeuronFields& f) { f.eNaVariable = -1; }, 4, "-1", "variable Na equilibrium potential"},
        {[](NeuronFields& f) { f.ouActive[0] = 2; }, 5, "2", "noise conductance 1"},
        {[](NeuronFields& f) { f.ouActive[1] = 2146959360; }, 5, "2146959360", "noise conductance 2"},
        {[](NeuronFields& f) { f.cylinder = 2; }, 7, "2", "cylinder"},
        {[](NeuronFields& f) { f.naPerSpike = 2; }, 8, "2", "Na per spike"},
        {[](NeuronFields& f) { f.caPerSpike = -1; }, 8, "-1", "Ca per spike"},
        {[](NeuronFields& f) { f.compartment = 5; }, 7, "", nullptr},
    };
    for (const auto& c : cases) {
        // A switch introduced in version 8 is simply run twice at that version.
        for (int version : {c.since, 8}) {
            SCOPED_TRACE(testing::Message() << (c.name ? c.name : "compartment") << " version " << version);
            // The refused cases change nothing, but the compartment case loads and brings its
            // program-wide values with it.
            ResetMembraneState();
            NeuronFields f;
            c.spoil(f);
            CBaseNeuron n;
            // Stays empty when the archive loads, which is what the compartment case expects; for
            // a switch, an empty message means that the value was accepted and fails the
            // comparison.
            QString message;
            try {
                ReadNeuronArchive(NeuronArchiveBytes(version, f), n);
            } catch (const CArchiveException& e) {
                message = e.UserMessage();
            }
            const QString expected = c.name ? SwitchRefusal(QLatin1String(c.value), c.name) : QString();
            EXPECT_EQ(message, expected);
        }
    }
}

TEST_F(NeuronArchiveTest, AnInvalidPumpEquationFromAFileIsReplaced)
{
    NeuronFields f;
    f.pumpType = 2;
    f.pumpEqn = "m*(";
    CBaseNeuron n;
    // The answer is queued first because the message opens during the load.
    ui.AnswerMessage(IDOK);
    LoadArchive(n, NeuronArchiveBytes(8, f));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("\"m*(\"")));
    // The load goes on after the message, with "0" in place of the text that does not parse, so
    // the rest of the neuron can still be used.
    EXPECT_EQ(n.m_strPumpEqn, QStringLiteral("0"));
}

TEST_F(NeuronArchiveTest, NeuronFileRoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cell.kvtm-nrn"));
    CBaseNeuron n;
    n.AddFastNaChannel()->m_dFractionCa = 0.2;
    n.m_dDiameter = 35;
    // Queued before saving, since SaveToFile() asks for the path itself.
    ui.AnswerFile(path);
    n.SaveToFile();
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    EXPECT_EQ(ui.fileRequests[0].title, QStringLiteral("Save Neuron"));
    EXPECT_EQ(ui.fileRequests[0].filter, QStringLiteral("neuron (*.kvtm-nrn)|*.kvtm-nrn||"));
    EXPECT_EQ(ui.fileRequests[0].defaultExt, QStringLiteral("kvtm-nrn"));
    EXPECT_TRUE(ui.fileRequests[0].save);

    // The file is exactly the archive, nothing before or after it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Serialising the same neuron in memory gives the bytes to expect; its random values were
    // drawn when it was made, so both outputs agree.
    CArchive expected;
    n.Serialize(expected);
    EXPECT_EQ(file.readAll(), expected.Buffer());

    CBaseNeuron back;
    ASSERT_EQ(LoadNeuronFromFile(path, back), 1);
    // The channel is compared separately below, after its count has been asserted, because
    // indexing needs it to exist.
    EXPECT_TRUE(back.IsSameAs(n));
    ASSERT_EQ(back.ChannelCount(), 1);
    EXPECT_TRUE(back.Channel(0).IsEqual(n.Channel(0)));

    // Cancelling the dialog writes nothing.
    ui.AnswerFile(QString());
    // An empty path stands for a cancelled dialog. The count of two shows that the question was
    // asked again.
    n.SaveToFile();
    EXPECT_EQ(ui.fileRequests.size(), 2u);

    // A damaged file is reported.
    QFile damaged(dir.filePath(QStringLiteral("bad.kvtm-nrn")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The first 100 bytes of a valid archive: it opens properly and ends in the middle.
    damaged.write(expected.Buffer().left(100));
    // Closing flushes the buffered bytes; until then the loader might find a shorter file.
    damaged.close();
    CBaseNeuron bad;
    ui.ExpectMessage(QStringLiteral("The file ended unexpectedly: it is truncated or damaged."));
    EXPECT_EQ(LoadNeuronFromFile(damaged.fileName(), bad), 0);
}

TEST_F(NeuronArchiveTest, ClipboardRoundTrip)
{
    CBaseNeuron n;
    n.AddFastNaChannel();
    n.m_dMembraneNoise = 0.5;
    n.CopyToClipboard(nullptr);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // Asserted rather than expected, because the data pointer is used just below.
    ASSERT_TRUE(data && data->hasFormat(ClipboardMimeType(CF_NEURON)));
    CArchive expected;
    n.Serialize(expected);
    // The block starts with the archive's size as a 32-bit integer, so the expected bytes are that
    // count followed by the archive.
    EXPECT_EQ(data->data(ClipboardMimeType(CF_NEURON)),
              I32(std::int32_t(expected.Buffer().size())) + expected.Buffer());

    CBaseNeuron back;
    ASSERT_EQ(PasteNeuronFromClipboard(nullptr, back), 1);
    EXPECT_TRUE(back.IsSameAs(n));
    EXPECT_EQ(back.ChannelCount(), 1);
}

TEST_F(NeuronArchiveTest, ParameterRows)
{
    CBaseNeuron n;
    // The index counts from 0 and the ID from 1, so index 0 gives "1". The cells stay empty
    // because nothing varies yet.
    EXPECT_EQ(n.GetParamsText(true, 0),
              QStringLiteral("ID\tCapacitance\tLeak equilibrium\tLeak conductance\tSpike threshold\tAHP "
                             "conductance\tVDC # Max conductance ...\r\n1\t\t\t\t\t\t\r\n"));
    // An index of -1 leaves the ID cell empty, while its tab remains so the columns still line up.
    EXPECT_EQ(n.GetParamsText(false, -1), QStringLiteral("\t\t\t\t\t\t\r\n"));
    n.AddFastNaChannel()->m_bVaryCond = 1;
    // Replaces the channel's random draw with a value the text can be compared with.
    n.Channel(0).m_dVariedMaxCond = 110.5;
    n.m_bVary[CBaseNeuron::kLeakE] = 1;
    n.m_dVaried[CBaseNeuron::kLeakE] = -61.25;
    // A cell is filled only where its value varies: index 4 gives ID 5, the capacitance stays
    // blank, the leak potential shows -61.25, three cells stay blank and the channel's 110.5 comes
    // last.
    EXPECT_EQ(n.GetParamsText(false, 4), QStringLiteral("5\t\t-61.250000\t\t\t\t110.500000\t\r\n"));
}

TEST_F(NeuronArchiveTest, CaAndNaBlocks)
{
    CBaseNeuron n;
    // PrepareRun() works out from the channels whether an ion is tracked; with none, both blocks
    // shrink to a single line.
    ASSERT_EQ(n.PrepareRun(-65), 1); // no channel tracks either ion
    EXPECT_EQ(n.GetCaParamsText(), QStringLiteral("Track intracellular Ca\tFalse\n"));
    EXPECT_EQ(n.GetNaParamsText(), QStringLiteral("Track intracellular Na\tFalse\n"));
    EXPECT_EQ(n.GetChannelsText(), QStringLiteral("Voltage-dependent channels\tNone\n"));

    // Set by hand after the run was prepared, since a neuron without channels would not get them
    // otherwise.
    n.m_bTrackCa = 1;
    n.m_bTrackNa = 1;
    n.m_bCaPerSpike = 1;
    ECaVariable = 1;
    EXPECT_EQ(
        n.GetCaParamsText(),
        QStringLiteral("Ca: Initial intracellular concentration\t100.000000\n"
                       "Ca: Minimum intracellular concentration\t0.100000\nCa: Current to flux factor\t25.000000\n"
                       "Ca: Sequestration time constant\t500.000000\nCa: Equilibrium potential variable\tTrue\n"
                       "Ca charge per integrate-and-fire spike\t1.400000\n"));
    EXPECT_EQ(
        n.GetNaParamsText(),
        QStringLiteral("Na: Initial intracellular concentration\t50.000000\nNa: Current to flux factor\t1.000000\n"
                       "Na: Equilibrium potential variable\tFalse\nNa pump: Maximum current density\t0.400000\n"
                       "Na pump: Time constant\t0.000000\nNa pump: Equation type\tlinear\n"
                       "Na pump: Turn-on concentration\t10.000000\nNa pump: saturation concentration\t90.000000\n"));
    // Type 2 replaces the turn-on and saturation lines of the linear pump with the user's
    // equation.
    n.m_nPumpType = 2;
    n.m_strPumpEqn = QStringLiteral("m*0.5");
    EXPECT_TRUE(n.GetNaParamsText().endsWith(
        QStringLiteral("Na pump: Equation type\tuser defined\nNa pump: User equation\tm*0.5\n")));
    // A type the report does not know ends the block after the time constant, with no equation
    // line.
    n.m_nPumpType = 7;
    EXPECT_TRUE(n.GetNaParamsText().endsWith(QStringLiteral("Na pump: Time constant\t0.000000\n")));
    n.AddFastNaChannel();
    EXPECT_TRUE(n.GetChannelsText().startsWith(QStringLiteral("Voltage-dependent channel: ID\t1\n")));
}

TEST_F(NeuronArchiveTest, ChannelFileIsExactlyTheChannelArchive)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("na.kvtm-chn"));
    ChannelFields fields;
    fields.description = "Slow Na";
    fields.shortName = "NaS";
    fields.equilibrium = 50;
    // Both conductances get the same 12.
    fields.meanCond = fields.variedCond = 12;
    fields.blocked = 1;
    // The gate and the channel use their classes' present versions, since saving writes those;
    // with an older fixture the bytes could not match.
    fields.gates = {GateArchive(CChanGate::kVersion, GateFields())};
    fields.vcTraces = {0};
    const QByteArray fixture = ChannelArchive(CVoltDepChan::kVersion, fields);
    {
        // The braces close the file, and so flush it, before it is loaded.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(fixture);
    }
    std::unique_ptr<CVoltDepChan> channel = LoadChannelFromFile(path);
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->m_strDescription, QStringLiteral("Slow Na"));
    EXPECT_EQ(channel->m_strShortName, QStringLiteral("NaS"));
    EXPECT_DOUBLE_EQ(channel->m_dEquilibrium, 50);
    EXPECT_DOUBLE_EQ(channel->m_dMeanMaxCond, 12);
    EXPECT_EQ(channel->m_bBlocked, 1);
    ASSERT_EQ(channel->GateCount(), 1);
    EXPECT_EQ(channel->m_vcGateTraces, std::vector<std::int32_t>({0}));

    // Saved again, the file holds the same bytes; nothing before or after them.
    const QString again = dir.filePath(QStringLiteral("again.kvtm-chn"));
    ui.AnswerFile(again);
    // Saving what was loaded and comparing it with the handwritten bytes also covers fields that
    // have no check of their own above.
    SaveChannelToFile(*channel);
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    EXPECT_EQ(ui.fileRequests[0].title, QStringLiteral("Save Voltage-Dependent Channel"));
    EXPECT_EQ(ui.fileRequests[0].filter, QStringLiteral("channel (*.kvtm-chn)|*.kvtm-chn||"));
    EXPECT_EQ(ui.fileRequests[0].defaultExt, QStringLiteral("kvtm-chn"));
    QFile saved(again);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), fixture);

    // The clipboard block is the byte count and the same archive.
    CopyChannelToClipboard(nullptr, *channel);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data && data->hasFormat(ClipboardMimeType(CF_VOLTDEPCHAN)));
    EXPECT_EQ(data->data(ClipboardMimeType(CF_VOLTDEPCHAN)), I32(std::int32_t(fixture.size())) + fixture);
    std::unique_ptr<CVoltDepChan> pasted = PasteChannelFromClipboard(nullptr);
    ASSERT_TRUE(pasted);
    // Compared with the channel that was copied, so the paste has to restore the contents and not
    // just yield an object.
    EXPECT_TRUE(pasted->IsEqual(*channel));
}

TEST_F(NeuronArchiveTest, ARefusedChannelFileIsReportedAndChangesNothingProgramWide)
{
    QTemporaryDir dir;
    ChannelFields fields;
    GateFields gate;
    // The lookup-table switch is program-wide although it is stored with a gate, so reading a
    // channel file can change it.
    gate.tables = 1; // the gate's archive would switch the lookup tables on
    fields.gates = {GateArchive(CChanGate::kVersion, gate)};
    const QByteArray whole = ChannelArchive(CVoltDepChan::kVersion, fields);
    const struct {
        const char* name;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"truncated", whole.left(whole.size() - 10), "The file ended unexpectedly: it is truncated or damaged."},
        {"missing", QByteArray(), "The specified file could not be opened."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        // The case with empty bytes creates no file, so the loader fails on opening and not on
        // reading.
        if (!c.bytes.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        // Starts each case from off, so a 1 afterwards could have come only from the refused file.
        GateLookupTables = 0;
        ui.ExpectMessage(QString::fromLatin1(c.message));
        // A refused file gives a null channel, after the message expected above has been shown.
        EXPECT_FALSE(LoadChannelFromFile(path));
        EXPECT_EQ(GateLookupTables, 0);
    }
}
