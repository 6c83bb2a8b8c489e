// The trace settings of the network's results: the axis neuron lists and the gate list as
// the user types them, every message they show, and the trace set with its labels, colours
// and axes that a "Neuron vs Time" run records.
#include "modelbase/BaseTestSupport.h"

#include "membrane/ChanGate.h"
#include "membrane/VoltDepChan.h"
#include "models/network/core/NetworkData.h"
#include "models/network/results/NetworkTraceLists.h"
#include "models/network/results/NetworkTraceSet.h"

using namespace basetest;

namespace {

// Checks how typed lists become the traces that a run records. Text that counts from 1 is parsed
// into neuron and gate records that count from 0, these are kept in the network's trace choice,
// and the trace set is built from that choice together with the visible axes. The parsers are
// tested directly and also through ApplyNetworkTraceEntries, which takes the entries of the axes
// and the gate list in one call. The trace set is examined without a run, by its labels, colours,
// axes and the addresses of the values it points to.
const QString kRangeMessage =
    QStringLiteral("A neuron was outside the allowed range and has been ignored, or there was unrecognized "
                   "content.\nEnter neuron IDs as space-separated digits in the range 1 - %1.");

class NetworkTraceListsTest : public BaseTest {
protected:
    NetworkTraceListsTest()
    {
        data.CreateDefaultNetwork();
        // Ten neurons set the valid range of the lists to 1 - 10, which the range message quotes.
        while (data.m_circuit.NeuronCount() < 10)
            data.m_editing.AddNeuron(100 + 20 * data.m_circuit.NeuronCount(), 300);
    }

    // Gives neuron n channels with the given gate counts.
    void GiveChannels(int n, std::initializer_list<int> gateCounts)
    {
        CNetworkNeuron& neuron = *data.m_circuit.Neuron(n);
        // Channels from an earlier call are dropped, so the counts given are the whole set. n
        // counts from 0, while messages and labels show n + 1.
        neuron.m_channels.clear();
        COLORREF colour = 0x000010;
        for (int gates : gateCounts) {
            auto chan = std::make_unique<CVoltDepChan>();
            // Colours run up from 0x10, one per channel, so a trace's colour tells which channel
            // it was taken from.
            chan->m_colour = colour++;
            for (int g = 0; g < gates; ++g)
                chan->m_gates.push_back(std::make_unique<CChanGate>());
            neuron.m_channels.push_back(std::move(chan));
        }
    }

    CNetworkData data;
};

TEST_F(NetworkTraceListsTest, AxisListIsSortedWithoutRepeatsAndBadItemsAreSkipped)
{
    // A reference to the stored list, so the checks below see what each call leaves in the
    // network.
    auto& list = data.m_traceChoice.m_traceKinds[4].neurons;
    list.clear();
    // The result 0 reports the bad 9999, yet the good numbers are stored: 5, 5 and 2 become 1 and
    // 4, sorted and without the repeat.
    EXPECT_EQ(ParseAxisNeuronList(data, 4, QStringLiteral("5 5 2 9999")), 0);
    EXPECT_EQ(list, (std::vector<std::int32_t>{1, 4}));
    // Only the space separates: a tab makes one item that is not a number.
    EXPECT_EQ(ParseAxisNeuronList(data, 4, QStringLiteral("7\t8 x 0 10")), 0);
    // Each call adds to the list: 1 and 4 are still there, and of the new text only "10" counts,
    // as 9.
    EXPECT_EQ(list, (std::vector<std::int32_t>{1, 4, 9}));
    // An empty text is no error and leaves the list as it was.
    EXPECT_EQ(ParseAxisNeuronList(data, 4, QString()), 1);
    // Extra spaces make no empty items that would count as bad. Neuron 3 is stored as 2 and takes
    // its place between 1 and 4.
    EXPECT_EQ(ParseAxisNeuronList(data, 4, QStringLiteral("  3  ")), 1);
    EXPECT_EQ(list, (std::vector<std::int32_t>{1, 2, 4, 9}));
}

TEST_F(NetworkTraceListsTest, AxisListTextGoesToTheBoxOfItsKind)
{
    // The first value of the entry marks the list as potentials (0) or stimuli (1); the last
    // argument of FormatAxisNeuronList asks for one of the two.
    data.m_traceChoice.m_traceKinds[3] = {0, {0, 4}, 0, 0};
    data.m_traceChoice.m_traceKinds[5] = {1, {2}, 0, 0};
    EXPECT_EQ(FormatAxisNeuronList(data, 3, 0), QStringLiteral("1 5 "));
    // Asking for the other sort gives an empty text, so a list appears in one of its axis's two
    // boxes and not in both.
    EXPECT_EQ(FormatAxisNeuronList(data, 3, 1), QString());
    EXPECT_EQ(FormatAxisNeuronList(data, 5, 1), QStringLiteral("3 "));
    EXPECT_EQ(FormatAxisNeuronList(data, 5, 0), QString());
}

TEST_F(NetworkTraceListsTest, GateListRecordsPerChannel)
{
    GiveChannels(0, {2, 3, 4});
    std::vector<NetworkGateTrace> out;
    ASSERT_EQ(ParseGateProbList(data, 0, QStringLiteral("3"), out), 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].channel, 2);
    // A bare channel number means all its gates, and channel 3 has four.
    EXPECT_EQ(out[0].gates, (std::vector<std::int32_t>{1, 1, 1, 1}));

