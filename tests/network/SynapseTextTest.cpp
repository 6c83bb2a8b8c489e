// The synapse-type tables as text: the copy's layout, the paste back, and every refusal.
#include "NetworkTestSupport.h"

#include "models/network/core/SynapseTables.h"

#include <QStringList>

namespace networktest {
namespace {

// Exercises the tab-separated text form of the four synapse-type tables, numbered 0 spiking, 1
// non-spiking, 2 electrical and 3 neuromodulator. A test copies a table to text, usually alters a
// field or two with WithField, pastes the text back and then looks at the stored entries and at
// the messages shown. Message answers are queued on ui before the paste that uses them, in the
// order in which the paste will ask. Stored4 takes a snapshot of the four tables, so that a
// refused paste can be shown to have changed nothing. The last part, built only with the address
// sanitizer, counts the allocations of a paste.
class SynapseTextTest : public MembraneTest {
protected:
    // The table text with one field of row k replaced (columns counted from 0, the letter).
    static QString WithField(const QString& text, int row, int column, const QString& value)
    {
        // Splitting keeps the empty piece after the last line end, so joining again gives back the
        // same text apart from the one field.
        QStringList lines = text.split(QLatin1Char('\n'));
        QStringList cols = lines[row + 2].split(QLatin1Char('\t'));
        cols[column] = value;
        lines[row + 2] = cols.join(QLatin1Char('\t'));
        return lines.join(QLatin1Char('\n'));
    }
    // The four tables copied one after another, for comparing whole states. Numbers are compared
    // as printed, with six decimals, so a smaller difference would not show.
    QString Stored4(SynapseTypeTables& t)
    {
        QString all;
        for (int k = 0; k < 4; ++k)
            all += t.CopySynapseTypesAsText(k);
        return all;
    }
};

TEST_F(SynapseTextTest, SpikingTableLayout)
{
    const SynapseTypeTables t;
    const QString text = t.CopySynapseTypesAsText(0);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // An ASSERT, because the checks below index lines up to 28 and must not run on a shorter list.
    ASSERT_EQ(lines.size(), 29); // title, header, 26 rows, and nothing after the last line end
    EXPECT_EQ(lines[0], "Spiking Chemical Synapses");
    EXPECT_EQ(lines[1], "Type\tDescription\tColour\tEquil pot\tSyn cond\tShape (0:1)\tDecay rate\tRise rate\tRel "
                        "facil\tFacil decay\tVolt dep (0,1)\tVolt dep eqn type (0:2)\tThresh pot\tFull pot\tMid "
                        "pot\tSlope\tUser eqn\tHebbian (0,1)\tMax aug\tLearning inc\tLearning time\tAllow forget "
                        "(0,1)\tForget time\tConsolidation\t Frac Na\tFrac Ca");
    EXPECT_EQ(lines[2], "a\tnicotinic ACh\t0XFFFF00\t-10.000000\t0.100000\t0\t3.000000\t0.300000\t1.500000\t100.000000"
                        "\t0\t0\t-65.000000\t-30.000000\t-45.000000\t3.000000\tg * (1 + 4 / (1 + exp((-45- v) / "
                        "3)))\t0\t20.000000\t0.100000\t20.000000\t1\t10000.000000\t1.000000\t0.000000\t0.000000");
    EXPECT_TRUE(lines[7].startsWith("f\t_\t0XFFFF00\t"));
    EXPECT_TRUE(lines[27].startsWith("z\t_\t"));
    EXPECT_TRUE(lines[28].isEmpty());
}

TEST_F(SynapseTextTest, TheOtherTablesLayouts)
{
    SynapseTypeTables t;
    t.m_electricalTypes[2].m_colour = 0;
    t.m_neuromodTypes[0].m_strElectricalTargets = QStringLiteral("ab");
    const QStringList n = t.CopySynapseTypesAsText(1).split(QLatin1Char('\n'));
    EXPECT_EQ(n[0], "Non-Spiking Chemical Synapses");
    EXPECT_TRUE(n[1].contains("\tTranser type (0:1)\t"));
    EXPECT_EQ(n[3], "b\thyperpolarising IPSP\t0XFFFF00\t-70.000000\t0.500000\t0\t0\t0\t-55.000000\t-40.000000\t-40."
                    "000000\t5.000000\t100.000000\t150.000000\t100.000000\t5.000000\tg / (1 + exp((-40 - v) / "
                    "5))\t5.000000\t1.000000\t0.250000\t0\t0\t-65.000000\t-20.000000\t-40.000000\t5.000000\t1/(1 + "
                    "0.05 * exp(-0.08 * v))\t0.000000\t0.000000");
    const QStringList e = t.CopySynapseTypesAsText(2).split(QLatin1Char('\n'));
    EXPECT_EQ(e[0], "Electrical Synapses");
    // The header ends in a tab while the rows do not, so it splits into 13 columns against the 12
    // of a row.
    EXPECT_EQ(e[1], "Type\tDescription\tColour\tNormal cond\tLow cond\tRectify (0,1)\tTransfer eqn type (0:2)\tThresh "
                    "mem pot\tFull mem pot\tMid mem pot\tSlope mem\tUser eqn\t");
    EXPECT_EQ(e[3], "b\trectifying synapse\t0XFFFF00\t10.000000\t1.000000\t1\t0\t0.000000\t30.000000\t15.000000\t4."
                    "000000\t1 + 9 / (1 + exp((15 - v) / 4))");
    EXPECT_TRUE(e[4].startsWith("c\t_\t0\t10.000000\t")); // black is a bare 0
    const QStringList m = t.CopySynapseTypesAsText(3).split(QLatin1Char('\n'));
    EXPECT_EQ(m[0], "Neuromodulators");
    // The empty spiking and non-spiking lists are held by "_", which keeps the electrical list in
    // column 11.
    EXPECT_EQ(m[2], "a\t_\t0XFFFF00\t1.500000\t5.000000\t0\t3.000000\t0.300000\t_\t_\t_\tab");
    // Kinds outside 0 to 3 give an empty text on either side of the range.
    EXPECT_TRUE(t.CopySynapseTypesAsText(4).isEmpty());
    EXPECT_TRUE(t.CopySynapseTypesAsText(-1).isEmpty());
}

TEST_F(SynapseTextTest, CopyThenPasteLeavesEveryTableAsItWas)
{
    SynapseTypeTables t;
    // The values changed here have at most six decimals, so printing them loses nothing and the
    // comparison of texts below is a fair one.
    t.m_spikingTypes[5].m_dMaxG = 0.123456;
    t.m_spikingTypes[6].m_strEquation = QStringLiteral("g * 2");
    t.m_electricalTypes[3].m_dNormalCoupling = 0.0042;
    t.m_neuromodTypes[2].m_strChannelTargets = QStringLiteral("NaP KA");
    t.m_neuromodTypes[2].m_strSpikingTargets = QStringLiteral("ac");
    const QString before = Stored4(t);
    SynapseTypeTables back;
    // The paste is not told the kind; it finds it from the title and returns it, which is why the
    // result must equal k.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(back.PasteSynapseTypesFromText(t.CopySynapseTypesAsText(k)), k);
    EXPECT_EQ(Stored4(back), before);
    EXPECT_DOUBLE_EQ(back.m_electricalTypes[3].m_dNormalCoupling, 0.0042);
    // The "_" written for an empty description comes back as an empty string, not as an
    // underscore.
    EXPECT_EQ(back.m_spikingTypes[5].m_strDescription, "");
    EXPECT_EQ(back.m_neuromodTypes[2].m_strChannelTargets, "NaP KA");
    double g = 1;
    // Function 2 makes the type use its user equation, so "g * 2" turns the conductance 1 into 2.
    // The function is set after the paste, as the pasted row does not select it.
    back.m_spikingTypes[6].m_nDepFunction = 2;
    back.m_spikingTypes[6].ApplyVoltageDependence(g, 0);
    EXPECT_EQ(g, 2); // the pasted equation is compiled
}

TEST_F(SynapseTextTest, RowsGoToEntriesByPosition)
{
    SynapseTypeTables t;
    QString text = t.CopySynapseTypesAsText(0);
    // The letter q would name entry 16, but the row is the third one and must still go to entry 2.
    // Entry 16 keeping its 0.1 shows that the letter is not used for the choice.
    text = WithField(text, 2, 0, QStringLiteral("q"));
    text = WithField(text, 2, 4, QStringLiteral("0.9"));
    text = WithField(text, 2, 1, QStringLiteral("_"));
    EXPECT_EQ(t.PasteSynapseTypesFromText(text), 0);
    EXPECT_EQ(t.m_spikingTypes[2].m_dMaxG, 0.9);
    EXPECT_EQ(t.m_spikingTypes[2].m_strDescription, "");
    EXPECT_EQ(t.m_spikingTypes[16].m_dMaxG, 0.1);
}

TEST_F(SynapseTextTest, ShortTextsKeepWhatTheyDoNotCarry)
{
    SynapseTypeTables t;
    // Marks a field that the cut row does not reach, to show that the paste leaves it alone
    // instead of resetting it to a default.
    t.m_spikingTypes[1].m_dFracCa = 0.5;
    // Two rows, the second cut after its decay rate; a column that is not a number stays.
    const QString text = QStringLiteral("  Spiking Chemical Synapses \r\nheader\n\na\tone\t0XFF\t-20\tx\n"
                                        "b\ttwo\t0x10\t-30\t0.2\t1\t8\n");
    // The spaces and the carriage return around the title are tolerated, the header's wording is
    // not checked, and the blank line does not use up an entry: row a still lands in entry 0.
    EXPECT_EQ(t.PasteSynapseTypesFromText(text), 0);
    EXPECT_EQ(t.m_spikingTypes[0].m_strDescription, "one");
    EXPECT_EQ(t.m_spikingTypes[0].m_colour, 0xFFu);
    EXPECT_EQ(t.m_spikingTypes[0].m_dEquilibrium, -20);
    // The column holds "x", so the conductance stays at 0.1 while the columns before it are
    // stored.
    EXPECT_EQ(t.m_spikingTypes[0].m_dMaxG, 0.1);
    // The hexadecimal prefix is accepted with a small x as well as a capital one, so 0x10 is 16.
    EXPECT_EQ(t.m_spikingTypes[1].m_colour, 0x10u);
    EXPECT_EQ(t.m_spikingTypes[1].m_bDoubleExp, 1);
    EXPECT_EQ(t.m_spikingTypes[1].m_dDecayTau, 8);
    EXPECT_EQ(t.m_spikingTypes[1].m_dFracCa, 0.5);
    // No third row was given, so entry 2 keeps its description.
    EXPECT_EQ(t.m_spikingTypes[2].m_strDescription, "depolarizing IPSP");
}

TEST_F(SynapseTextTest, AnUnknownTitleIsRefused)
{
    SynapseTypeTables t;
    const QString before = Stored4(t);
    // The title must match in case and in full: the first text has small letters, the second is
    // empty and the third lacks the final s.
    for (const char* text : {"spiking chemical synapses\nh\na\tx\n", "", "Neuromodulator\n"}) {
        ui.ExpectMessage(
            QStringLiteral("Unrecognized format: first line should identify synaptic type (see Copy output)."));
        // -1 tells an unrecognized title apart from the kinds 0 to 3. The tables are shared by the
        // three texts and compared once after the loop.
        EXPECT_EQ(t.PasteSynapseTypesFromText(QString::fromLatin1(text)), -1);
        EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONEXCLAMATION));
    }
    EXPECT_EQ(Stored4(t), before);
}

