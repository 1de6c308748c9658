#include "ModuleStartSupport.h"

#include "controller/DBOperation/DBVersionUpgrader.h"
#include "logical/Database/ACCScheduleSession.h"
#include "logical/Database/ACCScheduleWeekPlanSession.h"
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/UnitSession.h"
#include "logical/Schedule/SchedulePublicMgr.h"

#include "Rowvault/Testing.h"
#include "Viewhub/DBSchema.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Doorward::CDBVersionUpgrader;
using DoorwardTest::CModuleStartTest;
namespace Seed = DoorwardTest::Seed;

const std::string kCurrent = Viewhub::DBSchema::kCurrentVersion;

const char kCardRowsSql[] =
    "SELECT CardGuid, GroupGuid, DeviceGuid, CardNo, DoorRight, PlanIndex, DownStatus, FingerDownStatus, "
    "FaceDownStatus, RemoveFlag FROM CardStatusTable ORDER BY rowid";
const char kPendingSql[] = "SELECT Value FROM Unit WHERE Key = 'PendingMigrations'";

class DBVersionUpgraderTest : public CModuleStartTest {
protected:
    // A database already at the current layout, open on the module's connection, as the
    // migrations find it after the check.
    void MakeCurrentDB(const std::function<void()>& writes)
    {
        MakeOldDB(kCurrent, writes);
        ASSERT_TRUE(Doorward::CAccessControllerDBConn::Instance()->IsOpen());
    }

    // What start-up does with the version found before the check, for one migration.
    static CDBVersionUpgrader* Prepare(const std::string& versionBefore)
    {
        CDBVersionUpgrader* upgrader = CDBVersionUpgrader::Instance();
        upgrader->SetDBInfo(versionBefore, "Doorward");
        EXPECT_TRUE(upgrader->RecordPendingMigrations());
        return upgrader;
    }

    static bool Need(CDBVersionUpgrader* upgrader, const std::string& id)
    {
        if (id == CDBVersionUpgrader::kV2611)
            return upgrader->NeedUpgradeV2611();
        if (id == CDBVersionUpgrader::kV2620)
            return upgrader->NeedUpgradeV2620();
        return upgrader->NeedUpgradeV2703();
    }

    static bool Run(CDBVersionUpgrader* upgrader, const std::string& id)
    {
        if (id == CDBVersionUpgrader::kV2611)
            return upgrader->UpgradeV2611();
        if (id == CDBVersionUpgrader::kV2620)
            return upgrader->UpgradeV2620();
        return upgrader->UpgradeV2703();
    }

    bool Logged(const std::string& text) const
    {
        const std::vector<std::string> failures = Failures();
        return std::any_of(failures.begin(), failures.end(),
                           [&](const std::string& f) { return f.find(text) != std::string::npos; });
    }
};

// Start-up on a database of each older version: which migrations ran shows in the data
// each of them rewrites.
TEST_F(DBVersionUpgraderTest, TheVersionBeforeTheCheckChoosesTheMigrations)
{
    struct Row {
        const char* version;
        bool v2611;
        bool v2620;
        bool v2703;
    };
    const Row rows[] = {
        {"2.6.1.0", true, false, true},   {"2.6.2.0", false, true, true},
        {"2.7.0.0", false, true, true},   {"2.7.0.1", false, false, true},
        {"2.7.0.3", false, false, false}, {Viewhub::DBSchema::kCurrentVersion, false, false, false},
    };
    AddHostDoor(7, 3, "dev-1");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.version);
        UseFreshFolder(std::string("v") + row.version);
        MakeOldDB(row.version, [] {
            Seed::Orgnization("org-a", "", "A");
            Seed::Orgnization("org-b", "org-a", "B");
            Seed::Person("p-1", "org-b");
            Seed::Group("g-1", 8);
            Seed::Member("g-1", "p-1");
            Seed::Card("c-1", "p-1", "1001");
            Seed::Door("g-1", "dev-1", 7);
        });

        ASSERT_TRUE(Plugin().Init());

        EXPECT_EQ(kCurrent, Value("SELECT Value FROM Unit WHERE Key = 'version'"));
        const std::vector<std::string> cardRows =
            row.v2611 ? std::vector<std::string>{"c-1|g-1|dev-1|1001|4,0,0,0|-1|0|0|0|0"} : std::vector<std::string>{};
        EXPECT_EQ(cardRows, Rows(kCardRowsSql));
        EXPECT_EQ(row.v2620 ? "4" : "8", Value("SELECT DownloadStatus FROM AccessGroup WHERE AcessGroupID = 'g-1'"));
        const std::vector<std::string> orgs =
            row.v2703 ? std::vector<std::string>{"org-a|1", "org-b|2"} : std::vector<std::string>{"org-a|0", "org-b|0"};
        EXPECT_EQ(orgs, Rows("SELECT OrgID, ID FROM Orgnization ORDER BY OrgID"));
        EXPECT_EQ(row.v2703 ? "2" : "0", Value("SELECT ORGID FROM Personel WHERE PersonelID = 'p-1'"));
        EXPECT_EQ("<none>", Value(kPendingSql));
    }
    EXPECT_EQ(std::vector<std::string>{}, Failures());
}

