// Pictures of the advanced HH model's dialogs for looking at: speed options, trace and
// axis setup, synapse properties with its graph, configuration and puzzle, compare
// kinetics, the sodium dialog with its pump curve and the calcium dialog, both also as the
// network opens them; the main window of the model; and the results view during and after
// runs in each display mode, drawn live.
#include "app/AppFixture.h"
#include "shots/ShotsFolder.h"

#include "app/AxonettaDoc.h"
#include "controls/ShrinkingDlg.h"
#include "graphs/AdvHHIntraNa.h"
#include "membrane/AdvHHIntraCa.h"
#include "membrane/BaseNeuron.h"
#include "modelbase/AppState.h"
#include "models/advhh/AdvHHCompKinetics.h"
#include "models/advhh/AdvHHConfig.h"
#include "models/advhh/AdvHHData.h"
#include "models/advhh/AdvHHResults.h"
#include "models/advhh/AdvHHSpeed.h"
#include "models/advhh/AdvHHTraces.h"
#include "models/advhh/SynapseProps.h"
#include "platform/ScriptedServices.h"
#include "platform/ScriptedUi.h"
#include "tests/WidgetDriving.h"
#include "views/ViewTestSupport.h"

#include <QAbstractButton>

namespace {

void AdvShot(CDialog& dlg, const char* name)
{
    dlg.InitDialog();
    ShowActive(&dlg);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dlg.grab().save(ShotPath(name)));
}

void AdvExpand(CDialog& dlg)
{
    static_cast<QAbstractButton*>(dlg.GetDlgItem(CShrinkingDlg::IDC_EXPANDED))->click();
    QCoreApplication::processEvents();
}

// A results view run in one display mode: a picture part-way through the live drawing
// and one at the end.
struct AdvHHRunShot {
    const char* name;
    int mode;
    bool adaptive;
    bool autoClear;
    double triggerLevel;
    double preTrigger;
    int idleCalls; // before the picture part-way
};

QString RunShotPath(const AdvHHRunShot& c, const char* suffix)
{
    return ShotPath(
        (QStringLiteral("advhh-run-") + QLatin1String(c.name) + QLatin1String(suffix) + QStringLiteral(".png"))
            .toLatin1()
            .constData());
}

void ShootRun(const AdvHHRunShot& c)
{
    viewtest::TestDocument doc(std::make_unique<CAdvHHData>());
    auto& d = static_cast<CAdvHHData&>(*doc.m_pData);
    d.m_nSlowDown = 0;
    d.m_bAdaptive = c.adaptive ? 1 : 0;
    d.m_bAutoClear = c.autoClear ? 1 : 0;
    d.m_nScrollMode = c.mode;
    d.m_dMaxScrollTime = 45;
    d.m_dTriggerLevel = c.triggerLevel;
    d.m_dPreTrigger = c.preTrigger;
    if (c.mode == 2)
        d.m_dSweepDuration = d.m_dWindowEnd = 5;
    CAdvHHResults view;
    view.SetDocument(&doc);
    view.resize(1000, 600);
    ShowActive(&view);
    SendMessage(&view, WM_INITIALUPDATE);
    QCoreApplication::processEvents();
    view.OnStart();
    for (int k = 0; k < c.idleCalls && doc.Run().IdleStep(); ++k) {
    }
    // The picture as the live drawing left it, then as the screen shows it.
    EXPECT_TRUE(view.Picture().save(RunShotPath(c, "-drawn")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.grab().save(RunShotPath(c, "-live")));
    while (doc.Run().IdleStep()) {
    }
    EXPECT_TRUE(view.Picture().save(RunShotPath(c, "-drawn-end")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.grab().save(RunShotPath(c, "")));
}

} // namespace

TEST(AdvHHShots, ResultsRuns)
{
    ScriptedServices services;
    ScriptedUi ui;
    const AdvHHRunShot shots[] = {
        {"manual", 0, false, false, 0, 1, 1500},
        {"manual-adaptive", 0, true, false, 0, 1, 150},
        {"scroll", 1, false, true, 0, 1, 3600},
        {"triggered", 2, false, false, 0, 0.2, 300},
        {"triggered-always", 2, false, false, -100, 0.05, 1250},
        {"triggered-auto-clear", 2, false, true, -100, 0.5, 1250},
        {"triggered-no-pre", 2, false, false, -100, 0, 1250},
    };
    for (const AdvHHRunShot& c : shots) {
        RunState = RUN_NONE;
        ShootRun(c);
    }
    RunState = RUN_NONE;
}

TEST(AdvHHShots, Dialogs)
{
    ScriptedUi ui;
    CAdvHHData data;
    CAdvHHSpeed speed(data, true);
    AdvShot(speed, "advhh-speed.png");
    CAdvHHTraces traces(data, nullptr, false);
    AdvShot(traces, "advhh-traces-locked.png");
    CAdvHHConfig config(data);
    AdvShot(config, "advhh-configure.png");
    CAdvHHPuzzle puzzle(data);
    AdvShot(puzzle, "advhh-puzzle.png");
    CAdvHHCompKinetics kinetics(data);
    AdvShot(kinetics, "advhh-compare-kinetics.png");

    data.m_synapses[0].m_nShape = CSynapse::kDualExp;
    CSynapseProps synapses(data, 0);
    AdvShot(synapses, "advhh-synapse-collapsed.png");
    AdvExpand(synapses);
    EXPECT_TRUE(synapses.grab().save(ShotPath("advhh-synapse-graph.png")));

    data.m_neuron.m_nPumpType = 1;
    CAdvHHIntraNa sodium(data.m_neuron);
    AdvShot(sodium, "advhh-sodium-collapsed.png");
    AdvExpand(sodium);
    EXPECT_TRUE(sodium.grab().save(ShotPath("advhh-sodium-graph.png")));
    CAdvHHIntraCa calcium(data.m_neuron);
    AdvShot(calcium, "advhh-calcium.png");

    // As the network's neuron dialog opens them, on the second of its neurons.
    CBaseNeuron network[2];
    network[1].m_bCaPerSpike = 1;
    const CIonDialogNeurons neurons([] { return 2; }, [&network](int i) { return &network[i]; }, [] { return 1; });
    CAdvHHIntraCa networkCalcium(neurons);
    AdvShot(networkCalcium, "network-calcium.png");
    CAdvHHIntraNa networkSodium(neurons);
    AdvShot(networkSodium, "network-sodium.png");
}

TEST(AdvHHShots, MainWindow)
{
    AppFixture f;
    f.app.SwitchModel(5, QStringLiteral("default"));
    QTest::qWait(100);
    EXPECT_TRUE(f.frame->grab().save(ShotPath("advhh-main.png")));
}
