#pragma once

#include "Ridgescan/Ridgescan.h"

#include <string>
#include <vector>

// Test hooks of the desktop fingerprint reader. Fingers are presented through Site::CDesk.
namespace Ridgescan {
namespace Testing {

void SetInitError(unsigned int code); // 0: inits succeed
void SetStartResult(int code);        // 0: collections start
std::vector<std::string> Calls();
struRidgescanInfo LastInfo();
bool IsInitialised();
bool WaitIdle(int timeoutMs = 10000);
void Reset();

} // namespace Testing
} // namespace Ridgescan
