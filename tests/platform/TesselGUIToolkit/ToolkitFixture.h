#pragma once

#include "TesselGUIToolkit/Testing.h"

#include <gtest/gtest.h>

#include "GuiTestMode.h"

// Every toolkit test runs in test mode with a watchdog, and any failure the toolkit reports
// (an unscripted question, a modal left open) fails the test.
class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override { DoorwardTest::StartGuiTestMode(); }
    void TearDown() override
    {
        TesselGUIToolkit::Testing::Reset();
        TesselGUIToolkit::Testing::ResetSingletons();
    }
};
