// The network data: its defaults, the default circuit, and its archive against a fixture
// put together row by row from the layout table (the element archives of other classes,
// already checked against their own fixtures, come from their writers).
#include "NetworkTestSupport.h"

#include "membrane/Stim.h"
#include "models/network/core/NetworkData.h"

#include <QtEndian>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <limits>

namespace networktest {
namespace {

// Builds the bytes that a network archive should hold and checks CNetworkData's writer and reader
// against them. Knobs names the file version and the few values a test varies; DrugRows,
// SettingsRows and LaterRows turn it into plain rows, and NetworkArchive joins these with the base
// class part and the element bytes of a live network. Tests then compare the result with what a
// network stores, load it through ReadOlder to see how an older version is converted, or spoil a
// network or its bytes and expect CArchiveException. The last test also covers the ion values that
// networks share outside the object, which a constructor overwrites and a failed read restores.
class NetworkDataTest : public MembraneTest {};

// The buffer is sized to the value first, because qToLittleEndian writes four bytes through the
// bare pointer without knowing how much room there is. The byte order is fixed here, so the
// fixture is the same on any host.
QByteArray F32(float v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Two-byte counterpart of F32, used for the object tags, class name lengths and list counts, which
// are 16 bits wide where the other integers of the fixture take 32.
QByteArray U16(std::uint16_t v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// The tag that introduces a class on its first use in an MFC archive: 0xFFFF, schema 1, the length
// of the name and the name without a terminating zero. "CNetworkStim" thus gives FF FF 01 00 0C 00
// and 12 letters, 18 bytes together. Later objects of the class carry a two-byte tag instead,
// 0x8000 plus the index the class took in the archive's map.
QByteArray NewClass(const char* name)
{
    return U16(0xFFFF) + U16(1) + U16(std::uint16_t(qstrlen(name))) + QByteArray(name);
}

// The CAddIn part: version 1, position in dialog units (x / 2, y / 2), name, two words, 1234.
QByteArray AddInPart(int x, int y, const char* name = "", std::int32_t tag = -1, std::int32_t param = 0)
{
    // The coordinates become float before they are halved, so odd ones keep their half: -1 is
    // written as -0.5, where integer division would give 0. A marker at (40, 20) is written as 20
    // and 10, and the test of the old stimuli expects 40 and 20 back.
    return I32(1) + F32(float(x) / 2) + F32(float(y) / 2) + S(name) + I32s({tag, param, 1234});
}

// A 32-bit count followed by the values, so an empty list is still four zero bytes. This differs
// from the object lists in NetworkArchive, whose count is 16 bits.
QByteArray List(std::initializer_list<std::int32_t> values)
{
    QByteArray b = I32(std::int32_t(values.size()));
    for (std::int32_t v : values)
        b += I32(v);
    return b;
}

// What a test changes in the fixture of a default network.
struct Knobs {
    int version = 22;
    const char* names[4] = {"α BT", "picrotoxin", "NEM", "ACh"};
    const char* channels[4] = {"", "", "", ""};
    std::int32_t actions[4] = {0, 0, 0, 1}; // versions 15 on
    double onTime = 0.0, offTime = 10.0;    // versions 18 to 20
    std::int32_t legacyFlags[2] = {0, 0};
    double oldManualStim[2] = {1.0, 2.0}; // versions up to 6: amplitude, duration
};

// The drug records of the version.
QByteArray DrugRows(const Knobs& k)
{
    const char* spiking[] = {"a", "bc", "", "a"};
    // Five texts for each slot. The name and channel text come from the knobs, which have four
    // entries, so slots 4 to 9 must leave before the arrays are indexed. The alphabet in slot 2 is
    // what the defaults test expects as that drug's electrical text.
    auto strings = [&](int i) {
        if (i >= 4)
            return S("") + S("") + S("") + S("") + S("");
        return S(k.names[i]) + S(spiking[i]) + S(spiking[i]) + S(i == 2 ? "abcdefghijklmnopqrstuvwxyz" : "") +
               S(k.channels[i]);
    };
    QByteArray b;
    if (k.version < 15) {
        b = I32s({0, 0, 0, 0});
        for (int i = 0; i < 4; ++i)
            b += strings(i);
        return b;
    }
    const QByteArray times = Spin(1, DBL_MAX, 0);
    for (int i = 0; i < 10; ++i) {
        b += I32(0) + strings(i);
        // The knobs cover four slots; the other six get action 0.
        const std::int32_t action = i < 4 ? k.actions[i] : 0;
        // Version 21 widened the timing and added four spin settings to each slot. Versions 18 to
        // 20 hold an on time and an off time instead, taken from the knobs. Versions 15 to 17
        // enter neither branch, so their slots end after the texts and k.actions has no effect
        // there.
        if (k.version >= 21)
            b += I32(0) + F64s({0.0, 10.0}) + I32(0) + F64s({10.0, 1.0}) + I32(action) + I32(0) + times + times +
                 times + Spin(0.1, 1, 0);
        else if (k.version >= 18)
            b += I32(0) + F64s({k.onTime, k.offTime, 1.0}) + I32(action) + I32(0) + F64s({0.0, 10.0}) + I32(0) +
                 F64s({0.0, 10.0});
    }
    return b;
}

// The rows 4 to 45 of a default network.
QByteArray SettingsRows(const Knobs& k)
{
    const int v = k.version;
    QByteArray b = (v >= 1 ? I32(-1) : QByteArray()) + I32s({1, 1, 1, 1, 1, 1}) + I32s({1, 1}) + I32(50) + I32(1);
    // The first legacy flag is written for every version, the second only from version 10.
    // OldLegacyFlagsHideConnexions shows what they govern.
    b += F64s({-40.0, -70.0, 4.0, -1.0}) + I32s({0, 0xFF5201}) + I32(k.legacyFlags[0]);
    if (v >= 10)
        b += I32(k.legacyFlags[1]);
    // The manual stimulus stands here up to version 6: amplitude, duration and the setting 3.
    // TheManualStimulusOfOlderFilesIsTaken looks for these three values in the network it reads.
    if (v <= 6)
        b += F64s({k.oldManualStim[0], k.oldManualStim[1]}) + I32(3);
    b += I32(1) + I32s({0, 0}) + DrugRows(k);
    if (v >= 21) {
        for (int agent = 0; agent < 2; ++agent)
            b += I32(0) + F64s({0.0, 10.0}) + I32(0) + F64(10.0);
        for (int i = 0; i < 6; ++i)
            b += Spin(1, DBL_MAX, 0);
    }
    if (v >= 18)
        b += I32(0);
    if (v >= 19)
        b += I32s({0, 1});
    // The parentheses around the conditional are needed, because + binds tighter than ?: and would
    // otherwise draw the first part into the condition.
    b += F64s({0.75, 0.25}) + (v >= 6 ? F64(0.1) : QByteArray());
    if (v >= 2)
        b += I32(0) + S("") + S("") + S("") + I32s({0, 0});
    // The display list and the index range: the default circuit shows both its neurons.
    b += I32(0) + I32s({0, 0, 3}) + List({0, 1}) + I32(0) + I32s({0, 2}) + List({1, 2});
    b += I32s({0, 1}) + F32(0.0f) + I32(1);
    // Three lists with one entry and thirteen empty ones make sixteen, one for each trace kind.
    // All sixteen are written for every version, unlike the colours of the kinds further down.
    b += List({0}) + List({1}) + List({0});
    for (int kind = 3; kind < 16; ++kind)
        b += List({});
    b += I32(0);
    const std::int32_t palette[] = {0x000000, 0x000080, 0x008000, 0x800000, 0x008080, 0x808000, 0x800080,
                                    0x808080, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF};
    // Each of the 14 colours is written three times, which makes 42 words.
    for (std::int32_t c : palette)
        b += I32s({c, c, c});
    b += I32(0) + I32s({1, 1, 1, 1, 1, 1, 1, 1, 1});
    b += I32(0) + F64s({0.0, 1000.0}) + F64s({-1.0, 4.0}) + I32s({1, 0}) + I32(0);
    if (v >= 12)
        b += I32s({0, 0, 0, 0, 0, 0, 0, 0});
    const std::int32_t kinds[] = {0x0000FF, 0xFF00FF, 0xFF00FF, 0x00FF00, 0x808000, 0x000000, 0xFF00FF, 0xFFFF00,
                                  0x000000, 0x008000, 0xFF0080, 0xFF0080, 0xFF0080, 0xFF0080, 0xFF0080, 0xFF0080};
    // The number of trace kinds with a stored colour grew from 11 to 13 at version 8 and to 16 at
    // version 9. There is no count in front of them, so the reader has to derive it from the
    // version, and a wrong number here would misplace all later rows.
    const int stored = v >= 9 ? 16 : (v == 8 ? 13 : 11);
    for (int kind = 0; kind < stored; ++kind)
        b += I32s({kinds[kind], 0});
    b += List({}) + List({}) + I32(0);
    if (v >= 3)
        b += F32(200.0f) + S("1") + F32(0.0f) + I32(0) + F32(500.0f) + F32(100.0f) + I32(0);
    if (v >= 4)
        b += Spin(0.1, 100000, -100000) + Spin(10, 1e8, 0) + Spin(10, 1e8, 0) + Spin(10, 1e8, 0.1) +
             Spin(10, 100000, 0) + Spin(100, 1e8, 0.1) + Spin(0.1, 100000, -100000) + Spin(100, 1e8, 0);
    if (v >= 5)
        b += I32(12);
    return b;
}

// Rows 47 to 57 of a default network.
QByteArray LaterRows(int v)
{
    QByteArray b;
    if (v >= 6)
        b += I32(0) + I32(0) + I32s({0, 0}) + F64(0.0) + Spin(1, 100, 0);
    if (v >= 11)
        b += Spin(1, 250, 0);
    // The visibility of the synapse types: 3 connexion kinds times 26 types is 78 words, the last
    // being m_bCxVisible[2][25]. Before version 13 the legacy flags decide this instead.
    if (v >= 13)
        for (int i = 0; i < 78; ++i)
            b += I32(1);
    if (v >= 14)
        b += I32(0);
    if (v >= 16)
        b += I32(0);
    if (v >= 17)
        b += F64(100.0) + Spin(1, 1000, 1) + S("CCompartLinks") + I32s({1, 0});
    if (v >= 20)
        b += I32(1);
    return b + I32(1234);
}

// Files before version 6 hold, in place of the stimulus markers, one list of stimuli
// attached to neurons: the neuron's index, the offset, the CAddIn part, a version and the
// stimulus generator. Two of them, on neurons 1 and 2.
QByteArray OldStimulusList()
{
    // The four leading words are a 0, the neuron's index 0 and the offset (0, -3). The generator
    // part begins with 1 and so includes an equation, "t/3". The 10.0 further on is the start of
    // its trigger.
    const QByteArray first = I32s({0, 0, 0, -3}) + AddInPart(0, 0, "first") + I32(0) + I32(1) +
                             F64s({1.5, 20.0, 100.0, 0.0}) + S("t/3") + I32(1) + I32s({0, 0}) + F64s({10.0, 1.0, 0.0}) +
                             I32(0) + F64(1000.0);
    // This generator part begins with 0 and has no equation text, so one list exercises both
    // forms. The 3 is the trigger kind that must be read as kSine, and the final 200 is its burst
    // duration. Neuron index 1, offset (5, 0), tag 7 and param 3 all differ from the first
    // stimulus, so mixed-up fields would show.
    const QByteArray second = I32s({0, 1, 5, 0}) + AddInPart(40, 20, "second", 7, 3) + I32(0) + I32(0) +
                              F64s({-2.0, 5.0, 50.0, 0.25}) + I32s({0, 3}) + F64s({0.0, 1.0, 0.0}) + I32(1) +
                              F64(200.0);
    // The second stimulus refers to its class by map index 4: the neuron class and the two neurons
    // have taken 1 to 3 before it.
    return I32(0) + U16(2) + NewClass("CNetworkStim") + first + U16(0x8004) + second + I32(1234);
}

// The monitor trace at its defaults.
QByteArray DefaultMonitorTrace()
{
    return I32s({5678, 1, 3}) + F32(0.05f) + I32s({0, 0xFF00FF, 0});
}

// Lays out a whole archive in file order. The plain rows come from the knobs, while the base part,
// stimuli, types, neurons and auxiliary trace are stored from the network passed in. The caller
// has to pass a default network, since the rows written by hand describe that one and do not
// follow changes made to it.
QByteArray NetworkArchive(CNetworkData& network, const Knobs& k = {})
{
    const int v = k.version;
    QByteArray b;
    {
        // The qualified call stores the base class part alone; a virtual call would store the
        // whole network. This part stands first in the file, before the 1234 and the version word.
        CArchive base;
        network.CScrollingScopeData::Serialize(base);
        b = base.Buffer();
    }
    b += I32s({1234, v}) + SettingsRows(k);
    if (v >= 6)
        b += I32(2) + Stored(*network.m_circuit.m_stimuli[0]) + Stored(*network.m_circuit.m_stimuli[1]);
    b += LaterRows(v);
    // The types are interleaved by index and not grouped by table: spiking, non-spiking and
    // electrical type 0, with neuromodulator type 0 from version 21 on, then the same for type 1,
    // up to 25.
    for (int t = 0; t < 26; ++t) {
        b += Stored(network.m_types.m_spikingTypes[size_t(t)]) + Stored(network.m_types.m_nonSpikingTypes[size_t(t)]);
        b += Stored(network.m_types.m_electricalTypes[size_t(t)]);
        if (v >= 21)
            b += Stored(network.m_types.m_neuromodTypes[size_t(t)]);
    }
    // Map indices: CNetworkNeuron 1, neurons 2 and 3, CNetworkStimUI (or CNetworkStim) 4,
    // markers (or stimuli) 5 and 6, CNetworkConnexion 7.
    b += I32(0) + U16(2) + NewClass("CNetworkNeuron") + Stored(*network.m_circuit.Neuron(0)) + U16(0x8001) +
         Stored(*network.m_circuit.Neuron(1)) + I32(1234);
    b += I32(0) + U16(0) + I32(1234);
    const QByteArray marker = I32s({1, 0, 0}) + I32s({0, 0, -3}) + AddInPart(0, 0);
    // The second marker differs from the first in two words, which are 1 in place of 0: it belongs
    // to neuron 1 and stimulus 1. Either branch uses up one class and two objects, so the map
    // indices after it are the same for every version.
    if (v >= 6)
        b += I32(0) + U16(2) + NewClass("CNetworkStimUI") + marker + U16(0x8004) + I32s({1, 1, 0}) + I32s({1, 0, -3}) +
             AddInPart(0, 0) + I32(1234);
    else
        b += OldStimulusList();
    if (v >= 21)
        b += I32(0) + U16(0) + I32(1234) + List({}) + List({});
    // The one default connexion runs from neuron 0 to neuron 1, held as the second and third of
    // these five words. Its position (-1, -1) is written as -0.5 twice.
    b += I32(0) + U16(1) + NewClass("CNetworkConnexion") + S("Network Connexion") + AddInPart(-1, -1) +
         I32s({2, 0, 1, 0, 0}) + F64s({0.0, 1.0}) + I32s({0, 0, 0, 0}) + F64(1.0) + I32s({1234, 1234});
    b += I32(0) + Stored(network.m_auxTrace) + I32(1234);
    if (v >= 18)
        b += DefaultMonitorTrace();
    return b;
}

QByteArray DefaultNetworkArchive(CNetworkData& network)
{
    return NetworkArchive(network);
}

// Reads the fixture of the knobs' version into a fresh network.
void ReadOlder(CNetworkData& read, const Knobs& k)
{
    QByteArray bytes;
    {
        CNetworkData n;
        n.CreateDefaultNetwork();
        bytes = NetworkArchive(n, k);
    }
    LoadArchive(read, bytes);
}

TEST_F(NetworkDataTest, NewNetworkHoldsTheDefaultsOfEveryGroup)
{
    CNetworkData n;
    EXPECT_EQ(n.m_dStep, 0.5);
    EXPECT_EQ(n.m_dSweepDuration, 250.0);
    EXPECT_EQ(n.m_nTimeUnitFactor, 1000);
    EXPECT_EQ(n.m_types.m_spikingTypes[1].m_strDescription, QStringLiteral("hyperpolarizing IPSP"));
    // The spiking table spells this word with a z and the non-spiking one with an s. Both texts
    // are expected exactly so, and making them alike in the program would fail here.
    EXPECT_EQ(n.m_types.m_nonSpikingTypes[1].m_strDescription, QStringLiteral("hyperpolarising IPSP"));
    EXPECT_EQ(n.m_params.m_drugs[0].name, QStringLiteral("α BT"));
    EXPECT_EQ(n.m_params.m_drugs[2].electrical, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(n.m_params.m_drugs[3].action, NetworkDrug::kActivate);
    for (int i = 4; i < 10; ++i)
        EXPECT_TRUE(n.m_params.m_drugs[i].name.isEmpty()) << i;
    EXPECT_EQ(n.m_params.m_strActivatorNames, QStringLiteral("ACh ")); // the one activating slot, and a space
    for (std::int32_t allowed : n.m_layout.m_bPuzzle)
        EXPECT_EQ(allowed, 1);
    EXPECT_EQ(n.m_traceChoice.m_traceKinds[0].colour, 0x0000FFu);
    EXPECT_EQ(n.m_traceChoice.m_traceKinds[15].colour, 0xFF0080u);
    EXPECT_EQ(n.m_runState.m_monitorTrace.m_nCurrentSweep, -1);
    // The monitor trace watches its flag through a pointer, which has to lead to the run state of
    // the same network and not to that of another one.
    EXPECT_EQ(n.m_runState.m_monitorTrace.m_pFlag, &n.m_runState.m_bDrugActive);
    // A network without a circuit has the range 1 to 1. Creating the default circuit widens it,
    // and the fixture therefore holds 1 and 2.
    EXPECT_EQ(n.m_traceChoice.m_indexRange, (std::vector<std::int32_t>{1, 1}));
    EXPECT_EQ(n.m_layout.m_nGridSpacing, 50);
    EXPECT_EQ(n.m_circuit.m_bMemoryStale, 1);
}

TEST_F(NetworkDataTest, DefaultNetworkIsTwoNeuronsOneConnexionTwoStimuli)
{
    CNetworkData n;
    n.CreateDefaultNetwork();
    ASSERT_EQ(n.m_circuit.NeuronCount(), 2);
    EXPECT_EQ(n.m_circuit.Neuron(0)->name, QStringLiteral("pre-synaptic neuron"));
    EXPECT_EQ(n.m_circuit.Neuron(1)->name, QStringLiteral("post-synaptic neuron"));
    EXPECT_EQ(n.m_circuit.Neuron(1)->m_fillColour, 0x20C020u);
    ASSERT_EQ(n.m_circuit.m_cxList.GetSize(), 1);
    EXPECT_EQ(n.m_circuit.m_cxList.At(0)->m_nSource, 0);
    EXPECT_EQ(n.m_circuit.m_cxList.At(0)->m_nTarget, 1);
    EXPECT_EQ(n.m_circuit.m_stimuli.size(), 2u);
    EXPECT_EQ(n.m_circuit.m_stimMarkers.GetSize(), 2);
    EXPECT_EQ(n.m_traceChoice.m_displayList, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(n.m_traceChoice.m_traceKinds[2].lead, 1);
}

TEST_F(NetworkDataTest, DefaultNetworkArchiveMatchesTheLayoutTable)
{
    CNetworkData n;
    n.CreateDefaultNetwork();
    const QByteArray expected = DefaultNetworkArchive(n);
    const QByteArray stored = Stored(n);
    // Unequal sizes stop the test here, as a missing or extra row would make the dump below differ
    // from that row to the end. The hex text lets a mismatch be located by offset.
    ASSERT_EQ(stored.size(), expected.size());
    EXPECT_EQ(stored.toHex(), expected.toHex());
}

TEST_F(NetworkDataTest, ReadingTheFixtureGivesTheSameNetworkAndTheSameBytes)
{
    QByteArray bytes;
    {
        CNetworkData n;
        n.CreateDefaultNetwork();
        bytes = DefaultNetworkArchive(n);
    }
    CNetworkData read;
    LoadArchive(read, bytes);
    ASSERT_EQ(read.m_circuit.NeuronCount(), 2);
    EXPECT_EQ(read.m_circuit.Neuron(1)->name, QStringLiteral("post-synaptic neuron"));
    ASSERT_EQ(read.m_circuit.m_stimMarkers.GetSize(), 2);
    // The file holds indices and the network holds pointers, so this compares addresses: each
    // marker must have been tied to the neuron and the stimulus of the network being read.
    EXPECT_EQ(read.m_circuit.StimMarker(1)->m_pNeuron, read.m_circuit.Neuron(1));
    EXPECT_EQ(read.m_circuit.StimMarker(1)->m_pStim, read.m_circuit.m_stimuli[1].get());
    EXPECT_EQ(read.m_circuit.m_cxList.At(0)->m_nTarget, 1);
    EXPECT_EQ(Stored(read), bytes);
}

// Neurons of one name share its text as they are read: whichever names follow one another
// (the default, another, none, the default again), each neuron gets its own, and the
// network saves to the bytes it was read from.
TEST_F(NetworkDataTest, NeuronNamesReadInAnyOrderAreEachNeuronsOwn)
{
    const QString names[] = {QStringLiteral("Neuron"), QStringLiteral("Cell"),   QStringLiteral("Cell"),
                             QStringLiteral("Neuron"), QStringLiteral("Neuron"), QString(),
                             QStringLiteral("Cell"),   QStringLiteral("Neuro"),  QStringLiteral("Neuron")};
    QByteArray bytes;
    {
        CNetworkData n;
        n.CreateDefaultNetwork();
        // The nine added neurons follow the two of the default circuit, so names[i] belongs to
        // neuron 2 + i.
        for (size_t i = 0; i < std::size(names); ++i)
            n.m_editing.AddNeuron(100 + 40 * int(i), 300);
        for (size_t i = 0; i < std::size(names); ++i)
            n.m_circuit.Neuron(2 + int(i))->name = names[i];
        bytes = Stored(n);
    }
    // The second load runs after the first has edited a name, so a shared text that the edit had
    // changed would show up here as a wrong name.
    for (int load = 0; load < 2; ++load) {
        CNetworkData read;
        LoadArchive(read, bytes);
        ASSERT_EQ(read.m_circuit.NeuronCount(), 2 + int(std::size(names)));
        EXPECT_EQ(read.m_circuit.Neuron(1)->name, QStringLiteral("post-synaptic neuron"));
        for (size_t i = 0; i < std::size(names); ++i)
            EXPECT_EQ(read.m_circuit.Neuron(2 + int(i))->name, names[i]) << "load " << load << ", neuron " << i;
        // Neurons 3 and 4 hold names[1] and names[2], both "Cell". Appending to one must leave the
        // other as it was, even if they shared one text until then. The name is put back
        // afterwards because the bytes are compared next.
        read.m_circuit.Neuron(3)->name += QStringLiteral(" edited");
        EXPECT_EQ(read.m_circuit.Neuron(4)->name, QStringLiteral("Cell"));
        read.m_circuit.Neuron(3)->name = QStringLiteral("Cell");
        EXPECT_EQ(Stored(read), bytes);
    }
}

TEST_F(NetworkDataTest, EveryOlderVersionReadsWithTheDefaultsOfItsMissingRows)
{
    // Starts at 6, the first version with separate stimuli and markers. The six versions before it
    // need other expectations and have a test of their own.
    for (int version = 6; version <= 22; ++version) {
        SCOPED_TRACE(version);
        Knobs k;
        k.version = version;
        k.actions[3] = version >= 15 ? 1 : 0;
        // Versions 6 to 9 have a row for the first flag only, and yet m_bCxVisible[2][25] has to
        // come out as 1 for them too. From version 13 on the 78 stored words supply it.
        k.legacyFlags[0] = k.legacyFlags[1] = 1; // connexions shown, as the writers of those versions stored it
        CNetworkData read;
        ReadOlder(read, k);
        ASSERT_EQ(read.m_circuit.NeuronCount(), 2);
        EXPECT_EQ(read.m_circuit.m_cxList.GetSize(), 1);
        EXPECT_EQ(read.m_circuit.m_stimMarkers.GetSize(), 2);
        EXPECT_EQ(read.m_params.m_drugs[3].name, QStringLiteral("ACh"));
        EXPECT_EQ(read.m_layout.m_bShowStimBox, 1);
        EXPECT_EQ(read.m_circuit.m_dCompartCoupling, 100.0);
        EXPECT_EQ(read.m_layout.m_nDrawingScale, 12);
        EXPECT_EQ(read.m_layout.m_bCxVisible[2][25], 1);
    }
}

TEST_F(NetworkDataTest, AVersion14FileHasFourDrugs)
{
    Knobs k;
    k.version = 14;
    k.names[0] = "one";
    k.names[3] = "four";
    CNetworkData read;
    ReadOlder(read, k);
    EXPECT_EQ(read.m_params.m_drugs[0].name, QStringLiteral("one"));
    EXPECT_EQ(read.m_params.m_drugs[3].name, QStringLiteral("four"));
    EXPECT_EQ(read.m_params.m_drugs[3].action, NetworkDrug::kActivate); // the constructor's
    // The file has no records for these slots, so they stay as empty as the constructor left them.
    for (int i = 4; i < 10; ++i)
        EXPECT_TRUE(read.m_params.m_drugs[i].name.isEmpty());
}

TEST_F(NetworkDataTest, AVersion19DrugThatModulatesActivatesForItsDuration)
{
    Knobs k;
    k.version = 19;
    // Action 2 together with an on and an off time is the older form of a timed drug. Reading
    // turns it into kActivate with a duration of off minus on, here 12.5 - 5.0 = 7.5.
    k.actions[1] = 2;
    k.onTime = 5.0;
    k.offTime = 12.5;
    CNetworkData read;
    ReadOlder(read, k);
    EXPECT_EQ(read.m_params.m_drugs[1].action, NetworkDrug::kActivate);
    EXPECT_EQ(read.m_params.m_drugs[1].duration, 7.5);
    EXPECT_EQ(read.m_params.m_drugs[1].repeatGap, 10.0);
    EXPECT_EQ(read.m_params.m_ttx.duration, 10.0);
}

TEST_F(NetworkDataTest, OldLegacyFlagsHideConnexions)
{
    Knobs k;
    k.version = 12;
    // With the first flag at 1 and the second at 0, kind 0 is shown and kind 2 is hidden. Clearing
    // the first flag as well then hides kind 0. Version 12 is the last one to depend on the flags,
    // as 13 brings the visibility table.
    k.legacyFlags[1] = 0;
    k.legacyFlags[0] = 1;
    CNetworkData read;
    ReadOlder(read, k);
    EXPECT_EQ(read.m_layout.m_bCxVisible[0][3], 1);
    EXPECT_EQ(read.m_layout.m_bCxVisible[2][3], 0);
    k.legacyFlags[0] = 0;
    CNetworkData hidden;
    ReadOlder(hidden, k);
    EXPECT_EQ(hidden.m_layout.m_bCxVisible[0][3], 0);
}

TEST_F(NetworkDataTest, AVersion6FileWithChannelTextsShowsTheMnemonicNoticeOnce)
{
    Knobs k;
    k.version = 6;
    k.channels[1] = "Na";
    // The scripted answer ticks the box against showing the notice again, so the second pass
    // through the loop must add none. The cast is unchecked and relies on the dialog being a
    // CNotifyNoShowAgain.
    ui.ScriptDialog([](CDialog& d) {
        static_cast<CNotifyNoShowAgain&>(d).m_bDoNotShowAgain = 1;
        return IDOK;
    });
    for (int i = 0; i < 2; ++i) {
        CNetworkData read;
        ReadOlder(read, k);
        // Reading alone does not bring up the notice; it is asked for in a separate call once the
        // network has been read.
        read.ShowLoadNotices();
    }
    EXPECT_EQ(Notices(), 1);
    k.version = 7;
    CNetworkData later;
    ReadOlder(later, k);
    later.ShowLoadNotices();
    EXPECT_EQ(Notices(), 1);
}

TEST_F(NetworkDataTest, FilesBeforeVersion6TurnTheirStimuliIntoStimuliAndMarkers)
{
    for (int version = 0; version <= 5; ++version) {
        SCOPED_TRACE(version);
        Knobs k;
        k.version = version;
        k.actions[3] = 0;
        k.legacyFlags[0] = k.legacyFlags[1] = 1;
        CNetworkData read;
        ReadOlder(read, k);
        ASSERT_EQ(read.m_circuit.NeuronCount(), 2);
        ASSERT_EQ(read.m_circuit.m_stimuli.size(), 2u);
        EXPECT_EQ(read.m_circuit.m_stimuli[0]->amplitude, 1.5);
        EXPECT_EQ(read.m_circuit.m_stimuli[0]->duration, 20.0);
        EXPECT_EQ(read.m_circuit.m_stimuli[0]->equation, QStringLiteral("t/3"));
        EXPECT_EQ(read.m_circuit.m_stimuli[0]->trigger.start, 10.0);
        EXPECT_EQ(read.m_circuit.m_stimuli[1]->amplitude, -2.0);
        EXPECT_EQ(read.m_circuit.m_stimuli[1]->offset, 0.25);
        EXPECT_EQ(read.m_circuit.m_stimuli[1]->trigger.kind, CEventTrigger::kSine);
        EXPECT_EQ(read.m_circuit.m_stimuli[1]->trigger.burstDuration, 200.0);
        ASSERT_EQ(read.m_circuit.m_stimMarkers.GetSize(), 2);
        const CNetworkStimUI* first = read.m_circuit.StimMarker(0);
        EXPECT_EQ(first->m_pNeuron, read.m_circuit.Neuron(0));
        EXPECT_EQ(first->m_pStim, read.m_circuit.m_stimuli[0].get());
        EXPECT_EQ(first->m_offset, CPoint(0, -3));
        EXPECT_EQ(first->name, QStringLiteral("first"));
        const CNetworkStimUI* second = read.m_circuit.StimMarker(1);
        EXPECT_EQ(second->m_pNeuron, read.m_circuit.Neuron(1));
        EXPECT_EQ(second->m_pStim, read.m_circuit.m_stimuli[1].get());
        EXPECT_EQ(second->m_offset, CPoint(5, 0));
        EXPECT_EQ(CPoint(second->x, second->y), CPoint(40, 20));
        EXPECT_EQ(second->name, QStringLiteral("second"));
        EXPECT_EQ(second->tag, 7);
        EXPECT_EQ(second->param, 3);
        EXPECT_EQ(read.m_circuit.m_nSelectedStim, -1);
        // The rows for this SD and for the settling time begin at version 6, so both values are
        // the constructor's and not from the file.
        EXPECT_EQ(read.m_params.m_dRandomSD, 0.1);
        EXPECT_EQ(read.m_params.m_dSettling, 0.0);
        EXPECT_EQ(read.m_layout.m_nDrawingScale, 12);
        EXPECT_EQ(read.m_circuit.m_cxList.GetSize(), 1);

        // Saved again, they are stored in the present form and read back alike.
        CNetworkData again;
        LoadArchive(again, Stored(read));
        ASSERT_EQ(again.m_circuit.m_stimMarkers.GetSize(), 2);
        EXPECT_EQ(again.m_circuit.StimMarker(1)->m_pStim, again.m_circuit.m_stimuli[1].get());
        EXPECT_EQ(again.m_circuit.m_stimuli[1]->trigger.kind, CEventTrigger::kSine);
    }
}

TEST_F(NetworkDataTest, OldStimuliOnAMissingNeuronOrOfAnotherKindAreRefused)
{
    QByteArray good;
    {
        CNetworkData n;
        n.CreateDefaultNetwork();
        Knobs k;
        k.version = 5;
        good = NetworkArchive(n, k);
    }
    const qsizetype at = good.indexOf(NewClass("CNetworkStim"));
    ASSERT_GT(at, 0);
    // Skips the class tag and the leading word of the first stimulus to reach its neuron index: 18
    // + 4 = 22 bytes after the start of the tag.
    const qsizetype neuronAt = at + NewClass("CNetworkStim").size() + 4;
    QByteArray missing = good;
    // With two neurons the valid indices are 0 and 1, so 2 is the first one that is missing.
    missing.replace(neuronAt, 4, I32(2));
    QByteArray other = good;
    // The name is replaced together with its length field, so the tag remains well formed and the
    // refusal comes from the class, not from misread bytes.
    other.replace(at, NewClass("CNetworkStim").size(), NewClass("CNetworkStimUI"));
    for (const QByteArray& bytes : {missing, other}) {
        CNetworkData read;
        CArchive ar(bytes);
        EXPECT_THROW(read.Serialize(ar), CArchiveException);
    }
}

// The message of the refusal of a network block, empty when it reads.
QString RefusalOf(const QByteArray& bytes)
{
    CNetworkData read;
    CArchive ar(bytes);
    try {
        // Only CArchiveException counts as a refusal. An exception of another type passes through
        // and fails the test that called.
        read.Serialize(ar);
    } catch (const CArchiveException& e) {
        return e.UserMessage();
    }
    return QString();
}

TEST_F(NetworkDataTest, EachConnexionIsCheckedAgainstTheNeuronsRead)
{
    // Each case spoils one value in a default network and names the message that reading it must
    // give. Neurons are counted from 1 in the messages and from 0 in memory: source -1 is reported
    // as 0 and target 2 as 3, against limits of 1 and 2.
    const struct {
        const char* name;
        void (*spoil)(CNetworkData&);
        const char* message;
    } cases[] = {
        {"source before the first neuron", [](CNetworkData& n) { n.m_circuit.m_cxList.At(0)->m_nSource = -1; },
         "The file holds 0 for the source neuron of a connexion, which must lie between 1 and 2."},
        {"target after the last neuron", [](CNetworkData& n) { n.m_circuit.m_cxList.At(0)->m_nTarget = 2; },
         "The file holds 3 for the target neuron of a connexion, which must lie between 1 and 2."},
        {"kind 3", [](CNetworkData& n) { n.m_circuit.m_cxList.At(0)->m_nKind = 3; },
         "The file holds 3 for the kind of a connexion, which must lie between 0 and 2."},
        {"type 26", [](CNetworkData& n) { n.m_circuit.m_cxList.At(0)->m_nType = 26; },
         "The file holds 26 for the synapse type of a connexion, which must lie between 0 and 25."},
        // The strength factors: from 0 up to the largest double, as their edits take them.
        {"negative strength factor", [](CNetworkData& n) { n.m_circuit.m_cxList.At(0)->m_dRandomFactor = -1e308; },
         "The file holds -1e+308 for the strength factor of a connexion, which must lie between 0 and "
         "1.79769e+308."},
        {"strength factor not a number",
         [](CNetworkData& n) { n.m_circuit.m_cxList.At(0)->m_dRandomFactor = std::nan(""); },
         "The file holds nan for the strength factor of a connexion"},
        {"negative gain", [](CNetworkData& n) { n.m_circuit.m_cxList.At(0)->m_dGain = -1e308; },
         "The file holds -1e+308 for the gain of a connexion, which must lie between 0 and 1.79769e+308."},
        {"infinite gain",
         [](CNetworkData& n) { n.m_circuit.m_cxList.At(0)->m_dGain = std::numeric_limits<double>::infinity(); },
         "The file holds inf for the gain of a connexion"},
        {"a group among the connexions",
         [](CNetworkData& n) { n.m_circuit.m_cxList.Add(std::make_unique<CNetworkGroup>()); },
         "The connexion list holds an element of another kind."},
        {"a group among the neurons",
         [](CNetworkData& n) { n.m_circuit.m_neurons.Add(std::make_unique<CNetworkGroup>()); },
         "The neuron list holds an element of another kind."},
        // A connexion cannot be checked against no neurons: the file is refused for that.
        {"no neurons", [](CNetworkData& n) { n.m_circuit.m_neurons.RemoveAll(); }, "The network has no neurons."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CNetworkData n;
        // A fresh network for each case keeps one spoiled value from causing the refusal of the
        // next. Storing lets the bad values through, so the reader is the one that has to catch
        // them.
        n.CreateDefaultNetwork();
        c.spoil(n);
        const QString message = RefusalOf(Stored(n));
        // Only the beginning is compared, because the full message goes on after the reason. The
        // cases for nan and infinity stop even earlier, before the limits.
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.message))) << message.toStdString();
    }
    CNetworkData n;
    n.CreateDefaultNetwork();
    // The counter-check: an unspoiled network gives no message, so the refusals above come from
    // the spoiled values.
    EXPECT_EQ(RefusalOf(Stored(n)), QString());
}

// Settings the network's dialogs set, and its display ranges, as a file brings them.
TEST_F(NetworkDataTest, SettingsBeyondTheirEditsAndRangesThatAreNotFiniteAreRefused)
{
    // Two rules are covered. The critical period and the SD have limits, while the display ranges
    // may take any finite value and are refused only for nan or infinity, with a message that
    // gives no limits.
    const struct {
        void (*spoil)(CNetworkData&);
        const char* message;
    } cases[] = {
        {[](CNetworkData& n) { n.m_params.m_dCriticalStart = -1; },
         "The file holds -1 for the start of the critical period, which must lie between 0 and 1.79769e+308."},
        {[](CNetworkData& n) { n.m_params.m_dRandomSD = std::nan(""); }, "The file holds nan for the SD of the random"},
        {[](CNetworkData& n) { n.m_layout.m_dColourTop = std::numeric_limits<double>::infinity(); },
         "The file holds inf for the top of the colour map, which is not a finite number."},
        {[](CNetworkData& n) { n.m_layout.m_dHebbDisplayLow = std::nan(""); },
         "The file holds nan for the bottom of the memory display, which is not a finite number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        CNetworkData n;
        n.CreateDefaultNetwork();
        c.spoil(n);
        const QString message = RefusalOf(Stored(n));
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.message))) << message.toStdString();
    }
}

// A switch is 0 or 1: another value refuses the file, naming the switch and the value.
TEST_F(NetworkDataTest, ASwitchHoldingAnotherValueThanZeroOrOneIsRefused)
{
    // The switches are spread over the settings, the drugs, all four type tables, a connexion
    // matrix and the monitor trace, which are read at different places. Values on both sides of
    // the range are tried, so a test for non-zero alone would not pass.
    const struct {
        void (*spoil)(CNetworkData&);
        const char* message;
    } cases[] = {
        {[](CNetworkData& n) { n.m_layout.m_bSnapToGrid = 2; },
         "The file holds 2 for the snap to grid switch, which must lie between 0 and 1."},
        {[](CNetworkData& n) { n.m_params.m_drugs[3].timed = 2; },
         "The file holds 2 for the timed drug switch, which must lie between 0 and 1."},
        {[](CNetworkData& n) { n.m_layout.m_bCxVisible[2][25] = -1; },
         "The file holds -1 for the synapse type shown switch, which must lie between 0 and 1."},
        {[](CNetworkData& n) { n.m_types.m_spikingTypes[0].m_bDoubleExp = 2; },
         "The file holds 2 for the double exponential switch, which must lie between 0 and 1."},
        {[](CNetworkData& n) { n.m_types.m_spikingTypes[3].m_bVoltDep = -1; },
         "The file holds -1 for the voltage dependent switch, which must lie between 0 and 1."},
        {[](CNetworkData& n) { n.m_types.m_spikingTypes[4].m_bHebbian = 2146959360; },
         "The file holds 2146959360 for the Hebbian switch, which must lie between 0 and 1."},
        {[](CNetworkData& n) { n.m_types.m_spikingTypes[25].m_bAllowForget = 2; },
         "The file holds 2 for the allow forgetting switch, which must lie between 0 and 1."},
        {[](CNetworkData& n) { n.m_types.m_nonSpikingTypes[1].m_bVoltDep = 2; },
         "The file holds 2 for the voltage dependent switch, which must lie between 0 and 1."},
        {[](CNetworkData& n) { n.m_types.m_electricalTypes[1].m_bRectifying = 2146959360; },
         "The file holds 2146959360 for the rectifying switch, which must lie between 0 and 1."},
        {[](CNetworkData& n) { n.m_types.m_neuromodTypes[7].m_bDoubleExp = -1; },
         "The file holds -1 for the double exponential switch, which must lie between 0 and 1."},
        {[](CNetworkData& n) {
             CCxMatrix m;
             m.m_bAllowSelf = 2;
             n.m_circuit.m_matrices.push_back(m);
         },
         "The file holds 2 for the allow connection to self switch, which must lie between 0 and 1."},
        {[](CNetworkData& n) { n.m_runState.m_monitorTrace.m_bVisible = 2146959360; },
         "The file holds 2146959360 for the monitor switch, which must lie between 0 and 1."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        CNetworkData n;
        n.CreateDefaultNetwork();
        c.spoil(n);
        const QString message = RefusalOf(Stored(n));
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.message))) << message.toStdString();
    }
}

