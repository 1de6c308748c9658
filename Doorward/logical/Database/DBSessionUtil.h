#pragma once

#include <cstddef>
#include <cstring>
#include <string>

// Small helpers every table accessor shares.
namespace Doorward {
namespace DBSessionUtil {

// The longest prefix of text of at most maxBytes bytes that ends on a character boundary, so a
// cut never leaves half a UTF-8 sequence behind.
inline std::string CutText(const std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    size_t end = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// Fills a fixed-width text field of a record: zeroed, then at most N - 1 bytes of text cut on a
// character boundary, always NUL-terminated.
template <size_t N>
void CopyFixedText(char (&field)[N], const std::string& text)
{
    static_assert(N > 1, "a text field holds at least one byte and its terminator");
    std::memset(field, 0, N);
    const std::string cut = CutText(text, N - 1);
    std::memcpy(field, cut.data(), cut.size());
}

// Logs, once per call, a row whose coded column did not decode: its table and key, never the
// stored text.
void LogUndecodableRow(const char* table, const std::string& key);

} // namespace DBSessionUtil
} // namespace Doorward
