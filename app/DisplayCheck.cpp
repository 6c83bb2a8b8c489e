/*
 * Works out from the arguments and settings passed in whether a requested platform could start,
 * giving an empty string if so and the message if not. A display counts as present when its name
 * is not empty; no connection is tried.
 */
#include "app/DisplayCheck.h"

namespace {
QString RequestedPlatform(const QStringList& arguments, const QString& qpaPlatform)
{
    // The bound passes over a last "-platform" with no value after it; the first match wins over
    // qpaPlatform.
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == QLatin1String("-platform") || arguments[i] == QLatin1String("--platform"))
            return arguments[i + 1];
    return qpaPlatform;
}

// One platform of a "first;second" list, without its options ("name:option=value").
bool CanStart(const QString& platform, bool x11, bool wayland)
{
    const QString name = platform.section(QLatin1Char(':'), 0, 0).trimmed();
    if (name == QLatin1String("xcb"))
        return x11;
    // The prefix also covers variants such as "wayland-egl".
    if (name.startsWith(QLatin1String("wayland")))
        return wayland;
    return !name.isEmpty(); // offscreen, vnc, eglfs ... need no display
}
} // namespace

QString NoDisplayMessage(const QStringList& arguments, const QString& qpaPlatform, const QString& display,
                         const QString& waylandDisplay)
{
    const bool x11 = !display.isEmpty();
    const bool wayland = !waylandDisplay.isEmpty();
    const QString requested = RequestedPlatform(arguments, qpaPlatform);
    if (requested.isEmpty()) {
        if (x11 || wayland)
            return {};
    } else {
        const QStringList platforms = requested.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // One usable entry is enough: with no display set, "xcb;offscreen" fails on xcb but passes
        // on offscreen.
        for (const QString& platform : platforms)
            if (CanStart(platform, x11, wayland))
                return {};
    }
    return QStringLiteral("Axonetta needs a graphical display and found none.\nStart it in a desktop session, or "
                          "without one on a virtual display:\n  xvfb-run -a build/axonetta");
}
