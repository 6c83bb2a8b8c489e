// The network neuron: defaults, the step (the oracle's, which the run's record steps are
// held to) against its closed form, spikes, refractoriness,
// the zapped state, the archive and the geometry.
#include "NetworkTestSupport.h"
#include "network_oracle/NeuronStepOracle.h"

#include "models/network/core/NetworkNeuron.h"
#include "models/network/core/SynapseTables.h"

#include <QStringList>
#include <QtEndian>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <vector>

namespace networktest {
namespace {

class NetworkNeuronTest : public MembraneTest {
protected:
    NetworkNeuronTest()
    {
        env.types = &types;
        env.dt = 0.25;
        n.SetEnv(&env);
    }
    SynapseTypeTables types;
    NetworkNeuronEnv env;
    CNetworkNeuron n;
};

TEST_F(NetworkNeuronTest, ANewNeuron)
{
    EXPECT_EQ(n.name, "Neuron");
    EXPECT_EQ(n.m_bIntegrateAndFire, 1);
    EXPECT_EQ(n.tag, -1);
    EXPECT_EQ(n.m_bZapped, 0);
    EXPECT_EQ(n.m_fillColour, 65535u);
    EXPECT_EQ(n.m_secondColour, 208u);
    EXPECT_EQ(n.m_dWorking[CBaseNeuron::kLeakG], 0.2);
    EXPECT_EQ(n.m_dInitialV, -60);
    EXPECT_EQ(n.m_dV, -60);
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(n.m_dSpontInterval[i], 0);
    EXPECT_EQ((*n.m_spinSpont)[3].m_dMax, 1000);
    EXPECT_EQ((*n.m_spinSpont)[3].m_strFormat, "%lg");
}

TEST_F(NetworkNeuronTest, IntervalsDifferBeyondOneTenMillionth)
{
    CNetworkNeuron other(n);
    EXPECT_FALSE(n.IsDifferent(other));
    other.m_dSpontInterval[2] = 5e-8;
    EXPECT_FALSE(n.IsDifferent(other));
    other.m_dSpontInterval[2] = 2e-7;
    EXPECT_TRUE(n.IsDifferent(other));
    CNetworkNeuron moved(n);
    moved.x = 40;
    EXPECT_TRUE(n.IsDifferent(moved));
}

TEST_F(NetworkNeuronTest, PlaceAndNameAreNotProperties)
{
    CNetworkNeuron other(n);
    other.x = 300;
    other.name = QStringLiteral("other");
    EXPECT_TRUE(n.IsDifferent(other));
    EXPECT_TRUE(n.IsSameProperties(other));
    other.m_dSpontInterval[0] = 1e-9; // exact, unlike IsDifferent
    EXPECT_FALSE(n.IsSameProperties(other));
    CNetworkNeuron channels(n);
    channels.AddFastNaChannel();
    EXPECT_FALSE(n.IsSameProperties(channels));
    CNetworkNeuron twin(channels);
    EXPECT_TRUE(channels.IsSameProperties(twin));
    twin.Channel(0).m_gates[0]->m_dVmid += 1;
    EXPECT_FALSE(channels.IsSameProperties(twin));
}

// 50 µm sphere: area 7853.98 µm², 0.0785398 µS per mS/cm²; C = 0.0785398 nF, gL = 0.0157080 µS, tau 5 ms.
TEST_F(NetworkNeuronTest, ConstantInputFollowsTheClosedForm)
{
    n.m_bIntegrateAndFire = 0;
    n.m_dTonicCurrent = 0.05; // nA
    n.PrepareRun();
    const double area = std::numbers::pi * 2500 * 1e-8 * 1000;
    EXPECT_NEAR(n.m_dArea, 0.0785398163, 1e-9);
    const double gL = 0.2 * area;
    const double f = std::exp(-gL * 0.25 / (1.0 * area)); // exp(-dt / 5 ms)
    EXPECT_NEAR(f, std::exp(-0.05), 1e-15);
    for (int step = 1; step <= 200; ++step) {
        ASSERT_TRUE(networkoracle::Step(n));
        networkoracle::DetectSpike(n);
        const double expected = -60 + 0.05 / gL * (1 - std::pow(f, step));
        ASSERT_NEAR(n.m_dV, expected, 1e-11) << step;
        EXPECT_EQ(n.m_bSpiked, 0);
    }
    EXPECT_NEAR(n.m_display.externalCurrent, 0.05, 1e-15);
}

TEST_F(NetworkNeuronTest, WithoutIntegrateAndFireOrChannelsItNeverSpikes)
{
    n.m_bIntegrateAndFire = 0;
    n.m_dTonicCurrent = 5;
    n.PrepareRun();
    for (int step = 0; step < 400; ++step) {
        ASSERT_TRUE(networkoracle::Step(n));
        networkoracle::DetectSpike(n);
        EXPECT_EQ(n.m_bSpiked, 0);
    }
    EXPECT_GT(n.m_dV, 100);
}

TEST_F(NetworkNeuronTest, SpikeRefractorinessByRepeatedSubtraction)
{
    // Threshold -40 mV, refractory 2 ms, dt 0.1: the countdown 2 - 0.1 - ... stays above 0 for 20 subtractions.
    env.dt = 0.1;
    n.m_dTonicCurrent = 1;
    n.m_dRelAccommodation = 0;
    n.m_dWorking[CBaseNeuron::kAhpG] = 0;
    n.PrepareRun();
    std::vector<int> spikes;
    for (int step = 0; step < 400; ++step) {
        ASSERT_TRUE(networkoracle::Step(n));
        networkoracle::DetectSpike(n);
        if (n.m_bSpiked) {
            spikes.push_back(step);
            EXPECT_EQ(n.m_display.potential, n.m_dSpikePeak);
            EXPECT_NE(n.m_dV, n.m_dSpikePeak); // not reset: the potential goes on
        }
    }
    ASSERT_GE(spikes.size(), 3u);
    int countdown = 0;
    for (double c = 2.0; c > 0; c -= 0.1)
        ++countdown;
    EXPECT_EQ(spikes[1] - spikes[0], countdown + 1);
    EXPECT_EQ(spikes[2] - spikes[1], countdown + 1);
}

TEST_F(NetworkNeuronTest, AccommodationAndAfterHyperpolarisation)
{
    n.PrepareRun();
    n.m_dVNew = -50; // 10 mV above the leak equilibrium
    n.m_dV = -50;
    const double e = std::exp(-0.25 / n.m_dAccommodationTau);
    ASSERT_TRUE(networkoracle::Step(n));
    EXPECT_NEAR(n.m_dTheta, -40 + (n.m_dVNew + 60) * 0.3 * (1 - e), 1e-12);
    n.m_bSpiked = 1;
    const double before = n.m_dGAhp;
    ASSERT_TRUE(networkoracle::Step(n));
    EXPECT_NEAR(n.m_dGAhp, n.m_dDeltaGAhp + before * std::exp(-0.25 / 3.0), 1e-15);
    EXPECT_NEAR(n.m_dDeltaGAhp, 0.4 * n.m_dArea, 1e-15);
}

TEST_F(NetworkNeuronTest, AZappedNeuronHoldsNoCurrentForLater)
{
    n.m_bIntegrateAndFire = 0;
    n.PrepareRun();
    n.m_bZapped = 1;
    for (int step = 0; step < 10; ++step) {
        n.m_dExtCurrent += 1;
        ASSERT_TRUE(networkoracle::Step(n));
        networkoracle::DetectSpike(n);
        EXPECT_EQ(n.m_dV, 0);
        EXPECT_EQ(n.m_display.potential, 0);
    }
    n.m_bZapped = 0;
    ASSERT_TRUE(networkoracle::Step(n));
    networkoracle::DetectSpike(n);
    // From 0 mV towards -60 mV with no input held back.
    EXPECT_NEAR(n.m_dV, -60 * (1 - std::exp(-0.05)), 1e-12);
}

TEST_F(NetworkNeuronTest, NoConductanceAtAllStillGivesANumber)
{
    n.m_bIntegrateAndFire = 0;
    n.m_dWorking[CBaseNeuron::kLeakG] = 0;
    n.m_dTonicCurrent = 0.0785398163397448; // 1 nA per nF
    n.PrepareRun();
    ASSERT_TRUE(networkoracle::Step(n));
    EXPECT_NEAR(n.m_dVNew, -60 + 0.25, 1e-9);
}

TEST_F(NetworkNeuronTest, SpontaneousInputEveryIntervalWithFacilitation)
{
    auto& s = types.m_spikingTypes[0]; // F 1.5, tau_f 100, single exponential, tau 3
    s.ExpDecay(env.dt);
    n.m_bIntegrateAndFire = 0;
    n.m_dSpontInterval[0] = 10;
    n.PrepareRun();
    const double x0 = n.m_dBaseStrength[0];
    EXPECT_NEAR(x0, 0.1 * n.m_dArea, 1e-15);
    int events = 0;
    double last = 0;
    for (int step = 0; step < 200; ++step) {
        last = n.m_cond[0].g;
        ASSERT_TRUE(networkoracle::Step(n));
        networkoracle::DetectSpike(n);
        if (n.m_cond[0].g > last * std::exp(-0.25 / 3) * 1.000001 + 1e-18)
            ++events;
    }
    EXPECT_EQ(events, 4); // the countdown starts at the interval: 10, 20, 30 and 40 ms
    EXPECT_GT(n.m_dStrength[0], x0);
    // F = 1 keeps the strength at its baseline.
    s.m_dRelFacil = 1;
    n.PrepareRun();
    for (int step = 0; step < 100; ++step)
        ASSERT_TRUE(networkoracle::Step(n));
    EXPECT_EQ(n.m_dStrength[0], n.m_dBaseStrength[0]);
}

TEST_F(NetworkNeuronTest, PoissonCountdownIsFinite)
{
    n.m_dSpontInterval[1] = 20;
    n.m_nSpontDist[1] = 1;
    double sum = 0;
    const int runs = 2000;
    for (int r = 0; r < runs; ++r) {
        n.PrepareRun();
        ASSERT_TRUE(std::isfinite(n.m_dCountdown[1]));
        ASSERT_GE(n.m_dCountdown[1], 1.0);
        sum += n.m_dCountdown[1] - 1.0;
    }
    // Mean 20 ms, standard error 20 / sqrt(2000) = 0.45 ms: five of them.
    EXPECT_NEAR(sum / runs, 20, 2.25);
}

TEST_F(NetworkNeuronTest, ArchiveRoundTripAndTooNewVersion)
{
    n.x = 120;
    n.y = 80;
    n.name = QStringLiteral("pre");
    n.m_dSpontInterval[4] = 20;
    n.m_nSpontDist[4] = 1;
    n.m_bZapped = 1;
    n.m_fillColour = 0x123456;
    n.m_bCompartment = 1;
    n.m_spinSpont.Edit()[2].m_dStep = 3;
    const QByteArray bytes = Stored(n);
    CNetworkNeuron back;
    LoadArchive(back, bytes);
    EXPECT_FALSE(n.IsDifferent(back));
    EXPECT_EQ((*back.m_spinSpont)[2].m_dStep, 3);
    EXPECT_EQ(Stored(back), bytes);
    // Only the changed block is the neuron's own: the core's records kept the defaults.
    EXPECT_FALSE(back.m_spinSpont.IsShared());
    EXPECT_EQ(&back.Records(), &CBaseNeuron::DefaultRecords());
    // Changing one core record of the neuron loaded changes no other neuron's.
    back.EditRecords().m_spinLength.m_dStep = 4;
    EXPECT_EQ(n.Records().m_spinLength.m_dStep, 1);
    EXPECT_EQ(CBaseNeuron::DefaultRecords().m_spinLength.m_dStep, 1);
    CNetworkNeuron again;
    LoadArchive(again, Stored(back));
    EXPECT_EQ(again.Records().m_spinLength.m_dStep, 4);
    EXPECT_EQ(Stored(again), Stored(back));
    // The neuron's own part after the core's: version, zapped, the 26 inputs...
    const QByteArray own = I32s({2, 1}) + F64s({0}) + I32s({0});
    EXPECT_GE(bytes.indexOf(own), 0);
    QByteArray newer = bytes;
    newer.replace(own, I32s({3, 1}) + F64s({0}) + I32s({0}));
    CNetworkNeuron t;
    CArchive ar(newer);
    EXPECT_THROW(t.Serialize(ar), CArchiveException);
    // Version 0 has no records and no compartment flag.
    const qsizetype at = bytes.indexOf(own);
    const qsizetype fixed = 8 + 26 * 12 + 8 * 8 + 8 + 8;
    QByteArray v0 = bytes.left(at) + I32s({0}) + bytes.mid(at + 4, fixed - 4);
    CNetworkNeuron z;
    z.m_bCompartment = 0;
    LoadArchive(z, v0);
    EXPECT_EQ((*z.m_spinSpont)[2].m_dStep, 1);
    EXPECT_EQ(z.m_bCompartment, 0);
    EXPECT_EQ(z.m_dSpontInterval[4], 20);
}

// The neuron's switches and one of its core's, refused by name.
TEST_F(NetworkNeuronTest, SwitchesOtherThanZeroOrOneAreRefusedByName)
{
    const struct {
        std::function<void(CNetworkNeuron&)> spoil;
        const char* message;
    } cases[] = {
        {[](CNetworkNeuron& m) { m.m_bZapped = 2; }, "2 for the zapped switch"},
        {[](CNetworkNeuron& m) { m.m_nSpontDist[25] = -1; }, "-1 for the Poisson distribution switch"},
        {[](CNetworkNeuron& m) { m.m_bCompartment = 2146959360; }, "2146959360 for the compartment switch"},
        {[](CNetworkNeuron& m) { m.m_bCylinder = 2; }, "2 for the cylinder switch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        CNetworkNeuron written;
        c.spoil(written);
        CNetworkNeuron back;
        CArchive ar(Stored(written));
        try {
            back.Serialize(ar);
            ADD_FAILURE() << "read";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.UserMessage(),
                      QStringLiteral("The file holds %1, which must lie between 0 and 1. The file cannot be read.")
                          .arg(QLatin1String(c.message)));
        }
    }
}

// The zapped state and the spontaneous inputs are read whatever one of them is set (the
// first byte, one in the middle, the last), and a neuron read from one with none set loses
// the inputs it held.
TEST_F(NetworkNeuronTest, SpontaneousInputsReadWhicheverIsSetOrNone)
{
    struct Case {
        const char* name;
        std::function<void(CNetworkNeuron&)> set;
    };
    const Case cases[] = {
        {"none", [](CNetworkNeuron&) {}},
        {"zapped", [](CNetworkNeuron& m) { m.m_bZapped = 1; }},
        {"an interval in the middle", [](CNetworkNeuron& m) { m.m_dSpontInterval[13] = 7.5; }},
        {"the second last interval", [](CNetworkNeuron& m) { m.m_dSpontInterval[24] = 2; }},
        {"the last distribution", [](CNetworkNeuron& m) { m.m_nSpontDist[25] = 1; }},
        {"a negative zero interval", [](CNetworkNeuron& m) { m.m_dSpontInterval[0] = -0.0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNetworkNeuron written;
        c.set(written);
        CNetworkNeuron back;
        back.m_bZapped = 1;
        back.m_dSpontInterval[13] = 3;
        back.m_nSpontDist[2] = 1;
        LoadArchive(back, Stored(written));
        EXPECT_EQ(back.m_bZapped, written.m_bZapped);
        for (int i = 0; i < CNetworkNeuron::kTypes; ++i) {
            EXPECT_EQ(back.m_dSpontInterval[i], written.m_dSpontInterval[i]) << i;
            EXPECT_EQ(back.m_nSpontDist[i], written.m_nSpontDist[i]) << i;
        }
        EXPECT_EQ(Stored(back), Stored(written));
    }
}

// Neurons read one after another each take their own name, whether it repeats the one
// read before or not, and also when a refused read comes between.
TEST_F(NetworkNeuronTest, NeuronsReadInTurnTakeTheirOwnNames)
{
    const QString names[] = {QStringLiteral("pre"),  QStringLiteral("pre"),    QString(),
                             QStringLiteral("post"), QStringLiteral("Neuron"), QStringLiteral("pre")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        n.name = name;
        CNetworkNeuron back(CBaseNeuron::ReadOver{});
        back.name = QStringLiteral("before");
        LoadArchive(back, Stored(n));
        EXPECT_EQ(back.name, name);
        // A file cut short after the name is refused; the next neuron is read as ever.
        n.name = QStringLiteral("cut");
        CNetworkNeuron t(CBaseNeuron::ReadOver{});
        CArchive ar(Stored(n).left(60));
        EXPECT_THROW(t.Serialize(ar), CArchiveException);
    }
}

// The names a load shares between its neurons are its own: two loads in a row in one
// thread read what each reads alone, and the second shares no text with the first.
TEST_F(NetworkNeuronTest, TwoLoadsInARowReadWhatEachReadsAlone)
{
    const auto file = [this](std::initializer_list<const char*> names) {
        CArchive out;
        for (const char* name : names) {
            n.name = QString::fromLatin1(name);
            n.Serialize(out);
        }
        return out.Buffer();
    };
    const auto load = [](const QByteArray& bytes) {
        CArchive ar(bytes);
        std::vector<std::unique_ptr<CNetworkNeuron>> neurons;
        while (!ar.AtEnd()) {
            neurons.push_back(std::make_unique<CNetworkNeuron>(CBaseNeuron::ReadOver{}));
            neurons.back()->Serialize(ar);
        }
        return neurons;
    };
    const auto names = [](const auto& neurons) {
        QStringList list;
        for (const auto& neuron : neurons)
            list << neuron->name;
        return list;
    };
    const QByteArray first = file({"pre", "post", "post"});
    const QByteArray second = file({"post", "Neuron", "pre", "pre"});
    const auto firstAlone = load(first);
    const auto secondAlone = load(second);
    const auto firstThen = load(first);
    const auto secondThen = load(second);
    EXPECT_EQ(names(firstThen), names(firstAlone));
    EXPECT_EQ(names(secondThen), QStringList({"post", "Neuron", "pre", "pre"}));
    EXPECT_EQ(names(secondThen), names(secondAlone));
    for (size_t i = 0; i < secondThen.size(); ++i) {
        EXPECT_EQ(Stored(*secondThen[i]), Stored(*secondAlone[i])) << i;
        for (const auto& before : firstThen)
            EXPECT_NE(secondThen[i]->name.constData(), before->name.constData()) << i;
    }
}

// A record whose name is the one the neuron holds (read in turn after one of that name) is
// read in place: its position and words are the record's; one cut short, or placed
// beyond any view, is refused as any other record is.
TEST_F(NetworkNeuronTest, ARecordOfTheNameHeldIsReadInPlaceOrRefused)
{
    n.name = QStringLiteral("pre");
    n.x = 120;
    n.y = 80;
    n.tag = 3;
    const QByteArray bytes = Stored(n);
    // The second of two in one load is read in place, holding the first one's name.
    CArchive twice(bytes + bytes);
    std::vector<std::unique_ptr<CNetworkNeuron>> read;
    for (int i = 0; i < 2; ++i) {
        read.push_back(std::make_unique<CNetworkNeuron>(CBaseNeuron::ReadOver{}));
        read.back()->Serialize(twice);
        EXPECT_EQ(read.back()->name, QStringLiteral("pre"));
        EXPECT_EQ(read.back()->x, 120);
        EXPECT_EQ(read.back()->y, 80);
        EXPECT_EQ(read.back()->tag, 3);
    }
    EXPECT_TRUE(twice.AtEnd());
    EXPECT_EQ(read[0]->name.constData(), read[1]->name.constData()); // one text
    QByteArray far = bytes;
    QByteArray beyond(4, '\0');
    qToLittleEndian(1e9f, beyond.data());
    far.replace(4, 4, beyond); // x, in dialog units
    const qsizetype record = 16 + 2 * 3 + 12;
    for (const QByteArray& refused : {far, bytes.left(record - 1)}) {
        CNetworkNeuron t(CBaseNeuron::ReadOver{});
        CArchive ar(refused);
        EXPECT_THROW(t.Serialize(ar), CArchiveException);
    }
}

// The neuron's own part, written after the layout element's and the membrane core's.
TEST_F(NetworkNeuronTest, TheNeuronsOwnPartInItsLayout)
{
    n.m_bZapped = 1;
    n.m_dSpontInterval[25] = 12.5;
    n.m_nSpontDist[25] = 1;
    n.m_dLegacy[7] = 3;
    n.m_fillColour = 0x00C0FFEE;
    n.m_bCompartment = 1;
    QByteArray own = I32s({2, 1});
    for (int i = 0; i < 25; ++i)
        own += F64s({0}) + I32s({0});
    own += F64s({12.5}) + I32s({1}) + F64s({0, 0, 0, 0, 0, 0, 0, 3}) + I32s({0x00C0FFEE, 208}) + F64s({-60});
    for (int i = 0; i < 26; ++i)
        own += Spin(1, 1000, 0);
    own += I32s({1});
    const QByteArray bytes = Stored(n);
    EXPECT_EQ(ToHex(bytes.right(own.size())), ToHex(own));
    const QByteArray marker = S("Network Neuron");
    EXPECT_GE(bytes.indexOf(marker), 0);
}

TEST_F(NetworkNeuronTest, DescriptionText)
{
    n.m_dSpontInterval[1] = 20;
    n.m_nSpontDist[1] = 1;
    const QString t = n.GetDescriptionText();
    EXPECT_TRUE(t.startsWith("Passive properties\tDiameter\tCapacitance\tLeak equilibrium\tLeak conductance\tInitial "
                             "membrane potential\n\t50.000000\t1.000000\t-60.000000\t0.200000\t-60.000000\n"));
    EXPECT_TRUE(t.contains("Spontaneous synaptic input\ttype\tb\tdistribution\tPoisson\tfrequency\t50.000000\n"));
    EXPECT_TRUE(t.contains("Membrane noise\tNone\n"));
    EXPECT_TRUE(t.endsWith("Neuromodulator release type(s)\tNone\n"));
    n.m_bIntegrateAndFire = 0;
    EXPECT_TRUE(n.GetDescriptionText().contains("Integrate-and-fire\tFalse\n"));
    EXPECT_FALSE(n.GetDescriptionText().contains("Synapse trigger level"));
}

// A neuron on the two Hodgkin-Huxley channels spikes when its potential crosses the
// synapse trigger level upwards, once per action potential.
TEST_F(NetworkNeuronTest, ChannelNeuronSpikesAtTheTriggerLevel)
{
    n.m_bIntegrateAndFire = 0;
    n.AddFastNaChannel();
    AddKChannel(n);
    n.m_dWorking[CBaseNeuron::kLeakE] = -54.4;
    n.m_dInitialV = -65;
    n.m_dWorking[CBaseNeuron::kLeakG] = 0.3;
    env.dt = 0.01;
    n.PrepareRun();
    int spikes = 0;
    double peak = -100;
    for (int step = 0; step < 2000; ++step) {
        n.m_dExtCurrent = step < 100 ? 0.0 : 10 * n.m_dArea; // 10 µA/cm² (in nA) from 1 ms
        ASSERT_TRUE(networkoracle::Step(n));
        const double before = n.m_dV;
        networkoracle::DetectSpike(n);
        if (n.m_bSpiked) {
            ++spikes;
            EXPECT_LT(before, n.m_dSynTriggerLevel);
            EXPECT_GE(n.m_dV, n.m_dSynTriggerLevel);
        }
        peak = std::max(peak, n.m_dV);
    }
    EXPECT_GT(peak, 20); // an action potential overshoots
    EXPECT_GE(spikes, 1);
    EXPECT_LE(spikes, 4); // tonic firing near 70 Hz gives at most one per 14 ms
}

TEST_F(NetworkNeuronTest, SizesOnTheLayout)
{
    struct Case {
        double size;
        int zoom, width;
    } cases[] = {{1, 2, 6}, {4, 4, 16}, {-4, 2, 6}, {9, 3, 18}};
    for (const Case& c : cases) {
        n.m_dNeuronFactor = c.size;
        env.zoom = c.zoom;
        EXPECT_EQ(n.GetDrawSize(), CSize(c.width, c.width)) << c.size << " " << c.zoom;
    }
    n.m_dNeuronFactor = 1;
    env.zoom = 2;
    n.m_bCylinder = 1;
    n.m_dLength = 200;
    EXPECT_EQ(n.GetDrawSize(), CSize(8, 6)); // long side 2 * max(3, trunc(2 * 2))
    n.m_bCylinder = 0;
    n.x = 10;
    n.y = 20;
    EXPECT_EQ(n.GetCentre(), CPoint(13, 23));
    EXPECT_EQ(n.GetConnectPoint(CPoint(100, 23)), CPoint(15, 23));
    n.MoveCentreTo(50, 50);
    EXPECT_EQ(n.x, 47);
}

TEST_F(NetworkNeuronTest, NeuromodulatorsMultiplyTheInputsAndChannelsTheyName)
{
    auto& mods = types.m_neuromodTypes;
    mods[0].m_strSpikingTargets = QStringLiteral("ab");
    mods[1].m_strSpikingTargets = QStringLiteral("b");
    mods[1].m_strChannelTargets = QStringLiteral("NaP Na");
    mods[2].m_strChannelTargets = QStringLiteral("NaP");
    n.AddFastNaChannel()->m_strShortName = QStringLiteral("Na");
    n.m_dSpontInterval[1] = 10;
    n.BuildNeuromodTargets({0, 1, 2});
    EXPECT_TRUE(n.m_multipliers[0].empty()); // no spontaneous input of type a
    ASSERT_EQ(n.m_multipliers[1].size(), 2u);
    EXPECT_EQ(n.m_multipliers[1][1], &mods[1].m_dMultiplier);
    ASSERT_EQ(n.Channel(0).m_modulationFactors.size(), 1u);
    EXPECT_EQ(n.Channel(0).m_modulationFactors[0], &mods[1].m_dMultiplier);
}

TEST_F(NetworkNeuronTest, CylinderEndsAndHitRectangle)
{
    n.x = 10;
    n.y = 20;
    EXPECT_EQ(n.GetRect(), CRect(9, 18, 17, 28));
    n.m_bCylinder = 1;
    n.m_dLength = 200; // 8 x 6 at zoom 2
    std::vector<CPoint> ends;
    n.GetConnectPoints(ends);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0], CPoint(17, 23));
    EXPECT_EQ(ends[1], CPoint(10, 23));
    n.m_nCompartment = 1; // upright: 6 x 8
    ends.clear();
    n.GetConnectPoints(ends);
    EXPECT_EQ(ends[0], CPoint(13, 20));
    EXPECT_EQ(ends[1], CPoint(13, 27));
}

// The Na pump is modulated like a channel, under the mnemonic "Pmp".
TEST_F(NetworkNeuronTest, NeuromodulatorsNamingPmpScaleThePump)
{
    auto& mods = types.m_neuromodTypes;
    mods[0].m_strChannelTargets = QStringLiteral("NaP Pmp");
    mods[1].m_strChannelTargets = QStringLiteral("Pmpx");
    n.BuildNeuromodTargets({0, 1});
    ASSERT_EQ(n.m_pumpBlockFactors.size(), 1u);
    EXPECT_EQ(n.m_pumpBlockFactors[0], &mods[0].m_dMultiplier);
    n.PrepareRun();
    n.m_dNa = 50; // linear pump: half way from 10 to 90 mM
    mods[0].m_dMultiplier = 1;
    const double plain = n.CalcNaPumpCurrent();
    EXPECT_NEAR(plain, 0.5 * n.m_dTotalPumpMax, 1e-15);
    EXPECT_GT(plain, 0);
    mods[0].m_dMultiplier = 2.5;
    EXPECT_NEAR(n.CalcNaPumpCurrent(), 2.5 * plain, 1e-15);
    n.BuildNeuromodTargets({1});
    EXPECT_TRUE(n.m_pumpBlockFactors.empty());
}

// The connexions of a network as a fixed list of the neuron's inputs.
class FixedInputs : public INeuronInputs {
public:
    void GetInputs(const CNetworkNeuron&, std::vector<SynapseInput>& inputs) const override
    {
        inputs.insert(inputs.end(), list.begin(), list.end());
    }
    std::vector<SynapseInput> list;
};

TEST_F(NetworkNeuronTest, IonsEnterThroughTheSynapsesEndingHere)
{
    FixedInputs inputs;
    env.inputs = &inputs;
    types.m_spikingTypes[3].m_dFracNa = 0.1;
    types.m_nonSpikingTypes[4].m_dFracCa = 0.2;
    EXPECT_EQ(n.CarriesNa(), 0);
    EXPECT_EQ(n.CarriesCa(), 0);
    struct Case {
        SynapseInput input;
        int na, ca;
    } cases[] = {
        {{0, 3}, 1, 0},  // spiking type d carries Na
        {{1, 3}, 0, 0},  // non-spiking type d carries nothing
        {{1, 4}, 0, 1},  // non-spiking type e carries Ca
        {{0, 4}, 0, 0},  // spiking type e carries nothing
        {{2, 3}, 0, 0},  // electrical synapses carry no ions
        {{0, 26}, 0, 0}, // no such type
        {{0, -1}, 0, 0},
    };
    for (const Case& c : cases) {
        inputs.list = {c.input};
        EXPECT_EQ(n.CarriesNa(), c.na) << c.input.kind << " " << c.input.type;
        EXPECT_EQ(n.CarriesCa(), c.ca) << c.input.kind << " " << c.input.type;
    }
    // Spontaneous input of a type carries it too, unless a drug removed the type.
    inputs.list.clear();
    n.m_dSpontInterval[3] = 10;
    EXPECT_EQ(n.CarriesNa(), 1);
    types.m_spikingTypes[3].m_dDrugFactor = 0;
    EXPECT_EQ(n.CarriesNa(), 0);
}

TEST_F(NetworkNeuronTest, AVariableNaPotentialFollowsTheSynapsesToo)
{
    FixedInputs inputs;
    env.inputs = &inputs;
    types.m_spikingTypes[0].m_dFracNa = 0.5;
    ENaVariable = 1;
    n.PrepareRun();
    EXPECT_EQ(n.m_bVaryENa, 0);
    inputs.list = {{0, 0}};
    n.PrepareRun();
    EXPECT_EQ(n.m_bVaryENa, 1);
    ENaVariable = 0;
}

TEST_F(NetworkNeuronTest, ASpikeArrivesOnItsTypesRecord)
{
    auto& s = types.m_spikingTypes[2];
    s.m_bDoubleExp = 1;
    n.PrepareRun();
    SynapticConductance& rec = n.m_cond[2];
    n.ReceiveSpike(2, 0.5);
    EXPECT_NEAR(rec.rise, 0.5 * rec.norm, 1e-15);
    EXPECT_EQ(rec.decay, rec.rise);
    EXPECT_EQ(rec.g, 2.2250738585072014e-308); // equal components keep the record going
    n.ReceiveSpike(0, 0.25);
    EXPECT_EQ(n.m_cond[0].g, 0.25);
}

// The per-type records are made for a neuron's first run and kept for the next; a copy
// starts without them, as a neuron only loaded does.
TEST_F(NetworkNeuronTest, ThePerTypeRecordsComeWithTheFirstRun)
{
    EXPECT_FALSE(n.HasTypeRun());
    n.PrepareRun();
    ASSERT_TRUE(n.HasTypeRun());
    SynapticConductance* const first = &n.m_cond[4];
    n.ReceiveSpike(4, 0.5);
    n.ReceiveGraded(7, 0.25);
    const CNetworkNeuron copy(n);
    EXPECT_FALSE(copy.HasTypeRun());
    n.PrepareRun();
    EXPECT_EQ(&n.m_cond[4], first);
    EXPECT_EQ(n.m_cond[4].g, 0.0);
    EXPECT_EQ(n.m_dGraded[7], 0.0);
    EXPECT_EQ(n.m_nCondTypes, 0u);
}

TEST_F(NetworkNeuronTest, CouplingsSeeTheSpikePeakAfterASpike)
{
    n.PrepareRun();
    n.m_dV = -52;
    EXPECT_EQ(n.CouplingPotential(), -52);
    n.m_bSpiked = 1;
    EXPECT_EQ(n.CouplingPotential(), n.m_dSpikePeak);
    n.m_bIntegrateAndFire = 0;
    EXPECT_EQ(n.CouplingPotential(), -52);
}

// The threshold stored is the one a loaded neuron describes and compares.
TEST_F(NetworkNeuronTest, AStoredThresholdIsTheLoadedNeuronsOwn)
{
    n.m_dMean[CBaseNeuron::kThreshold] = n.m_dVaried[CBaseNeuron::kThreshold] = n.m_dWorking[CBaseNeuron::kThreshold] =
        -45;
    CNetworkNeuron back;
    LoadArchive(back, Stored(n));
    EXPECT_EQ(back.m_dWorking[CBaseNeuron::kThreshold], -45);
    EXPECT_TRUE(back.GetDescriptionText().contains("\t-45.000000\t"));
    EXPECT_TRUE(n.IsSameProperties(back));
}

} // namespace
} // namespace networktest