    // A comma parts items as a space does, and two items for one channel join into one record. The
    // full record from the call before is gone: each successful parse starts the list anew.
    ASSERT_EQ(ParseGateProbList(data, 0, QStringLiteral("3a,3b"), out), 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].gates, (std::vector<std::int32_t>{1, 1, 0, 0}));

    // A later bare number replaces the record with every gate, at the end of the list.
    ASSERT_EQ(ParseGateProbList(data, 0, QStringLiteral("3ab 1b 3"), out), 1);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].channel, 0);
    EXPECT_EQ(out[0].gates, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(out[1].channel, 2);
    EXPECT_EQ(out[1].gates, (std::vector<std::int32_t>{1, 1, 1, 1}));
    // A record with all gates set is written as the bare number, otherwise with its letters.
    // Unlike the axis lists, this text has no space at its end.
    EXPECT_EQ(FormatGateProbList(out), QStringLiteral("1b 3"));

    // An empty text is valid here too, but it empties the list, where the axis parser would keep
    // it.
    ASSERT_EQ(ParseGateProbList(data, 0, QString(), out), 1);
    EXPECT_TRUE(out.empty());
}

TEST_F(NetworkTraceListsTest, GateListErrorsShowTheirMessageAndKeepTheList)
{
    // Index 1 is the neuron that the messages call "Neuron 2". The six gates of channel 3 are
    // there for the "3f" case.
    GiveChannels(1, {2, 3, 6});
    const std::vector<NetworkGateTrace> kept{{0, {1, 0}}};
    struct Case {
        const char* text;
        QString message;
    };
    // The character test comes first: "1f" is also beyond the two gates of channel 1, but the
    // message speaks of illegal characters. "2d" passes that test and fails only against the three
    // gates of channel 2.
    const Case cases[] = {
        {"1f", "Format error in Gate Probability: list contains illegal characters. Press F1 for help"},
        {"1;2", "Format error in Gate Probability: list contains illegal characters. Press F1 for help"},
        {"a1", "Format error in Channel Gate list:: each item should start with the channel ID number."},
        {"0a", "Format error in Gate Probability: voltage-dependent channel ID 0 out of range.\nNeuron 2 only has 3 "
               "channels."},
        {"4", "Format error in Gate Probability: voltage-dependent channel ID 4 out of range.\nNeuron 2 only has 3 "
              "channels."},
        {"2d", "Format error in Gate Probability: channel 2 only has 3 gates, so gate ID must be in range 'a' to "
               "'c'."},
        // A tab passes the character test but parts nothing: channel 1 followed by "a\tb".
        {"1a\t2b", "Format error in Gate Probability: channel 1 only has 2 gates, so gate ID must be in range 'a' to "
                   "'b'."},
        // Letters beyond "e" are illegal even for a channel with six gates.
        {"3f", "Format error in Gate Probability: list contains illegal characters. Press F1 for help"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one which changed the list could not affect the
        // next.
        std::vector<NetworkGateTrace> out = kept;
        ui.ExpectMessage(c.message);
        EXPECT_EQ(ParseGateProbList(data, 1, QString::fromLatin1(c.text), out), 0) << c.text;
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONERROR)) << c.text;
        EXPECT_EQ(out.size(), 1u) << c.text;
    }
}

