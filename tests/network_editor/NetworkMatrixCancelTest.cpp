// Define connections with a matrix large enough to show its progress, run as the program
// runs it: the dialog modal, every click coming through the window system. Cancel in the
// progress window at any moment, while the connexions are made or while the view lays
// them out, leaves the circuit as it was.
#include "NetworkSetupTestSupport.h"
#include "tests/ProgressCancel.h"
#include "tests/WidgetDriving.h"

#include "models/network/dialogs/NetworkCxMatrixDlg.h"
#include "models/network/editor/NetworkSetupIds.h"
#include "platform/Archive.h"
#include "platform/Controls.h"

#include <QLineEdit>

using namespace nettest;

namespace {

class NetworkMatrixCancelTest : public NetworkSetupTest {
protected:
    static constexpr int kNeurons = 1000;

    NetworkMatrixCancelTest()
    {
        for (int i = Data().m_circuit.NeuronCount(); i < kNeurons; ++i)
            AddNeuronAt(20 + 19 * (i % 40), 20 + 22 * (i / 40));
        Paint();
        doc.modified = false;
    }
    QByteArray Saved()
    {
        CArchive ar;
        Data().Serialize(ar);
        return ar.Buffer();
    }
    // "Define connections": every neuron to every other at 5 % (about 50,000 connexions),
    // then OK; Cancel when the dialog is still open after it.
    void Define()
    {
        ui.ScriptDialog([](CDialog& dialog) {
            dialog.setWindowModality(Qt::ApplicationModal);
            ShowActive(&dialog);
            TypeAndLeave(GetDlgItemAs<QLineEdit>(&dialog, CNetworkCxMatrixDlg::IDC_SOURCE), QStringLiteral("1-1000"));
            TypeAndLeave(GetDlgItemAs<QLineEdit>(&dialog, CNetworkCxMatrixDlg::IDC_TARGET), QStringLiteral("1-1000"));
            TypeAndLeave(GetDlgItemAs<QLineEdit>(&dialog, CNetworkCxMatrixDlg::IDC_PROBABILITY), QStringLiteral("5"));
            ClickAsUser(dialog.GetDlgItem(IDOK));
            if (!dialog.HasEnded())
                ClickAsUser(dialog.GetDlgItem(IDCANCEL));
            return IDCANCEL;
        });
        ASSERT_TRUE(view.OnCmdMsg(ID_NET_DEFINE_MATRIX, nullptr));
        Paint();
    }
};

TEST_F(NetworkMatrixCancelTest, CancelAtAnyMomentLeavesTheCircuitAsItWas)
{
    const QByteArray before = Saved();
    const int connexions = Data().m_circuit.m_cxList.GetSize();
    for (int percent : {0, 15, 40, 70, 100}) {
        SCOPED_TRACE(percent);
        ClickProgressCancelAt cancel(percent);
        Define();
        EXPECT_GE(cancel.ClickedAt(), percent);
        EXPECT_EQ(Data().m_circuit.m_cxList.GetSize(), connexions);
        EXPECT_TRUE(Data().m_circuit.m_matrices.empty());
        EXPECT_EQ(Saved(), before);
        EXPECT_FALSE(doc.modified);
    }
    // Not cancelled, the matrix is made, the bar having gone to its end.
    ClickProgressCancelAt late(101);
    Define();
    EXPECT_EQ(late.ClickedAt(), -1);
    EXPECT_EQ(late.MostShown(), 100);
    EXPECT_EQ(Data().m_circuit.m_matrices.size(), 1u);
    // 999,000 pairs at 5 %: mean 49,950, SD 217.8; six SDs either side.
    EXPECT_NEAR(Data().m_circuit.m_cxList.GetSize() - connexions, 49950, 1310);
    EXPECT_TRUE(doc.modified);
}

} // namespace
