#include "Keel/Error.h"
#include "Keel/TestingCore.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

bool Same(const Keel::Error::ErrorCode& a, int source, int code)
{
    return a.source == source && a.code == code;
}

} // namespace

TEST(KeelErrorTest, LastErrorBelongsToTheThreadThatSetIt)
{
    Keel::Error::SetLastError(13, 7009);

    Keel::Error::ErrorCode workerStart{-1, -1};
    Keel::Error::ErrorCode workerAfter{-1, -1};
    Keel::Testing::LastErrorRecord mirrorInWorker;
    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        workerStart = Keel::Error::GetLastError();
        Keel::Error::SetLastError(1, 42);
        workerAfter = Keel::Error::GetLastError();
        mirrorInWorker = Keel::Testing::LastErrorAnyThread();
    });
    worker.join();

    EXPECT_TRUE(Same(workerStart, 0, 0)) << "a new thread starts clear";
    EXPECT_TRUE(Same(workerAfter, 1, 42));
    EXPECT_TRUE(Same(Keel::Error::GetLastError(), 13, 7009)) << "the worker's failure stays on the worker";
    EXPECT_TRUE(Same(mirrorInWorker.error, 1, 42));
    EXPECT_EQ(mirrorInWorker.thread, workerId);

    // The caller copies a worker's error over, as a busy-dialog runner does.
    Keel::Error::SetLastError(workerAfter.source, workerAfter.code);
    EXPECT_TRUE(Same(Keel::Error::GetLastError(), 1, 42));
    const Keel::Testing::LastErrorRecord mirror = Keel::Testing::LastErrorAnyThread();
    EXPECT_EQ(mirror.thread, std::this_thread::get_id());
}
