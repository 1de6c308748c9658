#pragma once

#include <cstdint>
#include <string>

namespace Win32 {

// Bytes free to the caller on the volume of path; -1 when it cannot be read.
int64_t FreeBytesAvailable(const std::string& path);

namespace Testing {
// A full (or roomy) disk for tests: every query answers bytes; a negative value ends it.
void SetFreeBytesOverride(int64_t bytes);
} // namespace Testing

} // namespace Win32
