#include "Keel/Error.h"

#include "Keel/TestingCore.h"

#include <mutex>

namespace Keel {
namespace {

thread_local Error::ErrorCode t_lastError{0, 0};

// What tests see as "the last error set anywhere"; never read by the module.
std::mutex& MirrorMutex()
{
    static std::mutex* m = new std::mutex;
    return *m;
}
Testing::LastErrorRecord g_mirror;

} // namespace

namespace Error {

ErrorCode GetLastError()
{
    return t_lastError;
}

void SetLastError(int source, int code)
{
    t_lastError = ErrorCode{source, code};
    std::lock_guard<std::mutex> lock(MirrorMutex());
    g_mirror.error = t_lastError;
    g_mirror.thread = std::this_thread::get_id();
}

} // namespace Error

namespace Testing {

LastErrorRecord LastErrorAnyThread()
{
    std::lock_guard<std::mutex> lock(MirrorMutex());
    return g_mirror;
}

} // namespace Testing
} // namespace Keel