TEST_F(DBVersionUpgraderTest, CardRowsCarryTheDoorsOfEachDeviceAsBits)
{
    struct Row {
        const char* name;
        std::vector<int> doorNos; // door numbers of the device's door objects, -1: a door the host does not know
        bool wholeDevice = false;
        const char* doorRight;
    };
    const Row rows[] = {
        {"door 1", {1}, false, "1,0,0,0"},
        {"door 32", {32}, false, "2147483648,0,0,0"},
        {"door 33", {33}, false, "0,1,0,0"},
        {"door 128", {128}, false, "0,0,0,2147483648"},
        {"door 0", {0}, false, "0,0,0,0"},
        {"door 129", {129}, false, "0,0,0,0"},
        {"doors 1 and 33", {1, 33}, false, "1,1,0,0"},
        {"unknown to the host", {-1}, false, "0,0,0,0"},
        {"whole device", {}, true, "0,0,0,0"},
    };
    int doorId = 100;
    std::vector<std::pair<std::string, std::vector<int>>> devices; // device -> DoorIDs
    for (size_t i = 0; i < sizeof(rows) / sizeof(rows[0]); ++i) {
        const std::string device = "dev-" + std::to_string(i);
        std::vector<int> ids;
        for (int doorNo : rows[i].doorNos) {
            ++doorId;
            if (doorNo >= 0)
                AddHostDoor(doorId, doorNo, device);
            ids.push_back(doorId);
        }
        devices.emplace_back(device, ids);
    }
    MakeCurrentDB([&] {
        Seed::Group("g-1", 2);
        Seed::Member("g-1", "p-1");
        Seed::Card("c-1", "p-1", "1001");
        for (size_t i = 0; i < devices.size(); ++i) {
            for (int id : devices[i].second)
                Seed::Door("g-1", devices[i].first, id);
            if (rows[i].wholeDevice)
                Seed::WholeDevice("g-1", devices[i].first);
        }
    });

    CDBVersionUpgrader* upgrader = Prepare("2.6.1.0");
    ASSERT_TRUE(upgrader->NeedUpgradeV2611());
    EXPECT_TRUE(upgrader->UpgradeV2611());

    for (size_t i = 0; i < devices.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(rows[i].doorRight,
                  Value("SELECT DoorRight FROM CardStatusTable WHERE DeviceGuid = '" + devices[i].first + "'"));
    }
    EXPECT_EQ(std::to_string(devices.size()), Value("SELECT count(*) FROM CardStatusTable"));
}

