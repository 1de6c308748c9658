/*
 * Converts a hexadecimal fingerprint text into the fixed 512-byte buffer of a template, pair by
 * pair.
 */
#include "logical/Personel/FingerData.h"

#include <algorithm>
#include <cstring>

namespace Doorward {

namespace {

const size_t kTemplateBytes = 512;

// A character that is no hexadecimal digit counts as 0.
unsigned char HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<unsigned char>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned char>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned char>(c - 'A' + 10);
    return 0;
}

} // namespace

void HexStringToBytes(unsigned char* buffer, const std::string& text)
{
    std::memset(buffer, 0, kTemplateBytes);
    // The smaller limit keeps both the text reads and the buffer writes in range. The text "4Fa"
    // gives one pair, so byte 0 becomes 4 * 16 + 15 = 79 and the last "a" is left out.
    const size_t pairs = std::min(text.size() / 2, kTemplateBytes);
    for (size_t i = 0; i < pairs; ++i)
        buffer[i] = static_cast<unsigned char>(HexDigit(text[2 * i]) * 16 + HexDigit(text[2 * i + 1]));
}

} // namespace Doorward
