#include "Keel/MessageLoopForNotify.h"
#include "Keel/MessageLoopWorkThread.h"
#include "Keel/SingleBaseThread.h"
#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

constexpr int kHour = 3600 * 1000;

// Counts its runs; answers with the function it was given.
class CCountingThread : public Keel::CSingleBaseThread {
public:
    explicit CCountingThread(std::function<bool(int)> answer = [](int) { return true; }) : m_answer(std::move(answer))
    {
    }
    ~CCountingThread() override { EndThread(); }

    bool Run() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_runs;
        m_thread = std::this_thread::get_id();
        m_ran.notify_all();
        return m_answer(m_runs);
    }

    int Runs() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_runs;
    }
    std::thread::id Thread() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_thread;
    }
    bool WaitForRuns(int n)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_ran.wait_for(lock, std::chrono::seconds(30), [&] { return m_runs >= n; });
    }

private:
    std::function<bool(int)> m_answer;
    mutable std::mutex m_mutex;
    std::condition_variable m_ran;
    int m_runs = 0;
    std::thread::id m_thread;
};

} // namespace

TEST(KeelSingleBaseThreadTest, TriggeredRunHappensOnTheWorkerAndEndThreadInterruptsALongWait)
{
    CCountingThread t;
    EXPECT_FALSE(t.BeginThread(0));
    EXPECT_FALSE(t.IsThreadRunning());
    EXPECT_FALSE(Keel::Testing::TriggerRunNow(t)) << "no worker yet";

    ASSERT_TRUE(t.BeginThread(kHour));
    EXPECT_TRUE(t.IsThreadRunning());
    EXPECT_FALSE(t.BeginThread(kHour)) << "a second begin while running";

    ASSERT_TRUE(Keel::Testing::TriggerRunNow(t));
    ASSERT_TRUE(Keel::Testing::TriggerRunNow(t));
    EXPECT_EQ(t.Runs(), 2);
    EXPECT_NE(t.Thread(), std::this_thread::get_id());

    t.EndThread(); // returns long before the hour is over
    EXPECT_FALSE(t.IsThreadRunning());
    EXPECT_FALSE(Keel::Testing::TriggerRunNow(t));
    EXPECT_EQ(t.Runs(), 2);
}

TEST(KeelSingleBaseThreadTest, RunsEveryPeriodWithoutATrigger)
{
    CCountingThread t;
    ASSERT_TRUE(t.BeginThread(10));
    EXPECT_TRUE(t.WaitForRuns(3));
    t.EndThread();
    const int runs = t.Runs();
    EXPECT_GE(runs, 3);
    EXPECT_FALSE(t.IsThreadRunning());
    EXPECT_EQ(t.Runs(), runs) << "no run after EndThread returned";
}

TEST(KeelSingleBaseThreadTest, RunAnsweringFalseEndsTheWorkerWhichMayBeginAgain)
{
    CCountingThread t([](int run) { return run != 1; });
    ASSERT_TRUE(t.BeginThread(kHour));
    ASSERT_TRUE(Keel::Testing::TriggerRunNow(t));
    EXPECT_FALSE(t.IsThreadRunning());
    EXPECT_FALSE(Keel::Testing::TriggerRunNow(t));

    ASSERT_TRUE(t.BeginThread(kHour));
    ASSERT_TRUE(Keel::Testing::TriggerRunNow(t));
    EXPECT_EQ(t.Runs(), 2);
    EXPECT_TRUE(t.IsThreadRunning());
}

TEST(KeelSingleBaseThreadTest, EndThreadCalledFromRunStopsAfterThatRun)
{
    CCountingThread* self = nullptr;
    CCountingThread t([&self](int) {
        self->EndThread();
        return true;
    });
    self = &t;
    ASSERT_TRUE(t.BeginThread(kHour));
    ASSERT_TRUE(Keel::Testing::TriggerRunNow(t));
    t.EndThread();
    EXPECT_FALSE(t.IsThreadRunning());
    EXPECT_EQ(t.Runs(), 1);
}

TEST(KeelSingleBaseThreadTest, ShutdownAllEndsEveryLoopThread)
{
    CCountingThread periodic;
    ASSERT_TRUE(periodic.BeginThread(kHour));
    Keel::CMessageLoopWorkThread* work = Keel::CSingleton<Keel::CMessageLoopWorkThread>::Instance();
    ASSERT_TRUE(work->Start());
    Keel::CMessageLoopForNotify* notify = Keel::CMessageLoopForNotify::Instance();
    notify->Start();
    ASSERT_TRUE(notify->IsRunning());

    Keel::Testing::ShutdownAll();

    EXPECT_FALSE(periodic.IsThreadRunning());
    EXPECT_FALSE(work->IsRunning());
    EXPECT_FALSE(notify->IsRunning());
    // The loops may be started again afterwards.
    EXPECT_TRUE(notify->Start());
    EXPECT_TRUE(work->Start());
    work->Stop();
}
