// The setup view's file and clipboard commands and its parameter reports, run by their
// command IDs as the menus and the context menu run them: neurons to and from files and
// the clipboard, descriptions, circuits and groups, reports to a file or the clipboard,
// and when each item is enabled.
#include "NetworkSetupTestSupport.h"

#include "membrane/BaseNeuron.h"
#include "models/network/core/NetworkCxText.h"
#include "models/network/core/NetworkReports.h"
#include "models/network/editor/NetworkCommandRules.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "platform/Menu.h"
#include "views/ModelMenus.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <map>

namespace {

using namespace nettest;

// True only says that the clipboard lists the format, not that its data can be read back, so the
// tests that use it go on to paste as well. A clipboard that gives no mime data counts as not
// holding the format.
bool OnClipboard(ClipboardFormat format)
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    return mime && mime->hasFormat(ClipboardMimeType(format));
}

// A file that cannot be opened gives an empty string, the same as an empty file. It is opened
// without QIODevice::Text, so the "\r\n" of a report reaches the comparisons unchanged.
QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Neuron 0 at (100, 300), neuron 1 at (400, 300).
class NetworkFileCommandsTest : public NetworkSetupTest {
protected:
    // The tests aim their clicks by these two places: (250, 100), for example, lies between the
    // neurons and well above both, so it hits neither.
    NetworkFileCommandsTest()
    {
        N(0).MoveCentreTo(100, 300);
        N(1).MoveCentreTo(400, 300);
        Paint();
    }
    // The result of OnCmdMsg is dropped. A command that needs a pick returns with the pick still
    // pending, so in these tests the click comes after Run, not before it.
    void Run(UINT id) { view.OnCmdMsg(id, nullptr); }
    // A press and release at one point, made as a drag of no length.
    void Click(CPoint at) { Drag(at, at); }
    // The command as chosen from a context menu opened at a point, on a neuron or a group.
    void RunFromContext(UINT id, CPoint at, int neuron = -1, int group = -1)
    {
        // With the default arguments the target is a bare point on the layout: -1 stands for no
        // neuron and no group under it.
        CNetworkSetup::ContextTarget target;
        target.at = at;
        target.neuron = neuron;
        target.group = group;
        target.set = true;
        // The target has to be in place before the command runs, as the command then acts on it at
        // once and waits for no click. It serves that one command: a later plain Run asks for a
        // click again.
        view.SetContext(target);
        Run(id);
    }
    // Offset moves by a distance, not to a place, so the wanted corner is turned into the
    // difference from the present one: a corner at (70, 90) sent to (120, 80) moves by (50, -10).
    void PutCorner(int i, int x, int y)
    {
        const CRect r = N(i).GetRect();
        N(i).Offset(x - r.left, y - r.top);
    }
    QString Title() const { return doc.GetTitle(); }
};

TEST_F(NetworkFileCommandsTest, ASavedNeuronLoadsBackWhereTheUserClicksOrAtTheContextPoint)
{
    // The property followed through the file: finding 65 on the loaded neuron shows that its
    // values came from the saved one.
    N(1).m_dDiameter = 65;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cell.kvtm-nrn"));
    // From the menu: the neuron clicked next; a click on nothing saves nothing.
    Run(ID_NET_CTX_SAVE_NEURON);
    // The missed click also uses up the pick, which is why the save command is run a second time
    // below. No file name is scripted for this round, because none is asked for.
    Click(CPoint(250, 100));
    EXPECT_FALSE(QFile::exists(path));
    Run(ID_NET_CTX_SAVE_NEURON);
    // The name is asked for only once a neuron has been clicked, so the answer may be set after
    // the command but must be there before the click.
    ui.AnswerFile(path);
    Click(N(1).GetCentre());
    ASSERT_TRUE(QFile::exists(path));

    // Loading asks in the other order: the file is chosen while the command runs, and only then
    // does the view wait for a place. The count therefore stays at 2 until the click puts the
    // neuron down.
    ui.AnswerFile(path);
    Run(ID_NET_CTX_LOAD_NEURON);
    EXPECT_TRUE(view.IsPicking());
    EXPECT_EQ(Data().m_circuit.NeuronCount(), 2);
    Click(CPoint(600, 450));
    ASSERT_EQ(Data().m_circuit.NeuronCount(), 3);
    EXPECT_EQ(N(2).GetCentre(), CPoint(600, 450));
    EXPECT_EQ(N(2).m_dDiameter, 65);

    // Escape gives the loaded neuron up.
    ui.AnswerFile(path);
    Run(ID_NET_CTX_LOAD_NEURON);
    viewtest::SendKey(&view, Qt::Key_Escape);
    EXPECT_EQ(Data().m_circuit.NeuronCount(), 3);

    // The context point takes the place of the click, so the neuron is there as soon as the
    // command returns.
    ui.AnswerFile(path);
    RunFromContext(ID_NET_CTX_LOAD_NEURON, CPoint(250, 500));
    ASSERT_EQ(Data().m_circuit.NeuronCount(), 4);
    EXPECT_EQ(N(3).GetCentre(), CPoint(250, 500));
    EXPECT_TRUE(doc.modified);
}

