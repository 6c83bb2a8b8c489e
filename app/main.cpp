/*
 * Starts the program: it checks for a display first, then creates the Qt application, initialises
 * the program's own object, runs the event loop and returns its exit code.
 */
#include "app/AxonettaApp.h"
#include "app/DisplayCheck.h"
#include "platform/CFormat.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    // Gathered by hand from argv because QApplication, which aborts when it finds no display, does
    // not exist yet.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString noDisplay =
        NoDisplayMessage(arguments, qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"),
                         qEnvironmentVariable("WAYLAND_DISPLAY"));
    if (!noDisplay.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(noDisplay));
        return 1;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Axonetta"));
    QApplication::setOrganizationName(QStringLiteral("Corvath: Applications"));
    UseCLocaleForNumbers();

    CAxonettaApp app;
    // A false result skips both the event loop and ExitInstance.
    if (!app.InitInstance(QApplication::arguments().mid(1)))
        return 0;
    const int code = QApplication::exec();
    app.ExitInstance();
    return code;
}
