// The kinetics window: the temperature factor, the voltage grid over the graph's X
// limits, the rates at the removable singularities, the Y scaling and the text export.
// Expected numbers are worked out by hand from the classical rate equations.
#include "HHSetupTestSupport.h"

#include "graphs/XYGraph.h"
#include "models/hh/HHKinetics.h"
#include "platform/Controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace hhtest;
using K = CHHKinetics;

class HHKineticsTest : public HHTest {
protected:
    HHKineticsTest()
    {
        data.m_dTemperature = 6.3;
        dialog = std::make_unique<CHHKinetics>(&data);
        dialog->InitDialog();
    }
    CXYGraph& Graph() { return *dialog->Graph(); }
    // The user typed new X limits into the graph.
    void TypeXLimits(double from, double to)
    {
        Graph().m_xMin = from;
        Graph().m_xMax = to;
        // The message carries no numbers; the dialog takes the limits from the graph, so both must
        // be stored before it is sent.
        SendMessage(dialog.get(), WM_GRAPH_XLIMITS, 0, 0);
    }
    void Click(int id) { dialog->ClickButton(id); }
    // Ticks or unticks a curve's box as the user would.
    void SetCurve(int curve, bool on)
    {
        auto* box = GetDlgItemAs<QAbstractButton>(dialog.get(), K::kCurveBoxes[curve]);
        // A click toggles the box, so it is sent only when the state differs. Asking for a state
        // the box already has then changes nothing.
        if (box->isChecked() != on)
            Click(K::kCurveBoxes[curve]);
    }
    void ShowDisplay(int radio)
    {
        // The radio is set before the click is sent, so the handler finds the new choice already
        // in place.
        GetDlgItemAs<QAbstractButton>(dialog.get(), radio)->setChecked(true);
        Click(radio);
    }

    CHHData data;
    std::unique_ptr<CHHKinetics> dialog;
};

TEST(HHKineticsRates, TemperatureFactorIsOneWhenTheTemperatureRoundsToSix)
{
    // Outside the rounded band the factor is 3^((T - 6.3) / 10). Hence 6.49 gives 1, while 6.5
    // rounds to 7 and gives 3^0.02 = 1.0222: the factor jumps at the edges of the band, and the
    // rows on either side pin that jump.
    const struct {
        double celsius, phi;
    } cases[] = {
        {6.3, 1.0},        {5.5, 1.0}, // halves round away from zero
        {6.49, 1.0},                   //
        {6.0, 1.0},                    //
        {6.5, 1.0222154},              // 3^0.02
        {5.49, 0.9148569},             // 3^-0.081
        {16.3, 3.0},                   // one step of ten degrees
        {26.3, 9.0},                   //
        {-3.7, 1.0 / 3.0},             //
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CHHData::TemperatureFactor(c.celsius), c.phi, 1e-7) << c.celsius;
}

TEST_F(HHKineticsTest, TwoHundredVoltagesSpanTheXLimits)
{
    EXPECT_EQ(Graph().m_xMin, -100);
    EXPECT_EQ(Graph().m_xMax, 50);
    EXPECT_DOUBLE_EQ(dialog->m_dVolts[0], -100);
    // Two hundred points enclose 199 intervals, so the step is 150/199 and both limits are hit
    // exactly. Dividing by 200 would stop short of 50.
    EXPECT_DOUBLE_EQ(dialog->m_dVolts[1], -100 + 150.0 / 199);
    EXPECT_DOUBLE_EQ(dialog->m_dVolts[199], 50);
    ASSERT_EQ(Graph().GetCurveCount(), 3);
    EXPECT_EQ(Graph().Curve(0).count, 200);
    // Compares addresses, not values: the curve points at the dialog's own voltage array, so the
    // array must live as long as the graph draws from it.
    EXPECT_EQ(Graph().Curve(0).x, dialog->m_dVolts);

    // These limits are 199 mV apart, which makes the step exactly 1 mV and the voltage at index i
    // equal to -20 + i. Later tests choose their limits in the same way to reach a given voltage
    // by index.
    TypeXLimits(-20, 179);
    for (int i : {0, 1, 100, 199})
        EXPECT_DOUBLE_EQ(dialog->m_dVolts[i], -20 + i) << i;
    ASSERT_EQ(Graph().GetCurveCount(), 3);
    EXPECT_EQ(Graph().Curve(2).count, 200);
}

