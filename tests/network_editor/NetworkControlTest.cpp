// The network's "Experimental Control" pane driven through its controls: stimuli made by
// typing target neurons, retargeted and deleted; the time unit; sample files; the drug
// section and the add/delete option; its tooltips; and a run that sees the pane's edits
// and deletions at its next step.
#include "NetworkSetupTestSupport.h"
#include "WidgetDriving.h"

#include "controls/NumericEditWithSpin.h"
#include "membrane/Stim.h"
#include "membrane/StimPanel.h"
#include "models/network/editor/NetworkControl.h"
#include "models/network/editor/NetworkStimulusCommands.h"
#include "platform/Controls.h"
#include "views/FlagsDialog.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

using namespace nettest;
using NC = CNetworkControlDlg;

// The fixture puts the control pane of a setup view on screen with no stimuli, and its helpers
// reach the controls by id. Targets are typed as neuron numbers from 1, while the circuit counts
// from 0, so the text "1 3" means indices 0 and 2.
class NetworkControlTest : public NetworkSetupTest {
protected:
    NetworkControlTest()
    {
        AddNeuronAt(300, 200);
        // The default network's two stimuli go: the tests make their own.
        Data().m_editing.DeleteStimUIs();
        // The stimuli were deleted directly in the data, so the pane has to be told before its
        // list shows only the new row.
        doc.UpdateAllViews(0);
        ShowActive(view.ControlPane());
        // Cleared last, since the tests read this flag to see whether their own edits marked the
        // document.
        doc.modified = false;
    }

    NC& Panel() { return *view.ControlDlg(); }
    template <class T> T* Item(int id) { return GetDlgItemAs<T>(&Panel(), id); }
    void Type(int id, const QString& text) { TypeAndLeave(Item<QLineEdit>(id), text); }
    // Relies on the radio buttons' ids following the order of the trigger kinds, so that a kind
    // serves as the offset from the first button.
    QRadioButton* TypeRadio(int type) { return Item<QRadioButton>(NC::IDC_SINGLE + type); }
    int Stimuli() { return int(Data().m_circuit.m_stimuli.size()); }
    // Row 0 is the "(new)" entry, so the stimulus at index i stands in row i + 1.
    QStringList Rows()
    {
        QStringList rows;
        for (int r = 0; r < Panel().List()->count(); ++r)
            rows << Panel().List()->item(r)->text();
        return rows;
    }
    // The external current neuron n took in the last step (its tonic current is 0).
    double ExtCurrent(int n) { return Data().m_circuit.Neuron(n)->m_display.externalCurrent; }
};

TEST_F(NetworkControlTest, ATargetListTypedIntoTheNewRowMakesOneStimulusWithAMarkerPerNeuron)
{
    // The new row is the only one, so the text typed next makes a stimulus instead of retargeting
    // one.
    ASSERT_EQ(Rows(), QStringList{"0 (new)"});
    Type(NC::IDC_TARGETS, QStringLiteral("1 3"));

    ASSERT_EQ(Stimuli(), 1);
    CStim* stim = Data().m_circuit.m_stimuli[0].get();
    ASSERT_EQ(Data().m_circuit.m_stimMarkers.GetSize(), 2);
    // The typed numbers 1 and 3 come back as the indices 0 and 2.
    EXPECT_EQ(Data().m_editing.GetStimulusTargets(stim), (std::vector<int>{0, 2}));
    for (int m = 0; m < 2; ++m) {
        // Both markers point to the same stimulus: one set of parameters drives both neurons.
        EXPECT_EQ(Data().m_circuit.StimMarker(m)->m_pStim, stim);
        EXPECT_EQ(Data().m_circuit.StimMarker(m)->m_offset, CPoint(0, -1));
    }
    EXPECT_EQ(Rows(), (QStringList{"0 (new)", "1"}));
    // The new stimulus becomes current: row 1 in the list, but index 0 in the circuit, as the new
    // row takes the first place.
    EXPECT_EQ(Panel().List()->currentRow(), 1);
    EXPECT_EQ(Data().m_circuit.m_nSelectedStim, 0);
    EXPECT_TRUE(Item<QPushButton>(NC::IDC_DEL_SEL)->isEnabled());
    EXPECT_TRUE(doc.modified);
}

