// The setup view's neuron commands run from their menu items: adding several neurons,
// arranging, deleting (picked, one after another, all), zapping, the matrix builder with
// its question and its limits, selecting by IDs, automatic colours.
#include "NetworkSetupTestSupport.h"

#include "controls/NetworkSelectNeurons.h"
#include "models/network/dialogs/NetworkMatrixSetup.h"
#include "models/network/editor/NetworkSetupIds.h"

#include <QTest>
#include <algorithm>

using namespace nettest;

namespace {

using viewtest::StateOf;

const QString kMatrixQuestion = QStringLiteral("This will clear the existing circuit. Continue?");

class NetworkNeuronCommandsTest : public NetworkSetupTest {
protected:
    void Run(UINT id) { ASSERT_TRUE(view.OnCmdMsg(id, nullptr)) << id; }
    void ClickAt(CPoint p)
    {
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, Q(p));
        QCoreApplication::processEvents();
    }
    void ClickOn(int neuron) { ClickAt(N(neuron).GetCentre()); }
    bool HintSent(int hint) const { return std::ranges::find(doc.hints, hint) != doc.hints.end(); }
    // Answers the next keyed question, keeping its text; tick: "Do not show again".
    void AnswerQuestion(QString& text, int answer, bool tick = false)
    {
        ui.ScriptDialog([&text, answer, tick](CDialog& dialog) {
            auto& notice = static_cast<CNotifyNoShowAgain&>(dialog);
            text = notice.m_strText;
            if (tick)
                notice.ClickButton(CNotifyNoShowAgain::IDC_NOSHOWAGAIN);
            return answer;
        });
    }
    // Fills the matrix dialog and presses OK.
    void AnswerMatrix(const char* rows, const char* columns, int circuitId,
                      int kindId = CNetworkMatrixSetup::IDC_SPIKING)
    {
        ui.ScriptDialog([=](CDialog& dialog) {
            dialog.SetDlgItemText(CNetworkMatrixSetup::IDC_ROWS, QString::fromLatin1(rows));
            dialog.SetDlgItemText(CNetworkMatrixSetup::IDC_COLUMNS, QString::fromLatin1(columns));
            dialog.ClickButton(circuitId);
            dialog.ClickButton(kindId);
            dialog.ClickButton(IDOK);
            return IDCANCEL;
        });
    }
};

TEST_F(NetworkNeuronCommandsTest, AutoarrangeWarnsOnlyWhenThereIsACircuitToRearrange)
{
    ASSERT_TRUE(Data().m_editing.DeleteNeuron(1));
    ui.ScriptDialog([](CDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add Multiple Neurons"));
        EXPECT_EQ(dialog.GetDlgItemText(CNetworkMultiAddNeuron::IDC_COUNT), QStringLiteral("5"));
        dialog.SetDlgItemText(CNetworkMultiAddNeuron::IDC_COUNT, QStringLiteral("3"));
        dialog.ClickButton(IDOK);
        return IDCANCEL;
    });
    Run(ID_NET_MULTI_ADD_AUTOARRANGE);
    ASSERT_EQ(Data().m_circuit.NeuronCount(), 4);
    EXPECT_TRUE(ui.messages.empty());
    // Arranged from the layout's corner one grid step apart (origin 10, spacing 50).
    EXPECT_EQ(N(0).GetCentre(), CPoint(60, 60));
    EXPECT_EQ(N(3).GetCentre(), CPoint(210, 60));
    EXPECT_EQ(ActiveObjectCount, 4);

    ui.ExpectMessage(QStringLiteral("Warning: Autoarrange will re-arrange existing neural circuits. If you do not "
                                    "want this, Cancel, and select Placeable."),
                     IDCANCEL);
    Run(ID_NET_MULTI_ADD_AUTOARRANGE);
    EXPECT_EQ(Data().m_circuit.NeuronCount(), 4);
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONEXCLAMATION));
}

