#pragma once

#include <string>

// Test hooks of the gateway. Only tests include this.
namespace Gantry {
namespace Testing {

enum class Registration { DevConfig, Blacklist, SearchEvent, SyncEvent, ModelingFailRecord, CheckFace };

// The next registration call of that kind returns code (and registers nothing).
void FailNextRegistration(Registration kind, int code);
// Hands a reply text to the door-access callback on the gateway thread, as a device would
// (a late reply of an earlier run, a malformed one).
void PostDevConfigReply(const std::string& devId, const std::string& xml);

} // namespace Testing
} // namespace Gantry
