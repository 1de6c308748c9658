// The run-time fingerprint comparison module the host ships beside its program: compares one
// 512-byte probe with consecutive 512-byte templates. Two templates match when at least 90 %
// of their bytes agree, so a second reading of the same finger (a few bytes apart) matches.
#include <cstddef>

namespace {
constexpr int kTemplateSize = 512;
constexpr int kMaxResults = 200;
constexpr int kMatchBytes = kTemplateSize * 9 / 10;
} // namespace

extern "C" __attribute__((visibility("default"))) int
Check_Duplicate(unsigned char* probe, unsigned char* templates, int count, int level, int* results, int* resultCount)
{
    (void)level;
    if (!probe || !results || !resultCount || count < 0 || (count > 0 && !templates))
        return -1;
    *resultCount = 0;
    for (int slot = 0; slot < count; ++slot) {
        const unsigned char* t = templates + static_cast<size_t>(slot) * kTemplateSize;
        int same = 0;
        for (int i = 0; i < kTemplateSize; ++i)
            same += probe[i] == t[i];
        if (same < kMatchBytes)
            continue;
        if (*resultCount >= kMaxResults)
            return -4;
        results[(*resultCount)++] = slot;
    }
    return 0;
}
