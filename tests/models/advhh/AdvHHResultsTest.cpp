// The advanced HH results view on a document of its own: the run through Start, with
// progressive display and without, adaptive runs, and the texts the view exports.
#include "AdvHHTestSupport.h"
#include "views/ViewTestSupport.h"

#include "modelbase/AppState.h"
#include "models/advhh/AdvHHResults.h"
#include "platform/Controls.h"

#include <gtest/gtest.h>

using namespace advhhtest;

namespace {

// A results view on a document and data of its own, brought to the state in which a user first
// sees it. Tests change the model through Data(), start runs with view.OnStart() and drive a
// progressive run to its end with StepToEnd().
struct AdvHHView {
    AdvHHView() : doc(std::make_unique<CAdvHHData>())
    {
        view.SetDocument(&doc);
        view.resize(800, 600);
        view.show();
        // Hints noted while the view sets itself up are dropped next, so that doc.hints begins
        // empty for the test.
        SendMessage(&view, WM_INITIALUPDATE);
        doc.hints.clear();
    }
    CAdvHHData& Data() { return static_cast<CAdvHHData&>(*doc.m_pData); }
    int StepToEnd()
    {
        // The IdleStep() that returns false also takes a step, so the count starts at 1: a run of
        // 3000 steps gives 2999 true results and then one false.
        int steps = 1;
        while (doc.Run().IdleStep())
            ++steps;
        return steps;
    }

    // Declared before the view, so it is destroyed after it: the view keeps a pointer to this
    // document.
    viewtest::TestDocument doc;
    CAdvHHResults view;
};

class AdvHHResultsTest : public AdvHHTest {};

} // namespace

TEST_F(AdvHHResultsTest, ProgressiveAndWholeSweepRunsStoreTheSameSamples)
{
    for (int adaptive = 0; adaptive < 2; ++adaptive) {
        SCOPED_TRACE(adaptive);
        AdvHHView progressive;
        AdvHHView whole;
        for (AdvHHView* v : {&progressive, &whole}) {
            v->Data().m_bAdaptive = adaptive;
            v->Data().m_bRecordAll = 1;
            // The traces are rebuilt from the data on this hint; without it the record-all flag
            // would not show in the trace list.
            v->view.OnUpdate(ADVHH_HINT_GENERAL);
        }
        // With progressive display off, OnStart() returns only when the sweep is over. RunState is
        // shared by both views, so the progressive run must be finished before this one starts.
        whole.Data().m_bProgressive = 0;
        progressive.view.OnStart();
        ASSERT_EQ(RunState, RUN_RUNNING);
        const int steps = progressive.StepToEnd();
        ASSERT_EQ(RunState, RUN_STOPPED);
        whole.view.OnStart();
        ASSERT_EQ(RunState, RUN_STOPPED) << "the whole sweep ran inside Start";

        const CAdvHHData& a = progressive.Data();
        const CAdvHHData& b = whole.Data();
        EXPECT_EQ(a.m_nSteps, steps);
        EXPECT_EQ(a.m_nSteps, b.m_nSteps);
        // An adaptive run picks its own step sizes, so its step count is only compared between the
        // two views, not with a fixed number.
        if (!adaptive) {
            EXPECT_EQ(steps, 3000);
        }
        ASSERT_EQ(a.m_traces.size(), 28u);
        for (size_t i = 0; i < a.m_traces.size(); ++i) {
            ASSERT_EQ(a.Trace(int(i))->GetSweepCount(), 1);
            // One sample for the starting state and one for each step: 3000 steps give 3001
            // samples.
            EXPECT_EQ(a.Trace(int(i))->GetSweep(0).size(), size_t(steps) + 1);
            // The floats are compared exactly, so both ways of running must do the same arithmetic
            // in the same order.
            EXPECT_EQ(a.Trace(int(i))->GetSweep(0), b.Trace(int(i))->GetSweep(0)) << i;
        }
        // A run of fixed steps keeps no sample times, so this comparison has content only in the
        // adaptive pass.
        EXPECT_EQ(a.m_sampleTimes, b.m_sampleTimes);
        // The default neuron fires to the pulse at 1 ms.
        const CDatTrace::Sweep& v = a.Trace(0)->GetSweep(0);
        EXPECT_GT(*std::max_element(v.begin(), v.end()), 0.0f);
    }
}

TEST_F(AdvHHResultsTest, HeadingsAndPlotVariablesFollowTheTraces)
{
    AdvHHView v;
    EXPECT_EQ(v.view.GetMeasureHeadings(),
              (QStringList{"Sweep", "Time (ms)", "Voltage (mV)", "Stim (nA)", "I chan 1 (nA)", "I chan 2 (nA)",
                           "I syn A (nA)", "G chan 1 (µS)", "G chan 2 (µS)", "G syn A (µS)"}));
    const PlotVariables vars = v.view.GetPlotVariables();
    ASSERT_GE(vars.size(), 2u);
    // Both entries carry 0, the index of the voltage trace: the derivative is offered beside the
    // potential without a trace of its own.
    EXPECT_EQ(vars[0], std::make_pair(0, QStringLiteral("dV/dt (mV/ms)")));
    EXPECT_EQ(vars[1], std::make_pair(0, QStringLiteral("Voltage (mV)")));
}

