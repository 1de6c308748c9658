#include "AccessDBTestSupport.h"

#include "logical/Database/AdvancedConfig/ACCBlackListPersonalInfoSession.h"
#include "logical/Database/AdvancedConfig/ACCBlackListUpLoadResultSession.h"

#include "Keel/TestingUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

using Doorward::BlackListPersonalInfo;
using Doorward::BlackListUpLoadResult;
namespace Persons = Doorward::ACCBlackListPersonalInfoSession;
namespace Results = Doorward::ACCBlackListUpLoadResultSession;

using Key = std::tuple<std::string, std::string, int, int64_t>;

std::vector<Key> Keys(const std::vector<BlackListUpLoadResult>& rows)
{
    std::vector<Key> keys;
    for (const BlackListUpLoadResult& r : rows)
        keys.emplace_back(r.PersonalInfoGUID, r.DeviceGUID, r.UpLoadResult, r.UpLoadTime);
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::vector<Key> StoredResults()
{
    std::vector<BlackListUpLoadResult> rows;
    bool ok = false;
    Results::QueryAllUpLoadResult(rows, ok);
    EXPECT_TRUE(ok);
    return Keys(rows);
}

// 2024-03-01 08:00:00 in the pinned zone (UTC+8), and a day later.
constexpr time_t kTime = 1709251200;
constexpr time_t kLater = kTime + 86400;

class ACCBlackListSessionTest : public DoorwardTest::CAccessDBTest {};

TEST_F(ACCBlackListSessionTest, PersonsKeepTheirGuidOrGetANewOneAndTextsRoundTrip)
{
    Keel::Testing::SetGuidSequence("00000000-0000-0000-0000-");
    BlackListPersonalInfo fresh;
    fresh.PersonalName = "Zoe O'Hara";
    fresh.Sex = 2;
    fresh.VirtualCardNo = "V'1";
    fresh.PhotoContent = std::string("photo\0with nul and 'quotes'", 27);
    bool ok = false;
    Persons::AddPersonalInfo(fresh, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(fresh.IDPersonalInfo, "00000000-0000-0000-0000-000000000001");

    BlackListPersonalInfo named;
    named.IDPersonalInfo = "KEPT-GUID";
    named.PersonalName = "Bob";
    Persons::AddPersonalInfo(named, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(named.IDPersonalInfo, "KEPT-GUID");

    // Changing a person keeps the photo.
    BlackListPersonalInfo change = fresh;
    change.PersonalName = "Zoe 'Z' O'Hara";
    change.VirtualCardNo = "V2";
    change.Sex = 1;
    change.PhotoContent = "must not be written";
    Persons::ModifyPersonalInfoByIDPersonalInfo(change, ok);
    EXPECT_TRUE(ok);

    std::vector<BlackListPersonalInfo> got;
    Persons::QueryAllPersonalInfo(got, ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(got.size(), 2u);
    const auto it = std::find_if(got.begin(), got.end(), [&](const BlackListPersonalInfo& p) {
        return p.IDPersonalInfo == fresh.IDPersonalInfo;
    });
    ASSERT_NE(it, got.end());
    EXPECT_EQ(it->PersonalName, "Zoe 'Z' O'Hara");
    EXPECT_EQ(it->VirtualCardNo, "V2");
    EXPECT_EQ(it->Sex, 1);
    EXPECT_EQ(it->PhotoContent, fresh.PhotoContent);

    Persons::DeletePersonalInfoByIDPersonalInfo(fresh.IDPersonalInfo, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CountRows("ACCBlackListPersonalInfo"), 1);
    EXPECT_EQ(CountRows("ACCBlackListPersonalInfo", "IDPersonalInfo = 'KEPT-GUID'"), 1);
}

TEST_F(ACCBlackListSessionTest, BatchOfOutcomesAddsOneRowPerPersonWithOneTime)
{
    ASSERT_TRUE(Results::AddUpLoadResults("DEV-A", {"P1", "P2"}, {"P3"}, kTime));
    EXPECT_EQ(StoredResults(),
              (std::vector<Key>{{"P1", "DEV-A", 3, kTime}, {"P2", "DEV-A", 3, kTime}, {"P3", "DEV-A", 2, kTime}}));
    // The time is kept as the date-time text.
    EXPECT_EQ(CountRows("ACCBlackListUpLoadResult", "UpLoadTime = '2024-03-01 08:00:00'"), 3);
}

TEST_F(ACCBlackListSessionTest, BatchWithOneFailingStatementKeepsNothing)
{
    ASSERT_TRUE(Results::AddUpLoadResults("DEV-A", {"P1", "P2"}, {}, kTime));
    const std::vector<Key> before = StoredResults();
    RefuseRowsWhere("ACCBlackListUpLoadResult", "INSERT", "NEW.PersonalInfoGUID = 'BAD'");
    RefuseRowsWhere("ACCBlackListUpLoadResult", "UPDATE", "OLD.PersonalInfoGUID = 'P2'");
    struct Row {
        const char* name;
        std::function<bool()> batch;
    };
    const std::vector<Row> rows = {
        {"add, failing among the succeeded",
         [] {
             return Results::AddUpLoadResults("DEV-B", {"P1", "BAD", "P3"}, {"P4"}, kLater);
         }},
        {"add, failing last",
         [] {
             return Results::AddUpLoadResults("DEV-B", {"P1"}, {"P4", "BAD"}, kLater);
         }},
        {"modify, failing second", [] { return Results::ModifyUpLoadResults("DEV-A", {"P1"}, {"P2"}, kLater); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(row.batch());
        EXPECT_EQ(StoredResults(), before);
    }
}

TEST_F(ACCBlackListSessionTest, ModifyOutcomesOfADevice)
{
    ASSERT_TRUE(Results::AddUpLoadResults("DEV-A", {"P1", "P2"}, {}, kTime));
    ASSERT_TRUE(Results::AddUpLoadResults("DEV-B", {"P1"}, {}, kTime));
    EXPECT_FALSE(Results::ModifyUpLoadResults("", {"P1"}, {}, kLater));
    EXPECT_FALSE(Results::ModifyUpLoadResults("DEV-A", {}, {}, kLater));
    ASSERT_TRUE(Results::ModifyUpLoadResults("DEV-A", {"P2"}, {"P1"}, kLater));
    EXPECT_EQ(StoredResults(),
              (std::vector<Key>{{"P1", "DEV-A", 2, kLater}, {"P1", "DEV-B", 3, kTime}, {"P2", "DEV-A", 3, kLater}}));

    BlackListUpLoadResult one;
    one.PersonalInfoGUID = "P1";
    one.DeviceGUID = "DEV-B";
    one.UpLoadResult = 1;
    one.UpLoadTime = kLater + 5;
    bool ok = false;
    Results::ModifyUpLoadResultByPersonalInfoGUIDAndDeviceGUID(one, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(
        CountRows("ACCBlackListUpLoadResult", "PersonalInfoGUID = 'P1' AND DeviceGUID = 'DEV-B' AND UpLoadResult = 1"),
        1);
}

TEST_F(ACCBlackListSessionTest, OutcomesComeOldestFirst)
{
    bool ok = false;
    const std::vector<std::pair<std::string, time_t>> added = {
        {"P-mid", kTime + 60}, {"P-new", kLater}, {"P-old", kTime}};
    for (const auto& a : added) {
        BlackListUpLoadResult r;
        r.PersonalInfoGUID = a.first;
        r.DeviceGUID = "DEV-A";
        r.UpLoadResult = 3;
        r.UpLoadTime = a.second;
        Results::AddUpLoadResult(r, ok);
        ASSERT_TRUE(ok);
    }
    std::vector<BlackListUpLoadResult> got;
    Results::QueryAllUpLoadResult(got, ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].PersonalInfoGUID, "P-old");
    EXPECT_EQ(got[0].UpLoadTime, kTime);
    EXPECT_EQ(got[1].PersonalInfoGUID, "P-mid");
    EXPECT_EQ(got[2].PersonalInfoGUID, "P-new");
    EXPECT_EQ(got[2].UpLoadTime, kLater);
}

TEST_F(ACCBlackListSessionTest, DeletesAddressTheirRows)
{
    std::vector<std::string> many;
    for (int i = 0; i < 1200; ++i)
        many.push_back("M" + std::to_string(i));
    ASSERT_TRUE(Results::AddUpLoadResults("DEV-A", {"P1", "P2", "P'3"}, {"P4"}, kTime));
    ASSERT_TRUE(Results::AddUpLoadResults("DEV-B", {"P1", "P2"}, {}, kTime));
    ASSERT_TRUE(Results::AddUpLoadResults("DEV-C", many, {"P1"}, kTime));

    EXPECT_FALSE(Results::DeleteUpLoadResultByDeviceGUIDAndPersonalInfoGUIDs("DEV-A", {}));
    EXPECT_EQ(CountRows("ACCBlackListUpLoadResult"), 4 + 2 + 1201);

    ASSERT_TRUE(Results::DeleteUpLoadResultByDeviceGUIDAndPersonalInfoGUIDs("DEV-A", {"P2", "P'3"}));
    EXPECT_EQ(StoredResults().size(), 2u + 2u + 1201u);
    EXPECT_EQ(CountRows("ACCBlackListUpLoadResult", "DeviceGUID = 'DEV-A'"), 2);
    EXPECT_EQ(CountRows("ACCBlackListUpLoadResult", "DeviceGUID = 'DEV-A' AND PersonalInfoGUID IN ('P1', 'P4')"), 2);
    EXPECT_EQ(CountRows("ACCBlackListUpLoadResult", "DeviceGUID = 'DEV-B'"), 2);

    // A list longer than one statement can carry goes whole.
    ASSERT_TRUE(Results::DeleteUpLoadResultByDeviceGUIDAndPersonalInfoGUIDs("DEV-C", many));
    EXPECT_EQ(CountRows("ACCBlackListUpLoadResult", "DeviceGUID = 'DEV-C'"), 1);

    bool ok = false;
    Results::DeleteUpLoadResultByPersonalInfoGUIDAndDeviceGUID("P1", "DEV-A", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CountRows("ACCBlackListUpLoadResult", "PersonalInfoGUID = 'P1'"), 2);
    Results::DeleteUpLoadResultByPersonalInfoGUID("P1", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CountRows("ACCBlackListUpLoadResult", "PersonalInfoGUID = 'P1'"), 0);
    Results::DeleteUpLoadResultByDeviceGUID("DEV-B", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CountRows("ACCBlackListUpLoadResult"), 1) << "only P4 on DEV-A is left";
}

TEST_F(ACCBlackListSessionTest, LongListDeleteIsAllOrNothing)
{
    std::vector<std::string> many;
    for (int i = 0; i < 1200; ++i)
        many.push_back("M" + std::to_string(i));
    ASSERT_TRUE(Results::AddUpLoadResults("DEV-C", many, {}, kTime));
    // Only a person of the last part is refused: the parts before it must come back.
    RefuseRowsWhere("ACCBlackListUpLoadResult", "DELETE", "OLD.PersonalInfoGUID = 'M1100'");
    EXPECT_FALSE(Results::DeleteUpLoadResultByDeviceGUIDAndPersonalInfoGUIDs("DEV-C", many));
    EXPECT_EQ(CountRows("ACCBlackListUpLoadResult", "DeviceGUID = 'DEV-C'"), 1200);
}

} // namespace
