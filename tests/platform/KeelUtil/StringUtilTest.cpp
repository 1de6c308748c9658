/*
 * Pins down the string helpers with tables of inputs and exact results: splitting, replacing, hex
 * in both directions and comparison without case. A loop feeds each row to the helper, and
 * SCOPED_TRACE puts the row's name into a failure message. Output strings and lists start with
 * leftover content where the helper is expected to overwrite it.
 */
#include "Keel/StringUtil.h"

#include <gtest/gtest.h>

#include <cctype>

#include <string>
#include <vector>

namespace {

using namespace Keel::StringUtil;
using Pieces = std::vector<std::string>;

struct SplitRow {
    const char* name;
    std::string text;
    std::string sep;
    Pieces expected;
};

TEST(StringUtilTest, SplitStringDropsEmptyPiecesAndNeverTrims)
{
    // Matching runs left to right and resumes after each separator: in a:::b the match covers the
    // first two colons, so the third stays with the next piece as :b. An empty separator never
    // matches and gives the text back as one piece.
    const SplitRow rows[] = {
        {"plain", "a,b,c", ",", {"a", "b", "c"}},
        {"trailing separator", "dev1_0101,dev2_0011,", ",", {"dev1_0101", "dev2_0011"}},
        {"leading separator", ",a", ",", {"a"}},
        {"doubled separator", "a,,b", ",", {"a", "b"}},
        {"only separators", ",,,", ",", {}},
        {"empty text", "", ",", {}},
        {"blanks kept", " more secure ; 3/10000", ";", {" more secure ", " 3/10000"}},
        {"blank-only piece kept", "a, ,b", ",", {"a", " ", "b"}},
        {"no separator in text", "abc", ",", {"abc"}},
        {"range", "10-20", "-", {"10", "20"}},
        {"separator of two characters", "a::b:c::", "::", {"a", "b:c"}},
        {"overlapping separator", "a:::b", "::", {"a", ":b"}},
        {"empty separator", "a,b", "", {"a,b"}},
    };
    for (const SplitRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The two old entries must be gone afterwards; a SplitString that only appended would fail
        // every row.
        Pieces out = {"left", "over"};
        SplitString(out, row.text, row.sep);
        EXPECT_EQ(out, row.expected);
        // The overload taking a char can express only separators of one character, so the rows
        // with :: or an empty separator skip it.
        if (row.sep.size() == 1) {
            Pieces byChar = {"left", "over"};
            SplitString(byChar, row.text, row.sep[0]);
            EXPECT_EQ(byChar, row.expected);
        }
    }
}

struct ReplaceRow {
    const char* name;
    std::string text;
    std::string from;
    std::string to;
    std::string expected;
};

TEST(StringUtilTest, StringReplaceMakesOneLeftToRightPass)
{
    // Replaced text is not scanned again. In three commas the first two become one, and the third,
    // left without a partner, is copied, giving two. For the same reason replacing a by aa in aaa
    // ends at six letters instead of running forever.
    const ReplaceRow rows[] = {
        {"three commas become two", ",,,", ",,", ",", ",,"},
        {"device removed from list", "A,B,C,", "B,", ",", "A,,C,"},
        {"quotes doubled once", "O'Brien's", "'", "''", "O''Brien''s"},
        {"already doubled quotes doubled again", "''", "'", "''", "''''"},
        {"slashes in a date", "1990/07/04", "/", "-", "1990-07-04"},
        {"replacement contains the pattern", "aaa", "a", "aa", "aaaaaa"},
        {"removal", "a-b-c", "-", "", "abc"},
        {"empty from changes nothing", "abc", "", "x", "abc"},
        {"no match", "abc", "d", "x", "abc"},
        {"empty text", "", "a", "b", ""},
        {"whole text", "abc", "abc", "", ""},
    };
    for (const ReplaceRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::string s = row.text;
        // The call edits s in place and returns a reference to that same string, hence the
        // comparison of addresses.
        std::string& result = StringReplace(s, row.from, row.to);
        EXPECT_EQ(&result, &s);
        EXPECT_EQ(s, row.expected);
    }
}

TEST(StringUtilTest, HexRoundTripsEveryByteInUpperCase)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    // The length is passed separately because the very first byte is zero and would end a C
    // string.
    const std::string hex = Vlue2HexString(reinterpret_cast<const unsigned char*>(bytes.data()), 256);
    ASSERT_EQ(hex.size(), 512u);
    EXPECT_EQ(hex.substr(0, 8), "00010203");
    // Each byte takes two characters, so byte 0xAB (171) sits at index 342.
    EXPECT_EQ(hex.substr(2 * 0xAB, 2), "AB");
    EXPECT_EQ(hex.find_first_of("abcdef"), std::string::npos);
    EXPECT_EQ(HexString2Value(hex), bytes);

    std::string lower = hex;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(HexString2Value(lower), bytes);
}