TEST_F(DBVersionUpgraderTest, CardRowsTakeTheGroupsStateAndTemplate)
{
    struct Row {
        int groupStatus;
        int downStatus;
        int removeFlag;
    };
    const Row rows[] = {{1, 2, 0}, {2, 0, 0}, {3, 1, 0}, {4, 3, 0}, {5, 4, 1}, {6, 1, 0}, {0, 0, 0}, {9, 0, 0}};
    std::string enableTemplate;
    MakeCurrentDB([&] {
        for (const Row& row : rows) {
            const std::string n = std::to_string(row.groupStatus);
            Seed::Group("g-s" + n, row.groupStatus);
            Seed::Member("g-s" + n, "p-s" + n);
            Seed::Card("c-s" + n, "p-s" + n, "100" + n);
            Seed::WholeDevice("g-s" + n, "dev-a");
        }
    });
    // Two holders with three cards, on a door of one device and the whole of another.
    // Start-up reads the templates before the migrations run.
    Doorward::CSchedulePublicMgr* templates = Doorward::CSchedulePublicMgr::Instance();
    if (!templates->IsInit())
        templates->Init();
    enableTemplate = templates->GetEnableTemplateGuid();
    ASSERT_FALSE(enableTemplate.empty());
    AddHostDoor(7, 2, "dev-a");
    Seed::Group("g-six", 1, enableTemplate);
    Seed::Member("g-six", "p-x");
    Seed::Member("g-six", "p-y");
    Seed::Card("c-x1", "p-x", "201");
    Seed::Card("c-x2", "p-x", "202");
    Seed::Card("c-y1", "p-y", "203");
    Seed::WholeDevice("g-six", "dev-b");
    Seed::Door("g-six", "dev-a", 7);

    CDBVersionUpgrader* upgrader = Prepare("2.6.1.0");
    ASSERT_TRUE(upgrader->NeedUpgradeV2611());
    EXPECT_TRUE(upgrader->UpgradeV2611());

    for (const Row& row : rows) {
        SCOPED_TRACE(row.groupStatus);
        const std::string n = std::to_string(row.groupStatus);
        EXPECT_EQ(
            (std::vector<std::string>{"c-s" + n + "|-1|" + std::to_string(row.downStatus) + "|" +
                                      std::to_string(row.removeFlag)}),
            Rows("SELECT CardGuid, PlanIndex, DownStatus, RemoveFlag FROM CardStatusTable WHERE GroupGuid = 'g-s" + n +
                 "'"));
    }
    EXPECT_EQ((std::vector<std::string>{"c-x1|dev-a|2,0,0,0|1|2", "c-x1|dev-b|0,0,0,0|1|2", "c-x2|dev-a|2,0,0,0|1|2",
                                        "c-x2|dev-b|0,0,0,0|1|2", "c-y1|dev-a|2,0,0,0|1|2", "c-y1|dev-b|0,0,0,0|1|2"}),
              Rows("SELECT CardGuid, DeviceGuid, DoorRight, PlanIndex, DownStatus FROM CardStatusTable "
                   "WHERE GroupGuid = 'g-six' ORDER BY rowid"));
}

// The module's own start-up on a folder an older build left, whose groups use templates that
// build stored: the migration finds them, though start-up runs it before the managers start.
TEST_F(DBVersionUpgraderTest, AStartOnAnOldFolderGivesTheCardRowsTheirTemplatesIndex)
{
    AddHostDoor(7, 3, "dev-1");
    MakeOldDB("2.6.1.0", [] {
        Doorward::ScheduleWeekPlanInfo plan;
        plan.week_time_guid = "plan-all";
        plan.week_time_index = 1;
        plan.week_time_name = "Default Enable Week Plan";
        ASSERT_TRUE(Doorward::ACCScheduleWeekPlanSession::AddWeekPlan(plan));
        const struct {
            const char* guid;
            const char* name;
            int index;
        } templates[] = {{"tpl-enable", "Default Enable Schedule Template", 1}, {"tpl-night", "Night", 6}};
        for (const auto& t : templates) {
            Doorward::ScheduleInfo info;
            info.schedule_guid = t.guid;
            info.schedule_name = t.name;
            info.schedule_index = t.index;
            info.week_time_guid = "plan-all";
            ASSERT_TRUE(Doorward::ACCScheduleSession::AddSchedule(info));
        }
        Seed::Group("g-day", 8, "tpl-enable");
        Seed::Group("g-night", 8, "tpl-night");
        Seed::Member("g-day", "p-1");
        Seed::Member("g-night", "p-2");
        Seed::Card("c-1", "p-1", "1001");
        Seed::Card("c-2", "p-2", "1002");
        Seed::Door("g-day", "dev-1", 7);
        Seed::Door("g-night", "dev-1", 7);
    });

    ASSERT_TRUE(Plugin().Init());

    EXPECT_EQ((std::vector<std::string>{"c-1|g-day|1", "c-2|g-night|6"}),
              Rows("SELECT CardGuid, GroupGuid, PlanIndex FROM CardStatusTable ORDER BY CardGuid"));
    EXPECT_EQ("<none>", Value(kPendingSql));
    EXPECT_EQ(std::vector<std::string>{}, Failures());
}

TEST_F(DBVersionUpgraderTest, CardRowsWaitForTheHostsGroups)
{
    MakeCurrentDB([] {
        Seed::Group("g-1", 2);
        Seed::Member("g-1", "p-1");
        Seed::Card("c-1", "p-1", "1001");
        Seed::Door("g-1", "dev-1", 7);
    });
    Plugin().SetGroupManager(nullptr);
    CDBVersionUpgrader* upgrader = Prepare("2.6.1.0");
    EXPECT_FALSE(upgrader->UpgradeV2611());
    EXPECT_EQ("0", Value("SELECT count(*) FROM CardStatusTable"));
    EXPECT_TRUE(Logged("the migration 2.6.1.1 needs the host's group manager"));
    EXPECT_EQ(1u, upgrader->GetPendingMigrations().count(CDBVersionUpgrader::kV2611));
}

