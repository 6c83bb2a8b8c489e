// Circuits and single neurons between networks, files and the clipboard: where a pasted
// circuit lands, the refusal of part of a compartmental neuron, and the environment a
// paste keeps.
#include "network/NetworkTestSupport.h"

#include "membrane/BaseNeuron.h"
#include "models/network/core/NetworkData.h"
#include "models/network/core/NeuronEnvironment.h"
#include "models/network/editor/NetworkFileCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>

namespace networktest {
namespace {

// Starts each test from the default network: "pre-synaptic neuron" at index 0, "post-synaptic
// neuron" at index 1 and one connexion from the first to the second. A neuron pasted into it
// therefore gets index 2. Messages and file choices are scripted through ui before the call that
// raises them.
class CircuitClipboardTest : public MembraneTest {
protected:
    CircuitClipboardTest()
    {
        network.CreateDefaultNetwork();
        // Snapping would shift a pasted neuron off the click point, and the tests compare exact
        // positions. The grid test turns it on again.
        network.m_layout.m_bSnapToGrid = 0;
    }

    // Moves neuron i so that its rectangle's top-left corner is at (x, y).
    void PutCorner(int i, int x, int y)
    {
        // Offset takes a distance, so the present corner is subtracted from the wanted one.
        const CRect r = network.m_circuit.Neuron(i)->GetRect();
        network.m_circuit.Neuron(i)->Offset(x - r.left, y - r.top);
    }

    CNetworkData network;
};

TEST_F(CircuitClipboardTest, ThePastedCornerLandsOnTheClickPoint)
{
    // The source is placed away from the click point, so that a paste which merely kept the copied
    // position would fail.
    PutCorner(0, 120, 80);
    network.m_circuit.Neuron(0)->selected = 1;
    // The copy answers 1 when the circuit is on the clipboard and 0 when it was refused.
    ASSERT_EQ(netfiles::CopySelectedCircuit(nullptr, network), 1);
    const netfiles::PasteOutcome at = netfiles::PasteCircuitAt(nullptr, network, CPoint(300, 40), CPoint(0, 0));
    ASSERT_TRUE(at.changed);
    ASSERT_EQ(network.m_circuit.NeuronCount(), 3);
    EXPECT_EQ(at.firstNewNeuron, 2);
    EXPECT_EQ(network.m_circuit.Neuron(2)->GetRect().TopLeft(), CPoint(300, 40));
    EXPECT_EQ(network.m_circuit.Neuron(2)->name, "pre-synaptic neuron");
    // A scrolled view: the click point plus the scroll position.
    netfiles::PasteCircuitAt(nullptr, network, CPoint(290, 20), CPoint(10, 20));
    // Pasting does not use up the clipboard: the same copy gives a second new neuron, and (290 +
    // 10, 20 + 20) is again (300, 40).
    EXPECT_EQ(network.m_circuit.Neuron(3)->GetRect().TopLeft(), CPoint(300, 40));
}

TEST_F(CircuitClipboardTest, CopyThenPasteReproducesTheCircuitWithItsDescriptions)
{
    // A diameter set by the test, so that the comparison of properties below does not rest on
    // default values alone.
    network.m_circuit.Neuron(1)->m_dDiameter = 70;
    CNetworkData other;
    // The receiving network already holds a neuron, so the pasted ones get the indices 1 and 2 and
    // the connexion has to be renumbered from 0 → 1 to 1 → 2.
    other.m_editing.AddNeuron(50, 50);
    other.m_layout.m_bSnapToGrid = 0;
    // The same corner serves as the copy's reference and as the click point. The shift is
    // therefore zero, and the rectangles must match exactly.
    const CRect corner = network.m_circuit.Neuron(0)->GetRect();
    ASSERT_EQ(netfiles::CopyCircuit(nullptr, network, {0, 1}, corner.TopLeft()), 1);
    ASSERT_TRUE(netfiles::PasteCircuitAt(nullptr, other, corner.TopLeft(), CPoint(0, 0)).changed);
    ASSERT_EQ(other.m_circuit.NeuronCount(), 3);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(other.m_circuit.Neuron(i + 1)->IsSameProperties(*network.m_circuit.Neuron(i))) << i;
        EXPECT_EQ(other.m_circuit.Neuron(i + 1)->name, network.m_circuit.Neuron(i)->name);
        EXPECT_EQ(other.m_circuit.Neuron(i + 1)->GetRect(), network.m_circuit.Neuron(i)->GetRect());
    }
    ASSERT_EQ(other.m_circuit.m_cxList.GetSize(), 1);
    EXPECT_EQ(other.m_circuit.m_cxList.At(0)->m_nSource, 1);
    EXPECT_EQ(other.m_circuit.m_cxList.At(0)->m_nTarget, 2);
}

TEST_F(CircuitClipboardTest, PartOfACompartmentalNeuronIsRefusedAndTheClipboardKept)
{
    // Links both neurons into one compartmental neuron, so that selecting neuron 0 alone takes
    // just a part of it.
    network.m_circuit.m_compartLinks.m_links = {{0, 1}};
    // A text to recognise afterwards: the refusal has to come before anything is written to the
    // clipboard.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    ui.ExpectMessage(QStringLiteral("A circuit to be copied cannot contain just part of a compartmental neuron, it "
                                    "must contain all or none of it."));
    network.m_circuit.Neuron(0)->selected = 1;
    EXPECT_EQ(netfiles::CopySelectedCircuit(nullptr, network), 0);
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    // Both ends of the link together are whole, and an empty list breaks nothing apart, so it
    // passes too.
    EXPECT_TRUE(netfiles::HoldsWholeCompartmentNeurons(network, {0, 1}));
    EXPECT_TRUE(netfiles::HoldsWholeCompartmentNeurons(network, {}));
}