TEST_F(NetworkDataTest, TheManualStimulusOfOlderFilesIsTaken)
{
    Knobs k;
    k.version = 6;
    k.oldManualStim[0] = 0.75;
    k.oldManualStim[1] = 30.0;
    CNetworkData read;
    ReadOlder(read, k);
    EXPECT_EQ(read.m_dStimAmplitude, 0.75);
    EXPECT_EQ(read.m_dStimDuration, 30.0);
    EXPECT_EQ(read.m_nStimSetting, 3);
    k.oldManualStim[1] = -5.0;
    CNetworkData negative;
    ReadOlder(negative, k);
    // A negative duration does not refuse the file: -5 is replaced by 100, and the network still
    // reads.
    EXPECT_EQ(negative.m_dStimDuration, 100.0);
}

TEST_F(NetworkDataTest, ANegativeVersionIsRefused)
{
    CNetworkData n;
    n.CreateDefaultNetwork();
    QByteArray bytes = Stored(n);
    CArchive base;
    n.CScrollingScopeData::Serialize(base);
    // The version word follows the base part and the four bytes of 1234. Storing the base part
    // separately gives its length, which the test could not otherwise know.
    bytes.replace(base.Buffer().size() + 4, 4, I32(-1));
    CNetworkData read;
    CArchive ar(bytes);
    EXPECT_THROW(read.Serialize(ar), CArchiveException);
}

