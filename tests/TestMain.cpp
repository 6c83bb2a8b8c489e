// Every test executable starts a QApplication on its platform (offscreen, or xcb for the
// OpenGL tests), in the C locale for numbers, with settings in a temporary file.
#include "platform/CFormat.h"
#include "platform/Registry.h"
#include "platform/ScriptedUi.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", AXONETTA_TEST_PLATFORM);
    // Offscreen tests run as CI runs them, without a display, whatever the shell has: so
    // no OpenGL, and the 3-D windows show why.
    if (qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
        qunsetenv("DISPLAY");
    QApplication app(argc, argv);
    UseCLocaleForNumbers();
    QTemporaryDir settingsDir;
    CSettingsKey::SetRootPath(settingsDir.filePath(QStringLiteral("settings.ini")));
    ScriptedUi::SetFailureReporter([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
