#include "AccessDBTestSupport.h"

#include "logical/Database/AdvancedConfig/ACCAntiBackSession.h"

#include "Rowvault/Testing.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

namespace {

using Doorward::ACCAntiBackInfo;
namespace Session = Doorward::ACCAntiBackSession;

ACCAntiBackInfo Rule(const std::string& device, const std::string& reader, int enable, int first = 0,
                     int downloaded = 0, const std::string& next = "R2,R3")
{
    ACCAntiBackInfo r;
    r.IDAntiBack = "ignored";
    r.DeviceGUID = device;
    r.ReaderGUID = reader;
    r.NextReaderList = next;
    r.EnableAntiBack = enable;
    r.IsFirstReader = first;
    r.IsDownLoadAntiBack = downloaded;
    return r;
}

class ACCAntiBackSessionTest : public DoorwardTest::CAccessDBTest {};

TEST_F(ACCAntiBackSessionTest, AddMakesANewIdEachTimeAndMapsTheIntegersByName)
{
    // Three different integers, so a swapped column shows.
    const ACCAntiBackInfo rule = Rule("DEV-A", "R1", 2, 3, 4, "R'2;R3");
    bool ok = false;
    const std::string first = Session::AddAntiBack(rule, ok);
    EXPECT_TRUE(ok);
    ok = false;
    const std::string second = Session::AddAntiBack(rule, ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_NE(first, rule.IDAntiBack);

    Rowvault::CSQLite3Recordset raw;
    ASSERT_TRUE(Raw().Query("SELECT IsFirstReader, EnableAntiBack, IsDownLoadAntiBack FROM ACCAntiBack WHERE "
                            "IDAntiBack = ?",
                            {first}, raw));
    ASSERT_FALSE(raw.IsEOF());
    EXPECT_EQ(raw.GetInt(0), 3);
    EXPECT_EQ(raw.GetInt(1), 2);
    EXPECT_EQ(raw.GetInt(2), 4);

    std::vector<ACCAntiBackInfo> got;
    Session::QueryAntiBackByDeviceGUID(got, "DEV-A", ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(got.size(), 2u);
    for (const ACCAntiBackInfo& r : got) {
        EXPECT_TRUE(r.IDAntiBack == first || r.IDAntiBack == second);
        EXPECT_EQ(r.DeviceGUID, "DEV-A");
        EXPECT_EQ(r.ReaderGUID, "R1");
        EXPECT_EQ(r.NextReaderList, "R'2;R3");
        EXPECT_EQ(r.EnableAntiBack, 2);
        EXPECT_EQ(r.IsFirstReader, 3);
        EXPECT_EQ(r.IsDownLoadAntiBack, 4);
    }
}

TEST_F(ACCAntiBackSessionTest, EnabledTestOfADevice)
{
    bool ok = false;
    Session::AddAntiBack(Rule("DEV-OFF", "R1", 0), ok);
    Session::AddAntiBack(Rule("DEV-OFF", "R2", 0), ok);
    Session::AddAntiBack(Rule("DEV-ON", "R3", 0), ok);
    Session::AddAntiBack(Rule("DEV-ON", "R4", 1), ok);
    struct Row {
        const char* device;
        bool expected;
    };
    for (const Row& row : {Row{"DEV-OFF", false}, Row{"DEV-ON", true}, Row{"DEV-NONE", false}}) {
        SCOPED_TRACE(row.device);
        ok = false;
        EXPECT_EQ(Session::QueryAntiBackByDeviceGUIDAndEnableAntiBack(row.device, ok), row.expected);
        EXPECT_TRUE(ok);
    }
}

TEST_F(ACCAntiBackSessionTest, ExistenceAndLookupsOfAReader)
{
    bool ok = false;
    const std::string id = Session::AddAntiBack(Rule("DEV-A", "R1", 1, 1, 0, "R2"), ok);
    ASSERT_TRUE(ok);

    EXPECT_TRUE(Session::IsAntiBackExistByReaderGUID("R1", ok));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(Session::IsAntiBackExistByReaderGUID("R9", ok));
    EXPECT_TRUE(ok);
    // A failed query is no answer that the reader has no rule: the conservative answer is that
    // it may have one, for a reader with rows and one without alike.
    for (const char* reader : {"R1", "R9"}) {
        Rowvault::Testing::FailNext(Rowvault::Testing::Op::Query, "ACCAntiBack", SQLITE_IOERR);
        EXPECT_TRUE(Session::IsAntiBackExistByReaderGUID(reader, ok)) << reader;
        EXPECT_FALSE(ok) << reader;
    }

    std::string next = "caller's";
    Session::QueryAntiBackByReaderGUID(next, "R9", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(next, "caller's");
    Session::QueryAntiBackByReaderGUID(next, "R1", ok);
    EXPECT_EQ(next, "R2");

    ACCAntiBackInfo rule = Rule("kept", "kept", 5, 5, 5, "kept");
    Session::QueryAntiBackByReaderGUIDAndDeviceGUID(rule, "R1", "DEV-B", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(rule.IDAntiBack, "ignored");
    EXPECT_EQ(rule.NextReaderList, "kept");
    Session::QueryAntiBackByReaderGUIDAndDeviceGUID(rule, "R1", "DEV-A", ok);
    EXPECT_EQ(rule.IDAntiBack, id);
    EXPECT_EQ(rule.NextReaderList, "R2");
    EXPECT_EQ(rule.EnableAntiBack, 1);
    EXPECT_EQ(rule.IsFirstReader, 1);
    EXPECT_EQ(rule.IsDownLoadAntiBack, 0);
    EXPECT_EQ(rule.DeviceGUID, "kept") << "only the looked-up fields are filled";
}

TEST_F(ACCAntiBackSessionTest, DeleteAndDownloadStateAddressOnlyTheirRows)
{
    bool ok = false;
    Session::AddAntiBack(Rule("DEV-A", "R1", 1), ok);
    Session::AddAntiBack(Rule("DEV-A", "R2", 1), ok);
    Session::AddAntiBack(Rule("DEV-B", "R3", 1), ok);

    Session::ModifyIsDownLoadAntiBack("DEV-A", 1, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CountRows("ACCAntiBack", "IsDownLoadAntiBack = 1"), 2);
    EXPECT_EQ(CountRows("ACCAntiBack", "DeviceGUID = 'DEV-B' AND IsDownLoadAntiBack = 0"), 1);

    Session::DeleteAntiBackByReaderGUID("R2", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CountRows("ACCAntiBack", "ReaderGUID = 'R2'"), 0);
    Session::DeleteAntiBackByDeviceGUID("DEV-A", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CountRows("ACCAntiBack"), 1);
    EXPECT_EQ(CountRows("ACCAntiBack", "DeviceGUID = 'DEV-B'"), 1);
}

} // namespace
