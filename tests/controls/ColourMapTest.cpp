// The "Colour Mapping" dialog, driven as a user would.
#include "controls/ColourMap.h"
#include "controls/ClrButton.h"
#include "controls/Colours.h"

#include "platform/ScriptedUi.h"

#include <QDir>
#include <QImage>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// The 55 bars are five bands of eleven steps, so a bar's index is 11 times its band plus its step.
TEST(ColourMap, PolychromeStripIsTheHeatScaleInElevenSteps)
{
    CColourMap map;
    EXPECT_EQ(map.StripBars(), 55);
    EXPECT_EQ(map.StripColour(0), RGB(0, 0, 0));
    EXPECT_EQ(map.StripColour(5), RGB(0, 0, 127)); // trunc(5 x 255 / 10)
    EXPECT_EQ(map.StripColour(10), RGB(0, 0, 255));
    // Step 3 falls by trunc(3 x 255 / 10) = 76, which leaves 255 - 76 = 179. Truncating after the
    // subtraction would give 178.
    EXPECT_EQ(map.StripColour(22 + 3), RGB(255, 0, 179)); // falling in the third band
    EXPECT_EQ(map.StripColour(54), RGB(255, 255, 255));
}

TEST(ColourMap, MonochromeFollowsTheShadeScale)
{
    CColourMap map;
    map.m_nColourMode = 1;
    EXPECT_EQ(map.StripBars(), 211);
    EXPECT_EQ(map.StripColour(0), ShadeColour(true, map.m_crBase, 0.0));
    // The position is the index over 211, so the last bar stays just short of 1.
    EXPECT_EQ(map.StripColour(210), ShadeColour(true, map.m_crBase, 210 / 211.0));
}

TEST(ColourMap, UserSwitchesModePicksColourAndEdits)
{
    ScriptedUi ui;
    CColourMap map;
    map.m_nShowConductance = 0;
    map.m_strCaption = QStringLiteral("Activity");
    ui.AnswerColour(RGB(0, 0, 100));
    // The script runs inside DoModal, so it and the colour answer must be in place before that
    // call.
    ui.ScriptDialog([&ui](CDialog& dlg) {
        auto& m = static_cast<CColourMap&>(dlg);
        auto* colour = static_cast<CClrButton*>(m.GetDlgItem(CColourMap::IDC_COLOUR));
        EXPECT_FALSE(colour->isEnabled());
        // isVisibleTo asks whether the field would show along with the dialog, even if the dialog
        // itself is not on screen.
        EXPECT_FALSE(m.GetDlgItem(CColourMap::IDC_COND_TOP)->isVisibleTo(&m));
        EXPECT_EQ(m.GetDlgItemText(CColourMap::IDC_MV_CAPTION), QStringLiteral("Activity"));
        static_cast<QRadioButton*>(m.GetDlgItem(CColourMap::IDC_MONOCHROME))->click();
        EXPECT_TRUE(colour->isEnabled());
        m.ClickButton(CColourMap::IDC_COLOUR);
        EXPECT_EQ(colour->GetFaceColour(), RGB(0, 0, 255)); // lightness set to 0.5
        m.SetDlgItemText(CColourMap::IDC_VOLT_TOP, QStringLiteral("250"));
        ui.AnswerMessage(IDOK);
        m.ClickButton(IDOK);
        EXPECT_FALSE(m.HasEnded()); // out of -200 ... 200
        m.SetDlgItemText(CColourMap::IDC_VOLT_TOP, QStringLiteral("40"));
        m.ClickButton(IDOK);
        // OK has already ended the dialog by now, so DoModal still returns IDOK and not this
        // value.
        return IDCANCEL;
    });
    EXPECT_EQ(map.DoModal(), IDOK);
    EXPECT_EQ(map.m_nColourMode, 1);
    EXPECT_EQ(map.m_crBase, RGB(0, 0, 255));
    EXPECT_EQ(map.m_dVoltTop, 40.0);
    // The one message is the refusal of 250; the valid 40 raises none.
    EXPECT_EQ(ui.messages.size(), 1u);
}

} // namespace
