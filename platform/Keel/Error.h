#pragma once

namespace Keel {
namespace Error {

// The failure of the last call that recorded one, as (source, code): source names the
// library that failed (1 the device network library, 13 the host), code its error number.
struct ErrorCode {
    int source;
    int code;
};

// Per thread: a worker's failure does not overwrite what the caller's thread recorded.
// A new thread starts with (0, 0); a successful call leaves the value as it was.
ErrorCode GetLastError();
void SetLastError(int source, int code);

} // namespace Error
} // namespace Keel
