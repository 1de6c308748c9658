#include "AccessDBTestSupport.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/Testing.h"
#include "logical/AdvancedConfig/BlackListMgr.h"
#include "logical/AdvancedConfig/BlackListResultMgr.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

using Doorward::BlackListPersonalInfo;
using Doorward::BlackListUpLoadResult;
using Doorward::CBlackListMgr;
using Doorward::CBlackListResultMgr;

template <class Observer> class CNotices : public Observer {
public:
    void OnNotify(const typename Observer::Param& param) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_params.push_back(param);
    }
    std::vector<typename Observer::Param> Take()
    {
        EXPECT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush());
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_params, {});
    }

private:
    std::mutex m_mutex;
    std::vector<typename Observer::Param> m_params;
};

using PersonNotices = CNotices<Doorward::IBlackListMgrObserver>;
using ResultNotices = CNotices<Doorward::IBlackListResultMgrObserver>;

std::vector<int> Kinds(const std::vector<Doorward::IBlackListMgrObserver::Param>& params)
{
    std::vector<int> kinds;
    for (const auto& p : params)
        kinds.push_back(p.iKind);
    return kinds;
}

std::vector<std::string> Describe(const std::vector<Doorward::IBlackListResultMgrObserver::Param>& params)
{
    std::vector<std::string> out;
    for (const auto& p : params)
        out.push_back(std::to_string(p.iKind) + ":" + p.strPersonalInfoGUID + "@" + p.strDeviceGUID);
    return out;
}

BlackListPersonalInfo Person(const std::string& id, const std::string& card, const std::string& name = "n")
{
    BlackListPersonalInfo p;
    p.IDPersonalInfo = id;
    p.PersonalName = name;
    p.VirtualCardNo = card;
    p.PhotoContent = "FFD8FFE0";
    return p;
}

class CBlackListTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        Keel::Testing::ResetSingleton<CBlackListMgr>();
        Keel::Testing::ResetSingleton<CBlackListResultMgr>();
        Persons().RegisterObserver(&m_persons);
        Results().RegisterObserver(&m_results);
    }
    void TearDown() override
    {
        Persons().SyncUnregisterObserver(&m_persons);
        Results().SyncUnregisterObserver(&m_results);
        Keel::Testing::ResetSingleton<CBlackListMgr>();
        Keel::Testing::ResetSingleton<CBlackListResultMgr>();
        CAccessDBTest::TearDown();
    }
    CBlackListMgr& Persons() { return *Keel::CSingleton<CBlackListMgr>::Instance(); }
    CBlackListResultMgr& Results() { return *Keel::CSingleton<CBlackListResultMgr>::Instance(); }
    int RowResult(const std::string& person, const std::string& device)
    {
        std::vector<Rowvault::CSQLite3Value> values{Rowvault::CSQLite3Value(person), Rowvault::CSQLite3Value(device)};
        for (int r = 0; r <= 3; ++r) {
            std::vector<Rowvault::CSQLite3Value> v = values;
            v.emplace_back(r);
            if (CountRows("ACCBlackListUpLoadResult", "PersonalInfoGUID = ? AND DeviceGUID = ? AND UpLoadResult = ?",
                          v) > 0)
                return r;
        }
        return -1;
    }
    PersonNotices m_persons;
    ResultNotices m_results;
};

