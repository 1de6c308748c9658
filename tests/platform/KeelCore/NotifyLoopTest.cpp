#include "TaskProbe.h"

#include "Keel/MessageLoopForNotify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using KeelCoreTest::CProbe;
using KeelCoreTest::CProbeDelayTask;
using KeelCoreTest::CProbeTask;

namespace {

Keel::CMessageLoopForNotify* Loop()
{
    return Keel::CMessageLoopForNotify::Instance();
}

// A test that stopped the loop leaves it running for the next one.
class KeelNotifyLoopTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Loop()->Resume();
        Loop()->Start();
        ASSERT_TRUE(Loop()->WaitIdle());
    }
};

} // namespace

TEST_F(KeelNotifyLoopTest, TasksFromSeveralPostersRunInPostingOrderOnOneOtherThread)
{
    constexpr int kPosters = 4;
    constexpr int kPerPoster = 300;
    CProbe probe;
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
        posters.emplace_back([&probe, p] {
            for (int i = 0; i < kPerPoster; ++i)
                EXPECT_TRUE(Loop()->PostTask(new CProbeTask(probe, p * kPerPoster + i)));
        });
    }
    for (auto& t : posters)
        t.join();
    ASSERT_TRUE(Loop()->Flush());

    const auto runs = probe.Runs();
    ASSERT_EQ(runs.size(), static_cast<size_t>(kPosters * kPerPoster));
    std::vector<int> last(kPosters, -1);
    for (const auto& run : runs) {
        const int poster = run.id / kPerPoster;
        EXPECT_GT(run.id, last[poster]) << "out of order for poster " << poster;
        last[poster] = run.id;
        EXPECT_EQ(run.thread, runs[0].thread);
        EXPECT_NE(run.thread, std::this_thread::get_id());
    }
    for (const auto& t : posters)
        EXPECT_NE(runs[0].thread, t.get_id());
    // Every task was deleted after its run, on the loop thread.
    const auto deletes = probe.Deletes();
    ASSERT_EQ(deletes.size(), runs.size());
    for (const auto& d : deletes)
        EXPECT_EQ(d.thread, runs[0].thread);
}

TEST_F(KeelNotifyLoopTest, PostFromTheLoopThreadQueuesBehindTheRunningTask)
{
    CProbe probe;
    std::atomic<bool> outerFinished{false};
    std::atomic<bool> innerSawOuterFinished{false};
    std::atomic<bool> outerOnLoop{false};
    std::atomic<bool> innerAccepted{false};
    auto* outer = new CProbeTask(probe, 1, [&] {
        outerOnLoop = Loop()->IsLoopThread();
        innerAccepted =
            Loop()->PostTask(new CProbeTask(probe, 2, [&] { innerSawOuterFinished = outerFinished.load(); }));
        // Still inside the outer task: the inner one must not have run.
        EXPECT_EQ(probe.Runs().size(), 1u);
        outerFinished = true;
    });
    ASSERT_TRUE(Loop()->PostTask(outer));
    ASSERT_TRUE(Loop()->WaitIdle());

    EXPECT_TRUE(outerOnLoop.load());
    EXPECT_FALSE(Loop()->IsLoopThread());
    EXPECT_TRUE(innerAccepted.load());
    EXPECT_TRUE(innerSawOuterFinished.load());
    EXPECT_EQ(probe.RunOrder(), (std::vector<int>{1, 2}));
    const auto runs = probe.Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].thread, runs[0].thread);
}

TEST_F(KeelNotifyLoopTest, DelayTaskRunsAgainWhileOtherTasksFlowThenIsDeletedOnTheLoop)
{
    CProbe probe;
    std::atomic<bool> released{false};
    constexpr int kDelayId = 100;
    ASSERT_TRUE(Loop()->PostDelayTask(new CProbeDelayTask(probe, kDelayId, [&] { return released.load(); })));

    // Ordinary tasks keep running while the delay task is still pending.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 10; ++i)
            ASSERT_TRUE(Loop()->PostTask(new CProbeTask(probe, round * 10 + i)));
        ASSERT_TRUE(Loop()->Flush());
    }
    int normalRuns = 0;
    for (const auto& run : probe.Runs())
        normalRuns += run.id != kDelayId;
    EXPECT_EQ(normalRuns, 30);
    EXPECT_EQ(probe.Deletes().size(), 30u) << "the delay task is still held";

    released = true;
    ASSERT_TRUE(Loop()->WaitIdle());
    const auto deletes = probe.Deletes();
    ASSERT_EQ(deletes.size(), 31u);
    EXPECT_EQ(deletes.back().id, kDelayId);
    int delayRuns = 0;
    for (const auto& run : probe.Runs()) {
        if (run.id == kDelayId) {
            ++delayRuns;
            EXPECT_EQ(run.thread, deletes.back().thread);
        }
    }
    EXPECT_GE(delayRuns, 2) << "released only on a later run";
    EXPECT_NE(deletes.back().thread, std::this_thread::get_id());
}

