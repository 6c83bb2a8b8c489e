// The connexion list and the neuron descriptions as text: the text copied, every check of
// a pasted line with its message and line number, and what a paste does to the network.
#include "network/NetworkTestSupport.h"

#include "controls/NotifyNoShowAgain.h"
#include "models/network/core/NetworkCxText.h"
#include "models/network/core/NetworkData.h"
#include "models/network/editor/NetworkFileCommands.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"

#include <QApplication>
#include <QClipboard>

namespace networktest {
namespace {

// The nine column titles in the order of a data line's fields. The first Description belongs to
// the source and the second to the target. The line end is left out, so each test adds what it
// needs.
const QString kHeader =
    QStringLiteral("Source ID\tDescription\tTarget ID\tDescription\tType\tID\tDelay\tRandom factor\tGain modulator");

// Works on the default network of two neurons and one connexion. Suppressed notices outlive a
// test, so they are cleared both before and after each one; otherwise a notice suppressed in one
// test would be missing in another that waits for it.
class ConnexionTextTest : public MembraneTest {
protected:
    ConnexionTextTest()
    {
        CNotifyNoShowAgain::ClearSuppressed();
        network.CreateDefaultNetwork();
    }
    ~ConnexionTextTest() override { CNotifyNoShowAgain::ClearSuppressed(); }

    // The next keyed notice: its text is kept, and it is closed with OK.
    void ExpectNotice()
    {
        // The function runs only when the dialog opens, during the paste. It copies the texts into
        // members because the dialog is gone by the time the test compares them.
        ui.ScriptDialog([this](CDialog& d) {
            noticeTitle = d.windowTitle();
            noticeText = GetDlgItemText(&d, CNotifyNoShowAgain::IDC_TEXT);
            return IDOK;
        });
    }

    // The connexions as (source, target, kind, type, delay, random factor, gain).
    std::vector<std::tuple<int, int, int, int, double, double, double>> Connexions() const
    {
        // Tuples compare field by field, so a single EXPECT_EQ covers the values and the order of
        // the whole list.
        std::vector<std::tuple<int, int, int, int, double, double, double>> list;
        for (int i = 0; i < network.m_circuit.m_cxList.GetSize(); ++i) {
            const CNetworkConnexion& cx = *network.m_circuit.m_cxList.At(i);
            list.emplace_back(cx.m_nSource, cx.m_nTarget, cx.m_nKind, cx.m_nType, cx.m_dDelay, cx.m_dRandomFactor,
                              cx.m_dGain);
        }
        return list;
    }

