#include "logical/Database/DBSessionUtil.h"

#include <gtest/gtest.h>

#include <string>

using Doorward::DBSessionUtil::CopyFixedText;
using Doorward::DBSessionUtil::CutLength;

// A cut to a fixed width drops only the sequence it splits; whole characters before damaged
// bytes, and the damaged bytes themselves, are cut like any other byte.
TEST(DBSessionUtilTest, CutKeepsWholeCharacters)
{
    struct Row {
        const char* name;
        std::string text;
        size_t maxBytes;
        size_t expected;
    };
    const std::string e = "\xC3\xA9";            // 2 bytes
    const std::string door = "\xE9\x97\xA8";     // 3 bytes
    const std::string face = "\xF0\x9F\x98\x80"; // 4 bytes
    const Row rows[] = {
        {"fits", "abc", 3, 3},
        {"ascii cut", "abcdef", 4, 4},
        {"cut after a whole character", "a" + e + "b", 3, 3},
        {"cut inside a 2-byte character", "a" + e, 2, 1},
        {"cut inside a 3-byte character, 1 byte in", "ab" + door, 3, 2},
        {"cut inside a 3-byte character, 2 bytes in", "ab" + door, 4, 2},
        {"cut inside a 4-byte character, 3 bytes in", face + "x", 3, 0},
        {"cut after a 4-byte character", face + "x", 4, 4},
        {"stray continuation bytes after a whole character", "a" + e + "\x80\x80\x80", 3, 3},
        {"stray bytes after a 3-byte character", door + "\xBF\xBF", 4, 4},
        {"stray bytes after an ascii letter", "ab\x80\x80\x80\x80", 3, 3},
        {"only continuation bytes", "\x80\x80\x80\x80\x80", 2, 2},
        {"lead byte whose sequence was already broken",
         "a\xE9"
         "bc",
         2, 2},
        {"zero width", "abc", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.expected, CutLength(row.text, row.maxBytes));
    }

    // A fixed field keeps the character before stray bytes and stays terminated.
    char field[4];
    CopyFixedText(field, "a" + e + "\x80\x80");
    EXPECT_EQ("a" + e, std::string(field));
    CopyFixedText(field, "ab" + door);
    EXPECT_EQ("ab", std::string(field));
}
