// The results view's "Phase plot": it opens and closes the window, offers dV/dt before
// the visible traces, feeds the window live during a progressive run, and survives the
// window closing mid-run.
#include "HHTestSupport.h"
#include "scope/ScopeTestSupport.h"
#include "views/ViewTestSupport.h"

#include "graphs/PhasePlaneGraph.h"
#include "graphs/PhasePlot.h"
#include "models/hh/HHResults.h"
#include "platform/Controls.h"
#include "platform/ScriptedServices.h"
#include "platform/Ui.h"

#include <QAbstractButton>
#include <QComboBox>

namespace {

using namespace hhtest;
using viewtest::StateOf;
using viewtest::TestDocument;

struct HHPhaseView {
    HHPhaseView() : doc(std::make_unique<CHHData>())
    {
        view.SetDocument(&doc);
        view.resize(800, 600);
        view.show();
        SendMessage(&view, WM_INITIALUPDATE);
    }
    CHHData& Data() { return static_cast<CHHData&>(*doc.m_pData); }
    // The cast gives null both when no plot window is open and when the view holds some other kind
    // of window, so a test checks the result before using it.
    CPhasePlot* Plot() { return dynamic_cast<CPhasePlot*>(view.m_pPhasePlot.get()); }

    // Declared before the view so that it is destroyed after it: the view keeps the document's
    // address from SetDocument.
    TestDocument doc;
    CHHResults view;
};

class HHPhasePlotTest : public HHTest {
protected:
    ScriptedServices services;
};

TEST_F(HHPhasePlotTest, TheCommandOpensAndClosesTheWindowWithDvDtFirst)
{
    HHPhaseView v;
    v.view.OnCmdMsg(CHHResults::ID_PHASE_PLOT, nullptr);
    ASSERT_NE(v.Plot(), nullptr);
    EXPECT_EQ(StateOf(v.view, CHHResults::ID_PHASE_PLOT).check, 1);
    const PlotVariables variables = v.view.GetPlotVariables();
    ASSERT_GE(variables.size(), 2u);
    // The first two entries carry the same trace index, HH_VOLT, so only the heading tells the
    // derivative from the raw voltage.
    EXPECT_EQ(variables[0], std::make_pair(int(HH_VOLT), QStringLiteral("dV/dt (mV/ms)")));
    EXPECT_EQ(variables[1], std::make_pair(int(HH_VOLT), CHHData::TraceHeading(HH_VOLT)));
    EXPECT_EQ(v.Plot()->XCombo()->currentText(), CHHData::TraceHeading(HH_VOLT));
    // The same command is a toggle: sent while the window is open, it closes it.
    v.view.OnCmdMsg(CHHResults::ID_PHASE_PLOT, nullptr);
    EXPECT_EQ(v.view.m_pPhasePlot, nullptr);
}

TEST_F(HHPhasePlotTest, AProgressiveRunFeedsThePlotAndMayCloseItMidway)
{
    HHPhaseView v;
    v.view.OnCmdMsg(CHHResults::ID_PHASE_PLOT, nullptr);
    CPhasePlot* plot = v.Plot();
    ASSERT_NE(plot, nullptr);
    v.view.OnStart();
    ASSERT_EQ(RunState, RUN_RUNNING);
    EXPECT_FALSE(StateOf(v.view, CHHResults::ID_PHASE_PLOT).enabled);
    for (int i = 0; i < 10; ++i)
        v.doc.Run().IdleStep();
    // One point from the start of the run and one for each of the ten idle calls make 11.
    EXPECT_EQ(plot->PointCount(), 11);
    EXPECT_TRUE(plot->Graph()->IsDrawing());
    // The newest point still holds the raw voltage.
    EXPECT_FLOAT_EQ(plot->m_y.back(), float(v.Data().m_dValue[HH_VOLT]));

    static_cast<QAbstractButton*>(GetDlgItem(plot, IDOK))->click();
    // This step comes before the events are processed, so the run goes on straight after the
    // click. From here on the local plot pointer may dangle; later checks ask the view again.
    v.doc.Run().IdleStep();
    QCoreApplication::processEvents();
    EXPECT_EQ(v.view.m_pPhasePlot, nullptr);
    // The run must end first, as the command is disabled while it is running.
    while (v.doc.Run().IdleStep()) {
    }
    EXPECT_EQ(RunState, RUN_STOPPED);

    // Opened after the run, it shows the stored sweep: one point per sample.
    v.view.OnCmdMsg(CHHResults::ID_PHASE_PLOT, nullptr);
    ASSERT_NE(v.Plot(), nullptr);
    EXPECT_EQ(v.Plot()->PointCount(), int(v.Data().Trace(HH_VOLT)->GetSweep(0).size()));
    EXPECT_TRUE(GetDlgItem(v.Plot(), CPhasePlot::IDC_COPY)->isEnabled());
}

} // namespace