TEST_F(NetworkFileCommandsTest, AFileThatIsNoNeuronAddsNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.kvtm-nrn"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a neuron");
    // Closing writes out the buffered bytes, so the load below reads the bad text and not an empty
    // file.
    file.close();
    ui.AnswerFile(path);
    // Any message is accepted with OK. The test does not fix the wording, only that the user is
    // told something and that no pick is left waiting.
    ui.AnswerAllMessages(IDOK);
    Run(ID_NET_CTX_LOAD_NEURON);
    EXPECT_FALSE(view.IsPicking());
    EXPECT_EQ(Data().m_circuit.NeuronCount(), 2);
    EXPECT_FALSE(ui.messages.empty());
}

TEST_F(NetworkFileCommandsTest, ACopiedNeuronPastesAtAPointOntoANeuronOrWhereTheUserClicks)
{
    N(1).m_dDiameter = 90;
    // Neuron 1 is named in the target, so it is copied without a click.
    RunFromContext(ID_NET_CTX_COPY_NEURON, N(1).GetCentre(), 1);
    ASSERT_TRUE(OnClipboard(CF_NEURON));

    // No neuron is given at this point, so the paste adds one here. The same command with a neuron
    // in its target overwrites that neuron instead, as the next step shows.
    RunFromContext(ID_NET_CTX_PASTE_NEURON, CPoint(600, 150));
    ASSERT_EQ(Data().m_circuit.NeuronCount(), 3);
    EXPECT_EQ(N(2).GetCentre(), CPoint(600, 150));
    EXPECT_EQ(N(2).m_dDiameter, 90);

    // On a neuron: it keeps its place and name and takes the pasted properties.
    const CPoint centre = N(0).GetCentre();
    // Place and name are read before the paste so that they can be compared with what neuron 0 has
    // afterwards.
    const QString name = N(0).name;
    RunFromContext(ID_NET_CTX_PASTE_NEURON, centre, 0);
    // Still 3: pasting onto a neuron changes it in place and adds none.
    EXPECT_EQ(Data().m_circuit.NeuronCount(), 3);
    EXPECT_TRUE(N(0).IsSameProperties(N(1)));
    EXPECT_EQ(N(0).GetCentre(), centre);
    EXPECT_EQ(N(0).name, name);

    // Without a context target the paste waits for a click, and the click decides the centre of
    // the new neuron.
    Run(ID_NET_CTX_PASTE_NEURON);
    Click(CPoint(650, 500));
    ASSERT_EQ(Data().m_circuit.NeuronCount(), 4);
    EXPECT_EQ(N(3).GetCentre(), CPoint(650, 500));
}

TEST_F(NetworkFileCommandsTest, DescriptionsCopiedAndPastedFromTheMenu)
{
    N(0).name = QStringLiteral("left");
    N(1).name = QStringLiteral("right");
    Run(ID_NET_COPY_DESCRIPTIONS);
    // The IDs in the text count from 1, so neuron 0 is written as "1", a tab, its name and a
    // newline.
    EXPECT_EQ(QApplication::clipboard()->text(), "1\tleft\n2\tright\n");

    QApplication::clipboard()->setText(QStringLiteral("3\tthird\n"));
    // The network holds two neurons, so ID 3 is just past the allowed range of 1 to 2. The message
    // is announced before the command that shows it.
    ui.ExpectMessage(QStringLiteral("Neuron ID must be in range 1 : 2."));
    Run(ID_NET_PASTE_DESCRIPTIONS);
    // Lines are applied as they are read: the first names neuron 0 "A", then "x" is no number and
    // stops the paste. What was already applied is not taken back, and neuron 1 keeps "right".
    QApplication::clipboard()->setText(QStringLiteral("1\tA\nx\tB\n"));
    ui.ExpectMessage(QStringLiteral("Syntax error: Each line should be 'Neuron ID, tab, text description'"));
    Run(ID_NET_PASTE_DESCRIPTIONS);
    EXPECT_EQ(N(0).name, "A");
    EXPECT_EQ(N(1).name, "right");
    // One message for each of the two pastes.
    EXPECT_EQ(ui.messages.size(), 2u);
}

