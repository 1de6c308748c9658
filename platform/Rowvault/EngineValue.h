#pragma once

// Inside the wrapper only: the one rule by which every read path converts a value. The rule
// is the engine's own (the sqlite3_value_* conversions): the streamed row reads its column's
// value through it, and a value held in a record set is handed to the engine for it, so a
// text such as "1e3" or " 12" reads the same on both roads.
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string_view>

namespace Rowvault {

class CSQLite3Value;

namespace detail {

int64_t ValueInt64(sqlite3_value* v);
double ValueDouble(sqlite3_value* v);
// The value's text as the engine writes it ("" for NULL); valid until the value changes.
std::string_view ValueText(sqlite3_value* v);

// Binds value to parameter index of stmt by its own type; the bytes must outlive the run.
int BindOne(sqlite3_stmt* stmt, int index, const CSQLite3Value& value);

// Hands read the engine's own copy of value (bound to a scratch statement of this thread);
// false when the engine could not be reached, and read is not called.
bool WithEngineValue(const CSQLite3Value& value, const std::function<void(sqlite3_value*)>& read);

} // namespace detail
} // namespace Rowvault
