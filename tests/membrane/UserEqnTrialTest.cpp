// The "User Equation Calculator", driven as a user drives it.
#include "MembraneTestSupport.h"

#include "controls/NumericEditWithSpin.h"
#include "membrane/UserEqnTrial.h"
#include "platform/Controls.h"
#include "tests/WidgetDriving.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace membranetest;

namespace {

// Opens the calculator for each test and works it through its edit controls. Type enters a text
// and leaves the control, and the result is read back at once: no button is pressed in between.
class CalculatorTest : public MembraneTest {
protected:
    CalculatorTest() : dlg(static_cast<CUserEqnTrial*>(CreateUserEqnTrial(nullptr))) { ShowActive(dlg); }
    // A window that has already deleted itself leaves the QPointer null, and deleting null does
    // nothing.
    ~CalculatorTest() override { delete dlg.data(); }

    QLineEdit* Edit(int id) const { return GetDlgItemAs<QLineEdit>(dlg, id); }
    QString Result() const { return Edit(CUserEqnTrial::IDC_RESULT)->text(); }
    void Type(int id, const char* text) { TypeAndLeave(Edit(id), QString::fromLatin1(text)); }

    QPointer<CUserEqnTrial> dlg;
};

} // namespace

TEST_F(CalculatorTest, OpensWithItsDefaults)
{
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("User Equation Calculator"));
    EXPECT_EQ(Edit(CUserEqnTrial::IDC_EQUATION)->text(), QStringLiteral("0"));
    EXPECT_EQ(Result(), QStringLiteral("0.000"));
    EXPECT_EQ(Edit(CUserEqnTrial::IDC_V)->text(), QStringLiteral("1"));
    EXPECT_EQ(Edit(CUserEqnTrial::IDC_DECIMALS)->text(), QStringLiteral("3"));
    QLineEdit* result = Edit(CUserEqnTrial::IDC_RESULT);
    EXPECT_TRUE(result->isReadOnly());
    EXPECT_EQ(result->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(result->palette().color(QPalette::Base), QColor(255, 255, 255));
    QWidget* calculate = dlg->GetDlgItem(CUserEqnTrial::IDC_CALCULATE);
    ASSERT_TRUE(calculate);
    // The button exists but is hidden and disabled, because leaving an edit is what calculates.
    EXPECT_FALSE(calculate->isVisible());
    EXPECT_FALSE(calculate->isEnabled());
}

TEST_F(CalculatorTest, FmodWithNoDecimals)
{
    // Set first, so that the results below have no decimal point.
    Type(CUserEqnTrial::IDC_DECIMALS, "0");
    Type(CUserEqnTrial::IDC_EQUATION, "fmod(7, 3)");
    EXPECT_EQ(Result(), QStringLiteral("1"));
    Type(CUserEqnTrial::IDC_EQUATION, "fmod(-7, 3)");
    // -7 = -2 * 3 - 1, so the remainder takes the sign of the dividend.
    EXPECT_EQ(Result(), QStringLiteral("-1"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(CalculatorTest, VariablesReachTheEquationByName)
{
    // Each variable has a weight of its own, so a value bound to the wrong name would change the
    // sum.
    Type(CUserEqnTrial::IDC_EQUATION, "v + 10*t + 100*g + 1000*m + 1e4*Na + 1e5*Ca");
    Type(CUserEqnTrial::IDC_NA, "2");
    Type(CUserEqnTrial::IDC_CA, "3");
    Type(CUserEqnTrial::IDC_V, "-70");
    // -70 + 10 * 1 + 100 * 1 + 1000 * 1 + 1e4 * 2 + 1e5 * 3
    EXPECT_EQ(Result(), QStringLiteral("321040.000"));
    Type(CUserEqnTrial::IDC_DECIMALS, "1");
    // A change of the decimals alone rewrites the result already shown.
    EXPECT_EQ(Result(), QStringLiteral("321040.0"));
}

TEST_F(CalculatorTest, AnUnknownNameRestoresThePreviousEquation)
{
    Type(CUserEqnTrial::IDC_EQUATION, "v*2");
    EXPECT_EQ(Result(), QStringLiteral("2.000"));
    // Registered before typing, because the message comes up inside Type.
    ui.ExpectMessage(QStringLiteral("Unexpected token \"w\" found at position 0."));
    Type(CUserEqnTrial::IDC_EQUATION, "w*2");
    EXPECT_EQ(Edit(CUserEqnTrial::IDC_EQUATION)->text(), QStringLiteral("v*2"));
    EXPECT_EQ(dlg->m_strEquation, QStringLiteral("v*2"));
    Type(CUserEqnTrial::IDC_V, "4");
    // The restored equation is also the one evaluated: 4 * 2 = 8.
    EXPECT_EQ(Result(), QStringLiteral("8.000"));
}

TEST_F(CalculatorTest, DecimalPlacesStayWithinZeroToFourteen)
{
    ui.ExpectMessage(QStringLiteral("Please enter an integer between 0 and 14."));
    Type(CUserEqnTrial::IDC_DECIMALS, "15");
    // A refused value leaves the old one in force; the limit 14 itself is accepted below.
    EXPECT_EQ(dlg->m_nDecimals, 3);
    Type(CUserEqnTrial::IDC_DECIMALS, "14");
    EXPECT_EQ(dlg->m_nDecimals, 14);
    EXPECT_EQ(Result(), QStringLiteral("0.00000000000000"));
}

TEST_F(CalculatorTest, OkAndCancelCloseAndDeleteTheWindow)
{
    for (int id : {IDOK, IDCANCEL}) {
        // These windows are separate from the fixture's, which stays open meanwhile.
        QPointer<CUserEqnTrial> window = static_cast<CUserEqnTrial*>(CreateUserEqnTrial(nullptr));
        window->show();
        window->ClickButton(id);
        // The window is hidden at once but still exists here, since its deletion is only posted.
        EXPECT_FALSE(window->isVisible());
        // No event loop runs in the test, so the posted deletion has to be delivered by hand
        // before the pointer can turn null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << id;
    }
}