struct HexRow {
    const char* name;
    std::string hex;
    int bufLen;
    // The count of decoded bytes, or -1 when the buffer form refuses the text or the buffer.
    int expectedCount;
    std::string bufferBytes; // what the buffer form writes
    std::string stringForm;  // what the string form returns
};

TEST(StringUtilTest, HexDecodingTable)
{
    // The explicit length keeps the final zero byte, which a plain conversion from the literal
    // would drop.
    const std::string ffd8(std::string("\xFF\xD8\xFF\x00", 4));
    // The two forms part ways in the last row: ABCD needs two bytes, so a buffer of one is
    // refused, while the string form has no such limit and returns both.
    const HexRow rows[] = {
        {"pairs", "FFD8ff00", 4, 4, ffd8, ffd8},
        {"trailing odd digit ignored", "ABC", 1, 1, "\xAB", "\xAB"},
        {"single digit gives nothing", "A", 0, 0, "", ""},
        {"empty", "", 0, 0, "", ""},
        {"not hex", "ABG0", 2, -1, "", ""},
        {"blank inside", "AB 0", 2, -1, "", ""},
        {"buffer too small", "ABCD", 1, -1, "", "\xAB\xCD"},
    };
    for (const HexRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Zeroed so that a refusal can be checked: for ABG0, a decoder that wrote as it went would
        // leave 0xAB in buf[0].
        unsigned char buf[8] = {};
        EXPECT_EQ(HexString2Value(row.hex, buf, row.bufLen), row.expectedCount);
        if (row.expectedCount >= 0) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(buf), static_cast<size_t>(row.expectedCount)),
                      row.bufferBytes);
        } else {
            EXPECT_EQ(buf[0], 0) << "a refused text must not leave a partial result";
        }
        EXPECT_EQ(HexString2Value(row.hex), row.stringForm);
    }
    EXPECT_EQ(Vlue2HexString(nullptr, 4), "");
}

// The strict reading takes whole pairs of hex digits only, and leaves nothing behind otherwise.
TEST(StringUtilTest, StrictHexDecoding)
{
    struct Row {
        const char* name;
        std::string hex;
        bool ok;
        std::string bytes;
    };
    // Unlike HexString2Value, which drops the odd digit of ABC and returns one byte, HexDecode
    // refuses the whole text.
    const Row rows[] = {
        {"pairs, either case", "FFD8ff00", true, std::string("\xFF\xD8\xFF\x00", 4)},
        {"empty", "", true, ""},
        {"odd digit count", "ABC", false, ""},
        {"not hex", "ABG0", false, ""},
        {"blank inside", "AB 0", false, ""},
        {"sign", "-1", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Must be emptied on refusal as well as for the empty text, which counts as a success.
        std::string out = "left over";
        EXPECT_EQ(row.ok, HexDecode(row.hex, out));
        EXPECT_EQ(row.bytes, out);
    }
    std::string every;
    for (int i = 0; i < 256; ++i)
        every += static_cast<char>(i);
    std::string back;
    EXPECT_TRUE(HexDecode(Vlue2HexString(reinterpret_cast<const unsigned char*>(every.data()), 256), back));
    EXPECT_EQ(every, back);
}

// ASCII letters compare without case; every other byte as it is.
TEST(StringUtilTest, CaseInsensitiveCompare)
{
    struct Row {
        const char* name;
        std::string a, b;
        bool equal;
    };
    // Setting bit 0x20 turns A into a, but it also turns [ (0x5B) into { (0x7B) and the byte 0x89
    // into 0xA9. Folding must therefore test for a letter first.
    const Row rows[] = {
        {"same", "Value", "Value", true},
        {"other case", "PersonelID", "personelid", true},
        {"keyword", "primary", "PRIMARY", true},
        {"digits and marks", "a_1-x", "A_1-X", true},
        {"different letter", "a", "b", false},
        {"prefix", "ab", "abc", false},
        {"brackets differ by the case bit only", "[", "{", false},
        {"at and backquote", "@", "`", false},
        {"non-ASCII letters are not folded", "\xC3\x89", "\xC3\xA9", false},
        {"empty", "", "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both orders are tried so that a comparison bounded by the length of one argument cannot
        // pass ab against abc.
        EXPECT_EQ(row.equal, EqualsNoCase(row.a, row.b));
        EXPECT_EQ(row.equal, EqualsNoCase(row.b, row.a));
    }
    EXPECT_TRUE(ContainsNoCase("varchar(64)", "CHAR"));
    EXPECT_TRUE(ContainsNoCase("BIGINT", "int"));
    EXPECT_FALSE(ContainsNoCase("REAL", "TEXT"));
    EXPECT_FALSE(ContainsNoCase("", "INT"));
    // An empty search text is found in everything, as with std::string::find.
    EXPECT_TRUE(ContainsNoCase("any", ""));
}

} // namespace