TEST_F(NetworkControlTest, RetypedTargetsMoveTheMarkersAndClearedTargetsDeleteTheStimulus)
{
    Type(NC::IDC_TARGETS, QStringLiteral("1 2"));
    // After the first entry its own row is current. Without going back to the new row, the "3"
    // would retarget the first stimulus instead of making a second.
    Panel().List()->setCurrentRow(0);
    Type(NC::IDC_TARGETS, QStringLiteral("3"));
    ASSERT_EQ(Stimuli(), 2);
    // The stimulus is followed by its address, because indices shift when one before it is
    // deleted.
    CStim* first = Data().m_circuit.m_stimuli[0].get();

    Panel().List()->setCurrentRow(1);
    EXPECT_EQ(Item<QLineEdit>(NC::IDC_TARGETS)->text().trimmed(), QStringLiteral("1 2"));
    // The targets go from indices {0, 1} to {1, 2}: neuron 1 loses its marker, neuron 2 keeps its
    // own and neuron 3 gets a new one.
    Type(NC::IDC_TARGETS, QStringLiteral("2 3"));
    EXPECT_EQ(Data().m_editing.GetStimulusTargets(first), (std::vector<int>{1, 2}));
    // The neuron that stays keeps its marker; the new one's sits at (0, -2).
    for (int m = 0; m < Data().m_circuit.m_stimMarkers.GetSize(); ++m) {
        // Neuron 3 also carries the second stimulus's marker, so both the stimulus and the neuron
        // must match. The target check above has shown that such a marker exists; the loop cannot
        // pass unnoticed by finding none.
        if (Data().m_circuit.StimMarker(m)->m_pStim == first && Data().m_circuit.StimMarker(m)->m_pNeuron == &N(2)) {
            EXPECT_EQ(Data().m_circuit.StimMarker(m)->m_offset, CPoint(0, -2));
        }
    }

    // An empty target list deletes the stimulus rather than leaving one that acts on nothing.
    Type(NC::IDC_TARGETS, QString());
    ASSERT_EQ(Stimuli(), 1);
    // The second stimulus has moved up to index 0. From here the old pointer serves only as an
    // address to compare with and must not be followed.
    EXPECT_NE(Data().m_circuit.m_stimuli[0].get(), first);
    // What remains is the second stimulus's marker on neuron 3; both markers of the first are
    // gone.
    EXPECT_EQ(Data().m_circuit.m_stimMarkers.GetSize(), 1);
    EXPECT_EQ(Rows(), (QStringList{"0 (new)", "1"}));
    EXPECT_EQ(Panel().List()->currentRow(), 0);
    // No stimulus is selected now: -1 goes with the new row.
    EXPECT_EQ(Data().m_circuit.m_nSelectedStim, -1);
}

TEST_F(NetworkControlTest, AListNamingANeuronThatIsNotThereIsRefusedAndTheTextRestored)
{
    Type(NC::IDC_TARGETS, QStringLiteral("2"));
    // The refusal shows a message whose wording is not checked here; it only has to be answered.
    ui.AnswerAllMessages(IDOK);
    // Neuron 2 exists and 9 does not. The list is refused as a whole, so the stimulus keeps its
    // one marker and the field shows "2" again.
    Type(NC::IDC_TARGETS, QStringLiteral("2 9"));
    EXPECT_FALSE(ui.messages.empty());
    EXPECT_EQ(Item<QLineEdit>(NC::IDC_TARGETS)->text().trimmed(), QStringLiteral("2"));
    EXPECT_EQ(Data().m_circuit.m_stimMarkers.GetSize(), 1);
}

