// The Wilson-Cowan unit properties window driven through its controls: edits acting on
// the unit at once, Apply, Revert, OK and Cancel against the snapshot, Extended Apply with
// its permissions, switching the source unit, the enabling by unit kind, and the response
// curves with their text export.
#include "WilCowTestSupport.h"
#include "views/ViewTestSupport.h"

#include "controls/A2zEdit.h"
#include "controls/Clipboard.h"
#include "controls/ControlMessages.h"
#include "controls/NumericEditWithSpin.h"
#include "graphs/GraphCopyButton.h"
#include "graphs/XYGraph.h"
#include "models/wilcow/WilCowSetup.h"
#include "models/wilcow/WilCowUnitProps.h"
#include "platform/Controls.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <cmath>

namespace {

using namespace wctest;
using viewtest::TestDocument;
using U = CWilCowUnitPropsDlg;
// The within-unit weight types as plain numbers, for id arithmetic.
constexpr int kEE = WC_EE, kEI = WC_EI, kII = WC_II;

// The response is a sigmoid less its own value at zero input, 1 / (1 + e^(a x theta)), so the
// curve passes through the origin whatever its slope a and location theta.
TEST(WilCowResponseTest, NoInputGivesNoResponseAndTheCurveIsTheShiftedSigmoid)
{
    // Zero input cancels exactly because both terms are then equal. The negative location checks
    // that this also holds with the midpoint left of zero.
    for (double a : {0.5, 1.3, 2.0, 7.0})
        for (double theta : {-2.0, 0.0, 3.7, 4.0})
            EXPECT_NEAR(WilCowResponse(a, theta, 0.0), 0.0, 1e-15) << a << " " << theta;
    // At its location the sigmoid is at half: 0.5 - 1 / (1 + e^(1.3 x 4)).
    EXPECT_NEAR(WilCowResponse(1.3, 4.0, 4.0), 0.5 - 1.0 / (1.0 + std::exp(5.2)), 1e-15);
    // Far above, the ceiling 1 - offset.
    EXPECT_NEAR(WilCowResponse(2.0, 3.7, 100.0), 1.0 - 1.0 / (1.0 + std::exp(7.4)), 1e-12);
}

// A document with four units, attached to a real set-up view. The model starts with one unit with
// both parts (index 0); the constructor adds an E-only unit (1), an I-only unit (2) and another
// with both parts (3). The tests use these indices throughout.
class WilCowUnitPropsTest : public WilCowTest {
protected:
    WilCowUnitPropsTest() : doc(std::make_unique<CWilCowData>())
    {
        Data().m_pDoc = &doc;
        // With the grid off the units stay at the pixel positions given, which the double-click
        // test relies on.
        Data().m_bSnapGrid = 0;
        Data().AddUnit(NewUnit(250, 100, WC_KIND_E));
        Data().AddUnit(NewUnit(400, 100, WC_KIND_I));
        Data().AddUnit(NewUnit(550, 100));
        view.SetDocument(&doc);
        view.resize(800, 600);
        SendMessage(&view, WM_INITIALUPDATE);
    }

    // The cast is unchecked: it holds because the constructor gives the document a CWilCowData.
    CWilCowData& Data() { return *static_cast<CWilCowData*>(doc.m_pData.get()); }
    // The reference is good only while the window is open. After a step that may close it, the
    // tests ask view.UnitProps() instead of touching the old reference.
    U& Open(int unit)
    {
        view.OpenUnitProps(unit);
        return *view.UnitProps();
    }
    CNumericEditWithSpin* Value(U& dlg, int part, int row)
    {
        return GetDlgItemAs<CNumericEditWithSpin>(&dlg, U::IDC_VALUE + part * U::kRows + row);
    }
    // setText alone does not emit editingFinished, so the signal is sent by hand, as if the user
    // had left the field.
    void TypeList(U& dlg, const QString& text)
    {
        auto* edit = GetDlgItemAs<QLineEdit>(&dlg, U::IDC_EXT_LIST);
        edit->setText(text);
        emit edit->editingFinished();
    }
    // A click toggles the box, so a second call for the same permission would untick it.
    void Tick(U& dlg, int permission) { GetDlgItemAs<QCheckBox>(&dlg, U::PermitId(permission))->click(); }

