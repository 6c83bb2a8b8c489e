// The setup view's neuron and channel commands: files and the clipboard, what comes into
// the model and what stays, the notice for an integrate-and-fire neuron, and the text of
// the neuron's parameters.
#include "AdvHHSetupFixture.h"

#include "controls/NotifyNoShowAgain.h"
#include "controls/NumericEditWithSpin.h"
#include "membrane/BaseNeuron.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>

using namespace advhhtest;

namespace {

// Each test gets its own temporary directory, which is deleted with its files when the fixture
// goes.
class AdvHHNeuronFilesTest : public AdvHHSetupTest {
protected:
    QTemporaryDir dir;
};

TEST_F(AdvHHNeuronFilesTest, ANeuronFileBringsChannelsAndPropertiesButNotTheSynapses)
{
    const QString path = dir.filePath(QStringLiteral("cell.kvtm-nrn"));
    CSingleNeuron& n = Data().m_neuron;
    n.m_dDiameter = 80;
    n.m_dCaSeqTau = 250;
    n.Channel(1).m_dEquilibrium = -90;
    // The answer must be queued before the command, since the command asks for the file name while
    // it runs.
    ui.AnswerFile(path);
    view.OnCmdMsg(CAdvHHSetup::ID_NEURON_SAVE, nullptr);

    // Another neuron in the model, and a synapse type changed since.
    view.OnDeleteAllChannels();
    // The values differ from the saved ones, so the checks after loading cannot pass on what was
    // already in the model.
    n.m_dDiameter = 20;
    n.m_dCaSeqTau = 500;
    // Changed after the save; a load that touched the synapse types would put this back.
    Data().m_synapses[2].m_bActive = 1;
    // Drops the hints of the edits above, so that the front one is the first sent by the load.
    doc.hints.clear();

    ui.AnswerFile(path);
    view.OnLoadNeuron();
    // Request 0 is the save and request 1 the load; the ASSERT guards the index used next.
    ASSERT_EQ(ui.fileRequests.size(), 2u);
    EXPECT_EQ(ui.fileRequests[1].title, QStringLiteral("Load Neuron"));
    EXPECT_EQ(ui.fileRequests[1].filter, QStringLiteral("neuron (*.kvtm-nrn)|*.kvtm-nrn||"));
    EXPECT_FALSE(ui.fileRequests[1].save);
    ASSERT_EQ(n.ChannelCount(), 2);
    EXPECT_EQ(n.Channel(0).m_strDescription, QStringLiteral("Fast Na channel"));
    EXPECT_DOUBLE_EQ(n.Channel(1).m_dEquilibrium, -90);
    EXPECT_DOUBLE_EQ(n.m_dDiameter, 80);
    EXPECT_DOUBLE_EQ(n.m_dCaSeqTau, 250);
    EXPECT_EQ(Data().m_synapses[2].m_bActive, 1) << "the synapse types stay";
    EXPECT_EQ(Rows(CAdvHHSetup::IDC_CHANNEL_LIST).size(), 2);
    // The edit's text shows that the view was refreshed too, not just the data.
    EXPECT_EQ(ItemAs<CNumericEditWithSpin>(CAdvHHSetup::IDC_DIAMETER)->text(), QStringLiteral("80"));
    EXPECT_EQ(doc.hints.front(), ADVHH_HINT_GENERAL);

    // A file that is not there: the message, and the model as it was.
    ui.AnswerFile(dir.filePath(QStringLiteral("none.kvtm-nrn")));
    ui.ExpectMessage(QStringLiteral("The specified file could not be opened."));
    view.OnLoadNeuron();
    EXPECT_EQ(n.ChannelCount(), 2);
}

TEST_F(AdvHHNeuronFilesTest, AnIntegrateAndFireNeuronIsNoticedOnceWhenTheBoxIsTicked)
{
    // ApplyLoadedNeuron takes a unique_ptr and with it the ownership, so each call needs a newly
    // made neuron.
    const auto iaf = [] {
        auto n = std::make_unique<CBaseNeuron>();
        n->m_bIntegrateAndFire = 1;
        return n;
    };
    int shown = 0;
    // The script answers one dialog and counts it. Ticking the box in the first notice is what
    // lets the second load pass without one.
    ui.ScriptDialog([&shown](CDialog& d) {
        auto& notice = dynamic_cast<CNotifyNoShowAgain&>(d);
        EXPECT_EQ(notice.m_strCaption, QStringLiteral("Information"));
        EXPECT_EQ(notice.m_strText,
                  QStringLiteral("You are loading a neuron with integrate-and-fire specified. This property will be "
                                 "ignored in the Advanced HH model (it is specific to the Network model)."));
        ++shown;
        notice.m_bDoNotShowAgain = 1;
        return IDOK;
    });
    view.ApplyLoadedNeuron(iaf());
    view.ApplyLoadedNeuron(iaf()); // silent: no second script
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(CNotifyNoShowAgain::IsSuppressed(QStringLiteral("LoadIaFAdvancedHH")));
    // The flag is dropped on the way into the model, whether or not the notice was shown.
    EXPECT_EQ(Data().m_neuron.m_bIntegrateAndFire, 0);
    EXPECT_EQ(Data().m_neuron.ChannelCount(), 0) << "the loaded neuron had no channels";
}

TEST_F(AdvHHNeuronFilesTest, APastedChannelIsAppendedAndSelected)
{
    view.SelectChannel(1);
    // Copying works on the list's selection, here index 1, the delayed rectifier.
    view.OnCopyChannel();
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(ClipboardMimeType(CF_VOLTDEPCHAN)));
    EXPECT_TRUE(Enabled(CAdvHHSetup::ID_CHANNEL_PASTE));
    view.OnPasteChannel();
    ASSERT_EQ(Data().m_neuron.ChannelCount(), 3);
    // The paste adds an equal channel at the end and leaves the original in place.
    EXPECT_TRUE(Data().m_neuron.Channel(2).IsEqual(Data().m_neuron.Channel(1)));
    // The list numbers channels from 1, so index 2 reads "3:".
    EXPECT_EQ(Rows(CAdvHHSetup::IDC_CHANNEL_LIST).at(2), QStringLiteral("3: Delayed rectifier K"));
    EXPECT_EQ(ItemAs<CColorListBox>(CAdvHHSetup::IDC_CHANNEL_LIST)->currentRow(), 2);