TEST_F(NetworkControlTest, InSecondsADelayTypedAsHalfIsStoredAsFiveHundredMilliseconds)
{
    // The stimulus is made first and stays current, so the delay and amplitude typed below go into
    // it.
    Type(NC::IDC_TARGETS, QStringLiteral("1"));
    Item<QRadioButton>(NC::IDC_MS)->click();
    EXPECT_EQ(Data().m_nTimeUnitFactor, 1);
    Item<QRadioButton>(NC::IDC_S)->click();
    // The factor is the number of milliseconds in the chosen unit: 0.5 s * 1000 is stored as 500,
    // and the stored value is in ms whatever the display.
    EXPECT_EQ(Data().m_nTimeUnitFactor, 1000);
    // Searched for rather than compared with the whole list, as other edits in the test send hints
    // too.
    EXPECT_NE(std::find(doc.hints.begin(), doc.hints.end(), HINT_NETWORK_TIME_UNITS), doc.hints.end());

    Type(NC::IDC_DELAY, QStringLiteral("0.5"));
    EXPECT_DOUBLE_EQ(Data().m_circuit.m_stimuli[0]->trigger.start, 500.0);
    // The amplitude is no time: it is stored as typed.
    Type(NC::IDC_AMP, QStringLiteral("0.5"));
    EXPECT_DOUBLE_EQ(Data().m_circuit.m_stimuli[0]->amplitude, 0.5);
    // Back in ms the same delay shows as 500.
    Item<QRadioButton>(NC::IDC_MS)->click();
    EXPECT_EQ(Item<QLineEdit>(NC::IDC_DELAY)->text(), QStringLiteral("500"));
}

TEST_F(NetworkControlTest, AFileWhoseFirstLineHoldsNoNumberIsRefusedAndTheTypeFallsBack)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.txt"));
    const QString good = dir.filePath(QStringLiteral("good.txt"));
    // Only the first line differs in kind: "volts" holds no number, though the line after it does,
    // while "0.25" can be read.
    for (const auto& [path, text] : {std::pair{bad, "volts\n1\n"}, std::pair{good, "0.25\n1\n"}}) {
        // The file object ends with each pass, which closes the file and writes out the text
        // before the pane reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Chosen while the new row is current, so the stimulus made next starts as a sine.
    TypeRadio(CEventTrigger::kSine)->click();
    Type(NC::IDC_TARGETS, QStringLiteral("1"));
    CStim* stim = Data().m_circuit.m_stimuli[0].get();

    // From Sine: refused, back to Sine.
    const QString refused =
        QString::asprintf("Unable to read a number from first line in file %s.", qUtf8Printable(bad));
    // The click below asks for a file and checks it at once, so both the answer and the expected
    // message must be in place before it.
    ui.AnswerFile(bad);
    ui.ExpectMessage(refused);
    TypeRadio(CEventTrigger::kSampleFile)->click();
    // Asserted, as the next line reads the first element.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].Icon(), UINT(MB_ICONEXCLAMATION));
    // Both the stimulus and the radio button return to Sine, so the pane does not show a type that
    // the stimulus lacks.
    EXPECT_EQ(stim->trigger.kind, CEventTrigger::kSine);
    EXPECT_TRUE(TypeRadio(CEventTrigger::kSine)->isChecked());
    EXPECT_TRUE(Item<QLineEdit>(NC::IDC_FILE_NAME)->text().isEmpty());

    // Taken, then refused again: from File the type falls back to Single.
    ui.AnswerFile(good);
    TypeRadio(CEventTrigger::kSampleFile)->click();
    EXPECT_EQ(stim->trigger.kind, CEventTrigger::kSampleFile);
    EXPECT_EQ(stim->fileName, good);
    EXPECT_EQ(Item<QLineEdit>(NC::IDC_FILE_NAME)->text(), good);
    ui.AnswerFile(bad);
    ui.ExpectMessage(refused);
    // The File button is already checked here. Clicking it again asks for a file again, so this
    // must work on the click itself: a checked radio button does not toggle when clicked.
    TypeRadio(CEventTrigger::kSampleFile)->click();
    // The type before this click was File itself, which is no use without a readable file. The
    // earlier name is dropped too, so the good file is not kept behind the new type.
    EXPECT_EQ(stim->trigger.kind, CEventTrigger::kSinglePulse);
    EXPECT_TRUE(stim->fileName.isEmpty());
}

