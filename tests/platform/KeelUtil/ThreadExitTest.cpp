#include "Keel/ThreadExit.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <pthread.h>

namespace {

std::atomic<bool> g_threadStateFreed{false};

// Per-thread state whose tear-down takes a while, as a library's can.
struct SlowThreadState {
    ~SlowThreadState()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        g_threadStateFreed = true;
    }
};

// A pool's waitForDone returns once its threads finished their work; the wait for their names
// returns once their per-thread state is gone too.
TEST(ThreadExit, APoolThreadsStateIsGoneOnceItsNameIs)
{
    g_threadStateFreed = false;
    {
        QThreadPool pool;
        pool.start([] {
            thread_local SlowThreadState state;
            (void)state;
        });
        ASSERT_TRUE(pool.waitForDone(10000));
    }
    ASSERT_TRUE(Keel::WaitUntilNoThreadNamed("Thread (pooled)", 10000));
    EXPECT_TRUE(g_threadStateFreed);
}

TEST(ThreadExit, AThreadThatStaysIsWaitedForOnlyUntilTheTimeout)
{
    std::promise<void> release;
    std::promise<void> named;
    std::thread stays([&release, &named] {
        pthread_setname_np(pthread_self(), "keel-stays-long");
        named.set_value();
        release.get_future().wait();
    });
    named.get_future().wait();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Keel::WaitUntilNoThreadNamed("keel-stays-long", 50));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    // Longer names are compared as the kernel keeps them: their first 15 characters.
    EXPECT_FALSE(Keel::WaitUntilNoThreadNamed("keel-stays-longer-still", 10));
    release.set_value();
    stays.join();
    EXPECT_TRUE(Keel::WaitUntilNoThreadNamed("keel-stays-long", 1000));
}

} // namespace
