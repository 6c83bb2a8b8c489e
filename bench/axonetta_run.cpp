// axonetta_run FILE [--dump OUT.tsv] [--repeat N]: the headless runner (bench/runner).
#include "runner/Runner.h"

#include "platform/CFormat.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The views are made as the program makes them, on a screen nobody sees.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Axonetta"));
    QApplication::setOrganizationName(QStringLiteral("Corvath: Applications"));
    UseCLocaleForNumbers();
    return RunAxonettaFile(QApplication::arguments().mid(1));
}
