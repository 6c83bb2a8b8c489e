// The "Compare Kinetics" dialog from the setup view's "Kinetics": one row per channel,
// a channel's gates in its colour, the y ceilings, the text, no export without curves,
// the refusal of more channels than rows, and the model left untouched.
#include "AdvHHSetupFixture.h"

#include "graphs/GraphCopyButton.h"
#include "graphs/XYGraph.h"
#include "membrane/ChanGate.h"
#include "models/advhh/AdvHHCompKinetics.h"

#include <QApplication>
#include <QClipboard>
#include <QRadioButton>
#include <algorithm>

using namespace advhhtest;

namespace {

using Comp = CAdvHHCompKinetics;

// The smallest of 1, 2, 5 times a power of ten not below x.
double CeilingOf125(double x)
{
    // Candidates are tried in rising order, so the first one that reaches x is the smallest: 0.3
    // fails against 0.1 and 0.2 and gives 0.5. An x of 0 or below gives the first candidate, 1e-4.
    for (double decade = 1e-4; decade < 1e7; decade *= 10)
        for (double m : {1.0, 2.0, 5.0})
            if (m * decade >= x)
                return m * decade;
    // Reached when x lies above the largest candidate, or is NaN, for which each comparison fails.
    return x;
}

class AdvHHCompKineticsTest : public AdvHHSetupTest {
protected:
    // The script has to be queued before the click, because the click is what brings up the dialog
    // that the script then drives.
    void Open(ScriptedUi::DialogScript script)
    {
        ui.ScriptDialog(std::move(script));
        GetDlgItemAs<QAbstractButton>(&view, CAdvHHSetup::IDC_KINETICS)->click();
    }
    static double Top(const Comp& dlg)
    {
        // Starting from 0 means a graph without curves yields 0 and negative values never lower
        // the result. Each curve needs at least one point, since the result of max_element is
        // dereferenced.
        double top = 0;
        for (int c = 0; c < const_cast<CXYGraph&>(dlg.Graph()).GetCurveCount(); ++c) {
            const XYCurve& curve = const_cast<CXYGraph&>(dlg.Graph()).Curve(c);
            top = std::max(top, *std::max_element(curve.y, curve.y + curve.count));
        }
        return top;
    }
};

TEST_F(AdvHHCompKineticsTest, OneRowPerChannelAndOneCurvePerGateInTheChannelsColour)
{
    CAdvHHData& d = Data();
    ASSERT_EQ(d.m_neuron.ChannelCount(), 2);
    Open([&](CDialog& dialog) {
        auto& dlg = dynamic_cast<Comp&>(dialog);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Compare Kinetics"));
        for (int i = 0; i < Comp::kRows; ++i) {
            // isVisibleTo asks whether the row would show if the dialog did, so the check does not
            // depend on the dialog being on screen.
            EXPECT_EQ(dlg.GetDlgItem(Comp::IDC_SHOW + i)->isVisibleTo(&dlg), i < 2) << i;
            if (i < 2) {
                EXPECT_TRUE(static_cast<QAbstractButton*>(dlg.GetDlgItem(Comp::IDC_SHOW + i))->isChecked());
            }
        }
        EXPECT_EQ(dlg.GetDlgItemText(Comp::IDC_NAME), d.m_neuron.Channel(0).m_strDescription);
        auto& graph = const_cast<CXYGraph&>(dlg.Graph());
        // The Na channel has two gates and the K channel one, hence curves 0 and 1 in the first
        // colour and curve 2 in the second. An ASSERT cannot be used in a lambda that returns a
        // value, so the early return keeps the indexing below within range.
        EXPECT_EQ(graph.GetCurveCount(), 3);
        if (graph.GetCurveCount() != 3)
            return IDCANCEL;
        EXPECT_EQ(graph.Curve(0).colour, d.m_neuron.Channel(0).m_colour);
        EXPECT_EQ(graph.Curve(1).colour, d.m_neuron.Channel(0).m_colour);
        EXPECT_EQ(graph.Curve(2).colour, d.m_neuron.Channel(1).m_colour);
        EXPECT_EQ(graph.Curve(0).count, Comp::kPoints);
        EXPECT_EQ(graph.m_yMax, 1.0) << "probabilities end at 1";
        EXPECT_EQ(graph.m_yLabel, QStringLiteral("prob"));

        // Entry 0 is the header and entries 1 to kPoints are the rows from -100 to 50 mV, which
        // leaves two entries after the last row. The split keeps empty parts, so a closing line
        // break counts as one more entry.
        const QStringList lines = dlg.DataAsText().split(QLatin1Char('\n'));
        EXPECT_EQ(lines.size(), 2 + Comp::kPoints + 1);
        if (lines.size() != 2 + Comp::kPoints + 1)
            return IDCANCEL;
        // Every column ends in a tab, the last one included, and the columns run channel by
        // channel, then gate by gate.
        QString header = QStringLiteral("mV\t");
        for (int c = 0; c < 2; ++c)
            for (int g = 0; g < d.m_neuron.Channel(c).GateCount(); ++g)
                header += d.m_neuron.Channel(c).m_strDescription + QStringLiteral(": ") +
                          d.m_neuron.Channel(c).Gate(g).m_strDescription + QLatin1Char('\t');
        EXPECT_EQ(lines[0], header);
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("-100.000000\t")));
        EXPECT_TRUE(lines[Comp::kPoints].startsWith(QStringLiteral("50.000000\t")));

        // Mode 0 was checked above as the opening state. The radio ids are consecutive, and Top
        // reads the curves again after each click, so the expected ceiling belongs to the new
        // mode. The loop ends on mode 3, whose label is checked next.
        for (int mode = 1; mode < 4; ++mode) {
            static_cast<QRadioButton*>(dlg.GetDlgItem(Comp::IDC_PROBABILITY + mode))->click();
            EXPECT_EQ(graph.m_yMax, CeilingOf125(Top(dlg))) << mode;
        }
        EXPECT_EQ(graph.m_yLabel, QStringLiteral("beta (/ms)"));
        dlg.ClickButton(IDOK);
        return IDOK;
    });
}