    CNetworkData network;
    QString noticeTitle, noticeText;
};

TEST_F(ConnexionTextTest, AnEmptyListIsTitleHeaderAndOneEmptyLine)
{
    network.m_circuit.m_cxList.RemoveAll();
    // The first line end closes the header and the second makes the empty line, which is also what
    // ends the data when the text is read back.
    EXPECT_EQ(GetConnexionText(network), QStringLiteral("NETWORK CONNECTIONS\n") + kHeader + "\n\n");
}

TEST_F(ConnexionTextTest, OneLinePerConnexionInListOrder)
{
    network.m_editing.AddNeuron(300, 300)->name = QStringLiteral("third");
    // Indices count from 0 and the IDs in the text from 1, so 2 → 0 is written as 3 and 1. Type 3
    // becomes the letter d, since a stands for 0.
    auto* cx = network.m_editing.AddConnexion(2, 0);
    cx->m_nKind = CX_ELECTRICAL;
    cx->m_nType = 3;
    cx->m_dDelay = 1.5;
    cx->m_dRandomFactor = 0.25;
    cx->m_dGain = 2;
    EXPECT_EQ(GetConnexionText(network),
              QStringLiteral("NETWORK CONNECTIONS\n") + kHeader +
                  "\n1\tpre-synaptic neuron\t2\tpost-synaptic neuron\tspiking\ta\t0.000000\t1.000000\t1.000000\n"
                  "3\tthird\t1\tpre-synaptic neuron\telectrical\td\t1.500000\t0.250000\t2.000000\n\n");
}

// Each bad field of a line on the third line of a text, with its message.
TEST_F(ConnexionTextTest, EveryCheckWithItsMessage)
{
    // Each case breaks one field and leaves those before it good, so that the message can come
    // from that check alone.
    struct Case {
        const char* line;
        QString message;
    };
    // The upper limit of 2 in the messages is the neuron count passed to ReadConnexionText. The
    // kind and the letter are compared with their case, so "Spiking" and "A" fail. The last line
    // has only eight fields, and the missing ninth is reported as a bad gain modulator.
    const Case cases[] = {
        {"0\ta\t2\tb\tspiking\ta\t0\t1\t1",
         "Error on line 3.\r\nFirst column should be Source ID in the range 1 : 2.\r\nSkipping line."},
        {"3\ta\t2\tb\tspiking\ta\t0\t1\t1",
         "Error on line 3.\r\nFirst column should be Source ID in the range 1 : 2.\r\nSkipping line."},
        {"1\ta\t3\tb\tspiking\ta\t0\t1\t1",
         "Error on line 3.\r\nThird column should be Target ID in the range 1 : 2.\r\nSkipping line."},
        {"1\ta\t2\tb\tSpiking\ta\t0\t1\t1",
         "Error on line 3. Skipping line. Synaptic type must be 'spiking' 'non-spiking' or 'electrical'."},
        {"1\ta\t2\tb\tspiking\tA\t0\t1\t1", "Error on line 3. Synapse ID type must be in the range a : z."},
        {"1\ta\t2\tb\tspiking\tab\t0\t1\t1", "Error on line 3. Synapse ID type must be in the range a : z."},
        {"1\ta\t2\tb\tspiking\ta\t-0.1\t1\t1",
         "Error on line 3. Column should contain synaptic delay, and value must not be negative."},
        {"1\ta\t2\tb\tspiking\ta\tnone\t1\t1",
         "Error on line 3. Column should contain synaptic delay, and value must not be negative."},
        {"1\ta\t2\tb\tspiking\ta\t0\t-0.1\t1",
         "Error on line 3. Column should contain random factor, and value must not be negative."},
        {"1\ta\t2\tb\tspiking\ta\t0\t1\t-0.1",
         "Error on line 3. Column should contain gain modulator, and value must not be negative."},
        {"1\ta\t2\tb\tspiking\ta\t0\t1",
         "Error on line 3. Column should contain gain modulator, and value must not be negative."},
    };
    for (const Case& c : cases) {
        const NetworkCxTextRead read =
            ReadConnexionText(QStringLiteral("NETWORK CONNECTIONS\n") + kHeader + "\n" + c.line + "\n", 2);
        EXPECT_EQ(read.error, c.message) << c.line;
        EXPECT_TRUE(read.rows.empty()) << c.line;
    }
}

TEST_F(ConnexionTextTest, ZeroIsAcceptedInEachValueColumnAndTrailingCharactersIgnored)
{
    // " 2x " is read as 2 and gives index 1, the description loses the spaces around it, z is type
    // 25, and "0 ms" is read as 0. Zero is the lowest value allowed; the -0.1 of the test above is
    // refused.
    const NetworkCxTextRead read =
        ReadConnexionText(QStringLiteral(" 2x \t b \t1\tc\tnon-spiking\tz\t0\t0\t0 ms\n"), 2);
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    ASSERT_EQ(read.rows.size(), 1u);
    const NetworkCxTextRow& r = read.rows[0];
    EXPECT_EQ(r.source, 1);
    EXPECT_EQ(r.sourceDescription, "b");
    EXPECT_EQ(r.target, 0);
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.type, 25);
    EXPECT_EQ(r.delay, 0);
    EXPECT_EQ(r.randomFactor, 0);
    EXPECT_EQ(r.gain, 0);
}

TEST_F(ConnexionTextTest, ABlankLineEndsTheDataAndLeadingLinesAreSkipped)
{
    // Without title and header the lines read the same; a bad line after the blank one
    // is never read.
    const NetworkCxTextRead read = ReadConnexionText(
        QStringLiteral("\r\nnotes\r\n1\ta\t2\tb\tspiking\ta\t1\t1\t1\r\n2\tb\t1\ta\telectrical\tb\t0\t1\t1\r\n\r\n"
                       "9\tbad\n"),
        2);
    // The line "9 bad" would be out of range for two neurons, so the empty error shows that
    // reading stopped before it. The blank line at the very start ended nothing: only one after
    // the connexions does.
    EXPECT_TRUE(read.error.isEmpty());
    EXPECT_EQ(read.rows.size(), 2u);
    EXPECT_TRUE(ReadConnexionText(QStringLiteral("title only\nheader\n"), 2).rows.empty());
}

TEST_F(ConnexionTextTest, ARefusedPasteChangesNothing)
{
    // Noted before the paste, so that the whole list can be compared afterwards and not just its
    // length.
    const auto before = Connexions();
    // The notice with the line's error comes first, then the message that the paste is refused.
    ExpectNotice();
    ui.ExpectMessage(QStringLiteral("You must correct syntax errors before pasting."));
    // The first line is good and renames both neurons; the second fails after its
    // descriptions.
    const netfiles::PasteOutcome outcome = netfiles::PasteConnexionText(
        network, QStringLiteral("1\tnew one\t2\tnew two\tspiking\ta\t0\t1\t1\n2\tx\t1\ty\tspiking\tA\t0\t1\t1\n"));
    EXPECT_FALSE(outcome.changed);
    EXPECT_EQ(noticeTitle, "Notification");
    EXPECT_EQ(noticeText, "Error on line 2. Synapse ID type must be in the range a : z.");
    EXPECT_EQ(Connexions(), before);
    // The whole text has to be read without error before anything is applied. A paste working line
    // by line would have left "new one" and "new two" here.
    EXPECT_EQ(network.m_circuit.Neuron(0)->name, "pre-synaptic neuron");
    EXPECT_EQ(network.m_circuit.Neuron(1)->name, "post-synaptic neuron");
}

TEST_F(ConnexionTextTest, TheFormatNoticeCanBeSuppressed)
{
    const QString bad = QStringLiteral("1\ta\t2\tb\tspiking\tA\t0\t1\t1\n");
    ui.ScriptDialog([](CDialog& d) {
        // The box has to be ticked before OK closes the dialog, or the choice would not be there
        // to be kept.
        d.ClickButton(CNotifyNoShowAgain::IDC_NOSHOWAGAIN);
        d.ClickButton(IDOK);
        return IDOK;
    });
    ui.ExpectMessage(QStringLiteral("You must correct syntax errors before pasting."));
    netfiles::PasteConnexionText(network, bad);
    // No dialog is scripted for the second paste: the notice stays away, but the message of the
    // refusal still comes.
    ui.ExpectMessage(QStringLiteral("You must correct syntax errors before pasting."));
    netfiles::PasteConnexionText(network, bad);
    EXPECT_EQ(ui.dialogsShown.size(), 1);
}

TEST_F(ConnexionTextTest, NoAppendsYesReplacesCancelKeeps)
{
    // The descriptions equal the present names and the line runs from 2 to 1, the reverse of the
    // default connexion, so the source alone tells the two apart.
    const QString text = QStringLiteral("2\tpost-synaptic neuron\t1\tpre-synaptic neuron\tnon-spiking\tc\t0.5\t1\t1\n");
    ui.ExpectMessage(QStringLiteral("Delete existing connexions before pasting?"), IDCANCEL);
    EXPECT_FALSE(netfiles::PasteConnexionText(network, text).changed);
    EXPECT_EQ(network.m_circuit.m_cxList.GetSize(), 1);

    ui.ExpectMessage(QStringLiteral("Delete existing connexions before pasting?"), IDNO);
    EXPECT_TRUE(netfiles::PasteConnexionText(network, text).changed);
    ASSERT_EQ(network.m_circuit.m_cxList.GetSize(), 2);
    EXPECT_EQ(network.m_circuit.m_cxList.At(0)->m_nSource, 0); // the old one stays in front
    EXPECT_EQ(network.m_circuit.m_cxList.At(1)->m_nSource, 1);
    EXPECT_EQ(network.m_circuit.m_cxList.At(1)->m_nKind, CX_NONSPIKING);
    // The letter c counts from a = 0 and so gives 2.
    EXPECT_EQ(network.m_circuit.m_cxList.At(1)->m_nType, 2);
    EXPECT_EQ(network.m_circuit.m_cxList.At(1)->m_dDelay, 0.5);

    // The list holds two connexions by now. Yes removes both before the pasted one is added, hence
    // the count of 1.
    ui.ExpectMessage(QStringLiteral("Delete existing connexions before pasting?"), IDYES);
    EXPECT_TRUE(netfiles::PasteConnexionText(network, text).changed);
    EXPECT_EQ(network.m_circuit.m_cxList.GetSize(), 1);
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONQUESTION));
}

