// The channel editor as the advanced HH setup view opens it: the "Props" button and the
// menu item toggle it, a double click and a new channel open it, the list and the editor
// follow each other, and deleting channels or bringing in a neuron closes it.
#include "AdvHHSetupFixture.h"

#include "controls/NumericEditWithSpin.h"
#include "graphs/VoltDepChanProps.h"
#include "membrane/AdvHHIntraCa.h"
#include "membrane/BaseNeuron.h"

#include <QListWidget>
#include <QTest>

using namespace advhhtest;

namespace {

using ChanEditor = CVoltDepChanProps;

TEST_F(AdvHHSetupTest, PropsTogglesTheEditorOnTheSelectedChannelOrTheFirst)
{
    EXPECT_TRUE(Shown(CAdvHHSetup::IDC_CHANNEL_PROPS));
    EXPECT_TRUE(Enabled(CAdvHHSetup::ID_CHANNEL_PROPERTIES));
    Click(CAdvHHSetup::IDC_CHANNEL_PROPS);
    ChanEditor* editor = view.GetChannelEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->GetChannelIndex(), 0);
    EXPECT_EQ(ItemAs<CColorListBox>(CAdvHHSetup::IDC_CHANNEL_LIST)->currentRow(), 0);
    EXPECT_TRUE(ItemAs<QAbstractButton>(CAdvHHSetup::IDC_CHANNEL_PROPS)->isChecked());
    CCmdUI ui(CAdvHHSetup::ID_CHANNEL_PROPERTIES);
    view.OnCmdMsg(CAdvHHSetup::ID_CHANNEL_PROPERTIES, &ui);
    EXPECT_EQ(ui.m_nCheck, 1);

    // The list and the editor follow each other.
    ItemAs<CColorListBox>(CAdvHHSetup::IDC_CHANNEL_LIST)->setCurrentRow(1);
    EXPECT_EQ(editor->GetChannelIndex(), 1);
    EXPECT_EQ(editor->GetDlgItemText(ChanEditor::IDC_DESCRIPTION), QStringLiteral("Delayed rectifier K"));

    // An edit in the editor renames the row and re-runs.
    auto* description = dynamic_cast<QLineEdit*>(editor->GetDlgItem(ChanEditor::IDC_DESCRIPTION));
    description->setText(QStringLiteral("Slow K"));
    emit description->editingFinished();
    EXPECT_EQ(Rows(CAdvHHSetup::IDC_CHANNEL_LIST).at(1), QStringLiteral("2: Slow K"));
    Data().m_bAutoRun = 1;
    const int runs = results.runs;
    dynamic_cast<CNumericEditWithSpin*>(editor->GetDlgItem(ChanEditor::IDC_MAX_COND))->Set(20, true);
    EXPECT_EQ(Data().m_neuron.Channel(1).m_dMeanMaxCond, 20);
    EXPECT_EQ(results.runs, runs + 1);

    // The button closes it again; OK as well.
    Click(CAdvHHSetup::IDC_CHANNEL_PROPS);
    EXPECT_EQ(view.GetChannelEditor(), nullptr);
    EXPECT_FALSE(ItemAs<QAbstractButton>(CAdvHHSetup::IDC_CHANNEL_PROPS)->isChecked());
    view.OnChannelProps();
    ASSERT_TRUE(view.GetChannelEditor());
    view.GetChannelEditor()->ClickButton(IDOK);
    EXPECT_EQ(view.GetChannelEditor(), nullptr);
    EXPECT_FALSE(ItemAs<QAbstractButton>(CAdvHHSetup::IDC_CHANNEL_PROPS)->isChecked());
}

TEST_F(AdvHHSetupTest, WithoutChannelsPropsSaysSoAndStaysUnchecked)
{
    view.OnDeleteAllChannels();
    EXPECT_FALSE(Enabled(CAdvHHSetup::ID_CHANNEL_PROPERTIES));
    ui.ExpectMessage(QStringLiteral("There are no voltage-dependent channels in the neuron."));
    Click(CAdvHHSetup::IDC_CHANNEL_PROPS);
    EXPECT_EQ(view.GetChannelEditor(), nullptr);
    EXPECT_FALSE(ItemAs<QAbstractButton>(CAdvHHSetup::IDC_CHANNEL_PROPS)->isChecked());
}

TEST_F(AdvHHSetupTest, ADoubleClickOrANewChannelOpensTheEditorAndDeletingClosesIt)
{
    auto* list = ItemAs<CColorListBox>(CAdvHHSetup::IDC_CHANNEL_LIST);
    emit list->itemDoubleClicked(list->item(1));
    ASSERT_TRUE(view.GetChannelEditor());
    Click(CAdvHHSetup::IDC_CHANNEL_PROPS);

    view.OnAddChannel();
    ASSERT_TRUE(view.GetChannelEditor());
    EXPECT_EQ(view.GetChannelEditor()->GetChannelIndex(), 2);
    EXPECT_EQ(list->currentRow(), 2);
    view.OnDeleteChannel();
    EXPECT_EQ(view.GetChannelEditor(), nullptr);
    EXPECT_EQ(Data().m_neuron.ChannelCount(), 2);
}