TEST_F(NetworkControlTest, TheSampleFileCheckReadsTheFirstLineAsScanfWould)
{
    QTemporaryDir dir;
    const struct {
        const char* text;
        bool taken;
    } cases[] = {{"1.5\n", true}, {"  -2e-3 mV\n", true}, {"+7\n", true},
                 {"x1\n", false}, {"\n2\n", false},       {"", false}};
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("f.txt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        // Closed before the check, which opens the file by its path and would otherwise miss text
        // still in the buffer.
        file.close();
        // An empty answer means that the file is taken; any other text is the message to show.
        EXPECT_EQ(stimpanel::SampleFileProblem(path).isEmpty(), c.taken) << c.text;
    }
    // A file that does not exist gets a message about reading a line, not the one about finding a
    // number.
    EXPECT_EQ(stimpanel::SampleFileProblem(dir.filePath(QStringLiteral("none.txt"))),
              QString::asprintf("Unable to read any line from file %s.",
                                qUtf8Printable(dir.filePath(QStringLiteral("none.txt")))));
}

TEST_F(NetworkControlTest, TheDrugsOptionHidesEveryDrugControl)
{
    // The drug checks are sampled at both ends of their ids, the first and the one nine further
    // on.
    const int drugControls[] = {NC::IDC_DRUG_GROUP, NC::IDC_TTX,     NC::IDC_CD,    NC::IDC_DRUG,
                                NC::IDC_DRUG + 9,   NC::IDC_MONITOR, NC::IDC_COLOUR};
    for (int id : drugControls)
        EXPECT_TRUE(Panel().GetDlgItem(id)->isVisibleTo(&Panel())) << id;
    // The setting is written straight into the data, so it is the view flags hint that makes the
    // pane read it again.
    Data().m_layout.m_bDrugsSection = 0;
    doc.UpdateAllViews(HINT_VIEW_FLAGS);
    for (int id : drugControls)
        EXPECT_FALSE(Panel().GetDlgItem(id)->isVisibleTo(&Panel())) << id;
    // Switched back on, to show that the controls are hidden and not removed.
    Data().m_layout.m_bDrugsSection = 1;
    doc.UpdateAllViews(HINT_VIEW_FLAGS);
    EXPECT_TRUE(Panel().GetDlgItem(NC::IDC_TTX)->isVisibleTo(&Panel()));
}

TEST_F(NetworkControlTest, WithoutStimulusAddDeleteTheButtonsGoAndTheTargetsCannotBeEdited)
{
    // Made while adding is still allowed, so there is a target list to protect.
    Type(NC::IDC_TARGETS, QStringLiteral("1"));
    Data().m_layout.m_bSections[1] = 0;
    doc.UpdateAllViews(HINT_VIEW_FLAGS);
    EXPECT_FALSE(Panel().GetDlgItem(NC::IDC_DEL_SEL)->isVisibleTo(&Panel()));
    EXPECT_FALSE(Panel().GetDlgItem(NC::IDC_DEL_ALL)->isVisibleTo(&Panel()));
    EXPECT_TRUE(Item<QLineEdit>(NC::IDC_TARGETS)->isReadOnly());
    // Typing into the read-only field changes nothing: the stimulus keeps its single marker and
    // neuron 2 gets none.
    Type(NC::IDC_TARGETS, QStringLiteral("1 2"));
    EXPECT_EQ(Data().m_circuit.m_stimMarkers.GetSize(), 1);

    Data().m_layout.m_bSections[1] = 1;
    doc.UpdateAllViews(HINT_VIEW_FLAGS);
    EXPECT_TRUE(Panel().GetDlgItem(NC::IDC_DEL_SEL)->isVisibleTo(&Panel()));
    EXPECT_FALSE(Item<QLineEdit>(NC::IDC_TARGETS)->isReadOnly());
}

