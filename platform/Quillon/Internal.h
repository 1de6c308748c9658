#pragma once

// Shared by the library's sources only.
namespace Quillon {
namespace detail {
// Sets the calling thread's last error; returns -1.
int Fail(unsigned code);
} // namespace detail
} // namespace Quillon