// One refused value: the table's kind, the column counted with the letter as 0, the text put there
// and the message expected. The message leaves out the question about abandoning, which the tests
// append.
struct Refusal {
    int kind;
    int column;
    const char* value;
    const char* message;
};

// Each check's message, answered No: the field keeps the table's value.
TEST_F(SynapseTextTest, EveryRefusalTextWithNoKeepingTheCurrentValue)
{
    // Many values sit exactly on a limit that is excluded: a rise rate of 1 fails "< 1", and a
    // threshold of 30 fails against a full potential of 30, since equal is not below. Others lie
    // just past a limit that is included, such as a conductance of -1.
    const Refusal cases[] = {
        {0, 4, "-1", "Error in paste data for spiking chemical synapse type b.\nConductance must be >= 0."},
        {0, 5, "2", "Error in paste data for spiking chemical synapse type b.\nShape factor must be 0 or 1."},
        {0, 6, "0", "Error in paste data for spiking chemical synapse type b.\nDecay rate must be > 0."},
        {0, 7, "1", "Error in paste data for spiking chemical synapse type b.\nRise rate must be > 0 and < 1."},
        {0, 8, "-0.5", "Error in paste data for spiking chemical synapse type b.\nRelative faciliation must be >= 0."},
        {0, 9, "0", "Error in paste data for spiking chemical synapse type b.\nFaciliation decay must be > 0."},
        {0, 10, "-1",
         "Error in paste data for spiking chemical synapse type b.\nVoltage dependency must be 0 (false) "
         "or 1 (true)."},
        {0, 11, "3",
         "Error in paste data for spiking chemical synapse type b.\nVoltage dependent equation type must "
         "be in range 0 : 2."},
        {0, 12, "-30",
         "Error in paste data for spiking chemical synapse type b.\nThe threshold should be below the "
         "full potential."},
        {0, 17, "2",
         "Error in paste data for spiking chemical synapse type b.\nHebbian must be 0 (false) or 1 "
         "(true)."},
        {0, 18, "0.5", "Error in paste data for spiking chemical synapse type b.\nMaximum augmentation must be >= 1."},
        {0, 19, "0", "Error in paste data for spiking chemical synapse type b.\nLearning increment must be > 0."},
        {0, 20, "0.5", "Error in paste data for spiking chemical synapse type b.\nLearning time must be >= 1."},
        {0, 21, "7",
         "Error in paste data for spiking chemical synapse type b.\nAllow forget must be 0 (false) or 1 "
         "(true)."},
        {0, 22, "-1", "Error in paste data for spiking chemical synapse type b.\nForget time must be >= 0."},
        {0, 23, "0.9", "Error in paste data for spiking chemical synapse type b.\nConsolidation must be >= 1."},
        {0, 24, "1.5", "Error in paste data for spiking chemical synapse type b.\nFraction Na must be in range 0 : 1."},
        {0, 25, "-0.1",
         "Error in paste data for spiking chemical synapse type b.\nFraction Ca must be in range 0 : "
         "1."},
        {1, 5, "3",
         "Error in paste data for non-spiking chemical synapse type b.\nTransfer type must be in range 0 : "
         "2."},
        {1, 6, "2",
         "Error in paste data for non-spiking chemical synapse type b.\nModel type must be 0 (direct) or 1 "
         "(2-stage)."},
        {1, 7, "3",
         "Error in paste data for non-spiking chemical synapse type b.\nTransfer type must be 0 (membrane "
         "potential) or 2 ([Ca]i."},
        {1, 8, "-40",
         "Error in paste data for non-spiking chemical synapse type b.\nThe threshold should be below the "
         "full potential."},
        {1, 12, "150",
         "Error in paste data for non-spiking chemical synapse type b.\nThe threshold should be below "
         "the full concentration."},
        {1, 20, "5",
         "Error in paste data for non-spiking chemical synapse type b.\nVoltage dependency must be 0 "
         "(false) or 1 (true)."},
        {1, 21, "5",
         "Error in paste data for non-spiking chemical synapse type b.\nVoltage dependent equation type "
         "must be in range 0 : 2."},
        {1, 22, "0",
         "Error in paste data for non-spiking chemical synapse type b.\nThe voltage-dependent threshold "
         "should be below the full potential."},
        {1, 28, "-1",
         "Error in paste data for non-spiking chemical synapse type b.\nFraction Ca must be in range 0 : "
         "1."},
        {1, 27, "2",
         "Error in paste data for non-spiking chemical synapse type b.\nFraction Na must be in range 0 : "
         "1."},
        {2, 3, "-1", "Error in paste data for electrical synapse type b.\nConductance must be >= 0."},
        {2, 4, "-1", "Error in paste data for electrical synapse type b.\nConductance must be >= 0."},
        {2, 5, "2", "Error in paste data for electrical synapse type b.\nRectifcation must be 0 (false) or 1 (true)."},
        {2, 6, "-2", "Error in paste data for electrical synapse type b.\nTransfer type must be in range 0 : 2."},
        {2, 7, "30",
         "Error in paste data for electrical synapse type b.\nThe threshold should be below the full "
         "potential."},
        {3, 5, "2", "Error in paste data for neuromodulation type b.\nShape factor must be 0 or 1."},
        {3, 6, "0", "Error in paste data for neuromodulation type b.\nDecay rate must be > 0."},
        {3, 7, "0", "Error in paste data for neuromodulation type b.\nRise rate must be > 0 and < 1."},
        {3, 3, "-1", "Error in paste data for neuromodulation type b.\nBase multiplier must be >= 0."},
        {3, 4, "0", "Error in paste data for neuromodulation type b.\nMaximum multiplier must be > 0."},
    };
    for (const Refusal& c : cases) {
        // Fresh tables for each case, so that one refusal cannot hide or cause the next.
        SynapseTypeTables t;
        const QString text = t.CopySynapseTypesAsText(c.kind);
        const QString before = Stored4(t);
        // No means carry on without this value, so the paste runs to the end and still returns the
        // kind.
        ui.ExpectMessage(QString::fromUtf8(c.message) + QStringLiteral("\nAbandon further Paste?"), IDNO);
        EXPECT_EQ(t.PasteSynapseTypesFromText(WithField(text, 1, c.column, QString::fromLatin1(c.value))), c.kind);
        EXPECT_EQ(ui.messages.back().Buttons(), UINT(MB_YESNO));
        EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONEXCLAMATION));
        // The remaining fields were copied from the same table, so if the refused one is kept, the
        // whole text must be unchanged.
        EXPECT_EQ(Stored4(t), before) << c.message;
    }
}

