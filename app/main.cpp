#include "app/AxonettaApp.h"
#include "platform/CFormat.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Axonetta"));
    QApplication::setOrganizationName(QStringLiteral("Corvath: Applications"));
    UseCLocaleForNumbers();

    CAxonettaApp app;
    if (!app.InitInstance(QApplication::arguments().mid(1)))
        return 0;
    const int code = QApplication::exec();
    app.ExitInstance();
    return code;
}
