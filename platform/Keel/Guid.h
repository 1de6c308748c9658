#pragma once

#include <string>

namespace Keel {
namespace GuidUtil {

// A new identifier on every call: 36 upper-case characters "8-4-4-4-12" from a random
// (version 4) source. Callers may cut it (24 or 32 characters) and keep it unique enough.
std::string CreateGuid();

} // namespace GuidUtil
} // namespace Keel