TEST_F(NetworkControlTest, WithoutStimulusTypesOnlyTheCurrentTypeIsOffered)
{
    // No stimulus exists, so the current type is that of the new row; its button must stay when
    // the others go.
    TypeRadio(CEventTrigger::kPoissonTrain)->click();
    Data().m_layout.m_bSections[0] = 0;
    doc.UpdateAllViews(HINT_VIEW_FLAGS);
    for (int t = 0; t < NC::kTypes; ++t)
        EXPECT_EQ(Panel().GetDlgItem(NC::IDC_SINGLE + t)->isVisibleTo(&Panel()), t == CEventTrigger::kPoissonTrain)
            << t;
}

TEST_F(NetworkControlTest, EachTypeShowsItsOwnFields)
{
    struct Case {
        int type;
        std::vector<int> shown;
    } cases[] = {
        {0, {NC::IDC_AMP, NC::IDC_DELAY, NC::IDC_DUR}},
        {1, {NC::IDC_AMP, NC::IDC_DELAY, NC::IDC_DUR, NC::IDC_INTERVAL, NC::IDC_SD, NC::IDC_BURST, NC::IDC_BURST_DUR}},
        {2, {NC::IDC_AMP, NC::IDC_DELAY, NC::IDC_DUR, NC::IDC_INTERVAL, NC::IDC_BURST, NC::IDC_BURST_DUR}},
        {3, {NC::IDC_AMP, NC::IDC_DELAY, NC::IDC_OFFSET, NC::IDC_BURST, NC::IDC_BURST_DUR, NC::IDC_PERIOD}},
        {4, {NC::IDC_EQUATION}},
    };
    const std::vector<int> all = {NC::IDC_AMP,   NC::IDC_DUR,      NC::IDC_DELAY,    NC::IDC_INTERVAL,
                                  NC::IDC_SD,    NC::IDC_PERIOD,   NC::IDC_OFFSET,   NC::IDC_BURST_DUR,
                                  NC::IDC_BURST, NC::IDC_EQUATION, NC::IDC_FILE_NAME};
    // Each field is checked in both directions: listed ones must show and the rest must be hidden.
    // The file name is in no case, so it must be hidden for all five types. The File type is not
    // among them, as choosing it asks for a file.
    for (const Case& c : cases) {
        Item<QRadioButton>(NC::IDC_SINGLE + c.type)->click();
        for (int id : all) {
            const bool expected = std::find(c.shown.begin(), c.shown.end(), id) != c.shown.end();
            EXPECT_EQ(Panel().GetDlgItem(id)->isVisibleTo(&Panel()), expected) << c.type << " " << id;
        }
    }
    // The loop ended on the equation type, which has no burst fields, so a pulse train is chosen
    // again. Its burst duration is visible either way, but can be edited only with the burst box
    // ticked.
    Item<QRadioButton>(NC::IDC_SINGLE + 1)->click();
    EXPECT_FALSE(Panel().Edit(stimpanel::kBurstDur)->isEnabled());
    Item<QCheckBox>(NC::IDC_BURST)->click();
    EXPECT_TRUE(Panel().Edit(stimpanel::kBurstDur)->isEnabled());
}