    // While a run is paused the paste is off, and a paste that comes anyway does nothing.
    RunState = RUN_PAUSED;
    EXPECT_FALSE(Enabled(CAdvHHSetup::ID_CHANNEL_PASTE));
    EXPECT_FALSE(Enabled(CAdvHHSetup::ID_NEURON_PASTE));
    view.OnPasteChannel();
    EXPECT_EQ(Data().m_neuron.ChannelCount(), 3);
}

TEST_F(AdvHHNeuronFilesTest, AChannelFileIsAppendedLastAndSaveWantsASelection)
{
    const QString path = dir.filePath(QStringLiteral("k.kvtm-chn"));
    // Nothing is selected yet, so both commands end in a message. The icons differ: information
    // for saving, a warning for copying.
    ui.ExpectMessage(QStringLiteral("Select the channel to save by clicking it."));
    view.OnSaveChannel();
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONINFORMATION));
    ui.ExpectMessage(QStringLiteral("Select the channel that you want to Copy by clicking it in the list."));
    view.OnCopyChannel();
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONWARNING));

    view.SelectChannel(1);
    ui.AnswerFile(path);
    view.OnSaveChannel();
    // Each file dialog uses up one answer, so the same path is given again for the load.
    ui.AnswerFile(path);
    view.OnLoadChannel();
    EXPECT_EQ(ui.fileRequests.back().title, QStringLiteral("Load Voltage-Dependent Channel"));
    EXPECT_EQ(ui.fileRequests.back().filter, QStringLiteral("channel (.kvtm-chn)|*.kvtm-chn||"));
    ASSERT_EQ(Data().m_neuron.ChannelCount(), 3);
    // The short name comes from the file, which shows that the selected channel was saved and not
    // the first one.
    EXPECT_EQ(Data().m_neuron.Channel(2).m_strShortName, QStringLiteral("DK"));
    EXPECT_EQ(Rows(CAdvHHSetup::IDC_CHANNEL_LIST).at(2), QStringLiteral("3: Delayed rectifier K"));
}

TEST_F(AdvHHNeuronFilesTest, TheParameterTextLeavesAPausedRunAlone)
{
    QString text;
    view.BuildNeuronParameterText(text);
    const QStringList lines = text.split(u'\n');
    // Guards the fixed line indices below.
    ASSERT_GT(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Passive properties\tDiameter\tCapacitance\tLeak equilibrium\tLeak "
                                       "conductance\tInitial membrane potential"));
    // The line begins with a tab because the first column holds the group's name, given only in
    // the heading line. The diameter of 50 is written with six decimals.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\t50.000000\t"))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("Ca: Extracellular concentration\t3.000000"));

    // A paused run keeps its time and potential.
    RunState = RUN_PAUSED;
    // Recognisable values for a run in progress; building the text must not reset either of them.
    Data().m_dTime = 7.5;
    Data().m_neuron.m_dV = -12;
    view.BuildNeuronParameterText(text);
    EXPECT_DOUBLE_EQ(Data().m_dTime, 7.5);
    EXPECT_DOUBLE_EQ(Data().m_neuron.m_dV, -12);

    // With the puzzle hiding a property group the exports are off.
    RunState = RUN_NONE;
    EXPECT_TRUE(Enabled(CAdvHHSetup::ID_EXPORT_TEXT_FILE));
    for (int role : {CAdvHHData::PZ_CHANNEL_PROPS, CAdvHHData::PZ_EXTRACELLULAR_CA, CAdvHHData::PZ_PASSIVE,
                     CAdvHHData::PZ_DERIVED, CAdvHHData::PZ_DIAMETER, CAdvHHData::PZ_CALCIUM, CAdvHHData::PZ_SODIUM}) {
        SCOPED_TRACE(role);
        // One group is hidden at a time. Switch returns a reference, and the role is set back to 1
        // at the end of the pass; otherwise a role without effect would pass because an earlier
        // one was still off.
        Data().Switch(role) = 0;
        EXPECT_FALSE(Enabled(CAdvHHSetup::ID_EXPORT_TEXT_FILE));
        EXPECT_FALSE(Enabled(CAdvHHSetup::ID_EXPORT_TEXT_CLIPBOARD));
        Data().Switch(role) = 1;
    }
    // Hiding a single group also blocks saving and copying the neuron, which would carry the
    // hidden values out.
    Data().Switch(CAdvHHData::PZ_SODIUM) = 0;
    EXPECT_FALSE(Enabled(CAdvHHSetup::ID_NEURON_SAVE));
    EXPECT_FALSE(Enabled(CAdvHHSetup::ID_NEURON_COPY));
}

} // namespace
