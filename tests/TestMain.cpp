// Every test executable starts a QApplication on the offscreen platform, in the C
// locale for numbers, with settings in a temporary file.
#include "platform/CFormat.h"
#include "platform/Registry.h"
#include "platform/ScriptedUi.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    UseCLocaleForNumbers();
    QTemporaryDir settingsDir;
    CSettingsKey::SetRootPath(settingsDir.filePath(QStringLiteral("settings.ini")));
    ScriptedUi::SetFailureReporter([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
