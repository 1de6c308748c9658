#include "logical/Database/IntArrayText.h"

#include <cctype>

namespace Doorward {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// One piece as an unsigned 32-bit decimal; false (value 0) for anything else.
bool ParsePiece(const std::string& text, size_t begin, size_t end, uint32_t& value)
{
    value = 0;
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    if (begin == end)
        return true; // an empty piece stands for 0
    uint64_t number = 0;
    for (size_t i = begin; i < end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        number = number * 10 + static_cast<uint64_t>(text[i] - '0');
        if (number > UINT32_MAX)
            return false;
    }
    value = static_cast<uint32_t>(number);
    return true;
}

} // namespace

std::string JoinIntArray(const uint32_t* values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ',';
        text += std::to_string(values[i]);
    }
    return text;
}

bool SplitIntArray(const std::string& text, uint32_t* values, int count)
{
    bool ok = true;
    size_t begin = 0;
    for (int i = 0; i < count; ++i) {
        const size_t comma = text.find(',', begin);
        const size_t end = comma == std::string::npos ? text.size() : comma;
        uint32_t value = 0;
        if (!ParsePiece(text, begin, end, value))
            ok = false;
        values[i] = value;
        if (comma == std::string::npos)
            break;
        begin = comma + 1;
    }
    return ok;
}

} // namespace Doorward
