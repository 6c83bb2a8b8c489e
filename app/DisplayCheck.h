// Whether the program can show its windows: without a display Qt ends the program with
// an abort, so the program says plainly what is missing before it starts Qt.
#pragma once

#include <QString>
#include <QStringList>

// Empty when a window can be shown: the platform asked for (the "-platform" argument,
// else QT_QPA_PLATFORM) needs no display, or the display it needs is set. Otherwise the
// message for the user.
QString NoDisplayMessage(const QStringList& arguments, const QString& qpaPlatform, const QString& display,
                         const QString& waylandDisplay);