    // Members are destroyed in reverse order: the view goes first, while the document it points to
    // still exists.
    ScriptedServices services;
    TestDocument doc;
    CWilCowSetup view;
};

TEST_F(WilCowUnitPropsTest, EditsActAtOnceAndCancelGoesBackToTheLastApply)
{
    services.activeObjectCount = Data().UnitCount();
    U& dlg = Open(0);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Wilson Cowan Unit Properties"));
    EXPECT_EQ(dlg.GetDlgItemText(U::IDC_MAX_ID), QStringLiteral("of 4"));
    EXPECT_EQ(dlg.GetDlgItemText(U::IDC_TYPE), QStringLiteral("Excitatory + Inhibitory"));
    EXPECT_DOUBLE_EQ(Value(dlg, WC_E, 1)->Value(), 8.0);

    Value(dlg, WC_E, 1)->Set(12.5, true); // the E time constant
    EXPECT_DOUBLE_EQ(Data().Unit(0).m_dTau[WC_E], 12.5);
    // Apply moves the snapshot forward: the time constant 12.5 becomes part of what a later Cancel
    // restores.
    dlg.ClickButton(U::IDC_APPLY);
    Value(dlg, WC_I, 4)->Set(2.0, true); // the I tonic input, not applied
    EXPECT_DOUBLE_EQ(Data().Unit(0).m_dTonic[WC_I], 2.0);

    dlg.ClickButton(IDCANCEL);
    // The tonic input was changed after Apply and falls back to its default 0.0, while the applied
    // 12.5 stays.
    EXPECT_DOUBLE_EQ(Data().Unit(0).m_dTonic[WC_I], 0.0);
    EXPECT_DOUBLE_EQ(Data().Unit(0).m_dTau[WC_E], 12.5);
    EXPECT_EQ(view.UnitProps(), nullptr);
}

// Cancel after only a look leaves the file unchanged: leaving the program would ask to
// save it.
TEST_F(WilCowUnitPropsTest, CancelAfterALookLeavesTheFileUnchanged)
{
    U& dlg = Open(0);
    // Cleared after opening, so that only the Cancel below could set it again.
    doc.modified = false;
    dlg.ClickButton(IDCANCEL);
    EXPECT_EQ(view.UnitProps(), nullptr);
    EXPECT_FALSE(doc.modified);
}

TEST_F(WilCowUnitPropsTest, ExtendedApplyCopiesOnlyTheTickedParametersToTheListedUnits)
{
    U& dlg = Open(0);
    // The typed list counts units from 1 and m_extList from 0. Of "1-3", unit 1 is the source and
    // drops out, leaving "2 3" on screen and {1, 2} in the list.
    TypeList(dlg, QStringLiteral("1-3"));
    EXPECT_EQ(dlg.GetDlgItemText(U::IDC_EXT_LIST).trimmed(), QStringLiteral("2 3")); // not the source itself
    EXPECT_EQ(dlg.m_extList, (std::vector<int>{1, 2}));

    // A list but no permission: refused with its message; OK leaves the window open.
    Value(dlg, WC_E, 3)->Set(3.0, true); // E slope
    // The expected message must be scripted before the click that raises it.
    ui.ExpectMessage(QStringLiteral(
        "No parameters are selected for Extended Apply.\nCheck the permission box of parameters you want "
        "to apply to neurons in the Extended Apply list.\n(Note 'Select all parameters' option.)"));
    dlg.ClickButton(IDOK);
    EXPECT_NE(view.UnitProps(), nullptr);
    EXPECT_DOUBLE_EQ(Data().Unit(1).m_dSlope[WC_E], 1.3);

    Value(dlg, WC_E, 4)->Set(-4.0, true); // E tonic: changed but not ticked
    // The value permissions follow the row order, so + 3 is the E slope, the row set to 3.0 above.
    Tick(dlg, U::P_E_VALUES + 3);
    Tick(dlg, U::P_WEIGHTS + kII);
    // Written straight into the unit, past the letter control: Extended Apply must take the value
    // the unit holds when OK is clicked.
    Data().Unit(0).m_nWeight[kII] = 7;
    dlg.ClickButton(IDOK);
    EXPECT_EQ(view.UnitProps(), nullptr);
    for (int u : {1, 2}) {
        EXPECT_DOUBLE_EQ(Data().Unit(u).m_dSlope[WC_E], 3.0) << u;
        EXPECT_DOUBLE_EQ(Data().Unit(u).m_dTonic[WC_E], 1.7) << u;
        EXPECT_EQ(Data().Unit(u).m_nWeight[kII], 7) << u;
    }
    // The fourth unit was not listed and keeps its default slope.
    EXPECT_DOUBLE_EQ(Data().Unit(3).m_dSlope[WC_E], 1.3);
}

TEST_F(WilCowUnitPropsTest, SelectAllTicksEveryPermissionAndAnEmptyListNeedsNone)
{
    // An I-only unit: Select All must also tick the boxes that this kind disables.
    U& dlg = Open(2);
    GetDlgItemAs<QCheckBox>(&dlg, U::IDC_SELECT_ALL)->click();
    for (int p = 0; p < U::kPermissions; ++p)
        EXPECT_TRUE(GetDlgItemAs<QCheckBox>(&dlg, U::PermitId(p))->isChecked()) << p;
    GetDlgItemAs<QCheckBox>(&dlg, U::IDC_SELECT_ALL)->click();
    EXPECT_FALSE(GetDlgItemAs<QCheckBox>(&dlg, U::PermitId(U::P_DESCRIPTION))->isChecked());
    dlg.ClickButton(IDOK); // no list: no permission needed, no message
    EXPECT_EQ(view.UnitProps(), nullptr);
}

TEST_F(WilCowUnitPropsTest, SwitchingTheSourceAsksAboutUnappliedChanges)
{
    services.activeObjectCount = Data().UnitCount();
    U& dlg = Open(0);
    Value(dlg, WC_E, 0)->Set(0.4, true);
    ui.ExpectMessage(QStringLiteral("Changes that you have made will be lost unless you apply them. Apply now?"), IDNO);
    // The message carries the index from 0, so 3 is the unit shown as "4".
    SendMessage(&dlg, WM_EDIT_IDCHANGED, U::IDC_UNIT_ID, 3);
    EXPECT_DOUBLE_EQ(Data().Unit(0).m_dInit[WC_E], 0.2); // reverted
    EXPECT_EQ(dlg.UnitIndex(), 3);
    EXPECT_EQ(dlg.GetDlgItemText(U::IDC_PRIMARY), QStringLiteral("4"));

    Value(dlg, WC_I, 0)->Set(0.3, true);
    ui.ExpectMessage(QStringLiteral("Changes that you have made will be lost unless you apply them. Apply now?"),
                     IDYES);
    SendMessage(&dlg, WM_EDIT_IDCHANGED, U::IDC_UNIT_ID, 1);
    EXPECT_DOUBLE_EQ(Data().Unit(3).m_dInit[WC_I], 0.3); // applied
    EXPECT_EQ(dlg.UnitIndex(), 1);
    // Nothing changed since: no question.
    SendMessage(&dlg, WM_EDIT_IDCHANGED, U::IDC_UNIT_ID, 2);
    EXPECT_EQ(dlg.UnitIndex(), 2);
}

TEST_F(WilCowUnitPropsTest, TheUnitKindEnablesItsPartsAndItsCurves)
{
    // e and i say which parts the unit has; the enabled controls, the curve count and the text
    // columns all follow from them.
    struct Case {
        int unit;
        const char* type;
        bool e, i;
        const char* header;
    } cases[] = {
        {1, "Excitatory only", true, false, "input arg\tresponse E\n"},
        {2, "Inhibitory only", false, true, "input arg\tresponse I\n"},
        {3, "Excitatory + Inhibitory", true, true, "input arg\tresponse E\tresponse I\n"},
    };
    for (const Case& c : cases) {
        U& dlg = Open(c.unit);
        EXPECT_EQ(dlg.GetDlgItemText(U::IDC_TYPE), QString::fromLatin1(c.type));
        EXPECT_EQ(Value(dlg, WC_E, 2)->isEnabled(), c.e) << c.unit;
        EXPECT_EQ(Value(dlg, WC_I, 2)->isEnabled(), c.i) << c.unit;
        EXPECT_EQ(dlg.GetDlgItem(U::IDC_WEIGHT + kEE)->isEnabled(), c.e) << c.unit;
        EXPECT_EQ(dlg.GetDlgItem(U::IDC_WEIGHT_VALUE + kEE)->isEnabled(), c.e) << c.unit;
        EXPECT_EQ(dlg.GetDlgItem(U::PermitId(U::P_WEIGHTS + kEE))->isEnabled(), c.e) << c.unit;
        EXPECT_EQ(dlg.GetDlgItem(U::IDC_WEIGHT + kII)->isEnabled(), c.i) << c.unit;
        EXPECT_EQ(dlg.GetDlgItem(U::PermitId(U::P_WEIGHTS + kII))->isEnabled(), c.i) << c.unit;
        // A weight between the two parts needs both, while E-to-E and I-to-I need just their own.
        EXPECT_EQ(dlg.GetDlgItem(U::IDC_WEIGHT + kEI)->isEnabled(), c.e && c.i) << c.unit;
        EXPECT_EQ(dlg.m_pGraph->GetCurveCount(), int(c.e) + int(c.i)) << c.unit;

        // The text ends in a newline; skipping empty parts leaves the header and 100 points, so
        // lines[100] is the last point.
        const QStringList lines = dlg.ResponseText().split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 101) << c.unit;
        EXPECT_EQ(lines[0] + u'\n', QString::fromLatin1(c.header));
        // The first point is at -5 and the last at 10, six decimals each.
        const QStringList first = lines[1].split(u'\t');
        ASSERT_EQ(first.size(), 1 + int(c.e) + int(c.i));
        EXPECT_EQ(first[0], QStringLiteral("-5.000000"));
        const CWilCowUnit& unit = Data().Unit(c.unit);
        // The first response column is E where the unit has an E part, otherwise I.
        const int part = c.e ? WC_E : WC_I;
        EXPECT_EQ(first[1], QString::asprintf("%lf", WilCowResponse(unit.m_dSlope[part], unit.m_dThreshold[part], -5)));
        EXPECT_TRUE(lines[100].startsWith(QStringLiteral("10.000000\t")));
        // An open window would be reused by the next Open, so each case starts with a new one.
        view.CloseUnitProps();
    }
}

