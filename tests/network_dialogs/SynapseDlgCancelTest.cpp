// Each synapse-type window closed with Cancel after only a look leaves the network as it
// was, and tells the editor of no change: the editor would mark the file changed (leaving
// the program would then ask to save it) and run the model again.
#include "SynapseDlgFixture.h"

#include "models/network/dialogs/NetworkElecSynDlg.h"
#include "models/network/dialogs/NetworkNeuromodDlg.h"
#include "models/network/dialogs/NetworkNonSpikingSynDlg.h"
#include "models/network/dialogs/NetworkSpikingSynDlg.h"

#include <functional>
#include <memory>

using namespace dlgtest;

namespace {

class SynapseDlgCancelTest : public basetest::BaseTest {};

TEST_F(SynapseDlgCancelTest, CancelAfterALookChangesNothing)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<CSynapseTypeDlg>(FakeEditor&)> open;
    } windows[] = {
        {"spiking", [](FakeEditor& e) { return std::make_unique<CNetworkSpikingSynDlg>(e); }},
        {"non-spiking", [](FakeEditor& e) { return std::make_unique<CNetworkNonSpikingSynDlg>(e); }},
        {"electrical", [](FakeEditor& e) { return std::make_unique<CNetworkElecSynDlg>(e); }},
        {"neuromodulator", [](FakeEditor& e) { return std::make_unique<CNetworkNeuromodDlg>(e); }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        FakeEditor editor;
        std::unique_ptr<CSynapseTypeDlg> dlg = w.open(editor);
        dlg->InitDialog();
        ShowActive(dlg.get());
        dlg->ChooseType(2);
        GetDlgItemAs<QAbstractButton>(dlg.get(), IDCANCEL)->click();
        ASSERT_EQ(editor.closed.size(), 1u);
        EXPECT_EQ(editor.circuitChanges, 0);
        EXPECT_TRUE(editor.edits.empty());
    }
}

// A description typed and then cancelled is taken back, and the editor hears of it.
TEST_F(SynapseDlgCancelTest, CancelAfterAnEditTakesItBack)
{
    FakeEditor editor;
    CNetworkElecSynDlg dlg(editor);
    dlg.InitDialog();
    ShowActive(&dlg);
    const QString before = editor.network.m_types.m_electricalTypes[0].m_strDescription;
    TypeAndLeave(GetDlgItemAs<QLineEdit>(&dlg, CNetworkElecSynDlg::IDC_DESCRIPTION), QStringLiteral("renamed"));
    ASSERT_EQ(editor.network.m_types.m_electricalTypes[0].m_strDescription, QStringLiteral("renamed"));
    const int changes = editor.circuitChanges;
    GetDlgItemAs<QAbstractButton>(&dlg, IDCANCEL)->click();
    EXPECT_EQ(editor.network.m_types.m_electricalTypes[0].m_strDescription, before);
    EXPECT_EQ(editor.circuitChanges, changes + 1);
}

} // namespace
