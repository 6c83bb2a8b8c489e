// The setup view's commands on the connexions as a whole, from its menus: the matrices
// (defined through the dialog, drawn again, deleted), which types are shown, straight
// lines, deleting connexions click by click, and the random strength; with the rules that
// enable and check them.
#include "NetworkSetupTestSupport.h"

#include "models/network/dialogs/NetworkCxMatrixDlg.h"
#include "models/network/dialogs/RandomPartialBlock.h"
#include "models/network/editor/NetworkMatrixCommands.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "platform/Controls.h"
#include "tests/WidgetDriving.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <algorithm>

using namespace nettest;

namespace {

using viewtest::StateOf;

// Starts from the base fixture's circuit and adds a row of neurons for the matrices to join, so
// that a test can tell connexions made by a matrix from those already there. Commands go through
// the view's own dispatch, and their effect is read back from the circuit and layout data.
class NetworkMatrixCommandsTest : public NetworkSetupTest {
protected:
    NetworkMatrixCommandsTest()
    {
        // The tests address these four as indices 2 to 5, after the base fixture's own two. They
        // stand on one row at x = 100, 220, 340 and 460, so connexions between neighbours lie side
        // by side and do not overlap.
        for (int i = 0; i < 4; ++i)
            AddNeuronAt(100 + 120 * i, 400);
    }
    // OnCmdMsg must report the command as handled. A failed ASSERT here leaves only this helper,
    // so the calling test still runs on.
    void Run(UINT id) { ASSERT_TRUE(view.OnCmdMsg(id, nullptr)) << id; }
    void AddMatrix(std::vector<std::int32_t> pre, std::vector<std::int32_t> post, int type)
    {
        CCxMatrix m;
        m.m_pre = std::move(pre);
        m.m_post = std::move(post);
        // At 100 no pair is left to chance, so a matrix makes pre times post connexions, and the
        // tests can count on exact numbers.
        m.m_nProbability = 100;
        m.m_nType = type;
        // The list gives the commands a matrix to work on, and Apply then makes its connexions in
        // the circuit. Both are needed for the state a defined matrix leaves.
        Data().m_circuit.m_matrices.push_back(m);
        m.Apply(Data());
    }
    // A drag that ends where it began stands for a press and release on one spot.
    void Click(CPoint at) { Drag(at, at); }
};

TEST_F(NetworkMatrixCommandsTest, MatrixCommandsNeedAMatrix)
{
    EXPECT_TRUE(StateOf(view, ID_NET_DEFINE_MATRIX).enabled);
    for (UINT id : {ID_NET_RERANDOMIZE_MATRICES, ID_NET_MATRICES_EACH_RUN, ID_NET_DELETE_ALL_MATRICES})
        EXPECT_FALSE(StateOf(view, id).enabled) << id;
    AddMatrix({2}, {3}, 0);
    for (UINT id : {ID_NET_RERANDOMIZE_MATRICES, ID_NET_MATRICES_EACH_RUN, ID_NET_DELETE_ALL_MATRICES})
        EXPECT_TRUE(StateOf(view, id).enabled) << id;
    // Having a matrix enables this command without checking it. The check follows
    // m_bMatricesEachRun, which the two runs below take from 0 to 1 and back.
    EXPECT_EQ(StateOf(view, ID_NET_MATRICES_EACH_RUN).check, 0);
    Run(ID_NET_MATRICES_EACH_RUN);
    EXPECT_EQ(Data().m_circuit.m_bMatricesEachRun, 1);
    EXPECT_EQ(StateOf(view, ID_NET_MATRICES_EACH_RUN).check, 1);
    Run(ID_NET_MATRICES_EACH_RUN);
    EXPECT_EQ(Data().m_circuit.m_bMatricesEachRun, 0);
}

TEST_F(NetworkMatrixCommandsTest, DeleteAllOfThreeMatricesKeepsTheHandDrawnConnexions)
{
    const int drawn = Data().m_circuit.m_cxList.GetSize();
    // This has the same ends as one pair of the first matrix, {2, 3} by {4, 5}, so deletion cannot
    // go by the neurons joined.
    Data().m_editing.AddConnexion(2, 5);
    AddMatrix({2, 3}, {4, 5}, 1);
    AddMatrix({4}, {2, 3}, 2);
    AddMatrix({5}, {2}, 3);
    // The one drawn here, then 2 x 2, 1 x 2 and 1 x 1 from the matrices. The pair 2 to 5 counts
    // twice, as a matrix does not merge with a connexion already there.
    ASSERT_EQ(Data().m_circuit.m_cxList.GetSize(), drawn + 1 + 4 + 2 + 1);
    Run(ID_NET_DELETE_ALL_MATRICES);
    EXPECT_TRUE(Data().m_circuit.m_matrices.empty());
    EXPECT_EQ(Data().m_circuit.m_cxList.GetSize(), drawn + 1);
    EXPECT_TRUE(doc.modified);
    // The views hear that connexions went (the run's activity marks among them).
    EXPECT_NE(std::ranges::find(doc.hints, HINT_NETWORK_CIRCUIT), doc.hints.end());
}

TEST_F(NetworkMatrixCommandsTest, ReRandomizeAtFullProbabilityKeepsTheSet)
{
    AddMatrix({2, 3}, {4, 5}, 1);
    // Source and target are recorded in list order, so the comparison at the end also fails if the
    // same connexions come back in another order.
    std::vector<std::pair<int, int>> before;
    for (int i = 0; i < Data().m_circuit.m_cxList.GetSize(); ++i)
        before.emplace_back(Cx(i).m_nSource, Cx(i).m_nTarget);
    Run(ID_NET_RERANDOMIZE_MATRICES);
    std::vector<std::pair<int, int>> after;
    for (int i = 0; i < Data().m_circuit.m_cxList.GetSize(); ++i)
        after.emplace_back(Cx(i).m_nSource, Cx(i).m_nTarget);
    EXPECT_EQ(after, before);
}

TEST_F(NetworkMatrixCommandsTest, HideAllTogglesAndOneHiddenLetterChecksHideSpecific)
{
    EXPECT_EQ(StateOf(view, ID_NET_HIDE_ALL_CX).check, 0);
    EXPECT_EQ(StateOf(view, ID_NET_HIDE_SPECIFIC_CX).check, 0);
    Run(ID_NET_HIDE_ALL_CX);
    EXPECT_FALSE(Data().m_layout.AnyCxTypeShown());
    EXPECT_EQ(StateOf(view, ID_NET_HIDE_ALL_CX).check, 1);
    EXPECT_EQ(StateOf(view, ID_NET_HIDE_ELECTRICAL_CX).check, 1);
    Run(ID_NET_HIDE_ALL_CX);
    EXPECT_FALSE(Data().m_layout.AnyCxTypeHidden());
    // One hidden spiking letter is enough to check the specific command, while the hide-all check
    // needs nothing left shown.
    Data().m_layout.m_bCxVisible[CX_SPIKING][4] = 0;
    EXPECT_EQ(StateOf(view, ID_NET_HIDE_SPECIFIC_CX).check, 1);
    EXPECT_EQ(StateOf(view, ID_NET_HIDE_ALL_CX).check, 0);
    Run(ID_NET_HIDE_ELECTRICAL_CX);
    EXPECT_EQ(StateOf(view, ID_NET_HIDE_ELECTRICAL_CX).check, 1);
    // Hiding the electrical types must leave the spiking ones alone, of which only letter 4 is
    // hidden here.
    EXPECT_TRUE(Data().m_layout.AnyCxTypeShown(CX_SPIKING));
    // The visibility dialog's OK takes the tables over.
    ShownCxTypes shown = Data().m_layout.GetShownCxTypes();
    // Only the two kinds with something hidden are filled. The rest keep the values just read from
    // the layout, all shown since the second hide-all.
    shown.shown[CX_SPIKING].fill(1);
    shown.shown[CX_ELECTRICAL].fill(1);
    TakeShownConnexionTypes(view, shown);
    EXPECT_FALSE(Data().m_layout.AnyCxTypeHidden());
    // Connexions not allowed: all disabled and unchecked.
    Data().m_layout.m_bPuzzle[NetworkLayoutSettings::kAllowConnexions] = 0;
    // With a letter hidden again the specific command would be checked, so its 0 below shows that
    // the disallowed state overrides the check.
    Data().m_layout.m_bCxVisible[CX_SPIKING][4] = 0;
    for (UINT id : {ID_NET_HIDE_ALL_CX, ID_NET_HIDE_ELECTRICAL_CX, ID_NET_HIDE_SPECIFIC_CX, ID_NET_STRAIGHTEN_ALL_CX,
                    ID_NET_MULTI_DELETE_CX}) {
        EXPECT_FALSE(StateOf(view, id).enabled) << id;
        EXPECT_EQ(StateOf(view, id).check, 0) << id;
    }
}

TEST_F(NetworkMatrixCommandsTest, StraightenAllLinesEmptiesTheNodes)
{
    CNetworkConnexion* cx = Data().m_editing.AddConnexion(2, 3);
    // Two bends give the command something to remove. The pointer is read again after it, so the
    // connexion must stay the same object and lose only its nodes.
    cx->m_nodes = {CPoint(10, -60), CPoint(40, -60)};
    Run(ID_NET_STRAIGHTEN_ALL_CX);
    EXPECT_TRUE(cx->m_nodes.empty());
    Data().m_layout.m_bPuzzle[NetworkLayoutSettings::kPuzzleSpare] = 0; // the layout-edit flag
    EXPECT_FALSE(StateOf(view, ID_NET_STRAIGHTEN_ALL_CX).enabled);
}

// Each click on a connexion deletes it; a click on nothing ends the command.
TEST_F(NetworkMatrixCommandsTest, MultiDeleteDeletesClickedConnexionsUntilAMiss)
{
    // The fixture's connexions go first, both to show the command disabled on an empty list and to
    // make the indices below start at 0.
    Data().m_circuit.m_cxList.RemoveAll();
    EXPECT_FALSE(StateOf(view, ID_NET_MULTI_DELETE_CX).enabled);
    Data().m_editing.AddConnexion(2, 3);
    Data().m_editing.AddConnexion(4, 5);
    Data().m_editing.AddConnexion(3, 4);
    // Painting lays the connexions out, and the rectangles read below depend on that layout.
    Paint();
    EXPECT_TRUE(StateOf(view, ID_NET_MULTI_DELETE_CX).enabled);
    // Both points are taken before any deletion, because removing a connexion shifts the indices
    // of those after it.
    const CPoint first = Cx(0).GetRect().CenterPoint();
    const CPoint second = Cx(1).GetRect().CenterPoint();
    Run(ID_NET_MULTI_DELETE_CX);
    Click(second);
    ASSERT_EQ(Data().m_circuit.m_cxList.GetSize(), 2);
    EXPECT_TRUE(view.IsPicking());
    Click(first);
    ASSERT_EQ(Data().m_circuit.m_cxList.GetSize(), 1);
    // Deleting index 1 (4 to 5) and then index 0 (2 to 3) leaves the third one, 3 to 4, which has
    // moved down to index 0.
    EXPECT_EQ(Cx(0).m_nSource, 3);
    Click(CPoint(700, 100)); // nothing there
    EXPECT_FALSE(view.IsPicking());
    EXPECT_EQ(Data().m_circuit.m_cxList.GetSize(), 1);
    // One connexion is still left, so it is the run and not an empty list that disables the
    // command here.
    RunState = RUN_RUNNING;
    EXPECT_FALSE(StateOf(view, ID_NET_MULTI_DELETE_CX).enabled);
}

TEST_F(NetworkMatrixCommandsTest, DefineConnectionsAppliesTheDialogsMatrix)
{
    const int drawn = Data().m_circuit.m_cxList.GetSize();
    // The script has to be in place before the command runs, since the dialog opens and closes
    // inside that call.
    ui.ScriptDialog([](CDialog& dialog) {
        auto* source = GetDlgItemAs<QLineEdit>(&dialog, CNetworkCxMatrixDlg::IDC_SOURCE);
        auto* target = GetDlgItemAs<QLineEdit>(&dialog, CNetworkCxMatrixDlg::IDC_TARGET);
        ShowActive(&dialog);
        TypeAndLeave(source, QStringLiteral("3-6"));
        TypeAndLeave(target, QStringLiteral("3-6"));
        GetDlgItemAs<QAbstractButton>(&dialog, IDOK)->click();
        return IDOK;
    });
    Run(ID_NET_DEFINE_MATRIX);
    EXPECT_EQ(ui.dialogsShown, QStringList{QStringLiteral("Connection Matrix")});
    EXPECT_EQ(Data().m_circuit.m_matrices.size(), 1u);
    // Four sources by four targets make 16 pairs. The 12 expected are those without the four that
    // would join a neuron to itself.
    EXPECT_EQ(Data().m_circuit.m_cxList.GetSize(), drawn + 12);
    EXPECT_TRUE(doc.modified);
}

TEST_F(NetworkMatrixCommandsTest, SpecifyRandomStrengthRunsItsDialog)
{
    ui.ScriptDialog([](CDialog& dialog) {
        ShowActive(&dialog);
        TypeAndLeave(GetDlgItemAs<QLineEdit>(&dialog, CRandomPartialBlock::IDC_UPPER), QStringLiteral("90"));
        GetDlgItemAs<QAbstractButton>(&dialog, IDOK)->click();
        return IDOK;
    });
    Run(ID_NET_SPECIFY_RANDOM_STRENGTH);
    // The field takes a percentage and the parameter holds a fraction, so 90 becomes 0.9.
    EXPECT_DOUBLE_EQ(Data().m_params.m_dRandomUpper, 0.9);
    EXPECT_TRUE(doc.modified);
}

} // namespace