TEST_F(CircuitClipboardTest, PastedNeuronsSnapToTheGrid)
{
    network.m_layout.m_bSnapToGrid = 1;
    network.m_circuit.Neuron(0)->selected = 1;
    ASSERT_EQ(netfiles::CopySelectedCircuit(nullptr, network), 1);
    netfiles::PasteCircuitAt(nullptr, network, CPoint(303, 207), CPoint(0, 0));
    ASSERT_EQ(network.m_circuit.NeuronCount(), 3);
    const CPoint c = network.m_circuit.Neuron(2)->GetCentre();
    // Snapping a point already on the grid leaves it alone, so this holds only if the pasted
    // centre was snapped. It is the centre that lies on the grid, not the corner of the rectangle.
    EXPECT_EQ(network.m_editing.SnapToGrid(c.x, c.y), c);
}

TEST_F(CircuitClipboardTest, AShortPayloadChangesNothing)
{
    // Only the answer to the message is given here; its wording is not compared.
    ui.AnswerMessage(IDOK);
    EXPECT_FALSE(netfiles::PasteCircuitBytes(network, QByteArray(4, '\0'), CPoint(0, 0), CPoint(0, 0)).changed);
    EXPECT_EQ(network.m_circuit.NeuronCount(), 2);
    // A corner the offset cannot reach is refused before anything is read.
    ui.AnswerMessage(IDOK);
    // Taking INT32_MIN from the click point's 0 gives 2147483648, one more than a 32-bit integer
    // can hold.
    EXPECT_FALSE(
        netfiles::PasteCircuitBytes(network, I32s({INT32_MIN, 0, 0, 0, 0, 0}), CPoint(0, 0), CPoint(0, 0)).changed);
    EXPECT_EQ(network.m_circuit.NeuronCount(), 2);
}

TEST_F(CircuitClipboardTest, AGroupPastedLandsWithItsNeuronsOnTheClickPoint)
{
    auto group = std::make_unique<CNetworkGroup>();
    // The group's position is what lands on the click point: (380 + 20, 250 + 10) = (400, 260), a
    // shift of (300, 200) that its neurons must share.
    group->SetPos(100, 60);
    network.m_circuit.AddGroup(std::move(group));
    network.m_circuit.Neuron(0)->tag = 0;
    network.m_circuit.Neuron(1)->tag = 0;
    ASSERT_EQ(netfiles::CopyGroup(nullptr, network, 0), 1);
    const CPoint before = network.m_circuit.Neuron(1)->GetCentre();
    ASSERT_TRUE(netfiles::PasteGroupAt(nullptr, network, CPoint(380, 250), CPoint(20, 10)).changed);
    ASSERT_EQ(network.m_circuit.m_groups.GetSize(), 2);
    ASSERT_EQ(network.m_circuit.NeuronCount(), 4);
    EXPECT_EQ(CPoint(network.m_circuit.Group(1)->x, network.m_circuit.Group(1)->y), CPoint(400, 260));
    EXPECT_EQ(network.m_circuit.Neuron(3)->GetCentre(), CPoint(before.x + 300, before.y + 200));
    // The copied tag was 0; it has to become the new group's index, or the pasted neurons would
    // belong to the original group.
    EXPECT_EQ(network.m_circuit.Neuron(3)->tag, 1);
    EXPECT_EQ(network.m_circuit.Group(1)->name, "Group");
}