TEST_F(NetworkDataTest, StoringAMemoryEditedSinceItWasRetainedWarnsAndStoresNone)
{
    CNetworkData n;
    n.CreateDefaultNetwork();
    n.m_params.m_bRetainHebb = 1;
    // Both conditions are needed for the warning: the memory is to be retained, and it is out of
    // date since it was last retained.
    n.m_circuit.m_bMemoryStale = 1;
    ui.ExpectMessage(QStringLiteral("You are storing an unitialised memory trace"));
    n.ShowStoreNotices();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONWARNING));
    EXPECT_EQ(ui.messages.back().Buttons(), UINT(MB_OK));
    // Row 30 holds 0 and the connexions no learned values: the default network's bytes.
    EXPECT_EQ(Stored(n).toHex(), DefaultNetworkArchive(n).toHex());

    // Neither a memory that is up to date nor a network that retains none may warn, so the count
    // of messages stays at 1.
    n.m_circuit.m_bMemoryStale = 0;
    n.ShowStoreNotices();
    n.m_params.m_bRetainHebb = 0;
    n.ShowStoreNotices();
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(NetworkDataTest, TheCalciumAxisTakesNanomolesInBothDirections)
{
    const QString micro = QStringLiteral("[Ca] (\u00b5M)");
    CNetworkData n;
    n.CreateDefaultNetwork();
    // Makes axis 21 the last one in use, so that it and axis 20 are both stored with their
    // captions.
    n.m_nAxisCount = 22;
    n.m_axes[21].m_strCaption = micro;
    n.m_axes[20].m_strCaption = micro; // another axis keeps its label
    // Storing changes the network itself: the caption of axis 21 is converted on the way. The
    // bytes still hold the old caption twice, and reading them has to convert axis 21 again.
    const QByteArray bytes = Stored(n);
    // The base part went out first, with the label as it was.
    EXPECT_EQ(bytes.count(WideString(micro)), 2);
    EXPECT_EQ(n.m_axes[21].m_strCaption, QStringLiteral("[Ca] (nM)"));
    EXPECT_EQ(n.m_axes[20].m_strCaption, micro);

    CNetworkData read;
    LoadArchive(read, bytes);
    EXPECT_EQ(read.m_axes[21].m_strCaption, QStringLiteral("[Ca] (nM)"));
    EXPECT_EQ(read.m_axes[20].m_strCaption, micro);
}