TEST_F(NetworkNeuronCommandsTest, MultiAddRefusesCountsOutsideOneToAThousand)
{
    ui.ExpectMessage(QStringLiteral("Warning: Autoarrange will re-arrange existing neural circuits. If you do not "
                                    "want this, Cancel, and select Placeable."),
                     IDOK);
    ui.AnswerMessage(IDOK);
    ui.ScriptDialog([](CDialog& dialog) {
        dialog.SetDlgItemText(CNetworkMultiAddNeuron::IDC_COUNT, QStringLiteral("1001"));
        dialog.ClickButton(IDOK);
        EXPECT_FALSE(dialog.HasEnded());
        return IDCANCEL;
    });
    Run(ID_NET_MULTI_ADD_AUTOARRANGE);
    EXPECT_EQ(Data().m_circuit.NeuronCount(), 2);
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("Please enter an integer between 1 and 1000."));
}

// Spacing 40 in a layout 200 wide from 0: four to a row; a layout 100 high holds two rows.
TEST_F(NetworkNeuronCommandsTest, ArrangeNeuronsWarnsWhenTheyDoNotFit)
{
    Data().m_layout.m_nLayoutOrigin = 0;
    Data().m_layout.m_nGridSpacing = 40;
    Data().m_nLayoutWidth = 200;
    Data().m_nLayoutHeight = 100;
    for (int i = 0; i < 8; ++i)
        AddNeuronAt(300, 300);
    ui.ExpectMessage(QStringLiteral("Warning: there are more neurons than will fit on the screen. Either increase "
                                    "screen size, decrease grid spacing, or decrease the number of neurons."));
    Run(ID_NET_ARRANGE_NEURONS);
    EXPECT_EQ(N(0).GetCentre(), CPoint(40, 40));
    EXPECT_EQ(N(3).GetCentre(), CPoint(160, 40));
    EXPECT_EQ(N(7).GetCentre(), CPoint(160, 80));
    EXPECT_EQ(N(8).GetCentre(), CPoint(300, 300));
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONEXCLAMATION));
}

TEST_F(NetworkNeuronCommandsTest, DeleteAllLeavesOneDefaultNeuronAndClearsTheResults)
{
    AddNeuronAt(400, 300);
    EXPECT_TRUE(StateOf(view, ID_NET_DELETE_ALL_NEURONS).enabled);
    const QString question = QStringLiteral("Are you sure that you want to delete all the neurons and connexions in "
                                            "the circuit, leaving just one default neuron?");
    QString asked;
    AnswerQuestion(asked, IDCANCEL);
    Run(ID_NET_DELETE_ALL_NEURONS);
    EXPECT_EQ(asked, question);
    EXPECT_EQ(Data().m_circuit.NeuronCount(), 3);
    EXPECT_TRUE(doc.hints.empty());

    AnswerQuestion(asked, IDOK);
    Run(ID_NET_DELETE_ALL_NEURONS);
    ASSERT_EQ(Data().m_circuit.NeuronCount(), 1);
    EXPECT_EQ(N(0).name, QStringLiteral("Neuron"));
    EXPECT_EQ(Data().m_circuit.m_cxList.GetSize(), 0);
    EXPECT_EQ(Data().m_circuit.m_stimMarkers.GetSize(), 0);
    // The results are cleared before the circuit goes.
    const auto clear = std::ranges::find(doc.hints, HINT_NETWORK_CLEAR_RESULTS);
    const auto circuit = std::ranges::find(doc.hints, HINT_NETWORK_CIRCUIT);
    ASSERT_NE(clear, doc.hints.end());
    EXPECT_LT(clear, circuit);
    EXPECT_FALSE(StateOf(view, ID_NET_DELETE_ALL_NEURONS).enabled);
}

