#pragma once

#include <cstdint>
#include <string>

namespace Doorward {

// One finger of a person: the reader's quality and the template as hexadecimal text, two
// digits per byte (a 512-byte template is 1024 characters).
struct FingerData {
    int32_t FingerQuality = 0;
    std::string FingerContent;

    bool operator==(const FingerData& other) const
    {
        return FingerQuality == other.FingerQuality && FingerContent == other.FingerContent;
    }
    bool operator!=(const FingerData& other) const { return !(*this == other); }
};

// The fingerprint type stored beside a finger: 1 for a full 512-byte template, 2 otherwise.
inline int32_t FingerTypeOf(const std::string& content)
{
    return content.size() == 1024 ? 1 : 2;
}

// The reader's binary template from a template text: a 512-byte buffer, cleared, then one byte
// per pair of characters (a character that is no hexadecimal digit counts as 0); a trailing odd
// character and text beyond 1024 characters are not used.
void HexStringToBytes(unsigned char* buffer, const std::string& text);

} // namespace Doorward
