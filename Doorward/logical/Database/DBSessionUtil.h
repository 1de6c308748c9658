#pragma once

#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// Small helpers every table accessor shares.
namespace Doorward {
namespace DBSessionUtil {

// The length of the longest prefix of text of at most maxBytes bytes that ends on a character
// boundary, so a cut never leaves half a UTF-8 sequence behind. Only a sequence that the cut
// itself splits is dropped: stray continuation bytes after a whole character (damaged text)
// are cut like any other byte and the character before them is kept.
inline size_t CutLength(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text.size();
    const size_t end = maxBytes;
    // The lead byte of the last sequence that starts before the cut, at most 3 bytes back.
    for (size_t back = 1; back <= 3 && back <= end; ++back) {
        const unsigned char c = static_cast<unsigned char>(text[end - back]);
        if ((c & 0xC0) == 0x80)
            continue;
        const size_t length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        if (length <= back)
            return end; // that sequence is whole before the cut
        // Split only when the bytes it still needs follow as continuation bytes.
        for (size_t i = end; i < end - back + length; ++i) {
            if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
                return end;
        }
        return end - back;
    }
    return end;
}

inline std::string CutText(const std::string& text, size_t maxBytes)
{
    return text.substr(0, CutLength(text, maxBytes));
}

// Fills a fixed-width text field of a record: zeroed, then at most N - 1 bytes of text cut on a
// character boundary, always NUL-terminated.
template <size_t N> void CopyFixedText(char (&field)[N], std::string_view text)
{
    static_assert(N > 1, "a text field holds at least one byte and its terminator");
    std::memset(field, 0, N);
    const size_t n = CutLength(text, N - 1);
    if (n > 0) // an empty view may carry no pointer at all
        std::memcpy(field, text.data(), n);
}

// The longest prefix of UTF-8 text of at most maxUnits characters as a text editor counts them
// (UTF-16 units: a character beyond U+FFFF counts two and is never split).
inline std::string CutToCharacters(std::string_view text, size_t maxUnits)
{
    size_t units = 0;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80             ? 1
                              : (c & 0xE0) == 0xC0 ? 2
                              : (c & 0xF0) == 0xE0 ? 3
                              : (c & 0xF8) == 0xF0 ? 4
                                                   : 1;
        const size_t need = length == 4 ? 2 : 1;
        if (units + need > maxUnits)
            break;
        units += need;
        i += length;
    }
    return std::string(text.substr(0, i < text.size() ? i : text.size()));
}

// A field held as a string is the module's own and has no byte width: it takes the text whole.
inline void CopyFixedText(std::string& field, std::string_view text)
{
    field.assign(text.data(), text.size());
}

// Runs read(collect), which hands each record it reads to collect, and appends the records to
// out only when read returns true, so a failed read appends nothing.
template <class T, class Read> bool AppendWhenWhole(std::vector<T>& out, Read read)
{
    std::vector<T> got;
    if (!read([&got](const T& item) { got.push_back(item); }))
        return false;
    if (out.empty())
        out.swap(got);
    else
        out.insert(out.end(), std::make_move_iterator(got.begin()), std::make_move_iterator(got.end()));
    return true;
}

// Logs, once per call, a row whose coded column did not decode: its table and key, never the
// stored text.
void LogUndecodableRow(const char* table, const std::string& key);

} // namespace DBSessionUtil
} // namespace Doorward
