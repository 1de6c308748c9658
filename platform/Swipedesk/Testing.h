#pragma once

#include "Swipedesk/Swipedesk.h"

#include <string>
#include <vector>

// Test hooks of the desktop card reader. Cards are presented through Site::CDesk.
namespace Swipedesk {
namespace Testing {

// Non-zero: the next inits (or starts) fail with this code until set back to 0.
void SetInitResult(int code);
void SetStartResult(int code);
// Non-zero: readings are delivered with this error set (the callback then sees it).
void SetReadError(int code);
// Names of the calls made, in order.
std::vector<std::string> Calls();
// The settings of the last successful init.
struCardReaderInfo LastInfo();
bool IsReading();
// In the ID-card mode.
bool IsReadingIDCards();
// Every queued reading delivered; false after the watchdog time.
bool WaitIdle(int timeoutMs = 10000);
void Reset();

} // namespace Testing
} // namespace Swipedesk