TEST_F(NetworkTraceListsTest, AppliedEntriesStoreVoltageListsBeforeStimulusLists)
{
    // Starting from the collected entries keeps the present settings in the boxes that the test
    // does not touch.
    NetworkTraceEntries e = CollectNetworkTraceEntries(data);
    e.axisVisible[3] = 1;
    e.voltageLists[3] = QStringLiteral("4 2");
    e.stimulusLists[3] = QStringLiteral("5"); // ignored: the voltage list wins
    e.axisVisible[4] = 1;
    e.stimulusLists[4] = QStringLiteral("6");
    // -70 to -80 is the range by which an axis counts as still at its initial scale. It is set
    // before the entries are applied, since that step replaces it: with 10 to -70 for potentials
    // and 100 to -100 for stimuli.
    data.m_axes[3].SetRange(-70.0, -80.0);
    data.m_axes[4].SetRange(-70.0, -80.0);
    data.m_axes[5].SetRange(-70.0, -80.0);
    e.axisVisible[5] = 1;
    e.voltageLists[5] = QStringLiteral("5 5 2 9999");
    // Only 9999 is bad, so one message is expected, with the neuron count 10 put in as the upper
    // end.
    ui.ExpectMessage(kRangeMessage.arg(10));
    ApplyNetworkTraceEntries(data, e);
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONEXCLAMATION));
    // "4 2" is stored as 1 and 3; the 4 that the stimulus text "5" would have given is absent.
    EXPECT_EQ(data.m_traceChoice.m_traceKinds[3].neurons, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(data.m_traceChoice.m_traceKinds[3].lead, 0);
    EXPECT_EQ(data.m_traceChoice.m_traceKinds[4].neurons, (std::vector<std::int32_t>{5}));
    EXPECT_EQ(data.m_traceChoice.m_traceKinds[4].lead, 1);
    EXPECT_EQ(data.m_traceChoice.m_traceKinds[5].neurons, (std::vector<std::int32_t>{1, 4}));
    // An axis still at its initial scale takes the range of what it now shows.
    EXPECT_DOUBLE_EQ(data.m_axes[3].m_dTop, 10.0);
    EXPECT_DOUBLE_EQ(data.m_axes[3].m_dBottom, -70.0);
    EXPECT_DOUBLE_EQ(data.m_axes[4].m_dTop, 100.0);
    EXPECT_DOUBLE_EQ(data.m_axes[4].m_dBottom, -100.0);
}

TEST_F(NetworkTraceListsTest, BadGateListKeepsTheStoredOne)
{
    GiveChannels(0, {2});
    // Channel 0 with only its second gate set, which the collected entries show as "1b".
    data.m_traceChoice.m_gateTraces = {{0, {0, 1}}};
    NetworkTraceEntries e = CollectNetworkTraceEntries(data);
    EXPECT_EQ(e.gateList, QStringLiteral("1b"));
    e.gateList = QStringLiteral("1c");
    ui.ExpectMessage(QStringLiteral(
        "Format error in Gate Probability: channel 1 only has 2 gates, so gate ID must be in range 'a' to 'b'."));
    ApplyNetworkTraceEntries(data, e);
    // A faulty gate list is refused as a whole, whereas a faulty axis list still gives its good
    // numbers.
    ASSERT_EQ(data.m_traceChoice.m_gateTraces.size(), 1u);
    EXPECT_EQ(data.m_traceChoice.m_gateTraces[0].gates, (std::vector<std::int32_t>{0, 1}));
}

