// The intracellular sodium dialog from the setup view's "Sodium": the equilibrium
// potential, the pump law's relabelled edits, the pump curve and its text, and Apply,
// Revert and Cancel.
#include "AdvHHSetupFixture.h"

#include "controls/NumericEditWithSpin.h"
#include "graphs/AdvHHIntraNa.h"
#include "graphs/VoltDepChanProps.h"
#include "graphs/XYGraph.h"
#include "membrane/BaseNeuron.h"

#include <QComboBox>

using namespace advhhtest;

namespace {

using Na = CAdvHHIntraNa;

// Opens the sodium dialog the way a user does, by clicking the setup view's button, so every test
// starts with the dialog bound to the view's own neuron.
class AdvHHIntraNaTest : public AdvHHSetupTest {
protected:
    AdvHHIntraNaTest()
    {
        GetDlgItemAs<QAbstractButton>(&view, CAdvHHSetup::IDC_SODIUM)->click();
        dlg = view.GetSodiumDialog();
    }
    // Returns the model's live neuron, not a copy, so a test sees what the dialog writes at once.
    CBaseNeuron& Neuron() { return Data().m_neuron; }
    CNumericEditWithSpin* Edit(int id) { return GetDlgItemAs<CNumericEditWithSpin>(dlg, id); }
    // Qt sends activated only for a user's choice, not for setCurrentIndex, so the signal is
    // emitted by hand to reach the dialog's handler.
    void ChooseType(int type)
    {
        auto* combo = GetDlgItemAs<QComboBox>(dlg, Na::IDC_PUMP_TYPE);
        combo->setCurrentIndex(type);
        emit combo->activated(type);
    }

