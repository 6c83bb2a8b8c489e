// Connections > Matrix > Define connections and Delete all, again and again, with no run
// and with the run paused: what a define makes, Delete all gives back, so the heap stays
// flat however often the user tries a matrix.
#include "NetworkSetupTestSupport.h"
#include "tests/LiveHeap.h"

#include "modelbase/AppState.h"
#include "models/network/dialogs/NetworkCxMatrixDlg.h"
#include "models/network/editor/NetworkSetupIds.h"

#include <QStringList>
#include <algorithm>
#include <vector>

using namespace nettest;

namespace {

class NetworkMatrixMemoryTest : public NetworkSetupTest {
protected:
    static constexpr int kNeurons = 200;

    NetworkMatrixMemoryTest()
    {
        for (int i = Data().m_circuit.NeuronCount(); i < kNeurons; ++i)
            AddNeuronAt(20 + 38 * (i % 20), 20 + 55 * (i / 20));
        Paint();
    }
    // Every neuron to every other at 25 % (about 10,000 connexions), through the dialog.
    void Define()
    {
        ui.ScriptDialog([](CDialog& dialog) {
            auto& matrix = static_cast<CNetworkCxMatrixDlg&>(dialog);
            matrix.m_strSource = matrix.m_strTarget = QStringLiteral("1-%1").arg(kNeurons);
            matrix.m_nProbability = 25;
            matrix.UpdateData(false);
            matrix.ClickButton(IDOK);
            return IDOK;
        });
        ASSERT_TRUE(view.OnCmdMsg(ID_NET_DEFINE_MATRIX, nullptr));
        Paint();
    }
    void DeleteAll()
    {
        ASSERT_TRUE(view.OnCmdMsg(ID_NET_DELETE_ALL_MATRICES, nullptr));
        Paint();
    }
    void ExpectFlatHeap();
};

// The heap after each cycle, beside what one define holds: from the second cycle on it
// grows by less than a tenth of that.
void NetworkMatrixMemoryTest::ExpectFlatHeap()
{
    const auto base = static_cast<long long>(LiveHeapBytes());
    long long defined = 0;
    std::vector<long long> after;
    QStringList readings;
    for (int cycle = 0; cycle < 5; ++cycle) {
        Define();
        defined = std::max(defined, static_cast<long long>(LiveHeapBytes()) - base);
        DeleteAll();
        after.push_back(static_cast<long long>(LiveHeapBytes()) - base);
        readings << QString::number(after.back());
    }
    EXPECT_TRUE(Data().m_circuit.m_matrices.empty());
    EXPECT_GT(defined, 1 << 20); // the define's connexions took megabytes
    EXPECT_LT(after.back() - after[1], defined / 10)
        << "after cycles 1-5: " << readings.join(u' ').toStdString() << " bytes; a define " << defined;
}

TEST_F(NetworkMatrixMemoryTest, WithoutARunTheHeapStaysFlat)
{
    ExpectFlatHeap();
}

// The run takes each edit: what it made for the connexions Delete all took goes too.
TEST_F(NetworkMatrixMemoryTest, WithTheRunPausedTheHeapStaysFlat)
{
    RunState = RUN_PAUSED;
    ExpectFlatHeap();
}

} // namespace
