// The units' activity on the setup view while a run steps: the run draws nothing, the
// document tells the views, and the setup view repaints the units at most once per
// screen refresh however fast the steps come; with or without the view the run is the
// same.
#include "WilCowTestSupport.h"

#include "views/ViewTestSupport.h"

#include "models/wilcow/WilCowResults.h"
#include "models/wilcow/WilCowSetup.h"
#include "platform/Messages.h"
#include "platform/ScriptedServices.h"

#include <QCoreApplication>
#include <QElapsedTimer>

using namespace wctest;

namespace {

// Counts the paint events a widget receives.
class WcPaintCounter : public QObject {
public:
    explicit WcPaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A document with the results view, and the setup view when asked.
struct WcActivityRun {
    explicit WcActivityRun(bool withSetup) : doc(std::make_unique<CWilCowData>())
    {
        Data().m_bFixedColours = 0;
        Data().m_bProgressive = 1;
        Data().m_dSweepDuration = 20.0;
        if (withSetup) {
            setup = std::make_unique<CWilCowSetup>();
            setup->SetDocument(&doc);
            setup->resize(600, 400);
            setup->show();
            SendMessage(setup.get(), WM_INITIALUPDATE);
        }
        results.SetDocument(&doc);
        results.resize(900, 560);
        results.show();
        SendMessage(&results, WM_INITIALUPDATE);
        QCoreApplication::processEvents();
    }
    ~WcActivityRun()
    {
        if (setup)
            setup->SetDocument(nullptr);
        results.SetDocument(nullptr);
    }
    CWilCowData& Data() { return static_cast<CWilCowData&>(*doc.m_pData); }
    // Steps the run to its end as the idle loop does, events handled between steps.
    int RunToEnd()
    {
        results.OnStart();
        int steps = 0;
        while (RunState == RUN_RUNNING && doc.Run().IdleStep()) {
            ++steps;
            QCoreApplication::processEvents();
        }
        return steps;
    }
    std::vector<CDatTrace::Sweep> LastSweeps()
    {
        std::vector<CDatTrace::Sweep> sweeps;
        for (const auto& trace : Data().m_traces)
            sweeps.push_back(trace->m_sweeps.back());
        return sweeps;
    }

    viewtest::TestDocument doc;
    std::unique_ptr<CWilCowSetup> setup;
    CWilCowResults results;
};

class WilCowActivityTest : public WilCowTest {
protected:
    ScriptedServices services;
};

TEST_F(WilCowActivityTest, ManyStepsRepaintTheSetupViewAtMostOncePerRefresh)
{
    WcActivityRun run(true);
    WcPaintCounter counter(run.setup.get());
    QElapsedTimer clock;
    clock.start();
    const int steps = run.RunToEnd();
    const qint64 elapsed = clock.elapsed();
    ASSERT_GT(steps, 300);
    // The last hints are shown after their refresh interval.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 3 * CWilCowSetup::kActivityRefreshMs)
        QCoreApplication::processEvents();
    EXPECT_GE(counter.paints, 1) << "the units' activity is shown";
    EXPECT_LE(counter.paints, elapsed / CWilCowSetup::kActivityRefreshMs + 3)
        << steps << " steps in " << elapsed << " ms";
}

TEST_F(WilCowActivityTest, ARunGivesTheSameSamplesWithAndWithoutTheSetupView)
{
    std::vector<CDatTrace::Sweep> without, with;
    {
        WcActivityRun run(false);
        run.RunToEnd();
        without = run.LastSweeps();
    }
    {
        WcActivityRun run(true);
        run.RunToEnd();
        with = run.LastSweeps();
    }
    ASSERT_EQ(without.size(), 2u);
    EXPECT_GT(without[0].size(), 300u);
    EXPECT_EQ(with, without);
}

} // namespace
