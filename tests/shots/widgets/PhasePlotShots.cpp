// A picture of the phase plot window with a trajectory drawn, for looking at.
#include "shots/ShotsFolder.h"

#include "graphs/PhasePlot.h"
#include "platform/Controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Feeds a damped spiral to a phase plot point by point and saves the window. StartSweep takes the
// first point and AddPoint the other 399; scaling and grid are switched on once the data is in.
TEST(PhasePlotScreenshots, Trajectory)
{
    CPhasePlot plot(nullptr);
    plot.show();
    // x swings 40 about -60 and y 120 about 0, a quarter turn apart. At i = 399, t is 19.95, about
    // three turns, and the swing has shrunk to 0.67 of its start.
    const auto point = [](int i, double& x, double& y) {
        const double t = 0.05 * i;
        x = -60.0 + 40.0 * std::sin(t) * std::exp(-0.02 * t);
        y = 120.0 * std::cos(t) * std::exp(-0.02 * t);
    };
    double x = 0, y = 0;
    point(0, x, y);
    plot.StartSweep(x, y, 0.05);
    for (int i = 1; i < 400; ++i) {
        point(i, x, y);
        plot.AddPoint(x, y);
    }
    plot.RebuildVariables();
    for (int id : {int(CPhasePlot::IDC_AUTO_X), int(CPhasePlot::IDC_AUTO_Y), int(CPhasePlot::IDC_DRAW_GRID)})
        GetDlgItemAs<QAbstractButton>(&plot, id)->click();
    QApplication::processEvents();
    EXPECT_TRUE(plot.grab().toImage().save(ShotPath("phase_plot.png")));
}

} // namespace