TEST_F(NetworkNeuronCommandsTest, DeletePicksOneNeuronAndEscapeDeletesNone)
{
    const int third = AddNeuronAt(400, 300);
    Run(ID_NET_DELETE_NEURON);
    QTest::keyClick(&view, Qt::Key_Escape);
    ClickOn(third);
    EXPECT_EQ(Data().m_circuit.NeuronCount(), 3);
    Run(ID_NET_DELETE_NEURON);
    ClickOn(third);
    EXPECT_EQ(Data().m_circuit.NeuronCount(), 2);
    EXPECT_TRUE(HintSent(HINT_NETWORK_CIRCUIT));
}

// Three neurons: two clicks delete two; the third click finds the command ended.
TEST_F(NetworkNeuronCommandsTest, MultiDeleteStopsWithOneNeuronLeft)
{
    AddNeuronAt(400, 300);
    Run(ID_NET_MULTI_DELETE_NEURONS);
    ClickOn(2);
    ClickOn(1);
    ASSERT_EQ(Data().m_circuit.NeuronCount(), 1);
    EXPECT_FALSE(view.IsPicking());
    const CPoint last = N(0).GetCentre();
    ClickAt(last);
    EXPECT_EQ(Data().m_circuit.NeuronCount(), 1);
    // A miss ends it at once.
    AddNeuronAt(400, 300);
    Run(ID_NET_MULTI_DELETE_NEURONS);
    ClickAt(CPoint(700, 500));
    EXPECT_FALSE(view.IsPicking());
    EXPECT_EQ(Data().m_circuit.NeuronCount(), 2);
}

TEST_F(NetworkNeuronCommandsTest, PlaceableAddsANeuronAtEachClickUntilEscape)
{
    Run(ID_NET_MULTI_ADD_PLACEABLE);
    ClickAt(CPoint(400, 300));
    ClickAt(CPoint(500, 300));
    EXPECT_TRUE(view.IsPicking());
    QTest::keyClick(&view, Qt::Key_Escape);
    ClickAt(CPoint(600, 300));
    ASSERT_EQ(Data().m_circuit.NeuronCount(), 4);
    EXPECT_EQ(N(2).GetCentre(), CPoint(400, 300));
    EXPECT_EQ(N(3).GetCentre(), CPoint(500, 300));
    EXPECT_EQ(ActiveObjectCount, 4);
}

// A selected group and a selected neuron outside it: all their neurons; nothing selected:
// the neuron clicked next. Un-zap is offered only while a neuron is zapped.
TEST_F(NetworkNeuronCommandsTest, ZapTakesTheSelectionWithItsGroupsElseAPickedNeuron)
{
    for (int i = 0; i < 3; ++i)
        AddNeuronAt(300 + 60 * i, 400);
    EXPECT_FALSE(StateOf(view, ID_NET_UNZAP).enabled);
    Data().m_circuit.AddGroup(std::make_unique<CNetworkGroup>());
    N(2).tag = 0;
    N(3).tag = 0;
    Data().m_circuit.Group(0)->selected = 1;
    N(0).selected = 1;
    Run(ID_NET_ZAP);
    for (int i : {0, 2, 3})
        EXPECT_EQ(N(i).m_bZapped, 1) << i;
    EXPECT_EQ(N(1).m_bZapped, 0);
    EXPECT_EQ(N(4).m_bZapped, 0);
    EXPECT_TRUE(StateOf(view, ID_NET_UNZAP).enabled);

    Data().m_circuit.Group(0)->selected = 0;
    N(0).selected = 0;
    Run(ID_NET_ZAP);
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(Data().m_circuit.CountZappedNeurons(), 3);
    Run(ID_NET_ZAP);
    ClickOn(4);
    EXPECT_EQ(N(4).m_bZapped, 1);
    Run(ID_NET_UNZAP);
    ClickOn(0);
    EXPECT_EQ(N(0).m_bZapped, 0);
    EXPECT_EQ(Data().m_circuit.CountZappedNeurons(), 3);
}