TEST_F(KeelNotifyLoopTest, PendingDelayTaskIsRetriedInSpacedPassesNotInASpin)
{
    // Five runs of a task that stays delayed: the first comes from the queue, the second
    // may follow at once, each later one waits out a full pass interval.
    constexpr int kRuns = 5;
    std::mutex m;
    std::condition_variable cv;
    int runs = 0;
    struct CCountingDelay : Keel::CDelayTask {
        std::function<void()> onRun;
        void Run() override { onRun(); }
    };
    auto* task = new CCountingDelay;
    task->onRun = [&] {
        std::lock_guard<std::mutex> lock(m);
        ++runs;
        cv.notify_all();
    };
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Loop()->PostDelayTask(task));
    {
        std::unique_lock<std::mutex> lock(m);
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(30), [&] { return runs >= kRuns; }));
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, (kRuns - 2) * std::chrono::milliseconds(50));
    Loop()->Stop(); // deletes the task that is still pending
}

TEST_F(KeelNotifyLoopTest, StopDrainsGivesDelayTasksALastRunAndRefusesLaterPosts)
{
    CProbe probe;
    std::atomic<bool> released{false};
    Loop()->Pause();
    ASSERT_TRUE(Loop()->PostDelayTask(new CProbeDelayTask(probe, 10, [&] { return released.load(); })));
    ASSERT_TRUE(Loop()->PostTask(new CProbeTask(probe, 1)));
    ASSERT_TRUE(Loop()->PostTask(new CProbeTask(probe, 2, [&] { released = true; })));
    ASSERT_TRUE(Loop()->PostDelayTask(new CProbeDelayTask(probe, 20, [] { return false; })));

    Loop()->Stop(); // ends the pause, runs everything queued, then one last delay pass

    EXPECT_FALSE(Loop()->IsRunning());
    const std::vector<int> order = probe.RunOrder();
    auto first = [&](int id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
    auto last = [&](int id) { return std::find(order.rbegin(), order.rend(), id).base() - order.begin() - 1; };
    auto count = [&](int id) { return std::count(order.begin(), order.end(), id); };
    // Queued tasks ran in posting order, each once.
    EXPECT_LT(first(10), first(1));
    EXPECT_LT(first(1), first(2));
    EXPECT_LT(first(2), first(20));
    EXPECT_EQ(count(1), 1);
    EXPECT_EQ(count(2), 1);
    // Released by task 2, task 10 got a run after it; task 20 got its last run although it
    // never let go.
    EXPECT_GT(last(10), first(2));
    EXPECT_GE(count(20), 2);
    const auto deletes = probe.Deletes();
    ASSERT_EQ(deletes.size(), 4u);
    const auto loopThread = probe.Runs()[0].thread;
    for (const auto& d : deletes)
        EXPECT_EQ(d.thread, loopThread) << "task " << d.id;
    EXPECT_NE(loopThread, std::this_thread::get_id());

    CProbe late;
    EXPECT_FALSE(Loop()->PostTask(new CProbeTask(late, 3)));
    EXPECT_FALSE(Loop()->PostDelayTask(new CProbeDelayTask(late, 4, [] { return true; })));
    EXPECT_TRUE(late.Runs().empty());
    ASSERT_EQ(late.Deletes().size(), 2u) << "refused tasks are deleted by the post";
    EXPECT_EQ(late.Deletes()[0].thread, std::this_thread::get_id());

    ASSERT_TRUE(Loop()->Start());
    ASSERT_TRUE(Loop()->PostTask(new CProbeTask(late, 5)));
    ASSERT_TRUE(Loop()->Flush());
    EXPECT_EQ(late.RunOrder(), (std::vector<int>{5}));
}
