#pragma once

#include "Site/Site.h"

#include <functional>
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
// Applies edit to the device's state, kept at once; false (with kNotKept set and the call
// logged) when the device cannot keep it, its state then as before.
bool Keep(const std::string& device, const char* object,
          const std::function<void(Site::AccessState&, const Site::DeviceLayout&)>& edit);

} // namespace detail
} // namespace conduit