TEST_F(SynapseTextTest, ValuesAtTheChecksEdgesPass)
{
    SynapseTypeTables t;
    QString text = t.CopySynapseTypesAsText(0);
    // No answers are queued here. The limits 0, 1 and 1 are included, while -1, 0.5 and 1.5 in the
    // same columns are refused in the test above.
    text = WithField(text, 0, 22, QStringLiteral("0")); // forget time 0 passes
    text = WithField(text, 0, 18, QStringLiteral("1"));
    text = WithField(text, 0, 24, QStringLiteral("1"));
    EXPECT_EQ(t.PasteSynapseTypesFromText(text), 0);
    EXPECT_EQ(t.m_spikingTypes[0].m_dForgetWindow, 0);
    EXPECT_EQ(t.m_spikingTypes[0].m_dMaxAug, 1);
    EXPECT_EQ(t.m_spikingTypes[0].m_dFracNa, 1);
}

TEST_F(SynapseTextTest, YesAbandonsAndKeepsTheRowsStoredBefore)
{
    SynapseTypeTables t;
    QString text = t.CopySynapseTypesAsText(0);
    // Three rows with three fates: row 0 is stored before the question, row 1 raises it and row 2
    // comes after it.
    text = WithField(text, 0, 4, QStringLiteral("0.5"));
    text = WithField(text, 1, 6, QStringLiteral("0"));
    text = WithField(text, 2, 4, QStringLiteral("0.7"));
    ui.ExpectMessage(QStringLiteral("Error in paste data for spiking chemical synapse type b.\nDecay rate must be > "
                                    "0.\nAbandon further Paste?"),
                     IDYES);
    // Abandoning still returns the kind, so the result does not tell a caller that the paste
    // stopped early.
    EXPECT_EQ(t.PasteSynapseTypesFromText(text), 0);
    EXPECT_EQ(t.m_spikingTypes[0].m_dMaxG, 0.5);
    // Row 1 keeps its decay rate of 10, and row 2 never receives its 0.7.
    EXPECT_EQ(t.m_spikingTypes[1].m_dDecayTau, 10);
    EXPECT_EQ(t.m_spikingTypes[2].m_dMaxG, 0.1);
}

