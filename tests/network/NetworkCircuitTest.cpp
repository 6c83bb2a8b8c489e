// The circuit as a whole: deleting a neuron, the circuit archive of copy and paste, the
// stimuli as text, and the network block's refusals of indices outside their lists.
#include "NetworkTestSupport.h"

#include "membrane/Stim.h"
#include "models/network/core/NetworkData.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <iterator>

namespace networktest {
namespace {

// Runs a network's editing calls and archives on small circuits and checks the lists, indices and
// bytes that result. Most copy tests start from one three-neuron circuit, turn it into bytes, and
// paste them into the same or another network; the file tests store a default network with one
// value changed and read it back. Some expected bytes are put together by hand, so writing and
// reading are each checked without leaning on the other. Neurons are held by index from 0, while
// the comments and the stimulus text count them from 1, so "neuron 2" is Neuron(1).
class NetworkCircuitTest : public MembraneTest {};

// Three neurons, connexions 1→2, 2→3 and 3→1, a link 1-2, a release marker on 2.
void BuildTriangle(CNetworkData& net)
{
    for (int i = 0; i < 3; ++i)
        net.m_editing.AddNeuron(100 + 100 * i, 100);
    // The order of these three calls fixes the connexions' places in the list, which the tests of
    // pasted copies rely on.
    net.m_editing.AddConnexion(0, 1);
    net.m_editing.AddConnexion(1, 2);
    net.m_editing.AddConnexion(2, 0);
    // The two ends go in as a flat list and read back as the single link {0, 1}.
    net.m_circuit.m_compartLinks.Assign({0, 1});
    auto marker = std::make_unique<CNetworkNeuromodUI>();
    // The marker holds a pointer to its neuron, not an index, so a copy has to write the neuron's
    // position and a paste has to find the new neuron from it.
    marker->m_pNeuron = net.m_circuit.Neuron(1);
    marker->m_nModulator = 2;
    net.m_circuit.m_neuromodMarkers.Add(std::move(marker));
}

// The selection holds neuron indices. An archive made without bytes writes, and the same call on
// an archive made from bytes reads, so this and Paste go through one function in its two
// directions.
QByteArray Copied(CNetworkData& net, const std::vector<int>& selection)
{
    CArchive ar;
    net.m_editing.SerializeSelectedCircuit(ar, selection, -1);
    return ar.Buffer();
}

void Paste(CNetworkData& net, const QByteArray& bytes, int group = -1)
{
    CArchive ar(bytes);
    // The selection is empty because the neurons come from the bytes; group becomes the tag of
    // each neuron pasted. If the read throws, the check for leftover bytes below is not reached.
    net.m_editing.SerializeSelectedCircuit(ar, {}, group);
    EXPECT_TRUE(ar.AtEnd());
}

QByteArray CircF32(float v)
{
    QByteArray b(4, '\0');
    // Fixes the byte order as little-endian, whatever the machine running the test uses.
    qToLittleEndian(v, b.data());
    return b;
}

// The CAddIn part: version 1, position in dialog units (x / 2, y / 2), name, two words, 1234.
QByteArray CircAddIn(int x, int y, const char* name = "", std::int32_t tag = -1)
{
    // The division is done in float, so an odd position keeps its half: -1 is written as -0.5,
    // where integer division would give 0.
    return I32(1) + CircF32(float(x) / 2) + CircF32(float(y) / 2) + S(name) + I32s({tag, 0, 1234});
}

// A group of the triangle's neurons 2 and 3, 120 x 60 at (200, 200).
CNetworkGroup* AddTriangleGroup(CNetworkData& net)
{
    // Position and name stay at the group's defaults, (200, 200) and "Group", and the expected
    // bytes count on both.
    auto group = std::make_unique<CNetworkGroup>();
    group->m_colour = 0x00A0B0C0;
    group->m_nWidth = 120;
    group->m_nHeight = 60;
    // The circuit takes ownership; the plain pointer returned is what callers pass on to name this
    // group.
    CNetworkGroup* added = net.m_circuit.AddGroup(std::move(group));
    // A neuron belongs to a group through its tag, the group's index in the circuit's list: 0
    // here, as this is the only group.
    net.m_circuit.Neuron(1)->tag = 0;
    net.m_circuit.Neuron(2)->tag = 0;
    return added;
}

TEST_F(NetworkCircuitTest, GroupContentsAreTheBoxThenTheCircuitOfItsNeurons)
{
    CNetworkData net;
    BuildTriangle(net);
    CNetworkGroup* group = AddTriangleGroup(net);
    CArchive ar;
    net.m_editing.SerializeGroupContents(ar, *group, -1);
    // The box; its two neurons; no link (1-2 reaches outside); the connexion 2→3 as
    // positions 0→1 in the copy form; the release marker on neuron 2 at position 0.
    const QByteArray expected = CircAddIn(200, 200, "Group") + I32s({0x00A0B0C0, 120, 60}) + I32(2) +
                                Stored(*net.m_circuit.Neuron(1)) + Stored(*net.m_circuit.Neuron(2)) + I32(0) + I32(1) +
                                CircAddIn(-1, -1) + I32s({0, 1, 0, 0}) + F64s({0.0, 1.0}) + I32s({0, 0, 0}) + F64(1.0) +
                                I32(1) + I32s({2, 0, 0, 0}) + CircAddIn(0, 0);
    EXPECT_EQ(ar.Buffer().toHex(), expected.toHex());

    // One neuron is already present, so positions in the bytes must be shifted by one: the
    // connexion stored as 0→1 has to arrive as 1→2.
    CNetworkData other;
    other.m_editing.AddNeuron(50, 50);
    CNetworkGroup pasted;
    // Reads the hand-made bytes rather than the writer's output, so an error made alike in writing
    // and reading would still show.
    CArchive in(expected);
    other.m_editing.SerializeGroupContents(in, pasted, 5);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(pasted.m_colour, 0x00A0B0C0u);
    EXPECT_EQ(pasted.GetSize(), CSize(120, 60));
    EXPECT_EQ(pasted.name, QStringLiteral("Group"));
    ASSERT_EQ(other.m_circuit.NeuronCount(), 3);
    EXPECT_EQ(other.m_circuit.Neuron(1)->tag, 5); // the new group's id, not the copied one's
    EXPECT_EQ(other.m_circuit.Neuron(2)->tag, 5);
    ASSERT_EQ(other.m_circuit.m_cxList.GetSize(), 1);
    EXPECT_EQ(other.m_circuit.m_cxList.At(0)->m_nSource, 1);
    EXPECT_EQ(other.m_circuit.m_cxList.At(0)->m_nTarget, 2);
    ASSERT_EQ(other.m_circuit.m_neuromodMarkers.GetSize(), 1);
    EXPECT_EQ(other.m_circuit.NeuromodMarker(0)->m_pNeuron, other.m_circuit.Neuron(1));
}

TEST_F(NetworkCircuitTest, AGroupOutsideTheListCopiesNoNeurons)
{
    CNetworkData net;
    BuildTriangle(net);
    // Never added to the circuit, so it has no index there for a neuron's tag to match.
    CNetworkGroup loose;
    CArchive ar;
    net.m_editing.SerializeGroupContents(ar, loose, -1);
    // The box is still written, with its default colour and its size of 100 x 50, followed by the
    // four counts of neurons, links, connexions and markers, all zero.
    EXPECT_EQ(ar.Buffer().toHex(),
              (CircAddIn(200, 200, "Group") + I32s({16761024, 100, 50}) + I32s({0, 0, 0, 0})).toHex());
}

TEST_F(NetworkCircuitTest, EmptySelectionIsFourZeroCounts)
{
    CNetworkData net;
    BuildTriangle(net);
    // The counts are written even when nothing is selected, so the bytes still form a complete
    // circuit that can be read.
    EXPECT_EQ(Copied(net, {}).toHex(), I32s({0, 0, 0, 0}).toHex());
}

TEST_F(NetworkCircuitTest, OnlyWhatJoinsSelectedNeuronsIsCopied)
{
    CNetworkData net;
    BuildTriangle(net);
    const QByteArray bytes = Copied(net, {1, 2});
    CNetworkData other;
    other.m_editing.AddNeuron(50, 50);
    // The target already holds a neuron, so the pasted ones become 1 and 2 and the indices checked
    // below differ from the positions in the bytes.
    Paste(other, bytes, 4);
    ASSERT_EQ(other.m_circuit.NeuronCount(), 3);
    EXPECT_EQ(other.m_circuit.Neuron(1)->tag, 4);
    ASSERT_EQ(other.m_circuit.m_cxList.GetSize(), 1); // 2→3 only: 1→2 and 3→1 reach neuron 1
    EXPECT_EQ(other.m_circuit.m_cxList.At(0)->m_nSource, 1);
    EXPECT_EQ(other.m_circuit.m_cxList.At(0)->m_nTarget, 2);
    EXPECT_TRUE(other.m_circuit.m_compartLinks.m_links.empty()); // the link 1-2 has an end outside
    ASSERT_EQ(other.m_circuit.m_neuromodMarkers.GetSize(), 1);
    EXPECT_EQ(other.m_circuit.NeuromodMarker(0)->m_pNeuron, other.m_circuit.Neuron(1));
    EXPECT_EQ(other.m_circuit.NeuromodMarker(0)->m_nModulator, 2);
}

TEST_F(NetworkCircuitTest, PastedTwiceGivesTwoIndependentCopies)
{
    CNetworkData net;
    BuildTriangle(net);
    const QByteArray bytes = Copied(net, {0, 1, 2});
    // The first paste adds neurons 3 to 5 and the second 6 to 8, both from the same bytes, taken
    // before either paste.
    Paste(net, bytes);
    Paste(net, bytes);
    ASSERT_EQ(net.m_circuit.NeuronCount(), 9);
    ASSERT_EQ(net.m_circuit.m_cxList.GetSize(), 9);
    for (int copy = 0; copy < 3; ++copy)
        for (int i = 0; i < 3; ++i) {
            // Each paste appends its three connexions in their old order, so copy 2 has places 6
            // to 8. Dividing an end's index by 3 gives its copy: place 7 joins 7→8, and both give
            // 2. An end left unshifted would give 0.
            const CNetworkConnexion* cx = net.m_circuit.m_cxList.At(3 * copy + i);
            EXPECT_EQ(cx->m_nSource / 3, copy);
            EXPECT_EQ(cx->m_nTarget / 3, copy);
        }
    EXPECT_EQ(net.m_circuit.m_compartLinks.m_links, (std::vector<CCompartLinks::Link>{{0, 1}, {3, 4}, {6, 7}}));
    // Neurons 3 and 6 come from the same original, one from each paste.
    net.m_circuit.Neuron(3)->name = QStringLiteral("changed");
    EXPECT_NE(net.m_circuit.Neuron(6)->name, QStringLiteral("changed"));
}

TEST_F(NetworkCircuitTest, ABadPasteLeavesTheNetworkAsItWas)
{
    CNetworkData net;
    BuildTriangle(net);
    const QByteArray good = Copied(net, {0, 1});
    // The connexion's target (position 1) becomes position 5, outside the two pasted.
    QByteArray bad = good;
    const QByteArray cxCount = I32s({1});
    CArchive ar;
    // Only the target is out of range; the source, position 0, is valid.
    CNetworkConnexion(0, 5, 0, 0, 0.0).SerializeForCopy(ar);
    // The first 20 bytes lie inside the CAddIn part, ahead of source and target, so they match the
    // good connexion although the targets differ. The count in front makes the match start where
    // the connexion block does.
    const qsizetype at = bad.indexOf(cxCount + ar.Buffer().left(20));
    // A failed search gives -1, and 0 is impossible since the neurons come first.
    ASSERT_GT(at, 0) << "the fixture's connexion block";
    // Keeps the neurons and the link as they were, swaps in the bad connexion and ends with a
    // marker count of zero, so the target is the one thing wrong.
    bad = bad.left(at) + cxCount + ar.Buffer() + I32(0);
    EXPECT_THROW(Paste(net, bad), CArchiveException);
    EXPECT_EQ(net.m_circuit.NeuronCount(), 3);
    EXPECT_EQ(net.m_circuit.m_cxList.GetSize(), 3);
    EXPECT_EQ(net.m_circuit.m_compartLinks.m_links.size(), 1u);
    // Cut inside the last marker, the bytes fail only after neurons, link and connexion could be
    // read, so this checks that none of those stays behind.
    EXPECT_THROW(Paste(net, good.left(good.size() - 3)), CArchiveException);
    EXPECT_EQ(net.m_circuit.NeuronCount(), 3);
    EXPECT_EQ(net.m_circuit.m_neuromodMarkers.GetSize(), 1);
}

TEST_F(NetworkCircuitTest, DeletingANeuronRenumbersEveryReference)
{
    CNetworkData net;
    for (int i = 0; i < 5; ++i)
        net.m_editing.AddNeuron(100 + 50 * i, 100);
    net.m_editing.AddConnexion(0, 3);
    net.m_editing.AddConnexion(2, 4);
    // The first link ends at the neuron to be deleted and must go; the second lies wholly above it
    // and must be renumbered.
    net.m_circuit.m_compartLinks.m_links = {{2, 3}, {3, 4}};
    CCxMatrix m;
    m.m_pre = {0, 2, 4};
    m.m_post = {2, 3};
    net.m_circuit.m_matrices.push_back(m);
    net.m_traceChoice.m_traceKinds[0].neurons = {1, 2, 4};
    net.m_traceChoice.m_displayList = {2, 4};
    net.m_editing.AddStimulus(2, std::make_unique<CStim>(), 0, -3);
    net.m_traceChoice.m_nMonitoredNeuron = 4;
    ASSERT_TRUE(net.m_editing.DeleteNeuron(2));
    EXPECT_EQ(net.m_circuit.NeuronCount(), 4);
    ASSERT_EQ(net.m_circuit.m_cxList.GetSize(), 1);
    EXPECT_EQ(net.m_circuit.m_cxList.At(0)->m_nTarget, 2);
    // This is the old link {3, 4} moved down by one, not the old {2, 3}, which went with its
    // neuron.
    EXPECT_EQ(net.m_circuit.m_compartLinks.m_links, (std::vector<CCompartLinks::Link>{{2, 3}}));
    // The entry 2 is dropped and 4 becomes 3, while 0, below the deleted neuron, stays.
    EXPECT_EQ(net.m_circuit.m_matrices[0].m_pre, (std::vector<std::int32_t>{0, 3}));
    EXPECT_EQ(net.m_circuit.m_matrices[0].m_post, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(net.m_traceChoice.m_traceKinds[0].neurons, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(net.m_traceChoice.m_displayList, (std::vector<std::int32_t>{3}));
    EXPECT_TRUE(net.m_circuit.m_stimuli.empty()); // its only marker went with the neuron
    // The monitored neurons were 4 (the common one) and 0 (each group's): 2 lay between.
    EXPECT_EQ(net.m_traceChoice.m_nMonitoredNeuron, 0);
}

// The eight monitored neurons (the common one first, then each group's) against the
// neuron deleted: below all of them they all move down, from the lowest to the highest
// (both included) they are all reset, above all of them they stay. A reset also turns off
// every kind's monitored-neuron trace and empties the channel and gate traces.
TEST_F(NetworkCircuitTest, DeletingANeuronMovesOrResetsTheMonitoredNeurons)
{
    using Eight = std::array<std::int32_t, 8>;
    constexpr Eight kReset = {0, 0, 0, 0, 0, 0, 0, 0};
    const struct {
        Eight before;
        int deleted;
        Eight after;
        bool reset;
    } cases[] = {
        {{3, 4, 4, 5, 6, 3, 3, 6}, 1, {2, 3, 3, 4, 5, 2, 2, 5}, false},
        {{3, 4, 4, 5, 6, 3, 3, 6}, 2, {2, 3, 3, 4, 5, 2, 2, 5}, false},
        {{3, 4, 4, 5, 6, 3, 3, 6}, 3, kReset, true}, // the lowest itself
        {{3, 4, 4, 5, 6, 3, 3, 6}, 5, kReset, true}, // between, naming none of them
        {{3, 4, 4, 5, 6, 3, 3, 6}, 6, kReset, true}, // the highest itself
        {{3, 4, 4, 5, 6, 3, 3, 6}, 7, {3, 4, 4, 5, 6, 3, 3, 6}, false},
        {{6, 5, 5, 5, 5, 5, 5, 5}, 0, {5, 4, 4, 4, 4, 4, 4, 4}, false},
        {{6, 5, 5, 5, 5, 5, 5, 5}, 4, {5, 4, 4, 4, 4, 4, 4, 4}, false},
        {{2, 2, 2, 2, 2, 2, 2, 2}, 2, kReset, true},
        {kReset, 0, kReset, true}, // the indices stay, the traces go
        {kReset, 4, kReset, false},
    };
    for (const auto& c : cases) {
        // A new network for each case, as a reset clears the traces the next case needs. Eight
        // neurons make index 7, the highest one deleted, a valid one.
        CNetworkData net;
        for (int i = 0; i < 8; ++i)
            net.m_editing.AddNeuron(100 + 50 * i, 100);
        NetworkTraceChoice& choice = net.m_traceChoice;
        choice.m_nMonitoredNeuron = c.before[0];
        // The common monitored neuron is a field of its own; the other seven values fill the
        // groups' array.
        std::copy(c.before.begin() + 1, c.before.end(), std::begin(choice.m_nMonitored));
        choice.m_traceKinds[0].extra = 1;
        choice.m_traceKinds[9].extra = 1;
        choice.m_channelCurrents = {0, 1};
        choice.m_channelConductances = {1};
        choice.m_gateTraces = {{0, {1, 0}}};
        ASSERT_TRUE(net.m_editing.DeleteNeuron(c.deleted));
        Eight after;
        after[0] = choice.m_nMonitoredNeuron;
        std::copy(std::begin(choice.m_nMonitored), std::end(choice.m_nMonitored), after.begin() + 1);
        EXPECT_EQ(after, c.after) << "deleted " << c.deleted << " of " << ::testing::PrintToString(c.before);
        // Two kinds far apart are turned on, so the sum is 2 if both stay and 0 if both go;
        // turning off just one gives 1 and fails in every case.
        const int traces = choice.m_traceKinds[0].extra + choice.m_traceKinds[9].extra;
        EXPECT_EQ(traces, c.reset ? 0 : 2) << "deleted " << c.deleted;
        EXPECT_EQ(choice.m_channelCurrents.size(), c.reset ? 0u : 2u) << "deleted " << c.deleted;
        EXPECT_EQ(choice.m_channelConductances.size(), c.reset ? 0u : 1u) << "deleted " << c.deleted;
        EXPECT_EQ(choice.m_gateTraces.size(), c.reset ? 0u : 1u) << "deleted " << c.deleted;
    }
}

// Deleting the only neuron resets the monitored neurons with the rest.
TEST_F(NetworkCircuitTest, DeletingTheOnlyNeuronTurnsTheMonitoredTracesOff)
{
    CNetworkData net;
    net.m_editing.AddNeuron(100, 100);
    net.m_traceChoice.m_traceKinds[3].extra = 1;
    net.m_traceChoice.m_channelCurrents = {0};
    ASSERT_TRUE(net.m_editing.DeleteNeuron(0));
    // The deletion succeeds, yet the circuit is not left without a neuron. The monitored index is
    // 0 before and after, so only the traces can show the reset.
    ASSERT_EQ(net.m_circuit.NeuronCount(), 1);
    EXPECT_EQ(net.m_traceChoice.m_traceKinds[3].extra, 0);
    EXPECT_TRUE(net.m_traceChoice.m_channelCurrents.empty());
}

TEST_F(NetworkCircuitTest, AStimulusGoesWithItsLastMarker)
{
    CNetworkData net;
    net.m_editing.AddNeuron(100, 100);
    net.m_editing.AddNeuron(200, 100);
    CStim* stim = net.m_editing.AddStimulus(0, std::make_unique<CStim>(), 0, -3);
    // A second marker for the same stimulus, which is still listed once.
    net.m_editing.AddStimUI(1, stim, 0, 3);
    EXPECT_EQ(net.m_editing.GetStimulusTargets(stim), (std::vector<int>{0, 1}));
    net.m_editing.RemoveStimMarker(0);
    EXPECT_EQ(net.m_circuit.m_stimuli.size(), 1u);
    // Once the first marker is gone the other has moved down to index 0, so the same call removes
    // it.
    net.m_editing.RemoveStimMarker(0);
    EXPECT_TRUE(net.m_circuit.m_stimuli.empty());
}

TEST_F(NetworkCircuitTest, StimuliAsText)
{
    CNetworkData net;
    QString text;
    // With no stimuli the text is still the title and the column heads.
    net.m_editing.CopyStimuliAsText(text);
    const QString head = QStringLiteral("EXTERNAL STIMULI\n\nTarget(s)\tType\tAmp\tDur\tDelay\tInterval\tSD\tBurst "
                                        "dur\tPeriod\tOffset\tEqn\tFile\n");
    EXPECT_EQ(text, head);
    net.m_editing.AddNeuron(100, 100);
    net.m_editing.AddNeuron(200, 100);
    // The 1.0, 50.0 and 100.0 given here do not turn up in the text: a column this type of
    // stimulus does not use is shown as a dash.
    CStim* poisson = net.m_editing.AddStimulus(
        0, std::make_unique<CStim>(0.5, 2.0, 2, 10.0, 20.0, 1.0, 0, 50.0, 100.0, 0.0, CStim().equation, QString()), 0,
        -3);
    net.m_editing.AddStimUI(1, poisson, 0, -3);
    text.clear();
    net.m_editing.CopyStimuliAsText(text);
    // Two markers of one stimulus make one row, whose targets are the indices 0 and 1 written as 1
    // and 2, each followed by a space.
    EXPECT_EQ(text, head + QStringLiteral(
                               "1 2 \tPoisson pulses\t0.500000\t2.000000\t10.000000\t20.000000\t-\t-\t-\t-\t-\t-\n"));
}

// A stored default network with one change made before storing.
QByteArray StoredWith(const std::function<void(CNetworkData&)>& change)
{
    CNetworkData net;
    net.CreateDefaultNetwork();
    // Made last, so the change is not overwritten by the defaults. Storing lets a bad value
    // through; it is for the reader to refuse it.
    change(net);
    return Stored(net);
}

TEST_F(NetworkCircuitTest, IndicesOutsideTheirListsRefuseTheFile)
{
    // Each entry spoils one thing in a network that otherwise loads, so the exception can be put
    // down to it. The default network has two neurons, which makes index 2 the first one outside.
    const std::function<void(CNetworkData&)> damages[] = {
        [](CNetworkData& n) { n.m_circuit.m_cxList.At(0)->m_nTarget = 2; },
        [](CNetworkData& n) { n.m_circuit.m_cxList.At(0)->m_nType = 26; },
        [](CNetworkData& n) { n.m_circuit.m_cxList.At(0)->m_nKind = 3; },
        [](CNetworkData& n) { n.m_circuit.m_nSelectedStim = 2; },
        [](CNetworkData& n) { n.m_traceChoice.m_traceKinds[5].neurons = {2}; },
        [](CNetworkData& n) {
            // A valid index comes first, so checking only the head of the list would not be
            // enough.
            n.m_traceChoice.m_displayList = {0, -1};
        },
        [](CNetworkData& n) { n.m_traceChoice.m_nMonitored[3] = 7; },
        [](CNetworkData& n) { n.m_traceChoice.m_channelCurrents = {0}; },
        [](CNetworkData& n) {
            n.m_traceChoice.m_gateTraces = {{0, {}}};
        },
        [](CNetworkData& n) { n.m_params.m_drugs[6].modulator = 26; },
        [](CNetworkData& n) { n.m_params.m_drugs[6].action = 3; },
        [](CNetworkData& n) {
            // One end is valid, so both ends of a link have to be checked.
            n.m_circuit.m_compartLinks.m_links = {{0, 2}};
        },
        [](CNetworkData& n) { n.m_circuit.Neuron(0)->tag = 0; },
        [](CNetworkData& n) {
            CCxMatrix m;
            // The other side of the matrix is left alone, so the refusal must come from m_post.
            m.m_post = {5};
            n.m_circuit.m_matrices.push_back(m);
        },
    };
    // The index is printed on failure and is the entry's place in the list above, counted from 0.
    for (size_t i = 0; i < std::size(damages); ++i) {
        const QByteArray bytes = StoredWith(damages[i]);
        CNetworkData read;
        CArchive ar(bytes);
        EXPECT_THROW(read.Serialize(ar), CArchiveException) << i;
    }
}

TEST_F(NetworkCircuitTest, LayoutValuesTheDrawingCannotHoldAreClamped)
{
    CNetworkData read;
    // Unlike the indices of the test above, these values do not refuse the file: each is moved to
    // the nearest one allowed.
    LoadArchive(read, StoredWith([](CNetworkData& n) {
                    n.m_layout.m_nGridSpacing = 1;
                    n.m_layout.m_nDrawingScale = 0;
                    n.m_traceChoice.m_nFollowedNeuron = 9;
                }));
    EXPECT_EQ(read.m_layout.m_nGridSpacing, 10);
    EXPECT_EQ(read.m_layout.m_nDrawingScale, 2);
    // Index 9 is brought down to 1, the last of the default network's two neurons.
    EXPECT_EQ(read.m_traceChoice.m_nFollowedNeuron, 1);
    CNetworkData wide;
    LoadArchive(wide, StoredWith([](CNetworkData& n) { n.m_layout.m_nGridSpacing = 5000; }));
    EXPECT_EQ(wide.m_layout.m_nGridSpacing, 200);
}

TEST_F(NetworkCircuitTest, AMarkerWhoseNeuronLeftIsDroppedBeforeStoring)
{
    CNetworkData net;
    net.CreateDefaultNetwork();
    // A neuron that is in no circuit, as one removed while a marker still points to it would be.
    CNetworkNeuron stray;
    auto marker = std::make_unique<CNetworkNeuromodUI>();
    marker->m_pNeuron = &stray;
    net.m_circuit.m_neuromodMarkers.Add(std::move(marker));
    // Storing changes the network itself: the marker is gone from memory too, not just left out of
    // the bytes.
    const QByteArray bytes = Stored(net);
    EXPECT_TRUE(net.m_circuit.m_neuromodMarkers.IsEmpty());
    CNetworkData read;
    LoadArchive(read, bytes);
    EXPECT_TRUE(read.m_circuit.m_neuromodMarkers.IsEmpty());
}

TEST_F(NetworkCircuitTest, AnEditedMemoryIsStoredAsNotKept)
{
    CNetworkData net;
    net.CreateDefaultNetwork();
    net.m_params.m_bRetainHebb = 1;
    // The stale flag overrides the wish to keep the memory: the file gets 0 for it, and the
    // learned conductance is stored as 0.0.
    net.m_circuit.m_bMemoryStale = 1;
    net.m_circuit.m_cxList.At(0)->m_dLearnedCond = 0.7;
    CNetworkData read;
    LoadArchive(read, Stored(net));
    EXPECT_EQ(read.m_params.m_bRetainHebb, 0);
    EXPECT_EQ(read.m_circuit.m_cxList.At(0)->m_dLearnedCond, 0.0);

    // Only the flag is reset here, so finding 1 and 0.7 in the second file also shows that the
    // first storing left both values in the network untouched.
    net.m_circuit.m_bMemoryStale = 0;
    CNetworkData kept;
    LoadArchive(kept, Stored(net));
    EXPECT_EQ(kept.m_params.m_bRetainHebb, 1);
    EXPECT_EQ(kept.m_circuit.m_bMemoryStale, 0);
    EXPECT_EQ(kept.m_circuit.m_cxList.At(0)->m_dLearnedCond, 0.7);
}

TEST_F(NetworkCircuitTest, ATooNewVersionIsRefused)
{
    QByteArray bytes = StoredWith([](CNetworkData&) {});
    CNetworkData probe;
    CArchive base;
    // The qualified name calls the base class's own version, not the override, so the buffer holds
    // just the part ahead of the network's block and its size tells where that block starts.
    probe.CScrollingScopeData::Serialize(base);
    const qsizetype at = base.Buffer().size() + 4;
    // Makes sure the place worked out really holds the current version, 22. If the layout ahead of
    // it changes, the test stops here instead of damaging some other value.
    ASSERT_EQ(bytes.mid(at, 4), I32(22));
    // The new value has the same four bytes' length, so everything after it stays in place and the
    // version is the only difference.
    bytes.replace(at, 4, I32(23));
    CNetworkData read;
    CArchive ar(bytes);
    // Caught by hand, as EXPECT_THROW checks only the type and this test also needs the cause and
    // the message.
    try {
        read.Serialize(ar);
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::tooNewVersion);
        EXPECT_TRUE(e.UserMessage().contains(QStringLiteral("CNetworkData::Serialize")));
    }
}

} // namespace
} // namespace networktest