TEST_F(NetworkFileCommandsTest, ASynapseTableCopiedFromTheMenuPastesBack)
{
    Data().m_types.m_electricalTypes[2].m_strDescription = QStringLiteral("gap c");
    Run(ID_NET_COPY_ELECTRICAL_TYPES);
    ASSERT_FALSE(QApplication::clipboard()->text().isEmpty());
    // Changed after the copy, so that "gap c" can return only through the clipboard.
    Data().m_types.m_electricalTypes[2].m_strDescription = QStringLiteral("changed");
    // The copy command was for the electrical types alone, while this paste command names no kind
    // of table.
    Run(ID_NET_PASTE_TYPES);
    EXPECT_EQ(Data().m_types.m_electricalTypes[2].m_strDescription, "gap c");
    EXPECT_TRUE(ui.messages.empty()) << ui.LastMessage().toStdString();
}

TEST_F(NetworkFileCommandsTest, ACircuitPastesWithItsCornerOnTheClickedOrContextPoint)
{
    // The starting corner differs from both paste points, so each paste has to shift the circuit.
    // The first one moves it from (120, 80) to (300, 40), by 180 right and 40 up.
    PutCorner(0, 120, 80);
    N(0).selected = 1;
    Run(ID_NET_CTX_COPY_SELECTED_CIRCUIT);
    ASSERT_TRUE(OnClipboard(CF_CIRCUIT));

    Run(ID_NET_CTX_PASTE_CIRCUIT);
    EXPECT_TRUE(view.IsPicking());
    Click(CPoint(300, 40));
    ASSERT_EQ(Data().m_circuit.NeuronCount(), 3);
    // The circuit is a single neuron, so the corner of its rectangle is also the corner of the
    // whole circuit.
    EXPECT_EQ(N(2).GetRect().TopLeft(), CPoint(300, 40));

    RunFromContext(ID_NET_CTX_PASTE_CIRCUIT, CPoint(500, 400));
    ASSERT_EQ(Data().m_circuit.NeuronCount(), 4);
    EXPECT_EQ(N(3).GetRect().TopLeft(), CPoint(500, 400));

    // Escape ends the pick without a paste.
    Run(ID_NET_CTX_PASTE_CIRCUIT);
    viewtest::SendKey(&view, Qt::Key_Escape);
    EXPECT_EQ(Data().m_circuit.NeuronCount(), 4);
}

TEST_F(NetworkFileCommandsTest, PartOfACompartmentalNeuronIsRefusedAndTheClipboardKept)
{
    // A marker text: it survives only if the refusal comes before anything is put on the
    // clipboard.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    // The link joins neurons 0 and 1 into one compartmental neuron, so selecting neuron 0 alone
    // takes just a part of it.
    Data().m_circuit.m_compartLinks.m_links.push_back({0, 1});
    N(0).selected = 1;
    ui.ExpectMessage(QStringLiteral("A circuit to be copied cannot contain just part of a compartmental neuron, it "
                                    "must contain all or none of it."));
    Run(ID_NET_CTX_COPY_SELECTED_CIRCUIT);
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    EXPECT_FALSE(OnClipboard(CF_CIRCUIT));
}