TEST_F(SynapseTextTest, ABadEquationShowsTheParsersMessageFirst)
{
    SynapseTypeTables t;
    const QString text = WithField(t.CopySynapseTypesAsText(2), 0, 11, QStringLiteral("g * w"));
    // The parser's message comes first and its text is not compared, only answered; the check's
    // own message follows. The two answers must be queued in this order.
    ui.AnswerMessage(IDOK);
    ui.ExpectMessage(QStringLiteral("Error in paste data for electrical synapse type a.\nError in user transfer "
                                    "equation syntax.\nAbandon further Paste?"),
                     IDNO);
    EXPECT_EQ(t.PasteSynapseTypesFromText(text), 2);
    // The count is asserted before messages[0] is read, and it also shows that one bad equation
    // brings exactly two messages.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].type, UINT(MB_OK));
    EXPECT_EQ(t.m_electricalTypes[0].m_strEquation, "1 + 9 / (1 + exp((15 - v) / 4))");
}

// The equation checks: the parser's own message first, then the check's.
TEST_F(SynapseTextTest, EveryEquationRefusal)
{
    const Refusal cases[] = {
        {0, 16, "v * q", "Error in paste data for spiking chemical synapse type b.\nError in user equation syntax."},
        {1, 16, "Ca +",
         "Error in paste data for non-spiking chemical synapse type b.\nError in user transfer equation "
         "syntax."},
        {1, 26, "x", "Error in paste data for non-spiking chemical synapse type b.\nError in user equation syntax."},
        {1, 4, "-2", "Error in paste data for non-spiking chemical synapse type b.\nConductance must be >= 0."},
    };
    for (const Refusal& c : cases) {
        SynapseTypeTables t;
        const QString before = Stored4(t);
        // The conductance case in column 4 involves no equation, so no parser message comes before
        // the check's own and no answer may be queued for one.
        if (c.column != 4)
            ui.AnswerMessage(IDOK);
        ui.ExpectMessage(QString::fromUtf8(c.message) + QStringLiteral("\nAbandon further Paste?"), IDNO);
        EXPECT_EQ(t.PasteSynapseTypesFromText(WithField(t.CopySynapseTypesAsText(c.kind), 1, c.column, c.value)),
                  c.kind);
        EXPECT_EQ(Stored4(t), before) << c.message;
    }
}

