// The scrolling scope data (manual stimulus and its queue) and the clamp control group.
#include "ScopeTestSupport.h"

#include "controls/NumericEditWithSpin.h"
#include "platform/Controls.h"
#include "scope/ScrollingScopeData.h"
#include "scope/VoltCurrClampSetup.h"

#include <QLabel>

using namespace scopetest;

namespace {

// The scope part in version 6 with its default values, no axis records.
QByteArray DefaultScopePart()
{
    // The marker 1234 that opens the part also closes it after the two empty lists, so whatever a
    // test appends starts right behind the scope part.
    QByteArray b = DataBlock() + I32(1234) + I32(6);
    b += I32(1) + I32(1) + F64(10.0) + F64(0.0) + F64(10.0) + F64(0.01) + I32(1) + I32(0) + I32(0) + F64(60000.0);
    b += F64(250.0) + I32(0) + I32(0) + I32(0) + I32(0) + I32(1) + I32(0);
    const COLORREF palette[14] = {0x000000, 0x000080, 0x008000, 0x800000, 0x008080, 0x808000, 0x800080,
                                  0x808080, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF};
    // Each colour goes out as an int32 with red in the lowest byte, so 0x0000FF is red and
    // 0xFF0000 blue.
    for (COLORREF c : palette)
        b += I32(std::int32_t(c));
    b += I32(0);                                                         // no axis records
    b += F64(5.0) + F64(75.0) + WideString(QString()) + I32(1) + I32(0); // the extra axis
    return b + Hex(kEmptyListHex) + Hex(kEmptyListHex) + I32(1234);
}

// A spin-properties record: step, maximum, minimum, format, accelerated step and delay.
QByteArray SpinRecord(double step, double max, double min, const QString& format)
{
    return F64(step) + F64(max) + F64(min) + WideString(format) + I32(5) + I32(5);
}

class ScrollingScopeDataTest : public ScopeTest {};

TEST_F(ScrollingScopeDataTest, VersionOneHoldsTheManualStimulus)
{
    // The tail is version 1, target, amplitude, duration, setting, then the spin records of
    // amplitude and duration in that order. Amplitude -2.5 and duration 30 differ from the
    // defaults 0.5 and 100, so a field left unread shows up.
    const QByteArray bytes = DefaultScopePart() + I32(1) + I32(4) + F64(-2.5) + F64(30.0) + I32(2) +
                             SpinRecord(0.5, 10.0, -10.0, QStringLiteral("%.2lf")) +
                             SpinRecord(1.0, 500.0, 0.0, QStringLiteral("%lg"));
    CScrollingScopeData data;
    CArchive in(bytes);
    data.Serialize(in);
    // Reaching the end exactly proves that no field was skipped; a reader that stopped early would
    // leave bytes for the next part of a document to trip over.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(data.m_nStimTarget, 4);
    EXPECT_EQ(data.m_dStimAmplitude, -2.5);
    EXPECT_EQ(data.m_dStimDuration, 30.0);
    EXPECT_EQ(data.m_nStimSetting, 2);
    EXPECT_EQ(data.m_ampProps.m_strFormat, QStringLiteral("%.2lf"));
    EXPECT_EQ(data.m_durProps.m_dMax, 500.0);

    // An archive made without bytes is the writing kind. Writing the loaded object back must give
    // the input again, so reading and writing have to keep the same field order.
    CArchive out;
    data.Serialize(out);
    EXPECT_EQ(ToHex(out.Buffer()), ToHex(bytes));
}

TEST_F(ScrollingScopeDataTest, VersionZeroKeepsTheDefaultsAndANegativeDurationBecomes100)
{
    CScrollingScopeData v0;
    // Version 0 stores nothing after its number, so the values below are those the object had
    // before loading.
    CArchive in0(DefaultScopePart() + I32(0));
    v0.Serialize(in0);
    EXPECT_TRUE(in0.AtEnd());
    EXPECT_EQ(v0.m_dStimAmplitude, 0.5);
    EXPECT_EQ(v0.m_dStimDuration, 100.0);
    EXPECT_EQ(v0.m_ampProps.m_dStep, 0.1);
    EXPECT_EQ(v0.m_ampProps.m_dMin, -100000.0);
    EXPECT_EQ(v0.m_durProps.m_dStep, 10.0);
    EXPECT_EQ(v0.m_durProps.m_dMin, 0.0);
    EXPECT_EQ(v0.m_durProps.m_strFormat, QStringLiteral("%lg"));

    CScrollingScopeData negative;
    // All fields but the duration are ordinary, so the archive loads to its end and only the -5 is
    // replaced.
    CArchive in1(DefaultScopePart() + I32(1) + I32(0) + F64(1.0) + F64(-5.0) + I32(0) +
                 SpinRecord(0.1, 100000.0, -100000.0, QStringLiteral("%lg")) +
                 SpinRecord(10.0, 100000.0, 0.0, QStringLiteral("%lg")));
    negative.Serialize(in1);
    EXPECT_EQ(negative.m_dStimDuration, 100.0);

    // Each tail follows a valid scope part, so the failure comes from the scrolling part. The
    // second duration is a quiet NaN, which is refused, whereas a negative one is replaced. Its
    // tail has no spin records, so badValue instead of endOfFile also shows that the check runs
    // before they are read.
    const struct {
        const char* name;
        QByteArray tail;
        CArchiveException::Cause cause;
    } cases[] = {
        {"version 2", I32(2), CArchiveException::tooNewVersion},
        {"duration not a number", I32(1) + I32(0) + F64(1.0) + Hex("00 00 00 00 00 00 F8 7F") + I32(0),
         CArchiveException::badValue},
    };
    for (const auto& c : cases) {
        CScrollingScopeData data;
        CArchive in(DefaultScopePart() + c.tail);
        EXPECT_EQ(CauseOf([&] { data.Serialize(in); }), c.cause) << c.name;
    }

    // Older files end with the scope part.
    FileVersion = 1;
    CScrollingScopeData old;
    // The braces matter: with parentheses this line would declare a function instead of an archive
    // without bytes.
    CArchive none{QByteArray()};
    EXPECT_EQ(CauseOf([&] { old.Serialize(none); }), CArchiveException::endOfFile); // the model data part is needed
}

TEST_F(ScrollingScopeDataTest, FiredStimuliQueueUntilTheRunIsReset)
{
    CScrollingScopeData data;
    // Queuing copies the fields as they are at that moment: entry 1 keeps amplitude 0.5 * 1 = 0.5
    // although the field has moved on to 1.0 by the end. The duration is never set, so it stays at
    // the default 100.
    for (int i = 0; i < 3; ++i) {
        data.m_nStimTarget = i;
        data.m_dStimAmplitude = 0.5 * i;
        data.QueueManualStimulus();
    }
    ASSERT_EQ(data.m_nPendingCount, 3);
    EXPECT_EQ(data.m_pending[2].target, 2);
    EXPECT_EQ(data.m_pending[1].amplitude, 0.5);
    EXPECT_EQ(data.m_pending[0].duration, 100.0);
    // The count is held apart from the vector, so the reset has to clear both; each is checked.
    EXPECT_TRUE(data.ResetRun());
    EXPECT_EQ(data.m_nPendingCount, 0);
    EXPECT_TRUE(data.m_pending.empty());
    EXPECT_EQ(data.m_nSamplesPerSweep, 1001);

    CVoltCurrClampData clamp; // adds nothing of its own
    EXPECT_TRUE(clamp.IsKindOf(RUNTIME_CLASS(CScrollingScopeData)));
}

// A bare widget stands in for the form. It carries the labels under their real control ids, plus
// eight current and nine voltage edits under ids of the test's own, 1500 to 1507 and 1600 to 1608.
class ClampSetupTest : public ScopeTest {
protected:
    ClampSetupTest()
    {
        view.resize(400, 400);
        int y = 0;
        // y runs on through both loops, so the labels stand 12 pixels apart and no two share a
        // position.
        for (int id : CVoltCurrClampSetup::kCurrentLabels)
            AddLabel(id, y += 12);
        for (int id : CVoltCurrClampSetup::kVoltageLabels)
            AddLabel(id, y += 12);
        for (int i = 0; i < 8; ++i)
            current[size_t(i)] = AddEdit(1500 + i, i);
        for (int i = 0; i < 9; ++i)
            voltage[size_t(i)] = AddEdit(1600 + i, i);
        // Init takes the two arrays, so they must be filled before this call.
        setup.Init(&view, current, voltage);
        view.show();
    }
    void AddLabel(int id, int y)
    {
        auto* label = new QLabel(QStringLiteral("label"), &view);
        // The id is what GetDlgItem searches for; without it the label could not be found. The
        // view is the label's parent and deletes it.
        SetDlgCtrlID(label, id);
        label->move(0, y);
    }
    CNumericEditWithSpin* AddEdit(int id, int row)
    {
        auto* edit = new CNumericEditWithSpin;
        edit->Bind(static_cast<double*>(nullptr), &props);
        edit->Set(1.0, false);
        // The edit starts without a parent and joins the view here. Its spin button gets the id 50
        // higher, so edit 1604 has spin 1654 and the two id ranges stay apart.
        edit->Subclass(id, id + 50, &view);
        edit->move(100, 20 * row);
        return edit;
    }
    // isVisible is true only if the parents are shown too, which is why the constructor shows the
    // view. The id must exist, as the result is used unchecked.
    bool Shown(int id) const { return GetDlgItem(&view, id)->isVisible(); }