TEST_F(NetworkControlTest, EveryControlShowsItsTooltipThroughTheRichTooltip)
{
    // The texts are compared exactly, including the blank at the end of the first one. The first
    // and the last drug check share one text.
    const std::pair<int, const char*> tips[] = {
        {NC::IDC_DEL_SEL, "Delete all stimuli of the selected type "},
        {NC::IDC_DEL_ALL, "Delete all stimuli"},
        {NC::IDC_AMP, "Set stimulus amplitude (nA)"},
        {NC::IDC_DUR, "Set stimulus pulse duration"},
        {NC::IDC_DELAY, "Set delay to onset of stimulus"},
        {NC::IDC_INTERVAL, "Mean interval of repetitive pulse stimuli"},
        {NC::IDC_SD, "Standard deviation of Gaussian interval distribution"},
        {NC::IDC_PERIOD, "Set sine wave period"},
        {NC::IDC_OFFSET, "Offset of sine wave"},
        {NC::IDC_BURST_DUR, "Duration of burst of pulse stimuli, or duration of sine wave"},
        {NC::IDC_BURST, "Specify a burst of pulse stimuli, or limit duration of sine wave"},
        {NC::IDC_SINGLE, "A single stimulus pulse"},
        {NC::IDC_SINGLE + 1, "Repeat pulse stimuli with Gaussian interval distribution"},
        {NC::IDC_SINGLE + 2, "Repeat pulse stimuli with Poisson probability distribution"},
        {NC::IDC_SINGLE + 3, "Stimulus is a sine wave"},
        {NC::IDC_SINGLE + 4, "Stimulus is from a user-defined equation (t = time, ms)"},
        {NC::IDC_SINGLE + 5, "Stimulus is read sample-by-sample from a file"},
        {NC::IDC_EQUATION, "User-defined equation for stimulus (t = time, ms)"},
        {NC::IDC_FILE_NAME, "Stimulus file name"},
        {NC::IDC_TARGETS, "Set/show neuron to which stimulus is applied"},
        {NC::IDC_TTX, "Apply TTX to the preparation (* if timed auto-apply)"},
        {NC::IDC_CD, "Apply cadmium to the preparation (* if timed auto-apply)"},
        {NC::IDC_DRUG, "Apply specified drug to the preparation (* if timed auto-apply)"},
        {NC::IDC_DRUG + 9, "Apply specified drug to the preparation (* if timed auto-apply)"},
        {NC::IDC_MONITOR, "Show time(s) of drug application by a solid bar"},
        {NC::IDC_COLOUR, "Colour of drug application monitor bar; click to change"},
    };
    for (const auto& [id, text] : tips)
        EXPECT_EQ(Panel().GetToolTip().GetToolText(Panel().GetDlgItem(id)), QString::fromLatin1(text)) << id;
}

TEST_F(NetworkControlTest, DrugChecksShowTheirNamesAndApplyTheDrugs)
{
    Data().m_params.m_drugs[0].name.clear(); // a slot without a drug
    Data().m_params.m_drugs[2].name = QStringLiteral("Curare");
    // The timed flag adds the asterisk, giving "Curare*" and "TTX*"; cadmium is left untimed and
    // keeps its plain name.
    Data().m_params.m_drugs[2].timed = 1;
    Data().m_params.m_ttx.timed = 1;
    doc.UpdateAllViews(HINT_NETWORK_DRUGS);
    EXPECT_EQ(Item<QCheckBox>(NC::IDC_DRUG + 2)->text(), QStringLiteral("Curare*"));
    EXPECT_EQ(Item<QCheckBox>(NC::IDC_TTX)->text(), QStringLiteral("TTX*"));
    EXPECT_EQ(Item<QCheckBox>(NC::IDC_CD)->text(), QStringLiteral("Cd"));
    // The slot whose name was cleared cannot be applied.
    EXPECT_FALSE(Item<QCheckBox>(NC::IDC_DRUG)->isEnabled());
    // The first click sets the applied flag and the second, below, takes it back; the cadmium
    // check writes to its own entry.
    Item<QCheckBox>(NC::IDC_DRUG + 2)->click();
    Item<QCheckBox>(NC::IDC_CD)->click();
    EXPECT_EQ(Data().m_params.m_drugs[2].applied, 1);
    EXPECT_EQ(Data().m_params.m_cd.applied, 1);
    Item<QCheckBox>(NC::IDC_DRUG + 2)->click();
    EXPECT_EQ(Data().m_params.m_drugs[2].applied, 0);

    Item<QCheckBox>(NC::IDC_MONITOR)->click();
    EXPECT_EQ(Data().m_runState.m_monitorTrace.m_bVisible, 1);
    // The colour can be chosen once the monitor bar is switched on.
    EXPECT_TRUE(Panel().GetDlgItem(NC::IDC_COLOUR)->isEnabled());
}

