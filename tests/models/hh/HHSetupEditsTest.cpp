// The numeric edits of the Hodgkin-Huxley setup form: each bound to its field and its
// spin record, with the defaults, limits, formats and tooltips of the model; typing into
// them; the puzzle that hides them.
#include "HHSetupTestSupport.h"

#include "WidgetDriving.h"

#include <cfloat>
#include <set>

namespace {

using namespace hhsetuptest;

struct EditRow {
    int edit;
    int spin;
    double CHHData::*field;
    double value;
    double step;
    double minimum;
    double maximum;
    const char* tooltip;
};

// Written from the model's table of parameters, not from the view's.
const EditRow kRows[] = {
    {1042, 1134, &CHHData::m_dTemperature, 6, 1, 0, 30, "The temperature of the experiment"},
    {1049, 1108, &CHHData::m_dExtK, 10, 1, 0.01, 1000, "The extracellular (bath) K concentration"},
    {1050, 1109, &CHHData::m_dExtNa, 418, 1, 0.01, 1000, "The extracellular (bath) Na concentration"},
    {1051, 1111, &CHHData::m_dIntK, 302, 1, 0.01, 1000, "The intracellular K concentration"},
    {1052, 1112, &CHHData::m_dIntNa, 64, 1, 0.01, 1000, "The intracellular Na concentration"},
    {1060, 1714, &CHHData::m_dCapacitance, 1, 1, 0.01, 100, "The specific capacitance of the cell membrane"},
    {1061, 1193, &CHHData::m_dGLeak, 0.3, 0.1, 0, 100, "The specific leakage conductance of the cell membrane"},
    {1062, 1716, &CHHData::m_dGNaMax, 120, 1, 0, 1000,
     "The area-specific maximum voltage-dependent Na conductance of the cell membrane"},
    {1063, 1727, &CHHData::m_dGKMax, 36, 1, 0, 1000,
     "The area-specific maximum voltage-dependent K conductance of the cell membrane"},
    {1114, 1728, &CHHData::m_dGammaNa, 8, 1, 0.01, 1000,
     "The open-state conductance of a single voltage-dependent Na channel"},
    {1115, 1729, &CHHData::m_dGammaK, 12, 1, 0.01, 1000,
     "The open-state conductance of a single voltage-dependent K channel"},
    {1075, 1717, &CHHData::m_dStim1Amp, 50, 5, -1000, 1000, "The amplitude of the first stimulus pulse"},
    {1076, 1718, &CHHData::m_dStim2Amp, 50, 5, -1000, 1000, "The amplitude of the second stimulus pulse"},
    {1077, 1719, &CHHData::m_dStim1Dur, 0.25, 0.5, 0, DBL_MAX, "The duration of the first stimulus pulse"},
    {1078, 1720, &CHHData::m_dStim2Dur, 0.25, 0.5, 0, DBL_MAX, "The duration of the second stimulus pulse"},
    {1079, 1721, &CHHData::m_dStim1Ramp, 0, 1, 0, DBL_MAX, "The duration of the ramp to the first stimulus pulse"},
    {1080, 1722, &CHHData::m_dStim2Ramp, 0, 1, 0, DBL_MAX, "The duration of the ramp to the second stimulus pulse"},
    {1081, 1723, &CHHData::m_dStim1Delay, 0.5, 1, 0, DBL_MAX,
     "The delay to the start of the first stimulus pulse or ramp"},
    {1082, 1724, &CHHData::m_dStim2Delay, 7.5, 1, 0, DBL_MAX,
     "The delay to the start of the second stimulus pulse or ramp"},
    {1092, 1725, &CHHData::m_dHoldPot, -70, 1, -200, 200, "The pre-clamp holding potential"},
    {1093, 1127, &CHHData::m_dClamp1Pot, 0, 1, -200, 200, "The command potential of the first voltage clamp step"},
    {1094, 1129, &CHHData::m_dClamp2Pot, 0, 1, -200, 200, "The command potential of the second voltage clamp step"},
    {1095, 1726, &CHHData::m_dClampDelay, 0.5, 1, 0, DBL_MAX, "The duration of the pre-clamp period"},
    {1096, 1128, &CHHData::m_dClamp1Dur, 2.5, 1, 0, DBL_MAX, "The duration of the first voltage clamp step"},
    {1097, 1130, &CHHData::m_dClamp2Dur, 2.5, 1, 0, DBL_MAX, "The duration of the second voltage clamp step"},
    {1098, 1131, &CHHData::m_dClamp1Ramp, 0, 1, 0, DBL_MAX, "The duration of the ramp of the first voltage clamp step"},
    {1099, 1132, &CHHData::m_dClamp2Ramp, 0, 1, 0, DBL_MAX,
     "The duration of the ramp of the second voltage clamp step"},
    {1100, 1133, &CHHData::m_dClampInterval, 0, 1, 0, DBL_MAX,
     "The interval between the first and second voltage clamp steps"},
};

class HHSetupEditsTest : public HHSetupTest {};

TEST_F(HHSetupEditsTest, EveryDoubleEditIsBoundToItsFieldAndSpinRecord)
{
    CHHData& d = Data();
    for (const EditRow& row : kRows) {
        SCOPED_TRACE(row.edit);
        CNumericEditWithSpin* edit = Edit(row.edit);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->m_nKind, CNumericEditWithSpin::kBoundDouble);
        EXPECT_EQ(edit->m_pdValue, &(d.*row.field));
        EXPECT_EQ(d.*row.field, row.value);
        ASSERT_NE(edit->m_pPropsDouble, nullptr);
        const CNumericSpinProps& props = *edit->m_pPropsDouble;
        EXPECT_GE(&props, &d.m_props[0]);
        EXPECT_LT(&props, &d.m_props[HP_PARAM_COUNT]);
        EXPECT_EQ(props.m_dStep, row.step);
        EXPECT_EQ(props.m_dMin, row.minimum);
        EXPECT_EQ(props.m_dMax, row.maximum);
        EXPECT_EQ(props.m_strFormat, QStringLiteral("%lg"));
        EXPECT_EQ(props.m_nAccelStep, 5);
        EXPECT_EQ(props.m_nAccelDelay, 5);
        EXPECT_EQ(edit->text(), QString::asprintf("%g", row.value));
        EXPECT_EQ(Item(row.spin), edit->GetSpin());
        EXPECT_EQ(view.GetToolTip().GetToolText(edit), QString::fromUtf8(row.tooltip));
    }
}