// A run or a pause keeps the layout from taking clicks: the commands that would wait for
// one are not offered, Zap and Un-zap still are on a selection, and a pick armed before
// the run is given up when it starts, so the first click after the run changes nothing.
TEST_F(NetworkNeuronCommandsTest, ARunOffersNoPickAndDropsTheOneArmedBeforeIt)
{
    N(1).m_bZapped = 1;
    for (int run : {RUN_RUNNING, RUN_PAUSED}) {
        RunState = run;
        doc.UpdateAllViews(HINT_RUN_STATE);
        for (UINT id : {ID_NET_ZAP, ID_NET_UNZAP, ID_NET_RENUMBER})
            EXPECT_FALSE(StateOf(view, id).enabled) << id << " in run state " << run;
        N(0).selected = 1;
        for (UINT id : {ID_NET_ZAP, ID_NET_UNZAP})
            EXPECT_TRUE(StateOf(view, id).enabled) << id << " on a selection in run state " << run;
        EXPECT_FALSE(StateOf(view, ID_NET_RENUMBER).enabled) << "on a selection in run state " << run;
        N(0).selected = 0;
        RunState = RUN_STOPPED;
        doc.UpdateAllViews(HINT_RUN_STATE);
        for (UINT id : {ID_NET_ZAP, ID_NET_UNZAP, ID_NET_RENUMBER})
            EXPECT_TRUE(StateOf(view, id).enabled) << id << " after run state " << run;
    }

    struct Case {
        UINT id;
        int run;
        int click; // the neuron whose click the armed pick would have taken
    };
    for (const Case& c : {Case{ID_NET_ZAP, RUN_RUNNING, 0}, Case{ID_NET_UNZAP, RUN_PAUSED, 1},
                          Case{ID_NET_RENUMBER, RUN_RUNNING, 1}, Case{ID_NET_RENUMBER, RUN_PAUSED, 1}}) {
        Data().m_circuit.DeselectAllNeurons(); // a plain click selects
        CNetworkNeuron* const second = &N(1);
        Run(c.id);
        ASSERT_TRUE(view.IsPicking()) << c.id;
        RunState = c.run;
        doc.UpdateAllViews(HINT_RUN_STATE);
        EXPECT_FALSE(view.IsPicking()) << c.id << " in run state " << c.run;
        RunState = RUN_STOPPED;
        doc.UpdateAllViews(HINT_RUN_STATE);
        ClickOn(c.click);
        EXPECT_EQ(&N(1), second) << c.id << " in run state " << c.run;
        EXPECT_EQ(N(0).m_bZapped, 0) << c.id << " in run state " << c.run;
        EXPECT_EQ(N(1).m_bZapped, 1) << c.id << " in run state " << c.run;
    }
}

TEST_F(NetworkNeuronCommandsTest, TheMatrixAsksFirstAndNoKeepsTheCircuit)
{
    QString asked;
    AnswerQuestion(asked, IDCANCEL);
    Run(ID_NET_NEURON_MATRIX);
    EXPECT_EQ(asked, kMatrixQuestion);
    EXPECT_EQ(Data().m_circuit.NeuronCount(), 2);
    EXPECT_EQ(Data().m_circuit.m_cxList.GetSize(), 1);

    // "Do not show again" with Yes: the key is remembered for the session.
    AnswerQuestion(asked, IDOK, true);
    AnswerMatrix("1", "5", CNetworkMatrixSetup::IDC_CHAIN);
    Run(ID_NET_NEURON_MATRIX);
    EXPECT_TRUE(CNotifyNoShowAgain::IsSuppressed(QStringLiteral("NetworkMatrix")));
    ASSERT_EQ(Data().m_circuit.NeuronCount(), 5);
    ASSERT_EQ(Data().m_circuit.m_cxList.GetSize(), 4);
    EXPECT_EQ(Cx(3).m_nSource, 3);
    EXPECT_EQ(Cx(3).m_nTarget, 4);
    EXPECT_EQ(ActiveObjectCount, 5);
    EXPECT_TRUE(HintSent(HINT_NETWORK_CIRCUIT));
    // Laid out evenly in the view's layout rectangle: a sixth of its width apart, in the
    // middle of its height.
    const CRect layout = view.GetLayoutRect();
    EXPECT_EQ(N(0).GetCentre(), CPoint(layout.left + layout.Width() / 6, layout.top + layout.Height() / 2));
    EXPECT_EQ(N(4).GetCentre().x, layout.left + 5 * (layout.Width() / 6));
    EXPECT_EQ(Data().m_layout.m_bShowGrid, 0);
}