TEST_F(SynapseTextTest, NeuromodulatorLetterListsAreCleaned)
{
    SynapseTypeTables t;
    QString text = t.CopySynapseTypesAsText(3);
    // The underscores and the second a are dropped, so "__abca_" is stored as "abc" even though
    // the answer is No.
    text = WithField(text, 0, 9, QStringLiteral("__abca_"));
    // A lone "_" is the written form of an empty list and brings no message, so only two questions
    // are queued for three changed columns.
    text = WithField(text, 0, 10, QStringLiteral("_"));
    text = WithField(text, 0, 11, QStringLiteral("Xab"));
    ui.ExpectMessage(
        QStringLiteral("Illegal or duplicate spiking synapse indentifiers were removed\nAbandon further Paste?"), IDNO);
    ui.ExpectMessage(
        QStringLiteral("Illegal or duplicate electrical synapse indentifiers were removed\nAbandon further Paste?"),
        IDNO);
    EXPECT_EQ(t.PasteSynapseTypesFromText(text), 3);
    EXPECT_EQ(t.m_neuromodTypes[0].m_strSpikingTargets, "abc");
    EXPECT_EQ(t.m_neuromodTypes[0].m_strNonSpikingTargets, "");
    EXPECT_EQ(t.m_neuromodTypes[0].m_strElectricalTargets, "");
    ui.ExpectMessage(
        QStringLiteral("Illegal or duplicate non-spiking synapse indentifiers were removed\nAbandon further Paste?"),
        IDYES);
    // The text is copied afresh, so row 0 now carries "abc" and raises no question; only the
    // doubled b in row 1 does. After Yes its list stays empty.
    EXPECT_EQ(t.PasteSynapseTypesFromText(WithField(t.CopySynapseTypesAsText(3), 1, 10, QStringLiteral("bb"))), 3);
    EXPECT_EQ(t.m_neuromodTypes[1].m_strNonSpikingTargets, "");
}

