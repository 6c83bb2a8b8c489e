// Pictures of the advanced HH model's dialogs for looking at: speed options, trace and
// axis setup, synapse properties with its graph, configuration and puzzle, compare
// kinetics, the sodium dialog with its pump curve and the calcium dialog, both also as the
// network opens them; and the main window of the model.
#include "app/AppFixture.h"
#include "shots/ShotsFolder.h"

#include "app/AxonettaDoc.h"
#include "controls/ShrinkingDlg.h"
#include "graphs/AdvHHIntraNa.h"
#include "membrane/AdvHHIntraCa.h"
#include "membrane/BaseNeuron.h"
#include "models/advhh/AdvHHCompKinetics.h"
#include "models/advhh/AdvHHConfig.h"
#include "models/advhh/AdvHHData.h"
#include "models/advhh/AdvHHSpeed.h"
#include "models/advhh/AdvHHTraces.h"
#include "models/advhh/SynapseProps.h"
#include "platform/ScriptedUi.h"
#include "tests/WidgetDriving.h"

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

} // namespace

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