// After a stopped run that showed the old circuit, the matrix's own question is the only
// one: the results of the circuit it clears go with it.
TEST_F(NetworkNeuronCommandsTest, TheMatrixAsksOnceAndClearsTheResultsOfTheOldCircuit)
{
    Data().m_traceChoice.m_traceKinds[0].neurons = {1};
    Data().m_axes[0].m_bVisible = 1;
    RunState = RUN_STOPPED;
    QString asked;
    AnswerQuestion(asked, IDOK);
    AnswerMatrix("2", "2", CNetworkMatrixSetup::IDC_NONE);
    Run(ID_NET_NEURON_MATRIX);
    EXPECT_EQ(asked, kMatrixQuestion);
    EXPECT_EQ(Data().m_circuit.NeuronCount(), 4);
    EXPECT_TRUE(HintSent(HINT_NETWORK_CLEAR_RESULTS));
}

// 100 x 100 neurons in an 800-pixel layout would stand 7 pixels apart: they keep a gap
// between them instead, and the layout grows to hold them all.
TEST_F(NetworkNeuronCommandsTest, ALargeMatrixKeepsItsNeuronsApartInsideAGrownLayout)
{
    QString asked;
    AnswerQuestion(asked, IDOK);
    AnswerMatrix("100", "100", CNetworkMatrixSetup::IDC_NONE);
    Run(ID_NET_NEURON_MATRIX);
    ASSERT_EQ(Data().m_circuit.NeuronCount(), 10000);
    const CRect frame = view.GetLayoutRect();
    for (int r = 0; r < 100; ++r)
        for (int c = 0; c < 100; ++c) {
            const CRect drawn = N(r * 100 + c).GetDrawRect();
            ASSERT_TRUE(Union(frame, drawn) == frame) << r << ", " << c;
            if (c > 0) {
                ASSERT_GE(drawn.left - N(r * 100 + c - 1).GetDrawRect().right, 10) << r << ", " << c;
            }
            if (r > 0) {
                ASSERT_GE(drawn.top - N((r - 1) * 100 + c).GetDrawRect().bottom, 10) << r << ", " << c;
            }
        }
    // Scroll bars show over the grown layout.
    const auto [across, down] = viewtest::ScrollBarsOf(view);
    ASSERT_NE(across, nullptr);
    ASSERT_NE(down, nullptr);
    EXPECT_TRUE(across->isVisibleTo(&view));
    EXPECT_TRUE(down->isVisibleTo(&view));
    EXPECT_EQ(across->maximum(), viewtest::BarMaximum(view, Data().m_nLayoutWidth, view.width()));
    EXPECT_EQ(down->maximum(), viewtest::BarMaximum(view, Data().m_nLayoutHeight, view.height()));
}

// The product is checked before anything is deleted.
TEST_F(NetworkNeuronCommandsTest, TooLargeAMatrixIsRefusedWithAMessage)
{
    QString asked;
    AnswerQuestion(asked, IDOK);
    AnswerMatrix("10000", "11", CNetworkMatrixSetup::IDC_NONE);
    ui.ExpectMessage(
        QStringLiteral("A matrix of 10000 x 11 neurons is too large: a circuit may hold at most 100000 neurons."));
    Run(ID_NET_NEURON_MATRIX);
    EXPECT_EQ(Data().m_circuit.NeuronCount(), 2);
    EXPECT_EQ(Data().m_circuit.m_cxList.GetSize(), 1);
}