TEST_F(NetworkFileCommandsTest, AGroupCopiedByAClickPastesAtTheClickedPoint)
{
    auto group = std::make_unique<CNetworkGroup>();
    group->SetPos(100, 60);
    Data().m_circuit.AddGroup(std::move(group));
    // A neuron's tag is the index of its group, so both neurons become members of group 0.
    N(0).tag = 0;
    N(1).tag = 0;
    Paint();
    const CRect box = Data().m_circuit.Group(0)->GetRect();
    // From the menu: the group clicked next.
    Run(ID_NET_CTX_COPY_GROUP);
    Click(box.CenterPoint());
    ASSERT_TRUE(OnClipboard(CF_GROUP));

    Run(ID_NET_CTX_PASTE_GROUP);
    Click(CPoint(400, 260));
    ASSERT_EQ(Data().m_circuit.m_groups.GetSize(), 2);
    // The two members are copied along with the box, which takes the network from 2 neurons to 4.
    // Their tags are renumbered from the copied group's index 0 to the new group's index 1.
    ASSERT_EQ(Data().m_circuit.NeuronCount(), 4);
    EXPECT_EQ(CPoint(Data().m_circuit.Group(1)->x, Data().m_circuit.Group(1)->y), CPoint(400, 260));
    EXPECT_EQ(N(3).tag, 1);

    // From the context menu on the new group, pasted at the context point.
    QApplication::clipboard()->clear();
    RunFromContext(ID_NET_CTX_COPY_GROUP, CPoint(400, 260), -1, 1);
    ASSERT_TRUE(OnClipboard(CF_GROUP));
    RunFromContext(ID_NET_CTX_PASTE_GROUP, CPoint(600, 450));
    ASSERT_EQ(Data().m_circuit.m_groups.GetSize(), 3);
    EXPECT_EQ(CPoint(Data().m_circuit.Group(2)->x, Data().m_circuit.Group(2)->y), CPoint(600, 450));
}

TEST_F(NetworkFileCommandsTest, ReportsGoToAFileOrTheClipboardWithTheHeader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("whole.txt"));
    ui.AnswerFile(path);
    // A report on the whole network needs no pick, so the file is asked for during the command and
    // its answer has to be set before.
    Run(ID_NET_EXPORT_WHOLE_FILE);
    const QString whole = ReadText(path);
    EXPECT_TRUE(whole.startsWith(QStringLiteral("Axonetta Network model - ") + Title() +
                                 QStringLiteral("\r\n-----\t-----\t-----\t-----\t-----\t-----\t\r\n")))
        << whole.left(200).toStdString();
    EXPECT_TRUE(whole.contains(QStringLiteral("NETWORK CONNECTIONS\r\n")));

    Run(ID_NET_EXPORT_CX_CLIPBOARD);
    // The expected text is built by the report functions themselves, so this checks that the
    // command joins header and body and sends them to the clipboard, not what the body says.
    // Clipboard lines end in "\n" where those of a file end in "\r\n".
    EXPECT_EQ(QApplication::clipboard()->text(), netreport::Header(Title()) + GetConnexionText(Data()));
    Run(ID_NET_EXPORT_DRUGS_CLIPBOARD);
    EXPECT_EQ(QApplication::clipboard()->text(), netreport::Header(Title()) + netreport::GetDrugsText(Data()));
    Run(ID_NET_EXPORT_STIMULI_CLIPBOARD);
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("EXTERNAL STIMULI\n")));

    // One neuron: clicked first, then the file asked for.
    const QString one = dir.filePath(QStringLiteral("one.txt"));
    Run(ID_NET_EXPORT_NEURON_FILE);
    ui.AnswerFile(one);
    Click(N(1).GetCentre());
    // The index 1 clicked above appears in the report as ID 2.
    EXPECT_TRUE(ReadText(one).contains(QStringLiteral("NEURON: ID\t2\r\n")));
    Run(ID_NET_EXPORT_NEURON_CLIPBOARD);
    Click(N(0).GetCentre());
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("NEURON: ID\t1\n")));
}

TEST_F(NetworkFileCommandsTest, AReportFileThatCannotBeOpenedIsSaid)
{
    QTemporaryDir dir;
    // Opening a file for writing does not create the folders above it, so a path through a folder
    // that does not exist is sure to fail.
    ui.AnswerFile(dir.filePath(QStringLiteral("missing/folder/report.txt")));
    ui.ExpectMessage(QStringLiteral("Couldn't open file"));
    Run(ID_NET_EXPORT_NEURONS_FILE);
    EXPECT_EQ(ui.messages.size(), 1u);
}