TEST_F(ConnexionTextTest, CopyThenPasteReproducesTheList)
{
    network.m_editing.AddNeuron(300, 300)->name = QStringLiteral("third");
    auto* a = network.m_editing.AddConnexion(2, 1);
    a->m_nKind = CX_ELECTRICAL;
    a->m_nType = 7;
    // 3.25, 0.5 and 1.75 are exact both in binary and in the six decimals of the text, so they
    // come back unchanged. A value with more decimals would be rounded on the way.
    a->m_dDelay = 3.25;
    a->m_dGain = 0.5;
    auto* b = network.m_editing.AddConnexion(1, 2);
    b->m_dRandomFactor = 1.75;
    const auto before = Connexions();
    ASSERT_EQ(netfiles::CopyConnexions(nullptr, network), 1);
    ui.ExpectMessage(QStringLiteral("Delete existing connexions before pasting?"), IDYES);
    const netfiles::PasteOutcome outcome = netfiles::PasteConnexions(network);
    EXPECT_TRUE(outcome.changed);
    // The text carries the names as well, but pasting equal names does not count as a change.
    EXPECT_FALSE(outcome.descriptionsChanged);
    EXPECT_EQ(Connexions(), before);
}

TEST_F(ConnexionTextTest, PastedDescriptionsRenameTheNeurons)
{
    // With no connexions left there is nothing to delete, so the paste does not ask and no answer
    // is scripted.
    network.m_circuit.m_cxList.RemoveAll();
    const netfiles::PasteOutcome outcome =
        netfiles::PasteConnexionText(network, QStringLiteral("1\tsensory\t2\tmotor\tspiking\tb\t0\t1\t1\n"));
    EXPECT_TRUE(outcome.descriptionsChanged);
    EXPECT_EQ(network.m_circuit.Neuron(0)->name, "sensory");
    EXPECT_EQ(network.m_circuit.Neuron(1)->name, "motor");
}

