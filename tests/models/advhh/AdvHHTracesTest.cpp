// The advanced HH "Trace and Axis Setup": the lists of channels, synapse types and gates
// as typed, each refusal with its text, what is stored for the clamp mode in force, and
// the lock while results are on screen.
#include "AdvHHResultsFixture.h"

#include "controls/Label.h"
#include "modelbase/AppState.h"
#include "models/advhh/AdvHHTraces.h"

#include <QCheckBox>
#include <gtest/gtest.h>

using namespace advhhtest;

namespace {

using Traces = CAdvHHTraces;
using Gates = std::vector<std::vector<std::int32_t>>;

// Channels are typed from 1 and synapses as letters, while the parsed lists hold indices from 0,
// sorted and without duplicates. The same list object goes through three calls, so a call that
// added to old results instead of replacing them would fail here.
TEST(AdvHHTraceListTest, ReadsChannelsAndSynapseLetters)
{
    AdvHHTraceList list;
    QString error;
    // With 3 channels, "3 1 3" gives 2, 0, 2 and is stored as {0, 2}; "b a" becomes {0, 1}.
    ASSERT_TRUE(ParseAdvHHTraceList(QStringLiteral("3 1 3 b a"), 3, false, list, error));
    EXPECT_EQ(list.channels, (std::vector<int>{0, 2}));
    EXPECT_EQ(list.synapses, (std::vector<int>{0, 1}));
    // Commas separate as spaces do, the empty item between two commas is skipped, and case does
    // not matter: e is 4 and C is 2.
    ASSERT_TRUE(ParseAdvHHTraceList(QStringLiteral("e,2,,C"), 2, true, list, error));
    EXPECT_EQ(list.channels, (std::vector<int>{1}));
    EXPECT_EQ(list.synapses, (std::vector<int>{2, 4}));
    // Blank text is a valid way to ask for no traces, so the call succeeds and empties what the
    // previous one left.
    ASSERT_TRUE(ParseAdvHHTraceList(QStringLiteral("  "), 2, false, list, error));
    EXPECT_TRUE(list.channels.empty() && list.synapses.empty());
}

// An item is judged whole: -1 counts as a channel number and is out of range, while 2x is not cut
// down to channel 2 but reported as a synapse. Letters are shown in capitals whatever was typed,
// and one bad item fails the list even after a good one, as in "1 0".
TEST(AdvHHTraceListTest, RefusesWhatDoesNotExist)
{
    const struct {
        const char* text;
        bool conductance;
        const char* message;
    } cases[] = {
        {"1 0", false, "Current list: Channel 0 does not exist.\nEnter space-separated range 1 - 2."},
        {"3", true, "Current list: Channel 3 does not exist.\nEnter space-separated range 1 - 2."},
        {"-1", false, "Current list: Channel -1 does not exist.\nEnter space-separated range 1 - 2."},
        {"a ab", false, "Current list: Synapse AB does not exist\nEnter space-separated range A - E."},
        {"f", true, "Current list: Synapse F does not exist.\nEnter space-separated range A - E."},
        {"2x", false, "Current list: Synapse 2X does not exist\nEnter space-separated range A - E."},
    };
    // The parser is told of 2 channels, which is where the "1 - 2" in the messages comes from.
    // Texts are compared in full, punctuation and line breaks included.
    for (const auto& c : cases) {
        AdvHHTraceList list;
        QString error;
        EXPECT_FALSE(ParseAdvHHTraceList(QString::fromLatin1(c.text), 2, c.conductance, list, error)) << c.text;
        EXPECT_EQ(error, QString::fromLatin1(c.message));
    }
}

// The result has one entry per channel, empty where nothing was asked for. A bare number stands
// for all gates of that channel, and several items for one channel are united in sorted order,
// whichever comes first.
TEST(AdvHHTraceListTest, GateItemsMergePerChannel)
{
    // Gates per channel. With 3 gates on channel 2, "2" expands to {0, 1, 2} at index 1; "2ca,1b"
    // gives {0, 2} at index 1 and {1} at index 0.
    const std::vector<int> counts{2, 3, 1};
    const struct {
        const char* text;
        Gates gates;
    } cases[] = {
        {"2", {{}, {0, 1, 2}, {}}},
        {"2ab 2c", {{}, {0, 1, 2}, {}}},
        {"2ca,1b", {{1}, {0, 2}, {}}},
        {"2 2a", {{}, {0, 1, 2}, {}}},
        {"2a 2", {{}, {0, 1, 2}, {}}},
        {"3 3a", {{}, {}, {0}}},
        {"", {{}, {}, {}}},
        {" \t", {{}, {}, {}}},
    };
    for (const auto& c : cases) {
        Gates gates;
        QString error;
        ASSERT_TRUE(ParseAdvHHGateList(QString::fromLatin1(c.text), counts, gates, error)) << c.text;
        EXPECT_EQ(gates, c.gates) << c.text;
    }
}

// Shows which check answers for which mistake. "1f" is stopped by the character check, whereas
// "1c" passes it and fails because channel 1 has 2 gates. In "2a1" a digit after the gate letter
// is reported as a gate out of range, not as a new channel.
TEST(AdvHHTraceListTest, GateListRefusals)
{
    const std::vector<int> counts{2, 3};
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"1f", "Format error in Gate Probability: list contains illegal characters. Press F1 for help"},
        {"1;2", "Format error in Gate Probability: list contains illegal characters. Press F1 for help"},
        {"1 b2", "Format error in Channel Gate list:: each item should start with the channel ID number."},
        {"0", "Format error in Gate Probability: voltage-dependent channel ID 0 out of range.\nNeuron only has 2 "
              "channels."},
        {"3a", "Format error in Gate Probability: voltage-dependent channel ID 3 out of range.\nNeuron only has 2 "
               "channels."},
        {"1c", "Format error in Gate Probability: channel 1 only has 2 gates, so gate ID must be in range 'a' to 'b'."},
        {"2a1",
         "Format error in Gate Probability: channel 2 only has 3 gates, so gate ID must be in range 'a' to 'c'."},
    };
    for (const auto& c : cases) {
        Gates gates;
        QString error;
        EXPECT_FALSE(ParseAdvHHGateList(QString::fromLatin1(c.text), counts, gates, error)) << c.text;
        EXPECT_EQ(error, QString::fromLatin1(c.message));
    }
}

