// The spherical scaling helper with a 10 µm cell: A = pi x 1e-6 cm², X = pi.
#include "controls/SizeNorm.h"

#include "platform/ScriptedUi.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Drives the sphere calculator as a user would, typing into an edit and leaving it, then reads the
// results from the other edits and the public fields. The fixture opens one window per test and
// gives it a 10 µm cell, so the expected numbers derive from that diameter until a test changes
// it. The test on closing makes its own windows instead, because it checks when the owner's
// pointer is cleared and when the object itself dies.
class SizeNormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window gets the address of the very pointer that holds it, so that closing can null
        // it. The delete in TearDown would then act on null, which does nothing.
        norm = new CSizeNorm(&norm);
        norm->Open();
        norm->SetCellValues(10);
    }
    void TearDown() override { delete norm; }
    QString Text(int id) { return norm->GetDlgItemText(id); }
    // Types into the edit and leaves it.
    void Type(int id, const QString& text)
    {
        auto* edit = static_cast<QLineEdit*>(norm->GetDlgItem(id));
        edit->setText(text);
        // Changing the text does not by itself say that editing is over. The focus-out event is
        // sent directly, so its handler has run by the time sendEvent returns, without the edit
        // needing the real focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
    }
    CSizeNorm* norm = nullptr;
};

TEST_F(SizeNormTest, TenMicrometreCell)
{
    // Held in units of 1e-6 cm²: pi x 10² = 314.159 µm², and 1 µm² is 1e-8 cm², which gives
    // 3.14159.
    EXPECT_NEAR(norm->m_dArea, 3.14159265, 1e-8);
    EXPECT_EQ(Text(CSizeNorm::IDC_AREA_CM2), QStringLiteral("3.14159e-06"));
    EXPECT_EQ(Text(CSizeNorm::IDC_CAP_ABS), QStringLiteral("3.14159"));
    EXPECT_EQ(Text(CSizeNorm::IDC_AREA_UM2), QStringLiteral("314.159"));
    EXPECT_EQ(Text(CSizeNorm::IDC_VOLUME_PL), QStringLiteral("0.523599")); // 125 x 4 pi / 3000
    EXPECT_EQ(Text(CSizeNorm::IDC_VOLUME_UM3), QStringLiteral("523.599"));
    EXPECT_EQ(Text(CSizeNorm::IDC_COND_ABS), QStringLiteral("3.14159"));
    EXPECT_EQ(Text(CSizeNorm::IDC_RESISTANCE), QStringLiteral("318.31")); // 1000 / pi
    EXPECT_EQ(Text(CSizeNorm::IDC_AREA_RESISTANCE), QStringLiteral("1"));
}

TEST_F(SizeNormTest, PairsFollowEachOther)
{
    Type(CSizeNorm::IDC_STIM_DENSITY, QStringLiteral("10"));
    EXPECT_EQ(Text(CSizeNorm::IDC_STIM_ABS), QStringLiteral("0.0314159")); // pi x 10 / 1000
    Type(CSizeNorm::IDC_CAP_ABS, QStringLiteral("6.28318530718"));
    EXPECT_EQ(Text(CSizeNorm::IDC_CAP_SPEC), QStringLiteral("2"));
    Type(CSizeNorm::IDC_RESISTANCE, QStringLiteral("100")); // 10 nS absolute
    EXPECT_EQ(Text(CSizeNorm::IDC_COND_ABS), QStringLiteral("10"));
    EXPECT_EQ(Text(CSizeNorm::IDC_COND_SPEC), QStringLiteral("3.1831"));
    // Area resistance is the reciprocal of specific conductance, 1 / 0.5 = 2, so the cell's area
    // plays no part here.
    Type(CSizeNorm::IDC_AREA_RESISTANCE, QStringLiteral("0.5"));
    EXPECT_EQ(Text(CSizeNorm::IDC_COND_SPEC), QStringLiteral("2"));
}

