#include "TaskProbe.h"

#include "Keel/MessageLoopWorkThread.h"
#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

using KeelCoreTest::CProbe;
using KeelCoreTest::CProbeDelayTask;
using KeelCoreTest::CProbeTask;

TEST(KeelWorkThreadTest, PriorityLaneRunsFirstAndTheCountSeesBothLanes)
{
    Keel::CMessageLoopWorkThread loop;
    ASSERT_TRUE(loop.Start());
    EXPECT_FALSE(loop.Start()) << "already running";
    CProbe probe;
    loop.Pause();

    struct Row {
        int id;
        bool priority;
        int countAfter;
    };
    const Row rows[] = {{1, false, 1}, {2, false, 2}, {101, true, 3}, {3, false, 4}, {102, true, 5}, {103, true, 6}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        auto* task = new CProbeTask(probe, row.id);
        ASSERT_TRUE(row.priority ? loop.PostPriorityTask(task) : loop.PostTask(task));
        EXPECT_EQ(loop.GetWorkTaskCount(), row.countAfter);
    }
    EXPECT_TRUE(probe.Runs().empty());

    loop.Resume();
    ASSERT_TRUE(loop.Flush());
    EXPECT_EQ(loop.GetWorkTaskCount(), 0);
    EXPECT_EQ(probe.RunOrder(), (std::vector<int>{101, 102, 103, 1, 2, 3}));
    for (const auto& run : probe.Runs())
        EXPECT_NE(run.thread, std::this_thread::get_id());
    loop.Stop();
}

TEST(KeelWorkThreadTest, PriorityTaskPostedByARunningTaskOvertakesTheWaitingOnes)
{
    Keel::CMessageLoopWorkThread loop;
    ASSERT_TRUE(loop.Start());
    CProbe probe;
    loop.Pause();
    ASSERT_TRUE(loop.PostTask(new CProbeTask(probe, 1, [&] {
        EXPECT_TRUE(loop.IsLoopThread());
        EXPECT_EQ(loop.GetWorkTaskCount(), 2) << "the running task is not waiting";
        loop.PostPriorityTask(new CProbeTask(probe, 100));
    })));
    ASSERT_TRUE(loop.PostTask(new CProbeTask(probe, 2)));
    ASSERT_TRUE(loop.PostTask(new CProbeTask(probe, 3)));
    loop.Resume();
    ASSERT_TRUE(loop.WaitIdle());
    EXPECT_EQ(probe.RunOrder(), (std::vector<int>{1, 100, 2, 3}));
    loop.Stop();
}

TEST(KeelWorkThreadTest, PostsOutsideStartAndStopAreRefusedAndDeleted)
{
    Keel::CMessageLoopWorkThread loop;
    CProbe probe;
    struct Row {
        const char* name;
        bool (*post)(Keel::CMessageLoopWorkThread&, CProbe&, int);
    };
    const Row rows[] = {
        {"PostTask",
         [](Keel::CMessageLoopWorkThread& l, CProbe& p, int id) { return l.PostTask(new CProbeTask(p, id)); }},
        {"PostPriorityTask",
         [](Keel::CMessageLoopWorkThread& l, CProbe& p, int id) { return l.PostPriorityTask(new CProbeTask(p, id)); }},
        {"PostDelayTask", [](Keel::CMessageLoopWorkThread& l, CProbe& p,
                             int id) { return l.PostDelayTask(new CProbeDelayTask(p, id, [] { return true; })); }},
    };
    int id = 0;
    auto expectAllRefused = [&](const char* phase) {
        SCOPED_TRACE(phase);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            const size_t deletedBefore = probe.Deletes().size();
            EXPECT_FALSE(row.post(loop, probe, ++id));
            EXPECT_EQ(probe.Deletes().size(), deletedBefore + 1);
            EXPECT_EQ(loop.GetWorkTaskCount(), 0);
        }
    };
    expectAllRefused("before Start");
    ASSERT_TRUE(loop.Start());
    loop.Stop();
    expectAllRefused("after Stop");
    EXPECT_TRUE(probe.Runs().empty());
}

TEST(KeelWorkThreadTest, StopFinishesQueuedTasksRefusesNewOnesAndCanStartAgain)
{
    Keel::CMessageLoopWorkThread loop;
    ASSERT_TRUE(loop.Start());
    CProbe probe;
    std::atomic<int> postDuringStop{-1};
    loop.Pause();
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(loop.PostTask(new CProbeTask(probe, i)));
    ASSERT_TRUE(loop.PostTask(new CProbeTask(probe, 6, [&] {
        // Stop has begun by the time the drain reaches this task.
        postDuringStop = loop.PostTask(new CProbeTask(probe, 99)) ? 1 : 0;
    })));
    ASSERT_TRUE(loop.PostDelayTask(new CProbeDelayTask(probe, 50, [] { return false; })));

    loop.Stop(); // paused, yet every queued task runs before it returns

    EXPECT_FALSE(loop.IsRunning());
    EXPECT_EQ(postDuringStop.load(), 0);
    const std::vector<int> order = probe.RunOrder();
    ASSERT_GE(order.size(), 8u);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 7), (std::vector<int>{1, 2, 3, 4, 5, 6, 50}));
    EXPECT_EQ(order.back(), 50) << "a last run for the pending delay task";
    // All eight tasks, the refused one included, are gone; the loop's on its thread.
    const auto deletes = probe.Deletes();
    ASSERT_EQ(deletes.size(), 8u);
    const auto loopThread = probe.Runs()[0].thread;
    for (const auto& d : deletes)
        EXPECT_EQ(d.thread, loopThread) << "task " << d.id;

    ASSERT_TRUE(loop.Start());
    ASSERT_TRUE(loop.PostTask(new CProbeTask(probe, 7)));
    ASSERT_TRUE(loop.Flush());
    EXPECT_EQ(probe.RunOrder().back(), 7);
    loop.Stop();
    loop.Stop(); // a second Stop is harmless
}

TEST(KeelWorkThreadTest, ThrowingTaskIsDeletedAndTheLoopGoesOn)
{
    Keel::CMessageLoopWorkThread loop;
    ASSERT_TRUE(loop.Start());
    CProbe probe;
    Keel::Testing::LogCapture capture;
    ASSERT_TRUE(loop.PostTask(new CProbeTask(probe, 1, [] { throw std::runtime_error("disk gone"); })));
    ASSERT_TRUE(loop.PostTask(new CProbeTask(probe, 2)));
    ASSERT_TRUE(loop.Flush());

    EXPECT_EQ(probe.RunOrder(), (std::vector<int>{1, 2}));
    EXPECT_EQ(probe.Deletes().size(), 2u);
    bool logged = false;
    for (const auto& e : capture.Entries())
        logged |= e.level == Keel::details::LogLevel::Error && e.text.find("disk gone") != std::string::npos;
    EXPECT_TRUE(logged);
    loop.Stop();
}

TEST(KeelWorkThreadTest, SingletonAccessorReachesOneWorkThread)
{
    Keel::CMessageLoopWorkThread* loop = Keel::CSingleton<Keel::CMessageLoopWorkThread>::Instance();
    ASSERT_TRUE(loop->Start());
    CProbe probe;
    ASSERT_TRUE(Keel::CSingleton<Keel::CMessageLoopWorkThread>::Instance()->PostTask(new CProbeTask(probe, 1)));
    ASSERT_TRUE(loop->Flush());
    EXPECT_EQ(probe.RunOrder(), (std::vector<int>{1}));
    loop->Stop();
}