class AdvHHTracesTest : public AdvHHTest {
protected:
    // The script has to be in place before the click, because the dialog opens and runs inside it.
    // Checks in the script therefore see the open dialog, and those after Open see what it left in
    // the data.
    void Open(ScriptedUi::DialogScript script)
    {
        ui.ScriptDialog(std::move(script));
        GetDlgItemAs<QAbstractButton>(&v.view, CScopeView::IDC_TRACES)->click();
    }
    static QString Text(CDialog& dlg, int id) { return dlg.GetDlgItemText(id); }
    static bool Checked(CDialog& dlg, int id) { return static_cast<QCheckBox*>(dlg.GetDlgItem(id))->isChecked(); }
    // Brings a box to the wanted state by a real click, and only if it differs, since a click
    // toggles. QCheckBox::setChecked would not emit clicked(), so a handler bound to that signal
    // would not run.
    static void Tick(CDialog& dlg, int id, bool on)
    {
        auto* box = static_cast<QCheckBox*>(dlg.GetDlgItem(id));
        if (box->isChecked() != on)
            box->click();
    }

    AdvHHResultsView v;
};

// The data is set directly before each opening and the dialog must turn it into list text. Items
// carry a trailing space, which the expected strings include.
TEST_F(AdvHHTracesTest, ListsAtOpeningFollowTheClampMode)
{
    CAdvHHData& d = v.Data();
    CVoltDepChan& na = d.m_neuron.Channel(0);
    // Gate index 1 is shown as "1b". Channel 2 has a single gate, so index 0 there means all of
    // its gates and is shown as a plain "2".
    na.m_ccGateTraces = {1};
    d.m_neuron.Channel(1).m_ccGateTraces = {0};
    // Takes channel 1 out of the conductance list while it stays in the current list, which proves
    // that the two lists read separate flags.
    na.m_bTraceFlags[CVoltDepChan::kCcConductance] = 0;
    d.m_synapses[2].m_bTraceFlags[CSynapse::kCcCurrent] = 1;
    Open([](CDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Trace and Axis Setup"));
        EXPECT_EQ(Text(dlg, Traces::IDC_CURRENT_LIST), QStringLiteral("1 2 A C "));
        EXPECT_EQ(Text(dlg, Traces::IDC_CONDUCTANCE_LIST), QStringLiteral("2 A "));
        EXPECT_EQ(Text(dlg, Traces::IDC_GATE_LIST), QStringLiteral("1b 2 "));
        EXPECT_EQ(Text(dlg, Traces::TraceCheckId(3)), QStringLiteral("Capacitive"));
        EXPECT_TRUE(dlg.GetDlgItem(Traces::IDC_AXIS + 1)->isEnabled());
        EXPECT_FALSE(dlg.GetDlgItem(Traces::IDC_WARNING)->isVisibleTo(&dlg));
        dlg.ClickButton(IDCANCEL);
        return IDCANCEL;
    });
    d.m_nClampMode = CAdvHHData::VOLTAGE_CLAMP;
    // Voltage clamp has gate lists of its own. Channel 1 is emptied here although its
    // current-clamp list still holds gate b, so the "2 " expected below cannot come from the wrong
    // mode.
    na.m_vcGateTraces = {};
    d.m_neuron.Channel(1).m_vcGateTraces = {0};
    Open([](CDialog& dlg) {
        EXPECT_EQ(Text(dlg, Traces::TraceCheckId(3)), QStringLiteral("Total"));
        EXPECT_EQ(Text(dlg, Traces::IDC_GATE_LIST), QStringLiteral("2 "));
        for (int id : {Traces::IDC_AXIS + 1, Traces::IDC_AXIS_SIZE + 1, int(Traces::IDC_ZERO_STIM)})
            EXPECT_FALSE(dlg.GetDlgItem(id)->isEnabled()) << "no stimulus axis in voltage clamp: " << id;
        dlg.ClickButton(IDCANCEL);
        return IDCANCEL;
    });
}

