/*
 * Text helpers that split, replace, quote, compare and convert between bytes and hex digits. Both
 * HexString2Value forms and HexDecode go through DecodePairs, which reads each digit with
 * HexDigitValue; they differ in how they treat an odd length and report failure. Case folding
 * covers ASCII letters only and ignores the locale. The functions share no state.
 */
#include "Keel/StringUtil.h"

namespace Keel {
namespace StringUtil {
int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

namespace {

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

void SplitString(std::vector<std::string>& out, const std::string& text, const std::string& sep)
{
    out.clear();
    if (sep.empty()) {
        if (!text.empty())
            out.push_back(text);
        return;
    }
    size_t start = 0;
    // "a,,b" with "," gives "a" from 0 to 1, an empty piece at 2 that is dropped, and "b" from 3.
    // After the last piece start is past text.size(), as sep is not empty here, so the loop ends.
    while (start <= text.size()) {
        size_t end = text.find(sep, start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            out.push_back(text.substr(start, end - start));
        start = end + sep.size();
    }
}

void SplitString(std::vector<std::string>& out, const std::string& text, char sep)
{
    SplitString(out, text, std::string(1, sep));
}

std::string& StringReplace(std::string& s, const std::string& from, const std::string& to)
{
    if (from.empty())
        return s;
    std::string result;
    size_t start = 0;
    for (size_t hit = s.find(from); hit != std::string::npos; hit = s.find(from, start)) {
        result.append(s, start, hit - start);
        result += to;
        start = hit + from.size();
    }
    // A hit moves start on by at least one character, since from is not empty, so 0 can only mean
    // no hit.
    if (start == 0)
        return s; // nothing found
    result.append(s, start, std::string::npos);
    s.swap(result);
    return s;
}

namespace {

// The bytes of the first 2 * count digits of hex into buf; false (buf untouched) when one of
// them is not hex, so a refused text leaves no partial bytes behind.
bool DecodePairs(std::string_view hex, size_t count, unsigned char* buf)
{
    // Callers must ensure that hex holds at least 2 * count characters, as no index is checked
    // here.
    for (size_t i = 0; i < 2 * count; ++i) {
        if (HexDigitValue(hex[i]) < 0)
            return false;
    }
    for (size_t i = 0; i < count; ++i)
        buf[i] = static_cast<unsigned char>(HexDigitValue(hex[2 * i]) * 16 + HexDigitValue(hex[2 * i + 1]));
    return true;
}

} // namespace

int HexString2Value(const std::string& hex, unsigned char* buf, int bufLen)
{
    const size_t count = hex.size() / 2;
    // A null buf is accepted when there is nothing to write, so an empty or one-character hex
    // returns 0.
    if (bufLen < 0 || static_cast<size_t>(bufLen) < count || (count > 0 && !buf))
        return -1;
    return DecodePairs(hex, count, buf) ? static_cast<int>(count) : -1;
}

bool HexDecode(std::string_view hex, std::string& out)
{
    out.clear();
    if (hex.size() % 2)
        return false;
    // Decoding goes to a local string and is swapped in only on success, so out stays empty after
    // a refusal.
    std::string bytes(hex.size() / 2, '\0');
    if (!DecodePairs(hex, bytes.size(), reinterpret_cast<unsigned char*>(&bytes[0])))
        return false;
    out.swap(bytes);
    return true;
}

std::string DoubleQuoted(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    // The text a"b comes out as "a""b".
    for (char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    quoted += '"';
    return quoted;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

bool ContainsNoCase(std::string_view text, std::string_view word)
{
    if (word.size() > text.size())
        return false;
    // An empty word matches at the first position, even in an empty text.
    for (size_t at = 0; at + word.size() <= text.size(); ++at) {
        if (EqualsNoCase(text.substr(at, word.size()), word))
            return true;
    }
    return false;
}

std::string HexString2Value(const std::string& hex)
{
    std::string out(hex.size() / 2, '\0');
    const int n = HexString2Value(hex, reinterpret_cast<unsigned char*>(&out[0]), static_cast<int>(out.size()));
    if (n < 0)
        return std::string();
    return out;
}

std::string Vlue2HexString(const unsigned char* data, int len)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    if (!data || len <= 0)
        return out;
    out.reserve(static_cast<size_t>(len) * 2);
    for (int i = 0; i < len; ++i) {
        // High half first: the byte 0xAF gives digits[10] and digits[15], "AF".
        out += digits[data[i] >> 4];
        out += digits[data[i] & 0x0F];
    }
    return out;
}

} // namespace StringUtil
} // namespace Keel
