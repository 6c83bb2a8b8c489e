// The Goldman setup view: what the configuration, the puzzle and "only potassium" leave in
// sight, hidden values that stay in use, passive chloride, the ratio slider and edit, the
// scale's range, and the two dialogs.
#include "GoldmanViewTestSupport.h"

#include "models/goldman/GoldmanDialogs.h"
#include "platform/Dialog.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QRadioButton>
#include <QSlider>
#include <cmath>
#include <set>

using namespace goldmantest;

namespace {

using S = CGoldmanSetup;

// The controls the show-and-hide rules govern.
const int kGoverned[] = {
    S::IDC_LABEL_CL,
    S::IDC_CL_OUT,
    S::IDC_CL_IN,
    S::IDC_LABEL_PERM_CL,
    S::IDC_PCL,
    S::IDC_LABEL_CL_DISTRIBUTION,
    S::IDC_REGULATED,
    S::IDC_PASSIVE,
    S::IDC_LABEL_NA,
    S::IDC_NA_OUT,
    S::IDC_NA_IN,
    S::IDC_LABEL_PERM_NA,
    S::IDC_PNA,
    S::IDC_RATIO_SLIDER,
    S::IDC_LABEL_RATIO,
    S::IDC_RATIO,
    S::IDC_LABEL_PERM_TITLE,
    S::IDC_LABEL_PERCENT,
    S::IDC_LABEL_PERM_K,
    S::IDC_PK,
    S::IDC_LABEL_TEMP_TITLE,
    S::IDC_LABEL_TEMP,
    S::IDC_THERMOMETER,
    S::IDC_TEMPERATURE,
    S::IDC_K_OUT,
    S::IDC_K_IN,
    S::IDC_LABEL_K,
};

class GoldmanSetupTest : public GoldmanViewTest {
protected:
    // isVisibleTo asks whether a control would show if the setup view itself were shown, so the
    // result follows the hide flags and not what is on the screen.
    std::set<int> Shown()
    {
        std::set<int> shown;
        for (int id : kGoverned)
            if (SetupItem(id)->isVisibleTo(setup.get()))
                shown.insert(id);
        return shown;
    }
    // Starts from the whole governed list and takes ids out. An id that is not in kGoverned erases
    // nothing, so a new control has to join that list before a case can say anything about it.
    static std::set<int> AllBut(std::initializer_list<int> hidden)
    {
        std::set<int> s(std::begin(kGoverned), std::end(kGoverned));
        for (int id : hidden)
            s.erase(id);
        return s;
    }
    // Types into a numeric edit and leaves it, as a user does.
    void Type(int record, const char* text) { TypeAndLeave(NumericEdit(record), QString::fromLatin1(text)); }
};

TEST_F(GoldmanSetupTest, TheShowAndHideMatrix)
{
    struct Case {
        const char* name;
        // The rows fill these by position, in the order the loop below assigns them: "no slider"
        // reads 0, 1, 1, 0, so onlyK is 0, showCl and showPerm are 1 and slider is 0.
        int onlyK, showCl, showPerm, slider, temperature, offerCl, puzzleCl, puzzlePNa;
        std::set<int> shown;
    };
    const std::set<int> clControls{S::IDC_LABEL_CL, S::IDC_CL_OUT, S::IDC_CL_IN, S::IDC_LABEL_PERM_CL, S::IDC_PCL};
    const std::set<int> distribution{S::IDC_LABEL_CL_DISTRIBUTION, S::IDC_REGULATED, S::IDC_PASSIVE};
    // The last row takes away the ratio edit alone. The Na permeability edit stays in the visible
    // set, because a puzzle blanks and disables an edit and does not hide it.
    const Case cases[] = {
        {"everything", 0, 1, 1, 1, 1, 1, 1, 1, AllBut({})},
        {"only potassium",
         1,
         1,
         1,
         1,
         1,
         1,
         1,
         1,
         {S::IDC_LABEL_TEMP_TITLE, S::IDC_LABEL_TEMP, S::IDC_THERMOMETER, S::IDC_TEMPERATURE, S::IDC_K_OUT, S::IDC_K_IN,
          S::IDC_LABEL_K}},
        {"no chloride", 0, 0, 1, 1, 1, 1, 1, 1,
         AllBut({S::IDC_LABEL_CL, S::IDC_CL_OUT, S::IDC_CL_IN, S::IDC_LABEL_PERM_CL, S::IDC_PCL,
                 S::IDC_LABEL_CL_DISTRIBUTION, S::IDC_REGULATED, S::IDC_PASSIVE})},
        {"no permeabilities", 0, 1, 0, 1, 1, 1, 1, 1,
         AllBut({S::IDC_LABEL_PERM_CL, S::IDC_PCL, S::IDC_LABEL_CL_DISTRIBUTION, S::IDC_REGULATED, S::IDC_PASSIVE,
                 S::IDC_LABEL_PERM_NA, S::IDC_PNA, S::IDC_LABEL_PERM_TITLE, S::IDC_LABEL_PERCENT, S::IDC_LABEL_PERM_K,
                 S::IDC_PK})},
        {"no slider", 0, 1, 1, 0, 1, 1, 1, 1, AllBut({S::IDC_RATIO_SLIDER, S::IDC_LABEL_RATIO, S::IDC_RATIO})},
        {"no temperature", 0, 1, 1, 1, 0, 1, 1, 1,
         AllBut({S::IDC_LABEL_TEMP_TITLE, S::IDC_LABEL_TEMP, S::IDC_THERMOMETER, S::IDC_TEMPERATURE})},
        {"distribution not offered", 0, 1, 1, 1, 1, 0, 1, 1,
         AllBut({S::IDC_LABEL_CL_DISTRIBUTION, S::IDC_REGULATED, S::IDC_PASSIVE})},
        {"distribution hidden by the puzzle", 0, 1, 1, 1, 1, 1, 0, 1,
         AllBut({S::IDC_LABEL_CL_DISTRIBUTION, S::IDC_REGULATED, S::IDC_PASSIVE})},
        {"Na permeability hidden by the puzzle", 0, 1, 1, 1, 1, 1, 1, 0, AllBut({S::IDC_RATIO})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All the rows work on the same document and view, so each round sets all eight flags; one
        // left out would keep the value of the row before. The rows also test showing again: "no
        // chloride" needs the sodium controls that "only potassium" has just hidden.
        CGoldmanData& d = Data();
        d.m_onlyK = c.onlyK;
        d.m_showCl = c.showCl;
        d.m_showPerm = c.showPerm;
        d.m_showRatioSlider = c.slider;
        d.m_showTemperature = c.temperature;
        d.m_offerClDistribution = c.offerCl;
        d.m_puzzleShowClDistribution = c.puzzleCl;
        d.m_puzzleShowPNa = c.puzzlePNa;
        setup->ShowHideControls();
        // Comparing whole sets fails for a control wrongly left in sight as well as for one
        // wrongly hidden.
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(GoldmanSetupTest, APuzzleHiddenEditIsBlankAndDisabledWhileItsValueStaysInUse)
{
    Data().m_puzzleShowKOut = 0;
    setup->ShowHideControls();
    CNumericEditWithSpin* kOut = NumericEdit(CGoldmanData::SpinKOut);
    EXPECT_EQ(kOut->text(), QString());
    EXPECT_FALSE(kOut->isEnabled());
    EXPECT_FALSE(kOut->GetSpin()->isEnabled());

    // Another edit changes: K out is still 4 mM in the potentials.
    ShowActive(setup.get());
    // K out is blank at this point. Reading every edit back into the data here would lose its 4,
    // so the calculation has to take the stored value.
    Type(CGoldmanData::SpinKIn, "100");
    EXPECT_EQ(Data().m_KOut, 4.0);
    EXPECT_EQ(Data().m_KIn, 100.0);
    const double kT = (20 + 273.16) * 0.08617333261986357;
    // kT is 293.16 x 0.0861733 = 25.26 and ln(4/100) is -3.219, which puts E(K) near -81.3 mV. A K
    // out lost to the blank edit could not give this.
    EXPECT_NEAR(Data().m_EK, kT * std::log(4.0 / 100.0), 1e-9);
    // The recalculation refreshes the view, and that refresh must not fill the hidden edit in
    // again.
    EXPECT_EQ(kOut->text(), QString());

    // The text comes back from m_KOut, since the edit itself holds nothing while it is hidden.
    Data().m_puzzleShowKOut = 1;
    setup->ShowHideControls();
    EXPECT_EQ(kOut->text(), QStringLiteral("4"));
    EXPECT_TRUE(kOut->isEnabled());
}

TEST_F(GoldmanSetupTest, PassiveChlorideShowsTheComputedInsideValueInADisabledEdit)
{
    ShowActive(setup.get());
    CNumericEditWithSpin* clIn = NumericEdit(CGoldmanData::SpinClIn);
    // click() goes through the button's signals as a user's click does, so the view's own handler
    // changes the data.
    static_cast<QRadioButton*>(SetupItem(S::IDC_PASSIVE))->click();
    EXPECT_EQ(Data().m_clPassive, 1);
    EXPECT_FALSE(clIn->isEnabled());
    // 7.678 mM at the defaults (goldman_reference.py), shown with no decimals.
    EXPECT_EQ(clIn->text(), QStringLiteral("8"));

    // Each change shows the new equilibrium concentration: K out 20 at 20 C gives
    // Vm = kT ln((145*0.04 + 20)/(10*0.04 + 140)) and Cl in = 110 exp(Vm/kT).
    Type(CGoldmanData::SpinKOut, "20");
    // Since Vm is kT times a logarithm, exp(Vm/kT) is just the ratio inside it and the temperature
    // drops out: 110 x 25.8 / 140.4 = 20.21, shown as 20. Chloride has no terms in the ratio
    // because an ion at its equilibrium does not shift Vm.
    const double clInExpected = 110.0 * (145 * 0.04 + 20) / (10 * 0.04 + 140);
    EXPECT_NEAR(Data().m_ClIn, clInExpected, 1e-9);
    EXPECT_EQ(clIn->text(), QString::asprintf("%.0f", clInExpected));

    static_cast<QRadioButton*>(SetupItem(S::IDC_REGULATED))->click();
    EXPECT_TRUE(clIn->isEnabled());
    // Going back to regulated chloride hands the edit back with the last computed concentration in
    // it; the value from before the passive setting is not restored.
    EXPECT_NEAR(Data().m_ClIn, clInExpected, 1e-9);
}

TEST_F(GoldmanSetupTest, EditedPermeabilitiesAreHundredTimesTheRatio)
{
    ShowActive(setup.get());
    EXPECT_EQ(NumericEdit(CGoldmanData::SpinPNa)->text(), QStringLiteral("4"));
    Type(CGoldmanData::SpinPNa, "50");
    // The edit shows percent and the data hold the fraction, so the default 0.04 reads 4 and a
    // typed 50 is stored as 0.5. The ratio edit shows the same 0.5 because the K permeability is 1
    // here.
    EXPECT_DOUBLE_EQ(Data().m_PNa, 0.5);
    EXPECT_EQ(SetupEdit(S::IDC_RATIO)->text(), QStringLiteral("0.5"));
    EXPECT_EQ(setup->RatioSlider()->value(), -301); // log10(0.5) x 1000
}

TEST_F(GoldmanSetupTest, TheRatioEditAndSliderSetTheNaPermeability)
{
    ShowActive(setup.get());
    TypeAndLeave(SetupEdit(S::IDC_RATIO), QStringLiteral("1000"));
    // The slider is logarithmic: log10(1000) is 3, times 1000 gives 3000. The same entry reads
    // 100000 in the percent edit.
    EXPECT_EQ(setup->RatioSlider()->value(), 3000);
    EXPECT_DOUBLE_EQ(Data().m_PNa, 1000.0);
    EXPECT_EQ(NumericEdit(CGoldmanData::SpinPNa)->text(), QStringLiteral("100000"));

    setup->RatioSlider()->setValue(CGoldmanData::kSliderMin);
    // A logarithmic scale never reaches zero, so the lowest slider position stands for a ratio of
    // exactly 0. The exact comparison would fail for a merely tiny permeability.
    EXPECT_EQ(Data().m_PNa, 0.0);
    EXPECT_EQ(SetupEdit(S::IDC_RATIO)->text(), QStringLiteral("0"));
}

TEST_F(GoldmanSetupTest, WithNoKPermeabilityTheSliderGoesToItsEndAndAllZeroShowsNoNaN)
{
    ShowActive(setup.get());
    Type(CGoldmanData::SpinPK, "0");
    // With a K permeability of 0 the ratio has a zero divisor, so the slider is pinned to its
    // upper end instead of taking a logarithm of the quotient.
    EXPECT_EQ(setup->RatioSlider()->value(), CGoldmanData::kSliderMax);
    // Position 0 would mean a ratio of 1. With no K permeability to multiply, the move must leave
    // the Na permeability alone and the slider must return to its end.
    setup->RatioSlider()->setValue(0);
    EXPECT_DOUBLE_EQ(Data().m_PNa, 0.04); // nothing follows from a ratio to nothing
    EXPECT_EQ(setup->RatioSlider()->value(), CGoldmanData::kSliderMax);

    Type(CGoldmanData::SpinPNa, "0");
    Type(CGoldmanData::SpinPCl, "0");
    // With all three permeabilities at 0 the Goldman ratio is 0/0. A NaN in Vm would spread into
    // the automatic range and from there into the axis, so each of these values is checked.
    for (double v : {Data().m_Vm, Data().m_autoMin, Data().m_autoMax, Data().m_axisTop, Data().m_axisBottom})
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_FALSE(results->BuildResultsText().contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    EXPECT_FALSE(SetupEdit(S::IDC_RATIO)->text().contains(QStringLiteral("nan"), Qt::CaseInsensitive));
}

TEST_F(GoldmanSetupTest, TheScaleRunsFromMinusToPlusHundredUnlessAPotentialGoesBeyond)
{
    EXPECT_EQ(Data().m_autoMin, -100.0);
    EXPECT_EQ(Data().m_autoMax, 100.0);
    ShowActive(setup.get());
    // Na out 9999 / in 0.01 at 20 C: E(Na) = kT ln(999900) = 348.9 mV, so the top is 500.
    Type(CGoldmanData::SpinNaOut, "9999");
    Type(CGoldmanData::SpinNaIn, "0.01");
    // The concentration ratio is 9999 / 0.01 = 999900, whose logarithm is about 13.8.
    EXPECT_EQ(Data().m_autoMax, 500.0);
    // Each end is judged on its own: a high sodium potential raises the top and leaves the bottom
    // at -100.
    EXPECT_EQ(Data().m_autoMin, -100.0);
    // The results view takes the new range at once.
    EXPECT_EQ(Data().m_axisTop, 500.0);
    EXPECT_EQ(static_cast<QLineEdit*>(ResultsItem(CGoldmanResults::IDC_AXIS_TOP))->text(), QStringLiteral("500"));
}

TEST_F(GoldmanSetupTest, ALoadedModelIsShownWhole)
{
    Data().m_KOut = 10.0;
    Data().m_puzzleShowTemperature = 0;
    Data().m_onlyK = 1;
    // The fields above were written straight into the data, as loading a file would leave them.
    // This update is what brings them to the controls, so one call has to refresh values, puzzle
    // blanks and visibility together.
    doc.UpdateAllViews(1);
    EXPECT_EQ(NumericEdit(CGoldmanData::SpinKOut)->text(), QStringLiteral("10"));
    EXPECT_EQ(NumericEdit(CGoldmanData::SpinTemperature)->text(), QString());
    EXPECT_FALSE(SetupItem(S::IDC_NA_OUT)->isVisibleTo(setup.get()));
}

// ---- The dialogs through the view ----

TEST_F(GoldmanSetupTest, ConfigureWithOnlyPotassiumDisablesTheOthersUntilItIsCleared)
{
    Data().m_onlyK = 1;
    // The script has to be in place before the command is sent, because the dialog opens and
    // closes inside OnCmdMsg.
    ui.ScriptDialog([](CDialog& dlg) {
        for (int id : {CGoldmanConfigSetup::IDC_CHLORIDE, CGoldmanConfigSetup::IDC_PERMEABILITIES,
                       CGoldmanConfigSetup::IDC_RATIO_SLIDER})
            EXPECT_FALSE(dlg.GetDlgItem(id)->isEnabled());
        // The other boxes must come back at once, while the dialog is still open, and not after
        // OK.
        static_cast<QCheckBox*>(dlg.GetDlgItem(CGoldmanConfigSetup::IDC_ONLY_K))->click();
        for (int id : {CGoldmanConfigSetup::IDC_CHLORIDE, CGoldmanConfigSetup::IDC_PERMEABILITIES,
                       CGoldmanConfigSetup::IDC_RATIO_SLIDER})
            EXPECT_TRUE(dlg.GetDlgItem(id)->isEnabled());
        static_cast<QCheckBox*>(dlg.GetDlgItem(CGoldmanConfigSetup::IDC_LOCK_IMAGES))->click();
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    // A null second argument carries the command out; passing a CCmdUI only asks whether it is
    // enabled.
    setup->OnCmdMsg(S::ID_CONFIGURE_VIEW, nullptr);
    EXPECT_EQ(Data().m_onlyK, 0);
    EXPECT_EQ(Data().m_bLockImages, 1);
    // The test never calls ShowHideControls, so the command itself has to lay the view out again
    // after OK.
    EXPECT_TRUE(SetupItem(S::IDC_NA_OUT)->isVisibleTo(setup.get()));
}

TEST_F(GoldmanSetupTest, AColourChangedThenCancelledLeavesTheTraceColour)
{
    // Cancel has to come first. After an accepted round the trace colour would be 1, 2, 3 and the
    // cancelled round could no longer expect the default.
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        ui.AnswerColour(RGB(1, 2, 3));
        ui.ScriptDialog([answer](CDialog& dlg) {
            dlg.ClickButton(CGoldmanConfigSetup::IDC_COLOUR_EK);
            if (answer == IDOK)
                dlg.ClickButton(IDOK);
            return answer;
        });
        setup->OnCmdMsg(S::ID_CONFIGURE_VIEW, nullptr);
        EXPECT_EQ(Data().m_colourEK, answer == IDOK ? RGB(1, 2, 3) : RGB(0, 128, 128));
    }
    // These are the colours the picker was opened with. The second one still being the default
    // shows that the cancelled choice did not survive into the next dialog.
    EXPECT_EQ(ui.colourRequests, (std::vector<COLORREF>{RGB(0, 128, 128), RGB(0, 128, 128)}));
}

TEST_F(GoldmanSetupTest, ConfigureIsRefusedOnlyByTheConfigurationLock)
{
    CCmdUI cmd(S::ID_CONFIGURE_VIEW);
    // This is the precondition of the test: a run is in progress, and the command must still be
    // offered.
    EXPECT_EQ(RunState, RUN_RUNNING);
    setup->OnCmdMsg(S::ID_CONFIGURE_VIEW, &cmd);
    EXPECT_TRUE(cmd.m_bEnabled);
    Data().m_bLockSetup = 1;
    // The same cmd is used again and still says enabled from the first query, so the handler has
    // to write the refusal.
    setup->OnCmdMsg(S::ID_CONFIGURE_VIEW, &cmd);
    EXPECT_FALSE(cmd.m_bEnabled);
}

TEST_F(GoldmanSetupTest, APuzzleUncheckingEverythingBlanksEveryEdit)
{
    ui.ScriptDialog([](CDialog& dlg) {
        // The loop relies on the ids from IDC_NA_IN to IDC_CL_DISTRIBUTION being consecutive check
        // boxes. Temperature and the lock are set one by one after it.
        for (int id = CGoldmanPuzzle::IDC_NA_IN; id <= CGoldmanPuzzle::IDC_CL_DISTRIBUTION; ++id)
            static_cast<QCheckBox*>(dlg.GetDlgItem(id))->setChecked(false);
        static_cast<QCheckBox*>(dlg.GetDlgItem(CGoldmanPuzzle::IDC_TEMPERATURE))->setChecked(false);
        static_cast<QCheckBox*>(dlg.GetDlgItem(CGoldmanPuzzle::IDC_LOCK_CONFIG))->setChecked(true);
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    setup->OnCmdMsg(S::ID_SET_PUZZLE, nullptr);
    // Here i is the record number of an edit, as in CGoldmanData::SpinKOut, and not a control id.
    for (int i = 0; i < S::kEditCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(NumericEdit(i)->text(), QString());
        EXPECT_FALSE(NumericEdit(i)->isEnabled());
    }
    EXPECT_EQ(Data().m_puzzleShowVm, 0);
    EXPECT_EQ(Data().m_bLockSetup, 1);
    // The puzzle reaches the results view too: with every potential hidden, time is the one
    // heading left to measure.
    EXPECT_EQ(results->GetMeasureHeadings(), QStringList{QStringLiteral("Rel Time")});
}

TEST_F(GoldmanSetupTest, AWrongPasswordOpensNoPuzzle)
{
    doc.passwordAnswer = 0;
    setup->OnCmdMsg(S::ID_SET_PUZZLE, nullptr); // a dialog would fail the strict Ui
    EXPECT_TRUE(ui.dialogsShown.isEmpty());
}

TEST_F(GoldmanSetupTest, TheFirstUpdateStreamsTheHelpIntoTheNotes)
{
    // The body does nothing first, because the fixture's constructor has already sent the initial
    // update that fills the notes.
    EXPECT_TRUE(doc.notes.contains("Goldman model"));
}

} // namespace
