// The parameter reports: which sections the whole circuit holds, the neuron classes under
// one ID list, the drug tables, and the report's way to a file or the clipboard.
#include "network/NetworkTestSupport.h"

#include "controls/IDLists.h"
#include "controls/Output.h"
#include "models/network/core/NetworkData.h"
#include "models/network/core/NetworkReports.h"
#include "models/network/editor/NetworkFileCommands.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace networktest {
namespace {

// The tests set up a circuit in the fixture's network, by hand or with CreateDefaultNetwork, and
// compare the plain text built from it with the expected headings, tabs and line feeds. The
// network is made anew for each test, so changed neurons, drugs or types do not carry over.
// Towards the end the text goes on through netfiles to a file, the clipboard or a dialog; there
// the expected dialog or message is set up on ui before the call that brings it up.
class ParameterReportTest : public MembraneTest {
protected:
    CNetworkData network;
};

int Count(const QString& text, const QString& what)
{
    // QString counts overlapping matches too and minds upper and lower case, so the search text
    // should be a full heading.
    return int(text.count(what));
}

TEST_F(ParameterReportTest, OneNeuronWithoutConnexionsHasTheNeuronsAndDrugsSectionsOnly)
{
    network.m_editing.AddNeuron(100, 100);
    const QString text = netreport::GetWholeCircuitText(network);
    // startsWith also proves that nothing comes before the neuron section. Index 0 goes in; the
    // list shows IDs counted from 1.
    EXPECT_TRUE(text.startsWith("NEURON/COMPARTMENT PROPERTIES\n\nNEURON (IDs)\t" + FormatIDList({0}) + "\n"));
    EXPECT_EQ(Count(text, "DRUGS and/or LIGHT\n\nTarget Definitions\n"), 1);
    // These are substrings: "SYNAPSES" alone covers the spiking, non-spiking and electrical
    // headings.
    for (const char* absent : {"COMPARTMENT LINK MAP", "NETWORK CONNECTIONS", "SYNAPSES", "NEUROMODULATORS",
                               "EXTERNAL STIMULI", "ZAPPED", "RANDOMIZED"})
        EXPECT_FALSE(text.contains(QLatin1String(absent))) << absent;
}

TEST_F(ParameterReportTest, IdenticalNeuronsShareOneIdRange)
{
    // The three neurons differ only in x (100, 150 and 200), so position must not split a class.
    for (int i = 0; i < 3; ++i)
        network.m_editing.AddNeuron(100 + 50 * i, 100);
    network.m_editing.AddNeuron(300, 300)->m_dDiameter = 80; // a class of its own
    network.m_circuit.Neuron(3)->name = QStringLiteral("big");
    const QString text = netreport::GetNeuronsText(network);
    // Two headings for four neurons: one for indices 0 to 2, one for index 3.
    EXPECT_EQ(Count(text, "NEURON (IDs)\t"), 2) << text.toStdString();
    // The three share one range of the program's ID-list form.
    const QString range = FormatIDList({0, 1, 2});
    EXPECT_EQ(range.trimmed(), "1 - 3");
    EXPECT_TRUE(text.contains("NEURON (IDs)\t" + range + "\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("NEURON (IDs)\t" + FormatIDList({3}) + "\n"));
    EXPECT_TRUE(text.contains("NEURON Descriptions\n" + range + "\tNeuron\n" + FormatIDList({3}) + "\tbig\n"));
    const QString separator = QString::fromLatin1(netreport::kSeparator);
    EXPECT_EQ(separator, "-----\t-----\t-----\t-----\t-----\t-----\t\n");
    // Set only after the texts above were built; index 1 must then be listed as ID 2.
    network.m_circuit.Neuron(1)->m_bZapped = 1;
    EXPECT_TRUE(netreport::GetNeuronsText(network).contains("ZAPPED NEURONS\n" + FormatIDList({1}) + "\n" + separator));
}

TEST_F(ParameterReportTest, TheDefaultCircuitHasItsSectionsInOrder)
{
    network.CreateDefaultNetwork();
    const QString text = netreport::GetWholeCircuitText(network);
    const qsizetype neurons = text.indexOf("NEURON/COMPARTMENT PROPERTIES");
    const qsizetype connexions = text.indexOf("NETWORK CONNECTIONS");
    // This heading is also the tail of the non-spiking one, so the match stands for the spiking
    // section only together with the check below that the non-spiking heading is absent.
    const qsizetype spiking = text.indexOf("SPIKING CHEMICAL SYNAPSES\n\nSynapse ID\ta\n");
    const qsizetype stimuli = text.indexOf("EXTERNAL STIMULI");
    const qsizetype drugs = text.indexOf("DRUGS and/or LIGHT");
    // indexOf gives -1 for a missing heading. As the first must be at 0 and each later one
    // strictly further on, a missing section fails here as well as a misplaced one.
    EXPECT_TRUE(neurons == 0 && neurons < connexions && connexions < spiking && spiking < stimuli && stimuli < drugs)
        << text.toStdString();
    EXPECT_FALSE(text.contains("NON-SPIKING CHEMICAL SYNAPSES"));
    EXPECT_FALSE(text.contains("ELECTRICAL SYNAPSES"));
}

TEST_F(ParameterReportTest, DrugTablesLeaveOutNamelessSlotsAndShowTimedOnes)
{
    // Emptying every slot first lets the whole text be compared, whatever drugs a new network
    // starts with.
    for (NetworkDrug& d : network.m_params.m_drugs)
        d = NetworkDrug();
    network.m_params.m_drugs[0].name = QStringLiteral("curare");
    network.m_params.m_drugs[0].spiking = QStringLiteral("ab");
    network.m_params.m_drugs[2].action = NetworkDrug::kActivate; // no name: left out
    const QString untimed = netreport::GetDrugsText(network);
    const QString separator = QString::fromLatin1(netreport::kSeparator);
    // Slot 0 is shown as number 1, empty target lists as "-". The action was never set, so "block"
    // is what a default NetworkDrug gives.
    EXPECT_EQ(untimed, "DRUGS and/or LIGHT\n\nTarget Definitions\n#\tName\tVolt-Dep Channels\tSpiking syn\tNon-spiking "
                       "syn\tElectrical syn\tAction\t Neuromod type\n1\tcurare\t-\tab\t-\t-\tblock\t-\n" +
                           separator + separator + "\n");

    network.m_params.m_ttx.timed = 1;
    network.m_params.m_ttx.onTime = 10;
    network.m_params.m_ttx.duration = 5;
    network.m_params.m_drugs[0].timed = 1;
    network.m_params.m_drugs[0].repeat = 1;
    network.m_params.m_drugs[0].repeatGap = 20;
    network.m_params.m_drugs[0].strength = 0.5;
    // The timed table follows once a drug is timed. TTX has no slot number and no repeat, hence
    // "-" in both columns, and its strength is a bare 1; curare's on time 0 and duration 10 are
    // defaults, as only its repeat, gap and strength were set.
    const QString timed = netreport::GetDrugsText(network);
    EXPECT_TRUE(timed.endsWith("\nDrug/Light Timed Application and Strength\n"
                               "#\tName\tAction\tOn time\tDuration\tRepeat gap\tStrength\n"
                               "-\tTTX\tblock\t10.000000\t5.000000\t-\t1\n"
                               "1\tcurare\tblock\t0.000000\t10.000000\t20.000000\t0.500000\n" +
                               separator + separator + "\n"))
        << timed.toStdString();
}

TEST_F(ParameterReportTest, AModulatingDrugNamesItsNeuromodulator)
{
    network.m_editing.AddNeuron(100, 100);
    network.m_params.m_drugs[5].name = QStringLiteral("slot name");
    network.m_params.m_drugs[5].action = NetworkDrug::kModulate;
    network.m_params.m_drugs[5].modulator = 2;
    network.m_types.m_neuromodTypes[2].m_strDescription = QStringLiteral("serotonin");
    // The type's description replaces the slot's own name, slot 5 is shown as 6, and modulator
    // index 2 becomes the letter c (0 is a, 1 is b).
    EXPECT_TRUE(netreport::GetDrugsText(network).contains("6\tserotonin\t-\t-\t-\t-\tmodulate\tc\n"));
    const QString whole = netreport::GetWholeCircuitText(network);
    // The circuit has no connexions, so the drug alone brings this section in, and it starts with
    // c, not with a.
    EXPECT_TRUE(whole.contains("NEUROMODULATORS\n\nNeuromodulator ID\tc\n"));
}

TEST_F(ParameterReportTest, OneNeuronsReport)
{
    network.CreateDefaultNetwork();
    // Index 1 is the neuron reported as ID 2; zapping it adds the state line that must close the
    // report.
    network.m_circuit.Neuron(1)->m_bZapped = 1;
    const QString text = netreport::GetNeuronText(network, 1);
    EXPECT_TRUE(text.startsWith("NEURON: ID\t2\nDescription\tpost-synaptic neuron\nPassive properties\t"));
    EXPECT_TRUE(text.endsWith("State:\tZAPPED\n"));
}

TEST_F(ParameterReportTest, ToAFileWithWindowsLineEndsOrToTheClipboard)
{
    network.CreateDefaultNetwork();
    const QString section = netreport::GetDrugsText(network);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drugs.txt"));
    ASSERT_EQ(netfiles::ExportReportToFile(section, QStringLiteral("circuit.kvtm"), QStringLiteral("Save"), path), 1);
    QFile file(path);
    // Opened without QIODevice::Text, which could turn "\r\n" into "\n" on reading and hide what
    // was written.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("Axonetta Network model - circuit.kvtm\r\n-----\t-----\t-----\t-----\t-----\t-----\t"
                                 "\r\n\r\nDRUGS and/or LIGHT\r\n"));
    EXPECT_FALSE(bytes.contains("\r\r"));
    // Equal counts mean that no line feed stands without its carriage return; the check above
    // catches line ends converted twice.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));

    ASSERT_EQ(netfiles::ExportReportToClipboard(nullptr, section, QStringLiteral("circuit.kvtm")), 1);
    // Unlike the file, the clipboard text keeps the report's line ends as they are.
    EXPECT_EQ(QApplication::clipboard()->text(), netreport::Header(QStringLiteral("circuit.kvtm")) + section);
}

TEST_F(ParameterReportTest, TheRandomizedParametersInTheTextWindow)
{
    network.CreateDefaultNetwork();
    QString title, text;
    // The script runs while the dialog is up, so title and text are copied out there and compared
    // after the call returns.
    ui.ScriptDialog([&](CDialog& d) {
        title = d.windowTitle();
        text = GetDlgItemText(&d, COutput::IDC_TEXT);
        return IDOK;
    });
    netfiles::ShowRandomizedParameters(nullptr, network);
    EXPECT_EQ(title, "Randomized Neuron parameters");
    // The window shows the table's "\r\n" line ends as plain line feeds.
    EXPECT_EQ(text,
              network.m_circuit.CopyNeuronPropertiesAsText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

TEST_F(ParameterReportTest, AFileThatCannotBeOpenedIsSaid)
{
    QTemporaryDir dir;
    ui.ExpectMessage(QStringLiteral("Couldn't open file"));
    // The temporary folder exists but "missing/folder" does not, and opening a file creates no
    // folders, so the open fails: 0 comes back where a written report gives 1.
    EXPECT_EQ(netfiles::ExportReportToFile(QStringLiteral("x\n"), QStringLiteral("t"), QStringLiteral("Save"),
                                           dir.filePath(QStringLiteral("missing/folder/report.txt"))),
              0);
}

} // namespace
} // namespace networktest