TEST_F(WilCowUnitPropsTest, AutoscaleTakesTheRangeOutToTheNextNiceValues)
{
    U& dlg = Open(0);
    // Slope 1.3 at 4 (E) and 2 at 3.7 (I) over -5 ... 10: E rises to 0.994, the lowest is
    // E's -0.0055 at -5.
    EXPECT_DOUBLE_EQ(dlg.m_pGraph->m_yMax, 1.0);
    EXPECT_DOUBLE_EQ(dlg.m_pGraph->m_yMin, -0.01);
    Value(dlg, WC_E, 3)->Set(0.5, true); // a shallow E: the top falls
    EXPECT_DOUBLE_EQ(dlg.m_pGraph->m_yMax, 1.0);
    Value(dlg, WC_I, 2)->Set(20.0, true);
    Value(dlg, WC_E, 2)->Set(20.0, true);
    // Both far below their locations: E reaches 0.00665 at 10 and -0.0000417 at -5.
    EXPECT_DOUBLE_EQ(dlg.m_pGraph->m_yMax, 0.01);
    // At -5 E's sigmoid is 0.0000037 and its offset 0.0000454; the difference, -0.0000417, goes
    // outwards to -0.0001.
    EXPECT_DOUBLE_EQ(dlg.m_pGraph->m_yMin, -0.0001);
}