// Covers the path from typed text to flags, gate lists and finally the rebuilt traces. A list
// replaces the earlier selection: what is not named is switched off.
TEST_F(AdvHHTracesTest, OkStoresForTheClampModeAndRebuildsTheTraces)
{
    CAdvHHData& d = v.Data();
    Open([](CDialog& dlg) {
        // Channel 2 and synapse B are named, so channel 1 and synapse A must lose their current
        // traces.
        SetDlgItemText(&dlg, Traces::IDC_CURRENT_LIST, QStringLiteral("2 b"));
        SetDlgItemText(&dlg, Traces::IDC_CONDUCTANCE_LIST, QString());
        // The text is set before the gates axis is ticked below, and OK must still take it up.
        SetDlgItemText(&dlg, Traces::IDC_GATE_LIST, QStringLiteral("1b"));
        Tick(dlg, Traces::TraceCheckId(2), true);
        Tick(dlg, Traces::IDC_AXIS + int(CAdvHHData::AXIS_GATES), true);
        EXPECT_TRUE(dlg.GetDlgItem(Traces::IDC_GATE_LIST)->isEnabled());
        Tick(dlg, Traces::IDC_ZERO_VOLTAGE, true);
        dlg.ClickButton(IDOK);
        EXPECT_TRUE(dlg.HasEnded());
        return IDOK;
    });
    // One index is used for channels and synapses alike, so these checks need both classes to hold
    // the current-clamp current in the same slot.
    const auto cc = CVoltDepChan::kCcCurrent;
    EXPECT_EQ(d.m_neuron.Channel(0).m_bTraceFlags[cc], 0);
    EXPECT_EQ(d.m_neuron.Channel(1).m_bTraceFlags[cc], 1);
    EXPECT_EQ(d.m_synapses[0].m_bTraceFlags[cc], 0);
    EXPECT_EQ(d.m_synapses[1].m_bTraceFlags[cc], 1);
    EXPECT_EQ(d.m_neuron.Channel(1).m_bTraceFlags[CVoltDepChan::kCcConductance], 0);
    EXPECT_EQ(d.m_neuron.Channel(0).m_ccGateTraces, (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(d.m_neuron.Channel(1).m_ccGateTraces.empty());
    // The first index is the clamp mode and the second the trace type whose box was ticked.
    EXPECT_EQ(d.m_bTypeShown[0][2], 1);
    EXPECT_EQ(d.m_bTypeShown[1][2], 0) << "voltage clamp keeps its own";
    EXPECT_EQ(d.m_nDisplayFlags[1], 1);
    // Names count channels from 1 and give synapses and gates letters, so they show that the
    // traces were rebuilt from the new flags and not just that the flags were stored.
    QStringList names;
    for (const auto& t : d.m_traces)
        names << t->m_strName;
    EXPECT_TRUE(names.contains(QStringLiteral("I chan 2 (nA)")));
    EXPECT_TRUE(names.contains(QStringLiteral("I syn B (nA)")));
    EXPECT_FALSE(names.contains(QStringLiteral("I chan 1 (nA)")));
    EXPECT_TRUE(names.contains(QStringLiteral("p ch 1 gate b")));
    EXPECT_FALSE(names.contains(QStringLiteral("p ch 1 gate a")));
}

// OK works in two stages. The current and conductance lists are parsed together before either is
// stored; the gate list is parsed after they have been stored, so an error there leaves them in
// effect.
TEST_F(AdvHHTracesTest, AListErrorStoresNothingAndAGateErrorKeepsTheRest)
{
    CAdvHHData& d = v.Data();
    const std::int32_t before = d.m_synapses[0].m_bTraceFlags[CSynapse::kCcCurrent];
    Open([&](CDialog& dlg) {
        // A valid entry next to a faulty conductance list: it must not be stored on its own.
        SetDlgItemText(&dlg, Traces::IDC_CURRENT_LIST, QStringLiteral("b"));
        SetDlgItemText(&dlg, Traces::IDC_CONDUCTANCE_LIST, QStringLiteral("9"));
        // The message appears during the click on OK, so the expected text has to be set first.
        ui.ExpectMessage(QStringLiteral("Current list: Channel 9 does not exist.\nEnter space-separated range 1 - 2."));
        dlg.ClickButton(IDOK);
        EXPECT_FALSE(dlg.HasEnded());
        EXPECT_EQ(Text(dlg, Traces::IDC_CONDUCTANCE_LIST), QStringLiteral("9")) << "kept as typed";
        EXPECT_EQ(d.m_synapses[0].m_bTraceFlags[CSynapse::kCcCurrent], before) << "nothing stored";

        SetDlgItemText(&dlg, Traces::IDC_CONDUCTANCE_LIST, QString());
        // Channel 2 has one gate, so b is out of range and the printed range runs from 'a' to 'a'.
        SetDlgItemText(&dlg, Traces::IDC_GATE_LIST, QStringLiteral("2b"));
        ui.ExpectMessage(QStringLiteral(
            "Format error in Gate Probability: channel 2 only has 1 gates, so gate ID must be in range 'a' to 'a'."));
        dlg.ClickButton(IDOK);
        EXPECT_FALSE(dlg.HasEnded());
        EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONSTOP));
        // Cancel closes the dialog but does not take back the lists that the second OK had stored,
        // as the two checks after the script show.
        dlg.ClickButton(IDCANCEL);
        return IDCANCEL;
    });
    EXPECT_EQ(d.m_synapses[1].m_bTraceFlags[CSynapse::kCcCurrent], 1) << "the lists were stored before the gates";
    EXPECT_EQ(d.m_synapses[0].m_bTraceFlags[CSynapse::kCcCurrent], 0);
}

