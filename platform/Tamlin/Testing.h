#pragma once

#include "Tamlin/Tamlin.h"

#include <string>
#include <vector>

// Test hooks of the USB issuing device library. The issuers themselves are plugged into the
// site's desk (Site::CDesk::SetUsbIssuers).
namespace Tamlin {
namespace Testing {

enum class Fault {
    None,
    InitRefused,   // TAMLIN_Init fails
    EnumRefused,   // TAMLIN_EnumDevice fails without calling back
    LoginRefused,  // every login fails
    WriteRefused,  // command 1023 fails
    LogoutRefused, // the next logout fails (once)
};
void SetFault(Fault fault);

// Names of the calls made, in order; a login shows its user and a masked password.
std::vector<std::string> Calls();
// The last card block written successfully (empty when none) and the last status record.
std::string LastCardBlock();
std::string LastStatus();
// Which handle the last command-1023 call went to (-1 when none).
int LastWriteHandle();
// Handles logged in and not out yet.
std::vector<int> OpenHandles();
bool IsInitialised();
void Reset();

} // namespace Testing
} // namespace Tamlin