TEST_F(AdvHHSetupTest, APausedRunKeepsTheGatesAndANewNeuronClosesTheEditor)
{
    Click(CAdvHHSetup::IDC_CHANNEL_PROPS);
    ChanEditor* editor = view.GetChannelEditor();
    ASSERT_TRUE(editor);
    RunState = RUN_PAUSED;
    view.OnUpdate(HINT_RUN_STATE);
    EXPECT_FALSE(editor->GetDlgItem(ChanEditor::IDC_ADD_GATE)->isEnabled());
    EXPECT_FALSE(editor->GetDlgItem(ChanEditor::IDC_FORM_FIRST + 3)->isEnabled());
    RunState = RUN_NONE;
    view.OnUpdate(HINT_RUN_STATE);
    EXPECT_TRUE(editor->GetDlgItem(ChanEditor::IDC_ADD_GATE)->isEnabled());

    auto neuron = std::make_unique<CBaseNeuron>();
    neuron->m_bIntegrateAndFire = 0;
    view.ApplyLoadedNeuron(std::move(neuron));
    EXPECT_EQ(view.GetChannelEditor(), nullptr);
}

} // namespace

// The editor is a shrinking dialog: Escape, pressed in one of its edits, does not close it
// and loses nothing; Cancel puts the channel back as it was when the editor opened.
TEST_F(AdvHHSetupTest, EscapeLeavesTheEditorOpenAndCancelPutsTheChannelBack)
{
    Click(CAdvHHSetup::IDC_CHANNEL_PROPS);
    ChanEditor* editor = view.GetChannelEditor();
    ASSERT_TRUE(editor);
    auto* description = dynamic_cast<QLineEdit*>(editor->GetDlgItem(ChanEditor::IDC_DESCRIPTION));
    description->setText(QStringLiteral("Renamed"));
    emit description->editingFinished();
    QTest::keyClick(description, Qt::Key_Escape);
    EXPECT_EQ(view.GetChannelEditor(), editor);
    EXPECT_EQ(Data().m_neuron.Channel(0).m_strDescription, QStringLiteral("Renamed"));
    editor->ClickButton(IDCANCEL);
    EXPECT_EQ(view.GetChannelEditor(), nullptr);
    EXPECT_EQ(Data().m_neuron.Channel(0).m_strDescription, QStringLiteral("Fast Na channel"));
}

// The calcium concentrations move the potential the editor shows for a channel that
// calcium carries; the dialog's other values leave the editor and its changes alone.
TEST_F(AdvHHSetupTest, TheCalciumConcentrationsRefreshTheEditor)
{
    CVoltDepChan& channel = Data().m_neuron.Channel(0);
    channel.m_dFractionCa = 1;
    channel.m_dFractionNa = 0;
    channel.m_bUseGHK = 0;
    Data().m_neuron.m_dCaInitial = 100;
    Click(CAdvHHSetup::IDC_CHANNEL_PROPS);
    ChanEditor* editor = view.GetChannelEditor();
    ASSERT_TRUE(editor);
    Click(CAdvHHSetup::IDC_CALCIUM);
    CAdvHHIntraCa* calcium = view.GetCalciumDialog();
    ASSERT_TRUE(calcium);
    const auto edit = [&](int id) { return dynamic_cast<CNumericEditWithSpin*>(calcium->GetDlgItem(id)); };

    // 12.667479895 x ln(2e6 / 100) = 125.45 mV.
    edit(CAdvHHIntraCa::IDC_CA_OUT)->Set(2, true);
    EXPECT_EQ(editor->GetDlgItemText(ChanEditor::IDC_EFFECTIVE), QStringLiteral("125.5"));
    // 12.667479895 x ln(2e6 / 400) = 107.9 mV.
    edit(CAdvHHIntraCa::IDC_CA_INITIAL)->Set(400, true);
    EXPECT_EQ(editor->GetDlgItemText(ChanEditor::IDC_EFFECTIVE), QStringLiteral("107.9"));

    // A change of the sequestration time leaves the editor as it is: its Revert still
    // takes the channel back to before the renaming.
    auto* description = dynamic_cast<QLineEdit*>(editor->GetDlgItem(ChanEditor::IDC_DESCRIPTION));
    const QString before = channel.m_strDescription;
    description->setText(QStringLiteral("Renamed"));
    emit description->editingFinished();
    edit(1665)->Set(250, true);
    EXPECT_EQ(Data().m_neuron.m_dCaSeqTau, 250);
    editor->ClickButton(ChanEditor::IDC_REVERT);
    EXPECT_EQ(channel.m_strDescription, before);
}