// The lock depends on stored results: a finished run sets it, and clearing from within the dialog
// lifts it without reopening.
TEST_F(AdvHHTracesTest, ResultsOnScreenLockEditsUntilClearNow)
{
    v.RunToEnd();
    ASSERT_EQ(RunState, RUN_STOPPED);
    Open([&](CDialog& dlg) {
        EXPECT_TRUE(dlg.GetDlgItem(Traces::IDC_WARNING)->isVisibleTo(&dlg));
        EXPECT_TRUE(dlg.GetDlgItem(Traces::IDC_CLEAR_NOW)->isVisibleTo(&dlg));
        // The casts give the list a single element type, since an enumerator plus a number is
        // already an int and a mixed list would not compile.
        for (int id : {int(Traces::IDC_AXIS), Traces::IDC_AXIS_SIZE + 2, int(Traces::IDC_CURRENT_LIST),
                       int(Traces::IDC_GATE_LIST), Traces::TraceCheckId(0), int(Traces::IDC_ZERO_CURRENT)})
            EXPECT_FALSE(dlg.GetDlgItem(id)->isEnabled()) << id;
        // Colours change how results are drawn and not what was recorded, so they stay editable
        // under the lock.
        for (int t = 0; t < Traces::kTraces; ++t)
            EXPECT_TRUE(dlg.GetDlgItem(Traces::ColourId(t))->isEnabled()) << t;
        dlg.ClickButton(Traces::IDC_CLEAR_NOW);
        EXPECT_EQ(v.Data().Trace(0)->GetSweepCount(), 0);
        EXPECT_FALSE(dlg.GetDlgItem(Traces::IDC_WARNING)->isVisibleTo(&dlg));
        EXPECT_TRUE(dlg.GetDlgItem(Traces::IDC_CURRENT_LIST)->isEnabled());
        dlg.ClickButton(IDCANCEL);
        return IDCANCEL;
    });
}

TEST_F(AdvHHTracesTest, APuzzleRefusesTheDialog)
{
    // The switch is returned by reference, and 0 means that the puzzle withholds the traces.
    v.Data().Switch(CAdvHHData::PZ_TRACES) = 0;
    ui.ExpectMessage(QStringLiteral("Trace editing/viewing is disabled as a Puzzle."));
    // Called directly, so the refusal has to come from OnTraces itself and not from a disabled
    // button.
    v.view.OnTraces();
    EXPECT_TRUE(ui.dialogsShown.isEmpty());
}

} // namespace