// A settling time beyond what the settling-time dialog takes is refused by name; the
// longest it takes reads.
TEST_F(NetworkDataTest, ASettlingTimeBeyondTheDialogsLimitIsRefused)
{
    // One value below the range, one just beyond the limit of 1e6 and one far beyond. The message
    // prints them with %g, so 1.5 million appears as 1.5e+06.
    for (double settling : {-1.0, 1e6 * 1.5, 1e20}) {
        CNetworkData n;
        n.CreateDefaultNetwork();
        n.m_params.m_dSettling = settling;
        CNetworkData read;
        try {
            LoadArchive(read, Stored(n));
            ADD_FAILURE() << settling << " was read";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.UserMessage(), QString::asprintf("The file holds %g for the settling time, which must lie "
                                                         "between 0 and 1e+06. The file cannot be read.",
                                                         settling));
        }
    }
    CNetworkData n;
    n.CreateDefaultNetwork();
    // The limit itself belongs to the range and must come back unchanged.
    n.m_params.m_dSettling = 1e6;
    CNetworkData read;
    LoadArchive(read, Stored(n));
    EXPECT_EQ(read.m_params.m_dSettling, 1e6);
}

TEST_F(NetworkDataTest, ANewNetworkSetsTheIonValuesItSharesAndAFailedReadPutsThemBack)
{
    // Values unlike the defaults are put in first, so the checks below show that the constructor
    // has set them and not merely found them right.
    ExtracellularNa = 100.0;
    ExtracellularCa = 7.0;
    ExtracellularCaSpinProps = CNumericSpinProps(1.0, 50.0, 2.0, "%lg");
    ECaVariable = 1;
    ENaVariable = 1;
    CNetworkData n;
    EXPECT_EQ(ExtracellularNa, 450.0);
    EXPECT_EQ(ExtracellularCa, 3.0);
    EXPECT_EQ(ExtracellularCaSpinProps.m_dStep, 0.1);
    EXPECT_EQ(ExtracellularCaSpinProps.m_dMax, 1e8);
    EXPECT_EQ(ExtracellularCaSpinProps.m_dMin, 1e-5);
    EXPECT_EQ(ECaVariable, 0);
    EXPECT_EQ(ENaVariable, 0);

    n.CreateDefaultNetwork();
    const QByteArray bytes = Stored(n);
    ExtracellularNa = 100.0;
    ExtracellularCa = 7.0;
    ECaVariable = 1;
    CNetworkData failed;
    // Without its last 8 bytes the archive lacks the final two words of the monitor trace. The
    // read therefore fails only at the very end, when nearly everything has been taken in.
    CArchive truncated(bytes.left(bytes.size() - 8));
    EXPECT_THROW(failed.Serialize(truncated), CArchiveException);
    // Constructing the second network had already set these to 450, 3 and 0. The failed read has
    // to go back further, to the values in force before that network was made: 100, 7 and 1.
    EXPECT_EQ(ExtracellularNa, 100.0);
    EXPECT_EQ(ExtracellularCa, 7.0);
    EXPECT_EQ(ECaVariable, 1);
}

} // namespace
} // namespace networktest