TEST_F(NetworkNeuronCommandsTest, TheMatrixAndTheAddingCommandsFollowThePuzzle)
{
    for (UINT id : {ID_NET_NEURON_MATRIX, ID_NET_MULTI_ADD_AUTOARRANGE, ID_NET_MULTI_ADD_PLACEABLE,
                    ID_NET_MULTI_DELETE_NEURONS, ID_NET_DELETE_NEURON})
        EXPECT_TRUE(StateOf(view, id).enabled) << id;
    Data().m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowAddDel] = 0;
    for (UINT id : {ID_NET_NEURON_MATRIX, ID_NET_MULTI_ADD_AUTOARRANGE, ID_NET_MULTI_ADD_PLACEABLE,
                    ID_NET_MULTI_DELETE_NEURONS, ID_NET_DELETE_NEURON})
        EXPECT_FALSE(StateOf(view, id).enabled) << id;
    EXPECT_TRUE(StateOf(view, ID_NET_AUTO_COLOUR).enabled);
    Data().m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowNeuronProps] = 0;
    EXPECT_FALSE(StateOf(view, ID_NET_AUTO_COLOUR).enabled);
}

// The list shows the selection; an ID beyond the circuit ends the selection there.
TEST_F(NetworkNeuronCommandsTest, SelectNeuronsByTheirIDs)
{
    for (int i = 0; i < 3; ++i)
        AddNeuronAt(300 + 60 * i, 400);
    N(1).selected = 1;
    N(2).selected = 1;
    N(3).selected = 1;
    ui.ScriptDialog([](CDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Neurons"));
        EXPECT_EQ(static_cast<CNetworkSelectNeurons&>(dialog).m_strList.trimmed(), QStringLiteral("2 - 4"));
        dialog.SetDlgItemText(CNetworkSelectNeurons::IDC_LIST, QStringLiteral("1 3 9 5"));
        dialog.ClickButton(IDOK);
        return IDCANCEL;
    });
    ui.ExpectMessage(QStringLiteral("There is no neuron 9: the circuit has 5 neurons."));
    Run(ID_NET_SELECT_NEURONS);
    EXPECT_EQ(Data().m_circuit.GetSelectedNeurons(), (std::vector<int>{0, 2, 4}));
}

TEST_F(NetworkNeuronCommandsTest, AutoColourColoursEachNeuronByItsIndex)
{
    Run(ID_NET_AUTO_COLOUR);
    EXPECT_EQ(N(0).m_fillColour, COLORREF(0xB81AFF));
    EXPECT_EQ(N(1).m_fillColour, COLORREF(0x00D3FF));
    EXPECT_EQ(N(1).m_secondColour, COLORREF(0x00D3FF));
    EXPECT_TRUE(HintSent(CNetworkSetup::HINT_REPAINT));
}

// With no context target the context forms pick their neuron.
TEST_F(NetworkNeuronCommandsTest, TheContextFormsPickANeuronWhenOpenedWithoutATarget)
{
    Run(ID_NET_CTX_ZAP);
    ClickOn(1);
    EXPECT_EQ(N(1).m_bZapped, 1);
    Run(ID_NET_CTX_ZAP);
    ClickOn(1);
    EXPECT_EQ(N(1).m_bZapped, 0);
    N(0).selected = 1;
    Run(ID_NET_CTX_DESELECT_NEURON);
    ClickOn(0);
    EXPECT_EQ(N(0).selected, 0);
    Run(ID_NET_CTX_DELETE_NEURON);
    ClickOn(1);
    EXPECT_EQ(Data().m_circuit.NeuronCount(), 1);
    Run(ID_NET_CTX_ADD_NEURON);
    ClickAt(CPoint(400, 300));
    EXPECT_EQ(Data().m_circuit.NeuronCount(), 2);
}

} // namespace
