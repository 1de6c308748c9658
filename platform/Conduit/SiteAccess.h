#pragma once

#include "Site/Site.h"

#include <string>

// How the access-layer objects reach the simulated device behind them.
namespace conduit {
namespace detail {

// Leaves (kErrorSource, code) in Keel::Error; always false.
bool Fail(int code);
// The device's state when it is known and online; false (with the error set) otherwise.
bool ReadDevice(const std::string& device, const char* object, Site::AccessState& state, Site::DeviceLayout& spec);
// The device is known, online and takes writes now; false (with the error set) otherwise.
bool CanWrite(const std::string& device, const char* object, Site::DeviceLayout& spec);

} // namespace detail
} // namespace conduit