TEST_F(AdvHHResultsTest, AdaptiveTextHasOneTimeColumnAndMarksSweeps)
{
    AdvHHView v;
    CAdvHHData& d = v.Data();
    // Without channels and synapse traces only the voltage and the stimulus are left, which keeps
    // the expected text short.
    d.m_neuron.DeleteAllChannels();
    std::fill(std::begin(d.m_synapses[0].m_bTraceFlags), std::end(d.m_synapses[0].m_bTraceFlags), 0);
    v.view.OnUpdate(ADVHH_HINT_GENERAL);
    ASSERT_EQ(d.m_traces.size(), 2u);
    d.m_sampleTimes = {{0.0f, 0.5f, 2.0f}};
    d.Trace(0)->m_sweeps = {{-70, -69, -68}};
    // One sample fewer than there are times: the text fills the gap at 2 ms with 0.000000.
    d.Trace(1)->m_sweeps = {{0, 1}};
    // Leaves out the row at 0 ms, while those at 0.5 and 2 ms lie inside the window.
    d.m_dWindowStart = 0.25;
    d.m_dWindowEnd = 10;
    EXPECT_EQ(v.view.GetAdaptiveTracesAsText(), QStringLiteral("Time (ms)\tVoltage (mV)\tStim (nA)\t\n"
                                                               "0.500000\t-69.000000\t1.000000\t\n"
                                                               "2.000000\t-68.000000\t0.000000\t\n"));
    // The stimulus trace gets no second sweep, so its column reads 0.000000 there. With two sweeps
    // the text gains its "Sweep:" lines.
    d.m_sampleTimes.push_back({0.0f, 1.0f});
    d.Trace(0)->m_sweeps.push_back({-70, -60});
    // The end of the window is inclusive: the second sweep's row at 1 ms stays, and the first
    // sweep's at 2 ms goes.
    d.m_dWindowEnd = 1;
    EXPECT_EQ(v.view.GetAdaptiveTracesAsText(), QStringLiteral("Time (ms)\tVoltage (mV)\tStim (nA)\t\n"
                                                               "Sweep: 1\n"
                                                               "0.500000\t-69.000000\t1.000000\t\n"
                                                               "Sweep: 2\n"
                                                               "1.000000\t-60.000000\t0.000000\t\n"));
}

// A deleted sweep of an adaptive run takes its sample times with it: the sweeps after it
// keep theirs.
TEST_F(AdvHHResultsTest, DeletingAnAdaptiveSweepDeletesItsSampleTimes)
{
    AdvHHView v;
    CAdvHHData& d = v.Data();
    d.m_bAdaptive = 1;
    d.m_bProgressive = 0;
    v.view.OnStart();
    d.m_dSweepDuration = 20; // a shorter second sweep
    v.view.OnStart();
    ASSERT_EQ(d.Trace(0)->GetSweepCount(), 2);
    ASSERT_EQ(d.m_sampleTimes.size(), 2u);
    // A copy, since the deletion below moves this list to index 0.
    const std::vector<float> second = d.m_sampleTimes[1];
    ASSERT_EQ(second.size(), d.Trace(0)->GetSweep(1).size());
    ASSERT_LT(second.size(), d.m_sampleTimes[0].size());

    v.view.SelectSweep(0);
    v.view.OnDeleteSweep();
    ASSERT_EQ(d.Trace(0)->GetSweepCount(), 1);
    ASSERT_EQ(d.m_sampleTimes.size(), 1u);
    EXPECT_EQ(d.m_sampleTimes[0], second);
    EXPECT_FALSE(v.view.GetAdaptiveTracesAsText().contains(QStringLiteral("Sweep: 2")));
}

TEST_F(AdvHHResultsTest, ClampModeChangeRenamesTheTotalCurrent)
{
    AdvHHView v;
    CAdvHHData& d = v.Data();
    d.m_bTypeShown[CAdvHHData::VOLTAGE_CLAMP][3] = 1;
    d.m_nClampMode = CAdvHHData::VOLTAGE_CLAMP;
    // The hint makes the view name its traces for the new clamp mode and rescale the current axis.
    v.view.OnUpdate(ADVHH_HINT_CLAMP_MODE);
    QStringList names;
    for (const auto& t : d.m_traces)
        names << t->m_strName;
    EXPECT_TRUE(names.contains(QStringLiteral("I Tot (nA)")));
    EXPECT_FALSE(names.contains(QStringLiteral("Stim (nA)")));
    EXPECT_DOUBLE_EQ(d.m_axes[CAdvHHData::AXIS_CURRENT].m_dTop, 150);
}

TEST_F(AdvHHResultsTest, AdaptiveResultsAreRefusedTheVantrellFormat)
{
    AdvHHView v;
    v.Data().m_bAdaptive = 1;
    v.Data().m_bProgressive = 0;
    v.view.OnStart();
    ASSERT_EQ(RunState, RUN_STOPPED);
    for (UINT command : {UINT(CScopeView::ID_SAVE_VANTRELL), UINT(CScopeView::ID_COPY_VANTRELL)}) {
        // The answer is scripted before each command, because the message box comes up inside
        // OnCmdMsg().
        ui.ExpectMessage(QStringLiteral("Only results acquired with a fixed integration step size can be saved in "
                                        "Vantrell format. Change Speed options and re-run."));
        v.view.OnCmdMsg(command, nullptr);
    }
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONEXCLAMATION));
}
