// What Start chooses before a run: the neurons' varied or nominal values by "Use random
// parameters", new draws with "Change parameters each run", and the connection matrices
// drawn again with "Change each run"; each seen through a run the view starts.
#include "modelbase/BaseTestSupport.h"
#include "views/ViewTestSupport.h"

#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkResults.h"
#include "platform/Random.h"
#include "platform/ScriptedServices.h"

#include <QCoreApplication>
#include <chrono>
#include <cmath>
#include <set>
#include <utility>

using namespace basetest;

namespace {

constexpr int kNeurons = 20;

std::unique_ptr<CNetworkData> NetworkOf(int neurons)
{
    auto data = std::make_unique<CNetworkData>();
    data->CreateDefaultNetwork();
    while (data->m_circuit.NeuronCount() < neurons)
        data->m_editing.AddNeuron(60 + 40 * (data->m_circuit.NeuronCount() % 10),
                                  60 + 40 * (data->m_circuit.NeuronCount() / 10));
    data->m_circuit.m_cxList.RemoveAll();
    data->m_dSweepDuration = 5.0;
    data->m_bProgressive = 0;
    return data;
}

using CxSet = std::set<std::pair<int, int>>;

class NetworkStartChoicesTest : public BaseTest {
protected:
    explicit NetworkStartChoicesTest(int neurons = kNeurons) : doc(NetworkOf(neurons))
    {
        view.SetDocument(&doc);
        view.resize(900, 600);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
        QCoreApplication::processEvents();
        RandomEngine().seed(20261215);
    }

    CNetworkData& Data() { return doc.DataOf<CNetworkData>(); }
    void Start()
    {
        view.OnStart();
        ASSERT_EQ(RunState, RUN_STOPPED);
    }
    CxSet Connexions()
    {
        CxSet set;
        for (int i = 0; i < Data().m_circuit.m_cxList.GetSize(); ++i)
            set.emplace(Data().m_circuit.m_cxList.At(i)->m_nSource, Data().m_circuit.m_cxList.At(i)->m_nTarget);
        return set;
    }
    void AddAllToAllMatrix(int probability)
    {
        CCxMatrix m;
        m.m_pre.clear();
        m.m_post.clear();
        for (int i = 0; i < Data().m_circuit.NeuronCount(); ++i) {
            m.m_pre.push_back(i);
            m.m_post.push_back(i);
        }
        m.m_nProbability = probability;
        Data().m_circuit.m_matrices.push_back(m);
        m.Apply(Data());
    }