TEST_F(WilCowUnitPropsTest, TheWeightLettersShowTheirWeightsUnlessThePuzzleHidesThem)
{
    U& dlg = Open(0);
    EXPECT_EQ(dlg.GetDlgItemText(U::IDC_WEIGHT_VALUE + kEE), QStringLiteral("16.00"));
    EXPECT_EQ(dlg.GetDlgItemText(U::IDC_WEIGHT_VALUE + kII), QStringLiteral("3.00"));
    // The unit stores the letter's index, not the weight. Index 4 is the fifth entry of the
    // model's weight table, 20 by default.
    GetDlgItemAs<Ca2zEdit>(&dlg, U::IDC_WEIGHT + kII)->SetLetter(4, true);
    EXPECT_EQ(Data().Unit(0).m_nWeight[kII], 4);
    EXPECT_EQ(dlg.GetDlgItemText(U::IDC_WEIGHT_VALUE + kII), QStringLiteral("20.00"));
    view.CloseUnitProps();
    // Set while the window is closed, so the new window finds the flag at opening.
    Data().m_bAllowCxWeights = 0;
    U& hidden = Open(0);
    EXPECT_EQ(hidden.GetDlgItemText(U::IDC_WEIGHT_VALUE + kEE), QString());
}

TEST_F(WilCowUnitPropsTest, TheViewOpensOneWindowAndClosesItWhenUnitsGo)
{
    Data().m_bAllowUnitProps = 1;
    view.OnCmdMsg(CWilCowSetup::ID_WC_EDIT_UNIT_PROPS, nullptr);
    ASSERT_NE(view.UnitProps(), nullptr);
    EXPECT_EQ(view.UnitProps()->UnitIndex(), 0);
    U* first = view.UnitProps();
    view.OpenUnitProps(2);
    EXPECT_EQ(view.UnitProps(), first); // at most one
    // The deleted unit is not the one last asked for, and the window closes all the same.
    ASSERT_EQ(Data().DeleteUnit(3), 1);
    EXPECT_EQ(view.UnitProps(), nullptr);
    view.OnCmdMsg(CWilCowSetup::ID_WC_EDIT_UNIT_PROPS, nullptr);
    ASSERT_NE(view.UnitProps(), nullptr);
    view.OnCmdMsg(CWilCowSetup::ID_WC_EDIT_UNIT_PROPS, nullptr); // toggled off
    EXPECT_EQ(view.UnitProps(), nullptr);
}

