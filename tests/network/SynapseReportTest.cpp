// The synapse types' text reports, line by line.
#include "NetworkTestSupport.h"

#include "models/network/core/SynapseTables.h"

namespace networktest {
namespace {

// Compares the text that synapse types write about themselves with literal strings, where a line
// is a label, a tab and a value. The types come from default tables or are default-constructed,
// get a few fields changed and are then asked for their text. Together the tests pin which lines a
// setting brings in, drops or relabels, so a changed label, line order or default value shows up
// here.
class SynapseReportTest : public MembraneTest {};

TEST_F(SynapseReportTest, SpikingReports)
{
    SynapseTypeTables t;
    QString text;
    // Entry 5 has an empty description, so the report starts at the equilibrium potential. Its
    // single exponential shape also leaves out the fractional rise rate, and no voltage or Hebbian
    // lines follow.
    t.m_spikingTypes[5].DescribeAsText(text);
    EXPECT_EQ(text,
              "Equilibrium potential\t-10.000000\nMaximum conductance\t0.100000\nShape\tSingle exponential\nDecay "
              "rate\t3.000000\nRelative facilitation\t1.500000\nFacilitation decay rate\t100.000000\n");
    auto& d = t.m_spikingTypes[3]; // NMDA type: voltage dependent, linear
    // The double exponential adds the fractional rise rate, the Hebbian flag adds the learning
    // lines, and the nonzero calcium fraction adds the closing line.
    d.m_bDoubleExp = 1;
    d.m_bHebbian = 1;
    d.m_dFracCa = 0.1;
    text.clear();
    d.DescribeAsText(text);
    EXPECT_EQ(text, "Description\tNMDA type\nEquilibrium potential\t-10.000000\nMaximum conductance\t0.100000\n"
                    "Shape\tDouble exponential\nDecay rate\t50.000000\nFractional rise rate\t0.300000\nRelative "
                    "facilitation\t1.000000\nFacilitation decay rate\t1.000000\nVoltage dependent\ttrue\nDependency "
                    "function\tLinear\nPost-synaptic threshold\t-65.000000\nPost-synaptic saturate\t-30.000000\n"
                    "Hebbian\ttrue\nMaximum augmented relative conductance\t20.000000\nLearning increment\t0.100000\n"
                    "Learning window\t20.000000\nAllow forgetting\ttrue\nForgetting window\t10000.000000\n"
                    "Augmentation factor\t1.000000\nFraction current Ca\t0.100000\n");
    // With function 2 the equation text stands directly after the function's name, and the label
    // changes from "Dependency function" to "Transfer function".
    d.m_nDepFunction = 2;
    text.clear();
    d.DescribeAsText(text);
    EXPECT_TRUE(text.contains("Voltage dependent\ttrue\nTransfer function\tUser equation\nEquation\tg * (1 + 4 / (1 + "
                              "exp((-45- v) / 3)))\n"));
}

TEST_F(SynapseReportTest, NonSpikingReportsByDependencyAndModel)
{
    CNetworkNonSpikingSynapse n;
    n.m_nDependency = 1;
    n.m_nModelType = 1;
    QString text;
    n.DescribeAsText(text);
    EXPECT_EQ(text,
              "Equilibrium potential\t-10.000000\nMaximum conductance\t0.500000\nDependency\tPre-synaptic "
              "[calcium]\nModel type\tMulti-stage\nTransfer function\tLinear\nPre-synaptic threshold\t100.000000\n"
              "Pre-synaptic saturate\t150.000000\nClearance time\t5.000000\nMaximum release\t1.000000\nBinding "
              "slope\t0.250000\n");
    // Dependency 1 and 2 both read as calcium, but 2 reads as multi-stage even with model 0, while
    // 1 with model 0 stays direct.
    const struct {
        int dependency, model;
        const char* lines;
    } cases[] = {{0, 0, "Dependency\tPre-synaptic membrane potential\nModel type\tDirect\n"},
                 {0, 1, "Dependency\tPre-synaptic membrane potential\nModel type\tMulti-stage\n"},
                 {1, 0, "Dependency\tPre-synaptic [calcium]\nModel type\tDirect\n"},
                 {2, 0, "Dependency\tPre-synaptic [calcium]\nModel type\tMulti-stage\n"}};
    for (const auto& c : cases) {
        n.m_nDependency = c.dependency;
        n.m_nModelType = c.model;
        text.clear();
        n.DescribeAsText(text);
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.lines))) << c.dependency << c.model;
    }
}

TEST_F(SynapseReportTest, ElectricalReportsInNanosiemens)
{
    SynapseTypeTables t;
    QString text;
    t.m_electricalTypes[0].ToText(text);
    EXPECT_EQ(text, "Description\tnon-rectifying synapse\nNormal coupling\t10.000000\n");
    text.clear();
    t.m_electricalTypes[1].ToText(text);
    EXPECT_EQ(text, "Description\trectifying synapse\nNormal coupling\t10.000000\nRectify\ttrue\nTransfer "
                    "function\tLinear\nLow coupling\t1.000000\nTurn-on level\t0.000000\nSaturate level\t30.000000\n");
    // Function 1 swaps the turn-on and saturate levels for a mid point and an inverse slope; the
    // low coupling line stays in both forms.
    t.m_electricalTypes[1].m_nTransferFunction = 1;
    text.clear();
    t.m_electricalTypes[1].ToText(text);
    EXPECT_TRUE(text.endsWith("Transfer function\tSigmoid\nLow coupling\t1.000000\nMid point level\t15.000000\n"
                              "Inverse slope\t4.000000\n"));
}

TEST_F(SynapseReportTest, NeuromodulatorReportAndRow)
{
    CNetworkNeuromodSynapse m;
    // Only the electrical list is filled: the report leaves the two empty target lists out,
    // whereas the table row must keep their columns and writes "_" for them.
    m.m_strElectricalTargets = QStringLiteral("ab");
    m.m_strDescription = QStringLiteral("5-HT");
    QString text;
    m.ToText(text);
    EXPECT_EQ(text, "Name\t5-HT\nBase multiplier\t1.500000\nMaximum multiplier\t5.000000\nShape\tSingle exponential\n"
                    "Decay rate\t3.000000\nElectrical synapse channel target(s)\n\tab\n");
    QString row;
    // The row carries no type letter, and it gives the rise rate 0.3 even though the report omits
    // it for a single exponential.
    m.WriteTableRow(row);
    EXPECT_EQ(row, "5-HT\t0XFFFF00\t1.500000\t5.000000\t0\t3.000000\t0.300000\t_\t_\t_\tab\n");
}

} // namespace
} // namespace networktest