// ---- The trace set ----

class NetworkTraceSetTest : public NetworkTraceListsTest {
protected:
    // Builds the set anew at each call, so the labels follow whatever a test has changed since the
    // last one. Their order is the order of the traces.
    QStringList Labels()
    {
        QStringList labels;
        for (const NetworkTraceSource& s : BuildNetworkTraceSet(data))
            labels << s.label;
        return labels;
    }
};

TEST_F(NetworkTraceSetTest, DefaultNetworkShowsTwoPotentialsAndAStimulus)
{
    // Makes the axes visible; without this step the default network gives no traces at all.
    SetDefaultNetworkAxes(data);
    const auto set = BuildNetworkTraceSet(data);
    ASSERT_EQ(set.size(), 3u);
    EXPECT_EQ(Labels(), (QStringList{"N1 (mV)", "N2 (mV)", "N1 stim (nA)"}));
    // A trace holds the address of the neuron's own field, so these are comparisons of pointers
    // and not of numbers.
    EXPECT_EQ(set[0].value, &data.m_circuit.Neuron(0)->m_display.potential);
    EXPECT_EQ(set[1].value, &data.m_circuit.Neuron(1)->m_display.potential);
    EXPECT_EQ(set[1].colour, COLORREF(0x20C020));
    EXPECT_EQ(set[2].value, &data.m_circuit.Neuron(0)->m_display.externalCurrent);
    EXPECT_EQ(set[2].axis, 2);
    // The [Ca]int option changes what the potential axes record.
    data.m_traceChoice.m_nResultsOption = 1;
    // Option 1 changes both the unit and the source of the potential traces, while the stimulus
    // trace stays as it is.
    EXPECT_EQ(Labels(), (QStringList{"N1 (nM)", "N2 (nM)", "N1 stim (nA)"}));
    EXPECT_EQ(BuildNetworkTraceSet(data)[0].value, &data.m_circuit.Neuron(0)->m_dCa);
}

TEST_F(NetworkTraceSetTest, HiddenAxesGiveNoTraces)
{
    // The default network has its neuron lists, but no axis is visible yet.
    EXPECT_TRUE(BuildNetworkTraceSet(data).empty());
    EXPECT_EQ(data.m_runControl.CountVisibleTraces(), 0);
    // Each enabled monitored kind on a shown axis is one more trace, counted as built.
    data.m_axes[17].m_bVisible = 1;
    // Kind 8 records on axis 17, the one just shown, so the two settings together make one trace.
    // The count kept for the run must agree with the set.
    data.m_traceChoice.m_traceKinds[8].extra = 1;
    EXPECT_EQ(BuildNetworkTraceSet(data).size(), 1u);
    EXPECT_EQ(data.m_runControl.CountVisibleTraces(), 1);
}

