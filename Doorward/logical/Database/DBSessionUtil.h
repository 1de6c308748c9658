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
// boundary, so a cut never leaves half a UTF-8 sequence behind.
inline size_t CutLength(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text.size();
    size_t end = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

inline std::string CutText(const std::string& text, size_t maxBytes)
{
    return text.substr(0, CutLength(text, maxBytes));
}

// Fills a fixed-width text field of a record: zeroed, then at most N - 1 bytes of text cut on a
// character boundary, always NUL-terminated.
template <size_t N>
void CopyFixedText(char (&field)[N], std::string_view text)
{
    static_assert(N > 1, "a text field holds at least one byte and its terminator");
    std::memset(field, 0, N);
    const size_t n = CutLength(text, N - 1);
    if (n > 0) // an empty view may carry no pointer at all
        std::memcpy(field, text.data(), n);
}

// Runs read(collect), which hands each record it reads to collect, and appends the records to
// out only when read returns true, so a failed read appends nothing.
template <class T, class Read>
bool AppendWhenWhole(std::vector<T>& out, Read read)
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
