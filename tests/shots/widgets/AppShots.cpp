// Pictures of the main window and its parts as a user meets them, for looking at: the
// chooser and the About box, the main window with notes, the toolbars, the user-equation
// calculator and the Hodgkin-Huxley setup drawing.
#include "app/AppFixture.h"
#include "shots/ShotsFolder.h"

#include "app/AboutDlg.h"
#include "app/AxonettaDoc.h"
#include "app/FormatToolbar.h"
#include "app/ResultsPane.h"
#include "membrane/UserEqnTrial.h"
#include "models/hh/HHSetupTestSupport.h"
#include "tests/WidgetDriving.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>

// Each test creates one part of the program directly, brings it into the wanted state, and saves
// what grab renders of it. The main window comes from AppFixture, the toolbars and the calculator
// are made without a parent, and the setup drawing belongs to the view of its own fixture. The one
// thing checked is that each picture could be saved; its content is not compared with anything.
TEST(AppShots, ChooserAndAbout)
{
    // The same dialog class serves as both windows: true gives the chooser, false the About box.
    for (bool startup : {true, false}) {
        CAboutDlg dlg(startup, 0);
        dlg.show();
        dlg.adjustSize();
        QTest::qWait(200);
        EXPECT_TRUE(dlg.grab().save(ShotPath(startup ? "chooser.png" : "about.png")));
    }
}

TEST(AppShots, MainWindowWithNotes)
{
    AppFixture f;
    // The sample puts bold, italics, a colour, a subscript, superscripts, a bullet and a centred
    // paragraph into one picture. RTF sizes are in half-points, so \fs20 is 10 point and \dn4
    // lowers the text by 2 points.
    f.app.GetDocument()->SetNotesRtf(
        "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red200\\green0\\blue0;}\\f0\\fs20{\\b\\fs24 Notes} with "
        "{\\i italics}, {\\cf1 colour}, H\\dn4\\fs13 2\\up0\\fs20 O and x\\up10\\fs13 2\\up0\\fs20 .\\par"
        "\\pard{\\*\\pn\\pnlvlblt}\\li360 a bullet\\par\\pard\\qc centred, see www.example.org\\par}");
    QTest::qWait(100);
    EXPECT_TRUE(f.frame->grab().save(ShotPath("mainframe.png")));
}

// With QT_SCALE_FACTOR=2 they show the double-density pictures.
TEST(AppShots, Toolbars)
{
    CFormatToolbar format(nullptr);
    format.show();
    format.adjustSize();
    EXPECT_TRUE(format.grab().save(ShotPath("format-toolbar.png")));
    CNavGainToolbar navigation(nullptr);
    navigation.show();
    navigation.adjustSize();
    EXPECT_TRUE(navigation.grab().save(ShotPath("navigation-toolbar.png")));
}

TEST(AppShots, UserEquationCalculator)
{
    // The window has no parent to delete it, so the test does so at the end. QPointer turns null
    // if the window has already gone, and deleting null does nothing.
    QPointer<CUserEqnTrial> dlg(static_cast<CUserEqnTrial*>(CreateUserEqnTrial(nullptr)));
    ShowActive(dlg);
    const auto type = [&](int id, const char* text) {
        TypeAndLeave(GetDlgItemAs<QLineEdit>(dlg, id), QString::fromLatin1(text));
    };
    // With v = -70 the exponent is -25 / -10 = 2.5, so the result is 2.5 / (exp(2.5) - 1), about
    // 0.224. At v = -45 the expression would be 0 / 0.
    type(CUserEqnTrial::IDC_EQUATION, "-0.1*(v+45)/(exp((v+45)/-10)-1)");
    type(CUserEqnTrial::IDC_V, "-70");
    EXPECT_TRUE(dlg->grab().save(ShotPath("user-equation-calculator.png")));
    delete dlg.data();
}

namespace {
using HHSetupShots = hhsetuptest::HHSetupTest;
} // namespace

TEST_F(HHSetupShots, DefaultsThenDrugsInVoltageClampWithOneModeShown)
{
    EXPECT_TRUE(Picture().save(ShotPath("hh-setup-defaults.png")));
    Data().m_bTTX = 1;
    Data().m_bScorpToxin = 1;
    Data().m_nClampMode = CHHData::VOLTAGE_CLAMP;
    Data().m_nView[HV_CLAMP_PARAMS] = 1;
    Data().m_nView[HV_PATCH_COUNT] = 0;
    // The fields above are written straight into the data, so the view has to be told to update
    // before the second picture is taken.
    view.OnUpdate(1);
    EXPECT_TRUE(Picture().save(ShotPath("hh-setup-voltage-clamp.png")));
}
