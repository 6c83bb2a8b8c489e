// Pictures of the measurement window and the XY scatter window as a user meets them, for
// looking at.
#include "graphs/GraphTestSupport.h"
#include "shots/ShotsFolder.h"

#include "graphs/MeasureGrid.h"
#include "graphs/XYScatter.h"
#include "grid/SheetCtrl.h"
#include "platform/Controls.h"
#include "platform/ScriptedServices.h"
#include "platform/ScriptedUi.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

using namespace graphtest;

namespace {

// The test feeds made-up rows through a fake results view into a real measurement window, one
// batch for each press of the measure button. The table that window builds is then handed to a
// scatter window. A second scatter window gets a computed matrix instead, to show log axes. Each
// window is driven through its button and combo box IDs and saved once it has reached the state
// wanted.
void SaveShot(QWidget* window, const char* name)
{
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().toImage().save(ShotPath(name)));
}

TEST(GraphScreenshots, MeasurementAndScatterWindows)
{
    ScriptedUi ui;
    ScriptedServices services;
    // The view gets its measurement window from this hook. release() gives up the unique_ptr's
    // ownership, so the window outlives the lambda and passes to the caller as a raw pointer.
    services.measureWindow = [](CBaseResults* owner) { return CreateMeasureGrid(owner).release(); };
    FakeResults view;
    view.headings = {QStringLiteral("Sweep"), QStringLiteral("Time (ms)"), QStringLiteral("Voltage (mV)"),
                     QStringLiteral("I Na (uA/cm2)"), QStringLiteral("g K (mS/cm2)")};
    view.OnMeasure();
    auto* window = dynamic_cast<CMeasureGrid*>(view.MeasureWindow());
    // dynamic_cast gives null if the window is missing or of another type, and everything below
    // dereferences it.
    ASSERT_NE(window, nullptr);
    window->ClickButton(CMeasureGrid::IDC_TWO_CURSORS);
    // Each click replaces the rows with three for each of two sweeps, so four clicks supply 24.
    // For the red rows, click 0 of sweep 1 gives t = 2.5 and v = -64, and click 3 of sweep 2 gives
    // t = 6.25 and v = -3.
    for (int click = 0; click < 4; ++click) {
        view.rows.clear();
        for (int sweep = 1; sweep <= 2; ++sweep) {
            const double t = 2.5 + click * 1.25, v = -65 + 20 * click + sweep;
            view.rows.push_back({QStringLiteral("%1 red").arg(sweep), QString::number(t, 'f', 6), QString::number(v),
                                 QString::number(-0.5 * click), QString::number(2.1 * click)});
            view.rows.push_back({QStringLiteral("%1 blue").arg(sweep), QString::number(t + 1, 'f', 6),
                                 QString::number(v - 3), QString::number(-0.4), QString::number(1.5)});
            view.rows.push_back({QStringLiteral("%1 red-blue").arg(sweep), QStringLiteral("3"),
                                 QString::number(-0.5 * click + 0.4), QString::number(2.1 * click - 1.5)});
        }
        window->ClickButton(CMeasureGrid::IDC_MEASURE);
    }
    window->ClickButton(CMeasureGrid::IDC_USER);
    // Row 0 holds the column's heading, so the first value goes into row 1.
    window->Grid()->SetItemText(0, 0, QStringLiteral("Dose"));
    window->Grid()->SetItemText(1, 0, QStringLiteral("10"));
    SaveShot(window, "measure_window.png");

    CDenseMatrix matrix;
    QStringList names;
    ASSERT_TRUE(window->BuildPlotTable(matrix, names));
    CXYScatter scatter(window);
    scatter.m_names = names;
    scatter.m_data = matrix;
    // Names and data are assigned before InitDialog and the combo box choices are made after it,
    // so that the indices refer to boxes already set up from those names.
    scatter.InitDialog();
    GetDlgItemAs<QComboBox>(&scatter, CXYScatter::IDC_X_PARAM)->setCurrentIndex(1);
    GetDlgItemAs<QComboBox>(&scatter, CXYScatter::IDC_Y_PARAM)->setCurrentIndex(2);
    scatter.ClickButton(CXYScatter::IDC_TREND);
    scatter.ClickButton(CXYScatter::IDC_GRID);
    scatter.show();
    SaveShot(&scatter, "xy_scatter.png");

    // A power law on log axes, crosses without a line.
    CDenseMatrix power(12, 2);
    for (int i = 0; i < 12; ++i) {
        power.Set(i, 0, 0.5 * (i + 1));
        // Without the last factor this is y = 12x², a straight line of slope 2 on log axes. The
        // factor scatters the points by up to 10 percent: i = 0 gives 3 x 0.9 = 2.7, i = 1 gives
        // 12 exactly, and i = 2 gives 27 x 1.1 = 29.7. Both columns stay above zero, as log axes
        // need.
        power.Set(i, 1, 3.0 * (i + 1) * (i + 1) * (1 + 0.05 * ((i * 7) % 5 - 2)));
    }
    CXYScatter logScatter(window);
    logScatter.m_names = {QStringLiteral("Current (nA)"), QStringLiteral("Rate (Hz)")};
    logScatter.m_data = power;
    logScatter.InitDialog();
    GetDlgItemAs<QComboBox>(&logScatter, CXYScatter::IDC_Y_PARAM)->setCurrentIndex(1);
    GetDlgItemAs<QComboBox>(&logScatter, CXYScatter::IDC_SYMBOL)->setCurrentIndex(3);
    // The button toggles, and this click turns the line off.
    logScatter.ClickButton(CXYScatter::IDC_LINE);
    logScatter.ClickButton(CXYScatter::IDC_LOG_X);
    logScatter.ClickButton(CXYScatter::IDC_LOG_Y);
    logScatter.ClickButton(CXYScatter::IDC_TREND);
    logScatter.show();
    SaveShot(&logScatter, "xy_scatter_log.png");
}

} // namespace
