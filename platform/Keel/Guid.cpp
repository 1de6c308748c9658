#include "Keel/Guid.h"

#include "Keel/StringUtil.h"

#include <openssl/rand.h>

#include <mutex>
#include <random>

namespace Keel {
namespace {

struct GuidSequence {
    std::mutex mutex;
    bool active = false;
    std::string prefix;
    unsigned long long next = 1;
};

GuidSequence& Sequence()
{
    static GuidSequence s;
    return s;
}

std::string Format(const unsigned char (&b)[16])
{
    return StringUtil::Vlue2HexString(b, 4) + '-' + StringUtil::Vlue2HexString(b + 4, 2) + '-' +
           StringUtil::Vlue2HexString(b + 6, 2) + '-' + StringUtil::Vlue2HexString(b + 8, 2) + '-' +
           StringUtil::Vlue2HexString(b + 10, 6);
}

// Only reached when the system's random source is unusable: identifiers must still be new
// on every call, so a seeded generator is better than failing.
void FallbackBytes(unsigned char (&b)[16])
{
    static std::mutex m;
    static std::mt19937_64 gen{std::random_device{}()};
    std::lock_guard<std::mutex> lock(m);
    for (int i = 0; i < 16; i += 8) {
        const unsigned long long v = gen();
        for (int k = 0; k < 8; ++k)
            b[i + k] = static_cast<unsigned char>(v >> (8 * k));
    }
}

} // namespace

namespace Testing {

void SetGuidSequence(const std::string& prefix)
{
    GuidSequence& s = Sequence();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.active = true;
    s.prefix = prefix;
    s.next = 1;
}

void ClearGuidSequence()
{
    GuidSequence& s = Sequence();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.active = false;
    s.prefix.clear();
    s.next = 1;
}

} // namespace Testing

namespace GuidUtil {

std::string CreateGuid()
{
    {
        GuidSequence& s = Sequence();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.active) {
            // The counter is zero-padded so that the whole text keeps the usual 36 characters.
            std::string number = std::to_string(s.next++);
            if (s.prefix.size() + number.size() < 36)
                number.insert(0, 36 - s.prefix.size() - number.size(), '0');
            return s.prefix + number;
        }
    }
    unsigned char b[16];
    if (RAND_bytes(b, sizeof b) != 1)
        FallbackBytes(b);
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40); // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80); // RFC 4122 variant
    return Format(b);
}

} // namespace GuidUtil
} // namespace Keel
