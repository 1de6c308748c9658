#pragma once

#include <cstddef>
#include <cstring>
#include <string>

namespace Doorward {

// The text of a fixed-width record field, read no further than the field even when a caller
// left it without its terminator.
template <size_t N>
std::string FixedText(const char (&field)[N])
{
    return std::string(field, ::strnlen(field, N));
}

} // namespace Doorward