// Escape or Enter would end a dialog and leave the pane empty.
TEST_F(NetworkControlTest, EnterAndEscapeLeaveTheFormInItsPane)
{
    // Asserted first, as the checks after the keys mean nothing for a form that was never shown.
    ASSERT_TRUE(Panel().isVisible());
    Panel().List()->setFocus();
    // The key is sent to the list, as for a user working there. Qt passes a key that a widget
    // ignores on to its parent, which is how it would reach the form.
    QTest::keyClick(Panel().List(), Qt::Key_Escape);
    EXPECT_TRUE(Panel().isVisible());
    QTest::keyClick(Panel().List(), Qt::Key_Return);
    EXPECT_TRUE(Panel().isVisible());
}

TEST_F(NetworkControlTest, DelSelDeletesTheCurrentStimulusWithAllItsMarkers)
{
    Type(NC::IDC_TARGETS, QStringLiteral("1"));
    // Back to the new row, so that "2 3" makes a second stimulus; this one is then current when
    // the button is clicked.
    Panel().List()->setCurrentRow(0);
    Type(NC::IDC_TARGETS, QStringLiteral("2 3"));
    ASSERT_EQ(Stimuli(), 2);
    CStim* first = Data().m_circuit.m_stimuli[0].get();
    // The second stimulus is current: its index (1) is the place of the first
    // stimulus's... second marker only by chance of order; every marker of it goes.
    Item<QPushButton>(NC::IDC_DEL_SEL)->click();
    ASSERT_EQ(Stimuli(), 1);
    EXPECT_EQ(Data().m_circuit.m_stimuli[0].get(), first);
    // Of the three markers only neuron 1's is left, and it still belongs to the first stimulus.
    ASSERT_EQ(Data().m_circuit.m_stimMarkers.GetSize(), 1);
    EXPECT_EQ(Data().m_circuit.StimMarker(0)->m_pStim, first);
    EXPECT_EQ(Rows(), (QStringList{"0 (new)", "1"}));
    // The deletion leaves no stimulus current, so there is nothing for this button to act on,
    // though one stimulus remains.
    EXPECT_FALSE(Item<QPushButton>(NC::IDC_DEL_SEL)->isEnabled());

    Item<QPushButton>(NC::IDC_DEL_ALL)->click();
    EXPECT_EQ(Stimuli(), 0);
    EXPECT_EQ(Data().m_circuit.m_stimMarkers.GetSize(), 0);
    EXPECT_FALSE(Item<QPushButton>(NC::IDC_DEL_ALL)->isEnabled());
}

