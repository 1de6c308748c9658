// A start killed anywhere in the upgrade of older event files leaves each file either as it
// was or upgraded whole, never converted twice: the next start brings every file to the current
// version with each event at its own second.
#include "ChildProcess.h"
#include "DBTestUtil.h"
#include "ScopedZone.h"

#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"
#include "logical/Database/ACSEvent/EventDBConn.h"
#include "logical/Database/ACSEvent/EventDBSession.h"
#include "logical/Database/DataBaseOperator.h"

#include "Keel/TestingCore.h"
#include "Keel/TimeUtil.h"
#include "Viewhub/DBSchema.h"

#include <QDate>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

namespace {

using Doorward::CDatabaseEventQueryOperate;
using Doorward::CDataBaseOperator;
using Doorward::CEventDBConn;

const char kKey[] = "module-key";
const int kLatencyMs = 2;
// Two older weeks, the second holding the autumn switch of the summer rule, both of
// local-time texts.
const time_t kSwitchBack = 1729990800; // 2024-10-27 01:00 UTC
const int kRowsPerFile = 40;

void ResetSingletons()
{
    Keel::Testing::ResetSingleton<CDataBaseOperator>();
    Keel::Testing::ResetSingleton<CDatabaseEventQueryOperate>();
    Keel::Testing::ResetSingleton<CEventDBConn>();
}

// The child, which writes "done" once its start has upgraded the files; killed and reaped
// whatever happens to the test.
class CChild : public DoorwardTest::CLineChild {
public:
    CChild() : CLineChild(EVENT_UPGRADE_CHILD, {kKey, std::to_string(kLatencyMs)}) {}
    // Waits, at most the watchdog's time, for the child's line; false when it did not come.
    bool Finished()
    {
        std::string line;
        return ReadLine(line, 60) && line == "done";
    }
};

class EventUpgradeCrashTest : public DoorwardTest::CTempHomeTest {
protected:
    void SetUp() override { ResetSingletons(); }
    void TearDown() override { ResetSingletons(); }

    std::string Home() const { return m_home.PathUtf8(); }

    // The older files as the module before UTC texts wrote them, and the second of each event.
    void MakeOlderFiles()
    {
        m_expected.clear();
        for (int week = 0; week < 2; ++week) {
            const time_t base = kSwitchBack - (1 - week) * 7 * 86400 - 3 * 3600;
            const std::string name = CEventDBConn::DBNameOf(base);
            std::string rows;
            for (int i = 0; i < kRowsPerFile; ++i) {
                // Every 5 minutes from 3 hours before the switch (of that week), leaving out the
                // second pass of the repeated hour, whose local texts name the first.
                const time_t t = base + i * 300;
                if (week == 1 && t >= kSwitchBack && t < kSwitchBack + 3600)
                    continue;
                const std::string id = name.substr(8, 8) + "-" + std::to_string(i);
                rows += "INSERT INTO ACCAlarm (Id, iMajor, iMinor, iEventCode, IdCardHolder, tmTime) VALUES ('" + id +
                        "', 3, 2, 1, 'p', '" + Keel::TimeUtil::TimeT2StrDatetime(t) + "');";
                m_expected[id] = t;
            }
            rows.pop_back();
            DoorwardTest::MakeDB(Home() + name, kKey, "AccessCCDB", "2.7.1.0", rows);
            m_names.push_back(name);
        }
    }

    std::vector<std::string> m_names;
    std::map<std::string, int64_t> m_expected;
};

TEST_F(EventUpgradeCrashTest, AKilledUpgradeIsTakenUpAgainWithoutConvertingTwice)
{
    DoorwardTest::CScopedZone zone(DoorwardTest::kSummerTimeZone);
    DoorwardTest::CDBKeys keys(kKey, "");
    MakeOlderFiles();
    std::map<std::string, QByteArray> originals;
    for (const std::string& name : m_names)
        originals[name] = DoorwardTest::Bytes(Home() + name);

    // One undisturbed run tells how long the road is.
    const auto started = std::chrono::steady_clock::now();
    {
        CChild child;
        ASSERT_TRUE(child.Started());
        ASSERT_TRUE(child.Finished());
    }
    const auto full = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(Viewhub::DBSchema::kEventDBVersion,
              DoorwardTest::ValueOf(Home() + m_names[0], kKey, "SELECT Value FROM Unit WHERE Key = 'version'"));

    const int kKills = 6;
    for (int k = 0; k < kKills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        for (const std::string& name : m_names)
            DoorwardTest::WriteFile(Home() + name, originals[name]);
        QFile::remove(QString::fromStdString(Home() + "EventDB_20261214_20261220"));
        {
            CChild child;
            ASSERT_TRUE(child.Started());
            std::this_thread::sleep_for(full * (k + 1) / (kKills + 1));
            child.Kill();
        }
        // Each file is whole: either still older or at the current version.
        for (const std::string& name : m_names) {
            SCOPED_TRACE(name);
            EXPECT_EQ("ok", DoorwardTest::ValueOf(Home() + name, kKey, "PRAGMA integrity_check"));
        }
        // A clean start finishes the work.
        ResetSingletons();
        CDataBaseOperator* op = CDataBaseOperator::Instance();
        op->SetDateSource([] { return QDate(2026, 12, 15); });
        op->Init();
        std::vector<Doorward::ACCAlarmInfoStruct> events;
        Doorward::EventDBSession::QueryEventByIdCardHolderAndIMajor(events, "p");
        std::map<std::string, int64_t> times;
        for (const auto& e : events)
            times[e.Id] = e.tmTime;
        // (The holder query gives at most 50 per file; each file holds fewer.)
        EXPECT_EQ(m_expected, times);
        for (const std::string& name : m_names) {
            EXPECT_EQ(Viewhub::DBSchema::kEventDBVersion,
                      DoorwardTest::ValueOf(Home() + name, kKey, "SELECT Value FROM Unit WHERE Key = 'version'"));
        }
        EXPECT_TRUE(DoorwardTest::FilesIn(Home() + "maintain").empty());
        ResetSingletons();
    }
}

} // namespace
