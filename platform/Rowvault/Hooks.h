#pragma once

// Inside the wrapper only: where its calls meet the test hooks of Testing.h.
#include "Rowvault/Testing.h"

#include <string>

namespace Rowvault {
namespace detail {

struct Injected {
    int code = 0;
    std::string text;
};

// True (and the failure filled in) when a fault rule takes this call.
bool TakeFailure(Testing::Op op, const std::string& subject, Injected& out);
// True (with the rows to hand out first and the failure) when a rule breaks off this stream.
bool TakeStreamFailure(const std::string& sql, int& rows, Injected& out);
void ApplyLatency();
bool LogActive();
void Record(Testing::Op op, const std::string& path, const std::string& sql, int result, int depth);
// True with the key when a test replaced the static key.
bool StaticKeyOverride(std::string& key);
// The engine's text for a code, with the one text callers compare for a keyed file.
std::string TextOf(int code, const char* engineText);

} // namespace detail
} // namespace Rowvault
