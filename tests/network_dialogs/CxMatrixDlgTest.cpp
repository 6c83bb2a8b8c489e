// "Connection Matrix": the connexions a record makes when confirmed, the questions when a
// stored matrix's pattern changed (on OK and on switching to another matrix), the checks
// of the lists and the delay, the kinds' type lists, and "Delete".
#include "modelbase/BaseTestSupport.h"
#include "tests/ProgressCancel.h"
#include "tests/WidgetDriving.h"

#include "controls/EditID.h"
#include "controls/IDLists.h"
#include "controls/NumericEditWithSpin.h"
#include "models/network/core/NetworkData.h"
#include "models/network/dialogs/NetworkCxMatrixDlg.h"
#include "platform/Archive.h"
#include "platform/Controls.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <memory>

namespace {

using MatrixDlg = CNetworkCxMatrixDlg;

const QString kReplaceOnOK =
    QStringLiteral("You have changed the connection pattern or synapse type of an existing matrix. Replace it?\nClick "
                   "Yes to replace the existing matrix, No to generate a new matrix, Cancel to remain in dialog.");
const QString kSaveOnSwitch = QStringLiteral(
    "Save changes to existing matrix before switching to another?\n(If you choose Yes, changes cannot be "
    "reverted by clicking dialog Cancel later.)");
const QString kReplaceOnSwitch =
    QStringLiteral("You have changed the connection pattern or synapse type of an existing matrix. Replace it?\nClick "
                   "Yes to replace the existing matrix, No to generate a new matrix.");

// The canonical text of 0-based IDs, as the lists are written back.
QString MxIds(std::vector<int> ids)
{
    return FormatIDList(ids);
}

class CxMatrixDlgTest : public basetest::BaseTest {
protected:
    CxMatrixDlgTest()
    {
        for (int i = 0; i < 5; ++i)
            net.m_editing.AddNeuron(60 + 60 * i, 60);
    }
    void Open()
    {
        dlg = std::make_unique<MatrixDlg>(net);
        dlg->InitDialog();
        ShowActive(dlg.get());
    }
    QLineEdit* Line(int id) { return GetDlgItemAs<QLineEdit>(dlg.get(), id); }
    void Type(int id, const QString& text) { TypeAndLeave(Line(id), text); }
    void Click(int id) { GetDlgItemAs<QAbstractButton>(dlg.get(), id)->click(); }
    bool Enabled(int id) { return dlg->GetDlgItem(id)->isEnabled(); }
    CEditID* MatrixID() { return GetDlgItemAs<CEditID>(dlg.get(), MatrixDlg::IDC_MATRIX_ID); }
    // Types a 1-based matrix ID and leaves the edit, as a user switches matrices.
    void SwitchTo(const QString& id)
    {
        TypeAndLeave(MatrixID(), id);
        QCoreApplication::processEvents();
    }
    // A record made and confirmed through the dialog.
    void Make(const QString& source, const QString& target, int probability = 100, bool self = false)
    {
        Open();
        SwitchToNew();
        Type(MatrixDlg::IDC_SOURCE, source);
        Type(MatrixDlg::IDC_TARGET, target);
        Type(MatrixDlg::IDC_PROBABILITY, QString::number(probability));
        if (self != bool(dlg->m_bAllowSelf))
            Click(MatrixDlg::IDC_SELF);
        Click(IDOK);
        ASSERT_EQ(dlg->EndCode(), IDOK);
    }
    // The blank ID: a new record.
    void SwitchToNew()
    {
        if (dlg->Current() >= 0)
            SwitchTo(QString());
    }
    int Count() const { return net.m_circuit.m_cxList.GetSize(); }
    QByteArray Saved()
    {
        CArchive ar;
        net.Serialize(ar);
        return ar.Buffer();
    }

