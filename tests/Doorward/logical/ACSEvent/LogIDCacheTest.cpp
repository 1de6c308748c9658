#include "logical/ACSEvent/EventClock.h"
#include "logical/ACSEvent/LogIDCacheManager.h"

#include <gtest/gtest.h>

namespace {

using namespace Doorward;

class LogIDCacheTest : public ::testing::Test {
protected:
    void SetUp() override { SetEventClock(&m_clock); }
    void TearDown() override
    {
        m_cache.Stop();
        SetEventClock(nullptr);
    }

    static LogIDKey Key(uint32_t alarm, uint32_t pulse, int64_t time = 0) { return LogIDKey{alarm, pulse, time}; }

    CManualEventClock m_clock{100};
    CLogIDCacheManager m_cache;
};

struct AgeRow {
    const char* name;
    int64_t sweepAt; // inserted at second 100
    bool kept;
};

TEST_F(LogIDCacheTest, SweepDropsLinksFifteenSecondsOld)
{
    const AgeRow rows[] = {
        {"Fresh", 100, true},  {"Age14", 114, true},       {"Age15", 115, false},
        {"Age40", 140, false}, {"ClockSetBack", 90, true},
    };
    for (const AgeRow& row : rows) {
        SCOPED_TRACE(row.name);
        CLogIDCacheManager cache;
        m_clock.Set(100);
        ASSERT_TRUE(cache.Insert(Key(7, 1, 5000), "rec"));
        m_clock.Set(row.sweepAt);
        EXPECT_TRUE(cache.Run());
        std::string id;
        LogIDKey key = Key(7, 1);
        EXPECT_EQ(cache.Find(id, key), row.kept);
        EXPECT_EQ(id, row.kept ? "rec" : "");
        EXPECT_EQ(key.tmAlarm, row.kept ? 5000 : 0);
    }
}

TEST_F(LogIDCacheTest, InsertionTimeInTheFutureWaitsForItsOwnAge)
{
    m_clock.Set(200);
    ASSERT_TRUE(m_cache.Insert(Key(1, 1), "later"));
    m_clock.Set(190); // set back
    m_cache.Run();
    m_clock.Set(214);
    m_cache.Run();
    EXPECT_FALSE(m_cache.IsEmpty());
    m_clock.Set(215);
    m_cache.Run();
    EXPECT_TRUE(m_cache.IsEmpty());
}

TEST_F(LogIDCacheTest, KeysAreAlarmAndPulseOnly)
{
    EXPECT_TRUE(m_cache.Insert(Key(5, 1, 10), "a"));
    EXPECT_TRUE(m_cache.Insert(Key(5, 2, 10), "b"));
    EXPECT_FALSE(m_cache.Insert(Key(5, 1, 99), "c")) << "same alarm and pulse, other time";
    EXPECT_FALSE(m_cache.Insert(Key(6, 1, 10), "")) << "empty record id";
    EXPECT_TRUE(m_cache.Insert(Key(0xFFFFFFFFu, 0, 1), "high"));

    std::string id;
    LogIDKey key = Key(5, 1);
    ASSERT_TRUE(m_cache.Find(id, key));
    EXPECT_EQ(id, "a");
    EXPECT_EQ(key.tmAlarm, 10);
    id = "untouched";
    key = Key(6, 1, 3);
    EXPECT_FALSE(m_cache.Find(id, key));
    EXPECT_EQ(id, "untouched");
    EXPECT_EQ(key.tmAlarm, 3);
    key = Key(0xFFFFFFFFu, 0);
    ASSERT_TRUE(m_cache.Find(id, key));
    EXPECT_EQ(id, "high");
}

TEST_F(LogIDCacheTest, StartTwiceOneWorkerStopClears)
{
    m_cache.Start();
    m_cache.Start();
    EXPECT_TRUE(m_cache.IsStarted());
    EXPECT_TRUE(m_cache.IsThreadRunning());
    ASSERT_TRUE(m_cache.Insert(Key(1, 1), "x"));
    m_cache.Stop();
    EXPECT_FALSE(m_cache.IsThreadRunning());
    EXPECT_TRUE(m_cache.IsEmpty());
    m_cache.Stop();
    EXPECT_FALSE(m_cache.IsStarted());
}

} // namespace
