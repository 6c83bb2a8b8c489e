// The connection matrices as a whole (removal, deleting all, drawing again, after a neuron
// is deleted), the connexions shown by type, straight lines and the random-strength
// settings taken from the dialog in percent.
#include "NetworkTestSupport.h"

#include "models/network/core/NetworkData.h"
#include "models/network/core/NetworkRun.h"

#include "platform/Random.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <utility>
#include <vector>

namespace networktest {
namespace {

class NetworkMatrixOpsTest : public MembraneTest {
protected:
    NetworkMatrixOpsTest()
    {
        for (int i = 0; i < 6; ++i)
            net.m_editing.AddNeuron(100 + 60 * i, 100);
    }
    // A stored matrix of spiking type `type`, its connexions made.
    void AddMatrix(std::vector<std::int32_t> pre, std::vector<std::int32_t> post, int probability, int type = 0)
    {
        CCxMatrix m;
        m.m_pre = std::move(pre);
        m.m_post = std::move(post);
        m.m_nProbability = probability;
        m.m_nType = type;
        net.m_circuit.m_matrices.push_back(m);
        m.Apply(net);
    }
    // A connexion drawn by hand.
    void Draw(int source, int target, int kind, int type)
    {
        CNetworkConnexion* cx = net.m_editing.AddConnexion(source, target);
        cx->m_nKind = kind;
        cx->m_nType = type;
    }
    std::multiset<std::tuple<int, int, int, int>> Set() const
    {
        std::multiset<std::tuple<int, int, int, int>> s;
        for (const auto& item : net.m_circuit.m_cxList) {
            const auto& cx = static_cast<const CNetworkConnexion&>(*item);
            s.emplace(cx.m_nSource, cx.m_nTarget, cx.m_nKind, cx.m_nType);
        }
        return s;
    }