    CNetworkData net;
    std::unique_ptr<MatrixDlg> dlg;
};

TEST_F(CxMatrixDlgTest, WithoutAMatrixTheIDAndDeleteAreDisabled)
{
    Open();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Connection Matrix"));
    EXPECT_EQ(dlg->Current(), -1);
    EXPECT_FALSE(Enabled(MatrixDlg::IDC_MATRIX_ID));
    EXPECT_FALSE(MatrixID()->GetSpin()->isEnabled());
    EXPECT_FALSE(Enabled(MatrixDlg::IDC_DELETE));
    EXPECT_EQ(dlg->GetDlgItemText(MatrixDlg::IDC_MATRIX_COUNT), QStringLiteral("of 0"));
    EXPECT_EQ(Line(MatrixDlg::IDC_SOURCE)->text(), QStringLiteral("1"));
    EXPECT_EQ(Line(MatrixDlg::IDC_TARGET)->text(), QStringLiteral("1"));
    EXPECT_EQ(Line(MatrixDlg::IDC_PROBABILITY)->text(), QStringLiteral("100"));
    EXPECT_TRUE(Enabled(MatrixDlg::IDC_DELAY));
}

TEST_F(CxMatrixDlgTest, OneToThreeByOneToThreeMakesSixOrNineWithSelf)
{
    Make(QStringLiteral("1-3"), QStringLiteral("1-3"));
    EXPECT_EQ(Count(), 6);
    ASSERT_EQ(net.m_circuit.m_matrices.size(), 1u);
    EXPECT_EQ(net.m_circuit.m_matrices[0].m_pre, (std::vector<std::int32_t>{0, 1, 2}));
    // With self-connexion it is another pattern: a new record, whose removal takes the
    // first one's six (same kind, type and neurons) before it makes its nine.
    Make(QStringLiteral("1-3"), QStringLiteral("1-3"), 100, true);
    EXPECT_EQ(net.m_circuit.m_matrices.size(), 2u);
    EXPECT_EQ(Count(), 9);
}

TEST_F(CxMatrixDlgTest, ConfirmingTheSamePatternAgainLeavesTheSameConnexions)
{
    Make(QStringLiteral("1-3"), QStringLiteral("4 5"));
    Make(QStringLiteral("1-3"), QStringLiteral("4 5"));
    EXPECT_EQ(net.m_circuit.m_matrices.size(), 1u);
    EXPECT_EQ(Count(), 6);
}

// A matrix of a million pairs shows its progress; a cancel leaves the network with its
// matrices, and the dialog, as they were, and a second OK makes it.
TEST_F(CxMatrixDlgTest, CancellingALargeMatrixChangesNothing)
{
    for (int i = net.m_circuit.NeuronCount(); i < 1001; ++i)
        net.m_editing.AddNeuron(60 + 60 * (i % 20), 120 + 60 * (i / 20));
    Make(QStringLiteral("1-3"), QStringLiteral("4 5"));
    const QByteArray before = Saved();
    Open();
    SwitchToNew();
    Type(MatrixDlg::IDC_SOURCE, QStringLiteral("1-1001"));
    Type(MatrixDlg::IDC_TARGET, QStringLiteral("1-1000"));
    Type(MatrixDlg::IDC_PROBABILITY, QStringLiteral("1"));
    {
        CancelProgressWhenShown cancel;
        Click(IDOK);
        EXPECT_TRUE(cancel.Shown());
    }
    EXPECT_FALSE(dlg->HasEnded());
    EXPECT_TRUE(dlg->isEnabled());
    EXPECT_EQ(Saved(), before);
    Click(IDOK);
    EXPECT_EQ(dlg->EndCode(), IDOK);
    EXPECT_EQ(net.m_circuit.m_matrices.size(), 2u);
    // The first matrix's six go (same kind and type); 1,000,000 pairs without self at 1 %:
    // mean 10,000, SD 99.5; six SDs either side.
    EXPECT_NEAR(Count(), 10000, 600);
}

// The stored matrix opened, only its probability changed: no question, applied again.
TEST_F(CxMatrixDlgTest, AProbabilityChangeAloneReappliesWithoutAsking)
{
    Make(QStringLiteral("1-3"), QStringLiteral("1-3"));
    Open();
    ASSERT_EQ(dlg->Current(), 0);
    EXPECT_TRUE(Enabled(MatrixDlg::IDC_DELETE));
    EXPECT_EQ(Line(MatrixDlg::IDC_SOURCE)->text(), MxIds({0, 1, 2}));
    Type(MatrixDlg::IDC_PROBABILITY, QStringLiteral("0"));
    Click(IDOK);
    EXPECT_EQ(dlg->EndCode(), IDOK);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(net.m_circuit.m_matrices[0].m_nProbability, 0);
    EXPECT_EQ(Count(), 0);
}

TEST_F(CxMatrixDlgTest, AChangedPatternAsksWhetherToReplace)
{
    Make(QStringLiteral("1-3"), QStringLiteral("1-3"));
    Open();
    Type(MatrixDlg::IDC_TARGET, QStringLiteral("4-5"));
    // Cancel: the dialog stays, nothing applied.
    ui.ExpectMessage(kReplaceOnOK, IDCANCEL);
    Click(IDOK);
    EXPECT_FALSE(dlg->HasEnded());
    EXPECT_EQ(Count(), 6);
    // No: a second matrix, the first's connexions kept.
    ui.ExpectMessage(kReplaceOnOK, IDNO);
    Click(IDOK);
    EXPECT_EQ(dlg->EndCode(), IDOK);
    EXPECT_EQ(net.m_circuit.m_matrices.size(), 2u);
    EXPECT_EQ(Count(), 6 + 6);
    // Yes: the second one replaced; its old connexions stay (another pattern), new ones come.
    Open();
    ASSERT_EQ(dlg->Current(), 1);
    Type(MatrixDlg::IDC_SOURCE, QStringLiteral("5"));
    Type(MatrixDlg::IDC_TARGET, QStringLiteral("1"));
    ui.ExpectMessage(kReplaceOnOK, IDYES);
    Click(IDOK);
    EXPECT_EQ(net.m_circuit.m_matrices.size(), 2u);
    EXPECT_EQ(net.m_circuit.m_matrices[1].m_pre, (std::vector<std::int32_t>{4}));
    EXPECT_EQ(Count(), 6 + 6 + 1);
}

TEST_F(CxMatrixDlgTest, ADelayOutsideZeroTo250IsRefused)
{
    Open();
    Type(MatrixDlg::IDC_DELAY, QStringLiteral("250.5"));
    ui.ExpectMessage(QStringLiteral("Please enter a number between 0 and 250."));
    Click(IDOK);
    EXPECT_FALSE(dlg->HasEnded());
    Type(MatrixDlg::IDC_DELAY, QStringLiteral("-1"));
    ui.ExpectMessage(QStringLiteral("Please enter a number between 0 and 250."));
    Click(IDOK);
    EXPECT_FALSE(dlg->HasEnded());
    EXPECT_EQ(Count(), 0);
    Type(MatrixDlg::IDC_DELAY, QStringLiteral("250"));
    Click(IDOK);
    EXPECT_EQ(dlg->EndCode(), IDOK);
    ASSERT_EQ(Count(), 0); // 1 to 1 without self: no connexion, but the record is kept
    EXPECT_EQ(net.m_circuit.m_matrices[0].m_dDelay, 250);
}

TEST_F(CxMatrixDlgTest, ListsAreWrittenBackCanonicallyOrRestored)
{
    Open();
    Type(MatrixDlg::IDC_SOURCE, QStringLiteral("3 1 2 5"));
    EXPECT_EQ(Line(MatrixDlg::IDC_SOURCE)->text(), MxIds({0, 1, 2, 4}));
    ui.ExpectMessage(QStringLiteral("The list should only contain digits, spaces or hyphens; e.g. \"1-5 7 10-12\"."));
    Type(MatrixDlg::IDC_SOURCE, QStringLiteral("2 x"));
    EXPECT_EQ(Line(MatrixDlg::IDC_SOURCE)->text(), MxIds({0, 1, 2, 4}));
    ui.ExpectMessage(QStringLiteral("The list contained out-of-range data which was removed."));
    Type(MatrixDlg::IDC_TARGET, QStringLiteral("4-9"));
    EXPECT_EQ(Line(MatrixDlg::IDC_TARGET)->text(), QStringLiteral("1"));
}

TEST_F(CxMatrixDlgTest, TheKindChoosesTheTypeListAndTheDelay)
{
    net.m_types.m_electricalTypes[2].m_strDescription = QStringLiteral("gap");
    Open();
    auto* list = GetDlgItemAs<QListWidget>(dlg.get(), MatrixDlg::IDC_TYPE);
    ASSERT_EQ(list->count(), 26);
    Click(MatrixDlg::IDC_ELECTRICAL);
    EXPECT_FALSE(Enabled(MatrixDlg::IDC_DELAY));
    EXPECT_FALSE(Enabled(MatrixDlg::IDC_DELAY_LABEL));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("c: gap"));
    EXPECT_TRUE(list->item(25)->text().startsWith(QStringLiteral("z: ")));
    list->setCurrentRow(2);
    Type(MatrixDlg::IDC_TARGET, QStringLiteral("2"));
    Click(IDOK);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(net.m_circuit.m_cxList.At(0)->m_nKind, CX_ELECTRICAL);
    EXPECT_EQ(net.m_circuit.m_cxList.At(0)->m_nType, 2);
    Click(MatrixDlg::IDC_SPIKING);
}