TEST_F(SizeNormTest, DiameterFromEachSource)
{
    struct Case {
        int source, id;
        const char* text;
        double diameter;
    };
    const Case cases[] = {
        {CSizeNorm::FromCapacitance, CSizeNorm::IDC_CAP_ABS, "12.5663706144", 20}, // 4 x pi pF
        {CSizeNorm::FromVolume, CSizeNorm::IDC_VOLUME_PL, "4.18879020479", 20},    // 8000 x 4 pi / 3000 / 8
        {CSizeNorm::FromVolume, CSizeNorm::IDC_VOLUME_UM3, "523.598775598", 10},
        {CSizeNorm::FromArea, CSizeNorm::IDC_AREA_UM2, "1256.63706144", 20},
        {CSizeNorm::FromArea, CSizeNorm::IDC_AREA_CM2, "3.14159265359e-06", 10},
    };
    for (const Case& c : cases) {
        // The radio button ids must run on from IDC_EXPLICIT in the order of the source values, or
        // this sum would pick another button.
        static_cast<QRadioButton*>(norm->GetDlgItem(CSizeNorm::IDC_EXPLICIT + c.source))->click();
        EXPECT_TRUE(static_cast<QLineEdit*>(norm->GetDlgItem(CSizeNorm::IDC_DIAMETER))->isReadOnly());
        Type(c.id, QString::fromLatin1(c.text));
        // Worked backwards, 1256.637 µm² / pi = 400, whose square root is 20, and 523.5988 µm³ x 6
        // / pi = 1000, whose cube root is 10.
        EXPECT_NEAR(norm->m_dDiameter, c.diameter, 1e-9) << c.text;
    }
    // With capacitance as the source, a typed absolute value moves the diameter and leaves the
    // specific value alone, the reverse of PairsFollowEachOther.
    EXPECT_EQ(norm->m_dCapSpec, 1.0);
    EXPECT_TRUE(static_cast<QLineEdit*>(norm->GetDlgItem(CSizeNorm::IDC_VOLUME_PL))->isReadOnly());
}

TEST_F(SizeNormTest, ReadOnlyEditsDoNotChangeTheDiameter)
{
    // A read-only QLineEdit still accepts setText, so the text does change; the dialog itself has
    // to ignore it on leaving.
    Type(CSizeNorm::IDC_AREA_UM2, QStringLiteral("1000"));
    EXPECT_EQ(norm->m_dDiameter, 10.0);
}

TEST_F(SizeNormTest, CellValueMessagesKeepThePreviousValue)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"1e3e2", "Error in scientific notation: too many 'e's."},
        {"12a", "The text should contain a single number."},
        {"", "The text should contain a single number."},
        {"1-2", "The text should contain a single number."},
        {"1e999", "The text should contain a single number."},
        {"-4", "The value must be positive."},
        {"0", "The value must be positive."},
    };
    for (const Case& c : cases) {
        // A fresh script for each case, so that LastMessage cannot return the text of the case
        // before.
        ScriptedUi ui;
        ui.AnswerMessage(IDOK);
        Type(CSizeNorm::IDC_DIAMETER, QString::fromLatin1(c.text));
        EXPECT_EQ(ui.LastMessage(), QString::fromLatin1(c.message)) << c.text;
        EXPECT_EQ(norm->m_dDiameter, 10.0);
        EXPECT_EQ(Text(CSizeNorm::IDC_DIAMETER), QStringLiteral("10"));
    }
    ScriptedUi ui;
    Type(CSizeNorm::IDC_STIM_DENSITY, QStringLiteral("-2")); // a stimulus may be negative
    EXPECT_TRUE(ui.messages.empty());
}

TEST(SizeNorm, ClosingClearsTheOwnersPointerAndDestroysTheWindow)
{
    const std::pair<const char*, std::function<void(CSizeNorm*)>> ways[] = {
        {"Close button", [](CSizeNorm* w) { w->ClickButton(IDCANCEL); }},
        {"title bar", [](CSizeNorm* w) { w->close(); }},
        {"Escape", [](CSizeNorm* w) { QTest::keyClick(w, Qt::Key_Escape); }},
    };
    for (const auto& [name, closeIt] : ways) {
        SCOPED_TRACE(name);
        CSizeNorm* slot = nullptr;
        slot = new CSizeNorm(&slot);
        slot->Open();
        QPointer<CSizeNorm> window(slot);
        closeIt(slot);
        EXPECT_EQ(slot, nullptr);
        // The object must outlive the close, since the handler that closes it is still running
        // inside it.
        ASSERT_FALSE(window.isNull());
        EXPECT_FALSE(window->isVisible());
        // Runs the pending deletion by hand, because no event loop is running here to do it. The
        // QPointer turns null once the object is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
    }
}

} // namespace