TEST_F(SynapseTextTest, PastedValuesBeyondTheEditsAreBroughtWithin)
{
    SynapseTypeTables t;
    // Unlike the checks above, these two values are adjusted without a question: 9000 becomes the
    // upper limit 500, and a slope of 0 becomes a positive number whose exact size is left open.
    QString text = WithField(t.CopySynapseTypesAsText(0), 0, 3, QStringLiteral("9000"));
    text = WithField(text, 0, 15, QStringLiteral("0"));
    EXPECT_EQ(t.PasteSynapseTypesFromText(text), 0);
    EXPECT_EQ(t.m_spikingTypes[0].m_dEquilibrium, 500);
    EXPECT_GT(t.m_spikingTypes[0].m_dInvSlope, 0);
}

} // namespace

// ---- The work of a paste ----

// The address sanitizer of the test build reports every allocation of the process to a
// hook, Qt's and the parser's included.
#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
namespace {

// Only counted while g_synCounting is set, so allocations by the test's own preparation stay out
// of the figure.
long g_synAllocations = 0;
bool g_synCounting = false;

// Runs inside the allocation itself, so it must not allocate: that would call the hook again. It
// only tests a flag and adds one.
void SynCountAllocation(const volatile void*, size_t)
{
    if (g_synCounting)
        ++g_synAllocations;
}

// The hooks are installed as a pair; releases are of no interest here.
void SynIgnoreFree(const volatile void*) {}

// Lies between the cost of a row, up to 70, and that of a parser, about 155. For 26 rows the limit
// is 2600, while a parser made in each row would take over 4000 and fail.
constexpr long kSynRowBound = 100;

// A paste reads and checks its rows; it makes no equation parser per row, nor parses the
// same equation text again. A parser costs about 155 allocations; a row's columns, checks
// and store 25 to 70.
TEST_F(SynapseTextTest, APasteAllocatesAFewHundredTimesARowAtMost)
{
    // Static, so the hooks are installed once per process even if the test is repeated; a second
    // installation would count allocations twice. Zero means that the installation failed, and the
    // count would then stay 0 and pass for nothing.
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(SynCountAllocation, SynIgnoreFree) != 0;
    ASSERT_TRUE(hooked);
    const SynapseTypeTables defaults;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const QString text = defaults.CopySynapseTypesAsText(k);
        SynapseTypeTables warm; // the first paste of a kind may make what every later one uses
        warm.PasteSynapseTypesFromText(text);
        // The tables and the text are made before counting starts, so that only the paste is
        // measured.
        SynapseTypeTables t;
        g_synAllocations = 0;
        g_synCounting = true;
        EXPECT_EQ(t.PasteSynapseTypesFromText(text), k);
        // Switched off before the comparison, so that building a failure message does not add to
        // the count.
        g_synCounting = false;
        EXPECT_LE(g_synAllocations, kSynRowBound * SynapseTypeTables::kCount) << g_synAllocations;
    }
}

} // namespace
#endif

} // namespace networktest
