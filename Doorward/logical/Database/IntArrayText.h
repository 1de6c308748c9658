#pragma once

#include <cstdint>
#include <string>

namespace Doorward {

// Lists of unsigned 32-bit numbers kept in one text column as decimals joined by commas
// (the four door-right masks of a card on a device).

// "1,0,0,2147483648": no sign, no trailing comma; "" when count is below 1.
std::string JoinIntArray(const uint32_t* values, int count);

// Parses the first count pieces of text (split at each comma) into values. A piece's position
// is its index, so an empty piece gives 0 rather than shifting the pieces after it; entries
// beyond the pieces keep their values, further pieces are ignored. A piece that is not an
// unsigned 32-bit decimal (blanks around it allowed) gives 0 and makes the result false.
bool SplitIntArray(const std::string& text, uint32_t* values, int count);

} // namespace Doorward