    ScriptedServices services;
    viewtest::TestDocument doc;
    CNetworkResults view;
};

// 20 neurons, every ordered pair but the self-connexions: 380 candidates, each made with
// probability 1/2. Count ~ Binomial(380, 0.5): mean 190, SD 9.75; the bounds are 5 SD.
// Two independent draws share each candidate with probability 1/2, so they agree on
// ~190 of them (SD 9.75): the sets differ but for a chance of 2^-380.
TEST_F(NetworkStartChoicesTest, ChangeEachRunDrawsTheMatricesAgainAtEveryStart)
{
    AddAllToAllMatrix(50);
    Data().m_circuit.m_bMatricesEachRun = 1;
    Start();
    const CxSet first = Connexions();
    Start();
    const CxSet second = Connexions();
    for (const CxSet& set : {first, second}) {
        EXPECT_GE(set.size(), 141u);
        EXPECT_LE(set.size(), 239u);
    }
    EXPECT_NE(first, second);
    CxSet both;
    for (const auto& cx : first)
        if (second.count(cx))
            both.insert(cx);
    const double agree = double(first.size() + second.size() - 2 * both.size());
    EXPECT_GT(agree, 380 * 0.5 - 49) << "pairs present in exactly one of the two draws";
    EXPECT_LT(agree, 380 * 0.5 + 49);

    // Without the option the connexions stay as drawn.
    Data().m_circuit.m_bMatricesEachRun = 0;
    Start();
    EXPECT_EQ(Connexions(), second);
}

TEST_F(NetworkStartChoicesTest, ChangeEachRunAtCertaintyMakesTheSameSetEveryTime)
{
    AddAllToAllMatrix(100);
    Data().m_circuit.m_bMatricesEachRun = 1;
    Start();
    const CxSet first = Connexions();
    Start();
    EXPECT_EQ(Connexions(), first);
    EXPECT_EQ(first.size(), size_t(kNeurons * (kNeurons - 1)));
    EXPECT_EQ(Data().m_circuit.m_cxList.GetSize(), kNeurons * (kNeurons - 1)) << "no connexion is doubled";
}

// A connexion the matrix does not describe (another type) stays through the new draws.
TEST_F(NetworkStartChoicesTest, ReapplyingLeavesOtherConnexionsAlone)
{
    AddAllToAllMatrix(50);
    CNetworkConnexion* other = Data().m_editing.AddConnexion(0, 1);
    other->m_nType = 3;
    Data().m_circuit.m_bMatricesEachRun = 1;
    Start();
    Start();
    int kept = 0;
    for (int i = 0; i < Data().m_circuit.m_cxList.GetSize(); ++i)
        kept += Data().m_circuit.m_cxList.At(i)->m_nType == 3 ? 1 : 0;
    EXPECT_EQ(kept, 1);
}

// The AHP conductance a run uses is the area times the working value: it shows which
// value the neuron runs.
double RunAhpValue(const CNetworkNeuron& n)
{
    return n.m_dDeltaGAhp / n.m_dArea;
}

TEST_F(NetworkStartChoicesTest, UseRandomParametersChoosesVariedOrNominalValues)
{
    CNetworkNeuron& n = *Data().m_circuit.Neuron(0);
    n.m_bVary[CBaseNeuron::kAhpG] = 1;
    n.m_dVariation[CBaseNeuron::kAhpG] = 0.3;
    do
        n.ApplyRandomVariation();
    while (std::fabs(n.m_dVaried[CBaseNeuron::kAhpG] - n.m_dMean[CBaseNeuron::kAhpG]) < 1e-3);
    const double mean = n.m_dMean[CBaseNeuron::kAhpG];
    const double varied = n.m_dVaried[CBaseNeuron::kAhpG];

    Data().m_params.m_bUseRandomParams = 0;
    Start();
    EXPECT_EQ(n.m_dWorking[CBaseNeuron::kAhpG], mean);
    EXPECT_NEAR(RunAhpValue(n), mean, 1e-12 * std::fabs(mean));
    for (int p = 0; p < CBaseNeuron::kVariedCount; ++p)
        EXPECT_EQ(n.m_dWorking[p], n.m_dMean[p]) << p;

    Data().m_params.m_bUseRandomParams = 1;
    Start();
    EXPECT_EQ(n.m_dWorking[CBaseNeuron::kAhpG], varied);
    EXPECT_NEAR(RunAhpValue(n), varied, 1e-12 * std::fabs(varied));
    EXPECT_EQ(n.m_dWorking[CBaseNeuron::kLeakG], n.m_dMean[CBaseNeuron::kLeakG]) << "no use flag: nominal";
    Start();
    EXPECT_EQ(n.m_dWorking[CBaseNeuron::kAhpG], varied) << "the same draw without \"Change parameters each run\"";

    Data().m_params.m_bUseRandomParams = 0;
    Start();
    EXPECT_EQ(n.m_dWorking[CBaseNeuron::kAhpG], mean) << "switched off, back to nominal";
}

class NetworkRandomParamsTest : public NetworkStartChoicesTest {
protected:
    NetworkRandomParamsTest() : NetworkStartChoicesTest(kMany) {}
    static constexpr int kMany = 200;
};

// 200 neurons with the leak conductance varied by CV 0.2 (a normal draw, clamped to the
// edit's limits, which 0.3 ± 5 SD stays far inside). The ratio working / mean over 200
// draws has mean 1 (SE 0.2 / sqrt 200 = 0.014; bound 0.07 = 5 SE) and SD 0.2 (SE of the
// SD ~ 0.2 / sqrt 400 = 0.01; bounds 0.15-0.25). Two Starts draw independently: their
// correlation over 200 neurons has SD 1 / sqrt 200 = 0.07; bound 0.35.
TEST_F(NetworkRandomParamsTest, ChangeParametersEachRunDrawsNewValuesAtEveryStart)
{
    CNetworkData& d = Data();
    for (int i = 0; i < d.m_circuit.NeuronCount(); ++i) {
        d.m_circuit.Neuron(i)->m_bVary[CBaseNeuron::kLeakG] = 1;
        d.m_circuit.Neuron(i)->m_dVariation[CBaseNeuron::kLeakG] = 0.2;
    }
    d.m_params.m_bUseRandomParams = 1;
    d.m_params.m_bParamsEachRun = 1;
    const auto ratios = [&d] {
        std::vector<double> r;
        for (int i = 0; i < d.m_circuit.NeuronCount(); ++i)
            r.push_back(d.m_circuit.Neuron(i)->m_dWorking[CBaseNeuron::kLeakG] /
                        d.m_circuit.Neuron(i)->m_dMean[CBaseNeuron::kLeakG]);
        return r;
    };
    const auto meanOf = [](const std::vector<double>& v) {
        double s = 0;
        for (double x : v)
            s += x;
        return s / double(v.size());
    };
    Start();
    const std::vector<double> first = ratios();
    Start();
    const std::vector<double> second = ratios();
    for (const auto& r : {first, second}) {
        const double m = meanOf(r);
        double ss = 0;
        for (double x : r)
            ss += (x - m) * (x - m);
        const double sd = std::sqrt(ss / double(r.size() - 1));
        EXPECT_NEAR(m, 1.0, 0.07);
        EXPECT_GT(sd, 0.15);
        EXPECT_LT(sd, 0.25);
    }
    const double m1 = meanOf(first);
    const double m2 = meanOf(second);
    double sxy = 0, sxx = 0, syy = 0;
    int same = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        sxy += (first[i] - m1) * (second[i] - m2);
        sxx += (first[i] - m1) * (first[i] - m1);
        syy += (second[i] - m2) * (second[i] - m2);
        same += first[i] == second[i] ? 1 : 0;
    }
    EXPECT_LT(std::fabs(sxy / std::sqrt(sxx * syy)), 0.35);
    EXPECT_EQ(same, 0);

    // Without the option the values stay as drawn.
    d.m_params.m_bParamsEachRun = 0;
    Start();
    EXPECT_EQ(ratios(), second);
}

} // namespace
