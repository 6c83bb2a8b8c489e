// The neuron window: compartment controls, the values that follow from the size, Extended
// Apply with its list and permissions, the question on unapplied changes, Revert and
// Cancel, and "Load props".
#include "NeuronDlgFixture.h"
#include "platform/Archive.h"

#include "membrane/BaseNeuron.h"
#include "models/network/dialogs/NetworkTonicInputSub.h"
#include "models/network/dialogs/NeuronExtendedApply.h"

#include <QTemporaryDir>
#include <cmath>
#include <numbers>
#include <vector>

using namespace dlgtest;

namespace {

// A cylinder, and a sphere linked to another compartment, show the compartment controls
// even with the option off, and the option cannot be switched off for them; a plain
// sphere follows the option.
TEST_F(NeuronDlgTest, CompartmentControlsShowForACylinderOrALinkedNeuron)
{
    struct Case {
        const char* what;
        bool cylinder;
        bool linked;
        bool shown;
    };
    const Case cases[] = {
        {"cylinder", true, false, true}, {"linked", false, true, true}, {"plain sphere", false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CNetworkNeuronProps::s_bCompartmentOptions = 0;
        Neuron(1).m_bCylinder = c.cylinder ? 1 : 0;
        editor.network.m_circuit.m_compartLinks.m_links.clear();
        if (c.linked)
            editor.network.m_circuit.m_compartLinks.Assign({1, 2});
        Open(1);
        EXPECT_EQ(Button(ND::IDC_COMPARTMENT_OPT)->isChecked(), c.shown);
        EXPECT_EQ(Button(ND::IDC_COMPARTMENT_OPT)->isEnabled(), !c.shown);
        for (int id : {int(ND::IDC_RI), int(ND::IDC_RI_LABEL), int(ND::IDC_LINK_R), int(ND::IDC_LENGTH),
                       int(ND::IDC_SHAPE_LABEL), int(ND::IDC_CYLINDER), int(ND::IDC_VERT)})
            EXPECT_EQ(Item(id)->isVisible(), c.shown) << id;
        EXPECT_TRUE(Item(ND::IDC_SURFACE_AREA)->isVisible());
        EXPECT_EQ(Item(ND::IDC_LENGTH)->isEnabled(), c.cylinder);
    }
}

TEST_F(NeuronDlgTest, TheOwnIdIsRemovedFromTheExtendedApplyList)
{
    Open(1);
    Enter(ND::IDC_EXTENDED_LIST, QStringLiteral("1-3"));
    EXPECT_EQ(dlg->ExtendedList(), (std::vector<int>{0, 2}));
    EXPECT_EQ(Text(ND::IDC_EXTENDED_LIST), QStringLiteral("1 3 ")); // as the list parser writes lists
    EXPECT_EQ(Text(ND::IDC_OWN_ID), QStringLiteral("2"));
}

// A sphere's link runs from its centre to its surface: length d/2 = 10 µm = 1e-3 cm, cross
// section π (10 µm)² = π·1e-6 cm², so R = ρ·l / A = 100 Ω·cm · 1e-3 cm / (π·1e-6 cm²)
// = 1e5/π Ω = 31831 Ω = 0.031831 MΩ.
TEST_F(NeuronDlgTest, ASphereOf20MicrometresWithRi100HasALinkOfAbout0Point0318MOhm)
{
    CNetworkNeuronProps::s_bCompartmentOptions = 1;
    Open(0);
    Enter(ND::IDC_RI, QStringLiteral("100"));
    Enter(ND::IDC_DIAMETER, QStringLiteral("20"));
    EXPECT_NEAR(Text(ND::IDC_LINK_R).toDouble(), 1e5 / std::numbers::pi / 1e6, 1e-6);
    EXPECT_EQ(Text(ND::IDC_LINK_R).left(6), QStringLiteral("0.0318"));
}

// From 50 µm to 20 µm: the sphere's area is π·20² = 1256.6 µm² = 1.2566e-5 cm²; with
// 1 µF/cm² that is 12.566 pF, with 0.2 mS/cm² 2.5133 nS; the drawing radius is 20/50.
TEST_F(NeuronDlgTest, ADiameterChangeShowsTheNewAreaCapacitanceAndLeakAtOnce)
{
    Neuron(0).m_dMean[BaseNeuronParams::kCapacitance] = 1.0;
    Neuron(0).m_dMean[BaseNeuronParams::kLeakG] = 0.2;
    Open(0);
    const int circuitBefore = editor.circuitChanges;
    Enter(ND::IDC_DIAMETER, QStringLiteral("20"));
    EXPECT_EQ(Neuron(0).m_dDiameter, 20);
    EXPECT_DOUBLE_EQ(Neuron(0).m_dNeuronFactor, 0.4);
    EXPECT_EQ(Text(ND::IDC_SURFACE_AREA), QStringLiteral("1257"));
    EXPECT_EQ(Text(ND::IDC_CAP_PF), QStringLiteral("12.5664"));
    EXPECT_EQ(Text(ND::IDC_LEAK_NS), QStringLiteral("2.5133"));
    EXPECT_GT(editor.circuitChanges, circuitBefore);
    EXPECT_GT(editor.neuronEdits, 0);
}

// A neuron of another diameter keeps its centre on the grid node it sat on: saved and
// opened again, which snaps every neuron to the grid, it lies where it was drawn, its
// number and its connexions' ends with it.
TEST_F(NeuronDlgTest, ANeuronOfAnotherDiameterIsWhereASaveAndOpenPutsIt)
{
    CNetworkData& net = editor.network;
    net.m_layout.m_bSnapToGrid = 1;
    net.m_editing.FillLayoutDisplay(); // the drawing scale, as the view sets it
    net.m_editing.SnapAllToGrid();
    const CPoint centre = Neuron(0).GetCentre();
    Open(0);
    for (const char* diameter : {"60", "37", "130", "50"}) {
        SCOPED_TRACE(diameter);
        Enter(ND::IDC_DIAMETER, QString::fromLatin1(diameter));
        EXPECT_EQ(Neuron(0).GetCentre(), centre);
        CArchive out;
        net.Serialize(out);
        CNetworkData reopened;
        CArchive in(out.Buffer());
        reopened.Serialize(in);
        reopened.m_editing.FillLayoutDisplay(); // as the view does on opening
        reopened.m_editing.SnapAllToGrid();
        const CNetworkNeuron& again = *reopened.m_circuit.Neuron(0);
        EXPECT_EQ(CPoint(again.x, again.y), CPoint(Neuron(0).x, Neuron(0).y));
    }
}

TEST_F(NeuronDlgTest, ExtendedApplyWithoutPermissionsWarnsAndCopiesNothing)
{
    Open(0);
    Enter(ND::IDC_DIAMETER, QStringLiteral("30"));
    Enter(ND::IDC_EXTENDED_LIST, QStringLiteral("2"));
    ui.ExpectMessage(QStringLiteral("No parameters are selected for Extended Apply.\nCheck the permission box of "
                                    "parameters you want to apply to neurons in the Extended Apply list.\n(Note "
                                    "'Select all parameters' option.)"));
    Click(ND::IDC_APPLY);
    EXPECT_EQ(Neuron(1).m_dDiameter, 50);
    // OK stays open while the Apply fails.
    ui.AnswerMessage(IDOK);
    Click(IDOK);
    EXPECT_TRUE(editor.closed.empty());

    Permission(PermDiameter)->click();
    Click(ND::IDC_APPLY);
    EXPECT_EQ(Neuron(1).m_dDiameter, 30);
    EXPECT_DOUBLE_EQ(Neuron(1).m_dNeuronFactor, 0.6);
    EXPECT_EQ(Neuron(2).m_dDiameter, 50); // not in the list
}

TEST_F(NeuronDlgTest, AnEmptyListAppliesWithoutPermissions)
{
    Open(0);
    Enter(ND::IDC_DIAMETER, QStringLiteral("30"));
    Click(IDOK);
    EXPECT_EQ(editor.closed.size(), 1u);
    EXPECT_EQ(Neuron(0).m_dDiameter, 30);
}

TEST_F(NeuronDlgTest, SelectAllParamsChecksEveryPermissionWithNaAndCa)
{
    Open(0);
    Click(ND::IDC_SELECT_ALL);
    for (int p = 0; p < PermCount; ++p)
        EXPECT_TRUE(Permission(NeuronPermission(p))->isChecked()) << p;
    EXPECT_TRUE(Permission(PermNaCharge)->isChecked());
    EXPECT_TRUE(Permission(PermCaCharge)->isChecked());
    Click(ND::IDC_SELECT_ALL);
    EXPECT_FALSE(Permission(PermNaCharge)->isChecked());
}

// Switching to another neuron with changes not applied asks; No takes them back, Yes
// keeps them; either way the window then shows the other neuron.
TEST_F(NeuronDlgTest, AnotherNeuronAsksWhetherToApplyTheChanges)
{
    const QString question =
        QStringLiteral("Changes that you have made will be lost unless you apply them. Apply now?");
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        Neuron(0).m_dDiameter = 50;
        Open(0);
        Enter(ND::IDC_DIAMETER, QStringLiteral("25"));
        ui.ExpectMessage(question, answer);
        Enter(ND::IDC_SOURCE, QStringLiteral("3"));
        EXPECT_EQ(dlg->EditedIndex(), 2);
        EXPECT_EQ(Neuron(0).m_dDiameter, answer == IDYES ? 25 : 50);
        EXPECT_EQ(Text(ND::IDC_OWN_ID), QStringLiteral("3"));
        EXPECT_EQ(Line(ND::IDC_DIAMETER)->text().toDouble(), Neuron(2).m_dDiameter);
    }
    // Unchanged: no question.
    Enter(ND::IDC_SOURCE, QStringLiteral("1"));
    EXPECT_EQ(dlg->EditedIndex(), 0);
}

TEST_F(NeuronDlgTest, CancelAfterApplyRestoresTheAppliedValues)
{
    Open(0);
    Enter(ND::IDC_DIAMETER, QStringLiteral("30"));
    Enter(ND::IDC_LEAK_G, QStringLiteral("0.7"));
    Click(ND::IDC_APPLY);
    Enter(ND::IDC_DIAMETER, QStringLiteral("40"));
    Enter(ND::IDC_DESCRIPTION, QStringLiteral("renamed"));
    Click(IDCANCEL);
    EXPECT_EQ(Neuron(0).m_dDiameter, 30);
    EXPECT_DOUBLE_EQ(Neuron(0).m_dNeuronFactor, 0.6);
    EXPECT_EQ(Neuron(0).m_dMean[BaseNeuronParams::kLeakG], 0.7);
    EXPECT_EQ(Neuron(0).name, QStringLiteral("pre-synaptic neuron"));
    EXPECT_EQ(editor.closed.size(), 1u);
}

TEST_F(NeuronDlgTest, RevertAfterLoadPropsRestoresTheNeuronOfTheLastApply)
{
    Open(0);
    const QString name = Neuron(0).name;
    editor.toLoad = std::make_unique<CNetworkNeuron>();
    editor.toLoad->m_dDiameter = 77;
    editor.toLoad->m_bIntegrateAndFire = 0;
    editor.toLoad->AddFastNaChannel();
    Click(ND::IDC_LOAD_PROPS);
    EXPECT_EQ(Neuron(0).m_dDiameter, 77);
    EXPECT_EQ(Neuron(0).ChannelCount(), 1);
    EXPECT_EQ(Neuron(0).name, name); // the description stays
    EXPECT_EQ(Line(ND::IDC_DIAMETER)->text().toDouble(), 77);
    EXPECT_FALSE(Button(ND::IDC_INTEGRATE_AND_FIRE)->isChecked());
    Click(ND::IDC_REVERT);
    EXPECT_EQ(Neuron(0).m_dDiameter, 50);
    EXPECT_EQ(Neuron(0).ChannelCount(), 0);
    EXPECT_EQ(Neuron(0).m_bIntegrateAndFire, 1);
    EXPECT_EQ(Line(ND::IDC_DIAMETER)->text().toDouble(), 50);
}

// A neuron file saved where the external [Na] was 450, loaded into a network at 400 and
// its value taken for the whole network (No to keeping the network's): Cancel and Revert
// give the network its 400 back with the neuron; after Apply the 450 stays.
TEST_F(NeuronDlgTest, CancelGivesBackTheIonValueALoadedNeuronFileBrought)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cell.kvtm-nrn"));
    Neuron(1).m_dDiameter = 65;
    ui.AnswerFile(path);
    Neuron(1).SaveToFile();
    ASSERT_EQ(ExtracellularNa, 450);
    const QString keep = QStringLiteral(
        "You are loading a neuron from an environment where the external [Na] is 450.000000.\nKeep the existing "
        "external [Na] (400.000000)? (No takes the file's value for the whole network.)");
    const struct {
        std::vector<int> clicks; // after the load
        double na;
        double diameter;
    } cases[] = {{{IDCANCEL}, 400, 50}, {{ND::IDC_REVERT}, 400, 50}, {{ND::IDC_APPLY, IDCANCEL}, 450, 65}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicks.front());
        ExtracellularNa = 400;
        Neuron(0).m_dDiameter = 50;
        Open(0);
        ui.AnswerFile(path);
        ui.ExpectMessage(keep, IDNO);
        Click(ND::IDC_LOAD_PROPS);
        ASSERT_EQ(ExtracellularNa, 450);
        ASSERT_EQ(Neuron(0).m_dDiameter, 65);
        for (int id : c.clicks)
            Click(id);
        EXPECT_EQ(ExtracellularNa, c.na);
        EXPECT_EQ(Neuron(0).m_dDiameter, c.diameter);
    }
}

