#pragma once

#include <array>

namespace Doorward {

// A person's attendance rules: join, free sign in, free sign out, overtime effective,
// holiday effective, shift by organisation (0 or 1 each), in the byte layout the host's
// attendance manager reads and writes.
struct AttendanceInfo {
    std::array<unsigned char, 6> Flags{};
};

} // namespace Doorward
