/*
 * Tells a picture's format by comparing the first eight bytes of the file with known signatures;
 * the file name's extension plays no part.
 */
#include "Keel/ImageUtil.h"

#include <cstdio>
#include <cstring>

namespace Keel {
namespace ImageUtil {

int CheckImageFormat(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return -1;
    unsigned char head[8] = {};
    const size_t n = std::fread(head, 1, sizeof head, f);
    const bool failed = std::ferror(f) != 0; // a folder opens but cannot be read
    std::fclose(f);
    if (failed)
        return -1;

    static const unsigned char kJpeg[] = {0xFF, 0xD8, 0xFF};
    static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length test keeps the zero fill of a short read out of the comparison: a two-byte file
    // can match "BM" but not the three-byte JPEG mark.
    auto starts = [&](const void* magic, size_t len) { return n >= len && std::memcmp(head, magic, len) == 0; };
    if (starts(kJpeg, sizeof kJpeg))
        return 1;
    if (starts(kPng, sizeof kPng))
        return 2;
    if (starts("BM", 2))
        return 3;
    if (starts("GIF87a", 6) || starts("GIF89a", 6))
        return 4;
    return 0;
}

} // namespace ImageUtil
} // namespace Keel