TEST_F(CircuitClipboardTest, ASynapseTableThroughTheClipboard)
{
    network.m_types.m_electricalTypes[4].m_dNormalCoupling = 0.125;
    // The 2 picks the table with the electrical types, and the paste below answers with the same
    // number for the table it has read, or -1 when it could read none.
    ASSERT_EQ(netfiles::CopySynapseTypes(nullptr, network, 2), 1);
    // Changed after the copy, so that 0.125 can only come back from the clipboard.
    network.m_types.m_electricalTypes[4].m_dNormalCoupling = 0.5;
    EXPECT_EQ(netfiles::PasteSynapseTypes(network), 2);
    EXPECT_EQ(network.m_types.m_electricalTypes[4].m_dNormalCoupling, 0.125);
    QApplication::clipboard()->clear();
    ui.ExpectMessage(QStringLiteral("Unable to read clipboard data."));
    EXPECT_EQ(netfiles::PasteSynapseTypes(network), -1);
}

// A neuron copied where the external [Na] differs from the receiving network's by delta.
TEST_F(CircuitClipboardTest, ThePasteEnvironmentWarnsFromOneTenMillionth)
{
    for (const double delta : {1e-8, 1e-7}) {
        // The concentration is a global value. It is raised only while the neuron is copied and
        // set back before the paste, which makes the two environments differ by delta.
        ExtracellularNa = 450 + delta;
        network.m_circuit.Neuron(0)->CopyToClipboard(nullptr);
        ExtracellularNa = 450;
        // The message shows six decimals, so a difference of 1e-7 gives the same 450.000000 on
        // both sides.
        if (delta >= 1e-7)
            ui.ExpectMessage(QStringLiteral("You are pasting from an environment where the external [Na] is "
                                            "450.000000.\nThe existing external [Na] (450.000000) will be retained."));
        const std::unique_ptr<CNetworkNeuron> pasted = netfiles::PasteNeuron(nullptr);
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(ExtracellularNa, 450);
    }
    // One message for both rounds together: the difference of 1e-8 passed in silence.
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(CircuitClipboardTest, ANeuronPastedAtAPointOrOntoANeuron)
{
    network.m_circuit.Neuron(1)->m_dDiameter = 90;
    network.m_circuit.Neuron(1)->m_bCylinder = 1;
    network.m_circuit.Neuron(1)->m_dLength = 400;
    network.m_circuit.Neuron(1)->CopyToClipboard(nullptr);
    // The answer is the new neuron's index. A single neuron is placed by its centre, (200 + 5, 150
    // + 10), whereas a circuit is placed by its corner.
    ASSERT_EQ(netfiles::PasteNeuronAt(nullptr, network, CPoint(200, 150), CPoint(5, 10)), 2);
    EXPECT_EQ(network.m_circuit.Neuron(2)->GetCentre(), CPoint(205, 160));
    EXPECT_EQ(network.m_circuit.Neuron(2)->m_dDiameter, 90);

    // Pasting onto a neuron replaces its properties but leaves its position and name, which are
    // noted here to compare afterwards. The clipboard still holds neuron 1.
    const CPoint place(network.m_circuit.Neuron(0)->x, network.m_circuit.Neuron(0)->y);
    const QString name = network.m_circuit.Neuron(0)->name;
    bool rectChanged = false;
    ASSERT_TRUE(netfiles::PasteNeuronOnto(nullptr, network, 0, rectChanged));
    EXPECT_TRUE(network.m_circuit.Neuron(0)->IsSameProperties(*network.m_circuit.Neuron(1)));
    EXPECT_EQ(CPoint(network.m_circuit.Neuron(0)->x, network.m_circuit.Neuron(0)->y), place);
    EXPECT_EQ(network.m_circuit.Neuron(0)->name, name);
    EXPECT_TRUE(rectChanged); // a cylinder now
}

TEST_F(CircuitClipboardTest, EveryDifferingValueIsSaidOnceAndPutBack)
{
    // The receiving network's values. The globals changed below stand for what a pasted neuron
    // brought with it.
    const NeuronEnvironment saved = NeuronEnvironment::Current();
    ExtracellularCa = saved.ca + 1;
    ECaVariable = saved.caMode ? 0 : 1;
    ENaVariable = saved.naMode ? 0 : 1;
    ui.ExpectMessage(QStringLiteral("You are pasting from an environment where the external [Ca] is 4.000000.\nThe "
                                    "existing external [Ca] (3.000000) will be retained."));
    ui.ExpectMessage(QStringLiteral("You are pasting from an environment using a variable Ca equilibrium "
                                    "potential.\nThe existing fixed Ca equilibrium potential will be retained."));
    ui.ExpectMessage(QStringLiteral("You are pasting from an environment using a variable Na equilibrium "
                                    "potential.\nThe existing fixed Na equilibrium potential will be retained."));
    // Compares the globals with saved, gives one message for each difference, in the order
    // scripted above, and restores the saved values. The external [Na] was not changed, so no
    // message mentions it.
    CheckPasteEnvironment(saved);
    EXPECT_EQ(ExtracellularCa, saved.ca);
    EXPECT_EQ(ECaVariable, saved.caMode);
    EXPECT_EQ(ENaVariable, saved.naMode);
}

TEST_F(CircuitClipboardTest, ANeuronSavedToAFileLoadsBack)
{
    network.m_circuit.Neuron(1)->m_dDiameter = 65;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cell.kvtm-nrn"));
    // SaveToFile takes no path but asks for one, so the answer has to be ready before the call.
    ui.AnswerFile(path);
    network.m_circuit.Neuron(1)->SaveToFile();
    const std::unique_ptr<CNetworkNeuron> loaded = LoadNetworkNeuronFile(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsSameProperties(*network.m_circuit.Neuron(1)));

    ui.ExpectMessage(QStringLiteral("The specified file could not be opened."));
    // A file that cannot be opened gives the message and a null pointer, no neuron with default
    // values.
    EXPECT_EQ(LoadNetworkNeuronFile(dir.filePath(QStringLiteral("none.kvtm-nrn"))), nullptr);
}

// A neuron file saved where the external [Na] was 500 and the Ca equilibrium potential
// variable, loaded into a network of 450 and fixed: each difference is asked about; Yes
// keeps the network's value, No takes the file's. Values that agree are not mentioned.
TEST_F(CircuitClipboardTest, LoadingANeuronFileAsksBeforeTakingItsEnvironment)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cell.kvtm-nrn"));
    // These values hold only while the file is written; each case below sets the network's own
    // values again before loading.
    ExtracellularNa = 500;
    ECaVariable = 1;
    ui.AnswerFile(path);
    network.m_circuit.Neuron(1)->SaveToFile();
    const QString naQuestion = QStringLiteral(
        "You are loading a neuron from an environment where the external [Na] is 500.000000.\nKeep the existing "
        "external [Na] (450.000000)? (No takes the file's value for the whole network.)");
    const QString caQuestion = QStringLiteral(
        "You are loading a neuron from an environment using a variable Ca equilibrium potential.\nKeep the existing "
        "fixed Ca equilibrium potential? (No takes the file's for the whole network.)");
    const struct {
        int keepNa, keepCa;
        double na;
        std::int32_t caMode;
    } cases[] = {{IDYES, IDYES, 450, 0}, {IDNO, IDYES, 500, 0}, {IDYES, IDNO, 450, 1}};
    for (const auto& c : cases) {
        // Tells a failing case by its two answers: with IDYES 6 and IDNO 7, No then Yes reads 76.
        SCOPED_TRACE(c.keepNa * 10 + c.keepCa);
        // Needed for each case, since a No leaves the file's value in the globals: after the
        // second case the external [Na] is 500.
        ExtracellularNa = 450;
        ECaVariable = 0;
        ui.ExpectMessage(naQuestion, c.keepNa);
        ui.ExpectMessage(caQuestion, c.keepCa);
        // The neuron is loaded whichever way the questions are answered; the answers decide only
        // about the environment.
        ASSERT_NE(LoadNetworkNeuronFile(path), nullptr);
        EXPECT_EQ(ExtracellularNa, c.na);
        EXPECT_EQ(ECaVariable, c.caMode);
        EXPECT_EQ(ExtracellularCa, 3);
        EXPECT_EQ(ENaVariable, 0);
    }
}

} // namespace
} // namespace networktest
