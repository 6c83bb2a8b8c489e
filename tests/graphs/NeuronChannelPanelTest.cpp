// The channel panel both neuron editors share, over a bare neuron: the list's rows and
// marks, Block, the refusals of the channel set, a channel's round trip through a file
// and through the clipboard, and the editor following the selection.
#include "graphs/NeuronChannelPanel.h"

#include "controls/ColorListBox.h"
#include "graphs/VoltDepChanProps.h"
#include "membrane/BaseNeuron.h"
#include "membrane/VoltDepChan.h"
#include "platform/Controls.h"
#include "platform/ScriptedUi.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The fixture creates its widgets under these ids and hands the same ids to the panel, so both
// address the same controls.
enum { IDC_LIST = 1, IDC_BLOCK = 2, IDC_EDITOR = 3, IDC_CA = 4, IDC_NA = 5, IDC_NOTE = 6 };

// Runs the panel in a plain widget instead of an editor window. The panel reaches its host only
// through the Owner callbacks, and the fixture answers them from changeable and counts them in
// refusals and edits. The neuron starts with two channels, the second renamed "K" and marked as
// requiring activation. Tests call the panel's methods directly, as the host window would on a
// click.
class NeuronChannelPanelTest : public ::testing::Test {
protected:
    NeuronChannelPanelTest()
    {
        MarkDlgRoot(&window);
        list = NewControl<CColorListBox>(&window, IDC_LIST);
        // A QPushButton ignores setChecked() unless it is checkable, and the tests both set and
        // read that state.
        for (int id : {IDC_BLOCK, IDC_EDITOR, IDC_CA, IDC_NA})
            NewControl<QPushButton>(&window, id)->setCheckable(true);
        NewControl<QLabel>(&window, IDC_NOTE);
        neuron.AddFastNaChannel();
        neuron.AddFastNaChannel();
        neuron.Channel(1).m_strDescription = QStringLiteral("K");
        neuron.Channel(1).m_bRequiresActivation = 1;
        CNeuronChannelPanel::Owner owner;
        owner.neuron = [this]() -> CBaseNeuron* { return &neuron; };
        // A refusal is counted only when the panel asks for the user to be told; a silent query
        // leaves the count alone.
        owner.canChange = [this](bool tell) {
            if (tell && !changeable)
                refusals++;
            return changeable;
        };
        owner.edited = [this] { edits++; };
        owner.gatesChanged = [] {};
        panel = std::make_unique<CNeuronChannelPanel>(
            CNeuronChannelPanel::Controls{&window, list, IDC_BLOCK, IDC_EDITOR, IDC_CA, IDC_NA, IDC_NOTE},
            std::move(owner));
        panel->FillList();
    }
    QString Row(int i) const { return list->item(i)->text(); }
    QPushButton* Button(int id) const { return GetDlgItemAs<QPushButton>(&window, id); }

    ScriptedUi ui;
    QWidget window;
    CBaseNeuron neuron;
    CColorListBox* list = nullptr;
    // Declared after the window and the neuron, so it is destroyed before the objects it refers
    // to.
    std::unique_ptr<CNeuronChannelPanel> panel;
    bool changeable = true;
    int refusals = 0;
    int edits = 0;
};

TEST_F(NeuronChannelPanelTest, RowsNumberMarkAndBlockTheChannels)
{
    const QString na = neuron.Channel(0).m_strDescription;
    EXPECT_EQ(Row(0), QStringLiteral("1: ") + na);
    EXPECT_EQ(Row(1), QStringLiteral("2: K *"));
    // The window is never shown, so isVisible() would be false in any case; isHidden() tells
    // whether the note itself was hidden.
    EXPECT_FALSE(GetDlgItem(&window, IDC_NOTE)->isHidden());

    panel->SelectRow(0);
    // Block() takes the new state from the button, so the button is set first, as a click would
    // do. Rewriting the row's text must not lose the selection.
    Button(IDC_BLOCK)->setChecked(true);
    panel->Block();
    EXPECT_EQ(neuron.Channel(0).m_bBlocked, 1);
    EXPECT_EQ(Row(0), QStringLiteral("1: [blocked] ") + na);
    EXPECT_EQ(panel->SelectedChannel(), 0);
    EXPECT_EQ(edits, 1);
    panel->SelectRow(1);
    EXPECT_FALSE(Button(IDC_BLOCK)->isChecked()); // the button follows the selected channel
}