TEST_F(HHKineticsTest, RatesAtRestMatchTheClassicalValues)
{
    TypeXLimits(-70, 129); // V = -70 + i
    // The lower rows follow from the upper ones. For m, the steady state is 0.2235637 / (0.2235637
    // + 4) = 0.0529325 and the time constant is 1 / 4.2235637 = 0.2367669.
    const struct {
        int curve;
        double value;
    } cases[] = {
        {K::K_ALPHA_M, 0.2235637}, // 2.5 / (e^2.5 - 1)
        {K::K_BETA_M, 4.0},        //
        {K::K_ALPHA_H, 0.07},      //
        {K::K_BETA_H, 0.0474259},  // 1 / (e^3 + 1)
        {K::K_ALPHA_N, 0.0581977}, // 0.1 / (e - 1)
        {K::K_BETA_N, 0.125},      //
        {K::K_M_INF, 0.0529325},   {K::K_H_INF, 0.5961208}, {K::K_N_INF, 0.3176769},
        {K::K_TAU_M, 0.2367669},   {K::K_TAU_H, 8.5160108}, {K::K_TAU_N, 5.4585847},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(dialog->m_dCurve[c.curve][0], c.value, 1e-6) << c.curve;
}

TEST_F(HHKineticsTest, TenDegreesWarmerTriplesEveryRate)
{
    TypeXLimits(-70, 129);
    double cool[K::K_CURVES][4];
    const int points[4] = {0, 15, 60, 199}; // -70, -55, -10, 129 mV
    // The values are copied because Recalculate overwrites the same arrays.
    for (int c = 0; c < K::K_CURVES; ++c)
        for (int p = 0; p < 4; ++p)
            cool[c][p] = dialog->m_dCurve[c][points[p]];
    data.m_dTemperature = 16.3;
    dialog->Recalculate();
    for (int c = 0; c < K::K_CURVES; ++c)
        for (int p = 0; p < 4; ++p) {
            const double warm = dialog->m_dCurve[c][points[p]];
            // Ten degrees give a factor of 3^1. Each rate triples, a time constant 1 / (alpha +
            // beta) falls to a third, and in alpha / (alpha + beta) the factor cancels. The
            // branches rely on the curves being numbered with the steady states first, then the
            // time constants, then the rates.
            if (c >= K::K_ALPHA_M)
                EXPECT_NEAR(warm, 3 * cool[c][p], 1e-12 * std::abs(warm)) << c << " " << p;
            else if (c >= K::K_TAU_M)
                EXPECT_NEAR(1 / warm, 3 / cool[c][p], 1e-12 / std::abs(warm)) << c << " " << p;
            else
                EXPECT_NEAR(warm, cool[c][p], 1e-12) << c << " " << p;
        }
}

TEST_F(HHKineticsTest, AlphaRatesAreNudgedOffTheirZeroOverZeroPoints)
{
    // V = -60 + i: alpha n is singular at i = 0 (u = -10), alpha m at i = 15 (u = -25).
    TypeXLimits(-60, 139);
    // The grid must land exactly on the singular voltages. If it missed them even slightly, the
    // formula would work unaided and the nudge would go untested.
    ASSERT_EQ(dialog->m_dVolts[0], -60);
    ASSERT_EQ(dialog->m_dVolts[15], -45);
    // x / (e^(x/10) - 1) at x = -0.01 is 10 (1 + 0.0005 + 0.0005^2/3 ...) = 10.005000833.
    EXPECT_NEAR(dialog->m_dCurve[K::K_ALPHA_M][15], 1.0005000833, 1e-9);
    EXPECT_NEAR(dialog->m_dCurve[K::K_ALPHA_N][0], 0.10005000833, 1e-10);
    // Within a thousandth of the limits 1 and 0.1 that the neighbours approach.
    EXPECT_NEAR(dialog->m_dCurve[K::K_ALPHA_M][15],
                0.5 * (dialog->m_dCurve[K::K_ALPHA_M][14] + dialog->m_dCurve[K::K_ALPHA_M][16]), 0.01);
    // All curves are checked, because a NaN in one rate would spread to the steady state and time
    // constant computed from it.
    for (int c = 0; c < K::K_CURVES; ++c)
        for (int i : {0, 15})
            EXPECT_TRUE(std::isfinite(dialog->m_dCurve[c][i])) << c << " " << i;
}

TEST_F(HHKineticsTest, OnlyThePresentDisplaysBoxesAreEnabled)
{
    const int radios[3] = {K::IDC_PROBABILITY, K::IDC_TIME_CONSTANT, K::IDC_ALPHA_BETA};
    // Counts down because the window opens on display 0, so every pass, the first included, really
    // switches the display.
    for (int display = 2; display >= 0; --display) {
        ShowDisplay(radios[display]);
        EXPECT_EQ(dialog->m_nDisplay, display);
        for (int c = 0; c < K::K_CURVES; ++c)
            EXPECT_EQ(dialog->GetDlgItem(K::kCurveBoxes[c])->isEnabled(), K::CurveDisplay(c) == display) << c;
    }
}

TEST_F(HHKineticsTest, YMaximumRoundsTheLargestTickedCurveUpTo125)
{
    // Over -100 to 50 mV: beta m peaks at 21.18, alpha m at 9.50, alpha n at 1.10,
    // beta h at 0.9999; tau h at 8.58, tau n at 5.79, tau m at 0.501.
    ShowDisplay(K::IDC_ALPHA_BETA);
    EXPECT_EQ(Graph().m_yLabel, QStringLiteral("a, b (/ms)"));
    EXPECT_EQ(Graph().GetCurveCount(), 6);
    // The maximum goes up to the next 1, 2 or 5 times a power of ten, so 21.18 gives 50. Unticking
    // the largest remaining curve each time then takes 9.50 to 10, 1.10 to 2 and 0.9999 to 1.
    EXPECT_DOUBLE_EQ(Graph().m_yMax, 50);
    SetCurve(K::K_BETA_M, false);
    EXPECT_EQ(Graph().GetCurveCount(), 5);
    EXPECT_DOUBLE_EQ(Graph().m_yMax, 10);
    SetCurve(K::K_ALPHA_M, false);
    EXPECT_DOUBLE_EQ(Graph().m_yMax, 2);
    SetCurve(K::K_ALPHA_N, false);
    EXPECT_DOUBLE_EQ(Graph().m_yMax, 1);

    ShowDisplay(K::IDC_TIME_CONSTANT);
    EXPECT_EQ(Graph().m_yLabel, QStringLiteral("tau (ms)"));
    EXPECT_DOUBLE_EQ(Graph().m_yMax, 10);
    SetCurve(K::K_TAU_H, false);
    SetCurve(K::K_TAU_N, false);
    // Only tau m is left. Its peak of 0.501 lies just above 0.5, so the next step is 1.
    EXPECT_DOUBLE_EQ(Graph().m_yMax, 1);
    EXPECT_DOUBLE_EQ(Graph().m_yMin, 0);
}

TEST_F(HHKineticsTest, WithoutAutoscaleTheUsersYLimitsStayExceptForProbability)
{
    // Autoscale starts ticked, so this one click turns it off.
    Click(K::IDC_AUTOSCALE_Y);
    ASSERT_EQ(dialog->m_bAutoscaleY, 0);
    Graph().m_yMin = -3;
    Graph().m_yMax = 7;
    ShowDisplay(K::IDC_ALPHA_BETA);
    EXPECT_EQ(Graph().m_yMax, 7);
    ShowDisplay(K::IDC_TIME_CONSTANT);
    EXPECT_EQ(Graph().m_yMax, 7);
    ShowDisplay(K::IDC_PROBABILITY);
    EXPECT_EQ(Graph().m_yLabel, QStringLiteral("prob"));
    // Probability sets its maximum of 1 even without autoscale, but leaves the user's minimum of
    // -3 alone.
    EXPECT_EQ(Graph().m_yMax, 1);
    EXPECT_EQ(Graph().m_yMin, -3);
}

TEST_F(HHKineticsTest, CurvesTakeTheirGatesTraceColours)
{
    // With the colour pointers cleared, the colours have to come from m_crColour.
    data.Trace(HH_M)->m_pColour = nullptr;
    data.Trace(HH_H)->m_pColour = nullptr;
    data.Trace(HH_N)->m_pColour = nullptr;
    data.Trace(HH_M)->m_crColour = RGB(1, 2, 3);
    data.Trace(HH_H)->m_crColour = RGB(4, 5, 6);
    data.Trace(HH_N)->m_crColour = RGB(7, 8, 9);
    ShowDisplay(K::IDC_ALPHA_BETA);
    ASSERT_EQ(Graph().GetCurveCount(), 6);
    // Alphas come first and then betas, each in the order m, h, n, so every gate's colour appears
    // twice.
    const COLORREF expected[6] = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Graph().Curve(i).colour, expected[i]) << i;
}