// A run that is paused sees the pane's edits at its next step, and stimuli deleted and made
// between two steps drive the neurons they now name.
TEST_F(NetworkControlTest, ARunTakesThePanesEditsAndDeletionsAtItsNextStep)
{
    // With a step of 1 ms, a delay of 0 and a duration of 1000, the pulses cover the three steps
    // taken here. A current that changes can therefore come only from an edit.
    Data().m_dStep = 1.0;
    Item<QRadioButton>(NC::IDC_MS)->click();
    Type(NC::IDC_DELAY, QStringLiteral("0"));
    Type(NC::IDC_DUR, QStringLiteral("1000"));
    // The settings are typed before the targets: the new row holds them, and the stimulus takes
    // them over when the target list creates it.
    Type(NC::IDC_AMP, QStringLiteral("2"));
    Type(NC::IDC_TARGETS, QStringLiteral("1"));
    // Choosing the new row again keeps the amplitude of 3 out of the first stimulus.
    Panel().List()->setCurrentRow(0);
    Type(NC::IDC_AMP, QStringLiteral("3"));
    Type(NC::IDC_TARGETS, QStringLiteral("2"));
    ASSERT_TRUE(Data().m_runControl.PrepareRun(false));
    RunState = RUN_PAUSED;
    // Each call advances the run by one step, so the three comparisons below belong to successive
    // steps of the same run.
    const auto stepCurrents = [this] {
        Data().m_runControl.Step();
        return std::vector<double>{ExtCurrent(0), ExtCurrent(1), ExtCurrent(2)};
    };
    // Neuron 1 takes 2 and neuron 2 takes 3; neuron 3 has no stimulus yet.
    EXPECT_EQ(stepCurrents(), (std::vector<double>{2, 3, 0}));

    // The amplitude of the first edited while paused.
    Panel().List()->setCurrentRow(1);
    Type(NC::IDC_AMP, QStringLiteral("5"));
    EXPECT_EQ(stepCurrents(), (std::vector<double>{5, 3, 0}));

    // The first deleted and a new one made on neuron 3: as many stimuli and markers as
    // before, every index of the run's now naming another stimulus.
    Item<QPushButton>(NC::IDC_DEL_SEL)->click();
    // The deletion made the new row current, so the 7 is for the stimulus created by the next line
    // and does not touch the one left on neuron 2.
    Type(NC::IDC_AMP, QStringLiteral("7"));
    Type(NC::IDC_TARGETS, QStringLiteral("3"));
    ASSERT_EQ(Stimuli(), 2);
    // Neuron 1 lost its stimulus and neuron 3 gained the new one. The stimulus on neuron 2 moved
    // from index 1 to 0 and must still give 3; a run that went by its old indices would mix them
    // up.
    EXPECT_EQ(stepCurrents(), (std::vector<double>{0, 3, 7}));
    EXPECT_EQ(Data().m_circuit.m_nSelectedStim, 1);
    // The run is left part way through, so the spikes still queued are cleared here.
    Data().m_runControl.ClearSpikeQueues();
}

TEST_F(NetworkControlTest, AStimulusAddedOnTheLayoutTakesThePanesSettings)
{
    Type(NC::IDC_AMP, QStringLiteral("1.5"));
    // The layout command takes the neuron's index, so 1 is the neuron shown as 2. The stimulus is
    // made from what the pane's new row holds, hence the amplitude of 1.5.
    AddStimulusToNeuron(view, 1, 0, -1);
    ASSERT_EQ(Stimuli(), 1);
    EXPECT_DOUBLE_EQ(Data().m_circuit.m_stimuli[0]->amplitude, 1.5);
    EXPECT_EQ(Panel().List()->currentRow(), 1);
    // With it current, the next one on the layout is another marker of it.
    AddStimulusToNeuron(view, 2, 0, -1);
    EXPECT_EQ(Stimuli(), 1);
    EXPECT_EQ(Item<QLineEdit>(NC::IDC_TARGETS)->text().trimmed(), QStringLiteral("2 3"));
}

} // namespace

namespace {

// A new network's pane lists the default circuit's two stimuli, made before it.
TEST_F(NetworkControlTest, ThePaneOfANewNetworkListsTheDefaultCircuitsStimuli)
{
    // A separate document is needed because the fixture has deleted the stimuli of its own. It is
    // declared before the view that uses it and so is destroyed after it.
    viewtest::TestDocument fresh(std::make_unique<CNetworkData>());
    CNetworkSetup second;
    second.SetDocument(&fresh);
    // The pane is there to be read only after this message, and the document must be set before it
    // so that the list can be filled from its circuit.
    SendMessage(&second, WM_INITIALUPDATE);
    ASSERT_TRUE(second.ControlDlg());
    QStringList rows;
    // The rows are read directly, as the fixture's Rows() looks at the pane of its own view.
    for (int r = 0; r < second.ControlDlg()->List()->count(); ++r)
        rows << second.ControlDlg()->List()->item(r)->text();
    EXPECT_EQ(rows, (QStringList{"0 (new)", "1", "2"}));
    EXPECT_TRUE(second.ControlDlg()->GetDlgItem(NC::IDC_DEL_ALL)->isEnabled());
}

} // namespace
