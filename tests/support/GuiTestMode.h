#pragma once

// For GUI tests that link the toolkit: its test mode with a watchdog on modal dialogs, and every
// failure the toolkit reports (an unscripted question, a modal left open) failing the test.
#include "TesselGUIToolkit/Testing.h"

#include <gtest/gtest.h>

namespace DoorwardTest {

inline void StartGuiTestMode(int watchdogMs = 5000)
{
    namespace T = TesselGUIToolkit::Testing;
    T::Reset();
    T::SetTestMode(true);
    T::SetModalWatchdogMs(watchdogMs);
    T::SetFailureHandler([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
}

} // namespace DoorwardTest