    CNetworkData net;
};

TEST_F(NetworkMatrixOpsTest, RemovingAMatrixTakesItsConnexionsAndKeepsTheOthers)
{
    AddMatrix({0, 1}, {2, 3}, 100);
    AddMatrix({0, 1}, {4, 5}, 100);
    Draw(0, 2, CX_NONSPIKING, 0); // another kind between the first matrix's neurons
    net.RemoveMatrixEntry(0);
    ASSERT_EQ(net.m_circuit.m_matrices.size(), 1u);
    EXPECT_EQ(net.m_circuit.m_matrices[0].m_post, (std::vector<std::int32_t>{4, 5}));
    EXPECT_EQ(Set(), (std::multiset<std::tuple<int, int, int, int>>{
                         {0, 4, 0, 0}, {0, 5, 0, 0}, {1, 4, 0, 0}, {1, 5, 0, 0}, {0, 2, CX_NONSPIKING, 0}}));
    net.RemoveMatrixEntry(1); // no such record: nothing happens
    net.RemoveMatrixEntry(-1);
    EXPECT_EQ(net.m_circuit.m_matrices.size(), 1u);
    EXPECT_EQ(net.m_circuit.m_cxList.GetSize(), 5);
}

TEST_F(NetworkMatrixOpsTest, DeletingAllOfThreeMatricesKeepsTheHandDrawnConnexions)
{
    AddMatrix({0, 1, 2}, {0, 1, 2}, 100);
    AddMatrix({3}, {4, 5}, 100, 1);
    AddMatrix({5}, {0}, 100, 2);
    Draw(0, 3, CX_SPIKING, 0);    // outside every pattern
    Draw(3, 4, CX_SPIKING, 0);    // the second matrix's pair, another type
    Draw(1, 2, CX_ELECTRICAL, 0); // the first matrix's pair, another kind
    ASSERT_EQ(net.m_circuit.m_cxList.GetSize(), 6 + 2 + 1 + 3);
    net.DeleteAllMatrices();
    EXPECT_TRUE(net.m_circuit.m_matrices.empty());
    EXPECT_EQ(Set(), (std::multiset<std::tuple<int, int, int, int>>{
                         {0, 3, CX_SPIKING, 0}, {3, 4, CX_SPIKING, 0}, {1, 2, CX_ELECTRICAL, 0}}));
}

TEST_F(NetworkMatrixOpsTest, DrawingAgainAtFullProbabilityGivesTheSameSet)
{
    AddMatrix({0, 1, 2}, {1, 2, 3, 4}, 100);
    Draw(4, 0, CX_SPIKING, 0);
    const auto before = Set();
    net.ReapplyMatrices();
    EXPECT_EQ(Set(), before);
    EXPECT_EQ(net.m_circuit.m_cxList.GetSize(), 3 * 4 - 2 + 1);
}

// 100 x 100 pairs at probability 50 (self-connexions allowed): the count is binomial with
// mean 5000 and SD 50; a second draw agrees with the first on a pair with chance 1/2
// (shared pairs: mean 2500, SD 43.3). Bounds of six SDs; the seed fixed.
TEST_F(NetworkMatrixOpsTest, HalfProbabilityDrawsHalfThePairsAfreshEachTime)
{
    while (net.m_circuit.NeuronCount() < 100)
        net.m_editing.AddNeuron(10, 10);
    std::vector<std::int32_t> all(100);
    std::iota(all.begin(), all.end(), 0);
    RandomEngine().seed(58);
    CCxMatrix m;
    m.m_pre = all;
    m.m_post = all;
    m.m_bAllowSelf = 1;
    m.m_nProbability = 50;
    net.m_circuit.m_matrices.push_back(m);
    net.ReapplyMatrices();
    const auto first = Set();
    EXPECT_NEAR(double(first.size()), 5000, 300);
    net.ReapplyMatrices();
    const auto second = Set();
    EXPECT_NEAR(double(second.size()), 5000, 300);
    std::vector<std::tuple<int, int, int, int>> shared;
    std::ranges::set_intersection(first, second, std::back_inserter(shared));
    EXPECT_NEAR(double(shared.size()), 2500, 260);
    // Each pair at most once.
    EXPECT_EQ(std::set(second.begin(), second.end()).size(), second.size());
}

// IDs 1-3 to 1-3; neuron 2 deleted: the record names the old 1 and 3 (now 1 and 2), and
// "Change each run" joins only those, never the neuron that took the deleted one's place.
TEST_F(NetworkMatrixOpsTest, ChangeEachRunAfterADeletionJoinsOnlyTheListedNeurons)
{
    AddMatrix({0, 1, 2}, {0, 1, 2}, 100);
    net.m_circuit.m_bMatricesEachRun = 1;
    ASSERT_TRUE(net.m_editing.DeleteNeuron(1));
    EXPECT_EQ(Set(), (std::multiset<std::tuple<int, int, int, int>>{{0, 1, 0, 0}, {1, 0, 0, 0}}));
    EXPECT_TRUE(ChooseRunValues(net));
    EXPECT_EQ(Set(), (std::multiset<std::tuple<int, int, int, int>>{{0, 1, 0, 0}, {1, 0, 0, 0}}));
    // The last neuron goes too: nothing refers beyond the list.
    ASSERT_TRUE(net.m_editing.DeleteNeuron(1));
    ChooseRunValues(net);
    EXPECT_EQ(net.m_circuit.m_cxList.GetSize(), 0);
}

// A matrix made anew (its old connexions would go, new ones come) and cancelled after
// each number of source neurons in turn: the network's bytes are those it had before.
TEST_F(NetworkMatrixOpsTest, ACancelledMatrixLeavesTheNetworkAsItWas)
{
    AddMatrix({0, 1, 2, 3}, {2, 3, 4, 5}, 100);
    Draw(5, 0, CX_SPIKING, 0);
    Draw(0, 2, CX_ELECTRICAL, 0);
    const QByteArray before = Stored(net);
    CCxMatrix again = net.m_circuit.m_matrices[0];
    again.m_nProbability = 50;
    for (std::int64_t cancelAt = 0; cancelAt < 4; ++cancelAt) {
        std::vector<std::pair<std::int64_t, std::int64_t>> told;
        const bool made = again.Apply(net, [&](std::int64_t done, std::int64_t total) {
            told.emplace_back(done, total);
            return done < cancelAt;
        });
        EXPECT_FALSE(made);
        EXPECT_EQ(Stored(net), before) << "cancelled after " << cancelAt << " sources";
        ASSERT_EQ(told.size(), size_t(cancelAt + 1));
        for (std::int64_t i = 0; i <= cancelAt; ++i)
            EXPECT_EQ(told[size_t(i)], std::pair(i, std::int64_t(4)));
    }
}

// Being told the progress changes nothing of what is drawn.
TEST_F(NetworkMatrixOpsTest, AMatrixToldItsProgressDrawsTheSameConnexions)
{
    CCxMatrix m;
    m.m_pre = {0, 1, 2, 3, 4, 5};
    m.m_post = m.m_pre;
    m.m_nProbability = 40;
    net.m_params.m_strRandomLetters[0] = QStringLiteral("a");
    RandomEngine().seed(7);
    EXPECT_TRUE(m.Apply(net));
    const QByteArray quiet = Stored(net);
    net.m_circuit.m_cxList.RemoveAll();
    RandomEngine().seed(7);
    EXPECT_TRUE(m.Apply(net, [](std::int64_t, std::int64_t) { return true; }));
    EXPECT_EQ(Stored(net), quiet);
}

TEST_F(NetworkMatrixOpsTest, ARecordNeverConnectsANeuronOutsideTheNetwork)
{
    CCxMatrix m;
    m.m_pre = {0, 9};
    m.m_post = {1, 6, -1};
    m.m_nProbability = 100;
    m.Apply(net);
    EXPECT_EQ(Set(), (std::multiset<std::tuple<int, int, int, int>>{{0, 1, 0, 0}}));
}

// The type's values reach a matrix's connexions at the run, from the type as it then
// stands: the strength A·gmax and, for a Hebbian type, a place among the learning ones.
TEST_F(NetworkMatrixOpsTest, MatrixConnexionsTakeTheirTypesValues)
{
    AddMatrix({0}, {1}, 100, 2);
    net.m_types.m_spikingTypes[2].m_dMaxG = 0.37;
    net.m_types.m_spikingTypes[2].m_bHebbian = 1;
    ASSERT_EQ(net.m_circuit.m_cxList.GetSize(), 1);
    const CNetworkConnexion& cx = *net.m_circuit.m_cxList.At(0);
    EXPECT_EQ(cx.m_nType, 2);
    ASSERT_TRUE(net.m_runControl.PrepareRun(false));
    const double r = net.m_params.m_bUseRandomStrength ? cx.m_dRandomFactor : 1.0;
    const CxRunValues& values = net.m_runControl.ConnexionRunValues(cx);
    EXPECT_EQ(values.baseline, net.m_circuit.Neuron(1)->m_dArea * 0.37 * r);
    EXPECT_EQ(values.maxAugmented, values.baseline * net.m_types.m_spikingTypes[2].m_dMaxAug);
}

TEST_F(NetworkMatrixOpsTest, PatternsIgnoreDelayAndProbability)
{
    CCxMatrix a;
    a.m_pre = {0, 1};
    a.m_post = {2};
    CCxMatrix b = a;
    b.m_dDelay = 3;
    b.m_nProbability = 40;
    EXPECT_TRUE(a.SamePattern(b));
    EXPECT_FALSE(a.Matches(b));
    for (auto change : std::initializer_list<void (*)(CCxMatrix&)>{
             [](CCxMatrix& m) { m.m_bAllowSelf = 1; }, [](CCxMatrix& m) { m.m_nType = 1; },
             [](CCxMatrix& m) { m.m_nKind = 1; }, [](CCxMatrix& m) { m.m_pre = {0}; },
             [](CCxMatrix& m) {
                 m.m_post = {2, 3};
             }}) {
        CCxMatrix c = a;
        change(c);
        EXPECT_FALSE(a.SamePattern(c));
    }
}

TEST_F(NetworkMatrixOpsTest, HideAllHidesEverythingUnlessNothingIsShown)
{
    ASSERT_FALSE(net.m_layout.AnyCxTypeHidden());
    net.m_layout.ToggleHideAllCx();
    EXPECT_FALSE(net.m_layout.AnyCxTypeShown());
    net.m_layout.ToggleHideAllCx();
    EXPECT_FALSE(net.m_layout.AnyCxTypeHidden());
    // One letter hidden: "Hide specific" would be checked; Hide all still hides everything.
    net.m_layout.m_bCxVisible[CX_NONSPIKING][7] = 0;
    EXPECT_TRUE(net.m_layout.AnyCxTypeHidden());
    EXPECT_TRUE(net.m_layout.AnyCxTypeShown());
    net.m_layout.ToggleHideAllCx();
    EXPECT_FALSE(net.m_layout.AnyCxTypeShown());
    // Only one electrical letter shown: the electrical toggle hides it, then shows all 26.
    net.m_layout.m_bCxVisible[CX_ELECTRICAL][3] = 1;
    net.m_layout.ToggleHideElectricalCx();
    EXPECT_FALSE(net.m_layout.AnyCxTypeShown(CX_ELECTRICAL));
    net.m_layout.ToggleHideElectricalCx();
    EXPECT_TRUE(std::ranges::all_of(net.m_layout.m_bCxVisible[CX_ELECTRICAL], [](int v) { return v == 1; }));
    EXPECT_FALSE(net.m_layout.AnyCxTypeShown(CX_SPIKING));
}

TEST_F(NetworkMatrixOpsTest, ShownTypesGoAndComeBackAsTables)
{
    ShownCxTypes t = net.m_layout.GetShownCxTypes();
    t.shown[CX_SPIKING][0] = 0;
    t.shown[CX_ELECTRICAL][25] = 0;
    net.m_layout.SetShownCxTypes(t);
    EXPECT_EQ(net.m_layout.m_bCxVisible[CX_SPIKING][0], 0);
    EXPECT_EQ(net.m_layout.m_bCxVisible[CX_ELECTRICAL][25], 0);
    EXPECT_EQ(net.m_layout.m_bCxVisible[CX_NONSPIKING][0], 1);
    EXPECT_EQ(net.m_layout.GetShownCxTypes(), t);
}

TEST_F(NetworkMatrixOpsTest, StraightenAllEmptiesEveryNodeList)
{
    Draw(0, 1, CX_SPIKING, 0);
    Draw(1, 2, CX_SPIKING, 0);
    net.m_circuit.m_cxList.At(0)->m_nodes = {CPoint(5, 5), CPoint(9, 1)};
    net.m_circuit.m_cxList.At(1)->m_nodes = {CPoint(3, 3)};
    net.m_circuit.StraightenAllCx();
    EXPECT_TRUE(net.m_circuit.m_cxList.At(0)->m_nodes.empty());
    EXPECT_TRUE(net.m_circuit.m_cxList.At(1)->m_nodes.empty());
}

TEST_F(NetworkMatrixOpsTest, RandomStrengthIsShownInPercentAndStoredAsFractions)
{
    net.m_params.m_dRandomUpper = 0.6;
    net.m_params.m_dRandomLower = 0.2;
    net.m_params.m_dRandomSD = 0.05;
    net.m_params.m_nRandomMode = 1;
    net.m_params.m_strRandomLetters[2] = QStringLiteral("c");
    const RandomStrengthPercent shown = net.m_params.GetRandomStrengthPercent();
    EXPECT_DOUBLE_EQ(shown.upper, 60);
    EXPECT_DOUBLE_EQ(shown.lower, 20);
    EXPECT_DOUBLE_EQ(shown.sd, 5);
    EXPECT_EQ(shown.mode, 1);
    EXPECT_EQ(shown.letters[2], QStringLiteral("c"));

    Draw(0, 1, CX_SPIKING, 0); // a
    Draw(1, 2, CX_SPIKING, 1); // b
    RandomStrengthPercent p;
    p.lower = 49.9;
    p.upper = 50;
    p.mode = 0;
    p.letters[0] = QStringLiteral("a");
    net.m_editing.SpecifyRandomStrength(p);
    EXPECT_DOUBLE_EQ(net.m_params.m_dRandomLower, 0.499);
    EXPECT_DOUBLE_EQ(net.m_params.m_dRandomUpper, 0.5);
    EXPECT_EQ(net.m_params.m_strRandomLetters[0], QStringLiteral("a"));
    EXPECT_TRUE(net.m_params.m_strRandomLetters[2].isEmpty());
    // Type a draws within [0.499, 0.5); type b is not in the list.
    const double ra = net.m_circuit.m_cxList.At(0)->m_dRandomFactor;
    EXPECT_GE(ra, 0.499);
    EXPECT_LT(ra, 0.5);
    EXPECT_EQ(net.m_circuit.m_cxList.At(1)->m_dRandomFactor, 1.0);
}

} // namespace
} // namespace networktest
