// The results view beside the setup view when a command replaces the whole circuit
// ("Delete all", "Matrix"): the results follow the new circuit, and the command's own
// question is the only one asked.
#include "modelbase/BaseTestSupport.h"
#include "network_editor/NetworkSetupTestSupport.h"
#include "views/ViewTestSupport.h"

#include "controls/NotifyNoShowAgain.h"
#include "modelbase/AppState.h"
#include "models/network/core/NetworkData.h"
#include "models/network/dialogs/NetworkMatrixSetup.h"
#include "models/network/editor/NetworkSetup.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "models/network/results/NetworkResults.h"
#include "platform/Messages.h"
#include "platform/ScriptedServices.h"

#include <QCoreApplication>
#include <string>
#include <vector>

namespace {

class NewCircuitResultsTest : public nettest::NetworkSetupTest {
protected:
    NewCircuitResultsTest()
    {
        results.SetDocument(&doc);
        results.resize(900, 600);
        results.show();
        SendMessage(&results, WM_INITIALUPDATE);
        // A fourth axis set up by the user, still empty.
        Data().m_axes[3].m_bVisible = 1;
        Data().m_axes[3].m_strCaption = QStringLiteral("Ax 4");
        results.OnUpdate(0);
        QCoreApplication::processEvents();
    }

    void RunWhole()
    {
        Data().m_bProgressive = 0;
        results.OnStart();
        ASSERT_EQ(RunState, RUN_STOPPED);
    }
    // Answers the command's keyed question with Yes.
    void AnswerYes()
    {
        ui.ScriptDialog([](CDialog& dialog) {
            EXPECT_NE(dynamic_cast<CNotifyNoShowAgain*>(&dialog), nullptr);
            return IDOK;
        });
    }
    std::vector<int> VisibleAxes()
    {
        std::vector<int> axes;
        for (int a = 0; a < CScopeData::kAxes; ++a)
            if (Data().m_axes[a].m_bVisible)
                axes.push_back(a);
        return axes;
    }
    std::vector<int> ShownAxisWindows()
    {
        std::vector<int> axes;
        for (int a = 0; a < CScopeData::kAxes; ++a)
            if (Data().m_axes[a].HasWindow() && Data().m_axes[a].GetWindow()->isVisible())
                axes.push_back(a);
        return axes;
    }
    std::vector<std::string> TraceNames()
    {
        std::vector<std::string> names;
        for (const auto& trace : Data().m_traces)
            names.push_back(trace->m_strName.toStdString());
        return names;
    }
    // After a run of the old circuit, the command replaces it with no question but its
    // own; the results then show the new circuit's first neuron alone, on the first axis,
    // and its next run records that trace only.
    void ExpectResultsOfTheNewCircuit(int neurons)
    {
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(Data().m_circuit.NeuronCount(), neurons);
        EXPECT_EQ(VisibleAxes(), std::vector<int>{0});
        EXPECT_EQ(ShownAxisWindows(), std::vector<int>{0});
        EXPECT_EQ(Data().m_axes[0].m_strCaption, QStringLiteral("N1"));
        EXPECT_EQ(TraceNames(), std::vector<std::string>{"N1 (mV)"});
        EXPECT_EQ(results.Run()->StoredSweeps(), 0);
        RunWhole();
        EXPECT_EQ(TraceNames(), std::vector<std::string>{"N1 (mV)"});
        EXPECT_EQ(Data().Trace(0)->GetSweepCount(), 1);
        EXPECT_EQ(Data().m_traceChoice.m_indexRange, (std::vector<std::int32_t>{1, neurons}));
    }

    ScriptedServices services;
    CNetworkResults results;
};

TEST_F(NewCircuitResultsTest, DeleteAllLeavesTheResultsOnItsOneNeuron)
{
    RunWhole();
    ASSERT_EQ(TraceNames(), (std::vector<std::string>{"N1 (mV)", "N2 (mV)", "N1 stim (nA)"}));
    AnswerYes();
    ASSERT_TRUE(view.OnCmdMsg(ID_NET_DELETE_ALL_NEURONS, nullptr));
    ExpectResultsOfTheNewCircuit(1);
}

TEST_F(NewCircuitResultsTest, AMatrixLeavesTheResultsOnItsFirstNeuron)
{
    RunWhole();
    AnswerYes();
    ui.ScriptDialog([](CDialog& dialog) {
        dialog.SetDlgItemText(CNetworkMatrixSetup::IDC_ROWS, QStringLiteral("2"));
        dialog.SetDlgItemText(CNetworkMatrixSetup::IDC_COLUMNS, QStringLiteral("3"));
        dialog.ClickButton(CNetworkMatrixSetup::IDC_CHAIN);
        dialog.ClickButton(IDOK);
        return IDCANCEL;
    });
    ASSERT_TRUE(view.OnCmdMsg(ID_NET_NEURON_MATRIX, nullptr));
    ExpectResultsOfTheNewCircuit(6);
}

} // namespace
