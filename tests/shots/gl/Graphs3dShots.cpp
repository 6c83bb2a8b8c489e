// Pictures of the 3-D phase plane as a user meets it, for looking at. (QT_SCALE_FACTOR=2
// for the 200 % look).
#include "controls/Colours.h"
#include "graphs/3dPhasePlane.h"
#include "platform/ScriptedUi.h"
#include "shots/ShotsFolder.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Pending events are run before the grab, so that a click or resize made just before the call
// shows in the picture. The folder is made first because QImage::save does not create directories.
// A failed save fails the test but lets it go on to the next picture.
void SaveShot(QWidget* window, const char* name)
{
    const QString dir = ShotsFolder();
    QDir().mkpath(dir);
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().toImage().save(QDir(dir).filePath(QString::fromLatin1(name))));
}

TEST(GLScreenshots, ThreeDPhasePlane)
{
    ScriptedUi ui;
    // An action potential's loop of dV/dt against V, as the phase plot hands it over.
    const int n = 2000;
    // The plane is handed raw pointers into these vectors, so they must not be resized afterwards.
    // Being declared before the plane, they are destroyed after it.
    std::vector<float> v(n), dvdt(n), t(n);
    std::vector<COLORREF> colours(n);
    for (int i = 0; i < n; ++i) {
        // One loop takes 700 samples, so 2000 samples give almost three. The fmod below brings the
        // phase back to 0 at each turn, which makes the spike recur: near phase 1 v reaches about
        // -65 + 55 - 4 = -14, inside the X range of -80 to 40.
        const double phase = 2 * 3.14159265 * i / 700.0;
        v[size_t(i)] = float(-65 + 55 * std::exp(-std::pow(std::fmod(phase, 6.2832) - 1.0, 2)) - 5 * std::sin(phase));
        dvdt[size_t(i)] = float(300 * std::exp(-std::pow(std::fmod(phase, 6.2832) - 0.8, 2) * 4) *
                                    std::cos(std::fmod(phase, 6.2832) - 0.8) -
                                40 * std::sin(phase));
        t[size_t(i)] = float(i * 0.01);
        // The shade fraction climbs with time from 0.15 to just under 0.75.
        colours[size_t(i)] = ShadeColour(false, 0, 0.15 + 0.6 * i / n);
    }
    C3dPhasePlane plane;
    plane.m_pX = v.data();
    plane.m_pY = dvdt.data();
    plane.m_pZ = t.data();
    plane.m_pTimeColours = colours.data();
    plane.m_nCount = n;
    plane.m_fMinX = -80;
    plane.m_fMaxX = 40;
    plane.m_fMinY = -100;
    plane.m_fMaxY = 350;
    plane.m_fMaxZ = t.back();
    plane.m_strXCaption = QStringLiteral("X = Membrane potential");
    plane.m_strYCaption = QStringLiteral("Y = dV/dT");
    plane.m_background = RGB(255, 255, 255);
    ASSERT_TRUE(plane.InitDialog());
    plane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plane));
    SaveShot(&plane, "3d-phase-plane.png");

    // The colour is scripted before the click on the button that asks for it.
    ui.AnswerColour(RGB(0, 0, 0));
    plane.ClickButton(C3dPhasePlane::IDC_BACK_COLOUR);
    plane.ClickButton(C3dPhasePlane::IDC_COLOUR_TIME);
    plane.ClickButton(C3dPhasePlane::IDC_AUTO_Z);
    plane.ClickButton(C3dPhasePlane::IDC_PRESET_SIDE);
    plane.resize(plane.width() + 200, plane.height() + 100);
    SaveShot(&plane, "3d-phase-plane-side.png");
}

} // namespace
