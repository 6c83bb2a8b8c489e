// The elements the network data holds: compartment links, connection matrices,
// connexions, the monitor trace, groups and markers, each with its archive.
#include "NetworkTestSupport.h"

#include "models/network/core/NetworkData.h"
#include "platform/Random.h"

#include <QtEndian>

namespace networktest {
namespace {

// Checks how each element behaves and how it is stored, against byte records put together by hand
// from I32, F64, S and the helpers below. The common path is to load a record, compare the fields,
// store the element again and compare the bytes as hex, so a change of layout shows in both
// directions. LoadIn and StoredIn take a network along, which some elements need to turn indices
// into neurons or to learn whether Hebbian values are present. Random draws come from one shared
// engine, seeded where the exact draw matters.
class NetworkElementsTest : public MembraneTest {};

using Links = std::vector<CCompartLinks::Link>;

QByteArray ElemF32(float v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray ElemAddIn(int x, int y)
{
    // Positions are stored halved, as floats: x 40 is written as 20.0 and reads back as 40. The
    // empty string is the name, and the 0 after -1 is param, which a later test sets to 7.
    return I32(1) + ElemF32(float(x) / 2) + ElemF32(float(y) / 2) + S("") + I32s({-1, 0, 1234});
}

// A network of n default neurons in a row, 100 pixels apart.
void AddNeurons(CNetworkData& net, int n)
{
    for (int i = 0; i < n; ++i)
        net.m_editing.AddNeuron(100 + 100 * i, 100);
}

std::vector<std::pair<int, int>> Pairs(const CNetworkData& net)
{
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < net.m_circuit.m_cxList.GetSize(); ++i)
        pairs.emplace_back(net.m_circuit.m_cxList.At(i)->m_nSource, net.m_circuit.m_cxList.At(i)->m_nTarget);
    return pairs;
}

void ExpectTooNew(const QByteArray& bytes, auto&& read)
{
    CArchive ar(bytes);
    try {
        // The read has to throw, and coming back from it is a failure. The cause is compared as
        // well, because a record cut short throws the same exception class.
        read(ar);
        ADD_FAILURE() << "read a too-new version";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::tooNewVersion);
    }
}

TEST_F(NetworkElementsTest, CompartLinksAssignSortsAndKeepsOrderedPairs)
{
    CCompartLinks links;
    // The list is taken as a chain, each neuron linked to the next, so 3, 4, 5 gives two links.
    // Direction counts: 4 to 3 is kept beside 3 to 4, while the repeated 3 to 4 adds nothing.
    links.Assign({3, 4, 5});
    EXPECT_EQ(links.m_links, (Links{{3, 4}, {4, 5}}));
    links.Assign({4, 3});
    links.Assign({3, 4});
    EXPECT_EQ(links.m_links, (Links{{3, 4}, {4, 3}, {4, 5}}));
}

TEST_F(NetworkElementsTest, CompartLinksRenumberWhenANeuronGoes)
{
    CCompartLinks links;
    links.m_links = {{3, 4}, {4, 5}, {6, 7}};
    // Both links touching 4 go, and indices above it drop by one, turning {6, 7} into {5, 6}. The
    // result of 1 is therefore not the number of links removed.
    EXPECT_EQ(links.RemoveNeuronAndRenumber(4), 1);
    EXPECT_EQ(links.m_links, (Links{{5, 6}}));
}

TEST_F(NetworkElementsTest, CompartLinksAsTextGatherRangesAndPairs)
{
    const struct {
        Links links;
        std::vector<QString> lines;
    } cases[] = {
        {{{0, 1}, {1, 2}, {2, 3}}, {QStringLiteral("1-4\t\n")}},
        {{{0, 2}, {2, 5}}, {QStringLiteral("1,3\t3,6\t\n")}},
        {{{0, 1}, {5, 7}}, {QStringLiteral("1-2\t\n"), QStringLiteral("6,8\t\n")}},
        {{{0, 1}, {1, 2}, {2, 6}}, {QStringLiteral("1-3\t3,7\t\n")}},
    };
    // Numbers in the text count from one. A run of neighbours becomes a range (0 to 3 gives 1-4),
    // other links stay pairs, and links that share no neuron go on separate lines: {0, 1} and {5,
    // 7} give two. Each line has its own set of neurons.
    for (const auto& c : cases) {
        CCompartLinks links;
        links.m_links = c.links;
        std::vector<QString> lines;
        std::vector<std::set<int>> neurons;
        links.ToText(lines, neurons);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(neurons.size(), c.lines.size());
    }
}

TEST_F(NetworkElementsTest, CompartLinkConductanceOfEqualHalves)
{
    CCompartLinks links;
    links.m_links = {{0, 1}};
    links.ComputeConductances({12732.0, 12732.0});
    // Two equal halves in series: 1e6 / (12732 + 12732) is about 39.27.
    EXPECT_NEAR(links.m_conductances[0], 1e6 / (2 * 12732.0), 1e-12);
    // Index 2 has no entry in a list of two values, so the call must throw rather than read past
    // the end.
    links.m_links = {{0, 2}};
    EXPECT_THROW(links.ComputeConductances({1.0, 1.0}), std::invalid_argument);
}

TEST_F(NetworkElementsTest, CompartLinksArchive)
{
    const QByteArray bytes = S("CCompartLinks") + I32s({1, 2, 0, 1, 3, 4});
    CCompartLinks links;
    CArchive ar(bytes);
    links.Archive(ar);
    EXPECT_EQ(links.m_links, (Links{{0, 1}, {3, 4}}));
    CArchive out;
    links.Archive(out);
    EXPECT_EQ(out.Buffer().toHex(), bytes.toHex());
    ExpectTooNew(S("CCompartLinks") + I32s({2, 0}), [](CArchive& a) { CCompartLinks().Archive(a); });
    CArchive huge(S("CCompartLinks") + I32s({1, 1000000, 0, 1}));
    EXPECT_THROW(links.Archive(huge), CArchiveException);
}

CCxMatrix Matrix(std::vector<std::int32_t> pre, std::vector<std::int32_t> post, int probability, int self = 0)
{
    CCxMatrix m;
    m.m_pre = std::move(pre);
    m.m_post = std::move(post);
    m.m_nProbability = probability;
    m.m_bAllowSelf = self;
    m.m_dDelay = 2.0;
    return m;
}

TEST_F(NetworkElementsTest, MatrixAtFullProbabilityConnectsEveryAllowedPair)
{
    CNetworkData net;
    AddNeurons(net, 4);
    // Three by three is nine pairs, less the three from a neuron to itself. The second matrix
    // allows those and brings the total to 9, not 15, because its pairs take the place of the ones
    // already there.
    Matrix({0, 1, 2}, {0, 1, 2}, 100).Apply(net);
    EXPECT_EQ(net.m_circuit.m_cxList.GetSize(), 6);
    Matrix({0, 1, 2}, {0, 1, 2}, 100, 1).Apply(net);
    EXPECT_EQ(net.m_circuit.m_cxList.GetSize(), 9);
    EXPECT_EQ(net.m_circuit.m_cxList.At(0)->m_dDelay, 2.0);
}

TEST_F(NetworkElementsTest, MatrixAppliedTwiceIsAppliedOnce)
{
    CNetworkData net;
    AddNeurons(net, 4);
    net.m_editing.AddConnexion(3, 0); // not the matrix's
    // At 50 percent over four possible pairs the number drawn varies, so the checks are bounds: at
    // most four plus the connexion from 3 to 0, and no pair twice.
    const CCxMatrix m = Matrix({0, 1}, {2, 3}, 50);
    m.Apply(net);
    const int once = net.m_circuit.m_cxList.GetSize();
    m.Apply(net);
    const auto pairs = Pairs(net);
    EXPECT_LE(net.m_circuit.m_cxList.GetSize(), 5);
    EXPECT_EQ(std::ranges::count(pairs, std::pair{3, 0}), 1);
    for (const auto& p : pairs)
        EXPECT_EQ(std::ranges::count(pairs, p), 1);
    (void)once;
    // Probability 0 removes what the matrix's pairs held and draws nothing new, leaving the one
    // connexion outside them.
    Matrix({0, 1}, {2, 3}, 0).Apply(net);
    EXPECT_EQ(Pairs(net), (std::vector<std::pair<int, int>>{{3, 0}}));
}

TEST_F(NetworkElementsTest, MatrixDrawsWithItsProbability)
{
    CNetworkData net;
    AddNeurons(net, 40);
    std::vector<std::int32_t> all(40);
    std::iota(all.begin(), all.end(), 0);
    Matrix(all, all, 25).Apply(net);
    // 1560 pairs at p 0.25: mean 390, SD 17.1; six SDs either side.
    EXPECT_NEAR(net.m_circuit.m_cxList.GetSize(), 390, 103);
}

TEST_F(NetworkElementsTest, MatricesMatchWithinTheDelayTolerance)
{
    CCxMatrix a = Matrix({0}, {1}, 50);
    CCxMatrix b = a;
    // The first difference, 1e-8, is within the tolerance; a further 1e-6 goes beyond it. Copying
    // a again below removes the delay difference, so that m_post alone decides the last check.
    b.m_dDelay += 1e-8;
    EXPECT_TRUE(a.Matches(b));
    b.m_dDelay += 1e-6;
    EXPECT_FALSE(a.Matches(b));
    b = a;
    b.m_post = {1, 2};
    EXPECT_FALSE(a.Matches(b));
}

TEST_F(NetworkElementsTest, MatrixArchiveAndRenumbering)
{
    // The leading 0 is the version. After the delay come type, kind and probability, then each
    // list with its length first: two entries, 0 and 4, and one entry, 4.
    const QByteArray bytes = I32s({0, 1}) + F64(2.5) + I32s({3, 1, 40, 2, 0, 4, 1, 4});
    CCxMatrix m;
    CArchive ar(bytes);
    m.Serialize(ar);
    EXPECT_EQ(m.m_nType, 3);
    EXPECT_EQ(m.m_nKind, 1);
    EXPECT_EQ(m.m_nProbability, 40);
    EXPECT_EQ(m.m_pre, (std::vector<std::int32_t>{0, 4}));
    CArchive out;
    m.Serialize(out);
    EXPECT_EQ(out.Buffer().toHex(), bytes.toHex());
    // Removing 2 shifts the 4 down to 3 in both lists; removing 3 then takes it out of both, which
    // leaves m_post empty.
    m.RemoveNeuronAndRenumber(2);
    EXPECT_EQ(m.m_pre, (std::vector<std::int32_t>{0, 3}));
    m.RemoveNeuronAndRenumber(3);
    EXPECT_EQ(m.m_pre, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(m.m_post, std::vector<std::int32_t>{});
    ExpectTooNew(I32s({1}), [](CArchive& a) { CCxMatrix().Serialize(a); });
}

// A connexion from 1 to 2 of kind 1 type c, delay 1.5, in the archive of a version.
QByteArray CxArchive(int version, bool hebb = false)
{
    QByteArray b = S("Network Connexion") + ElemAddIn(40, 60) + I32s({version, 1, 2, 1, 2}) + F64(1.5);
    // Nothing in the record says that these two values are present; the reader goes by
    // m_bHebbInArchive of the network it reads into, so the two have to agree.
    if (hebb)
        b += F64s({0.3, 0.2});
    b += F64(0.8) + I32(0);
    // The count 2 is followed by the nodes (5, 6) and (-7, 8), then the loop offset (1, 2). A
    // version 0 record has none of this and reads as no nodes and an offset of (0, 0).
    if (version >= 1)
        b += I32s({2, 5, 6, -7, 8}) + I32s({1, 2});
    if (version >= 2)
        b += F64(0.5) + I32(1234);
    return b;
}

TEST_F(NetworkElementsTest, ConnexionArchiveVersions)
{
    CNetworkData net;
    for (int version = 0; version <= 2; ++version) {
        CNetworkConnexion cx;
        LoadArchive(cx, CxArchive(version));
        EXPECT_EQ(cx.x, 40);
        EXPECT_EQ(cx.m_nTarget, 2);
        EXPECT_EQ(cx.m_nType, 2);
        EXPECT_EQ(cx.m_dRandomFactor, 0.8);
        EXPECT_EQ(cx.m_nodes.size(), version >= 1 ? 2u : 0u) << version;
        EXPECT_EQ(cx.m_loopOffset, version >= 1 ? CPoint(1, 2) : CPoint(0, 0));
        EXPECT_EQ(cx.m_dGain, version >= 2 ? 0.5 : 1.0);
    }
    CNetworkConnexion cx;
    LoadArchive(cx, CxArchive(2));
    EXPECT_EQ(Stored(cx).toHex(), CxArchive(2).toHex());
    ExpectTooNew(S("Network Connexion") + ElemAddIn(0, 0) + I32(3),
                 [](CArchive& a) { CNetworkConnexion().Serialize(a); });
}

TEST_F(NetworkElementsTest, ConnexionMarkerIsReadNotCompared)
{
    CNetworkData net;
    const QByteArray record = CxArchive(2).mid(S("Network Connexion").size());
    // The opening text may differ in content or length, or be empty, as long as it can be read off
    // before the record. The last marker is split into two literals because in one the letters abc
    // would be taken as more hex digits of the escape.
    for (const QByteArray& marker : {S("Network Connexion"), S("Network Connexiom"), S(""),
                                     QByteArray("\x03"
                                                "abc")}) {
        SCOPED_TRACE(marker.toHex().toStdString());
        CNetworkConnexion cx;
        LoadArchive(cx, marker + record);
        EXPECT_EQ(cx.m_nTarget, 2);
        EXPECT_EQ(cx.m_dGain, 0.5);
    }
}

// A connexion without angle nodes (nearly every one in a file) in the layout of each
// version, with or without the Hebbian values, and with what makes it unusual: each is
// read whole, to the same values, whether the reader takes the usual record at once or
// field by field; a connexion read over loses the nodes it had.
TEST_F(NetworkElementsTest, ConnexionsWithoutNodesReadAlikeHoweverTheirRecordDiffers)
{
    struct Case {
        const char* what;
        int version;
        bool hebb;
        const char* name;
        const char* marker;
        CPoint loop; // as stored
    };
    const Case cases[] = {
        {"usual", 2, false, "", "Network Connexion", {3, -4}},
        {"Hebbian values", 2, true, "", "Network Connexion", {3, -4}},
        {"a name", 2, false, "n", "Network Connexion", {3, -4}},
        {"another opening text", 2, false, "", "Network Connexiom", {3, -4}},
        {"version 1", 1, false, "", "Network Connexion", {3, -4}},
        {"loop beyond the layout", 2, false, "", "Network Connexion", {2000000000, -2000000000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CNetworkData net;
        net.m_circuit.m_bHebbInArchive = c.hebb;
        QByteArray bytes = S(c.marker) + I32(1) + ElemF32(20) + ElemF32(30) + S(c.name) + I32s({-1, 7, 1234}) +
                           I32s({c.version, 1, 2, 1, 2}) + F64(1.5);
        if (c.hebb)
            bytes += F64s({0.3, 0.2});
        bytes += F64(0.8) + I32(0) + I32s({0, c.loop.x, c.loop.y});
        if (c.version >= 2)
            bytes += F64(0.5) + I32(1234);
        CNetworkConnexion cx;
        cx.m_nodes = {CPoint(1, 1)};
        LoadIn(net, cx, bytes);
        EXPECT_EQ(CPoint(cx.x, cx.y), CPoint(40, 60));
        EXPECT_EQ(cx.name, QString::fromLatin1(c.name));
        EXPECT_EQ(cx.param, 7);
        EXPECT_EQ(std::tie(cx.m_nSource, cx.m_nTarget, cx.m_nKind, cx.m_nType), std::tuple(1, 2, 1, 2));
        EXPECT_EQ(cx.m_dDelay, 1.5);
        EXPECT_EQ(cx.m_dLearnedCond, c.hebb ? 0.3 : 0.0);
        EXPECT_EQ(cx.m_dStartCond, c.hebb ? 0.2 : 0.0);
        EXPECT_EQ(cx.m_dRandomFactor, 0.8);
        EXPECT_TRUE(cx.m_nodes.empty());
        EXPECT_EQ(cx.m_loopOffset, ClampOffset(c.loop));
        EXPECT_EQ(cx.m_dGain, c.version >= 2 ? 0.5 : 1.0);
    }
}

// A usual record cut short, or holding a position beyond any view, is refused as any
// other record is.
TEST_F(NetworkElementsTest, AUsualConnexionRecordCutShortOrMisplacedIsRefused)
{
    CNetworkData net;
    const QByteArray whole = S("Network Connexion") + ElemAddIn(40, 60) + I32s({2, 1, 2, 1, 2}) + F64(1.5) + F64(0.8) +
                             I32(0) + I32s({0, 0, 0}) + F64(0.5) + I32(1234);
    {
        CNetworkConnexion cx;
        LoadArchive(cx, whole);
        EXPECT_EQ(cx.m_nTarget, 2);
    }
    // The first record lacks its last byte. The second has 1e9 in place of x: skipping 8 bytes
    // after the opening text passes over the leading integer and the x float, both of which are
    // written anew in front.
    for (const QByteArray& bytes : {whole.left(whole.size() - 1), S("Network Connexion") + I32(1) + ElemF32(1e9f) +
                                                                      whole.mid(S("Network Connexion").size() + 8)}) {
        CNetworkConnexion cx;
        CArchive ar(bytes);
        EXPECT_THROW(cx.Serialize(ar), CArchiveException);
    }
}

// A connexion made for reading draws no random factor: the current layout holds it. The
// older layout lacks it, and a connexion read in it keeps the draw a new one makes (the
// spiking kind's type a, whatever the record's kind and type).
TEST_F(NetworkElementsTest, OnlyTheOlderLayoutDrawsTheRandomFactorOfAConnexionRead)
{
    CNetworkData net;
    net.m_params.m_strRandomLetters[0] = QStringLiteral("a");
    RandomEngine().seed(5);
    // One draw is made outside the reader to learn both the factor it gives and the engine state
    // it leaves. Seeding with 5 again before each read makes the two comparable.
    const double expected = net.m_editing.RandomStrengthFactor(CX_SPIKING, 0);
    const std::mt19937 afterOneDraw = RandomEngine();

    RandomEngine().seed(5);
    std::unique_ptr<CObject> made(CNetworkConnexion::ThisClass()->CreateObject());
    auto& cx = static_cast<CNetworkConnexion&>(*made);
    LoadArchive(cx, CxArchive(2));
    EXPECT_EQ(cx.m_dRandomFactor, 0.8);
    // Equal engine states show that creating and reading the connexion took no number at all,
    // which the factor alone would not reveal.
    EXPECT_TRUE(RandomEngine() == std::mt19937(5));

    // Selects the older layout, whose record has neither a version number nor a random factor. The
    // record's type is 2 while the list holds just the letter a, so a matching factor shows that
    // the draw did not go by the record.
    FileVersion = 1;
    const QByteArray older =
        S("Network Connexion") + ElemF32(20) + ElemF32(30) + I32(1234) + I32s({1, 2, 1, 2}) + F64(1.5) + I32(0);
    RandomEngine().seed(5);
    std::unique_ptr<CObject> old(CNetworkConnexion::ThisClass()->CreateObject());
    auto& drawn = static_cast<CNetworkConnexion&>(*old);
    LoadIn(net, drawn, older);
    EXPECT_EQ(drawn.m_nKind, 1);
    EXPECT_EQ(drawn.m_nType, 2);
    EXPECT_EQ(drawn.m_dRandomFactor, expected);
    EXPECT_TRUE(RandomEngine() == afterOneDraw);

    net.m_params.m_strRandomLetters[0].clear();
    std::unique_ptr<CObject> unlisted(CNetworkConnexion::ThisClass()->CreateObject());
    LoadIn(net, static_cast<CNetworkConnexion&>(*unlisted), older);
    EXPECT_EQ(static_cast<CNetworkConnexion&>(*unlisted).m_dRandomFactor, 1.0);
}

TEST_F(NetworkElementsTest, ConnexionNodesBeyondTheLayoutAreLimited)
{
    CNetworkData net;
    // One node at (2000000000, -2000000000) and a loop offset of (-2000000000, 5). Each coordinate
    // is limited by itself, so the 5 survives beside a limited x.
    const QByteArray bytes = S("Network Connexion") + ElemAddIn(0, 0) + I32s({2, 0, 1, 0, 0}) + F64s({0.0, 1.0}) +
                             I32s({0, 1, 2000000000, -2000000000, -2000000000, 5}) + F64(1.0) + I32(1234);
    CNetworkConnexion cx;
    LoadArchive(cx, bytes);
    ASSERT_EQ(cx.m_nodes.size(), 1u);
    EXPECT_EQ(cx.m_nodes[0], CPoint(CAddIn::kMaxStoredX, -CAddIn::kMaxStoredY));
    EXPECT_EQ(cx.m_loopOffset, CPoint(-CAddIn::kMaxStoredX, 5));
}

TEST_F(NetworkElementsTest, ConnexionCarriesItsHebbianValuesWhileTheMemoryIsKept)
{
    CNetworkData net;
    net.m_circuit.m_bHebbInArchive = 1;
    CNetworkConnexion cx;
    LoadIn(net, cx, CxArchive(2, true));
    EXPECT_EQ(cx.m_dLearnedCond, 0.3);
    EXPECT_EQ(cx.m_dStartCond, 0.2);
    EXPECT_EQ(net.m_circuit.m_bMemoryStale, 0);
    EXPECT_EQ(StoredIn(net, cx).toHex(), CxArchive(2, true).toHex());
}

TEST_F(NetworkElementsTest, ConnexionClipboardFormHasNoMarkerVersionOrHebbianValues)
{
    CNetworkData net;
    net.m_circuit.m_bHebbInArchive = 1;
    CNetworkConnexion cx(0, 1, 2, 3, 4.0);
    cx.m_dGain = 2.0;
    CArchive ar;
    cx.SerializeForCopy(ar);
    const QByteArray expected = ElemAddIn(-1, -1) + I32s({0, 1, 2, 3}) + F64s({4.0, 1.0}) + I32s({0, 0, 0}) + F64(2.0);
    EXPECT_EQ(ar.Buffer().toHex(), expected.toHex());
}

TEST_F(NetworkElementsTest, RandomStrengthOnlyForListedLetters)
{
    CNetworkData net;
    net.m_params.m_strRandomLetters[0] = QStringLiteral("c");
    const auto drawn = [&net](int kind, int type) {
        CNetworkConnexion cx(0, 1, kind, type, 0);
        cx.m_dRandomFactor = 5.0; // whatever it held, the draw replaces it
        net.m_editing.ApplyRandomStrength(cx);
        return cx.m_dRandomFactor;
    };
    // Type 2 is the letter c, listed for the spiking kind, so its factor is drawn from 0.25 up to
    // but not including 0.75. Type 1 is not listed, and the nonspiking kind does not go by this
    // list, so both get 1.0.
    for (int i = 0; i < 50; ++i) {
        const double factor = drawn(CX_SPIKING, 2);
        EXPECT_GE(factor, 0.25);
        EXPECT_LT(factor, 0.75);
    }
    EXPECT_EQ(drawn(CX_SPIKING, 1), 1.0);
    EXPECT_EQ(drawn(CX_NONSPIKING, 2), 1.0);
}

TEST_F(NetworkElementsTest, MonitorTraceDefaultsAndRecording)
{
    std::int32_t flag = 0;
    // The trace is given the flag's address and sees later changes to it, so the flag must outlive
    // the trace.
    CMonitorTrace trace(&flag);
    CArchive out;
    trace.Serialize(out);
    EXPECT_EQ(out.Buffer().toHex(), (I32s({5678, 1, 3}) + ElemF32(0.05f) + I32s({0, 0xFF00FF, 0})).toHex());
    flag = 1;
    trace.AddPoint(3); // no sweep yet: nothing to record into
    EXPECT_TRUE(trace.m_sweeps.empty());
    flag = 0;
    trace.StartSweep();
    trace.AddPoint(3);
    flag = 1;
    trace.AddPoint(4);
    trace.AddPoint(5);
    flag = 0;
    trace.AddPoint(9);
    // Changes of the flag are recorded, not every point: on at 4, nothing at 5 because it is
    // unchanged, off at 9. Point 3 of this sweep fell while it was still off.
    EXPECT_EQ(trace.m_sweeps, (std::vector<std::vector<std::int32_t>>{{4, 9}}));
    CMonitorTrace read(&flag);
    LoadArchive(read, Stored(trace));
    EXPECT_EQ(read.m_sweeps, trace.m_sweeps);
    ExpectTooNew(I32s({5678, 2}), [&flag](CArchive& a) { CMonitorTrace(&flag).Serialize(a); });
}

TEST_F(NetworkElementsTest, MonitorSweepStartsOnWhenTheFlagIsAlreadyOn)
{
    std::int32_t flag = 1;
    CMonitorTrace trace(&flag);
    // A flag already on gives the sweep a first entry of 0, so entries still alternate between on
    // and off; without it the 7 would read as a switch on.
    trace.StartSweep();
    trace.AddPoint(3);
    flag = 0;
    trace.AddPoint(7);
    EXPECT_EQ(trace.m_sweeps, (std::vector<std::vector<std::int32_t>>{{0, 7}}));
}

TEST_F(NetworkElementsTest, GroupSizeSnapsToHalfTheGrid)
{
    CNetworkData net;
    net.m_layout.m_nGridSpacing = 20;
    CNetworkGroup group;
    // The snap is half the spacing, 10, so 104 goes to 100 and 47 to 50. A negative height is
    // snapped the same way and keeps its sign.
    group.SetSize(104, 47, net.m_layout.GroupSnap());
    EXPECT_EQ(group.GetSize(), CSize(100, 50));
    group.SetSize(104, -47, net.m_layout.GroupSnap());
    EXPECT_EQ(group.m_nHeight, -50);
    net.m_layout.m_bSnapToGrid = 0;
    group.SetSize(104, 47, net.m_layout.GroupSnap());
    EXPECT_EQ(group.GetSize(), CSize(104, 47));
}

TEST_F(NetworkElementsTest, GroupArchive)
{
    const QByteArray bytes = ElemAddIn(200, 200) + S("Network Group") + I32s({0, 0xC0C0FF, 120, 60});
    CNetworkGroup group;
    group.name = QString();
    LoadArchive(group, bytes);
    EXPECT_EQ(group.m_nWidth, 120);
    EXPECT_EQ(group.m_colour, 0xC0C0FFu);
    EXPECT_EQ(Stored(group).toHex(), bytes.toHex());
    ExpectTooNew(ElemAddIn(0, 0) + S("Network Group") + I32(1), [](CArchive& a) { CNetworkGroup().Serialize(a); });
    EXPECT_EQ(CNetworkGroup().m_colour, RGB(192, 192, 255));
}

TEST_F(NetworkElementsTest, MarkersSitOutsideTheNeuronAtTheirDistances)
{
    CNetworkData net;
    CNetworkNeuron* neuron = net.m_editing.AddNeuron(100, 100);
    const int r = neuron->GetRadius();
    const CPoint c = neuron->GetCentre();
    CNetworkStimUI stim(neuron, nullptr, 0, 0);
    CPoint p[2];
    stim.GetAnchorPoints(p, CNeuromodStimUIbase::kStimSize);
    EXPECT_EQ(p[0], c);
    EXPECT_EQ(p[1], CPoint(c.x + r + 20, c.y)); // no direction: to the right
    stim.SetPos(c.x, c.y - 50);
    // The offset serves as a direction: fifty pixels up becomes (0, -3), and the anchor is then
    // placed at the radius plus 20 along it.
    EXPECT_EQ(stim.m_offset, CPoint(0, -3));
    stim.GetAnchorPoints(p, CNeuromodStimUIbase::kStimSize);
    EXPECT_EQ(p[1], CPoint(c.x, c.y - r - 20));
    EXPECT_EQ(stim.GetRect(), CRect(c.x - 10, c.y - r - 28, c.x + 10, c.y - r - 12));
    CNetworkNeuromodUI mod;
    mod.m_pNeuron = neuron;
    mod.m_offset = CPoint(3, 4);
    mod.GetAnchorPoints(p, CNeuromodStimUIbase::kNeuromodSize);
    // The offset (3, 4) has length 5, so its direction is (0.6, 0.8); this marker's anchor lies 14
    // beyond the radius.
    const double d = r + 14;
    EXPECT_EQ(p[1], CPoint(c.x + int(std::lround(d * 0.6)), c.y + int(std::lround(d * 0.8))));
}

TEST_F(NetworkElementsTest, MarkerArchivesRefuseANeuronOutsideTheList)
{
    CNetworkData net;
    AddNeurons(net, 2);
    CNetworkNeuromodUI mod;
    mod.m_pNeuron = net.m_circuit.Neuron(1);
    mod.m_nModulator = 4;
    mod.m_offset = CPoint(0, 3);
    // The neuron is stored as its index in the network's list, here the 1 ahead of the offset (0,
    // 3); the 4 is the modulator.
    const QByteArray bytes = I32s({0, 4}) + I32s({0, 1, 0, 3}) + ElemAddIn(0, 0);
    EXPECT_EQ(StoredIn(net, mod).toHex(), bytes.toHex());
    CNetworkNeuromodUI read;
    LoadIn(net, read, bytes);
    EXPECT_EQ(read.m_pNeuron, net.m_circuit.Neuron(1));
    // Two neurons leave 0 and 1 as valid indices, so 2 is the first to be refused. The scope gives
    // the archive the network in which the index is looked up.
    CArchive bad(I32s({0, 4}) + I32s({0, 2, 0, 3}) + ElemAddIn(0, 0));
    CArchive::ContainerScope scope(bad, &net);
    EXPECT_THROW(read.Serialize(bad), CArchiveException);
}

} // namespace
} // namespace networktest
