// The neuron window's channel list: entries and their marks, the buttons a neuron without
// channels cannot use, the refusals during a run, the child windows that close with the
// channels, and copy and paste of a channel.
#include "NeuronDlgFixture.h"

#include "controls/ColorListBox.h"
#include "graphs/VoltDepChanProps.h"
#include "membrane/AdvHHIntraCa.h"
#include "modelbase/AppState.h"

#include <QListWidget>
#include <QTest>

using namespace dlgtest;

namespace {

// Rows are zero-based and match the neuron's channel indices, while the text in a row starts with
// the one-based number. Most tests therefore compare a row's text with the channel of the same
// index in the network.
class NeuronChannelListTest : public NeuronDlgTest {
protected:
    QListWidget* List() { return GetDlgItemAs<QListWidget>(dlg.get(), ND::IDC_CHANNEL_LIST); }
    QString Entry(int row) { return List()->item(row)->text(); }
};

TEST_F(NeuronChannelListTest, WithoutChannelsTheirButtonsAreDisabledAndNothingOpens)
{
    Open(0);
    ASSERT_EQ(Neuron(0).ChannelCount(), 0);
    // Adding a channel is not among these buttons, since it is the way out of the empty state and
    // is used just below.
    for (int id : {ND::IDC_DELETE_CHANNEL, ND::IDC_DELETE_ALL_CHANNELS, ND::IDC_SAVE_CHANNEL, ND::IDC_COPY_CHANNEL,
                   ND::IDC_CHANNEL_PROPS, ND::IDC_BLOCK})
        EXPECT_FALSE(Item(id)->isEnabled()) << id;
    // The double click lands on an empty list, where there is no channel for an editor to show.
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(dlg->ChannelEditor(), nullptr);

    Click(ND::IDC_ADD_CHANNEL);
    ASSERT_EQ(Neuron(0).ChannelCount(), 1);
    for (int id : {ND::IDC_DELETE_CHANNEL, ND::IDC_DELETE_ALL_CHANNELS, ND::IDC_SAVE_CHANNEL, ND::IDC_COPY_CHANNEL,
                   ND::IDC_CHANNEL_PROPS, ND::IDC_BLOCK})
        EXPECT_TRUE(Item(id)->isEnabled()) << id;
    // The new channel is selected at once, so the buttons just enabled have a channel to work on.
    EXPECT_EQ(List()->currentRow(), 0);
    EXPECT_EQ(Entry(0), QStringLiteral("1: Another fast Na channel"));
}

TEST_F(NeuronChannelListTest, EntriesShowTheBlockAndTheNeedForActivation)
{
    // The channels are made before Open, because opening the window fills the list.
    Neuron(0).AddFastNaChannel()->m_strDescription = QStringLiteral("Na");
    CVoltDepChan* k = Neuron(0).AddFastNaChannel();
    k->m_strDescription = QStringLiteral("K delayed rectifier");
    k->m_colour = RGB(0, 0, 255);
    Open(0);
    EXPECT_EQ(Entry(1), QStringLiteral("2: K delayed rectifier"));
    EXPECT_FALSE(Item(ND::IDC_NEEDS_ACTIVATION)->isVisible());
    EXPECT_EQ(static_cast<CColorListBox*>(List())->GetItemColour(1), RGB(0, 0, 255));

    List()->setCurrentRow(1);
    Click(ND::IDC_BLOCK);
    EXPECT_EQ(Neuron(0).Channel(1).m_bBlocked, 1);
    // The mark goes between the number and the name, so the number still tells which channel it
    // is.
    EXPECT_EQ(Entry(1), QStringLiteral("2: [blocked] K delayed rectifier"));
    // Rewriting the entry must not lose the selection, or the next button would have no channel to
    // act on.
    EXPECT_EQ(List()->currentRow(), 1);

    Neuron(0).Channel(0).m_bRequiresActivation = 1;
    // The flag was set directly in the network, which the window does not notice by itself, so the
    // list is filled by hand.
    dlg->FillChannelList();
    EXPECT_EQ(Entry(0), QStringLiteral("1: Na *"));
    // One channel that needs activation is enough to bring up the line explaining the star.
    EXPECT_TRUE(Item(ND::IDC_NEEDS_ACTIVATION)->isVisible());
    EXPECT_EQ(Text(ND::IDC_NEEDS_ACTIVATION), QStringLiteral("* needs activation"));
}

TEST_F(NeuronChannelListTest, NoticesWithoutASelection)
{
    Neuron(0).AddFastNaChannel();
    Open(0);
    // The neuron has a channel, so the buttons are enabled, but none is selected. This is the one
    // state in which these notices can be reached.
    List()->setCurrentRow(-1);
    const std::pair<int, const char*> notices[] = {
        {ND::IDC_DELETE_CHANNEL, "Select the channel to delete"},
        {ND::IDC_BLOCK, "Select the channel to block"},
        {ND::IDC_SAVE_CHANNEL, "Select the channel to save by clicking it."},
        {ND::IDC_COPY_CHANNEL, "Select the channel to copy by clicking it."},
    };
    for (const auto& [id, text] : notices) {
        ui.ExpectMessage(QString::fromUtf8(text));
        Click(id);
    }
    // The block button stays down when clicked, so a refused click has to release it again.
    EXPECT_FALSE(Button(ND::IDC_BLOCK)->isChecked());
    EXPECT_EQ(Neuron(0).ChannelCount(), 1);
}

TEST_F(NeuronChannelListTest, DeletingTheOnlyChannelClosesTheCalciumWindow)
{
    Neuron(0).AddFastNaChannel();
    Open(0);
    Click(ND::IDC_CA_CONTROL);
    ASSERT_NE(dlg->CalciumDialog(), nullptr);
    // Deleting works on the selected row. It is chosen explicitly after the calcium window has
    // opened.
    List()->setCurrentRow(0);
    Click(ND::IDC_CHANNEL_PROPS);
    ASSERT_NE(dlg->ChannelEditor(), nullptr);
    Click(ND::IDC_DELETE_CHANNEL);
    EXPECT_EQ(Neuron(0).ChannelCount(), 0);
    EXPECT_EQ(dlg->CalciumDialog(), nullptr);
    EXPECT_EQ(dlg->ChannelEditor(), nullptr);
    // The buttons that opened the two windows stay down while the windows are open, so they must
    // come up when the windows close with the last channel.
    EXPECT_FALSE(Button(ND::IDC_CA_CONTROL)->isChecked());
    EXPECT_FALSE(Button(ND::IDC_CHANNEL_PROPS)->isChecked());
    EXPECT_EQ(List()->count(), 0);
}

// With two channels, deleting one leaves the calcium window open.
TEST_F(NeuronChannelListTest, DeletingOneOfTwoChannelsKeepsTheCalciumWindow)
{
    Neuron(0).AddFastNaChannel();
    Neuron(0).AddFastNaChannel();
    Open(0);
    Click(ND::IDC_CA_CONTROL);
    List()->setCurrentRow(0);
    Click(ND::IDC_DELETE_CHANNEL);
    EXPECT_EQ(Neuron(0).ChannelCount(), 1);
    // The calcium window belongs to the neuron's channels as a whole, so it stays while one is
    // left.
    EXPECT_NE(dlg->CalciumDialog(), nullptr);
}

TEST_F(NeuronChannelListTest, TheChannelSetCannotChangeWhileARunGoesOnOrIsPaused)
{
    const QString refusal = QStringLiteral("You cannot change neuron properties while a simulation is running.\nPlease "
                                           "wait until finished or End and try again.");
    Neuron(0).AddFastNaChannel();
    Open(0);
    List()->setCurrentRow(0);
    // A paused run still counts as a run: it can go on, so the channels must be the same when it
    // does.
    for (const int state : {RUN_RUNNING, RUN_PAUSED}) {
        RunState = state;
        for (int id : {ND::IDC_ADD_CHANNEL, ND::IDC_DELETE_CHANNEL, ND::IDC_DELETE_ALL_CHANNELS}) {
            // Each click gets its own refusal, six in all over the two states.
            ui.ExpectMessage(refusal);
            Click(id);
        }
        EXPECT_EQ(Neuron(0).ChannelCount(), 1);
    }
    // The state lies outside the fixture and is put back before the last click, which shows that
    // the same button works again once the run has stopped.
    RunState = RUN_STOPPED;
    Click(ND::IDC_ADD_CHANNEL);
    EXPECT_EQ(Neuron(0).ChannelCount(), 2);
}

TEST_F(NeuronChannelListTest, CopyThenPasteAppendsTheSameChannelAsTheLastEntry)
{
    Neuron(0).AddFastNaChannel()->m_strDescription = QStringLiteral("first");
    Neuron(0).AddFastNaChannel()->m_strDescription = QStringLiteral("copied");
    Open(0);
    // The second channel is copied, not the first, so the pasted entry cannot be right merely
    // because the first one was taken.
    List()->setCurrentRow(1);
    Click(ND::IDC_COPY_CHANNEL);
    Click(ND::IDC_PASTE_CHANNEL);
    ASSERT_EQ(Neuron(0).ChannelCount(), 3);
    // The whole channel is compared, not only the name shown in the list.
    EXPECT_TRUE(Neuron(0).Channel(2).IsEqual(Neuron(0).Channel(1)));
    EXPECT_EQ(Entry(2), QStringLiteral("3: copied"));
    EXPECT_EQ(List()->currentRow(), 2);
}

// The editor follows the neuron shown: another neuron's channel 1, or closed when the
// neuron has none.
TEST_F(NeuronChannelListTest, TheChannelEditorFollowsTheNeuronShown)
{
    Neuron(0).AddFastNaChannel();
    Neuron(1).AddFastNaChannel()->m_strDescription = QStringLiteral("second neuron's");
    Open(0);
    Click(ND::IDC_CHANNEL_PROPS);
    ASSERT_NE(dlg->ChannelEditor(), nullptr);
    dlg->SelectNeuron(1);
    ASSERT_NE(dlg->ChannelEditor(), nullptr);
    // The addresses are compared: the editor must work on the second neuron's own channel, not on
    // a copy or on an equal channel of the first neuron.
    EXPECT_EQ(dlg->ChannelEditor()->GetChannel(0), &Neuron(1).Channel(0));
    // This neuron has no channels, so the editor closes and its button comes up instead of holding
    // on to a channel of the neuron shown before.
    dlg->SelectNeuron(2);
    EXPECT_EQ(dlg->ChannelEditor(), nullptr);
    EXPECT_FALSE(Button(ND::IDC_CHANNEL_PROPS)->isChecked());
}

// Deleting the channels of the monitored neuron drops its channel traces.
TEST_F(NeuronChannelListTest, DeletingChannelsDropsTheMonitoredNeuronsChannelTraces)
{
    Neuron(1).AddFastNaChannel();
    editor.network.m_traceChoice.m_nMonitoredNeuron = 1;
    // Both trace lists are filled by hand, so finding them empty afterwards shows that the
    // deletion cleared them. Left in place, they would refer to channels that are gone.
    editor.network.m_traceChoice.m_channelCurrents = {0};
    editor.network.m_traceChoice.m_gateTraces.push_back({0, {1}});
    Open(1);
    // The count is taken after Open, so changes reported while setting up do not count as the one
    // expected from the deletion.
    const int before = editor.circuitChanges;
    Click(ND::IDC_DELETE_ALL_CHANNELS);
    EXPECT_TRUE(editor.network.m_traceChoice.m_channelCurrents.empty());
    EXPECT_TRUE(editor.network.m_traceChoice.m_gateTraces.empty());
    EXPECT_GT(editor.circuitChanges, before);
}

} // namespace