// When the items are enabled: the access flags, the run state, the clipboard's formats
// and what the network holds.
TEST_F(NetworkFileCommandsTest, TheItemsFollowTheirRules)
{
    NetworkCommandState state;
    // The state is captured by reference, so each change made to it below counts from the next
    // call on. The rules are asked directly, without the view.
    const auto on = [&](UINT id) { return NetworkCommandUpdate(id, Data(), state).enabled; };
    EXPECT_TRUE(on(ID_NET_CTX_LOAD_NEURON));
    EXPECT_FALSE(on(ID_NET_CTX_PASTE_NEURON));
    EXPECT_FALSE(on(ID_NET_CTX_PASTE_CIRCUIT));
    EXPECT_FALSE(on(ID_NET_CTX_PASTE_GROUP));
    EXPECT_FALSE(on(ID_NET_PASTE_DESCRIPTIONS));
    EXPECT_FALSE(on(ID_NET_CTX_COPY_SELECTED_CIRCUIT)); // nothing selected
    EXPECT_FALSE(on(ID_NET_CTX_COPY_GROUP));            // no group
    state.clipboardHasNeuron = state.clipboardHasCircuit = state.clipboardHasGroup = state.clipboardHasText = true;
    EXPECT_TRUE(on(ID_NET_CTX_PASTE_NEURON));
    EXPECT_TRUE(on(ID_NET_CTX_PASTE_CIRCUIT));
    EXPECT_TRUE(on(ID_NET_CTX_PASTE_GROUP));
    EXPECT_TRUE(on(ID_NET_PASTE_DESCRIPTIONS));
    // Loading and pasting only in run state none; copying and saving in any.
    state.runState = RUN_STOPPED;
    for (UINT id : {ID_NET_CTX_LOAD_NEURON, ID_NET_CTX_PASTE_NEURON, ID_NET_CTX_PASTE_CIRCUIT, ID_NET_CTX_PASTE_GROUP})
        EXPECT_FALSE(on(id)) << id;
    EXPECT_TRUE(on(ID_NET_CTX_SAVE_NEURON));
    EXPECT_TRUE(on(ID_NET_CTX_COPY_NEURON));
    // Each condition is put back before the next is tried, so that a disabled item can be blamed
    // on one cause.
    state.runState = RUN_NONE;
    // The layout-edit permission gates the pastes onto the layout.
    Data().m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowGroupCopy] = 0;
    EXPECT_FALSE(on(ID_NET_CTX_PASTE_CIRCUIT));
    EXPECT_FALSE(on(ID_NET_CTX_PASTE_GROUP));
    // Pasting a neuron is not tied to this permission; it depends on the add and delete permission
    // tried next.
    EXPECT_TRUE(on(ID_NET_CTX_PASTE_NEURON));
    Data().m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowGroupCopy] = 1;
    Data().m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowAddDel] = 0;
    // Copying a neuron is in this list although it adds nothing, while saving one is not: saving
    // follows the neuron properties permission instead.
    for (UINT id : {ID_NET_CTX_LOAD_NEURON, ID_NET_CTX_COPY_NEURON, ID_NET_CTX_PASTE_NEURON, ID_NET_CTX_PASTE_CIRCUIT})
        EXPECT_FALSE(on(id)) << id;
    EXPECT_TRUE(on(ID_NET_CTX_SAVE_NEURON));
    Data().m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowAddDel] = 1;
    Data().m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowNeuronProps] = 0;
    for (UINT id : {ID_NET_CTX_SAVE_NEURON, ID_NET_COPY_DESCRIPTIONS, ID_NET_PASTE_DESCRIPTIONS,
                    ID_NET_EXPORT_NEURONS_FILE, ID_NET_EXPORT_NEURON_CLIPBOARD, ID_NET_EXPORT_WHOLE_FILE})
        EXPECT_FALSE(on(id)) << id;
    Data().m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowNeuronProps] = 1;
    N(0).selected = 1;
    EXPECT_TRUE(on(ID_NET_CTX_COPY_SELECTED_CIRCUIT));

    // The reports of what the default network holds: one spiking connexion, one stimulus,
    // no compartment link, no neuromodulator.
    EXPECT_TRUE(on(ID_NET_EXPORT_WHOLE_CLIPBOARD));
    EXPECT_TRUE(on(ID_NET_EXPORT_SPIKING_FILE));
    EXPECT_FALSE(on(ID_NET_EXPORT_NONSPIKING_FILE));
    EXPECT_FALSE(on(ID_NET_EXPORT_ELECTRICAL_CLIPBOARD));
    EXPECT_FALSE(on(ID_NET_EXPORT_NEUROMOD_FILE));
    EXPECT_FALSE(on(ID_NET_EXPORT_LINK_MAP_FILE));
    // Compared with the data rather than with a fixed value, so the check holds whether or not the
    // default network has a stimulus.
    EXPECT_EQ(on(ID_NET_EXPORT_STIMULI_FILE), !Data().m_circuit.m_stimuli.empty());
    // A single link is enough to enable the link map.
    Data().m_circuit.m_compartLinks.m_links.push_back({0, 1});
    EXPECT_TRUE(on(ID_NET_EXPORT_LINK_MAP_CLIPBOARD));
    Data().m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowSynTypes] = 0;
    EXPECT_FALSE(on(ID_NET_EXPORT_SPIKING_FILE));
    // The whole report depends on the synapse types permission as well as on the neuron properties
    // one tried above, so withdrawing either disables it.
    EXPECT_FALSE(on(ID_NET_EXPORT_WHOLE_FILE));
}

