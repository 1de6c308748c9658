#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Keel {
namespace StringUtil {

// Splits text at every occurrence of sep. out is cleared first; empty pieces are dropped and
// nothing is trimmed, so blanks inside and around pieces are kept. An empty sep gives the
// whole text as one piece.
void SplitString(std::vector<std::string>& out, const std::string& text, const std::string& sep);
void SplitString(std::vector<std::string>& out, const std::string& text, char sep);

// Replaces every occurrence of from by to in one left-to-right pass: matches do not overlap
// and replaced text is not searched again. An empty from changes nothing. Returns s.
std::string& StringReplace(std::string& s, const std::string& from, const std::string& to);

// Two hex digits (either case) per byte; a trailing odd digit is ignored. Returns the number
// of bytes written, or -1 when a digit is not hex or buf has fewer than hex.size() / 2 bytes.
int HexString2Value(const std::string& hex, unsigned char* buf, int bufLen);
// The same into a byte string; "" when a digit is not hex.
std::string HexString2Value(const std::string& hex);

// The value of one hex digit of either case; -1 for any other character.
int HexDigitValue(char c);
// Upper-case hex text of the bytes.
std::string Vlue2HexString(const unsigned char* data, int len);
// Strict reading of a hex text: an even number of hex digits (either case), each pair one
// byte. False, out cleared, for anything else.
bool HexDecode(std::string_view hex, std::string& out);

// text between double quotes, each quote inside doubled: the quoting of SQL identifiers and of
// CSV fields alike.
std::string DoubleQuoted(std::string_view text);

// Equal but for the case of ASCII letters (identifiers, keywords, option words); other bytes,
// UTF-8 among them, compare as they are.
bool EqualsNoCase(std::string_view a, std::string_view b);
// True when text holds word anywhere, ASCII case aside.
bool ContainsNoCase(std::string_view text, std::string_view word);

} // namespace StringUtil
} // namespace Keel