TEST_F(NeuronDlgTest, IntegrateAndFireEnablesItsEditsAndTheTriggerLevelTheOtherWay)
{
    Neuron(0).AddFastNaChannel();
    Open(0);
    EXPECT_TRUE(Item(ND::IDC_THRESHOLD)->isEnabled());
    EXPECT_TRUE(Item(ND::IDC_NA)->isEnabled());
    EXPECT_FALSE(Item(ND::IDC_TRIGGER_LEVEL)->isEnabled());
    Click(ND::IDC_INTEGRATE_AND_FIRE);
    EXPECT_EQ(Neuron(0).m_bIntegrateAndFire, 0);
    EXPECT_FALSE(Item(ND::IDC_THRESHOLD)->isEnabled());
    EXPECT_FALSE(Permission(PermThreshold)->isEnabled());
    EXPECT_FALSE(Item(ND::IDC_CA)->isEnabled());
    EXPECT_TRUE(Item(ND::IDC_TRIGGER_LEVEL)->isEnabled());
}

// Each permission copies its own properties and nothing else.
TEST(NeuronExtendedApply, EachPermissionCopiesItsPropertiesOnly)
{
    CNetworkNeuron source;
    source.m_dDiameter = 33;
    source.m_dNeuronFactor = 0.66;
    source.m_dMean[BaseNeuronParams::kLeakG] = 0.9;
    source.m_dSpontInterval[2] = 50;
    source.m_dTonicCurrent = 0.3;
    source.AddFastNaChannel()->m_strDescription = QStringLiteral("K");
    source.name = QStringLiteral("source");
    source.m_dCaInitial = 222;

    NeuronPermissions diameter{};
    diameter[PermDiameter] = true;
    CNetworkNeuron target;
    target.AddFastNaChannel();
    target.AddFastNaChannel();
    CopyPermitted(source, target, diameter);
    EXPECT_EQ(target.m_dDiameter, 33);
    EXPECT_EQ(target.m_dNeuronFactor, 0.66);
    EXPECT_NE(target.m_dMean[BaseNeuronParams::kLeakG], 0.9);
    EXPECT_EQ(target.m_dSpontInterval[2], 0);
    EXPECT_EQ(target.ChannelCount(), 2);
    EXPECT_NE(target.name, source.name);

    NeuronPermissions others{};
    for (NeuronPermission p : {PermLeakG, PermTonicInput, PermChannels, PermDescription, PermCaControl})
        others[p] = true;
    CopyPermitted(source, target, others);
    EXPECT_EQ(target.m_dMean[BaseNeuronParams::kLeakG], 0.9);
    EXPECT_EQ(target.m_dSpontInterval[2], 50);
    EXPECT_EQ(target.m_dTonicCurrent, 0.3);
    ASSERT_EQ(target.ChannelCount(), 1);
    EXPECT_EQ(target.Channel(0).m_strDescription, QStringLiteral("K"));
    EXPECT_NE(&target.Channel(0), &source.Channel(0));
    EXPECT_EQ(target.name, QStringLiteral("source"));
    EXPECT_EQ(target.m_dCaInitial, 222);
}

} // namespace

// "Tonic input" opens the tonic input window of the neuron shown; its own Close button
// closes it and clears the box; another neuron gets a window of its own.
TEST_F(NeuronDlgTest, TheTonicInputBoxOpensTheTonicWindowOfTheNeuronShown)
{
    Open(0);
    Click(ND::IDC_TONIC_INPUT);
    auto* tonic = qobject_cast<CNetworkTonicInputSub*>(dlg->TonicInputDialog());
    ASSERT_NE(tonic, nullptr);
    EXPECT_TRUE(tonic->isVisible());
    EXPECT_TRUE(Button(ND::IDC_TONIC_INPUT)->isChecked());

    Enter(ND::IDC_SOURCE, QStringLiteral("2"));
    EXPECT_NE(dlg->TonicInputDialog(), nullptr);
    EXPECT_TRUE(Button(ND::IDC_TONIC_INPUT)->isChecked());

    GetDlgItemAs<QAbstractButton>(dlg->TonicInputDialog(), CNetworkTonicInputSub::IDC_CLOSE)->click();
    EXPECT_EQ(dlg->TonicInputDialog(), nullptr);
    EXPECT_FALSE(Button(ND::IDC_TONIC_INPUT)->isChecked());
}