TEST_F(AdvHHCompKineticsTest, NoCurveNoExport)
{
    // A known text on the clipboard makes a copy visible: if the command wrote anything, even an
    // empty string, the last check would fail.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    Open([](CDialog& dialog) {
        auto& dlg = dynamic_cast<Comp&>(dialog);
        // Both boxes open checked, so one click each switches both channels off.
        for (int i = 0; i < 2; ++i)
            static_cast<QAbstractButton*>(dlg.GetDlgItem(Comp::IDC_SHOW + i))->click();
        EXPECT_EQ(dlg.CurveCount(), 0);
        EXPECT_TRUE(dlg.DataAsText().isEmpty());
        dlg.OnCmdMsg(ID_GRAPH_COPY_TEXT, nullptr);
        dlg.OnCmdMsg(ID_GRAPH_SAVE_TEXT, nullptr); // no file dialog: the Ui would fail the test
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST_F(AdvHHCompKineticsTest, ThePausedRunsGatesAreNotTouched)
{
    CAdvHHData& d = Data();
    // Marker values set by hand: if the dialog computed its curves through the model's own gates,
    // they would be overwritten. They are only stored and read back, so exact comparison is right.
    d.m_neuron.Channel(0).Gate(0).m_dValue = 0.123;
    d.m_neuron.Channel(1).Gate(0).m_dValue = 0.456;
    Open([](CDialog& dialog) {
        dialog.ClickButton(IDOK);
        return IDOK;
    });
    EXPECT_EQ(d.m_neuron.Channel(0).Gate(0).m_dValue, 0.123);
    EXPECT_EQ(d.m_neuron.Channel(1).Gate(0).m_dValue, 0.456);
}

TEST_F(AdvHHCompKineticsTest, MoreChannelsThanRowsAreRefused)
{
    // Stops at one channel more than there are rows: from 2 channels it adds 8 and ends at 10, the
    // smallest number that is refused.
    while (Data().m_neuron.ChannelCount() <= Comp::kRows)
        Data().AddStandardNaChannel();
    ui.ExpectMessage(QStringLiteral("The neuron has 10 voltage-dependent channels: only 9 can be compared."));
    GetDlgItemAs<QAbstractButton>(&view, CAdvHHSetup::IDC_KINETICS)->click();
    // The message alone would not prove the refusal; the dialog must not have appeared after it
    // either.
    EXPECT_TRUE(ui.dialogsShown.isEmpty());
}

} // namespace
