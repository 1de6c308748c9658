#pragma once

#include <string>

// Test hooks of the face camera. The camera is plugged, unplugged and given its picture
// through Site::CDesk.
namespace Portraitkit {
namespace Testing {

// The folder captures are written to (created on first use).
void SetCaptureFolder(const std::string& folder);
std::string CaptureFolder();
bool IsInitialised();
bool WaitIdle(int timeoutMs = 10000);
void Reset();

} // namespace Testing
} // namespace Portraitkit
