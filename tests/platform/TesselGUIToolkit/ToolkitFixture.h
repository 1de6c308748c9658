#pragma once

#include "TesselGUIToolkit/Testing.h"

#include <gtest/gtest.h>

// Every toolkit test runs in test mode with a watchdog, and any failure the toolkit reports
// (an unscripted question, a modal left open) fails the test.
class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace T = TesselGUIToolkit::Testing;
        T::Reset();
        T::SetTestMode(true);
        T::SetModalWatchdogMs(5000);
        T::SetFailureHandler([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    }
    void TearDown() override
    {
        TesselGUIToolkit::Testing::Reset();
        TesselGUIToolkit::Testing::ResetSingletons();
    }
};