    // Borrowed from the view. After Cancel the view returns null for the dialog, so later checks
    // ask the view and leave this pointer alone.
    Na* dlg = nullptr;
};

TEST_F(AdvHHIntraNaTest, EqualConcentrationsGiveAZeroPotential)
{
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Sodium Control"));
    EXPECT_TRUE(GetDlgItemAs<QAbstractButton>(&view, CAdvHHSetup::IDC_SODIUM)->isChecked());
    // With outside equal to inside the ratio is 1 and its logarithm 0, which must print as "0.0".
    // The label follows the edit without an Apply.
    Edit(Na::IDC_NA_OUT)->Set(Neuron().m_dNaInitial, true);
    EXPECT_EQ(dlg->GetDlgItemText(Na::IDC_EQUILIBRIUM), QStringLiteral("0.0"));
    Edit(Na::IDC_NA_OUT)->Set(450, true);
    EXPECT_EQ(dlg->GetDlgItemText(Na::IDC_EQUILIBRIUM),
              QString::asprintf("%.1f", 25.334959790239893 * std::log(450 / Neuron().m_dNaInitial)));
}

TEST_F(AdvHHIntraNaTest, ThePumpLawRelabelsAndRebindsItsTwoEdits)
{
    Neuron().m_nPumpType = 0;
    // The type was written straight to the neuron, behind the dialog's back, so the dialog has to
    // be told to read it again.
    dlg->Rebind();
    EXPECT_EQ(dlg->GetDlgItemText(Na::IDC_FIRST_LABEL), QStringLiteral("Pump turn-on level (mM)"));
    EXPECT_EQ(Edit(Na::IDC_PUMP_FIRST)->text().toDouble(), Neuron().m_dPumpTurnOn);
    EXPECT_FALSE(dlg->GetDlgItem(Na::IDC_EQUATION)->isEnabled());
    ChooseType(1);
    EXPECT_EQ(Neuron().m_nPumpType, 1);
    EXPECT_EQ(dlg->GetDlgItemText(Na::IDC_FIRST_LABEL), QStringLiteral("Pump [mid] (mM)"));
    EXPECT_EQ(dlg->GetDlgItemText(Na::IDC_SECOND_LABEL), QStringLiteral("Pump inv sensitivity (mM/nA)"));
    EXPECT_EQ(Edit(Na::IDC_PUMP_FIRST)->text().toDouble(), Neuron().m_dPumpMid);
    EXPECT_EQ(Edit(Na::IDC_PUMP_SECOND)->text().toDouble(), Neuron().m_dPumpInvSens);
    // Kept to show that passing through the other laws does not overwrite the first law's value,
    // although all of them share the same edit.
    const double turnOn = Neuron().m_dPumpTurnOn;
    ChooseType(2);
    EXPECT_TRUE(dlg->GetDlgItem(Na::IDC_EQUATION)->isEnabled());
    EXPECT_FALSE(Edit(Na::IDC_PUMP_FIRST)->isEnabled());
    ChooseType(0);
    EXPECT_EQ(Edit(Na::IDC_PUMP_FIRST)->text().toDouble(), turnOn);
    EXPECT_EQ(Edit(Na::IDC_PUMP_SECOND)->text().toDouble(), Neuron().m_dPumpSaturation);
}

TEST_F(AdvHHIntraNaTest, TheCurveBorrowsTheSodiumAndIsWrittenAsText)
{
    // The curve is calculated by running m_dNa through the plotted range, so a recognisable value
    // shows whether the neuron's own concentration is put back.
    Neuron().m_dNa = 33.0;
    Neuron().m_nPumpType = 0;
    dlg->Rebind();
    EXPECT_EQ(Neuron().m_dNa, 33.0);
    const QStringList lines = dlg->CurveAsText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One heading and 100 points, so lines[1] is the first point, at 0, and lines[100] the last,
    // at 100.
    ASSERT_EQ(lines.size(), 101);
    EXPECT_EQ(lines[0], QStringLiteral("[Na]int\tPump cur (nA)"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("0\t0")));
    // The linear law at 100 mM, above saturation: the largest current, area x density.
    const double area = Neuron().CalcSurfaceArea() * 1e-8 * 1000;
    const double top = area * Neuron().m_dPumpMax;
    EXPECT_TRUE(lines[100].startsWith(QStringLiteral("100\t")));
    // The tolerance is relative, one part in 100000, because the number has been rounded on its
    // way through text.
    EXPECT_NEAR(lines[100].split(QLatin1Char('\t'))[1].toDouble(), top, top * 1e-5);
    EXPECT_EQ(dlg->GetDlgItemText(Na::IDC_MAX_CURRENT), QString::asprintf("%g", top));
}

TEST_F(AdvHHIntraNaTest, CancelRestoresTheLastApply)
{
    Edit(Na::IDC_NA_INITIAL)->Set(20, true);
    // Apply moves the restore point: 20 is kept, while the later 30 and the change of pump type
    // are both undone by Cancel.
    dlg->ClickButton(Na::IDC_APPLY);
    Edit(Na::IDC_NA_INITIAL)->Set(30, true);
    ChooseType(1);
    dlg->ClickButton(IDCANCEL);
    EXPECT_EQ(Neuron().m_dNaInitial, 20);
    EXPECT_EQ(Neuron().m_nPumpType, 0);
    EXPECT_EQ(view.GetSodiumDialog(), nullptr);
    EXPECT_FALSE(GetDlgItemAs<QAbstractButton>(&view, CAdvHHSetup::IDC_SODIUM)->isChecked());
}

// The sodium concentrations move the potential an open channel editor shows for a channel
// that sodium carries.
TEST_F(AdvHHIntraNaTest, AConcentrationRefreshesTheChannelEditor)
{
    CVoltDepChan& channel = Neuron().Channel(0);
    // With sodium carrying all the current and GHK off, the editor's effective potential depends
    // on the sodium concentrations alone. The channel is set up before the editor opens, so it
    // starts from these values.
    channel.m_dFractionNa = 1;
    channel.m_dFractionCa = 0;
    channel.m_bUseGHK = 0;
    GetDlgItemAs<QAbstractButton>(&view, CAdvHHSetup::IDC_CHANNEL_PROPS)->click();
    CVoltDepChanProps* editor = view.GetChannelEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->GetChannelIndex(), 0);
    // Reads the inner concentration at each call, so shown(200) gives a new text once the initial
    // concentration is edited.
    const auto shown = [&](double out) {
        return QString::asprintf("%.1f", 25.334959790239893 * std::log(out / Neuron().m_dNaInitial));
    };
    EXPECT_EQ(editor->GetDlgItemText(CVoltDepChanProps::IDC_EFFECTIVE), shown(ExtracellularNa));
    Edit(Na::IDC_NA_OUT)->Set(200, true);
    EXPECT_EQ(editor->GetDlgItemText(CVoltDepChanProps::IDC_EFFECTIVE), shown(200));
    Edit(Na::IDC_NA_INITIAL)->Set(20, true);
    EXPECT_EQ(editor->GetDlgItemText(CVoltDepChanProps::IDC_EFFECTIVE), shown(200));
    // Checks the expectation itself: the inside is now 20, so 200 / 20 = 10 and 25.335 * ln 10
    // gives "58.3".
    EXPECT_EQ(shown(200), QString::asprintf("%.1f", 25.334959790239893 * std::log(10.0)));
    // Revert brings the potential back with the concentrations.
    dlg->ClickButton(Na::IDC_REVERT);
    // Both concentrations are read after the revert, so this compares the editor with the restored
    // model.
    EXPECT_EQ(editor->GetDlgItemText(CVoltDepChanProps::IDC_EFFECTIVE), shown(ExtracellularNa));
}

} // namespace
