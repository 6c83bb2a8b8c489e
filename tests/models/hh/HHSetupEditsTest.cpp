// The numeric edits of the Hodgkin-Huxley setup form: each bound to its field and its
// spin record, with the defaults, limits, formats and tooltips of the model; typing into
// them; the puzzle that hides them.
#include "HHSetupTestSupport.h"

#include "WidgetDriving.h"

#include <algorithm>
#include <cfloat>

namespace {

using namespace hhsetuptest;

// One row ties an edit to its spin button, its spin record and its model field, with the values
// expected of them. The loops below run over these rows, so a new edit is covered by adding a row.
struct EditRow {
    int edit;
    int spin;
    int param; // the spin record's index
    // A pointer to member, applied as d.*row.field, so that one loop can read any of the fields
    // from whichever CHHData object is current.
    double CHHData::*field;
    double value;
    double step;
    double minimum;
    // DBL_MAX stands for no upper limit; the test of refused values treats it separately.
    double maximum;
    const char* tooltip;
};

// Written from the model's table of parameters, not from the view's.
const EditRow kRows[] = {
    {1042, 1134, HP_TEMPERATURE, &CHHData::m_dTemperature, 6, 1, 0, 30, "The temperature of the experiment"},
    {1049, 1108, HP_EXT_K, &CHHData::m_dExtK, 10, 1, 0.01, 1000, "The extracellular (bath) K concentration"},
    {1050, 1109, HP_EXT_NA, &CHHData::m_dExtNa, 418, 1, 0.01, 1000, "The extracellular (bath) Na concentration"},
    {1051, 1111, HP_INT_K, &CHHData::m_dIntK, 302, 1, 0.01, 1000, "The intracellular K concentration"},
    {1052, 1112, HP_INT_NA, &CHHData::m_dIntNa, 64, 1, 0.01, 1000, "The intracellular Na concentration"},
    {1060, 1714, HP_CAPACITANCE, &CHHData::m_dCapacitance, 1, 1, 0.25, 100,
     "The specific capacitance of the cell membrane"},
    {1061, 1193, HP_G_LEAK, &CHHData::m_dGLeak, 0.3, 0.1, 0, 100,
     "The specific leakage conductance of the cell membrane"},
    {1062, 1716, HP_G_NA_MAX, &CHHData::m_dGNaMax, 120, 1, 0, 1000,
     "The area-specific maximum voltage-dependent Na conductance of the cell membrane"},
    {1063, 1727, HP_G_K_MAX, &CHHData::m_dGKMax, 36, 1, 0, 1000,
     "The area-specific maximum voltage-dependent K conductance of the cell membrane"},
    {1114, 1728, HP_GAMMA_NA, &CHHData::m_dGammaNa, 8, 1, 0.01, 1000,
     "The open-state conductance of a single voltage-dependent Na channel"},
    {1115, 1729, HP_GAMMA_K, &CHHData::m_dGammaK, 12, 1, 0.01, 1000,
     "The open-state conductance of a single voltage-dependent K channel"},
    {1075, 1717, HP_STIM1_AMP, &CHHData::m_dStim1Amp, 50, 5, -1000, 1000, "The amplitude of the first stimulus pulse"},
    {1076, 1718, HP_STIM2_AMP, &CHHData::m_dStim2Amp, 50, 5, -1000, 1000, "The amplitude of the second stimulus pulse"},
    {1077, 1719, HP_STIM1_DUR, &CHHData::m_dStim1Dur, 0.25, 0.5, 0, DBL_MAX,
     "The duration of the first stimulus pulse"},
    {1078, 1720, HP_STIM2_DUR, &CHHData::m_dStim2Dur, 0.25, 0.5, 0, DBL_MAX,
     "The duration of the second stimulus pulse"},
    {1079, 1721, HP_STIM1_RAMP, &CHHData::m_dStim1Ramp, 0, 1, 0, DBL_MAX,
     "The duration of the ramp to the first stimulus pulse"},
    {1080, 1722, HP_STIM2_RAMP, &CHHData::m_dStim2Ramp, 0, 1, 0, DBL_MAX,
     "The duration of the ramp to the second stimulus pulse"},
    {1081, 1723, HP_STIM1_DELAY, &CHHData::m_dStim1Delay, 0.5, 1, 0, DBL_MAX,
     "The delay to the start of the first stimulus pulse or ramp"},
    {1082, 1724, HP_STIM2_DELAY, &CHHData::m_dStim2Delay, 7.5, 1, 0, DBL_MAX,
     "The delay to the start of the second stimulus pulse or ramp"},
    {1092, 1725, HP_HOLD_POT, &CHHData::m_dHoldPot, -70, 1, -200, 200, "The pre-clamp holding potential"},
    {1093, 1127, HP_CLAMP1_POT, &CHHData::m_dClamp1Pot, 0, 1, -200, 200,
     "The command potential of the first voltage clamp step"},
    {1094, 1129, HP_CLAMP2_POT, &CHHData::m_dClamp2Pot, 0, 1, -200, 200,
     "The command potential of the second voltage clamp step"},
    {1095, 1726, HP_CLAMP_DELAY, &CHHData::m_dClampDelay, 0.5, 1, 0, DBL_MAX, "The duration of the pre-clamp period"},
    {1096, 1128, HP_CLAMP1_DUR, &CHHData::m_dClamp1Dur, 2.5, 1, 0, DBL_MAX,
     "The duration of the first voltage clamp step"},
    {1097, 1130, HP_CLAMP2_DUR, &CHHData::m_dClamp2Dur, 2.5, 1, 0, DBL_MAX,
     "The duration of the second voltage clamp step"},
    {1098, 1131, HP_CLAMP1_RAMP, &CHHData::m_dClamp1Ramp, 0, 1, 0, DBL_MAX,
     "The duration of the ramp of the first voltage clamp step"},
    {1099, 1132, HP_CLAMP2_RAMP, &CHHData::m_dClamp2Ramp, 0, 1, 0, DBL_MAX,
     "The duration of the ramp of the second voltage clamp step"},
    {1100, 1133, HP_CLAMP_INTERVAL, &CHHData::m_dClampInterval, 0, 1, 0, DBL_MAX,
     "The interval between the first and second voltage clamp steps"},
};

class HHSetupEditsTest : public HHSetupTest {};

// The voltage-clamp edits take values in voltage clamp only.
bool IsVoltageClampEdit(int id)
{
    // Relies on these ids being contiguous, from the holding potential (1092) to the interval
    // between the steps (1100), both included.
    return id >= 1092 && id <= 1100;
}

// Typed into each edit, a value reaches its field; the spin steps it by the record's step;
// a value below the minimum or above the maximum is refused with the record's limits.
TEST_F(HHSetupEditsTest, EachDoubleEditShowsItsFieldAndEditsItUnderItsRecord)
{
    // Needed before anything is typed, since keyboard focus in Qt depends on an active window.
    // Tests that only click a spin button or redisplay do without it.
    ShowActive(&view);
    CHHData& d = Data();
    for (const EditRow& row : kRows) {
        SCOPED_TRACE(row.edit);
        // Nothing switches back to current clamp, so the order of the table matters: the
        // voltage-clamp rows come last, after the stimulus rows have been run. A current-clamp row
        // added behind them would be tested in the wrong mode.
        if (IsVoltageClampEdit(row.edit))
            view.OnVoltageClamp();
        CNumericEditWithSpin* edit = Edit(row.edit);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(d.*row.field, row.value);
        EXPECT_EQ(edit->text(), QString::asprintf("%g", row.value));
        // The spin found by its id must be the very object that the edit works with, not just some
        // spin button on the form.
        EXPECT_EQ(Item(row.spin), edit->GetSpin());
        EXPECT_EQ(view.GetToolTip().GetToolText(edit), QString::fromUtf8(row.tooltip));

        // Two steps up leaves room for the click down that follows. The first stimulus duration
        // goes from 0.25 to 1.25 and is then stepped to 0.75. If two steps would pass the maximum,
        // the minimum is typed instead.
        const double typed = row.value + 2 * row.step <= row.maximum ? row.value + 2 * row.step : row.minimum;
        // Seventeen significant digits carry a double through text and back unchanged, which is
        // what allows the exact comparison on the next line.
        TypeAndLeave(edit, QString::asprintf("%.17g", typed));
        EXPECT_EQ(d.*row.field, typed);
        edit->GetSpin()->ClickDown();
        // Stepping down stops at the minimum, hence the max. The tolerance is for steps such as
        // 0.1, which have no exact binary form.
        EXPECT_NEAR(d.*row.field, std::max(typed - row.step, row.minimum), 1e-12);
        const double held = d.*row.field;

        const QString limits = QString::asprintf("Please enter a number between %g and %g.", row.minimum, row.maximum);
        // Temperature is tried with -1 and 31. Nothing lies above DBL_MAX, so rows with that
        // maximum get a second value below the minimum instead, -DBL_MAX.
        for (double outside : {row.minimum - 1, row.maximum == DBL_MAX ? -DBL_MAX : row.maximum + 1}) {
            // Announced before the typing, because the message comes up while the edit is being
            // left.
            ui.ExpectMessage(limits);
            TypeAndLeave(edit, QString::asprintf("%.17g", outside));
            // A refused entry must leave the last accepted value, here the one reached by the
            // spin, and not bring back the default.
            EXPECT_EQ(d.*row.field, held);
        }
        EXPECT_EQ(d.m_props[row.param].m_strFormat, QStringLiteral("%lg"));
        EXPECT_EQ(d.m_props[row.param].m_nAccelStep, 5);
        EXPECT_EQ(d.m_props[row.param].m_nAccelDelay, 5);
    }
}

TEST_F(HHSetupEditsTest, TheChannelCountIsAnIntegerEditFromOneToAThousand)
{
    ShowActive(&view);
    CNumericEditWithSpin* edit = Edit(1022);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    EXPECT_EQ(Item(1177), edit->GetSpin());
    EXPECT_EQ(view.GetToolTip().GetToolText(edit),
              QStringLiteral("The number of channels in membrane patch recording"));
    edit->GetSpin()->ClickUp();
    EXPECT_EQ(Data().m_nPatchChannels, 2);
    // The fraction is cut off, not rounded: 999.7 becomes 999.
    TypeAndLeave(edit, QStringLiteral("999.7"));
    EXPECT_EQ(Data().m_nPatchChannels, 999);
    edit->GetSpin()->ClickUp();
    // The first click reaches 1000; this second one has to stay there without a message.
    edit->GetSpin()->ClickUp();
    EXPECT_EQ(Data().m_nPatchChannels, 1000);
    ui.ExpectMessage(QStringLiteral("Please enter an integer between 1 and 1000."));
    TypeAndLeave(edit, QStringLiteral("1001"));
    EXPECT_EQ(Data().m_nPatchChannels, 1000);
    EXPECT_EQ(Data().m_patchChannelProps.m_strFormat, QStringLiteral("%d"));
}

// A record narrowed in the data narrows its own edit and no other.
TEST_F(HHSetupEditsTest, EachEditIsGovernedByItsOwnSpinRecord)
{
    ShowActive(&view);
    CHHData& d = Data();
    for (const EditRow& row : kRows) {
        SCOPED_TRACE(row.edit);
        if (IsVoltageClampEdit(row.edit))
            view.OnVoltageClamp();
        // With the maximum lowered to the present value, one step more is out of range:
        // temperature gets the limits 0 to 6 and 7 is typed. The original maximum would have
        // accepted that value, so a refusal can only come from the narrowed record.
        d.m_props[row.param].m_dMax = row.value;
        // The record was changed directly in the data, so the view has to be updated before the
        // edit is tried.
        view.OnUpdate(7);
        ui.ExpectMessage(QString::asprintf("Please enter a number between %g and %g.", row.minimum, row.value));
        TypeAndLeave(Edit(row.edit), QString::asprintf("%.17g", row.value + row.step));
        EXPECT_EQ(d.*row.field, row.value);
        // Restored so that only one record is narrowed at a time. Otherwise an edit bound to the
        // wrong record could be refused by a limit left over from an earlier row.
        d.m_props[row.param].m_dMax = row.maximum;
    }
}

TEST_F(HHSetupEditsTest, TypedValuesReachTheModelAndOutOfRangeOnesAreRefused)
{
    ShowActive(&view);
    TypeAndLeave(Edit(1042), QStringLiteral("20"));
    EXPECT_EQ(Data().m_dTemperature, 20.0);
    TypeAndLeave(Edit(1022), QStringLiteral("250"));
    EXPECT_EQ(Data().m_nPatchChannels, 250);

    ui.ExpectMessage(QStringLiteral("Please enter a number between 0 and 30."));
    TypeAndLeave(Edit(1042), QStringLiteral("45"));
    // The value kept is the 20 accepted above, not the default of 6.
    EXPECT_EQ(Data().m_dTemperature, 20.0);
    ui.ExpectMessage(QStringLiteral("Please enter an integer between 1 and 1000."));
    TypeAndLeave(Edit(1022), QStringLiteral("0"));
    EXPECT_EQ(Data().m_nPatchChannels, 250);
}

TEST_F(HHSetupEditsTest, TheSpinStepsByTheRecordAndStopsAtTheLimit)
{
    // Half a step below the limit: a full step would give 30.5, so the click must stop at 30 and
    // not be ignored.
    Data().m_dTemperature = 29.5;
    view.OnUpdate(7);
    Edit(1042)->GetSpin()->ClickUp();
    EXPECT_EQ(Data().m_dTemperature, 30.0);
    EXPECT_EQ(Edit(1042)->text(), QStringLiteral("30"));
    Edit(1061)->GetSpin()->ClickDown();
    // In doubles 0.3 - 0.1 falls just short of 0.2, hence the tolerance; the shown text is still
    // "0.2" because the format rounds to six significant digits.
    EXPECT_NEAR(Data().m_dGLeak, 0.2, 1e-12);
    EXPECT_EQ(Edit(1061)->text(), QStringLiteral("0.2"));
    Edit(1075)->GetSpin()->ClickUp();
    EXPECT_EQ(Data().m_dStim1Amp, 55.0);
}

TEST_F(HHSetupEditsTest, AHiddenPuzzleValueShowsEmptyAndDisabledWhileTheModelKeepsIt)
{
    CHHData& d = Data();
    // Zero hides a value and 1 shows it again. The flags are taken up by OnUpdate(2), whereas
    // changed values are redisplayed by OnUpdate(7).
    d.m_bPuzzle[HZ_TEMPERATURE] = 0;
    d.m_bPuzzle[HZ_GAMMA_NA] = 0;
    view.OnUpdate(2);
    CNumericEditWithSpin* temp = Edit(1042);
    EXPECT_EQ(temp->text(), QString());
    EXPECT_FALSE(temp->isEnabled());
    EXPECT_FALSE(temp->GetSpin()->isEnabled());
    EXPECT_EQ(Edit(1114)->text(), QString());
    // An edit whose flag was not cleared keeps showing its value.
    EXPECT_EQ(Edit(1061)->text(), QStringLiteral("0.3"));

    // A new value (a file, a dialog) is kept but not shown.
    d.m_dTemperature = 18.5;
    view.OnUpdate(7);
    // A redisplay must not bring the hidden number back, although the model now holds a new one.
    EXPECT_EQ(temp->text(), QString());
    EXPECT_EQ(d.m_dTemperature, 18.5);

    d.m_bPuzzle[HZ_TEMPERATURE] = 1;
    view.OnUpdate(2);
    // The text is taken from the model again when the value is revealed, so it shows 18.5 and not
    // the 6 from before the hiding.
    EXPECT_EQ(temp->text(), QStringLiteral("18.5"));
    EXPECT_TRUE(temp->isEnabled());
    EXPECT_TRUE(temp->GetSpin()->isEnabled());
}

TEST_F(HHSetupEditsTest, ReDisplayingShowsValuesChangedBehindTheView)
{
    // Writing to the fields directly does not go through the edits, so these numbers appear only
    // after the update below. Both double edits and the integer edit are covered.
    Data().m_dStim2Delay = 12.25;
    Data().m_dExtK = 20;
    Data().m_nPatchChannels = 40;
    view.OnUpdate(7);
    EXPECT_EQ(Edit(1082)->text(), QStringLiteral("12.25"));
    EXPECT_EQ(Edit(1049)->text(), QStringLiteral("20"));
    EXPECT_EQ(Edit(1022)->text(), QStringLiteral("40"));
}

TEST_F(HHSetupEditsTest, EveryNumericEditTakesTheEditCommands)
{
    for (const EditRow& row : kRows)
        EXPECT_TRUE(view.IsEditableControl(row.edit)) << row.edit;
    EXPECT_TRUE(view.IsEditableControl(1022));
    // 1134 is the temperature's spin button: being paired with an edit does not make it editable
    // itself.
    for (int other : {1003, 1004, 1033, 1083, 1009, 1134})
        EXPECT_FALSE(view.IsEditableControl(other)) << other;
}

TEST_F(HHSetupEditsTest, ANewDataObjectIsFollowedOnAFileUpdate)
{
    auto fresh = std::make_unique<CHHData>();
    fresh->m_dTemperature = 12;
    // The move below empties fresh, so the address is kept to look at the new object later; the
    // document holds it from then on.
    CHHData* raw = fresh.get();
    doc.m_pData = std::move(fresh);
    // The edits were bound to fields of the previous object. This update has to bind them to the
    // new one before anything is typed.
    view.OnUpdate(1);
    EXPECT_EQ(Edit(1042)->text(), QStringLiteral("12"));
    ShowActive(&view);
    TypeAndLeave(Edit(1042), QStringLiteral("14"));
    // Checked through raw, which shows that typing reaches the new object. The text alone could be
    // right while the edit still wrote elsewhere.
    EXPECT_EQ(raw->m_dTemperature, 14.0);
    TypeAndLeave(Edit(1022), QStringLiteral("30"));
    // The integer edit has to be bound anew as well as the double ones.
    EXPECT_EQ(raw->m_nPatchChannels, 30);
}

} // namespace
