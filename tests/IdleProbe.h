// Runs a nested event loop of some kind from a loop standing for the application's, with
// the idle driver going, and tells what the driver's handler saw.
#pragma once

#include "platform/IdleDriver.h"

#include <QEventLoop>
#include <QTimer>
#include <functional>

struct IdleProbe {
    long before = 0;           // calls before the nested loop began
    long inside = 0;           // calls while it ran
    long after = 0;            // calls after it ended
    bool countsInOrder = true; // the count went on across it, never restarted
};

// nest runs 20 ms after the driver was woken; the main loop goes on 30 ms after it.
inline IdleProbe ProbeIdleAround(const std::function<void()>& nest)
{
    IdleProbe probe;
    long* counter = &probe.before;
    long next = 0;
    CIdleDriver driver([&](long count) {
        ++*counter;
        probe.countsInOrder = probe.countsInOrder && count == next++;
        return true;
    });
    QEventLoop main;
    QTimer::singleShot(20, &main, [&] {
        counter = &probe.inside;
        nest();
        counter = &probe.after;
        QTimer::singleShot(30, &main, &QEventLoop::quit);
    });
    driver.Wake();
    main.exec();
    return probe;
}
