/*
 * Holds the one pointer through which the program reaches its services, and gives the base class
 * the answers that apply while nothing is installed.
 */
#include "platform/AppServices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QString>

namespace {
IAppServices* g_services = nullptr;
}

IAppServices& IAppServices::Get()
{
    static IAppServices defaults;
    return g_services ? *g_services : defaults;
}

IAppServices* IAppServices::Install(IAppServices* services)
{
    IAppServices* previous = g_services;
    g_services = services;
    return previous;
}

bool IAppServices::HasActiveDocument()
{
    return !QCoreApplication::closingDown();
}

qint64 IAppServices::TickCount()
{
    // The clock starts with the first call, which returns about 0, so only differences between
    // readings mean anything.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

QImage IAppServices::ResourceBitmap(int)
{
    return {};
}

QString IAppServices::ResourceString(int)
{
    return {};
}