TEST_F(DBVersionUpgraderTest, BitStatesBecomeOrdinalsAndValidOrdinalsStay)
{
    struct Row {
        int before;
        int after;
    };
    const Row rows[] = {{0, 0}, {1, 1}, {2, 2}, {4, 3}, {8, 4},  {16, 5}, {32, 6},
                        {3, 3}, {5, 5}, {6, 6}, {7, 7}, {64, 0}, {-1, 0}};
    MakeCurrentDB([&] {
        for (const Row& row : rows)
            Seed::Group("g" + std::to_string(row.before), row.before);
    });
    CDBVersionUpgrader* upgrader = Prepare("2.6.2.0");
    ASSERT_TRUE(upgrader->NeedUpgradeV2620());
    EXPECT_TRUE(upgrader->UpgradeV2620());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.before);
        EXPECT_EQ(std::to_string(row.after), Value("SELECT DownloadStatus FROM AccessGroup WHERE AcessGroupID = 'g" +
                                                   std::to_string(row.before) + "'"));
    }
}

TEST_F(DBVersionUpgraderTest, OrgnizationsAreNumberedInReadOrderAndPersonsFollow)
{
    MakeCurrentDB([] {
        Seed::Orgnization("org-c", "", "C", 7);
        Seed::Orgnization("org-a", "org-c", "A", 7);
        Seed::Orgnization("org-b", "org-c", "B", 7);
        Seed::Person("p-in-a", "org-a", 7);
        Seed::Person("p-in-b", "org-b", 7);
        Seed::Person("p-nowhere", "org-gone", 9);
    });
    CDBVersionUpgrader* upgrader = Prepare("2.7.0.1");
    ASSERT_TRUE(upgrader->NeedUpgradeV2703());
    EXPECT_TRUE(upgrader->UpgradeV2703());
    EXPECT_EQ((std::vector<std::string>{"org-c||C|1", "org-a|org-c|A|2", "org-b|org-c|B|3"}),
              Rows("SELECT OrgID, OrgParentID, OrgName, ID FROM Orgnization ORDER BY rowid"));
    EXPECT_EQ((std::vector<std::string>{"p-in-a|org-a|2", "p-in-b|org-b|3", "p-nowhere|org-gone|9"}),
              Rows("SELECT PersonelID, PersonelOrgID, ORGID FROM Personel ORDER BY PersonelID"));
}

