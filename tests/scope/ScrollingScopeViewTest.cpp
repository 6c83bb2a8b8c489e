// The scrolling scope view: the elapsed time in the status bar, and the tidy-up at the
// end of a run.
#include "ScopeTestSupport.h"
#include "views/ViewTestSupport.h"

#include "platform/Controls.h"
#include "scope/ScrollingScopeData.h"
#include "scope/ScrollingScopeView.h"

using namespace scopetest;
using namespace viewtest;

namespace {

// A timing window without any drawing or checking: only calls to Analyse are counted, and every
// neuron selection passes as valid.
class CountingTiming : public CTimingAnalysisWindow {
public:
    void Analyse() override { ++analyses; }
    void SyncThresholdCursor() override {}
    void OnThresholdLineMoved(int, int) override {}
    void UpdateTimeUnits() override {}
    bool ValidateNeuronSelection(bool) override { return true; }
    int analyses = 0;
};

class ScrollingScopeViewTest : public ScopeTest {
protected:
    ScrollingScopeViewTest() : doc(std::make_unique<CScrollingScopeData>())
    {
        view.SetDocument(&doc);
        view.resize(600, 400);
        view.show();
        // The document has to be attached before this message, since the initial update is where
        // the view takes up its data.
        SendMessage(&view, WM_INITIALUPDATE);
    }
    ScriptedServices services;
    // doc is declared before view, so the view is destroyed first, while its document still
    // exists.
    TestDocument doc;
    CScrollingScopeView view;
};

TEST_F(ScrollingScopeViewTest, ElapsedTimeInWholeMillisecondsOrSecondsWithOneDecimal)
{
    EXPECT_EQ(view.m_pScrollData, doc.m_pData.get());
    struct Case {
        int factor;
        double ms;
        const char* text;
    };
    // Factor 1 shows milliseconds rounded, so 99.6 gives 100. Factor 1000 shows seconds: 12345 /
    // 1000 = 12.345 becomes 12.3, and 49 ms is 0.049, shown as 0.0.
    const Case cases[] = {
        {1, 0.0, "El T: 0"},           {1, 12345.4, "El T: 12345"},   {1, 99.6, "El T: 100"},
        {1000, 12345.0, "El T: 12.3"}, {1000, 60000.0, "El T: 60.0"}, {1000, 49.0, "El T: 0.0"},
    };
    for (const Case& c : cases) {
        view.GetScopeData()->m_nTimeUnitFactor = c.factor;
        view.DrawRunTime(c.ms);
        EXPECT_EQ(services.statusTexts[2], QString::fromLatin1(c.text)) << c.ms;
    }
}

TEST_F(ScrollingScopeViewTest, TheEndOfARunEndsTheLiveDrawingAndAnalysesAgain)
{
    view.BeginLiveDrawing();
    // Without this the null check after the run would pass even if live drawing had never begun.
    ASSERT_NE(view.m_display.LiveDrawDC, nullptr);
    auto timing = std::make_unique<CountingTiming>();
    // The view takes ownership below, so the plain pointer is fetched first to read the counter
    // afterwards.
    CountingTiming* t = timing.get();
    view.m_pTimingAnalysis = std::move(timing);
    view.OnRunEnded();
    EXPECT_EQ(view.m_display.LiveDrawDC, nullptr);
    EXPECT_EQ(t->analyses, 1);
    // Without a live drawing it only repaints and analyses.
    view.OnRunEnded();
    EXPECT_EQ(view.m_display.LiveDrawDC, nullptr);
    EXPECT_EQ(t->analyses, 2);
}

} // namespace