TEST_F(WilCowUnitPropsTest, ADoubleClickOnAUnitOpensItsPropertiesUnlessThePuzzleForbids)
{
    view.show();
    const auto doubleClick = [this](QPoint at) {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(at), QPointF(view.mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &e);
    };
    Data().m_bAllowUnitProps = 0;
    // Unit 2 has its position at (400, 100), so this point is 30 pixels right of it and 15 below.
    // The same click is repeated with the flag set, leaving the flag as the only difference.
    doubleClick(QPoint(430, 115));
    EXPECT_EQ(view.UnitProps(), nullptr);
    Data().m_bAllowUnitProps = 1;
    doubleClick(QPoint(430, 115));
    ASSERT_NE(view.UnitProps(), nullptr);
    EXPECT_EQ(view.UnitProps()->UnitIndex(), 2);
}

TEST_F(WilCowUnitPropsTest, APausedRunLocksThePropertiesAndClosingKeepsWhatTheRunUses)
{
    U& dlg = Open(3);
    Value(dlg, WC_E, 1)->Set(20.0, true); // not applied when the run starts
    // The state is set before the hint goes out, so views that respond to it find the run already
    // paused.
    RunState = RUN_PAUSED;
    doc.UpdateAllViews(HINT_RUN_STATE);
    EXPECT_FALSE(Value(dlg, WC_E, 1)->isEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(U::IDC_APPLY)->isEnabled());
    dlg.OnCancel();
    // Outside a run Cancel would restore the snapshot's 8.0. Here the unapplied 20.0 stays, since
    // the paused run is using it.
    EXPECT_DOUBLE_EQ(Data().Unit(3).m_dTau[WC_E], 20.0);
    EXPECT_EQ(view.UnitProps(), nullptr);
}

TEST_F(WilCowUnitPropsTest, TheCopyMenuPutsTheResponseTextOnTheClipboard)
{
    U& dlg = Open(1);
    // The command is given directly to its handler, without opening the menu.
    dlg.OnGraphCommand(ID_GRAPH_COPY_TEXT);
    QString text;
    ASSERT_TRUE(PasteTextFromClipboard(text));
    EXPECT_EQ(text, dlg.ResponseText());
    EXPECT_TRUE(text.startsWith(QStringLiteral("input arg\tresponse E\n-5.000000\t")));
}

} // namespace