TEST_F(HHKineticsTest, FarVoltagesKeepTheScaleFinite)
{
    // Rates overflow to infinity this far out; the Y maximum comes from the finite ones.
    ShowDisplay(K::IDC_ALPHA_BETA);
    // At -20000 mV beta m is 4 e^(19930/18), about e^1109, while a double ends near e^709. Beta n,
    // with 80 in place of 18, stays finite and can still set the scale.
    TypeXLimits(-20000, -19000);
    EXPECT_TRUE(std::isfinite(Graph().m_yMax));
    EXPECT_GT(Graph().m_yMax, Graph().m_yMin);
    ShowDisplay(K::IDC_TIME_CONSTANT);
    EXPECT_TRUE(std::isfinite(Graph().m_yMax));
}

TEST_F(HHKineticsTest, TextExportHasAHeaderAndTwoHundredRows)
{
    TypeXLimits(-70, 129);
    SetCurve(K::K_H_INF, false);
    const QStringList lines = dialog->GetDataAsText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 202); // header, 200 rows, empty after the last newline
    // Every field, the last included, is followed by a tab. The unticked h inf has no column, so
    // the export follows the boxes as the graph does.
    EXPECT_EQ(lines[0], QStringLiteral("mV\tm inf\tn inf\t"));
    EXPECT_EQ(lines[1], QStringLiteral("-70.000000\t0.052932\t0.317677\t"));
    EXPECT_EQ(lines[200], QStringLiteral("129.000000\t0.999996\t0.994533\t"));
    EXPECT_EQ(lines[201], QString());

    ShowDisplay(K::IDC_ALPHA_BETA);
    EXPECT_TRUE(dialog->GetDataAsText().startsWith(
        QStringLiteral("mV\talpha m\talpha h\talpha n\tbeta m\tbeta h\tbeta n\t\n"
                       "-70.000000\t0.223564\t0.070000\t0.058198\t4.000000\t0.047426\t0.125000\t\n")));
    for (int c = K::K_ALPHA_M; c < K::K_CURVES; ++c)
        SetCurve(c, false);
    EXPECT_EQ(Graph().GetCurveCount(), 0);
    // With no curve ticked the voltage column and all its rows remain.
    EXPECT_TRUE(dialog->GetDataAsText().startsWith(QStringLiteral("mV\t\n-70.000000\t\n-69.000000\t\n")));
}