TEST_F(CBlackListTest, PersonsAreAddedModifiedAndDeletedWithNotices)
{
    bool ok = false;
    EXPECT_EQ("p1", Persons().AddBlackListInfo(Person("p1", "9001"), ok));
    ASSERT_TRUE(ok);
    Persons().AddBlackListInfo(Person("p2", "9002"), ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(std::vector<int>({0, 0}), Kinds(m_persons.Take()));

    EXPECT_TRUE(Persons().IsVirtualCardNoExist("9002"));
    EXPECT_FALSE(Persons().IsSameVirtualCardNo("p1", "9001")) << "its own number does not count";
    EXPECT_TRUE(Persons().IsSameVirtualCardNo("p1", "9002"));

    BlackListPersonalInfo changed = Person("p1", "9010", "renamed");
    changed.PhotoContent.clear();
    changed.Sex = 1;
    Persons().ModifyBlackListInfo(changed, ok);
    ASSERT_TRUE(ok);
    BlackListPersonalInfo got;
    bool found = false;
    Persons().GetBlackListInfo(got, "p1", found);
    ASSERT_TRUE(found);
    EXPECT_EQ("renamed", got.PersonalName);
    EXPECT_EQ("9010", got.VirtualCardNo);
    EXPECT_EQ(1, got.Sex);
    EXPECT_EQ("FFD8FFE0", got.PhotoContent) << "the kept picture stays";
    EXPECT_EQ(std::vector<int>({2}), Kinds(m_persons.Take()));

    // Deleting a person removes its upload results too.
    Results().AddUpLoadResult({"p1", "dev-A", 3, 100}, ok);
    ASSERT_TRUE(ok);
    m_results.Take();
    Persons().DeleteBlackListInfo("p1", ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(Persons().IsBlackListInfoExist("p1"));
    EXPECT_EQ(std::vector<int>({1}), Kinds(m_persons.Take()));
    EXPECT_EQ(std::vector<std::string>({"2:p1@"}), Describe(m_results.Take()));
    EXPECT_EQ(0, Results().GetUpLoadResult("p1", "dev-A"));

    // A reload agrees with what memory holds.
    std::vector<BlackListPersonalInfo> before, after;
    Persons().GetAllBlackListInfo(before);
    Persons().LoadBlackListInfo();
    Persons().GetAllBlackListInfo(after);
    ASSERT_EQ(before.size(), after.size());
    EXPECT_EQ("p2", after[0].IDPersonalInfo);
}

TEST_F(CBlackListTest, AFailedStatementChangesNothingAndPostsNothing)
{
    bool ok = true;
    Persons().AddBlackListInfo(Person("p1", "9001"), ok);
    ASSERT_TRUE(ok);
    m_persons.Take();

    RefuseRowsWhere("ACCBlackListPersonalInfo", "INSERT", "1");
    RefuseRowsWhere("ACCBlackListPersonalInfo", "UPDATE", "1");
    EXPECT_EQ("p2", Persons().AddBlackListInfo(Person("p2", "9002"), ok));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Persons().IsBlackListInfoExist("p2"));
    Persons().ModifyBlackListInfo(Person("p1", "9999", "x"), ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Persons().IsVirtualCardNoExist("9999"));
    EXPECT_TRUE(m_persons.Take().empty());

    // The person's row goes but its results cannot: the person is gone and ok says false.
    Results().AddUpLoadResult({"p1", "dev-A", 3, 100}, ok);
    ASSERT_TRUE(ok);
    m_results.Take();
    RefuseRowsWhere("ACCBlackListUpLoadResult", "DELETE", "1");
    Persons().DeleteBlackListInfo("p1", ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Persons().IsBlackListInfoExist("p1"));
    EXPECT_EQ(0, CountRows("ACCBlackListPersonalInfo"));
    EXPECT_EQ(std::vector<int>({1}), Kinds(m_persons.Take()));
    EXPECT_TRUE(m_results.Take().empty());
    EXPECT_EQ(3, Results().GetUpLoadResult("p1", "dev-A")) << "memory keeps what the table kept";
    EXPECT_EQ(3, RowResult("p1", "dev-A"));
}

TEST_F(CBlackListTest, UploadOutcomesPerPersonAndDeviceWithFailureWinning)
{
    Results().SetUpLoadResults("dev-A", {"p1", "p2", "p3"}, {"p4"});
    EXPECT_EQ(std::vector<std::string>({"0:p1@dev-A", "0:p2@dev-A", "0:p3@dev-A", "0:p4@dev-A"}),
              Describe(m_results.Take()));
    Results().SetUpLoadResults("dev-B", {"p1"}, {});
    m_results.Take();

    // Known persons are updated, new ones added; a person named both ways ends failed.
    Results().SetUpLoadResults("dev-A", {"p1", "p4", "p5", "p6"}, {"p2", "p5", "p6"});
    const auto notices = Describe(m_results.Take());
    EXPECT_EQ(std::vector<std::string>({"0:p5@dev-A", "0:p6@dev-A", "4:p1@dev-A", "4:p2@dev-A", "4:p4@dev-A"}),
              notices);
    struct Row {
        const char* person;
        int expected;
    };
    const std::vector<Row> rows = {{"p1", 3}, {"p2", 2}, {"p3", 3}, {"p4", 3}, {"p5", 2}, {"p6", 2}};
    for (const Row& row : rows) {
        EXPECT_EQ(row.expected, Results().GetUpLoadResult(row.person, "dev-A")) << row.person;
        EXPECT_EQ(row.expected, RowResult(row.person, "dev-A")) << row.person;
    }
    EXPECT_EQ(3, Results().GetUpLoadResult("p1", "dev-B")) << "other devices are left alone";

    std::vector<std::string> held;
    Results().GetPersonsOfDevice("dev-A", held);
    EXPECT_EQ(std::vector<std::string>({"p1", "p3", "p4"}), held);

    std::vector<BlackListUpLoadResult> before, after;
    Results().GetAllUpLoadResults(before);
    Results().LoadUpLoadResults();
    Results().GetAllUpLoadResults(after);
    EXPECT_EQ(before.size(), after.size());
    for (const Row& row : rows)
        EXPECT_EQ(row.expected, Results().GetUpLoadResult(row.person, "dev-A")) << "reloaded " << row.person;
}

TEST_F(CBlackListTest, DeletingResults)
{
    Results().SetUpLoadResults("dev-A", {"p1", "p2", "p3"}, {});
    m_results.Take();
    bool ok = true;

    Results().DeleteUpLoadResults("dev-A", {}, ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(m_results.Take().empty());

    RefuseRowsWhere("ACCBlackListUpLoadResult", "DELETE", "1");
    Results().DeleteUpLoadResults("dev-A", {"p1"}, ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(m_results.Take().empty()) << "a failed delete announces nothing";
    EXPECT_EQ(3, Results().GetUpLoadResult("p1", "dev-A"));
    Results().RemoveResultsByDeviceGUID("dev-A", ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Results().IsUpLoadResultExist("p2", "dev-A"));
    ASSERT_TRUE(Raw().Execute("DROP TRIGGER refuse_DELETE_ACCBlackListUpLoadResult"));

    Results().DeleteUpLoadResults("dev-A", {"p1", "p2"}, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(std::vector<std::string>({"1:p1@dev-A", "1:p2@dev-A"}), Describe(m_results.Take()));
    EXPECT_FALSE(Results().IsUpLoadResultExist("p1", "dev-A"));
    EXPECT_TRUE(Results().IsUpLoadResultExist("p3", "dev-A"));

    Results().RemoveResultsByDeviceGUID("dev-Z", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(std::vector<std::string>({"3:@dev-Z"}), Describe(m_results.Take()));
    Results().RemoveResultsByDeviceGUID("dev-A", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(0, CountRows("ACCBlackListUpLoadResult"));
    std::vector<BlackListUpLoadResult> all;
    Results().GetAllUpLoadResults(all);
    EXPECT_TRUE(all.empty());
}

TEST_F(CBlackListTest, APairStoredTwiceByAnOlderBuildIsDeletedWhole)
{
    // Older builds inserted a pair once per mention in a device reply.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(
            Raw().Execute("INSERT INTO ACCBlackListUpLoadResult VALUES ('p1', 'dev-A', 3, '2026-01-01 10:00:00')"));
    Results().LoadUpLoadResults();
    bool ok = false;
    Results().DeleteUpLoadResult("p1", "dev-A", ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(std::vector<std::string>({"1:p1@dev-A"}), Describe(m_results.Take()));
    EXPECT_EQ(0, CountRows("ACCBlackListUpLoadResult"));
    EXPECT_FALSE(Results().IsUpLoadResultExist("p1", "dev-A")) << "no stale entry is kept";

    // A list that names the person twice is one removal with one notice.
    Results().SetUpLoadResults("dev-A", {"p2", "p2"}, {});
    EXPECT_EQ(1, CountRows("ACCBlackListUpLoadResult"));
    EXPECT_EQ(std::vector<std::string>({"0:p2@dev-A"}), Describe(m_results.Take()));
    Results().DeleteUpLoadResults("dev-A", {"p2", "p2"}, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(std::vector<std::string>({"1:p2@dev-A"}), Describe(m_results.Take()));
    std::vector<BlackListUpLoadResult> all;
    Results().GetAllUpLoadResults(all);
    EXPECT_TRUE(all.empty());
    EXPECT_EQ(0, CountRows("ACCBlackListUpLoadResult"));
}

} // namespace
