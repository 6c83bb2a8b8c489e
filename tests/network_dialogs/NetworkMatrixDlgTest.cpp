// The "Network Matrix" dialog: its range checks keep it open, its controls are enabled by
// the circuit and the kind, and its type list shows the types of the kind chosen.
#include "modelbase/BaseTestSupport.h"

#include "models/network/core/NetworkData.h"
#include "models/network/dialogs/NetworkMatrixSetup.h"

#include <QListWidget>

namespace {

using Mx = CNetworkMatrixSetup;

// The dialog takes the network when it is constructed, so net has to be declared before dlg.
// InitDialog runs in the constructor, which means that names a test puts into the network later
// come after the list was filled. A test that needs its own names builds another dialog.
class NetworkMatrixDlgTest : public basetest::BaseTest {
protected:
    NetworkMatrixDlgTest() { dlg.InitDialog(); }
    bool Enabled(int id) const { return dlg.GetDlgItem(id)->isEnabled(); }
    // The cast is unchecked, so the ID must belong to a list widget.
    QListWidget& Types() const { return *static_cast<QListWidget*>(dlg.GetDlgItem(Mx::IDC_TYPES)); }
    CNetworkData net;
    Mx dlg{net};
};

TEST_F(NetworkMatrixDlgTest, RowsAndColumnsOutsideTheirRangeKeepTheDialogOpen)
{
    struct Case {
        const char* rows;
        const char* columns;
        const char* message;
    };
    // One value below the range, one above it and one that is no number. The bad value is in the
    // rows twice and in the columns once, so both edits are checked. Text that is no integer gets
    // a message without the limits.
    const Case cases[] = {{"0", "10", "Please enter an integer between 1 and 10000."},
                          {"10", "10001", "Please enter an integer between 1 and 10000."},
                          {"x", "10", "Please enter an integer."}};
    for (const Case& c : cases) {
        dlg.SetDlgItemText(Mx::IDC_ROWS, QString::fromLatin1(c.rows));
        dlg.SetDlgItemText(Mx::IDC_COLUMNS, QString::fromLatin1(c.columns));
        ui.ExpectMessage(QString::fromLatin1(c.message));
        // The same dialog serves all three cases, which works only because a refused OK leaves it
        // open.
        dlg.ClickButton(IDOK);
        EXPECT_FALSE(dlg.HasEnded()) << c.rows << " " << c.columns;
    }
    // Both ends of the range are allowed: 10000 rows and 1 column are accepted without a message.
    dlg.SetDlgItemText(Mx::IDC_ROWS, QStringLiteral("10000"));
    dlg.SetDlgItemText(Mx::IDC_COLUMNS, QStringLiteral("1"));
    dlg.ClickButton(IDOK);
    EXPECT_TRUE(dlg.HasEnded());
    EXPECT_EQ(dlg.Shape().rows, 10000);
}

TEST_F(NetworkMatrixDlgTest, TheStartValues)
{
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Network Matrix"));
    dlg.ClickButton(IDOK);
    // The shape is read after OK, so it holds what the untouched controls gave back, not just the
    // members' first values.
    const NetworkMatrixShape shape = dlg.Shape();
    EXPECT_EQ(shape.rows, 10);
    EXPECT_EQ(shape.columns, 10);
    EXPECT_EQ(shape.circuit, NetworkMatrixShape::None);
    EXPECT_EQ(shape.kind, CX_SPIKING);
    EXPECT_EQ(shape.type, 0);
    EXPECT_EQ(shape.alignOnGrid, 0);
    EXPECT_DOUBLE_EQ(shape.delay, 0.0);
}

// No circuit: nothing about connexions; the delay only for spiking chemical synapses.
TEST_F(NetworkMatrixDlgTest, TheConnexionControlsFollowTheCircuitAndTheKind)
{
    // The delay is left out of this list because it depends on the kind as well as on the circuit.
    const int connexionIds[] = {Mx::IDC_SPIKING, Mx::IDC_NONSPIKING, Mx::IDC_ELECTRICAL, Mx::IDC_TYPES};
    for (int id : connexionIds)
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(Mx::IDC_DELAY));
    dlg.ClickButton(Mx::IDC_CHAIN);
    for (int id : connexionIds)
        EXPECT_TRUE(Enabled(id)) << id;
    // Spiking is the kind at the start, so choosing a circuit is enough to enable the delay.
    EXPECT_TRUE(Enabled(Mx::IDC_DELAY));
    dlg.ClickButton(Mx::IDC_ELECTRICAL);
    EXPECT_FALSE(Enabled(Mx::IDC_DELAY));
    // An electrical connexion still has a type; the delay is the only one of the two that goes.
    EXPECT_TRUE(Enabled(Mx::IDC_TYPES));
    // Going back to no circuit disables the list again, whatever kind is chosen at that moment.
    dlg.ClickButton(Mx::IDC_NONE);
    EXPECT_FALSE(Enabled(Mx::IDC_TYPES));
}

TEST_F(NetworkMatrixDlgTest, TheTypeListShowsTheTypesOfTheKindChosen)
{
    net.m_types.m_spikingTypes[2].m_strDescription = QStringLiteral("cholinergic");
    net.m_types.m_electricalTypes[2].m_strDescription = QStringLiteral("gap");
    // The fixture's dialog was filled before the two names were set, so a new one is built to show
    // them.
    Mx fresh(net);
    fresh.InitDialog();
    auto& types = *static_cast<QListWidget*>(fresh.GetDlgItem(Mx::IDC_TYPES));
    ASSERT_EQ(types.count(), 26);
    EXPECT_EQ(types.item(2)->text(), QStringLiteral("c: cholinergic"));
    EXPECT_TRUE(types.item(25)->text().startsWith(QStringLiteral("z: ")));
    // The circuit is chosen first, since the kind's radios and the type list are disabled without
    // one.
    fresh.ClickButton(Mx::IDC_RECIPROCAL);
    types.setCurrentRow(2);
    fresh.ClickButton(Mx::IDC_ELECTRICAL);
    EXPECT_EQ(types.item(2)->text(), QStringLiteral("c: gap"));
    // The refill replaces the texts but keeps the row, so the type stays c while its name changes
    // from "cholinergic" to "gap".
    EXPECT_EQ(types.currentRow(), 2);
    fresh.ClickButton(IDOK);
    const NetworkMatrixShape shape = fresh.Shape();
    EXPECT_EQ(shape.kind, CX_ELECTRICAL);
    EXPECT_EQ(shape.type, 2);
    EXPECT_EQ(shape.circuit, NetworkMatrixShape::Reciprocal);
}

} // namespace
