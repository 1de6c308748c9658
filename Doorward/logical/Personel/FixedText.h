#pragma once

#include <cstddef>
#include <cstring>
#include <string>

namespace Doorward {

// The text of a fixed-width record field, read no further than the field even when a caller
// left it without its terminator.
template <size_t N> std::string FixedText(const char (&field)[N])
{
    return std::string(field, ::strnlen(field, N));
}

// A field held as a string is read whole.
inline const std::string& FixedText(const std::string& field)
{
    return field;
}

// Fills a fixed-width record field: zeroed, then as much of the text as fits before the
// terminator, cut before a UTF-8 sequence that would not fit whole.
template <size_t N> void SetFixedText(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    size_t length = text.size() < N - 1 ? text.size() : N - 1;
    if (length < text.size()) {
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(field, text.data(), length);
}

// A field held as a string takes the text whole.
inline void SetFixedText(std::string& field, const std::string& text)
{
    field = text;
}

} // namespace Doorward
