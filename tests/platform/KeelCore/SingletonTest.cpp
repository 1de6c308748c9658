#include "Keel/MessageLoopForNotify.h"
#include "Keel/Noncopyable.h"
#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

std::atomic<int> g_racedBuilt{0};
std::atomic<int> g_innerBuilt{0};
std::atomic<int> g_outerBuilt{0};
std::atomic<int> g_selfBuilt{0};
std::atomic<int> g_selfDestroyed{0};

struct CRaced {
    CRaced()
    {
        ++g_racedBuilt;
        // Keep the constructor busy so the other threads arrive while it runs.
        for (int i = 0; i < 2000; ++i)
            std::this_thread::yield();
    }
};

struct CInner {
    CInner() { ++g_innerBuilt; }
};

// Its constructor reaches another type's singleton, as managers that create their
// neighbours do.
struct COuter {
    COuter() : inner(Keel::CSingleton<CInner>::Instance()) { ++g_outerBuilt; }
    CInner* inner;
};

class CSelfMade : public Keel::CSingleton<CSelfMade> {
    friend class Keel::CSingleton<CSelfMade>;

public:
    int Value() const { return 7; }

private:
    CSelfMade() { ++g_selfBuilt; }
    ~CSelfMade() { ++g_selfDestroyed; }
};

// Runs every function on its own thread, all released at once.
void RunTogether(const std::vector<std::function<void()>>& jobs)
{
    std::atomic<bool> go{false};
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (const auto& job : jobs) {
        threads.emplace_back([&go, &ready, job] {
            ++ready;
            while (!go.load())
                std::this_thread::yield();
            job();
        });
    }
    while (ready.load() < static_cast<int>(jobs.size()))
        std::this_thread::yield();
    go = true;
    for (auto& t : threads)
        t.join();
}

} // namespace

TEST(KeelSingletonTest, FirstCallsRacingFromManyThreadsBuildOneInstance)
{
    constexpr int kRounds = 10;
    constexpr int kThreads = 16;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        Keel::Testing::ResetSingleton<CRaced>();
        g_racedBuilt = 0;
        std::vector<CRaced*> seen(kThreads, nullptr);
        std::vector<std::function<void()>> jobs;
        for (int i = 0; i < kThreads; ++i)
            jobs.emplace_back([&seen, i] { seen[i] = Keel::CSingleton<CRaced>::Instance(); });
        RunTogether(jobs);

        EXPECT_EQ(g_racedBuilt.load(), 1);
        ASSERT_NE(seen[0], nullptr);
        for (int i = 1; i < kThreads; ++i)
            EXPECT_EQ(seen[i], seen[0]) << "thread " << i;
    }
}

TEST(KeelSingletonTest, ConstructorMayCreateAnotherTypeWhileOtherThreadsAskForBoth)
{
    constexpr int kRounds = 10;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        Keel::Testing::ResetSingleton<COuter>();
        Keel::Testing::ResetSingleton<CInner>();
        g_innerBuilt = 0;
        g_outerBuilt = 0;
        std::vector<COuter*> outers(4, nullptr);
        std::vector<CInner*> inners(4, nullptr);
        std::vector<std::function<void()>> jobs;
        for (int i = 0; i < 4; ++i) {
            jobs.emplace_back([&outers, i] { outers[i] = Keel::CSingleton<COuter>::Instance(); });
            jobs.emplace_back([&inners, i] { inners[i] = Keel::CSingleton<CInner>::Instance(); });
        }
        RunTogether(jobs); // a global lock would deadlock here

        EXPECT_EQ(g_outerBuilt.load(), 1);
        EXPECT_EQ(g_innerBuilt.load(), 1);
        CInner* inner = Keel::CSingleton<CInner>::Instance();
        EXPECT_EQ(Keel::CSingleton<COuter>::Instance()->inner, inner);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(outers[i], outers[0]);
            EXPECT_EQ(inners[i], inner);
        }
    }
}

TEST(KeelSingletonTest, BaseClassFormAndAccessorFormReachOneObject)
{
    Keel::Testing::ResetSingleton<CSelfMade>();
    g_selfBuilt = 0;
    g_selfDestroyed = 0;

    CSelfMade* viaBase = CSelfMade::Instance();
    EXPECT_EQ(viaBase, Keel::CSingleton<CSelfMade>::Instance());
    EXPECT_EQ(viaBase->Value(), 7);
    EXPECT_EQ(g_selfBuilt.load(), 1);

    // The notification loop is such a base-class singleton.
    EXPECT_EQ(Keel::CMessageLoopForNotify::Instance(), Keel::CSingleton<Keel::CMessageLoopForNotify>::Instance());

    // The fixture reset destroys the instance once; the next call builds a new one.
    Keel::Testing::ResetSingleton<CSelfMade>();
    EXPECT_EQ(g_selfDestroyed.load(), 1);
    CSelfMade::Instance();
    EXPECT_EQ(g_selfBuilt.load(), 2);

    static_assert(!std::is_copy_constructible<CSelfMade>::value, "a singleton base is not copyable");
    static_assert(!std::is_copy_assignable<Keel::CNoncopyable>::value, "CNoncopyable is not assignable");
}
