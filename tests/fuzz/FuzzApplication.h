// The application a fuzz target's widgets, fonts and pictures need: made once, on the
// offscreen platform, at the first input.
#pragma once

#include <QApplication>

inline QApplication& FuzzApplication(const char* name)
{
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}
