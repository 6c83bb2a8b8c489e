// Numbers with fixed decimals in dialog controls.
#include "controls/DialogValues.h"

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/ScriptedUi.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Checks the helpers that move numbers between variables and dialog controls, using a dialog that
// binds edit 100 to a double with three decimals and edit 101 to a float with one.
// UpdateData(false) carries the members to the edits and UpdateData(true) carries the texts back,
// both through DoDataExchange. Message boxes are answered by a ScriptedUi, so a test queues its
// answer before the call that brings up the box. The later tests call the item and message helpers
// directly.
class PrecisionDlg : public CDialog {
public:
    PrecisionDlg() : CDialog(1)
    {
        SetDlgCtrlID(new QLineEdit(this), 100);
        SetDlgCtrlID(new QLineEdit(this), 101);
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_DoubleWithPrecision(pDX, 100, m_d, 3);
        DDX_FloatWithPrecision(pDX, 101, m_f, 1);
    }
    double m_d = 2.5;
    float m_f = 0.26f;
};

TEST(DDXWithPrecision, WritesTheDecimals)
{
    PrecisionDlg dlg;
    dlg.UpdateData(false);
    EXPECT_EQ(dlg.GetDlgItemText(100), QStringLiteral("2.500"));
    // 0.26 rounds to one decimal as 0.3; cutting it off would give 0.2.
    EXPECT_EQ(dlg.GetDlgItemText(101), QStringLiteral("0.3"));
}

TEST(DDXWithPrecision, ReadsOneNumberBetweenBlanks)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {" \t1.25 ", true, 1.25}, {"-3e2", true, -300}, {"0", true, 0},        {"0.000", true, 0},
        {"1.5x", false, 2.5},     {"abc", false, 2.5},  {"", false, 2.5},      {"1 2", false, 2.5},
        {"nan", false, 2.5},      {"-inf", false, 2.5}, {"1e999", false, 2.5},
    };
    for (const Case& c : cases) {
        ScriptedUi ui;
        PrecisionDlg dlg;
        dlg.SetDlgItemText(100, QString::fromUtf8(c.text));
        // Edit 101 gets a valid number, so the text in edit 100 alone decides the outcome.
        dlg.SetDlgItemText(101, QStringLiteral("1"));
        if (!c.ok)
            ui.AnswerMessage(IDOK);
        EXPECT_EQ(dlg.UpdateData(true), c.ok) << c.text;
        // A refused text must leave m_d untouched, hence 2.5, its initial value, in each failing
        // case.
        EXPECT_DOUBLE_EQ(dlg.m_d, c.value) << c.text;
        EXPECT_EQ(ui.LastMessage(), c.ok ? QString() : QStringLiteral("Please enter a number.")) << c.text;
    }
}

TEST(DDXWithPrecision, RefusesANumberBeyondFloat)
{
    ScriptedUi ui;
    PrecisionDlg dlg;
    dlg.SetDlgItemText(100, QStringLiteral("1"));
    // 1e39 fits a double but lies beyond the largest float, about 3.4e38, so a check of the syntax
    // alone would let it through.
    dlg.SetDlgItemText(101, QStringLiteral("1e39"));
    ui.AnswerMessage(IDOK);
    EXPECT_FALSE(dlg.UpdateData(true));
    EXPECT_FLOAT_EQ(dlg.m_f, 0.26f);
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("Please enter a number."));
}

TEST(DlgItemValues, WriteTheirTextsAndReportMissingControls)
{
    PrecisionDlg dlg;
    EXPECT_EQ(SetDlgItemInteger(&dlg, 100, -17), 0);
    EXPECT_EQ(dlg.GetDlgItemText(100), QStringLiteral("-17"));
    // A missing control and a null dialog give the same error result, 22, against 0 for success.
    EXPECT_EQ(SetDlgItemInteger(&dlg, 999, 1), 22);
    EXPECT_EQ(SetDlgItemInteger(nullptr, 100, 1), 22);
    SetDlgItemDouble(&dlg, 100, 2, 3.14159f);
    EXPECT_EQ(dlg.GetDlgItemText(100), QStringLiteral("3.14"));
    // With -1 for the decimals the number appears with the digits it needs, while 4 pads 2.0 to
    // 2.0000.
    FormatDoubleToDlgItem(&dlg, 100, -1, 0.000125);
    EXPECT_EQ(dlg.GetDlgItemText(100), QStringLiteral("0.000125"));
    FormatDoubleToDlgItem(&dlg, 100, 4, 2.0);
    EXPECT_EQ(dlg.GetDlgItemText(100), QStringLiteral("2.0000"));
}

TEST(MessageBoxF, FormatsAndCuts)
{
    ScriptedUi ui;
    ui.AnswerMessage(IDOK);
    MessageBoxF(MB_OK | MB_ICONSTOP, "Neuron %d of %s", 3, "net");
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("Neuron 3 of net"));
    EXPECT_EQ(ui.messages.back().Icon(), UINT(MB_ICONSTOP));
    const std::string longText(20000, 'x');
    ui.AnswerMessage(IDOK);
    MessageBoxF(MB_OK, "%s", longText.c_str());
    EXPECT_EQ(ui.LastMessage().size(), 9998);
    QString small;
    // The result is the length after the cut, 31, not the 20000 characters of the full text.
    EXPECT_EQ(FormatFixed(small, kSmallFormatSize, "%s", longText.c_str()), 31);
}

} // namespace