// File > Export parameters as text holds each report under "To File" and "To Clipboard".
TEST(NetworkExportMenu, EachReportIsUnderBothItems)
{
    // Keyed by command ID, so the order of the items in the menu does not matter to the
    // comparison.
    std::map<UINT, QString> items;
    for (const MenuItem& top : ModelFileItems(3)) {
        if (top.text != QLatin1String("Export parameters as text"))
            continue;
        // Two levels are walked: the outer items are the destinations and the inner ones the
        // reports, joined into texts such as "To File > Whole circuit".
        for (const MenuItem& to : top.items)
            for (const MenuItem& item : to.items)
                items[item.id] = to.text + " > " + item.text;
    }
    const std::map<UINT, QString> expected = {
        {ID_NET_EXPORT_WHOLE_FILE, "To File > Whole circuit"},
        {ID_NET_EXPORT_WHOLE_CLIPBOARD, "To Clipboard > Whole circuit"},
        {ID_NET_EXPORT_NEURONS_FILE, "To File > All neurons/compartments"},
        {ID_NET_EXPORT_NEURONS_CLIPBOARD, "To Clipboard > All neurons/compartments"},
        {ID_NET_EXPORT_NEURON_FILE, "To File > Single neuron/compartment"},
        {ID_NET_EXPORT_NEURON_CLIPBOARD, "To Clipboard > Single neuron/compartment"},
        {ID_NET_EXPORT_LINK_MAP_FILE, "To File > Compartment link map"},
        {ID_NET_EXPORT_LINK_MAP_CLIPBOARD, "To Clipboard > Compartment link map"},
        {33232, "To File > Connections"},
        {33250, "To Clipboard > Connections"},
        {ID_NET_EXPORT_SPIKING_FILE, "To File > Spiking chemical synapses (used)"},
        {ID_NET_EXPORT_SPIKING_CLIPBOARD, "To Clipboard > Spiking chemical synapses (used)"},
        {ID_NET_EXPORT_NONSPIKING_FILE, "To File > Non-spiking chemical synapses (used)"},
        {ID_NET_EXPORT_NONSPIKING_CLIPBOARD, "To Clipboard > Non-spiking chemical synapses (used)"},
        {ID_NET_EXPORT_ELECTRICAL_FILE, "To File > Electrical synapses (used)"},
        {ID_NET_EXPORT_ELECTRICAL_CLIPBOARD, "To Clipboard > Electrical synapses (used)"},
        {ID_NET_EXPORT_NEUROMOD_FILE, "To File > Neuromodulators (used)"},
        {ID_NET_EXPORT_NEUROMOD_CLIPBOARD, "To Clipboard > Neuromodulators (used)"},
        {ID_NET_EXPORT_STIMULI_FILE, "To File > External stimuli"},
        {ID_NET_EXPORT_STIMULI_CLIPBOARD, "To Clipboard > External stimuli"},
        {33299, "To File > Drugs/Light"},
        {33300, "To Clipboard > Drugs/Light"},
    };
    // The maps are compared whole, so an item missing from the menu and an extra one both fail the
    // test.
    EXPECT_EQ(items, expected);
}

} // namespace