TEST_F(DBVersionUpgraderTest, AFailedMigrationLeavesTheDatabaseAsItWasAndRunsAtTheNextStart)
{
    struct Row {
        const char* name;
        const char* versionBefore;
        const char* id;
        Rowvault::Testing::Op op;
        const char* failing; // text of the statement made to fail
        const char* query;   // what the migration rewrites
        const char* before;
        const char* after;
        const char* logged = "failed and was rolled back";
    };
    using Op = Rowvault::Testing::Op;
    const Row rows[] = {
        {"2.6.1.1, at its last statement", "2.6.1.0", CDBVersionUpgrader::kV2611, Op::Execute, "Unit",
         "SELECT count(*) FROM CardStatusTable", "0", "2"},
        {"2.6.2.0, at its last statement", "2.7.0.0", CDBVersionUpgrader::kV2620, Op::Execute, "Unit",
         "SELECT group_concat(DownloadStatus) FROM (SELECT DownloadStatus FROM AccessGroup ORDER BY AcessGroupID)",
         "8,16", "4,5"},
        {"2.7.0.3, half-way", "2.7.0.1", CDBVersionUpgrader::kV2703, Op::Execute, "UPDATE Personel",
         "SELECT group_concat(ID) FROM (SELECT ID FROM Orgnization ORDER BY OrgID)", "0,0", "1,2"},
        {"2.7.0.3, at its begin", "2.7.0.1", CDBVersionUpgrader::kV2703, Op::Begin, "",
         "SELECT group_concat(ID) FROM (SELECT ID FROM Orgnization ORDER BY OrgID)", "0,0", "1,2",
         "could not begin its transaction"},
        {"2.7.0.3, at its commit", "2.7.0.1", CDBVersionUpgrader::kV2703, Op::Commit, "",
         "SELECT group_concat(ID) FROM (SELECT ID FROM Orgnization ORDER BY OrgID)", "0,0", "1,2"},
    };
    AddHostDoor(7, 1, "dev-1");
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UseFreshFolder("row" + std::to_string(++n));
        MakeCurrentDB([] {
            Seed::Orgnization("org-a", "", "A");
            Seed::Orgnization("org-b", "org-a", "B");
            Seed::Person("p-1", "org-b");
            Seed::Group("g-1", 8);
            Seed::Group("g-2", 16);
            Seed::Member("g-1", "p-1");
            Seed::Card("c-1", "p-1", "1001");
            Seed::Door("g-1", "dev-1", 7);
            Seed::WholeDevice("g-1", "dev-2");
        });

        CDBVersionUpgrader* upgrader = Prepare(row.versionBefore);
        ASSERT_TRUE(Need(upgrader, row.id));
        Rowvault::Testing::FailNext(row.op, row.failing, 1, "refused by the test");
        EXPECT_FALSE(Run(upgrader, row.id));
        Rowvault::Testing::ClearFailures();
        EXPECT_EQ(row.before, Value(row.query));
        EXPECT_NE(std::string::npos, Value(kPendingSql).find(row.id)) << Value(kPendingSql);
        EXPECT_TRUE(Logged(std::string("the migration ") + row.id + " " + row.logged));

        // The next start-up finds the file at the current version; the pending list still
        // asks for the migration.
        Keel::Testing::ResetSingleton<CDBVersionUpgrader>();
        upgrader = Prepare(kCurrent);
        ASSERT_TRUE(Need(upgrader, row.id));
        EXPECT_TRUE(Run(upgrader, row.id));
        EXPECT_EQ(row.after, Value(row.query));
        EXPECT_EQ(std::string::npos, Value(kPendingSql).find(row.id)) << Value(kPendingSql);
    }
}

TEST_F(DBVersionUpgraderTest, NothingToMigrateTakesTheMigrationOffTheList)
{
    MakeCurrentDB({});
    CDBVersionUpgrader* upgrader = Prepare("2.6.1.0");
    EXPECT_EQ((std::set<std::string>{CDBVersionUpgrader::kV2611, CDBVersionUpgrader::kV2703}),
              upgrader->GetPendingMigrations());
    EXPECT_EQ("2.6.1.1,2.7.0.3", Value(kPendingSql));
    EXPECT_FALSE(upgrader->UpgradeV2611());
    EXPECT_EQ("2.7.0.3", Value(kPendingSql));
    EXPECT_FALSE(upgrader->UpgradeV2703());
    EXPECT_EQ("<none>", Value(kPendingSql));
    EXPECT_EQ(std::vector<std::string>{}, Failures());
}

// The upgrade copies rows table by table and builds a fresh Unit table: the operator's scene
// and a migration still pending must survive it.
TEST_F(DBVersionUpgraderTest, TheUpgradeKeepsTheSceneAndThePendingMigrations)
{
    struct Row {
        const char* name;
        const char* unitSql; // run on the old file
        const char* scene;
        int sceneNo;
    };
    const Row rows[] = {
        {"resident", "UPDATE Unit SET Value = 'Resident' WHERE Key = 'Scene'", "Resident", 1},
        {"non-resident", "UPDATE Unit SET Value = 'NonResident' WHERE Key = 'Scene'", "NonResident", 2},
        {"no scene row", "DELETE FROM Unit WHERE Key = 'Scene'", "", 0},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UseFreshFolder("scene" + std::to_string(++n));
        // At 2.7.0.3 no version test passes: only the list left by an earlier start-up asks
        // for the numbering.
        MakeOldDB("2.7.0.3", [] { Seed::Orgnization("org-a", "", "A"); });
        Exec(row.unitSql);
        Exec("INSERT INTO Unit VALUES('PendingMigrations', '2.7.0.3')");

        ASSERT_TRUE(Plugin().Init());
        EXPECT_EQ(kCurrent, Value("SELECT Value FROM Unit WHERE Key = 'version'"));
        EXPECT_EQ(row.scene, Value("SELECT Value FROM Unit WHERE Key = 'Scene'"));
        EXPECT_EQ(row.sceneNo, Doorward::UnitSession::QueryScene());
        EXPECT_EQ("1", Value("SELECT ID FROM Orgnization WHERE OrgID = 'org-a'"));
        EXPECT_EQ("<none>", Value(kPendingSql));
    }
}

} // namespace