TEST_F(NetworkTraceSetTest, MonitoredKindsChannelsGatesAndModulatorsInOrder)
{
    // The axes below 16 stay hidden, so the neuron lists of the default network add nothing to the
    // labels.
    for (int a = 16; a < CScopeData::kAxes; ++a)
        data.m_axes[a].m_bVisible = 1;
    GiveChannels(2, {2, 3});
    data.m_traceChoice.m_bSeparateMonitored = 1;
    // Indices from 0 again: 4 gives the label N5, and the 2 of the groups below gives N3, the
    // neuron that was given channels.
    data.m_traceChoice.m_nMonitored[0] = 4; // potential
    data.m_traceChoice.m_nMonitored[2] = 2; // current
    data.m_traceChoice.m_nMonitored[3] = 2; // conductance
    data.m_traceChoice.m_nMonitored[4] = 2; // gate
    // These three kinds make the first three labels; the channel, gate and modulator traces follow
    // from their own lists.
    for (int k : {0, 8, 14})
        data.m_traceChoice.m_traceKinds[k].extra = 1;
    data.m_traceChoice.m_nMonitored[1] = 6; // stimulus
    data.m_traceChoice.m_nMonitored[3] = 2;
    data.m_traceChoice.m_channelCurrents = {1};
    data.m_traceChoice.m_channelConductances = {0, 1};
    // Channel index 1 with its first gate off, which gives chan2 with gates b and c.
    data.m_traceChoice.m_gateTraces = {{1, {0, 1, 1}}};
    data.m_runState.m_monitorLists[0] = {2};
    // Entries are letters counted from a: 0 is a and 25 is z. List 0 holds the concentrations and
    // list 1 the multipliers.
    data.m_runState.m_monitorLists[1] = {0, 25};
    EXPECT_EQ(Labels(), (QStringList{"N5 mem pot (mV)", "N7 stim cur (nA)", QString::fromUtf8("N3 chem syn cond (µS)"),
                                     "N3 chan2 cur (nA)", QString::fromUtf8("N3 chan1 cond (µS)"),
                                     QString::fromUtf8("N3 chan2 cond (µS)"), "N3 chan2 gate b prob",
                                     "N3 chan2 gate c prob", "Neuromod conc c", "Neuromod mult a", "Neuromod mult z"}));
    const auto set = BuildNetworkTraceSet(data);
    EXPECT_EQ(set[0].axis, 16);
    EXPECT_EQ(set[1].axis, 17);
    EXPECT_EQ(set[2].axis, 19);
    EXPECT_EQ(set[3].value, &data.m_circuit.Neuron(2)->m_channels[1]->m_dCurrent);
    EXPECT_EQ(set[3].colour, data.m_circuit.Neuron(2)->m_channels[1]->m_colour);
    EXPECT_EQ(set[6].value, &data.m_circuit.Neuron(2)->m_channels[1]->m_gates[1]->m_dValue);
    EXPECT_EQ(set[6].axis, 20);
    EXPECT_EQ(set[8].axis, 23);
    EXPECT_EQ(set[10].axis, 24);
    // Without separate neurons every group follows the common one.
    data.m_traceChoice.m_bSeparateMonitored = 0;
    // The common neuron now decides: the label changes from N5 to N3 although m_nMonitored[0] is
    // still 4.
    data.m_traceChoice.m_nMonitoredNeuron = 2;
    EXPECT_EQ(Labels().first(), QStringLiteral("N3 mem pot (mV)"));
}

} // namespace

namespace {

TEST_F(NetworkTraceSetTest, StimulusFlagsComeBackFromTheStoredTraces)
{
    SetDefaultNetworkAxes(data);
    // With the default lists this makes four traces: one on the first axis, neurons 2 and 4 on the
    // second, and one on the third.
    data.m_traceChoice.m_traceKinds[1].neurons = {1, 3};
    data.AllocateTraces(4);
    // The names stand in the order of the axes, so the second and third belong to kind 1 and the
    // last to kind 2.
    const char* names[4] = {"N1 (mV)", "N2 stim (nA)", "N4 stim (nA)", "N1 (mV)"};
    for (int i = 0; i < 4; ++i)
        data.Trace(i)->m_strName = QString::fromLatin1(names[i]);
    data.m_traceChoice.m_traceKinds[2].lead = 0; // as a file leaves it
    RestoreStimulusFlags(data);
    EXPECT_EQ(data.m_traceChoice.m_traceKinds[0].lead, 0);
    // Both traces of this kind are named "stim", so its flag is set. Kind 2 keeps 0, because its
    // trace is named in mV.
    EXPECT_EQ(data.m_traceChoice.m_traceKinds[1].lead, 1);
    EXPECT_EQ(data.m_traceChoice.m_traceKinds[2].lead, 0);
    // Labels built from the restored flags match the stored names one for one.
    EXPECT_EQ(Labels(), (QStringList{"N1 (mV)", "N2 stim (nA)", "N4 stim (nA)", "N1 (mV)"}));
}

} // namespace