TEST_F(CxMatrixDlgTest, DeleteRemovesTheMatrixWithItsConnexions)
{
    Make(QStringLiteral("1-2"), QStringLiteral("3-5"));
    Make(QStringLiteral("3"), QStringLiteral("1"));
    Open();
    SwitchTo(QStringLiteral("1"));
    ASSERT_EQ(dlg->Current(), 0);
    Click(MatrixDlg::IDC_DELETE);
    EXPECT_EQ(dlg->EndCode(), IDOK);
    ASSERT_EQ(net.m_circuit.m_matrices.size(), 1u);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(net.m_circuit.m_cxList.At(0)->m_nSource, 2);
}

TEST_F(CxMatrixDlgTest, SwitchingWithChangesAsksToSaveThem)
{
    Make(QStringLiteral("1-2"), QStringLiteral("3"));
    Make(QStringLiteral("4"), QStringLiteral("5"));
    Open();
    ASSERT_EQ(dlg->Current(), 1);
    EXPECT_EQ(dlg->GetDlgItemText(MatrixDlg::IDC_MATRIX_COUNT), QStringLiteral("of 2"));
    // Unchanged: no question.
    SwitchTo(QStringLiteral("1"));
    EXPECT_EQ(dlg->Current(), 0);
    EXPECT_EQ(Line(MatrixDlg::IDC_SOURCE)->text(), MxIds({0, 1}));
    // Changed, Cancel: the ID returns, the edit stays.
    Type(MatrixDlg::IDC_PROBABILITY, QStringLiteral("0"));
    ui.ExpectMessage(kSaveOnSwitch, IDCANCEL);
    SwitchTo(QStringLiteral("2"));
    EXPECT_EQ(dlg->Current(), 0);
    EXPECT_EQ(MatrixID()->text(), QStringLiteral("1"));
    // Yes with the same pattern: stored and applied at once, which Cancel does not undo.
    ui.ExpectMessage(kSaveOnSwitch, IDYES);
    SwitchTo(QStringLiteral("2"));
    EXPECT_EQ(dlg->Current(), 1);
    EXPECT_EQ(Line(MatrixDlg::IDC_SOURCE)->text(), MxIds({3}));
    EXPECT_EQ(net.m_circuit.m_matrices[0].m_nProbability, 0);
    EXPECT_EQ(Count(), 1);
    // A new pattern, Yes then No: a third matrix.
    Type(MatrixDlg::IDC_TARGET, QStringLiteral("1"));
    ui.ExpectMessage(kSaveOnSwitch, IDYES);
    ui.ExpectMessage(kReplaceOnSwitch, IDNO);
    SwitchTo(QStringLiteral("1"));
    EXPECT_EQ(net.m_circuit.m_matrices.size(), 3u);
    EXPECT_EQ(dlg->GetDlgItemText(MatrixDlg::IDC_MATRIX_COUNT), QStringLiteral("of 3"));
    EXPECT_EQ(Count(), 2);
    Click(IDCANCEL);
    EXPECT_EQ(net.m_circuit.m_matrices.size(), 3u);
}

} // namespace