    QWidget view;
    CNumericSpinProps props;
    CVoltCurrClampSetup::CurrentEdits current{};
    CVoltCurrClampSetup::VoltageEdits voltage{};
    CVoltCurrClampSetup setup;
};

TEST_F(ClampSetupTest, ModeShowsOneGroupAndEnablesItsEdits)
{
    // Going through mode 1 first makes mode 0 bring the current group back, rather than find it as
    // it was created.
    setup.ShowForMode(1);
    setup.ShowForMode(0);
    for (int id : CVoltCurrClampSetup::kCurrentLabels)
        EXPECT_TRUE(Shown(id)) << id;
    for (int id : CVoltCurrClampSetup::kVoltageLabels)
        EXPECT_FALSE(Shown(id)) << id;
    for (auto* e : current)
        EXPECT_TRUE(e->isVisible() && e->GetSpin()->isVisible());
    for (auto* e : voltage)
        EXPECT_FALSE(e->isVisible());

    setup.ShowForMode(1);
    EXPECT_FALSE(Shown(1068));
    EXPECT_TRUE(Shown(1101));
    EXPECT_TRUE(voltage[8]->isVisible());
    EXPECT_FALSE(current[0]->isVisible());

    // Enabling is separate from showing: the voltage group is still the visible one, yet mode 0
    // enables the current edits. Mode 2 enables the voltage edits, and each spin follows its edit.
    setup.EnableForMode(0);
    EXPECT_TRUE(current[3]->isEnabled());
    EXPECT_FALSE(voltage[3]->isEnabled());
    setup.EnableForMode(2);
    EXPECT_FALSE(current[3]->isEnabled());
    EXPECT_FALSE(current[3]->GetSpin()->isEnabled());
    EXPECT_TRUE(voltage[3]->isEnabled());
}

TEST_F(ClampSetupTest, OnlyTheEditsBelongToTheGroupAndVoltageRowsShift)
{
    EXPECT_FALSE(setup.OwnsControl(1068));
    EXPECT_TRUE(setup.OwnsControl(1500));
    // 1608 is the last voltage edit, 1600 + 8, and 1609 is one past it. Labels do not count as
    // owned.
    EXPECT_TRUE(setup.OwnsControl(1608));
    EXPECT_FALSE(setup.OwnsControl(1609));

    const int editY = voltage[4]->y();
    const int labelY = GetDlgItem(&view, 1089)->y();
    const int currentY = current[4]->y();
    const QRect spinInEdit = voltage[4]->GetSpin()->geometry();
    setup.m_nRowShift = 7;
    setup.m_bShiftDown = 1;
    setup.ShiftRows();
    EXPECT_EQ(voltage[4]->y(), editY + 7);
    EXPECT_EQ(GetDlgItem(&view, 1089)->y(), labelY + 7);
    EXPECT_EQ(current[4]->y(), currentY);
    setup.m_bShiftDown = 0;
    setup.ShiftRows();
    // Two shifts up after one shift down: 7 - 7 - 7 leaves the row 7 pixels above where it began.
    // ShiftRows moves from the present position and not from a remembered one.
    setup.ShiftRows();
    EXPECT_EQ(voltage[4]->y(), editY - 7);
    EXPECT_EQ(voltage[4]->GetSpin()->geometry(), spinInEdit); // inside its edit, it moved with it
}

} // namespace