TEST_F(HHKineticsTest, SaveTextAsksWithItsTitleAndWritesTheExport)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("kinetics.txt"));
    ui.AnswerFile(path);
    dialog->OnCmdMsg(K::ID_SAVE_TEXT, nullptr);
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    EXPECT_EQ(ui.fileRequests[0].title, QStringLiteral("Save data as text"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is opened without text translation, so the comparison also covers the line endings
    // as they were written.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), dialog->GetDataAsText());
}

TEST_F(HHKineticsTest, CopyTextPutsTheExportOnTheClipboard)
{
    dialog->OnCmdMsg(K::ID_COPY_TEXT, nullptr);
    EXPECT_EQ(QApplication::clipboard()->text(), dialog->GetDataAsText());
}

class HHKineticsButtonTest : public hhsetuptest::HHSetupTest {};

// Covers the way in from the setup view, which the other tests bypass by building the dialog
// themselves.
TEST_F(HHKineticsButtonTest, TheSetupsKineticsButtonOpensTheWindowOnTheModel)
{
    Data().m_dTemperature = 16.3;
    int opened = 0;
    ui.ScriptDialog([&](CDialog& d) {
        // The cast to a reference throws if the button opened some other dialog.
        auto& kinetics = dynamic_cast<CHHKinetics&>(d);
        EXPECT_EQ(kinetics.windowTitle(), QStringLiteral("HH Kinetics"));
        // Three times the 6.3 degree beta m of 4 /ms at rest (V = -70 + i).
        kinetics.Graph()->m_xMin = -70;
        kinetics.Graph()->m_xMax = 129;
        kinetics.Recalculate();
        EXPECT_NEAR(kinetics.m_dCurve[K::K_BETA_M][0], 12.0, 1e-9);
        ++opened;
        return IDOK;
    });
    ASSERT_TRUE(Item(CHHSetup::IDC_KINETICS)->isEnabled());
    ItemAs<QAbstractButton>(CHHSetup::IDC_KINETICS)->click();
    // The checks inside the script count only if it ran, and this shows that the window opened
    // exactly once.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Data().m_dTemperature, 16.3);
}

} // namespace