TEST_F(HHSetupEditsTest, TheChannelCountIsAnIntegerEditFromOneToAThousand)
{
    CNumericEditWithSpin* edit = Edit(1022);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->m_nKind, CNumericEditWithSpin::kBoundInt);
    EXPECT_EQ(edit->m_pnValue, &Data().m_nPatchChannels);
    EXPECT_EQ(edit->m_pPropsInt, &Data().m_patchChannelProps);
    EXPECT_EQ(edit->m_pPropsInt->m_nStep, 1);
    EXPECT_EQ(edit->m_pPropsInt->m_nMin, 1);
    EXPECT_EQ(edit->m_pPropsInt->m_nMax, 1000);
    EXPECT_EQ(edit->m_pPropsInt->m_strFormat, QStringLiteral("%d"));
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    EXPECT_EQ(Item(1177), edit->GetSpin());
    EXPECT_EQ(view.GetToolTip().GetToolText(edit),
              QStringLiteral("The number of channels in membrane patch recording"));
}

TEST_F(HHSetupEditsTest, EachSpinRecordServesOneEditOnly)
{
    std::set<const void*> records;
    for (const EditRow& row : kRows)
        records.insert(Edit(row.edit)->m_pPropsDouble);
    EXPECT_EQ(records.size(), std::size(kRows));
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
    EXPECT_EQ(Data().m_dTemperature, 20.0);
    ui.ExpectMessage(QStringLiteral("Please enter an integer between 1 and 1000."));
    TypeAndLeave(Edit(1022), QStringLiteral("0"));
    EXPECT_EQ(Data().m_nPatchChannels, 250);
}

TEST_F(HHSetupEditsTest, TheSpinStepsByTheRecordAndStopsAtTheLimit)
{
    Data().m_dTemperature = 29.5;
    view.OnUpdate(7);
    Edit(1042)->GetSpin()->ClickUp();
    EXPECT_EQ(Data().m_dTemperature, 30.0);
    EXPECT_EQ(Edit(1042)->text(), QStringLiteral("30"));
    Edit(1061)->GetSpin()->ClickDown();
    EXPECT_NEAR(Data().m_dGLeak, 0.2, 1e-12);
    EXPECT_EQ(Edit(1061)->text(), QStringLiteral("0.2"));
    Edit(1075)->GetSpin()->ClickUp();
    EXPECT_EQ(Data().m_dStim1Amp, 55.0);
}

TEST_F(HHSetupEditsTest, AHiddenPuzzleValueShowsEmptyAndDisabledWhileTheModelKeepsIt)
{
    CHHData& d = Data();
    d.m_bPuzzle[HZ_TEMPERATURE] = 0;
    d.m_bPuzzle[HZ_GAMMA_NA] = 0;
    view.OnUpdate(2);
    CNumericEditWithSpin* temp = Edit(1042);
    EXPECT_EQ(temp->text(), QString());
    EXPECT_FALSE(temp->isEnabled());
    EXPECT_FALSE(temp->GetSpin()->isEnabled());
    EXPECT_EQ(Edit(1114)->text(), QString());
    EXPECT_EQ(Edit(1061)->text(), QStringLiteral("0.3"));

    // A new value (a file, a dialog) is kept but not shown.
    d.m_dTemperature = 18.5;
    view.OnUpdate(7);
    EXPECT_EQ(temp->text(), QString());
    EXPECT_EQ(d.m_dTemperature, 18.5);

    d.m_bPuzzle[HZ_TEMPERATURE] = 1;
    view.OnUpdate(2);
    EXPECT_EQ(temp->text(), QStringLiteral("18.5"));
    EXPECT_TRUE(temp->isEnabled());
    EXPECT_TRUE(temp->GetSpin()->isEnabled());
}

TEST_F(HHSetupEditsTest, ReDisplayingShowsValuesChangedBehindTheView)
{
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
    for (int other : {1003, 1004, 1033, 1083, 1009, 1134})
        EXPECT_FALSE(view.IsEditableControl(other)) << other;
}

TEST_F(HHSetupEditsTest, ANewDataObjectIsFollowedOnAFileUpdate)
{
    auto fresh = std::make_unique<CHHData>();
    fresh->m_dTemperature = 12;
    CHHData* raw = fresh.get();
    doc.m_pData = std::move(fresh);
    view.OnUpdate(1);
    EXPECT_EQ(Edit(1042)->m_pdValue, &raw->m_dTemperature);
    EXPECT_EQ(Edit(1042)->text(), QStringLiteral("12"));
    EXPECT_EQ(Edit(1022)->m_pnValue, &raw->m_nPatchChannels);
}

} // namespace
