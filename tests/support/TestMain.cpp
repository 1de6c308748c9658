// Test entry: a pinned time zone, the offscreen Qt platform and one QApplication for all
// tests, so GUI and non-GUI suites run alike without a display.
#include <QApplication>
#include <QThreadPool>
#include <gtest/gtest.h>

#include "Keel/TestingCore.h"
#include "Keel/ThreadExit.h"

#include <cstdlib>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <ctime>

// Under the leak checker, leaks inside third-party libraries are suppressed from one list.
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" DOORWARD_LSAN_SUPPRESSIONS;
}

int main(int argc, char** argv)
{
    if (!std::getenv("TZ"))
        setenv("TZ", "CST-8", 1);
    tzset();
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Programs a test starts (the host) report their leaks against the same list.
    setenv("LSAN_OPTIONS", "suppressions=" DOORWARD_LSAN_SUPPRESSIONS, 0);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable(); // the platform plugin's screen objects outlive the application
#endif
    QApplication app(argc, argv);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    // No loop thread may still run while statics and the application are destroyed.
    Keel::Testing::ShutdownAll();
    // The pool's threads end before the exit clean-up of the libraries whose per-thread state
    // they hold (OpenSSL's): a thread still winding down would free it a second time.
    QThreadPool::globalInstance()->waitForDone();
    // Finished is not yet gone: a pool thread still tears its thread state down after that.
    Keel::WaitUntilNoThreadNamed("Thread (pooled)", 10000);
    return rc;
}