TEST_F(ConnexionTextTest, ATextWithoutConnexionsSaysSo)
{
    ui.ExpectMessage(
        QStringLiteral("The text holds no connexion: each line of a connexion starts with its source ID."));
    // A text without connexions is not a syntax error: it has its own message, and no notice with
    // a line number comes before it.
    EXPECT_FALSE(netfiles::PasteConnexionText(network, QStringLiteral("NETWORK CONNECTIONS\n")).changed);
}

// ---- Descriptions ----

TEST_F(ConnexionTextTest, DescriptionsCopiedAndPastedBack)
{
    EXPECT_EQ(GetDescriptionsText(network), "1\tpre-synaptic neuron\n2\tpost-synaptic neuron\n");
    ASSERT_EQ(netfiles::CopyDescriptions(nullptr, network), 1);
    // Changed after the copy, so that the old name can only come back from the clipboard.
    network.m_circuit.Neuron(0)->name = QStringLiteral("changed");
    const netfiles::PasteOutcome outcome = netfiles::PasteDescriptions(network);
    EXPECT_TRUE(outcome.descriptionsChanged);
    EXPECT_EQ(network.m_circuit.Neuron(0)->name, "pre-synaptic neuron");
}

TEST_F(ConnexionTextTest, DescriptionPasteStopsAtABadLineKeepingTheLinesBefore)
{
    ui.ExpectMessage(QStringLiteral("Neuron ID must be in range 1 : 2."));
    // The ID is checked against the network's two neurons, so 3 is the first one too high.
    netfiles::PasteDescriptionsText(network, QStringLiteral("3\tthree\n"));
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONSTOP));

    ui.ExpectMessage(QStringLiteral("Syntax error: Each line should be 'Neuron ID, tab, text description'"));
    // Unlike the connexion text, descriptions are applied line by line: the first line renames
    // neuron 0, "x" stops the paste, and the third line is never reached. The outcome still
    // reports the change already made.
    const netfiles::PasteOutcome outcome =
        netfiles::PasteDescriptionsText(network, QStringLiteral("1\tA\nx\tsecond\n2\tnever\n"));
    EXPECT_TRUE(outcome.descriptionsChanged);
    EXPECT_EQ(network.m_circuit.Neuron(0)->name, "A");
    EXPECT_EQ(network.m_circuit.Neuron(1)->name, "post-synaptic neuron");

    ui.ExpectMessage(QStringLiteral("Syntax error: Each line should be 'Neuron ID, tab, text description'"));
    // A valid ID is not enough: without a tab the line counts as a syntax error and not as a wrong
    // ID.
    netfiles::PasteDescriptionsText(network, QStringLiteral("2 no tab\n"));
}

} // namespace
} // namespace networktest
