#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace DoorwardTest {

// Runs the GUI thread's queue until the condition holds; false when the watchdog ends it.
inline bool WaitUntil(const std::function<bool()>& done, int watchdogMs = 10000)
{
    QElapsedTimer watchdog;
    watchdog.start();
    while (!done()) {
        if (watchdog.elapsed() > watchdogMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace DoorwardTest