TEST_F(NeuronChannelPanelTest, RefusesWhatNeedsASelectionOrAChangeableSet)
{
    // No row is selected after the list is filled. The button was already down, so the refusal has
    // to release it again.
    ui.ExpectMessage(QStringLiteral("Select the channel to block"));
    Button(IDC_BLOCK)->setChecked(true);
    panel->Block();
    EXPECT_FALSE(Button(IDC_BLOCK)->isChecked());
    ui.ExpectMessage(QStringLiteral("Select the channel to delete"));
    EXPECT_FALSE(panel->DeleteSelected());
    // With nothing selected, Copy() shows the text and icon its caller supplies.
    ui.ExpectMessage(QStringLiteral("The window's own words"));
    panel->Copy(QStringLiteral("The window's own words"), MB_ICONWARNING);
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONWARNING));

    changeable = false;
    // A row is selected so that DeleteSelected() gets past its selection check and is refused by
    // the owner. With DeleteAll() and Paste() that makes three refusals, and both channels remain.
    panel->SelectRow(0);
    EXPECT_FALSE(panel->DeleteSelected());
    EXPECT_FALSE(panel->DeleteAll());
    EXPECT_FALSE(panel->Paste());
    EXPECT_EQ(refusals, 3);
    EXPECT_EQ(neuron.ChannelCount(), 2);
    changeable = true;
    EXPECT_TRUE(panel->DeleteSelected());
    ASSERT_EQ(neuron.ChannelCount(), 1);
    EXPECT_EQ(neuron.Channel(0).m_strDescription, QStringLiteral("K"));
}

TEST_F(NeuronChannelPanelTest, AChannelComesBackFromItsFileAndFromTheClipboard)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("k.kvtm-chn"));
    panel->SelectRow(1);
    // Each file dialog uses up its own scripted answer, so the path is given once for saving and
    // again for loading. Loading appends: the two channels become three, with the copy at index 2.
    ui.AnswerFile(path);
    panel->Save();
    ui.AnswerFile(path);
    ASSERT_TRUE(panel->Load());
    ASSERT_EQ(neuron.ChannelCount(), 3);
    EXPECT_EQ(neuron.Channel(2).m_strDescription, QStringLiteral("K"));

    // The original "K" is selected again, so the pasted channel, number four at index 3, comes
    // from it and not from the loaded copy.
    panel->SelectRow(1);
    panel->Copy(QString(), MB_ICONINFORMATION);
    ASSERT_TRUE(panel->Paste());
    ASSERT_EQ(neuron.ChannelCount(), 4);
    EXPECT_EQ(neuron.Channel(3).m_strDescription, QStringLiteral("K"));
    panel->FillList();
    panel->SelectLastChannel();
    EXPECT_EQ(panel->SelectedChannel(), 3);
}

TEST_F(NeuronChannelPanelTest, TheEditorOpensOnTheSelectionAndFollowsIt)
{
    panel->SelectRow(1);
    panel->ToggleEditor();
    ASSERT_NE(panel->Editor(), nullptr);
    EXPECT_TRUE(Button(IDC_EDITOR)->isChecked());
    EXPECT_EQ(panel->Editor()->GetChannelIndex(), 1);
    list->setCurrentRow(0); // as the user clicks the row
    // The test reports the new row itself, and the open editor must switch to it. Toggling again
    // closes the editor, after which Editor() is null and the button is released.
    panel->OnSelectionChanged();
    EXPECT_EQ(panel->Editor()->GetChannelIndex(), 0);
    panel->ToggleEditor();
    EXPECT_EQ(panel->Editor(), nullptr);
    EXPECT_FALSE(Button(IDC_EDITOR)->isChecked());
}

} // namespace
